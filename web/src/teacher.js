// The teacher's page: the pupils, any pupil's program (read-only), and the
// class graded against an exercise's cases by the server's checker.
import { t, postJson, language } from './i18n.js';
import { setupLogout } from './logout.js';
import { resetButton } from './rejoin.js';

const $ = (id) => document.getElementById(id);
const status = (text) => { $('teacher-status').textContent = text; };

async function getJson(url) {
  const reply = await fetch(url, { headers: { 'Accept-Language': language } });
  return { ok: reply.ok, status: reply.status, data: await reply.json().catch(() => ({})) };
}

async function showProgram(pupil) {
  const reply = await getJson(`/api/teacher/program?id=${encodeURIComponent(pupil.id)}`);
  $('program-title').textContent = `${t('program')} : ${pupil.name}`;
  $('program').textContent = reply.ok ? reply.data.text : reply.data.error;
}

async function refresh() {
  const reply = await getJson('/api/teacher/pupils');
  if (!reply.ok && reply.status === 401 && !$('class').hidden) location.reload(); // the session is over
  if (!reply.ok) return false;
  const ul = $('pupils');
  ul.replaceChildren();
  for (const p of reply.data.pupils) {
    const li = document.createElement('li');
    const b = document.createElement('button');
    b.className = 'link';
    b.textContent = `${p.name} (${p.size} o)`;
    b.onclick = () => showProgram(p);
    li.append(b, ' ', resetButton(p, $('class'), status));
    ul.append(li);
  }
  const select = $('exercise');
  const chosen = select.value;
  select.replaceChildren(...reply.data.exercises.map((name) => new Option(name, name, false, name === chosen)));
  $('grade').disabled = !reply.data.exercises.length;
  if (!reply.data.exercises.length) status(t('noExercise'));
  return true;
}

function showReport(report) {
  const table = document.createElement('table');
  const head = table.createTHead().insertRow();
  for (const h of [t('pupil'), t('passed'), ...report.cases]) head.append(Object.assign(document.createElement('th'), { textContent: h }));
  const body = table.createTBody();
  for (const p of report.pupils) {
    const row = body.insertRow();
    row.insertCell().textContent = p.pupil;
    row.insertCell().textContent = `${p.passed} / ${report.cases.length}`;
    for (const c of report.cases) {
      const cell = row.insertCell();
      cell.textContent = p.results[c];
      cell.className = p.results[c];
    }
  }
  const link = Object.assign(document.createElement('a'), { href: '/api/teacher/report.html', target: '_blank', textContent: t('printable') });
  $('report').replaceChildren(table, link);
}

async function poll() {
  const reply = await getJson('/api/teacher/grade');
  if (!reply.ok) { status(reply.data.error || ''); return; }
  if (reply.data.state === 'running') {
    status(t('grading', reply.data.done, reply.data.total));
    setTimeout(poll, 500);
  } else if (reply.data.state === 'done') {
    status(t('gradeDone'));
    $('grade').disabled = false;
    showReport(reply.data.report);
  }
}

async function grade() {
  $('grade').disabled = true;
  const reply = await postJson('/api/teacher/grade', { exercise: $('exercise').value });
  if (!reply.ok) { status(reply.data.error || ''); $('grade').disabled = false; return; }
  poll();
}

function enter() {
  $('login').hidden = true;
  $('class').hidden = false;
  $('refresh').onclick = refresh;
  $('grade').onclick = grade;
  setupLogout($('teacher-logout'), '/api/teacher/logout');
  poll();
}

export async function startTeacher() {
  if (await refresh()) { enter(); return; }
  $('login').hidden = false;
  $('login-code').focus();
  $('login-form').onsubmit = async (e) => {
    e.preventDefault();
    const reply = await postJson('/api/teacher/login', { code: $('login-code').value });
    if (reply.ok && await refresh()) enter(); else $('login-error').textContent = reply.data.error || '';
  };
}

