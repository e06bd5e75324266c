/*
 * Shows the roles of jxc_role in a grid and edits them in two dialogs that share one base class.
 * TF_RoleEdit owns the name field and the rights tree; its btnOKClick checks the name, turns the
 * ticks into strings and hands them to the virtual saveRole, which adds or changes the role.
 * TF_Role creates each dialog at first use and keeps it, so FormActivate has to reset the dialog's
 * contents. After an accepted dialog or a deletion the list is read again, which also sets the
 * buttons.
 */
#include "core/system/role.h"

#include "core/dataModule.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/msgBox.h"
#include "core/widgets/editRules.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace jxc {

// ---------------------------------------------------------------------------
// Role dialogs

TF_RoleEdit::TF_RoleEdit(TF_DataModule &dm, const QString &caption, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setWindowTitle(caption);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(14, 12, 14, 14);
    lay->setSpacing(10);

    gbRole = new QGroupBox(QStringLiteral("角色信息"));
    auto *rl = new QHBoxLayout(gbRole);
    rl->setContentsMargins(12, 16, 12, 12);
    rl->addWidget(new QLabel(QStringLiteral("角色名称：")));
    edtName = new QLineEdit;
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(16);
    refuseSpecialChars(edtName);
    rl->addWidget(edtName, 1);
    lay->addWidget(gbRole);

    gbRights = new QGroupBox(QStringLiteral("操作权限"));
    auto *gl = new QVBoxLayout(gbRights);
    gl->setContentsMargins(12, 16, 12, 10);
    tvRights = new QTreeWidget;
    tvRights->setObjectName(QStringLiteral("tvRights"));
    tvRights->setHeaderHidden(true);
    tvRights->setColumnCount(1);
    tvRights->setMinimumSize(300, 360);
    gl->addWidget(tvRights, 1);
    chkAll = new QCheckBox(QStringLiteral("全选"));
    chkAll->setObjectName(QStringLiteral("chkAll"));
    gl->addWidget(chkAll);
    lay->addWidget(gbRights, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定(F5)"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : {btnOK, btnCancel}) {
        // Enter in the name field would otherwise press an auto-default button through Qt's dialog
        // handling; F5 is the key offered for 确定.
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);

    // clicked is used instead of toggled, because it is not emitted by setChecked. When buildTree
    // resets the box, chkAllClick therefore does not run.
    connectGuarded(chkAll, &QCheckBox::clicked, this, [this] { chkAllClick(); });
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connectGuarded(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connectGuarded(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this,
                   [this] { btnOKClick(); });
}

// Groups and rights are added in the order of rightsTree(). treeChecks and setTreeChecks identify
// a right by its position alone, so this order must not be changed by sorting or filtering.
void TF_RoleEdit::buildTree()
{
    tvRights->clear();
    for (const RightsGroup &g : rightsTree()) {
        auto *group = new QTreeWidgetItem(tvRights, {g.caption});
        // Auto-tristate ties a group to its rights: ticking the group ticks its children, and a
        // group with some of its children ticked shows as partly checked.
        group->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        group->setCheckState(0, Qt::Unchecked);
        for (const QString &right : g.rights) {
            auto *child = new QTreeWidgetItem(group, {right});
            child->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            child->setCheckState(0, Qt::Unchecked);
        }
    }
    tvRights->expandAll();
    // The box is a command, not a display: it is reset here, but ticking rights one by one does
    // not update it.
    chkAll->setChecked(false);
}

// Reads just the rights below the groups; a group's own tick follows from them and is not stored.
// A group of four with the first and third ticked gives {true, false, true, false}.
RightsChecks TF_RoleEdit::treeChecks() const
{
    RightsChecks checks;
    for (int g = 0; g < tvRights->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *group = tvRights->topLevelItem(g);
        QVector<bool> flags;
        for (int n = 0; n < group->childCount(); ++n)
            flags << (group->child(n)->checkState(0) == Qt::Checked);
        checks << flags;
    }
    return checks;
}

// Stops at the shorter of tree and `checks`, so surplus flags are ignored and rights without a
// flag keep their tick. Call it after buildTree, when those are unchecked.
void TF_RoleEdit::setTreeChecks(const RightsChecks &checks)
{
    for (int g = 0; g < tvRights->topLevelItemCount() && g < checks.size(); ++g) {
        QTreeWidgetItem *group = tvRights->topLevelItem(g);
        for (int n = 0; n < group->childCount() && n < checks.at(g).size(); ++n)
            group->child(n)->setCheckState(0, checks.at(g).at(n) ? Qt::Checked : Qt::Unchecked);
    }
}

// The subclasses call this first and then fill in their own values, since rebuilding the tree
// drops the ticks of the previous showing.
void TF_RoleEdit::FormActivate()
{
    buildTree();
    edtName->setFocus();
}

// Setting the groups is enough, because auto-tristate passes the state on to their children.
void TF_RoleEdit::chkAllClick()
{
    const Qt::CheckState state = chkAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int g = 0; g < tvRights->topLevelItemCount(); ++g)
        tvRights->topLevelItem(g)->setCheckState(0, state);
}

// editedRoleId() exempts the role being changed from the duplicate check, so it can keep its own
// name; it is 0 while adding. After a refusal the dialog stays open with the focus on the name. If
// saveRole throws, accept() is not reached and the dialog does not report success.
void TF_RoleEdit::btnOKClick()
{
    if (const QString refusal = roleNameRefusal(m_dm.ADOConn(), edtName->text(), editedRoleId());
        !refusal.isEmpty()) {
        msg::info(this, refusal);
        edtName->setFocus();
        return;
    }
    saveRole(rightsStringsFromChecks(treeChecks()));
    accept();
}

void TF_RoleEdit::btnCancelClick()
{
    reject();
}

TF_Role_Add::TF_Role_Add(TF_DataModule &dm, QWidget *parent) : TF_RoleEdit(dm, QStringLiteral("增加角色"), parent)
{
    setObjectName(QStringLiteral("F_Role_Add"));
}

void TF_Role_Add::FormActivate()
{
    TF_RoleEdit::FormActivate();
    edtName->clear();
}

// Keeps the new number for TF_Role, which selects the added row with it. It stays set until the
// next successful add, so it should be read after an accepted dialog.
void TF_Role_Add::saveRole(const RightsStrings &rights)
{
    m_addedSn = addRole(m_dm.ADOConn(), edtName->text(), rights);
}

TF_Role_Modi::TF_Role_Modi(TF_DataModule &dm, QWidget *parent) : TF_RoleEdit(dm, QStringLiteral("修改角色"), parent)
{
    setObjectName(QStringLiteral("F_Role_Modi"));
}

// setRoleId must have been called before. When the role no longer exists, readRole gives nothing
// and the dialog shows an empty name and an unticked tree instead of the previous role's values.
void TF_Role_Modi::FormActivate()
{
    TF_RoleEdit::FormActivate();
    edtName->clear();
    if (const auto role = readRole(m_dm.ADOConn(), m_roleId)) {
        edtName->setText(role->name);
        setTreeChecks(rightsChecksFromStrings(role->rights));
    }
}

void TF_Role_Modi::saveRole(const RightsStrings &rights)
{
    modifyRole(m_dm.ADOConn(), m_roleId, edtName->text(), rights);
}

// ---------------------------------------------------------------------------
// Role window

TF_Role::TF_Role(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Role"));
    setWindowTitle(QStringLiteral("角色管理"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 10, 12, 12);
    lay->setSpacing(8);

    auto *bar = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("增加"));
    btnModi = new QPushButton(QStringLiteral("修改"));
    btnDel = new QPushButton(QStringLiteral("删除"));
    btnExit = new QPushButton(QStringLiteral("退出"));
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnModi->setObjectName(QStringLiteral("btnModi"));
    btnDel->setObjectName(QStringLiteral("btnDel"));
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton *b : {btnAdd, btnModi, btnDel, btnExit}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(72);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    lay->addLayout(bar);

    grid = new ListGrid;
    grid->setObjectName(QStringLiteral("grid"));
    grid->setModel(&Q_Role);
    grid->setKeyField(QStringLiteral("id"));
    // The id column is left out of view but is still part of the query; btnModiClick and
    // btnDelClick read it from the model.
    grid->setVisibleColumns({QStringLiteral("r_sn"), QStringLiteral("r_name")});
    grid->setColumn(QStringLiteral("r_sn"), QStringLiteral("角色编号"), 110);
    grid->setColumn(QStringLiteral("r_name"), QStringLiteral("角色名称"), 220);
    grid->setFooterCount(QStringLiteral("r_sn"), QStringLiteral("记录数："));
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(grid, 1);
    resize(440, 400);

    connectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connectGuarded(btnModi, &QPushButton::clicked, this, [this] { btnModiClick(); });
    connectGuarded(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
    connectGuarded(grid, &ListGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
}

void TF_Role::FormActivate()
{
    openRoles();
}

// The first call sets the SQL and opens the query; later calls run it again. setButtons follows in
// both cases, because the number of rows may have changed.
void TF_Role::openRoles()
{
    if (Q_Role.isOpen()) {
        Q_Role.reopen();
    } else {
        Q_Role.setQuerySql(QStringLiteral("SELECT * FROM jxc_role ORDER BY id"));
        Q_Role.open(m_dm.ADOConn());
    }
    setButtons();
}

// With an empty list there is nothing to change or delete. The handlers still test the current
// row, as rows can exist without one being selected.
void TF_Role::setButtons()
{
    const bool rows = Q_Role.rowCount() > 0;
    btnModi->setEnabled(rows);
    btnDel->setEnabled(rows);
}

void TF_Role::btnAddClick()
{
    // Created once with this window as parent, which deletes it; later calls reuse it.
    if (!m_add)
        m_add = new TF_Role_Add(m_dm, this);
    if (m_add->exec() == QDialog::Accepted) {
        openRoles();
        // The list must have been read again first, otherwise the new role would not be among the
        // rows to search.
        grid->locate(QStringLiteral("r_sn"), m_add->addedSn());
    }
}

void TF_Role::btnModiClick()
{
    const int row = grid->currentRow();
    if (row < 0)
        return;
    // Refuses the administrator role before the dialog opens, so nothing is typed in vain.
    // modifyRole makes the same check again when saving.
    if (const QString refusal = roleModifyRefusal(Q_Role.text(row, QStringLiteral("r_sn"))); !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    if (!m_modi)
        m_modi = new TF_Role_Modi(m_dm, this);
    // Has to precede exec(), since the dialog's FormActivate loads the role with this id.
    m_modi->setRoleId(Q_Role.value(row, QStringLiteral("id")).toLongLong());
    if (m_modi->exec() == QDialog::Accepted)
        openRoles();
}

// The refusal comes before the question, so a role that cannot go is not put up for confirmation.
// deleteRole repeats the check, because the role may have been assigned while the question was
// open.
void TF_Role::btnDelClick()
{
    const int row = grid->currentRow();
    if (row < 0)
        return;
    const QString sn = Q_Role.text(row, QStringLiteral("r_sn"));
    if (const QString refusal = roleDeleteRefusal(m_dm.ADOConn(), sn); !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    if (msg::ask(this, QStringLiteral("您确定要删除选中的角色吗？")) != MsgBox::Yes)
        return;
    deleteRole(m_dm.ADOConn(), Q_Role.value(row, QStringLiteral("id")).toLongLong());
    openRoles();
}

void TF_Role::btnExitClick()
{
    reject();
}

} // namespace jxc
