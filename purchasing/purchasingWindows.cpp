/*
 * Gives the registry a factory for each of two purchasing windows; the factories hold the data
 * module by reference, so it must outlive them.
 */
#include "purchasing/purchasingWindows.h"

#include "core/widgets/windowRegistry.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgth.h"

namespace jxc {

void registerPurchasingWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    registry.add(QStringLiteral("TF_Cgjh"), [&dm](QWidget *p) { return new TF_Cgjh(dm, p); });
    registry.add(QStringLiteral("TF_Cgth"), [&dm](QWidget *p) { return new TF_Cgth(dm, p); });
}

} // namespace jxc
