/*
 * Builds the operator list window and the two dialogs for adding and changing an operator. The
 * dialogs share one base form that collects the entries and hands them to a virtual save step; the
 * rules and the SQL writes behind it are in adminLogic, and a refusal text from there is shown
 * while the dialog stays open. The window lists its rows from Q_Admin, creates each dialog on
 * first use and reloads the list after it closes. Buttons, menu items and keys end in the same
 * slots. A copied operator is held by the window and can be pasted only while N_Paste is enabled.
 */
#include "core/system/admin.h"

#include "core/Comm.h"
#include "core/widgets/comboFill.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/editRules.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/msgBox.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

// ---------------------------------------------------------------------------
// Operator dialogs

TF_AdminEdit::TF_AdminEdit(TF_DataModule &dm, const QString &objectName, const QString &caption, QWidget *parent)
    : TF_Form(parent), m_dm(dm)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(16, 12, 16, 14);
    lay->setSpacing(12);

    GroupBox1 = named(new QGroupBox(QStringLiteral("操作员信息")), "GroupBox1");
    auto *form = new QGridLayout(GroupBox1);
    form->setContentsMargins(20, 20, 20, 16);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(12);
    tname = named(new QLineEdit, "tname");
    tname->setMaxLength(kOperatorEntryMax);
    comRole = named(new QComboBox, "comRole");
    tpwd = named(new QLineEdit, "tpwd");
    tpwd2 = named(new QLineEdit, "tpwd2");
    for (QLineEdit *pwd : {tpwd, tpwd2}) {
        pwd->setEchoMode(QLineEdit::Password);
        pwd->setMaxLength(kOperatorEntryMax);
    }
    const std::pair<const char *, QWidget *> rows[] = {
        {"用户名称：", tname}, {"所属角色：", comRole}, {"用户密码：", tpwd}, {"验证密码：", tpwd2}};
    // The post-increment in the second addWidget moves to the next grid row only after label and
    // field share the current one, so the order of rows[] is the order on screen.
    int row = 0;
    for (const auto &[label, field] : rows) {
        form->addWidget(new QLabel(QString::fromUtf8(label)), row, 0);
        field->setMinimumWidth(200);
        form->addWidget(field, row++, 1);
    }
    lay->addWidget(GroupBox1);

    btnOK = named(new QPushButton(QStringLiteral("确定(F5)")), "btnOK");
    btnCancel = named(new QPushButton(QStringLiteral("取消(Esc)")), "btnCancel");
    lay->addLayout(dialogButtonRow({btnOK, btnCancel}));
    lay->setSizeConstraint(QLayout::SetFixedSize);

    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connectGuarded(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    onKey(this, Qt::Key_F5, [this] { btnOKClick(); });
}

void TF_AdminEdit::fillRoles()
{
    fillCxComboCode(comRole, m_dm.ADOConn(), QStringLiteral("jxc_role"), QStringLiteral("r_name"),
                    QStringLiteral("r_sn"), QStringLiteral("id"), QString());
}

// Hands over the texts as typed, untrimmed, and the code of the chosen role instead of its label.
// Trimming and checking are left to adminLogic, so both dialogs follow the same rules.
OperatorEntry TF_AdminEdit::entry() const
{
    return {tname->text(), getCxComboCode(comRole, comRole->currentIndex()), tpwd->text(), tpwd2->text()};
}

// saveValue decides whether this adds or changes an operator. A refusal leaves the dialog open
// with the entries intact for correction; accept() is reached only after a save, and an exception
// from saveValue skips it too.
void TF_AdminEdit::btnOKClick()
{
    if (const QString refusal = saveValue(entry()); !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    accept();
}

void TF_AdminEdit::btnCancelClick()
{
    reject();
}

TF_Admin_Add::TF_Admin_Add(TF_DataModule &dm, QWidget *parent)
    : TF_AdminEdit(dm, QStringLiteral("F_Admin_Add"), QStringLiteral("增加操作员"), parent)
{
}

// TF_Admin keeps one dialog object and shows it again, so the entries of the previous use must be
// cleared here.
void TF_Admin_Add::FormActivate()
{
    tname->clear();
    tpwd->clear();
    tpwd2->clear();
    fillRoles();
    // Preselects the first role; with no roles at all the index is -1, meaning nothing is
    // selected.
    comRole->setCurrentIndex(comRole->count() > 0 ? 0 : -1);
    tname->setFocus();
}

QString TF_Admin_Add::saveValue(const OperatorEntry &entry)
{
    return addOperator(m_dm.ADOConn(), entry);
}

TF_Admin_Modi::TF_Admin_Modi(TF_DataModule &dm, QWidget *parent)
    : TF_AdminEdit(dm, QStringLiteral("F_Admin_Modi"), QStringLiteral("修改操作员"), parent)
{
}

// Needs setOperatorId first, since m_id selects the row to load. The password boxes stay blank
// because only a hashed value is stored; left blank, they make modifyOperator keep the old
// password.
void TF_Admin_Modi::FormActivate()
{
    tpwd->clear();
    tpwd2->clear();
    fillRoles();
    // Reads the name and role from the table by id, not from the grid, so the dialog starts from
    // the stored values. If the row is gone, the name is blank and no role is selected.
    const ResultSet rs =
        m_dm.ADOConn().query(QStringLiteral("select a_name, r_sn from jxc_admin where id=?"), {m_id});
    tname->setText(rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("a_name")));
    comRole->setCurrentIndex(rs.isEmpty() ? -1 : findCxComboCode(comRole, rs.text(0, QStringLiteral("r_sn"))));
    tname->setFocus();
}

QString TF_Admin_Modi::saveValue(const OperatorEntry &entry)
{
    // The logged-in name goes along because modifyOperator refuses to rename that operator.
    return modifyOperator(m_dm.ADOConn(), m_id, entry, loginState().czyName);
}

// ---------------------------------------------------------------------------
// Operator window

TF_Admin::TF_Admin(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Admin"));
    setWindowTitle(QStringLiteral("操作员设置"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(14, 14, 14, 12);
    lay->setSpacing(10);

    // The build order matters: buildGrid creates cxGrid1 before it is added to the layout, and
    // connectSignals comes last because it uses the widgets and actions made by all three build
    // steps.
    lay->addLayout(buildSearchRow());
    buildGrid();
    lay->addWidget(cxGrid1, 1);
    lay->addLayout(buildButtons());
    resize(620, 440);

    connectSignals();
}

// The search row: the key and 查询(F2).
QHBoxLayout *TF_Admin::buildSearchRow()
{
    auto *search = new QHBoxLayout;
    search->setSpacing(8);
    search->addWidget(new QLabel(QStringLiteral("请输入操作员的相关信息进行查询：")));
    tkey = named(new QLineEdit, "tkey");
    refuseSpecialChars(tkey);
    search->addWidget(tkey, 1);
    btnSearch = named(new QPushButton(QStringLiteral("查询(F2)")), "btnSearch");
    // Push buttons in a dialog are auto-default in Qt, so Enter could press one of them. Switched
    // off here and for the lower buttons, Enter in tkey is left to returnPressed, which searches.
    btnSearch->setAutoDefault(false);
    search->addWidget(btnSearch);
    return search;
}

// The operator list with its pop-up menu.
void TF_Admin::buildGrid()
{
    cxGrid1 = named(new ListGrid, "cxGrid1");
    Q_Admin.setObjectName(QStringLiteral("Q_Admin"));
    cxGrid1->setModel(&Q_Admin);
    cxGrid1->setColumn(QStringLiteral("a_sn"), QStringLiteral("编号"), 110);
    cxGrid1->setColumn(QStringLiteral("a_name"), QStringLiteral("用户名称"), 200);
    cxGrid1->setColumn(QStringLiteral("r_name"), QStringLiteral("所属角色"), 260);
    cxGrid1->setVisibleColumns({QStringLiteral("a_sn"), QStringLiteral("a_name"), QStringLiteral("r_name")});
    cxGrid1->setFooterCount(QStringLiteral("a_sn"), QStringLiteral("数量："));
    // id is not among the visible columns, yet it identifies the rows: the change, copy and locate
    // steps read it through currentValue or search by it.
    cxGrid1->setKeyField(QStringLiteral("id"));
    PopupMenu1 = new QMenu(this);
    N_Add = PopupMenu1->addAction(QStringLiteral("增加(&V)"));
    N_Modi = PopupMenu1->addAction(QStringLiteral("修改(&W)"));
    N_Del = PopupMenu1->addAction(QStringLiteral("删除(&X)"));
    PopupMenu1->addSeparator();
    N_Copy = PopupMenu1->addAction(QStringLiteral("复制操作员(&Y)"));
    N_Paste = PopupMenu1->addAction(QStringLiteral("粘贴操作员(&Z)"));
    // Nothing has been copied yet; N_CopyClick enables the item.
    N_Paste->setEnabled(false);
    cxGrid1->setContextMenu(PopupMenu1);
}

QHBoxLayout *TF_Admin::buildButtons()
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnAdd = named(new QPushButton(QStringLiteral("增加")), "btnAdd");
    btnModi = named(new QPushButton(QStringLiteral("修改")), "btnModi");
    btnDel = named(new QPushButton(QStringLiteral("删除")), "btnDel");
    btnExit = named(new QPushButton(QStringLiteral("退出")), "btnExit");
    for (QPushButton *b : {btnAdd, btnModi, btnDel, btnExit}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(88);
        buttons->addWidget(b);
    }
    return buttons;
}

void TF_Admin::connectSignals()
{
    connectGuarded(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connectGuarded(tkey, &QLineEdit::returnPressed, this, [this] { btnSearchClick(); });
    onKey(this, Qt::Key_F2, [this] { btnSearchClick(); });
    connectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connectGuarded(btnModi, &QPushButton::clicked, this, [this] { btnModiClick(); });
    connectGuarded(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
    connectGuarded(N_Add, &QAction::triggered, this, [this] { btnAddClick(); });
    connectGuarded(N_Modi, &QAction::triggered, this, [this] { btnModiClick(); });
    connectGuarded(N_Del, &QAction::triggered, this, [this] { btnDelClick(); });
    connectGuarded(N_Copy, &QAction::triggered, this, [this] { N_CopyClick(); });
    connectGuarded(N_Paste, &QAction::triggered, this, [this] { N_PasteClick(); });
    connectGuarded(cxGrid1, &ListGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
}

TF_Admin::~TF_Admin() = default;

// Reloads the list and withdraws the paste command. Because runDialog calls this too, opening the
// add or change dialog after a copy means the operator must be copied again before pasting.
void TF_Admin::FormActivate()
{
    N_Paste->setEnabled(false);
    m_dm.openQuery(Q_Admin, operatorListSql());
}

// Guards the commands that act on the current row: a filled list may still have no current row, so
// both conditions are needed before currentValue is read.
bool TF_Admin::hasRows() const
{
    return cxGrid1->rowCount() > 0 && cxGrid1->currentRow() >= 0;
}

// exec() blocks until the dialog closes. The list is then reloaded whatever the result, so a
// cancelled dialog also causes a reload.
void TF_Admin::runDialog(QDialog *dialog)
{
    dialog->exec();
    FormActivate();
}

void TF_Admin::btnSearchClick()
{
    // Matches the key against name and number; the role shown in the third column is not searched.
    cxGrid1->setFilter(safeSqlText(tkey->text().trimmed()), {QStringLiteral("a_name"), QStringLiteral("a_sn")});
}

void TF_Admin::btnAddClick()
{
    // Created once and reused. The window is the parent, so Qt deletes the dialog together with
    // it.
    if (!m_add)
        m_add = new TF_Admin_Add(m_dm, this);
    runDialog(m_add);
}

void TF_Admin::btnModiClick()
{
    if (!hasRows())
        return;
    // Refuses before the dialog opens; modifyOperator repeats the test on the stored name, which
    // may differ from the listed one.
    if (isAdminName(cxGrid1->currentValue(QStringLiteral("a_name")).toString())) {
        msg::info(this, QStringLiteral("系统管理员不能修改！"));
        return;
    }
    if (!m_modi)
        m_modi = new TF_Admin_Modi(m_dm, this);
    // Taken before the dialog runs, because the reload in runDialog can move the current row. The
    // same value finds the row again afterwards.
    const QVariant id = cxGrid1->currentValue(QStringLiteral("id"));
    // Must come before runDialog, since the dialog loads its fields by this id when it activates.
    m_modi->setOperatorId(id.toLongLong());
    runDialog(m_modi);
    // Saved or cancelled, the cursor stays on the operator, so that a following
    // command (删除) targets the same one.
    cxGrid1->locate(QStringLiteral("id"), id);
}

void TF_Admin::btnDelClick()
{
    if (!hasRows())
        return;
    Database &db = m_dm.ADOConn();
    const QString czyName = loginState().czyName;
    // Checks before asking, so the user is not asked to confirm a deletion that would be refused.
    // deleteOperator checks again, as the data may change while the question is open.
    if (const QString refusal =
            operatorDeleteRefusal(db, cxGrid1->currentValue(QStringLiteral("a_name")).toString(), czyName);
        !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    if (msg::ask(this, QStringLiteral("您确定要删除当前操作员吗！")) != MsgBox::Yes)
        return;
    if (const QString refusal = deleteOperator(db, cxGrid1->currentValue(QStringLiteral("a_sn")).toString(), czyName);
        !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    // Only the query is reopened; FormActivate would also disable N_Paste and so drop a pending
    // copy.
    Q_Admin.reopen();
}

void TF_Admin::btnExitClick()
{
    reject();
}

void TF_Admin::N_CopyClick()
{
    if (!hasRows())
        return;
    // Takes a snapshot, so later changes to the source operator do not alter what is pasted. If
    // copyOperator throws, neither m_copy nor the paste command changes.
    m_copy = copyOperator(m_dm.ADOConn(), cxGrid1->currentValue(QStringLiteral("id")).toLongLong());
    N_Paste->setEnabled(true);
}

void TF_Admin::N_PasteClick()
{
    // The slot is public and can be called without the menu, so the enabled state is tested here
    // as well; it stands for m_copy being filled.
    if (!N_Paste->isEnabled())
        return;
    // m_copy is kept after a paste, so the same operator can be pasted repeatedly, each time with
    // a newly drawn number.
    if (const QString refusal = pasteOperator(m_dm.ADOConn(), m_copy); !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    Q_Admin.reopen();
}

} // namespace jxc
