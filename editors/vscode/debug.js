// Step by step: the debugger "quendorak", which is quendorak-dap (the
// quendorak.debugAdapterPath setting). F5 on a pseudo-code file without a
// launch.json steps through that file, stopping on its first line.
'use strict';

const vscode = require('vscode');

// The configuration F5 makes up for the pseudo-code file in the editor.
function defaultConfiguration() {
  return { type: 'quendorak', request: 'launch', name: 'Quendorak: pas à pas', program: '${file}', stopOnEntry: true };
}

const configurations = {
  resolveDebugConfiguration(folder, configuration) {
    if (!configuration.type && !configuration.request && !configuration.name) {
      const editor = vscode.window.activeTextEditor;
      if (editor && editor.document.languageId === 'quendorak')
        configuration = defaultConfiguration();
    }
    if (!configuration.program) {
      vscode.window.showInformationMessage('Open a pseudo-code file (.qdk) to step through it.');
      return undefined; // nothing to start
    }
    return configuration;
  },
  provideDebugConfigurations() {
    return [defaultConfiguration()];
  },
};

// The adapter is started with no shell between, whatever its path holds.
const adapters = {
  createDebugAdapterDescriptor() {
    return new vscode.DebugAdapterExecutable(vscode.workspace.getConfiguration('quendorak').get('debugAdapterPath'), []);
  },
};

function activateDebugger(context) {
  context.subscriptions.push(vscode.debug.registerDebugConfigurationProvider('quendorak', configurations));
  context.subscriptions.push(vscode.debug.registerDebugAdapterDescriptorFactory('quendorak', adapters));
}

module.exports = { activateDebugger, defaultConfiguration };
