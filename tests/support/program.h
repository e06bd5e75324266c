#pragma once
// The program as it runs, for end-to-end tests: a fresh program folder, the
// data module, the core windows in the window registry and the main window,
// with scripted message boxes. Windows are opened the way the program opens
// them: from the main window's buttons, through the registry, under the
// rights of the operator logged in.
#include "core/Comm.h"
#include "core/coreWindows.h"
#include "core/dataModule.h"
#include "core/login.h"
#include "core/mainForm.h"
#include "core/topbar/skin.h"
#include "core/widgets/windowRegistry.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

namespace jxc::test {

struct Program {
    TempProgramDir dir;
    ScriptedMsgBox box;
    std::unique_ptr<TF_DataModule> dm;
    std::unique_ptr<TF_MainForm> w;
    bool ended = false;

    Program()
    {
        loginState().clear();
        dm = std::make_unique<TF_DataModule>();
        w = std::make_unique<TF_MainForm>();
        w->attachDataModule(dm.get());
        w->setEndProgram([this] { ended = true; });
        registerCoreWindows(WindowRegistry::instance(), *dm);
    }
    ~Program()
    {
        w.reset();
        ChangeSkin(QString());
        loginState().clear();
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    Database &db() { return dm->ADOConn(); }
    TF_Login *login() { return w->F_Login(); }

    // The operation log as "operator:note", oldest first.
    QStringList log()
    {
        QStringList out;
        const ResultSet rs = db().query("SELECT a_name || ':' || log_note FROM jxc_log ORDER BY id");
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.value(r, 0).toString();
        return out;
    }

    // Fills the login window when it shows; `check` looks at it first. A
    // refused login is given up, so the test can look at the result.
    void loginWhenShown(const QString &op, const QString &pwd, std::function<void(TF_Login *)> check = {})
    {
        whenModal([this, op, pwd, check] {
            TF_Login *l = login();
            QVERIFY(l && l->isVisible());
            l->comAdmin->setCurrentIndex(l->comAdmin->findText(op));
            if (check)
                check(l);
            l->tpwd->setText(pwd);
            QTest::mouseClick(l->btnOK, Qt::LeftButton);
            if (l->isVisible())
                l->reject();
        });
    }
    // Starts the program and logs in as `op`.
    void start(const QString &op = QStringLiteral("admin"), const QString &pwd = QString())
    {
        loginWhenShown(op, pwd);
        w->FormShow();
    }

    void addOperator(const QString &name, const QString &roleSn, const QString &pwd = QString())
    {
        db().exec("INSERT INTO jxc_admin(a_sn,a_name,r_sn,a_pwd,a_zreoje) VALUES(?,?,?,?,0)",
                  {QString::number(200000 + db().scalar("SELECT count(*) FROM jxc_admin").toInt()), name, roleSn,
                   pwd.isEmpty() ? QString() : hashPassword(passwordText(pwd))});
    }
    // A role with the given rights strings (cggl, xsgl, kcgl, wlzk, tjgl, qtcz).
    void addRole(const QString &roleSn, const QVariantMap &rights)
    {
        db().exec("INSERT INTO jxc_role(r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,rcgl,qtcz) VALUES(?,?,?,?,?,?,?,'',?)",
                  {roleSn, "角色" + roleSn, rights.value("cggl", ""), rights.value("xsgl", ""),
                   rights.value("kcgl", ""), rights.value("wlzk", ""), rights.value("tjgl", ""),
                   rights.value("qtcz", "")});
    }

    // Runs `step` on the window of `windowClass` once the main window shows
    // it, with that window active; a window the step leaves open is closed.
    template <class W>
    void whileOpen(const QString &windowClass, std::function<void(W *)> step)
    {
        whenModal([this, windowClass, step] {
            auto *win = qobject_cast<W *>(w->openedWindow(windowClass));
            QVERIFY2(win && win->isVisible(), qPrintable(windowClass));
            win->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(win));
            step(win);
            if (win->isVisible())
                win->QDialog::done(QDialog::Rejected);
        });
    }
};

} // namespace jxc::test
