#pragma once
// The program as an operator meets it, offscreen: a fresh program folder, the
// data module, the main window with the windows of every subsystem built so
// far registered, and an operator logged in through the login window with the
// rights of his role. Windows are then opened from the main window's buttons,
// so a window that only works when opened alone is caught.
// Header only: a test using it links the windows libraries it registers.
#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/coreWindows.h"
#include "core/dataModule.h"
#include "core/login.h"
#include "core/mainForm.h"
#include "core/widgets/windowRegistry.h"
#include "masterdata/masterdataWindows.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/windowTests.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

namespace jxc::test {

struct ProgramSession {
    TempProgramDir dir;
    ScriptedMsgBox box;
    std::unique_ptr<TF_DataModule> dm;
    std::unique_ptr<TF_MainForm> w;

    ProgramSession()
    {
        loginState().clear();
        AppTimer::setManualMode(true);
        dm = std::make_unique<TF_DataModule>();
        w = std::make_unique<TF_MainForm>();
        w->attachDataModule(dm.get());
        w->setEndProgram([] {});
        registerCoreWindows(WindowRegistry::instance(), *dm);
        registerMasterdataWindows(WindowRegistry::instance(), *dm);
    }
    ~ProgramSession()
    {
        w.reset();
        AppTimer::setManualMode(false);
        loginState().clear();
    }
    Database &db() { return dm->ADOConn(); }
    QString value(const QString &sql, const Params &p = {}) { return dm->getSqlValue(sql, p); }

    // An operator of a new role whose 其它操作 rights string is `qtcz`.
    void addOperator(const QString &name, const QString &roleSn, const QString &qtcz)
    {
        db().exec("INSERT INTO jxc_role(r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,rcgl,qtcz) VALUES(?,?,'','','','','','',?)",
                  {roleSn, QStringLiteral("角色") + roleSn, qtcz});
        db().exec("INSERT INTO jxc_admin(a_sn,a_name,r_sn,a_pwd,a_zreoje) VALUES(?,?,?,'',0)",
                  {QString::number(200000 + db().scalar("SELECT count(*) FROM jxc_admin").toInt()), name, roleSn});
    }
    // Starts the program and logs `op` in (empty password) through the login window.
    void start(const QString &op)
    {
        whenModal([this, op] {
            TF_Login *l = w->F_Login();
            QVERIFY(l && l->isVisible());
            l->comAdmin->setCurrentIndex(l->comAdmin->findText(op));
            l->tpwd->clear();
            QTest::mouseClick(l->btnOK, Qt::LeftButton);
        });
        w->FormShow();
        QVERIFY(w->isVisible());
        QCOMPARE(loginState().czyName, op);
    }
    // Presses a function button of the main window; `step` runs inside the window it opens.
    void run(const QString &button, std::function<void()> step)
    {
        whenModal(std::move(step));
        w->runFunction(button);
    }
};

} // namespace jxc::test
