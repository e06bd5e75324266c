/*
 * Gives the registry factories for the sale and return windows, which share the caller's data
 * module by reference; it must outlive them.
 */
#include "sales/salesWindows.h"

#include "core/widgets/windowRegistry.h"
#include "sales/spxs.h"
#include "sales/xsth.h"

namespace jxc {

void registerSalesWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    registry.add(QStringLiteral("TF_Spxs"), [&dm](QWidget *p) { return new TF_Spxs(dm, p); });
    registry.add(QStringLiteral("TF_Xsth"), [&dm](QWidget *p) { return new TF_Xsth(dm, p); });
}

} // namespace jxc
