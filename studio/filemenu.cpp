// MainWindow's File menu, and the encoding menu of the status bar: read the
// bytes again in another encoding, or convert to one on the next save.
#include "mainwindow.h"

#include "menuentry.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// Used both for saving and for the encoding menu; each name is the label shown as well as the
// value handed to the document.
const char *const encodings[] = {"utf-8", "windows-1252", "iso-8859-15", "iso-8859-1", "cp850", "utf-16"};

} // namespace

// The tool bar must exist before this runs, as the New, Open and Save actions are added to it at
// the end.
void MainWindow::createFileMenu()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    QAction *newAction = addEntry(file, tr("&New"), QKeySequence::New, this, [this] { newDocument(); });
    QAction *openAction = addEntry(file, tr("&Open..."), QKeySequence::Open, this, [this] { openWithDialog(QString()); });
    createEncodingMenu(file->addMenu(tr("Open with &Encoding")));
    m_recentMenu = file->addMenu(tr("Open &Recent"));
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
    // Fills the submenu from the settings, so files of earlier sessions are there at once; it
    // needs m_recentMenu to be set first.
    updateRecentMenu();
    file->addSeparator();
    QAction *saveAction = addEntry(file, tr("&Save"), QKeySequence::Save, this, [this] {
        if (currentDocument())
            save(currentDocument());
    });
    addEntry(file, tr("Save &As..."), QKeySequence::SaveAs, this, [this] {
        if (currentDocument())
            saveAsWithDialog(currentDocument());
    });
    QMenu *saveEncoding = file->addMenu(tr("Save with En&coding"));
    for (const char *name : encodings) {
        const QString encoding = QString::fromLatin1(name);
        addEntry(saveEncoding, encoding, this, [this, encoding] {
            if (DocumentWidget *d = currentDocument()) {
                const QString previous = d->encoding();
                // Set before the dialog, because saving encodes with whatever the document holds
                // at that moment. A cancelled dialog or a failed save puts the previous encoding
                // back.
                d->setEncoding(encoding);
                if (!saveAsWithDialog(d))
                    d->setEncoding(previous);
            }
        });
    }
    addEntry(file, tr("E&xport C..."), this, [this] {
        DocumentWidget *d = currentDocument();
        if (!d)
            return;
        // Only the last suffix is replaced, in the same folder: "sort.v2.qdk" suggests
        // "sort.v2.c".
        const QString suggested = d->path().isEmpty() ? QStringLiteral("programme.c")
                                                      : QFileInfo(d->path()).path() + QLatin1Char('/') + QFileInfo(d->path()).completeBaseName() + QStringLiteral(".c");
        const QString path = QFileDialog::getSaveFileName(this, tr("Export C"), suggested, tr("C files (*.c)"));
        if (!path.isEmpty())
            exportC(d, path);
    });
    addEntry(file, tr("Export &PDF..."), this, [this] {
        DocumentWidget *d = currentDocument();
        if (!d)
            return;
        // A new document has no file name, so the name that Save As would propose is used, without
        // its folder and suffix.
        const QString base = d->path().isEmpty() ? QFileInfo(proposedName(d)).completeBaseName() : QFileInfo(d->path()).completeBaseName();
        const QString path = QFileDialog::getSaveFileName(this, tr("Export PDF"), base + QStringLiteral(".pdf"), tr("PDF files (*.pdf)"));
        if (!path.isEmpty())
            exportPdf(d, path);
    });
    addEntry(file, tr("&Print..."), QKeySequence::Print, this, [this] {
        if (DocumentWidget *d = currentDocument())
            printDocument(d, nullptr);
    });
    file->addSeparator();
    // Without tabs the index is -1, which closeTab() turns down.
    addEntry(file, tr("&Close"), QKeySequence::Close, this, [this] { closeTab(m_tabs->currentIndex()); });
    // Goes through the window's close event, which can still refuse, instead of ending the program
    // directly.
    addEntry(file, tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);

    newAction->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    openAction->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    saveAction->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    // The tool bar shares the menu's own actions, so icon, shortcut and state stay the same in
    // both.
    m_toolBar->addAction(newAction);
    m_toolBar->addAction(openAction);
    m_toolBar->addAction(saveAction);
}

// Builds the menu afresh for the current document. That document decides only what is enabled; the
// entries look up the current one again when they are triggered.
void MainWindow::updateEncodingMenu()
{
    m_encodingMenu->clear();
    DocumentWidget *d = currentDocument();
    QMenu *reinterpret = m_encodingMenu->addMenu(tr("Read Again As"));
    QMenu *convert = m_encodingMenu->addMenu(tr("Convert on Save To"));
    // Reading again needs the bytes of a file, which a document without a path does not have;
    // converting works for any document.
    reinterpret->setEnabled(d && !d->path().isEmpty());
    convert->setEnabled(d != nullptr);
    for (const char *name : encodings) {
        const QString encoding = QString::fromLatin1(name);
        addEntry(reinterpret, encoding, this, [this, encoding] {
            DocumentWidget *d = currentDocument();
            if (!d)
                return;
            // The question comes only when there are edits to lose; an unmodified document is read
            // again at once.
            if (d->isModified()
                && m_ask(tr("Reading %1 again as %2 gives up the changes that are not saved. Go on?").arg(d->displayName(), encoding),
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return;
            QString error;
            if (!d->reinterpret(encoding, &error))
                tell(tr("%1: %2").arg(d->displayName(), error));
            else
                remember(d->path(), encoding);
        });
        addEntry(convert, encoding, this, [this, encoding] {
            if (DocumentWidget *d = currentDocument()) {
                // Nothing is written yet: the text stays as it is, and the next save encodes it.
                d->setEncoding(encoding);
                d->editor()->document()->setModified(true); // not lost on closing
            }
        });
    }
}
