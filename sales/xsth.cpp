/*
 * Supplies what sets customer returns apart from the shared document pattern: one configuration
 * object and the price and history rules of the return line dialog. The window, its picker and its
 * line dialog all take that same object, so captions, field lists and switches are settled in one
 * place. For a price the dialog asks the sales pricing with the current customer and says whether
 * the line is a new pick. The last sales shown with the goods reuse the sales side's query and
 * columns.
 */
#include "sales/xsth.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "sales/salesLogic.h"
#include "sales/spxs.h"

#include <QLineEdit>

namespace jxc {

const DocWindowConfig &xsthWindowConfig()
{
    // The lambda runs on the first call only; later calls return the same const object, which
    // lives until the program ends, so windows and dialogs may keep the reference.
    static const DocWindowConfig config = [] {
        DocWindowConfig c;
        c.kind = DocKind::Xsth;
        c.entryTab = QStringLiteral("销售退货");
        c.pendingTab = QStringLiteral("待审核退货单");
        c.queryTab = QStringLiteral("退货查询");
        c.entryTitle = QStringLiteral("顾客退货单");
        c.dateCaption = QStringLiteral("收货日期：");
        c.addGoodsCaption = QStringLiteral("添加商品(F2)");
        c.dueCaption = QStringLiteral("应收金额：");
        c.paidCaption = QStringLiteral("实收金额：");
        c.listDueCaption = QStringLiteral("应付金额");
        c.listPaidCaption = QStringLiteral("实付金额");
        c.settlementText = QStringLiteral("余款记入应收帐款");
        c.dueLabel = true;
        c.typingOpensPartyPicker = false;
        c.partyPickerAdds = false;
        // Prices depend on the customer: proposedPrice passes partySn() on, so the customer has to
        // be known before goods are added, and changing it under existing lines would leave them
        // priced for someone else.
        c.partyFixedByLines = true;
        c.addGoodsNeedsParty = true;
        c.partyChooser = false;
        c.pricesNeedRight = false;
        c.queryMonthsBack = 1;
        c.pendingPartyCaption = QStringLiteral("客户/单据号：");
        c.pendingPartyColumnCaption = QStringLiteral("客户名称");
        c.documentDateCaption = QStringLiteral("开单日期");
        c.documentOperatorCaption = QStringLiteral("经办人");
        c.documentPicks = {{QStringLiteral("djh")},     {QStringLiteral("rq")},         {QStringLiteral("kh_name")},
                           {QStringLiteral("yfje")},    {QStringLiteral("sfje")},       {QStringLiteral("wfje")},
                           {QStringLiteral("a_name")},  {QStringLiteral("dnote")},      {QStringLiteral("th_checker")},
                           {QStringLiteral("th_chkrq")}};
        // Pending lines carry price, quantity and amount as th_dj, th_sl and th_zje, while the
        // document rows below use gl_dj, sl and zje, so the two lists can't be swapped.
        c.pendingLinePicks = {{QStringLiteral("gl_djh")}, {QStringLiteral("g_sn")},    {QStringLiteral("g_name")},
                              {QStringLiteral("dw_name")}, {QStringLiteral("gg_name")}, {QStringLiteral("color_name")},
                              {QStringLiteral("th_dj")},  {QStringLiteral("th_sl")},   {QStringLiteral("th_zje")},
                              {QStringLiteral("t_ph")}};
        c.documentRowPicks = {{QStringLiteral("gl_djh")}, {QStringLiteral("g_sn")},  {QStringLiteral("g_name")},
                              {QStringLiteral("dw_name")}, {QStringLiteral("gl_dj")}, {QStringLiteral("sl")},
                              {QStringLiteral("zje")},
                              {QStringLiteral("gg_name"), QStringLiteral("规格型号")},
                              {QStringLiteral("color_name")}, {QStringLiteral("t_ph")}};
        c.summaryPicks = {{QStringLiteral("g_sn")}, {QStringLiteral("g_name")},  {QStringLiteral("dw_name")},
                          {QStringLiteral("sl")},   {QStringLiteral("zje")},     {QStringLiteral("g_kc")},
                          {QStringLiteral("gg_name")}, {QStringLiteral("color_name")}, {QStringLiteral("g_bz")}};
        c.summaryRowPicks = {{QStringLiteral("ghs_name")}, {QStringLiteral("gl_kdrq")},   {QStringLiteral("gl_djh")},
                             {QStringLiteral("gl_dj")},    {QStringLiteral("sl")},        {QStringLiteral("zje")},
                             {QStringLiteral("dw_name")},  {QStringLiteral("gg_name")},   {QStringLiteral("color_name")},
                             {QStringLiteral("gl_checker")}, {QStringLiteral("gl_chkrq")}, {QStringLiteral("t_ph")}};
        c.queryPartyCaption = QStringLiteral("客户/单据号：");
        c.pendingMenu = DocWindowConfig::viewAndApproveMenu();
        c.pickerCaption = QStringLiteral("增加商品(销售退货)");
        c.lineCaption = QStringLiteral("商品信息(销售退货)");
        c.linePriceCaption = QStringLiteral("退货单价：");
        c.pickPriceCaption = QStringLiteral("价格");
        // This is the preset price shown while picking. The line dialog gets its price from
        // proposedPrice, so the two can differ for a customer.
        c.pickerPriceField = QStringLiteral("g_sj");
        c.pickerPriceCaption = QStringLiteral("预设售价");
        c.lineHasAmount = false;
        c.pickerPartyFilter = false;
        c.pickerAddsGoods = false;
        c.pickerReceivedOnlyParam = QStringLiteral("cs_xt");
        c.historyCaption = QStringLiteral("最近十次销售记录：");
        c.pendingReportTitle = QStringLiteral("顾客退货审核单据清单");
        c.documentReportTitle = QStringLiteral("销售退货单据表");
        c.documentTypeCaption = QStringLiteral("内容摘要");
        c.documentReportSums = {{QStringLiteral("应付金额合计："), QStringLiteral("yfje")},
                                {QStringLiteral("实付金额合计："), QStringLiteral("sfje")}};
        c.summaryReportTitle = QStringLiteral("商品销售退货汇总表");
        c.detailReportTitle = QStringLiteral("商品销售退货明细表");
        c.detailNumberCaption = QStringLiteral("单据号");
        return c;
    }();
    return config;
}

// The base runs first so that the read-only state set here is the one that stands. The parameter
// is read again at each activation.
void TF_Xsth_Sele::FormActivate()
{
    LineDialog::FormActivate();
    tgpjjj->setReadOnly(!loginState().paraOn(QStringLiteral("cs_xgdj")));
}

// The last argument is true only while a new pick is being added; in any other mode the pricing is
// told that the line is not new.
Decimal TF_Xsth_Sele::proposedPrice(const QString &goodsSn)
{
    return proposedSalePrice(dataModule().ADOConn(), goodsSn, partySn(), mode() == LineMode::ScratchAdd);
}

// Only the goods number is passed, so the history is not narrowed to the current customer.
SqlQuery TF_Xsth_Sele::historyQuery(const QString &goodsSn) const
{
    return lastSalesQuery(goodsSn);
}

// Has to stay paired with lastSalesQuery, whose result these columns describe.
QList<DocColumn> TF_Xsth_Sele::historyColumns() const
{
    return salesHistoryColumns();
}

} // namespace jxc
