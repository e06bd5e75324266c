/*
 * Describes purchase returns to the shared document pattern: texts, plus switches that depart from
 * its defaults. The window, goods picker and line dialog are all constructed with the one object
 * returned here, so a change to a field reaches each of them.
 */
#include "purchasing/cgth.h"

namespace jxc {

const DocWindowConfig &cgthWindowConfig()
{
    // The lambda runs once, on the first call; later calls return the same constant object.
    static const DocWindowConfig config = [] {
        DocWindowConfig c;
        c.kind = DocKind::Cgth;
        c.entryTab = QStringLiteral("采购退货");
        c.pendingTab = QStringLiteral("退货审核");
        c.queryTab = QStringLiteral("退货查询");
        c.entryTitle = QStringLiteral("采购退货单");
        c.addGoodsCaption = QStringLiteral("添加商品(F2)");
        c.partyPickerAdds = false;
        c.partyFixedByLines = true;
        c.addGoodsNeedsParty = true;
        c.partyChooser = false;
        c.queryMonthsBack = 1;
        c.pendingPartyCaption = QStringLiteral("供货商信息：");
        c.queryPartyCaption = QStringLiteral("供货商/单据号：");
        // Returns have no approval dialog of their own, so the pending list gets this menu in
        // place of the default one.
        c.pendingMenu = DocWindowConfig::viewAndApproveMenu();
        c.pickerCaption = QStringLiteral("增加商品(采购退货)");
        c.lineCaption = QStringLiteral("商品信息(采购退货)");
        c.linePriceCaption = QStringLiteral("退货单价：");
        c.pickPriceCaption = QStringLiteral("退货单价");
        c.lineHasAmount = false;
        c.dueLabel = true;
        c.pickerPartyFilter = false;
        c.pickerAddsGoods = false;
        // Unlike the boolean switches above, this and the next field hold the name of a parameter,
        // not the setting itself.
        c.pickerReceivedOnlyParam = QStringLiteral("cs_ct");
        c.pickerZeroStockParam = QStringLiteral("cs_kc");
        c.pendingReportTitle = QStringLiteral("采购退货审核单据清单");
        c.documentReportTitle = QStringLiteral("采购退货单据表");
        c.documentTypeCaption = QStringLiteral("内容摘要");
        // Each pair is a printed caption followed by the key of the amount it totals, here yfje
        // and then sfje.
        c.documentReportSums = {{QStringLiteral("应付金额合计："), QStringLiteral("yfje")},
                                {QStringLiteral("实付金额合计："), QStringLiteral("sfje")}};
        c.summaryReportTitle = QStringLiteral("商品采购退货汇总表");
        c.detailReportTitle = QStringLiteral("商品采购退货明细表");
        return c;
    }();
    return config;
}

} // namespace jxc
