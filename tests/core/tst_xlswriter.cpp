/*
 * Writes workbooks with writeXls and reads them back with XlsWorkbook::open, so a test passes when
 * both sides agree on what a cell shows. The reader gives text and takes the first row of a sheet
 * as captions; expected values are therefore strings, and row counts are one less than what the
 * sheet holds. Large tables check how rows go on in further sheets once the 65,536 rows of one are
 * used up. The reader's time limit is shared by all tests here, raised before the first and put
 * back after the last. Targets and sizes that cannot be written must end in a DbError.
 */
#include "core/Database.h"
#include "core/Decimal.h"
#include "core/files/xlsReader.h"
#include "core/files/xlsWire.h"
#include "core/files/xlsWriter.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

using namespace jxc;

namespace {

// Lets the tests write a row as a braced list of mixed types; each element becomes a QVariant that
// keeps its own type, which decides how the cell is written.
QVector<QVariant> row(std::initializer_list<QVariant> cells) { return QVector<QVariant>(cells); }

// A text of n characters mixing CJK and Latin so that it needs 16-bit characters.
QString mixedText(int i, int n)
{
    // The number goes first to keep texts apart, but a small n cuts into it too: mixedText(1111,
    // 6) gives 商品1111 without the dash. The loop adds seven characters at a time and may
    // overshoot, which the final left(n) trims.
    QString s = QStringLiteral("商品%1-").arg(i);
    while (s.size() < n)
        s += QStringLiteral("名称abc红蓝");
    return s.left(n);
}

} // namespace

class TstXlsWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The workbooks here run to 131,000 rows; reading them back is what is tested,
    // not how long the reading process takes on a busy machine.
    void initTestCase() { xlswire::setReader(QString(), 600000); }
    void cleanupTestCase() { xlswire::setReader(QString()); }

    void cellsReadBackAsShown_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("chinese text") << QVariant(QStringLiteral("红色 \"A\" 杯子")) << QStringLiteral("红色 \"A\" 杯子");
        QTest::newRow("latin text") << QVariant(QStringLiteral("Cup é")) << QStringLiteral("Cup é");
        // Text made of digits must stay text; turned into a number it would read back as 0.
        QTest::newRow("code keeps zeros") << QVariant(QStringLiteral("00000000")) << QStringLiteral("00000000");
        QTest::newRow("int") << QVariant(12) << QStringLiteral("12");
        QTest::newRow("negative longlong") << QVariant(qlonglong(-3)) << QStringLiteral("-3");
        QTest::newRow("big int") << QVariant(qlonglong(9876543210LL)) << QStringLiteral("9876543210");
        QTest::newRow("hundredths") << QVariant(12.5) << QStringLiteral("12.5");
        QTest::newRow("negative hundredths") << QVariant(-0.25) << QStringLiteral("-0.25");
        QTest::newRow("six decimals") << QVariant(1234.567891) << QStringLiteral("1234.567891");
        QTest::newRow("decimal") << QVariant::fromValue(Decimal::fromString("100.01")) << QStringLiteral("100.01");
        QTest::newRow("decimal whole") << QVariant::fromValue(Decimal(7)) << QStringLiteral("7");
        QTest::newRow("decimal millionth") << QVariant::fromValue(Decimal::fromString("-0.000001"))
                                           << QStringLiteral("-0.000001");
        QTest::newRow("date") << QVariant(QDate(2025, 2, 9)) << QStringLiteral("2025-02-09");
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2025, 2, 9), QTime(8, 30)))
                                       << QStringLiteral("2025-02-09 08:30:00");
        // A null value, a null string and an empty string cannot be told apart after reading: all
        // three come back as an empty text.
        QTest::newRow("null") << QVariant() << QString();
        QTest::newRow("null string") << QVariant(QString()) << QString();
        QTest::newRow("empty string") << QVariant(QStringLiteral("")) << QString();
    }
    void cellsReadBackAsShown()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        test::TempProgramDir dir;
        const QString path = dir.file("out.xls");
        // The value stands between two known cells, so one written with a wrong size or in a wrong
        // column also shows up in 备注 or the row count.
        writeXls(path, {{QStringLiteral("商品信息"),
                         {row({"商品编号", "值", "备注"}), row({"100001", value, "尾"})}}});
        const XlsWorkbook wb = XlsWorkbook::open(path);
        QCOMPARE(wb.sheetNames(), QStringList({"商品信息"}));
        QCOMPARE(wb.sheet(0).captions, QStringList({"商品编号", "值", "备注"}));
        QCOMPARE(wb.sheet(0).rows.size(), 1);
        QCOMPARE(wb.sheet(0).rows.at(0), QStringList({"100001", expected, "尾"}));
    }

    // A cell holds 32,767 UTF-16 units; a longer text is cut on a character boundary, so that
    // what is written is whole text (an emoji across the limit is left out).
    void longTextsAreCutOnACharacterBoundary_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString emoji = QStringLiteral("😀");
        QTest::newRow("at the limit") << QString(32767, 'a') << QString(32767, 'a');
        QTest::newRow("over the limit") << QString(40000, QChar(u'名')) << QString(32767, QChar(u'名'));
        // An emoji takes two UTF-16 units. After 32765 letters it ends exactly at 32767 and stays;
        // after 32766 it would end at 32768, so both halves go and 32766 units remain.
        QTest::newRow("emoji ending at the limit") << QString(32765, 'a') + emoji + "b" << QString(32765, 'a') + emoji;
        QTest::newRow("emoji across the limit") << QString(32766, 'a') + emoji + "b" << QString(32766, 'a');
    }
    void longTextsAreCutOnACharacterBoundary()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString cell = xlsCellText(text);
        QCOMPARE(cell, expected);
        // The emptiness test has to come first, since back() may not be called on an empty string.
        // A high surrogate at the end would be half a character.
        QVERIFY(!cell.isEmpty() && !cell.back().isHighSurrogate());
    }

    // Column formats go to the number and date cells of their column on every sheet; a date
    // format makes a number a date, a number format leaves the value as it is.
    void columnFormatsReachTheirCells()
    {
        test::TempProgramDir dir;
        const QString path = dir.file("formats.xls");
        // Three formats for four columns: the third meets text, which must stay as it is, and the
        // last column has none, yet its QDateTime still reads as date and time.
        XlsOutSheet sheet{QStringLiteral("S"), {row({"日期", "金额", "说明", "时间"})},
                          {QStringLiteral("yyyy-mm-dd"), QStringLiteral("\"￥\"#,##0.00"), QStringLiteral("0.00")}};
        // One row more than fits twice over the break: sheet one holds the captions and 65535
        // rows, sheet two the captions and the rows for i = 65535 and 65536.
        for (int i = 0; i < 65537; ++i)
            sheet.rows << row({45697 + i % 3, 1234.5, QStringLiteral("文字"), QDateTime(QDate(2025, 2, 9), QTime(23, 59, 59))});
        writeXls(path, {sheet});
        const XlsWorkbook wb = XlsWorkbook::open(path);
        QCOMPARE(wb.sheetCount(), 2);
        for (int s = 0; s < 2; ++s) {
            QCOMPARE(wb.sheet(s).captions, QStringList({"日期", "金额", "说明", "时间"}));
            QCOMPARE(wb.sheet(s).rows.first(), QStringList({"2025-02-09", "1234.5", "文字", "2025-02-09 23:59:59"}));
        }
        // The last row has i = 65536, and 65536 % 3 is 1, so its number is 45698, one day after
        // the 45697 that reads as 2025-02-09.
        QCOMPARE(wb.sheet(1).rows.last().first(), QStringLiteral("2025-02-10"));
    }

    // Thousands of strings, some far longer than one record, in both character widths:
    // the string table must run over CONTINUE records without losing a character.
    void bigStringTableReadsBack()
    {
        test::TempProgramDir dir;
        XlsOutSheet sheet{QStringLiteral("Strings"), {row({"编号", "文本"})}};
        for (int i = 0; i < 6000; ++i) {
            QString text;
            // The two long cases must be tested before the odd one: 1007 is odd as well, but has
            // to give 7001 characters of two bytes each, more than the 8224 bytes one record can
            // hold. The remaining even numbers give short Latin texts, so both widths alternate.
            if (i % 1000 == 7)
                text = mixedText(i, 7000 + i / 1000);                // 16-bit, spans two records
            else if (i % 1000 == 500)
                text = QString(12000 + i / 1000, QLatin1Char('x')) + QString::number(i); // 8-bit, spans two records
            else if (i % 2)
                text = mixedText(i, 5 + i % 37);
            else
                text = QStringLiteral("item %1").arg(i);
            sheet.rows << row({QStringLiteral("S%1").arg(i), text});
        }
        sheet.rows << row({"repeat", "item 0"}); // a repeated string shares its entry
        const QString path = dir.file("strings.xls");
        writeXls(path, {sheet});
        const XlsSheet back = XlsWorkbook::open(path).sheet(0);
        QCOMPARE(back.rows.size(), sheet.rows.size() - 1);
        // Starts at 1 because entry 0 is the caption row, which the reader keeps apart; written
        // row i is therefore read row i - 1.
        for (int i = 1; i < sheet.rows.size(); ++i)
            QCOMPARE(back.rows.at(i - 1), QStringList({sheet.rows[i][0].toString(), sheet.rows[i][1].toString()}));
    }

    void hundredThousandRowsGoOnInFurtherSheets()
    {
        test::TempProgramDir dir;
        XlsOutSheet sheet{QStringLiteral("明细"), {row({"序号", "商品名称", "数量"})}};
        const int n = 100000;
        sheet.rows.reserve(n + 1);
        for (int i = 0; i < n; ++i)
            sheet.rows << row({i, QStringLiteral("商品%1").arg(i % 500), Decimal::fromUnits(i * 2500LL)});
        const QString path = dir.file("big.xls");
        QElapsedTimer t;
        t.start();
        writeXls(path, {sheet});
        qInfo("wrote %d rows in %lld ms", n, t.elapsed());

        const XlsWorkbook wb = XlsWorkbook::open(path);
        QCOMPARE(wb.sheetNames(), QStringList({"明细", "明细2"}));
        // 65,536 rows per sheet less the repeated captions leave 65535 for data, so the second
        // sheet gets 100000 - 65535 = 34465.
        QCOMPARE(wb.sheet(0).rows.size(), 65535);
        QCOMPARE(wb.sheet(1).captions, QStringList({"序号", "商品名称", "数量"}));
        QCOMPARE(wb.sheet(1).rows.size(), n - 65535);
        // Runs on over both sheets without a reset, so a row lost, doubled or swapped at the break
        // is noticed. Its final value shows that the loops saw all n rows.
        int i = 0;
        for (int s = 0; s < 2; ++s)
            for (const QStringList &r : wb.sheet(s).rows) {
                QCOMPARE(r.at(0), QString::number(i));
                QCOMPARE(r.at(2), Decimal::fromUnits(i * 2500LL).toString());
                ++i;
            }
        QCOMPARE(i, n);
        QCOMPARE(wb.sheet(1).rows.last().at(1), QStringLiteral("商品%1").arg((n - 1) % 500));
    }

    // A sheet with two head rows (group captions over the column captions) repeats both on
    // every continuation sheet, and the rows go on without loss.
    void headRowsStartEveryContinuationSheet()
    {
        test::TempProgramDir dir;
        XlsOutSheet sheet{QStringLiteral("汇总"), {row({"入库", QVariant()}), row({"数量", "金额"})}};
        sheet.headRows = 2;
        sheet.spans << XlsOutSheet::Span{0, 0, 1};
        const int n = 70000;
        for (int i = 0; i < n; ++i)
            sheet.rows << row({i, i * 2});
        const QString path = dir.file("head.xls");
        writeXls(path, {sheet});
        const XlsWorkbook wb = XlsWorkbook::open(path);
        QCOMPARE(wb.sheetNames(), QStringList({"汇总", "汇总2"}));
        // Two head rows leave 65534 of 65536 for data. The reader takes only the first as
        // captions, so the second counts as a row: 1 + 65534 = 65535.
        QCOMPARE(wb.sheet(0).rows.size(), 65535);
        for (int s = 0; s < 2; ++s) {
            QCOMPARE(wb.sheet(s).captions, QStringList({"入库", ""}));
            QCOMPARE(wb.sheet(s).rows.first(), QStringList({"数量", "金额"}));
        }
        QCOMPARE(wb.sheet(0).rows.at(1).at(0), QStringLiteral("0"));
        // The second head row plus the remaining 70000 - 65534 = 4466 rows. The first of them
        // carries 65534, the number right after the last one on sheet one.
        QCOMPARE(wb.sheet(1).rows.size(), 1 + n - 65534);
        QCOMPARE(wb.sheet(1).rows.at(1).at(0), QString::number(65534));
        QCOMPARE(wb.sheet(1).rows.last().at(1), QString::number(2 * (n - 1)));
    }

    void sheetNamesAreMadeValid()
    {
        test::TempProgramDir dir;
        const QString longName = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三");
        const QString path = dir.file("names.xls");
        // Expected names in order: 33 characters are cut to 31; / and : become _; A_B_C differs
        // from a_b_c only in case, which counts as a clash and adds 2; an empty name takes its
        // position, Sheet4. 29 letters and an emoji fill 31 units exactly, so the repeated name
        // gives up the whole emoji to make room for its 2.
        writeXls(path, {{longName, {row({"a"})}},
                        {QStringLiteral("a/b:c"), {row({"b"})}},
                        {QStringLiteral("A/B:C"), {row({"c"})}},
                        {QString(), {}},
                        {QString(29, 'e') + QStringLiteral("😀"), {row({"d"})}},
                        {QString(29, 'e') + QStringLiteral("😀"), {row({"e"})}},
                        {QString(30, 'f') + QStringLiteral("😀"), {row({"f"})}}});
        // A name is cut to 31 UTF-16 units, an emoji across the limit left out whole.
        QCOMPARE(XlsWorkbook::open(path).sheetNames(),
                 QStringList({longName.left(31), "a_b_c", "A_B_C2", "Sheet4", QString(29, 'e') + QStringLiteral("😀"),
                              QString(29, 'e') + "2", QString(30, 'f')}));
    }

    void emptyWorkbookHasOneSheet()
    {
        test::TempProgramDir dir;
        const QString path = dir.file("empty.xls");
        // An empty list is accepted input: the writer adds a blank sheet by itself instead of
        // refusing.
        writeXls(path, {});
        const XlsWorkbook wb = XlsWorkbook::open(path);
        QCOMPARE(wb.sheetCount(), 1);
        QVERIFY(wb.sheet(0).rows.isEmpty());
    }

    void unwritableTargetsGiveClearErrors_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("name");
        QTest::newRow("missing folder") << QStringLiteral("nosuch/out.xls") << QStringLiteral("out.xls");
        QTest::newRow("a folder") << QStringLiteral("folder.xls") << QStringLiteral("folder.xls");
        QTest::newRow("empty path") << QString() << QString();
    }
    void unwritableTargetsGiveClearErrors()
    {
        QFETCH(QString, relative);
        QFETCH(QString, name);
        test::TempProgramDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder.xls"));
        // An empty path is passed on as it is, because dir.file would put the folder in front and
        // test another case.
        const QString path = relative.isEmpty() ? QString() : dir.file(relative);
        try {
            writeXls(path, {{QStringLiteral("S"), {row({"a"})}}});
            QFAIL("wrote to an unwritable target");
        } catch (const DbError &e) {
            // The message carries the bare file name: out.xls for nosuch/out.xls, and nothing
            // between the quotes for the empty path.
            QVERIFY2(e.message().startsWith(QStringLiteral("无法写入Excel文件“%1”：").arg(name)), qPrintable(e.message()));
        }
    }

    void tooWideSheetIsRefused()
    {
        test::TempProgramDir dir;
        // One column more than the 256 a sheet can hold. Besides the refusal, no file may be left
        // behind at the target.
        QVector<QVariant> wide(257, QVariant(1));
        QVERIFY_THROWS_EXCEPTION(DbError, writeXls(dir.file("wide.xls"), {{QStringLiteral("S"), {wide}}}));
        QVERIFY(!QFile::exists(dir.file("wide.xls")));
    }
};

QTEST_GUILESS_MAIN(TstXlsWriter)
#include "tst_xlswriter.moc"
