#pragma once
// The program as a user meets it, for end-to-end window tests: a fresh program
// folder with its data module, every window of the program registered as the
// program registers them, and the main window. Operators and roles are added,
// then `loginAs` logs one in through the login window, and `open` presses a
// function button of the main window and runs a step in the window it opens,
// so a window is always tried the way the program opens it, with a real
// operator's rights.
#include "app/documentMembers.h"
#include "app/programWindows.h"
#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/dataModule.h"
#include "core/login.h"
#include "core/mainForm.h"
#include "core/topbar/skin.h"
#include "core/widgets/windowRegistry.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/windowTests.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVariantMap>
#include <QtTest>

#include <functional>
#include <memory>

namespace jxc::test {

// What the program registers at start: every member of the document pattern,
// then every window.
inline void registerProgram(WindowRegistry &registry, TF_DataModule &dm)
{
    registerDocumentLogic();
    registerProgramWindows(registry, dm);
}

class Program {
public:
    TempProgramDir dir;
    ScriptedMsgBox box;
    std::unique_ptr<TF_DataModule> dm;
    std::unique_ptr<TF_MainForm> w;
    bool ended = false;

    using Registration = void (*)(WindowRegistry &, TF_DataModule &);

    // `now` fixes the program's clock while the fixture lives (an invalid one
    // keeps the real clock). `registerWindows` registers the windows the main
    // window can open: what the program registers unless a test asks for fewer.
    explicit Program(const QDateTime &now = QDateTime(), Registration registerWindows = registerProgram)
    {
        loginState().clear();
        if (now.isValid())
            setClock([now] { return now; });
        copyBuiltInFiles(dir);
        dm = std::make_unique<TF_DataModule>();
        w = std::make_unique<TF_MainForm>();
        w->attachDataModule(dm.get());
        w->setEndProgram([this] { ended = true; });
        registerWindows(WindowRegistry::instance(), *dm);
    }
    ~Program()
    {
        w.reset();
        ChangeSkin(QString());
        setClock({});
        loginState().clear();
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    Database &db() { return dm->ADOConn(); }
    QString value(const QString &sql, const Params &p = {}) { return dm->getSqlValue(sql, p); }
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

    // A role whose rights strings are given by group (cggl, xsgl, kcgl, wlzk, tjgl, qtcz).
    void addRole(const QString &roleSn, const QVariantMap &rights)
    {
        db().exec("INSERT INTO jxc_role(r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,rcgl,qtcz) VALUES(?,?,?,?,?,?,?,'',?)",
                  {roleSn, QStringLiteral("角色") + roleSn, rights.value("cggl", ""), rights.value("xsgl", ""),
                   rights.value("kcgl", ""), rights.value("wlzk", ""), rights.value("tjgl", ""),
                   rights.value("qtcz", "")});
    }
    void addOperator(const QString &name, const QString &roleSn, const QString &pwd = QString())
    {
        db().exec("INSERT INTO jxc_admin(a_sn,a_name,r_sn,a_pwd,a_zreoje) VALUES(?,?,?,?,0)",
                  {QString::number(200000 + db().scalar("SELECT count(*) FROM jxc_admin").toInt()), name, roleSn,
                   pwd.isEmpty() ? QString() : hashPassword(passwordText(pwd))});
    }

    // Fills the next login window with `op` and `pwd` when it shows (`check`
    // looks at it first) and presses 确定; a refused login is given up, so the
    // test can look at the result.
    void loginWhenShown(const QString &op, const QString &pwd, std::function<void(TF_Login *)> check = {})
    {
        whenModal([this, op, pwd, check] {
            TF_Login *l = w->F_Login();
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

    // Shows the main window and logs `op` in through the login window; the
    // one-shot after the login (tip of the day, stock alarm) is stopped.
    void loginAs(const QString &op = QStringLiteral("admin"), const QString &pwd = QString())
    {
        loginWhenShown(op, pwd);
        w->FormShow();
        if (w->Timer1)
            w->Timer1->stop();
        QCOMPARE(loginState().czyName, op);
    }

    // Runs `step` on the window of `windowClass` once the main window shows it
    // (after a button, a key or a timer), with that window active; a window
    // the step leaves open is closed.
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

    // Presses the main window's function button `button` and runs `step` in the
    // window it opens (of class W); a window the step leaves open is closed.
    template <class W>
    void open(const QString &button, std::function<void(W *)> step)
    {
        bool ran = false;
        whenModal([&] {
            W *win = modal<W>();
            QVERIFY2(win, qPrintable(button));
            ran = true;
            win->activateWindow();
            step(win);
            if (win->isVisible())
                win->QDialog::done(QDialog::Rejected);
        });
        QAbstractButton *b = w->button(button);
        QVERIFY2(b, qPrintable(button));
        QTest::mouseClick(b, Qt::LeftButton);
        QVERIFY2(ran, qPrintable(button + QStringLiteral(" opened no window")));
    }
};

} // namespace jxc::test
