// The role window with its two dialogs driven offscreen.
#include "core/Comm.h"
#include "core/widgets/listGrid.h"
#include "core/menuRights.h"
#include "core/system/role.h"
#include "core/system/roleLogic.h"
#include "core/topbar/skin.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

using namespace jxc;
using test::keepScreenshot;
using test::whenModal;

namespace {

// Gives the rights of a role that may do nothing: the column of each group in rightsTree() gets
// one '0' per right, so the lengths follow the tree and not fixed numbers.
RightsStrings zeros()
{
    RightsStrings out;
    for (const RightsGroup &g : rightsTree())
        out.insert(g.column, QString(int(g.rights.size()), QLatin1Char('0')));
    return out;
}

// Positions count from 1, like the characters of a stored rights string: rightItem(tree, 5, 13) is
// child 12 of the sixth group and matches the thirteenth character of qtcz. The group and position
// must exist in the tree, as callers use the result at once.
QTreeWidgetItem *rightItem(QTreeWidget *tree, int group, int position)
{
    return tree->topLevelItem(group)->child(position - 1);
}

// The account set with the role window shown.
struct RoleWindow {
    // Declared before w, which is built from set.dm; members are destroyed in reverse order, so
    // the window goes before the data module it uses.
    test::AccountSet set;
    test::ScriptedMsgBox box;
    TF_Role w{set.dm};
    // Waits until the window is exposed, because the tests click on it and take pictures of it
    // straight away.
    RoleWindow()
    {
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    // Counts in the table itself, so a test can tell a stored role from one that merely shows in
    // the grid.
    int roles() { return set.value("SELECT count(*) FROM jxc_role").toInt(); }
};

} // namespace

class TstRoleWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test function, so login state left by one test can't affect the next.
    void init() { loginState().clear(); }

    void windowListsRoles()
    {
        RoleWindow f;
        // A new account set holds one role, the built-in 100001, and the footer counts it.
        QCOMPARE(f.w.grid->rowCount(), 1);
        QCOMPARE(f.w.grid->footerText("r_sn"), QStringLiteral("记录数：1"));
        QCOMPARE(f.w.grid->caption("r_sn"), QStringLiteral("角色编号"));
        QCOMPARE(f.w.grid->caption("r_name"), QStringLiteral("角色名称"));
        QVERIFY(f.w.grid->isColumnHidden("cggl"));
        QVERIFY(f.w.grid->isColumnHidden("id"));
    }

    void addThroughDialog()
    {
        RoleWindow f;
        // A failed check in the lambda leaves just the lambda. The flag is set in its last line,
        // so the check after the click also fails when the dialog didn't open or the lambda gave
        // up early.
        bool seen = false;
        // Set up before the click, because the click runs the dialog and the lambda must have
        // finished by the time it returns.
        whenModal([&] {
            TF_Role_Add *d = f.w.F_Role_Add();
            QVERIFY(d && d->isVisible());
            QCOMPARE(d->windowTitle(), QStringLiteral("增加角色"));
            test::activate(d);
            QCOMPARE(d->tvRights->topLevelItemCount(), 6);
            QCOMPARE(d->tvRights->topLevelItem(5)->text(0), QStringLiteral("其它操作"));
            // The name refuses the listed characters as they are typed.
            d->edtName->setFocus();
            // Typed keys are judged one at a time: the three letters stay and the characters
            // between them drop out.
            QTest::keyClicks(d->edtName, QStringLiteral("ab!\"#$%&',?@c"));
            QCOMPARE(d->edtName->text(), QStringLiteral("abc"));
            d->edtName->clear();
            // An insert is judged as a whole, so the one @ refuses all four characters and the
            // field stays empty.
            d->edtName->insert(QStringLiteral("销@售员"));
            QCOMPARE(d->edtName->text(), QString());
            d->edtName->insert(QStringLiteral("销售员"));
            // The last of thirteen rights in this group, expected below as twelve zeros and a one
            // in qtcz.
            rightItem(d->tvRights, 5, 13)->setCheckState(0, Qt::Checked);
            // Checking a group checks its rights.
            d->tvRights->topLevelItem(2)->setCheckState(0, Qt::Checked);
            keepScreenshot(d, "role_add.png", f.set.dir);
            // F5 saves here in place of a click on the OK button.
            QTest::keyClick(d, Qt::Key_F5);
            seen = true;
        });
        QTest::mouseClick(f.w.btnAdd, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(f.roles(), 2);
        QCOMPARE(f.w.grid->footerText("r_sn"), QStringLiteral("记录数：2"));
        // The new role takes the number after 100001 and becomes the current row.
        QCOMPARE(f.w.grid->currentValue("r_sn").toString(), QStringLiteral("100002"));
        QCOMPARE(f.set.value("SELECT r_name FROM jxc_role WHERE r_sn='100002'"), QStringLiteral("销售员"));
        QCOMPARE(f.set.value("SELECT qtcz FROM jxc_role WHERE r_sn='100002'"), QStringLiteral("0000000000001"));
        QCOMPARE(f.set.value("SELECT kcgl FROM jxc_role WHERE r_sn='100002'"), QStringLiteral("1111"));

        // The dialog opens empty again; an empty name is refused and nothing is written.
        whenModal([&] {
            TF_Role_Add *d = f.w.F_Role_Add();
            QVERIFY(d->edtName->text().isEmpty());
            QCOMPARE(rightItem(d->tvRights, 5, 13)->checkState(0), Qt::Unchecked);
            // A refusal leaves the dialog open, so the same dialog can go through both refusals
            // before Cancel ends it.
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            QVERIFY(d->isVisible());
            // A name another role has is refused the same way.
            d->edtName->setText(QStringLiteral("销售员"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            QVERIFY(d->isVisible());
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(f.w.btnAdd, Qt::LeftButton);
        QCOMPARE(f.box.informations(), (QStringList{"角色名称必须填写！", "角色名称不能重复！"}));
        QCOMPARE(f.roles(), 2);
    }

    void modifyThroughDialog()
    {
        RoleWindow f;
        // A role stored with the built-in role's long strings.
        const QString all(32, '1');
        // Each string has 32 ones, more than the tree has rights for, so the dialog must read the
        // front part and save a shorter string.
        f.set.db().exec("INSERT INTO jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz) "
                        "VALUES ('100002', '主管', ?, ?, ?, ?, ?, ?, ?)",
                        {all, all, all, all, all, all, all});
        // The row was written past the window, so the grid has to load again before locate can
        // find it.
        f.w.FormActivate();
        QVERIFY(f.w.grid->locate("r_sn", "100002"));
        whenModal([&] {
            TF_Role_Modi *d = f.w.F_Role_Modi();
            QVERIFY(d && d->isVisible());
            QCOMPARE(d->windowTitle(), QStringLiteral("修改角色"));
            QCOMPARE(d->edtName->text(), QStringLiteral("主管"));
            QCOMPARE(d->tvRights->topLevelItem(0)->checkState(0), Qt::Checked);
            keepScreenshot(d, "role_modi.png", f.set.dir);
            // 全选 off clears every right; then one right back on.
            d->chkAll->click();
            // The box starts unchecked although every right is on. The first click therefore
            // checks it, and it takes the second to clear the tree.
            QVERIFY(d->chkAll->isChecked());
            d->chkAll->click();
            QCOMPARE(d->tvRights->topLevelItem(3)->checkState(0), Qt::Unchecked);
            // Right 2 of group 1 becomes 01000000000 in xsgl; with one of eleven rights on, the
            // group shows as partly checked.
            rightItem(d->tvRights, 1, 2)->setCheckState(0, Qt::Checked);
            QCOMPARE(d->tvRights->topLevelItem(1)->checkState(0), Qt::PartiallyChecked);
            d->edtName->setText("出库主管");
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        // The rectangle is in viewport coordinates, so the mouse events below go to the viewport
        // and not to the view itself.
        const QPoint cell = f.w.grid->view()->visualRect(f.w.grid->view()->currentIndex()).center();
        QTest::mouseClick(f.w.grid->view()->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(f.w.grid->view()->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(f.box.shown().empty());
        QCOMPARE(f.set.value("SELECT r_name FROM jxc_role WHERE r_sn='100002'"), QStringLiteral("出库主管"));
        QCOMPARE(f.set.value("SELECT xsgl FROM jxc_role WHERE r_sn='100002'"), QStringLiteral("01000000000"));
        // The strings are cut to the tree's sizes.
        QCOMPARE(f.set.value("SELECT cggl FROM jxc_role WHERE r_sn='100002'"), QString(11, '0'));
        QCOMPARE(f.set.value("SELECT qtcz FROM jxc_role WHERE r_sn='100002'"), QString(13, '0'));
        // The tree has no rights for rcgl, so none of its 32 characters is left. A null QString
        // compares equal to an empty one.
        QCOMPARE(f.set.value("SELECT rcgl FROM jxc_role WHERE r_sn='100002'"), QString());
        QCOMPARE(f.w.grid->displayText(f.w.grid->currentRow(), "r_name"), QStringLiteral("出库主管"));

        // The built-in role is refused before any dialog opens.
        QVERIFY(f.w.grid->locate("r_sn", "100001"));
        QTest::mouseClick(f.w.btnModi, Qt::LeftButton);
        QCOMPARE(f.box.informations(), QStringList{"系统管理员不能修改！"});
        keepScreenshot(&f.w, "role.png", f.set.dir);
    }

    void deleteThroughWindow()
    {
        RoleWindow f;
        addRole(f.set.db(), "临时", zeros());
        f.w.FormActivate();
        QVERIFY(f.w.grid->locate("r_sn", "100002"));
        // Set before the click, because the question is asked and answered while the click runs.
        f.box.answer(MsgBox::No);
        QTest::mouseClick(f.w.btnDel, Qt::LeftButton);
        QCOMPARE(f.roles(), 2);
        f.box.answer(MsgBox::Yes);
        QTest::mouseClick(f.w.btnDel, Qt::LeftButton);
        QCOMPARE(f.roles(), 1);
        QCOMPARE(f.box.questions(), (QStringList{"您确定要删除选中的角色吗？", "您确定要删除选中的角色吗？"}));
        // The one row left is the built-in role, so the next click aims at it without a locate.
        QCOMPARE(f.w.grid->footerText("r_sn"), QStringLiteral("记录数：1"));
        // The built-in role is in use by admin: refused without a question.
        QTest::mouseClick(f.w.btnDel, Qt::LeftButton);
        QCOMPARE(f.box.informations(), QStringList{"该角色已在使用，不能删除！"});
        QCOMPARE(f.roles(), 1);
    }

    void screenshotsInSkin()
    {
        // Chosen before the window is built and put back at the end, since the skin isn't tied to
        // this window and would carry over into later tests.
        ChangeSkin("iMaginary");
        RoleWindow f;
        addRole(f.set.db(), "销售员", zeros());
        f.w.FormActivate();
        keepScreenshot(&f.w, "role_skin.png", f.set.dir);
        whenModal([&] {
            TF_Role_Modi *d = f.w.F_Role_Modi();
            keepScreenshot(d, "role_modi_skin.png", f.set.dir);
            // Leaves without saving; the dialog was opened for its picture.
            d->reject();
        });
        QVERIFY(f.w.grid->locate("r_sn", "100002"));
        QTest::mouseClick(f.w.btnModi, Qt::LeftButton);
        ChangeSkin(QString());
    }
};

QTEST_MAIN(TstRoleWindows)
#include "tst_role_windows.moc"
