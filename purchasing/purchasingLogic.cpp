/*
 * Fills one set of hooks for purchase receipts and one for purchase returns, then registers each
 * under its document kind, which must match the kind in that window's configuration.
 */
#include "purchasing/purchasingLogic.h"

#include "documents/docLogic.h"

namespace jxc {

void registerPurchasingLogic()
{
    DocHooks receipt;
    receipt.accountText = QStringLiteral("采购进货单");
    receipt.dialogAccountText = QStringLiteral("采购进货单审核");
    receipt.approvedLog = QStringLiteral("进货单%1通过审核，共%2种商品");
    receipt.unapprovedLog = QStringLiteral("取消审核采购入库单：");
    receipt.logLeavesOutDiscountGoods = true;
    receipt.counter = QStringLiteral("g_cgpl");
    receipt.counterTakenBack = true;
    // Set for receipts only, so a return leaves the last purchase price alone.
    receipt.keepsLastPrice = true;
    receipt.keepsSupplier = true;
    registerDocHooks(DocKind::Cgjh, receipt);

    DocHooks back;
    // Only returns add this check before approval.
    back.approvalRefusal = returnApprovalRefusal;
    back.accountText = QStringLiteral("采购退货单");
    back.approvedLog = QStringLiteral("采购退货单%1通过审核，共%2种商品");
    back.unapprovedLog = QStringLiteral("取消审核采购退货单：");
    // The same counter as for receipts, so both kinds count into g_cgpl.
    back.counter = QStringLiteral("g_cgpl");
    back.counterTakenBack = true;
    back.keepsSupplier = true;
    registerDocHooks(DocKind::Cgth, back);
}

} // namespace jxc
