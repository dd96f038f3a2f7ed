// MainWindow's Edit menu (undo, find, replace, go to line, fixes) and the
// pseudo-code printed or exported to PDF with its line numbers.
#include "mainwindow.h"

#include "findbar.h"
#include "menuentry.h"

#include <QInputDialog>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>

void MainWindow::createEditMenu()
{
    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    // currentDocument() is looked up when the entry is triggered, not when the menu is built, so
    // it acts on the tab then in front and does nothing without one.
    addEntry(edit, tr("&Undo"), QKeySequence::Undo, this, [this] { if (currentDocument()) currentDocument()->editor()->undo(); });
    addEntry(edit, tr("&Redo"), QKeySequence::Redo, this, [this] { if (currentDocument()) currentDocument()->editor()->redo(); });
    edit->addSeparator();
    addEntry(edit, tr("&Find..."), QKeySequence::Find, this, [this] { m_findBar->open(false); });
    addEntry(edit, tr("Find and &Replace..."), QKeySequence(Qt::CTRL | Qt::Key_H), this, [this] { m_findBar->open(true); });
    addEntry(edit, tr("Find &Next"), QKeySequence::FindNext, this, [this] { m_findBar->findNext(); });
    addEntry(edit, tr("Find Pre&vious"), QKeySequence::FindPrevious, this, [this] { m_findBar->findNext(true); });
    addEntry(edit, tr("&Go to Line..."), QKeySequence(Qt::CTRL | Qt::Key_G), this, [this] {
        DocumentWidget *d = currentDocument();
        if (!d)
            return;
        bool ok = false;
        const int line = QInputDialog::getInt(this, tr("Go to Line"), tr("Line (1 to %1):").arg(d->editor()->blockCount()),
                                              d->editor()->textCursor().blockNumber() + 1, 1, d->editor()->blockCount(), 1, &ok);
        if (ok)
            goToLine(line);
    });
    edit->addSeparator();
    addEntry(edit, tr("Apply &Fix"), QKeySequence(Qt::CTRL | Qt::Key_Period), this, [this] {
        DocumentWidget *d = currentDocument();
        const int row = d ? d->fixAtCursor() : -1;
        // A row below 0 also stands for no document, so d is not used when it is null. applyFix()
        // checks the row again and may still refuse, with the same message.
        if (row < 0 || !d->applyFix(row))
            statusBar()->showMessage(tr("No fix here: choose a diagnostic that has one"), 4000);
    });
}

void MainWindow::goToLine(int line)
{
    if (DocumentWidget *d = currentDocument())
        d->editor()->goTo(line, 1);
}

// The pseudo-code in the editor's fixed font, each line after its number.
void MainWindow::printDocument(DocumentWidget *document, QPrinter *printer)
{
    // Declared outside the if, because printer may point to it until the end. A caller that passes
    // its own printer gets no dialog.
    QPrinter chosen(QPrinter::HighResolution);
    if (!printer) {
        QPrintDialog dialog(&chosen, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        printer = &chosen;
    }
    // A separate document, so the line numbers never enter the edited text or its undo history.
    QTextDocument page;
    QFont font = document->editor()->font();
    // Paper uses 10 points whatever size the editor is zoomed to.
    font.setPointSizeF(10);
    page.setDefaultFont(font);
    const QStringList lines = document->text().split(QLatin1Char('\n'));
    const int width = int(QString::number(lines.size()).size());
    QTextCursor cursor(&page);
    QTextCharFormat number, code;
    number.setForeground(QColor(0x80, 0x80, 0x80));
    for (int i = 0; i < lines.size(); ++i) {
        // A new document already has one block; inserting another before the first line would
        // print an empty line at the top.
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(QStringLiteral("%1  ").arg(i + 1, width), number);
        // The plain format is given explicitly, as the text would otherwise take over the grey of
        // the number before it.
        cursor.insertText(lines.at(i), code);
    }
    printer->setDocName(document->displayName());
    page.print(printer);
}

bool MainWindow::exportPdf(DocumentWidget *document, const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printDocument(document, &printer);
    // printDocument() returns nothing, so the printer's state after printing is the only sign that
    // the file could not be written.
    if (printer.printerState() == QPrinter::Error) {
        tell(tr("cannot write %1").arg(path));
        return false;
    }
    return true;
}
