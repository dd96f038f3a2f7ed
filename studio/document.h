// One open document: the pseudo-code editor, the C it becomes beside it
// (following the editor's line), and the diagnostics below; and its file,
// written back unchanged where the pupil did not edit it.
#pragma once

#include "analysis.h"
#include "codeeditor.h"
#include "compilermessages.h"
#include "textfile.h"
#include "textmirror.h"

#include <QListWidget>
#include <QSplitter>
#include <QTimer>
#include <QWidget>

class CHighlighter;

class DocumentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DocumentWidget(QWidget *parent = nullptr);

    CodeEditor *editor() const { return m_editor; }
    CodeEditor *cPane() const { return m_c; }
    QListWidget *diagnosticsList() const { return m_list; }
    QSplitter *splitter() const { return m_splitter; }

    // The file: empty path for a new document.
    QString path() const { return m_path; }
    QString encoding() const { return m_file.encoding(); }
    QString lineBreaks() const { return m_file.lineBreaks(); }
    QString displayName() const;
    bool isModified() const;
    // The text as written, every character kept (no-break spaces, U+2028),
    // its lines joined with LF.
    QString text() const;

    // Reads a file in `encoding`, or in the one its bytes show when that is
    // empty (`fallback` for bytes that are not UTF-8); on failure the
    // document is left as it was and `*error` says why.
    bool load(const QString &path, const QString &encoding, const QString &fallback, QString *error);
    // The bytes read last, decoded again in another encoding.
    bool reinterpret(const QString &encoding, QString *error);
    // Whether the file is no longer what was read or written last.
    bool changedOnDisk() const;
    bool save(const QString &path, QString *error);
    bool exportC(const QString &path, QString *error);
    void setText(const QString &text);
    // The encoding the next save converts to.
    void setEncoding(const QString &encoding);

    const QList<quendorak::Diagnostic> &diagnostics() const { return m_diagnostics; }
    // Applies the fix of the diagnostics list's row; false if it has none.
    bool applyFix(int row);
    // The row of the first diagnostic with a fix at the cursor, or -1.
    int fixAtCursor() const;
    void showCompilerMessages(const QList<quendorak::run::CompilerMessage> &messages);
    // Whether the latest text has been analysed.
    bool analysisCurrent() const { return m_analysis.latest() == m_shown && !m_timer.isActive(); }

    void setFontSize(qreal points);
    void setPanes(bool c, bool diagnostics);
    // The syntax colours again, after the palette changed.
    void recolour();

Q_SIGNALS:
    void modificationChanged(bool modified);
    void analysed();
    void fileChanged(); // its path, encoding or line breaks

private:
    void textChanged();
    void mirror(int position, int removed, int added);
    void showResult(const Analysis::Result &result);
    void followInC();
    void rebuildList();
    qsizetype positionOf(qsizetype line, qsizetype column) const;

    CodeEditor *m_editor;
    CodeEditor *m_c;
    QListWidget *m_list;
    QSplitter *m_splitter;
    QList<CHighlighter *> m_highlighters;
    Analysis m_analysis;
    QTimer m_timer;
    quint64 m_shown = 0;
    TextMirror m_raw; // the editor's raw text
    QString m_cText;
    QList<int> m_cLines;

    QList<quendorak::Diagnostic> m_diagnostics;
    QList<quendorak::run::CompilerMessage> m_compilerMessages;

    QString m_path;
    TextFile m_file;
};
