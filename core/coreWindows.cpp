#include "core/coreWindows.h"

#include "core/about.h"
#include "core/admin.h"
#include "core/bbsj.h"
#include "core/bqjl.h"
#include "core/mryt.h"
#include "core/pwdModi.h"
#include "core/rjbz.h"
#include "core/skin.h"
#include "core/windowRegistry.h"
#include "core/xtcs.h"
#include "core/xtsd.h"

namespace jxc {

void registerCoreWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    registry.add(QStringLiteral("TF_Skin"), [&dm](QWidget *p) { return new TF_Skin(dm, p); });
    registry.add(QStringLiteral("TF_Mryt"), [&dm](QWidget *p) { return new TF_Mryt(dm, p); });
    registry.add(QStringLiteral("TF_Bqjl"), [](QWidget *p) { return new TF_Bqjl(p); });
    registry.add(QStringLiteral("TF_PwdModi"), [&dm](QWidget *p) { return new TF_PwdModi(dm, p); });
    registry.add(QStringLiteral("TF_Xtsd"), [&dm](QWidget *p) { return new TF_Xtsd(dm, p); });
    registry.add(QStringLiteral("TF_Rjbz"), [&dm](QWidget *p) { return new TF_Rjbz(dm, p); });
    registry.add(QStringLiteral("TF_About"), [](QWidget *p) { return new TF_About(p); });
    registry.add(QStringLiteral("TF_Bbsj"), [&dm](QWidget *p) { return new TF_Bbsj(dm, p); });
    registry.add(QStringLiteral("TF_Xtcs"), [&dm](QWidget *p) { return new TF_Xtcs(dm, p); });
    registry.add(QStringLiteral("TF_Admin"), [&dm](QWidget *p) { return new TF_Admin(dm, p); });
}

} // namespace jxc
