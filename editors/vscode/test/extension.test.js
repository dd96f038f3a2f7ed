// The extension's wiring, with stand-ins for VS Code and the language
// client: the server it starts (again when its path changes), the commands
// it registers, what Run starts in its terminal, and the C preview.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const Module = require('node:module');
const path = require('node:path');

function standIns() {
  const seen = { commands: {}, terminals: [], clients: [], saved: 0, stopped: [], configurationListeners: [], fired: [], requests: [],
                 settings: { serverPath: '/opt/q/quendorak-lsp', path: '/opt/q/quendorak' } };
  const vscode = {
    EventEmitter: class { constructor() { this.event = () => {}; } fire(uri) { seen.fired.push(uri); } },
    Uri: {
      from: (parts) => ({ ...parts, toString: () => `${parts.scheme}:${parts.path}` }),
      joinPath: (uri, part) => ({ fsPath: path.join(path.dirname(uri.fsPath), part === '..' ? '' : part) }),
    },
    ViewColumn: { Beside: -2, One: 1 },
    Position: class { constructor(line, character) { this.line = line; this.character = character; } },
    Range: class { constructor(start, end) { this.start = start; this.end = end; } },
    workspace: {
      getConfiguration: () => ({ get: (key) => seen.settings[key] }),
      onDidChangeConfiguration: (fn) => { seen.configurationListeners.push(fn); return { dispose() {} }; },
      registerTextDocumentContentProvider: (scheme, provider) => { seen.provider = provider; return { dispose() {} }; },
      onDidChangeTextDocument: (handler) => { seen.onChange = handler; return { dispose() {} }; },
      asRelativePath: (uri) => path.basename(uri.fsPath),
    },
    window: {
      activeTextEditor: {
        document: {
          languageId: 'quendorak', isUntitled: false,
          uri: { fsPath: '/home/eleve/mes programmes/jeu; rm -rf ~.qdk', path: '/home/eleve/jeu.qdk', toString: () => 'file:///home/eleve/jeu.qdk' },
          save: async () => { seen.saved++; return true; },
        },
      },
      createTerminal: (options) => { seen.terminals.push(options); return { show() {} }; },
      createWebviewPanel: (type, title, column, options) => {
        const panel = { title, options, webview: { html: '', onDidReceiveMessage: (fn) => { panel.receive = fn; } },
                        onDidDispose: () => {}, reveal: () => {} };
        seen.panels = (seen.panels || []).concat(panel);
        return panel;
      },
      showTextDocument: (document, options) => { seen.shown = { document, options }; },
      showWarningMessage: () => {},
    },
    commands: { registerCommand: (name, fn) => { seen.commands[name] = fn; return { dispose() {} }; } },
  };
  const client = {
    TransportKind: { stdio: 0 },
    LanguageClient: class {
      constructor(id, name, server, options) { this.server = server; seen.clients.push({ id, server, options }); }
      start() {}
      async stop() { seen.stopped.push(this.server.command); }
      async sendRequest(method, params) { seen.requests.push(params); return seen.answer(params); }
    },
  };
  return { seen, vscode, client };
}

// Loads the extension afresh against the stand-ins and activates it.
function activateWith({ vscode, client }) {
  const load = Module._load;
  Module._load = function (request, ...rest) {
    if (request === 'vscode') return vscode;
    if (request === 'vscode-languageclient/node') return client;
    return load.call(this, request, ...rest);
  };
  try {
    delete require.cache[require.resolve('../extension.js')];
    require('../extension.js').activate({ subscriptions: [] });
  } finally {
    Module._load = load;
  }
}

test('activation starts the server and Run starts quendorak without a shell', async () => {
  const standIn = standIns();
  const { seen } = standIn;
  activateWith(standIn);
  assert.deepStrictEqual(seen.clients[0].server, { command: '/opt/q/quendorak-lsp', transport: 0 });
  assert.deepStrictEqual(seen.clients[0].options.documentSelector, [{ language: 'quendorak' }]);
  assert.ok(seen.commands['quendorak.showC'] && seen.commands['quendorak.run']);

  await seen.commands['quendorak.run']();
  assert.strictEqual(seen.saved, 1);
  assert.strictEqual(seen.terminals.length, 1);
  // The file name goes to quendorak as one argument, whatever it holds.
  assert.strictEqual(seen.terminals[0].shellPath, '/opt/q/quendorak');
  assert.deepStrictEqual(seen.terminals[0].shellArgs, ['run', '/home/eleve/mes programmes/jeu; rm -rf ~.qdk']);
});

test('a new quendorak.serverPath restarts the server from it; other settings do not', async () => {
  const standIn = standIns();
  const { seen } = standIn;
  activateWith(standIn);
  const change = async (key) => {
    for (const listener of seen.configurationListeners)
      listener({ affectsConfiguration: (section) => section === key || key.startsWith(section + '.') });
    await new Promise((resolve) => setImmediate(resolve));
  };

  await change('quendorak.path');
  assert.strictEqual(seen.clients.length, 1);

  seen.settings.serverPath = '/home/prof/bin/quendorak-lsp';
  await change('quendorak.serverPath');
  await change('quendorak.serverPath');
  assert.deepStrictEqual(seen.clients.map((c) => c.server.command),
                         ['/opt/q/quendorak-lsp', '/home/prof/bin/quendorak-lsp', '/home/prof/bin/quendorak-lsp']);
  // Each server is stopped before the next starts: only the last one runs.
  assert.deepStrictEqual(seen.stopped, ['/opt/q/quendorak-lsp', '/home/prof/bin/quendorak-lsp']);
});

test('the preview is asked for after a pause in typing, and reuses the C the server says is unchanged', async (t) => {
  t.mock.timers.enable({ apis: ['setTimeout'] });
  const standIn = standIns();
  const { seen } = standIn;
  activateWith(standIn);
  const document = { languageId: 'quendorak', uri: { path: '/p/jeu.qdk', toString: () => 'file:///p/jeu.qdk' } };
  for (let i = 0; i < 5; i++)
    seen.onChange({ document });
  t.mock.timers.tick(299);
  assert.strictEqual(seen.fired.length, 0);
  t.mock.timers.tick(1);
  assert.strictEqual(seen.fired.length, 1);

  const uri = seen.fired[0];
  seen.answer = () => ({ text: 'int x;', resultId: '7' });
  assert.strictEqual(await seen.provider.provideTextDocumentContent(uri), 'int x;');
  seen.answer = (params) => (params.previousResultId === '7' ? { unchanged: true, resultId: '7' } : { text: 'wrong', resultId: '7' });
  assert.strictEqual(await seen.provider.provideTextDocumentContent(uri), 'int x;');
  assert.strictEqual(seen.requests[1].previousResultId, '7');
});

test('Show Flowchart puts the server\'s SVG in a page that runs only its own script, and a click goes to the line', async () => {
  const standIn = standIns();
  const { seen } = standIn;
  activateWith(standIn);
  seen.answer = () => ({ svg: '<svg><g class="node" data-first-line="4"></g></svg>', resultId: '3' });
  seen.commands['quendorak.showFlowchart']();
  await new Promise((resolve) => setImmediate(resolve));
  assert.strictEqual(seen.panels.length, 1);
  const html = seen.panels[0].webview.html;
  assert.ok(html.includes('data-first-line="4"'));
  const nonce = /script-src 'nonce-([^']+)'/.exec(html)[1];
  assert.ok(html.includes(`<script nonce="${nonce}">`));
  assert.ok(html.includes("default-src 'none'"));
  assert.strictEqual(seen.requests[0].textDocument.uri, 'file:///home/eleve/jeu.qdk');
  seen.panels[0].receive({ line: 4 });
  assert.strictEqual(seen.shown.options.selection.start.line, 3);
  // A message that is not a line is ignored.
  seen.shown = undefined;
  seen.panels[0].receive({ line: 'x' });
  assert.strictEqual(seen.shown, undefined);
});
