// The extension's wiring, with stand-ins for VS Code and the language
// client: the server it starts, the commands it registers, and what Run
// starts in its terminal.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const Module = require('node:module');
const path = require('node:path');

function standIns() {
  const seen = { commands: {}, terminals: [], clients: [], saved: 0 };
  const vscode = {
    EventEmitter: class { constructor() { this.event = () => {}; } fire() {} },
    Uri: {
      from: (parts) => ({ ...parts, toString: () => `${parts.scheme}:${parts.path}` }),
      joinPath: (uri, part) => ({ fsPath: path.join(path.dirname(uri.fsPath), part === '..' ? '' : part) }),
    },
    ViewColumn: { Beside: -2 },
    workspace: {
      getConfiguration: () => ({ get: (key) => ({ serverPath: '/opt/q/quendorak-lsp', path: '/opt/q/quendorak' })[key] }),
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
      constructor(id, name, server, options) { seen.clients.push({ id, server, options }); }
      start() {} stop() {}
    },
  };
  return { seen, vscode, client };
}

test('activation starts the server and Run starts quendorak without a shell', async () => {
  const { seen, vscode, client } = standIns();
  const load = Module._load;
  Module._load = function (request, ...rest) {
    if (request === 'vscode') return vscode;
    if (request === 'vscode-languageclient/node') return client;
    return load.call(this, request, ...rest);
  };
  try {
    const extension = require('../extension.js');
    extension.activate({ subscriptions: [] });
  } finally {
    Module._load = load;
  }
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
