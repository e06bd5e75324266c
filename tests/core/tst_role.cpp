// Roles: the rights tree, rights strings, adding, changing and deleting roles.
#include "core/Comm.h"
#include "core/menuRights.h"
#include "core/system/roleLogic.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

namespace {

// These are both column names of jxc_role and, by their order, the group numbers used in
// RightsChecks: cggl is 0, kcgl is 2 and qtcz is 5. Reordering them would break the numbered rows
// below.
const QStringList kGroups{"cggl", "xsgl", "kcgl", "tjgl", "wlzk", "qtcz"};

// Reads the rights of one role back from the table, one query per group. A column name cannot be a
// bound parameter, so it is put into the SQL text, while the role number is bound.
RightsStrings storedRights(test::AccountSet &set, const QString &sn)
{
    RightsStrings out;
    for (const QString &g : kGroups)
        out.insert(g, set.value(QStringLiteral("SELECT %1 FROM jxc_role WHERE r_sn=?").arg(g), {sn}));
    return out;
}

// Builds the strings of a role without rights, each as long as its group in the tree: kcgl with 4
// rights gives "0000". Tests start from this and overwrite single groups.
RightsStrings zeros()
{
    RightsStrings out;
    for (const RightsGroup &g : rightsTree())
        out.insert(g.column, QString(int(g.rights.size()), QLatin1Char('0')));
    return out;
}

} // namespace

// The tests follow rights through their three forms: the tree, the table of checks, and the
// strings of 0 and 1 stored with a role. Those that touch the database open a fresh AccountSet,
// which already holds the built-in role 100001, so expected numbers and counts start from there.
class TstRole : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The login state is shared by the whole process, so it is cleared before every test function
    // and data row.
    void init() { loginState().clear(); }

    void treeMatchesTheMainWindowsRights()
    {
        QStringList columns;
        QList<int> sizes;
        for (const RightsGroup &g : rightsTree()) {
            columns << g.column;
            sizes << int(g.rights.size());
        }
        QCOMPARE(columns, kGroups);
        QCOMPARE(sizes, (QList<int>{11, 11, 4, 7, 7, 13}));
        // Every right the main window checks has its entry in the tree.
        for (const MenuFunction &f : menuFunctions())
            for (const RightTest &t : f.rights)
                for (int pos : t.positions) {
                    // An unknown group gives -1, and the g >= 0 test comes first so that
                    // sizes.at(g) is never reached with it. Positions count from 1, so the size
                    // itself is still valid.
                    const int g = int(columns.indexOf(t.group));
                    QVERIFY2(g >= 0 && pos >= 1 && pos <= sizes.at(g), qPrintable(f.button));
                }
        // The stock query is its own right in five groups.
        const QString stock = QStringLiteral("商品库存查询");
        QList<int> stockPos;
        // indexOf gives -1 for a missing entry, so adding 1 turns it into 0, as for qtcz.
        // Otherwise the result is the position counted from 1, such as 3 in kcgl.
        for (const RightsGroup &g : rightsTree())
            stockPos << int(g.rights.indexOf(stock)) + 1;
        QCOMPARE(stockPos, (QList<int>{11, 11, 3, 7, 7, 0}));
    }

    void stringsFromChecks_data()
    {
        QTest::addColumn<QVariantList>("checked"); // (group, position) pairs
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing: cggl") << QVariantList{} << "cggl" << "00000000000";
        QTest::newRow("nothing: kcgl") << QVariantList{} << "kcgl" << "0000";
        QTest::newRow("only cost price shown") << QVariantList{5, 13} << "qtcz" << "0000000000001";
        QTest::newRow("other group untouched") << QVariantList{5, 13} << "wlzk" << "0000000";
        QTest::newRow("first and last") << QVariantList{2, 1, 2, 4} << "kcgl" << "1001";
    }
    void stringsFromChecks()
    {
        QFETCH(QVariantList, checked);
        QFETCH(QString, group);
        QFETCH(QString, expected);
        // An empty map still yields a table of full size with nothing checked, which is what
        // allows the direct indexing below.
        RightsChecks checks = rightsChecksFromStrings({});
        // The flat list is read in pairs, with the group counted from 0 and the position from 1.
        // So {2, 1, 2, 4} sets checks[2][0] and checks[2][3], and kcgl becomes "1001".
        for (int i = 0; i + 1 < checked.size(); i += 2)
            checks[checked.at(i).toInt()][checked.at(i + 1).toInt() - 1] = true;
        QCOMPARE(rightsStringsFromChecks(checks).value(group), expected);
    }

    void checksFromStrings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("readBack"); // the cggl string saved again
        // A stored string may be longer than its group; only the first 11 characters count here,
        // and saving again shortens it.
        QTest::newRow("built-in 32 ones") << QString(32, '1') << "11111111111";
        QTest::newRow("short string") << "101" << "10100000000";
        QTest::newRow("empty") << "" << "00000000000";
        // Each character stands for its own position, so x and - become 0 without shifting the
        // rest: 1, 3 and 5 stay set, and six zeros fill up to 11.
        QTest::newRow("other characters count as 0") << "1x1-1" << "10101000000";
    }
    void checksFromStrings()
    {
        QFETCH(QString, stored);
        QFETCH(QString, readBack);
        const RightsChecks checks = rightsChecksFromStrings({{"cggl", stored}});
        QCOMPARE(checks.size(), 6);
        QCOMPARE(checks.at(0).size(), 11);
        QCOMPARE(rightsStringsFromChecks(checks).value("cggl"), readBack);
        // A group absent from the input reads as all zeros in its full length.
        QCOMPARE(rightsStringsFromChecks(checks).value("qtcz"), QString(13, '0'));
    }

    void addRoleStoresStringsAndGrantsRights()
    {
        test::AccountSet set;
        RightsStrings rights = zeros();
        rights["qtcz"] = QStringLiteral("0000000000001");
        const QString sn = addRole(set.db(), QStringLiteral("  仓管.一组  "), rights);
        // The built-in role holds 100001, so the first added role gets the next number.
        QCOMPARE(sn, QStringLiteral("100002"));
        // The outer blanks are trimmed and the ASCII full stop is stored as its full-width form.
        QCOMPARE(set.value("SELECT r_name FROM jxc_role WHERE r_sn=?", {sn}), QStringLiteral("仓管．一组"));
        QCOMPARE(set.value("SELECT rcgl FROM jxc_role WHERE r_sn=?", {sn}), QString());
        // typeof tells empty text from NULL, which the comparison above may not. compare returns 0
        // on equality, hence the negation.
        QVERIFY(!set.value("SELECT typeof(rcgl) FROM jxc_role WHERE r_sn=?", {sn}).compare("text"));
        QCOMPARE(storedRights(set, sn), rights);
        QVERIFY(checkRight(set.db(), sn, "qtcz", 13));
        QVERIFY(!checkRight(set.db(), sn, "qtcz", 12));
    }

    // Operators pick their role by name, so a second role of one name is
    // refused, whether added or renamed; a role keeps its own name.
    void roleNamesAreUnique_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("same name") << "仓管" << "角色名称不能重复！";
        QTest::newRow("same name with blanks") << "  仓管 " << "角色名称不能重复！";
        QTest::newRow("same name in other case") << "Cashier" << "角色名称不能重复！";
        QTest::newRow("the built-in role's name") << "系统管理员" << "角色名称不能重复！";
        // The stored name has the full-width stop, so this entry clashes only after the same
        // replacement has been applied to it.
        QTest::newRow("same once sanitized") << "仓管.一组" << "角色名称不能重复！";
        QTest::newRow("empty") << " " << "角色名称必须填写！";
        QTest::newRow("new name") << "审核员" << "";
    }
    void roleNamesAreUnique()
    {
        QFETCH(QString, entry);
        QFETCH(QString, refusal);
        test::AccountSet set;
        // These take the numbers 100002 to 100004, which is why the accepted new name below gets
        // 100005.
        for (const char *name : {"仓管", "CASHIER", "仓管．一组"})
            addRole(set.db(), QString::fromUtf8(name), zeros());
        const qint64 extra = set.value("SELECT id FROM jxc_role WHERE r_name='仓管．一组'").toLongLong();
        // A snapshot of all numbers and names, compared at the end to show that the refused calls
        // changed nothing.
        const QString before = set.value("SELECT group_concat(r_sn || r_name) FROM jxc_role");
        QCOMPARE(roleNameRefusal(set.db(), entry), refusal);
        if (refusal.isEmpty()) {
            QCOMPARE(addRole(set.db(), entry, zeros()), QStringLiteral("100005"));
            return;
        }
        // addRole makes the check itself and throws, so a caller that skips roleNameRefusal still
        // cannot store the name.
        QVERIFY_THROWS_EXCEPTION(DbError, addRole(set.db(), entry, zeros()));
        const qint64 other = set.value("SELECT id FROM jxc_role WHERE r_name='仓管'").toLongLong();
        if (entry.trimmed() != QStringLiteral("仓管")) // renaming 仓管 to its own name is no clash
            QVERIFY_THROWS_EXCEPTION(DbError, modifyRole(set.db(), other, entry, zeros()));
        QCOMPARE(set.value("SELECT group_concat(r_sn || r_name) FROM jxc_role"), before);
        // The third argument is the id of the role being edited, which is left out of the search
        // for duplicates.
        if (entry == QStringLiteral("仓管.一组"))
            QCOMPARE(roleNameRefusal(set.db(), entry, extra), QString()); // its own name
    }

    void emptyNameIsRefused()
    {
        test::AccountSet set;
        // Without a database argument only the text is checked, so blanks and tabs alone count as
        // empty but duplicates are not looked for.
        QCOMPARE(roleNameRefusal(" \t "), QStringLiteral("角色名称必须填写！"));
        QVERIFY(roleNameRefusal(" a ").isEmpty());
        try {
            addRole(set.db(), "   ", zeros());
            QFAIL("an empty name was saved");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), QStringLiteral("角色名称必须填写！"));
        }
        // Only the built-in role is left, so the refused call inserted no row.
        QCOMPARE(set.value("SELECT count(*) FROM jxc_role"), QStringLiteral("1"));
    }

    void modifyRoleKeepsNumber()
    {
        test::AccountSet set;
        const QString sn = addRole(set.db(), "录入员", zeros());
        const qint64 id = set.value("SELECT id FROM jxc_role WHERE r_sn=?", {sn}).toLongLong();
        RightsStrings rights = zeros();
        rights["cggl"] = QStringLiteral("11000000000");
        modifyRole(set.db(), id, " 审核员 ", rights);
        const auto role = readRole(set.db(), id);
        QVERIFY(role);
        // Changing the name and rights must not change the number, because operators refer to
        // their role by r_sn.
        QCOMPARE(role->sn, sn);
        QCOMPARE(role->name, QStringLiteral("审核员"));
        QCOMPARE(role->rights, rights);

        // The built-in role cannot be changed, even by a direct call.
        const qint64 adminId = set.value("SELECT id FROM jxc_role WHERE r_sn='100001'").toLongLong();
        QVERIFY_THROWS_EXCEPTION(DbError, modifyRole(set.db(), adminId, "x", zeros()));
        QCOMPARE(set.value("SELECT r_name FROM jxc_role WHERE id=?", {adminId}), QStringLiteral("系统管理员"));
        // The built-in role keeps its 32 ones, longer than the 11 rights of the group; a write
        // from the tree's strings would have shortened them.
        QCOMPARE(set.value("SELECT cggl FROM jxc_role WHERE id=?", {adminId}), QString(32, '1'));
    }

    void deleteRefusals_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("operatorUsesIt");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("unused role") << "new" << false << "";
        QTest::newRow("role in use") << "new" << true << "该角色已在使用，不能删除！";
        // Both reasons apply here and the one about use is given, so that check comes before the
        // one for the built-in role.
        QTest::newRow("built-in in use") << "100001" << true << "该角色已在使用，不能删除！";
        QTest::newRow("built-in unused") << "100001" << false << "系统管理员不能删除！";
    }
    void deleteRefusals()
    {
        QFETCH(QString, role);
        QFETCH(bool, operatorUsesIt);
        QFETCH(QString, refusal);
        test::AccountSet set;
        const QString sn = role == "new" ? addRole(set.db(), "临时", zeros()) : role;
        // With all operators removed, only the row inserted below decides whether the role is in
        // use.
        set.db().exec("DELETE FROM jxc_admin");
        if (operatorUsesIt)
            set.db().exec("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd) VALUES ('100002', '张三', ?, '')", {sn});
        QCOMPARE(roleDeleteRefusal(set.db(), sn), refusal);
        // The refusal is asked for by role number but deletion goes by row id, so the id is looked
        // up first.
        const qint64 id = set.value("SELECT id FROM jxc_role WHERE r_sn=?", {sn}).toLongLong();
        if (refusal.isEmpty()) {
            deleteRole(set.db(), id);
            QCOMPARE(set.value("SELECT count(*) FROM jxc_role WHERE r_sn=?", {sn}), QStringLiteral("0"));
        } else {
            // deleteRole refuses by itself as well, and the count after it shows that the row is
            // still there.
            QVERIFY_THROWS_EXCEPTION(DbError, deleteRole(set.db(), id));
            QCOMPARE(set.value("SELECT count(*) FROM jxc_role WHERE r_sn=?", {sn}), QStringLiteral("1"));
        }
    }
};

QTEST_MAIN(TstRole)
#include "tst_role.moc"
