// One open document: the pseudo-code editor, the C it becomes beside it, and
// the diagnostics below; and its file, read and written as the command line
// does (its encoding, byte-order mark and CRLF line breaks kept).
#pragma once

#include "analysis.h"
#include "codeeditor.h"
#include "compilermessages.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTimer>
#include <QWidget>

class DocumentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentWidget(QWidget *parent = nullptr);

    CodeEditor *editor() const { return m_editor; }
    QPlainTextEdit *cPane() const { return m_c; }
    QListWidget *diagnosticsList() const { return m_list; }
    QSplitter *splitter() const { return m_splitter; }

    // The file: empty path for a new document.
    QString path() const { return m_path; }
    QString encoding() const { return m_encoding; }
    QString displayName() const;
    bool isModified() const;

    // Reads a file; on failure the document is left as it was and `*error`
    // says why, as the command line says it.
    bool load(const QString &path, const QString &encoding, QString *error);
    bool save(const QString &path, QString *error);
    bool exportC(const QString &path, QString *error);
    void setText(const QString &text);
    // The encoding the next save writes (a byte-order mark only for UTF-16
    // and UTF-32, as the encoding's name asks).
    void setEncoding(const QString &encoding) { m_encoding = encoding; }

    const QList<quendorak::Diagnostic> &diagnostics() const { return m_diagnostics; }
    // Applies the fix of the diagnostics list's row; false if it has none.
    bool applyFix(int row);
    // The row of the first diagnostic with a fix at the cursor, or -1.
    int fixAtCursor() const;
    void showCompilerMessages(const QList<quendorak::run::CompilerMessage> &messages);
    // Whether the latest text has been analysed.
    bool analysisCurrent() const { return m_analysis.latest() == m_shown && !m_timer.isActive(); }

Q_SIGNALS:
    void modificationChanged(bool modified);
    void analysed();

private:
    void textChanged();
    void showResult(const Analysis::Result &result);
    void rebuildList();
    QByteArray bytesOf(const QString &text, QString *error) const;
    qsizetype positionOf(qsizetype line, qsizetype column) const;

    CodeEditor *m_editor;
    QPlainTextEdit *m_c;
    QListWidget *m_list;
    QSplitter *m_splitter;
    Analysis m_analysis;
    QTimer m_timer;
    quint64 m_shown = 0;

    QList<quendorak::Diagnostic> m_diagnostics;
    QList<quendorak::run::CompilerMessage> m_compilerMessages;

    QString m_path;
    QString m_encoding = QStringLiteral("utf-8");
    QByteArray m_bom;
    bool m_crlf = false;
};
