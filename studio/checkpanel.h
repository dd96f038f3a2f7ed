// The Check pane: the open program run on the cases beside its file
// (quendorak test's cases), one row per case with its verdict, and the
// expected and actual outputs of the chosen case side by side.
#pragma once

#include "grade.h"

#include <QFutureWatcher>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTableWidget;

class CheckPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CheckPanel(QWidget *parent = nullptr);
    // Grades the saved file `path` on its cases; false, with `*error`, when
    // there is nothing to run.
    bool check(const QString &path, const QString &compiler, QString *error);
    bool isRunning() const { return m_watcher.isRunning(); }
    QTableWidget *table() const { return m_table; }
    const quendorak::checker::PupilResult &result() const { return m_result; }

Q_SIGNALS:
    void finished();

private:
    void show(const quendorak::checker::PupilResult &result);
    void showCase(int row);

    QLabel *m_summary;
    QTableWidget *m_table;
    QPlainTextEdit *m_expected, *m_output;
    QFutureWatcher<quendorak::checker::PupilResult> m_watcher;
    quendorak::checker::PupilResult m_result;
};
