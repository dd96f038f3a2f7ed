// A class's results as a report: CSV for a spreadsheet, JSON for programs,
// one self-contained HTML page for people.
#pragma once

#include "grade.h"

#include <QByteArray>

namespace quendorak::checker {

struct Report {
    QStringList cases;
    QVector<PupilResult> pupils;
};

// UTF-8 with a byte-order mark, `separator` between fields (';' where the
// locale writes decimal commas, as its spreadsheets expect).
QByteArray csv(const Report &report, QChar separator);
QByteArray json(const Report &report);
QByteArray html(const Report &report);

// The separator for the user's locale.
QChar csvSeparator();

} // namespace quendorak::checker
