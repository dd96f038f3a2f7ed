// The texts of the flowchart and the step-by-step views, French or English
// as the rest of the page.
import { addTexts, t, language } from './i18n.js';

addTexts({
  en: {
    viewsLabel: 'Views', cTab: 'C', flowchartTab: 'Flowchart', stepTab: 'Step by step',
    step: 'Next line', stepKey: 'Step by step: the next line (F10)', continue: 'Continue', continueKey: 'Continue to the end (F9)',
    in: 'Step into', inKey: 'Into the function this line calls (F11)', out: 'Step out', outKey: 'On to the end of this function (Shift+F11)',
    flowchartWaiting: 'Drawing the flowchart…', flowchartHelp: 'Click a box (or Tab to it and press Enter) to go to its line.',
    box: '{0}, line {1}', boxes: '{0}, lines {1} to {2}',
    variables: 'Variables', trace: 'Trace table', name: 'Name', type: 'Type', value: 'Value',
    stepCol: 'Step', lineCol: 'Line', codeCol: 'Code', outputCol: 'Output', inFunction: 'in {0}',
    noVariable: 'No variable yet', stepIdle: 'Press Next line (F10) to run the program one line at a time.',
    stepping: 'Step by step: line {0} (F10: next line, F11: step into, Shift+F11: step out, F9: continue, Shift+F5: stop)',
    stepCompiling: 'Compiling for step by step…', stepEnded: 'Step by step over: the program ended (status {0})',
    stepCrashed: 'Step by step over: the program crashed (signal {0})', stepStopped: 'Step by step stopped',
    stepTimeout: 'The program ran too long and was stopped', 'step-limit': 'Too many steps: the session stops here',
    stepOutput: 'The program printed too much and was stopped', stepNotStarted: 'Not started: {0}',
    stepWaiting: 'The program runs: it may be waiting for what you type in the terminal (F6)',
  },
  fr: {
    viewsLabel: 'Vues', cTab: 'C', flowchartTab: 'Organigramme', stepTab: 'Pas à pas',
    step: 'Ligne suivante', stepKey: 'Pas à pas : la ligne suivante (F10)', continue: 'Continuer', continueKey: 'Continuer jusqu’à la fin (F9)',
    in: 'Entrer', inKey: 'Entrer dans la fonction que cette ligne appelle (F11)', out: 'Sortir', outKey: 'Aller jusqu’à la fin de cette fonction (Maj+F11)',
    flowchartWaiting: 'Dessin de l’organigramme…', flowchartHelp: 'Cliquez sur une case (ou allez-y avec Tab et appuyez sur Entrée) pour aller à sa ligne.',
    box: '{0}, ligne {1}', boxes: '{0}, lignes {1} à {2}',
    variables: 'Variables', trace: 'Tableau de suivi', name: 'Nom', type: 'Type', value: 'Valeur',
    stepCol: 'Pas', lineCol: 'Ligne', codeCol: 'Code', outputCol: 'Affichage', inFunction: 'dans {0}',
    noVariable: 'Pas encore de variable', stepIdle: 'Appuyez sur Ligne suivante (F10) pour exécuter le programme ligne par ligne.',
    stepping: 'Pas à pas : ligne {0} (F10 : ligne suivante, F11 : entrer, Maj+F11 : sortir, F9 : continuer, Maj+F5 : arrêter)',
    stepCompiling: 'Compilation pour le pas à pas…', stepEnded: 'Pas à pas terminé : le programme s’est terminé (code {0})',
    stepCrashed: 'Pas à pas terminé : le programme a planté (signal {0})', stepStopped: 'Pas à pas arrêté',
    stepTimeout: 'Le programme a duré trop longtemps et a été arrêté', 'step-limit': 'Trop de pas : la session s’arrête ici',
    stepOutput: 'Le programme a trop affiché et a été arrêté', stepNotStarted: 'Non lancé : {0}',
    stepWaiting: 'Le programme tourne : il attend peut-être ce que vous tapez dans le terminal (F6)',
  },
});

export { t as vt, language };
