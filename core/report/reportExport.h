#pragma once
// Exports of a prepared report that need no painting: HTML, RTF and the
// table of cells behind the spreadsheet export.
#include "core/report/report.h"

namespace jxc {

// Each returns false and sets *error when the file cannot be written.
bool exportReportHtml(const PreparedReport &report, const QString &path, QString *error = nullptr);
bool exportReportRtf(const PreparedReport &report, const QString &path, QString *error = nullptr);
// A legacy .xls workbook with one sheet holding reportTable().
bool exportReportXls(const PreparedReport &report, const QString &path, QString *error = nullptr);

// The report as one table: each line of texts becomes a row, each distinct
// left edge a column. Page and column heads come from the first page only and
// page footers are left out, so the rows read as one continuous list. A field
// holding one number stays a number.
QVector<QVector<QVariant>> reportTable(const PreparedReport &report);

// The text of a report as RTF: ASCII with \uN? escapes for everything else.
QString rtfEscape(const QString &text);

// The font to draw a template's font family with: the installed CJK font
// stands in for the Chinese Windows fonts.
QString reportFontFamily(const QString &family);

} // namespace jxc
