#include "stock/stockWindows.h"

#include "core/widgets/windowRegistry.h"
#include "stock/kccx.h"
#include "stock/stockLogic.h"

namespace jxc {

void registerStockWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    registerStockLogic();
    registry.add(QStringLiteral("TF_Kccx"), [&dm](QWidget *p) { return new TF_Kccx(dm, p); });
    registry.add(QStringLiteral("TF_Kcbj"), [&dm](QWidget *p) { return new TF_Kcbj(dm, p); });
}

} // namespace jxc
