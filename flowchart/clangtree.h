// libclang's statements turned into steps, with their texts taken from the
// pseudo-code through the column map of each line.
#pragma once

#include "steps.h"

#include "columnmap.h"

#include <QByteArrayList>
#include <QSet>

#include <clang-c/Index.h>

#include <map>
#include <vector>

namespace quendorak::flowchart {

class ClangTree {
public:
    // `unit` was parsed from `c`, the #line-mapped conversion of `pseudo`
    // whose directives name `fileName`.
    ClangTree(CXTranslationUnit unit, const QString &pseudo, const QByteArray &c, const QString &fileName);

    std::vector<Function> functions();
    // The pseudo-code lines where the parser reported an error.
    QVector<int> errorLines() const;

private:
    struct Place {
        unsigned cLine = 0, cColumn = 0, offset = 0;
        int line = 0; // pseudo-code line
        bool own = false; // in the pupil's text
    };
    Place place(CXSourceLocation location) const;
    Place start(CXCursor cursor) const { return place(clang_getRangeStart(clang_getCursorExtent(cursor))); }
    Place end(CXCursor cursor) const { return place(clang_getRangeEnd(clang_getCursorExtent(cursor))); }
    qsizetype pseudoColumn(const Place &at, bool isEnd);
    QStringList text(const Place &from, const Place &to);
    QStringList text(CXCursor cursor) { return text(start(cursor), end(cursor)); }

    void read(CXCursor statement, std::vector<Step> &out);
    void readFor(CXCursor statement, Step &loop);
    void readCase(CXCursor item, Step &choice);
    Kind classify(CXCursor statement) const;

    CXTranslationUnit m_unit;
    QStringList m_pseudo;
    QByteArrayList m_c;
    QString m_fileName;
    QSet<QString> m_own; // the functions defined in the pupil's text
    std::map<int, run::ColumnMap> m_maps;
};

} // namespace quendorak::flowchart
