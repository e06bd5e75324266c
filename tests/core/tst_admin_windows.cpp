// The operator window with its dialogs driven offscreen.
#include "core/Comm.h"
#include "core/QueryModel.h"
#include "core/system/admin.h"
#include "core/system/adminLogic.h"
#include "core/widgets/comboFill.h"
#include "core/coreWindows.h"
#include "core/dataModule.h"
#include "core/widgets/listGrid.h"
#include "core/topbar/skin.h"
#include "core/widgets/windowRegistry.h"
#include "tests/core/adminFixture.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace jxc;

namespace {

// Runs `step` inside the next modal window's event loop, with that window active; a
// window the step leaves open (a failed check) is closed so the test goes on.
void whenModal(std::function<void()> step)
{
    // Call this before the action that opens the dialog. That action blocks in the dialog's own
    // event loop, and the zero timer fires there, so the step runs while the caller is still
    // waiting. This is also why steps may capture the test's locals by reference.
    QTimer::singleShot(0, qApp, [step = std::move(step)] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Offscreen there is no user to bring the dialog forward, and key shortcuts and focus
            // depend on the active window.
            QApplication::setActiveWindow(modal);
            QVERIFY(QTest::qWaitForWindowActive(modal));
        }
        step();
        // Looked up again rather than reused, because the step has usually closed the dialog
        // itself. Without the reject, a dialog left open would block the test for good.
        if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            open->reject();
    });
}

// The operator window of a fresh account set, created as the main window creates it.
struct Window : test::Operators {
    // Declared before the window, so it is destroyed after it. The account set lives in the base
    // class and outlasts both, so the window never sees either of them gone.
    test::ScriptedMsgBox box;
    std::unique_ptr<TF_Admin> w;
    Window()
    {
        // The registry is shared by the whole process, so each fixture registers the windows with
        // its own data module before asking for one by name.
        registerCoreWindows(WindowRegistry::instance(), set.dm);
        // Created without a parent, so the unique_ptr is the sole owner. The cast gives null if
        // the registry returned another type, which the next line catches.
        w.reset(qobject_cast<TF_Admin *>(WindowRegistry::instance().create(QStringLiteral("TF_Admin"), nullptr)));
        QVERIFY(w);
        w->show();
        w->activateWindow();
        // The tests send function keys to this window, which needs it to be active first.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    QStringList names()
    {
        QStringList out;
        // Takes the row numbers the grid shows and reads the names from the query behind it, so a
        // search narrows this list as it narrows the grid.
        for (int row : w->cxGrid1->visibleRows())
            out << w->Q_Admin.text(row, QStringLiteral("a_name"));
        return out;
    }
    // Moves the grid's cursor, which is what the modify, delete and copy commands act on. A name
    // not in the list fails the test.
    void focus(const QString &name) { QVERIFY(w->cxGrid1->locate(QStringLiteral("a_name"), name)); }
};

} // namespace

// Drives the operator window by clicks, keys and menu actions, and compares what the grid shows
// with what the database holds. A test that opens a dialog first schedules its steps with
// whenModal and then clicks, because the click returns only after the dialog has closed. Message
// boxes are answered and recorded by the fixture's scripted box, so answers are set before the
// click that asks.
class TstAdminWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Add through the dialog: a refused entry keeps the dialog open; the accepted one
    // shows in the list with its role.
    void windowAddsAnOperator()
    {
        Window f;
        QCOMPARE(f.names(), (QStringList{"admin", "张三"}));
        QCOMPARE(f.w->cxGrid1->footerText("a_sn"), QStringLiteral("数量：2"));
        // These steps run during the click on btnAdd further down, not here.
        whenModal([&] {
            TF_Admin_Add *d = f.w->F_Admin_Add();
            QVERIFY(d && d->isVisible());
            QCOMPARE(d->windowTitle(), QStringLiteral("增加操作员"));
            QCOMPARE(d->comRole->currentText(), QStringLiteral("系统管理员"));
            d->tname->setText(QStringLiteral("李四"));
            d->comRole->setCurrentIndex(d->comRole->findText(QStringLiteral("业务员")));
            d->tpwd->setText(QStringLiteral("secret"));
            // F5 does the same as the OK button. The confirmation is still empty at this point, so
            // the entry is refused and the dialog keeps what was typed.
            QTest::keyClick(d, Qt::Key_F5);
            QCOMPARE(f.box.informations(), QStringList{QStringLiteral("两次密码输入不一致！")});
            QVERIFY(d->isVisible());
            // Completing the one missing field is enough; name, role and first password are still
            // there from the refused try.
            d->tpwd2->setText(QStringLiteral("secret"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            QVERIFY(!d->isVisible());
        });
        QTest::mouseClick(f.w->btnAdd, Qt::LeftButton);
        QCOMPARE(f.names(), (QStringList{"admin", "张三", "李四"}));
        QCOMPARE(f.w->cxGrid1->footerText("a_sn"), QStringLiteral("数量：3"));
        QCOMPARE(f.value("select r_sn from jxc_admin where a_name = '李四'"), QStringLiteral("100002"));
        QVERIFY(f.logsIn("李四", "secret"));

        // Shown again, the dialog starts empty on the first role.
        whenModal([&] {
            // The dialog object is kept by the window between uses, so fields left from 李四 would
            // appear here if showing it did not reset them.
            TF_Admin_Add *d = f.w->F_Admin_Add();
            QVERIFY(d->tname->text().isEmpty() && d->tpwd->text().isEmpty() && d->tpwd2->text().isEmpty());
            QCOMPARE(d->comRole->currentIndex(), 0);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::mouseClick(f.w->btnAdd, Qt::LeftButton);
        // Escape closed the dialog without saving, so the count is still 3.
        QCOMPARE(f.count(), QStringLiteral("3"));
    }

    void windowChangesAnOperator()
    {
        Window f;
        f.focus(QStringLiteral("admin"));
        QTest::mouseClick(f.w->btnModi, Qt::LeftButton);
        QCOMPARE(f.box.informations(), QStringList{QStringLiteral("系统管理员不能修改！")});
        // The refusal comes before the dialog is made, so the pointer is still null. No step is
        // scheduled for that click for the same reason.
        QVERIFY(!f.w->F_Admin_Modi());

        f.focus(QStringLiteral("张三"));
        whenModal([&] {
            TF_Admin_Modi *d = f.w->F_Admin_Modi();
            QVERIFY(d && d->isVisible());
            QCOMPARE(d->tname->text(), QStringLiteral("张三"));
            QCOMPARE(d->comRole->currentText(), QStringLiteral("业务员"));
            // The password fields start empty even though 张三 has a password. Leaving them so keeps
            // it, which the login with pw at the end confirms.
            QVERIFY(d->tpwd->text().isEmpty() && d->tpwd2->text().isEmpty());
            d->tname->setText(QStringLiteral("张三丰"));
            d->comRole->setCurrentIndex(d->comRole->findText(QStringLiteral("系统管理员")));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        // A double-click changes the operator as 修改 does.
        QTableView *view = f.w->cxGrid1->view();
        // Row 1 is the second row, 张三. The rectangle is in viewport coordinates, so the mouse
        // events go to the viewport and not to the view.
        const QRect cell = view->visualRect(view->model()->index(1, view->columnAt(0)));
        // A real double-click begins with a single click, so one is sent first.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(f.names(), (QStringList{"admin", "张三丰"}));
        QCOMPARE(f.w->Q_Admin.text(1, "r_name"), QStringLiteral("系统管理员"));
        QVERIFY(f.logsIn("张三丰", "pw"));
    }

    // Whether the modify dialog saves or is cancelled, the cursor stays on the
    // operator it changed, so that a following 删除 targets him.
    void modifyKeepsTheCursor_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("cancelled") << false;
        QTest::newRow("saved") << true;
    }
    void modifyKeepsTheCursor()
    {
        QFETCH(bool, save);
        Window f;
        f.focus(QStringLiteral("张三"));
        whenModal([&] {
            TF_Admin_Modi *d = f.w->F_Admin_Modi();
            QVERIFY(d && d->isVisible());
            if (save)
                QTest::mouseClick(d->btnOK, Qt::LeftButton);
            else
                QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::mouseClick(f.w->btnModi, Qt::LeftButton);
        // After closing, the dialog still exists and is merely hidden.
        QVERIFY(!f.w->F_Admin_Modi()->isVisible());
        QCOMPARE(f.w->cxGrid1->currentValue(QStringLiteral("a_name")).toString(), QStringLiteral("张三"));
        // The answer has to be in place before the click, since the question is asked while the
        // click is being handled.
        f.box.answer(MsgBox::Yes);
        QTest::mouseClick(f.w->btnDel, Qt::LeftButton);
        // Deleting without focusing again proves the cursor's place: had it jumped to the first
        // row, admin would have been the target and 张三 would remain.
        QCOMPARE(f.names(), QStringList{"admin"});
    }

    // Files written before role names were unique can hold two roles of one
    // name: the dialog shows the operator's own role, and saving him unchanged
    // keeps it.
    void windowKeepsTheRoleOfASharedName()
    {
        Window f;
        // A second role called 业务员, written straight into the table beside the fixture's 100002.
        f.db().exec("insert into jxc_role (r_sn, r_name, qtcz) values ('100003', '业务员', '1')");
        f.db().exec("update jxc_admin set r_sn = '100003' where a_name = '张三'");
        // The rows were changed by SQL while the window was already open, so its activation is run
        // again before the dialog relies on them.
        f.w->FormActivate();
        f.focus(QStringLiteral("张三"));
        QString shownRole;
        whenModal([&] {
            TF_Admin_Modi *d = f.w->F_Admin_Modi();
            QVERIFY(d && d->isVisible());
            // The role's code is read, not its text, because both roles show the same text and a
            // wrong choice would go unnoticed.
            shownRole = getCxComboCode(d->comRole, d->comRole->currentIndex());
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(f.w->btnModi, Qt::LeftButton);
        QCOMPARE(shownRole, QStringLiteral("100003"));
        // Looking the role up by name when saving could have turned 100003 into 100002.
        QCOMPARE(f.value("select r_sn from jxc_admin where a_name = '张三'"), QStringLiteral("100003"));
    }

    // The logged-in operator can be neither renamed nor deleted in the window.
    void windowKeepsTheLoggedInOperator()
    {
        Window f;
        // The login state belongs to the whole program, not to the fixture, so this test has to
        // undo the change itself.
        loginState().czyName = QStringLiteral("张三");
        f.focus(QStringLiteral("张三"));
        whenModal([&] {
            TF_Admin_Modi *d = f.w->F_Admin_Modi();
            d->tname->setText(QStringLiteral("张三丰"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            // The refusal leaves the dialog open, so it has to be cancelled for the outer click to
            // return.
            QVERIFY(d->isVisible());
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(f.w->btnModi, Qt::LeftButton);
        f.focus(QStringLiteral("张三"));
        QTest::mouseClick(f.w->btnDel, Qt::LeftButton);
        // Cleared before the comparisons: a failing QCOMPARE leaves the function at once, and 张三
        // would stay logged in for the following tests.
        loginState().clear();
        QCOMPARE(f.box.informations(),
                 (QStringList{"当前登录的操作员不能修改用户名称！", "当前登录的操作员不能删除！"}));
        QCOMPARE(f.names(), (QStringList{"admin", "张三"}));
    }

    // Paste is offered only after a copy since the window was last activated.
    void windowCopiesAndPastes()
    {
        Window f;
        QVERIFY(!f.w->N_Paste->isEnabled());
        f.focus(QStringLiteral("张三"));
        f.w->N_Copy->trigger();
        QVERIFY(f.w->N_Paste->isEnabled());
        f.w->N_Paste->trigger();
        // One copy serves several pastes, and each gets the next free number in its name: 100003,
        // then 100004.
        f.w->N_Paste->trigger();
        QCOMPARE(f.names(), (QStringList{"admin", "张三", "复制 张三100003", "复制 张三100004"}));

        // Opening and dismissing a dialog takes the activation away from the window and gives it
        // back, which is what withdraws the paste.
        whenModal([&] { f.w->F_Admin_Add()->reject(); });
        f.w->N_Add->trigger();
        QVERIFY(!f.w->N_Paste->isEnabled());
    }

    void windowDeletesAfterYes()
    {
        Window f;
        f.focus(QStringLiteral("张三"));
        f.box.answer(MsgBox::No);
        QTest::mouseClick(f.w->btnDel, Qt::LeftButton);
        QCOMPARE(f.count(), QStringLiteral("2"));
        f.box.answer(MsgBox::Yes);
        f.w->N_Del->trigger();
        // Two identical questions: one from the button, answered No, and one from the menu action,
        // answered Yes.
        QCOMPARE(f.box.questions(), QStringList(2, QStringLiteral("您确定要删除当前操作员吗！")));
        QCOMPARE(f.names(), QStringList{"admin"});

        f.focus(QStringLiteral("admin"));
        QTest::mouseClick(f.w->btnDel, Qt::LeftButton);
        // The built-in operator is refused even though the last scripted answer was Yes.
        QCOMPARE(f.box.informations(), QStringList{QStringLiteral("系统管理员不能删除！")});
        QCOMPARE(f.count(), QStringLiteral("1"));
    }

    // F2 filters by name or number; the key field refuses the listed characters as typed.
    void windowSearches()
    {
        Window f;
        // Of the ten characters typed, the percent sign, both quotes and the at sign are dropped,
        // which leaves 100002, the number of 张三.
        QTest::keyClicks(f.w->tkey, QStringLiteral("10%0'0\"02@"));
        QCOMPARE(f.w->tkey->text(), QStringLiteral("100002"));
        QTest::keyClick(f.w.get(), Qt::Key_F2);
        QCOMPARE(f.names(), QStringList{"张三"});
        // The blanks are trimmed and case is ignored, so part of a name is enough to find admin.
        f.w->tkey->setText(QStringLiteral(" ADM "));
        QTest::mouseClick(f.w->btnSearch, Qt::LeftButton);
        QCOMPARE(f.names(), QStringList{"admin"});
        // The footer counts the rows found, not all operators in the table.
        QCOMPARE(f.w->cxGrid1->footerText("a_sn"), QStringLiteral("数量：1"));
        // An empty key lifts the filter and brings both operators back.
        f.w->tkey->clear();
        QTest::keyClick(f.w.get(), Qt::Key_F2);
        QCOMPARE(f.names().size(), 2);
    }

    void screenshots()
    {
        // Chosen before the window is built, so the first picture already shows this skin.
        ChangeSkin(QStringLiteral("iMaginary"));
        Window f;
        QVERIFY(f.w->grab().save(test::artifactFile(f.set.dir, QStringLiteral("admin.png"))));
        whenModal([&] {
            TF_Admin_Add *d = f.w->F_Admin_Add();
            d->tname->setText(QStringLiteral("李四"));
            d->tpwd->setText(QStringLiteral("secret"));
            QVERIFY(d->grab().save(test::artifactFile(f.set.dir, QStringLiteral("admin_add.png"))));
            d->reject();
        });
        QTest::mouseClick(f.w->btnAdd, Qt::LeftButton);
        ChangeSkin(QString());
    }
};

QTEST_MAIN(TstAdminWindows)
#include "tst_admin_windows.moc"
