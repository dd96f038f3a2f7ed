// The line breaks of a file kept through an edit or a conversion: a text
// whose breaks are all CRLF is written back with CRLF.
#pragma once

#include <QString>
#include <QStringView>

// True when the text has line breaks and every one of them is CRLF.
bool allLineBreaksCrlf(QStringView text);

// Every line feed not already preceded by a carriage return gets one.
QString withCrlf(QStringView text);
