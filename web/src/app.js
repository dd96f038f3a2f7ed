// The pupil's page: join, write, see the C and the problems, run the
// program in the terminal. Everything is computed by the server.
import './app.css';
import { t, translatePage, postJson, language } from './i18n.js';
import { createEditors, setText, showDiagnostics } from './editor.js';
import { assist, answered } from './assist.js';
import { createTerminal } from './terminal.js';
import { startTeacher } from './teacher.js';
import { sessionEnded, setupLogout, unsentText } from './logout.js';
import { showCode, setupNewCode } from './rejoin.js';
import { createViews } from './views.js';

const $ = (id) => document.getElementById(id);
let socket = null;
let editors = null;
let term = null;
let editTimer = null;
let afterPreview = null; // logging out waits for the last edit's answer
let running = false;
let sentText = null; // the text as the server holds it
let views = null;

function status(text) { $('status').textContent = text; }

function send(message) {
  if (!socket || socket.readyState !== WebSocket.OPEN) return false;
  socket.send(JSON.stringify(message));
  return true;
}

// The editor's text to the server now, if it holds another.
function sendEdit() {
  clearTimeout(editTimer);
  const text = editors.editor.state.doc.toString();
  if (text !== sentText && send({ type: 'edit', text })) sentText = text;
}

function setRunning(on) {
  running = on;
  $('run').disabled = on;
  $('stop').disabled = !on;
}

function showProblems(list, total) {
  const ul = $('problems');
  ul.replaceChildren();
  const shown = showDiagnostics(editors.editor, list);
  if (!list.length) {
    const li = document.createElement('li'); li.textContent = t('noProblem'); ul.append(li);
  }
  list.forEach((d, i) => {
    const li = document.createElement('li');
    const go = document.createElement('button');
    go.className = 'link';
    go.textContent = `${t('line', d.line)}: ${d.message}`;
    go.onclick = () => { editors.editor.dispatch({ selection: { anchor: shown[i].from } }); editors.editor.focus(); };
    li.append(go);
    if (shown[i].actions.length) {
      const fix = document.createElement('button');
      fix.textContent = t('fix');
      fix.onclick = () => { shown[i].actions[0].apply(editors.editor); editors.editor.focus(); };
      li.append(' ', fix);
    }
    ul.append(li);
  });
  if (total > list.length) {
    const li = document.createElement('li'); li.textContent = t('more', total - list.length); ul.append(li);
  }
}

function received(event) {
  if (event.data instanceof ArrayBuffer) { term.write(new Uint8Array(event.data)); return; }
  const m = JSON.parse(event.data);
  if (answered(m)) return;
  views.received(m);
  switch (m.type) {
    case 'hello':
      $('who').textContent = m.name;
      sentText = m.text;
      if (editors.editor.state.doc.toString() !== m.text) setText(editors.editor, m.text, 'load');
      { const unsent = unsentText(m.name, m.text); if (unsent !== null) setText(editors.editor, unsent, 'input'); }
      break;
    case 'preview':
      if (afterPreview) { afterPreview(); afterPreview = null; }
      setText(editors.preview, m.c, 'load');
      showProblems(m.diagnostics, m.total);
      break;
    case 'saved': status(t('saved')); break;
    case 'queued': status(t('queued', m.position - 1)); break;
    case 'built':
      if (!m.ok) { term.write(`\x1b[31m${t('compileFailed')}\x1b[0m\r\n${(m.messages || m.error).replace(/\n/g, '\r\n')}`); }
      break;
    case 'started': status(t('running')); term.focus(); break;
    case 'ended':
      setRunning(false);
      status(m.how === 'exited' ? t('ended', m.code) : m.how === 'crashed' ? t('crashed', m.code)
        : m.how === 'not-started' ? t('not-started', m.detail) : t(m.how));
      editors.editor.focus();
      break;
    case 'error': status(m.message); break;
    default: break;
  }
}

function connect() {
  socket = new WebSocket(`${location.protocol === 'https:' ? 'wss' : 'ws'}://${location.host}/ws?lang=${language}`);
  socket.binaryType = 'arraybuffer';
  socket.onmessage = received;
  socket.onclose = (e) => {
    if (sessionEnded(e, $('who').textContent, editors.editor.state.doc.toString())) return;
    setRunning(false); status(t('disconnected')); setTimeout(connect, 2000); };
}

function run() {
  if (running) return;
  sendEdit();
  term.reset();
  setRunning(true);
  status(t('compiling'));
  send({ type: 'run', columns: term.cols, rows: term.rows });
}

function stop() { send({ type: 'stop' }); }

// The server keeps programs up to this size (Store::largestProgram).
const largestProgram = 256 * 1024;

// A file opened replaces the program, unless it is larger than the server
// keeps or holds no text (a NUL byte outside UTF-16: an image, a word
// processor's document): then the program stays as it is and the status
// says why.
function upload(file) {
  if (file.size > largestProgram) { status(t('uploadTooLarge', file.name, largestProgram / 1024)); return; }
  file.arrayBuffer().then((bytes) => {
    const b = new Uint8Array(bytes);
    let text;
    if (b[0] === 0xFF && b[1] === 0xFE) text = new TextDecoder('utf-16le').decode(bytes);
    else if (b[0] === 0xFE && b[1] === 0xFF) text = new TextDecoder('utf-16be').decode(bytes);
    else if (b.includes(0)) { status(t('uploadNotText', file.name)); return; }
    else {
      try { text = new TextDecoder('utf-8', { fatal: true }).decode(bytes); }
      catch { text = new TextDecoder('windows-1252').decode(bytes); }
    }
    setText(editors.editor, text.replace(/^\uFEFF/, ''), 'input');
  });
}

function startWork(name) {
  $('join').hidden = true;
  $('work').hidden = false;
  $('who').textContent = name;
  editors = createEditors($('editor'), $('preview'), () => {
    status(t('unsaved'));
    clearTimeout(editTimer);
    editTimer = setTimeout(sendEdit, 150);
  }, assist((message) => { sendEdit(); return send(message); }));
  term = createTerminal($('terminal'), (keys) => { if (running) send({ type: 'input', data: keys }); },
    (columns, rows) => send({ type: 'resize', columns, rows }));
  views = createViews({ editor: editors.editor, preview: $('preview'), toolbarAfter: $('stop'), term, send, status, setRunning,
    busy: () => running, flush: sendEdit });
  $('run').onclick = run;
  $('stop').onclick = stop;
  $('download').onclick = () => { location.href = '/api/download'; };
  $('upload').onchange = (e) => { if (e.target.files[0]) upload(e.target.files[0]); e.target.value = ''; };
  setupLogout($('logout'), '/api/logout', () => new Promise((done) => {
    clearTimeout(editTimer);
    afterPreview = done;
    setTimeout(done, 2000);
    send({ type: 'edit', text: editors.editor.state.doc.toString() });
  }));
  setupNewCode($('new-rejoin'), $('work'), status, () => editors.editor.focus());
  $('upload-label').onkeydown = (e) => { if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); $('upload').click(); } };
  document.addEventListener('keydown', (e) => {
    if (e.key === 'F5' && !e.shiftKey) { e.preventDefault(); run(); }
    else if (e.key === 'F5' && e.shiftKey) { e.preventDefault(); stop(); }
    else if (e.key === 'F6') {
      e.preventDefault();
      if (document.activeElement && $('terminal').contains(document.activeElement)) editors.editor.focus(); else term.focus();
    }
  }, true);
  connect();
  editors.editor.focus();
}

async function main() {
  translatePage();
  if (location.pathname === '/teacher') { startTeacher(); return; }
  const me = await (await fetch('/api/me')).json();
  if (me.name) { startWork(me.name); return; }
  $('join').hidden = false;
  if (me.sessionEnded) $('join-error').textContent = t('sessionEnded');
  $('join-code-label').hidden = !me.codeNeeded;
  $('join-name').focus();
  $('join-form').onsubmit = async (e) => {
    e.preventDefault();
    const reply = await postJson('/api/join', { name: $('join-name').value, code: $('join-code').value, rejoin: $('join-rejoin').value });
    if (reply.ok) startWork(reply.data.name); else $('join-error').textContent = reply.data.error || '';
    if (reply.ok && reply.data.rejoinCode) showCode($('work'), t('firstCode'), reply.data.rejoinCode, () => editors.editor.focus());
    if (reply.data.rejoinNeeded) $('join-rejoin').focus();
  };
}

main();
