/*
 * Writes a prepared report as a spreadsheet file with one sheet, reporting a DbError as false plus
 * its message.
 */
#include "core/report/reportExport.h"

#include "core/files/xlsWriter.h"

namespace jxc {

bool exportReportXls(const PreparedReport &report, const QString &path, QString *error)
{
    try {
        writeXls(path, {XlsOutSheet{report.name, reportTable(report)}});
        return true;
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

} // namespace jxc
