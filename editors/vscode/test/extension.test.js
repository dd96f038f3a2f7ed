// The extension's wiring, with stand-ins for VS Code and the language
// client: the server it starts, the commands it registers, and what Run
// starts in its terminal.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const Module = require('node:module');
const path = require('node:path');

function standIns() {
  const seen = { commands: {}, terminals: [], clients: [], saved: 0, stopped: [], configurationListeners: [],
                 settings: { serverPath: '/opt/q/quendorak-lsp', path: '/opt/q/quendorak' } };
  const vscode = {
    EventEmitter: class { constructor() { this.event = () => {}; } fire() {} },
    Uri: {
      from: (parts) => ({ ...parts, toString: () => `${parts.scheme}:${parts.path}` }),
      joinPath: (uri, part) => ({ fsPath: path.join(path.dirname(uri.fsPath), part === '..' ? '' : part) }),
    },
    ViewColumn: { Beside: -2 },
    workspace: {
      getConfiguration: () => ({ get: (key) => seen.settings[key] }),
      onDidChangeConfiguration: (fn) => { seen.configurationListeners.push(fn); return { dispose() {} }; },
      registerTextDocumentContentProvider: () => ({ dispose() {} }),
      onDidChangeTextDocument: () => ({ dispose() {} }),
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
