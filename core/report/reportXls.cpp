#include "core/report/reportExport.h"

#if __has_include("core/xlsWriter.h")
#include "core/xlsWriter.h"
#define JXC_HAVE_XLS_WRITER 1
#endif

namespace jxc {

bool exportReportXls(const PreparedReport &report, const QString &path, QString *error)
{
#ifdef JXC_HAVE_XLS_WRITER
    try {
        writeXls(path, {XlsOutSheet{report.name, reportTable(report)}});
        return true;
    } catch (const DbError &e) {
        if (error)
            *error = e.message();
        return false;
    }
#else
    Q_UNUSED(report);
    Q_UNUSED(path);
    if (error)
        *error = QStringLiteral("这个版本不能导出 Excel 文件");
    return false;
#endif
}

} // namespace jxc
