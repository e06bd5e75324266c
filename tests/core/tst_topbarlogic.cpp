// The rules behind the notepad, the password change and the screen lock: rich
// text files, the word search, and the operator's password.
#include "core/Comm.h"
#include "core/topbar/bqjlLogic.h"
#include "core/dbObjects.h"
#include "core/topbar/pwdModiLogic.h"
#include "core/files/rtf.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cstring>

using namespace jxc;
using rtf::CharFormat;
using rtf::Run;
using Runs = QList<Run>;

namespace jxc::rtf {
// Readable failures of QCOMPARE on runs.
char *toString(const QList<Run> &runs)
{
    // QCOMPARE finds this overload by argument-dependent lookup, so it must stay in the namespace
    // of Run. The text "hello" in kBase prints as [hello|Base Face 24 #000000], and a bold run
    // adds " b" after the colour.
    QStringList parts;
    for (const Run &r : runs) {
        const CharFormat &f = r.format;
        parts << QStringLiteral("[%1|%2 %3 #%4%5%6%7]")
                     .arg(r.text, f.family)
                     .arg(f.halfPoints)
                     .arg(f.rgb, 6, 16, QLatin1Char('0'))
                     .arg(f.bold ? " b" : "", f.italic ? " i" : "", f.underline ? " u" : "");
    }
    // QCOMPARE releases the text with delete[], which matches the allocation of qstrdup.
    return qstrdup(parts.join(QLatin1Char(' ')).toUtf8().constData());
}
} // namespace jxc::rtf

// The test tables store their values through Qt's metatype system, so types used in addColumn and
// QFETCH are declared to it.
Q_DECLARE_METATYPE(Runs)
Q_DECLARE_METATYPE(PasswordChange)

namespace {

// Sizes are in half points, so the default 24 is 12 points. The style is a set of letters in any
// order: "biu" sets bold, italic and underline, and "" sets none.
CharFormat fmt(const QString &family, int halfPoints = 24, quint32 rgb = 0, const char *style = "")
{
    CharFormat f;
    f.family = family;
    f.halfPoints = halfPoints;
    f.rgb = rgb;
    f.bold = std::strchr(style, 'b') != nullptr;
    f.italic = std::strchr(style, 'i') != nullptr;
    f.underline = std::strchr(style, 'u') != nullptr;
    return f;
}

// The format handed to rtf::read for whatever a file leaves unsaid. None of the files in
// rtfReadsOtherWriters names this face, so a run there that shows it took the fallback and not a
// font from the file.
const CharFormat kBase = fmt(QStringLiteral("Base Face"));

// The built-in account set in memory with two operators besides admin.
struct Operators {
    Database db;
    // Both added operators get the same stored value, so a change that reaches the wrong row shows
    // up as a difference. The admin row stays as initDatabase made it.
    Operators(const QString &stored)
    {
        db.openMemory();
        initDatabase(db);
        db.exec("INSERT INTO jxc_admin(a_sn,a_name,r_sn,a_pwd,a_zreoje) VALUES('100002','张三','100001',?,0)", {stored});
        db.exec("INSERT INTO jxc_admin(a_sn,a_name,r_sn,a_pwd,a_zreoje) VALUES('100003','李四','100001',?,0)", {stored});
    }
    // The raw column, not a password check: comparing it with the value put in proves that a row
    // was left untouched.
    QString stored(const QString &name)
    {
        return db.scalar("SELECT a_pwd FROM jxc_admin WHERE a_name=?", {name}).toString();
    }
};

} // namespace

// Each _data function fills a table, and the function of the same name runs once per row, fetching
// columns by name, so a QFETCH variable must match its column in name and type. The password tests
// build a new Operators for each row, so no row sees the changes of another. The rtf tests compare
// whole run lists, which checks where runs split as well as their text and format.
class TstTopbarLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rtfRoundTrip_data()
    {
        QTest::addColumn<Runs>("runs");
        const QString song = QStringLiteral("宋体");
        QTest::newRow("empty") << Runs{};
        QTest::newRow("plain") << Runs{{"hello", kBase}};
        // Neighbouring runs differ in format, so they must come back as separate runs. The odd
        // size 17 is 8.5 points, which whole points could not hold.
        QTest::newRow("formats") << Runs{{"粗体", fmt(song, 24, 0, "b")},
                                         {" italic underlined ", fmt(song, 24, 0, "iu")},
                                         {"red 18", fmt("Arial", 36, 0xFF0000)},
                                         {"blue 8.5", fmt("Arial", 17, 0x0000FF, "biu")},
                                         {"白色", fmt(song, 72, 0xFFFFFF)}};
        // Backslash and braces are RTF syntax, and a semicolon ends an entry in the font table; in
        // text they must all survive.
        QTest::newRow("characters RTF reserves") << Runs{{"a\\b{c}d\te;f", kBase}};
        QTest::newRow("paragraphs") << Runs{{"one\ntwo\n\nfour", kBase}};
        // The line break is part of the bold run and must return in it, not in the run that
        // follows.
        QTest::newRow("paragraph break between formats")
            << Runs{{"标题\n", fmt(song, 32, 0, "b")}, {"正文", fmt(song)}};
        QTest::newRow("empty last paragraph") << Runs{{"end\n", kBase}};
        // The emoji is a surrogate pair in a QString, so it takes two 16-bit escapes that must
        // join again.
        QTest::newRow("outside the basic plane") << Runs{{"😀 表情 ü", fmt(QStringLiteral("微软雅黑"))}};
        // Control characters come back as typed: DEL, the C0 range, a carriage return.
        QTest::newRow("control characters")
            << Runs{{QString::fromUtf8("a\x7f" "b\x01" "c\x1f" "d\re\x0b" "f\x1b[0m"), kBase},
                    {QStringLiteral("\x7f"), fmt(song, 24, 0, "b")}};
        // Built from QChar, because a null inside a plain literal would end the string there.
        QTest::newRow("NUL") << Runs{{QString(QChar(0)) + "x" + QChar(0), kBase}};
    }

    void rtfRoundTrip()
    {
        QFETCH(Runs, runs);
        const QByteArray file = rtf::write(runs);
        QVERIFY(file.startsWith("{\\rtf1"));
        // The cast matters: where char is signed, bytes from 0x80 up are negative and would pass
        // the comparison unseen.
        for (const char c : file)
            QVERIFY2(uchar(c) < 0x80, file.constData()); // Unicode goes as escapes
        QCOMPARE(rtf::read(file, kBase), runs);
    }

    void rtfReadsOtherWriters_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Runs>("runs");
        const QString song = QStringLiteral("宋体");
        // One space after a control word only ends the word, so "\fs20 World" starts without a
        // space while "\cf1" with two spaces keeps one before "red". The colour table opens with
        // an empty entry, which makes \cf1 the red one. The closing \par adds no line break to the
        // result.
        QTest::newRow("code page 936 with tables")
            << QByteArray("{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
                          "{\\f1\\fswiss\\fcharset0 Arial;}}\r\n{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                          "{\\*\\generator Riched20 6.3.9600}\\viewkind4\\uc1 \r\n\\pard\\lang2052\\f0\\fs24\\'c4\\'e3"
                          "\\'ba\\'c3 \\b\\f1\\fs20 World\\b0\\cf1  red\\cf0\\par\r\n}\r\n")
                   + QByteArray(1, '\0') // some writers end the file with a null
            << Runs{{"你好 ", fmt(song)}, {"World", fmt("Arial", 20, 0, "b")}, {" red", fmt("Arial", 20, 0xFF0000)}};
        // \deff1 names the second font although no \f occurs in the text, and this font table
        // lists its entries without inner groups.
        QTest::newRow("text before any font takes the default font")
            << QByteArray("{\\rtf1\\ansi\\deff1{\\fonttbl\\f0\\froman Times;\\f1\\fswiss Helvetica;}abc}")
            << Runs{{"abc", fmt("Helvetica")}};
        QTest::newRow("unicode with one fallback character")
            << QByteArray("{\\rtf1\\ansi\\uc1 \\u20320?\\u22909? x}") << Runs{{"你好 x", kBase}};
        QTest::newRow("unicode with code-page fallback")
            << QByteArray("{\\rtf1\\ansi\\ansicpg936\\uc2\\u20320\\'c4\\'e3!}") << Runs{{"你!", kBase}};
        QTest::newRow("negative unicode") << QByteArray("{\\rtf1\\u-3913?}") << Runs{{QString(QChar(0xF0B7)), kBase}};
        // After \plain the size returns from 30 to 24 and bold ends, but the face stays Times:
        // with no \deff, font 0 serves as the default.
        QTest::newRow("plain resets the format")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0 Times;}}\\fs30\\b bold\\plain  plain}")
            << Runs{{"bold", fmt("Times", 30, 0, "b")}, {" plain", fmt("Times")}};
        // An opening brace inherits the format and a closing one restores it: "c" is italic from
        // the outer group and underlined by its own, and "d" has neither.
        QTest::newRow("groups keep their format to themselves")
            << QByteArray("{\\rtf1 a{\\i b{\\ul c}}d\\ul e\\ulnone f}")
            << Runs{{"a", kBase}, {"b", fmt("Base Face", 24, 0, "i")}, {"c", fmt("Base Face", 24, 0, "iu")},
                    {"d", kBase}, {"e", fmt("Base Face", 24, 0, "u")}, {"f", kBase}};
        // Groups marked \* are skipped when unknown, and so are the info and style sheet groups.
        // The field result is text, and joins "a" in a single run because the format is the same.
        QTest::newRow("unknown destinations are passed over")
            << QByteArray("{\\rtf1{\\info{\\title secret}}{\\*\\unknown x}{\\stylesheet{\\s0 Normal;}}"
                          "a{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}}")
            << Runs{{"alink", kBase}};
        // \line gives the same newline that a paragraph break gives, and \~ gives the no-break
        // space U+00A0.
        QTest::newRow("symbols")
            << QByteArray("{\\rtf1 a\\\\b\\{c\\}\\tab d\\line e\\~f\\emdash g\\ldblquote h\\rdblquote}")
            << Runs{{QStringLiteral("a\\b{c}\td\ne\u00a0f—g“h”"), kBase}};
        // \cf9 lies beyond the table and falls back to the base colour like \cf0, so "k" and "z"
        // merge into one run.
        QTest::newRow("colour 0 is the automatic colour")
            << QByteArray("{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}\\cf1 g\\cf0 k\\cf9 z}")
            << Runs{{"g", fmt("Base Face", 24, 0x008000)}, {"kz", kBase}};
        // The three bytes after the space are "{", "}" and the backslash, so the "b" that follows
        // is plain text and not the start of a bold control word.
        QTest::newRow("binary data skipped") << QByteArray("{\\rtf1 a\\bin3 {}\\b}") << Runs{{"ab", kBase}};
        // Without the RTF header the bytes are taken as text, and CR LF becomes one newline.
        QTest::newRow("not RTF: UTF-8 text")
            << QByteArray("第一行\r\nsecond") << Runs{{"第一行\nsecond", kBase}};
        // These bytes are not valid UTF-8, so they are read as GBK.
        QTest::newRow("not RTF: GBK text") << QByteArray("\xc4\xe3\xba\xc3") << Runs{{"你好", kBase}};
        QTest::newRow("empty file") << QByteArray() << Runs{};
        // Text still pending when the file breaks off is kept with its format.
        QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 {\\b cut") << Runs{{"cut", fmt("Base Face", 24, 0, "b")}};
    }

    void rtfReadsOtherWriters()
    {
        QFETCH(QByteArray, file);
        QFETCH(Runs, runs);
        QCOMPARE(rtf::read(file, kBase), runs);
    }

    void noteFileKeepsTheNote()
    {
        test::TempProgramDir dir;
        QCOMPARE(noteFile(), dir.file("note.rtf"));
        // A missing file gives an empty result, which differs from a saved note without runs: that
        // one loads as an empty list, as checked below.
        QVERIFY(!loadNote(noteFile(), kBase)); // none yet

        // The longer note goes first, so that bytes left over from it would show after the shorter
        // one is saved.
        const Runs long_{{"a longer first note", fmt("Arial", 24, 0, "b")}, {"\n第二段", kBase}};
        saveNote(noteFile(), long_);
        QCOMPARE(*loadNote(noteFile(), kBase), long_);
        const Runs short_{{"short", kBase}};
        saveNote(noteFile(), short_); // replaces the file whole
        QCOMPARE(*loadNote(noteFile(), kBase), short_);
        saveNote(noteFile(), {});
        QCOMPARE(*loadNote(noteFile(), kBase), Runs{});

        // A note that cannot be written leaves the file before it and says so.
        saveNote(noteFile(), short_);
        // A folder at the path makes opening it for writing fail.
        const QString blocked = dir.file("blocked/note.rtf");
        QVERIFY(QDir().mkpath(blocked)); // a folder where the file should be
        QVERIFY_THROWS_EXCEPTION(DbError, saveNote(blocked, short_));
        QVERIFY(QFileInfo(blocked).isDir());
        // A path that exists but cannot be read throws, unlike a missing file.
        QVERIFY_THROWS_EXCEPTION(DbError, loadNote(blocked, kBase));
        QCOMPARE(*loadNote(noteFile(), kBase), short_);
    }

    void findInNote_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("at");
        // A match at position 0 is not reported, so the search goes on to the second "apple", at
        // 10.
        QTest::newRow("first word is passed over") << "apple pie apple" << "apple" << 10;
        QTest::newRow("only the first word") << "apple pie" << "apple" << -1;
        QTest::newRow("second character on") << "a a" << "a" << 2;
        QTest::newRow("ignoring case") << "The Cat sat" << "cAT" << 4;
        // "concat" and "cats" both contain the entry, but letters touch it there; the first whole
        // word starts at 12.
        QTest::newRow("not inside a word") << "concat cats cat" << "cat" << 12;
        QTest::newRow("digits join") << "x cat1 1cat cat" << "cat" << 12;
        QTest::newRow("underscore joins") << "x a_cat cat" << "cat" << 8;
        QTest::newRow("punctuation parts") << "x,cat." << "cat" << 2;
        QTest::newRow("on the next line") << "first\ncat" << "cat" << 6;
        // Ideographs need no gap around them, so 苹果 is found between its neighbours at 3; in the
        // next row they also count as a boundary for a Latin word.
        QTest::newRow("ideographs are words of their own") << "今天买苹果了" << "苹果" << 3;
        QTest::newRow("latin word between ideographs") << "买apple了" << "APPLE" << 1;
        QTest::newRow("entry trimmed") << "a pie" << "  pie " << 2;
        QTest::newRow("several words") << "x big red box" << "red box" << 6;
        QTest::newRow("blank entry") << "a b c" << "   " << -1;
        QTest::newRow("no match") << "abc def" << "xyz" << -1;
        QTest::newRow("empty note") << "" << "a" << -1;
    }

    void findInNote()
    {
        QFETCH(QString, note);
        QFETCH(QString, entry);
        QFETCH(int, at);
        // The qualifier is needed because the test method of the same name hides the function.
        QCOMPARE(jxc::findInNote(note, entry), at);
    }

    void changePassword_data()
    {
        QTest::addColumn<QString>("stored");  // 张三's stored value
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPwd");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<PasswordChange>("result");
        QTest::addColumn<QString>("nowOk"); // an entry that verifies afterwards
        // Hashed after passwordText, so that the entry "old" matches it. Rows that fail compare
        // against this same value to show that nothing was written.
        const QString old = hashPassword(passwordText("old"));
        QTest::newRow("changed") << old << "old" << "new1" << "new1" << PasswordChange::Changed << "new1";
        QTest::newRow("blanks trimmed") << old << " old " << " new1 " << "new1  " << PasswordChange::Changed << "new1";
        QTest::newRow("sanitized like the login")
            << old << "old" << "a'b,c" << "a'b,c" << PasswordChange::Changed << "a'b,c";
        QTest::newRow("from empty") << QString() << "" << "pw" << "pw" << PasswordChange::Changed << "pw";
        // A stored value that is not hashed still counts as the current password; the change
        // replaces it with a hashed one.
        QTest::newRow("older plain value") << "old" << "old" << "pw" << "pw" << PasswordChange::Changed << "pw";
        // The blank confirmation trims to the empty new password, so the two agree. Even an empty
        // new password is stored hashed, as the test checks for each changed row.
        QTest::newRow("to empty") << old << "old" << "" << " " << PasswordChange::Changed << "";
        QTest::newRow("mismatch") << old << "old" << "new1" << "new2" << PasswordChange::Mismatch << "old";
        QTest::newRow("case counts") << old << "old" << "abc" << "ABC" << PasswordChange::Mismatch << "old";
        // Both the confirmation and the current password are wrong here; the answer is Mismatch,
        // so the new pair is judged first.
        QTest::newRow("mismatch before current")
            << old << "wrong" << "new1" << "new2" << PasswordChange::Mismatch << "old";
        // A mere beginning of the right password must not pass.
        QTest::newRow("wrong current") << old << "ol" << "new1" << "new1" << PasswordChange::WrongCurrent << "old";
        QTest::newRow("empty current for a set password")
            << old << "" << "new1" << "new1" << PasswordChange::WrongCurrent << "old";
    }

    void changePassword()
    {
        QFETCH(QString, stored);
        QFETCH(QString, current);
        QFETCH(QString, newPwd);
        QFETCH(QString, confirm);
        QFETCH(PasswordChange, result);
        QFETCH(QString, nowOk);
        Operators ops(stored);
        QCOMPARE(changeOperatorPassword(ops.db, "张三", current, newPwd, confirm), result);
        QVERIFY(operatorPasswordOk(ops.db, "张三", nowOk));
        if (result == PasswordChange::Changed) {
            QVERIFY(isHashedPassword(ops.stored("张三")));
            // If both entries reduce to the same password, the old one would rightly still verify,
            // so the check applies only when they differ.
            if (passwordText(current) != passwordText(newPwd))
                QVERIFY(!operatorPasswordOk(ops.db, "张三", current));
        } else {
            QCOMPARE(ops.stored("张三"), stored);
        }
        // 李四 began with the same stored value, so an update not limited to the name would show
        // here.
        QCOMPARE(ops.stored("李四"), stored); // only the operator's own row
        QCOMPARE(ops.stored("admin"), QString());
    }

    void changeForAMissingOperator()
    {
        // Braces, because with parentheses this line would declare a function instead of an
        // object.
        Operators ops{QString()};
        // The empty current password must not pass for an operator without a row: a missing row is
        // not the same as an empty password.
        QCOMPARE(changeOperatorPassword(ops.db, "王五", "", "x", "x"), PasswordChange::WrongCurrent);
        // Neither an existing row nor a newly added one may have gained a password.
        QCOMPARE(ops.db.scalar("SELECT count(*) FROM jxc_admin WHERE a_pwd<>''").toInt(), 0);
    }

    void passwordCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("ok");
        // The stored value of admin is empty here, so only an entry that trims to nothing passes,
        // and "x" fails.
        QTest::newRow("admin with the empty field") << "admin" << "" << true;
        QTest::newRow("admin with blanks") << "admin" << "   " << true;
        QTest::newRow("admin with a password") << "admin" << "x" << false;
        QTest::newRow("set password") << "张三" << " secret " << true;
        QTest::newRow("wrong case") << "张三" << "Secret" << false;
        QTest::newRow("empty for a set password") << "张三" << "" << false;
        QTest::newRow("no such operator") << "王五" << "" << false;
    }

    void passwordCheck()
    {
        QFETCH(QString, name);
        QFETCH(QString, entry);
        QFETCH(bool, ok);
        Operators ops(hashPassword(passwordText("secret")));
        QCOMPARE(operatorPasswordOk(ops.db, name, entry), ok);
    }
};

// No widgets can be made here, since this main creates only a QCoreApplication.
QTEST_GUILESS_MAIN(TstTopbarLogic)
#include "tst_topbarlogic.moc"
