#pragma once
// The list report the report tests print: a template of tests/fixtures with a
// hundred rows whose texts carry quotes and brackets, and the texts of one
// band of a prepared page.
#include "core/report/report.h"
#include "tests/support/testSupport.h"

namespace jxc::test {

inline const QString kTitle = QStringLiteral("采购'单据'[清单] \"A\"");
inline const QString kCompany = QStringLiteral("晨光“文具”商行 O'Neil");
inline const QString kNote = QStringLiteral("[SUM(<frxDBDataset1.\"je\">)] 'x' [Note]");


// 100 rows: sl = i, je = 1.5 * i, so the totals are 5050 and 7575.
inline ResultSet hundredRows()
{
    ResultSet rs;
    rs.columns = {"g_name", "sl", "je"};
    for (int i = 1; i <= 100; ++i)
        rs.rows.append({QStringLiteral("商品%1 \"特价\" [%1]").arg(i), qlonglong(i), 1.5 * i});
    return rs;
}

inline Report listReport()
{
    Report r;
    if (!r.loadFromFile(test::sourceFile("tests/fixtures/list_report.fr3")))
        qFatal("%s", qPrintable(r.loadError()));
    r.setVariable("bTitle", kTitle);
    r.setVariable("comName", kCompany);
    r.setVariable("date1", "2024-01-01");
    r.setVariable("date2", "2024-01-31");
    r.setVariable("Note", kNote);
    r.setDataset("frxDBDataset1", hundredRows());
    return r;
}

// Texts of one band kind on one page.
inline QStringList bandTexts(const PreparedPage &page, ReportBandType band)
{
    QStringList out;
    for (const PreparedText &t : page.texts)
        if (t.band == band)
            out << t.text;
    return out;
}

} // namespace jxc::test
