// The Quendorak extension: starts quendorak-lsp for the pseudo-code files
// (diagnostics, hover, completion, quick fixes, semantic tokens) and adds
// two commands, "Show C" (the conversion beside the editor, kept up to date)
// and "Run" (quendorak run in a terminal of its own).
'use strict';

const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

const previewScheme = 'quendorak-c';
let client;

// The C of each previewed document, asked of the server.
class Preview {
  constructor() {
    this.changed = new vscode.EventEmitter();
    this.onDidChange = this.changed.event;
  }
  static uriFor(document) {
    return vscode.Uri.from({ scheme: previewScheme, path: document.uri.path + '.c', query: document.uri.toString() });
  }
  async provideTextDocumentContent(uri) {
    const source = uri.query;
    try {
      const result = await client.sendRequest('quendorak/convert', { textDocument: { uri: source } });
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
        startClient();
      });
    })
  );

  const preview = new Preview();
  context.subscriptions.push(vscode.workspace.registerTextDocumentContentProvider(previewScheme, preview));
  context.subscriptions.push(
    vscode.workspace.onDidChangeTextDocument((event) => {
      if (event.document.languageId === 'quendorak')
        preview.changed.fire(Preview.uriFor(event.document));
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
