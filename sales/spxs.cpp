/*
 * Builds the sale window on the shared document window: its configuration, a line dialog with a
 * discount rate, a gift form of that dialog and a kit picker. In the line dialog, changes of
 * price, rate or quantity recompute the net price and amount; confirm checks the input and
 * values() hands out the line. The window picks the normal or the gift dialog by the line's gift
 * mark. For a kit it runs the picker, asks about shortages and lets issueKit replace the
 * document's lines. The gift dialog and the picker are created once and reused, so their
 * FormActivate has to reset what the last use left.
 */
#include "sales/spxs.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/editRules.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/msgBox.h"
#include "documents/docWidgets.h"
#include "sales/salesLogic.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

using namespace docui;

const DocWindowConfig &spxsWindowConfig()
{
    // Built once on the first call and shared by reference from then on. Code that needs other
    // settings changes a copy, as spxsGiftConfig and the kit picker do.
    static const DocWindowConfig config = [] {
        DocWindowConfig c;
        c.kind = DocKind::Spxs;
        c.entryTab = QStringLiteral("商品销售");
        c.pendingTab = QStringLiteral("待审核销售单");
        c.queryTab = QStringLiteral("商品销售查询");
        c.entryTitle = QStringLiteral("商品销售单");
        c.dateCaption = QStringLiteral("出货日期：");
        c.addGoodsCaption = QStringLiteral("商品添加(F2)");
        c.dueCaption = QStringLiteral("应收金额：");
        c.paidCaption = QStringLiteral("实收金额：");
        c.typingOpensPartyPicker = false;
        c.partyFixedByLines = true;
        c.pricesNeedRight = false;
        c.pendingPartyCaption = QStringLiteral("客户名称：");
        c.queryPartyCaption = QStringLiteral("客户名称：");
        c.lineColumns = {
            {QStringLiteral("ls_dj"), QStringLiteral("单价"), 80, ColumnValue::Price},
            {QStringLiteral("ls_dzl"), QStringLiteral("折扣"), 70, ColumnValue::Rate},
            {QStringLiteral("sj"), QStringLiteral("折后价"), 80, ColumnValue::Price},
            {QStringLiteral("ls_sl"), QStringLiteral("数量"), 80, ColumnValue::Quantity},
            {QStringLiteral("ls_zje"), QStringLiteral("总金额"), 100, ColumnValue::Amount},
            {QStringLiteral("t_ph"), QStringLiteral("备注"), 120, ColumnValue::Note},
        };
        // The pending lines show the price as entered, without the rate and net price.
        c.pendingLinePicks = {{QStringLiteral("gl_djh")},  {QStringLiteral("g_sn")},    {QStringLiteral("g_name")},
                              {QStringLiteral("gg_name")}, {QStringLiteral("color_name")}, {QStringLiteral("dw_name")},
                              {QStringLiteral("ls_dj")},   {QStringLiteral("ls_sl")},   {QStringLiteral("ls_zje")},
                              {QStringLiteral("t_ph")}};
        c.documentRowPicks = {{QStringLiteral("g_sn")}, {QStringLiteral("g_name")}, {QStringLiteral("dw_name")},
                              {QStringLiteral("gl_dj")}, {QStringLiteral("sl")},   {QStringLiteral("zje")},
                              {QStringLiteral("gg_name"), QStringLiteral("商品规格")}, {QStringLiteral("t_ph")}};
        c.summaryRowPicks = {{QStringLiteral("ghs_name")}, {QStringLiteral("gl_djh")},    {QStringLiteral("gl_kdrq")},
                             {QStringLiteral("gl_dj")},    {QStringLiteral("sl")},        {QStringLiteral("zje")},
                             {QStringLiteral("dw_name")},  {QStringLiteral("gg_name")},   {QStringLiteral("color_name")},
                             {QStringLiteral("gl_checker")}, {QStringLiteral("gl_chkrq")}, {QStringLiteral("t_ph")}};
        // The customer key of the query tab takes every character as typed.
        c.queryPartyKeyTakesAll = true;
        c.listPrintTime = true;
        c.pickerCaption = QStringLiteral("增加商品(商品销售)");
        c.pickerCloseQuestion = QStringLiteral("所选商品还未保存，是否保存？");
        c.lineCaption = QStringLiteral("商品信息(商品销售)");
        c.linePriceCaption = QStringLiteral("参考售价：");
        c.pickPriceCaption = QStringLiteral("单价");
        c.pickerPriceField = QStringLiteral("g_sj");
        c.pickerPriceCaption = QStringLiteral("预设售价");
        c.pickerCountCaption = QStringLiteral("商品数：");
        c.pickerPartyFilter = false;
        // The same setting decides in the kit picker's btnOKClick whether a kit without stock may
        // be sold.
        c.pickerZeroStockParam = QStringLiteral("cs_kc");
        c.historyCaption = QStringLiteral("最近十次销售记录：");
        c.pendingReportTitle = QStringLiteral("销售审核单据清单");
        c.pendingPartyColumnCaption = QStringLiteral("客户名称");
        // Copies the caption set just above, so it has to stay after that assignment.
        c.pendingReportPartyCaption = c.pendingPartyColumnCaption;
        c.pendingReportUnpaid = false;
        c.documentReportTitle = QStringLiteral("销售单据");
        c.documentReportAllParties = QStringLiteral("所有客户");
        c.detailReportParty = true;
        c.summaryReportTitle = QStringLiteral("商品销售总表");
        c.detailReportTitle = QStringLiteral("商品销售明细表");
        c.detailNumberCaption = QStringLiteral("单据号");
        c.detailProfit = true;
        return c;
    }();
    return config;
}

const DocWindowConfig &spxsGiftConfig()
{
    static const DocWindowConfig config = [] {
        // Starts from the sale's settings, so a change made there reaches the gift dialog too
        // unless it is overridden below.
        DocWindowConfig c = spxsWindowConfig();
        c.pickerCaption = QStringLiteral("增加商品(商品赠送)");
        c.lineCaption = QStringLiteral("商品信息(商品赠送)");
        c.pickerGiftsOnly = true;
        c.pickerUpdatesPendingTotals = false;
        return c;
    }();
    return config;
}

// ---------------------------------------------------------------------------
// Line dialogs

SaleLineDialog::SaleLineDialog(const DocWindowConfig &config, TF_DataModule &dm, bool gift, QWidget *parent)
    : LineDialog(config, dm, parent), m_gift(gift)
{
    rateRow = named(new QWidget, "rateRow");
    auto *row = new QHBoxLayout(rateRow);
    row->setContentsMargins(0, 0, 0, 0);
    lblRate = caption(QStringLiteral("打折率："));
    tdzl = named(new QLineEdit, "tdzl");
    numberField(tdzl, false, 6);
    tdzl->setMaximumWidth(90);
    lblNet = named(new QLabel, "lblNet");
    lblNet->setStyleSheet(QStringLiteral("color: #1f4e99;"));
    lblHint = named(new QLabel(QStringLiteral("1为不打折,0.8为打8折")), "lblHint");
    lblHint->setStyleSheet(QStringLiteral("color: #c0392b;"));
    row->addWidget(lblRate);
    row->addWidget(tdzl);
    row->addSpacing(12);
    row->addWidget(caption(QStringLiteral("折后价：")));
    row->addWidget(lblNet);
    row->addSpacing(12);
    row->addWidget(lblHint);
    row->addStretch(1);
    // Under the price, quantity and amount fields.
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, rateRow);
    // Lets eventFilter notice when the rate field gets the focus, which is what brings up the
    // hint.
    tdzl->installEventFilter(this);
    lblAmount->setText(QStringLiteral("总计："));

    // Rate, price and quantity listen to textChanged, which setText fires too, so values filled in
    // by code also recompute. The amount listens to textEdited, which only typing fires, so an
    // amount written by setAmountFromPrice does not come back through its own handler.
    connectGuarded(tdzl, &QLineEdit::textChanged, this, [this] { setLabelCaption(); });
    // A typed amount sets the price (the pattern's handler, connected first):
    // the net price follows it.
    connectGuarded(tzje, &QLineEdit::textEdited, this, [this] { showNetPrice(); });
    connectGuarded(tgpjjj, &QLineEdit::textChanged, this, [this] { setLabelCaption(); });
    connectGuarded(tsl, &QLineEdit::textChanged, this, [this] { setLabelCaption(); });
}

bool SaleLineDialog::scratchMode() const
{
    // Decides whether the extras use the ts_ or the ls_ column names. Reading in FormActivate and
    // writing in values() both rely on it, so a stored rate is found under the name it was written
    // with.
    return mode() == LineMode::ScratchAdd || mode() == LineMode::ScratchModify;
}

void SaleLineDialog::FormActivate()
{
    // The base goes first; the lines below then put the sale's own starting values over what it
    // has set.
    LineDialog::FormActivate();
    // A new line starts at one piece.
    if (!changing())
        tsl->setText(QStringLiteral("1"));
    // A line whose stored rate is missing, null or zero opens at 1, meaning no discount. A rate of
    // 0 would be turned down by saleLineRefusal.
    Decimal r = 1;
    if (changing()) {
        const QVariant stored = current().extra.value(scratchMode() ? QStringLiteral("ts_dzl") : QStringLiteral("ls_dzl"));
        if (!stored.isNull() && !Decimal::fromVariant(stored).isZero())
            r = Decimal::fromVariant(stored);
    }
    tdzl->setText(r.toString(4));
    // Called outright because textChanged stays silent when the new text equals the old, as when
    // the rate was already 1. It must run before the stored amount is put back: for 3 pieces at
    // 9.67 it computes 29.01, while the operator may have typed 29.
    setLabelCaption();
    // A line changed shows its amount as stored: typed by the operator, it
    // stays what was typed.
    if (changing() && !m_gift)
        setDecimalText(tzje, current().amount);
    // eventFilter shows the hint again once the rate field is entered; from then on it stays until
    // the next activation.
    lblHint->hide();
    lblLastPrice->hide();
    // A gift has no price: only its quantity and note are asked.
    if (m_gift)
        for (QWidget *w : {static_cast<QWidget *>(lblPrice), static_cast<QWidget *>(tgpjjj),
                           static_cast<QWidget *>(lblAmount), static_cast<QWidget *>(tzje), rateRow})
            w->hide();
}

void SaleLineDialog::showNetPrice()
{
    // For display only: price 10 at rate 0.8 shows 8. Both confirm and values() work from the
    // input fields, never from this label.
    lblNet->setText(amountText(Decimal::fromString(tgpjjj->text()) * rate()));
}

void SaleLineDialog::setLabelCaption()
{
    showNetPrice();
    // Overwrites the amount field, so a typed amount lasts only until the price, rate or quantity
    // changes again.
    setAmountFromPrice();
}

bool SaleLineDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tdzl && event->type() == QEvent::FocusIn)
        lblHint->show();
    // The focus event is only observed. It is passed on to the base class, because returning true
    // here would keep it from the rate field.
    return LineDialog::eventFilter(watched, event);
}

Decimal SaleLineDialog::proposedPrice(const QString &goodsSn)
{
    // A scratch line being added counts as new, like an entry line. The barcode hook in the sales
    // logic also asks for a new line's price, so a pick and a scan propose the same one.
    const bool newLine = mode() == LineMode::EntryNew || mode() == LineMode::ScratchAdd;
    return proposedSalePrice(dataModule().ADOConn(), goodsSn, partySn(), newLine);
}

Decimal SaleLineDialog::rate() const
{
    // The rate field of a gift is hidden, so its text is not consulted.
    return m_gift ? Decimal(1) : Decimal::fromString(tdzl->text());
}

LineValues SaleLineDialog::values() const
{
    const Decimal quantity = Decimal::fromString(tsl->text());
    const QString note = tnote->text().trimmed();
    // Returns before the price and amount fields are read. They are hidden for a gift but can
    // still hold text, and giftLineValues fixes both values at 0.
    if (m_gift)
        return giftLineValues(quantity, note, scratchMode());
    LineValues v = saleLineValues(Decimal::fromString(tgpjjj->text()), rate(), quantity, note, scratchMode(),
                                  loginState().jeDecimals);
    // The amount as the field holds it: computed from the price, or typed by
    // the operator (the price then follows it) and kept as typed.
    v.amount = Decimal::fromString(tzje->text());
    return v;
}

bool SaleLineDialog::confirm(const LineValues &v)
{
    // Checks the typed rate before rate() is used below. The refusals come next and the questions
    // last, so the operator is not asked about a line that would be refused anyway.
    if (!m_gift && !acceptTypedDecimals(this, {{tdzl, QStringLiteral("打折率")}}))
        return false;
    Database &db = dataModule().ADOConn();
    const QString refusal =
        m_gift ? (v.quantity > Decimal(0) ? QString() : QStringLiteral("数量不能为0或负数，重新输入！"))
               : saleLineRefusal(rate(), v.quantity);
    if (!refusal.isEmpty()) {
        msg::info(this, refusal);
        return false;
    }
    // Compares the price after discount: 10 at rate 0.8 against a cost of 8 does ask, since
    // belowCost includes equality. The question is put only when the comparison holds, and any
    // answer but No goes on to the stock check.
    if (!m_gift && belowCost(db, goodsSn(), v.price * rate())
        && msg::ask(this, QStringLiteral("打折后售价小于进价，继续销售吗?")) == MsgBox::No)
        return false;
    QVariantMap goods;
    // The stock is read at the moment of confirming, so the question rests on the present figure
    // and not on the one from when the dialog opened.
    readGoods(db, goodsSn(), &goods);
    // Taking exactly the stock passes without a question: with 5 in stock, quantity 5 goes through
    // and 6 asks.
    if (v.quantity > Decimal::fromVariant(goods.value(QStringLiteral("g_kc")))) {
        const QString question = m_gift ? QStringLiteral("库存数量小于赠送数量，赠送后将产生负库存，继续赠送吗?")
                                        : QStringLiteral("库存数量小于销售数量，销售后将产生负库存，继续销售吗?");
        if (msg::ask(this, question) == MsgBox::No)
            return false;
    }
    return true;
}

SqlQuery SaleLineDialog::historyQuery(const QString &goodsSn) const
{
    return lastSalesQuery(goodsSn);
}

QList<DocColumn> SaleLineDialog::historyColumns() const
{
    return salesHistoryColumns();
}

QList<DocColumn> salesHistoryColumns()
{
    // The field names must match the columns that lastSalesQuery selects; a column added here
    // needs its counterpart in that query.
    return {{QStringLiteral("ls_xsrq"), QStringLiteral("销售日期"), 90, ColumnValue::Text},
            {QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130, ColumnValue::Text},
            {QStringLiteral("ls_dj"), QStringLiteral("销售单价"), 90, ColumnValue::Price},
            {QStringLiteral("ls_sl"), QStringLiteral("数量"), 80, ColumnValue::Quantity},
            {QStringLiteral("ls_zje"), QStringLiteral("总金额"), 100, ColumnValue::Price}};
}

// ---------------------------------------------------------------------------
// Kit picker

TF_Spxs_Clsele::TF_Spxs_Clsele(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Spxs_Clsele"));
    setWindowTitle(QStringLiteral("商品套料选择"));
    auto *lay = new QVBoxLayout(this);
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("输入商品编号或名称查询：")));
    tkey = named(new QLineEdit, "tkey");
    tkey->setMaxLength(32);
    refuseSpecialChars(tkey);
    keyRow->addWidget(tkey, 1);
    auto *hint = new QLabel(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    hint->setStyleSheet(QStringLiteral("color: #666;"));
    keyRow->addWidget(hint);
    lay->addLayout(keyRow);

    gridKits = named(new ListGrid, "gridKits");
    // The grid shows a list that is a member of this dialog, while the grid itself is a child
    // widget. The destructor has to allow for their different lifetimes.
    gridKits->setModel(&m_kits);
    gridKits->setKeyField(QStringLiteral("g_sn"));
    lay->addWidget(gridKits, 3);
    auto *hints = new QLabel(QStringLiteral("单击商品即可选中        双击确定选择"));
    hints->setStyleSheet(QStringLiteral("color: #1f4e99;"));
    lay->addWidget(hints);
    gridParts = named(new ListGrid, "gridParts");
    gridParts->setModel(&m_parts);
    lay->addWidget(gridParts, 2);

    auto *result = new QHBoxLayout;
    lblSn = valueLabel("lblSn", 110);
    lblName = valueLabel("lblName", 180);
    tcount = named(new QLineEdit, "tcount");
    numberField(tcount, false, 9);
    tcount->setMaximumWidth(90);
    result->addWidget(caption(QStringLiteral("商品编号：")));
    result->addWidget(lblSn);
    result->addWidget(caption(QStringLiteral("商品名称：")));
    result->addWidget(lblName, 1);
    result->addWidget(caption(QStringLiteral("出库套数：")));
    result->addWidget(tcount);
    lay->addLayout(result);
    btnOK = button(QStringLiteral("确定(F5)"), "btnOK", 96);
    btnCancel = button(QStringLiteral("取消(Esc)"), "btnCancel", 96);
    lay->addLayout(dialogButtonRow({btnOK, btnCancel}));
    resize(760, 560);

    // Follows the current row, not the mouse click, so moving through the list by keyboard also
    // changes the chosen kit and reloads its components.
    connectGuarded(gridKits, &ListGrid::currentRowChanged, this, [this] { cxGridViewCellClick(); });
    connectGuarded(gridKits, &ListGrid::rowDoubleClicked, this, [this] { btnOKClick(); });
    connectGuarded(tkey, &QLineEdit::textChanged, this, [this] { tkeyChange(); });
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    // The key, the button and the double click all end in btnOKClick, so the same checks guard
    // each way of confirming.
    onKey(this, QKeySequence(Qt::Key_F5), [this] { btnOKClick(); });
}

// The lists go before their grids: the grids' last signals must not reach here.
TF_Spxs_Clsele::~TF_Spxs_Clsele()
{
    // Members such as m_kits are destroyed before the base class deletes the child grids. A grid
    // that reacts to its list going away would otherwise call cxGridViewCellClick on a partly
    // destroyed dialog. The null signal argument cuts every connection from the grid to this
    // dialog.
    for (ListGrid *grid : {gridKits, gridParts})
        QObject::disconnect(grid, nullptr, this, nullptr);
}

bool TF_Spxs_Clsele::choose(const QString &openMode)
{
    // Has to be stored before exec(), because FormActivate reads it to choose between the cost and
    // the sales price column.
    m_openMode = openMode;
    return exec() == QDialog::Accepted;
}

Decimal TF_Spxs_Clsele::count() const
{
    // Reads the field directly. The text survives the closing of the dialog, so kitIssue can still
    // ask for the count after choose() has returned.
    return Decimal::fromString(tcount->text());
}

void TF_Spxs_Clsele::FormActivate()
{
    Database &db = m_dm.ADOConn();
    // The picker is reused, so the kit, labels, count and search key of the last use are dropped.
    // Clearing a filled key also fires tkeyChange, which removes the old filter before the kits
    // are loaded.
    m_kitSn.clear();
    lblSn->clear();
    lblName->clear();
    tcount->setText(QStringLiteral("1"));
    tkey->clear();
    const SqlQuery kits = kitListQuery();
    m_kits.setQuerySql(kits.sql, kits.params);
    m_kits.open(db);
    // Only this mode shows the cost price. TF_Spxs::kitIssue opens the picker with "spxs" and
    // therefore gets the preset sales price.
    const bool costs = m_openMode == QLatin1String("bmly");
    // Costs show to an operator with the right to see them (显示商品成本价).
    DocWindowConfig cfg = spxsWindowConfig();
    // Changes the local copy, and must do so before columnSwitches reads it.
    cfg.pricesNeedRight = costs;
    const ColumnSwitches sw = columnSwitches(db, cfg);
    setGridColumns(gridKits,
                   {{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90, ColumnValue::Count},
                    {QStringLiteral("g_name"), QStringLiteral("商品名称"), 180, ColumnValue::Text},
                    {QStringLiteral("dw_name"), QStringLiteral("单位"), 50, ColumnValue::Text},
                    {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 110, ColumnValue::Text},
                    {QStringLiteral("color_name"), QStringLiteral("颜色"), 60, ColumnValue::Color},
                    {costs ? QStringLiteral("g_pjjj") : QStringLiteral("g_sj"),
                     costs ? QStringLiteral("成本价") : QStringLiteral("预设售价"), 90, ColumnValue::Price},
                    {QStringLiteral("kc_sl"), QStringLiteral("库存数"), 80, ColumnValue::Stock}},
                   sw);
    if (m_kits.rowCount() > 0)
        gridKits->locate(QStringLiteral("g_sn"), m_kits.text(0, QStringLiteral("g_sn")));
    // Called directly because an empty list or an unchanged row need not give a currentRowChanged
    // signal. Without a kit it clears the labels.
    cxGridViewCellClick();
    tcount->setFocus();
}

void TF_Spxs_Clsele::cxGridViewCellClick()
{
    const int row = gridKits->currentRow();
    // With no current row the kit number becomes empty, which btnOKClick takes as nothing chosen.
    m_kitSn = row < 0 ? QString() : gridKits->currentValue(QStringLiteral("g_sn")).toString();
    lblSn->setText(m_kitSn);
    lblName->setText(row < 0 ? QString() : gridKits->currentValue(QStringLiteral("g_name")).toString());
    Database &db = m_dm.ADOConn();
    const SqlQuery parts = kitComponentsQuery(m_kitSn);
    m_parts.setQuerySql(parts.sql, parts.params);
    m_parts.open(db);
    // The unchanged sale configuration is enough here even when costs are shown above, as this
    // grid has no price column.
    setGridColumns(gridParts,
                   {{QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 90, ColumnValue::Count},
                    {QStringLiteral("g_name"), QStringLiteral("配料名称"), 180, ColumnValue::Text},
                    {QStringLiteral("dw_name"), QStringLiteral("单位"), 50, ColumnValue::Text},
                    {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 110, ColumnValue::Text},
                    {QStringLiteral("pl_sl"), QStringLiteral("数量"), 80, ColumnValue::Quantity},
                    {QStringLiteral("g_kc"), QStringLiteral("当前库存"), 80, ColumnValue::Stock}},
                   columnSwitches(db, spxsWindowConfig()));
}

void TF_Spxs_Clsele::tkeyChange()
{
    // Narrows the rows in the grid and leaves the kit query as it is. The key is trimmed so that a
    // stray space at either end does not hide matches.
    gridKits->setFilter(tkey->text().trimmed(),
                        {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("gg_name")});
}

void TF_Spxs_Clsele::btnOKClick()
{
    // Checks the typed count before count() turns the text into a number for the refusal and,
    // later, for kitIssue.
    if (!acceptTypedDecimals(this, {{tcount, QStringLiteral("出库套数")}}))
        return;
    // The kit chosen (clicked) is the one checked and issued.
    const QString refusal = kitPickRefusal(m_dm.ADOConn(), m_kitSn, count(), loginState().paraOn(QStringLiteral("cs_kc")));
    // Without a chosen kit the click ends silently. The refusal worked out above is not shown,
    // since its stock message would speak of a kit nobody picked.
    if (m_kitSn.isEmpty())
        return;
    if (!refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    accept();
}

void TF_Spxs_Clsele::btnCancelClick()
{
    reject();
}

void TF_Spxs_Clsele::hideEvent(QHideEvent *event)
{
    // The chosen kit stays the result after the lists close.
    const QSignalBlocker block(gridKits);
    // Closing the list can move the grid's current row. Unblocked, that signal would reach
    // cxGridViewCellClick and empty m_kitSn before kitIssue reads the result. The component grid
    // needs no such block, as none of its signals is connected here.
    m_kits.close();
    m_parts.close();
    TF_Form::hideEvent(event);
}

// ---------------------------------------------------------------------------
// The window

TF_Spxs::TF_Spxs(TF_DataModule &dm, QWidget *parent) : DocumentWindow(spxsWindowConfig(), dm, parent) {}

TF_Spxs_Clsele *TF_Spxs::kitPicker()
{
    // Created on first use with the window as its parent, which deletes it; later calls open the
    // same picker again.
    if (!m_kitPicker)
        m_kitPicker = new TF_Spxs_Clsele(dataModule(), this);
    return m_kitPicker;
}

SaleLineDialog *TF_Spxs::giftLineDialog()
{
    if (!m_giftLine)
        m_giftLine = new TF_Spxs_Sele2(dataModule(), this);
    return m_giftLine;
}

LineDialog *TF_Spxs::lineDialogFor(const LineValues &current)
{
    // A gift line has to go back to the gift dialog, which writes the mark again. The normal
    // dialog would save it through saleLineValues with an empty mark and so turn it into an
    // ordinary line.
    if (current.extra.value(QStringLiteral("t_zp")).toString() == kGiftMark)
        return giftLineDialog();
    return lineDialog();
}

bool TF_Spxs::kitIssue(const QString &number)
{
    TF_Spxs_Clsele *picker = kitPicker();
    if (!picker->choose(QStringLiteral("spxs")))
        return false;
    Database &db = dataModule().ADOConn();
    const QString kit = picker->kitSn();
    const Decimal count = picker->count();
    // Asked only when something is short. A No leaves before issueKit runs, so the document keeps
    // its present lines.
    if (!kitShortages(db, kit, count).isEmpty() && msg::ask(this, kKitShortageQuestion) == MsgBox::No)
        return false;
    const KitIssueResult r = issueKit(db, number, kit, count, loginState().czyName);
    // A kit without components has changed nothing, so the note field is left alone as well.
    if (!r.changed)
        return false;
    // issueKit only composes this text and does not store it; here it goes into the window's note
    // field, replacing what was there.
    tnote->setText(r.note);
    return true;
}

} // namespace jxc
