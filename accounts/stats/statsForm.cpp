#include "accounts/stats/statsForm.h"

#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/dataModule.h"
#include "core/dialogParts.h"
#include "core/editRules.h"
#include "core/listGrid.h"
#include "core/report/reportPreview.h"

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

const char *const kPeriodItems[] = {"今天(&T)", "昨天(&U)", "前天(&V)", "最近七天(&W)",
                                    "最近一月(&X)", "本月(&Y)", "上月(&Z)", "所有时间(&A)"};

QDateEdit *dateEdit(const char *name)
{
    auto *e = named(new QDateEdit, name);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    e->setMinimumWidth(112);
    return e;
}

CellFormatter numberFormat(const QString &pattern)
{
    if (pattern.isNull())
        return {};
    return [pattern](const QVariant &v) { return formatNumber(Decimal::fromVariant(v), pattern); };
}

} // namespace

// ---------------------------------------------------------------------------
// Date-period menu

PeriodMenu::PeriodMenu(QMenu *menu, QDateEdit *from, QDateEdit *to) : QObject(menu), m_menu(menu)
{
    for (int i = 0; i < int(std::size(kPeriodItems)); ++i) {
        QAction *a = menu->addAction(QString::fromUtf8(kPeriodItems[i]));
        connect(a, &QAction::triggered, this, [this, i, from, to] {
            const StatsPeriod p = periodOf(i, TF_StatsForm::today());
            from->setDate(p.from);
            to->setDate(p.to);
            Q_EMIT periodChosen();
        });
    }
}

StatsPeriod PeriodMenu::periodOf(int item, const QDate &today)
{
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate lastMonthStart = monthStart.addMonths(-1);
    switch (item) {
    case 0: return {today, today};
    case 1: return {today.addDays(-1), today.addDays(-1)};
    case 2: return {today.addDays(-2), today.addDays(-2)};
    case 3: return {today.addDays(-7), today};
    case 4: return {lastMonthStart, today};
    case 5: return {monthStart, today};
    case 6: return {lastMonthStart, monthStart.addDays(-1)};
    default: return {QDate(2010, 1, 1), today};
    }
}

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
    PopupMenu_Date = named(new QMenu(this), "PopupMenu_Date");
    auto *periods = new PeriodMenu(PopupMenu_Date, tdate1, tdate2);
    m_filterRow->addWidget(lblDate);
    m_filterRow->addWidget(tdate1);
    m_filterRow->addWidget(new QLabel(QStringLiteral("至")));
    m_filterRow->addWidget(tdate2);
    m_filterRow->addWidget(btnMenu);
    m_filterRow->addSpacing(10);
    lay->addLayout(m_filterRow);

    lblKey = named(new QLabel(keyCaption), "lblKey");
    tKey = named(new QLineEdit, "tKey");
    tKey->setMaxLength(64);
    refuseSpecialChars(tKey);
    btnSearch = named(new QPushButton(searchCaption), "btnSearch");
    btnSearch->setAutoDefault(false);

    m_buttonRow = new QHBoxLayout;
    m_buttonRow->setSpacing(6);
    btn_Export = named(new QPushButton(QStringLiteral("导出")), "btn_Export");
    btn_Prin = named(new QPushButton(QStringLiteral("打印")), "btn_Prin");
    btn_Exit = named(new QPushButton(QStringLiteral("退出")), "btn_Exit");
    for (QPushButton *b : {btn_Export, btn_Prin, btn_Exit}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(72);
    }
    lay->addLayout(m_buttonRow);

    grid = named(new ListGrid, "cxGrid1");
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

    connectGuarded(btnSearch, &QPushButton::clicked, this, [this] { search(); });
    connectGuarded(tKey, &QLineEdit::returnPressed, this, [this] { search(); });
    connectGuarded(btnMenu, &QToolButton::clicked, this, [this] { btnMenuClick(); });
    connectGuarded(periods, &PeriodMenu::periodChosen, this, [this] { search(); });
    connectGuarded(btn_Export, &QPushButton::clicked, this, [this] { btn_ExportClick(); });
    connectGuarded(btn_Exit, &QPushButton::clicked, this, [this] { btn_ExitClick(); });
    onKey(this, QKeySequence(Qt::Key_F2), [this] { search(); });
    resize(1000, 580);
}

void TF_StatsForm::addKeyAndSearch()
{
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
    return {tdate1->date(), tdate2->date()};
}

void TF_StatsForm::setPeriod(const QDate &from, const QDate &to)
{
    tdate1->setDate(from);
    tdate2->setDate(to);
}

void TF_StatsForm::resetPeriod()
{
    const QDate t = today();
    setPeriod(QDate(t.year(), t.month(), 1), t);
}

void TF_StatsForm::readRights()
{
    m_costRight = checkRight(m_dm.ADOConn(), loginState().roleSn, QStringLiteral("qtcz"), 13);
}

void TF_StatsForm::setAmountColumns(const QStringList &fields, const QStringList &sums)
{
    const LoginState &ls = loginState();
    for (const QString &f : fields)
        grid->setFormatter(f, numberFormat(jeDisplayFormat(ls.jeDecimals)));
    for (const QString &f : sums)
        grid->setFooterSum(f, numberFormat(jeSumFormat(ls.jeDecimals)));
}

void TF_StatsForm::setQuantityColumns(const QStringList &fields, const QStringList &sums)
{
    const LoginState &ls = loginState();
    for (const QString &f : fields)
        grid->setFormatter(f, numberFormat(slDisplayFormat(ls.slDecimals)));
    for (const QString &f : sums)
        grid->setFooterSum(f, numberFormat(slSumFormat(ls.slDecimals)));
}

void TF_StatsForm::preview(const Report &report)
{
    previewReport(report, this);
}

void TF_StatsForm::showBelow(QWidget *panel, QWidget *anchor, int width, int height)
{
    const QPoint below = anchor->mapTo(this, QPoint(0, anchor->height() + 2));
    width = qMax(qMin(width, this->width() - below.x() - 10), 320);
    height = qMin(height, qMax(this->height() - below.y() - 10, 160));
    panel->setGeometry(below.x(), below.y(), width, height);
    panel->show();
    panel->raise();
}

void TF_StatsForm::btnMenuClick()
{
    PopupMenu_Date->popup(btnMenu->mapToGlobal(QPoint(0, btnMenu->height())));
}

void TF_StatsForm::btn_ExportClick()
{
    if (grid->rowCount() == 0)
        return;
    grid->exportWithDialog();
}

void TF_StatsForm::btn_ExitClick()
{
    reject();
}

void TF_StatsForm::btnCopyClick()
{
    const QString djh = grid->currentValue(QStringLiteral("gl_djh")).toString();
    if (!djh.isEmpty())
        QApplication::clipboard()->setText(djh);
}

} // namespace jxc
