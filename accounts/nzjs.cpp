/*
 * Lets the user settle a year and lists the totals of the years already settled. Activation resets
 * the inputs and loads the list. The settle button then leads through a fixed sequence:
 * confirmation, refusal checks, optional backup, the settlement with its progress, and a reload of
 * the list. Each step can end the sequence, and nothing is deleted before the settlement step. The
 * checks and the deletion rules live in the settlement logic; the window passes on the year, the
 * user and the date and shows any refusal text.
 */
#include "accounts/nzjs.h"

#include "accounts/accountsUi.h"
#include "core/widgets/displayFormats.h"
#include "accounts/nzjsLogic.h"

#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/system/backupLogic.h"
#include "core/system/backupWidgets.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/msgBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

QString TF_Nzjs::noticeText()
{
    // The closing statement, that the approval date decides a document's year, mirrors the
    // settlement logic, which selects approved documents by their approval date column. Change the
    // two together.
    return QStringLiteral("年终结算前一定要备份数据库。结算年份及之前的数据将被删除。\n"
                          "年终结算将结算年份及之前的所有营业数据合并成一条综合数据，并删除营业数据；"
                          "结算后不能再查询该年及之前的营业数据。\n"
                          "进行年终结算可以提高系统运行速度。结算年份及之前的应收应付款合并为期初金额，"
                          "各往来单位的余额不变；单据以审核日期确定所属年份。");
}

TF_Nzjs::TF_Nzjs(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Nzjs"));
    setWindowTitle(QStringLiteral("年终结算"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(14, 12, 14, 14);
    lay->setSpacing(10);

    lay->addLayout(buildForm());

    lblNotice = named(new QLabel(noticeText()), "lblNotice");
    lblNotice->setWordWrap(true);
    lblNotice->setStyleSheet(QStringLiteral("color: #c0392b;"));
    lay->addWidget(lblNotice);
    // For stock-takings the totals put pd_sl in the quantity column and kc_sl in the amount
    // column, so the amount shown on that row is a quantity and not money.
    auto *note = named(new QLabel(QStringLiteral("注：库存盘点项的数量为盘点数量，金额为库存数量。")), "lblNote");
    lay->addWidget(note);

    buildGrid();
    lay->addWidget(grid, 1);

    ProgressBar1 = named(new QProgressBar, "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    lay->addWidget(ProgressBar1);
    // Has to exist before buildCommandBar() runs, because that method places this label in the
    // bar.
    lblWait = named(new QLabel(QStringLiteral("提示：结算时需要较长时间，请耐心等待。")), "lblWait");
    lblWait->setStyleSheet(QStringLiteral("color: #1f4e99;"));

    lay->addLayout(buildCommandBar());
    resize(760, 600);

    // Comes last because the connections need all the widgets made above.
    connectSignals();
}

// The year, the settlement time and the backup before it.
QGridLayout *TF_Nzjs::buildForm()
{
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(8);
    tyear = named(new QSpinBox, "tyear");
    tyear->setMinimum(2000);
    tyear->setMaximum(clockNow().date().year());
    tyear->setMinimumWidth(90);
    ldate = named(new QLabel, "ldate");
    form->addWidget(new QLabel(QStringLiteral("结算年份：")), 0, 0);
    form->addWidget(tyear, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("结算时间：")), 0, 2);
    form->addWidget(ldate, 0, 3);
    chkBackup = named(new QCheckBox(QStringLiteral("结算前备份数据库，备份路径：")), "chkBackup");
    chkBackup->setChecked(true);
    backupPath = named(new PathEdit(PathEdit::Folder, QStringLiteral("选择备份目录")), "backupPath");
    form->addWidget(chkBackup, 1, 0, 1, 2);
    form->addWidget(backupPath, 1, 2, 1, 2);
    form->setColumnStretch(3, 1);
    return form;
}

// The settlements made, one row per item and year.
void TF_Nzjs::buildGrid()
{
    grid = named(new ListGrid, "grid");
    grid->setModel(&Q_Nzjs);
    // The list query selects id although it is not among the visible columns.
    grid->setKeyField(QStringLiteral("id"));
    grid->setVisibleColumns({QStringLiteral("nj_jsrq"), QStringLiteral("nj_year"), QStringLiteral("nj_xm"),
                             QStringLiteral("nj_ds"), QStringLiteral("nj_sl"), QStringLiteral("nj_je")});
    grid->setColumn(QStringLiteral("nj_jsrq"), QStringLiteral("结算日期"), 100);
    grid->setColumn(QStringLiteral("nj_year"), QStringLiteral("年份"), 60);
    grid->setColumn(QStringLiteral("nj_xm"), QStringLiteral("结算项目"), 120);
    grid->setColumn(QStringLiteral("nj_ds"), QStringLiteral("单据数"), 70);
    grid->setColumn(QStringLiteral("nj_sl"), QStringLiteral("数量"), 110);
    grid->setColumn(QStringLiteral("nj_je"), QStringLiteral("金额"), 130);
    grid->setFooterCount(QStringLiteral("nj_jsrq"), QStringLiteral("记录数："));
    grid->setFooterSum(QStringLiteral("nj_ds"));
    grid->view()->horizontalHeader()->setStretchLastSection(true);
}

// The waiting note and the command buttons.
QHBoxLayout *TF_Nzjs::buildCommandBar()
{
    auto *bar = new QHBoxLayout;
    btn_OK = commandButton(QStringLiteral("确定结算"), "btn_OK", 80);
    btn_Export = commandButton(QStringLiteral("导出"), "btn_Export", 80);
    btn_Exit = commandButton(QStringLiteral("退出"), "btn_Exit", 80);
    bar->addWidget(lblWait);
    bar->addStretch(1);
    for (QPushButton *b : {btn_OK, btn_Export, btn_Exit})
        bar->addWidget(b);
    return bar;
}

void TF_Nzjs::connectSignals()
{
    connectGuarded(tyear, &QSpinBox::valueChanged, this, [this] { tyearChange(); });
    connectGuarded(btn_OK, &QPushButton::clicked, this, [this] { btn_OKClick(); });
    connectGuarded(btn_Export, &QPushButton::clicked, this, [this] { btn_ExportClick(); });
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    // The folder can be edited only while a backup is wanted.
    connect(chkBackup, &QCheckBox::toggled, backupPath, &QWidget::setEnabled);
}

void TF_Nzjs::FormActivate()
{
    const int year = clockNow().date().year();
    // The maximum is raised before the value is set, since a spin box clamps to its range: a
    // window built in 2024 and activated in 2025 would otherwise stay at 2024.
    tyear->setMaximum(year);
    tyear->setValue(year);
    // Called directly because valueChanged is not emitted when the box already holds this year, as
    // on a second activation.
    tyearChange();
    ProgressBar1->setValue(0);
    chkBackup->setChecked(true);
    backupPath->edit->setText(backupFolder(m_dm.ADOConn()));
    setColumnSlFormat(grid, QStringLiteral("nj_sl"));
    setColumnSlSumFormat(grid, QStringLiteral("nj_sl"));
    setColumnJeFormat(grid, QStringLiteral("nj_je"));
    setColumnJeSumFormat(grid, QStringLiteral("nj_je"));
    openList();
}

void TF_Nzjs::hideEvent(QHideEvent *event)
{
    Q_Nzjs.close();
    TF_Form::hideEvent(event);
}

void TF_Nzjs::openList()
{
    m_dm.openQuery(Q_Nzjs, yearTotalsListSql());
}

void TF_Nzjs::tyearChange()
{
    // For 2023 the label reads 2023-01-01至2023-12-31, although the settlement also takes in
    // documents approved in earlier years.
    ldate->setText(settlementPeriodText(tyear->value()));
}

// Returns true at once when no backup is wanted; otherwise the result of the backup decides
// whether the settlement goes on.
bool TF_Nzjs::backupFirst()
{
    if (!chkBackup->isChecked())
        return true;
    Database &db = m_dm.ADOConn();
    const QString ztName = loginState().ztName;
    // The callback borrows local variables by reference, so it must not be kept beyond this call.
    // The time is read when the callback runs.
    return runBackup(this, backupPath->edit, nullptr, [&db, &ztName](const QString &folder) {
        return backupAccountSet(db, folder, ztName, clockNow());
    });
}

void TF_Nzjs::btn_OKClick()
{
    // Read once, so the checks and the settlement work on the same year.
    const int year = tyear->value();
    if (msg::ask(this, QStringLiteral("您确定要进行年终结算吗！")) == MsgBox::No)
        return;
    Database &db = m_dm.ADOConn();
    // The settlement changes the whole set: refused while another copy has it open.
    QString refusal = m_dm.setAloneRefusal();
    // Refuses a year that already has totals, or one with unapproved documents dated in it or
    // earlier. Asking before the backup spares the user a backup for a settlement that cannot
    // start.
    if (refusal.isEmpty())
        refusal = settlementRefusal(db, year);
    if (!refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    if (!backupFirst())
        return;
    btn_OK->setEnabled(false);
    // The destructor enables the button again on every way out, including the early return and an
    // exception.
    struct Enable {
        QPushButton *b;
        ~Enable() { b->setEnabled(true); }
    } enableAgain{btn_OK};
    ProgressBar1->setValue(0);
    // The question and the backup's boxes have just closed over the window, and
    // the settlement keeps the event loop busy until it ends: paint the whole
    // window now, so its progress shows on the window and not under their remains.
    repaint();
    try {
        // settleYear() repeats the refusal check inside its transaction and throws if it fails. A
        // text returned here comes from withSetAlone(), since the callback given to it returns an
        // empty one.
        refusal = settleCurrentYear(m_dm, year, loginState().czyName, clockNow().date(), [this](int percent) {
            if (percent != ProgressBar1->value()) {
                // Repainting at once is needed because the event loop does not run meanwhile;
                // unchanged percentages are skipped. The stock part fills 20 to 80, so half of it
                // shows as 20 + 60 * 50 / 100 = 50.
                ProgressBar1->setValue(percent);
                ProgressBar1->repaint();
            }
        });
    } catch (...) {
        // An interrupted run must not leave the bar part filled; the error itself goes on to the
        // caller.
        ProgressBar1->setValue(0);
        throw;
    }
    if (!refusal.isEmpty()) {
        ProgressBar1->setValue(0);
        msg::info(this, refusal);
        return;
    }
    // Shows the new totals, one row per document kind even where a kind had no documents, with the
    // latest year at the top.
    openList();
    msg::info(this, QStringLiteral("结算完成！"));
}

void TF_Nzjs::btn_ExportClick()
{
    grid->exportWithDialog();
}

} // namespace jxc
