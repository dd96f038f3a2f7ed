/*
 * Shows a program's output and hands typed lines on through `typed`, first adding each one to the
 * read-only view itself.
 */
#include "console.h"

#include <QFontDatabase>
#include <QScrollBar>
#include <QVBoxLayout>

Console::Console(QWidget *parent) : QWidget(parent), m_view(new QPlainTextEdit), m_input(new QLineEdit)
{
    m_view->setReadOnly(true);
    m_view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_view->setObjectName(QStringLiteral("consoleOutput"));
    m_input->setObjectName(QStringLiteral("consoleInput"));
    m_input->setPlaceholderText(tr("Type the program's input here, then Enter"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    layout->addWidget(m_input);
    connect(m_input, &QLineEdit::returnPressed, this, [this] {
        const QString line = m_input->text() + QLatin1Char('\n');
        m_input->clear();
        append(line); // shown as a terminal echoes it
        Q_EMIT typed(line);
    });
}

void Console::clear()
{
    m_view->clear();
}

void Console::append(const QString &text)
{
    // textCursor() returns a copy, so the text lands at the end without the view's own cursor
    // being sent there.
    QTextCursor end = m_view->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->maximum());
}

void Console::appendNote(const QString &text)
{
    // A note starts on a line of its own: after "x = 3" a line feed goes first, after "x = 3\n" or
    // in an empty view none.
    const QString current = m_view->toPlainText();
    append((current.isEmpty() || current.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n")) + text + QLatin1Char('\n'));
}
