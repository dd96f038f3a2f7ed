// The pseudo-code editor (CodeMirror 6) and the read-only C beside it. Its
// language is written from the rule table (grammar.js); hover and
// completion come from the server (assist.js), given as `extensions`.
import { EditorState } from '@codemirror/state';
import { EditorView, keymap, lineNumbers, highlightActiveLine, highlightActiveLineGutter, drawSelection } from '@codemirror/view';
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { bracketMatching, indentOnInput, syntaxHighlighting, defaultHighlightStyle } from '@codemirror/language';
import { closeBrackets, completionKeymap } from '@codemirror/autocomplete';
import { searchKeymap, highlightSelectionMatches } from '@codemirror/search';
import { lintGutter, setDiagnostics } from '@codemirror/lint';
import { cpp } from '@codemirror/lang-cpp';
import { t } from './i18n.js';
import { quendorak } from './grammar.js';

export function createEditors(editorParent, previewParent, onChange, extensions = []) {
  const editor = new EditorView({
    parent: editorParent,
    state: EditorState.create({ doc: '', extensions: [
      lineNumbers(), highlightActiveLineGutter(), highlightActiveLine(), history(), drawSelection(),
      indentOnInput(), bracketMatching(), closeBrackets(), highlightSelectionMatches(), lintGutter(),
      quendorak(), extensions,
      keymap.of([...defaultKeymap, ...historyKeymap, ...searchKeymap, ...completionKeymap]),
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
