// MainWindow's file actions: open, save, export, recent files, and asking
// before a modified document is closed.
#include "mainwindow.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>

namespace {

constexpr int recentCount = 8;
const QString recentKey = QStringLiteral("files/recent");
const QString filters = QStringLiteral("*.qdk *.algo *.txt");

} // namespace

bool MainWindow::openFile(const QString &path, const QString &encoding)
{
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
    if (!document->load(absolute, encoding, &error)) {
        delete document;
        tell(error);
        return false;
    }
    // An untouched new document gives its place to the file.
    DocumentWidget *current = currentDocument();
    if (current && current->path().isEmpty() && !current->isModified() && current->editor()->document()->isEmpty()) {
        m_tabs->removeTab(m_tabs->currentIndex());
        current->deleteLater();
    }
    const int index = m_tabs->addTab(document, document->displayName());
    m_tabs->setTabToolTip(index, absolute);
    connect(document, &DocumentWidget::modificationChanged, this, &MainWindow::updateTitle);
    m_tabs->setCurrentIndex(index);
    remember(absolute);
    updateTitle();
    return true;
}

void MainWindow::openWithDialog(const QString &encoding)
{
    const QStringList paths = QFileDialog::getOpenFileNames(this, tr("Open (%1)").arg(encoding), QString(),
                                                            tr("Pseudo-code (%1);;All files (*)").arg(filters));
    for (const QString &path : paths)
        openFile(path, encoding);
}

bool MainWindow::save(DocumentWidget *document)
{
    if (document->path().isEmpty())
        return saveAsWithDialog(document);
    return saveAs(document, document->path());
}

bool MainWindow::saveAs(DocumentWidget *document, const QString &path)
{
    QString error;
    if (!document->save(QFileInfo(path).absoluteFilePath(), &error)) {
        tell(error);
        return false;
    }
    remember(document->path());
    m_tabs->setTabToolTip(m_tabs->indexOf(document), document->path());
    updateTitle();
    return true;
}

bool MainWindow::saveAsWithDialog(DocumentWidget *document)
{
    const QString path = QFileDialog::getSaveFileName(this, tr("Save As"), document->path(), tr("Pseudo-code (%1);;All files (*)").arg(filters));
    return !path.isEmpty() && saveAs(document, path);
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
    m_tabs->setCurrentWidget(document);
    const auto answer = QMessageBox::question(this, tr("Quendorak Studio"),
                                              tr("%1 has changes that are not saved. Save them?").arg(document->displayName()),
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return save(document);
    return answer == QMessageBox::Discard;
}

bool MainWindow::closeTab(int index)
{
    auto *document = qobject_cast<DocumentWidget *>(m_tabs->widget(index));
    if (!document || !maySave(document))
        return false;
    if (document == m_running) {
        m_runner.stop();
        m_running = nullptr;
    }
    m_tabs->removeTab(index);
    document->deleteLater();
    updateTitle();
    return true;
}

QStringList MainWindow::recentFiles() const
{
    return QSettings().value(recentKey).toStringList();
}

void MainWindow::remember(const QString &path)
{
    QStringList recent = recentFiles();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > recentCount)
        recent.removeLast();
    QSettings().setValue(recentKey, recent);
    updateRecentMenu();
}

void MainWindow::updateRecentMenu()
{
    m_recentMenu->clear();
    const QStringList recent = recentFiles();
    for (const QString &path : recent)
    {
        QAction *action = m_recentMenu->addAction(QFileInfo(path).fileName());
        action->setToolTip(path);
        connect(action, &QAction::triggered, this, [this, path] { openFile(path); });
    }
    m_recentMenu->setEnabled(!recent.isEmpty());
}
