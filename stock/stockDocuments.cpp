#include "stock/stockDocuments.h"

#include "core/dataModule.h"
#include "core/widgets/comboFill.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/editRules.h"
#include "core/widgets/msgBox.h"
#include "documents/docWidgets.h"
#include "stock/stockLogic.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// What the stock documents share: a department or no party, lines at cost, no
// last purchases in the line dialog, no new goods or supplier filter in the picker.
DocWindowConfig stockConfig(DocKind kind)
{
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
    c.pendingMenu = DocWindowConfig::viewAndApproveMenu();
    c.documentTypeCaption = QStringLiteral("内容摘要");
    c.pickerCaption = QStringLiteral("添加商品");
    c.detailReportGoodsNumber = true;
    c.lineShowsLastPrice = false;
    c.queryKeyField = true;
    c.pendingExplanation = QStringLiteral(
        "说明：\n“待审核”的入库单只有变成“已审核”状态后，\n才会使库存量、帐务等信息发生变化。“已审核”状态的单据\n不允许再修改，“待审核”的单据允许修改");
    return c;
}

// Production receipts and defective rework: a typed document total.
DocWindowConfig productionConfig(bool rework)
{
    DocWindowConfig c = stockConfig(rework ? DocKind::Sctk : DocKind::Scrk);
    const QString word = rework ? QStringLiteral("返工") : QStringLiteral("生产");
    c.entryTab = rework ? QStringLiteral("次品返工") : QStringLiteral("生产入库");
    c.pendingTab = rework ? QStringLiteral("待审核单据") : QStringLiteral("待审核入库单");
    c.queryTab = c.entryTab + QStringLiteral("查询");
    c.entryTitle = c.entryTab;
    c.departmentCaption = QStringLiteral("生产部门：");
    c.addGoodsCaption = QStringLiteral("产品添加(F2)");
    c.amountCaption = QStringLiteral("总成本");
    c.dueCaption = word + QStringLiteral("成本：");
    c.paidCaption = QStringLiteral("总金额：");
    c.typedTotal = true;
    c.listDateCaption = word + QStringLiteral("日期");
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
    c.documentReportSums = {{QStringLiteral("成本合计金额："), QStringLiteral("sfje")}};
    c.summaryReportTitle = rework ? QStringLiteral("返工商品汇总表") : c.entryTab + QStringLiteral("商品汇总表");
    c.detailReportTitle = rework ? QStringLiteral("返工商品明细表") : c.entryTab + QStringLiteral("商品明细表");
    c.reportColor = rework;
    c.detailNumberCaption = QStringLiteral("单据号");
    return c;
}

// Department requisitions and returns: lines at the goods' cost, which the
// operator cannot change.
DocWindowConfig departmentConfig(bool back)
{
    DocWindowConfig c = stockConfig(back ? DocKind::Bmth : DocKind::Bmly);
    const QString word = back ? QStringLiteral("退回") : QStringLiteral("领用");
    const QString doc = QStringLiteral("部门") + word;
    c.summaryDepartmentCaption = back ? QStringLiteral("退回部门") : QStringLiteral("领用单位");
    c.entryTab = doc + QStringLiteral("单");
    c.pendingTab = QStringLiteral("待审核") + word + QStringLiteral("单");
    c.queryTab = doc + QStringLiteral("查询");
    c.entryTitle = doc;
    c.dateCaption = word + QStringLiteral("日期：");
    c.documentDateCaption = word + QStringLiteral("日期");
    c.entryGoodsNumber = true;
    c.pendingMenu = DocWindowConfig::viewAndApproveMenu(QStringLiteral("单据审核(&Z)"));
    // The pending list and its lines keep the pattern's captions.
    c.listDueCaption = QStringLiteral("总金额");
    c.pendingPartyColumnCaption = QStringLiteral("部门名称");
    c.pendingQuantityCaption = QStringLiteral("数量");
    c.pendingAmountCaption = QStringLiteral("总金额");
    c.departmentCaption = word + QStringLiteral("部门：");
    c.addGoodsCaption = word + QStringLiteral("商品添加(F2)");
    if (!back)
        c.kitCaption = QStringLiteral("材料套料领用(F3)");
    c.quantityCaption = word + QStringLiteral("数量");
    c.amountCaption = QStringLiteral("总成本");
    c.dueCaption = QStringLiteral("总成本：");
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
    return c;
}

} // namespace

const DocWindowConfig &scrkWindowConfig()
{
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
    static const DocWindowConfig config = [] {
        DocWindowConfig c = stockConfig(DocKind::Kcpd);
        c.entryTab = QStringLiteral("库存盘点单");
        c.pendingTab = QStringLiteral("待审核盘点单");
        c.queryTab = QStringLiteral("库存盘点查询");
        c.entryTitle = QStringLiteral("库存盘点");
        c.dateCaption = QStringLiteral("盘点日期：");
        c.addGoodsCaption = QStringLiteral("产品添加(F2)");
        c.importCaption = QStringLiteral("盘点数据导入");
        c.linePriceIsCost = false;
        c.lineCountsStock = true;
        c.lineHasAmount = false;
        c.lineColumns = {{QStringLiteral("pd_sl"), QStringLiteral("盘点数量"), 80, ColumnValue::Quantity},
                         {QStringLiteral("zmsl"), QStringLiteral("库存数量"), 80, ColumnValue::Quantity}};
        c.entryGoodsNumber = true;
        c.movementColumns = c.lineColumns;
        c.entryTotals = {{QStringLiteral("库存数量："), QStringLiteral("zmsl")},
                         {QStringLiteral("盘点数量："), QStringLiteral("pd_sl")}};
        c.listDateCaption = QStringLiteral("盘点日期");
        c.documentDateCaption = c.listDateCaption;
        c.headerTotalColumns = {{QStringLiteral("pd_sl"), QStringLiteral("盘点数量"), 80, ColumnValue::Quantity},
                                {QStringLiteral("zmsl"), QStringLiteral("库存数量"), 80, ColumnValue::Quantity},
                                {QStringLiteral("cysl"), QStringLiteral("差异数量"), 80, ColumnValue::Quantity}};
        c.pendingLineExtraColumns = {{QStringLiteral("cysl"), QStringLiteral("差异数量"), 70, ColumnValue::Quantity},
                                     {QStringLiteral("g_pjjj"), QStringLiteral("核算单价"), 80, ColumnValue::Price},
                                     {QStringLiteral("ykje"), QStringLiteral("盈亏金额"), 90, ColumnValue::Amount}};
        c.summaryView = false;
        // The query tab lists the movement rows: the difference booked, at the goods' cost.
        c.quantityCaption = QStringLiteral("差异数量");
        c.priceCaption = QStringLiteral("核算单价");
        c.amountCaption = QStringLiteral("盈亏金额");
        c.pickerCaption = QStringLiteral("盘点商品添加");
        c.keysOnEntryTabOnly = true;
        c.lineCaption = QStringLiteral("盘点商品设置");
        c.pendingMenu = {{PendingItem::View, QStringLiteral("查看单据(&X)")},
                         {PendingItem::Delete, QStringLiteral("删除单据(&Y)")},
                         {PendingItem::Approve, QStringLiteral("审核单据(&Z)")}};
        c.pendingExplanation = QStringLiteral(
            "说明：\n“待审核”的盘点单只有变成“已审核”状态后，\n才会使库存量发生变化。“已审核”状态的单\n据不允许再修改，“待审核”的单据允许修改");
        c.pendingReportTitle = QStringLiteral("待审核库存盘点单");
        c.documentReportTitle = QStringLiteral("库存盘点单据表");
        c.documentReportSums = {};
        c.detailReportTitle = QStringLiteral("库存盘点明细表");
        c.reportColor = true;
        c.detailReportApproval = true;
        c.detailNumberCaption = QStringLiteral("单据号");
        return c;
    }();
    return config;
}

// ---------------------------------------------------------------------------
// Kit requisition

TF_Bmly_Kit::TF_Bmly_Kit(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Bmly_Kit"));
    setWindowTitle(QStringLiteral("材料套料领用"));
    auto *lay = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    comKit = named(new QComboBox, "comKit");
    comKit->setMinimumWidth(220);
    tsl = named(new QLineEdit, "tsl");
    docui::numberField(tsl, false);
    grid->addWidget(docui::caption(QStringLiteral("套料商品：")), 0, 0);
    grid->addWidget(comKit, 0, 1);
    grid->addWidget(docui::caption(QStringLiteral("领用套数：")), 1, 0);
    grid->addWidget(tsl, 1, 1);
    lay->addLayout(grid);
    btnOK = button(QStringLiteral("确定(F5)"), "btnOK", 96);
    btnCancel = button(QStringLiteral("退出(Esc)"), "btnCancel", 96);
    lay->addLayout(dialogButtonRow({btnOK, btnCancel}));
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    onKey(this, QKeySequence(Qt::Key_F5), [this] { btnOKClick(); });
}

void TF_Bmly_Kit::FormActivate()
{
    fillCxComboCodeWhere(comKit, m_dm.ADOConn(), QStringLiteral("jxc_goods"), QStringLiteral("g_name"),
                         QStringLiteral("g_sn"), QStringLiteral("id"),
                         QStringLiteral("where g_jy = 0 and g_sn in (select g_sn from jxc_plxx)"), {}, QString());
    comKit->setCurrentIndex(comKit->count() > 0 ? 0 : -1);
    tsl->setText(QStringLiteral("1"));
    tsl->setFocus();
    tsl->selectAll();
}

QString TF_Bmly_Kit::kitSn() const
{
    return getCxComboCode(comKit, comKit->currentIndex());
}

QString TF_Bmly_Kit::kitName() const
{
    return comKit->currentText();
}

Decimal TF_Bmly_Kit::count() const
{
    return Decimal::fromString(tsl->text());
}

void TF_Bmly_Kit::btnOKClick()
{
    if (kitSn().isEmpty()) {
        msg::info(this, QStringLiteral("请选择套料商品！"));
        return;
    }
    if (!acceptTypedDecimals(this, {{tsl, QStringLiteral("领用套数")}}))
        return;
    if (!(count() > Decimal(0))) {
        msg::info(this, QStringLiteral("数量不能为0，重新输入！"));
        tsl->setFocus();
        return;
    }
    accept();
}

TF_Bmly_Kit *TF_Bmly::kitChooser()
{
    if (!m_kit)
        m_kit = new TF_Bmly_Kit(dataModule(), this);
    return m_kit;
}

void TF_Bmly::btnKitClick()
{
    TF_Bmly_Kit *chooser = kitChooser();
    if (chooser->exec() != QDialog::Accepted)
        return;
    Database &db = dataModule().ADOConn();
    const QString kit = chooser->kitSn();
    const Decimal count = chooser->count();
    if (!kitShortages(db, kit, count).isEmpty() && msg::ask(this, kKitShortageQuestion) == MsgBox::No)
        return;
    tnote->setText(kitRequisition(db, entryKey(), kit, count, loginState().czyName));
    openGridViewData();
    updateBottomJe();
}

} // namespace jxc
