/*
 * Hands the registration to the purchasing, sales and stock units, one call each.
 */
#include "app/documentMembers.h"

#include "purchasing/purchasingLogic.h"
#include "sales/salesLogic.h"
#include "stock/stockLogic.h"

namespace jxc {

void registerDocumentLogic()
{
    registerPurchasingLogic();
    registerSalesLogic();
    registerStockLogic();
}

} // namespace jxc
