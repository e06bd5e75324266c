#pragma once
// The program with the windows of the application core only, so other
// subsystems' windows can stand in as fakes or be missing; started through
// the login window.
#include "core/coreWindows.h"
#include "core/mainForm.h"
#include "tests/support/programFixture.h"

namespace jxc::test {

struct CoreProgram : Program {
    CoreProgram() : Program(QDateTime(), registerCoreWindows) {}
    // Starts the program as `op`; the tip of the day follows after its timer.
    void start(const QString &op = QStringLiteral("admin"), const QString &pwd = QString())
    {
        loginWhenShown(op, pwd);
        w->FormShow();
    }
};

} // namespace jxc::test
