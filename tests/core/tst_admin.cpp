// Operators: adding, changing, copying, pasting and deleting them under the
// password rule.
#include "core/Comm.h"
#include "core/QueryModel.h"
#include "core/system/adminLogic.h"
#include "tests/core/adminFixture.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;
using test::kLoggedIn;
using test::Operators;

// Calls the functions that add, modify, copy, paste and delete operators directly on an account
// set's database, with no window, and reads the outcome back by SQL. Each test body builds its own
// Operators fixture, which starts with admin and 张三 (number 100002, role 100002, password pw), so
// the tests share no rows and do not depend on their order. The functions answer with the refusal
// text, or with an empty string on success. The refusal tests compare that text and then check
// that the table stayed as it was.
class TstAdmin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void addChecksTheEntry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("blank name") << "   " << "" << "" << "用户名称必须填写！";
        QTest::newRow("passwords differ") << "李四" << "a" << "b" << "两次密码输入不一致！";
        QTest::newRow("only the first password") << "李四" << "a" << "" << "两次密码输入不一致！";
        // The blanks around the name are trimmed before the comparison, so this entry meets the
        // fixture's 张三.
        QTest::newRow("name taken") << " 张三 " << "" << "" << "用户名称不能重复！";
        // The check for a taken name ignores case: ADMIN counts as the existing admin.
        QTest::newRow("built-in name in capitals") << "ADMIN" << "" << "" << "用户名称不能重复！";
        // The ASCII comma becomes a full-width one when the name is sanitized, so 王,五 turns into
        // 王，五 and meets the row the test body inserts. Comparing the raw entry would let the
        // duplicate through.
        QTest::newRow("name taken once sanitized") << "王,五" << "" << "" << "用户名称不能重复！";
    }
    void addChecksTheEntry()
    {
        QFETCH(QString, name);
        QFETCH(QString, pwd);
        QFETCH(QString, confirm);
        QFETCH(QString, refusal);
        Operators f;
        // Written by SQL in its already sanitized form, for the last data row to collide with. It
        // is also the third operator in the count below, so a count of 3 means that the refused
        // entry was not inserted.
        f.db().exec("insert into jxc_admin (a_sn, a_name, r_sn) values ('100009', '王，五', '100001')");
        QCOMPARE(addOperator(f.db(), {name, QStringLiteral("100001"), pwd, confirm}), refusal);
        QCOMPARE(f.count(), QStringLiteral("3"));
    }

    // The stored password is the protected form of the trimmed, sanitized entry; an
    // empty entry gives an operator who logs in with an empty password.
    void addStoresTheProtectedPassword()
    {
        // The fixture's 张三 is examined first, then two operators are added: one with an empty
        // password and one whose password holds a comma.
        Operators f;
        QCOMPARE(f.value("select a_sn || '|' || r_sn || '|' || a_zreoje from jxc_admin where a_name = '张三'"),
                 QStringLiteral("100002|100002|0"));
        QVERIFY(isHashedPassword(f.pwd("张三")));
        // Logging in trims the typed password too, so " pw " opens the account stored for pw. Case
        // still counts, as the next check shows.
        QVERIFY(f.logsIn("张三", " pw "));
        QVERIFY(!f.logsIn("张三", "PW"));

        QCOMPARE(addOperator(f.db(), {QStringLiteral(" 李,四 "), QStringLiteral("100001"), QString(), QString()}),
                 QString());
        // The new number follows the highest one in use: after 100002 comes 100003. The name is
        // found under its stored form, trimmed and with the full-width comma.
        QCOMPARE(f.value("select a_sn from jxc_admin where a_name = '李，四'"), QStringLiteral("100003"));
        QVERIFY(isHashedPassword(f.pwd("李，四")));
        // An empty password is stored hashed like the others, so the column itself is not empty.
        // passwordIsEmpty has to be used to recognise it.
        QVERIFY(passwordIsEmpty(f.pwd("李，四")));
        QVERIFY(f.logsIn("李，四", ""));

        // The confirmation has a trailing blank and is still accepted, because the two entries are
        // compared after trimming.
        QCOMPARE(addOperator(f.db(), {QStringLiteral("王五"), QStringLiteral("100001"), QStringLiteral("a,b"),
                                      QStringLiteral("a,b ")}),
                 QString());
        QVERIFY(f.logsIn("王五", "a,b"));
        QVERIFY(!f.pwd("王五").contains(QStringLiteral("a，b")));
    }

    void modifyKeepsOrReplacesThePassword()
    {
        Operators f;
        // An amount other than the default 0, so that a modify which reset the column would show
        // up in the checks below.
        f.db().exec("update jxc_admin set a_zreoje = 5 where a_name = '张三'");
        // The id is taken before the rename, since 张三 can no longer be looked up by name
        // afterwards.
        const qint64 id = f.id("张三");
        // Own unchanged name, both password fields empty: the password stays.
        // The logged-in operator may be saved so; only a new name is refused.
        QCOMPARE(modifyOperator(f.db(), id, {QStringLiteral("张三"), QStringLiteral("100001"), "", ""},
                                QStringLiteral("张三")),
                 QString());
        QVERIFY(f.logsIn("张三", "pw"));
        // The role did change, from 100002 to 100001, so the call really saved the row while
        // leaving password and amount alone.
        QCOMPARE(f.value("select r_sn || '|' || a_zreoje from jxc_admin where id = ?", {id}),
                 QStringLiteral("100001|5"));
        // Renamed with a new password.
        QCOMPARE(modifyOperator(f.db(), id, {QStringLiteral("张三丰"), QStringLiteral("100002"), "new", "new"}, kLoggedIn),
                 QString());
        QVERIFY(f.logsIn("张三丰", "new"));
        QVERIFY(!f.logsIn("张三丰", "pw"));
        // Name, role and password were replaced, but the operator's number and amount survive the
        // second change as well.
        QCOMPARE(f.value("select a_sn || '|' || a_zreoje from jxc_admin where id = ?", {id}),
                 QStringLiteral("100002|5"));
    }

    void modifyRefusals_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pwd");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("loggedIn");
        // The built-in operator is refused although the entry itself is valid: his own name and
        // two equal passwords.
        QTest::newRow("built-in operator") << "admin" << "admin" << "x" << "x" << "系统管理员不能修改！" << "admin";
        QTest::newRow("another's name") << "张三" << "admin" << "" << "" << "用户名称不能重复！" << "admin";
        QTest::newRow("only the first password") << "张三" << "张三" << "new" << "" << "两次密码输入不一致！"
                                                 << "admin";
        QTest::newRow("blank name") << "张三" << " " << "" << "" << "用户名称必须填写！" << "admin";
        // The screen lock and the log know the logged-in operator by his name.
        QTest::newRow("renaming the logged-in operator") << "张三" << "张三丰" << "" << ""
                                                         << "当前登录的操作员不能修改用户名称！" << "张三";
    }
    void modifyRefusals()
    {
        QFETCH(QString, target);
        QFETCH(QString, name);
        QFETCH(QString, pwd);
        QFETCH(QString, confirm);
        QFETCH(QString, refusal);
        QFETCH(QString, loggedIn);
        Operators f;
        // Name, role and stored password of all operators in one string. The entry always carries
        // role 100001 while 张三 has 100002, so even a refusal that came after saving the role would
        // change it.
        const QString before = f.value("select group_concat(a_name || r_sn || a_pwd) from jxc_admin");
        QCOMPARE(modifyOperator(f.db(), f.id(target), {name, QStringLiteral("100001"), pwd, confirm}, loggedIn), refusal);
        QCOMPARE(f.value("select group_concat(a_name || r_sn || a_pwd) from jxc_admin"), before);
    }

    // Two pastes of one copy give two operators with their own numbers and names, the
    // copied role, amount and password; the password never passes through clear text.
    void pasteCopiesTheOperator()
    {
        Operators f;
        // A fractional amount shows that the copy does not round it to a whole number.
        f.db().exec("update jxc_admin set a_zreoje = 0.5 where a_name = '张三'");
        const CopiedOperator copy = copyOperator(f.db(), f.id("张三"));
        // The copied name carries the prefix but no number yet. The number is appended at paste
        // time, which is how one copy can be pasted repeatedly without a name clash.
        QCOMPARE(copy.name, QStringLiteral("复制 张三"));
        QString first, second;
        QCOMPARE(pasteOperator(f.db(), copy, &first), QString());
        QCOMPARE(pasteOperator(f.db(), copy, &second), QString());
        QCOMPARE(first, QStringLiteral("100003"));
        QCOMPARE(second, QStringLiteral("100004"));
        // The condition on id picks the pasted rows, and the ordered subquery puts them in the
        // order they were made.
        QCOMPARE(f.value("select group_concat(a_name || '/' || r_sn || '/' || a_zreoje, ';') from "
                         "(select * from jxc_admin where id > ? order by id)",
                         {f.id("张三")}),
                 QStringLiteral("复制 张三100003/100002/0.5;复制 张三100004/100002/0.5"));
        QVERIFY(f.logsIn("复制 张三100004", "pw"));
        // The stored password is carried over character for character, not hashed anew, so both
        // rows hold the identical value.
        QCOMPARE(f.pwd("复制 张三100003"), f.pwd("张三"));
    }

    void pasteKeepsNamesFittingAndUnique()
    {
        Operators f;
        // Thirty characters, so that prefix, name and number together exceed the limit of 32: 3 +
        // 30 + 6 = 39.
        f.db().exec("update jxc_admin set a_name = ? where a_name = '张三'", {QString(30, QChar(u'长'))});
        const CopiedOperator copy = copyOperator(f.db(), f.id(QString(30, QChar(u'长'))));
        QString sn;
        QCOMPARE(pasteOperator(f.db(), copy, &sn), QString());
        const QString pasted = f.value("select a_name from jxc_admin where a_sn = ?", {sn});
        QCOMPARE(pasted.size(), 32);
        // The copied name gives way, never the number: 3 characters of prefix and 6 of number
        // leave 23 of the 30. Cutting at the end instead would lose the digits that make the name
        // unique.
        QCOMPARE(pasted, QStringLiteral("复制 ") + QString(23, QChar(u'长')) + sn);

        // The paste above took 100003, so the next one gets 100004 and would be named exactly like
        // this row. The number x is not numeric and does not disturb that sequence.
        f.db().exec("insert into jxc_admin (a_sn, a_name, r_sn) values ('x', '复制 admin100004', '100001')");
        QCOMPARE(pasteOperator(f.db(), copyOperator(f.db(), f.id("admin"))), QStringLiteral("用户名称不能重复！"));
        // The four are admin, the long name, its paste and the planted row; the refused paste
        // added none.
        QCOMPARE(f.count(), QStringLiteral("4"));
    }

    void deleteRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("document"); // table naming the operator, or empty
        QTest::addColumn<QString>("refusal");
        QTest::newRow("pending purchase receipt") << "张三" << "jxc_jhd" << "该操作员已发生过业务，不能删除！";
        QTest::newRow("approved sale") << "张三" << "jxc_lsxsd" << "该操作员已发生过业务，不能删除！";
        // Both reasons apply here. The one about documents is expected, so it is checked before
        // the built-in operator.
        QTest::newRow("built-in operator with a sale") << "admin" << "jxc_lsxsd" << "该操作员已发生过业务，不能删除！";
        QTest::newRow("built-in operator") << "admin" << "" << "系统管理员不能删除！";
        QTest::newRow("operator without documents") << "张三" << "" << "";
        QTest::newRow("the logged-in operator") << "张三" << "" << "当前登录的操作员不能删除！";
    }
    void deleteRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, document);
        QFETCH(QString, refusal);
        // The logged-in name is derived from the row's tag: a tag containing "logged-in" makes 张三
        // the current operator, others admin. Renaming such a row changes what it tests.
        const QString loggedIn = QString::fromLatin1(QTest::currentDataTag()).contains("logged-in")
                                     ? QStringLiteral("张三")
                                     : QStringLiteral("admin");
        Operators f;
        if (document == QLatin1String("jxc_jhd"))
            f.db().exec("insert into jxc_jhd (gl_djh, a_name, j_status) values ('CJ250101010001', ?, 0)", {name});
        else if (document == QLatin1String("jxc_lsxsd"))
            f.db().exec("insert into jxc_lsxsd (gl_djh, a_name, ls_status) values ('XS250101010001', ?, 1)", {name});
        // The check on its own and the deletion must give the same answer. The check takes the
        // name, the deletion the number, so the number is read in between while the row still
        // exists.
        QCOMPARE(operatorDeleteRefusal(f.db(), name, loggedIn), refusal);
        const QString sn = f.value("select a_sn from jxc_admin where a_name = ?", {name});
        QCOMPARE(deleteOperator(f.db(), sn, loggedIn), refusal);
        // An empty refusal means the row is gone, leaving admin alone; otherwise both operators
        // remain.
        QCOMPARE(f.count(), refusal.isEmpty() ? QStringLiteral("1") : QStringLiteral("2"));
    }

    void listLeavesOutOperatorsWithoutRole()
    {
        Operators f;
        // No role has the number 999999. The orphan stays in the table, but the list, which shows
        // the role's name, passes over him.
        f.db().exec("insert into jxc_admin (a_sn, a_name, r_sn) values ('100009', '孤儿', '999999')");
        QueryModel q;
        f.set.dm.openQuery(q, operatorListSql());
        QCOMPARE(q.rowCount(), 2);
        QCOMPARE(q.text(1, "a_name") + q.text(1, "r_name"), QStringLiteral("张三业务员"));
    }
};

QTEST_MAIN(TstAdmin)
#include "tst_admin.moc"
