/*
 * Runs one list window for several code tables; a row of settings per table picks the captions,
 * the buttons and whether names are typed in a dialog or in an inline panel. openCodeTable() parks
 * the opener in a shared slot, and FormActivate() copies it before loading the list. A name is
 * checked before it is written; after a write the list is read again and the entry focused. The
 * opener's combo box is refilled from the table and set to the focused name, at moments that
 * depend on the table's settings.
 */
#include "masterdata/codeTable.h"

#include "core/widgets/comboFill.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/editRules.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/msgBox.h"
#include "core/widgets/windowRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

namespace {

// What the members' windows differ in beyond their table.
struct CodeTableUi {
    const char *objectName;
    const char *caption;
    const char *tabCaption; // the one tab of the lists with an inline panel, else empty
    const char *snCaption;
    const char *nameCaption;
    const char *defaultCaption; // column of the default flag, else empty
    const char *addCaption;     // empty: no add button
    bool modify;
    bool remove;
    // Through usesPanel() this also decides whether the window has a 确定 button and what a double
    // click does.
    const char *dialogName; // the name dialog's object name; empty: the inline panel
    const char *dialogCaption;
    const char *nameLabel;
    bool keepLastName;   // the add dialog keeps the text of its last use
    bool refillOnAdd;    // the add dialog refills the opener's box itself
    bool refillOnDelete; // a deletion refills the opener's box
};

// The kind's number is the index, so the rows must stand in the order of the CodeTableKind values,
// and a new kind needs its row at the matching position.
const CodeTableUi &ui(CodeTableKind kind)
{
    static const CodeTableUi uis[] = {
        {"F_Color", "颜色管理", "", "编号", "颜色名称", "", "增加", false, true, "F_Color_Add", "颜色", "颜色名称：",
         false, true, true},
        {"F_Dwgl", "单位管理", "", "编号", "单位名称", "", "增加", false, true, "F_Dwgl_Add", "增加单位", "单位名称：",
         false, false, true},
        {"F_HJxx", "货架信息", "", "货架编号", "货架名称", "", "增加", false, true, "F_Hjxx_Add", "增加货架信息",
         "货架名称：", true, false, true},
        {"F_Dept", "部门管理", "", "部门编号", "部门名称", "", "增加", true, true, "F_Dept_Sele", "部门信息",
         "部门名称：", true, false, false},
        {"F_Zone", "基本资料设置", "所属地区设置", "编号", "所属地区", "默认选择", "添加", true, true, "", "",
         "所属地区：", false, false, false},
        {"F_Ghsgl_Type", "基本资料设置", "供货商类型设置", "编号", "供货商类型", "默认选择", "添加", true, true, "",
         "", "供货商类型：", false, false, false},
        {"F_Khgl_Type", "客户类型", "", "类型编号", "类型名称", "", "", true, false, "F_Khgl_Type_Sele", "客户类型修改",
         "类型名称：", false, false, false},
    };
    return uis[int(kind)];
}

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// One slot for the whole program, so it describes one opening at a time.
CodeTableCaller &callerSlot()
{
    static CodeTableCaller caller;
    return caller;
}

} // namespace

void openCodeTable(QWidget *from, const QString &windowClass, const QString &callerForm, QComboBox *combo,
                   const QString &curKhSn)
{
    // The destructor empties the slot on every way out, an exception included. The list therefore
    // has to take its copy while openProgramWindow() is still running.
    struct Restore {
        ~Restore() { callerSlot() = {}; }
    } restore;
    callerSlot() = {callerForm, combo, curKhSn};
    openProgramWindow(from, windowClass);
}

// Returns the shared slot itself, whose content is gone once openCodeTable() ends; keep a copy,
// not the reference.
const CodeTableCaller &pendingCodeTableCaller()
{
    return callerSlot();
}

// ---------------------------------------------------------------------------
// Name dialog

TF_CodeName::TF_CodeName(const QString &caption, const QString &label, int maxLength, QWidget *parent)
    : TF_Form(parent)
{
    setWindowTitle(caption);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(18, 18, 18, 14);
    lay->setSpacing(16);
    auto *row = new QHBoxLayout;
    lblName = named(new QLabel(label), "lblName");
    edtName = named(new QLineEdit, "edtName");
    edtName->setMaxLength(maxLength);
    edtName->setMinimumWidth(220);
    row->addWidget(lblName);
    row->addWidget(edtName, 1);
    lay->addLayout(row);
    btnSave = named(new QPushButton(QStringLiteral("保存(F5)")), "btnSave");
    btnExit = named(new QPushButton(QStringLiteral("退出(Esc)")), "btnExit");
    lay->addLayout(dialogButtonRow({btnSave, btnExit}));
    // The width is at least 360 and the height is the layout's own: a hint of 300 x 110 becomes
    // 360 x 110. It is computed last because the hint depends on the finished layout.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));

    connectGuarded(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    onKey(this, QKeySequence(Qt::Key_F5), [this] { btnSaveClick(); });
}

void TF_CodeName::FormActivate()
{
    // With the whole text selected, typing replaces a name that was filled in or kept from the
    // last use.
    edtName->setFocus();
    edtName->selectAll();
}

void TF_CodeName::btnSaveClick()
{
    // An unset `save` counts as a refusal; calling an empty std::function would throw.
    if (save && save(edtName->text()))
        accept();
    else
        edtName->setFocus();
}

// ---------------------------------------------------------------------------
// List

TF_CodeTable::TF_CodeTable(CodeTableKind kind, TF_DataModule &dm, QWidget *parent)
    : TF_Form(parent), m_def(codeTableDef(kind)), m_dm(dm)
{
    // The local name hides the function ui(), so the call has to be qualified.
    const CodeTableUi &ui = jxc::ui(kind);
    setObjectName(u(ui.objectName));
    setWindowTitle(u(ui.caption));
    Q_List.setObjectName(QStringLiteral("Q_List"));

    QVBoxLayout *lay = buildBody();
    lay->addLayout(buildToolbar());
    buildGrid();
    lay->addWidget(grid, 1);
    if (usesPanel())
        lay->addWidget(buildEditPanel());
    resize(usesPanel() ? 520 : 420, 380);

    // Comes last because it connects the grid and buttons made above and passes over those that
    // are still null.
    connectSignals();
}

// Returns the layout the toolbar, grid and panel go into: the window's own, or that of the single
// tab page when the table has a tab caption.
QVBoxLayout *TF_CodeTable::buildBody()
{
    const CodeTableUi &ui = jxc::ui(m_def.kind);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 12);
    QWidget *body = this;
    if (*ui.tabCaption) {
        auto *tabs = named(new QTabWidget, "tabs");
        body = new QWidget;
        tabs->addTab(body, u(ui.tabCaption));
        outer->addWidget(tabs);
    }
    // A widget holds only one layout, so without a tab the outer one is reused instead of making a
    // second.
    auto *lay = body == this ? outer : new QVBoxLayout(body);
    lay->setSpacing(8);
    return lay;
}

// A button the table does not offer stays null, which connectSignals() and setButtons() test for.
QHBoxLayout *TF_CodeTable::buildToolbar()
{
    const CodeTableUi &ui = jxc::ui(m_def.kind);
    auto *bar = new QHBoxLayout;
    if (*ui.addCaption)
        bar->addWidget(btnAdd = button(ui.addCaption, "btnAdd", 72));
    if (ui.modify)
        bar->addWidget(btnModi = button(QStringLiteral("修改"), "btnModi", 72));
    if (ui.remove)
        bar->addWidget(btnDel = button(QStringLiteral("删除"), "btnDel", 72));
    // Lists with an inline panel have no 确定 here; they hand their choice back on 退出.
    if (!usesPanel())
        bar->addWidget(btnOK = button(QStringLiteral("确定"), "btnOK", 72));
    bar->addWidget(btnExit = button(QStringLiteral("退出"), "btnExit", 72));
    bar->addStretch(1);
    return bar;
}

void TF_CodeTable::buildGrid()
{
    const CodeTableUi &ui = jxc::ui(m_def.kind);
    grid = named(new ListGrid, "grid");
    grid->setModel(&Q_List);
    // The id is not a visible column, but changes and deletions address the entry by it, through
    // focusedId().
    grid->setKeyField(QStringLiteral("id"));
    QStringList fields{m_def.snField, m_def.nameField};
    grid->setColumn(m_def.snField, u(ui.snCaption), 100);
    grid->setColumn(m_def.nameField, u(ui.nameCaption), 200);
    if (*ui.defaultCaption) {
        fields << m_def.defaultField;
        grid->setColumn(m_def.defaultField, u(ui.defaultCaption), 80);
        // A nonzero flag shows as 是; zero and null both give an empty cell.
        grid->setFormatter(m_def.defaultField,
                           [](const QVariant &v) { return v.toInt() ? QStringLiteral("是") : QString(); });
    }
    grid->setVisibleColumns(fields);
    grid->setFooterCount(m_def.snField, QStringLiteral("记录数："));
    grid->view()->horizontalHeader()->setStretchLastSection(true);
}

QFrame *TF_CodeTable::buildEditPanel()
{
    const CodeTableUi &ui = jxc::ui(m_def.kind);
    pnlEdit = named(new QFrame, "pnlEdit");
    pnlEdit->setFrameShape(QFrame::StyledPanel);
    auto *pl = new QHBoxLayout(pnlEdit);
    pl->addWidget(new QLabel(u(ui.nameLabel)));
    edtName = named(new QLineEdit, "edtName");
    edtName->setMaxLength(m_def.nameMaxLength);
    // Only supplier types restrict the characters while typing; for regions the check on 确定 is the
    // one made here.
    if (m_def.kind == CodeTableKind::GhsType)
        refuseSpecialChars(edtName);
    pl->addWidget(edtName, 1);
    chkDefault = named(new QCheckBox(QStringLiteral("默认选择")), "chkDefault");
    pl->addWidget(chkDefault);
    pl->addWidget(btnPanelOK = button(QStringLiteral("确定"), "btnPanelOK", 72));
    pl->addWidget(btnPanelExit = button(QStringLiteral("退出"), "btnPanelExit", 72));
    pnlEdit->hide();
    connectGuarded(btnPanelOK, &QPushButton::clicked, this, [this] { btnPanelOKClick(); });
    connectGuarded(btnPanelExit, &QPushButton::clicked, this, [this] { btnPanelExitClick(); });
    return pnlEdit;
}

void TF_CodeTable::connectSignals()
{
    if (btnAdd)
        connectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    if (btnModi)
        connectGuarded(btnModi, &QPushButton::clicked, this, [this] { btnModiClick(); });
    if (btnDel)
        connectGuarded(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    if (btnOK)
        connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
    // A double click edits the entry in lists with a panel and chooses it in the others.
    connectGuarded(grid, &ListGrid::rowDoubleClicked, this, [this] {
        if (usesPanel())
            btnModiClick();
        else
            btnOKClick();
    });
}

TF_CodeTable::~TF_CodeTable() = default;

bool TF_CodeTable::usesPanel() const
{
    return !*ui(m_def.kind).dialogName;
}

void TF_CodeTable::FormActivate()
{
    // The copy is taken at activation because the slot is emptied when openCodeTable() returns.
    m_caller = pendingCodeTableCaller();
    // Drops an entry left unfinished when the window was last closed.
    if (usesPanel())
        hidePanel();
    openList();
}

void TF_CodeTable::hideEvent(QHideEvent *event)
{
    TF_Form::hideEvent(event);
    // The customer types stay open for the customer windows; the others close with the list.
    if (m_def.kind != CodeTableKind::KhType)
        Q_List.close();
}

// Serves both the activation and the refresh after a write. Customer types also take the reopen
// path on a later activation, since hideEvent() leaves their list open.
void TF_CodeTable::openList()
{
    if (Q_List.isOpen()) {
        Q_List.reopen();
    } else {
        Q_List.setQuerySql(codeListSql(m_def));
        Q_List.open(m_dm.ADOConn());
    }
    // The buttons depend on the row count, so they are set after loading.
    setButtons();
}

void TF_CodeTable::setButtons()
{
    const bool rows = Q_List.rowCount() > 0;
    // isHidden() reports the panel's own state, even while the window around it is not yet on
    // screen; isVisible() would not.
    const bool editing = pnlEdit && !pnlEdit->isHidden();
    if (btnAdd)
        btnAdd->setEnabled(!editing);
    if (btnModi)
        btnModi->setEnabled(rows && !editing);
    if (btnDel)
        btnDel->setEnabled(rows);
}

void TF_CodeTable::locateSn(const QString &sn)
{
    grid->locate(m_def.snField, sn);
}

QString TF_CodeTable::focusedName() const
{
    const int row = grid->currentRow();
    return row < 0 ? QString() : Q_List.text(row, m_def.nameField);
}

// Gives 0 when no row is focused.
qint64 TF_CodeTable::focusedId() const
{
    const int row = grid->currentRow();
    return row < 0 ? 0 : Q_List.value(row, QStringLiteral("id")).toLongLong();
}

void TF_CodeTable::refillCaller()
{
    QComboBox *box = m_caller.combo;
    // The pointer turns null by itself if the opener's box is destroyed meanwhile. An opener whose
    // tag the table does not list is left alone.
    if (!box || !m_def.callerTags.contains(m_caller.callerForm))
        return;
    // Customer types need a further consent, which depends on the opener and the customer being
    // changed.
    if (m_def.kind == CodeTableKind::KhType
        && !khTypeRefillsCaller(m_dm.ADOConn(), m_caller.callerForm, m_caller.curKhSn))
        return;
    setComboItems(box, codeCallerComboItems(m_dm.ADOConn(), m_def.kind));
    // A name that is not among the items gives index -1, which leaves the box with nothing
    // selected.
    box->setCurrentIndex(box->findText(focusedName()));
}

// ---------------------------------------------------------------------------
// Buttons

TF_CodeName *TF_CodeTable::dialog()
{
    // Created on first use and then kept, which is what lets keepLastName find the earlier text.
    // The window is its parent and deletes it.
    if (!m_dialog) {
        const CodeTableUi &ui = jxc::ui(m_def.kind);
        // Departments use a limit of 16 characters here instead of the one in their table
        // definition.
        m_dialog = new TF_CodeName(u(ui.dialogCaption), u(ui.nameLabel),
                                   m_def.kind == CodeTableKind::Dept ? 16 : m_def.nameMaxLength, this);
        m_dialog->setObjectName(u(ui.dialogName));
        m_dialog->save = [this](const QString &entry) { return saveFromDialog(entry); };
    }
    return m_dialog;
}

bool TF_CodeTable::saveFromDialog(const QString &entry)
{
    // A refusal returns false, so the dialog stays open with the typed name.
    if (const QString refusal = codeNameRefusal(m_def, entry); !refusal.isEmpty()) {
        msg::info(m_dialog, refusal);
        return false;
    }
    Database &db = m_dm.ADOConn();
    QString sn;
    // Customer types are tested before the mode, since they are renamed by number rather than by
    // id, and their settings give them no add button.
    if (m_def.kind == CodeTableKind::KhType) {
        sn = Q_List.text(grid->currentRow(), m_def.snField);
        renameKhType(db, sn, entry);
    } else if (m_openMode == QLatin1String("modi")) {
        // The number is read before the list is loaded again, so the same entry can be found
        // afterwards.
        sn = Q_List.text(grid->currentRow(), m_def.snField);
        modifyCodeEntry(db, m_def, focusedId(), entry);
    } else {
        sn = addCodeEntry(db, m_def, entry);
    }
    openList();
    locateSn(sn);
    // m_openMode still holds the mode, as it is cleared only after exec() returns. locateSn() has
    // to run first, because refillCaller() selects the focused entry's name.
    if (m_openMode == QLatin1String("add") && ui(m_def.kind).refillOnAdd)
        refillCaller();
    return true;
}

void TF_CodeTable::btnAddClick()
{
    if (usesPanel()) {
        showPanel(QStringLiteral("add"));
        return;
    }
    TF_CodeName *d = dialog();
    if (!ui(m_def.kind).keepLastName)
        d->edtName->clear();
    // Must be set before exec(): saveFromDialog() runs inside it and reads the mode to choose
    // between adding and changing.
    m_openMode = QStringLiteral("add");
    d->exec();
    m_openMode.clear();
}

void TF_CodeTable::btnModiClick()
{
    // A double click arrives here without passing the button, so its disabled state alone does not
    // guarantee a focused row.
    if (grid->currentRow() < 0)
        return;
    if (usesPanel()) {
        showPanel(QStringLiteral("modi"));
        return;
    }
    TF_CodeName *d = dialog();
    d->edtName->setText(focusedName());
    m_openMode = QStringLiteral("modi");
    d->exec();
    m_openMode.clear();
}

void TF_CodeTable::btnDelClick()
{
    const int row = grid->currentRow();
    // A table without a delete question takes no deletions.
    if (row < 0 || m_def.deleteQuestion.isEmpty())
        return;
    Database &db = m_dm.ADOConn();
    // Checked before asking, so the operator is not asked to confirm a deletion that would be
    // refused.
    const QString refusal =
        codeDeleteRefusal(db, m_def, Q_List.text(row, m_def.snField), Q_List.text(row, m_def.nameField));
    if (!refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    if (msg::ask(this, m_def.deleteQuestion, m_def.deleteTitle) == MsgBox::No)
        return;
    deleteCodeEntry(db, m_def, focusedId());
    openList();
    // The box would otherwise go on offering the deleted entry. It is then set to whichever entry
    // the list focuses after loading.
    if (ui(m_def.kind).refillOnDelete)
        refillCaller();
}

void TF_CodeTable::btnOKClick()
{
    // Has to precede accept(): that hides the window, and hideEvent() then closes the list the
    // focused name is read from, except for customer types.
    refillCaller();
    accept();
}

void TF_CodeTable::btnExitClick()
{
    // The lists with an inline panel return their choice on 退出; the others leave the opener alone.
    if (usesPanel())
        refillCaller();
    reject();
}

// The change mode reads the focused row, so the caller must have made sure there is one, as
// btnModiClick() does.
void TF_CodeTable::showPanel(const QString &mode)
{
    m_openMode = mode;
    if (mode == QLatin1String("add")) {
        edtName->clear();
        chkDefault->setChecked(false);
    } else {
        const int row = grid->currentRow();
        edtName->setText(focusedName());
        chkDefault->setChecked(Q_List.value(row, m_def.defaultField).toInt() != 0);
    }
    pnlEdit->show();
    // Follows show(), because setButtons() looks at whether the panel is hidden.
    setButtons();
    edtName->setFocus();
}

// Only for lists with an inline panel; in the others pnlEdit is null.
void TF_CodeTable::hidePanel()
{
    m_openMode.clear();
    pnlEdit->hide();
    setButtons();
}

void TF_CodeTable::btnPanelOKClick()
{
    // A refused name leaves the panel open with its text, ready for correction.
    if (const QString refusal = codeNameRefusal(m_def, edtName->text()); !refusal.isEmpty()) {
        msg::info(this, refusal);
        edtName->setFocus();
        return;
    }
    QString sn;
    if (m_openMode == QLatin1String("add")) {
        // The panel passes the default flag along with the name, which the name dialog does not
        // do.
        sn = addCodeEntry(m_dm.ADOConn(), m_def, edtName->text(), chkDefault->isChecked());
    } else if (m_openMode == QLatin1String("modi") && grid->currentRow() >= 0) {
        sn = Q_List.text(grid->currentRow(), m_def.snField);
        modifyCodeEntry(m_dm.ADOConn(), m_def, focusedId(), edtName->text(), chkDefault->isChecked());
    }
    openList();
    locateSn(sn);
    // Comes last, since it clears the mode that the branches above depend on and enables the
    // buttons again for the reloaded list.
    hidePanel();
}

// Gives up the entry without writing; the list window stays open.
void TF_CodeTable::btnPanelExitClick()
{
    hidePanel();
}

} // namespace jxc
