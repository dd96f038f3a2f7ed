// The pseudo-code editor (CodeMirror 6) and the read-only C beside it. The
// vocabulary comes from the server (the rule table), so highlighting, hover
// and completion know exactly the words the converter knows.
import { EditorState, Compartment } from '@codemirror/state';
import { EditorView, keymap, lineNumbers, highlightActiveLine, highlightActiveLineGutter, drawSelection,
  Decoration, MatchDecorator, ViewPlugin, hoverTooltip } from '@codemirror/view';
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { bracketMatching, indentOnInput, syntaxHighlighting, defaultHighlightStyle } from '@codemirror/language';
import { autocompletion, closeBrackets, completionKeymap } from '@codemirror/autocomplete';
import { searchKeymap, highlightSelectionMatches } from '@codemirror/search';
import { lintGutter, setDiagnostics } from '@codemirror/lint';
import { cpp } from '@codemirror/lang-cpp';
import { t } from './i18n.js';

const vocabularyPart = new Compartment();
let words = [];

function escape(s) { return s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'); }

function vocabularyExtensions() {
  if (!words.length) return [];
  const longestFirst = [...words].sort((a, b) => b.pattern.length - a.pattern.length);
  const regexp = new RegExp(longestFirst.map((w) => escape(w.pattern)).join('|'), 'g');
  const keyword = Decoration.mark({ class: 'qdk-keyword' });
  const marker = Decoration.mark({ class: 'qdk-marker' });
  const decorator = new MatchDecorator({ regexp, decoration: (m) => (m[0].startsWith('[') ? marker : keyword) });
  const highlight = ViewPlugin.define((view) => ({
    decorations: decorator.createDeco(view),
    update(u) { this.decorations = decorator.updateDeco(u, this.decorations); },
  }), { decorations: (v) => v.decorations });
  const hover = hoverTooltip((view, pos) => {
    const line = view.state.doc.lineAt(pos);
    for (const m of line.text.matchAll(regexp)) {
      const from = line.from + m.index, to = from + m[0].length;
      if (pos < from || pos > to) continue;
      const w = words.find((x) => x.pattern === m[0]);
      return { pos: from, end: to, above: true, create() {
        const dom = document.createElement('div');
        dom.className = 'qdk-hover';
        dom.innerHTML = '';
        const head = document.createElement('code'); head.textContent = `${w.pattern} → ${w.c}`;
        const use = document.createElement('p'); use.textContent = w.use;
        dom.append(head, use);
        return { dom };
      } };
    }
    return null;
  });
  const complete = autocompletion({ override: [(context) => {
    const before = context.matchBefore(/(G[A-Za-z]*|\[%?[A-Za-z]*)$/);
    if (!before || (before.from === before.to && !context.explicit)) return null;
    return { from: before.from, options: words.filter((w) => w.pattern[0] === before.text[0])
      .map((w) => ({ label: w.pattern, detail: w.c, info: w.use, type: w.pattern.startsWith('[') ? 'constant' : 'keyword' })) };
  }] });
  return [highlight, hover, complete];
}

export function createEditors(editorParent, previewParent, onChange) {
  const editor = new EditorView({
    parent: editorParent,
    state: EditorState.create({ doc: '', extensions: [
      lineNumbers(), highlightActiveLineGutter(), highlightActiveLine(), history(), drawSelection(),
      indentOnInput(), bracketMatching(), closeBrackets(), highlightSelectionMatches(), lintGutter(),
      syntaxHighlighting(defaultHighlightStyle),
      keymap.of([...defaultKeymap, ...historyKeymap, ...searchKeymap, ...completionKeymap]),
      vocabularyPart.of([]),
      EditorView.contentAttributes.of({ 'aria-label': t('pseudo') }),
      EditorView.updateListener.of((u) => { if (u.docChanged && !u.transactions.some((tr) => tr.isUserEvent('load'))) onChange(); }),
    ] }),
  });
  const preview = new EditorView({
    parent: previewParent,
    state: EditorState.create({ doc: '', extensions: [
      lineNumbers(), cpp(), syntaxHighlighting(defaultHighlightStyle), EditorState.readOnly.of(true),
      EditorView.editable.of(false), EditorView.contentAttributes.of({ 'aria-label': t('c'), tabindex: '0' }),
    ] }),
  });
  return { editor, preview };
}

export function setVocabulary(editor, list) {
  words = list;
  editor.dispatch({ effects: vocabularyPart.reconfigure(vocabularyExtensions()) });
}

export function setText(view, text, userEvent) {
  view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: text }, userEvent });
}

function position(doc, line, column) {
  const l = doc.line(Math.min(Math.max(line, 1), doc.lines));
  return Math.min(l.from + Math.max(column - 1, 0), l.to);
}

// The server's diagnostics in the editor, each fix as an action.
export function showDiagnostics(editor, list) {
  const doc = editor.state.doc;
  const diagnostics = list.map((d) => {
    const from = position(doc, d.line, d.column);
    const actions = d.fix ? [{ name: t('fix'), apply(view) {
      const at = position(view.state.doc, d.fix.line, d.fix.column);
      view.dispatch({ changes: { from: at, to: Math.min(at + d.fix.length, view.state.doc.length), insert: d.fix.replacement } });
    } }] : [];
    return { from, to: Math.min(from + Math.max(d.length, 1), doc.length), severity: 'warning', message: `${d.message} [${d.code}]`, actions };
  });
  editor.dispatch(setDiagnostics(editor.state, diagnostics));
  return diagnostics;
}
