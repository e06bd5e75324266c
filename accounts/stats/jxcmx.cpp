#include "accounts/stats/jxcmx.h"

#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/listGrid.h"
#include "masterdata/goodsClassTree.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// A column: field, caption, width.
using Column = std::tuple<const char *, const char *, int>;
// Three columns of one band: quantity, price or amount fields.
using Triple = std::tuple<const char *, const char *, const char *>;

} // namespace

TF_MovementWindow::TF_MovementWindow(TF_DataModule &dm, const QString &objectName, const QString &caption,
                                     const QString &searchCaption, bool copyMenu, QWidget *parent)
    : TF_StatsForm(dm, searchCaption, QStringLiteral("商品相关信息："), copyMenu, parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    tKey->setObjectName(QStringLiteral("tkey"));
    lblClass = named(new QLabel(QStringLiteral("商品类别：")), "lblClass");
    tsplb = named(new QLineEdit, "tsplb");
    tsplb->setReadOnly(true);
    tsplb->setMinimumWidth(120);
    tsplb->setCursor(Qt::PointingHandCursor);
    tsplb->installEventFilter(this);
    filterRow()->addWidget(lblClass);
    filterRow()->addWidget(tsplb);
    filterRow()->addSpacing(10);
    addKeyAndSearch();
    chkBq = named(new QCheckBox(QStringLiteral("统计本期")), "chkBq");
    filterRow()->addWidget(chkBq);

    for (QPushButton *b : {btn_Export, btn_Exit, btn_Prin})
        buttonRow()->addWidget(b);
    buttonRow()->addStretch(1);

    grid->setModel(&m_query);

    RzPanel_GClass = named(new QFrame(this), "RzPanel_GClass");
    RzPanel_GClass->setFrameShape(QFrame::StyledPanel);
    RzPanel_GClass->setAutoFillBackground(true);
    auto *pl = new QVBoxLayout(RzPanel_GClass);
    pl->setContentsMargins(6, 6, 6, 6);
    DBTreeView = new GoodsClassTree(dm.ADOConn(), RzPanel_GClass);
    DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
    DBTreeView->setReadOnly(true);
    pl->addWidget(DBTreeView, 1);
    btnClassOK = button(QStringLiteral("确定"), "btnClassOK");
    btnClassExit = button(QStringLiteral("退出"), "btnClassExit");
    pl->addLayout(dialogButtonRow({btnClassOK, btnClassExit}));
    RzPanel_GClass->hide();
    // The chosen category in red, the others in black.
    connect(DBTreeView, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem *now, QTreeWidgetItem *before) {
        if (before)
            before->setForeground(0, QBrush());
        if (now)
            now->setForeground(0, QBrush(Qt::red));
    });

    connectGuarded(chkBq, &QCheckBox::clicked, this, [this] { search(); });
    connectGuarded(btnClassOK, &QPushButton::clicked, this, [this] { btnClassOKClick(); });
    connectGuarded(btnClassExit, &QPushButton::clicked, this, [this] { btnClassExitClick(); });
    connectGuarded(DBTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { btnClassOKClick(); });
    connectGuarded(btn_Prin, &QPushButton::clicked, this, [this] { btn_PrinClick(); });
}

bool TF_MovementWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tsplb && event->type() == QEvent::MouseButtonRelease)
        guard(this, [this] { tsplbClick(); });
    return TF_StatsForm::eventFilter(watched, event);
}

void TF_MovementWindow::FormActivate()
{
    tsplb->clear();
    tKey->clear();
    resetPeriod();
    RzPanel_GClass->hide();
    DBTreeView->reload();
    // The first category without sub-categories is opened, then the root chosen:
    // searches start over all categories.
    for (QTreeWidgetItemIterator it(DBTreeView); *it; ++it)
        if ((*it)->childCount() == 0) {
            DBTreeView->focusItem(*it);
            break;
        }
    DBTreeView->focusItem(DBTreeView->topLevelItem(0));
    chkBq->setChecked(true);
    readRights();
    search();
    setColumns();
    grid->setColumnHidden(QStringLiteral("t_ph"), !loginState().paraOn(QStringLiteral("cs_possk")));
    btn_Prin->setEnabled(costRight());
}

MovementFilter TF_MovementWindow::filter() const
{
    return {period(), DBTreeView->focusedSn(), tKey->text(), chkBq->isChecked()};
}

void TF_MovementWindow::search()
{
    const StatsQuery q = query(filter());
    m_dm.openQuery(m_query, q.sql, q.params);
}

void TF_MovementWindow::tsplbClick()
{
    showBelow(RzPanel_GClass, tsplb, 280, 320);
}

void TF_MovementWindow::btnClassOKClick()
{
    if (!DBTreeView->currentItem())
        return;
    tsplb->setText(DBTreeView->focusedName());
    RzPanel_GClass->hide();
    search();
}

void TF_MovementWindow::btnClassExitClick()
{
    RzPanel_GClass->hide();
}

void TF_MovementWindow::btn_PrinClick()
{
    if (!btn_Prin->isEnabled() || grid->rowCount() == 0)
        return;
    preview(listReport());
}

void TF_MovementWindow::hideEvent(QHideEvent *event)
{
    m_query.close();
    TF_StatsForm::hideEvent(event);
}

// ---------------------------------------------------------------------------
// Movement detail

TF_Jxcmx::TF_Jxcmx(TF_DataModule &dm, QWidget *parent)
    : TF_MovementWindow(dm, QStringLiteral("F_Jxcmx"), QStringLiteral("进销存明细表"), QStringLiteral("查询(F2)"), true,
                        parent)
{
    const QString price = QStringLiteral("单价");
    const QString qty = QStringLiteral("数量");
    const QString amount = QStringLiteral("金额");
    grid->setVisibleColumns({"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gc_name", "dw_name", "gg_name",
                             "dnote", "rksl", "rkdj", "rkje", "cksl", "ckdj", "ckje", "gl_kc", "gl_pjjj", "gl_kczje",
                             "a_name", "gl_checker", "gl_chkrq", "t_ph"});
    for (const auto &[field, caption, width] :
         std::initializer_list<Column>{{"gl_djh", "单据号", 120}, {"gl_kdrq", "开单日期", 84}, {"ghs_name", "相关单位", 110},
          {"g_sn", "商品编号", 80}, {"g_name", "商品名称", 110}, {"gc_name", "商品类别", 80}, {"dw_name", "单位", 44},
          {"gg_name", "规格型号", 70}, {"color_name", "颜色", 50}, {"dnote", "单据类型", 80},
          {"a_name", "操作员", 60}, {"gl_checker", "审核人", 60}, {"gl_chkrq", "审核日期", 84}, {"t_ph", "备注", 90}})
        grid->setColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
    for (const auto &[q, p, a] : std::initializer_list<Triple>{
             {"rksl", "rkdj", "rkje"}, {"cksl", "ckdj", "ckje"}, {"gl_kc", "gl_pjjj", "gl_kczje"}}) {
        grid->setColumn(QString::fromLatin1(q), qty, 64);
        grid->setColumn(QString::fromLatin1(p), price, 70);
        grid->setColumn(QString::fromLatin1(a), amount, 84);
    }
    grid->setBands({{QStringLiteral("商品信息"),
                     {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gc_name", "dw_name", "gg_name", "color_name",
                      "dnote"}},
                    {QStringLiteral("入库"), {"rksl", "rkdj", "rkje"}},
                    {QStringLiteral("出库"), {"cksl", "ckdj", "ckje"}},
                    {QStringLiteral("结存"), {"gl_kc", "gl_pjjj", "gl_kczje"}},
                    {QStringLiteral("其他信息"), {"a_name", "gl_checker", "gl_chkrq", "t_ph"}}});
    grid->setFooterCount(QStringLiteral("gl_djh"), QStringLiteral("记录数："));
}

StatsQuery TF_Jxcmx::query(const MovementFilter &filter) const
{
    return movementDetailQuery(filter);
}

void TF_Jxcmx::setColumns()
{
    setNumberColumns(Figures::Quantities, {"rksl", "cksl", "gl_kc"}, {"rksl", "cksl"});
    setNumberColumns(Figures::Amounts, {"rkdj", "rkje", "ckdj", "ckje", "gl_pjjj", "gl_kczje"}, {"rkje", "ckje"});
    // Prices and values reveal purchase prices and costs: shown with the cost right only.
    for (const char *f : {"rkdj", "rkje", "ckdj", "ckje", "gl_pjjj", "gl_kczje"})
        grid->setColumnHidden(QString::fromLatin1(f), !costRight());
}

Report TF_Jxcmx::listReport() const
{
    return movementDetailReport(period(), grid->visibleResult(), clockNow());
}

// ---------------------------------------------------------------------------
// Movement summary

TF_Jxchz::TF_Jxchz(TF_DataModule &dm, QWidget *parent)
    : TF_MovementWindow(dm, QStringLiteral("F_Jxchz"), QStringLiteral("进销存汇总表"), QStringLiteral("汇总(F2)"), false,
                        parent)
{
    grid->setVisibleColumns({"g_sn", "g_name", "dw_name", "gg_name", "gc_name", "gl_kc", "gl_kczje", "rksl", "rkzje",
                             "cksl", "ckzje", "glkc", "glkczje"});
    for (const auto &[field, caption, width] :
         std::initializer_list<Column>{{"g_sn", "商品编号", 80}, {"g_name", "商品名称", 110}, {"dw_name", "单位", 40},
          {"gg_name", "规格型号", 70}, {"color_name", "颜色", 50}, {"gc_name", "类别名称", 80}})
        grid->setColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
    for (const char *q : {"gl_kc", "rksl", "cksl", "glkc"})
        grid->setColumn(QString::fromLatin1(q), QStringLiteral("数量"), 60);
    for (const char *a : {"gl_kczje", "rkzje", "ckzje", "glkczje"})
        grid->setColumn(QString::fromLatin1(a), QStringLiteral("金额"), 80);
    grid->setBands({{QStringLiteral("商品信息"), {"g_sn", "g_name", "dw_name", "gg_name", "color_name", "gc_name"}},
                    {QStringLiteral("上期结存"), {"gl_kc", "gl_kczje"}},
                    {QStringLiteral("本期入库"), {"rksl", "rkzje"}},
                    {QStringLiteral("本期出库"), {"cksl", "ckzje"}},
                    {QStringLiteral("期末存量"), {"glkc", "glkczje"}}});
    grid->setFooterText(QStringLiteral("g_sn"), QStringLiteral("记录数："));
    grid->setFooterCount(QStringLiteral("g_name"));
    // The amounts are changes of stock value, not document amounts (the detail shows those).
    lblCostNote = named(new QLabel(QString::fromUtf8(kMovementSummaryCostNote)), "lblCostNote");
    buttonRow()->addWidget(lblCostNote);
}

StatsQuery TF_Jxchz::query(const MovementFilter &filter) const
{
    return movementSummaryQuery(filter);
}

void TF_Jxchz::setColumns()
{
    const QStringList quantities{"gl_kc", "rksl", "cksl", "glkc"};
    const QStringList amounts{"gl_kczje", "rkzje", "ckzje", "glkczje"};
    setNumberColumns(Figures::Quantities, quantities, quantities);
    setNumberColumns(Figures::Amounts, amounts, amounts);
    // Stock values are at cost: shown with the cost right only.
    for (const QString &f : amounts)
        grid->setColumnHidden(f, !costRight());
    lblCostNote->setVisible(costRight());
}

Report TF_Jxchz::listReport() const
{
    return movementSummaryReport(period(), grid->visibleResult(), clockNow());
}

} // namespace jxc
