// Breakpoints for step by step: a gutter beside the line numbers where a
// click sets or clears one (F8 does it on the cursor's line), kept on their
// lines as the text is edited; Continue stops at them.
import { Prec, RangeSet, StateEffect, StateField } from '@codemirror/state';
import { GutterMarker, gutter } from '@codemirror/view';

const toggle = StateEffect.define({ map: (pos, mapping) => mapping.mapPos(pos) });

class Dot extends GutterMarker {
  constructor(className) { super(); this.className = className; }
  toDOM() {
    const dot = document.createElement('span');
    dot.className = this.className;
    dot.textContent = '●';
    return dot;
  }
}
const marker = new Dot('qdk-breakpoint');
const spacer = new Dot('qdk-breakpoint-spacer'); // gives the gutter its width

const field = StateField.define({
  create: () => RangeSet.empty,
  update(set, tr) {
    set = set.map(tr.changes);
    for (const e of tr.effects) {
      if (!e.is(toggle)) continue;
      let on = false;
      set.between(e.value, e.value, () => { on = true; });
      set = on ? set.update({ filter: (from) => from !== e.value }) : set.update({ add: [marker.range(e.value)] });
    }
    return set;
  },
});

// Adds the gutter to `editor`; `changed(lines)` is told of every change.
export function createBreakpoints(editor, changed, title) {
  const flip = (pos) => {
    editor.dispatch({ effects: toggle.of(editor.state.doc.lineAt(pos).from) });
    changed(lines());
  };
  editor.dispatch({
    effects: StateEffect.appendConfig.of([
      field,
      // Leftmost, as editors show them.
      Prec.highest(gutter({
        class: 'qdk-breakpoints',
        markers: (view) => view.state.field(field),
        initialSpacer: () => spacer,
        domEventHandlers: { mousedown(view, line) { flip(line.from); return true; } },
      })),
    ]),
  });
  editor.dom.querySelector('.qdk-breakpoints')?.setAttribute('title', title);

  // The lines (from 1) that hold one, in order.
  function lines() {
    const out = [];
    const doc = editor.state.doc;
    editor.state.field(field).between(0, doc.length, (from) => { out.push(doc.lineAt(from).number); });
    return out;
  }
  return { lines, toggleAtCursor: () => flip(editor.state.selection.main.head) };
}
