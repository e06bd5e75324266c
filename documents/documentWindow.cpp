// The document window's frame and its entry tab. The pending and query tabs,
// printing and the list reports are in documentWindowLists.cpp.
#include "documents/documentWindow.h"

#include "core/Comm.h"
#include "core/widgets/comboFill.h"
#include "core/appTimer.h"
#include "core/ledgers.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/displayFormats.h"
#include "core/widgets/editRules.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/msgBox.h"
#include "core/report/report.h"
#include "core/report/reportPreview.h"
#include "core/report/reportRender.h"
#include "core/widgets/windowRegistry.h"
#include "documents/approvalDialog.h"
#include "documents/docWidgets.h"
#include "documents/goodsPicker.h"
#include "documents/lineDialog.h"
#include "documents/partyPanel.h"
#include "masterdata/codeTable.h"
#include "masterdata/ghsgl.h"
#include "masterdata/khgl.h"
#include "masterdata/spxxglAdd.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

using namespace docui;

namespace {

// The text serves as label and marker at once: fillDepartments passes it as the extra item of the
// box, and comDeptChange recognises the choice by comparing the item text with it. Both must keep
// using this one constant.
const QString kAddDepartmentItem = QStringLiteral("添加新部门...");

// The handle by which the barcode panel is dragged over the entry tab.
class DragHandle : public QLabel {
public:
    // The handle keeps a plain pointer to the panel it moves and does not own it. It sits in that
    // panel's own layout, so the two live and die together.
    explicit DragHandle(QWidget *panel) : QLabel(QStringLiteral("⠿")), m_panel(panel)
    {
        setCursor(Qt::SizeAllCursor);
        setToolTip(QStringLiteral("拖动条码输入面板"));
    }

protected:
    // The grab point is kept in the handle's own coordinates, which is what mouseMoveEvent
    // measures against.
    void mousePressEvent(QMouseEvent *e) override { m_grab = e->position().toPoint(); }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (!(e->buttons() & Qt::LeftButton))
            return;
        // placeBarcodePanel reads this property and stops putting the panel back into its corner
        // once it is set, so a later resize of the grid does not undo the drag.
        m_panel->setProperty("jxcMoved", true);
        // The handle travels with the panel, so the offset from the grab point is the distance
        // still to go. Grabbed at x 5 with the pointer now at x 12 of the handle, the panel moves
        // 7 to the right, and the next event is measured from the moved handle.
        QPoint to = m_panel->pos() + e->position().toPoint() - m_grab;
        const QWidget *area = m_panel->parentWidget();
        // The panel stays wholly inside its parent: with an area 1000 wide and a panel 260 wide, x
        // runs from 0 to 740. The inner qMax keeps the upper bound at 0 when the area is smaller
        // than the panel, because qBound needs a maximum not below its minimum.
        to.setX(qBound(0, to.x(), qMax(0, area->width() - m_panel->width())));
        to.setY(qBound(0, to.y(), qMax(0, area->height() - m_panel->height())));
        m_panel->move(to);
    }

private:
    QWidget *m_panel;
    QPoint m_grab;
};

QToolButton *toolButton(const QString &text, const char *name)
{
    auto *b = named(new QToolButton, name);
    b->setText(text);
    b->setAutoRaise(false);
    return b;
}

} // namespace

// The constructor builds and wires the widgets; FormActivate fills them with data. The three tabs
// must be built before the party panels, since the picker takes tabEntry as its parent, and before
// the connect calls, which use the widgets the builders made.
DocumentWindow::DocumentWindow(const DocWindowConfig &config, TF_DataModule &dm, QWidget *parent)
    : TF_Form(parent), m_config(config), m_info(docKind(config.kind)), m_dm(dm)
{
    // The object name is the class name with its prefix shortened: TF_Abc becomes F_Abc.
    setObjectName(QString(m_info.className).replace(QLatin1String("TF_"), QLatin1String("F_")));
    setWindowTitle(m_info.caption);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    cxPage = named(new QTabWidget, "cxPage");
    tabEntry = buildEntryTab();
    tabPending = buildPendingTab();
    tabQuery = buildQueryTab();
    cxPage->addTab(tabEntry, config.entryTab);
    cxPage->addTab(tabPending, config.pendingTab);
    cxPage->addTab(tabQuery, config.queryTab);
    lay->addWidget(cxPage);

    // Departments are chosen in the combo box comDept, so for them, and for documents without a
    // party, both panels stay null and the handlers have to test for that. The picker belongs to
    // the entry tab and is hidden with it, while the chooser belongs to the window. Both work on
    // the one model Q_Party.
    if (m_info.hasParty() && m_info.party != PartyType::Department) {
        pnlParty = new PartyPanel(PartyPanel::Role::Picker, m_info, &Q_Party, config.partyPickerAdds, tabEntry);
        pnlChooser = new PartyPanel(PartyPanel::Role::Chooser, m_info, &Q_Party, false, this);
    }
    resize(1040, 680);
    connectEntry();
    connectPending();
    connectQuery();
    // Connected after the tabs are added, because adding the first tab to a QTabWidget already
    // emits currentChanged, and cxPageChange must not run on a half-built window.
    connectGuarded(cxPage, &QTabWidget::currentChanged, this, [this](int index) {
        // Without the member's approval right the pending tab is never shown, by any path.
        if (index == PendingPage && !m_canApprove) {
            // Going back emits currentChanged again with the entry page, so the nested call runs
            // cxPageChange and this one simply returns.
            cxPage->setCurrentIndex(EntryPage);
            return;
        }
        cxPageChange();
    });
}

// The grids outlive the queries they show (children go after members): their
// last signals must not reach this window's handlers.
DocumentWindow::~DocumentWindow()
{
    for (ListGrid *grid : findChildren<ListGrid *>())
        QObject::disconnect(grid, nullptr, this, nullptr);
}

// The picker is made at its first use and then kept. It is given the line dialog, so asking for
// the picker creates that dialog too if it does not exist yet.
GoodsPicker *DocumentWindow::picker()
{
    if (!m_picker)
        m_picker = createPicker(lineDialog());
    return m_picker;
}

// A null from createGiftPicker is not remembered: the next call asks again, and btnZpAddClick
// stops when it gets null.
GoodsPicker *DocumentWindow::giftPicker()
{
    if (!m_giftPicker)
        m_giftPicker = createGiftPicker();
    return m_giftPicker;
}

LineDialog *DocumentWindow::lineDialog()
{
    if (!m_line)
        m_line = createLineDialog();
    return m_line;
}

LineDialog *DocumentWindow::createLineDialog()
{
    return new LineDialog(m_config, m_dm, this);
}

GoodsPicker *DocumentWindow::createPicker(LineDialog *lineDialog)
{
    return new GoodsPicker(m_config, m_dm, lineDialog, this);
}

// Builds the tab from the member's configuration. A widget whose feature is switched off is not
// created, and a null pointer is how connectEntry, FormActivate and the handlers know that the
// member lacks it. A new optional widget needs the same test wherever it is used.
QWidget *DocumentWindow::buildEntryTab()
{
    auto *tab = new QWidget;
    auto *lay = pageLayout(tab);

    auto *head = new QHBoxLayout;
    lblTitle = named(new QLabel(m_config.entryTitle), "lblTitle");
    QFont f = lblTitle->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    lblTitle->setFont(f);
    lblTitle->setStyleSheet(QStringLiteral("color: #1f4e99;"));
    head->addWidget(lblTitle);
    head->addStretch(1);
    head->addWidget(new QLabel(QStringLiteral("单号：")));
    jsn = named(new QLabel, "jsn");
    QFont nf = jsn->font();
    nf.setBold(true);
    jsn->setFont(nf);
    jsn->setTextInteractionFlags(Qt::TextSelectableByMouse);
    head->addWidget(jsn);
    lay->addLayout(head);

    auto *fields = new QHBoxLayout;
    fields->setSpacing(6);
    // A document has one of three party inputs: a department box, a text field with a selection
    // button, or none. btnOKClick takes the party text from whichever exists.
    if (m_info.party == PartyType::Department) {
        fields->addWidget(new QLabel(m_config.departmentCaption));
        comDept = named(new QComboBox, "comDept");
        comDept->setMinimumWidth(180);
        fields->addWidget(comDept);
        fields->addSpacing(16);
    } else if (m_info.hasParty()) {
        fields->addWidget(new QLabel(m_info.partyWord + QStringLiteral("：")));
        tParty = named(new QLineEdit, "tParty");
        tParty->setMaxLength(64);
        tParty->setMinimumWidth(220);
        refuseSpecialChars(tParty);
        fields->addWidget(tParty, 2);
        btnSeleParty = toolButton(QStringLiteral("..."), "btnSeleParty");
        btnSeleParty->setToolTip(QStringLiteral("选择%1").arg(m_info.partyWord));
        fields->addWidget(btnSeleParty);
        fields->addSpacing(16);
    }
    fields->addWidget(new QLabel(m_config.dateCaption));
    dateCg = named(new QDateEdit, "dateCg");
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    fields->addWidget(dateCg);
    // Either the operator chooses the settlement in a box, or a fixed text may stand in its place.
    // Without the box btnOKClick passes 1 as the settlement.
    if (m_info.features.settlement) {
        fields->addSpacing(16);
        fields->addWidget(new QLabel(QStringLiteral("结算方式：")));
        comJsfs = named(new QComboBox, "comJsfs");
        comJsfs->setMinimumWidth(140);
        fields->addWidget(comJsfs);
    } else if (!m_config.settlementText.isEmpty()) {
        fields->addSpacing(16);
        lblJsfs = named(new QLabel(m_config.settlementText), "lblJsfs");
        fields->addWidget(lblJsfs);
    }
    fields->addStretch(1);
    lay->addLayout(fields);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(6);
    btnAddOld = button(m_config.addGoodsCaption, "btnAddOld", 110);
    bar->addWidget(btnAddOld);
    if (m_info.features.quickNewGoods) {
        btnAddNew = button(QStringLiteral("新商品添加(F9)"), "btnAddNew", 110);
        bar->addWidget(btnAddNew);
    }
    if (m_info.features.giftLines) {
        btnZpAdd = button(QStringLiteral("添加赠品"), "btnZpAdd", 90);
        bar->addWidget(btnZpAdd);
    }
    if (m_info.features.kitLines) {
        btnKit = button(m_config.kitCaption, "btnKit", 130);
        bar->addWidget(btnKit);
    }
    btnModi = button(QStringLiteral("修改"), "btnModi", 72);
    btnDel = button(QStringLiteral("删除"), "btnDel", 72);
    btnPrin = button(QStringLiteral("打印"), "btnPrin", 84);
    auto *printMenu = new QMenu(btnPrin);
    btnPrin_W = printMenu->addAction(QStringLiteral("打印单据(&W)"));
    btnPrin_X = printMenu->addAction(QStringLiteral("预览单据(&X)"));
    btnPrin->setMenu(printMenu);
    bar->addWidget(btnModi);
    bar->addWidget(btnDel);
    bar->addWidget(btnPrin);
    if (m_info.features.lineImport) {
        btnInOut = button(m_config.importCaption, "btnInOut", 100);
        btnInOut->setToolTip(QStringLiteral("模板中标题为红色的列,要求必须输入！"));
        bar->addWidget(btnInOut);
    }
    bar->addStretch(1);
    lay->addLayout(bar);

    cxGridView = named(new ListGrid, "cxGridView");
    cxGridView->setModel(&Q_Lines);
    cxGridView->setKeyField(QStringLiteral("id"));
    cxGridView->view()->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(cxGridView, 1);

    auto *bottom = new QGridLayout;
    bottom->setHorizontalSpacing(8);
    bottom->setVerticalSpacing(6);
    tyfje = named(new QLineEdit, "tyfje");
    tyfje->setReadOnly(true);
    tyfje->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tyfje->setMaximumWidth(150);
    // Read-only and without a frame, the field looks like a label; updateBottomJe follows the same
    // switch when it formats the figure.
    if (m_config.dueLabel)
        tyfje->setFrame(false);
    tsfje = named(new QLineEdit, "tsfje");
    // The limit for two decimals holds only until FormActivate sets the one for the configured
    // number of amount decimals.
    numberField(tsfje, true, editMaxLength(2));
    tsfje->setMaximumWidth(150);
    tnote = named(new QLineEdit, "tnote");
    tnote->setMaxLength(100);
    refuseSpecialChars(tnote);
    lblDue = caption(m_config.dueCaption);
    lblPaid = caption(m_config.paidCaption);
    bottom->addWidget(lblDue, 0, 0);
    bottom->addWidget(tyfje, 0, 1);
    bottom->addWidget(lblPaid, 0, 2);
    bottom->addWidget(tsfje, 0, 3);
    // Quantity totals take the places of the amounts, which such members hide.
    for (int i = 0; i < m_config.entryTotals.size() && i < 2; ++i) {
        const auto &[text, field] = m_config.entryTotals.at(i);
        auto *total = named(new QLineEdit, ("t" + field.toLatin1()).constData());
        total->setReadOnly(true);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setMaximumWidth(150);
        bottom->addWidget(caption(text), 0, 2 * i);
        bottom->addWidget(total, 0, 2 * i + 1);
        tTotals << total;
    }
    bottom->addWidget(caption(QStringLiteral("备注：")), 0, 4);
    bottom->addWidget(tnote, 0, 5);
    bottom->setColumnStretch(5, 1);
    btnOK = button(QStringLiteral("保存(F5)"), "btnOK", 96);
    btnExit = button(QStringLiteral("退出(Esc)"), "btnExit", 96);
    bottom->addWidget(btnOK, 0, 6);
    bottom->addWidget(btnExit, 0, 7);
    lay->addLayout(bottom);

    if (m_info.features.barcode) {
        // The panel is a child of the tab but not part of its layout, so it floats over the lines.
        // Its size and place must therefore be set in code: adjustSize below, then
        // placeBarcodePanel.
        pnlBarcode = named(new QFrame(tab), "pnlBarcode");
        pnlBarcode->setFrameShape(QFrame::Box);
        pnlBarcode->setAutoFillBackground(true);
        pnlBarcode->setStyleSheet(QStringLiteral("#pnlBarcode { border: 1px solid #6b8fc7; background: #eef3fb; }"));
        auto *bl = new QHBoxLayout(pnlBarcode);
        bl->setContentsMargins(6, 4, 4, 4);
        bl->addWidget(new DragHandle(pnlBarcode));
        bl->addWidget(new QLabel(QStringLiteral("条码：")));
        tSptm = named(new QLineEdit, "tSptm");
        tSptm->setMaxLength(32);
        tSptm->setMinimumWidth(180);
        refuseSpecialChars(tSptm);
        bl->addWidget(tSptm);
        btnPanelClose = toolButton(QStringLiteral("×"), "btnPanelClose");
        btnPanelClose->setAutoRaise(true);
        btnPanelClose->setToolTip(QStringLiteral("关闭条码输入面板"));
        bl->addWidget(btnPanelClose);
        pnlBarcode->adjustSize();
        // eventFilter watches the grid's resizing so that the panel can follow the grid's lower
        // edge.
        cxGridView->installEventFilter(this);
    }

    entryMenu = new QMenu(this);
    miAddGoods = entryMenu->addAction(QStringLiteral("新增商品(&U)"));
    miModiGoods = entryMenu->addAction(QStringLiteral("修改商品(&V)"));
    miDelGoods = entryMenu->addAction(QStringLiteral("删除商品(&W)"));
    if (pnlBarcode)
        miBarcode = entryMenu->addAction(QStringLiteral("隐藏条码输入面板(&Z)"));
    cxGridView->setContextMenu(entryMenu);
    return tab;
}

void DocumentWindow::connectEntry()
{
    connectGuarded(btnAddOld, &QPushButton::clicked, this, [this] { btnAddOldClick(); });
    if (btnAddNew)
        connectGuarded(btnAddNew, &QPushButton::clicked, this, [this] { btnAddNewClick(); });
    if (btnZpAdd)
        connectGuarded(btnZpAdd, &QPushButton::clicked, this, [this] { btnZpAddClick(); });
    if (btnKit) {
        connectGuarded(btnKit, &QPushButton::clicked, this, [this] { btnKitClick(); });
        onKey(this, QKeySequence(Qt::Key_F3), [this] {
            if (!(pnlParty && pnlParty->isVisible() && pnlChooser && pnlChooser->isVisible()))
                btnKitClick();
        });
    }
    if (comDept)
        connectGuarded(comDept, &QComboBox::currentIndexChanged, this, [this] { comDeptChange(); });
    connectGuarded(btnModi, &QPushButton::clicked, this, [this] { btnModiClick(); });
    connectGuarded(cxGridView, &ListGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
    connectGuarded(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connectGuarded(btnPrin_W, &QAction::triggered, this, [this] { btnPrin_WClick(); });
    connectGuarded(btnPrin_X, &QAction::triggered, this, [this] { btnPrin_XClick(); });
    if (btnInOut)
        connectGuarded(btnInOut, &QPushButton::clicked, this, [this] { btnInOutClick(); });
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // QLineEdit emits textEdited for the operator's typing but not for text set by code. The flag
    // thus tells an amount the operator entered from the due that updateBottomJe fills in, and
    // btnOKClick depends on that difference.
    connect(tsfje, &QLineEdit::textEdited, this, [this] { m_paidTyped = true; });
    connect(btnExit, &QPushButton::clicked, this, &DocumentWindow::reject);
    connectGuarded(dateCg, &QDateEdit::dateChanged, this, [this] { dateCgChange(); });
    connectGuarded(miAddGoods, &QAction::triggered, this, [this] { btnAddOldClick(); });
    connectGuarded(miModiGoods, &QAction::triggered, this, [this] { btnModiClick(); });
    connectGuarded(miDelGoods, &QAction::triggered, this, [this] { btnDelClick(); });
    // The menu items are brought up to date just before the menu shows, so changes of the lines or
    // of the barcode panel need not touch them.
    connect(entryMenu, &QMenu::aboutToShow, this, [this] {
        const bool rows = Q_Lines.rowCount() > 0;
        miModiGoods->setEnabled(rows);
        miDelGoods->setEnabled(rows);
        if (miBarcode)
            miBarcode->setText(pnlBarcode->isVisible() ? QStringLiteral("隐藏条码输入面板(&Z)")
                                                       : QStringLiteral("显示条码输入面板(&Z)"));
    });
    if (pnlBarcode) {
        connectGuarded(tSptm, &QLineEdit::returnPressed, this, [this] { tSptmKeyDown(); });
        connect(btnPanelClose, &QToolButton::clicked, pnlBarcode, &QWidget::hide);
        // The panel overlaps its siblings in the tab, so after being shown it is raised above
        // them.
        connect(miBarcode, &QAction::triggered, this, [this] {
            pnlBarcode->setVisible(!pnlBarcode->isVisible());
            if (pnlBarcode->isVisible())
                pnlBarcode->raise();
        });
    }
    // The panel exists under the same condition that made tParty and btnSeleParty in
    // buildEntryTab, so those two need no test of their own here.
    if (pnlParty) {
        connectGuarded(btnSeleParty, &QToolButton::clicked, this, [this] { btnSeleGhsClick(); });
        if (m_config.typingOpensPartyPicker)
            connectGuarded(tParty, &QLineEdit::textEdited, this, [this](const QString &t) { tPartyEdited(t); });
        connectGuarded(pnlParty, &PartyPanel::taken, this, [this] { btnGhsOKClick(); });
        if (pnlParty->btnAdd)
            connectGuarded(pnlParty->btnAdd, &QPushButton::clicked, this, [this] { btnGhsAddClick(); });
        connectGuarded(pnlParty->btnModi, &QPushButton::clicked, this, [this] { btnGhsModiClick(); });
    }

    // F5 confirms what lies on top: first the party panel, then the chooser, and only then does it
    // save, and that on the entry tab alone. The picker is a child of that tab, so isVisible is
    // false for it while another tab is shown.
    onKey(this, QKeySequence(Qt::Key_F5), [this] {
        if (pnlParty && pnlParty->isVisible())
            btnGhsOKClick();
        else if (pnlChooser && pnlChooser->isVisible())
            Q_EMIT pnlChooser->taken();
        else if (cxPage->currentIndex() == EntryPage)
            btnOKClick();
    });
    // The order of the tests decides. An open party panel takes the key for its search field; next
    // a member may have F2 add goods on every tab; then a member may confine the key to the entry
    // tab; otherwise it adds goods or searches, depending on the current tab.
    onKey(this, QKeySequence(Qt::Key_F2), [this] {
        if (pnlParty && pnlParty->isVisible()) {
            pnlParty->tKey->setFocus();
            return;
        }
        if (m_config.f2AddsOnEveryTab) {
            btnAddOldClick();
            return;
        }
        if (m_config.keysOnEntryTabOnly && cxPage->currentIndex() != EntryPage)
            return;
        switch (cxPage->currentIndex()) {
        case EntryPage:
            btnAddOldClick();
            break;
        case PendingPage:
            btnSearch2Click();
            break;
        default:
            btnSearch3Click();
            break;
        }
    });
    onKey(this, QKeySequence(Qt::Key_F8), [this] {
        if (pnlParty && pnlParty->isVisible() && pnlParty->btnAdd)
            btnGhsAddClick();
    });
    // F9 has two meanings. It edits the focused party while the party panel is open, and also with
    // the panel closed in members that have no button for new goods. In the others it adds new
    // goods, on the entry tab only.
    onKey(this, QKeySequence(Qt::Key_F9), [this] {
        if (pnlParty && (pnlParty->isVisible() || !btnAddNew))
            btnGhsModiClick();
        else if (btnAddNew && cxPage->currentIndex() == EntryPage)
            btnAddNewClick();
    });
}

// ---------------------------------------------------------------------------
// Reset

void DocumentWindow::FormActivate()
{
    // Puts the window back to the start of a new document; btnOKClick also calls it after each
    // save. The order matters: the entry key must be known before the lines are read, and
    // applyColumns must have set m_pricesShown before the amount fields are shown or hidden.
    Database &db = m_dm.ADOConn();
    const LoginState &ls = loginState();
    const QDate today = clockNow().date();
    const QDate monthStart(today.year(), today.month(), 1);
    {
        const QSignalBlocker b1(tdate1), b2(tdate2);
        // With queryMonthsBack at 1, 15 March gives a range from 1 February to 15 March; with 0 it
        // starts on 1 March. Counting from the first of the month means addMonths never has to
        // shorten a day that the target month lacks.
        tdate1->setDate(monthStart.addMonths(-m_config.queryMonthsBack));
        tdate2->setDate(today);
    }
    const int je = ls.jeDecimals;
    // A configured number of decimals outside 0 to 6 is replaced by 2.
    setTypingLimit(tsfje, editMaxLength(je >= 0 && je <= 6 ? je : 2));
    setFigureText(tsfje, QStringLiteral("0"));
    m_paidTyped = false;
    {
        // Blocked so that the reset does not run the tab change handler before the approval right
        // and the queries have been renewed.
        const QSignalBlocker block(cxPage);
        cxPage->setCurrentIndex(EntryPage);
    }
    // Read anew at each activation, so a changed right takes effect with the next document. The
    // tab handler in the constructor relies on this flag as well.
    m_canApprove = checkRight(db, ls.roleSn, m_info.rightsGroup, m_info.approveRight);
    // Without the approval right the pending tab can be neither seen nor reached
    // (keys, the wheel over the tab bar, code).
    cxPage->setTabVisible(PendingPage, m_canApprove);
    cxPage->setTabEnabled(PendingPage, m_canApprove);
    btn_UnChk->setEnabled(m_canApprove);
    miUnChk->setEnabled(m_canApprove);

    if (pnlParty)
        pnlParty->hide();
    if (pnlChooser)
        pnlChooser->hide();
    // Hidden until setButtons, called through openGridViewData below, finds lines in the entry, as
    // it may after one has been taken up again.
    btnModi->hide();
    btnDel->hide();
    btnPrin->hide();

    // The party's number and name are set as a pair here. For departments fillDepartments sets
    // m_partySn instead, through comDeptChange.
    if (m_info.party == PartyType::Supplier) {
        m_partySn = getDefaultGhsSn(db);
        tParty->setText(getDefaultGhsName(db));
    } else if (m_info.party == PartyType::Customer) {
        m_partySn = getDefaultKhSn(db);
        tParty->setText(getDefaultKhName(db));
    }
    if (comDept)
        fillDepartments();
    for (QComboBox *box : {comPendingDept, comQueryDept}) {
        if (!box)
            continue;
        const QSignalBlocker block(box);
        fillCxComboCode(box, db, QStringLiteral("jxc_dept"), QStringLiteral("de_name"), QStringLiteral("de_sn"),
                        QStringLiteral("id"), QStringLiteral("所有部门"));
        box->setCurrentIndex(0);
    }
    // Undoes the lock that setButtons puts on the party while an entry has lines. If the entry
    // taken up below has some, setButtons locks it again.
    if (tParty) {
        tParty->setEnabled(true);
        btnSeleParty->setEnabled(true);
    }
    tnote->clear();
    // A refused barcode's text goes with the document it was typed for.
    if (tSptm)
        tSptm->clear();

    applyColumns();
    {
        // With the signal blocked dateCgChange does not run, so m_entryDate, the number and the
        // lines are set by the statements that follow.
        const QSignalBlocker block(dateCg);
        dateCg->setDate(today);
    }
    m_entryDate = today;
    m_number = jxc::provisionalNumber(db, m_config.kind, today);
    jsn->setText(m_number);
    // The lines are stored under this key and not under the number shown, which is only a proposal
    // and changes with the date.
    m_entryKey = m_entry.of(db);
    // An entry its operator left in a copy that ended comes back here.
    takeUpLeftEntry(db, m_config.kind, m_entryKey, ls.czyName);
    openGridViewData();
    updateBottomJe();

    if (comJsfs) {
        fillJsfsCombo(comJsfs, m_info.party == PartyType::Customer ? QStringLiteral("xs") : QStringLiteral("cg"));
        // The parameter is an index into the box. A missing or non-numeric value becomes 0, and
        // one beyond the end selects the last item: with three items, 7 gives index 2.
        comJsfs->setCurrentIndex(qBound(0, ls.para(QStringLiteral("cs_activatets")).toInt(), comJsfs->count() - 1));
    }
    if (pnlParty)
        openParties();
    if (m_canApprove)
        btnSearch2Click();

    // A typed total needs no separate due field, since the operator enters the figure in tsfje.
    lblDue->setVisible(m_pricesShown && !m_info.hDue.isEmpty() && !m_config.typedTotal);
    // isVisibleTo asks whether the label would show if the tab did. isVisible would be false as
    // long as the window itself is not on screen, and would then hide the field as well.
    tyfje->setVisible(lblDue->isVisibleTo(tabEntry));
    lblPaid->setVisible(m_pricesShown && !m_info.hPaid.isEmpty());
    tsfje->setVisible(lblPaid->isVisibleTo(tabEntry));
    btn_Prin3->setEnabled(m_pricesShown);
    if (pnlBarcode) {
        placeBarcodePanel();
        pnlBarcode->show();
        pnlBarcode->raise();
        tSptm->setFocus();
    } else {
        btnAddOld->setFocus();
    }
}

// documentWindowLists.cpp
QString departmentQuantityCaption(const DocWindowConfig &config);
QList<DocColumn> pendingLineColumns(const DocWindowConfig &config);

// Lays out the columns of the entry, pending and query grids from the member's configuration,
// passing the same switches to each grid. It also sets m_pricesShown, which FormActivate uses to
// show the amount fields and btnOKClick to decide whether their figures may be saved.
void DocumentWindow::applyColumns()
{
    Database &db = m_dm.ADOConn();
    const ColumnSwitches sw = columnSwitches(db, m_config);
    m_pricesShown = sw.prices;
    QList<DocColumn> goods{
        {QStringLiteral("g_name"), QStringLiteral("商品名称"), 200, ColumnValue::Text},
        {QStringLiteral("dw_name"), QStringLiteral("单位"), 60, ColumnValue::Text},
        {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 120, ColumnValue::Text},
        {QStringLiteral("color_name"), QStringLiteral("颜色"), 60, ColumnValue::Color},
    };
    // Put in front, so that the goods number leads the line in members that show it.
    if (m_config.entryGoodsNumber)
        goods.prepend({QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90, ColumnValue::Text});
    setGridColumns(cxGridView, goods + lineColumns(m_config), sw);
    cxGridView->setFooterCount(QStringLiteral("g_name"), QStringLiteral("记录数："));

    QList<DocColumn> pending{
        {QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130, ColumnValue::Count},
        {m_info.hDate, m_config.listDateCaption, 90, ColumnValue::Text},
    };
    pending << m_config.headerTotalColumns;
    if (!m_info.hDue.isEmpty())
        pending << DocColumn{m_info.hDue, m_config.listedDue(), 100, ColumnValue::Amount};
    // A typed total is both amounts: nothing is paid or owed.
    if (!m_info.hPaid.isEmpty() && !m_config.typedTotal) {
        pending << DocColumn{m_info.hPaid, m_config.listedPaid(), 100, ColumnValue::Amount};
        pending << DocColumn{QStringLiteral("wfje"), QStringLiteral("未付金额"), 100, ColumnValue::Amount};
    }
    // The configured caption wins; an empty one falls back to the member's word for its party.
    if (m_info.hasParty())
        pending << DocColumn{m_info.partyNameColumn,
                             m_config.pendingPartyColumnCaption.isEmpty() ? m_info.partyWord
                                                                          : m_config.pendingPartyColumnCaption,
                             160, ColumnValue::Text};
    pending << DocColumn{QStringLiteral("a_name"), QStringLiteral("操作员"), 70, ColumnValue::Text}
            << DocColumn{m_info.hNote, QStringLiteral("备注"), 160, ColumnValue::Text};
    setGridColumns(cxGrid2View, pending, sw);

    const QList<DocColumn> pendingLines = QList<DocColumn>{
        {QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130, ColumnValue::Count},
        {QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90, ColumnValue::Text},
        {QStringLiteral("g_name"), QStringLiteral("商品名称"), 180, ColumnValue::Text},
        {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 110, ColumnValue::Text},
        {QStringLiteral("color_name"), QStringLiteral("颜色"), 60, ColumnValue::Color},
        {QStringLiteral("dw_name"), QStringLiteral("单位"), 50, ColumnValue::Text},
    } + pendingLineColumns(m_config) + m_config.pendingLineExtraColumns;
    setGridColumns(cxGrid3View, countedByFirst(pickedColumns(pendingLines, m_config.pendingLinePicks)), sw);

    const QString partyCaption = m_info.partyWord + QStringLiteral("名称");
    QList<DocColumn> docs;
    if (m_info.hasParty())
        docs << DocColumn{m_info.partyNameColumn, partyCaption, 160, ColumnValue::Count};
    // Without a party column the date leads and counts the rows.
    docs << DocColumn{QStringLiteral("rq"), m_config.documentDateCaption, 90,
                      m_info.hasParty() ? ColumnValue::Text : ColumnValue::Count}
         << DocColumn{QStringLiteral("djh"), QStringLiteral("单据号"), 130, ColumnValue::Text};
    docs << m_config.headerTotalColumns;
    if (m_info.party == PartyType::Department)
        docs << DocColumn{QStringLiteral("zsl"), departmentQuantityCaption(m_config), 80, ColumnValue::Quantity};
    // Amounts the member's header holds: the amount due, the amount paid (not
    // for a typed total, which is both), and debt and discount of party accounts.
    if (!m_info.hDue.isEmpty())
        docs << DocColumn{QStringLiteral("yfje"), m_config.listedDue(), 100, ColumnValue::Amount};
    if (!m_info.hPaid.isEmpty() && !m_config.typedTotal)
        docs << DocColumn{QStringLiteral("sfje"), m_config.listedPaid(), 100, ColumnValue::Amount};
    if (m_info.hasAccountRow()) {
        const DocColumn debt{QStringLiteral("wfje"), QStringLiteral("欠款金额"), 100, ColumnValue::Amount};
        const DocColumn discount{QStringLiteral("yhje"), QStringLiteral("优惠金额"), 90, ColumnValue::Amount};
        // The amounts are the same two for all members with party accounts; only their order
        // differs.
        if (m_info.queryDueBeforeDiscount)
            docs << discount << debt;
        else
            docs << debt << discount;
    }
    docs << DocColumn{QStringLiteral("a_name"), m_config.documentOperatorCaption, 70, ColumnValue::Text}
         << DocColumn{QStringLiteral("dnote"), QStringLiteral("备注"), 140, ColumnValue::Text}
         << DocColumn{m_info.hChecker, QStringLiteral("审核人"), 70, ColumnValue::Text}
         << DocColumn{m_info.hCheckDate, QStringLiteral("审核日期"), 90, ColumnValue::Text};
    setGridColumns(cxGrid1View, countedByFirst(pickedColumns(docs, m_config.documentPicks)), sw);

    // Columns of movement rows a member may pick beyond the pattern's.
    const DocColumn rowNumber{QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130, ColumnValue::Text};
    const DocColumn rowColor{QStringLiteral("color_name"), QStringLiteral("颜色"), 60, ColumnValue::Color};
    const DocColumn rowOperator{QStringLiteral("a_name"), QStringLiteral("操作员"), 70, ColumnValue::Text};
    const QList<DocColumn> documentRows =
        QList<DocColumn>{{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90, ColumnValue::Count},
                         {QStringLiteral("g_name"), QStringLiteral("商品名称"), 180, ColumnValue::Text},
                         {QStringLiteral("dw_name"), QStringLiteral("单位"), 50, ColumnValue::Text},
                         {QStringLiteral("gl_dj"), m_config.priceCaption, 90, ColumnValue::Price}}
        + m_config.movementColumns
        + QList<DocColumn>{{QStringLiteral("sl"), m_config.quantityCaption, 80, ColumnValue::Quantity},
                           {QStringLiteral("zje"), m_config.amountCaption, 100, ColumnValue::Amount},
                           {QStringLiteral("gg_name"), QStringLiteral("产品规格"), 110, ColumnValue::Text},
                           {QStringLiteral("t_ph"), QStringLiteral("备注"), 120, ColumnValue::Note}};
    setGridColumns(cxGrid11View,
                   countedByFirst(pickedColumns(documentRows, m_config.documentRowPicks, {rowNumber, rowColor})), sw);

    // Department documents sum per department: its column leads.
    QList<DocColumn> summaryLead;
    if (m_info.party == PartyType::Department)
        summaryLead << DocColumn{m_info.partyNameColumn, m_config.summaryDepartmentCaption, 100, ColumnValue::Text};
    const QList<DocColumn> summary =
        summaryLead
        + QList<DocColumn>{{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90, ColumnValue::Count},
                           {QStringLiteral("g_name"), QStringLiteral("商品名称"), 180, ColumnValue::Text},
                           {QStringLiteral("dw_name"), QStringLiteral("单位"), 50, ColumnValue::Text},
                           {QStringLiteral("sl"), m_config.quantityCaption, 80, ColumnValue::Quantity},
                           {QStringLiteral("zje"), m_config.amountCaption, 100, ColumnValue::Amount},
                           {QStringLiteral("g_kc"), QStringLiteral("库存数量"), 80, ColumnValue::Stock},
                           {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 110, ColumnValue::Text},
                           {QStringLiteral("color_name"), QStringLiteral("颜色"), 60, ColumnValue::Color},
                           {QStringLiteral("g_sccs"), QStringLiteral("生产厂商"), 110, ColumnValue::Text},
                           {QStringLiteral("g_bz"), QStringLiteral("备注"), 120, ColumnValue::Text}};
    setGridColumns(cxGrid21View, countedByFirst(pickedColumns(summary, m_config.summaryPicks)), sw);

    // The order of this list is also used by position: the detail view below cuts it up by index.
    // A column inserted or moved here means adjusting the numbers in those at and mid calls.
    const QList<DocColumn> rows{
        {QStringLiteral("ghs_name"), partyCaption, 150, ColumnValue::Count},
        {QStringLiteral("gl_kdrq"), QStringLiteral("开单日期"), 90, ColumnValue::Text},
        {QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130, ColumnValue::Text},
        {QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90, ColumnValue::Text},
        {QStringLiteral("g_name"), QStringLiteral("商品名称"), 160, ColumnValue::Text},
        {QStringLiteral("gl_dj"), m_config.priceCaption, 90, ColumnValue::Price},
        {QStringLiteral("sl"), m_config.quantityCaption, 80, ColumnValue::Quantity},
        {QStringLiteral("zje"), m_config.amountCaption, 100, ColumnValue::Amount},
        {QStringLiteral("dw_name"), QStringLiteral("单位"), 50, ColumnValue::Text},
        {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 110, ColumnValue::Text},
        {QStringLiteral("color_name"), QStringLiteral("颜色"), 60, ColumnValue::Color},
        {QStringLiteral("gl_checker"), QStringLiteral("审核人"), 70, ColumnValue::Text},
        {QStringLiteral("gl_chkrq"), QStringLiteral("审核日期"), 90, ColumnValue::Text},
        {QStringLiteral("t_ph"), QStringLiteral("备注"), 120, ColumnValue::Note},
    };
    setGridColumns(cxGrid22View, countedByFirst(pickedColumns(rows, m_config.summaryRowPicks, {rowOperator})), sw);
    // The detail view leads with the date and number and names the party after the goods.
    QList<DocColumn> detail{rows.at(1), rows.at(2)};
    // Positions 3 to 5 are goods number, name and price; 6 to 10 run from the quantity to the
    // colour. Position 0, the party, is added again afterwards as plain text, because it no longer
    // leads the list and so does not carry the count. From 11 on follow checker, check date and
    // note.
    detail << rows.mid(3, 3) << m_config.movementColumns << rows.mid(6, 5);
    if (m_info.hasParty()) // the stock-taking's rows carry only its own name there
        detail << DocColumn{rows.at(0).field, partyCaption, 150, ColumnValue::Text};
    detail << rows.mid(11);
    if (m_config.detailProfit)
        detail << DocColumn{QStringLiteral("lr"), QStringLiteral("利润"), 90, ColumnValue::Amount, true}
               << DocColumn{QStringLiteral("lrl"), QStringLiteral("利润率"), 70, ColumnValue::Percent, true};
    setGridColumns(cxGrid35View, countedByFirst(pickedColumns(detail, m_config.detailPicks, {rowOperator})), sw);
}

// ---------------------------------------------------------------------------
// Lines and totals

void DocumentWindow::openQuery(QueryModel &model, const SqlQuery &query)
{
    // Reopening reads the rows again from the database. A handler that wants the operator back on
    // a certain row has to locate it by key afterwards, as btnModiClick does.
    model.setQuerySql(query.sql, query.params);
    model.open(m_dm.ADOConn());
}

// Called after each action that can change the lines, because those are read back from the
// database and not patched in the model.
void DocumentWindow::openGridViewData()
{
    openQuery(Q_Lines, entryLinesQuery(m_config.kind, m_entryKey));
    setButtons();
}

void DocumentWindow::setButtons()
{
    const bool lines = Q_Lines.rowCount() > 0;
    btnModi->setVisible(lines);
    btnDel->setVisible(lines);
    btnPrin->setVisible(lines);
    // Where the party is fixed by the lines, it can be chosen only while the entry is empty, and
    // removing the last line frees it again.
    if (tParty && m_config.partyFixedByLines) {
        tParty->setEnabled(!lines);
        btnSeleParty->setEnabled(!lines);
    }
}

// Call this after openGridViewData, because the buttons and the bare zero depend on the row count
// of Q_Lines. The totals and the due themselves are computed from the stored lines of the entry.
void DocumentWindow::updateBottomJe()
{
    setButtons();
    for (int i = 0; i < tTotals.size(); ++i)
        tTotals.at(i)->setText(
            quantityText(lineTotal(m_dm.ADOConn(), m_config.kind, m_entryKey, m_config.entryTotals.at(i).second)));
    if (m_info.hDue.isEmpty())
        return;
    const Decimal due = entryDue(m_dm.ADOConn(), m_config.kind, m_entryKey);
    // A label amount shows a bare "0" until the entry has lines.
    tyfje->setText(m_config.dueLabel && Q_Lines.rowCount() == 0 ? QStringLiteral("0") : jeText(due.toVariant()));
    // The due filled into the amount paid shows whole, and stays the window's
    // figure until the operator types over it.
    setFigureText(tsfje, amountText(due));
    m_paidTyped = false;
}

void DocumentWindow::btnAddOldClick()
{
    // Checked before the picker opens. Only the text is tested, so a name typed by hand is enough.
    if (m_config.addGoodsNeedsParty && tParty && tParty->text().trimmed().isEmpty()) {
        msg::info(this, m_info.partyMissingMessage);
        return;
    }
    // The target carries the entry key, not the number shown, since that key is what ties new
    // lines to this entry. The lines are read again however the picker was closed.
    PickTarget target;
    target.number = m_entryKey;
    target.partySn = m_partySn;
    picker()->pick(target);
    openGridViewData();
    updateBottomJe();
}

void DocumentWindow::btnAddNewClick()
{
    if (!btnAddNew)
        return;
    if (!m_goodsAdd)
        m_goodsAdd = new TF_Cgjh_Goods_Add(m_dm, this);
    m_goodsAdd->exec();
    const QString goodsSn = m_goodsAdd->formPara2();
    // An empty goods number means there is nothing to enter a line for, so the line dialog is
    // skipped. The id 0 and the empty values stand for a line that does not exist yet.
    if (!goodsSn.isEmpty())
        lineDialog()->edit(LineMode::EntryNew, goodsSn, m_entryKey, 0, {}, m_partySn);
    openGridViewData();
    updateBottomJe();
}

void DocumentWindow::btnZpAddClick()
{
    if (!giftPicker())
        return;
    PickTarget target;
    target.number = m_entryKey;
    target.partySn = m_partySn;
    giftPicker()->pick(target);
    openGridViewData();
    updateBottomJe();
}

void DocumentWindow::btnKitClick()
{
    if (!btnKit)
        return;
    // The lines are read again only when kitIssue reports true; otherwise the window, and with it
    // a typed amount, stays as it was.
    if (kitIssue(m_entryKey)) {
        openGridViewData();
        updateBottomJe();
    }
}

// Reads a row of the given model into the form the line dialog takes. An empty column name means
// that this kind of document has no such column, and the value keeps its default; the quantity is
// read for every kind.
LineValues DocumentWindow::lineValuesAt(const QueryModel &model, int row) const
{
    LineValues v;
    if (!m_info.lPrice.isEmpty())
        v.price = Decimal::fromVariant(model.value(row, m_info.lPrice));
    v.quantity = Decimal::fromVariant(model.value(row, m_info.lQuantity));
    if (!m_info.lAmount.isEmpty())
        v.amount = Decimal::fromVariant(model.value(row, m_info.lAmount));
    if (!m_info.lNote.isEmpty())
        v.note = model.text(row, m_info.lNote);
    for (const QString &c : m_info.lExtra)
        v.extra.insert(c, model.value(row, c));
    return v;
}

void DocumentWindow::btnModiClick()
{
    const int row = cxGridView->currentRow();
    if (row < 0)
        return;
    // Values and id are copied out before the dialog opens, so neither depends on the row number
    // once the lines have been read again.
    const LineValues v = lineValuesAt(Q_Lines, row);
    const qint64 id = Q_Lines.value(row, QStringLiteral("id")).toLongLong();
    if (lineDialogFor(v)->edit(LineMode::Entry, Q_Lines.text(row, QStringLiteral("g_sn")), m_entryKey, id, v,
                               m_partySn)) {
        openGridViewData();
        // The line is found by its id, as its row may differ after the reload.
        cxGridView->locate(QStringLiteral("id"), id);
    }
    updateBottomJe();
}

void DocumentWindow::btnDelClick()
{
    const int row = cxGridView->currentRow();
    if (row < 0)
        return;
    if (msg::ask(this, m_config.deleteLineQuestion) != MsgBox::Yes)
        return;
    // Only a line of this window's entry: a row that is no longer one is refused, and the
    // lines are shown as they now are.
    try {
        deleteLine(m_dm.ADOConn(), m_config.kind, m_entryKey, Q_Lines.value(row, QStringLiteral("id")).toLongLong());
    } catch (const DbError &) {
        openGridViewData();
        updateBottomJe();
        // Lines and totals are refreshed first, then the same exception goes on to the caller, so
        // the failure is still reported.
        throw;
    }
    openGridViewData();
    updateBottomJe();
}

void DocumentWindow::tSptmKeyDown()
{
    const BarcodeResult r = barcodeEntry(m_dm.ADOConn(), m_config.kind, m_entryKey, tSptm->text(),
                                         loginState().czyName, m_partySn);
    // On a refusal the typed code stays in the field for correction. After a success the field is
    // cleared for the next code and the grid moves to the line that was added or changed.
    if (!r.refusal.isEmpty()) {
        msg::info(this, r.refusal);
        return;
    }
    openGridViewData();
    cxGridView->locate(QStringLiteral("id"), r.lineId);
    updateBottomJe();
    tSptm->clear();
}

void DocumentWindow::btnInOutClick()
{
    // The import gets the entry key so that its lines land in this entry; they are read as soon as
    // the call returns.
    openProgramWindow(this, m_info.className + QStringLiteral("_Import"), m_entryKey);
    openGridViewData();
    updateBottomJe();
}

void DocumentWindow::dateCgChange()
{
    // No entry is dated in a settled year: the date goes back to the one it had.
    const QString settled = settledYearRefusal(m_dm.ADOConn(), dateCg->date().toString(QStringLiteral("yyyy-MM-dd")));
    if (!settled.isEmpty()) {
        {
            // Without the blocker, setting the old date would run this handler a second time.
            const QSignalBlocker block(dateCg);
            dateCg->setDate(m_entryDate);
        }
        msg::info(this, settled);
        return;
    }
    m_entryDate = dateCg->date();
    // The entry's lines stay under its key: only the number proposed follows the date.
    m_number = jxc::provisionalNumber(m_dm.ADOConn(), m_config.kind, dateCg->date());
    jsn->setText(m_number);
    // Only the lines are read again. updateBottomJe is left out, so an amount already typed as
    // paid survives a change of date.
    openGridViewData();
}

// ---------------------------------------------------------------------------
// Save and close

void DocumentWindow::btnOKClick()
{
    Database &db = m_dm.ADOConn();
    const LoginState &ls = loginState();
    // The field's caption without its colon serves as its name in this check. A refusal ends the
    // save before any figure is read.
    if (!acceptTypedDecimals(this, {{tsfje, lblPaid->text().remove(QStringLiteral("：")), ls.jeDecimals}}))
        return;
    SaveInput in;
    in.number = m_number;
    in.entry = m_entryKey;
    in.date = dateCg->date();
    in.partySn = m_partySn;
    in.partyText = tParty ? tParty->text() : comDept ? comDept->currentText() : QString();
    // Members without the settlement box save the value 1.
    in.settlement = comJsfs ? comJsfs->currentIndex() : 1;
    // A figure is passed on only when prices are shown to the operator. For a typed total it is
    // the document's total. Otherwise it is the paid amount, and only when typed and different
    // from the due: with a due of 120, typing 100 sets paid to 100, while 120 leaves it unset.
    if (m_config.typedTotal && m_pricesShown)
        in.total = Decimal::fromString(tsfje->text());
    else if (!m_info.hPaid.isEmpty() && m_pricesShown && m_paidTyped
             && Decimal::fromString(tsfje->text()) != entryDue(db, m_config.kind, m_entryKey))
        // An amount the operator typed; the due itself is what the save books anyway.
        in.paid = Decimal::fromString(tsfje->text());
    in.note = tnote->text().trimmed();
    in.czyName = ls.czyName;
    in.xsjgts = ls.para(QStringLiteral("cs_xsjgts"));
    // Tested before the question, so the operator is not asked to confirm a document that would be
    // refused. saveDocument can still refuse on its own, hence the second test below.
    if (const QString refusal = saveRefusal(db, m_config.kind, in); !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    if (msg::ask(this, m_info.saveQuestion) == MsgBox::No)
        return;
    const SaveResult r = saveDocument(db, m_config.kind, in);
    if (!r.refusal.isEmpty()) {
        msg::info(this, r.refusal);
        return;
    }
    // The number shown was provisional, and another document may have taken it in the meantime.
    // The operator is told the number under which this one was really saved.
    if (r.number != in.number)
        msg::info(this, QStringLiteral("单据号%1已被其他单据使用，本单据已保存为%2。").arg(in.number, r.number));
    FormActivate();
}

void DocumentWindow::FormClose()
{
    // An entry without lines closes without a question. Otherwise the lines already stand in the
    // database under the entry key, so answering no has to delete them there; cancelling returns
    // before anything is closed.
    if (Q_Lines.rowCount() > 0) {
        switch (msg::askWithCancel(this, QStringLiteral("当前单据还未保存，是否保存？"))) {
        case MsgBox::Yes:
            guard(this, [this] { btnOKClick(); });
            break;
        case MsgBox::No:
            deleteEntryLines(m_dm.ADOConn(), m_config.kind, m_entryKey);
            break;
        case MsgBox::Cancel:
            return;
        }
    }
    // Rejecting a dialog hides it but does not delete it, so the queries are closed explicitly;
    // FormActivate opens those of the entry again.
    for (QueryModel *q : {&Q_Lines, &Q_Party, &Q_Shdj, &Q_Shsp, &Q_Djb, &Q_DjbRows, &Q_Hzb, &Q_HzbRows, &Q_Mxb})
        q->close();
    // The base version is called by name, because this class's own reject leads back to FormClose
    // and would never end.
    QDialog::reject();
}

// The exit button comes here, and so does QDialog's own handling of Escape, which puts the
// question about unsaved lines in the way of both.
void DocumentWindow::reject()
{
    guard(this, [this] { FormClose(); });
}

void DocumentWindow::keyPressEvent(QKeyEvent *event)
{
    // Escape closes one layer at a time: the party panel, then the chooser, and only then the
    // window.
    if (event->key() == Qt::Key_Escape) {
        if (pnlParty && pnlParty->isVisible()) {
            pnlParty->hide();
            return;
        }
        if (pnlChooser && pnlChooser->isVisible()) {
            pnlChooser->hide();
            return;
        }
        if (m_config.keysOnEntryTabOnly && cxPage->currentIndex() != EntryPage) {
            // Accepting the event without passing it on keeps QDialog from closing the window, so
            // here Escape does nothing outside the entry tab.
            event->accept();
            return;
        }
    }
    TF_Form::keyPressEvent(event);
}

void DocumentWindow::resizeEvent(QResizeEvent *event)
{
    // The base class goes first. The open panels are not part of a layout, so they are then placed
    // anew by hand.
    TF_Form::resizeEvent(event);
    if (pnlParty && pnlParty->isVisible())
        positionPartyPanel();
    if (pnlChooser && pnlChooser->isVisible() && m_chooserKey)
        positionChooser(m_chooserKey);
}

bool DocumentWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The grid is watched rather than the window, since the panel's corner depends on the grid's
    // height. The event is only observed and still goes on to the grid.
    if (watched == cxGridView && event->type() == QEvent::Resize)
        placeBarcodePanel();
    return TF_Form::eventFilter(watched, event);
}

// The barcode panel stays in the lower left corner of the lines, above their
// footer, until the operator drags it elsewhere.
void DocumentWindow::placeBarcodePanel()
{
    if (!pnlBarcode || pnlBarcode->property("jxcMoved").toBool())
        return;
    // The grid's lower left corner is converted to coordinates of the tab, the panel's parent.
    // With that corner at y 560 and a panel 36 high, the panel's top is at 484, the 40 leaving
    // room for the footer. The top never goes above 0.
    const QPoint corner = cxGridView->mapTo(tabEntry, QPoint(0, cxGridView->height()));
    pnlBarcode->move(corner.x() + 12, qMax(0, corner.y() - pnlBarcode->height() - 40));
}

// ---------------------------------------------------------------------------
// Party picker panel

void DocumentWindow::openParties()
{
    openQuery(Q_Party, partyListQuery(m_config.kind));
}

void DocumentWindow::positionPartyPanel()
{
    // The panel hangs 2 pixels below the party field. It keeps its width unless the tab leaves
    // less room to the right, but never goes under 420; its height is at most 320. With the field
    // at x 80 in a tab 1000 wide, the limit is 916.
    const QPoint below = tParty->mapTo(tabEntry, QPoint(0, tParty->height() + 2));
    const int width = qMin(pnlParty->width(), tabEntry->width() - below.x() - 4);
    pnlParty->resize(qMax(420, width), qMin(320, tabEntry->height() - below.y() - 4));
    pnlParty->showAt(below);
}

void DocumentWindow::btnSeleGhsClick()
{
    if (!pnlParty)
        return;
    // Opening by the button starts from the full list, with the focus in the panel's search field.
    // tPartyEdited differs on purpose in effect: it filters by the typed text and leaves the focus
    // in the party field, so typing can go on.
    pnlParty->tKey->clear();
    pnlParty->filter(QString());
    positionPartyPanel();
    pnlParty->tKey->setFocus();
}

void DocumentWindow::tPartyEdited(const QString &text)
{
    if (!pnlParty)
        return;
    if (!pnlParty->isVisible())
        positionPartyPanel();
    pnlParty->filter(text);
}

void DocumentWindow::takeParty(const QString &sn, const QString &name)
{
    // Number and name are set together so that they describe the same party. Text set by code does
    // not emit textEdited, so the panel does not open again.
    m_partySn = sn;
    tParty->setText(name);
}

// The department box: the departments in list order, then the item that opens
// the department list; the first department is chosen.
void DocumentWindow::fillDepartments()
{
    {
        const QSignalBlocker block(comDept);
        fillCxComboCodeWhere(comDept, m_dm.ADOConn(), QStringLiteral("jxc_dept"), QStringLiteral("de_name"),
                             QStringLiteral("de_sn"), QStringLiteral("id"), QStringLiteral("where 1=1"), {},
                             kAddDepartmentItem);
        // The item for adding a department counts too. Two departments make a count of 3 and the
        // first is chosen; with none the count is 1 and nothing is selected, so the adding item
        // does not become the choice.
        comDept->setCurrentIndex(comDept->count() > 1 ? 0 : -1);
    }
    // Called directly because the signals were blocked; this is what sets m_partySn for the chosen
    // department.
    comDeptChange();
}

void DocumentWindow::comDeptChange()
{
    const int index = comDept->currentIndex();
    if (index >= 0 && comDept->itemText(index) == kAddDepartmentItem) {
        {
            // The selection is cleared first, so that the adding item is not left standing as the
            // department if the list is closed without a choice.
            const QSignalBlocker block(comDept);
            comDept->setCurrentIndex(-1);
        }
        // The caller's name is the class name without its first three characters, in lower case:
        // TF_Abc gives abc.
        const QString caller = m_info.className.mid(3).toLower();
        openCodeTable(this, QStringLiteral("TF_Dept"), caller, comDept);
        // The box was handed to the department list, so its selection is looked at again; should
        // it rest on the adding item, it is cleared once more.
        if (comDept->currentIndex() >= 0 && comDept->currentText() == kAddDepartmentItem) {
            const QSignalBlocker block(comDept);
            comDept->setCurrentIndex(-1);
        }
    }
    // No selection gives an empty number, so the department chosen before does not linger in the
    // entry.
    m_partySn = comDept->currentIndex() < 0 ? QString() : getCxComboCode(comDept, comDept->currentIndex());
}

void DocumentWindow::btnGhsOKClick()
{
    // Without a focused row nothing is taken and the panel stays open.
    if (!pnlParty || pnlParty->focusedSn().isEmpty())
        return;
    takeParty(pnlParty->focusedSn(), pnlParty->focusedName());
    pnlParty->hide();
}

TF_PartyEdit *DocumentWindow::partyDialog(bool adding)
{
    // A reference to the member pointer, so the dialog made below is stored in the right one of
    // the two and used again next time.
    TF_PartyEdit *&dialog = adding ? m_partyAdd : m_partyModi;
    if (!dialog) {
        // Customers have their own pair of dialogs; any other party gets the supplier pair. The
        // casts give both branches of each choice the common base type.
        if (m_info.party == PartyType::Customer)
            dialog = adding ? static_cast<TF_PartyEdit *>(new TF_Khgl_Add(m_dm, this))
                            : static_cast<TF_PartyEdit *>(new TF_Khgl_Modi(m_dm, this));
        else
            dialog = adding ? static_cast<TF_PartyEdit *>(new TF_Ghsgl_Add(m_dm, this))
                            : static_cast<TF_PartyEdit *>(new TF_Ghsgl_Modi(m_dm, this));
    }
    return dialog;
}

void DocumentWindow::btnGhsAddClick()
{
    if (!pnlParty || !pnlParty->btnAdd)
        return;
    TF_PartyEdit *d = partyDialog(true);
    // The list is read again even after a cancelled dialog. A new party is only focused in the
    // panel; it enters the document when the operator confirms it there.
    const bool added = d->exec() == QDialog::Accepted;
    openParties();
    if (added)
        pnlParty->grid->locate(m_info.partySnColumn, d->addedSn());
}

void DocumentWindow::btnGhsModiClick()
{
    if (!pnlParty || Q_Party.rowCount() == 0)
        return;
    // The number is read before the dialog, since openParties reloads the model; it then serves to
    // find the same party again.
    const QString sn = pnlParty->focusedSn();
    if (sn.isEmpty())
        return;
    TF_PartyEdit *d = partyDialog(false);
    d->setPartySn(sn);
    d->exec();
    openParties();
    pnlParty->grid->locate(m_info.partySnColumn, sn);
}

// ---------------------------------------------------------------------------
// Printing the document being entered

void DocumentWindow::btnPrin_WClick()
{
    // Printing and previewing work on the lines as entered so far, before the document is saved.
    // F3-style keys and menu items cannot be relied on to check for lines, so an empty entry is
    // turned away here.
    if (Q_Lines.rowCount() == 0)
        return;
    printReportWithDialog(entryDocumentReport().prepare(), this);
}

void DocumentWindow::btnPrin_XClick()
{
    if (Q_Lines.rowCount() == 0)
        return;
    previewReport(entryDocumentReport(), this);
}

} // namespace jxc
