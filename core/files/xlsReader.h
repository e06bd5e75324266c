#pragma once
// Reading Excel 97-2003 workbooks (.xls) for the import windows: every cell as text.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

namespace jxc {

struct XlsSheet {
    QString name;
    QStringList captions;          // the first row
    QVector<QStringList> rows;     // the rows after it, each as wide as the sheet
    // Column index of a caption (case-insensitive, trimmed); -1 when absent.
    int column(const QString &caption) const;
    // Whether the cell of data row `row` (0-based, after the captions) and column
    // `col` holds a formula whose result cannot be read (an error value): its
    // text is empty, and it must not be taken for an empty cell.
    bool unreadable(int row, int col) const { return m_unreadable.contains(key(row + 1, col)); }

private:
    friend class XlsWorkbook;
    static quint64 key(int sheetRow, int col) { return (quint64(quint32(sheetRow)) << 16) | quint16(col); }
    QSet<quint64> m_unreadable; // by key of the sheet row (captions 0) and column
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
