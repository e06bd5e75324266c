/*
 * Registers one factory per stock window under its class name. Registration builds no window; a
 * factory creates one when called, with the given parent.
 */
#include "stock/stockWindows.h"

#include "core/widgets/windowRegistry.h"
#include "stock/kccx.h"
#include "stock/stockDocuments.h"

namespace jxc {

void registerStockWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    // The factories hold dm by reference, so it must outlive every later call made through the
    // registry.
    registry.add(QStringLiteral("TF_Kccx"), [&dm](QWidget *p) { return new TF_Kccx(dm, p); });
    registry.add(QStringLiteral("TF_Scrk"), [&dm](QWidget *p) { return new TF_Scrk(dm, p); });
    registry.add(QStringLiteral("TF_Sctk"), [&dm](QWidget *p) { return new TF_Sctk(dm, p); });
    registry.add(QStringLiteral("TF_Bmly"), [&dm](QWidget *p) { return new TF_Bmly(dm, p); });
    registry.add(QStringLiteral("TF_Bmth"), [&dm](QWidget *p) { return new TF_Bmth(dm, p); });
    registry.add(QStringLiteral("TF_Kcpd"), [&dm](QWidget *p) { return new TF_Kcpd(dm, p); });
    registry.add(QStringLiteral("TF_Kcbj"), [&dm](QWidget *p) { return new TF_Kcbj(dm, p); });
}

} // namespace jxc
