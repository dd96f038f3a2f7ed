// The TextMate grammar, loaded by the engine VS Code uses (vscode-textmate
// with the Oniguruma regular expressions from node_modules), on the bundled
// examples: each kind of token gets its scope.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const vsctm = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const examples = path.join(__dirname, '..', '..', '..', 'examples');

async function loadGrammar() {
  const wasm = fs.readFileSync(path.join(path.dirname(require.resolve('vscode-oniguruma')), 'onig.wasm'));
  await oniguruma.loadWASM(wasm.buffer.slice(wasm.byteOffset, wasm.byteOffset + wasm.byteLength));
  const registry = new vsctm.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (s) => new oniguruma.OnigString(s),
    }),
    loadGrammar: async (scopeName) => {
      if (scopeName !== 'source.quendorak')
        return null; // C's own grammar is VS Code's, not needed here
      const file = path.join(__dirname, '..', 'syntaxes', 'quendorak.tmLanguage.json');
      return vsctm.parseRawGrammar(fs.readFileSync(file, 'utf8'), file);
    },
  });
  return registry.loadGrammar('source.quendorak');
}

// Every token of a text as [text, scopes].
function tokens(grammar, text) {
  const out = [];
  let state = vsctm.INITIAL;
  for (const line of text.split('\n')) {
    const result = grammar.tokenizeLine(line, state);
    for (const t of result.tokens)
      out.push([line.substring(t.startIndex, t.endIndex), t.scopes]);
    state = result.ruleStack;
  }
  return out;
}

function scopesOf(all, text) {
  const found = all.find(([t]) => t === text);
  assert.ok(found, `no token '${text}'`);
  return found[1];
}

test('keywords, markers, format markers, strings and comments get their scopes', async () => {
  const grammar = await loadGrammar();
  const entrees = tokens(grammar, fs.readFileSync(path.join(examples, 'entrees.txt'), 'utf8'));
  assert.ok(scopesOf(entrees, 'GAffiche').includes('keyword.other.quendorak'));
  assert.ok(scopesOf(entrees, 'GDebut').includes('keyword.other.quendorak'));
  const format = scopesOf(entrees, '[%entier]');
  assert.ok(format.includes('constant.other.placeholder.quendorak'));
  assert.ok(format.includes('string.quoted.double.c'), 'a format marker sits inside its string');
  assert.ok(scopesOf(entrees, 'Age ? ').includes('string.quoted.double.c'));

  const boucles = tokens(grammar, fs.readFileSync(path.join(examples, 'boucles.txt'), 'utf8'));
  assert.ok(scopesOf(boucles, '[si]').includes('constant.language.quendorak'));
  assert.ok(scopesOf(boucles, '[%programmePrincipal]').includes('constant.language.quendorak'));
  assert.ok(scopesOf(boucles, 'static').includes('storage.type.c'));
  assert.ok(boucles.some(([t, s]) => t.includes('Declared here') && s.includes('comment.block.c')));
});

test('the vocabulary is marked inside comments too, as the conversion rewrites it there', async () => {
  const grammar = await loadGrammar();
  const all = tokens(grammar, '// GDebut ouvre le programme\nGEntier x;');
  const debut = scopesOf(all, 'GDebut');
  assert.ok(debut.includes('comment.line.double-slash.c') && debut.includes('keyword.other.quendorak'));
  assert.ok(scopesOf(all, 'GEntier').includes('keyword.other.quendorak'));
  assert.ok(!scopesOf(all, 'GEntier').includes('comment.line.double-slash.c'), 'the comment ends with its line');
});
