#pragma once
// Reading Excel 97-2003 workbooks (.xls) for the import windows: every cell as text.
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
    QString m_path;
    QVector<XlsSheet> m_sheets;
};

} // namespace jxc
