// Broken files through the readers: seeded, repeatable runs of damaged
// workbooks through the spreadsheet reader, damaged print templates through
// the template loader and damaged RTF through the notepad's reader. Each file
// is either read or refused with a plain message; none crashes or stalls the
// program. Counts: JXC_FUZZ_WORKBOOKS, JXC_FUZZ_TEMPLATES, JXC_FUZZ_RTF;
// seed: JXC_FUZZ_SEED; JXC_FUZZ_KEEP names a folder that keeps every file tried.
#include "core/Database.h"
#include "core/files/rtf.h"
#include "core/files/xlsReader.h"
#include "core/files/xlsWire.h"
#include "core/files/xlsWriter.h"
#include "core/report/report.h"
#include "core/topbar/bqjlLogic.h"
#include "tests/support/mutator.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace jxc;

namespace {

// A missing file and an empty one look the same to the caller, both giving an empty array, so the
// tests check their seeds for emptiness before using them.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening with WriteOnly cuts the old content first. The tests write one case after another to the
// same path, and a short case would otherwise keep the tail of a longer one before it.
bool writeAll(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Keeps a copy of a file tried when JXC_FUZZ_KEEP names a folder.
void keep(const QString &what, int i, const QByteArray &data)
{
    const QString folder = qEnvironmentVariable("JXC_FUZZ_KEEP");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // The case number is padded to five digits, so case 12 of the workbooks becomes workbook-00012
    // and a folder listing sorts in the order the cases ran.
    writeAll(QStringLiteral("%1/%2-%3").arg(folder, what).arg(i, 5, 10, QLatin1Char('0')), data);
}

// The text without control characters other than tab and line feed.
QString printable(QString text)
{
    // Carriage returns go too, being below 0x20 and not among the two exceptions, so texts that
    // differ just in their line-end style compare equal.
    text.removeIf([](QChar c) { return (c.unicode() < 0x20 && c != u'\t' && c != u'\n') || c.unicode() == 0x7F; });
    return text;
}

// A template with one of its numbers replaced by an absurd one: still well-formed XML.
QByteArray absurdNumber(QByteArray xml, test::Mutator &m)
{
    // The ten entries must match the bound of 10 given to below() where one is picked.
    static const char *absurd[] = {"1e308", "-1e308", "-1", "0", "999999999", "2147483648", "nan", "inf", "1e-300", "-0"};
    // A random position often leads to a closing quote or to a value that is not a number, so up
    // to eight places are tried.
    for (int tries = 0; tries < 8; ++tries) {
        // Takes the next quote after a random position. For Left="12.5" found from before the
        // name, the value starts at 1 and the scan stops at the closing quote, so 12.5 is
        // replaced. Started from inside 12.5, the quote found is the closing one, no digit follows
        // and the try is dropped.
        int at = int(xml.indexOf('"', m.below(int(xml.size()))));
        if (at < 0 || at + 1 >= xml.size())
            continue;
        ++at;
        int end = at;
        // The cast to uchar matters: a byte of UTF-8 text may be a negative char, for which
        // isdigit is undefined.
        while (end < xml.size() && (isdigit(uchar(xml.at(end))) || xml.at(end) == '.' || xml.at(end) == '-'))
            ++end;
        // The closing quote has to follow the digits directly, so an empty value or one such as
        // "12pt" is left alone and the quoting stays intact.
        if (end > at && end < xml.size() && xml.at(end) == '"') {
            xml.replace(at, end - at, absurd[m.below(10)]);
            return xml;
        }
    }
    // After eight misses the template goes back unchanged, which is still a valid case for the
    // loader.
    return xml;
}

// Seeds: a workbook of the program's own writer with two sheets, numbers,
// Chinese text and empty cells, and one written by another program.
QVector<QByteArray> workbookSeeds(const QString &folder)
{
    XlsOutSheet goods{QStringLiteral("商品信息"), {{QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                                   QStringLiteral("单价"), QStringLiteral("备注")}}};
    // Prices run from 0 to 487.5. Rows 0, 3, 6 and so on carry a remark, and the others hold a
    // null value there to give empty cells.
    for (int r = 0; r < 40; ++r)
        goods.rows << QVector<QVariant>{QStringLiteral("G%1").arg(r), QStringLiteral("红色杯子%1号").arg(r), 12.5 * r,
                                        r % 3 ? QVariant() : QVariant(QStringLiteral("备注"))};
    XlsOutSheet other{QStringLiteral("Sheet2"), {{QStringLiteral("x"), 1}, {QString(), 2.25}}};
    const QString own = folder + QStringLiteral("/own.xls");
    writeXls(own, {goods, other});
    return {readAll(own), readAll(test::sourceFile(QStringLiteral("tests/fixtures/sample.xls")))};
}

// A sheet's DIMENSIONS record claiming an absurd size.
QByteArray absurdDimensions(QByteArray book, test::Mutator &m)
{
    // The bytes are the record header in little-endian order, type 0x0200 and length 14. The
    // search stops at the first match, so one record at most is changed.
    const int at = int(book.indexOf(QByteArray::fromHex("00020e00")));
    if (at < 0)
        return book;
    // The smallest value, 65537, is one more than the 65536 rows an .xls sheet can hold. The
    // list's five entries must match the bound of below(5).
    static const quint32 rows[] = {65537, 130000000, 0xFFFFFFFFu, 0x7FFFFFFFu, 1u << 20};
    // Past the four header bytes come the first row at offset 4 and the end row at offset 8. The
    // end row is the one overwritten.
    test::Mutator::putWord(book, at + 8, rows[m.below(5)]);
    if (m.below(2))
        test::Mutator::putWord(book, at + 12, 0xFFFF0000u | quint32(m.below(0x10000)));
    return book;
}

} // namespace

// The three seeded tests start their mutators from the fuzz seed plus 0, 1 and 2, so a run can be
// repeated from one number while the tests draw different damage.
class TstBadFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workbooksThroughTheReader()
    {
        QTemporaryDir tmp;
        const QVector<QByteArray> seeds = workbookSeeds(tmp.path());
        // Without this check a missing fixture or a failed write would turn the run into a
        // thousand tries of an empty file.
        QVERIFY(!seeds.at(0).isEmpty() && !seeds.at(1).isEmpty());
        // The second argument holds for the whole loop and goes back to its default after it.
        xlswire::setReader(QString(), 10000);
        // Draws come from one stream in order. The junk in the fixed list is drawn before the
        // loop, so adding or removing a draw there changes the damaged files that follow, even
        // with the same seed.
        test::Mutator m(test::fuzzSeed());
        const int count = test::fuzzCount("JXC_FUZZ_WORKBOOKS", 1000);
        const QString path = tmp.filePath(QStringLiteral("fuzz.xls"));
        const QString prefix = QStringLiteral("无法读取Excel文件“fuzz.xls”：");
        // Whole-file cases first, then damaged copies of the seeds.
        const QVector<QPair<QString, QByteArray>> fixed{
            {QStringLiteral("empty file"), QByteArray()},
            {QStringLiteral("text file"), QByteArray("商品编号,商品名称\n1,杯子\n")},
            {QStringLiteral("newer workbook named .xls"),
             QByteArray::fromHex("504b030414000600080000002100") + QByteArray("[Content_Types].xml") + m.junk(2000)},
            {QStringLiteral("header only"), seeds.at(0).left(512)},
        };
        int read = 0, refused = 0;
        // With the default count, cases 0 to 3 are the fixed ones and 4 to 1003 are damaged. The
        // multiples of 7 from 7 to 1001, 143 cases, get absurd dimensions.
        for (int i = 0; i < count + fixed.size(); ++i) {
            QString kind;
            QByteArray data;
            if (i < fixed.size()) {
                kind = fixed.at(i).first;
                data = fixed.at(i).second;
            } else if (i % 7 == 0) {
                kind = QStringLiteral("absurd dimensions");
                data = absurdDimensions(seeds.at(m.below(2)), m);
            } else {
                data = m.mutate(seeds.at(m.below(2)), &kind);
            }
            keep(QStringLiteral("workbook"), i, data);
            QVERIFY(writeAll(path, data));
            const QString what = QStringLiteral("case %1 (%2)").arg(i).arg(kind);
            // DbError is the one accepted way to refuse a file; another kind of exception escapes
            // the loop.
            try {
                const XlsWorkbook wb = XlsWorkbook::open(path);
                for (int s = 0; s < wb.sheetCount(); ++s) {
                    const XlsSheet &sheet = wb.sheet(s);
                    // An .xls sheet has at most 256 columns and 65536 rows. The captions use up
                    // one row, hence the strict comparison for the rest.
                    QVERIFY2(sheet.captions.size() <= 256 && sheet.rows.size() < 65536, qPrintable(what));
                    for (const QStringList &row : sheet.rows)
                        QVERIFY2(row.size() == sheet.captions.size(), qPrintable(what));
                }
                ++read;
            } catch (const DbError &e) {
                // The prefix alone is not enough; a reason has to follow the file name.
                QVERIFY2(e.message().startsWith(prefix) && e.message().size() > prefix.size(),
                         qPrintable(what + QLatin1Char(' ') + e.message()));
                ++refused;
            }
        }
        xlswire::setReader(QString());
        qInfo("%d workbooks: %d read, %d refused", count + int(fixed.size()), read, refused);
        // Fails a run in which nothing was refused, since the checks on the messages would then
        // have tested nothing.
        QVERIFY(refused > 0);
    }

    void templatesThroughTheLoader()
    {
        QTemporaryDir tmp;
        QVector<QByteArray> seeds;
        for (const char *name : {"cgjh.fr3", "spxs.fr3", "yskmxb.fr3"})
            seeds << readAll(test::sourceFile(QStringLiteral("resources/report/") + QLatin1String(name)));
        seeds << readAll(test::sourceFile(QStringLiteral("tests/fixtures/list_report.fr3")));
        for (const QByteArray &s : seeds)
            QVERIFY(!s.isEmpty());
        test::Mutator m(test::fuzzSeed() + 1);
        const int count = test::fuzzCount("JXC_FUZZ_TEMPLATES", 300);
        const QString path = tmp.filePath(QStringLiteral("fuzz.fr3"));
        ResultSet rows;
        rows.columns = {QStringLiteral("g_sn"), QStringLiteral("g_name")};
        // Thirty rows of two columns feed whatever dataset a template names; fields it asks for
        // beyond these two have no column here.
        for (int r = 0; r < 30; ++r)
            rows.rows << QVector<QVariant>{QStringLiteral("G%1").arg(r), QStringLiteral("杯子")};
        int loaded = 0;
        for (int i = 0; i < count; ++i) {
            QString kind = QStringLiteral("absurd number");
            const QByteArray &seed = seeds.at(m.below(int(seeds.size())));
            QByteArray data;
            // Odd cases stay well-formed XML with one to four numbers replaced, which takes them
            // past the parser to the layout code. Even cases get general damage.
            if (i % 2) {
                data = seed;
                for (int n = 1 + m.below(4); n > 0; --n)
                    data = absurdNumber(data, m);
            } else {
                data = m.mutate(seed, &kind);
            }
            keep(QStringLiteral("template"), i, data);
            QVERIFY(writeAll(path, data));
            // A new report for each case, so datasets and errors of the previous template cannot
            // leak into this one.
            Report report;
            if (report.loadFromFile(path)) {
                ++loaded;
                // A template that loads also prints: pages come out, whatever it says.
                for (const ReportBand &band : report.reportTemplate().bands)
                    if (!band.dataset.isEmpty())
                        report.setDataset(band.dataset, rows);
                // The pages are not compared with anything; the case passes when prepare returns.
                report.prepare();
            } else {
                QVERIFY2(report.loadError().contains(path), qPrintable(QString::number(i) + kind));
            }
        }
        qInfo("%d templates: %d loaded", count, loaded);
    }

    // Files no word processor writes, each read as text without harm.
    void craftedRtf_data()
    {
        QTest::addColumn<QByteArray>("data");
        // A reader that calls itself for each group would run out of stack at this depth.
        QTest::newRow("deep groups") << "{\\rtf1 " + QByteArray(200000, '{') + "x" + QByteArray(200000, '}') + "}";
        QTest::newRow("unclosed groups") << "{\\rtf1 " + QByteArray(100000, '{') + "text";
        QTest::newRow("stray closes") << QByteArray("{\\rtf1 a}}}}}}b}");
        // Holds values too large for 32 bits and the smallest 32-bit integer, given as a font
        // size; craftedRtf checks that the size read stays above zero.
        QTest::newRow("absurd numbers")
            << QByteArray("{\\rtf1{\\fonttbl{\\f99999999999 A;}}{\\colortbl;\\red99999\\green-5\\blue1;}"
                          "\\f99999999999\\fs-2147483648\\cf2147483647\\uc-9\\u-99999999999 x\\u65535?y}");
        QTest::newRow("cut escapes") << QByteArray("{\\rtf1 \\'4");
        QTest::newRow("bad hex") << QByteArray("{\\rtf1 \\'zz\\'\\\\'}");
        QTest::newRow("long control word") << "{\\rtf1 \\" + QByteArray(100000, 'a') + " x}";
        QTest::newRow("huge skip count") << QByteArray("{\\rtf1\\uc2147483647\\u20013 abc\\u25991 d}");
        // The length announced for the binary data is about two billion bytes, with four bytes
        // left in the file.
        QTest::newRow("binary data") << "{\\rtf1 {\\*\\bin" + QByteArray("2147483647 ") + "xyz}";
        // The length is given because a plain C string would end at the first NUL. The 17 bytes
        // take in the NUL in the middle and the literal's own at the end.
        QTest::newRow("NUL bytes") << QByteArray("{\\rtf1 a\0b\\'00c}", 17);
    }
    void craftedRtf()
    {
        QFETCH(QByteArray, data);
        const QList<rtf::Run> runs = rtf::read(data, rtf::CharFormat{});
        for (const rtf::Run &r : runs)
            QVERIFY(r.format.halfPoints > 0);
    }

    void rtfThroughTheNotepadReader()
    {
        QTemporaryDir tmp;
        rtf::CharFormat bold;
        bold.bold = true;
        bold.rgb = 0xFF0000;
        bold.family = QStringLiteral("宋体");
        bold.halfPoints = 36;
        // The text holds what the writer has to escape: tab, line feed, braces, a backslash,
        // Chinese, and an emoji that takes two UTF-16 units.
        const QByteArray own = rtf::write({{QStringLiteral("今天进货\t五箱\n"), rtf::CharFormat{}},
                                           {QStringLiteral("红色 \"A\" 杯子{}\\"), bold},
                                           {QStringLiteral("😀 完"), rtf::CharFormat{}}});
        const QByteArray other =
            "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f1 Arial;}}"
            "{\\colortbl ;\\red255\\green0\\blue0;}{\\*\\generator Msftedit 5.41;}\\viewkind4\\uc1\\pard\\lang2052"
            "\\f0\\fs18\\'d6\\'d0\\'ce\\'c4\\cf1\\b bold\\b0\\cf0\\i it\\i0\\par{\\pict\\pngblip 89504e47}\\u20013?\\par}";
        const QVector<QByteArray> seeds{own, other};
        test::Mutator m(test::fuzzSeed() + 2);
        const int count = test::fuzzCount("JXC_FUZZ_RTF", 1000);
        const QString path = tmp.filePath(QStringLiteral("note.rtf"));
        for (int i = 0; i < count; ++i) {
            QString kind;
            const QByteArray data = m.mutate(seeds.at(m.below(2)), &kind);
            keep(QStringLiteral("rtf"), i, data);
            QVERIFY(writeAll(path, data));
            const std::optional<QList<rtf::Run>> note = loadNote(path, rtf::CharFormat{});
            // Unlike the workbook reader, the note reader may not refuse here; a damaged file
            // still has to give some text, even if empty.
            QVERIFY(note.has_value());
            // What was read is written and read back the same (control characters aside).
            QCOMPARE(printable(rtf::plainText(rtf::read(rtf::write(*note), rtf::CharFormat{}))),
                     printable(rtf::plainText(*note)));
        }
        qInfo("%d RTF files read", count);
    }
};

// Runs with a QCoreApplication, so code tested here must not create widgets.
QTEST_GUILESS_MAIN(TstBadFiles)
#include "tst_badfiles.moc"
