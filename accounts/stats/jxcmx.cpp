/*
 * Sets up two ledger windows on a shared base: one lists single stock movements, the other gives
 * one row per goods. The constructors fix the grid's columns, bands and footer. The overrides then
 * turn a MovementFilter into statements built in movementLogic and pass result rows to its report
 * builders. The detail supplies a paged statement and a separate totals statement; the summary
 * supplies just one statement. Field names tie it together: the grid, the statements and the
 * prints must use the same ones.
 */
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

#include <tuple>

namespace jxc {

namespace {

// A column: field, caption, width.
using Column = std::tuple<const char *, const char *, int>;
// Three columns of one band: quantity, price or amount fields.
using Triple = std::tuple<const char *, const char *, const char *>;

} // namespace

// ---------------------------------------------------------------------------
// Movement detail

TF_Jxcmx::TF_Jxcmx(TF_DataModule &dm, QWidget *parent)
    : TF_MovementWindow(dm, QStringLiteral("F_Jxcmx"), QStringLiteral("进销存明细表"), QStringLiteral("查询(F2)"), true,
                        parent)
{
    const QString price = QStringLiteral("单价");
    const QString qty = QStringLiteral("数量");
    const QString amount = QStringLiteral("金额");
    // color_name is absent from this list, although it gets a caption and a place in a band below.
    grid->setVisibleColumns({"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gc_name", "dw_name", "gg_name",
                             "dnote", "rksl", "rkdj", "rkje", "cksl", "ckdj", "ckje", "gl_kc", "gl_pjjj", "gl_kczje",
                             "a_name", "gl_checker", "gl_chkrq", "t_ph"});
    // Captions are Chinese literals and need fromUtf8; fromLatin1 would garble them. The field
    // names are plain ASCII.
    for (const auto &[field, caption, width] :
         std::initializer_list<Column>{{"gl_djh", "单据号", 120}, {"gl_kdrq", "开单日期", 84}, {"ghs_name", "相关单位", 110},
          {"g_sn", "商品编号", 80}, {"g_name", "商品名称", 110}, {"gc_name", "商品类别", 80}, {"dw_name", "单位", 44},
          {"gg_name", "规格型号", 70}, {"color_name", "颜色", 50}, {"dnote", "单据类型", 80},
          {"a_name", "操作员", 60}, {"gl_checker", "审核人", 60}, {"gl_chkrq", "审核日期", 84}, {"t_ph", "备注", 90}})
        grid->setColumn(QString::fromLatin1(field), QString::fromUtf8(caption), width);
    // Each triple must run quantity, price, amount. All three are plain strings, so a swapped pair
    // would compile and put the wrong caption over a figure.
    for (const auto &[q, p, a] : std::initializer_list<Triple>{
             {"rksl", "rkdj", "rkje"}, {"cksl", "ckdj", "ckje"}, {"gl_kc", "gl_pjjj", "gl_kczje"}}) {
        grid->setColumn(QString::fromLatin1(q), qty, 64);
        grid->setColumn(QString::fromLatin1(p), price, 70);
        grid->setColumn(QString::fromLatin1(a), amount, 84);
    }
    // The captions for quantity, price and amount repeat three times, so the band alone tells
    // receipts, issues and balance apart.
    grid->setBands({{QStringLiteral("商品信息"),
                     {"gl_djh", "gl_kdrq", "ghs_name", "g_sn", "g_name", "gc_name", "dw_name", "gg_name", "color_name",
                      "dnote"}},
                    {QStringLiteral("入库"), {"rksl", "rkdj", "rkje"}},
                    {QStringLiteral("出库"), {"cksl", "ckdj", "ckje"}},
                    {QStringLiteral("结存"), {"gl_kc", "gl_pjjj", "gl_kczje"}},
                    {QStringLiteral("其他信息"), {"a_name", "gl_checker", "gl_chkrq", "t_ph"}}});
    grid->setFooterCount(QStringLiteral("gl_djh"), QStringLiteral("记录数："));
}

// Joined from the same parts as pagedQuery(), so both give the same rows for one filter.
StatsQuery TF_Jxcmx::query(const MovementFilter &filter) const
{
    return movementDetailQuery(filter);
}

// With periodOnly off there are two parts, goods that did not move and then the period's
// movements; otherwise just the second.
QueryModel::PagedQuery TF_Jxcmx::pagedQuery(const MovementFilter &filter) const
{
    return movementDetailPaged(filter);
}

// Its one row names its sums rksl, rkje, cksl and ckje, the same four fields setColumns() passes
// as the shorter lists.
StatsQuery TF_Jxcmx::totalsQuery(const MovementFilter &filter) const
{
    return movementDetailSums(filter);
}

void TF_Jxcmx::setColumns()
{
    // gl_kc is left out of the second list because it is a running balance: a receipt of 10 and an
    // issue of 4 show 10 and 6, and adding them would give 16 while the stock is 6.
    setNumberColumns(Figures::Quantities, {"rksl", "cksl", "gl_kc"}, {"rksl", "cksl"});
    // The prices are formatted with the amounts but not summed.
    setNumberColumns(Figures::Amounts, {"rkdj", "rkje", "ckdj", "ckje", "gl_pjjj", "gl_kczje"}, {"rkje", "ckje"});
    // Prices and values reveal purchase prices and costs: shown with the cost right only.
    for (const char *f : {"rkdj", "rkje", "ckdj", "ckje", "gl_pjjj", "gl_kczje"})
        grid->setColumnHidden(QString::fromLatin1(f), !costRight());
}

Report TF_Jxcmx::printOf(const ResultSet &rows) const
{
    return movementDetailReport(period(), rows, clockNow());
}

// ---------------------------------------------------------------------------
// Movement summary

TF_Jxchz::TF_Jxchz(TF_DataModule &dm, QWidget *parent)
    : TF_MovementWindow(dm, QStringLiteral("F_Jxchz"), QStringLiteral("进销存汇总表"), QStringLiteral("汇总(F2)"), false,
                        parent)
{
    // gl_kc and glkc differ by one underscore: here gl_kc is the opening stock and glkc the
    // closing stock, while in the detail gl_kc is the balance after a movement.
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
    // The bands read as a sum: opening 10, in 5 and out 3 give closing 12.
    grid->setBands({{QStringLiteral("商品信息"), {"g_sn", "g_name", "dw_name", "gg_name", "color_name", "gc_name"}},
                    {QStringLiteral("上期结存"), {"gl_kc", "gl_kczje"}},
                    {QStringLiteral("本期入库"), {"rksl", "rkzje"}},
                    {QStringLiteral("本期出库"), {"cksl", "ckzje"}},
                    {QStringLiteral("期末存量"), {"glkc", "glkczje"}}});
    // The label stands under g_sn and the count under g_name, where the detail puts both under
    // gl_djh.
    grid->setFooterText(QStringLiteral("g_sn"), QStringLiteral("记录数："));
    grid->setFooterCount(QStringLiteral("g_name"));
    // Its save dialog offers no file type; the file becomes a workbook all the same.
    m_exportFileTypes = false;
    // One row per goods: read at once, in the one pass that sums them.
    m_query.setPageSize(0);
    // The amounts are changes of stock value, not document amounts (the detail shows those).
    lblCostNote = named(new QLabel(QString::fromUtf8(kMovementSummaryCostNote)), "lblCostNote");
    // setColumns() uses this label without a null test, so it must exist before the first call.
    buttonRow()->addWidget(lblCostNote);
}

// With periodOnly off, a goods that did not move appears only if it has an earlier row, whose
// balance is both its opening and closing; the detail also lists goods with no row at all.
StatsQuery TF_Jxchz::query(const MovementFilter &filter) const
{
    return movementSummaryQuery(filter);
}

void TF_Jxchz::setColumns()
{
    const QStringList quantities{"gl_kc", "rksl", "cksl", "glkc"};
    const QStringList amounts{"gl_kczje", "rkzje", "ckzje", "glkczje"};
    // Balances can be summed here, since each row is another goods: closing stocks of 6 and 4 make
    // 10.
    setNumberColumns(Figures::Quantities, quantities, quantities);
    setNumberColumns(Figures::Amounts, amounts, amounts);
    // The period's receipts, issues and closing value are at cost: shown with the
    // cost right only; the opening value stays.
    for (const QString &f : amounts)
        grid->setColumnHidden(f, f != QLatin1String("gl_kczje") && !costRight());
    // The note explains amounts that are hidden without the right, so it goes with them.
    lblCostNote->setVisible(costRight());
}

Report TF_Jxchz::printOf(const ResultSet &rows) const
{
    return movementSummaryReport(period(), rows, clockNow());
}

} // namespace jxc
