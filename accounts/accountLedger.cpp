/*
 * Runs the ledger window for customers or for suppliers, as the party kind passed to the
 * constructor decides. The detail and summary grids share one stack and have a model each;
 * whichever grid is on top decides what a search loads, what is printed and what is exported. A
 * search reads the period and party, gets its SQL and bound values from the ledger logic, and
 * opens the visible grid's model alone. The view therefore has to be switched before searching.
 * Hiding the window closes both models, and activation loads the detail rows again.
 */
#include "accounts/accountLedger.h"

#include "accounts/accountsUi.h"
#include "core/widgets/displayFormats.h"

#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/report/report.h"
#include "core/report/reportBuilder.h"
#include "core/report/reportPreview.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

namespace {

const QString kDate = QStringLiteral("yyyy-MM-dd");

} // namespace

TF_AccountLedger::TF_AccountLedger(PartyKind kind, TF_DataModule &dm, QWidget *parent)
    : TF_PartyPeriodForm(kind, dm, parent)
{
    const AccountLedgerTraits &t = accountLedgerTraits(kind);
    setWindowTitle(t.caption);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 10, 12, 12);
    lay->setSpacing(8);

    auto *bar = new QHBoxLayout;
    rMxb = named(new QRadioButton(QStringLiteral("明细表")), "rMxb");
    rHzb = named(new QRadioButton(QStringLiteral("汇总表")), "rHzb");
    auto *group = new QButtonGroup(this);
    group->addButton(rMxb);
    group->addButton(rHzb);
    rMxb->setChecked(true);
    btn_Prin = commandButton(QStringLiteral("打印"), "btn_Prin");
    btn_Export = commandButton(QStringLiteral("导出"), "btn_Export");
    btn_Exit = commandButton(QStringLiteral("退出"), "btn_Exit");
    bar->addWidget(rMxb);
    bar->addWidget(rHzb);
    bar->addSpacing(16);
    for (QPushButton *b : {btn_Prin, btn_Export, btn_Exit})
        bar->addWidget(b);
    bar->addStretch(1);
    lay->addLayout(bar);
    lay->addLayout(buildFilterRow());
    lay->addWidget(picker);

    // Fields, captions and widths are paired by position, so the three lists have to change
    // together. Position 6, for example, joins k_qcje with the opening amount's caption and a
    // width of 100. A twelfth field would read past the end of detailWidths.
    const QStringList detailFields = accountDetailFields(kind);
    gridMx = named(new ListGrid, "gridMx");
    gridMx->setModel(&Q_Ysk);
    gridMx->setVisibleColumns(detailFields);
    const int detailWidths[] = {80, 150, 130, 90, 80, 90, 100, 100, 100, 100, 140};
    for (int i = 0; i < detailFields.size(); ++i)
        gridMx->setColumn(detailFields.at(i), t.detailCaptions.at(i), detailWidths[i]);
    // 单据类型 whole, up to the longest type a row carries.
    const int typeWidth = gridMx->view()->fontMetrics().horizontalAdvance(QStringLiteral("商品销售单审核")) + 16;
    // The 90 at position 5 is the lower limit. A type text measuring 98 gives 98 + 16 = 114 and
    // widens the column, while one measuring 60 gives 76 and leaves it at 90.
    gridMx->setColumnWidth(QStringLiteral("k_djtxt"), qMax(detailWidths[5], typeWidth));
    gridMx->setFooterText(detailFields.at(0), QStringLiteral("记录数："));
    gridMx->setFooterCount(detailFields.at(1));
    gridMx->view()->horizontalHeader()->setStretchLastSection(true);
    // Amounts and their footers show whole: a column widens to its widest figure.
    gridMx->setColumnsFitFigures();

    // Paired by position as above, but here the party name comes first, so 200 belongs to the name
    // and 90 to the number.
    const QStringList summaryFields = accountSummaryFields(kind);
    gridHz = named(new ListGrid, "gridHz");
    gridHz->setModel(&Q_Yskhz);
    gridHz->setVisibleColumns(summaryFields);
    const int summaryWidths[] = {200, 90, 120, 120, 120};
    for (int i = 0; i < summaryFields.size(); ++i)
        gridHz->setColumn(summaryFields.at(i), t.summaryCaptions.at(i), summaryWidths[i]);
    gridHz->setFooterCount(summaryFields.at(0), QStringLiteral("记录数："));
    gridHz->view()->horizontalHeader()->setStretchLastSection(true);
    gridHz->setColumnsFitFigures();

    // Both grids were created without a parent; adding them to the stack makes them its children,
    // which ties their lifetime to the window.
    views = named(new QStackedWidget, "views");
    views->addWidget(gridMx);
    views->addWidget(gridHz);
    lay->addWidget(views, 1);
    resize(1160, 600);

    // The buttons report clicked, which setChecked() does not emit, so a view switched from code
    // by showView() starts no search of its own.
    connectGuarded(rMxb, &QRadioButton::clicked, this, [this] { rMxbClick(); });
    connectGuarded(rHzb, &QRadioButton::clicked, this, [this] { rHzbClick(); });
    connectGuarded(btn_Prin, &QPushButton::clicked, this, [this] { btn_PrinClick(); });
    connectGuarded(btn_Export, &QPushButton::clicked, this, [this] { btn_ExportClick(); });
    // Rejecting hides the dialog, so leaving by this button also runs hideEvent() and closes the
    // queries.
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
}

// Asks the stack and not the radio buttons, since the stack holds what the user sees. Search,
// print and export all branch on this answer.
bool TF_AccountLedger::detailShown() const
{
    return views->currentWidget() == gridMx;
}

// Keeps the radio buttons and the stack in step. It loads nothing, so a caller has to search
// afterwards, or the grid keeps whatever its model last held.
void TF_AccountLedger::showView(bool detail)
{
    (detail ? rMxb : rHzb)->setChecked(true);
    views->setCurrentWidget(detail ? gridMx : gridHz);
}

void TF_AccountLedger::FormActivate()
{
    // The detail view is chosen and the filters are reset before the search at the end, because
    // that search depends on both.
    showView(true);
    resetFilters();
    // Amount formats by the account set's decimals; the running balance has no sum.
    for (const char *field : {"k_qcje", "k_yfje", "k_sfje", "k_ljje"})
        setColumnJeFormat(gridMx, QLatin1String(field));
    for (const char *field : {"k_qcje", "k_yfje", "k_sfje"})
        setColumnJeSumFormat(gridMx, QLatin1String(field));
    // All three summary amounts get a sum format as well, since each row stands for a different
    // party and the columns can be added up.
    for (const char *field : {"yfje", "sfje", "wfje"}) {
        setColumnJeFormat(gridHz, QLatin1String(field));
        setColumnJeSumFormat(gridHz, QLatin1String(field));
    }
    btnSearch1Click();
}

void TF_AccountLedger::hideEvent(QHideEvent *event)
{
    Q_Ysk.close();
    Q_Yskhz.close();
    closeQueries();
    TF_PartyPeriodForm::hideEvent(event);
}

// Loads the visible view only. The other model keeps its earlier rows until its radio button is
// clicked, which searches again with the filters of that moment.
void TF_AccountLedger::btnSearch1Click()
{
    const QString party = partyFilter();
    // A null party means all parties. The same null test decides the SQL condition below and the
    // bound :party value, so the two stay matched; an empty but non-null text would count as a
    // party to look for.
    const Params params = accountLedgerParams(kind(), tdate11->date(), tdate12->date(), party);
    if (detailShown()) {
        Q_Ysk.setQuerySql(accountDetailSql(kind(), !party.isNull()), params);
        Q_Ysk.open(m_dm.ADOConn());
    } else {
        Q_Yskhz.setQuerySql(accountSummarySql(kind(), !party.isNull()), params);
        Q_Yskhz.open(m_dm.ADOConn());
    }
}

void TF_AccountLedger::rMxbClick()
{
    showView(true);
    btnSearch1Click();
}

void TF_AccountLedger::rHzbClick()
{
    // Activation searches the detail rows only, so this click is what first fills the summary
    // model.
    showView(false);
    btnSearch1Click();
}

Report TF_AccountLedger::detailReport() const
{
    // The layout comes from the party kind's template file; the code supplies only the two period
    // dates and the grid's rows, under the names set here.
    Report r;
    r.loadFromFile(Report::templatePath(accountLedgerTraits(kind()).detailTemplate));
    r.setVariable(QStringLiteral("date1"), tdate11->date().toString(kDate));
    r.setVariable(QStringLiteral("date2"), tdate12->date().toString(kDate));
    r.setDataset(QStringLiteral("frxDBDataset1"), gridMx->visibleResult());
    return r;
}

Report TF_AccountLedger::summaryReport() const
{
    const AccountLedgerTraits &t = accountLedgerTraits(kind());
    const QStringList fields = accountSummaryFields(kind());
    ListReportBuilder b;
    b.setTitle(t.summaryTitle);
    b.addHeaderLine(QStringLiteral("统计日期：%1 至 %2").arg(tdate11->date().toString(kDate), tdate12->date().toString(kDate)),
                    QStringLiteral("打印时间：") + clockNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const double widths[] = {60, 26, 34, 34, 34};
    for (int i = 0; i < fields.size(); ++i) {
        ListColumn c{t.summaryCaptions.at(i), fields.at(i), widths[i]};
        // Positions 2 to 4 are the amounts, right-aligned and summed: 1234.5 prints as 1,234.50.
        // Position 0 carries the label of the totals line, and position 1, the party number, has
        // no footer.
        if (i >= 2) {
            c.align = ReportHAlign::Right;
            c.format = QStringLiteral("#,##0.00");
            c.footer = ListColumn::Sum;
        } else if (i == 0) {
            c.footer = ListColumn::Text;
            c.footerText = QStringLiteral("金额合计：");
        }
        b.addColumn(c);
    }
    b.setPageFooter(kPageNumberFooter);
    Report r;
    r.setTemplate(b.build());
    // The dataset is registered under the name the builder gives, so that the built template finds
    // its rows.
    r.setDataset(b.dataset(), gridHz->visibleResult());
    return r;
}

void TF_AccountLedger::btn_PrinClick()
{
    previewReport(detailShown() ? detailReport() : summaryReport(), this);
}

void TF_AccountLedger::btn_ExportClick()
{
    (detailShown() ? gridMx : gridHz)->exportWithDialog();
}

} // namespace jxc
