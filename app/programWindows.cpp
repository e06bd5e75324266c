/*
 * Passes the same registry and data module to each subsystem in turn. The statistics factories
 * keep a reference to the data module, so it has to outlive every window opened through the
 * registry; a new subsystem adds its call here.
 */
#include "app/programWindows.h"

#include "accounts/accountsWindows.h"
#include "accounts/stats/statsWindows.h"
#include "core/coreWindows.h"
#include "core/import/lineImport.h"
#include "core/widgets/windowRegistry.h"
#include "masterdata/masterdataWindows.h"
#include "purchasing/purchasingWindows.h"
#include "sales/salesWindows.h"
#include "stock/stockWindows.h"

namespace jxc {

void registerProgramWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    registerCoreWindows(registry, dm);
    registerMasterdataWindows(registry, dm);
    registerPurchasingWindows(registry, dm);
    registerSalesWindows(registry, dm);
    registerStockWindows(registry, dm);
    registerAccountsWindows(registry, dm);
    registerImportWindows(registry, dm);
    registerStatsWindows(registry, dm);
}

} // namespace jxc
