// The page's editor language (src/grammar.js), run by CodeMirror's own
// parser and highlighter, with the vocabulary quendorak-grammars wrote from
// the table: every word of the table gets its kind, in code, strings and
// comments; C's own tokens get theirs; the frame indents. Bundled by
// tests/check_webgrammar.sh with "quendorak-vocabulary" (what is tested) and
// "quendorak-original-vocabulary" (the real table's); when they differ the
// first was written from a table whose words are all renamed, and the real
// words must then be plain text.
import test from 'node:test';
import assert from 'node:assert';
import fs from 'node:fs';
import path from 'node:path';
import { EditorState } from '@codemirror/state';
import { ensureSyntaxTree, getIndentation, indentUnit } from '@codemirror/language';
import { highlightTree } from '@lezer/highlight';
import { quendorakLanguage, quendorakHighlight } from '../src/grammar.js';
import * as vocabulary from 'quendorak-vocabulary';
import * as original from 'quendorak-original-vocabulary';

const renamed = original.keywords.join() !== vocabulary.keywords.join();
const examples = process.env.QUENDORAK_EXAMPLES;

function stateOf(text) {
  const state = EditorState.create({ doc: text, extensions: [quendorakLanguage, indentUnit.of('    ')] });
  assert.ok(ensureSyntaxTree(state, state.doc.length, 5000), 'parsed');
  return state;
}

// Every highlighted piece of a text as [text, class].
function tokens(text) {
  const out = [];
  highlightTree(ensureSyntaxTree(stateOf(text), text.length, 5000), quendorakHighlight,
    (from, to, classes) => out.push([text.slice(from, to), classes]));
  return out;
}

function classOf(text, piece) {
  const found = tokens(text).find(([t]) => t === piece);
  return found ? found[1] : null;
}

const kinds = [['keywords', 'qdk-keyword'], ['markers', 'qdk-marker'], ['formatMarkers', 'qdk-format']];

test('every word of the table is highlighted by its kind, in code, strings and comments', () => {
  for (const [list, cls] of kinds) {
    assert.ok(vocabulary[list].length > 0, list);
    for (const word of vocabulary[list]) {
      assert.strictEqual(classOf(`x = ${word};`, word), cls, `${word} in code`);
      assert.strictEqual(classOf(`f("a ${word} b");`, word), cls, `${word} in a string`);
      assert.strictEqual(classOf(`// a ${word} b`, word), cls, `${word} in a line comment`);
      assert.strictEqual(classOf(`/* a\n ${word} */`, word), cls, `${word} in a block comment`);
    }
  }
});

test('the longest pattern wins and a keyword glued to a word is still seen', () => {
  const [longest] = vocabulary.keywords;
  assert.strictEqual(classOf(`${longest}(x);`, longest), 'qdk-keyword');
  assert.strictEqual(classOf(`compte${longest}`, longest), 'qdk-keyword');
});

test('C around the vocabulary keeps its own tokens', () => {
  const text = '#include <math.h>\nint n = 0x1F; /* note */ if (n) return \'a\'; f("\\n");';
  assert.strictEqual(classOf(text, '#include <math.h>'), 'qdk-preprocessor');
  assert.strictEqual(classOf(text, 'int'), 'qdk-type');
  assert.strictEqual(classOf(text, '0x1F'), 'qdk-number');
  assert.strictEqual(classOf(text, 'if'), 'qdk-c-keyword');
  assert.strictEqual(classOf(text, "'a'"), 'qdk-string');
  assert.strictEqual(classOf(text, '\\n'), 'qdk-escape');
  assert.ok(tokens(text).some(([t, c]) => c === 'qdk-comment' && t.includes('note')));
  // A string or a line comment ends with its line.
  assert.strictEqual(classOf('f("open\nint x;', 'int'), 'qdk-type');
  assert.strictEqual(classOf('// c\nint x;', 'int'), 'qdk-type');
});

test('the frame and braces indent what they hold', () => {
  const text = `${vocabulary.frameOpening}\nx;\n{\ny;\n}\n${vocabulary.frameClosing}\n`;
  const state = stateOf(text);
  const at = (n) => getIndentation(state, state.doc.line(n).from);
  assert.deepStrictEqual([1, 2, 3, 4, 5, 6].map(at), [0, 4, 4, 8, 4, 0]);
});

test('the examples are highlighted', { skip: renamed || !examples }, () => {
  const text = fs.readFileSync(path.join(examples, 'entrees.txt'), 'utf8');
  const all = tokens(text);
  const has = (piece, cls) => assert.ok(all.some(([t, c]) => t === piece && c === cls), `${piece} as ${cls}`);
  has('GAffiche', 'qdk-keyword');
  has('[%entier]', 'qdk-format');
  has('"Age ? "', 'qdk-string');
  const loops = tokens(fs.readFileSync(path.join(examples, 'boucles.txt'), 'utf8'));
  assert.ok(loops.some(([t, c]) => t === '[si]' && c === 'qdk-marker'), '[si] as a marker');
});

test('with the table renamed, the page follows it and the old words are plain', { skip: !renamed }, () => {
  for (const [list] of kinds)
    for (const word of original[list])
      if (!vocabulary[list].includes(word))
        assert.ok(!['qdk-keyword', 'qdk-marker', 'qdk-format'].includes(classOf(`x = ${word};`, word)), `${word} is not a word any more`);
});
