// The console pane: what the running program prints, and a line where the
// pupil types its input (sent with Enter, as a terminal does).
#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

class Console : public QWidget
{
    Q_OBJECT
public:
    explicit Console(QWidget *parent = nullptr);

    QPlainTextEdit *view() const { return m_view; }
    QLineEdit *input() const { return m_input; }

    void clear();
    void append(const QString &text);      // as the program wrote it
    void appendNote(const QString &text);  // a line of the studio's own

Q_SIGNALS:
    void typed(const QString &line); // with its line feed

private:
    QPlainTextEdit *m_view;
    QLineEdit *m_input;
};
