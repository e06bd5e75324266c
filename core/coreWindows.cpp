#include "core/coreWindows.h"

#include "core/backup.h"
#include "core/mainForm.h"
#include "core/mryt.h"
#include "core/skin.h"
#include "core/windowRegistry.h"
#include "core/ztgl.h"

namespace jxc {

void registerCoreWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    registry.add(QStringLiteral("TF_Skin"), [&dm](QWidget *p) { return new TF_Skin(dm, p); });
    registry.add(QStringLiteral("TF_Mryt"), [&dm](QWidget *p) { return new TF_Mryt(dm, p); });
    registry.add(QStringLiteral("TF_Ztgl"), [&dm](QWidget *p) { return new TF_Ztgl(dm, p); });
    registry.add(QStringLiteral("TF_Backup"), [&dm](QWidget *p) {
        auto *main = qobject_cast<TF_MainForm *>(p);
        return new TF_Backup(dm, main ? main->TimerBackUp : nullptr, p);
    });
    registry.add(QStringLiteral("TF_Backup2"), [&dm](QWidget *p) { return new TF_Backup2(dm, p); });
}

} // namespace jxc
