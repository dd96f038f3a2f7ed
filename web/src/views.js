// The views beside the pseudo-code: the C, the flowchart and step by step,
// as tabs of one pane (a small laptop screen has room for one at a time),
// and the Step and Continue buttons of the toolbar.
import './views.css';
import { createFlowchart } from './flowchart.js';
import { createStepper } from './stepper.js';
import { vt } from './viewtext.js';

function makeTabs(pane, preview) {
  const bar = document.createElement('div');
  bar.setAttribute('role', 'tablist');
  bar.setAttribute('aria-label', vt('viewsLabel'));
  bar.className = 'view-tabs';
  const heading = pane.querySelector('h2');
  if (heading) heading.hidden = true;
  pane.prepend(bar);
  const tabs = [];
  function add(key, panel) {
    const tab = document.createElement('button');
    tab.setAttribute('role', 'tab');
    tab.id = `tab-${key}`;
    tab.textContent = vt(`${key}Tab`);
    panel.id ||= `panel-${key}`;
    panel.setAttribute('role', 'tabpanel');
    panel.setAttribute('aria-labelledby', tab.id);
    tab.setAttribute('aria-controls', panel.id);
    bar.append(tab);
    tabs.push({ key, tab, panel });
    return tab;
  }
  add('c', preview);
  return { bar, tabs, add };
}

export function createViews({ editor, preview, toolbarAfter, term, send, status, setRunning, busy, flush }) {
  const pane = preview.parentElement;
  const { bar, tabs, add } = makeTabs(pane, preview);
  const chartPanel = document.createElement('div');
  chartPanel.className = 'view-panel flowchart';
  const stepPanel = document.createElement('div');
  stepPanel.className = 'view-panel steps';
  pane.append(chartPanel, stepPanel);
  add('flowchart', chartPanel);
  add('step', stepPanel);

  const flowchart = createFlowchart(chartPanel, { editor, send });
  const stepper = createStepper(stepPanel, { editor, term, send, status, setRunning, busy, flush, onLine: (l) => flowchart.mark(l) });

  function select(key, focus) {
    for (const t of tabs) {
      const on = t.key === key;
      t.tab.setAttribute('aria-selected', String(on));
      t.tab.tabIndex = on ? 0 : -1;
      t.panel.hidden = !on;
      if (on && focus) t.tab.focus();
    }
    flowchart.setVisible(key === 'flowchart');
  }
  tabs.forEach((t, i) => {
    t.tab.onclick = () => select(t.key, false);
    t.tab.onkeydown = (e) => {
      const step = e.key === 'ArrowRight' ? 1 : e.key === 'ArrowLeft' ? -1 : 0;
      if (!step) return;
      e.preventDefault();
      select(tabs[(i + step + tabs.length) % tabs.length].key, true);
    };
  });
  select('c', false);

  for (const [key, how, title] of [['step', 'next', 'stepKey'], ['in', 'in', 'inKey'], ['out', 'out', 'outKey'],
    ['continue', 'continue', 'continueKey']]) {
    const b = document.createElement('button');
    b.id = `step-${key}`;
    b.textContent = vt(key);
    b.title = vt(title);
    b.onclick = () => { if (how === 'next') select('step', false); stepper.move(how); };
    stepper.buttons[key] = b;
  }
  toolbarAfter.after(stepper.buttons.step, stepper.buttons.in, stepper.buttons.out, stepper.buttons.continue);
  stepper.update();
  document.addEventListener('keydown', (e) => {
    if (e.key === 'F10' && !e.shiftKey) { e.preventDefault(); stepper.buttons.step.click(); }
    else if (e.key === 'F11') {
      e.preventDefault();
      const how = e.shiftKey ? 'out' : 'in';
      if (!stepper.buttons[how].disabled) stepper.move(how);
    } else if (e.key === 'F9' && !e.shiftKey) { e.preventDefault(); if (!stepper.buttons.continue.disabled) stepper.move('continue'); }
    else if (e.key === 'F9' && e.shiftKey) { e.preventDefault(); send({ type: 'stop' }); }
  }, true);

  return {
    bar,
    received(m) {
      flowchart.received(m);
      stepper.received(m);
    },
  };
}
