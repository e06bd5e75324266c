/*
 * Builds the windows that list, search, add and modify customers or suppliers, with one set of
 * classes switched by PartyKind and its PartyTraits. The list window owns the query model; its
 * slots take the focused party's number from the grid, go through a dialog or a partyLogic call,
 * then reopen the query so that the grid shows what is stored. Dialogs are created on first use
 * and kept, so their FormActivate has to load or clear the fields before each new use. Input stays
 * raw in the dialogs; trimming for the save, checking and writing happen in partyLogic.
 */
#include "masterdata/party.h"

#include "masterdata/codeTable.h"
#include "masterdata/khbj.h"

#include "core/Comm.h"
#include "core/widgets/comboFill.h"
#include "core/dataModule.h"
#include "core/widgets/displayFormats.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/editRules.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/msgBox.h"
#include "core/report/report.h"
#include "core/report/reportBuilder.h"
#include "core/report/reportPreview.h"
#include "core/widgets/windowRegistry.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

namespace {

QLineEdit *lineEdit(const char *name, int maxLength)
{
    // QLineEdit applies the maximum length to setText as well as to typing, so a value loaded from
    // a record is held to the same limit.
    auto *e = named(new QLineEdit, name);
    e->setMaxLength(maxLength);
    return e;
}

// Keeps a plain-text field within `limit` characters as it is typed.
void limitText(QPlainTextEdit *edit, int limit)
{
    // setPlainText raises textChanged again from inside this handler; the size test ends that
    // recursion once the cut text fits. With a limit of 200, a paste that makes 230 characters is
    // cut on the first pass, and the nested pass finds nothing to do. Passing `edit` as the
    // context ends the connection together with the widget.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit] {
        const QString text = edit->toPlainText();
        if (text.size() > limit) {
            edit->setPlainText(cutText(text, limit));
            // setPlainText puts the cursor back at the start, so without this the next typed
            // character would land in front of the text.
            edit->moveCursor(QTextCursor::End);
        }
    });
}

const QString kTick = QStringLiteral("√");

// The 确定(F5) and 取消(Esc) row under a dialog's fields, with F5 as 确定.
template <class Dialog>
void addConfirmButtons(Dialog *dialog, QVBoxLayout *lay)
{
    // A template, because the two dialog classes have btnOK, btnCancel and their slots under the
    // same names but without a common base that declares them. The buttons must be assigned before
    // they are connected. F5 calls the same slot as the button, so both ways confirm alike.
    dialog->btnOK = button(QStringLiteral("确定(F5)"), "btnOK");
    dialog->btnCancel = button(QStringLiteral("取消(Esc)"), "btnCancel");
    lay->addLayout(dialogButtonRow({dialog->btnOK, dialog->btnCancel}));
    connectGuarded(dialog->btnOK, &QPushButton::clicked, dialog, [dialog] { dialog->btnOKClick(); });
    connectGuarded(dialog->btnCancel, &QPushButton::clicked, dialog, [dialog] { dialog->btnCancelClick(); });
    onKey(dialog, QKeySequence(Qt::Key_F5), [dialog] { dialog->btnOKClick(); });
}

} // namespace

// ---------------------------------------------------------------------------
// Add and modify dialogs

TF_PartyEdit::TF_PartyEdit(PartyKind kind, Mode mode, TF_DataModule &dm, QWidget *parent)
    : TF_Form(parent), m_kind(kind), m_mode(mode), m_dm(dm)
{
    // Builds the fixed part of the dialog. createFields has to run before layoutFields, which
    // places widgets through the member pointers that are null until then. The type and zone boxes
    // stay empty here and are filled in FormActivate.
    const bool customer = kind == PartyKind::Customer;
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(14, 12, 14, 14);
    lay->setSpacing(10);

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(8);
    createFields(customer);
    layoutFields(form, customer);
    lay->addLayout(form);

    addConfirmButtons(this, lay);
    // The height of 0 gives way to the layout's minimum, so the dialog becomes as tall as its rows
    // need.
    resize(560, 0);

    connectGuarded(btnType, &QPushButton::clicked, this, [this] { btnTypeClick(); });
    connectGuarded(btnZone, &QPushButton::clicked, this, [this] { btnZoneClick(); });
}

// Creates the widgets without giving them a parent here. They become children of the dialog when
// the grid that holds them is added to the dialog's main layout, which then also settles their
// ownership.
void TF_PartyEdit::createFields(bool customer)
{
    const PartyTraits &t = partyTraits(m_kind);
    edtName = lineEdit("edtName", 64);
    edtLxr = lineEdit("edtLxr", 16);
    edtTele = lineEdit("edtTele", 32);
    edtAddress = lineEdit("edtAddress", 64);
    comType = named(new QComboBox, "comType");
    comZone = named(new QComboBox, "comZone");
    btnType = button(QStringLiteral("..."), "btnType");
    btnZone = button(QStringLiteral("..."), "btnZone");
    for (QPushButton *b : {btnType, btnZone})
        b->setFixedWidth(32);
    edtQcje = named(new QLineEdit, "edtQcje");
    // The amount is for display: the box is disabled and fields() leaves it out, so saving the
    // dialog cannot change it. The hint under it tells the user where the opening amount is
    // entered.
    edtQcje->setEnabled(false);
    edtQcje->setAlignment(Qt::AlignRight);
    chkDefault = named(new QCheckBox(customer ? QStringLiteral("默认客户") : QStringLiteral("默认供货商")), "chkDefault");
    chkForbid = named(new QCheckBox(QStringLiteral("禁用")), "chkForbid");
    memNote = named(new QPlainTextEdit, "memNote");
    memNote->setFixedHeight(72);
    // Limits the note while it is typed. storedFields cuts it again at noteLimit, a separate value
    // in the traits, so the two limits may differ for a kind.
    limitText(memNote, t.noteEntryLimit);
}

void TF_PartyEdit::layoutFields(QGridLayout *form, bool customer)
{
    const PartyTraits &t = partyTraits(m_kind);
    auto label = [](const QString &text) {
        auto *l = new QLabel(text);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto withButton = [](QComboBox *box, QPushButton *b) {
        auto *row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(box, 1);
        row->addWidget(b);
        return row;
    };
    // The grid has four columns, caption and field twice over. Name, address, hint and note span
    // columns 1 to 3; the other rows hold two pairs. Columns 1 and 3 get the same stretch below,
    // so both field columns share added width.
    form->addWidget(label(t.word + QStringLiteral("名称：")), 0, 0);
    form->addWidget(edtName, 0, 1, 1, 3);
    form->addWidget(label(QStringLiteral("联系人：")), 1, 0);
    form->addWidget(edtLxr, 1, 1);
    form->addWidget(label(QStringLiteral("联系电话：")), 1, 2);
    form->addWidget(edtTele, 1, 3);
    form->addWidget(label(t.word + QStringLiteral("类型：")), 2, 0);
    form->addLayout(withButton(comType, btnType), 2, 1);
    form->addWidget(label(QStringLiteral("所属地区：")), 2, 2);
    form->addLayout(withButton(comZone, btnZone), 2, 3);
    form->addWidget(label(QStringLiteral("联系地址：")), 3, 0);
    form->addWidget(edtAddress, 3, 1, 1, 3);
    form->addWidget(label(customer ? QStringLiteral("期初应收：") : QStringLiteral("期初应付：")), 4, 0);
    form->addWidget(edtQcje, 4, 1);
    auto *checks = new QHBoxLayout;
    checks->addWidget(chkDefault);
    checks->addWidget(chkForbid);
    checks->addStretch(1);
    form->addLayout(checks, 4, 2, 1, 2);
    auto *hint = named(new QLabel(customer ? QStringLiteral("(期初应收:新增此客户时,此客户目前欠我方的货款金额,在往来帐款\n"
                                                            "中的应收款功能输入期初金额.)")
                                           : QStringLiteral("(期初应付:新增此供应商时,我方目前欠此供应商的货款金额.\n"
                                                            "在往来帐款的应付款功能中输入期初金额.)")),
                       "lblQcjeHint");
    hint->setStyleSheet(QStringLiteral("color: #1f4e99;"));
    form->addWidget(hint, 5, 1, 1, 3);
    form->addWidget(label(QStringLiteral("备注：")), 6, 0, Qt::AlignRight | Qt::AlignTop);
    form->addWidget(memNote, 6, 1, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
}

// Customer types are loaded with their kt_sn as a code for each entry, because fields() must hand
// that code to the save. Supplier types are stored by name alone, so a plain fill is enough for
// them.
void TF_PartyEdit::fillTypes()
{
    if (m_kind == PartyKind::Customer)
        fillCxComboCode(comType, m_dm.ADOConn(), QStringLiteral("jxc_khtype"), QStringLiteral("kt_name"),
                        QStringLiteral("kt_sn"), QStringLiteral("id"), QString());
    else
        fillCombo(comType, m_dm.ADOConn(), QStringLiteral("jxc_ghstype"), QStringLiteral("gt_name"),
                  QStringLiteral("id"), true, QString());
}

void TF_PartyEdit::fillZones()
{
    fillCombo(comZone, m_dm.ADOConn(), QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("id"), true,
              QString());
}

// findText gives -1 for a text that is not in the list, and the box then has no choice at all. For
// a customer type this leads to an empty typeSn, which partySaveRefusal rejects. MatchFixedString
// compares the whole text without regard to case.
void TF_PartyEdit::selectText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
}

void TF_PartyEdit::FormActivate()
{
    // The boxes are filled before anything is selected, as selection looks the text up among their
    // entries. Filling them at every activation also brings in types and zones changed elsewhere
    // since the last showing.
    fillTypes();
    fillZones();
    // One modify dialog serves many parties. The type box may still be disabled from showing the
    // built-in customer, so it is enabled again before the next party is loaded.
    comType->setEnabled(true);
    if (m_mode == Mode::Add) {
        // On an empty list setCurrentIndex(0) leaves the index at -1, so a new customer cannot be
        // saved until a customer type exists.
        comType->setCurrentIndex(0);
        comZone->setCurrentIndex(0);
        for (QLineEdit *e : {edtName, edtLxr, edtTele, edtAddress})
            e->clear();
        memNote->clear();
        edtQcje->setText(QStringLiteral("0"));
        chkDefault->setChecked(false);
        chkForbid->setChecked(false);
    } else {
        // A party that can no longer be read shows as blank fields, and confirming the dialog in
        // that state is refused because the name is empty.
        PartyRecord r;
        if (!readParty(m_dm.ADOConn(), m_kind, m_sn, &r))
            r = PartyRecord();
        edtName->setText(r.name);
        edtLxr->setText(r.lxr);
        edtTele->setText(r.tele);
        edtAddress->setText(r.address);
        memNote->setPlainText(r.note);
        selectText(comType, r.typeName);
        // The built-in customer keeps its price level by number (its stored type
        // name may be empty); its type cannot be changed here.
        if (m_kind == PartyKind::Customer && m_sn == kBuiltinPartySn && comType->currentIndex() < 0)
            for (int i = 0; i < comType->count(); ++i)
                if (getCxComboCode(comType, i) == r.typeSn)
                    comType->setCurrentIndex(i);
        selectText(comZone, r.zoneName);
        // Comes from the traits' amountField, the same column that the list shows as the amount
        // owed.
        edtQcje->setText(r.amount.toString());
        chkDefault->setChecked(r.isDefault);
        chkForbid->setChecked(r.forbid);
        // The box is locked for the built-in customer because modifyParty looks up that customer's
        // type in the database and puts it in place of the one chosen here.
        if (m_kind == PartyKind::Customer && m_sn == kBuiltinPartySn)
            comType->setEnabled(false);
    }
    edtName->setFocus();
}

PartyFields TF_PartyEdit::fields() const
{
    // Collects the text untrimmed, so callers must not compare it directly with stored values;
    // partySaveRefusal and storedFields bring it to the stored form.
    PartyFields f;
    f.name = edtName->text();
    f.lxr = edtLxr->text();
    f.tele = edtTele->text();
    f.address = edtAddress->text();
    f.note = memNote->toPlainText();
    f.isDefault = chkDefault->isChecked();
    f.forbid = chkForbid->isChecked();
    // Without a choice both typeName and typeSn stay unset. That is accepted for a supplier and
    // refused for a customer.
    if (comType->currentIndex() >= 0) {
        f.typeName = comType->currentText();
        if (m_kind == PartyKind::Customer)
            f.typeSn = getCxComboCode(comType, comType->currentIndex());
    }
    f.zoneName = comZone->currentText();
    return f;
}

void TF_PartyEdit::btnOKClick()
{
    // The fields are read once, so what is checked is exactly what is saved.
    const PartyFields f = fields();
    if (const QString refusal = partySaveRefusal(m_dm.ADOConn(), m_kind, f, m_mode == Mode::Add);
        !refusal.isEmpty()) {
        // A refusal keeps the dialog open with its input. Focus goes to the name when adding or
        // when the name is empty. When modifying with a name present, the one refusal left is the
        // missing customer type, since the duplicate check runs for new parties only, so focus
        // goes to the type box.
        msg::info(this, refusal);
        (f.name.trimmed().isEmpty() || m_mode == Mode::Add ? static_cast<QWidget *>(edtName) : comType)->setFocus();
        return;
    }
    // The new number is kept for the list window, which reads it through addedSn() to focus the
    // new row. accept() comes after the save, so a save that throws does not end the dialog as
    // accepted.
    if (m_mode == Mode::Add)
        m_addedSn = addParty(m_dm.ADOConn(), m_kind, f, loginState().czyName);
    else
        modifyParty(m_dm.ADOConn(), m_kind, m_sn, f);
    accept();
}

void TF_PartyEdit::btnCancelClick()
{
    reject();
}

void TF_PartyEdit::openCodeList(const QString &windowClass, QComboBox *box)
{
    // The choice is remembered before the code list opens, because that list may refill or change
    // the box.
    const QString chosen = box->currentText();
    const bool wasChosen = box->currentIndex() >= 0;
    // The list knows its opener by tag; it refills `box` and selects the entry
    // chosen there. Without such a choice the box keeps what it showed.
    const QString tag = QString::fromLatin1(m_kind == PartyKind::Customer ? "khgl" : "ghsgl")
        + QString::fromLatin1(m_mode == Mode::Add ? "_add" : "_modi");
    // The party's number is passed on only from a customer's modify dialog; in the other cases the
    // code list gets an empty one.
    openCodeTable(this, windowClass, tag, box, m_kind == PartyKind::Customer && m_mode == Mode::Modify ? m_sn : QString());
    // Tells a new choice from none by comparing texts. If the box showed A and now shows B, B was
    // picked and stays. If it still shows A, or nothing, the box is refilled so that entries added
    // or renamed in the list appear, and A is selected again if it still exists. An A that was
    // renamed meanwhile leaves the box without a choice.
    if (box->currentIndex() < 0 || box->currentText() == chosen) {
        if (box == comType)
            fillTypes();
        else
            fillZones();
        if (wasChosen)
            selectText(box, chosen);
    }
}

void TF_PartyEdit::btnTypeClick()
{
    openCodeList(m_kind == PartyKind::Customer ? QStringLiteral("TF_Khgl_Type") : QStringLiteral("TF_Ghsgl_Type"),
                 comType);
}

void TF_PartyEdit::btnZoneClick()
{
    openCodeList(QStringLiteral("TF_Zone"), comZone);
}

// ---------------------------------------------------------------------------
// Search dialog

TF_PartySearch::TF_PartySearch(PartyKind kind, QWidget *parent) : TF_Form(parent)
{
    // The same order of name, contact, telephone and address runs through the captions, the loop
    // below, m_values and the column list in partySearchWhere. A field added or moved in one of
    // them must be changed in all.
    const PartyTraits &t = partyTraits(kind);
    setWindowTitle(t.word + QStringLiteral("查找"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(14, 12, 14, 14);
    lay->setSpacing(10);
    auto *form = new QGridLayout;
    form->setVerticalSpacing(8);
    edtName = lineEdit("edtName", 64);
    edtLxr = lineEdit("edtLxr", 16);
    edtTele = lineEdit("edtTele", 32);
    edtAddress = lineEdit("edtAddress", 64);
    const QStringList captions{t.word + QStringLiteral("名称："), QStringLiteral("联系人："),
                               QStringLiteral("联系电话："), QStringLiteral("联系地址：")};
    int row = 0;
    for (QLineEdit *e : {edtName, edtLxr, edtTele, edtAddress}) {
        // The loop counter serves both as the grid row and as the index of the caption, so
        // captions needs an entry for every edit in the loop.
        auto *l = new QLabel(captions.at(row));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->addWidget(l, row, 0);
        form->addWidget(e, row, 1);
        ++row;
    }
    form->setColumnStretch(1, 1);
    lay->addLayout(form);
    addConfirmButtons(this, lay);
    resize(380, 0);
}

void TF_PartySearch::FormActivate()
{
    // The dialog object is reused, so the values of the previous search are cleared rather than
    // offered again.
    for (QLineEdit *e : {edtName, edtLxr, edtTele, edtAddress})
        e->clear();
    edtName->setFocus();
}

void TF_PartySearch::btnOKClick()
{
    // The values change only on confirming. After a cancel the old ones remain, which does no harm
    // because the list window reads them only when the dialog was accepted.
    m_values = {edtName->text().trimmed(), edtLxr->text().trimmed(), edtTele->text().trimmed(),
                edtAddress->text().trimmed()};
    accept();
}

void TF_PartySearch::btnCancelClick()
{
    reject();
}

// ---------------------------------------------------------------------------
// List window

TF_PartyList::TF_PartyList(PartyKind kind, TF_DataModule &dm, QWidget *parent)
    : TF_Form(parent), m_kind(kind), m_dm(dm)
{
    // The order of the steps matters: the grid must exist before it is laid out and before
    // buildMenu attaches the context menu, and connectSignals needs all buttons and menu items. No
    // data is read here; the query is opened in FormActivate.
    const PartyTraits &t = partyTraits(kind);
    const bool customer = kind == PartyKind::Customer;
    setWindowTitle(t.word + QStringLiteral("信息"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 10, 12, 12);
    lay->setSpacing(8);

    lay->addLayout(buildToolbar(customer));
    lay->addLayout(buildFilterRow(customer));
    buildGrid(customer);
    lay->addWidget(grid, 1);
    buildMenu();
    resize(980, 540);
    connectSignals();
}

QHBoxLayout *TF_PartyList::buildToolbar(bool customer)
{
    auto *bar = new QHBoxLayout;
    btnAdd = button(QStringLiteral("增加"), "btnAdd");
    btnModi = button(QStringLiteral("修改"), "btnModi");
    btnDel = button(QStringLiteral("删除"), "btnDel");
    btnExit = button(QStringLiteral("退出"), "btnExit");
    btnPrint = button(QStringLiteral("打印"), "btnPrint");
    btnFind = button(QStringLiteral("查找"), "btnFind");
    btnExport = button(QStringLiteral("导出"), "btnExport");
    btnImport = button(QStringLiteral("导入"), "btnImport");
    QList<QPushButton *> buttons{btnAdd, btnModi, btnDel, btnExit, btnPrint, btnFind, btnExport};
    // For suppliers btnPrice stays null, so code that uses it has to test the pointer first, as
    // setButtons and connectSignals do.
    if (customer) {
        btnPrice = button(QStringLiteral("报价"), "btnPrice");
        buttons << btnPrice;
    }
    // Appended after the optional price button so that import is the last button for both kinds.
    buttons << btnImport;
    for (QPushButton *b : buttons) {
        b->setMinimumWidth(64);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    return bar;
}

QHBoxLayout *TF_PartyList::buildFilterRow(bool customer)
{
    const PartyTraits &t = partyTraits(m_kind);
    auto *keyRow = new QHBoxLayout;
    lblKey = named(new QLabel(QStringLiteral("请输入%1的相关信息进行查询：").arg(t.word)), "lblKey");
    edtKey = lineEdit("edtKey", 64);
    refuseSpecialChars(edtKey);
    btnSearch = button(QStringLiteral("查询(F2)"), "btnSearch");
    lblNote = named(new QLabel(customer ? QStringLiteral("(被“禁用”的客户，做销售操作时将不再显示)")
                                        : QStringLiteral("(被“禁用”的供货商，做采购操作时将不再显示)")),
                    "lblNote");
    lblNote->setStyleSheet(QStringLiteral("color: #c0392b;"));
    keyRow->addWidget(lblKey);
    keyRow->addWidget(edtKey, 1);
    keyRow->addWidget(btnSearch);
    keyRow->addWidget(lblNote);
    return keyRow;
}

void TF_PartyList::buildGrid(bool customer)
{
    const PartyTraits &t = partyTraits(m_kind);
    grid = named(new ListGrid, "grid");
    grid->setModel(&m_query);
    grid->setKeyField(QStringLiteral("id"));
    // The names must be among the columns selected by partyListColumns. Further columns of the
    // query, such as the party number, are not shown but remain readable from the model, which
    // currentSn relies on.
    grid->setVisibleColumns({t.field("name"), t.field("lxr"), t.field("tele"), t.typeNameField,
                             QStringLiteral("z_name"), t.amountField, t.field("address"), t.field("default"),
                             t.field("forbid"), t.field("note")});
    grid->setColumn(t.field("name"), t.word + QStringLiteral("名称"), 150);
    grid->setColumn(t.field("lxr"), QStringLiteral("联系人"), 70);
    grid->setColumn(t.field("tele"), QStringLiteral("联系电话"), 110);
    grid->setColumn(t.typeNameField, t.word + QStringLiteral("类型"), 90);
    grid->setColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 80);
    grid->setColumn(t.amountField, customer ? QStringLiteral("我方应收金额") : QStringLiteral("我方应付金额"), 100);
    grid->setColumn(t.field("address"), QStringLiteral("联系地址"), 150);
    grid->setColumn(t.field("default"), customer ? QStringLiteral("默认客户") : QStringLiteral("默认供货商"), 76);
    grid->setColumn(t.field("forbid"), QStringLiteral("禁用"), 44);
    grid->setColumn(t.field("note"), QStringLiteral("备注"), 120);
    // Shows a tick for a nonzero flag and nothing for 0. A null value also converts to 0 and so
    // shows as empty.
    const auto tick = [](const QVariant &v) { return v.toInt() != 0 ? kTick : QString(); };
    grid->setFormatter(t.field("default"), tick);
    grid->setFormatter(t.field("forbid"), tick);
    grid->setFooterCount(t.field("name"), customer ? QStringLiteral("合计：") : QStringLiteral("合计：  "));
    grid->view()->horizontalHeader()->setStretchLastSection(true);
}

void TF_PartyList::buildMenu()
{
    popupMenu = new QMenu(this);
    miAdd = popupMenu->addAction(QStringLiteral("增加(&T)"));
    miModi = popupMenu->addAction(QStringLiteral("修改(&U)"));
    miDel = popupMenu->addAction(QStringLiteral("删除(&V)"));
    miForbid = popupMenu->addAction(QStringLiteral("禁用(&W)"));
    // Qt switches a checkable item before it emits triggered, so miForbidClick finds the new
    // state, not the old one, in isChecked().
    miForbid->setCheckable(true);
    miFind = popupMenu->addAction(QStringLiteral("查找(&X)"));
    miAll = popupMenu->addAction(QStringLiteral("全部(&Y)"));
    miPrint = popupMenu->addAction(QStringLiteral("打印(&Z)"));
    grid->setContextMenu(popupMenu);
}

void TF_PartyList::connectSignals()
{
    // Buttons, menu items, keys and double click lead to the same slots. A slot can therefore run
    // while its button is disabled, for example by a double click, and checks for itself that
    // there is a row to work on.
    connectGuarded(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connectGuarded(edtKey, &QLineEdit::returnPressed, this, [this] { btnSearchClick(); });
    connectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connectGuarded(btnModi, &QPushButton::clicked, this, [this] { btnModiClick(); });
    connectGuarded(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
    connectGuarded(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connectGuarded(btnFind, &QPushButton::clicked, this, [this] { btnFindClick(); });
    connectGuarded(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connectGuarded(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    if (btnPrice)
        connectGuarded(btnPrice, &QPushButton::clicked, this, [this] { btnPriceClick(); });
    connectGuarded(grid, &ListGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
    connectGuarded(miAdd, &QAction::triggered, this, [this] { btnAddClick(); });
    connectGuarded(miModi, &QAction::triggered, this, [this] { btnModiClick(); });
    connectGuarded(miDel, &QAction::triggered, this, [this] { btnDelClick(); });
    connectGuarded(miForbid, &QAction::triggered, this, [this] { miForbidClick(); });
    connectGuarded(miFind, &QAction::triggered, this, [this] { btnFindClick(); });
    connectGuarded(miAll, &QAction::triggered, this, [this] { miAllClick(); });
    connectGuarded(miPrint, &QAction::triggered, this, [this] { btnPrintClick(); });
    // Opening the menu shows the focused party's forbidden flag.
    connect(grid, &ListGrid::contextMenuRequested, this, [this](int row) {
        miForbid->setChecked(row >= 0 && m_query.value(row, partyTraits(m_kind).field("forbid")).toInt() != 0);
    });
    onKey(this, QKeySequence(Qt::Key_F2), [this] { btnSearchClick(); });
}

void TF_PartyList::FormActivate()
{
    // For suppliers preparePartyList refreshes the amount column that the list shows, so it has to
    // run before the query is opened. openList without a condition also drops a search left from
    // the last showing.
    setColumnJeFormat(grid, partyTraits(m_kind).amountField);
    preparePartyList(m_dm.ADOConn(), m_kind);
    openList();
}

void TF_PartyList::hideEvent(QHideEvent *event)
{
    // The result is released while the window is hidden; FormActivate opens it again with current
    // data.
    m_query.close();
    TF_Form::hideEvent(event);
}

void TF_PartyList::openList(const QString &where, const Params &params)
{
    // The SQL text is kept in the model and serves as a record of what is listed: btnSearchClick
    // compares it with the unconditional statement to see whether a search is in force.
    m_query.setQuerySql(partyListSql(m_kind, where), params);
    m_query.open(m_dm.ADOConn());
    setButtons();
}

void TF_PartyList::setButtons()
{
    // Enables what needs a row to act on. Add, find, import and the menu's show-all item stay
    // usable on an empty list, as they are the ways out of it.
    const bool rows = m_query.rowCount() > 0;
    for (QPushButton *b : {btnModi, btnDel, btnPrint, btnExport, btnPrice})
        if (b)
            b->setEnabled(rows);
    for (QAction *a : {miModi, miDel, miForbid, miPrint})
        a->setEnabled(rows);
}

QString TF_PartyList::currentSn() const
{
    // An empty result means that no row is focused. Slots that change a party test for it and
    // return before touching the database.
    const int row = grid->currentRow();
    return row < 0 ? QString() : m_query.text(row, partyTraits(m_kind).field("sn"));
}

void TF_PartyList::btnSearchClick()
{
    const QString key = safeSqlText(edtKey->text().trimmed());
    // The key works as a filter on the rows already loaded. If the search dialog has narrowed the
    // query, its SQL contains a WHERE part and differs from the plain statement, so the full list
    // is loaded first and the key applies to all parties.
    if (m_query.sql() != partyListSql(m_kind))
        openList();
    grid->setFilter(key, partyKeyFields(m_kind));
}

void TF_PartyList::miAllClick()
{
    // With the key emptied, btnSearchClick removes both restrictions: it reloads the full list if
    // a search was in force and sets an empty filter.
    edtKey->clear();
    btnSearchClick();
}

void TF_PartyList::btnAddClick()
{
    // The dialog comes from a virtual method of the derived class, which the base constructor
    // could not call, so it is created here on first use and reused afterwards.
    if (!m_add)
        m_add = createAddDialog();
    const bool added = m_add->exec() == QDialog::Accepted;
    // Reopened also without a new row: a customer type renamed from the dialog shows here.
    m_query.reopen();
    setButtons();
    // Must follow the reopening, since the new row is not in the model before that. The row is
    // found by the number that addParty assigned.
    if (added)
        grid->locate(partyTraits(m_kind).field("sn"), m_add->addedSn());
}

void TF_PartyList::btnModiClick()
{
    const QString sn = currentSn();
    if (sn.isEmpty())
        return;
    if (!m_modi)
        m_modi = createModifyDialog();
    // The number has to be set before exec(), because the dialog reads the party with it when it
    // is activated.
    m_modi->setPartySn(sn);
    m_modi->exec();
    // Reopened also after 取消: a customer type renamed from the dialog shows here.
    m_query.reopen();
    setButtons();
}

void TF_PartyList::btnDelClick()
{
    const QString sn = currentSn();
    if (sn.isEmpty())
        return;
    Database &db = m_dm.ADOConn();
    // Checked before the question, so the user is not asked about a deletion that is not allowed.
    // deleteParty repeats the check in its transaction, as the party may have come into use while
    // the question was open.
    if (const QString refusal = partyDeleteRefusal(db, m_kind, sn); !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    if (msg::ask(this, partyDeleteQuestion(m_kind)) != MsgBox::Yes)
        return;
    deleteParty(db, m_kind, sn);
    m_query.reopen();
    setButtons();
}

void TF_PartyList::btnExitClick()
{
    reject();
}

void TF_PartyList::miForbidClick()
{
    const QString sn = currentSn();
    if (sn.isEmpty())
        return;
    // Writes the state the item has after the click. A party with flag 1 opens the menu with the
    // item checked; the click unchecks it, and 0 is stored. The row itself stays in the list, so
    // the buttons need no update.
    setPartyForbid(m_dm.ADOConn(), m_kind, sn, miForbid->isChecked());
    m_query.reopen();
}

Report TF_PartyList::listReport() const
{
    const PartyTraits &t = partyTraits(m_kind);
    ListReportBuilder b;
    b.setTitle(t.word + QStringLiteral("信息"));
    b.addHeaderLine(QStringLiteral("打印日期：") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // Prints five of the grid's ten columns, leaving out type, zone, amount and the two flags. The
    // field names must exist in the result passed below.
    b.addColumn({t.word + QStringLiteral("名称"), t.field("name"), 40});
    b.addColumn({QStringLiteral("联系人"), t.field("lxr"), 20});
    b.addColumn({QStringLiteral("联系电话"), t.field("tele"), 28});
    b.addColumn({QStringLiteral("联系地址"), t.field("address"), 50});
    b.addColumn({QStringLiteral("备注"), t.field("note"), 50});
    b.setPageFooter(kPageNumberFooter);
    Report r;
    r.setTemplate(b.build());
    // Takes the rows from the grid instead of running the query again, so the printout follows
    // what the window shows.
    r.setDataset(b.dataset(), grid->visibleResult());
    return r;
}

void TF_PartyList::btnPrintClick()
{
    if (m_query.rowCount() == 0)
        return;
    previewReport(listReport(), this);
}

void TF_PartyList::btnFindClick()
{
    if (!m_search)
        m_search = createSearchDialog();
    if (m_search->exec() != QDialog::Accepted)
        return;
    Params params;
    // The condition and params belong together: each ? in the text takes the next value in params.
    // With all four fields blank the condition is empty, and the search turns into showing
    // everything.
    const QString where = partySearchWhere(m_kind, m_search->values(), &params);
    if (where.isEmpty()) {
        miAllClick();
        return;
    }
    // A key filter left in place would narrow the search result further and hide parties that
    // match.
    grid->clearFilter();
    openList(where, params);
}

void TF_PartyList::btnExportClick()
{
    if (m_query.rowCount() == 0)
        return;
    grid->exportWithDialog();
}

void TF_PartyList::btnPriceClick()
{
    if (m_query.rowCount() == 0)
        return;
    const PartyTraits &t = partyTraits(m_kind);
    openCustomerPrices(this, currentSn(), grid->currentValue(t.field("name")).toString());
}

void TF_PartyList::btnImportClick()
{
    // The import window is opened by its registered name for the kind. The query is reopened
    // afterwards so that imported parties show, and the buttons are set again because an empty
    // list may have gained its first rows.
    openProgramWindow(this, m_kind == PartyKind::Customer ? QStringLiteral("TF_Khgl_Import")
                                                          : QStringLiteral("TF_Ghsgl_Import"));
    m_query.reopen();
    setButtons();
}

} // namespace jxc
