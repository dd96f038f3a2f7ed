// The flowchart view: the server draws the pupil's program as SVG (the
// same charts as the studio's); each box carries its lines, so that a
// click, or Enter on a box reached with Tab, moves the editor there.
import { EditorView } from '@codemirror/view';
import { vt, language } from './viewtext.js';

export function createFlowchart(panel, { editor, send }) {
  const help = document.createElement('p');
  help.className = 'view-help';
  help.textContent = vt('flowchartHelp');
  const picture = document.createElement('div');
  picture.className = 'flowchart-picture';
  panel.append(help, picture);
  let visible = false;
  let timer = null;

  function goTo(line) {
    const doc = editor.state.doc;
    if (line < 1 || line > doc.lines) return;
    const at = doc.line(line).from;
    editor.dispatch({ selection: { anchor: at }, effects: EditorView.scrollIntoView(at, { y: 'center' }) });
    editor.focus();
  }

  function show(svgText) {
    const parsed = new DOMParser().parseFromString(svgText, 'image/svg+xml');
    const svg = parsed.documentElement;
    if (svg.nodeName !== 'svg') return;
    svg.setAttribute('role', 'group');
    svg.setAttribute('aria-label', vt('flowchartTab'));
    for (const node of svg.querySelectorAll('g.node')) {
      const first = Number(node.dataset.firstLine), last = Number(node.dataset.lastLine);
      if (!first) continue;
      const words = [...node.querySelectorAll('tspan')].map((s) => s.textContent).join(' ');
      node.setAttribute('tabindex', '0');
      node.setAttribute('role', 'button');
      node.setAttribute('aria-label', last > first ? vt('boxes', words, first, last) : vt('box', words, first));
      node.addEventListener('click', () => goTo(first));
      node.addEventListener('keydown', (e) => { if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); goTo(first); } });
    }
    picture.replaceChildren(document.importNode(svg, true));
  }

  function ask() {
    clearTimeout(timer);
    timer = setTimeout(() => send({ type: 'flowchart', language }), 0);
  }

  return {
    setVisible(on) {
      visible = on;
      if (on) { if (!picture.firstChild) picture.textContent = vt('flowchartWaiting'); ask(); }
    },
    // The boxes of `line` stand out while the program steps there.
    mark(line) {
      for (const node of picture.querySelectorAll('g.node')) {
        const on = line >= Number(node.dataset.firstLine) && line <= Number(node.dataset.lastLine) && line > 0;
        node.classList.toggle('current', on);
      }
    },
    received(m) {
      if (m.type === 'flowchart') {
        if (m.svg) show(m.svg); else picture.textContent = m.error;
      } else if (m.type === 'preview' && visible) {
        clearTimeout(timer);
        timer = setTimeout(() => send({ type: 'flowchart', language }), 800); // the text changed
      }
    },
  };
}
