// The program's terminal: xterm.js, bound over the WebSocket to the
// pseudo-terminal the program runs on at the server.
import { Terminal } from '@xterm/xterm';
import { FitAddon } from '@xterm/addon-fit';
import '@xterm/xterm/css/xterm.css';

export function createTerminal(parent, onKeys, onResize) {
  const term = new Terminal({ convertEol: false, cursorBlink: true, scrollback: 5000, fontSize: 14,
    screenReaderMode: false, theme: { background: '#1e1e1e' } });
  const fit = new FitAddon();
  term.loadAddon(fit);
  term.open(parent);
  const refit = () => { try { fit.fit(); } catch { /* hidden */ } };
  new ResizeObserver(refit).observe(parent);
  term.onData(onKeys);
  term.onResize(({ cols, rows }) => onResize(cols, rows));
  refit();
  return term;
}
