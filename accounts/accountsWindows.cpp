/*
 * Hands the registry one factory per accounts window, keyed by class name; each call of a factory
 * creates a new window under the given parent.
 */
#include "accounts/accountsWindows.h"

#include "accounts/nzjs.h"
#include "accounts/yfkgl.h"
#include "accounts/yskgl.h"

#include "core/widgets/windowRegistry.h"

namespace jxc {

void registerAccountsWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    // The factories hold the data module by reference, so it has to outlive every later call made
    // through the registry.
    registry.add(QStringLiteral("TF_Yskdj"), [&dm](QWidget *p) { return new TF_Yskdj(dm, p); });
    registry.add(QStringLiteral("TF_Ysksk"), [&dm](QWidget *p) { return new TF_Ysksk(dm, p); });
    registry.add(QStringLiteral("TF_Yskgl"), [&dm](QWidget *p) { return new TF_Yskgl(dm, p); });
    registry.add(QStringLiteral("TF_Yfkdj"), [&dm](QWidget *p) { return new TF_Yfkdj(dm, p); });
    registry.add(QStringLiteral("TF_Yfkfk"), [&dm](QWidget *p) { return new TF_Yfkfk(dm, p); });
    registry.add(QStringLiteral("TF_Yfkgl"), [&dm](QWidget *p) { return new TF_Yfkgl(dm, p); });
    registry.add(QStringLiteral("TF_Nzjs"), [&dm](QWidget *p) { return new TF_Nzjs(dm, p); });
}

} // namespace jxc
