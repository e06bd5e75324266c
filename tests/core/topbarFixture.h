#pragma once
// The program with the windows of the application core, admin taken as logged
// in and a help address, its main window not shown: what the top bar's windows
// are opened from.
#include "core/Comm.h"
#include "core/coreWindows.h"
#include "tests/support/programFixture.h"

namespace jxc::test {

inline const QString kHelpUrl = QStringLiteral("http://help.example.com/jxc");

struct TopbarProgram : Program {
    TopbarProgram() : Program(QDateTime(), registerCoreWindows)
    {
        LoginState &state = loginState();
        state.czyName = QStringLiteral("admin");
        state.roleSn = QStringLiteral("100001");
        state.helpUrl = kHelpUrl;
    }
};

} // namespace jxc::test
