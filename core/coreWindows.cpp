#include "core/coreWindows.h"

#include "core/bbsj.h"
#include "core/mryt.h"
#include "core/skin.h"
#include "core/windowRegistry.h"

namespace jxc {

void registerCoreWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    registry.add(QStringLiteral("TF_Skin"), [&dm](QWidget *p) { return new TF_Skin(dm, p); });
    registry.add(QStringLiteral("TF_Mryt"), [&dm](QWidget *p) { return new TF_Mryt(dm, p); });
    registry.add(QStringLiteral("TF_Bbsj"), [&dm](QWidget *p) { return new TF_Bbsj(dm, p); });
}

} // namespace jxc
