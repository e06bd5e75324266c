#include "core/coreWindows.h"

#include "core/admin.h"
#include "core/mryt.h"
#include "core/skin.h"
#include "core/windowRegistry.h"
#include "core/xtcs.h"

namespace jxc {

void registerCoreWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    registry.add(QStringLiteral("TF_Skin"), [&dm](QWidget *p) { return new TF_Skin(dm, p); });
    registry.add(QStringLiteral("TF_Mryt"), [&dm](QWidget *p) { return new TF_Mryt(dm, p); });
    registry.add(QStringLiteral("TF_Xtcs"), [&dm](QWidget *p) { return new TF_Xtcs(dm, p); });
    registry.add(QStringLiteral("TF_Admin"), [&dm](QWidget *p) { return new TF_Admin(dm, p); });
}

} // namespace jxc
