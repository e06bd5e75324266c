// The report engine's rules: pages prepared from a dataset, text expressions
// and display formats, groups and columns, list reports built from columns,
// templates saved and loaded, the report as one table, custom formatters.
#include "core/Database.h"
#include "core/Decimal.h"
#include "core/report/report.h"
#include "core/report/reportBuilder.h"
#include "core/report/reportExport.h"
#include "tests/core/reportFixture.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <cmath>
#include <QFile>
#include <QtTest>

using namespace jxc;
using test::bandTexts;
using test::hundredRows;
using test::kCompany;
using test::kNote;
using test::kTitle;
using test::listReport;

namespace {

// A template with one text field in a summary band over a one-row dataset.
QString evaluateOne(const QString &text, const QString &format, const QVariantMap &vars = {})
{
    // The text is evaluated in the summary, after both rows have passed, so a plain field reads
    // the second row while SUM and COUNT take in the two of them. For qty that gives 3 as a field
    // and 2 + 3 = 5 as a sum.
    ReportTemplate t;
    // Each band is filled in before the next one is added, so no reference is used after the band
    // list has grown. Keep that order when adding bands.
    ReportBand &data = t.addBand(ReportBandType::MasterData, 5);
    data.dataset = "ds";
    ReportBand &summary = t.addBand(ReportBandType::Summary, 5);
    ReportText f;
    f.text = text;
    f.displayFormat = format;
    summary.texts.append(f);
    Report r;
    r.setTemplate(t);
    for (auto it = vars.begin(); it != vars.end(); ++it)
        r.setVariable(it.key(), it.value());
    ResultSet rs;
    rs.columns = {"name", "qty", "amount"};
    rs.rows = {{QStringLiteral("杯子"), qlonglong(2), 12.5}, {QStringLiteral("碗 'b'"), qlonglong(3), 0.25}};
    r.setDataset("ds", rs);
    const PreparedReport p = r.prepare();
    // value(0) gives an empty string when the summary printed nothing, so a missing text shows up
    // as a failed comparison and not as a read past the end of the list.
    return bandTexts(p.pages.last(), ReportBandType::Summary).value(0);
}

// A report of groups by the field "party": a group header (printed again on
// a new page when asked), one row per record, and a group footer with the
// subtotal when asked; pages 100 mm high with margins of 10 mm.
ReportTemplate groupedTemplate(bool reprintHeader, bool subtotal)
{
    // The margins leave 80 mm for bands. Headers and footers take 7 mm and rows 6 mm, and the
    // tests below pick their row counts from these sizes, so changing one of them moves every page
    // break they expect.
    ReportTemplate t;
    t.page.paperHeight = 100;
    t.page.topMargin = t.page.bottomMargin = 10;
    ReportBand &head = t.addBand(ReportBandType::GroupHeader, 7, QStringLiteral("GroupHeader1"));
    // A new group opens when this value differs from the one of the row before, so the rows of one
    // party have to stand together in the dataset.
    head.condition = QStringLiteral("[ds.\"party\"]");
    head.reprintOnNewPage = reprintHeader;
    ReportText h;
    h.name = QStringLiteral("Party");
    h.width = 100;
    h.height = 7;
    h.text = QStringLiteral("客户：[ds.\"party\"]");
    head.texts << h;
    ReportBand &data = t.addBand(ReportBandType::MasterData, 6, QStringLiteral("MasterData1"));
    data.dataset = QStringLiteral("ds");
    ReportText c;
    c.name = QStringLiteral("Cell1");
    c.width = 100;
    c.height = 6;
    c.text = QStringLiteral("[ds.\"n\"]");
    data.texts << c;
    if (subtotal) {
        ReportBand &foot = t.addBand(ReportBandType::GroupFooter, 7, QStringLiteral("GroupFooter1"));
        ReportText f;
        f.name = QStringLiteral("Subtotal");
        f.width = 100;
        f.height = 7;
        // In a group footer the sum covers the rows of the group that is closing, not the whole
        // dataset.
        f.text = QStringLiteral("小计 [SUM(<ds.\"n\">)]");
        foot.texts << f;
    }
    return t;
}

} // namespace

// Apart from the save and load test, the tests hand a template, rows and variables to a Report and
// read the pages that prepare() returns. Positions and sizes are in millimetres from the corner of
// the paper. Texts are compared band by band in printing order, so a template that prints its
// fields in another order fails even when the values are right.
class TstReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void preparesPagesFromDataset()
    {
        test::TempProgramDir dir;
        const PreparedReport p = listReport().prepare();
        QCOMPARE(p.pageCount(), 3);
        QCOMPARE(p.name, QStringLiteral("测试清单"));

        // Rows per page: 39 under the title, 41 on a full page, the rest.
        QVector<int> rows;
        // A row prints four texts (number, name, quantity, amount), so a quarter of the band's
        // texts is the number of rows on the page.
        for (const PreparedPage &page : p.pages)
            rows << int(bandTexts(page, ReportBandType::MasterData).size() / 4);
        QCOMPARE(rows, QVector<int>({39, 41, 20}));

        // Values print as they stand: quotes, brackets and Chinese text.
        const QStringList first = p.texts(0);
        QVERIFY(first.contains(kTitle));
        QVERIFY(first.contains(QStringLiteral("单位：") + kCompany));
        QVERIFY(first.contains(QStringLiteral("备注：") + kNote));
        QVERIFY(first.contains(QStringLiteral("商品7 \"特价\" [7]")));
        QVERIFY(!p.texts(1).contains(kTitle));
        // The page header is printed on the last page as well, while the title and the company
        // line stay on the first.
        QCOMPARE(bandTexts(p.pages[2], ReportBandType::PageHeader),
                 QStringList({"统计日期：2024-01-01 至 2024-01-31", QStringLiteral("备注：") + kNote}));

        // Page footers: the page's own rows summed, and the page numbers.
        QCOMPARE(bandTexts(p.pages[0], ReportBandType::PageFooter),
                 QStringList({"本页金额：1,170.00", "第 1 页  共  3  页"}));
        // A row's amount is 1.5 times its number. Page 2 holds rows 40 to 80, whose numbers add up
        // to 2460, and 2460 * 1.5 = 3690.00. A sum that was not started afresh on each page would
        // give 4,860.00 here.
        QCOMPARE(bandTexts(p.pages[1], ReportBandType::PageFooter),
                 QStringList({"本页金额：3,690.00", "第 2 页  共  3  页"}));
        QCOMPARE(bandTexts(p.pages[2], ReportBandType::PageFooter),
                 QStringList({"本页金额：2,715.00", "第 3 页  共  3  页"}));

        // Footer sums over every row, on the last page only.
        QCOMPARE(bandTexts(p.pages[2], ReportBandType::Summary),
                 QStringList({"合计", "5050", "7,575.00", "记录数：100"}));
        // The summary follows the last row, so a page that still has rows to come must not carry
        // it.
        QVERIFY(bandTexts(p.pages[1], ReportBandType::Summary).isEmpty());

        // Line numbers run on across pages; bands stay inside the margins.
        QCOMPARE(bandTexts(p.pages[1], ReportBandType::MasterData).value(0), QStringLiteral("40"));
        // The lower limit of 287 is the paper height of 297 less the margin of 10. The small
        // tolerance takes up rounding in the added band heights.
        for (const PreparedPage &page : p.pages)
            for (const PreparedText &t : page.texts)
                QVERIFY2(t.rect.bottom() <= 287 + 1e-6 && t.rect.top() >= 10 - 1e-6, qPrintable(t.text));
    }

    void textExpressions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("literal") << "合计：" << "" << "合计：";
        // A value put into the text is not evaluated again: its own brackets and quotes print as
        // they are, and [x] is not looked up as a variable.
        QTest::newRow("variable with quotes") << "供货商：[ghsName]" << "" << "供货商：A'B\"C [x]";
        QTest::newRow("variable named in any case") << "[GHSNAME]" << "" << "A'B\"C [x]";
        // An unknown name prints as nothing and the text around it stays, so a template may
        // mention a variable that a window does not set.
        QTest::newRow("unknown variable") << "[nosuch]!" << "" << "!";
        // Brackets that hold no valid expression, or are never closed, are ordinary text and stay
        // in the output.
        QTest::newRow("not an expression") << "[a b] [1+2" << "" << "[a b] [1+2";
        // The summary comes after the rows, so the current row is the last one.
        QTest::newRow("field of current row") << "[ds.\"name\"]" << "" << "碗 'b'";
        QTest::newRow("field angle form") << "[<ds.\"qty\">]" << "" << "3";
        QTest::newRow("unknown field") << "[ds.\"nosuch\"]|" << "" << "|";
        QTest::newRow("sum") << "[SUM(<ds.\"amount\">)]" << "" << "12.75";
        // The second argument names a band and leaves the result as it is: 2 + 3 = 5.
        QTest::newRow("sum with band argument") << "[SUM(<ds.\"qty\">,MasterData1)]" << "" << "5";
        QTest::newRow("sum formatted") << "[SUM(<ds.\"amount\">)]" << "0.00" << "12.75";
        // The count stays whole in spite of the 0.00 format, with the text behind it unchanged.
        QTest::newRow("count") << "[COUNT(<ds>)]行" << "0.00" << "2行";
        QTest::newRow("amount variable") << "[je]" << "#,##0.00" << "1,234,567.89";
        QTest::newRow("negative grouped") << "[neg]" << "#,##0.00" << "-1,234.50";
        // A # after the point prints a digit only when there is one to show, so 2.5 does not
        // become 2.50.
        QTest::newRow("optional decimals") << "[je2]" << "0.##" << "2.5";
        // A half is rounded away from zero: 2.5 gives 3, where rounding to the even digit would
        // give 2.
        QTest::newRow("no decimals rounds") << "[je2]" << "0" << "3";
        // With # before the point a zero whole part is left out. The row for zero further down is
        // the exception: with no decimals left either, one 0 is kept so that the field is not
        // blank.
        QTest::newRow("hash before point") << "[half]" << "#.00" << ".50";
        QTest::newRow("prefix and suffix") << "[je2]" << "￥0.00元" << "￥2.50元";
        // Rounding has to come before the grouping: 999999.999 becomes 1000000.00, which has one
        // digit more and needs a second separator.
        QTest::newRow("rounding carries into a new group") << "[big]" << "#,##0.00" << "1,000,000.00";
        // The sign is settled after rounding, or -0.001 would print as -0.00.
        QTest::newRow("rounded to zero has no sign") << "[tiny]" << "0.00" << "0.00";
        QTest::newRow("zero with optional decimals") << "[zero]" << "#.##" << "0";
        // The value is a string, so the number format passes it by and a code keeps its leading
        // zeros.
        QTest::newRow("text is not formatted") << "[code]" << "0.00" << "001234";
        QTest::newRow("page numbers") << "[PAGE#]/[TOTALPAGES#]" << "" << "1/1";
        // The line number stays at the last row's after the data band is done, 2 for two rows.
        QTest::newRow("line number after the rows") << "[LINE#]" << "" << "2";
    }
    void textExpressions()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        // The values come as decimal, floating point, integer and string on purpose of coverage:
        // the format has to work on each kind of number and leave the string alone.
        const QVariantMap vars{{"ghsName", QStringLiteral("A'B\"C [x]")},
                               {"je", QVariant::fromValue(Decimal::fromString("1234567.891"))},
                               {"neg", -1234.5},
                               {"je2", 2.5},
                               {"half", 0.5},
                               {"big", 999999.999},
                               {"tiny", -0.001},
                               {"zero", 0},
                               {"code", QStringLiteral("001234")}};
        QCOMPARE(evaluateOne(text, format, vars), expected);
    }

    void groupsAndColumns()
    {
        // Two columns of 95 mm; each group of rows opens with a header and
        // closes with a footer totalling its own rows.
        ReportTemplate t;
        // Two columns of 95 mm fill the 190 mm between the side margins of a sheet 210 mm wide, so
        // the second column starts at 10 + 95 = 105.
        t.page.columns = 2;
        t.page.columnWidth = 95;
        ReportBand &gh = t.addBand(ReportBandType::GroupHeader, 10);
        gh.condition = "[ds.\"grp\"]";
        // The count stands in the header, ahead of the rows it counts, so the engine must know the
        // extent of the group before it prints the first of them.
        gh.texts.append(ReportText{.text = "组 [ds.\"grp\"] 共 [COUNT(<ds>)] 行"});
        ReportBand &data = t.addBand(ReportBandType::MasterData, 50);
        data.dataset = "ds";
        data.texts.append(ReportText{.text = "[ds.\"n\"]"});
        ReportBand &gf = t.addBand(ReportBandType::GroupFooter, 10);
        gf.texts.append(ReportText{.text = "小计 [SUM(<ds.\"n\">)]"});
        ReportBand &pf = t.addBand(ReportBandType::PageFooter, 7);
        pf.texts.append(ReportText{.text = "第 [PAGE#] 页  共  [TOTALPAGES#]  页"});

        ResultSet rs;
        rs.columns = {"grp", "n"};
        // Rows 1 to 3 form the first group and add up to 6, rows 4 to 12 the second and add up to
        // 72. The second group runs over a column break and a page break, and its count and
        // subtotal must not start again there.
        for (int i = 1; i <= 12; ++i)
            rs.rows.append({i <= 3 ? "甲" : "乙", qlonglong(i)});
        Report r;
        r.setTemplate(t);
        r.setDataset("ds", rs);
        const PreparedReport p = r.prepare();

        // Texts come in printing order: both columns of a page are filled before its footer, so
        // the footer of page 1 stands between rows 9 and 10.
        QCOMPARE(p.texts(), QStringList({"组 甲 共 3 行", "1", "2", "3", "小计 6", "组 乙 共 9 行", "4", "5", "6",
                                         "7", "8", "9", "第 1 页  共  2  页", "10", "11", "12", "小计 72",
                                         "第 2 页  共  2  页"}));
        // 270 mm above the page footer: the first column holds the first
        // group, its footer, the next header and row 4; rows 5-9 fill the
        // second column at 95 mm; row 10 opens page 2.
        auto at = [&](int page, const QString &text) {
            // Finds a text by its exact wording. A text that is not on the page gives (-1, -1), a
            // place outside the paper, so the comparison fails with a readable position.
            for (const PreparedText &x : p.pages[page].texts)
                if (x.text == text)
                    return x.rect.topLeft();
            return QPointF(-1, -1);
        };
        QCOMPARE(at(0, "1"), QPointF(10, 20));
        QCOMPARE(at(0, "小计 6"), QPointF(10, 170));
        QCOMPARE(at(0, "组 乙 共 9 行"), QPointF(10, 180));
        // After the second header at 180 row 4 takes 190 to 240. Row 5 would end at 290, beyond
        // the page footer's top at 280, and so moves to the second column.
        QCOMPARE(at(0, "4"), QPointF(10, 190));
        QCOMPARE(at(0, "5"), QPointF(105, 10));
        // Five rows of 50 mm from 10 down end at 260, and a sixth would end at 310. That is why
        // row 10 has to open the next page.
        QCOMPARE(at(0, "9"), QPointF(105, 210));
        QCOMPARE(at(1, "10"), QPointF(10, 10));
        QCOMPARE(at(1, "小计 72"), QPointF(10, 160));
        QCOMPARE(at(0, "第 1 页  共  2  页"), QPointF(10, 280));
    }

    // A list's figures print whole: each figure column is widened to its widest
    // figure, heading and total, taking the room from the text columns; a row
    // holding a long name grows to show it whole.
    void listColumnsHoldTheirFigures()
    {
        // The figure columns ask for only 6 or 8 units against 120 for the name, far too little
        // for the figures below. The builder has to move room from the name to them.
        ListReportBuilder b;
        b.addColumn({.caption = "单据号", .field = "djh", .width = 8, .footer = ListColumn::Text, .footerText = "合计"})
            .addColumn({.caption = "商品名称", .field = "g_name", .width = 120})
            .addColumn({.caption = "数量", .field = "sl", .width = 6, .align = ReportHAlign::Right,
                        .footer = ListColumn::Sum})
            .addColumn({.caption = "结存金额", .field = "je", .width = 8, .align = ReportHAlign::Right,
                        .format = "#,##0.00", .footer = ListColumn::Sum, .group = "本期"})
            .addColumn({.caption = "金额", .field = "je2", .width = 8, .align = ReportHAlign::Right,
                        .format = "#,##0.00", .group = "本期"});
        ResultSet rs;
        rs.columns = {"djh", "g_name", "sl", "je", "je2"};
        const QString longName = QString(60, QChar(0x676F)); // wider than the page
        // The totals are wide as well: the quantities give 1196836 and the first amounts
        // 125,605,668.04. The last column has no total, so its width must come from its own widest
        // row, 1,002,001.44.
        rs.rows = {{"CJ261215010002", longName, qlonglong(1196811), 124408857.04, 1.0},
                   {"CJ261215010003", "杯子", qlonglong(25), 1196811.0, 1002001.44}};
        Report r;
        r.setTemplate(b.build());
        r.setDataset(b.dataset(), rs);
        const PreparedReport p = r.prepare();
        // The loop below adds up heading widths, so it depends on a single page: headings repeated
        // on a second page would be added again, while the group width is simply overwritten.
        QCOMPARE(p.pageCount(), 1);
        QStringList figures;
        double groupWidth = 0, amountWidths = 0, nameHeight = 0, rowHeight = 0;
        for (const PreparedText &t : p.pages[0].texts) {
            if (t.text == "本期")
                groupWidth = t.rect.width();
            if (t.text == "结存金额" || t.text == "金额")
                amountWidths += t.rect.width();
            if (t.text == longName)
                nameHeight = t.rect.height();
            if (t.text == "CJ261215010002")
                rowHeight = t.rect.height();
            // Texts that may break over lines, such as the long name, are passed over. What
            // remains must fit on one line with the padding on both sides.
            if (t.text.isEmpty() || !reportTextIsWord(t.text))
                continue;
            figures << t.text;
            QVERIFY2(t.rect.width() >= reportTextWidth(t.text, t.font) + 2 * kReportTextPadding,
                     qPrintable(t.text));
        }
        // These checks also prove that the loop met the figures. If they counted as breakable
        // text, the width check would pass without testing them.
        QVERIFY(figures.contains("125,605,668.04"));
        QVERIFY(figures.contains("1,002,001.44"));
        QVERIFY(figures.contains("CJ261215010002"));
        QVERIFY(figures.contains("1196836"));
        // The group heading lies over its two columns, so it must follow them when they are
        // widened.
        QCOMPARE(groupWidth, amountWidths);
        // The long name wraps onto further lines and its row grows with it.
        QVERIFY(nameHeight > 6);
        // The cells of one row share a height, so the short document number is as tall as the
        // wrapped name beside it.
        QCOMPARE(rowHeight, nameHeight);
    }

    void listBuilderMakesListReports()
    {
        ListReportBuilder b;
        // The columns ask for 10 + 60 + 30 + 30 + 20 = 150 units. These are shares and not
        // millimetres: the builder scales them to the width between the margins, as the last two
        // checks show.
        b.setTitle("[bTitle]")
            .setPaper(ReportOrientation::Landscape, 10)
            .addHeaderLine("统计日期：[date1] 至 [date2]", "打印时间：2024-02-01 09:30:00")
            .addColumn({.caption = "序号", .width = 10, .align = ReportHAlign::Center,
                        .footer = ListColumn::Text, .footerText = "合计", .rowNumber = true})
            .addColumn({.caption = "商品名称", .field = "g_name", .width = 60, .footer = ListColumn::Count})
            .addColumn({.caption = "数量", .field = "sl", .width = 30, .align = ReportHAlign::Right,
                        .footer = ListColumn::Sum, .group = "入库"})
            .addColumn({.caption = "金额", .field = "je", .width = 30, .align = ReportHAlign::Right,
                        .format = "0.00", .footer = ListColumn::Sum, .group = "入库"})
            .addColumn({.caption = "备注", .field = "nosuch", .width = 20, .footer = ListColumn::Dash})
            .addFooterLine("应付合计金额：" + b.sumOf("je"))
            .setPageFooter(kPageNumberFooter);
        const ReportTemplate t = b.build();
        QCOMPARE(t.page.pageWidth(), 297.0);

        Report r;
        r.setTemplate(t);
        r.setVariable("bTitle", kTitle);
        r.setVariable("date1", "2024-01-01");
        r.setVariable("date2", "2024-01-31");
        // The name must be the one the builder's data band reads. With another name the band would
        // find no rows.
        r.setDataset("frxDBDataset1", hundredRows());
        const PreparedReport p = r.prepare();
        QCOMPARE(p.pageCount(), 4);
        QCOMPARE(p.pages[0].width, 297.0);
        QCOMPARE(bandTexts(p.pages[0], ReportBandType::ReportTitle), QStringList({kTitle}));
        // The column headings are printed again on the last page, and the shared heading of the
        // two figure columns is printed once among them.
        QCOMPARE(bandTexts(p.pages[3], ReportBandType::ColumnHeader),
                 QStringList({"序号", "商品名称", "数量", "入库", "金额", "备注"}));
        // The same sum appears twice: the column total takes the column's 0.00 format and prints
        // 7575.00, while the one from sumOf in the footer line carries no format and prints 7575.
        // The dash stands for a total even though the column's field is not in the dataset.
        QCOMPARE(bandTexts(p.pages[3], ReportBandType::Summary),
                 QStringList({"合计", "100", "5050", "7575.00", "—", "应付合计金额：7575"}));
        QCOMPARE(bandTexts(p.pages[3], ReportBandType::PageFooter), QStringList({"第 4 页  共  4  页"}));
        // The columns fill the printable width, the group heading spans its two columns.
        double right = 0;
        QRectF group;
        for (const PreparedText &x : p.pages[0].texts) {
            if (x.band == ReportBandType::ColumnHeader)
                right = qMax(right, x.rect.right());
            if (x.text == "入库")
                group = x.rect;
        }
        // The last column ends at the right margin, 297 - 10 = 287.
        QCOMPARE(right, 287.0);
        // The printable width is 297 - 20 = 277, of which the two grouped columns hold 60 of 150
        // shares, or 110.8 mm.
        QCOMPARE(group.width(), 277.0 * 60 / 150);
    }

    void templateSavesAndLoadsTheSame_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("fixture") << test::sourceFile("tests/fixtures/list_report.fr3");
        QTest::newRow("purchase receipt") << test::sourceFile("resources/report/cgjh.fr3");
        // An empty source selects the template that the test puts together itself.
        QTest::newRow("built in code") << QString();
    }
    void templateSavesAndLoadsTheSame()
    {
        QFETCH(QString, source);
        test::TempProgramDir dir;
        ReportTemplate t;
        if (source.isEmpty()) {
            ListReportBuilder b;
            // The title holds the characters that XML reserves, so it comes back whole only if the
            // writer escapes them.
            b.setTitle("清单 <&> \"'").setPaper(ReportOrientation::Landscape, 12.5)
                .addColumn({.caption = "数量", .field = "sl", .width = 33.3, .format = "#,##0.###",
                            .footer = ListColumn::Sum})
                .setPageFooter(kPageNumberFooter);
            t = b.build();
            // The settings from here on are given uncommon values, fractions among them. An
            // attribute that is not written or not read would return as its default and make the
            // comparison fail.
            t.page.columns = 2;
            t.page.columnWidth = 95;
            ReportText &f = t.bands.last().texts.first();
            f.font = {.family = "微软雅黑", .pointSize = 10.5, .bold = true, .italic = true, .underline = true};
            f.frames = FrameLeft | FrameBottom;
            f.frameWidth = 0.35;
            f.wordWrap = false;
            f.vAlign = ReportVAlign::Bottom;
            // The line break and the spaces at both ends would be lost if the file left them to
            // the usual white space handling of XML.
            f.text = "  两行\n  文字  ";
            t.bands.first().condition = "[x]";
        } else {
            QString error;
            QVERIFY2(t.load(source, &error), qPrintable(error));
            // A template that loads without an error but with hardly any bands would still equal
            // its copy, so the number of bands is checked first.
            QVERIFY(t.bands.size() >= 4);
        }
        const QString path = dir.file("report/copy.fr3");
        QVERIFY(t.save(path));
        ReportTemplate back;
        QVERIFY(back.load(path));
        QVERIFY(back == t);
        // The comparison before this one covers the loaded values; this one shows that saving the
        // loaded template again gives the same text.
        QCOMPARE(back.toXml(), t.toXml());
    }

    void reportTableReadsAsOneList()
    {
        // Title and heads once, every row, the totals; no page footers. Each
        // distinct left edge is a column; one number stays a number.
        const QVector<QVector<QVariant>> rows = reportTable(listReport().prepare());
        // Title, company, the line with dates and note, and the headings make four rows; then come
        // 100 records, the totals and the record count: 4 + 100 + 2 = 106.
        QCOMPARE(rows.size(), 106);
        QCOMPARE(rows.at(0), QVector<QVariant>({kTitle}));
        QCOMPARE(rows.at(1), QVector<QVariant>({QStringLiteral("单位：") + kCompany}));
        QCOMPARE(rows.at(2), QVector<QVariant>({"统计日期：2024-01-01 至 2024-01-31", {}, QStringLiteral("备注：") + kNote}));
        // The third column exists only because the note above starts at a left edge of its own.
        // The headings and records have nothing there and keep an empty cell, so the quantities
        // stay under their heading.
        QCOMPARE(rows.at(3), QVector<QVariant>({"序号", "商品名称", {}, "数量", "金额"}));
        QCOMPARE(rows.at(4), QVector<QVariant>({qlonglong(1), "商品1 \"特价\" [1]", {}, qlonglong(1), 1.5}));
        QCOMPARE(rows.at(103), QVector<QVariant>({qlonglong(100), "商品100 \"特价\" [100]", {}, qlonglong(100), 150.0}));
        // The totals are printed with a format, as in 7,575.00, and still have to be read back as
        // numbers, separator and all. The record count in the next row has words around its number
        // and stays text.
        QCOMPARE(rows.at(104), QVector<QVariant>({"合计", {}, {}, 5050.0, 7575.0}));
        QCOMPARE(rows.at(105), QVector<QVariant>({"记录数：100"}));
    }

    void customFormatterFormatsNumbers()
    {
        Report r = listReport();
        // The formatter returns the format and the value side by side, so the result shows both
        // what it was given and where it was called.
        r.setFormatter([](const QVariant &v, const QString &format) {
            return QStringLiteral("%1|%2").arg(format, Decimal::fromVariant(v).toString(1));
        });
        const PreparedReport p = r.prepare();
        // Only the amount passes through the formatter. The quantity total has no display format
        // and prints 5050 as before, and so do the plain texts.
        QCOMPARE(bandTexts(p.pages[2], ReportBandType::Summary),
                 QStringList({"合计", "5050", "#,##0.00|7575.0", "记录数：100"}));
    }
    // A long name, contact, address or note in a title, page header or
    // summary field prints whole: the field grows by the lines it needs and
    // the fields and bands under it move down.
    void bandFieldsGrowForLongTexts_data()
    {
        QTest::addColumn<int>("band");
        // The band type travels through the data table as an int and is cast back in the test.
        QTest::newRow("title") << int(ReportBandType::ReportTitle);
        QTest::newRow("page header") << int(ReportBandType::PageHeader);
        QTest::newRow("summary") << int(ReportBandType::Summary);
    }
    void bandFieldsGrowForLongTexts()
    {
        QFETCH(int, band);
        ReportTemplate t;
        // The band is 12 mm high for two lines of fields of 6 mm: name and phone side by side, the
        // address under both of them. It holds the short forms exactly, so any growth has to push
        // something down.
        ReportBand &b = t.addBand(ReportBandType(band), 12, QStringLiteral("Band1"));
        ReportText name;
        name.name = QStringLiteral("Name");
        name.width = 60;
        name.height = 6;
        name.frames = FrameAll;
        name.text = QStringLiteral("供货商名称：[ghsName]");
        // A copy of the name field, so that height and frames agree. Only the name is too long for
        // its width; the phone number is there to show that its neighbour grows along.
        ReportText tele = name;
        tele.name = QStringLiteral("Tele");
        tele.x = 60;
        tele.text = QStringLiteral("联系电话：[ghsTele]");
        ReportText address = name;
        address.name = QStringLiteral("Address");
        address.y = 6;
        address.width = 120;
        address.text = QStringLiteral("联系地址：[ghsAddress]");
        b.texts << name << tele << address;
        ReportBand &data = t.addBand(ReportBandType::MasterData, 6, QStringLiteral("MasterData1"));
        data.dataset = QStringLiteral("ds");
        ReportText cell;
        cell.name = QStringLiteral("Cell1");
        cell.width = 60;
        cell.height = 6;
        cell.text = QStringLiteral("[ds.\"g_name\"]");
        data.texts << cell;
        Report r;
        r.setTemplate(t);
        const QString longName = QStringLiteral("杭州市西湖区文三路晨光文具用品批发有限公司第二分公司采购部华东大区总仓");
        r.setVariable(QStringLiteral("ghsName"), longName);
        r.setVariable(QStringLiteral("ghsTele"), QStringLiteral("0571-88886666"));
        r.setVariable(QStringLiteral("ghsAddress"),
                      QStringLiteral("浙江省杭州市西湖区文三路一百八十八号华星科技大厦东楼十二层一二零八室对面的仓库大门口左手边"));
        ResultSet rs;
        rs.columns = {"g_name"};
        rs.rows = {{QStringLiteral("铝合金支架")}};
        r.setDataset(QStringLiteral("ds"), rs);
        const PreparedPage page = r.prepare().pages.first();
        // Looks a field up by the words it starts with, since the rest is the value put in. A text
        // that was not printed gives an empty rectangle, which the checks below do not accept.
        const auto field = [&](const QString &start) {
            for (const PreparedText &p : page.texts)
                if (p.text.startsWith(start))
                    return p.rect;
            return QRectF();
        };
        const QRectF n = field(QStringLiteral("供货商名称：")), te = field(QStringLiteral("联系电话：")),
                     a = field(QStringLiteral("联系地址：")), row = field(QStringLiteral("铝合金支架"));
        // The fields set no font of their own, so the default one measures them correctly.
        const ReportFont font;
        const double room = n.width() - 2 * kReportTextPadding;
        // The fewest lines the text can take: its full width over the room inside the padding,
        // rounded up. Breaking between characters can only add to that, so the height is checked
        // as a lower limit.
        const int lines = int(std::ceil(reportTextWidth(QStringLiteral("供货商名称：") + longName, font) / room));
        // Makes sure the sample is long enough: a name that fitted on one line would let the
        // height check pass without any growth.
        QVERIFY2(lines >= 3, qPrintable(QString::number(lines)));
        QVERIFY2(n.height() >= lines * reportLineHeight(font), qPrintable(QString::number(n.height())));
        // Its row grows with it, the row under it moves down and grows too.
        QCOMPARE(te.top(), n.top());
        QCOMPARE(te.height(), n.height());
        QVERIFY2(a.top() >= n.bottom() - 1e-6, qPrintable(QStringLiteral("%1 %2").arg(a.top()).arg(n.bottom())));
        QVERIFY2(a.height() >= 2 * reportLineHeight(font), qPrintable(QString::number(a.height())));
        // The summary is printed after the rows, so there the record stands above the growing
        // fields. For the title and the page header it stands below and must have moved down.
        if (ReportBandType(band) != ReportBandType::Summary)
            QVERIFY2(row.top() >= a.bottom() - 1e-6, qPrintable(QStringLiteral("%1 %2").arg(row.top()).arg(a.bottom())));
        else
            QVERIFY(n.top() >= row.bottom() - 1e-6);
    }

    // A group's header never stays alone at a page's foot, and one asked to
    // (as the ledger detail templates do) heads its group again on a new page.
    void groupHeaderKeepsWithItsRows()
    {
        const ReportTemplate t = groupedTemplate(true, false);
        // A's header and 11 rows leave 7 mm on the first page: room for B's
        // header, not for its first row. B's 20 rows run over two pages.
        ResultSet rs;
        // Page 1: 7 + 11 * 6 = 73 of 80 mm are used, and the second header would fill the last 7
        // exactly. Page 2 takes that header and 12 rows, 79 mm, so the thirteenth row goes on to
        // page 3.
        rs.columns = {"party", "n"};
        for (int i = 1; i <= 11; ++i)
            rs.rows.append({QStringLiteral("甲"), QStringLiteral("甲%1").arg(i)});
        for (int i = 1; i <= 20; ++i)
            rs.rows.append({QStringLiteral("乙"), QStringLiteral("乙%1").arg(i)});
        Report r;
        r.setTemplate(t);
        r.setDataset(QStringLiteral("ds"), rs);
        const PreparedReport p = r.prepare();
        QCOMPARE(p.pageCount(), 3);
        QStringList firsts, lasts;
        for (const PreparedPage &page : p.pages) {
            firsts << page.texts.first().text;
            lasts << page.texts.last().text;
        }
        QCOMPARE(firsts, (QStringList{"客户：甲", "客户：乙", "客户：乙"}));
        QCOMPARE(lasts.first(), QStringLiteral("甲11"));
        // The header is repeated once on the page where the group goes on, and the rows continue
        // with the thirteenth without a loss or a repeat.
        QCOMPARE(bandTexts(p.pages.at(2), ReportBandType::GroupHeader), QStringList{"客户：乙"});
        QCOMPARE(bandTexts(p.pages.at(2), ReportBandType::MasterData).first(), QStringLiteral("乙13"));
    }

    // A group's subtotal never starts a page alone: the group's last row goes
    // over with it when only the row fits at the foot of a page.
    void groupFooterKeepsWithItsLastRow()
    {
        const ReportTemplate t = groupedTemplate(false, true);
        // 80 mm of page: the header and 12 rows leave 1 mm, room for neither
        // the subtotal nor a row; with 11 rows 7 mm stay, room for the subtotal.
        const auto prepared = [&](int rows) {
            ResultSet rs;
            rs.columns = {"party", "n"};
            for (int i = 1; i <= rows; ++i)
                rs.rows.append({QStringLiteral("甲"), qlonglong(i)});
            // A row of another party closes the first group, so its subtotal is printed at a
            // change of group and not only at the end of the data.
            rs.rows.append({QStringLiteral("乙"), qlonglong(100)});
            Report r;
            r.setTemplate(t);
            r.setDataset(QStringLiteral("ds"), rs);
            return r.prepare();
        };
        // Eleven rows are the last count whose subtotal still fits on the page, twelve the first
        // whose subtotal does not.
        for (int rows : {11, 12}) {
            const PreparedReport p = prepared(rows);
            for (const PreparedPage &page : p.pages) {
                const QStringList subtotals = bandTexts(page, ReportBandType::GroupFooter);
                if (subtotals.isEmpty())
                    continue;
                // Every subtotal on the page follows a row of its group on that page.
                QVERIFY2(!bandTexts(page, ReportBandType::MasterData).isEmpty(), qPrintable(subtotals.join('|')));
                // Rows on the page are not enough, as they could belong to the next group; the
                // subtotal must not be the first thing on the page either.
                QVERIFY2(page.texts.first().band != ReportBandType::GroupFooter, qPrintable(subtotals.join('|')));
            }
            QStringList all;
            for (const PreparedPage &page : p.pages)
                all << bandTexts(page, ReportBandType::GroupFooter);
            // The first group's subtotal is 66 for 11 rows and 78 for 12. A row carried over to
            // the next page must be counted once.
            QCOMPARE(all.first(), QStringLiteral("小计 %1").arg(rows * (rows + 1) / 2));
        }
        // Row 12 had room on page 1, 7 + 72 = 79 mm, but goes over to stand above its subtotal.
        QCOMPARE(bandTexts(prepared(12).pages.at(1), ReportBandType::MasterData).first(), QStringLiteral("12"));
    }

    // A column left blank in every row (the costs an operator may not see)
    // totals blank, not 0; an empty list totals 0. A total beyond the largest
    // single figure (about 9.2 trillion) still prints, exactly.
    void columnTotals_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("total");
        QTest::newRow("blank") << QVariantList{QVariant(), QVariant()} << "";
        // A blank beside a figure is left out of the sum; a single figure is enough for the total
        // to print.
        QTest::newRow("one figure") << QVariantList{QVariant(), 14.0} << "14.00";
        QTest::newRow("zeros") << QVariantList{0.0, 0.0} << "0.00";
        QTest::newRow("no rows") << QVariantList{} << "0.00";
        // The figures are made from text, because a double cannot hold this many digits and would
        // change the last decimals before the sum starts.
        const auto figure = [](const char *text) { return QVariant::fromValue(Decimal::fromString(QString::fromLatin1(text))); };
        // The exact sum is 27000000000000.304. Rounding happens once, at the end, and gives .30.
        QTest::newRow("past the largest figure")
            << QVariantList{figure("9000000000000.10"), figure("9000000000000.10"), figure("9000000000000.104")}
            << "27,000,000,000,000.30";
        // The two large figures alone end in .551614 and would print .55. Only with the -0.004
        // does the sum reach .555614 and print .56, so a small figure lost beside large ones is
        // noticed.
        QTest::newRow("negative past it")
            << QVariantList{figure("-9223372036854.775807"), figure("-9223372036854.775807"), figure("-0.004")}
            << "-18,446,744,073,709.56";
        // The first two figures together pass the limit and the third brings the sum back to
        // 9223372036854.775807. The running sum must not be cut off or wrap round on the way.
        QTest::newRow("back within it")
            << QVariantList{figure("9223372036854.775807"), figure("9223372036854.775807"), figure("-9223372036854.775807")}
            << "9,223,372,036,854.78";
    }
    void columnTotals()
    {
        QFETCH(QVariantList, values);
        QFETCH(QString, total);
        ReportTemplate t;
        ReportBand &data = t.addBand(ReportBandType::MasterData, 5);
        data.dataset = "ds";
        ReportBand &summary = t.addBand(ReportBandType::Summary, 5);
        ReportText f;
        f.text = QStringLiteral("[SUM(<ds.\"amount\">)]");
        f.displayFormat = QStringLiteral("#,##0.00");
        summary.texts.append(f);
        ResultSet rs;
        rs.columns = {"amount"};
        for (const QVariant &v : values)
            rs.rows.append({v});
        Report r;
        r.setTemplate(t);
        r.setDataset("ds", rs);
        // An empty dataset must still give a page with the summary on it, since last() may not be
        // called on an empty list.
        QCOMPARE(bandTexts(r.prepare().pages.last(), ReportBandType::Summary).value(0), total);
    }

    // A long code that does not fit its field takes a second line; a figure,
    // and a word a little too wide, keep one line (and shrink when painted).
    void longCodeWraps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wraps");
        // Width alone does not decide about wrapping: the figure in the next row is long too, but
        // split over two lines it could be misread as two numbers.
        QTest::newRow("code") << "HJ-ALU-BRACKET-2024-00000001X" << true;
        QTest::newRow("figure") << "12,345,678,901,234.00" << false;
        QTest::newRow("short code") << "300001" << false;
        QTest::newRow("a document number a little too wide") << "PD261218010002" << false;
    }
    void longCodeWraps()
    {
        QFETCH(QString, text);
        QFETCH(bool, wraps);
        ReportTemplate t;
        ReportBand &data = t.addBand(ReportBandType::MasterData, 6, QStringLiteral("MasterData1"));
        data.dataset = QStringLiteral("ds");
        ReportText c;
        c.name = QStringLiteral("Cell1");
        c.width = 25;
        c.height = 6;
        c.frames = FrameAll;
        c.text = QStringLiteral("[ds.\"code\"]");
        data.texts << c;
        ResultSet rs;
        rs.columns = {"code"};
        rs.rows = {{text}};
        Report r;
        r.setTemplate(t);
        r.setDataset(QStringLiteral("ds"), rs);
        const PreparedText cell = r.prepare().pages.first().texts.first();
        // The prepared text holds no added line breaks; a second line shows only in the height of
        // the cell.
        QCOMPARE(cell.text, text);
        // The field is 6 mm high, so anything clearly above that means the cell grew for another
        // line.
        QCOMPARE(cell.rect.height() > 6 + 1e-6, wraps);
    }
    // The quantity fields of the shipped templates show the quantity format
    // the window sets (the quantity decimals), rows and totals alike.
    void templateQuantitiesTakeTheQuantityFormat_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("cgjh") << "cgjh.fr3" << QStringList{"jh_sl"};
        QTest::newRow("cgjh2") << "cgjh2.fr3" << QStringList{"jh_sl"};
        QTest::newRow("cgth") << "cgth.fr3" << QStringList{"th_sl"};
        QTest::newRow("cgth2") << "cgth2.fr3" << QStringList{"th_sl"};
        QTest::newRow("spxs") << "spxs.fr3" << QStringList{"ls_sl"};
        QTest::newRow("xsth") << "xsth.fr3" << QStringList{"th_sl"};
        QTest::newRow("scrkd") << "scrkd.fr3" << QStringList{"sc_sl"};
        QTest::newRow("sctkd") << "sctkd.fr3" << QStringList{"sc_sl"};
        QTest::newRow("bmlyd") << "bmlyd.fr3" << QStringList{"ly_sl"};
        QTest::newRow("bmthd") << "bmthd.fr3" << QStringList{"ly_sl"};
        // The stock count sheet has three quantity fields, and each of them must follow the
        // format.
        QTest::newRow("kcpdd") << "kcpdd.fr3" << QStringList{"pd_sl", "kc_sl", "cysl"};
    }
    void templateQuantitiesTakeTheQuantityFormat()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, fields);
        Report r;
        QVERIFY2(r.loadFromFile(test::sourceFile("resources/report/" + file)), qPrintable(r.loadError()));
        ResultSet rs;
        rs.columns = fields;
        // Only the quantity fields are in the dataset, each with 40, so other columns of the
        // template cannot add a 40 to the counts below.
        rs.rows.append(QVector<QVariant>(fields.size(), qlonglong(40)));
        r.setDataset(QStringLiteral("frxDBDataset1"), rs);
        // Each field prints 40 twice, once in the record and once as the total of that one record.
        // Without a quantity format it stays a plain whole number.
        QCOMPARE(r.prepare().texts().count(QStringLiteral("40")), 2 * int(fields.size()));
        // The format is set on the loaded report and takes effect at the next prepare(), with no
        // need to load the template or set the rows again.
        r.setQuantityFormat(reportQuantityFormat(2));
        const QStringList texts = r.prepare().texts();
        QCOMPARE(texts.count(QStringLiteral("40.00")), 2 * int(fields.size()));
        // No plain 40 may be left, which would be a field that the quantity format does not reach.
        QCOMPARE(texts.count(QStringLiteral("40")), 0);
    }
    // The ledger detail templates head each page with the party whose rows
    // go on there.
    void ledgerDetailHeadsEachPage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QString>("heading");
        QTest::newRow("receivables") << "yskmxb.fr3" << "kh_name" << "客户名称：华联超市";
        QTest::newRow("payables") << "yfkmxb.fr3" << "ghs_name" << "供货商名称：宏达五金";
    }
    void ledgerDetailHeadsEachPage()
    {
        QFETCH(QString, file);
        QFETCH(QString, nameField);
        QFETCH(QString, heading);
        Report r;
        QVERIFY2(r.loadFromFile(test::sourceFile("resources/report/" + file)), qPrintable(r.loadError()));
        ResultSet rs;
        rs.columns = {"k_ghskh", nameField, "gl_djh", "k_rq", "k_yfje", "k_ljje"};
        // All 70 rows belong to one party, so only the first page opens a group. The headings on
        // the later pages can come only from the header being printed again. The name is the part
        // of the heading after the colon.
        for (int i = 1; i <= 70; ++i)
            rs.rows.append({QStringLiteral("100002"), heading.section(QStringLiteral("："), 1),
                            QStringLiteral("YS2503%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("2025-03-01"),
                            qlonglong(i), qlonglong(i)});
        r.setDataset(QStringLiteral("frxDBDataset1"), rs);
        const PreparedReport p = r.prepare();
        // Three pages or more, so that a page in the middle of the group is checked as well as the
        // first and the last.
        QVERIFY(p.pageCount() >= 3);
        for (const PreparedPage &page : p.pages) {
            const QStringList heads = bandTexts(page, ReportBandType::GroupHeader);
            QCOMPARE(heads.size(), 1);
            QVERIFY2(heads.first().contains(heading), qPrintable(heads.first()));
        }
    }
};




// This main creates a QCoreApplication only, so nothing the tests reach may create a widget. A
// test that needs one belongs in a program with QTEST_MAIN.
QTEST_GUILESS_MAIN(TstReport)
#include "tst_report.moc"
