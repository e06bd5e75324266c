/*
 * Fills the settings that turn the general document window into five stock windows, and carries
 * out the kit requisition. The settings are layered: stockConfig gives the common values, then a
 * builder for production, for departments or for stock-takings overwrites and extends its own
 * copy, so the later assignment wins. Each finished configuration is built once and handed out by
 * reference to the window, line dialog and picker constructors. The kit requisition runs from the
 * picker through a stock check to the database, and then refreshes the entry tab.
 */
#include "stock/stockDocuments.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/widgets/msgBox.h"
#include "documents/docWidgets.h"
#include "sales/spxs.h"
#include "stock/stockLogic.h"

#include <QLineEdit>

namespace jxc {

namespace {

// What the stock documents share: a department or no party, lines at cost, no
// last purchases in the line dialog, no new goods or supplier filter in the picker.
DocWindowConfig stockConfig(DocKind kind)
{
    // The callers receive this by value and change their own copy, so an edit here reaches all
    // five windows except where a builder sets the same field again, as the stock-taking does with
    // linePriceIsCost and listPrintRowNumbers.
    DocWindowConfig c;
    c.kind = kind;
    c.partyChooser = false;
    c.linePriceCaption = QStringLiteral("成本价：");
    c.pickPriceCaption = QStringLiteral("成本价");
    c.linePriceIsCost = true;
    c.lineShowsLastPurchases = false;
    c.pickerPartyFilter = false;
    c.pickerAddsGoods = false;
    c.pendingPartyCaption = QStringLiteral("部门名称：");
    c.queryPartyCaption = QStringLiteral("部门：");
    // The production windows keep this menu as it is. departmentConfig asks for it again with
    // another approval text, and the stock-taking puts its own list in its place.
    c.pendingMenu = DocWindowConfig::viewAndApproveMenu();
    c.documentTypeCaption = QStringLiteral("内容摘要");
    c.pickerCaption = QStringLiteral("添加商品");
    c.detailReportGoodsNumber = true;
    c.lineShowsLastPrice = false;
    c.queryKeyField = true;
    c.listPrintTime = true;
    c.listPrintRowNumbers = true;
    c.pendingExplanation = QStringLiteral(
        "说明：\n“待审核”的入库单只有变成“已审核”状态后，\n才会使库存量、帐务等信息发生变化。“已审核”状态的单据\n不允许再修改，“待审核”的单据允许修改");
    return c;
}

// Production receipts and defective rework: a typed document total.
DocWindowConfig productionConfig(bool rework)
{
    // The flag picks the document kind here; below it changes captions, the F2 scope and the
    // colour columns, while both kinds share the remaining settings.
    DocWindowConfig c = stockConfig(rework ? DocKind::Sctk : DocKind::Scrk);
    // Stem of the captions that differ between the two windows: with 日期 it gives 返工日期 or 生产日期,
    // with 数量 it gives 返工数量 or 生产数量.
    const QString word = rework ? QStringLiteral("返工") : QStringLiteral("生产");
    c.entryTab = rework ? QStringLiteral("次品返工") : QStringLiteral("生产入库");
    c.pendingTab = rework ? QStringLiteral("待审核单据") : QStringLiteral("待审核入库单");
    // Derived from entryTab, which therefore has to be set first; the results are 次品返工查询 and
    // 生产入库查询. The report titles further down depend on entryTab in the same way.
    c.queryTab = c.entryTab + QStringLiteral("查询");
    c.entryTitle = c.entryTab;
    c.departmentCaption = QStringLiteral("生产部门：");
    c.addGoodsCaption = QStringLiteral("产品添加(F2)");
    c.amountCaption = QStringLiteral("总成本");
    c.dueCaption = word + QStringLiteral("成本：");
    c.paidCaption = QStringLiteral("总金额：");
    c.typedTotal = true;
    c.listDateCaption = word + QStringLiteral("日期");
    // A copy, not a link: a later change to listDateCaption would not reach the document date.
    c.documentDateCaption = c.listDateCaption;
    // The document costs read 生产成本 in both members.
    c.listDueCaption = QStringLiteral("生产成本");
    c.pendingPartyColumnCaption = word + QStringLiteral("部门");
    c.pendingQuantityCaption = word + QStringLiteral("数量");
    c.lineCaption = rework ? QStringLiteral("生产退库商品设置") : QStringLiteral("生产入库商品设置");
    c.f2AddsOnEveryTab = rework;
    c.summaryDepartmentCaption = QStringLiteral("生产部门");
    c.deleteLineQuestion = QStringLiteral("您确定要删除当前选中的产品吗！");
    c.pendingReportTitle = c.entryTab + QStringLiteral("待审核单据清单");
    c.documentReportTitle = c.entryTab + QStringLiteral("单据表");
    // Pairs a printed label with the field to total. Production totals sfje, whereas
    // departmentConfig totals yfje under the same label.
    c.documentReportSums = {{QStringLiteral("成本合计金额："), QStringLiteral("sfje")}};
    // The rework titles are written out because they start with 返工商品, which entryTab (次品返工) would
    // not produce; the production titles are composed, for example 生产入库商品汇总表.
    c.summaryReportTitle = rework ? QStringLiteral("返工商品汇总表") : c.entryTab + QStringLiteral("商品汇总表");
    c.detailReportTitle = rework ? QStringLiteral("返工商品明细表") : c.entryTab + QStringLiteral("商品明细表");
    c.reportColor = rework;
    c.detailNumberCaption = QStringLiteral("单据号");
    // The query tab's lists: the rework's dates, departments, quantities and
    // line costs read 返工…; the document cost reads 生产成本 in both.
    const QString date = word + QStringLiteral("日期");
    // These locals repeat the stem with its endings so that one wording serves the several pick
    // lists below.
    const QString department = word + QStringLiteral("部门");
    const QString quantity = word + QStringLiteral("数量");
    const QString lineCost = word + QStringLiteral("成本");
    // A pick names a field and may add a heading of its own; a pick without one, such as djh,
    // leaves the heading to the pattern.
    c.documentPicks = {{QStringLiteral("djh")},          {QStringLiteral("rq"), date},
                       {QStringLiteral("zsl"), quantity}, {QStringLiteral("yfje"), QStringLiteral("生产成本")},
                       {QStringLiteral("de_name"), department}, {QStringLiteral("a_name")},
                       {QStringLiteral("dnote")},        {QStringLiteral("sc_checker")},
                       {QStringLiteral("sc_chkrq")}};
    c.documentRowPicks = {{QStringLiteral("g_sn")},          {QStringLiteral("g_name")},
                          {QStringLiteral("gg_name"), QStringLiteral("规格型号")}, {QStringLiteral("dw_name")},
                          {QStringLiteral("gl_dj")},         {QStringLiteral("sl"), quantity},
                          {QStringLiteral("zje"), lineCost}, {QStringLiteral("t_ph")}};
    c.summaryPicks = {{QStringLiteral("de_name")}, {QStringLiteral("g_sn")},    {QStringLiteral("g_name")},
                      {QStringLiteral("dw_name")}, {QStringLiteral("gg_name")}, {QStringLiteral("color_name")},
                      {QStringLiteral("sl"), quantity}, {QStringLiteral("zje")}};
    // The movement rows carry the department in ghs_name, so that field gets a department heading
    // here, while the document and summary lists take de_name.
    c.summaryRowPicks = {{QStringLiteral("gl_djh")},   {QStringLiteral("gl_kdrq"), date},
                         {QStringLiteral("gl_dj")},    {QStringLiteral("sl"), quantity},
                         {QStringLiteral("zje"), lineCost}, {QStringLiteral("ghs_name"), QStringLiteral("部门名称")},
                         {QStringLiteral("a_name")},   {QStringLiteral("gl_checker")},
                         {QStringLiteral("gl_chkrq")}, {QStringLiteral("t_ph")}};
    c.detailPicks = {{QStringLiteral("gl_djh")},  {QStringLiteral("gl_kdrq")},   {QStringLiteral("g_sn")},
                     {QStringLiteral("g_name")},  {QStringLiteral("dw_name")},   {QStringLiteral("gg_name")},
                     {QStringLiteral("gl_dj")},   {QStringLiteral("sl")},        {QStringLiteral("zje")},
                     {QStringLiteral("ghs_name"), department}, {QStringLiteral("a_name")},
                     {QStringLiteral("gl_checker")}, {QStringLiteral("gl_chkrq")}, {QStringLiteral("t_ph")}};
    // The prints; the rework's add the goods' colour.
    c.summaryReportPicks = {{QStringLiteral("de_name")}, {QStringLiteral("g_sn")},    {QStringLiteral("g_name")},
                            {QStringLiteral("dw_name")}, {QStringLiteral("gg_name")}};
    // This list and the one before it are only the first part of the prints; the colour and then
    // the figures are appended below.
    c.detailReportPicks = {{QStringLiteral("gl_djh")},  {QStringLiteral("gl_kdrq"), QStringLiteral("日期")},
                           {QStringLiteral("g_sn")},    {QStringLiteral("g_name")},
                           {QStringLiteral("dw_name")}, {QStringLiteral("gg_name")}};
    // Has to stand between the two parts, since the picks are appended in order: the colour then
    // follows gg_name and precedes the quantity. The summary print ends up with 8 columns for the
    // rework and 7 for production, the detail print with 12 and 11.
    if (rework) {
        c.summaryReportPicks << ColumnPick{QStringLiteral("color_name")};
        c.detailReportPicks << ColumnPick{QStringLiteral("color_name")};
    }
    // Here zje is headed 返工总成本 or 生产总成本, unlike the summary list on screen, which gives zje no
    // heading of its own.
    c.summaryReportPicks << ColumnPick{QStringLiteral("sl"), quantity}
                         << ColumnPick{QStringLiteral("zje"), word + QStringLiteral("总成本")};
    c.detailReportPicks << ColumnPick{QStringLiteral("gl_dj")} << ColumnPick{QStringLiteral("sl")}
                        << ColumnPick{QStringLiteral("zje")} << ColumnPick{QStringLiteral("ghs_name"), department}
                        << ColumnPick{QStringLiteral("a_name")};
    return c;
}

// Department requisitions and returns: lines at the goods' cost, which the
// operator cannot change.
DocWindowConfig departmentConfig(bool back)
{
    // As with production, one flag selects the kind and the wording: true for the return, false
    // for the requisition.
    DocWindowConfig c = stockConfig(back ? DocKind::Bmth : DocKind::Bmly);
    const QString word = back ? QStringLiteral("退回") : QStringLiteral("领用");
    // Two stems are in use: `word` for dates, quantities and departments, `doc` for tabs and
    // titles. A requisition thus gets the entry tab 部门领用单 but the pending tab 待审核领用单.
    const QString doc = QStringLiteral("部门") + word;
    // Spelled out for both cases because the requisition says 领用单位, which the stem plus 部门 would
    // not give.
    c.summaryDepartmentCaption = back ? QStringLiteral("退回部门") : QStringLiteral("领用单位");
    c.entryTab = doc + QStringLiteral("单");
    c.pendingTab = QStringLiteral("待审核") + word + QStringLiteral("单");
    c.queryTab = doc + QStringLiteral("查询");
    c.entryTitle = doc;
    c.dateCaption = word + QStringLiteral("日期：");
    c.documentDateCaption = word + QStringLiteral("日期");
    c.entryGoodsNumber = true;
    // Replaces the menu set by stockConfig so that the approval entry reads 单据审核 with Z as its
    // shortcut letter.
    c.pendingMenu = DocWindowConfig::viewAndApproveMenu(QStringLiteral("单据审核(&Z)"));
    // The pending list and its lines keep the pattern's captions.
    c.listDueCaption = QStringLiteral("总金额");
    c.pendingPartyColumnCaption = QStringLiteral("部门名称");
    c.pendingQuantityCaption = QStringLiteral("数量");
    c.pendingAmountCaption = QStringLiteral("总金额");
    c.departmentCaption = word + QStringLiteral("部门：");
    c.addGoodsCaption = word + QStringLiteral("商品添加(F2)");
    // The return leaves kitCaption at its default. This matches the classes, where TF_Bmly
    // overrides btnKitClick and TF_Bmth does not.
    if (!back)
        c.kitCaption = QStringLiteral("材料套料领用(F3)");
    c.quantityCaption = word + QStringLiteral("数量");
    c.amountCaption = QStringLiteral("总成本");
    c.dueCaption = QStringLiteral("总成本：");
    // The price shown is the goods' cost, set through linePriceIsCost in stockConfig; this setting
    // keeps it from being edited, and the next one leaves the amount out of the line.
    c.linePriceReadOnly = true;
    c.lineHasAmount = false;
    c.lineCaption = word + QStringLiteral("商品设置");
    c.deleteLineQuestion = QStringLiteral("您确定要删除当前选中的产品吗！");
    c.pickerCaption = word + QStringLiteral("商品添加");
    c.pendingReportTitle = doc + QStringLiteral("待审核单据清单");
    c.documentReportTitle = doc + QStringLiteral("单据表");
    c.documentReportSums = {{QStringLiteral("成本合计金额："), QStringLiteral("yfje")}};
    c.summaryReportTitle = doc + QStringLiteral("商品汇总表");
    c.detailReportTitle = doc + QStringLiteral("商品明细表");
    c.detailNumberCaption = QStringLiteral("单据号");
    // The query tab's lists, dates, departments and quantities reading 领用… or 退回….
    const QString date = word + QStringLiteral("日期");
    const QString department = word + QStringLiteral("部门");
    const QString quantity = word + QStringLiteral("数量");
    // The pending lines of both kinds use the same ly_ fields, so the return needs no list of its
    // own. productionConfig does not set this list.
    c.pendingLinePicks = {{QStringLiteral("g_sn")},    {QStringLiteral("g_name")},     {QStringLiteral("dw_name")},
                          {QStringLiteral("gg_name")}, {QStringLiteral("color_name")}, {QStringLiteral("ly_dj")},
                          {QStringLiteral("ly_sl")},   {QStringLiteral("ly_zje")},     {QStringLiteral("t_ph")}};
    // Assembled in steps because the optional quantity belongs between the date and the cost: the
    // return has 9 columns, the requisition 8.
    c.documentPicks = {{QStringLiteral("djh")}, {QStringLiteral("rq"), date}};
    // The return lists its quantity (退回总数量); the requisition its cost only.
    if (back)
        c.documentPicks << ColumnPick{QStringLiteral("zsl"), word + QStringLiteral("总数量")};
    c.documentPicks << ColumnPick{QStringLiteral("yfje"), QStringLiteral("总成本")}
                    << ColumnPick{QStringLiteral("de_name"), QStringLiteral("生产部门")}
                    << ColumnPick{QStringLiteral("a_name")} << ColumnPick{QStringLiteral("dnote")}
                    << ColumnPick{QStringLiteral("ly_checker")} << ColumnPick{QStringLiteral("ly_chkrq")};
    c.documentRowPicks = {{QStringLiteral("g_sn")},  {QStringLiteral("g_name")},
                          {QStringLiteral("gg_name"), QStringLiteral("规格型号")}, {QStringLiteral("dw_name")},
                          {QStringLiteral("gl_dj")}, {QStringLiteral("sl")}, {QStringLiteral("zje")},
                          {QStringLiteral("t_ph")}};
    c.summaryPicks = {{QStringLiteral("de_name")}, {QStringLiteral("g_sn")},    {QStringLiteral("g_name")},
                      {QStringLiteral("dw_name")}, {QStringLiteral("gg_name")}, {QStringLiteral("color_name")},
                      {QStringLiteral("sl"), QStringLiteral("总数量")}, {QStringLiteral("zje")}};
    // Same fields as the production list, but with the department moved ahead of the price and zje
    // left without a heading of its own.
    c.summaryRowPicks = {{QStringLiteral("gl_djh")},   {QStringLiteral("gl_kdrq"), date},
                         {QStringLiteral("ghs_name"), department}, {QStringLiteral("gl_dj")},
                         {QStringLiteral("sl"), quantity}, {QStringLiteral("zje")},
                         {QStringLiteral("a_name")},   {QStringLiteral("gl_checker")},
                         {QStringLiteral("gl_chkrq")}, {QStringLiteral("t_ph")}};
    c.detailPicks = {{QStringLiteral("gl_djh")},  {QStringLiteral("gl_kdrq"), date}, {QStringLiteral("g_sn")},
                     {QStringLiteral("g_name")},  {QStringLiteral("dw_name")},       {QStringLiteral("gg_name")},
                     {QStringLiteral("gl_dj")},   {QStringLiteral("sl"), QStringLiteral("数量")},
                     {QStringLiteral("zje")},     {QStringLiteral("ghs_name"), department},
                     {QStringLiteral("a_name")},  {QStringLiteral("gl_checker")}, {QStringLiteral("gl_chkrq")},
                     {QStringLiteral("t_ph")}};
    return c;
}

} // namespace

const DocWindowConfig &scrkWindowConfig()
{
    // A function-local static is built on the first call and lives until the program ends, so
    // windows may hold the reference. C++ guarantees a single initialisation even with concurrent
    // first calls.
    static const DocWindowConfig config = productionConfig(false);
    return config;
}

const DocWindowConfig &sctkWindowConfig()
{
    static const DocWindowConfig config = productionConfig(true);
    return config;
}

const DocWindowConfig &bmlyWindowConfig()
{
    // The requisition is the `false` case of the shared builder; passing `true` would give this
    // window the return's kind and captions.
    static const DocWindowConfig config = departmentConfig(false);
    return config;
}

const DocWindowConfig &bmthWindowConfig()
{
    static const DocWindowConfig config = departmentConfig(true);
    return config;
}

const DocWindowConfig &kcpdWindowConfig()
{
    // The lambda is called on the spot, which lets the settings be filled step by step and still
    // end up in a const object built once.
    static const DocWindowConfig config = [] {
        DocWindowConfig c = stockConfig(DocKind::Kcpd);
        c.entryTab = QStringLiteral("库存盘点单");
        c.pendingTab = QStringLiteral("待审核盘点单");
        c.queryTab = QStringLiteral("库存盘点查询");
        c.entryTitle = QStringLiteral("库存盘点");
        c.dateCaption = QStringLiteral("盘点日期：");
        c.addGoodsCaption = QStringLiteral("产品添加(F2)");
        c.importCaption = QStringLiteral("盘点数据导入");
        // Reverses the value from stockConfig: the lines of a stock-taking are about quantities,
        // the counted one and the book one, and have no cost price to enter.
        c.linePriceIsCost = false;
        c.lineCountsStock = true;
        c.lineHasAmount = false;
        c.lineColumns = {{QStringLiteral("pd_sl"), QStringLiteral("盘点数量"), 80, ColumnValue::Quantity},
                         {QStringLiteral("zmsl"), QStringLiteral("库存数量"), 80, ColumnValue::Quantity}};
        c.entryGoodsNumber = true;
        // Must follow the assignment of lineColumns, because it copies the two columns as they are
        // now; a column added to lineColumns afterwards would be missing from the movements.
        c.movementColumns = c.lineColumns;
        c.entryTotals = {{QStringLiteral("库存数量："), QStringLiteral("zmsl")},
                         {QStringLiteral("盘点数量："), QStringLiteral("pd_sl")}};
        c.listDateCaption = QStringLiteral("盘点日期");
        c.documentDateCaption = c.listDateCaption;
        // The document heads show the same two quantities as the lines plus cysl, the difference
        // between them.
        c.headerTotalColumns = {{QStringLiteral("pd_sl"), QStringLiteral("盘点数量"), 80, ColumnValue::Quantity},
                                {QStringLiteral("zmsl"), QStringLiteral("库存数量"), 80, ColumnValue::Quantity},
                                {QStringLiteral("cysl"), QStringLiteral("差异数量"), 80, ColumnValue::Quantity}};
        // Added to the pending lines only: the difference, the unit cost it is valued at and the
        // resulting gain or loss.
        c.pendingLineExtraColumns = {{QStringLiteral("cysl"), QStringLiteral("差异数量"), 70, ColumnValue::Quantity},
                                     {QStringLiteral("g_pjjj"), QStringLiteral("核算单价"), 80, ColumnValue::Price},
                                     {QStringLiteral("ykje"), QStringLiteral("盈亏金额"), 90, ColumnValue::Amount}};
        // With the summary view off, this builder sets no summary picks, summary titles or summary
        // department caption; turning it on would call for those as well.
        c.summaryView = false;
        // The query tab lists the movement rows: the difference booked, at the goods' cost.
        c.quantityCaption = QStringLiteral("差异数量");
        c.priceCaption = QStringLiteral("核算单价");
        c.amountCaption = QStringLiteral("盈亏金额");
        c.pickerCaption = QStringLiteral("盘点商品添加");
        c.keysOnEntryTabOnly = true;
        c.lineCaption = QStringLiteral("盘点商品设置");
        // Written out in full, unlike the other stock windows, which use viewAndApproveMenu; the
        // shortcut letters X, Y and Z follow the order of the entries.
        c.pendingMenu = {{PendingItem::View, QStringLiteral("查看单据(&X)")},
                         {PendingItem::Delete, QStringLiteral("删除单据(&Y)")},
                         {PendingItem::Approve, QStringLiteral("审核单据(&Z)")}};
        // Replaces the shared text, which speaks of receipts and of accounts changing on approval;
        // this one names stock-taking documents and the stock quantity alone.
        c.pendingExplanation = QStringLiteral(
            "说明：\n“待审核”的盘点单只有变成“已审核”状态后，\n才会使库存量发生变化。“已审核”状态的单\n据不允许再修改，“待审核”的单据允许修改");
        c.pendingReportTitle = QStringLiteral("待审核库存盘点单");
        c.documentReportTitle = QStringLiteral("库存盘点单据表");
        // Keeps the list of totals empty, where the production and department builders each print
        // a cost total.
        c.documentReportSums = {};
        c.detailReportTitle = QStringLiteral("库存盘点明细表");
        c.reportColor = true;
        c.detailReportApproval = true;
        c.detailNumberCaption = QStringLiteral("单据号");
        c.documentReportPeriodCaption = QStringLiteral("查询日期：");
        // Switches off the row numbers that stockConfig turned on; the print time set there stays
        // in force.
        c.listPrintRowNumbers = false;
        c.documentPicks = {{QStringLiteral("djh")},   {QStringLiteral("rq")},         {QStringLiteral("pd_sl")},
                           {QStringLiteral("zmsl")},  {QStringLiteral("cysl")},       {QStringLiteral("a_name")},
                           {QStringLiteral("pd_checker")}, {QStringLiteral("pd_chkrq")}, {QStringLiteral("dnote")}};
        // The lines under a document: the quantities, then the cost and the value of the difference.
        c.documentRowPicks = {{QStringLiteral("g_sn")},  {QStringLiteral("g_name")},
                              {QStringLiteral("gg_name"), QStringLiteral("规格型号")}, {QStringLiteral("dw_name")},
                              {QStringLiteral("pd_sl")}, {QStringLiteral("zmsl")}, {QStringLiteral("sl")},
                              {QStringLiteral("gl_dj")}, {QStringLiteral("zje")}};
        // In these rows pd_sl is the counted quantity, zmsl the book quantity and sl the
        // difference, so the three are not interchangeable.
        c.detailPicks = {{QStringLiteral("gl_djh")}, {QStringLiteral("gl_kdrq"), QStringLiteral("盘点日期")},
                         {QStringLiteral("g_sn")},   {QStringLiteral("g_name")},   {QStringLiteral("dw_name")},
                         {QStringLiteral("gg_name")}, {QStringLiteral("pd_sl")},   {QStringLiteral("zmsl")},
                         {QStringLiteral("sl")},     {QStringLiteral("gl_dj")},    {QStringLiteral("zje")},
                         {QStringLiteral("color_name")}, {QStringLiteral("a_name")}, {QStringLiteral("gl_checker")},
                         {QStringLiteral("gl_chkrq")}};
        // The print leaves out gl_dj and zje, so it shows quantities without cost or value: 13 of
        // the 15 columns of the list on screen.
        c.detailReportPicks = {{QStringLiteral("gl_djh")},  {QStringLiteral("gl_kdrq"), QStringLiteral("日期")},
                               {QStringLiteral("g_sn")},    {QStringLiteral("g_name")},
                               {QStringLiteral("dw_name")}, {QStringLiteral("gg_name")},
                               {QStringLiteral("color_name")}, {QStringLiteral("pd_sl")},
                               {QStringLiteral("zmsl")},    {QStringLiteral("sl")},
                               {QStringLiteral("gl_chkrq")}, {QStringLiteral("a_name")},
                               {QStringLiteral("gl_checker")}};
        return c;
    }();
    return config;
}

// ---------------------------------------------------------------------------
// Kit requisition

TF_Spxs_Clsele *TF_Bmly::kitPicker()
{
    // Created on the first request and kept, so later calls return the same picker. It is given
    // this window as its parent, and nothing here deletes it.
    if (!m_kitPicker)
        m_kitPicker = new TF_Spxs_Clsele(dataModule(), this);
    return m_kitPicker;
}

void TF_Bmly::btnKitClick()
{
    TF_Spxs_Clsele *picker = kitPicker();
    // A picker closed without a choice ends the action here, before anything is read or written,
    // so the entry keeps its lines.
    if (!picker->choose(QStringLiteral("bmly")))
        return;
    Database &db = dataModule().ADOConn();
    const QString kit = picker->kitSn();
    const Decimal count = picker->count();
    // The order of the two tests matters: the question appears only when the shortage list is not
    // empty. A shortage does not block the requisition by itself; only the answer No does, and it
    // too leaves the entry unchanged.
    if (!kitShortages(db, kit, count).isEmpty() && msg::ask(this, kKitShortageQuestion) == MsgBox::No)
        return;
    // Writes the component lines under this window's entry key and puts the returned text in the
    // note field, replacing what was typed there.
    tnote->setText(kitRequisition(db, entryKey(), kit, count, loginState().czyName));
    // The reload has to follow the write, or the grid would still show the previous lines; the
    // totals at the bottom are then brought up to date.
    openGridViewData();
    updateBottomJe();
}

} // namespace jxc
