#include "core/coreWindows.h"

#include "core/guide.h"
#include "core/mryt.h"
#include "core/role.h"
#include "core/sjql.h"
#include "core/skin.h"
#include "core/windowRegistry.h"

namespace jxc {

void registerCoreWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    registry.add(QStringLiteral("TF_Skin"), [&dm](QWidget *p) { return new TF_Skin(dm, p); });
    registry.add(QStringLiteral("TF_Mryt"), [&dm](QWidget *p) { return new TF_Mryt(dm, p); });
    registry.add(QStringLiteral("TF_Role"), [&dm](QWidget *p) { return new TF_Role(dm, p); });
    registry.add(QStringLiteral("TF_Sjql"), [&dm](QWidget *p) { return new TF_Sjql(dm, p); });
    registry.add(QStringLiteral("TF_Guide"), [&dm](QWidget *p) { return new TF_Guide(dm, p); });
}

} // namespace jxc
