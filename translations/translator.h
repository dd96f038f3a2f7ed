// Loads the translation of the programs' texts for the user's language
// (LANGUAGE, LC_ALL, LC_MESSAGES and LANG, as Qt reads them); English when
// there is none.
#pragma once

class QCoreApplication;

void installTranslations(QCoreApplication &app);
