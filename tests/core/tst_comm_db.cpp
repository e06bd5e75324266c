// Shared routines over an account set: numbering, rights, parameters, log,
// default partners, customer prices and the sanitizer round trip.
#include "core/Comm.h"
#include "core/dataModule.h"
#include "tests/support/testSupport.h"

#include <QRegularExpression>
#include <QtTest>

using namespace jxc;

namespace {

using test::AccountSet;

} // namespace

// The routines run on an AccountSet built anew inside each test row, so numbers written by one row
// cannot raise those of the next. The search condition alone uses a plain database in memory.
class TstCommDb : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- serial codes -----------------------------------------------------

    void newSn_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("empty table") << QStringList{} << "100001";
        // The largest code counts, not the one inserted last: 100007 + 1 = 100008.
        QTest::newRow("largest plus one") << QStringList{"100001", "100007", "100002"} << "100008";
        // A01 is no number and is ignored, so the next code follows 100005.
        QTest::newRow("hand-typed code passed over") << QStringList{"100005", "A01"} << "100006";
        QTest::newRow("only a hand-typed code") << QStringList{"A01"} << "100001";
        // 1000001 is larger, but only codes of six digits take part: 100009 + 1 = 100010.
        QTest::newRow("seven digits passed over") << QStringList{"1000001", "100009"} << "100010";
        // 000123 has six digits, yet its successor would lie below the first code, so numbering
        // starts at 100001.
        QTest::newRow("six digits below the first") << QStringList{"000123"} << "100001";
        QTest::newRow("null codes") << QStringList{QString()} << "100001";
        // The next code would need a seventh digit, so the routine throws and hands out nothing.
        QTest::newRow("all used") << QStringList{"999999"} << "";
    }
    void newSn()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, expected);
        AccountSet a;
        // A fresh account set already holds colours with codes, which would otherwise take part in
        // the numbering.
        a.db().exec("delete from jxc_color");
        for (const QString &c : codes)
            a.db().exec("insert into jxc_color (color_sn, color_name) values (?, 'x')", {c.isNull() ? QVariant() : c});
        // An empty expectation means the call has to throw; the comparison below must then not be
        // reached.
        if (expected.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(DbError, getNewSn(a.db(), "jxc_color", "color_sn"));
            return;
        }
        QCOMPARE(getNewSn(a.db(), "jxc_color", "color_sn"), expected);
    }

    void newSnChecksIdentifiers_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::newRow("statement as table") << "jxc_color; drop table jxc_goods" << "color_sn";
        QTest::newRow("expression as column") << "jxc_color" << "color_sn) from jxc_admin --";
        QTest::newRow("unknown table") << "jxc_nosuch" << "color_sn";
        // a_pwd is a real column, but of jxc_admin, so a column has to be looked up in the very
        // table it is used with.
        QTest::newRow("unknown column") << "jxc_color" << "a_pwd";
    }
    void newSnChecksIdentifiers()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        AccountSet a;
        QVERIFY_THROWS_EXCEPTION(DbError, getNewSn(a.db(), table, column));
        QVERIFY(a.db().tableExists("jxc_goods"));
    }

    void newSnOnTheCatalogue()
    {
        AccountSet a;
        // The account set catalogue already has an entry, so the first free number is 100002 and
        // not 100001.
        QCOMPARE(getNewSnZT(a.dm, "jxc_xtzt", "zt_sn"), QStringLiteral("100002"));
    }

    // ---- document numbers -------------------------------------------------

    void newDjh_data()
    {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("expected");
        // A number is the prefix, the date as yyMMdd and a counter that starts at 010001: CJ,
        // 140706, 010001.
        QTest::newRow("first of the day") << QStringList{} << "CJ" << "CJ140706010001";
        // The higher number was inserted first, so the order of rows must not matter: 010099 + 1 =
        // 010100.
        QTest::newRow("next of the day") << QStringList{"XS140706010099", "XS140706010007"} << "XS" << "XS140706010100";
        // The day before, another prefix and the same day a year later each differ in one part,
        // and none of them moves the counter.
        QTest::newRow("other days and prefixes ignored")
            << QStringList{"CJ140705010009", "CT140706010005", "CJ150706010003"} << "CJ" << "CJ140706010001";
        // The counter is padded to six digits, so 099999 is followed by 100000 at the same length.
        QTest::newRow("counter grows past 99999") << QStringList{"CJ140706099999"} << "CJ" << "CJ140706100000";
        // The older 099999 stands last here, so the counters must be compared by value and not by
        // order of entry.
        QTest::newRow("and goes on from there") << QStringList{"CJ140706100000", "CJ140706099999"} << "CJ"
                                                << "CJ140706100001";
        // Unlike the serial codes, document numbers do not stop at the last six-digit value; the
        // counter simply becomes one digit longer.
        QTest::newRow("beyond six digits") << QStringList{"CJ140706999999"} << "CJ" << "CJ1407061000000";
        // ABC is no counter and 0100 is too short to be one, which leaves 010002 as the largest.
        QTest::newRow("odd numbers of the day")
            << QStringList{"CJ140706ABC", "CJ1407060100", "CJ140706010002"} << "CJ" << "CJ140706010003";
        // The prefix is matched without regard to case, and the new number uses the case that was
        // asked for.
        QTest::newRow("lower-case number counts") << QStringList{"cj140706010005"} << "CJ" << "CJ140706010006";
    }
    void newDjh()
    {
        QFETCH(QStringList, numbers);
        QFETCH(QString, prefix);
        QFETCH(QString, expected);
        AccountSet a;
        for (const QString &n : numbers)
            a.db().exec("insert into jxc_jhd (gl_djh) values (?)", {n});
        // The fixed date makes the expected number independent of the day the test runs.
        const QString next = getNewDjhByDate(a.db(), "jxc_jhd", "gl_djh", prefix, QDate(2014, 7, 6));
        QCOMPARE(next, expected);
        // Numbers that differ only in case count as the same, so the comparison ignores it too.
        QVERIFY(!numbers.contains(next, Qt::CaseInsensitive));
        // The date may also come as yyyy-MM-dd text. The number is the same because the first call
        // only proposed one and stored nothing.
        QCOMPARE(getNewDjhByDate(a.db(), "jxc_jhd", "gl_djh", prefix, QStringLiteral("2014-07-06")), expected);
    }

    void newDjhToday()
    {
        AccountSet a;
        // The date is read before and after the call, because midnight may pass in between; a
        // number for either day is right.
        const QString before = QDate::currentDate().toString("yyMMdd");
        const QString next = getNewDjh(a.db(), "jxc_lsxsd", "gl_djh", "XS");
        const QString after = QDate::currentDate().toString("yyMMdd");
        QVERIFY2(next == "XS" + before + "010001" || next == "XS" + after + "010001", qPrintable(next));
    }

    void newDjhRefusals()
    {
        AccountSet a;
        // Text that is not in year-month-day order is refused, since guessing day and month could
        // number the wrong day.
        QVERIFY_THROWS_EXCEPTION(DbError, getNewDjhByDate(a.db(), "jxc_jhd", "gl_djh", "CJ", QStringLiteral("06/07/2014")));
        // The percent sign is a wildcard in an SQL like, so a prefix holding it could match the
        // numbers of other prefixes.
        QVERIFY_THROWS_EXCEPTION(DbError, getNewDjhByDate(a.db(), "jxc_jhd", "gl_djh", "C%", QDate(2014, 7, 6)));
        QVERIFY_THROWS_EXCEPTION(DbError, getNewDjhByDate(a.db(), "jxc_nosuch", "gl_djh", "CJ", QDate(2014, 7, 6)));
    }

    // ---- goods numbers ----------------------------------------------------

    void newGoodsSn_data()
    {
        QTest::addColumn<QStringList>("goods"); // "number:class", in id order
        QTest::addColumn<QString>("classId");
        QTest::addColumn<QString>("expected");
        // The class identifier comes first, and the counter fills up to eight digits: 54 and
        // 000001.
        QTest::newRow("first of class 54") << QStringList{} << "54" << "54000001";
        QTest::newRow("first of class 2 beside the discount goods") << QStringList{} << "2" << "20000001";
        QTest::newRow("eighth of class 54")
            << QStringList{"54000001:54", "54000002:54", "54000003:54", "54000004:54", "54000005:54", "54000006:54",
                           "54000007:54"}
            << "54" << "54000008";
        // The largest number of that length counts whatever its class, so class 54 continues after
        // 60000001.
        QTest::newRow("larger number of another class")
            << QStringList{"54000001:54", "54000002:54", "60000001:60"} << "54" << "60000002";
        // AB gives nothing to count from, so numbering falls back to the prefix 54. There 54000003
        // is taken, though by a good of class 9, and 54000004 follows.
        QTest::newRow("class without numeric goods takes its prefix")
            << QStringList{"54000003:9", "AB:54"} << "54" << "54000004";
        // ABCDEFGH has the eight characters of a goods number but no numeric value, so it is
        // passed over.
        QTest::newRow("hand-typed number of the same length")
            << QStringList{"54000001:54", "ABCDEFGH:3"} << "54" << "54000002";
        // Thirteen digits would carry the numbering into barcodes. It stays with eight digits and
        // continues after 54000002.
        QTest::newRow("barcode-long number falls back without repeating")
            << QStringList{"54000001:54", "54000002:54", "6901234567892:54"} << "54" << "54000003";
        // The longer the class identifier, the shorter the counter: 2148 leaves four digits.
        QTest::newRow("large class identifier") << QStringList{} << "2148" << "21480001";
    }
    void newGoodsSn()
    {
        QFETCH(QStringList, goods);
        QFETCH(QString, classId);
        QFETCH(QString, expected);
        AccountSet a;
        for (const QString &g : goods) {
            // "54000001:54" splits into the goods number and its class.
            const QStringList parts = g.split(':');
            a.db().exec("insert into jxc_goods (g_sn, g_name, gc_cid) values (?, 'g', ?)", {parts[0], parts[1].toInt()});
        }
        QCOMPARE(getNewGoodsSn(a.db(), classId), expected);
        // A class identifier that is not a number is refused whatever goods the table holds.
        QVERIFY_THROWS_EXCEPTION(DbError, getNewGoodsSn(a.db(), "x"));
    }

    // ---- class numbers ----------------------------------------------------

    void classNumbers()
    {
        AccountSet a;
        // The class is added without a number, which is the state saveNewClass() starts from.
        auto addClass = [&](int cid, int pid, const QString &name) {
            a.db().exec("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values (?, ?, ?)", {name, pid, cid});
        };
        // Below the root, after the built-in 默认类别 "1000".
        addClass(3, 1, "电脑配件");
        // Saving also fills the initials from the name, which the next line checks: 电脑配件 gives
        // DNPJ.
        QCOMPARE(saveNewClass(a.db(), "3"), QStringLiteral("1001"));
        QCOMPARE(a.value("select gc_jm from jxc_goodsclass where gc_cid = 3"), QStringLiteral("DNPJ"));
        // Children of 1001.
        addClass(4, 3, "显示器");
        // getNewClassSn() only works the number out. The save that follows returns the same
        // 1001100, so the first call reserved nothing.
        QCOMPARE(getNewClassSn(a.db(), "4"), QStringLiteral("1001100"));
        QCOMPARE(saveNewClass(a.db(), "4"), QStringLiteral("1001100"));
        addClass(5, 3, "键盘");
        QCOMPARE(saveNewClass(a.db(), "5"), QStringLiteral("1001101"));
        // A grandchild's number does not count among the children.
        addClass(6, 4, "液晶");
        // Each level adds three digits to the code of its parent: 1001, 100, 100.
        QCOMPARE(saveNewClass(a.db(), "6"), QStringLiteral("1001100100"));
        addClass(7, 3, "鼠标");
        // 1001100100 also starts with 1001, but it is three digits longer than a child's number.
        // Counting it would break the sequence 100, 101, 102.
        QCOMPARE(getNewClassSn(a.db(), "7"), QStringLiteral("1001102"));

        // A new name needs new initials, so both columns have to change in the same call.
        renameClass(a.db(), "5", "键盘鼠标");
        QCOMPARE(a.value("select gc_name || '/' || gc_jm from jxc_goodsclass where gc_cid = 5"),
                 QStringLiteral("键盘鼠标/JPSB"));
    }

    // Classes that came through the upgrade that emptied their codes: a child
    // of such a class gets the parent's (empty) code followed by "100", "101"...
    void classNumbersUnderAParentWithoutCode_data()
    {
        // The column holds a QVariant because a QString could not carry both cases into the
        // database as different values: empty text and SQL null.
        QTest::addColumn<QVariant>("parentSn");
        QTest::newRow("empty code") << QVariant(QString(""));
        QTest::newRow("null code") << QVariant();
    }
    void classNumbersUnderAParentWithoutCode()
    {
        QFETCH(QVariant, parentSn);
        AccountSet a;
        a.db().exec("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid, gc_sn) values ('旧类别', 1, 3, ?)", {parentSn});
        a.db().exec("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values ('子类一', 3, 4)");
        // With nothing to put in front, the child's number is just its own three digits.
        QCOMPARE(getNewClassSn(a.db(), "4"), QStringLiteral("100"));
        QCOMPARE(saveNewClass(a.db(), "4"), QStringLiteral("100"));
        a.db().exec("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values ('子类二', 3, 5)");
        QCOMPARE(saveNewClass(a.db(), "5"), QStringLiteral("101"));
        // The children's own children extend their codes as usual.
        a.db().exec("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values ('孙类', 5, 6)");
        // From here on the usual rule applies: 101 followed by 100.
        QCOMPARE(saveNewClass(a.db(), "6"), QStringLiteral("101100"));
    }

    void classNumberRefusals()
    {
        AccountSet a;
        // The parent is the built-in class with the number 1000, and 999 is the highest that three
        // digits allow below it.
        a.db().exec("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid, gc_sn) values ('满', 2, 3, '1000999')");
        a.db().exec("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values ('新', 2, 4)");
        // The parent has used its last number: a fourth digit would read as a
        // grandchild of 1000100, so the routine refuses.
        QVERIFY_THROWS_EXCEPTION(DbError, getNewClassSn(a.db(), "4"));
        QVERIFY_THROWS_EXCEPTION(DbError, saveNewClass(a.db(), "4"));
        // The failed save must leave the class without a number, not with half of a result.
        QCOMPARE(a.value("select gc_sn from jxc_goodsclass where gc_cid = 4"), QString());
        a.db().exec("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values ('孤', 99, 5)");
        QVERIFY_THROWS_EXCEPTION(DbError, getNewClassSn(a.db(), "5"));  // parent missing
        QVERIFY_THROWS_EXCEPTION(DbError, getNewClassSn(a.db(), "42")); // class missing
        // Renaming a class that does not exist is an error and not a silent update of no rows.
        QVERIFY_THROWS_EXCEPTION(DbError, renameClass(a.db(), "42", "x"));
    }

    void importFieldId()
    {
        AccountSet a;
        QCOMPARE(getImportFieldId(a.db(), "商品编号", "jxc_goods"), QStringLiteral("g_sn"));
        // The caption 备注 belongs to several tables, so the table decides which field it names.
        QCOMPARE(getImportFieldId(a.db(), "备注", "jxc_khxx"), QStringLiteral("kh_note"));
        QCOMPARE(getImportFieldId(a.db(), "备注", "jxc_ghsxx"), QStringLiteral("ghs_note"));
        // A caption that the table does not have gives empty text, not an exception, so a caller
        // can test the result.
        QCOMPARE(getImportFieldId(a.db(), "商品编号", "jxc_khxx"), QString());
    }

    // ---- rights -----------------------------------------------------------

    void checkRights_data()
    {
        QTest::addColumn<QString>("rights"); // null: no such role
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("granted");
        // Each character of a rights string is one right, and "1" grants it.
        const QString all = QString(32, '1');
        QTest::newRow("built-in role") << all << "qtcz" << 13 << true;
        QTest::newRow("last position") << all << "tjgl" << 32 << true;
        // Positions count from 1, so 32 is the last of 32 characters and 33 lies outside.
        QTest::newRow("beyond the string") << all << "tjgl" << 33 << false;
        // Twelve characters say nothing about position 13, and what is not stated is denied.
        QTest::newRow("short string") << "111111111111" << "qtcz" << 13 << false;
        // In 1101 the third character is 0 and the fourth is 1; this row and the next would swap
        // results if positions were counted from 0.
        QTest::newRow("denied position") << "1101" << "cggl" << 3 << false;
        QTest::newRow("granted position") << "1101" << "cggl" << 4 << true;
        QTest::newRow("position zero") << "1101" << "cggl" << 0 << false;
        QTest::newRow("empty string") << "" << "xsgl" << 1 << false;
        QTest::newRow("missing role") << QString() << "xsgl" << 1 << false;
    }
    void checkRights()
    {
        QFETCH(QString, rights);
        QFETCH(QString, column);
        QFETCH(int, position);
        QFETCH(bool, granted);
        AccountSet a;
        // A column name cannot be bound as a value, so it is put into the statement while the
        // rights string is bound.
        if (!rights.isNull())
            a.db().exec(QStringLiteral("update jxc_role set %1 = ? where r_sn = '100001'").arg(column), {rights});
        // No role has the code 100999; a missing role must deny and not throw.
        const QString role = rights.isNull() ? QStringLiteral("100999") : QStringLiteral("100001");
        QCOMPARE(checkRight(a.db(), role, column, position), granted);
    }

    void checkRightNullStringAndUnknownGroup()
    {
        AccountSet a;
        a.db().exec("update jxc_role set wlzk = null");
        // A null rights string denies, just as an empty one does.
        QVERIFY(!checkRight(a.db(), "100001", "wlzk", 1));
        // A wrong column is a mistake in the calling code, so it throws, where a missing role or
        // position merely returns false.
        QVERIFY_THROWS_EXCEPTION(DbError, checkRight(a.db(), "100001", "rcgl", 1));
        QVERIFY_THROWS_EXCEPTION(DbError, checkRight(a.db(), "100001", "qtcz from jxc_admin --", 1));
    }

    // ---- parameters -------------------------------------------------------

    void loadSysParaFreshFile()
    {
        AccountSet a;
        LoginState s;
        s.para_back_auto = "1"; // stale values of an earlier login go
        loadSysPara(a.db(), s);
        QCOMPARE(s.companyName, QStringLiteral("晨溪信息技术有限公司"));
        QCOMPARE(s.companyJc, QStringLiteral("晨溪公司"));
        QCOMPARE(s.companyAddress, QString());
        // Yes/no parameters are held as the texts True and False, and numbers as their digits.
        QCOMPARE(s.para("para_cs_xgdj"), QStringLiteral("True"));
        QCOMPARE(s.para("cs_ys"), QStringLiteral("False"));
        QCOMPARE(s.para("cs_xsjgts"), QStringLiteral("1"));
        QCOMPARE(s.para("cs_cgdj"), QStringLiteral("0"));
        QCOMPARE(s.para("cs_employdate"), QString());
        QVERIFY(s.paraOn("cs_tx"));
        QVERIFY(!s.paraOn("cs_ys"));
        QCOMPARE(s.jeDecimals, 2);
        // The two decimals settings are held as int beside the texts; they are what formats and
        // rounding need.
        QCOMPARE(s.slDecimals, 0);
        // No backup settings yet.
        QCOMPARE(s.para_back_auto, QString());
        QCOMPARE(s.para_back_exit, QString());
        QCOMPARE(s.para_back_sj, 0);
        QVERIFY(!s.backAuto());
        QVERIFY(!s.backExit());
    }

    void loadSysParaEmptyValues()
    {
        AccountSet a;
        // cs_xsws feeds jeDecimals and cs_cbjs feeds slDecimals: the null one must give 0 below,
        // the other 3.
        a.db().exec("update jxc_xtcs set cs_tx = null, cs_mryt = 0, cs_xsws = null, cs_cbjs = 3");
        // Without a company row loading must still succeed, with an empty name.
        a.db().exec("delete from jxc_company");
        a.db().exec("insert into jxc_backup (back_auto, back_sj, back_exit) values (1, 24, 0)");
        LoginState s;
        loadSysPara(a.db(), s);
        QCOMPARE(s.para("cs_tx"), QString());
        QVERIFY(s.paraOn("cs_tx")); // an empty yes/no parameter counts as on
        QCOMPARE(s.para("cs_mryt"), QStringLiteral("False"));
        QVERIFY(!s.paraOn("cs_mryt"));
        QCOMPARE(s.jeDecimals, 0);
        QCOMPARE(s.slDecimals, 3);
        QCOMPARE(s.companyName, QString());
        // back_auto comes back as 1 and back_exit as False, so backAuto() and backExit() have to
        // understand both ways of writing a flag.
        QCOMPARE(s.para_back_auto, QStringLiteral("1"));
        QCOMPARE(s.para_back_exit, QStringLiteral("False"));
        QCOMPARE(s.para_back_sj, 24);
        QVERIFY(s.backAuto());
        QVERIFY(!s.backExit());

        // A backup row with empty values: both flags off, 0 hours.
        a.db().exec("update jxc_backup set back_auto = null, back_sj = null, back_exit = null");
        // The same LoginState is loaded again, so the 1 and the 24 of the first load must be
        // overwritten by the empty values.
        loadSysPara(a.db(), s);
        QCOMPARE(s.para_back_auto, QString());
        // An empty backup flag counts as off, the opposite of an empty yes/no parameter, so
        // paraOn() cannot stand in for it.
        QVERIFY(!s.backAuto());
        QCOMPARE(s.para_back_sj, 0);
    }

    // ---- log, scratch list ------------------------------------------------

    void writeLogAndClearTempspxf()
    {
        AccountSet a;
        writeLog(a.db(), "admin", "登录系统", QDateTime(QDate(2014, 7, 6), QTime(9, 5, 3)));
        // A note of 250 characters has to be cut to the 200 checked below. SQLite's length()
        // counts characters of a text, so the three-byte character does not distort the result.
        writeLog(a.db(), "张三", QString(250, QChar(0x5199)));
        QCOMPARE(a.value("select log_time || '|' || a_name || '|' || log_note from jxc_log order by id limit 1"),
                 QStringLiteral("2014-07-06 09:05:03|admin|登录系统"));
        QCOMPARE(a.value("select length(log_note) from jxc_log where a_name = '张三'"), QStringLiteral("200"));
        // This entry took its time from the clock, so only the form of the time can be checked.
        QVERIFY(QRegularExpression("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")
                    .match(a.value("select log_time from jxc_log where a_name = '张三'"))
                    .hasMatch());

        // One picker's rows go; another picker's, under the same operator's name, stay.
        for (const char *key : {"~a-1", "~b-1", "~a-1"})
            a.db().exec("insert into jxc_tempspxf (g_sn, a_name, ts_key) values ('1', 'admin', ?)", {QString::fromUtf8(key)});
        // The key decides which rows go: both rows with ~a-1 are deleted by one call.
        clearTempspxf(a.db(), "~a-1");
        QCOMPARE(a.value("select group_concat(ts_key) from jxc_tempspxf"), QStringLiteral("~b-1"));
    }

    // ---- default partners, customer prices --------------------------------

    void defaultPartners_data()
    {
        // In the statements %1 is the table and %2 the prefix of its columns; a semicolon
        // separates one statement from the next.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QString>("name");
        QTest::newRow("built-in") << "" << "100001" << "默认1";
        // Once the flag is taken from all and given to 100003, that partner wins although two
        // enabled ones come before it.
        QTest::newRow("later default wins over built-in without flag")
            << "update %1 set %2_default = 0; update %1 set %2_default = 1 where %2_sn = '100003'" << "100003"
            << "默认3";
        // 100001 keeps its default flag but is disabled, so the flag alone is not enough and
        // 100002 is the first one left.
        QTest::newRow("disabled default falls back to first enabled")
            << "update %1 set %2_forbid = 1 where %2_sn = '100001'" << "100002" << "默认2";
        // A default without a number cannot be used in a document, so the search goes on to
        // 100001, the first enabled partner with a number.
        QTest::newRow("default with empty number falls back")
            << "update %1 set %2_default = 0; update %1 set %2_default = 1, %2_sn = '' where %2_sn = '100002'"
            << "100001" << "默认1";
        // A null in the disabled column is not read as 0, so the first two are passed over even as
        // a fallback, and 100003 with its plain zeros is found.
        QTest::newRow("null flags never qualify")
            << "update %1 set %2_default = null, %2_forbid = null where %2_sn in ('100001', '100002')" << "100003"
            << "默认3";
        // When no partner qualifies, number and name are both empty and nothing is thrown.
        QTest::newRow("all disabled") << "update %1 set %2_forbid = 1" << "" << "";
    }
    void defaultPartners()
    {
        QFETCH(QString, setup);
        QFETCH(QString, sn);
        QFETCH(QString, name);
        // Suppliers and customers follow the same rules, so each row is run once for either table.
        for (const auto &[table, p] : {std::pair{"jxc_ghsxx", "ghs"}, std::pair{"jxc_khxx", "kh"}}) {
            AccountSet a;
            const QString t = QString::fromLatin1(table), k = QString::fromLatin1(p);
            a.db().exec(QStringLiteral("update %1 set %2_name = '默认1'").arg(t, k));
            a.db().exec(QStringLiteral("insert into %1 (%2_sn, %2_name, %2_default, %2_forbid) values "
                                       "('100002', '默认2', 0, 0), ('100003', '默认3', 0, 0)").arg(t, k));
            // QString::arg() warns when there is no placeholder to replace, so the empty setup
            // does not go through it.
            const QString statements = setup.isEmpty() ? QString() : setup.arg(t, k);
            // The statements are run one by one, in the order written, because clearing the flags
            // has to come before setting the new one.
            for (const QString &stmt : statements.split(';', Qt::SkipEmptyParts))
                a.db().exec(stmt);
            const bool supplier = k == QLatin1String("ghs");
            QCOMPARE(supplier ? getDefaultGhsSn(a.db()) : getDefaultKhSn(a.db()), sn);
            QCOMPARE(supplier ? getDefaultGhsName(a.db()) : getDefaultKhName(a.db()), name);
        }
    }

    void customerPrices()
    {
        AccountSet a;
        // Two prices are on file for the same customer and goods; the first, 12.5, is the one
        // returned.
        a.db().exec("insert into jxc_khbj (g_sn, kh_sn, kb_dj) values ('g1', '100002', 12.5), ('g1', '100002', 9)");
        a.db().exec("insert into jxc_khxx (kh_sn, kh_name, kt_sn) values ('100002', 'k2', '1003'), ('100003', 'k3', '')");
        QCOMPARE(getKhbjDj(a.db(), "100002", "g1"), QStringLiteral("12.5"));
        // No price is reported as empty text, which keeps it apart from a price of 0.
        QCOMPARE(getKhbjDj(a.db(), "100001", "g1"), QString());
        QCOMPARE(getKtSn(a.db(), "100002"), QStringLiteral("1003"));
        // A customer with an empty kt_sn gets 1000, and so does a customer who does not exist.
        QCOMPARE(getKtSn(a.db(), "100003"), QStringLiteral("1000"));
        QCOMPARE(getKtSn(a.db(), "100999"), QStringLiteral("1000"));
    }

    // ---- sanitizers through the database ----------------------------------

    void storedNameFoundBySearchKey_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        // The name is stored through safeSqlName() and the key goes through safeSqlText(). If they
        // ever changed a character differently, the stored name could not be found again.
        QTest::newRow("minus and parentheses") << "A-B (1)" << "B (1";
        QTest::newRow("slash and plus") << "12/24V+" << "2/24V+";
        // The key is in lower case on purpose: SQLite's like ignores case for ASCII letters.
        QTest::newRow("quote and comma") << "O'Neil, Ltd." << "o'neil, ltd.";
        // The percent sign becomes its full-width form on both sides, so it cannot act as a
        // wildcard in the search.
        QTest::newRow("percent") << "100% 纯棉" << "100%";
        // The caret stands elsewhere in the key, but removal turns both the name and the key into
        // abc.
        QTest::newRow("removed characters") << "a^b`c" << "ab^c";
        QTest::newRow("double quote") << "\"好\"货" << "\"好\"";
    }
    void storedNameFoundBySearchKey()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        AccountSet a;
        a.db().exec("insert into jxc_khxx (kh_sn, kh_name) values ('100002', ?)", {safeSqlName(name)});
        // A second customer that must not be found shows that the pattern does not simply match
        // every row.
        a.db().exec("insert into jxc_khxx (kh_sn, kh_name) values ('100003', 'other')");
        QCOMPARE(a.value("select group_concat(kh_sn) from jxc_khxx where kh_name like '%' || ? || '%'",
                         {safeSqlText(key.trimmed())}),
                 QStringLiteral("100002"));
    }

    // A search key finds the rows holding it in any of the columns, its \, % and _ taken
    // as plain characters.
    void containsConditionMatchesTheKeyAsTyped_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("found");
        // As a wildcard, % would find all six rows; as a plain character it occurs only in a%b.
        QTest::newRow("percent") << "%" << "2";
        QTest::newRow("underscore") << "_" << "3";
        // In C++ source this is a single backslash, the one between a and b in the fourth row.
        QTest::newRow("backslash") << "\\" << "4";
        QTest::newRow("escape then letter") << "\\b" << "4";
        // Row 1 has the key in column a, and row 5 has it only in column b, as xaby.
        QTest::newRow("plain, in either column") << "ab" << "1,5";
        // Taken as a wildcard, the percent sign would also find ab, a_b, a\b and axb.
        QTest::newRow("percent and text") << "a%" << "2";
        QTest::newRow("quote") << "'" << "6";
    }
    void containsConditionMatchesTheKeyAsTyped()
    {
        QFETCH(QString, key);
        QFETCH(QString, found);
        Database db;
        db.openMemory();
        db.exec("create table t (id integer primary key, a text, b text)");
        // Identifiers are the list positions plus one, so ab is row 1 and it's is row 6.
        const QStringList a{"ab", "a%b", "a_b", "a\\b", "axb", "it's"};
        for (int i = 0; i < a.size(); ++i)
            db.exec("insert into t (id, a, b) values (?, ?, ?)", {i + 1, a.at(i), i == 4 ? "xaby" : ""});
        // The condition uses the one placeholder name for both columns. The inner query sorts
        // first, so that the joined identifiers come as 1,5.
        const QString sql = "select group_concat(id) from (select id from t where "
            + anyContainsCondition({"a", "b"}, "key") + " order by id)";
        // likeContains() prepares the key as a pattern for exactly this condition; the raw key
        // would let its wildcards act.
        QCOMPARE(db.scalar(sql, Params(QVariantMap{{"key", likeContains(key)}})).toString(), found);
    }

    void passwordStoredAndChecked()
    {
        AccountSet a;
        // The built-in administrator starts with an empty password.
        QVERIFY(passwordIsEmpty(a.value("select a_pwd from jxc_admin where a_name = 'admin'")));
        // passwordText() trims the blanks and replaces the quote and the comma before hashing, so
        // every later check has to send the entry through it too.
        a.db().exec("update jxc_admin set a_pwd = ? where a_name = 'admin'", {hashPassword(passwordText(" p'w,d "))});
        const QString stored = a.value("select a_pwd from jxc_admin where a_name = 'admin'");
        QVERIFY(!passwordIsEmpty(stored));
        QVERIFY(verifyPassword(passwordText("p'w,d"), stored));
        // The quote and the comma are replaced, not dropped, so an entry without them is a
        // different password.
        QVERIFY(!verifyPassword(passwordText("pwd"), stored));
    }
};

QTEST_GUILESS_MAIN(TstCommDb)
#include "tst_comm_db.moc"
