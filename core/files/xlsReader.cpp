#include "core/files/xlsReader.h"

#include "core/Database.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>

namespace jxc {

namespace {

QString cellText(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: {
        const double d = cell.value.double_value;
        // Whole numbers read back as "12", not "12.0"; others in their shortest form.
        return QString::number(d, 'g', 15);
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QString();
    default:
        return QString();
    }
}

[[noreturn]] void failOpen(const QString &path, int rc)
{
    QString why;
    switch (rc) {
    case FREEXL_FILE_NOT_FOUND:
        why = QStringLiteral("文件不存在");
        break;
    case FREEXL_INSUFFICIENT_MEMORY:
        why = QStringLiteral("内存不足");
        break;
    case FREEXL_BIFF_OBFUSCATED:
        why = QStringLiteral("文件已加密");
        break;
    default:
        why = QStringLiteral("不是有效的Excel 97-2003工作簿(.xls)");
    }
    throw DbError(QStringLiteral("无法读取Excel文件“%1”：%2").arg(QFileInfo(path).fileName(), why), rc);
}

} // namespace

int XlsSheet::column(const QString &caption) const
{
    const QString want = caption.trimmed();
    for (int i = 0; i < captions.size(); ++i)
        if (captions.at(i).trimmed().compare(want, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

XlsWorkbook XlsWorkbook::open(const QString &path)
{
    if (!QFileInfo::exists(path))
        failOpen(path, FREEXL_FILE_NOT_FOUND);
    if (QFileInfo(path).isDir())
        throw DbError(QStringLiteral("无法读取Excel文件“%1”：这是一个文件夹").arg(QFileInfo(path).fileName()));
    {
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("无法读取Excel文件“%1”：%2").arg(QFileInfo(path).fileName(), probe.errorString()));
    }
    const void *h = nullptr;
    int rc = freexl_open(QFile::encodeName(path).constData(), &h);
    // The reader may answer success without a workbook for a file it cannot parse.
    if (rc == FREEXL_OK && !h)
        rc = FREEXL_CRAFTED_FILE;
    if (rc != FREEXL_OK) {
        if (h)
            freexl_close(h);
        failOpen(path, rc);
    }
    struct Closer {
        const void *h;
        ~Closer() { freexl_close(h); }
    } closer{h};

    unsigned int info = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        failOpen(path, FREEXL_BIFF_OBFUSCATED);
    unsigned int count = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        failOpen(path, FREEXL_CFBF_READ_ERROR);

    XlsWorkbook wb;
    wb.m_path = path;
    for (unsigned int s = 0; s < count; ++s) {
        XlsSheet sheet;
        const char *name = nullptr;
        if (freexl_get_worksheet_name(h, (unsigned short)s, &name) == FREEXL_OK && name)
            sheet.name = QString::fromUtf8(name);
        if (freexl_select_active_worksheet(h, (unsigned short)s) != FREEXL_OK)
            failOpen(path, FREEXL_CFBF_READ_ERROR);
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK)
            failOpen(path, FREEXL_CFBF_READ_ERROR);
        for (unsigned int r = 0; r < rows; ++r) {
            QStringList line;
            line.reserve(cols);
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(h, r, c, &cell) != FREEXL_OK)
                    line << QString();
                else
                    line << cellText(cell);
            }
            if (r == 0)
                sheet.captions = line;
            else
                sheet.rows << line;
        }
        wb.m_sheets << sheet;
    }
    return wb;
}

QStringList XlsWorkbook::sheetNames() const
{
    QStringList names;
    for (const auto &s : m_sheets)
        names << s.name;
    return names;
}

const XlsSheet &XlsWorkbook::sheet(int index) const &
{
    if (index < 0 || index >= m_sheets.size())
        throw DbError(QStringLiteral("Excel文件中没有第%1个工作表").arg(index + 1));
    return m_sheets.at(index);
}

const XlsSheet &XlsWorkbook::sheet(const QString &name) const &
{
    for (const auto &s : m_sheets)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    throw DbError(QStringLiteral("Excel文件中没有工作表“%1”").arg(name));
}

const XlsSheet &XlsWorkbook::importSheet() const &
{
    const QString base = QFileInfo(m_path).completeBaseName();
    for (const auto &s : m_sheets)
        if (s.name.compare(base, Qt::CaseInsensitive) == 0)
            return s;
    return sheet(0);
}

} // namespace jxc
