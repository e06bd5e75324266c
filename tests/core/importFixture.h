#pragma once
// What the import window tests share: a one-sheet workbook written for the
// test, and the program logged in as an operator who may keep goods,
// suppliers, customers and documents.
#include "core/files/xlsWriter.h"
#include "tests/support/programFixture.h"

#include <QFile>

namespace jxc::test {

// Writes a one-sheet workbook named like its file; returns its path.
inline QString workbook(const test::TempProgramDir &dir, const QString &name, const QVector<QVector<QVariant>> &rows)
{
    const QString path = dir.file(name + QStringLiteral(".xls"));
    writeXls(path, {XlsOutSheet{name, rows}});
    return path;
}

// Writes a file named `name` that is no workbook; returns its path.
inline QString notAWorkbook(const test::TempProgramDir &dir, const QString &name)
{
    const QString path = dir.file(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("plain text, no workbook");
    return path;
}

// The program logged in as 王会计, whose role may keep goods, suppliers and customers.
struct ImportSession : Program {
    ImportSession()
    {
        const QString all = QStringLiteral("11111111111111111111");
        addRole(QStringLiteral("100005"), {{QStringLiteral("qtcz"), QStringLiteral("111")},
                                           {QStringLiteral("cggl"), all},
                                           {QStringLiteral("xsgl"), all},
                                           {QStringLiteral("kcgl"), all}});
        addOperator(QStringLiteral("王会计"), QStringLiteral("100005"));
        loginAs(QStringLiteral("王会计"));
    }
};

} // namespace jxc::test
