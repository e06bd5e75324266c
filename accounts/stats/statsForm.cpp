/*
 * Builds the frame that statistics windows derive from, with a filter row, a button row and a list
 * grid from top to bottom, and ties its signals to the virtual search() and to the export, exit
 * and copy handlers. Only the period widgets are placed here; the derived window places the key
 * box, the search button and the row of buttons, gives the grid its model and connects btn_Prin.
 * The dates and the cost right hold no useful value until resetPeriod() and readRights() have run.
 */
#include "accounts/stats/statsForm.h"

#include "core/widgets/displayFormats.h"

#include "accounts/accountsUi.h"
#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/editRules.h"
#include "core/widgets/fileDialogs.h"
#include "core/widgets/listGrid.h"
#include "core/report/reportPreview.h"
#include "core/widgets/datePeriodMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

QDateEdit *dateEdit(const char *name)
{
    auto *e = named(new QDateEdit, name);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    e->setMinimumWidth(112);
    return e;
}

} // namespace

// ---------------------------------------------------------------------------
// Shared window

TF_StatsForm::TF_StatsForm(TF_DataModule &dm, const QString &searchCaption, const QString &keyCaption, bool copyMenu,
                           QWidget *parent)
    : TF_Form(parent), m_dm(dm)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 10, 10, 10);
    lay->setSpacing(8);

    m_filterRow = new QHBoxLayout;
    m_filterRow->setSpacing(6);
    lblDate = named(new QLabel(QStringLiteral("查询日期：")), "lblDate");
    tdate1 = dateEdit("tdate1");
    tdate2 = dateEdit("tdate2");
    btnMenu = named(new QToolButton, "btnMenu");
    btnMenu->setArrowType(Qt::DownArrow);
    btnMenu->setToolTip(QStringLiteral("选择日期范围"));
    // An item of the menu sets both dates and searches.
    datePeriods = new DatePeriodMenu(btnMenu, tdate1, tdate2, [this] { guard(this, [this] { search(); }); });
    PopupMenu_Date = datePeriods->menu();
    m_filterRow->addWidget(lblDate);
    m_filterRow->addWidget(tdate1);
    m_filterRow->addWidget(new QLabel(QStringLiteral("至")));
    m_filterRow->addWidget(tdate2);
    m_filterRow->addWidget(btnMenu);
    m_filterRow->addSpacing(10);
    // The widgets above were made without a parent; joining the window's layout gives them the
    // window as parent, and widgets added to the row later get it at once.
    lay->addLayout(m_filterRow);

    lblKey = named(new QLabel(keyCaption), "lblKey");
    tKey = named(new QLineEdit, "tKey");
    tKey->setMaxLength(64);
    refuseSpecialChars(tKey);
    btnSearch = button(searchCaption, "btnSearch");

    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(6);
    btn_Export = button(QStringLiteral("导出"), "btn_Export", 72);
    btn_Prin = button(QStringLiteral("打印"), "btn_Prin", 72);
    btn_Exit = button(QStringLiteral("退出"), "btn_Exit", 72);
    lay->addLayout(m_buttonRow);

    grid = named(new ListGrid, "cxGrid1");
    grid->setColumnsFitFigures();
    lay->addWidget(grid, 1);
    if (copyMenu) {
        PopupMenu_Copy = named(new QMenu(this), "PopupMenu_Copy");
        btnCopy = PopupMenu_Copy->addAction(QStringLiteral("复制单据号(&Z)"));
        connectGuarded(btnCopy, &QAction::triggered, this, [this] { btnCopyClick(); });
        // The menu appears over a list with rows only.
        connect(grid, &ListGrid::contextMenuRequested, this, [this](int row, const QPoint &pos) {
            if (row >= 0 && grid->rowCount() > 0)
                PopupMenu_Copy->popup(pos);
        });
    }

    // The lambdas look search() up when the signal fires, by which time the derived object with
    // its override is complete.
    connectGuarded(btnSearch, &QPushButton::clicked, this, [this] { search(); });
    connectGuarded(tKey, &QLineEdit::returnPressed, this, [this] { search(); });
    connectGuarded(btn_Export, &QPushButton::clicked, this, [this] { btn_ExportClick(); });
    connectGuarded(btn_Exit, &QPushButton::clicked, this, [this] { btn_ExitClick(); });
    onKey(this, QKeySequence(Qt::Key_F2), [this] { search(); });
    resize(1000, 580);
}

void TF_StatsForm::addKeyAndSearch()
{
    // The derived constructor calls this at the point of the row where the three belong; the
    // stretch of 1 gives the key box the spare width.
    m_filterRow->addWidget(lblKey);
    m_filterRow->addWidget(tKey, 1);
    m_filterRow->addWidget(btnSearch);
}

QDate TF_StatsForm::today()
{
    return clockNow().date();
}

StatsPeriod TF_StatsForm::period() const
{
    // The dates are passed on as they stand, even when the first is later than the second.
    // StatsPeriod::d2() adds 23:59:59, so the last day counts in full.
    return {tdate1->date(), tdate2->date()};
}

void TF_StatsForm::setPeriod(const QDate &from, const QDate &to)
{
    tdate1->setDate(from);
    tdate2->setDate(to);
}

void TF_StatsForm::resetPeriod()
{
    const auto [first, last] = datePeriodRange(DatePeriod::ThisMonth, today());
    setPeriod(first, last);
}

void TF_StatsForm::readRights()
{
    // The answer is kept until the next call, so a right changed meanwhile shows only then; before
    // the first call costRight() is false.
    m_costRight = checkRight(m_dm.ADOConn(), loginState().roleSn, QStringLiteral("qtcz"), 13);
}

void TF_StatsForm::setNumberColumns(Figures figures, const QStringList &fields, const QStringList &sums)
{
    const bool amounts = figures == Figures::Amounts;
    for (const QString &f : fields)
        amounts ? setColumnJeFormat(grid, f) : setColumnSlFormat(grid, f);
    // The lists are walked separately, so a field named only in the first gets a format but no
    // footer sum.
    for (const QString &f : sums)
        amounts ? setColumnJeSumFormat(grid, f) : setColumnSlSumFormat(grid, f);
}

void TF_StatsForm::preview(const Report &report)
{
    previewReport(report, this);
    // Back from the preview the window is activated again: period, party and
    // list start over.
    FormActivate();
}

void TF_StatsForm::showBelow(QWidget *panel, QWidget *anchor, int width, int height)
{
    // Below the anchor, moved left as far as the panel needs to fit in the window.
    const QPoint below = anchor->mapTo(this, QPoint(0, anchor->height() + 2));
    // Leaves 10 pixels free on either side: a window 1000 wide allows at most 980, so a panel of
    // 280 keeps its width.
    width = qMin(width, this->width() - 20);
    // With the panel's top at 60, a window 580 high leaves 510 and a height of 320 stands; one 200
    // high leaves 130, which is lifted to 160, so the panel may pass the lower edge.
    height = qMin(height, qMax(this->height() - below.y() - 10, 160));
    // An anchor at 800 in a window 1000 wide puts a panel of 280 at 710, ending 10 short of the
    // right edge.
    panel->setGeometry(qMax(10, qMin(below.x(), this->width() - width - 10)), below.y(), width, height);
    panel->show();
    panel->raise();
}

void TF_StatsForm::btnMenuClick()
{
    datePeriods->popup();
}

void TF_StatsForm::btn_ExportClick()
{
    if (grid->rowCount() == 0)
        return;
    const QString path = askXlsSaveFile(this, QString(), m_exportFileTypes ? QString::fromUtf8(kXlsFileFilter) : QString());
    // A cancelled dialog ends here, before the remaining pages are read for nothing.
    if (path.isEmpty())
        return;
    // Every row of the search, as the grid shows them.
    grid->model()->fetchAll();
    grid->exportXls(path);
}

void TF_StatsForm::btn_ExitClick()
{
    reject();
}

void TF_StatsForm::btnCopyClick()
{
    const QString djh = grid->currentValue(QStringLiteral("gl_djh")).toString();
    // Without a number on the current row the clipboard keeps what it held.
    if (!djh.isEmpty())
        QApplication::clipboard()->setText(djh);
}

} // namespace jxc
