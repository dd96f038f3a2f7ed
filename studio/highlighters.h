// Syntax colours: C (strings, comments, numbers, keywords, preprocessor
// lines) for the C pane, and the same with the vocabulary on top, from the
// shared rule table, for the pseudo-code. Each has a set of colours for a
// light palette and one for a dark palette, chosen from the application's.
#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class CHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit CHighlighter(QTextDocument *document);
    // Colours for the application's palette as it is now, applied again.
    void recolour();

protected:
    void highlightBlock(const QString &text) override;
    // Called for each stretch of code, comment or string, so that a
    // subclass can colour more on top.
    virtual void highlightMore(const QString &block, qsizetype from, qsizetype to) { (void)block, (void)from, (void)to; }
    virtual void chooseColours(bool dark);
    static QTextCharFormat styled(const QColor &colour, bool bold = false, bool italic = false);

private:
    QTextCharFormat m_keyword, m_type, m_string, m_comment, m_number, m_preprocessor;
};

class PseudoHighlighter : public CHighlighter
{
    Q_OBJECT
public:
    explicit PseudoHighlighter(QTextDocument *document);

protected:
    void highlightMore(const QString &block, qsizetype from, qsizetype to) override;
    void chooseColours(bool dark) override;

private:
    QTextCharFormat m_vocabularyKeyword, m_marker, m_formatMarker;
};
