#pragma once
// Reading Excel 97-2003 workbooks (.xls) for the import windows: every cell as text.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace jxc {

// What a cell holds beyond the text it reads as.
enum class XlsCell : quint8 {
    Plain = 0,      // a number, a text, or nothing: what its text shows
    Unreadable = 1, // a formula whose result cannot be read (an error value); text empty
    NoResult = 2,   // a formula kept without a result (the empty-text form, which a program
                    // that writes formulas without calculating them leaves); text empty
    Truth = 3,      // a truth value, typed or a formula's: "TRUE" or "FALSE"
    Error = 4,      // an error value typed as such: its name, "#DIV/0!"
};

// How an import takes a cell: as a figure, as a text it needs (a code, a name),
// or as a text that may be empty.
enum class XlsCellUse { Figure, NeededText, Text };

struct XlsSheet {
    QString name;
    QStringList captions;          // the first row
    QVector<QStringList> rows;     // the rows after it, each as wide as the sheet
    // Column index of a caption (case-insensitive, trimmed); -1 when absent.
    int column(const QString &caption) const;
    // What the cell of data row `row` (0-based, after the captions) and column `col` holds.
    XlsCell cell(int row, int col) const { return m_cells.value(key(row + 1, col), XlsCell::Plain); }
    // Why that cell cannot be taken as `use`, as words that follow the cell's name
    // ("的公式没有可读取的结果", "是错误值（#DIV/0!）", "不是数字"); empty when it can.
    // A truth value, an error value or a formula without a result is never a
    // figure, a code or a name; where a text may be empty, a formula without a
    // result is empty and a truth value reads as the sheet shows it.
    QString refusal(int row, int col, XlsCellUse use) const;
    // Whether data row `row` holds anything: a cell with text or a marked cell.
    bool rowHoldsAnything(int row) const;

private:
    friend class XlsWorkbook;
    static quint64 key(int sheetRow, int col) { return (quint64(quint32(sheetRow)) << 16) | quint16(col); }
    QHash<quint64, XlsCell> m_cells; // the marked cells, by key of the sheet row (captions 0) and column
};

// Opens a workbook whole; throws DbError with a plain message for a missing,
// unreadable, locked or malformed file.
class XlsWorkbook {
public:
    static XlsWorkbook open(const QString &path);

    QString path() const { return m_path; }
    QStringList sheetNames() const;
    int sheetCount() const { return int(m_sheets.size()); }
    const XlsSheet &sheet(int index) const &;
    // Throws DbError when there is no such sheet.
    const XlsSheet &sheet(const QString &name) const &;
    // The sheet named like the file (without extension), else the first one.
    const XlsSheet &importSheet() const &;
    // On a temporary workbook (XlsWorkbook::open(path).sheet(0)) the sheet is
    // returned as a copy, so it cannot outlive the workbook it points into.
    XlsSheet sheet(int index) && { return sheet(index); }
    XlsSheet sheet(const QString &name) && { return sheet(name); }
    XlsSheet importSheet() && { return importSheet(); }

private:
    static bool decode(const QByteArray &out, const QString &path, QVector<XlsSheet> &sheets);
    QString m_path;
    QVector<XlsSheet> m_sheets;
};

} // namespace jxc
