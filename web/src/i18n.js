// The page's texts, French or English by the browser's language.
const texts = {
  en: {
    title: 'Quendorak', name: 'Name', code: 'Class code', enter: 'Enter', run: 'Run', stop: 'Stop',
    runKey: 'Run (F5)', stopKey: 'Stop (Shift+F5)', download: 'Download', upload: 'Open a file',
    pseudo: 'Pseudo-code', c: 'C', problems: 'Problems', terminal: 'Terminal', fix: 'Fix',
    logout: 'Log out', sessionEnded: 'Your session is over (unused for too long, or logged out): enter your name and your rejoin code again to find your work.',
    rejoin: 'Rejoin code (leave empty on your first join)', newRejoin: 'New rejoin code', noted: 'I have written it down',
    firstCode: 'Your rejoin code: write it down now. You will need it, with your name, to come back to your work. It is shown only this once.',
    newCode: 'Your new rejoin code: write it down. The old one no longer works.',
    resetRejoin: 'New code', resetRejoinOf: 'A new rejoin code for {0}', resetShown: 'New rejoin code for {0}: give it to the pupil (the old one no longer works).',
    saved: 'Saved', unsaved: 'Not saved yet', queued: 'Waiting for a free place: {0} before you',
    compiling: 'Compiling…', running: 'Running (F6: keyboard to the terminal and back)',
    ended: 'The program ended (status {0})', crashed: 'The program crashed (signal {0})',
    timeout: 'The program ran too long and was stopped', 'output-limit': 'The program printed too much and was stopped',
    stopped: 'Stopped', 'not-started': 'Not started: {0}', compileFailed: 'The program does not compile',
    noProblem: 'No problem found', more: '… and {0} more', disconnected: 'Connection lost: reconnecting…',
    teacherTitle: "Quendorak: the teacher's page", teacherCode: 'Teacher code', refresh: 'Refresh',
    exercise: 'Exercise', grade: 'Grade the class', pupils: 'Pupils', program: 'Program', report: 'Report',
    grading: 'Grading: {0} of {1}', gradeDone: 'Graded', pupil: 'Pupil', passed: 'Passed', printable: 'Printable report',
    noExercise: 'No exercise: put a folder of cases in the data folder, under cases/', line: 'line {0}',
    uploadTooLarge: '{0} is not opened: a program is at most {1} KB', uploadNotText: '{0} is not opened: it holds no text (an image, a document?)',
  },
  fr: {
    title: 'Quendorak', name: 'Nom', code: 'Code de la classe', enter: 'Entrer', run: 'Exécuter', stop: 'Arrêter',
    runKey: 'Exécuter (F5)', stopKey: 'Arrêter (Maj+F5)', download: 'Télécharger', upload: 'Ouvrir un fichier',
    pseudo: 'Pseudo-code', c: 'C', problems: 'Problèmes', terminal: 'Terminal', fix: 'Corriger',
    logout: 'Se déconnecter', sessionEnded: 'Votre session est terminée (inutilisée trop longtemps, ou déconnectée) : entrez de nouveau votre nom et votre code personnel pour retrouver votre travail.',
    rejoin: 'Code personnel (laisser vide la première fois)', newRejoin: 'Nouveau code personnel', noted: 'Je l’ai noté',
    firstCode: 'Votre code personnel : notez-le maintenant. Il vous sera demandé, avec votre nom, pour retrouver votre travail. Il n’est affiché que cette fois.',
    newCode: 'Votre nouveau code personnel : notez-le. L’ancien ne marche plus.',
    resetRejoin: 'Nouveau code', resetRejoinOf: 'Un nouveau code personnel pour {0}', resetShown: 'Nouveau code personnel de {0} : donnez-le à l’élève (l’ancien ne marche plus).',
    saved: 'Enregistré', unsaved: 'Pas encore enregistré', queued: 'En attente d’une place : {0} avant vous',
    compiling: 'Compilation…', running: 'En cours (F6 : clavier vers le terminal et retour)',
    ended: 'Le programme s’est terminé (code {0})', crashed: 'Le programme a planté (signal {0})',
    timeout: 'Le programme a duré trop longtemps et a été arrêté', 'output-limit': 'Le programme a trop affiché et a été arrêté',
    stopped: 'Arrêté', 'not-started': 'Non lancé : {0}', compileFailed: 'Le programme ne compile pas',
    noProblem: 'Aucun problème', more: '… et {0} de plus', disconnected: 'Connexion perdue : reconnexion…',
    teacherTitle: 'Quendorak : la page du professeur', teacherCode: 'Code du professeur', refresh: 'Actualiser',
    exercise: 'Exercice', grade: 'Évaluer la classe', pupils: 'Élèves', program: 'Programme', report: 'Rapport',
    grading: 'Évaluation : {0} sur {1}', gradeDone: 'Évalué', pupil: 'Élève', passed: 'Réussis', printable: 'Rapport imprimable',
    noExercise: 'Aucun exercice : mettez un dossier de cas dans le dossier des données, sous cases/', line: 'ligne {0}',
    uploadTooLarge: '{0} n’est pas ouvert : un programme fait au plus {1} Ko', uploadNotText: '{0} n’est pas ouvert : il ne contient pas de texte (une image, un document ?)',
  },
};

export const language = (navigator.languages || [navigator.language || 'en'])
  .some((l) => l.toLowerCase().startsWith('fr')) ? 'fr' : 'en';
const table = texts[language];

export function t(key, ...args) {
  return (table[key] ?? texts.en[key] ?? key).replace(/\{(\d)\}/g, (_, i) => String(args[Number(i)]));
}

// Every element's data-text (its text) and data-title (its tooltip).
export function translatePage() {
  document.documentElement.lang = language;
  for (const e of document.querySelectorAll('[data-text]')) e.textContent = t(e.dataset.text);
  for (const e of document.querySelectorAll('[data-title]')) e.title = t(e.dataset.title);
}

// The server answers in the page's language.
export async function postJson(url, body) {
  const headers = { 'Content-Type': 'application/json', 'Accept-Language': language };
  const reply = await fetch(url, { method: 'POST', headers, body: JSON.stringify(body) });
  const data = await reply.json().catch(() => ({}));
  return { ok: reply.ok, data };
}

// More texts, from a part of the page that keeps its own.
export function addTexts(more) {
  for (const l of Object.keys(texts)) Object.assign(texts[l], more[l]);
}
