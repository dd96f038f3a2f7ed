// The editor's language: C with the vocabulary of the rule table on top.
// The vocabulary's words come from the module that quendorak-grammars writes
// from the table at build time ("quendorak-vocabulary"), so the page knows
// exactly the words the converter knows. As in the other editors' grammars,
// the vocabulary is marked inside strings and comments too, since the
// converter rewrites it there.
import { StreamLanguage, HighlightStyle, syntaxHighlighting } from '@codemirror/language';
import { tags } from '@lezer/highlight';
import './grammar.css';
import { keywords, markers, formatMarkers, frameOpening, frameClosing } from 'quendorak-vocabulary';

const escape = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
// The lists are longest first: a pattern that begins another does not win over it.
const either = (list) => new RegExp(`^(?:${list.map(escape).join('|')})`);
const vocabulary = [[either(keywords), 'vocabularyKeyword'], [either(markers), 'marker'], [either(formatMarkers), 'formatMarker']];
const starts = new Set([...keywords, ...markers, ...formatMarkers].map((p) => p[0]));

const cKeywords = new Set(['if', 'else', 'for', 'while', 'do', 'switch', 'case', 'default', 'break', 'continue', 'return', 'goto', 'sizeof']);
const cTypes = new Set(['int', 'char', 'double', 'float', 'long', 'short', 'void', 'unsigned', 'signed', 'const', 'static', 'struct', 'FILE']);

const tokenTable = {
  vocabularyKeyword: tags.keyword, marker: tags.atom, formatMarker: tags.special(tags.string),
  cKeyword: tags.controlKeyword, cType: tags.typeName, string: tags.string, escape: tags.escape,
  comment: tags.comment, number: tags.number, preprocessor: tags.processingInstruction,
};

function vocabularyToken(stream) {
  for (const [pattern, type] of vocabulary)
    if (stream.match(pattern)) return type;
  return null;
}

// Inside a string or a comment: up to the next place a pattern could start.
function eatText(stream, stop) {
  stream.next();
  stream.eatWhile((c) => !starts.has(c) && !stop.includes(c));
}

function token(stream, state) {
  if (stream.sol()) state.lineComment = state.string = false; // both end with their line
  const word = vocabularyToken(stream);
  if (word) {
    if (!state.string && !state.lineComment && !state.blockComment) {
      const text = stream.current();
      if (text === frameOpening) state.depth++;
      else if (text === frameClosing) state.depth--;
    }
    return word;
  }
  if (state.blockComment) {
    if (stream.match('*/')) state.blockComment = false; else eatText(stream, '*');
    return 'comment';
  }
  if (state.lineComment) { eatText(stream, ''); return 'comment'; }
  if (state.string) {
    if (stream.eat('\\')) { stream.next(); return 'escape'; }
    if (stream.eat('"')) state.string = false; else eatText(stream, '"\\');
    return 'string';
  }
  if (stream.eatSpace()) return null;
  if (stream.match('//')) { state.lineComment = true; return 'comment'; }
  if (stream.match('/*')) { state.blockComment = true; return 'comment'; }
  if (stream.eat('"')) { state.string = true; return 'string'; }
  if (stream.match(/^'(?:[^'\\]|\\.)*'/)) return 'string';
  if (stream.peek() === '#' && stream.column() === stream.indentation()) { stream.skipToEnd(); return 'preprocessor'; }
  if (stream.match(/^(?:0[xX][0-9a-fA-F]+|[0-9]+(?:\.[0-9]*)?(?:[eE][-+]?[0-9]+)?)/)) return 'number';
  if (stream.match(/^[A-Za-z_]/)) {
    // A word stops where a pattern could start, so that a keyword glued to
    // it is still seen, as the converter sees it.
    stream.eatWhile((c) => /\w/.test(c) && !starts.has(c));
    const text = stream.current();
    return cKeywords.has(text) ? 'cKeyword' : cTypes.has(text) ? 'cType' : null;
  }
  const c = stream.next();
  if (c === '{') state.depth++;
  else if (c === '}') state.depth--;
  return null;
}

const closesBlock = (text) => text.startsWith('}') || text.startsWith(frameClosing);

export const quendorakLanguage = StreamLanguage.define({
  name: 'quendorak',
  startState: () => ({ depth: 0, blockComment: false, lineComment: false, string: false }),
  copyState: (s) => ({ ...s }),
  token,
  blankLine(state) { state.lineComment = state.string = false; },
  // A frame's opening or an open brace indents what follows; its closing or "}" goes back.
  indent: (state, textAfter, cx) => Math.max(state.depth - (closesBlock(textAfter.trimStart()) ? 1 : 0), 0) * cx.unit,
  tokenTable,
  languageData: {
    commentTokens: { line: '//', block: { open: '/*', close: '*/' } },
    indentOnInput: new RegExp(`^\\s*(?:\\}|${escape(frameClosing)})$`),
  },
});

// Each kind of token gets a class of its own (colours in app.css).
export const quendorakHighlight = HighlightStyle.define([
  { tag: tags.keyword, class: 'qdk-keyword' },
  { tag: tags.atom, class: 'qdk-marker' },
  { tag: tags.special(tags.string), class: 'qdk-format' },
  { tag: tags.controlKeyword, class: 'qdk-c-keyword' },
  { tag: tags.typeName, class: 'qdk-type' },
  { tag: tags.string, class: 'qdk-string' },
  { tag: tags.escape, class: 'qdk-escape' },
  { tag: tags.comment, class: 'qdk-comment' },
  { tag: tags.number, class: 'qdk-number' },
  { tag: tags.processingInstruction, class: 'qdk-preprocessor' },
]);

export function quendorak() {
  return [quendorakLanguage, syntaxHighlighting(quendorakHighlight)];
}
