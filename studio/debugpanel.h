// The Debug pane: the variables of the stop shown (name, type in the
// pupil's words, value; changed values highlighted; arrays expandable), the
// trace table growing with each step (exportable as CSV or HTML), and the
// program's terminal output with a line to type its input.
#pragma once

#include "debugsession.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTreeWidget;

class DebugPanel : public QWidget
{
    Q_OBJECT
public:
    explicit DebugPanel(DebugSession *session, QWidget *parent = nullptr);
    QTreeWidget *variables() const { return m_variables; }
    QTableWidget *traceTable() const { return m_trace; }
    QPlainTextEdit *output() const { return m_output; }
    QLineEdit *input() const { return m_input; }
    void clear();
    // Writes the trace table to `path` (.csv or .html); empty, or why not.
    QString exportTrace(const QString &path) const;

private:
    void show(const DebugSession::Snapshot &snapshot, bool live);
    void refreshTrace();
    void exportWithDialog();

    DebugSession *m_session;
    QLabel *m_where;
    QTreeWidget *m_variables;
    QTableWidget *m_trace;
    QPlainTextEdit *m_output;
    QLineEdit *m_input;
    QMap<QString, QString> m_shown; // the values of the stop shown before
};
