#include "app/programWindows.h"

#include "accounts/accountsWindows.h"
#include "core/coreWindows.h"
#include "core/import/lineImport.h"
#include "core/widgets/windowRegistry.h"
#include "masterdata/masterdataWindows.h"

namespace jxc {

void registerProgramWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    registerCoreWindows(registry, dm);
    registerMasterdataWindows(registry, dm);
    registerAccountsWindows(registry, dm);
    registerImportWindows(registry, dm);
}

} // namespace jxc
