#pragma once
// The backup settings and the backup and restore of the current account set
// (TF_Backup), and the smaller window that backs up the current set (TF_Backup2).
#include "core/system/backupWidgets.h"
#include "core/widgets/confirmDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace jxc {

class TF_DataModule;

class TF_Backup : public ConfirmDialog {
    Q_OBJECT
public:
    // `backupTimer` is the main window's timer of the timed backup (may be null).
    TF_Backup(TF_DataModule &dm, AppTimer *backupTimer, QWidget *parent = nullptr);

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // 备份数据
    QWidget *TabSheet2 = nullptr; // 恢复数据
    PathEdit *pathEdit = nullptr;
    QLineEdit *tPath = nullptr;
    QCheckBox *chkAuto = nullptr;
    QSpinBox *tsj = nullptr;
    ClickLabel *lHours = nullptr; // 小时备份一次
    QCheckBox *chkExit = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    PathEdit *fileEdit = nullptr;
    QLineEdit *tFile = nullptr;
    QProgressBar *ProgressBar2 = nullptr;
    BackupNotePanel *pnlNote = nullptr;
    // The 100 ms timers of the two progress bars.
    AppTimer *Timer1() const;
    AppTimer *Timer2() const;

    void FormActivate() override;
    void btnOKClick() override;

public Q_SLOTS:
    void chkAutoClick();
    void PageControl1Change();
    void lHoursClick();

protected:
    // Esc hides the note when it is shown, else closes the window.
    void escapePressed() override;

private:
    QWidget *buildBackupTab();
    QWidget *buildRestoreTab();
    void connectSignals();
    void backupNow();
    void restoreNow();
    TF_DataModule &m_dm;
    AppTimer *m_backupTimer;
    BackupProgress *m_progress1 = nullptr;
    BackupProgress *m_progress2 = nullptr;
};

class TF_Backup2 : public ConfirmDialog {
    Q_OBJECT
public:
    explicit TF_Backup2(TF_DataModule &dm, QWidget *parent = nullptr);

    PathEdit *pathEdit = nullptr;
    QLineEdit *tPath = nullptr;
    QCheckBox *chkExit = nullptr;
    ClickLabel *lProgress = nullptr; // 备份进度：
    QProgressBar *ProgressBar1 = nullptr;
    BackupNotePanel *pnlNote = nullptr;

    void FormActivate() override;
    void btnOKClick() override;

private:
    TF_DataModule &m_dm;
};

} // namespace jxc
