// Step by step: the program run one line at a time under gdb at the server
// (the studio's debugger), its terminal the page's; the line reached is
// highlighted in the editor, the variables and the trace table (one row a
// step, one column a variable) beside it.
import { StateEffect, StateField } from '@codemirror/state';
import { EditorView, Decoration } from '@codemirror/view';
import { vt } from './viewtext.js';

const setLine = StateEffect.define();
const lineField = StateField.define({
  create: () => Decoration.none,
  update(value, tr) {
    value = value.map(tr.changes);
    for (const e of tr.effects) {
      if (!e.is(setLine)) continue;
      const doc = tr.state.doc;
      value = e.value > 0 && e.value <= doc.lines
        ? Decoration.set([Decoration.line({ class: 'qdk-step-line' }).range(doc.line(e.value).from)]) : Decoration.none;
    }
    return value;
  },
  provide: (f) => EditorView.decorations.from(f),
});

function cell(tag, text, className) {
  const c = document.createElement(tag);
  c.textContent = text;
  if (className) c.className = className;
  return c;
}

export function createStepper(panel, { editor, term, send, status, setRunning, busy, flush, onLine }) {
  editor.dispatch({ effects: StateEffect.appendConfig.of(lineField) });
  const help = cell('p', vt('stepIdle'), 'view-help');
  const variables = document.createElement('table');
  variables.className = 'step-variables';
  const trace = document.createElement('table');
  trace.className = 'step-trace';
  const traceBox = document.createElement('div');
  traceBox.className = 'step-trace-box';
  traceBox.tabIndex = 0;
  traceBox.setAttribute('aria-label', vt('trace'));
  traceBox.append(trace);
  panel.append(help, cell('h3', vt('variables')), variables, cell('h3', vt('trace')), traceBox);
  let active = false, moving = false, starting = false, columns = [], waiting = null;
  const buttons = {};

  function update() {
    buttons.step.disabled = moving;
    buttons.continue.disabled = !active || moving;
    buttons.in.disabled = !active || moving;
    buttons.out.disabled = !active || moving;
  }

  function showLine(line) {
    editor.dispatch({ effects: line > 0 ? [setLine.of(line), EditorView.scrollIntoView(editor.state.doc.line(Math.min(line, editor.state.doc.lines)).from, { y: 'nearest' })] : [setLine.of(0)] });
    onLine(line);
  }

  function showVariables(frames) {
    variables.replaceChildren();
    const head = document.createElement('tr');
    head.append(cell('th', vt('name')), cell('th', vt('type')), cell('th', vt('value')));
    variables.append(head);
    let any = false;
    for (const f of frames || []) {
      if (f.function !== 'main') {
        const tr = document.createElement('tr');
        const th = cell('th', vt('inFunction', f.function)); th.colSpan = 3; th.className = 'frame';
        tr.append(th); variables.append(tr);
      }
      for (const v of f.variables) {
        const tr = document.createElement('tr');
        tr.append(cell('td', v.name), cell('td', v.type), cell('td', v.value, 'value'));
        variables.append(tr); any = true;
      }
    }
    if (!any) { const tr = document.createElement('tr'); const td = cell('td', vt('noVariable')); td.colSpan = 3; tr.append(td); variables.append(tr); }
  }

  function header() {
    const tr = document.createElement('tr');
    tr.append(cell('th', vt('stepCol')), cell('th', vt('lineCol')), cell('th', vt('codeCol')));
    for (const c of columns) tr.append(cell('th', c));
    tr.append(cell('th', vt('outputCol')));
    return tr;
  }

  function addRow(row, newColumns) {
    if (newColumns && newColumns.join('\n') !== columns.join('\n')) {
      // A column appears when a variable does: the rows so far get the new cells empty.
      columns = newColumns;
      const old = [...trace.querySelectorAll('tr.row')].map((r) => r.row);
      trace.replaceChildren(header());
      for (const r of old) trace.append(rowElement(r));
    }
    trace.append(rowElement(row));
    traceBox.scrollTop = traceBox.scrollHeight;
  }

  function rowElement(row) {
    const tr = document.createElement('tr');
    tr.className = 'row';
    tr.row = row;
    tr.append(cell('td', String(row.step)), cell('td', String(row.line)), cell('td', row.text, 'code'));
    for (const c of columns) tr.append(cell('td', row.values[c] ?? '', row.changed.includes(c) ? 'changed' : ''));
    tr.append(cell('td', row.output.replace(/\r?\n/g, '⏎'), 'output'));
    return tr;
  }

  function start() {
    if (busy()) return; // a run is on
    flush();
    term.reset();
    columns = [];
    trace.replaceChildren(header());
    showVariables([]);
    active = true; moving = true; starting = true;
    setRunning(true);
    update();
    status(vt('stepCompiling'));
    send({ type: 'step-start', columns: term.cols, rows: term.rows });
  }

  function move(how) {
    if (!active) { if (how === 'next') start(); return; }
    if (moving) return;
    moving = true;
    update();
    send({ type: 'step', how });
    // A line that reads the keyboard stops only once the pupil has typed.
    clearTimeout(waiting);
    waiting = setTimeout(() => { if (moving && active) status(vt('stepWaiting')); }, 700);
  }

  function over(text) {
    active = false; moving = false; starting = false;
    setRunning(false);
    showLine(0);
    update();
    if (text) status(text);
  }

  const endTexts = { exited: (m) => vt('stepEnded', m.code), crashed: (m) => vt('stepCrashed', m.code),
    stopped: () => vt('stepStopped'), timeout: () => vt('stepTimeout'), 'output-limit': () => vt('stepOutput'),
    'not-started': (m) => vt('stepNotStarted', m.detail), 'step-limit': () => vt('step-limit') };

  return {
    buttons,
    update,
    move,
    received(m) {
      switch (m.type) {
        case 'hello': if (active) over(''); break; // a new connection: the old session is gone
        case 'step-started': starting = false; status(vt('stepping', '…')); break;
        case 'error': if (starting) over(m.message); break; // refused: no session
        case 'step-at':
          moving = false;
          if (m.row) addRow(m.row, m.columns);
          if (m.line > 0) { showVariables(m.frames); showLine(m.line); status(vt('stepping', m.line)); }
          update();
          break;
        case 'step-ended': over((endTexts[m.how] || (() => m.how))(m)); break;
        default: break;
      }
    },
  };
}
