// Syntax colours: C (strings, comments, numbers, keywords, preprocessor
// lines) for the C pane, and the same with the vocabulary on top, from the
// shared rule table, for the pseudo-code.
#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class CHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit CHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;
    // Called for each stretch of code, comment or string, so that a
    // subclass can colour more on top.
    virtual void highlightMore(const QString &block, qsizetype from, qsizetype to) { (void)block, (void)from, (void)to; }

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

private:
    QTextCharFormat m_vocabularyKeyword, m_marker, m_formatMarker;
};
