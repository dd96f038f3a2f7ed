// Loads the translation of the programs' texts for the user's language
// (LANGUAGE, LC_ALL, LC_MESSAGES and LANG, as Qt reads them), with Qt's own
// texts from the system's Qt translations (qtbase_LANG.qm in QLibraryInfo's
// TranslationsPath); English when there is none.
#pragma once

class QCoreApplication;

void installTranslations(QCoreApplication &app);
