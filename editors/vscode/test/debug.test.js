// The debugger's wiring, with a stand-in for VS Code: F5 on a pseudo-code
// file makes up its launch configuration, the adapter is the one the
// setting names, and the manifest declares the debugger for the language.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const Module = require('node:module');

function activateWith(languageId) {
  const seen = { providers: {}, factories: {}, informed: 0 };
  class DebugAdapterExecutable {
    constructor(command, args) { this.command = command; this.args = args; }
  }
  const vscode = {
    DebugAdapterExecutable,
    debug: {
      registerDebugConfigurationProvider: (type, provider) => { seen.providers[type] = provider; return { dispose() {} }; },
      registerDebugAdapterDescriptorFactory: (type, factory) => { seen.factories[type] = factory; return { dispose() {} }; },
    },
    workspace: { getConfiguration: () => ({ get: (key) => ({ debugAdapterPath: '/opt/q/quendorak-dap' })[key] }) },
    window: {
      activeTextEditor: languageId ? { document: { languageId } } : undefined,
      showInformationMessage: () => { seen.informed++; },
    },
  };
  const load = Module._load;
  Module._load = function (request, ...rest) {
    return request === 'vscode' ? vscode : load.call(this, request, ...rest);
  };
  try {
    delete require.cache[require.resolve('../debug.js')];
    require('../debug.js').activateDebugger({ subscriptions: [] });
  } finally {
    Module._load = load;
  }
  return seen;
}

test('F5 on a pseudo-code file without launch.json steps through that file', () => {
  const seen = activateWith('quendorak');
  const configuration = seen.providers.quendorak.resolveDebugConfiguration(undefined, {});
  assert.deepStrictEqual(configuration, { type: 'quendorak', request: 'launch', name: 'Quendorak: pas à pas',
                                          program: '${file}', stopOnEntry: true });
  // A configuration of the user's own is kept as it is.
  const own = { type: 'quendorak', request: 'launch', name: 'mine', program: '/tmp/a.qdk', args: ['1'] };
  assert.strictEqual(seen.providers.quendorak.resolveDebugConfiguration(undefined, own), own);
});

test('F5 elsewhere starts nothing and says why', () => {
  const seen = activateWith('c');
  assert.strictEqual(seen.providers.quendorak.resolveDebugConfiguration(undefined, {}), undefined);
  assert.strictEqual(seen.informed, 1);
});

test('the adapter is quendorak.debugAdapterPath, started with no arguments', () => {
  const seen = activateWith('quendorak');
  const adapter = seen.factories.quendorak.createDebugAdapterDescriptor({});
  assert.strictEqual(adapter.command, '/opt/q/quendorak-dap');
  assert.deepStrictEqual(adapter.args, []);
});

test('the manifest declares the debugger, its breakpoints and F5 for it', () => {
  const manifest = require('../package.json');
  const debuggerEntry = manifest.contributes.debuggers.find((d) => d.type === 'quendorak');
  assert.ok(debuggerEntry);
  assert.deepStrictEqual(debuggerEntry.languages, ['quendorak']);
  assert.deepStrictEqual(debuggerEntry.configurationAttributes.launch.required, ['program']);
  assert.strictEqual(debuggerEntry.initialConfigurations[0].program, '${file}');
  assert.ok(manifest.contributes.breakpoints.some((b) => b.language === 'quendorak'));
  assert.strictEqual(manifest.contributes.configuration.properties['quendorak.debugAdapterPath'].default, 'quendorak-dap');
  // F5 is left to VS Code's debugger; Run is Ctrl+F5.
  assert.ok(!manifest.contributes.keybindings.some((k) => k.key === 'f5'));
});
