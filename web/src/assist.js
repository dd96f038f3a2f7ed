// Hover and completion in the pseudo-code editor, asked of the server, which
// answers from the same language features as the language server and the
// studio (the protocol is in server/languageanswers.h). `ask(message)` sends
// a message about the editor's text as the server holds it, and says
// whether it could be sent; `answered(m)` takes the server's answers.
import { hoverTooltip } from '@codemirror/view';
import { autocompletion, insertCompletionText, pickedCompletion } from '@codemirror/autocomplete';
import { keywordMarker } from 'quendorak-vocabulary';

const waiting = new Map();
let lastId = 0;
const patience = 5000; // an answer later than this is not waited for

// True when `m` answered a question of this module (an error about one
// answers it with nothing, and is shown as the page shows errors).
export function answered(m) {
  const resolve = typeof m.id === 'number' && waiting.get(m.id);
  if (!resolve) return false;
  waiting.delete(m.id);
  resolve(m.type === 'error' ? null : m);
  return m.type !== 'error';
}

function question(ask, message) {
  const id = ++lastId;
  return new Promise((resolve) => {
    waiting.set(id, resolve);
    if (!ask({ ...message, id })) { waiting.delete(id); resolve(null); return; }
    setTimeout(() => { if (waiting.delete(id)) resolve(null); }, patience);
  });
}

// "`GAffiche` becomes `printf`", a blank line, the use: paragraphs with
// code spans, as text (never as HTML).
function markdownElement(markdown) {
  const dom = document.createElement('div');
  dom.className = 'qdk-hover';
  for (const paragraph of markdown.split(/\n{2,}/)) {
    const p = document.createElement('p');
    paragraph.split('`').forEach((piece, i) => {
      if (i % 2) { const code = document.createElement('code'); code.textContent = piece; p.append(code); } else p.append(piece);
    });
    dom.append(p);
  }
  return dom;
}

function hover(ask) {
  return hoverTooltip(async (view, pos) => {
    const m = await question(ask, { type: 'hover', offset: pos });
    if (!m || typeof m.markdown !== 'string' || m.to > view.state.doc.length) return null;
    return { pos: m.from, end: m.to, above: true, create: () => ({ dom: markdownElement(m.markdown) }) };
  });
}

function completion(ask) {
  return autocompletion({ override: [async (context) => {
    // Typing asks only in a word holding the keyword marker or after a "[",
    // so that not every key sends the text: the server says what fits.
    const word = context.matchBefore(/[A-Za-z%]*/) || { from: context.pos, text: '' };
    const opened = word.from > 0 && context.state.sliceDoc(word.from - 1, word.from) === '[';
    if (!context.explicit && !word.text.includes(keywordMarker) && !opened) return null;
    const m = await question(ask, { type: 'complete', offset: context.pos, typed: !context.explicit });
    if (!m || !Array.isArray(m.items) || !m.items.length || context.aborted) return null;
    // The list is filtered on what is typed before the cursor; the edit also
    // takes in what the server's range holds after it (a marker's "]"), if
    // it is still there.
    const tail = context.state.sliceDoc(context.pos, Math.max(m.to, context.pos));
    const apply = (view, completion, from, to) => {
      const end = view.state.sliceDoc(to, to + tail.length) === tail ? to + tail.length : to;
      view.dispatch({ ...insertCompletionText(view.state, completion.label, from, end), annotations: pickedCompletion.of(completion) });
    };
    return {
      from: m.from, validFor: /^[A-Za-z%]*$/,
      options: m.items.map((item) => ({ label: item.text, displayLabel: item.label, apply,
        detail: item.detail, info: item.info, type: item.keyword ? 'keyword' : 'constant' })),
    };
  }] });
}

export function assist(ask) {
  return [hover(ask), completion(ask)];
}
