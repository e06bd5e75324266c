#pragma once
#include "core/widgets/formBase.h"
// The account-set window (TF_Ztgl) with its dialogs: create, change, back up a set
// to a folder, restore a set from a backup file.
#include "core/system/backupWidgets.h"
#include "core/widgets/confirmDialog.h"
#include "core/system/ztglLogic.h"

class QAction;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace jxc {

class ListGrid;
class QueryModel;
class TF_DataModule;

// The name and note dialog shared by create and change.
class ZtglEditDialog : public ConfirmDialog {
    Q_OBJECT
public:
    ZtglEditDialog(TF_DataModule &dm, const QString &title, QWidget *parent);

    QLineEdit *tName = nullptr;
    QLineEdit *tNote = nullptr;

protected:
    TF_DataModule &m_dm;
};

class TF_Ztgl_Add : public ZtglEditDialog {
    Q_OBJECT
public:
    explicit TF_Ztgl_Add(TF_DataModule &dm, QWidget *parent = nullptr);
    // The number of the set created by the last 确定, empty before.
    QString newSn() const { return m_newSn; }

    void FormActivate() override;
    void btnOKClick() override;

private:
    QString m_newSn;
};

class TF_Ztgl_Modi : public ZtglEditDialog {
    Q_OBJECT
public:
    explicit TF_Ztgl_Modi(TF_DataModule &dm, QWidget *parent = nullptr);
    void setAccountSet(const AccountSetRow &set) { m_set = set; }

    void FormActivate() override;
    void btnOKClick() override;

private:
    AccountSetRow m_set;
};

// The backup and restore dialog of one set: its name and note, a folder or file, a
// progress bar.
class ZtglFileDialog : public ConfirmDialog {
    Q_OBJECT
public:
    ZtglFileDialog(TF_DataModule &dm, const QString &title, const QString &pathCaption, bool folder,
                   QWidget *parent);
    void setAccountSet(const AccountSetRow &set) { m_set = set; }

    QGroupBox *groupBox = nullptr; // 帐套信息
    QLineEdit *tZtName = nullptr;
    QLineEdit *tZtNote = nullptr;
    PathEdit *pathEdit = nullptr;
    QLineEdit *tPath = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    // The 100 ms timer of the progress bar.
    AppTimer *Timer1() const;

    void FormActivate() override;

protected:
    TF_DataModule &m_dm;
    AccountSetRow m_set;
    BackupProgress *m_progress = nullptr;
};

class TF_Ztgl_BackUp : public ZtglFileDialog {
    Q_OBJECT
public:
    explicit TF_Ztgl_BackUp(TF_DataModule &dm, QWidget *parent = nullptr);
    void btnOKClick() override;
};

class TF_Ztgl_Restore : public ZtglFileDialog {
    Q_OBJECT
public:
    explicit TF_Ztgl_Restore(TF_DataModule &dm, QWidget *parent = nullptr);
    void btnOKClick() override;
};

class TF_Ztgl : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Ztgl(TF_DataModule &dm, QWidget *parent = nullptr);

    QPushButton *btnAdd = nullptr;
    QPushButton *btnModi = nullptr;
    QPushButton *btnBackRestore = nullptr; // 备份恢复, with the two items below
    QAction *N_BackUp = nullptr;           // 备份帐套数据到文件(&Y)
    QAction *N_Restore = nullptr;          // 从帐套备份文件恢复数据(&Z)
    QPushButton *btnDel = nullptr;
    QPushButton *btnExit = nullptr;
    ListGrid *cxGrid1 = nullptr;
    QueryModel *QueryXtzt = nullptr;

    // The dialogs, created on first use and kept.
    TF_Ztgl_Add *F_Ztgl_Add();
    TF_Ztgl_Modi *F_Ztgl_Modi();
    TF_Ztgl_BackUp *F_Ztgl_BackUp();
    TF_Ztgl_Restore *F_Ztgl_Restore();

public Q_SLOTS:
    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void N_BackUpClick();
    void N_RestoreClick();
    // Closing gives the account-set connection back to the set in use.
    void done(int result) override;

private:
    // The focused set, or nothing when the list is empty.
    std::optional<AccountSetRow> focusedSet();
    void openXtzt(const QString &focusSn = QString());

    TF_DataModule &m_dm;
    QString m_dbName; // the file of the set in use, connected again on closing
    TF_Ztgl_Add *m_add = nullptr;
    TF_Ztgl_Modi *m_modi = nullptr;
    TF_Ztgl_BackUp *m_backUp = nullptr;
    TF_Ztgl_Restore *m_restore = nullptr;
};

} // namespace jxc
