// The Quendorak extension: starts quendorak-lsp for the pseudo-code files
// (diagnostics, hover, completion, quick fixes, semantic tokens) and adds
// the commands "Show C" (the conversion beside the editor, kept up to date),
// "Show Flowchart" (the program's flowcharts beside it, kept up to date; a
// click on a box goes to its line) and "Run" (quendorak run in a terminal of
// its own).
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

// The flowcharts of one document in a webview beside it, asked of the
// server once typing pauses. The page runs only its own script (a nonce) and
// loads nothing.
class FlowchartPanel {
  constructor(document) {
    this.document = document;
    this.panel = vscode.window.createWebviewPanel('quendorakFlowchart', 'Flowchart: ' + document.uri.path.split('/').pop(),
      { viewColumn: vscode.ViewColumn.Beside, preserveFocus: true }, { enableScripts: true });
    this.panel.webview.onDidReceiveMessage((message) => this.reveal(message.line));
    this.panel.onDidDispose(() => FlowchartPanel.panels.delete(document.uri.toString()));
    this.resultId = undefined;
    this.update();
  }
  static show(document) {
    const key = document.uri.toString();
    const open = FlowchartPanel.panels.get(key);
    if (open)
      return open.panel.reveal(vscode.ViewColumn.Beside, true);
    FlowchartPanel.panels.set(key, new FlowchartPanel(document));
  }
  static changed(document) {
    const open = FlowchartPanel.panels.get(document.uri.toString());
    if (!open)
      return;
    clearTimeout(open.timer);
    open.timer = setTimeout(() => open.update(), previewDelay);
  }
  async update() {
    try {
      const result = await client.sendRequest('quendorak/flowchart',
        { textDocument: { uri: this.document.uri.toString() }, previousResultId: this.resultId });
      if (result.unchanged)
        return;
      this.resultId = result.resultId;
      this.panel.webview.html = FlowchartPanel.page(result.svg);
    } catch (error) {
      this.panel.webview.html = FlowchartPanel.page(`<p>${String(error.message).replace(/[<&]/g, ' ')}</p>`);
    }
  }
  reveal(line) {
    if (!Number.isInteger(line) || line < 1)
      return;
    const position = new vscode.Position(line - 1, 0);
    vscode.window.showTextDocument(this.document, { viewColumn: vscode.ViewColumn.One, selection: new vscode.Range(position, position) });
  }
  static page(body) {
    const nonce = require('crypto').randomBytes(16).toString('base64');
    return `<!DOCTYPE html><html><head><meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; script-src 'nonce-${nonce}';">
<style>body{background:#fff;margin:0;padding:8px} g.node{cursor:pointer}</style></head><body>${body}
<script nonce="${nonce}">
const vscode = acquireVsCodeApi();
document.addEventListener('click', (event) => {
  const node = event.target.closest && event.target.closest('g.node');
  if (node) vscode.postMessage({ line: Number(node.dataset.firstLine) });
});
</script></body></html>`;
  }
}
FlowchartPanel.panels = new Map();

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
      if (event.document.languageId === 'quendorak') {
        preview.schedule(event.document);
        FlowchartPanel.changed(event.document);
      }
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
    vscode.commands.registerCommand('quendorak.showFlowchart', () => {
      const editor = vscode.window.activeTextEditor;
      if (editor && editor.document.languageId === 'quendorak')
        FlowchartPanel.show(editor.document);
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
