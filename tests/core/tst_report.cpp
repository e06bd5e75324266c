#include "core/Database.h"
#include "core/Decimal.h"
#include "core/QueryModel.h"
#include "core/appPaths.h"
#include "core/widgets/fileDialogs.h"
#include "core/report/report.h"
#include "core/report/reportBuilder.h"
#include "core/report/reportExport.h"
#include "core/report/reportPreview.h"
#include "core/report/reportRender.h"
#include "core/files/xlsReader.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace jxc;

namespace {

const QString kTitle = QStringLiteral("采购'单据'[清单] \"A\"");
const QString kCompany = QStringLiteral("晨光“文具”商行 O'Neil");
const QString kNote = QStringLiteral("[SUM(<frxDBDataset1.\"je\">)] 'x' [Note]");

// 100 rows: sl = i, je = 1.5 * i, so the totals are 5050 and 7575.
ResultSet hundredRows()
{
    ResultSet rs;
    rs.columns = {"g_name", "sl", "je"};
    for (int i = 1; i <= 100; ++i)
        rs.rows.append({QStringLiteral("商品%1 \"特价\" [%1]").arg(i), qlonglong(i), 1.5 * i});
    return rs;
}

Report listReport()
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
QStringList bandTexts(const PreparedPage &page, ReportBandType band)
{
    QStringList out;
    for (const PreparedText &t : page.texts)
        if (t.band == band)
            out << t.text;
    return out;
}

// A template with one text field in a summary band over a one-row dataset.
QString evaluateOne(const QString &text, const QString &format, const QVariantMap &vars = {})
{
    ReportTemplate t;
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
    return bandTexts(p.pages.last(), ReportBandType::Summary).value(0);
}

// Plain text of an RTF file: \uN? escapes decoded, control words dropped.
QString rtfToText(const QByteArray &rtf)
{
    QString out;
    const QString s = QString::fromLatin1(rtf);
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == '{' || c == '}' || c == '\n')
            continue;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (i + 1 < s.size() && QStringLiteral("\\{}").contains(s.at(i + 1))) {
            out += s.at(++i);
            continue;
        }
        static const QRegularExpression word(QStringLiteral(R"(\\([a-z]+)(-?\d+)?[ ?]?)"));
        const auto m = word.match(s, i, QRegularExpression::NormalMatch,
                                  QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch())
            continue;
        if (m.captured(1) == "u")
            out += QChar(ushort(m.captured(2).toInt()));
        else if (m.captured(1) == "par" || m.captured(1) == "line")
            out += '\n';
        i = int(m.capturedEnd()) - 1;
    }
    return out;
}

bool hasInk(const QImage &image, const QRect &area)
{
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

// Answers the save dialog with one file name and records what it was asked.
class AnswerSaveDialog : public FileDialogs {
public:
    explicit AnswerSaveDialog(const QString &answer) : m_answer(answer), m_before(FileDialogs::install(this)) {}
    ~AnswerSaveDialog() override { FileDialogs::install(m_before); }
    QString saveFileName(QWidget *, const QString &, const QString &fileName, const QString &filter) override
    {
        asked << fileName + " " + filter;
        return m_answer;
    }
    QString openFileName(QWidget *, const QString &, const QString &) override { return {}; }
    QStringList asked;

private:
    QString m_answer;
    FileDialogs *m_before;
};

} // namespace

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
        QCOMPARE(bandTexts(p.pages[2], ReportBandType::PageHeader),
                 QStringList({"统计日期：2024-01-01 至 2024-01-31", QStringLiteral("备注：") + kNote}));

        // Page footers: the page's own rows summed, and the page numbers.
        QCOMPARE(bandTexts(p.pages[0], ReportBandType::PageFooter),
                 QStringList({"本页金额：1,170.00", "第 1 页  共  3  页"}));
        QCOMPARE(bandTexts(p.pages[1], ReportBandType::PageFooter),
                 QStringList({"本页金额：3,690.00", "第 2 页  共  3  页"}));
        QCOMPARE(bandTexts(p.pages[2], ReportBandType::PageFooter),
                 QStringList({"本页金额：2,715.00", "第 3 页  共  3  页"}));

        // Footer sums over every row, on the last page only.
        QCOMPARE(bandTexts(p.pages[2], ReportBandType::Summary),
                 QStringList({"合计", "5050", "7,575.00", "记录数：100"}));
        QVERIFY(bandTexts(p.pages[1], ReportBandType::Summary).isEmpty());

        // Line numbers run on across pages; bands stay inside the margins.
        QCOMPARE(bandTexts(p.pages[1], ReportBandType::MasterData).value(0), QStringLiteral("40"));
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
        QTest::newRow("variable with quotes") << "供货商：[ghsName]" << "" << "供货商：A'B\"C [x]";
        QTest::newRow("variable named in any case") << "[GHSNAME]" << "" << "A'B\"C [x]";
        QTest::newRow("unknown variable") << "[nosuch]!" << "" << "!";
        QTest::newRow("not an expression") << "[a b] [1+2" << "" << "[a b] [1+2";
        QTest::newRow("field of current row") << "[ds.\"name\"]" << "" << "碗 'b'";
        QTest::newRow("field angle form") << "[<ds.\"qty\">]" << "" << "3";
        QTest::newRow("unknown field") << "[ds.\"nosuch\"]|" << "" << "|";
        QTest::newRow("sum") << "[SUM(<ds.\"amount\">)]" << "" << "12.75";
        QTest::newRow("sum with band argument") << "[SUM(<ds.\"qty\">,MasterData1)]" << "" << "5";
        QTest::newRow("sum formatted") << "[SUM(<ds.\"amount\">)]" << "0.00" << "12.75";
        QTest::newRow("count") << "[COUNT(<ds>)]行" << "0.00" << "2行";
        QTest::newRow("amount variable") << "[je]" << "#,##0.00" << "1,234,567.89";
        QTest::newRow("negative grouped") << "[neg]" << "#,##0.00" << "-1,234.50";
        QTest::newRow("optional decimals") << "[je2]" << "0.##" << "2.5";
        QTest::newRow("no decimals rounds") << "[je2]" << "0" << "3";
        QTest::newRow("hash before point") << "[half]" << "#.00" << ".50";
        QTest::newRow("prefix and suffix") << "[je2]" << "￥0.00元" << "￥2.50元";
        QTest::newRow("text is not formatted") << "[code]" << "0.00" << "001234";
        QTest::newRow("page numbers") << "[PAGE#]/[TOTALPAGES#]" << "" << "1/1";
        QTest::newRow("line number after the rows") << "[LINE#]" << "" << "2";
    }
    void textExpressions()
    {
        QFETCH(QString, text);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        const QVariantMap vars{{"ghsName", QStringLiteral("A'B\"C [x]")},
                               {"je", QVariant::fromValue(Decimal::fromString("1234567.891"))},
                               {"neg", -1234.5},
                               {"je2", 2.5},
                               {"half", 0.5},
                               {"code", QStringLiteral("001234")}};
        QCOMPARE(evaluateOne(text, format, vars), expected);
    }

    void groupsAndColumns()
    {
        // Two columns of 95 mm; each group of rows opens with a header and
        // closes with a footer totalling its own rows.
        ReportTemplate t;
        t.page.columns = 2;
        t.page.columnWidth = 95;
        ReportBand &gh = t.addBand(ReportBandType::GroupHeader, 10);
        gh.condition = "[ds.\"grp\"]";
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
        for (int i = 1; i <= 12; ++i)
            rs.rows.append({i <= 3 ? "甲" : "乙", qlonglong(i)});
        Report r;
        r.setTemplate(t);
        r.setDataset("ds", rs);
        const PreparedReport p = r.prepare();

        QCOMPARE(p.texts(), QStringList({"组 甲 共 3 行", "1", "2", "3", "小计 6", "组 乙 共 9 行", "4", "5", "6",
                                         "7", "8", "9", "第 1 页  共  2  页", "10", "11", "12", "小计 72",
                                         "第 2 页  共  2  页"}));
        // 270 mm above the page footer: the first column holds the first
        // group, its footer, the next header and row 4; rows 5-9 fill the
        // second column at 95 mm; row 10 opens page 2.
        auto at = [&](int page, const QString &text) {
            for (const PreparedText &x : p.pages[page].texts)
                if (x.text == text)
                    return x.rect.topLeft();
            return QPointF(-1, -1);
        };
        QCOMPARE(at(0, "1"), QPointF(10, 20));
        QCOMPARE(at(0, "小计 6"), QPointF(10, 170));
        QCOMPARE(at(0, "组 乙 共 9 行"), QPointF(10, 180));
        QCOMPARE(at(0, "4"), QPointF(10, 190));
        QCOMPARE(at(0, "5"), QPointF(105, 10));
        QCOMPARE(at(0, "9"), QPointF(105, 210));
        QCOMPARE(at(1, "10"), QPointF(10, 10));
        QCOMPARE(at(1, "小计 72"), QPointF(10, 160));
        QCOMPARE(at(0, "第 1 页  共  2  页"), QPointF(10, 280));
    }

    void listBuilderMakesListReports()
    {
        ListReportBuilder b;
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
        r.setDataset("frxDBDataset1", hundredRows());
        const PreparedReport p = r.prepare();
        QCOMPARE(p.pageCount(), 4);
        QCOMPARE(p.pages[0].width, 297.0);
        QCOMPARE(bandTexts(p.pages[0], ReportBandType::ReportTitle), QStringList({kTitle}));
        QCOMPARE(bandTexts(p.pages[3], ReportBandType::ColumnHeader),
                 QStringList({"序号", "商品名称", "数量", "入库", "金额", "备注"}));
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
        QCOMPARE(right, 287.0);
        QCOMPARE(group.width(), 277.0 * 60 / 150);
    }

    void missingTemplateSaysWhichFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << false << "打印模板文件不存在：%1";
        QTest::newRow("not xml") << QByteArray("PK\x03\x04") << true << "打印模板文件无法读取：%1（";
        QTest::newRow("bad value") << QByteArray("<report><page columns=\"0\"/></report>") << true
                                   << "打印模板文件无法读取：%1（纸张设置无效）";
    }
    void missingTemplateSaysWhichFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        QFETCH(QString, message);
        test::TempProgramDir dir;
        const QString path = dir.file("report/cgjh2.fr3");
        if (create) {
            QDir().mkpath(dir.file("report"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        Report r = listReport();
        QVERIFY(!r.loadFromFile(path));
        QCOMPARE(r.missingTemplate(), path);
        const PreparedReport p = r.prepare();
        QCOMPARE(p.pageCount(), 1);
        QVERIFY2(p.message.startsWith(message.arg(path)), qPrintable(p.message));
        QCOMPARE(p.texts(), QStringList({p.message}));

        ReportPreview preview(p);
        QVERIFY(!preview.messageLabel()->isHidden());
        QCOMPARE(preview.messageLabel()->text(), p.message);
        // A template that loads again clears the message.
        QVERIFY(r.loadFromFile(test::sourceFile("tests/fixtures/list_report.fr3")));
        QVERIFY(r.prepare().message.isEmpty());
        QVERIFY(ReportPreview(r.prepare()).messageLabel()->isHidden());
    }

    void templateSavesAndLoadsTheSame_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("fixture") << test::sourceFile("tests/fixtures/list_report.fr3");
        QTest::newRow("purchase receipt") << test::sourceFile("resources/report/cgjh.fr3");
        QTest::newRow("built in code") << QString();
    }
    void templateSavesAndLoadsTheSame()
    {
        QFETCH(QString, source);
        test::TempProgramDir dir;
        ReportTemplate t;
        if (source.isEmpty()) {
            ListReportBuilder b;
            b.setTitle("清单 <&> \"'").setPaper(ReportOrientation::Landscape, 12.5)
                .addColumn({.caption = "数量", .field = "sl", .width = 33.3, .format = "#,##0.###",
                            .footer = ListColumn::Sum})
                .setPageFooter(kPageNumberFooter);
            t = b.build();
            t.page.columns = 2;
            t.page.columnWidth = 95;
            ReportText &f = t.bands.last().texts.first();
            f.font = {.family = "微软雅黑", .pointSize = 10.5, .bold = true, .italic = true, .underline = true};
            f.frames = FrameLeft | FrameBottom;
            f.frameWidth = 0.35;
            f.wordWrap = false;
            f.vAlign = ReportVAlign::Bottom;
            f.text = "  两行\n  文字  ";
            t.bands.first().condition = "[x]";
        } else {
            QString error;
            QVERIFY2(t.load(source, &error), qPrintable(error));
            QVERIFY(t.bands.size() >= 4);
        }
        const QString path = dir.file("report/copy.fr3");
        QVERIFY(t.save(path));
        ReportTemplate back;
        QVERIFY(back.load(path));
        QVERIFY(back == t);
        QCOMPARE(back.toXml(), t.toXml());
    }

    void exportsEveryFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("pdf") << int(ReportPreview::Format::Pdf);
        QTest::newRow("jpeg") << int(ReportPreview::Format::Jpeg);
        QTest::newRow("html") << int(ReportPreview::Format::Html);
        QTest::newRow("rtf") << int(ReportPreview::Format::Rtf);
        QTest::newRow("xls") << int(ReportPreview::Format::Xls);
    }
    void exportsEveryFormat()
    {
        QFETCH(int, format);
        test::TempProgramDir dir;
        ReportPreview preview(listReport().prepare());
        const QStringList expected{kTitle, QStringLiteral("备注：") + kNote, QStringLiteral("商品100 \"特价\" [100]"),
                                   "7,575.00", "第 3 页  共  3  页"};
        QString error;
        switch (ReportPreview::Format(format)) {
        case ReportPreview::Format::Pdf: {
            const QString pdf = dir.file("清单.pdf");
            QVERIFY2(preview.exportTo(ReportPreview::Format::Pdf, pdf, &error), qPrintable(error));
            QProcess pp;
            pp.start("pdftoppm", {"-r", "20", "-png", pdf, dir.file("page")});
            QVERIFY(pp.waitForFinished(60000));
            QCOMPARE(pp.exitCode(), 0);
            const QStringList pages = QDir(dir.path()).entryList({"page*.png"}, QDir::Files, QDir::Name);
            QCOMPARE(pages.size(), 3);
            const QImage first(dir.file(pages.first()));
            QVERIFY(qAbs(first.width() - 165) <= 1 && qAbs(first.height() - 234) <= 1);   // A4 at 20 dpi
            QVERIFY(hasInk(first, first.rect()));
            if (const QString keep = qEnvironmentVariable("JXC_TEST_ARTIFACTS"); !keep.isEmpty()) {
                QDir().mkpath(keep);
                QFile::remove(keep + "/list.pdf");
                QFile::copy(pdf, keep + "/list.pdf");
            }
            break;
        }
        case ReportPreview::Format::Jpeg: {
            QStringList files;
            QVERIFY2(exportReportJpeg(preview.report(), dir.file("清单.jpg"), &files, &error), qPrintable(error));
            QCOMPARE(files, QStringList({dir.file("清单_1.jpg"), dir.file("清单_2.jpg"), dir.file("清单_3.jpg")}));
            for (const QString &f : files) {
                const QImage image(f);
                QCOMPARE(image.size(), QSize(1240, 1754));   // A4 at 150 dpi
                QVERIFY(hasInk(image, image.rect()));
            }
            // A one-page report is written to the chosen name itself.
            PreparedReport one = preview.report();
            one.pages.resize(1);
            QVERIFY(exportReportJpeg(one, dir.file("one.jpg"), &files));
            QCOMPARE(files, QStringList({dir.file("one.jpg")}));
            break;
        }
        case ReportPreview::Format::Html: {
            const QString html = dir.file("清单.html");
            QVERIFY2(preview.exportTo(ReportPreview::Format::Html, html, &error), qPrintable(error));
            QFile f(html);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            for (const QString &e : expected)
                QVERIFY2(text.contains(e.toHtmlEscaped()), qPrintable(e));
            QCOMPARE(text.count("class=\"page\""), 3);
            break;
        }
        case ReportPreview::Format::Rtf: {
            const QString rtf = dir.file("清单.rtf");
            QVERIFY2(preview.exportTo(ReportPreview::Format::Rtf, rtf, &error), qPrintable(error));
            QFile f(rtf);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QVERIFY(bytes.startsWith("{\\rtf1"));
            QCOMPARE(bytes.count("\\sect\\sectd"), 2);
            const QString text = rtfToText(bytes);
            for (const QString &e : expected)
                QVERIFY2(text.contains(e), qPrintable(e));
            break;
        }
        case ReportPreview::Format::Xls: {
            const QString xls = dir.file("清单.xls");
            QVERIFY2(preview.exportTo(ReportPreview::Format::Xls, xls, &error), qPrintable(error));
            const XlsWorkbook book = XlsWorkbook::open(xls);
            const XlsSheet &sheet = book.sheet(0);
            QCOMPARE(sheet.name, QStringLiteral("测试清单"));
            QCOMPARE(sheet.captions.value(0), kTitle);
            QCOMPARE(sheet.rows.size(), 105);
            QCOMPARE(sheet.rows.at(3).mid(0, 5), QStringList({"1", "商品1 \"特价\" [1]", "", "1", "1.5"}));
            QCOMPARE(sheet.rows.at(102).mid(0, 5), QStringList({"100", "商品100 \"特价\" [100]", "", "100", "150"}));
            QCOMPARE(sheet.rows.at(103).mid(0, 5), QStringList({"合计", "", "", "5050", "7575"}));
            break;
        }
        }
        // An unwritable place is an error, not a silent success.
        if (ReportPreview::Format(format) == ReportPreview::Format::Pdf)
            QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QVERIFY(!preview.exportTo(ReportPreview::Format(format), dir.file("no/such/folder/x.out"), &error));
        QVERIFY(!error.isEmpty());
    }

    void reportTableReadsAsOneList()
    {
        // Title and heads once, every row, the totals; no page footers. Each
        // distinct left edge is a column; one number stays a number.
        const QVector<QVector<QVariant>> rows = reportTable(listReport().prepare());
        QCOMPARE(rows.size(), 106);
        QCOMPARE(rows.at(0), QVector<QVariant>({kTitle}));
        QCOMPARE(rows.at(1), QVector<QVariant>({QStringLiteral("单位：") + kCompany}));
        QCOMPARE(rows.at(2), QVector<QVariant>({"统计日期：2024-01-01 至 2024-01-31", {}, QStringLiteral("备注：") + kNote}));
        QCOMPARE(rows.at(3), QVector<QVariant>({"序号", "商品名称", {}, "数量", "金额"}));
        QCOMPARE(rows.at(4), QVector<QVariant>({qlonglong(1), "商品1 \"特价\" [1]", {}, qlonglong(1), 1.5}));
        QCOMPARE(rows.at(103), QVector<QVariant>({qlonglong(100), "商品100 \"特价\" [100]", {}, qlonglong(100), 150.0}));
        QCOMPARE(rows.at(104), QVector<QVariant>({"合计", {}, {}, 5050.0, 7575.0}));
        QCOMPARE(rows.at(105), QVector<QVariant>({"记录数：100"}));
    }

    void previewTurnsPagesAndZooms()
    {
        ReportPreview preview(listReport().prepare());
        QCOMPARE(preview.pageText(), QStringLiteral("第 1 页 / 共 3 页"));
        preview.setPage(7);
        QCOMPARE(preview.page(), 2);
        QCOMPARE(preview.pageText(), QStringLiteral("第 3 页 / 共 3 页"));
        preview.setPage(-1);
        QCOMPARE(preview.page(), 0);
        preview.setZoom(0.5);
        QCOMPARE(preview.pageView()->pixmap().size(), QSize(397, 561));
        preview.setZoom(2);
        QCOMPARE(preview.pageView()->pixmap().size(), QSize(1587, 2245));
    }

    void exportButtonAsksForTheFile()
    {
        test::TempProgramDir dir;
        test::ScriptedMsgBox boxes;
        ReportPreview preview(listReport().prepare());
        {
            // No extension typed: the format's own is added.
            AnswerSaveDialog dialog(dir.file("导出"));
            preview.exportClick(ReportPreview::Format::Xls);
            QCOMPARE(dialog.asked, QStringList({"测试清单.xls Excel 表格 (*.xls)"}));
            QVERIFY(QFile::exists(dir.file("导出.xls")));
        }
        {
            AnswerSaveDialog cancelled{QString()};
            preview.exportClick(ReportPreview::Format::Pdf);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"导出.xls"}));
        }
        QVERIFY(boxes.shown().empty());
        {
            // A failed write is shown as an error.
            AnswerSaveDialog dialog(dir.file("no/such/folder/x.html"));
            preview.exportClick(ReportPreview::Format::Html);
            QCOMPARE(boxes.errors().size(), 1);
            QVERIFY2(boxes.errors().first().contains("x.html"), qPrintable(boxes.errors().first()));
        }
    }

    void customFormatterFormatsNumbers()
    {
        Report r = listReport();
        r.setFormatter([](const QVariant &v, const QString &format) {
            return QStringLiteral("%1|%2").arg(format, Decimal::fromVariant(v).toString(1));
        });
        const PreparedReport p = r.prepare();
        QCOMPARE(bandTexts(p.pages[2], ReportBandType::Summary),
                 QStringList({"合计", "5050", "#,##0.00|7575.0", "记录数：100"}));
    }

    void printsEveryPage()
    {
        test::TempProgramDir dir;
        const PreparedReport p = listReport().prepare();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.file("printed.pdf"));
        QVERIFY(printReport(p, printer));
        QProcess info;
        info.start("pdfinfo", {dir.file("printed.pdf")});
        QVERIFY(info.waitForFinished(60000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(out.contains(QRegularExpression("Pages:\\s+3\\b")), qPrintable(out));
        QVERIFY2(out.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts")), qPrintable(out));
    }

    void purchaseReceiptTemplatePreviews()
    {
        test::TempProgramDir dir;
        Report r;
        QVERIFY2(r.loadFromFile(Report::templatePath("cgjh.fr3")), qPrintable(r.loadError()));
        r.setVariable("comName", "晨光文具商行");
        r.setVariable("comTele", "0571-88886666");
        r.setVariable("comAddress", "杭州市西湖区文三路 88 号");
        r.setVariable("jhDate", "2024-03-15");
        r.setVariable("Note", "月底前付清 'A' [急]");
        r.setVariable("yf", "壹仟贰佰叁拾肆元伍角");
        r.setVariable("sf", "壹仟元整");
        r.setVariable("ghsName", "宁波美华纸品有限公司");
        r.setVariable("ghsLxr", "王经理");
        r.setVariable("ghsTele", "13800138000");
        r.setVariable("ghsAddress", "宁波市鄞州区工业园 6 号");
        // The print data as a window hands it over: its query model.
        Database db;
        db.openMemory();
        db.execScript("CREATE TABLE lines(id INTEGER PRIMARY KEY, gl_djh TEXT, g_sn TEXT, g_name TEXT, dw_name TEXT,"
                      " gg_name TEXT, jh_dj NUMERIC(19,6), jh_sl NUMERIC(19,6), jh_zje NUMERIC(19,6), t_ph TEXT,"
                      " a_name TEXT)");
        const QList<QVariantList> lines{{"100001", "A4 复印纸", "箱", "70g 500张×5包", 120, 5, 600},
                                        {"100002", "中性笔", "盒", "0.5mm 黑色", 18.5, 20, 370},
                                        {"100003", "文件夹", "个", "A4 蓝色", 3.2, 50, 160},
                                        {"100004", "订书机", "台", "12号", 25, 4, 100},
                                        {"100005", "便利贴", "本", "76×76", 0.45, 10, 4.5}};
        for (const QVariantList &l : lines)
            db.exec("INSERT INTO lines(gl_djh, g_sn, g_name, dw_name, gg_name, jh_dj, jh_sl, jh_zje, t_ph, a_name)"
                    " VALUES('CJ240315010001', ?, ?, ?, ?, ?, ?, ?, '', '张会计')", Params(l));
        QueryModel Q_GoodsPrin;
        Q_GoodsPrin.setQuerySql("SELECT * FROM lines ORDER BY id");
        Q_GoodsPrin.open(db);
        r.setDataset("frxDBDataset1", Q_GoodsPrin);
        Q_GoodsPrin.close();
        const PreparedReport p = r.prepare();
        QCOMPARE(p.pageCount(), 1);
        const QStringList texts = p.texts();
        for (const char *e : {"晨光文具商行", "采购入库单", "单号：CJ240315010001", "开单日期：2024-03-15",
                                 "供货商名称：宁波美华纸品有限公司", "A4 复印纸", "18.50", "1,234.50", "89",
                                 "备注：月底前付清 'A' [急]", "应付金额：壹仟贰佰叁拾肆元伍角", "张会计",
                                 "第 1 页  共  1  页"})
            QVERIFY2(texts.contains(QString::fromUtf8(e)), e);

        ReportPreview preview(p);
        preview.resize(900, 1200);
        preview.setZoom(1.0);
        QCOMPARE(preview.pageText(), QStringLiteral("第 1 页 / 共 1 页"));
        const QImage shot = preview.grab().toImage();
        const QImage page = preview.pageView()->pixmap().toImage();
        QCOMPARE(page.size(), QSize(794, 1123));   // A4 at 96 dpi
        // Ink where the title and the line table stand, none in the margin.
        QVERIFY(hasInk(page, QRect(300, 75, 200, 30)));
        QVERIFY(hasInk(page, QRect(40, 200, 700, 100)));
        QVERIFY(!hasInk(page, QRect(0, 0, 30, 1123)));
        const QString keep = qEnvironmentVariable("JXC_TEST_ARTIFACTS");
        if (!keep.isEmpty()) {
            QDir().mkpath(keep);
            shot.save(keep + "/cgjh_preview.png");
            page.save(keep + "/cgjh_page.png");
        }
    }
};

QTEST_MAIN(TstReport)
#include "tst_report.moc"
