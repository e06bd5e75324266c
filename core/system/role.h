#pragma once
// The role window: the list of roles with add, change and delete, and the two
// role dialogs with the rights tree.
#include "core/QueryModel.h"
#include "core/system/roleLogic.h"

#include "core/widgets/formBase.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace jxc {

class ListGrid;
class TF_DataModule;
class TF_Role_Add;
class TF_Role_Modi;

// What the add and change dialogs share: the name, the rights tree with 全选,
// 确定(F5) and 取消(Esc).
class TF_RoleEdit : public TF_Form {
    Q_OBJECT
public:
    QGroupBox *gbRole = nullptr;
    QLineEdit *edtName = nullptr;
    QGroupBox *gbRights = nullptr;
    QTreeWidget *tvRights = nullptr;
    QCheckBox *chkAll = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // The checked state of the tree's rights, group by group.
    RightsChecks treeChecks() const;
    void setTreeChecks(const RightsChecks &checks);

public Q_SLOTS:
    void FormActivate() override;
    void chkAllClick();
    void btnOKClick();
    void btnCancelClick();

protected:
    TF_RoleEdit(TF_DataModule &dm, const QString &caption, QWidget *parent);
    // Clears the tree and adds the six groups with their rights, all unchecked.
    void buildTree();
    // Writes the role; called after the name was accepted.
    virtual void saveRole(const RightsStrings &rights) = 0;
    // The role being changed (jxc_role.id); 0 while adding.
    virtual qint64 editedRoleId() const { return 0; }
    TF_DataModule &m_dm;
};

class TF_Role_Add : public TF_RoleEdit {
    Q_OBJECT
public:
    explicit TF_Role_Add(TF_DataModule &dm, QWidget *parent = nullptr);
    // The number of the role added by the last 确定; empty before.
    QString addedSn() const { return m_addedSn; }

public Q_SLOTS:
    void FormActivate() override;

protected:
    void saveRole(const RightsStrings &rights) override;

private:
    QString m_addedSn;
};

class TF_Role_Modi : public TF_RoleEdit {
    Q_OBJECT
public:
    explicit TF_Role_Modi(TF_DataModule &dm, QWidget *parent = nullptr);
    // The role (jxc_role.id) the next showing changes.
    void setRoleId(qint64 id) { m_roleId = id; }
    qint64 roleId() const { return m_roleId; }

public Q_SLOTS:
    void FormActivate() override;

protected:
    void saveRole(const RightsStrings &rights) override;
    qint64 editedRoleId() const override { return m_roleId; }

private:
    qint64 m_roleId = 0;
};

class TF_Role : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Role(TF_DataModule &dm, QWidget *parent = nullptr);

    QPushButton *btnAdd = nullptr;
    QPushButton *btnModi = nullptr;
    QPushButton *btnDel = nullptr;
    QPushButton *btnExit = nullptr;
    ListGrid *grid = nullptr;
    QueryModel Q_Role;

    // The dialogs, once opened.
    TF_Role_Add *F_Role_Add() const { return m_add; }
    TF_Role_Modi *F_Role_Modi() const { return m_modi; }

public Q_SLOTS:
    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnExitClick();

private:
    void openRoles();
    void setButtons();
    TF_DataModule &m_dm;
    TF_Role_Add *m_add = nullptr;
    TF_Role_Modi *m_modi = nullptr;
};

} // namespace jxc
