// Logging out, and the session that ends while the page is open (the
// server closes the WebSocket with sessionEndedCode): the page goes back to
// its join form. The text in the editor is kept in this tab meanwhile and
// put back once the same pupil has joined again, so nothing typed is lost.
import { postJson } from './i18n.js';

const sessionEndedCode = 4001;
const unsentKey = 'quendorak-unsent';
let leaving = false;

function keep(name, text) {
  try { sessionStorage.setItem(unsentKey, JSON.stringify({ name, text })); } catch { /* storage refused: the server has the text */ }
}

// Whether the WebSocket closed because the session is over; then the page
// starts again at the join form, the pupil's text kept.
export function sessionEnded(event, name, text) {
  if (leaving) return true;
  if (event.code !== sessionEndedCode) return false;
  leaving = true;
  keep(name, text);
  location.reload();
  return true;
}

// The text kept for `name` when it is not what the server has, once.
export function unsentText(name, serverText) {
  let kept = null;
  try {
    kept = JSON.parse(sessionStorage.getItem(unsentKey) || 'null');
    sessionStorage.removeItem(unsentKey);
  } catch { return null; }
  return kept && kept.name === name && kept.text !== serverText ? kept.text : null;
}

// The button that logs out: `flush` sends what is not sent yet (its promise
// settles once the server has it); the server forgets the session and
// clears its cookie.
export function setupLogout(button, url, flush) {
  button.onclick = async () => {
    leaving = true;
    if (flush) await flush();
    await postJson(url, {});
    location.replace(location.pathname);
  };
}
