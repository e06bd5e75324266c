// Operators: adding, changing, copying, pasting and deleting them under the
// password rule, and the operator window with its dialogs driven offscreen.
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

// The operator logged in while the logic is called.
const QString kLoggedIn = QStringLiteral("admin");

// A fresh account set with a second role and the operator 张三 (password "pw", role 业务员).
struct Operators {
    test::AccountSet set;
    Operators()
    {
        db().exec("insert into jxc_role (r_sn, r_name, qtcz) values ('100002', '业务员', '0')");
        QCOMPARE(addOperator(db(), {QStringLiteral("张三"), QStringLiteral("100002"), QStringLiteral("pw"),
                                    QStringLiteral("pw")}),
                 QString());
    }
    Database &db() { return set.db(); }
    QString value(const QString &sql, const Params &params = {}) { return set.value(sql, params); }
    qint64 id(const QString &name)
    {
        return db().scalar("select id from jxc_admin where a_name = ?", {name}).toLongLong();
    }
    QString pwd(const QString &name) { return value("select a_pwd from jxc_admin where a_name = ?", {name}); }
    // Whether `entry`, typed at the login, opens the operator's account.
    bool logsIn(const QString &name, const QString &entry) { return verifyPassword(passwordText(entry), pwd(name)); }
    QString count() { return value("select count(*) from jxc_admin"); }
};

// Runs `step` inside the next modal window's event loop, with that window active; a
// window the step leaves open (a failed check) is closed so the test goes on.
void whenModal(std::function<void()> step)
{
    QTimer::singleShot(0, qApp, [step = std::move(step)] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            QApplication::setActiveWindow(modal);
            QVERIFY(QTest::qWaitForWindowActive(modal));
        }
        step();
        if (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            open->reject();
    });
}

// The operator window of a fresh account set, created as the main window creates it.
struct Window : Operators {
    test::ScriptedMsgBox box;
    std::unique_ptr<TF_Admin> w;
    Window()
    {
        registerCoreWindows(WindowRegistry::instance(), set.dm);
        w.reset(qobject_cast<TF_Admin *>(WindowRegistry::instance().create(QStringLiteral("TF_Admin"), nullptr)));
        QVERIFY(w);
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
    }
    QStringList names()
    {
        QStringList out;
        for (int row : w->cxGrid1->visibleRows())
            out << w->Q_Admin.text(row, QStringLiteral("a_name"));
        return out;
    }
    void focus(const QString &name) { QVERIFY(w->cxGrid1->locate(QStringLiteral("a_name"), name)); }
};

} // namespace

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
        QTest::newRow("name taken") << " 张三 " << "" << "" << "用户名称不能重复！";
        QTest::newRow("built-in name in capitals") << "ADMIN" << "" << "" << "用户名称不能重复！";
        QTest::newRow("name taken once sanitized") << "王,五" << "" << "" << "用户名称不能重复！";
    }
    void addChecksTheEntry()
    {
        QFETCH(QString, name);
        QFETCH(QString, pwd);
        QFETCH(QString, confirm);
        QFETCH(QString, refusal);
        Operators f;
        f.db().exec("insert into jxc_admin (a_sn, a_name, r_sn) values ('100009', '王，五', '100001')");
        QCOMPARE(addOperator(f.db(), {name, QStringLiteral("100001"), pwd, confirm}), refusal);
        QCOMPARE(f.count(), QStringLiteral("3"));
    }

    // The stored password is the protected form of the trimmed, sanitized entry; an
    // empty entry gives an operator who logs in with an empty password.
    void addStoresTheProtectedPassword()
    {
        Operators f;
        QCOMPARE(f.value("select a_sn || '|' || r_sn || '|' || a_zreoje from jxc_admin where a_name = '张三'"),
                 QStringLiteral("100002|100002|0"));
        QVERIFY(isHashedPassword(f.pwd("张三")));
        QVERIFY(f.logsIn("张三", " pw "));
        QVERIFY(!f.logsIn("张三", "PW"));

        QCOMPARE(addOperator(f.db(), {QStringLiteral(" 李,四 "), QStringLiteral("100001"), QString(), QString()}),
                 QString());
        QCOMPARE(f.value("select a_sn from jxc_admin where a_name = '李，四'"), QStringLiteral("100003"));
        QVERIFY(isHashedPassword(f.pwd("李，四")));
        QVERIFY(passwordIsEmpty(f.pwd("李，四")));
        QVERIFY(f.logsIn("李，四", ""));

        QCOMPARE(addOperator(f.db(), {QStringLiteral("王五"), QStringLiteral("100001"), QStringLiteral("a,b"),
                                      QStringLiteral("a,b ")}),
                 QString());
        QVERIFY(f.logsIn("王五", "a,b"));
        QVERIFY(!f.pwd("王五").contains(QStringLiteral("a，b")));
    }

    void modifyKeepsOrReplacesThePassword()
    {
        Operators f;
        f.db().exec("update jxc_admin set a_zreoje = 5 where a_name = '张三'");
        const qint64 id = f.id("张三");
        // Own unchanged name, both password fields empty: the password stays.
        // The logged-in operator may be saved so; only a new name is refused.
        QCOMPARE(modifyOperator(f.db(), id, {QStringLiteral("张三"), QStringLiteral("100001"), "", ""},
                                QStringLiteral("张三")),
                 QString());
        QVERIFY(f.logsIn("张三", "pw"));
        QCOMPARE(f.value("select r_sn || '|' || a_zreoje from jxc_admin where id = ?", {id}),
                 QStringLiteral("100001|5"));
        // Renamed with a new password.
        QCOMPARE(modifyOperator(f.db(), id, {QStringLiteral("张三丰"), QStringLiteral("100002"), "new", "new"}, kLoggedIn),
                 QString());
        QVERIFY(f.logsIn("张三丰", "new"));
        QVERIFY(!f.logsIn("张三丰", "pw"));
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
        const QString before = f.value("select group_concat(a_name || r_sn || a_pwd) from jxc_admin");
        QCOMPARE(modifyOperator(f.db(), f.id(target), {name, QStringLiteral("100001"), pwd, confirm}, loggedIn), refusal);
        QCOMPARE(f.value("select group_concat(a_name || r_sn || a_pwd) from jxc_admin"), before);
    }

    // Two pastes of one copy give two operators with their own numbers and names, the
    // copied role, amount and password; the password never passes through clear text.
    void pasteCopiesTheOperator()
    {
        Operators f;
        f.db().exec("update jxc_admin set a_zreoje = 0.5 where a_name = '张三'");
        const CopiedOperator copy = copyOperator(f.db(), f.id("张三"));
        QCOMPARE(copy.name, QStringLiteral("复制 张三"));
        QString first, second;
        QCOMPARE(pasteOperator(f.db(), copy, &first), QString());
        QCOMPARE(pasteOperator(f.db(), copy, &second), QString());
        QCOMPARE(first, QStringLiteral("100003"));
        QCOMPARE(second, QStringLiteral("100004"));
        QCOMPARE(f.value("select group_concat(a_name || '/' || r_sn || '/' || a_zreoje, ';') from "
                         "(select * from jxc_admin where id > ? order by id)",
                         {f.id("张三")}),
                 QStringLiteral("复制 张三100003/100002/0.5;复制 张三100004/100002/0.5"));
        QVERIFY(f.logsIn("复制 张三100004", "pw"));
        QCOMPARE(f.pwd("复制 张三100003"), f.pwd("张三"));
    }

    void pasteKeepsNamesFittingAndUnique()
    {
        Operators f;
        f.db().exec("update jxc_admin set a_name = ? where a_name = '张三'", {QString(30, QChar(u'长'))});
        const CopiedOperator copy = copyOperator(f.db(), f.id(QString(30, QChar(u'长'))));
        QString sn;
        QCOMPARE(pasteOperator(f.db(), copy, &sn), QString());
        const QString pasted = f.value("select a_name from jxc_admin where a_sn = ?", {sn});
        QCOMPARE(pasted.size(), 32);
        QCOMPARE(pasted, QStringLiteral("复制 ") + QString(23, QChar(u'长')) + sn);

        f.db().exec("insert into jxc_admin (a_sn, a_name, r_sn) values ('x', '复制 admin100004', '100001')");
        QCOMPARE(pasteOperator(f.db(), copyOperator(f.db(), f.id("admin"))), QStringLiteral("用户名称不能重复！"));
        QCOMPARE(f.count(), QStringLiteral("4"));
    }

    void deleteRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("document"); // table naming the operator, or empty
        QTest::addColumn<QString>("refusal");
        QTest::newRow("pending purchase receipt") << "张三" << "jxc_jhd" << "该操作员已发生过业务，不能删除！";
        QTest::newRow("approved sale") << "张三" << "jxc_lsxsd" << "该操作员已发生过业务，不能删除！";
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
        const QString loggedIn = QString::fromLatin1(QTest::currentDataTag()).contains("logged-in")
                                     ? QStringLiteral("张三")
                                     : QStringLiteral("admin");
        Operators f;
        if (document == QLatin1String("jxc_jhd"))
            f.db().exec("insert into jxc_jhd (gl_djh, a_name, j_status) values ('CJ250101010001', ?, 0)", {name});
        else if (document == QLatin1String("jxc_lsxsd"))
            f.db().exec("insert into jxc_lsxsd (gl_djh, a_name, ls_status) values ('XS250101010001', ?, 1)", {name});
        QCOMPARE(operatorDeleteRefusal(f.db(), name, loggedIn), refusal);
        const QString sn = f.value("select a_sn from jxc_admin where a_name = ?", {name});
        QCOMPARE(deleteOperator(f.db(), sn, loggedIn), refusal);
        QCOMPARE(f.count(), refusal.isEmpty() ? QStringLiteral("1") : QStringLiteral("2"));
    }

    void listLeavesOutOperatorsWithoutRole()
    {
        Operators f;
        f.db().exec("insert into jxc_admin (a_sn, a_name, r_sn) values ('100009', '孤儿', '999999')");
        QueryModel q;
        f.set.dm.openQuery(q, operatorListSql());
        QCOMPARE(q.rowCount(), 2);
        QCOMPARE(q.text(1, "a_name") + q.text(1, "r_name"), QStringLiteral("张三业务员"));
    }

    // Add through the dialog: a refused entry keeps the dialog open; the accepted one
    // shows in the list with its role.
    void windowAddsAnOperator()
    {
        Window f;
        QCOMPARE(f.names(), (QStringList{"admin", "张三"}));
        QCOMPARE(f.w->cxGrid1->footerText("a_sn"), QStringLiteral("数量：2"));
        whenModal([&] {
            TF_Admin_Add *d = f.w->F_Admin_Add();
            QVERIFY(d && d->isVisible());
            QCOMPARE(d->windowTitle(), QStringLiteral("增加操作员"));
            QCOMPARE(d->comRole->currentText(), QStringLiteral("系统管理员"));
            d->tname->setText(QStringLiteral("李四"));
            d->comRole->setCurrentIndex(d->comRole->findText(QStringLiteral("业务员")));
            d->tpwd->setText(QStringLiteral("secret"));
            QTest::keyClick(d, Qt::Key_F5);
            QCOMPARE(f.box.informations(), QStringList{QStringLiteral("两次密码输入不一致！")});
            QVERIFY(d->isVisible());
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
            TF_Admin_Add *d = f.w->F_Admin_Add();
            QVERIFY(d->tname->text().isEmpty() && d->tpwd->text().isEmpty() && d->tpwd2->text().isEmpty());
            QCOMPARE(d->comRole->currentIndex(), 0);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        QTest::mouseClick(f.w->btnAdd, Qt::LeftButton);
        QCOMPARE(f.count(), QStringLiteral("3"));
    }

    void windowChangesAnOperator()
    {
        Window f;
        f.focus(QStringLiteral("admin"));
        QTest::mouseClick(f.w->btnModi, Qt::LeftButton);
        QCOMPARE(f.box.informations(), QStringList{QStringLiteral("系统管理员不能修改！")});
        QVERIFY(!f.w->F_Admin_Modi());

        f.focus(QStringLiteral("张三"));
        whenModal([&] {
            TF_Admin_Modi *d = f.w->F_Admin_Modi();
            QVERIFY(d && d->isVisible());
            QCOMPARE(d->tname->text(), QStringLiteral("张三"));
            QCOMPARE(d->comRole->currentText(), QStringLiteral("业务员"));
            QVERIFY(d->tpwd->text().isEmpty() && d->tpwd2->text().isEmpty());
            d->tname->setText(QStringLiteral("张三丰"));
            d->comRole->setCurrentIndex(d->comRole->findText(QStringLiteral("系统管理员")));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        // A double-click changes the operator as 修改 does.
        QTableView *view = f.w->cxGrid1->view();
        const QRect cell = view->visualRect(view->model()->index(1, view->columnAt(0)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(f.names(), (QStringList{"admin", "张三丰"}));
        QCOMPARE(f.w->Q_Admin.text(1, "r_name"), QStringLiteral("系统管理员"));
        QVERIFY(f.logsIn("张三丰", "pw"));
    }

    // Files written before role names were unique can hold two roles of one
    // name: the dialog shows the operator's own role, and saving him unchanged
    // keeps it.
    void windowKeepsTheRoleOfASharedName()
    {
        Window f;
        f.db().exec("insert into jxc_role (r_sn, r_name, qtcz) values ('100003', '业务员', '1')");
        f.db().exec("update jxc_admin set r_sn = '100003' where a_name = '张三'");
        f.w->FormActivate();
        f.focus(QStringLiteral("张三"));
        QString shownRole;
        whenModal([&] {
            TF_Admin_Modi *d = f.w->F_Admin_Modi();
            QVERIFY(d && d->isVisible());
            shownRole = getCxComboCode(d->comRole, d->comRole->currentIndex());
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(f.w->btnModi, Qt::LeftButton);
        QCOMPARE(shownRole, QStringLiteral("100003"));
        QCOMPARE(f.value("select r_sn from jxc_admin where a_name = '张三'"), QStringLiteral("100003"));
    }

    // The logged-in operator can be neither renamed nor deleted in the window.
    void windowKeepsTheLoggedInOperator()
    {
        Window f;
        loginState().czyName = QStringLiteral("张三");
        f.focus(QStringLiteral("张三"));
        whenModal([&] {
            TF_Admin_Modi *d = f.w->F_Admin_Modi();
            d->tname->setText(QStringLiteral("张三丰"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            QVERIFY(d->isVisible());
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        QTest::mouseClick(f.w->btnModi, Qt::LeftButton);
        f.focus(QStringLiteral("张三"));
        QTest::mouseClick(f.w->btnDel, Qt::LeftButton);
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
        f.w->N_Paste->trigger();
        QCOMPARE(f.names(), (QStringList{"admin", "张三", "复制 张三100003", "复制 张三100004"}));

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
        QCOMPARE(f.box.questions(), QStringList(2, QStringLiteral("您确定要删除当前操作员吗！")));
        QCOMPARE(f.names(), QStringList{"admin"});

        f.focus(QStringLiteral("admin"));
        QTest::mouseClick(f.w->btnDel, Qt::LeftButton);
        QCOMPARE(f.box.informations(), QStringList{QStringLiteral("系统管理员不能删除！")});
        QCOMPARE(f.count(), QStringLiteral("1"));
    }

    // F2 filters by name or number; the key field refuses the listed characters as typed.
    void windowSearches()
    {
        Window f;
        QTest::keyClicks(f.w->tkey, QStringLiteral("10%0'0\"02@"));
        QCOMPARE(f.w->tkey->text(), QStringLiteral("100002"));
        QTest::keyClick(f.w.get(), Qt::Key_F2);
        QCOMPARE(f.names(), QStringList{"张三"});
        f.w->tkey->setText(QStringLiteral(" ADM "));
        QTest::mouseClick(f.w->btnSearch, Qt::LeftButton);
        QCOMPARE(f.names(), QStringList{"admin"});
        QCOMPARE(f.w->cxGrid1->footerText("a_sn"), QStringLiteral("数量：1"));
        f.w->tkey->clear();
        QTest::keyClick(f.w.get(), Qt::Key_F2);
        QCOMPARE(f.names().size(), 2);
    }

    void screenshots()
    {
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

QTEST_MAIN(TstAdmin)
#include "tst_admin_windows.moc"
