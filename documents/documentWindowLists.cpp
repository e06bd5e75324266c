// The document window's pending and query tabs, the party chooser, the
// printing of saved documents and the list reports.
#include "documents/documentWindow.h"

#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/widgets/comboFill.h"
#include "core/dataModule.h"
#include "core/widgets/datePeriodMenu.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/editRules.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/msgBox.h"
#include "core/report/report.h"
#include "core/report/reportBuilder.h"
#include "core/report/reportPreview.h"
#include "documents/approvalDialog.h"
#include "documents/docWidgets.h"
#include "documents/goodsPicker.h"
#include "documents/lineDialog.h"
#include "documents/partyPanel.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace jxc {

using namespace docui;

namespace {

// A key field of the pending or query tab; it refuses the characters
// ! " # $ % & ' , ? @ as they are typed unless it takes every character.
QLineEdit *keyField(const char *name, int width = 160, bool takesAll = false)
{
    // The 64-character limit is Qt's maxLength, so it also cuts pasted text and text set by code,
    // such as a key that chooserTake puts into the field.
    auto *e = named(new QLineEdit, name);
    e->setMaxLength(64);
    e->setMinimumWidth(width);
    if (!takesAll)
        refuseSpecialChars(e);
    return e;
}

QToolButton *chooserButton(const char *name, const QString &word)
{
    // The word ends up in the tooltip: the callers pass the window's party word, so the tip reads
    // "选择" followed by that word.
    auto *b = named(new QToolButton, name);
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("选择%1").arg(word));
    return b;
}

QLabel *sectionLabel(const QString &text, const char *name)
{
    auto *l = named(new QLabel(text), name);
    // QLabel::font() gives a read-only font, so the bold flag is set on a copy and the copy is
    // handed back.
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #1f4e99;"));
    return l;
}

// A grid with a caption line above it, as one widget for a splitter.
QWidget *captioned(QWidget *captionRow, ListGrid *grid)
{
    // A null captionRow leaves the grid alone under the top margin. The grid has the stretch, so
    // extra height goes to it and the caption row keeps its own height.
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    l->setContentsMargins(0, 4, 0, 0);
    l->setSpacing(4);
    if (captionRow)
        l->addWidget(captionRow);
    l->addWidget(grid, 1);
    return w;
}

// A list over the rows behind its focused row: the detail's caption and label between them.
QSplitter *masterDetail(ListGrid *master, const QString &caption, QLabel *label, ListGrid *detail)
{
    // The stretch factors go by the order in which the widgets were added: index 0 is the master
    // list with 3 shares of spare height, index 1 the captioned detail with 2. Adding them in
    // another order would swap the shares.
    auto *split = new QSplitter(Qt::Vertical);
    split->addWidget(master);
    auto *head = new QWidget;
    auto *h = new QHBoxLayout(head);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(caption));
    h->addWidget(label, 1);
    split->addWidget(captioned(head, detail));
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    return split;
}

// Ties a grid to one of the window's query models. An empty key leaves the key field unset, as for
// the movement-row lists; the lists of documents, pending lines and goods name theirs.
ListGrid *listGrid(QueryModel *model, const char *name, const QString &key)
{
    auto *g = named(new ListGrid, name);
    g->setModel(model);
    if (!key.isEmpty())
        g->setKeyField(key);
    g->view()->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The number format of amounts in the list reports, with the operator's decimals.
QString reportAmountFormat()
{
    // The jxc:: prefix is needed. Inside this unnamed namespace the plain name finds this function
    // without parameters first and hides the one in jxc that takes the decimals.
    return jxc::reportAmountFormat(loginState().jeDecimals);
}

// Turns one report column description into a printable column. The kind of value decides
// alignment, number format and footer; a kind not listed in the switch keeps the defaults of
// ListColumn. addReportColumns may replace the footer chosen here.
ListColumn reportColumn(const DocReportColumn &c)
{
    ListColumn l{c.caption, c.field, c.width};
    switch (c.value) {
    case ColumnValue::Price:
    case ColumnValue::Amount:
        l.align = ReportHAlign::Right;
        l.format = reportAmountFormat();
        // Prices share the amount format but get a blank footer, since a sum of unit prices means
        // nothing. With amounts 10.00 and 5.00 the amount column totals 15.00, while the price
        // column beside it stays empty.
        l.footer = c.value == ColumnValue::Price ? ListColumn::Blank : ListColumn::Sum;
        break;
    case ColumnValue::Quantity:
        l.align = ReportHAlign::Right;
        l.format = jxc::reportQuantityFormat(loginState().slDecimals);
        l.footer = ListColumn::Sum;
        break;
    // Stock is formatted like a quantity, but no sum is asked for: it is a level of the goods, not
    // something the listed documents moved.
    case ColumnValue::Stock:
        l.align = ReportHAlign::Right;
        l.format = jxc::reportQuantityFormat(loginState().slDecimals);
        break;
    default:
        break;
    }
    return l;
}

QString now()
{
    return clockNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// ---------------------------------------------------------------------------
// Building the tabs

QWidget *DocumentWindow::buildPendingTab()
{
    // The party part of the key row takes one of three forms: a combo box for departments, a text
    // field with an optional chooser button for other parties, or nothing. The pointers of the
    // forms not built stay null, and connectPending, partyKey and setShspList decide by testing
    // them.
    auto *tab = new QWidget;
    auto *lay = pageLayout(tab);

    auto *keys = new QHBoxLayout;
    keys->setSpacing(6);
    if (m_info.party == PartyType::Department) {
        keys->addWidget(new QLabel(m_config.pendingPartyCaption));
        comPendingDept = named(new QComboBox, "comPendingDept");
        comPendingDept->setMinimumWidth(160);
        keys->addWidget(comPendingDept);
        keys->addSpacing(12);
    } else if (m_info.hasParty()) {
        keys->addWidget(new QLabel(m_config.pendingPartyCaption));
        tPendingParty = keyField("tPendingParty");
        keys->addWidget(tPendingParty);
        if (m_config.partyChooser) {
            btnPendingChooser = chooserButton("btnPendingChooser", m_info.partyWord);
            keys->addWidget(btnPendingChooser);
        }
        keys->addSpacing(12);
    }
    keys->addWidget(new QLabel(m_config.pendingDocCaption));
    tPendingKey = keyField("tPendingKey", 180);
    keys->addWidget(tPendingKey, 1);
    btnSearch2 = button(QStringLiteral("查询(F2)"), "btnSearch2", 84);
    keys->addWidget(btnSearch2);
    lay->addLayout(keys);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(6);
    btn_ChaKan = button(QStringLiteral("查看单据"), "btn_ChaKan", 72);
    btn_Dele = button(QStringLiteral("删除单据"), "btn_Dele", 72);
    btn_Prin = button(QStringLiteral("打印"), "btn_Prin", 72);
    btn_Check = button(QStringLiteral("审核数据"), "btn_Check", 72);
    btn_Export = button(QStringLiteral("导出"), "btn_Export", 72);
    btn_Exit2 = button(QStringLiteral("退出"), "btn_Exit2", 72);
    for (QPushButton *b : {btn_ChaKan, btn_Dele, btn_Prin, btn_Check, btn_Export, btn_Exit2})
        bar->addWidget(b);
    bar->addStretch(1);
    lay->addLayout(bar);

    auto *split = new QSplitter(Qt::Vertical);
    // The document number is the key here. The handlers that change lines find the document again
    // by this field after the list has been reopened.
    cxGrid2View = listGrid(&Q_Shdj, "cxGrid2View", QStringLiteral("gl_djh"));
    split->addWidget(cxGrid2View);

    auto *linesHead = new QWidget;
    auto *lh = new QHBoxLayout(linesHead);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->setSpacing(6);
    // Without a party there is no lblShParty, and a stretch takes its place to keep the line
    // buttons at the right edge.
    if (m_info.hasParty()) {
        lh->addWidget(new QLabel(m_info.partyWord + QStringLiteral("：")));
        lblShParty = sectionLabel(QString(), "lblShParty");
        lh->addWidget(lblShParty, 1);
    } else {
        lh->addStretch(1);
    }
    btnAdd = button(QStringLiteral("新增商品"), "btnAdd", 72);
    btnTab2Modi = button(QStringLiteral("修改商品"), "btnTab2Modi", 72);
    btnDele = button(QStringLiteral("删除商品"), "btnDele", 72);
    for (QPushButton *b : {btnAdd, btnTab2Modi, btnDele})
        lh->addWidget(b);
    // Members without gift lines leave btnZpAdd2 null, so its later uses have to test the pointer.
    if (m_info.features.giftLines) {
        btnZpAdd2 = button(QStringLiteral("添加赠品"), "btnZpAdd2", 72);
        lh->addWidget(btnZpAdd2);
    }
    cxGrid3View = listGrid(&Q_Shsp, "cxGrid3View", QStringLiteral("id"));
    split->addWidget(captioned(linesHead, cxGrid3View));
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lay->addWidget(split, 1);
    if (!m_config.pendingExplanation.isEmpty()) {
        lblPendingNote = named(new QLabel(m_config.pendingExplanation), "lblPendingNote");
        lblPendingNote->setStyleSheet(QStringLiteral("color: #1f4e99;"));
        lay->addWidget(lblPendingNote);
    }

    // The member's menu items; the actions it does not offer stay off.
    pendingMenu = new QMenu(this);
    // The array holds the addresses of the action members, and the configured item's enum value is
    // the index into it. The order must therefore match the enum: an item with value 0 fills
    // miCheck, one with value 2 fills miDele. A changed order would put a caption on the wrong
    // action.
    QAction **actions[] = {&miCheck, &miChaKan, &miDele, &miExport, &miPrin};
    for (const auto &[item, caption] : m_config.pendingMenu)
        *actions[int(item)] = pendingMenu->addAction(caption);
    for (QAction **a : actions)
        if (!*a) {
            *a = new QAction(this);
            (*a)->setEnabled(false);
        }
    cxGrid2View->setContextMenu(pendingMenu);
    pendingLinesMenu = new QMenu(this);
    // The add action must stay first in this menu: the handler for aboutToShow in connectPending
    // knows it by index 0 and treats the rest as actions on an existing line.
    connectGuarded(pendingLinesMenu->addAction(QStringLiteral("增加商品(&X)")), &QAction::triggered, this,
                   [this] { btnAddClick(); });
    connectGuarded(pendingLinesMenu->addAction(QStringLiteral("修改商品(&Y)")), &QAction::triggered, this,
                   [this] { btnTab2ModiClick(); });
    connectGuarded(pendingLinesMenu->addAction(QStringLiteral("删除商品(&Z)")), &QAction::triggered, this,
                   [this] { btnDeleClick(); });
    cxGrid3View->setContextMenu(pendingLinesMenu);
    return tab;
}

QWidget *DocumentWindow::buildQueryTab()
{
    auto *tab = new QWidget;
    auto *lay = pageLayout(tab);

    auto *keys = new QHBoxLayout;
    keys->setSpacing(6);
    keys->addWidget(new QLabel(QStringLiteral("查询日期：")));
    tdate1 = named(new QDateEdit, "tdate1");
    tdate2 = named(new QDateEdit, "tdate2");
    for (QDateEdit *d : {tdate1, tdate2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    keys->addWidget(tdate1);
    keys->addWidget(new QLabel(QStringLiteral("至")));
    keys->addWidget(tdate2);
    btnMenu = named(new QToolButton, "btnMenu");
    btnMenu->setArrowType(Qt::DownArrow);
    btnMenu->setToolTip(QStringLiteral("选择日期范围"));
    keys->addWidget(btnMenu);
    // The callback is handed over as a plain function and not through connectGuarded, so it wraps
    // the search in guard() itself.
    m_dateMenu = new DatePeriodMenu(btnMenu, tdate1, tdate2, [this] { guard(this, [this] { btnSearch3Click(); }); });
    PopupMenu_Date = m_dateMenu->menu();
    if (m_info.party == PartyType::Department) {
        keys->addSpacing(12);
        keys->addWidget(new QLabel(m_config.queryPartyCaption));
        comQueryDept = named(new QComboBox, "comQueryDept");
        comQueryDept->setMinimumWidth(160);
        keys->addWidget(comQueryDept);
        // One item of the row has to absorb the spare width. With a query key field that field
        // does, through its stretch of 1; without one, a stretch pushes the search button to the
        // right.
        if (!m_config.queryKeyField)
            keys->addStretch(1);
    } else if (m_info.hasParty()) {
        keys->addSpacing(12);
        keys->addWidget(new QLabel(m_config.queryPartyCaption));
        // The member's configuration may let this field take the special characters too, unlike
        // the party field of the pending tab, which uses the default and refuses them.
        tQueryParty = keyField("tQueryParty", 160, m_config.queryPartyKeyTakesAll);
        keys->addWidget(tQueryParty, 1);
        if (m_config.partyChooser) {
            btnQueryChooser = chooserButton("btnQueryChooser", m_info.partyWord);
            keys->addWidget(btnQueryChooser);
        }
    } else if (!m_config.queryKeyField) {
        keys->addStretch(1);
    }
    if (m_config.queryKeyField) {
        keys->addSpacing(12);
        // The first caption is that of the document view, matching the radio button checked below.
        // setView and cxPageChange change it later.
        lblQueryKey = named(new QLabel(queryKeyCaption(DocumentView)), "lblQueryKey");
        keys->addWidget(lblQueryKey);
        tQueryKey = keyField("tQueryKey");
        keys->addWidget(tQueryKey, 1);
    }
    btnSearch3 = button(QStringLiteral("查询(F2)"), "btnSearch3", 84);
    keys->addWidget(btnSearch3);
    lay->addLayout(keys);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(6);
    rDjb = named(new QRadioButton(QStringLiteral("单据表")), "rDjb");
    rHzb = named(new QRadioButton(QStringLiteral("汇总表")), "rHzb");
    rMxb = named(new QRadioButton(QStringLiteral("明细表")), "rMxb");
    // A view that is not offered is hidden but still built and kept in the group, so the numbers
    // of the views after it do not move.
    rHzb->setVisible(m_config.summaryView);
    // The button ids are the View values. idClicked hands the id to setView, which uses it
    // directly as the index into queryViews.
    auto *views = new QButtonGroup(tab);
    views->addButton(rDjb, DocumentView);
    views->addButton(rHzb, SummaryView);
    views->addButton(rMxb, DetailView);
    rDjb->setChecked(true);
    auto *viewBox = named(new QFrame, "pnlViews");
    viewBox->setFrameShape(QFrame::StyledPanel);
    auto *vb = new QHBoxLayout(viewBox);
    vb->setContentsMargins(8, 2, 8, 2);
    vb->addWidget(rDjb);
    vb->addWidget(rHzb);
    vb->addWidget(rMxb);
    bar->addWidget(viewBox);
    bar->addSpacing(12);
    btn_Chakan3 = button(QStringLiteral("查看单据"), "btn_Chakan3", 72);
    btn_Prin3 = button(QStringLiteral("打印"), "btn_Prin3", 72);
    btn_Export3 = button(QStringLiteral("导出"), "btn_Export3", 72);
    btn_UnChk = button(QStringLiteral("取消审核"), "btn_UnChk", 72);
    btn_Exit3 = button(QStringLiteral("退出"), "btn_Exit3", 72);
    for (QPushButton *b : {btn_Chakan3, btn_Prin3, btn_Export3, btn_UnChk, btn_Exit3})
        bar->addWidget(b);
    bar->addStretch(1);
    lay->addLayout(bar);

    // The three pages must be added in the order of the View values: documents, summary, detail.
    // currentView() casts the page index back to View, so a page in another place would make
    // searches and prints take the wrong query.
    queryViews = named(new QStackedWidget, "queryViews");
    cxGrid1View = listGrid(&Q_Djb, "cxGrid1View", QStringLiteral("djh"));
    lblDjDetail = sectionLabel(QString(), "lblDjDetail");
    cxGrid11View = listGrid(&Q_DjbRows, "cxGrid11View", QString());
    queryViews->addWidget(masterDetail(cxGrid1View, QStringLiteral("单据的详细信息："), lblDjDetail, cxGrid11View));
    cxGrid21View = listGrid(&Q_Hzb, "cxGrid21View", QStringLiteral("g_sn"));
    lblGoodsDetail = sectionLabel(QString(), "lblGoodsDetail");
    cxGrid22View = listGrid(&Q_HzbRows, "cxGrid22View", QString());
    queryViews->addWidget(masterDetail(cxGrid21View, QStringLiteral("单据详细信息："), lblGoodsDetail, cxGrid22View));
    cxGrid35View = listGrid(&Q_Mxb, "cxGrid35View", QString());
    queryViews->addWidget(cxGrid35View);
    lay->addWidget(queryViews, 1);

    queryMenu = new QMenu(this);
    miChakan3 = queryMenu->addAction(QStringLiteral("查看单据(&Y)"));
    miUnChk = queryMenu->addAction(QStringLiteral("取消审核(&Z)"));
    // These are the three grids that queryNumberGrid can return, so the menu's actions read their
    // number from the grid the menu opened on. The goods list has no single document per row and
    // gets no menu.
    for (ListGrid *g : {cxGrid1View, cxGrid22View, cxGrid35View})
        g->setContextMenu(queryMenu);
    connectGuarded(views, &QButtonGroup::idClicked, this, [this](int id) { setView(View(id)); });
    return tab;
}

// Runs after buildPendingTab, since it uses the widgets and menu actions made there. The optional
// widgets are tested before they are connected.
void DocumentWindow::connectPending()
{
    connectGuarded(btnSearch2, &QPushButton::clicked, this, [this] { btnSearch2Click(); });
    connectGuarded(tPendingKey, &QLineEdit::returnPressed, this, [this] { btnSearch2Click(); });
    if (comPendingDept)
        connectGuarded(comPendingDept, &QComboBox::activated, this, [this] { btnSearch2Click(); });
    // Moving through the documents refills the lines below and sets the state of the line buttons.
    connectGuarded(cxGrid2View, &ListGrid::currentRowChanged, this, [this] { setShspList(); });
    connectGuarded(cxGrid2View, &ListGrid::rowDoubleClicked, this, [this] { btn_ChaKanClick(); });
    connectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    if (btnZpAdd2)
        connectGuarded(btnZpAdd2, &QPushButton::clicked, this, [this] { btnZpAdd2Click(); });
    connectGuarded(btnTab2Modi, &QPushButton::clicked, this, [this] { btnTab2ModiClick(); });
    connectGuarded(cxGrid3View, &ListGrid::rowDoubleClicked, this, [this] { btnTab2ModiClick(); });
    connectGuarded(btnDele, &QPushButton::clicked, this, [this] { btnDeleClick(); });
    connectGuarded(btn_ChaKan, &QPushButton::clicked, this, [this] { btn_ChaKanClick(); });
    connectGuarded(btn_Dele, &QPushButton::clicked, this, [this] { btn_DeleClick(); });
    connectGuarded(btn_Prin, &QPushButton::clicked, this, [this] { btn_PrinClick(); });
    connectGuarded(btn_Check, &QPushButton::clicked, this, [this] { btn_CheckClick(); });
    connectGuarded(btn_Export, &QPushButton::clicked, this, [this] { btn_ExportClick(); });
    connect(btn_Exit2, &QPushButton::clicked, this, &DocumentWindow::reject);
    // The menu item approves the focused document alone, whereas btn_Check approves the whole
    // visible list. The confirmation text of the batch points the operator to this item.
    connectGuarded(miCheck, &QAction::triggered, this, [this] { btnRChkClick(); });
    connectGuarded(miChaKan, &QAction::triggered, this, [this] { btn_ChaKanClick(); });
    connectGuarded(miDele, &QAction::triggered, this, [this] { btn_DeleClick(); });
    connectGuarded(miExport, &QAction::triggered, this, [this] { btn_ExportClick(); });
    connectGuarded(miPrin, &QAction::triggered, this, [this] { btn_PrinClick(); });
    connect(pendingMenu, &QMenu::aboutToShow, this, [this] {
        const bool rows = Q_Shdj.rowCount() > 0;
        for (QAction *a : pendingMenu->actions())
            a->setEnabled(rows);
    });
    // The menu copies the state that setShspList gave the buttons. For a pending document without
    // lines, adding is enabled while modifying and deleting are not.
    connect(pendingLinesMenu, &QMenu::aboutToShow, this, [this] {
        const auto actions = pendingLinesMenu->actions();
        for (int i = 0; i < actions.size(); ++i)
            actions.at(i)->setEnabled(i == 0 ? btnAdd->isEnabled() : btnTab2Modi->isEnabled());
    });
    // The panel has to exist before this runs, or the field and its button are left without a
    // chooser. It also presumes a typed party field, because tPendingParty is used below without a
    // test.
    if (pnlChooser) {
        if (btnPendingChooser)
            connectGuarded(btnPendingChooser, &QToolButton::clicked, this, [this] { showChooser(tPendingParty); });
        // textEdited is sent for the operator's typing but not for setText() or clear(). With
        // textChanged, the key written by chooserTake would open the panel again at once.
        connectGuarded(tPendingParty, &QLineEdit::textEdited, this, [this](const QString &text) {
            showChooser(tPendingParty);
            pnlChooser->filter(text);
        });
    }
}

void DocumentWindow::connectQuery()
{
    connectGuarded(btnSearch3, &QPushButton::clicked, this, [this] { btnSearch3Click(); });
    connectGuarded(cxGrid1View, &ListGrid::currentRowChanged, this, [this] { setDjDetailList(); });
    connectGuarded(cxGrid21View, &ListGrid::currentRowChanged, this, [this] { setGoodsList(); });
    // The goods list cxGrid21View is left out, because its row stands for goods and may cover
    // several documents. A double click on a row of the document's details previews the document
    // focused above it.
    for (ListGrid *g : {cxGrid1View, cxGrid11View, cxGrid22View, cxGrid35View})
        connectGuarded(g, &ListGrid::rowDoubleClicked, this, [this] { btn_Chakan3Click(); });
    connectGuarded(btn_Chakan3, &QPushButton::clicked, this, [this] { btn_Chakan3Click(); });
    connectGuarded(btn_Prin3, &QPushButton::clicked, this, [this] { btn_Prin3Click(); });
    connectGuarded(btn_Export3, &QPushButton::clicked, this, [this] { btn_Export3Click(); });
    connectGuarded(btn_UnChk, &QPushButton::clicked, this, [this] { btn_UnChkClick(); });
    connect(btn_Exit3, &QPushButton::clicked, this, &DocumentWindow::reject);
    connectGuarded(miChakan3, &QAction::triggered, this, [this] { btn_Chakan3Click(); });
    // As on the pending tab, the menu item handles the single focused document and the button
    // handles the batch.
    connectGuarded(miUnChk, &QAction::triggered, this, [this] { btnRUnChkClick(); });
    if (tQueryParty)
        connectGuarded(tQueryParty, &QLineEdit::returnPressed, this, [this] { btnSearch3Click(); });
    if (tQueryKey)
        connectGuarded(tQueryKey, &QLineEdit::returnPressed, this, [this] { btnSearch3Click(); });
    if (comQueryDept)
        connectGuarded(comQueryDept, &QComboBox::activated, this, [this] { btnSearch3Click(); });
    if (pnlChooser) {
        if (btnQueryChooser)
            connectGuarded(btnQueryChooser, &QToolButton::clicked, this, [this] { showChooser(tQueryParty); });
        connectGuarded(tQueryParty, &QLineEdit::textEdited, this, [this](const QString &text) {
            showChooser(tQueryParty);
            pnlChooser->filter(text);
        });
        // The panel serves the key fields of both tabs, but its own signals are connected just
        // here. Connecting them in connectPending as well would make one choice run chooserTake
        // twice.
        connectGuarded(pnlChooser, &PartyPanel::taken, this, [this] { chooserTake(pnlChooser->focusedName()); });
        connectGuarded(pnlChooser->btnAll, &QPushButton::clicked, this, [this] { chooserTake(kAllPartiesKey); });
        connectGuarded(pnlChooser->btnListed, &QPushButton::clicked, this,
                       [this] { chooserTake(kListedPartiesKey); });
    }
}

// Entering the pending or query tab starts it afresh: typed keys are cleared and the list is
// searched anew. The date range and the department boxes are not touched. Other pages just get the
// two panels hidden.
void DocumentWindow::cxPageChange()
{
    if (pnlChooser)
        pnlChooser->hide();
    if (pnlParty)
        pnlParty->hide();
    switch (cxPage->currentIndex()) {
    case PendingPage:
        if (tPendingParty)
            tPendingParty->clear();
        // clear() sends neither textEdited nor returnPressed, so emptying the fields starts no
        // search of its own and the call below is the single one.
        tPendingKey->clear();
        btnSearch2Click();
        break;
    case QueryPage:
        if (tQueryParty)
            tQueryParty->clear();
        if (tQueryKey)
            tQueryKey->clear();
        // Checking the button by code does not send idClicked, so setView does not run. The page
        // and the caption are therefore set by hand, and both must be in place before the search,
        // which picks its query by the current page.
        rDjb->setChecked(true);
        queryViews->setCurrentIndex(DocumentView);
        if (lblQueryKey)
            lblQueryKey->setText(queryKeyCaption(DocumentView));
        btnSearch3Click();
        break;
    default:
        break;
    }
}

// Opens a list and records which version of each document it shows. The map is replaced as a
// whole, so versions from an earlier list do not linger. Approving and cancelling later compare
// against these versions through shownOptions.
void DocumentWindow::openListed(QueryModel &model, const QString &numberField, QHash<QString, QString> &versions,
                                const std::function<void()> &open)
{
    // The opening happens inside the callback, which then reports the numbers it found. A model
    // that did not open reports none. A list of movement rows can report the same number several
    // times, once for each row of the document.
    versions = readListedVersions(m_dm.ADOConn(), m_config.kind, [&] {
        open();
        QStringList numbers;
        if (model.isOpen())
            for (int r = 0; r < model.rowCount(); ++r)
                numbers << model.text(r, numberField);
        return numbers;
    });
}

void DocumentWindow::reopenPending()
{
    // No query is built from the key fields here, so text typed since the last search does not
    // change which documents come back. The versions are read again, because a changed line may
    // have given the document a new one.
    openListed(Q_Shdj, QStringLiteral("gl_djh"), m_pendingShown, [this] { Q_Shdj.reopen(); });
}

ApproveOptions DocumentWindow::shownOptions(const QStringList &numbers, const QHash<QString, QString> &versions)
{
    // For example, with numbers A and B and a version known for A alone, the result holds A with
    // its version and B with an empty string. B is thus still named and not left out.
    ApproveOptions o = operatorApproveOptions();
    // A number the list did not show with a version is refused as changed.
    for (const QString &number : numbers)
        o.shown.insert(number, versions.value(number));
    return o;
}

// Shared by batch approval and batch cancelling: the caller passes the grid, the field holding its
// number, the versions of that list and the function that does the work. Refreshing the list
// afterwards is left to the caller.
void DocumentWindow::runBatch(const QString &question, ListGrid *grid, const QString &numberField,
                              const QHash<QString, QString> &versions, BatchAction action)
{
    if (msg::ask(this, question) == MsgBox::No)
        return;
    QStringList numbers;
    // The visible rows are taken, so documents hidden by a filter in the grid stay out of the
    // batch. The row numbers returned are used as rows of the model.
    for (int r : grid->visibleRows())
        numbers << grid->model()->text(r, numberField);
    const BatchResult result = action(m_dm.ADOConn(), m_config.kind, numbers, shownOptions(numbers, versions));
    // The refusals of the batch, together in one box after it; each names its document.
    if (!result.failed.isEmpty())
        msg::info(this, result.message());
}

// ---------------------------------------------------------------------------
// Pending tab

void DocumentWindow::btnSearch2Click()
{
    if (pnlChooser)
        pnlChooser->hide();
    // The pending list is narrowed by party and by document text; a member without a party passes
    // an empty party key.
    const SqlQuery pending = pendingListQuery(m_config.kind, partyKey(tPendingParty, comPendingDept), tPendingKey->text());
    openListed(Q_Shdj, QStringLiteral("gl_djh"), m_pendingShown, [&] { openQuery(Q_Shdj, pending); });
    const bool rows = Q_Shdj.rowCount() > 0;
    // These five act on listed documents, so an empty list disables them. The exit button is not
    // among them.
    for (QPushButton *b : {btn_ChaKan, btn_Dele, btn_Prin, btn_Check, btn_Export})
        b->setEnabled(rows);
    // Called outright, so the lines and their buttons match the new list whether or not the grid
    // reported a change of row. With an empty list this closes the lines.
    setShspList();
}

QString DocumentWindow::partyKey(const QLineEdit *key, const QComboBox *box)
{
    // A combo box takes precedence over a text field, and either pointer may be null. A box with
    // nothing selected has index -1 and gives an empty key. With neither widget the result is
    // empty too.
    if (box)
        return box->currentIndex() < 0 ? QString() : getCxComboCode(box, box->currentIndex());
    return key ? key->text() : QString();
}

QString DocumentWindow::pendingNumber() const
{
    // An empty string means that no document is focused. The callers rely on that and do nothing
    // in that case.
    return cxGrid2View->currentRow() < 0 ? QString() : cxGrid2View->currentValue(QStringLiteral("gl_djh")).toString();
}

// Brings the lines, the party label and the line buttons into step with the focused document.
// Whatever reopens the pending list has to call it afterwards.
void DocumentWindow::setShspList()
{
    const QString number = pendingNumber();
    if (number.isEmpty()) {
        Q_Shsp.close();
        if (lblShParty)
            lblShParty->clear();
    } else {
        if (lblShParty)
            lblShParty->setText(cxGrid2View->currentValue(m_info.partyNameColumn).toString());
        openQuery(Q_Shsp, documentLinesQuery(m_config.kind, number));
    }
    btnAdd->setEnabled(!number.isEmpty());
    if (btnZpAdd2)
        btnZpAdd2->setEnabled(!number.isEmpty());
    // Read after Q_Shsp was opened or closed above, so the state is that of the present document.
    // A document without lines leaves modify and delete disabled, while add stays enabled.
    btnTab2Modi->setEnabled(Q_Shsp.isOpen() && Q_Shsp.rowCount() > 0);
    btnDele->setEnabled(btnTab2Modi->isEnabled());
}

// After a change of a pending document's lines: the list again, on the same document.
void DocumentWindow::btnAddClick()
{
    // The number is kept in a local copy, because reopening the list can move the focus and the
    // same document has to be found again afterwards.
    const QString number = pendingNumber();
    if (number.isEmpty())
        return;
    PickTarget target;
    target.pending = true;
    target.number = number;
    // The party comes from the document's own row and not from the search field, which may be
    // empty or hold just part of a name.
    target.partySn = cxGrid2View->currentValue(m_info.hParty).toString();
    picker()->pick(target);
    // The order matters: reopen the list, go back to the document, then load its lines. Loading
    // the lines before locate() could show those of another document. This runs even if nothing
    // was picked.
    reopenPending();
    cxGrid2View->locate(QStringLiteral("gl_djh"), number);
    setShspList();
}

// Gift lines carry amount 0: the pending document's amounts stay as they are.
void DocumentWindow::btnZpAdd2Click()
{
    const QString number = pendingNumber();
    // giftPicker() may give null, and then the button does nothing.
    if (number.isEmpty() || !giftPicker())
        return;
    PickTarget target;
    target.pending = true;
    target.number = number;
    target.partySn = cxGrid2View->currentValue(m_info.hParty).toString();
    giftPicker()->pick(target);
    reopenPending();
    cxGrid2View->locate(QStringLiteral("gl_djh"), number);
    setShspList();
}

void DocumentWindow::btnTab2ModiClick()
{
    const QString number = pendingNumber();
    const int row = cxGrid3View->currentRow();
    if (number.isEmpty() || row < 0)
        return;
    // The values and the id are read before the dialog opens, while the row number still belongs
    // to the lines on display.
    const LineValues v = lineValuesAt(Q_Shsp, row);
    const qint64 id = Q_Shsp.value(row, QStringLiteral("id")).toLongLong();
    // The dialog is chosen by the line's values. When edit() returns false, the lists and the
    // focus stay as they are.
    if (!lineDialogFor(v)->edit(LineMode::PendingModify, Q_Shsp.text(row, QStringLiteral("g_sn")), number, id, v,
                                cxGrid2View->currentValue(m_info.hParty).toString()))
        return;
    reopenPending();
    cxGrid2View->locate(QStringLiteral("gl_djh"), number);
    setShspList();
    // The line can be found again just after setShspList has reloaded the lines. It is sought by
    // id, since its row may have changed.
    cxGrid3View->locate(QStringLiteral("id"), id);
}

void DocumentWindow::btnDeleClick()
{
    const QString number = pendingNumber();
    const int row = cxGrid3View->currentRow();
    if (number.isEmpty() || row < 0)
        return;
    if (msg::ask(this, QStringLiteral("您确定要删除当前选中的商品吗！")) != MsgBox::Yes)
        return;
    // The operator's role goes along with the deletion. The id is read from the focused row after
    // the question was answered with yes.
    deletePendingLine(m_dm.ADOConn(), m_config.kind, number, Q_Shsp.value(row, QStringLiteral("id")).toLongLong(),
                      loginState().roleSn);
    // The deleted line cannot be focused again, so the way back ends at the document, unlike after
    // a modification.
    reopenPending();
    cxGrid2View->locate(QStringLiteral("gl_djh"), number);
    setShspList();
}

void DocumentWindow::btn_DeleClick()
{
    const QString number = pendingNumber();
    if (number.isEmpty())
        return;
    if (msg::ask(this, QStringLiteral("您确定要删除“待审核”单据吗！")) == MsgBox::Yes)
        deletePendingDocument(m_dm.ADOConn(), m_config.kind, number, loginState().roleSn);
    // A full search takes the place of reopening and locating, because the document may be gone.
    // It runs after a "no" as well, so the list is read anew in either case.
    btnSearch2Click();
}

// The operator's missing approval right, shown before any question or dialog
// (the approval itself refuses too, whatever path reaches it).
bool DocumentWindow::refusedApprovalRight()
{
    // An empty text means that the operator holds the right. Otherwise the text is the message to
    // show, and true tells the caller to stop.
    const QString refusal = approvalRightRefusal(m_dm.ADOConn(), m_config.kind, loginState().roleSn);
    if (refusal.isEmpty())
        return false;
    msg::info(this, refusal);
    return true;
}

void DocumentWindow::btn_CheckClick()
{
    // The empty list is tested first, so the database is not asked about the right when there is
    // nothing to approve.
    if (Q_Shdj.rowCount() == 0 || refusedApprovalRight())
        return;
    runBatch(QStringLiteral("您的操作将审核当前所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）"),
             cxGrid2View, QStringLiteral("gl_djh"), m_pendingShown, approveDocuments);
    // The search brings the list up to date: approved documents leave it and refused ones are
    // shown with their present state and version.
    btnSearch2Click();
}

void DocumentWindow::btnRChkClick()
{
    const QString number = pendingNumber();
    if (number.isEmpty() || refusedApprovalRight())
        return;
    // Members with an approval dialog of their own use it; the others get a plain question. The
    // pointer owns the dialog and destroys it at the end of the if statement, before the list is
    // searched again.
    if (const std::unique_ptr<ApprovalDialog> dialog{createApprovalDialog(number)}) {
        // The dialog approves the document as the list showed it, or shows it anew.
        dialog->setListedVersion(m_pendingShown.value(number));
        dialog->exec();
    } else {
        if (msg::ask(this, QStringLiteral("您确定要审核当前选中的单据吗！")) == MsgBox::No)
            return;
        // A single document follows the batch's rule: its listed version goes along, taken from
        // m_pendingShown.
        const ActionResult r =
            approveDocument(m_dm.ADOConn(), m_config.kind, number, shownOptions({number}, m_pendingShown));
        // A message appears just when the approval was not done and gave a reason; an approval
        // refused without a text stays silent.
        if (!r.done && !r.refusal.isEmpty())
            msg::info(this, r.refusal);
    }
    btnSearch2Click();
}

// Returning null makes btnRChkClick ask its plain question and approve directly.
ApprovalDialog *DocumentWindow::createApprovalDialog(const QString &)
{
    return nullptr;
}

void DocumentWindow::btn_ChaKanClick()
{
    // With no focused row the number is empty, and previewSaved returns without a preview.
    previewSaved(pendingNumber());
}

void DocumentWindow::btn_PrinClick()
{
    if (Q_Shdj.rowCount() == 0)
        return;
    // This prints the list of pending documents. The print of one document is reached through
    // btn_ChaKan.
    previewReport(pendingListReport(), this);
}

void DocumentWindow::btn_ExportClick()
{
    if (Q_Shdj.rowCount() == 0)
        return;
    cxGrid2View->exportWithDialog();
}

// ---------------------------------------------------------------------------
// Query tab

DocumentWindow::View DocumentWindow::currentView() const
{
    return View(queryViews->currentIndex());
}

QString DocumentWindow::queryKeyCaption(View view)
{
    // The second key field searches by document number in the document view and by goods in the
    // other two, so the caption has to follow the view.
    return view == DocumentView ? QStringLiteral("单据编号信息：") : QStringLiteral("商品名称编号：");
}

void DocumentWindow::setView(View view)
{
    // The page must change before the search, because btnSearch3Click chooses its query by
    // currentView().
    queryViews->setCurrentIndex(view);
    if (lblQueryKey)
        lblQueryKey->setText(queryKeyCaption(view));
    btnSearch3Click();
}

void DocumentWindow::btnMenuClick()
{
    m_dateMenu->popup();
}

void DocumentWindow::btnSearch3Click()
{
    if (pnlChooser)
        pnlChooser->hide();
    const QDate from = tdate1->date();
    const QDate to = tdate2->date();
    // Members without a party, or without a second key field, search with empty strings in these
    // places.
    const QString key = partyKey(tQueryParty, comQueryDept);
    const QString typed = tQueryKey ? tQueryKey->text() : QString();
    // m_queryShown is shared by the three views and holds the versions of the documents now on
    // display. It is filled from the document list, from the movement rows of the focused goods,
    // or from the detail list, depending on the view.
    switch (currentView()) {
    case DocumentView:
        lblDjDetail->clear();
        // A filter left from the last result would hide documents of the new one, and batch
        // cancelling takes the visible rows.
        cxGrid1View->clearFilter();
        openListed(Q_Djb, QStringLiteral("djh"), m_queryShown,
                   [&] { openQuery(Q_Djb, approvedDocumentsQuery(m_config.kind, from, to, key, typed)); });
        setDjDetailList();
        break;
    case SummaryView:
        // The documents are those of the movement rows of the focused goods (setGoodsList).
        openQuery(Q_Hzb, goodsSummaryQuery(m_config.kind, from, to, key, typed));
        setGoodsList();
        break;
    case DetailView:
        openListed(Q_Mxb, QStringLiteral("gl_djh"), m_queryShown,
                   [&] { openQuery(Q_Mxb, detailQuery(m_config.kind, from, to, key, typed)); });
        break;
    }
}

// Shows the movement rows of the focused document. It leaves m_queryShown alone, since the
// document and its version already belong to the list above.
void DocumentWindow::setDjDetailList()
{
    if (cxGrid1View->currentRow() < 0) {
        Q_DjbRows.close();
        lblDjDetail->clear();
        return;
    }
    const QString number = cxGrid1View->currentValue(QStringLiteral("djh")).toString();
    const QString party = m_info.hasParty() ? cxGrid1View->currentValue(m_info.partyNameColumn).toString() : QString();
    // For example, number D1 with party P gives "D1 P". Without a party, or with an empty party
    // name, the number stands alone without a trailing space.
    lblDjDetail->setText(party.isEmpty() ? number : number + QLatin1Char(' ') + party);
    openQuery(Q_DjbRows, documentMovementsQuery(m_config.kind, number));
}

// Lists the movement rows behind the focused goods. In the summary view the documents appear just
// in this list, so the versions are recorded here and not by the search itself.
void DocumentWindow::setGoodsList()
{
    if (cxGrid21View->currentRow() < 0) {
        Q_HzbRows.close();
        lblGoodsDetail->clear();
        // Without focused goods no documents are listed, so versions from the previous goods must
        // not remain for a later cancelling.
        m_queryShown.clear();
        return;
    }
    // A department's row lists that department's rows.
    const bool byDepartment = m_info.party == PartyType::Department;
    const QString goods = cxGrid21View->currentValue(QStringLiteral("g_name")).toString();
    lblGoodsDetail->setText(byDepartment ? cxGrid21View->currentValue(m_info.partyNameColumn).toString()
                                               + QStringLiteral("--") + goods
                                         : goods);
    // The rows are limited to the search's dates. For departments the party is the psn of the
    // focused row, because the same goods can stand in the summary once per department; for other
    // members it is the key of the search field.
    const SqlQuery rows = goodsMovementsQuery(m_config.kind, cxGrid21View->currentValue(QStringLiteral("g_sn")).toString(),
                                              tdate1->date(), tdate2->date(),
                                              byDepartment ? cxGrid21View->currentValue(QStringLiteral("psn")).toString()
                                                           : partyKey(tQueryParty, comQueryDept));
    openListed(Q_HzbRows, QStringLiteral("gl_djh"), m_queryShown, [&] { openQuery(Q_HzbRows, rows); });
}

ListGrid *DocumentWindow::queryNumberGrid() const
{
    // Names the grid whose rows carry a document number. In the summary view that is the lower
    // grid, unlike in viewListGrid, which returns the goods list above it.
    switch (currentView()) {
    case DocumentView:
        return cxGrid1View;
    case SummaryView:
        return cxGrid22View;
    case DetailView:
        return cxGrid35View;
    }
    return cxGrid1View;
}

QString DocumentWindow::queryNumber() const
{
    ListGrid *grid = queryNumberGrid();
    if (grid->currentRow() < 0)
        return QString();
    // The document list calls the number djh, while the movement rows in the other two grids call
    // it gl_djh.
    return grid->currentValue(grid == cxGrid1View ? QStringLiteral("djh") : QStringLiteral("gl_djh")).toString();
}

void DocumentWindow::btnRUnChkClick()
{
    // The right held in m_canApprove governs cancelling as well as approving. Without it the
    // handler ends silently.
    if (!m_canApprove)
        return;
    const QString number = queryNumber();
    if (number.isEmpty())
        return;
    if (msg::ask(this, QStringLiteral("您确定要取消审核当前选中的单据吗！")) != MsgBox::Yes)
        return;
    // Only the document as the list showed it: one another copy changed since is refused
    // (ActionResult::changed) and the search below shows it as it now is.
    const ActionResult r =
        unapproveDocument(m_dm.ADOConn(), m_config.kind, number, shownOptions({number}, m_queryShown));
    // As with approval, the reason is shown when there is one. The search afterwards runs whether
    // or not the cancelling was done.
    if (!r.done && !r.refusal.isEmpty())
        msg::info(this, r.refusal);
    btnSearch3Click();
}

void DocumentWindow::btn_UnChkClick()
{
    if (!m_canApprove)
        return;
    // The batch needs a list with one row per document. In the other views a document can fill
    // several rows, so the operator is sent to the document view.
    if (currentView() != DocumentView) {
        msg::info(this, QStringLiteral("批量取消只能在单据表进行！\r\n\r\n（如需取消审核某个单据，请按右键！）"));
        return;
    }
    if (Q_Djb.rowCount() == 0)
        return;
    runBatch(QStringLiteral("您的操作将取消当前所有已审核的单据，确认吗？\r\n\r\n（如需取消审核某个单据，请按右键！）"),
             cxGrid1View, QStringLiteral("djh"), m_queryShown, unapproveDocuments);
    btnSearch3Click();
}

void DocumentWindow::btn_Chakan3Click()
{
    previewSaved(queryNumber());
}

ListGrid *DocumentWindow::viewListGrid() const
{
    // Names the list that is printed and exported for the view. For the summary this is the goods
    // list and not the movement rows below it.
    switch (currentView()) {
    case DocumentView:
        return cxGrid1View;
    case SummaryView:
        return cxGrid21View;
    case DetailView:
        return cxGrid35View;
    }
    return cxGrid1View;
}

void DocumentWindow::btn_Prin3Click()
{
    // With prices hidden the query lists are not printed at all, while the pending list is printed
    // without its amount columns.
    if (!m_pricesShown || viewListGrid()->rowCount() == 0)
        return;
    previewReport(queryListReport(), this);
}

void DocumentWindow::btn_Export3Click()
{
    ListGrid *grid = viewListGrid();
    // The test looks at the model, so a list that was not opened yet or found nothing does not
    // bring up the export dialog.
    if (!grid->model()->isOpen() || grid->model()->rowCount() == 0)
        return;
    grid->exportWithDialog();
}

// ---------------------------------------------------------------------------
// Party chooser panel

void DocumentWindow::positionChooser(QLineEdit *key)
{
    // The panel opens 2 pixels below the field, in window coordinates. In a window 1000 wide with
    // a panel 400 wide, a field at x = 700 gives min(700, 592) = 592, so the panel ends 8 pixels
    // before the right edge. The left edge is kept at 4 or more.
    const QPoint below = key->mapTo(this, QPoint(0, key->height() + 2));
    const int x = qMax(4, qMin(below.x(), width() - pnlChooser->width() - 8));
    // The height is 340 or what is left below the field, whichever is less. In a window 600 high
    // with the panel starting at y = 300 it becomes min(340, 292) = 292.
    pnlChooser->resize(pnlChooser->width(), qMin(340, height() - below.y() - 8));
    pnlChooser->showAt(QPoint(x, below.y()));
}

void DocumentWindow::showChooser(QLineEdit *key)
{
    if (!pnlChooser || !key)
        return;
    // Remembers which field receives the choice. This is set even while the panel is open, so
    // moving to another field redirects the choice. The position is worked out just when the panel
    // was hidden, so it does not jump while typing.
    m_chooserKey = key;
    if (!pnlChooser->isVisible())
        positionChooser(key);
}

void DocumentWindow::chooserTake(const QString &key)
{
    // Without a panel, a receiving field or a key there is nothing to take, and the panel stays as
    // it is.
    if (!pnlChooser || !m_chooserKey || key.isEmpty())
        return;
    m_chooserKey->setText(key);
    pnlChooser->hide();
    // The choice starts the search of the tab that the field belongs to. A field other than
    // tPendingParty counts as the query tab's.
    if (m_chooserKey == tPendingParty)
        btnSearch2Click();
    else
        btnSearch3Click();
}

// ---------------------------------------------------------------------------
// Printing

namespace {

// The company details every print template shows, and the quantity format
// of its quantity fields.
void setCompany(Report &r)
{
    const LoginState &ls = loginState();
    r.setQuantityFormat(reportQuantityFormat(ls.slDecimals));
    r.setVariable(QStringLiteral("comName"), ls.companyName);
    r.setVariable(QStringLiteral("comTele"), ls.companyTele);
    r.setVariable(QStringLiteral("comAddress"), ls.companyAddress);
}

QString partyVariablePrefix(PartyType type)
{
    // The prefix starts the names of the party variables: for a supplier, "ghs" gives ghsName,
    // ghsTele and so on. Without a party it is empty, and the entry print then sets no such
    // variables.
    switch (type) {
    case PartyType::Supplier:
        return QStringLiteral("ghs");
    case PartyType::Customer:
        return QStringLiteral("kh");
    case PartyType::Department:
        return QStringLiteral("de");
    case PartyType::None:
        break;
    }
    return QString();
}

} // namespace

Report DocumentWindow::savedDocumentReport(const QString &number) const
{
    Report r;
    // Two templates exist for each kind of document, with and without prices. The operator's right
    // to see prices picks the template and is also passed to preparePrintData for the data itself.
    r.loadFromFile(Report::templatePath(m_pricesShown ? m_info.printTemplate : m_info.printTemplateNoPrice));
    // Clearing comes before the first variable is set. After setCompany it would throw the company
    // details away again.
    r.clearVariables();
    setCompany(r);
    QVariantMap vars = savedDocumentVariables(m_dm.ADOConn(), m_config.kind, number);
    const SqlQuery q = savedPrintLinesQuery(m_config.kind, number);
    ResultSet lines = m_dm.openSelect(q.sql, q.params);
    // This needs both the lines and the variables, and it runs before either is handed to the
    // report, so what it changes in them is printed.
    preparePrintData(m_config.kind, lines, vars, m_pricesShown);
    for (auto it = vars.cbegin(); it != vars.cend(); ++it)
        r.setVariable(it.key(), it.value());
    r.setDataset(QStringLiteral("frxDBDataset1"), lines);
    return r;
}

// Prints the document being entered. Party name, date, note and paid amount come from the form,
// and the lines come from those stored under m_entryKey, whereas savedDocumentReport reads
// everything from the saved document.
Report DocumentWindow::entryDocumentReport() const
{
    Database &db = m_dm.ADOConn();
    Report r;
    r.loadFromFile(Report::templatePath(m_pricesShown ? m_info.printTemplate : m_info.printTemplateNoPrice));
    r.clearVariables();
    setCompany(r);
    if (m_info.hasParty()) {
        const QString p = partyVariablePrefix(m_info.party);
        const PartyContact c = partyContact(db, m_config.kind, m_partySn);
        // The name on the form wins, without its outer spaces, when the window has a party field.
        // The stored name is used otherwise. Phone and address come from the stored contact in
        // both cases.
        r.setVariable(p + QStringLiteral("Name"), tParty ? tParty->text().trimmed() : c.name);
        r.setVariable(p + QStringLiteral("Lxr"), c.lxr);
        r.setVariable(p + QStringLiteral("Tele"), c.tele);
        r.setVariable(p + QStringLiteral("Address"), c.address);
    }
    r.setVariable(QStringLiteral("jhDate"), dateCg->date().toString(QStringLiteral("yyyy-MM-dd")));
    r.setVariable(QStringLiteral("Note"), tnote->text());
    const Decimal due = entryDue(db, m_config.kind, m_entryKey);
    // yf is made from the due amount worked out for the entry and sf from the paid amount typed in
    // tsfje. They wait in this map so that preparePrintData sees them before they become
    // variables.
    QVariantMap amounts{{QStringLiteral("yf"), getRmbDx(due.toString(2))},
                        {QStringLiteral("sf"), getRmbDx(Decimal::fromString(tsfje->text()).toString(2))}};
    const SqlQuery q = entryPrintLinesQuery(m_config.kind, m_entryKey);
    ResultSet lines = m_dm.openSelect(q.sql, q.params);
    // The lines get the document number from the window before they are prepared and handed to the
    // report.
    setPrintedNumber(lines, m_number);
    preparePrintData(m_config.kind, lines, amounts, m_pricesShown);
    for (auto it = amounts.cbegin(); it != amounts.cend(); ++it)
        r.setVariable(it.key(), it.value());
    r.setDataset(QStringLiteral("frxDBDataset1"), lines);
    return r;
}

// The kinds are compared by address, so the number must belong to this very window's kind. A
// number of no known kind or of another kind ends silently.
void DocumentWindow::previewSaved(const QString &number)
{
    // Rows of another member's documents (a return's rows among the receipts) are not previewed here.
    if (number.isEmpty() || docKindByNumber(number) != &m_info)
        return;
    previewReport(savedDocumentReport(number), this);
}

// Builds the print of the pending list. The columns take one of three forms: department documents,
// documents without amounts, and the remaining ones with due and paid amounts.
Report DocumentWindow::pendingListReport() const
{
    ListReportBuilder b;
    b.setTitle(m_config.pendingReportTitle);
    b.addHeaderLine(QStringLiteral("打印时间：") + now());
    const DocReportColumn number{QStringLiteral("单据号"), QStringLiteral("gl_djh"), 32};
    // Department documents' lists print their date as the pattern's.
    const DocReportColumn date{m_info.party == PartyType::Department ? QStringLiteral("开单日期") : m_config.listDateCaption,
                               m_info.hDate, 22};
    const DocReportColumn note{QStringLiteral("备注"), m_info.hNote, 30};
    const DocReportColumn operatorName{QStringLiteral("操作员"), QStringLiteral("a_name"), 18};
    // Number and date lead in each of the three forms; the branches below append the rest.
    QList<DocReportColumn> cols{number, date};
    if (m_info.party == PartyType::Department) {
        // Department documents: their cost, then operator, note and department.
        cols << DocReportColumn{m_config.amountCaption, m_info.hDue, 24, ColumnValue::Amount} << operatorName << note
             << DocReportColumn{QStringLiteral("部门名称"), m_info.partyNameColumn, 26};
    } else if (m_info.hDue.isEmpty()) {
        // Documents without amounts (the stock-taking) total their quantities.
        for (const DocColumn &c : m_config.headerTotalColumns)
            cols << DocReportColumn{c.caption, c.field, 20, c.value};
        cols << note << operatorName;
    } else {
        if (m_info.hasParty())
            cols << DocReportColumn{m_config.pendingReportPartyCaption.isEmpty() ? m_info.partyWord
                                                                                : m_config.pendingReportPartyCaption,
                                    m_info.partyNameColumn, 40};
        cols << DocReportColumn{m_config.listedDue(), m_info.hDue, 24, ColumnValue::Amount};
        // The paid column needs a paid field in the kind and a total that is not typed by hand.
        // The unpaid column below depends on it as well, since without a paid amount there is no
        // remainder to show.
        const bool paid = !m_info.hPaid.isEmpty() && !m_config.typedTotal;
        if (paid)
            cols << DocReportColumn{m_config.listedPaid(), m_info.hPaid, 24, ColumnValue::Amount};
        cols << operatorName;
        if (paid && m_config.pendingReportUnpaid)
            cols << DocReportColumn{QStringLiteral("未付金额"), QStringLiteral("wfje"), 24, ColumnValue::Amount};
    }
    // The documents' amounts are sums of prices the operator may not see.
    if (!m_pricesShown)
        cols.removeIf([](const DocReportColumn &c) { return c.value == ColumnValue::Amount; });
    // False asks for totals under the columns. The amount columns must be removed before this,
    // because the builder takes the columns as they now stand.
    addReportColumns(b, cols, false);
    b.setPageFooter(kPageNumberFooter);
    Report r;
    r.setTemplate(b.build());
    // The data is what the grid shows now, so a filter in the grid also applies to the print. The
    // dataset name comes from the builder, so that the template and the data agree.
    r.setDataset(b.dataset(), cxGrid2View->visibleResult());
    return r;
}

// The quantity column of department documents' lists: "生产数量", "领用数量"...,
// named after the document list's date ("生产日期").
QString departmentQuantityCaption(const DocWindowConfig &config)
{
    // Cutting the last two characters removes the word for date: "生产日期" becomes "生产", and with
    // "数量" added it reads "生产数量". The caption must therefore end in a word of exactly two
    // characters.
    return config.documentDateCaption.chopped(2) + QStringLiteral("数量");
}

// The pending lines' columns: the entry's, with the pending list's own
// captions of quantity and amount.
QList<DocColumn> pendingLineColumns(const DocWindowConfig &config)
{
    QList<DocColumn> cols = lineColumns(config);
    const DocKindInfo &k = docKind(config.kind);
    // The columns are known by their field and not by their place, so a member may order them
    // freely. An empty pending caption leaves the entry's caption standing. The list changed here
    // is a copy.
    for (DocColumn &c : cols) {
        if (c.field == k.lQuantity && !config.pendingQuantityCaption.isEmpty())
            c.caption = config.pendingQuantityCaption;
        if (c.field == k.lAmount && !config.pendingAmountCaption.isEmpty())
            c.caption = config.pendingAmountCaption;
    }
    return cols;
}

QString DocumentWindow::documentReportTitle() const
{
    // A member without a text for all parties gets the bare title. Otherwise the typed party
    // stands before the title, or the all-parties text if the field is missing or holds just
    // spaces.
    if (m_config.documentReportAllParties.isEmpty())
        return m_config.documentReportTitle;
    const QString party = tQueryParty ? tQueryParty->text().trimmed() : QString();
    return (party.isEmpty() ? m_config.documentReportAllParties : party) + m_config.documentReportTitle;
}

// The columns of a list print: a leading line number for the members that
// number their rows, "合计" under the first column unless the totals stand in
// footer lines of their own.
void DocumentWindow::addReportColumns(ListReportBuilder &b, const QList<DocReportColumn> &cols, bool footerLines) const
{
    QList<ListColumn> out;
    // The line number has no field of its own; rowNumber makes the report count. It comes first,
    // so it is also the column that receives the "合计" text below.
    if (m_config.listPrintRowNumbers) {
        ListColumn n{QStringLiteral("序号"), QString(), 10, ReportHAlign::Center};
        n.rowNumber = true;
        out << n;
    }
    for (const DocReportColumn &c : cols) {
        out << reportColumn(c);
        // When the totals stand in footer lines, the column sums are blanked here, or the same
        // total would be printed twice.
        if (footerLines)
            out.last().footer = ListColumn::Blank;
    }
    // This replaces whatever footer the first column had. With number, date and amount columns,
    // the footer reads "合计", the default of the date column, then the sum.
    if (!footerLines && !out.isEmpty()) {
        out.first().footer = ListColumn::Text;
        out.first().footerText = QStringLiteral("合计");
    }
    // The columns reach the builder after their footers are settled.
    for (const ListColumn &c : out)
        b.addColumn(c);
}

Report DocumentWindow::queryListReport() const
{
    ListReportBuilder b;
    const QString period = tdate1->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 至 ")
        + tdate2->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString partyCaption = m_info.partyWord + QStringLiteral("名称");
    // The summary and detail prints name when they were printed: date and time, or the date.
    const QString printed = m_config.listPrintTime
                                ? QStringLiteral("打印时间：") + now()
                                : QStringLiteral("打印日期：") + clockNow().date().toString(QStringLiteral("yyyy-MM-dd"));
    QList<DocReportColumn> cols;
    ListGrid *grid = viewListGrid();
    // A kind without a due field has no amounts. Its document list then shows quantity totals in
    // place of money.
    const bool quantityDocuments = m_info.hDue.isEmpty();
    // The document view of members with amounts sums them in footer lines.
    const bool footerLines =
        currentView() == DocumentView && !quantityDocuments && m_info.party != PartyType::Department;
    switch (currentView()) {
    case DocumentView:
        b.setTitle(documentReportTitle());
        b.addHeaderLine(m_config.documentReportPeriodCaption + period, QStringLiteral("打印时间：") + now());
        // Each branch for a special kind fills cols completely and leaves the switch, so the
        // assignment for ordinary documents further down is not reached.
        if (m_info.party == PartyType::Department) {
            // Department documents: their department, quantity and amount.
            cols = {{QStringLiteral("单据号"), QStringLiteral("djh"), 32},
                    {m_config.documentDateCaption, QStringLiteral("rq"), 22},
                    {m_config.summaryDepartmentCaption, m_info.partyNameColumn, 26},
                    {QStringLiteral("操作员"), QStringLiteral("a_name"), 18},
                    {departmentQuantityCaption(m_config), QStringLiteral("zsl"), 20, ColumnValue::Quantity},
                    {QStringLiteral("备注"), QStringLiteral("dnote"), 30},
                    {m_config.amountCaption, m_info.hPaid.isEmpty() ? QStringLiteral("yfje") : QStringLiteral("sfje"), 24,
                     ColumnValue::Amount}};
            break;
        }
        if (quantityDocuments) {
            // Documents without amounts (the stock-taking) list their quantity totals.
            cols = {{QStringLiteral("单据号"), QStringLiteral("djh"), 32},
                    {m_config.listDateCaption, QStringLiteral("rq"), 22}};
            // The quantity totals come from the member's configuration, with each column's own
            // kind of value deciding its format and sum.
            for (const DocColumn &c : m_config.headerTotalColumns)
                cols << DocReportColumn{c.caption, c.field, 20, c.value};
            cols << DocReportColumn{QStringLiteral("备注"), QStringLiteral("dnote"), 30}
                 << DocReportColumn{QStringLiteral("操作员"), QStringLiteral("a_name"), 18}
                 << DocReportColumn{QStringLiteral("审核人"), m_info.hChecker, 18};
            break;
        }
        cols = {{QStringLiteral("日期"), QStringLiteral("rq"), 22},
                {partyCaption, m_info.partyNameColumn, 38},
                {QStringLiteral("单据号"), QStringLiteral("djh"), 32},
                {m_config.documentTypeCaption, QStringLiteral("zflx"), 20},
                {m_config.listedDue(), QStringLiteral("yfje"), 24, ColumnValue::Amount},
                {m_config.listedPaid(), QStringLiteral("sfje"), 24, ColumnValue::Amount},
                {QStringLiteral("操作员"), QStringLiteral("a_name"), 18},
                {QStringLiteral("备注"), QStringLiteral("dnote"), 30}};
        // Each configured sum becomes one footer line: its text followed by the builder's sum
        // expression for the field, in the amount format. These lines stand in for the column
        // footers that footerLines blanks.
        for (const auto &[text, field] : m_config.documentReportSums)
            b.addFooterLine(text + b.sumOf(field), reportAmountFormat());
        break;
    case SummaryView: {
        b.setTitle(m_config.summaryReportTitle);
        b.addHeaderLine(QStringLiteral("查询日期：") + period, printed);
        // Department summaries have a row per department and goods, so the department leads the
        // columns.
        if (m_info.party == PartyType::Department)
            cols << DocReportColumn{m_config.summaryDepartmentCaption, m_info.partyNameColumn, 24};
        cols << QList<DocReportColumn>{{QStringLiteral("商品编号"), QStringLiteral("g_sn"), 24},
                {QStringLiteral("商品名称"), QStringLiteral("g_name"), 44},
                {QStringLiteral("单位"), QStringLiteral("dw_name"), 12},
                {m_config.quantityCaption, QStringLiteral("sl"), 20, ColumnValue::Quantity},
                {m_config.amountCaption, QStringLiteral("zje"), 26, ColumnValue::Amount},
                {QStringLiteral("库存数量"), QStringLiteral("g_kc"), 20, ColumnValue::Stock},
                {QStringLiteral("规格型号"), QStringLiteral("gg_name"), 30}};
        // The column is defined outside the condition because pickedColumns receives it as well,
        // apart from cols, even when reportColor leaves it out.
        const DocReportColumn color{QStringLiteral("颜色"), QStringLiteral("color_name"), 14};
        if (m_config.reportColor)
            cols << color;
        cols = pickedColumns(cols, m_config.summaryReportPicks, {color});
        break;
    }
    case DetailView: {
        b.setTitle(m_config.detailReportTitle);
        b.addHeaderLine(QStringLiteral("查询日期：") + period, printed);
        cols = {{QStringLiteral("开单日期"), QStringLiteral("gl_kdrq"), 22},
                {m_config.detailNumberCaption, QStringLiteral("gl_djh"), 32}};
        const DocReportColumn goodsNumber{QStringLiteral("商品编号"), QStringLiteral("g_sn"), 24};
        if (m_config.detailReportGoodsNumber)
            cols << goodsNumber;
        cols << DocReportColumn{QStringLiteral("商品名称"), QStringLiteral("g_name"), 40}
             << DocReportColumn{m_config.priceCaption, QStringLiteral("gl_dj"), 20, ColumnValue::Price};
        // The member's own movement columns stand between price and quantity.
        for (const DocColumn &c : m_config.movementColumns)
            cols << DocReportColumn{c.caption, c.field, 18, c.value};
        cols << DocReportColumn{m_config.quantityCaption, QStringLiteral("sl"), 18, ColumnValue::Quantity}
             << DocReportColumn{m_config.amountCaption, QStringLiteral("zje"), 24, ColumnValue::Amount}
             << DocReportColumn{QStringLiteral("单位"), QStringLiteral("dw_name"), 12}
             << DocReportColumn{QStringLiteral("规格型号"), QStringLiteral("gg_name"), 26};
        const DocReportColumn color{QStringLiteral("颜色"), QStringLiteral("color_name"), 14};
        if (m_config.reportColor)
            cols << color;
        if (m_config.detailReportParty)
            cols << DocReportColumn{partyCaption, QStringLiteral("ghs_name"), 30};
        // The same field, ghs_name, serves both the party and the department column, with
        // different captions and widths.
        const DocReportColumn department{m_config.summaryDepartmentCaption, QStringLiteral("ghs_name"), 24};
        const DocReportColumn operatorName{QStringLiteral("操作员"), QStringLiteral("a_name"), 18};
        if (m_config.detailReportGoodsNumber && m_info.party == PartyType::Department)
            cols << department << operatorName;
        const DocReportColumn checkDate{QStringLiteral("审核日期"), QStringLiteral("gl_chkrq"), 22};
        const DocReportColumn checker{QStringLiteral("审核人"), QStringLiteral("gl_checker"), 18};
        if (m_config.detailReportApproval)
            cols << checkDate << operatorName << checker;
        // The optional columns are passed along a second time on their own, since the conditions
        // above may have kept some of them out of cols.
        cols = pickedColumns(cols, m_config.detailReportPicks,
                             {goodsNumber, color, department, operatorName, checkDate, checker});
        break;
    }
    }
    // The function works on its own copy, so cols does not gain the line number. The paper test
    // below therefore counts the data columns: 12 still print upright, 13 print across.
    addReportColumns(b, cols, footerLines);
    // The expression is evaluated when the report runs and counts the printed rows. Lists with
    // footer lines for their sums do without it.
    if (!footerLines)
        b.addFooterLine(QStringLiteral("记录数：[COUNT(<%1>)]").arg(b.dataset()));
    // A list of many columns prints across the page.
    if (cols.size() > 12)
        b.setPaper(ReportOrientation::Landscape);
    b.setPageFooter(kPageNumberFooter);
    Report r;
    // build() comes last, after the title, columns, footers and paper have been settled in the
    // builder.
    r.setTemplate(b.build());
    r.setVariable(QStringLiteral("bTitle"), documentReportTitle());
    r.setVariable(QStringLiteral("date1"), tdate1->date().toString(QStringLiteral("yyyy-MM-dd")));
    r.setVariable(QStringLiteral("date2"), tdate2->date().toString(QStringLiteral("yyyy-MM-dd")));
    // The grid of the current view supplies the rows, limited to those it shows. A filter in the
    // grid thus changes the printed rows, while the period in the heading stays that of the date
    // fields.
    r.setDataset(b.dataset(), grid->visibleResult());
    return r;
}

} // namespace jxc
