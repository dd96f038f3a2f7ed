// MainWindow's file actions: open (the encoding found from the bytes), save
// (asking before overwriting a file changed on disk), export, recent files
// with their encodings, files changed by another program, and asking before
// a modified document is closed.
#include "mainwindow.h"

#include "menuentry.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSettings>
#include <QStatusBar>
#include <QTextBlock>

namespace {

constexpr int recentCount = 8;
// The two lists run in parallel: the encoding at an index belongs to the path at the same index.
const QString recentKey = QStringLiteral("files/recent");
const QString recentEncodingsKey = QStringLiteral("files/recentEncodings");
const QString filters = QStringLiteral("*.qdk *.algo *.txt");

} // namespace

QString MainWindow::fallbackEncoding() const
{
    return QSettings().value(QStringLiteral("files/fallbackEncoding"), QStringLiteral("windows-1252")).toString();
}

// A file already open is only brought to the front; the encoding asked for is then not applied.
bool MainWindow::openFile(const QString &path, const QString &encoding)
{
    // Tabs, the recent list and the watcher all compare this string, so it is made absolute before
    // any of them sees it.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < m_tabs->count(); ++i) {
        auto *d = qobject_cast<DocumentWidget *>(m_tabs->widget(i));
        if (d->path() == absolute) {
            m_tabs->setCurrentIndex(i);
            return true;
        }
    }
    auto *document = new DocumentWidget;
    QString error;
    if (!document->load(absolute, encoding, fallbackEncoding(), &error)) {
        // Still without a parent and in no tab, so it can be deleted at once.
        delete document;
        tell(error);
        return false;
    }
    // An untouched new document gives its place to the file.
    DocumentWidget *current = currentDocument();
    if (current && current->path().isEmpty() && !current->isModified() && current->editor()->document()->isEmpty()) {
        m_tabs->removeTab(m_tabs->currentIndex());
        // removeTab() leaves the page alive, so it has to be deleted here; deleteLater() waits
        // until control is back in the event loop.
        current->deleteLater();
    }
    addDocumentTab(document, document->displayName());
    m_tabs->setTabToolTip(m_tabs->indexOf(document), absolute);
    // The document's encoding, not the argument, which is empty when the encoding was found from
    // the bytes.
    remember(absolute, document->encoding());
    watch(document);
    return true;
}

void MainWindow::openWithDialog(const QString &encoding)
{
    const QString title = encoding.isEmpty() ? tr("Open") : tr("Open (%1)").arg(encoding);
    const QStringList paths = QFileDialog::getOpenFileNames(this, title, QString(), tr("Pseudo-code (%1);;All files (*)").arg(filters));
    // A cancelled dialog gives an empty list. A file that fails to open is reported by openFile(),
    // and the others are still opened.
    for (const QString &path : paths)
        openFile(path, encoding);
}

// False means not saved, whether by an error or because the user gave up; maySave() relies on this
// to keep the document.
bool MainWindow::save(DocumentWidget *document)
{
    if (document->path().isEmpty())
        return saveAsWithDialog(document);
    return saveAs(document, document->path());
}

bool MainWindow::saveAs(DocumentWidget *document, const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Asked only for the document's own path. When another file is chosen, the save dialog itself
    // asks before overwriting.
    if (absolute == document->path() && document->changedOnDisk()) {
        const auto answer = m_ask(tr("%1 was changed on disk by another program since it was opened. Replace it with this version?")
                                      .arg(document->displayName()),
                                  QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    QString error;
    if (!document->save(absolute, &error)) {
        tell(error);
        return false;
    }
    remember(document->path(), document->encoding());
    m_tabs->setTabToolTip(m_tabs->indexOf(document), document->path());
    // Saving puts a new file in place of the old one, which can end the watch, and Save As may
    // bring a new path.
    watch(document);
    updateTitle();
    return true;
}

// A new document may carry a "title" property; its last suffix gives way to .qdk, so "a.b.txt"
// proposes "a.b.qdk" in the home folder.
QString MainWindow::proposedName(DocumentWidget *document) const
{
    if (!document->path().isEmpty())
        return document->path();
    const QString title = document->property("title").toString();
    const QString base = title.isEmpty() ? document->displayName() : QFileInfo(title).completeBaseName();
    return QDir::home().filePath(base + QStringLiteral(".qdk"));
}

bool MainWindow::saveAsWithDialog(DocumentWidget *document)
{
    QFileDialog dialog(this, tr("Save As"), proposedName(document), tr("Pseudo-code (%1);;All files (*)").arg(filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("qdk"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return saveAs(document, dialog.selectedFiles().constFirst());
}

bool MainWindow::exportC(DocumentWidget *document, const QString &path)
{
    QString error;
    if (!document->exportC(path, &error)) {
        tell(error);
        return false;
    }
    return true;
}

// Whether the document may go: saved, or its changes given up.
bool MainWindow::maySave(DocumentWidget *document)
{
    if (!document->isModified())
        return true;
    // Brings the tab to the front, so that the question is seen beside the text it is about.
    m_tabs->setCurrentWidget(document);
    const auto answer = m_ask(tr("%1 has changes that are not saved. Save them?").arg(document->displayName()),
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // A cancelled file dialog or a failed write returns false here, and the document stays open.
    if (answer == QMessageBox::Save)
        return save(document);
    return answer == QMessageBox::Discard;
}

bool MainWindow::closeTab(int index)
{
    auto *document = qobject_cast<DocumentWidget *>(m_tabs->widget(index));
    // Asked before anything is taken down, so a refusal leaves the tab, the running program and
    // the watch alone. An index without a page gives null and ends here too.
    if (!document || !maySave(document))
        return false;
    // The running program belongs to this document: it is stopped and the pointer cleared before
    // the document goes, or m_running would dangle.
    if (document == m_running) {
        m_runner.stop();
        m_running = nullptr;
    }
    if (m_watcher && !document->path().isEmpty())
        m_watcher->removePath(document->path());
    m_tabs->removeTab(index);
    document->deleteLater();
    updateTitle();
    return true;
}

QStringList MainWindow::recentFiles() const
{
    return QSettings().value(recentKey).toStringList();
}

void MainWindow::remember(const QString &path, const QString &encoding)
{
    QSettings settings;
    QStringList recent = recentFiles();
    QStringList encodings = settings.value(recentEncodingsKey).toStringList();
    // Pads the shorter list with empty names, so that removing and prepending below hit matching
    // entries in both.
    while (encodings.size() < recent.size())
        encodings << QString();
    const int at = int(recent.indexOf(path));
    // A known path moves to the front instead of appearing twice: a, b, c becomes b, a, c when b
    // is opened.
    if (at >= 0) {
        recent.removeAt(at);
        encodings.removeAt(at);
    }
    recent.prepend(path);
    encodings.prepend(encoding);
    // At eight entries a new path pushes out the oldest; the encodings are then cut to the same
    // length.
    recent = recent.mid(0, recentCount);
    encodings = encodings.mid(0, recent.size());
    settings.setValue(recentKey, recent);
    settings.setValue(recentEncodingsKey, encodings);
    updateRecentMenu();
}

void MainWindow::updateRecentMenu()
{
    m_recentMenu->clear();
    const QStringList recent = recentFiles();
    const QStringList encodings = QSettings().value(recentEncodingsKey).toStringList();
    for (int i = 0; i < recent.size(); ++i) {
        // value() gives an empty name where no encoding is stored, and the file's encoding is then
        // found from its bytes again.
        const QString path = recent.at(i), encoding = encodings.value(i);
        QAction *action = m_recentMenu->addAction(encoding.isEmpty() ? QFileInfo(path).fileName()
                                                                     : tr("%1 (%2)").arg(QFileInfo(path).fileName(), encoding));
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path, encoding] { openFile(path, encoding); });
    }
    m_recentMenu->setEnabled(!recent.isEmpty());
}

void MainWindow::watch(DocumentWidget *document)
{
    // One watcher serves all documents. It is made on first use, which is why closeTab() tests it
    // for null.
    if (!m_watcher) {
        m_watcher = new QFileSystemWatcher(this);
        connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &MainWindow::fileChangedOnDisk);
    }
    // A file replaced by a rename is no longer watched: watch the path again.
    if (!document->path().isEmpty() && !m_watcher->files().contains(document->path()))
        m_watcher->addPath(document->path());
}

void MainWindow::fileChangedOnDisk(const QString &path)
{
    DocumentWidget *document = nullptr;
    for (int i = 0; i < m_tabs->count() && !document; ++i)
        if (qobject_cast<DocumentWidget *>(m_tabs->widget(i))->path() == path)
            document = qobject_cast<DocumentWidget *>(m_tabs->widget(i));
    // A path left behind by Save As can still be watched, but no tab has it any more.
    if (!document)
        return;
    // Comes before the tests that may return, or a file replaced by a rename would go unwatched
    // after its first change.
    watch(document);
    QByteArray now;
    QString error;
    // The question runs its own event loop, so another change can arrive while it is open;
    // m_asking keeps a second question from piling on top.
    if (m_asking || !document->changedOnDisk() || !readRegularFile(path, &now, &error) || document->property("declined").toByteArray() == now)
        return; // the studio's own save, a question on screen, or this version declined
    // Edited text is not offered for reloading, as that would lose the edits; saveAs() asks once
    // the user saves.
    if (document->isModified()) {
        statusBar()->showMessage(tr("%1 was changed on disk; saving will ask before replacing it").arg(document->displayName()), 8000);
        return;
    }
    m_asking = true;
    const auto answer = m_ask(tr("%1 was changed on disk by another program. Reload it?").arg(document->displayName()),
                              QMessageBox::Yes | QMessageBox::No);
    m_asking = false;
    if (answer != QMessageBox::Yes) {
        // Keeps the declined content itself: the same bytes are not offered again, but a further
        // change to the file is.
        document->setProperty("declined", now);
        return;
    }
    // Loading replaces the text and loses the cursor, so its line is noted first. Blocks count
    // from 0 and goTo() from 1, hence the + 1 below.
    const int line = document->editor()->textCursor().blockNumber();
    if (!document->load(path, document->encoding(), fallbackEncoding(), &error)) {
        tell(error);
        return;
    }
    document->editor()->goTo(line + 1, 1);
    updateTitle();
}

void MainWindow::createEncodingMenu(QMenu *menu)
{
    for (const char *name : {"utf-8", "windows-1252", "iso-8859-15", "iso-8859-1", "cp850", "utf-16"}) {
        const QString encoding = QString::fromLatin1(name);
        // A named encoding is passed on to load(), which then skips finding one from the bytes.
        addEntry(menu, encoding, this, [this, encoding] { openWithDialog(encoding); });
    }
}
