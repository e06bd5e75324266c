// The notepad's file format: rich text written and read back, and the files
// other programs write.
#include "core/files/rtf.h"
#include "tests/core/rtfRuns.h"

#include <QtTest>

using namespace jxc;
using test::fmt;
using test::kBase;

// Expected values are lists of runs, each a text with its format. fmt takes the font, the size in
// half-points, the colour and the letters b, i and u for bold, italic and underline.
class TstRtf : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rtfRoundTrip_data()
    {
        QTest::addColumn<Runs>("runs");
        const QString song = QStringLiteral("宋体");
        QTest::newRow("empty") << Runs{};
        QTest::newRow("plain") << Runs{{"hello", kBase}};
        // Sizes are doubled so that halves stay whole numbers: 18 points is 36 and 8.5 points is
        // 17.
        QTest::newRow("formats") << Runs{{"粗体", fmt(song, 24, 0, "b")},
                                         {" italic underlined ", fmt(song, 24, 0, "iu")},
                                         {"red 18", fmt("Arial", 36, 0xFF0000)},
                                         {"blue 8.5", fmt("Arial", 17, 0x0000FF, "biu")},
                                         {"白色", fmt(song, 72, 0xFFFFFF)}};
        // Backslash and braces are RTF syntax and need escaping; the semicolon ends entries in the
        // font and colour tables but is plain text here.
        QTest::newRow("characters RTF reserves") << Runs{{"a\\b{c}d\te;f", kBase}};
        QTest::newRow("paragraphs") << Runs{{"one\ntwo\n\nfour", kBase}};
        // The break belongs to the first run and must come back there, not at the start of the
        // second.
        QTest::newRow("paragraph break between formats")
            << Runs{{"标题\n", fmt(song, 32, 0, "b")}, {"正文", fmt(song)}};
        // A closing \par in another program's file adds no newline (see the code page 936 row),
        // yet a newline typed at the end must survive.
        QTest::newRow("empty last paragraph") << Runs{{"end\n", kBase}};
        // The emoji takes two UTF-16 units, and an RTF unicode escape holds 16 bits, so it needs
        // two escapes that come back as a pair.
        QTest::newRow("outside the basic plane") << Runs{{"😀 表情 ü", fmt(QStringLiteral("微软雅黑"))}};
        // Control characters come back as typed: DEL, the C0 range, a carriage return.
        QTest::newRow("control characters")
            << Runs{{QString::fromUtf8("a\x7f" "b\x01" "c\x1f" "d\re\x0b" "f\x1b[0m"), kBase},
                    {QStringLiteral("\x7f"), fmt(song, 24, 0, "b")}};
        // Built from QChar(0), because a string literal would end at the first NUL.
        QTest::newRow("NUL") << Runs{{QString(QChar(0)) + "x" + QChar(0), kBase}};
    }

    void rtfRoundTrip()
    {
        QFETCH(Runs, runs);
        const QByteArray file = rtf::write(runs);
        QVERIFY(file.startsWith("{\\rtf1"));
        for (const char c : file)
            QVERIFY2(uchar(c) < 0x80, file.constData()); // Unicode goes as escapes
        // kBase is the format for text whose file names none.
        QCOMPARE(rtf::read(file, kBase), runs);
    }

    void rtfReadsOtherWriters_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Runs>("runs");
        const QString song = QStringLiteral("宋体");
        // The quoted bytes are GBK, in the font name as well as the text. Of two spaces before
        // "red" the first ends the control word and the second is text. The last \par yields no
        // newline.
        QTest::newRow("code page 936 with tables")
            << QByteArray("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
                          "{\\f1\\fswiss\\fcharset0 Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                          "{\\*\\generator Riched20 6.3.9600}\\viewkind4\\uc1 \r\n\\pard\\lang2052\\f0\\fs24\\'c4\\'e3"
                          "\\'ba\\'c3 \\b\\f1\\fs20 World\\b0\\cf1  red\\cf0\\par\r\n}\r\n")
                   + QByteArray(1, '\0') // some writers end the file with a null
            << Runs{{"你好 ", fmt(song)}, {"World", fmt("Arial", 20, 0, "b")}, {" red", fmt("Arial", 20, 0xFF0000)}};
        // \deff1 picks the second font, so taking the first table entry would give Times. The
        // entries here also lack braces of their own.
        QTest::newRow("text before any font takes the default font")
            << QByteArray("{\\rtf1\\ansi\\deff1{\\fonttbl\\f0\\froman Times;\\f1\\fswiss Helvetica;}abc}")
            << Runs{{"abc", fmt("Helvetica")}};
        QTest::newRow("unicode with one fallback character")
            << QByteArray("{\\rtf1\\ansi\\uc1 \\u20320?\\u22909? x}") << Runs{{"你好 x", kBase}};
        QTest::newRow("unicode with code-page fallback")
            << QByteArray("{\\rtf1\\ansi\\ansicpg936\\uc2\\u20320\\'c4\\'e3!}") << Runs{{"你!", kBase}};
        // Values above 32767 are written as negative numbers: 65536 - 3913 = 61623, which is
        // 0xF0B7.
        QTest::newRow("negative unicode") << QByteArray("{\\rtf1\\u-3913?}") << Runs{{QString(QChar(0xF0B7)), kBase}};
        // \plain drops bold and takes the size from 30 back to 24, but the font is the file's
        // default, not the one in kBase.
        QTest::newRow("plain resets the format")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Times;}}\\fs30\\b bold\\plain  plain}")
            << Runs{{"bold", fmt("Times", 30, 0, "b")}, {" plain", fmt("Times")}};
        // The inner group inherits italic and adds underline; closing both brings "d" back to the
        // base format.
        QTest::newRow("groups keep their format to themselves")
            << QByteArray("{\\rtf1 a{\\i b{\\ul c}}d\\ul e\\ulnone f}")
            << Runs{{"a", kBase}, {"b", fmt("Base Face", 24, 0, "i")}, {"c", fmt("Base Face", 24, 0, "iu")},
                    {"d", kBase}, {"e", fmt("Base Face", 24, 0, "u")}, {"f", kBase}};
        QTest::newRow("unknown destinations are passed over")
            << QByteArray("{\\rtf1{\\info{\\title secret}}{\\*\\unknown x}{\\stylesheet{\\s0 Normal;}}"
                          "a{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}}")
            << Runs{{"alink", kBase}};
        QTest::newRow("symbols")
            << QByteArray("{\\rtf1 a\\\\b\\{c\\}\\tab d\\line e\\~f\\emdash g\\ldblquote h\\rdblquote}")
            << Runs{{QStringLiteral("a\\b{c}\td\ne\u00a0f—g“h”"), kBase}};
        // The empty first entry makes \cf1 green. Index 9 is past the table and counts as
        // automatic too, so "k" and "z" join into one run.
        QTest::newRow("colour 0 is the automatic colour")
            << QByteArray("{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}\\cf1 g\\cf0 k\\cf9 z}")
            << Runs{{"g", fmt("Base Face", 24, 0x008000)}, {"kz", kBase}};
        // The three skipped bytes are both braces and the backslash, so the "b" after them is text
        // and not a control word.
        QTest::newRow("binary data skipped") << QByteArray("{\\rtf1 a\\bin3 {}\\b}") << Runs{{"ab", kBase}};
        QTest::newRow("not RTF: UTF-8 text")
            << QByteArray("第一行\r\nsecond") << Runs{{"第一行\nsecond", kBase}};
        // These bytes aren't valid UTF-8, so the reader has to fall back to GBK.
        QTest::newRow("not RTF: GBK text") << QByteArray("\xc4\xe3\xba\xc3") << Runs{{"你好", kBase}};
        QTest::newRow("empty file") << QByteArray() << Runs{};
        // Text read before the file breaks off is kept, with the format of its open group.
        QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 {\\b cut") << Runs{{"cut", fmt("Base Face", 24, 0, "b")}};
    }

    void rtfReadsOtherWriters()
    {
        QFETCH(QByteArray, file);
        QFETCH(Runs, runs);
        QCOMPARE(rtf::read(file, kBase), runs);
    }
};

QTEST_GUILESS_MAIN(TstRtf)
#include "tst_rtf.moc"
