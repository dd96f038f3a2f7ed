// Variables as the pupil reads them: gdb's types in the pseudo-code's words
// (GEntier, not int) and its values as text (a character and its code, a
// character array as its text, an array of numbers as a list).
#pragma once

#include <QString>
#include <QVector>

namespace quendorak::run {

struct Variable {
    QString name;
    QString type;      // in the pupil's words
    QString value;     // as the pupil reads it
    QVector<Variable> elements; // an array's first elements, named [0], [1], ...
};

// `cType` and `value` as gdb's machine interface gives them.
Variable pupilVariable(const QString &name, const QString &cType, const QString &value);

// The C type in the pseudo-code's words, from the vocabulary's keywords.
QString pupilType(const QString &cType);

// The text of a C string or character literal as gdb prints it
// ("Zo\303\251" is "Zoé").
QString unescapeC(QStringView literal);

} // namespace quendorak::run
