/*
 * Provides two windows around the backup of the current account set: a full one with timed backup
 * and restore, and a small one that only backs up. Each fills its fields from the stored backup
 * settings on activation. On OK they give runBackup or runRestore a function that does the actual
 * work with the path received; for a backup, it saves the settings before writing the backup. The
 * full window also updates the shared login state and the main window's backup timer, and after a
 * successful restore marks the login as lost.
 */
#include "core/system/backup.h"

#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/system/backupLogic.h"
#include "core/system/backupWidgets.h"
#include "core/dataModule.h"
#include "core/widgets/msgBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <limits>

namespace jxc {

// ---------------------------------------------------------------------------
// TF_Backup

TF_Backup::TF_Backup(TF_DataModule &dm, AppTimer *backupTimer, QWidget *parent)
    : ConfirmDialog(parent), m_dm(dm), m_backupTimer(backupTimer)
{
    setObjectName(QStringLiteral("F_Backup"));
    setWindowTitle(QStringLiteral("备份/恢复数据库"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(16, 14, 16, 14);
    lay->setSpacing(12);

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(buildBackupTab(), QStringLiteral("备份数据"));
    PageControl1->addTab(buildRestoreTab(), QStringLiteral("恢复数据"));
    lay->addWidget(PageControl1, 1);
    addButtons(lay, QStringLiteral("退出(Esc)"));

    // Both progress objects take bars created by the tab builders, so they must come after the
    // addTab calls.
    m_progress1 = new BackupProgress(ProgressBar1, this);
    m_progress2 = new BackupProgress(ProgressBar2, this);
    // Belongs to the window and is in no layout, so it can be shown and hidden without moving the
    // other fields.
    pnlNote = new BackupNotePanel(this);
    resize(560, 300);

    // Connected last, so that signals sent while the tabs are added, such as currentChanged for
    // the first one, do not run the slots on a half-built window.
    connectSignals();
}

// The backup tab: folder, timed backup, backup on exit and the progress.
QWidget *TF_Backup::buildBackupTab()
{
    TabSheet1 = new QWidget;
    auto *g1 = new QGridLayout(TabSheet1);
    g1->setContentsMargins(18, 18, 18, 18);
    g1->setHorizontalSpacing(8);
    g1->setVerticalSpacing(14);
    pathEdit = new PathEdit(PathEdit::Folder, QStringLiteral("选择备份目录"));
    // tPath is the line edit inside pathEdit, not a second widget; text set through either is the
    // same.
    tPath = pathEdit->edit;
    tPath->setObjectName(QStringLiteral("tPath"));
    g1->addWidget(new QLabel(QStringLiteral("备份路径：")), 0, 0);
    g1->addWidget(pathEdit, 0, 1);
    auto *autoRow = new QHBoxLayout;
    autoRow->setSpacing(6);
    chkAuto = new QCheckBox(QStringLiteral("自动备份"));
    chkAuto->setObjectName(QStringLiteral("chkAuto"));
    tsj = new QSpinBox;
    tsj->setObjectName(QStringLiteral("tsj"));
    // The spin box also clamps values set by code, so a stored 0 would show as 1 and a stored 30
    // as 24. backupNow can therefore rely on 1 to 24 hours.
    tsj->setRange(1, 24);
    tsj->setMinimumWidth(72);
    lHours = new ClickLabel(QStringLiteral("小时备份一次"));
    lHours->setObjectName(QStringLiteral("lHours"));
    lHours->setToolTip(QStringLiteral("说明"));
    autoRow->addWidget(chkAuto);
    autoRow->addSpacing(18);
    autoRow->addWidget(new QLabel(QStringLiteral("每隔")));
    autoRow->addWidget(tsj);
    autoRow->addWidget(lHours);
    autoRow->addStretch(1);
    g1->addLayout(autoRow, 1, 1);
    chkExit = new QCheckBox(QStringLiteral("系统退出时自动备份"));
    chkExit->setObjectName(QStringLiteral("chkExit"));
    g1->addWidget(chkExit, 2, 1);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    g1->addWidget(new QLabel(QStringLiteral("备份进度：")), 3, 0);
    g1->addWidget(ProgressBar1, 3, 1);
    g1->setRowStretch(4, 1);
    g1->setColumnStretch(1, 1);
    return TabSheet1;
}

// The restore tab: the backup file and the progress.
QWidget *TF_Backup::buildRestoreTab()
{
    TabSheet2 = new QWidget;
    auto *g2 = new QGridLayout(TabSheet2);
    g2->setContentsMargins(18, 18, 18, 18);
    g2->setHorizontalSpacing(8);
    g2->setVerticalSpacing(14);
    fileEdit = new PathEdit(PathEdit::File, QStringLiteral("选择备份文件"));
    tFile = fileEdit->edit;
    tFile->setObjectName(QStringLiteral("tFile"));
    g2->addWidget(new QLabel(QStringLiteral("恢复文件：")), 0, 0);
    g2->addWidget(fileEdit, 0, 1);
    ProgressBar2 = new QProgressBar;
    ProgressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    g2->addWidget(new QLabel(QStringLiteral("恢复进度：")), 1, 0);
    g2->addWidget(ProgressBar2, 1, 1);
    g2->setRowStretch(2, 1);
    g2->setColumnStretch(1, 1);
    return TabSheet2;
}

void TF_Backup::connectSignals()
{
    connectGuarded(chkAuto, &QCheckBox::toggled, this, [this] { chkAutoClick(); });
    connectGuarded(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(lHours, &ClickLabel::clicked, this, &TF_Backup::lHoursClick);
}

// The timer belongs to the progress object, which the constructor creates; the call is valid only
// after that.
AppTimer *TF_Backup::Timer1() const
{
    return m_progress1->timer();
}

AppTimer *TF_Backup::Timer2() const
{
    return m_progress2->timer();
}

void TF_Backup::escapePressed()
{
    if (pnlNote->isVisible())
        pnlNote->hide();
    else
        reject();
}

// Sets every field to its default first and then overlays the stored settings, so a set without
// any shows an empty path, both boxes off and 1 hour instead of leftovers from the last use. tFile
// is not touched here; it is cleared when the restore tab is opened.
void TF_Backup::FormActivate()
{
    pnlNote->hide();
    PageControl1->setCurrentWidget(TabSheet1);
    tPath->clear();
    chkAuto->setChecked(false);
    chkExit->setChecked(false);
    tsj->setValue(1);
    tsj->setEnabled(false);
    m_progress1->reset();
    m_progress2->reset();
    if (const std::optional<BackupSettings> s = loadBackupSettings(m_dm.ADOConn())) {
        tPath->setText(s->path);
        chkAuto->setChecked(s->autoBackup);
        chkExit->setChecked(s->onExit);
        tsj->setValue(s->hours);
    }
    // toggled is sent only when the check state changes. The direct call brings tsj into line even
    // if chkAuto stayed as it was.
    chkAutoClick();
}

void TF_Backup::chkAutoClick()
{
    tsj->setEnabled(chkAuto->isChecked());
}

void TF_Backup::PageControl1Change()
{
    // Each switch to the restore tab starts with no file and an empty progress, so a file chosen
    // earlier cannot be restored by a stray OK. The backup tab keeps its entries.
    if (PageControl1->currentWidget() == TabSheet2) {
        tFile->clear();
        m_progress2->reset();
    }
}

void TF_Backup::lHoursClick()
{
    pnlNote->popup();
}

// One OK button serves both tabs; the visible tab decides whether data is saved or replaced.
void TF_Backup::btnOKClick()
{
    if (PageControl1->currentWidget() == TabSheet1)
        backupNow();
    else
        restoreNow();
}

void TF_Backup::backupNow()
{
    // The function receives the path from runBackup and uses that instead of reading tPath again.
    // Settings are saved before backupAccountSet runs on the same connection.
    runBackup(this, tPath, m_progress1, [this](const QString &path) {
        BackupSettings s;
        s.autoBackup = chkAuto->isChecked();
        s.onExit = chkExit->isChecked();
        s.hours = tsj->value();
        s.path = path;
        saveBackupSettings(m_dm.ADOConn(), s);

        LoginState &state = loginState();
        // Both flags start at "0" and are raised only for ticked boxes, so unticking a box turns
        // its backup off for the running session as well.
        state.para_back_exit = QStringLiteral("0");
        state.para_back_auto = QStringLiteral("0");
        if (s.autoBackup) {
            state.para_back_auto = QStringLiteral("1");
            // The interval is updated only while timed backup is on; switched off, the session
            // keeps its previous value.
            state.para_back_sj = s.hours;
            // Converts hours to milliseconds: 2 hours give 7,200,000. The product is formed in 64
            // bits and capped at the int range the timer takes; the largest choice, 24 hours,
            // gives 86,400,000 and stays well below the cap.
            if (m_backupTimer)
                m_backupTimer->start(int(qMin<qint64>(qint64(s.hours) * 3600000, std::numeric_limits<int>::max())));
        } else if (m_backupTimer) {
            // Ends a timed backup started earlier, so that unticking the box takes effect at once
            // without a restart.
            m_backupTimer->stop();
        }
        if (s.onExit)
            state.para_back_exit = QStringLiteral("1");
        return backupAccountSet(m_dm.ADOConn(), path, state.ztName, clockNow());
    });
}

// The login is marked lost only when runRestore returns true; otherwise the session goes on with
// its present operator.
void TF_Backup::restoreNow()
{
    // The restored data may not know the logged-in operator or his password.
    if (runRestore(this, tFile, m_progress2,
                   [this](const QString &file) { return restoreCurrentAccountSet(m_dm, file); }))
        loginState().loginLost = true;
}

// ---------------------------------------------------------------------------
// TF_Backup2

TF_Backup2::TF_Backup2(TF_DataModule &dm, QWidget *parent) : ConfirmDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Backup2"));
    setWindowTitle(QStringLiteral("备份当前数据库"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(22, 20, 22, 14);
    lay->setSpacing(14);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(14);
    pathEdit = new PathEdit(PathEdit::Folder, QStringLiteral("选择备份目录"));
    tPath = pathEdit->edit;
    tPath->setObjectName(QStringLiteral("tPath"));
    g->addWidget(new QLabel(QStringLiteral("备份路径：")), 0, 0);
    g->addWidget(pathEdit, 0, 1);
    chkExit = new QCheckBox(QStringLiteral("系统退出时自动备份"));
    chkExit->setObjectName(QStringLiteral("chkExit"));
    g->addWidget(chkExit, 1, 1);
    lProgress = new ClickLabel(QStringLiteral("备份进度："));
    lProgress->setObjectName(QStringLiteral("lProgress"));
    lProgress->setToolTip(QStringLiteral("说明"));
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // No BackupProgress object drives this bar, so its range is set by hand.
    ProgressBar1->setRange(0, 100);
    g->addWidget(lProgress, 2, 0);
    g->addWidget(ProgressBar1, 2, 1);
    g->setColumnStretch(1, 1);
    lay->addLayout(g);
    lay->addStretch(1);
    addButtons(lay, QStringLiteral("退出(Esc)"));
    pnlNote = new BackupNotePanel(this);
    resize(560, 210);

    // Needs pnlNote to exist, so it follows its creation. The label opens the note directly,
    // without a slot of this window.
    connect(lProgress, &ClickLabel::clicked, pnlNote, &BackupNotePanel::popup);
}

void TF_Backup2::FormActivate()
{
    pnlNote->hide();
    ProgressBar1->setValue(0);
    const std::optional<BackupSettings> s = loadBackupSettings(m_dm.ADOConn());
    // Without stored settings the path is blank and, in the next line, the box is off; testing s
    // first keeps an empty optional from being read.
    tPath->setText(s ? s->path : QString());
    chkExit->setChecked(s && s->onExit);
}

void TF_Backup2::btnOKClick()
{
    // No progress display here; the timed-backup settings stay as they are stored.
    runBackup(this, tPath, nullptr, [this](const QString &path) {
        // Loads the whole stored record and replaces only the two fields this window shows, so
        // that saving does not overwrite the timed-backup values with defaults. If nothing is
        // stored yet, a default BackupSettings is the starting point.
        BackupSettings s = loadBackupSettings(m_dm.ADOConn()).value_or(BackupSettings());
        s.path = path;
        s.onExit = chkExit->isChecked();
        saveBackupSettings(m_dm.ADOConn(), s);
        return backupAccountSet(m_dm.ADOConn(), path, loginState().ztName, clockNow());
    });
}

} // namespace jxc
