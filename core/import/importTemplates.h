#pragma once
// The import templates shipped in 模板文件/: one workbook per import, each with
// the captions its import reads and one example row. Written at build time by
// the jxc_make_templates tool with the project's own workbook writer.
#include "core/files/xlsWriter.h"

#include <QString>
#include <QVector>

namespace jxc {

struct ImportTemplate {
    QString fileName;  // "商品信息模板.xls"
    XlsOutSheet sheet; // captions, then the example row
};

const QVector<ImportTemplate> &importTemplates();

// Writes every template into `folder` (created when missing). Throws DbError
// when a file cannot be written.
void writeImportTemplates(const QString &folder);

} // namespace jxc
