#include "core/coreWindows.h"

#include "core/about.h"
#include "core/bbsj.h"
#include "core/bqjl.h"
#include "core/backup.h"
#include "core/mainForm.h"
#include "core/mryt.h"
#include "core/pwdModi.h"
#include "core/rjbz.h"
#include "core/skin.h"
#include "core/windowRegistry.h"
#include "core/xtsd.h"
#include "core/ztgl.h"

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
    registry.add(QStringLiteral("TF_Ztgl"), [&dm](QWidget *p) { return new TF_Ztgl(dm, p); });
    registry.add(QStringLiteral("TF_Backup"), [&dm](QWidget *p) {
        auto *main = qobject_cast<TF_MainForm *>(p);
        return new TF_Backup(dm, main ? main->TimerBackUp : nullptr, p);
    });
    registry.add(QStringLiteral("TF_Backup2"), [&dm](QWidget *p) { return new TF_Backup2(dm, p); });
}

} // namespace jxc
