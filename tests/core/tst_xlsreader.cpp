/*
 * Checks that XlsWorkbook::open turns an .xls file into sheets of text and, given a bad file or a
 * failing reader, throws a DbError whose message names the file. Books come from a fixture, from
 * writeXls, or from written bytes that a helper then patches. The reading runs in a separate
 * process chosen through xlswire::setReader; that choice outlives a single test, so tests that
 * replace it hold a ReaderGuard. Each _data slot fills a table, and the slot of the same name runs
 * once per row of it, fetching the columns by name.
 */
#include "core/Database.h"
#include "core/files/xlsReader.h"
#include "core/files/xlsWire.h"
#include "core/files/xlsWriter.h"
#include "tests/support/formulaBook.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace jxc;

Q_DECLARE_METATYPE(jxc::test::FormulaCell)

namespace {

const QString kPrefix = QStringLiteral("无法读取Excel文件“book.xls”：");

// A workbook written by the program's own writer: captions and `rows` rows.
QByteArray smallWorkbook(const QString &folder, int rows)
{
    // The inner list is the caption row, so rows = 3 gives a sheet of 4 rows and 2 columns: the
    // captions, then 1/商品0, 2/商品1 and 3/商品2.
    XlsOutSheet sheet{QStringLiteral("Sheet1"), {{QStringLiteral("编号"), QStringLiteral("名称")}}};
    for (int r = 0; r < rows; ++r)
        sheet.rows << QVector<QVariant>{r + 1, QStringLiteral("商品%1").arg(r)};
    const QString path = folder + QStringLiteral("/seed.xls");
    writeXls(path, {sheet});
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sheet's DIMENSIONS record (rows past the last, columns past the last) set to other sizes.
QByteArray withDimensions(QByteArray book, quint32 rows, quint16 cols)
{
    // The four bytes are the record's header, low byte first: type 0x0200, body length 0x000E.
    // Only the first match is changed, which is enough for the one-sheet book of smallWorkbook.
    const int at = int(book.indexOf(QByteArray::fromHex("00020e00")));
    if (at < 0)
        return QByteArray();
    const int body = at + 4;
    // Both sizes are stored low byte first, the rows at offset 4 of the body and the columns at
    // offset 10: 70000 rows (0x00011170) become 70 11 01 00, and 300 columns (0x012C) become 2C
    // 01. Overwriting in place keeps the file's length and so its other offsets.
    for (int i = 0; i < 4; ++i)
        book[body + 4 + i] = char((rows >> (8 * i)) & 0xFF);
    book[body + 10] = char(cols & 0xFF);
    book[body + 11] = char(cols >> 8);
    return book;
}

bool writeFile(const QString &path, const QByteArray &data, bool executable = false)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return false;
    // Closing writes out the buffer and lets go of the file first; some systems refuse to run a
    // program that is still open for writing.
    f.close();
    return !executable || f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Puts the default reading process back when a test that replaced it ends.
struct ReaderGuard {
    // Runs on the early return of a failed QVERIFY too, so no later test inherits a fake reader.
    // Declared after the QTemporaryDir, the guard acts before the folder with the script is
    // removed.
    ~ReaderGuard() { xlswire::setReader(QString()); }
};

} // namespace

class TstXlsReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsSheetsAsText()
    {
        const XlsWorkbook wb = XlsWorkbook::open(test::sourceFile("tests/fixtures/sample.xls"));
        QCOMPARE(wb.sheetNames(), QStringList({"商品信息", "Sheet2"}));
        const XlsSheet &s = wb.sheet(0);
        QCOMPARE(s.captions, QStringList({"商品编号", "商品名称", "单价", "数量", "备注"}));
        QCOMPARE(s.rows.size(), 2);
        QCOMPARE(s.rows[0], QStringList({"100001", "红色 \"A\" 杯子", "12.5", "3", ""}));
        QCOMPARE(s.rows[1], QStringList({"100002", "蓝杯", "100", "0.25", "备注一"}));
        // Blanks around the wanted caption are ignored: 数量 is the fourth caption, index 3. An
        // unknown caption gives -1, whereas an unknown sheet name or index throws.
        QCOMPARE(s.column(" 数量 "), 3);
        QCOMPARE(s.column("没有"), -1);
        QCOMPARE(wb.sheet("sheet2").captions, QStringList({"x"}));
        QVERIFY_THROWS_EXCEPTION(DbError, wb.sheet("nosuch"));
        QVERIFY_THROWS_EXCEPTION(DbError, wb.sheet(5));
    }

    // A formula's cell reads as the result the workbook keeps with it; an error
    // value is an unreadable cell, not an empty one. A typed truth or error value
    // reads as the sheet shows it, marked, never as the number 1 or 0, and a
    // formula kept without a result is marked too. Each marked cell is refused
    // where a figure, a code or a name is read; where a text may be empty, a
    // formula without a result is empty and a truth value the word it shows.
    void formulaCellsReadAsTheirResults_data()
    {
        QTest::addColumn<test::FormulaCell>("cell");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("refusals"); // as a figure, a needed text, a text
        using C = test::FormulaCell;
        const QStringList none{"", "", ""};
        const QStringList noResult{"的公式没有可读取的结果", "的公式没有可读取的结果", ""};
        const QStringList unreadable{"的公式没有可读取的结果", "的公式没有可读取的结果", "的公式没有可读取的结果"};
        // Row 1, column 2 count from 0 with the captions as row 0, so each tested cell is the 单价
        // of the first data row.
        QTest::newRow("whole number") << C{1, 2, 5.0} << "5" << int(XlsCell::Plain) << none;
        QTest::newRow("fraction") << C{1, 2, 0.8} << "0.8" << int(XlsCell::Plain) << none;
        QTest::newRow("text") << C{1, 2, QStringLiteral("红色A杯")} << "红色A杯" << int(XlsCell::Plain) << none;
        // An empty text is a real result: plain and refused nowhere, unlike "no result" below,
        // which reads as the same empty text but is marked.
        QTest::newRow("empty text") << C{1, 2, QString()} << "" << int(XlsCell::Plain) << none;
        QTest::newRow("error value") << C{1, 2, QVariant()} << "" << int(XlsCell::Unreadable) << unreadable;
        QTest::newRow("truth value result")
            << C{1, 2, true} << "TRUE" << int(XlsCell::Truth) << QStringList{"不是数字", "是逻辑值（TRUE）", ""};
        QTest::newRow("no result") << C{1, 2, 6.0, C::NoResult} << "" << int(XlsCell::NoResult) << noResult;
        QTest::newRow("typed TRUE")
            << C{1, 2, true, C::Typed} << "TRUE" << int(XlsCell::Truth) << QStringList{"不是数字", "是逻辑值（TRUE）", ""};
        QTest::newRow("typed FALSE")
            << C{1, 2, false, C::Typed} << "FALSE" << int(XlsCell::Truth) << QStringList{"不是数字", "是逻辑值（FALSE）", ""};
        const QString div0 = QStringLiteral("是错误值（#DIV/0!）");
        QTest::newRow("typed #DIV/0!")
            << C{1, 2, QVariant(), C::Typed} << "#DIV/0!" << int(XlsCell::Error) << QStringList{div0, div0, div0};
        const QString na = QStringLiteral("是错误值（#N/A）");
        // For a typed error the number is the code kept in the file: 0x2A shows as #N/A and 0x0F
        // as #VALUE!, while an empty QVariant gives #DIV/0!.
        QTest::newRow("typed #N/A") << C{1, 2, 0x2A, C::Typed} << "#N/A" << int(XlsCell::Error) << QStringList{na, na, na};
        QTest::newRow("typed #VALUE!") << C{1, 2, 0x0F, C::Typed} << "#VALUE!" << int(XlsCell::Error)
                                       << QStringList(3, QStringLiteral("是错误值（#VALUE!）"));
    }
    void formulaCellsReadAsTheirResults()
    {
        QFETCH(test::FormulaCell, cell);
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QStringList, refusals);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("book.xls");
        writeXls(path, {XlsOutSheet{"book", {{"编号", "名称", "单价"}, {"100001", "杯", "=F2*2"}, {"100002", "碗", 3}}}});
        // Works on the finished file: the tested cell goes where =F2*2 was written, and a second
        // formula turns 碗 into 瓷碗, so the following row shows whether reading goes on correctly
        // after the tested cell.
        QVERIFY(test::putFormulas(path, {cell, {2, 1, QVariant(QStringLiteral("瓷碗"))}}));
        // Kept as a value, because the workbook it comes from is a temporary that ends with this
        // statement.
        const XlsSheet s = XlsWorkbook::open(path).sheet(0);
        QCOMPARE(s.rows.at(0), (QStringList{"100001", "杯", text}));
        QCOMPARE(s.rows.at(1), (QStringList{"100002", "瓷碗", "3"}));
        QCOMPARE(int(s.cell(0, 2)), kind);
        QCOMPARE((QStringList{s.refusal(0, 2, XlsCellUse::Figure), s.refusal(0, 2, XlsCellUse::NeededText),
                              s.refusal(0, 2, XlsCellUse::Text)}),
                 refusals);
        QCOMPARE(s.cell(0, 1), XlsCell::Plain);
        QCOMPARE(s.cell(1, 2), XlsCell::Plain);
        QCOMPARE(s.refusal(1, 2, XlsCellUse::Figure), QString());
    }

    // Numbers read as digits, never in exponent form.
    void numbersReadAsDigits_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 12.0 << "12";
        QTest::newRow("fifteen digits") << 123456789012.345 << "123456789012.345";
        QTest::newRow("too large to keep") << 1e15 << "1000000000000000";
        QTest::newRow("negative and large") << -2.5e20 << "-250000000000000000000";
        // General number formatting would switch to an exponent here; the digits must be written
        // out instead, eight decimals for 1.5e-7.
        QTest::newRow("small") << 1.5e-7 << "0.00000015";
    }
    void numbersReadAsDigits()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("book.xls");
        writeXls(path, {XlsOutSheet{"book", {{"数量"}, {number}}}});
        QCOMPARE(XlsWorkbook::open(path).sheet(0).rows.at(0).at(0), text);
    }

    void importSheetIsNamedLikeTheFileElseFirst()
    {
        QTemporaryDir tmp;
        // The copy's base name equals the name of its second sheet, so that sheet wins over the
        // first. The name sample matches no sheet, which leaves the first one, 商品信息.
        const QString copy = tmp.filePath("Sheet2.xls");
        QVERIFY(QFile::copy(test::sourceFile("tests/fixtures/sample.xls"), copy));
        QCOMPARE(XlsWorkbook::open(copy).importSheet().name, QStringLiteral("Sheet2"));
        QCOMPARE(XlsWorkbook::open(test::sourceFile("tests/fixtures/sample.xls")).importSheet().name,
                 QStringLiteral("商品信息"));
    }

    void badFilesGiveClearErrors_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Tells the missing file from the empty one, since both rows have the same content.
        QTest::addColumn<bool>("create");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("text") << QByteArray("商品编号,商品名称\n1,2\n") << true;
        // The signature is right, but with 100 zero bytes after it the file has 108 bytes, less
        // than the 512-byte header of a compound file. Checking the signature alone would let it
        // through.
        QTest::newRow("truncated") << QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(100, '\0') << true;
        QTest::newRow("a newer workbook named .xls")
            << QByteArray::fromHex("504b030414000600080000002100") + QByteArray("[Content_Types].xml") << true;
    }
    void badFilesGiveClearErrors()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("bad.xls");
        if (create) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        try {
            XlsWorkbook::open(path);
            QFAIL("opened a bad workbook");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains("bad.xls"), qPrintable(e.message()));
        }
    }

    void unreadableFilesGiveClearErrors_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("no read permission") << QStringLiteral("locked");
    }
    void unreadableFilesGiveClearErrors()
    {
        QFETCH(QString, kind);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("locked.xls");
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else {
            QVERIFY(QFile::copy(test::sourceFile("tests/fixtures/sample.xls"), path));
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            // A user such as root can read the file whatever its permissions, so the case is tried
            // out first and skipped there instead of failing.
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("this user reads files without read permission");
        }
        try {
            XlsWorkbook::open(path);
            QFAIL("opened an unreadable workbook");
        } catch (const DbError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("无法读取Excel文件“locked.xls”：")), qPrintable(e.message()));
            QVERIFY2(e.message().size() > QStringLiteral("无法读取Excel文件“locked.xls”：").size(), qPrintable(e.message()));
        }
    }

    // Whatever the reading process does (crash, stall, say nonsense, claim
    // absurd sizes), opening ends with the plain message and the program goes on.
    void readerFailuresBecomeAPlainMessage_data()
    {
        // Each script takes the place of the reading process. The doubled backslashes leave the
        // octal escapes for the shell's printf to turn into bytes. A timeoutMs above 0 also makes
        // the test expect the timeout message.
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("timeoutMs");
        // Starts each reply that is meant to get past the first check. The numbers after it are
        // 32-bit, low byte first: an error code, then the sheet count.
        const QByteArray magic = "printf 'JXCXLS2\\n'; ";
        QTest::newRow("crashes") << QByteArray("kill -SEGV $$\n") << 0;
        QTest::newRow("runs out of memory") << QByteArray("kill -KILL $$\n") << 0;
        // With exec, sleep takes over the shell's own process, so ending that process leaves no
        // sleeping child that holds the output open.
        QTest::newRow("stalls") << QByteArray("exec sleep 60\n") << 300;
        QTest::newRow("stalls after a good start") << magic + "printf '\\000\\000\\000\\000'; exec sleep 60\n" << 300;
        // The bytes are a complete reply with error code 0 and no sheets, so what marks the
        // failure is the exit status 1.
        QTest::newRow("fails after output") << magic + "printf '\\000\\000\\000\\000\\000\\000\\000\\000'; exit 1\n" << 0;
        QTest::newRow("says nothing") << QByteArray("exit 0\n") << 0;
        QTest::newRow("says junk") << QByteArray("printf 'no workbook here'\n") << 0;
        QTest::newRow("absurd sheet count") << magic + "printf '\\000\\000\\000\\000\\377\\377\\377\\377'\n" << 0;
        // After code 0 and one sheet comes the length 0x7FFFFF00 with just two bytes behind it, so
        // a length has to be compared with what was received before it is used.
        QTest::newRow("absurd text length")
            << magic + "printf '\\000\\000\\000\\000\\001\\000\\000\\000\\000\\377\\377\\177AB'\n" << 0;
        // An empty sheet name, then \160\021\001\000, which is 0x00011170 or 70000 rows, past the
        // 65,536 a sheet can hold.
        QTest::newRow("rows over the bound")
            << magic + "printf '\\000\\000\\000\\000\\001\\000\\000\\000\\000\\000\\000\\000\\160\\021\\001\\000\\001\\000\\000\\000'\n"
            << 0;
        QTest::newRow("cells cut short")
            << magic + "printf '\\000\\000\\000\\000\\001\\000\\000\\000\\000\\000\\000\\000\\002\\000\\000\\000\\001\\000\\000\\000'\n"
            << 0;
        QTest::newRow("bytes after the workbook")
            << magic + "printf '\\000\\000\\000\\000\\000\\000\\000\\000X'\n" << 0;
        QTest::newRow("unknown error code") << magic + "printf '\\377\\377\\000\\000'\n" << 0;
        // Ten numbers: code 0, 1 sheet, name length 0, 1 row, 1 column, cell text length 0, 1
        // marked cell, its row 0 and column 0, and its kind, octal 011 or 9.
        QTest::newRow("a marked cell of a kind not known")
            << magic + "printf '\\000\\000\\000\\000\\001\\000\\000\\000\\000\\000\\000\\000\\001\\000\\000\\000"
                       "\\001\\000\\000\\000\\000\\000\\000\\000\\001\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000\\000"
                       "\\011\\000\\000\\000'\n"
            << 0;
    }
    void readerFailuresBecomeAPlainMessage()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, timeoutMs);
        QTemporaryDir tmp;
        ReaderGuard guard;
        const QString program = tmp.filePath("reader.sh");
        QVERIFY(writeFile(program, "#!/bin/sh\n" + script, true));
        const QString book = tmp.filePath("book.xls");
        QVERIFY(QFile::copy(test::sourceFile("tests/fixtures/sample.xls"), book));
        xlswire::setReader(program, timeoutMs);
        try {
            XlsWorkbook::open(book);
            QFAIL("a failed reading gave a workbook");
        } catch (const DbError &e) {
            QVERIFY2(e.message().startsWith(kPrefix), qPrintable(e.message()));
            QVERIFY2(e.message().size() > kPrefix.size(), qPrintable(e.message()));
            // A stall is told as running out of time, not as a broken file.
            QCOMPARE(e.message().contains(QStringLiteral("读取超时")), timeoutMs > 0);
        }
        // The next workbook is read as usual.
        xlswire::setReader(QString());
        // The same copy the script has just failed on, which shows that the failure lay in the
        // reader and not in the book.
        QCOMPARE(XlsWorkbook::open(book).sheetCount(), 2);
    }

    void missingReaderIsNamed()
    {
        QTemporaryDir tmp;
        ReaderGuard guard;
        const QString book = tmp.filePath("book.xls");
        QVERIFY(QFile::copy(test::sourceFile("tests/fixtures/sample.xls"), book));
        xlswire::setReader(tmp.filePath("nothing-here"));
        try {
            XlsWorkbook::open(book);
            QFAIL("a workbook was read without the reading process");
        } catch (const DbError &e) {
            QVERIFY2(e.message().startsWith(kPrefix) && e.message().contains("nothing-here"), qPrintable(e.message()));
        }
    }

    // Sizes the format cannot hold, or that would take more memory than a
    // workbook may, are refused with a message that says so.
    void sizesAreBounded_data()
    {
        QTest::addColumn<quint32>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QString>("says");
        QTest::newRow("rows past 65,536") << quint32(70000) << 2 << QStringLiteral("65536行");
        QTest::newRow("columns past 256") << quint32(4) << 300 << QStringLiteral("256列");
        // Rows and columns are each within the format's limits; their product, 6,553,600 cells, is
        // what gets refused.
        QTest::newRow("cells past the budget") << quint32(65536) << 100 << QStringLiteral("单元格太多");
        // 130 million rows by 200 columns make 26,000,000,000 cells, more than 32 bits can count,
        // and 0xFFFFFFFF wraps to 0 when 1 is added in 32 bits. These two rows ask for no special
        // text, so the prefix alone is checked.
        QTest::newRow("130 million rows") << quint32(130000000) << 200 << QString();
        QTest::newRow("every row there is") << quint32(0xFFFFFFFF) << 0xFFFF << QString();
    }
    void sizesAreBounded()
    {
        QFETCH(quint32, rows);
        QFETCH(int, cols);
        QFETCH(QString, says);
        QTemporaryDir tmp;
        const QByteArray book = withDimensions(smallWorkbook(tmp.path(), 3), rows, quint16(cols));
        // Empty means that the seed could not be read back or held no DIMENSIONS record. Without
        // this stop, rows that ask for no special text could pass on the error for an empty file.
        QVERIFY(!book.isEmpty());
        QVERIFY(writeFile(tmp.filePath("book.xls"), book));
        try {
            const XlsWorkbook wb = XlsWorkbook::open(tmp.filePath("book.xls"));
            QFAIL("an oversized sheet was read");
        } catch (const DbError &e) {
            QVERIFY2(e.message().startsWith(kPrefix), qPrintable(e.message()));
            QVERIFY2(e.message().contains(says), qPrintable(e.message()));
        }
        // The same workbook at its true size reads.
        QVERIFY(writeFile(tmp.filePath("book.xls"), withDimensions(book, 4, 2)));
        // 4 declared rows less the caption row leave 3. The record could be found a second time
        // because the first change touched its body, not its header.
        QCOMPARE(XlsWorkbook::open(tmp.filePath("book.xls")).sheet(0).rows.size(), 3);
    }
};

QTEST_GUILESS_MAIN(TstXlsReader)
#include "tst_xlsreader.moc"
