// Grading: a pupil's program converted and compiled once, then run
// contained on every case, each run ending in one verdict.
#pragma once

#include "cases.h"
#include "compare.h"

#include "contained.h"

#include <functional>

namespace quendorak::checker {

enum class Verdict { Pass, Fail, Timeout, Crash, OutputLimit, CompileError };

// "pass", "fail", "timeout", "crash", "output-limit", "compile-error".
QString verdictName(Verdict verdict);
// The same in the user's language, for people.
QString verdictText(Verdict verdict);
// "2 of 3 cases passed", in the user's language.
QString passedText(int passed, qsizetype cases);

struct CaseResult {
    QString name;
    Verdict verdict = Verdict::Fail;
    QString detail; // what differs, or how it ended
    QString expected, output; // both outputs, for a side-by-side view
};

struct PupilResult {
    QString pupil;        // the file's name without extension, or its folder's
    QString file;
    int warnings = 0;
    QString compileError; // the compiler's first message, when it failed
    QVector<CaseResult> results;

    int passed() const;
};

struct GradeOptions {
    Comparison comparison;
    run::Limits limits;
    QString bubblewrap;
    QString compiler; // --cc, empty for the default
    QString encoding = QStringLiteral("utf-8");
    QStringList disabledWarnings;
};

// The pupil's program named by `path`: a pseudo-code file, or a folder
// holding one (.qdk, .algo or .txt); empty with `*error` set when none.
QString pupilProgram(const QString &path, QString *error);
// How a pupil is named in reports.
QString pupilName(const QString &path);

// Grades one pupil on every case; `progress` is called after each case.
PupilResult gradePupil(const QString &path, const QVector<Case> &cases, const GradeOptions &options,
                       const std::function<void()> &progress = {});

} // namespace quendorak::checker
