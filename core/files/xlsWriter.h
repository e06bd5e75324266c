#pragma once
// Writing Excel 97-2003 workbooks (.xls): list exports and reports.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace jxc {

struct XlsOutSheet {
    QString name;                     // sheet name (up to 31 UTF-16 units; cut if longer)
    QVector<QVector<QVariant>> rows;  // first row usually the captions
    // Number formats by column ("0.00", "\"￥\"#,##0.00", "yyyy-mm-dd"), for the number and date
    // cells of the column; an empty or missing entry leaves them in the general format.
    QStringList formats;
    // How many rows at the top make the head (captions, and over them the captions of column
    // groups): a continuation sheet starts with a copy of them.
    int headRows = 1;
    // Cells of a head row shown as one across columns (a group caption over its columns).
    struct Span {
        int row = 0;
        int firstCol = 0;
        int lastCol = 0;
    };
    QVector<Span> spans;
};

// Writes a BIFF8 workbook. QString cells become text (Unicode, Chinese included), numbers (int, double,
// jxc::Decimal) become number cells, QDate and QDateTime cells date cells (in the column's format, else
// "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss"), null/invalid or empty-string cells stay empty. Throws jxc::DbError
// with a plain message when the file cannot be written.
//
// A sheet holds at most 65,536 rows. A longer sheet goes on in further sheets named "<name>2",
// "<name>3"...; each of them starts with a copy of the sheet's head rows (the captions) followed by
// the further rows up to the limit. Characters a sheet name cannot hold ([ ] : * ? / \) become "_", an
// empty name becomes "Sheet<n>", and a name used twice gets a number appended. A sheet is at most
// 256 columns wide (a wider row throws DbError); a text longer than 32,767 UTF-16 units is cut to
// them, and a sheet name to 31, on a character boundary (an emoji across the limit is left out whole).
void writeXls(const QString &path, const QVector<XlsOutSheet> &sheets);

// The text a cell holds for `text`: cut to 32,767 UTF-16 units on a character boundary.
QString xlsCellText(const QString &text);

} // namespace jxc
