#pragma once
// The operator window: the operators of the account set with their roles,
// search, add, change, copy and paste, delete; and its two operator dialogs.
#include "core/QueryModel.h"
#include "core/system/adminLogic.h"

#include "core/widgets/formBase.h"

class QAction;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace jxc {

class ListGrid;
class TF_DataModule;

// The dialog shared by adding and changing an operator (group 操作员信息).
class TF_AdminEdit : public TF_Form {
    Q_OBJECT
public:
    QGroupBox *GroupBox1 = nullptr;
    QLineEdit *tname = nullptr;
    QComboBox *comRole = nullptr;
    QLineEdit *tpwd = nullptr;
    QLineEdit *tpwd2 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

public Q_SLOTS:
    void FormActivate() override = 0;
    void btnOKClick();
    void btnCancelClick();

protected:
    TF_AdminEdit(TF_DataModule &dm, const QString &objectName, const QString &caption, QWidget *parent);
    // Fills the role box with every role by id, each item carrying its r_sn.
    void fillRoles();
    OperatorEntry entry() const;
    // Stores the entry; the refusal, or empty text when stored.
    virtual QString saveValue(const OperatorEntry &entry) = 0;
    TF_DataModule &m_dm;
};

class TF_Admin_Add : public TF_AdminEdit {
    Q_OBJECT
public:
    explicit TF_Admin_Add(TF_DataModule &dm, QWidget *parent = nullptr);
    void FormActivate() override;

protected:
    QString saveValue(const OperatorEntry &entry) override;
};

class TF_Admin_Modi : public TF_AdminEdit {
    Q_OBJECT
public:
    explicit TF_Admin_Modi(TF_DataModule &dm, QWidget *parent = nullptr);
    // The operator (jxc_admin.id) the next showing changes.
    void setOperatorId(qint64 id) { m_id = id; }
    qint64 operatorId() const { return m_id; }
    void FormActivate() override;

protected:
    QString saveValue(const OperatorEntry &entry) override;

private:
    qint64 m_id = 0;
};

class TF_Admin : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Admin(TF_DataModule &dm, QWidget *parent = nullptr);
    ~TF_Admin() override;

    QLineEdit *tkey = nullptr;
    QPushButton *btnSearch = nullptr;
    ListGrid *cxGrid1 = nullptr;
    QueryModel Q_Admin;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnModi = nullptr;
    QPushButton *btnDel = nullptr;
    QPushButton *btnExit = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *N_Add = nullptr;
    QAction *N_Modi = nullptr;
    QAction *N_Del = nullptr;
    QAction *N_Copy = nullptr;
    QAction *N_Paste = nullptr;

    // The dialogs, once first used.
    TF_Admin_Add *F_Admin_Add() const { return m_add; }
    TF_Admin_Modi *F_Admin_Modi() const { return m_modi; }

public Q_SLOTS:
    void FormActivate() override;
    void btnSearchClick();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnExitClick();
    void N_CopyClick();
    void N_PasteClick();

private:
    QHBoxLayout *buildSearchRow();
    void buildGrid();
    QHBoxLayout *buildButtons();
    void connectSignals();
    bool hasRows() const;
    // Shows a dialog; back from it this window activates again.
    void runDialog(QDialog *dialog);
    TF_DataModule &m_dm;
    TF_Admin_Add *m_add = nullptr;
    TF_Admin_Modi *m_modi = nullptr;
    CopiedOperator m_copy;
};

} // namespace jxc
