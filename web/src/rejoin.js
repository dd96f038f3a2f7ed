// The pupil's rejoin code: shown once after the first join with a name (the
// server keeps only its hash, so it can never show it again), and a new one
// when the pupil asks for it while in; the teacher's reset of a pupil's code.
import { t, postJson } from './i18n.js';

// A note above everything in `place`, the code in large letters, until the
// pupil (or the teacher) says it is written down.
export function showCode(place, message, code, after) {
  document.getElementById('rejoin-note')?.remove();
  const note = document.createElement('div');
  note.id = 'rejoin-note';
  note.setAttribute('role', 'alert');
  const text = document.createElement('p');
  text.textContent = message;
  const value = document.createElement('strong');
  value.id = 'rejoin-code';
  value.textContent = code;
  const done = document.createElement('button');
  done.id = 'rejoin-noted';
  done.textContent = t('noted');
  done.onclick = () => { note.remove(); if (after) after(); };
  note.append(text, value, ' ', done);
  place.prepend(note);
  done.focus();
}

// The pupil's button for a new code (the old one stops working).
export function setupNewCode(button, place, status, after) {
  button.onclick = async () => {
    const reply = await postJson('/api/rejoin-code', {});
    if (reply.ok) showCode(place, t('newCode'), reply.data.rejoinCode, after);
    else status(reply.data.error || '');
  };
}

// The teacher's button beside a pupil: a new code, shown to give to the pupil.
export function resetButton(pupil, place, status) {
  const b = document.createElement('button');
  b.textContent = t('resetRejoin');
  b.title = t('resetRejoinOf', pupil.name);
  b.onclick = async () => {
    const reply = await postJson('/api/teacher/rejoin-code', { id: pupil.id });
    if (reply.ok) showCode(place, t('resetShown', reply.data.name), reply.data.rejoinCode);
    else status(reply.data.error || '');
  };
  return b;
}
