// The Quendorak extension: starts quendorak-lsp for the pseudo-code files
// (diagnostics, hover, completion, quick fixes, semantic tokens) and adds
// two commands, "Show C" (the conversion beside the editor, kept up to date)
// and "Run" (quendorak run in a terminal of its own).
'use strict';

const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

const previewScheme = 'quendorak-c';
// The preview follows the edits once typing pauses this long (ms).
const previewDelay = 300;
let client;

// The C of each previewed document, asked of the server. The server answers
// "unchanged" when the text is still the one of the C held here.
class Preview {
  constructor() {
    this.changed = new vscode.EventEmitter();
    this.onDidChange = this.changed.event;
    this.held = new Map(); // source uri -> { resultId, text }
    this.timers = new Map();
  }
  static uriFor(document) {
    return vscode.Uri.from({ scheme: previewScheme, path: document.uri.path + '.c', query: document.uri.toString() });
  }
  // Asks for the C again after the edits of a moment, not after each one.
  schedule(document) {
    const uri = Preview.uriFor(document);
    const key = uri.toString();
    clearTimeout(this.timers.get(key));
    this.timers.set(key, setTimeout(() => {
      this.timers.delete(key);
      this.changed.fire(uri);
    }, previewDelay));
  }
  // A new server knows nothing of the C held.
  forget() {
    this.held.clear();
  }
  dispose() {
    for (const timer of this.timers.values())
      clearTimeout(timer);
    this.timers.clear();
  }
  async provideTextDocumentContent(uri) {
    const source = uri.query;
    try {
      const held = this.held.get(source);
      let result = await client.sendRequest('quendorak/convert', { textDocument: { uri: source }, previousResultId: held && held.resultId });
      if (result.unchanged && held)
        return held.text;
      if (result.unchanged)
        result = await client.sendRequest('quendorak/convert', { textDocument: { uri: source } });
      this.held.set(source, { resultId: result.resultId, text: result.text });
      return result.text;
    } catch (error) {
      return `/* ${error.message} */`;
    }
  }
}

// Starts the language server named by quendorak.serverPath, as set now.
function startClient() {
  client = new LanguageClient(
    'quendorak',
    'Quendorak',
    { command: vscode.workspace.getConfiguration('quendorak').get('serverPath'), transport: TransportKind.stdio },
    { documentSelector: [{ language: 'quendorak' }] }
  );
  client.start();
}

function activate(context) {
  startClient();
  context.subscriptions.push({ dispose: () => client.stop() });

  const preview = new Preview();
  context.subscriptions.push(preview);
  context.subscriptions.push(vscode.workspace.registerTextDocumentContentProvider(previewScheme, preview));
  context.subscriptions.push(
    vscode.workspace.onDidChangeTextDocument((event) => {
      if (event.document.languageId === 'quendorak')
        preview.schedule(event.document);
    })
  );
  // A new server path takes effect at once: the server is stopped (one that
  // failed to start has nothing to stop) and started again from the new
  // path, one change after the other.
  let restarts = Promise.resolve();
  context.subscriptions.push(
    vscode.workspace.onDidChangeConfiguration((event) => {
      if (!event.affectsConfiguration('quendorak.serverPath'))
        return;
      restarts = restarts.then(async () => {
        try {
          await client.stop();
        } catch (error) {
          // nothing was running
        }
        preview.forget();
        startClient();
      });
    })
  );

  context.subscriptions.push(
    vscode.commands.registerCommand('quendorak.showC', async () => {
      const editor = vscode.window.activeTextEditor;
      if (!editor || editor.document.languageId !== 'quendorak')
        return;
      const document = await vscode.workspace.openTextDocument(Preview.uriFor(editor.document));
      await vscode.languages.setTextDocumentLanguage(document, 'c');
      await vscode.window.showTextDocument(document, { viewColumn: vscode.ViewColumn.Beside, preserveFocus: true, preview: true });
    })
  );

  context.subscriptions.push(
    vscode.commands.registerCommand('quendorak.run', async () => {
      const editor = vscode.window.activeTextEditor;
      if (!editor || editor.document.languageId !== 'quendorak')
        return;
      if (editor.document.isUntitled || !(await editor.document.save())) {
        vscode.window.showWarningMessage('Save the program first.');
        return;
      }
      // The terminal runs quendorak itself with its arguments, no shell
      // between, so a file name is never read as shell syntax.
      const terminal = vscode.window.createTerminal({
        name: 'Quendorak: ' + vscode.workspace.asRelativePath(editor.document.uri),
        shellPath: vscode.workspace.getConfiguration('quendorak').get('path'),
        shellArgs: ['run', editor.document.uri.fsPath],
        cwd: vscode.Uri.joinPath(editor.document.uri, '..'),
      });
      terminal.show();
    })
  );
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
