// MainWindow's Settings menu: the C compiler that Run uses, and the encoding
// of files whose bytes are neither marked nor valid UTF-8.
#include "mainwindow.h"

#include "menuentry.h"

#include <QActionGroup>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenuBar>
#include <QSettings>

void MainWindow::createSettingsMenu()
{
    QMenu *settings = menuBar()->addMenu(tr("&Settings"));
    addEntry(settings, tr("&Compiler..."), this, [this] {
        bool ok = false;
        // Shown as the starting text; empty when no compiler was ever set.
        const QString current = QSettings().value(QStringLiteral("run/compiler")).toString();
        const QString compiler = QInputDialog::getText(this, tr("Compiler"),
                                                       tr("The C compiler Run uses (a name on PATH such as gcc, or a full path);\n"
                                                          "empty for the first of cc, gcc and clang found:"),
                                                       QLineEdit::Normal, current, &ok);
        // `ok` tells Cancel from an empty answer: Cancel keeps the old setting, while an empty or
        // blank answer is stored as empty and means the first compiler found.
        if (ok)
            QSettings().setValue(QStringLiteral("run/compiler"), compiler.trimmed());
    });
    QMenu *fallback = settings->addMenu(tr("&Encoding of Files That Are Not UTF-8"));
    auto *group = new QActionGroup(this);
    // Each name is both the menu's text and the stored value, so it is not passed through tr(): a
    // translated one would no longer match fallbackEncoding().
    for (const char *name : {"windows-1252", "iso-8859-15", "iso-8859-1", "cp850"}) {
        const QString encoding = QString::fromLatin1(name);
        QAction *action = fallback->addAction(encoding);
        action->setCheckable(true);
        action->setChecked(encoding == fallbackEncoding());
        // An action group is exclusive by default, so checking one encoding unchecks the others.
        group->addAction(action);
        // triggered() comes from the user's choice, not from the setChecked() above, so building
        // the menu writes no setting.
        connect(action, &QAction::triggered, this, [encoding] { QSettings().setValue(QStringLiteral("files/fallbackEncoding"), encoding); });
    }
}
