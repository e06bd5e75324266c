/*
 * Shows stock in three windows: goods with quantities and values, the document ledger of one
 * chosen item, and the goods on stock alarm. Each follows the same path: activation resets the
 * inputs and prepares the columns, a search opens an SQL query into the window's own model, and
 * hiding the window closes that model. The stock window opens the ledger for its current row and
 * keeps that dialog for reuse. A cost right read on activation decides which of its columns show
 * and whether it can print. Reports take their rows from the grid, not from a second query.
 */
#include "stock/kccx.h"

#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/dataModule.h"
#include "core/report/report.h"
#include "core/report/reportBuilder.h"
#include "core/report/reportPreview.h"
#include "core/widgets/datePeriodMenu.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/displayFormats.h"
#include "core/widgets/editRules.h"
#include "core/widgets/listGrid.h"
#include "documents/docWidgets.h"
#include "masterdata/goodsClassTree.h"
#include "stock/kccxLogic.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// Capital MM is the month in Qt date formats; lower-case mm would give minutes.
const QString kDate = QStringLiteral("yyyy-MM-dd");

// Both pointers refer to string literals, which outlive every grid, so nothing is copied or freed
// here.
struct GridColumn {
    const char *field;
    const char *caption;
    int width;
};

// The order of the list is the order on screen: one list of field names sets both which columns
// are visible and how they are arranged. Captions and widths follow in a second pass.
void setColumns(ListGrid *grid, std::initializer_list<GridColumn> columns)
{
    QStringList fields;
    for (const GridColumn &c : columns)
        fields << QLatin1String(c.field);
    grid->setVisibleColumns(fields);
    grid->setColumnOrder(fields);
    // Captions are Chinese and go through fromUtf8; read as Latin-1, as the plain ASCII field
    // names are, they would come out garbled.
    for (const GridColumn &c : columns)
        grid->setColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
    // The last visible column takes up the spare width, so the width given for it, such as 140 for
    // ghs_name, is not kept as a fixed size.
    grid->view()->horizontalHeader()->setStretchLastSection(true);
}

// Used by all three windows for each search. Values typed by the operator travel in q.params,
// apart from the SQL text, and opening again replaces the rows of the previous search.
void openQuery(QueryModel &model, const SqlQuery &q, TF_DataModule &dm)
{
    model.setQuerySql(q.sql, q.params);
    model.open(dm.ADOConn());
}

// The label has no parent yet; it gets one when the toolbar layout it is added to is installed in
// the window.
QLabel *label(const QString &text)
{
    return new QLabel(text);
}

// The time is taken when the report is built, so it stays the same for as long as the preview is
// open.
QString printTime()
{
    return QStringLiteral("打印时间：") + clockNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

// ---------------------------------------------------------------------------
// TF_Kccx_Mx

TF_Kccx_Mx::TF_Kccx_Mx(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setWindowTitle(QStringLiteral("商品库存明细表()"));
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(buildToolbar());

    buildGrid();
    lay->addWidget(grid, 1);
    resize(980, 520);

    // Comes last because it connects widgets that buildToolbar and buildGrid create; before them
    // the pointers have nothing to connect.
    connectSignals();
}

// The period with its menu, 查询, the document filter, 导出 and 退出.
QHBoxLayout *TF_Kccx_Mx::buildToolbar()
{
    auto *bar = new QHBoxLayout;
    tdate1 = named(new QDateEdit, "tdate1");
    tdate2 = named(new QDateEdit, "tdate2");
    for (QDateEdit *d : {tdate1, tdate2}) {
        d->setDisplayFormat(kDate);
        d->setCalendarPopup(true);
    }
    // This button has no menu of its own: its click is connected to DatePeriodMenu::popup in
    // connectSignals. btnFilter below carries a real menu and opens it by itself through
    // InstantPopup.
    btnMenu = named(new QToolButton, "btnMenu");
    btnMenu->setArrowType(Qt::DownArrow);
    btnSearch1 = button(QStringLiteral("查询"), "btnSearch1");
    btnFilter = named(new QToolButton, "btnFilter");
    btnFilter->setText(QStringLiteral("单据过滤"));
    btnFilter->setPopupMode(QToolButton::InstantPopup);
    auto *filterMenu = new QMenu(btnFilter);
    // Each entry pairs a menu text with the flag handed to goodsLedgerQuery. The last entry has an
    // empty flag, which filterByFlag takes as no filter at all.
    const QList<QPair<QString, QString>> items{
        {QStringLiteral("进货入库单(&R)"), QStringLiteral("cj")}, {QStringLiteral("退货出库单(&S)"), QStringLiteral("ct")},
        {QStringLiteral("商品销售单(&T)"), QStringLiteral("xs")}, {QStringLiteral("顾客退货单(&U)"), QStringLiteral("xt")},
        {QStringLiteral("生产入库单(&V)"), QStringLiteral("sc")}, {QStringLiteral("次品返工单(&W)"), QStringLiteral("st")},
        {QStringLiteral("部门领用单(&X)"), QStringLiteral("ly")}, {QStringLiteral("部门退回单(&Y)"), QStringLiteral("lt")},
        {QStringLiteral("所有单据(&Z)"), QString()}};
    for (const auto &item : items) {
        QAction *a = filterMenu->addAction(item.first);
        // The object name is built from the flag, for example flag_xs for sales; the entry without
        // a flag becomes flag_all.
        a->setObjectName(QStringLiteral("flag_") + (item.second.isEmpty() ? QStringLiteral("all") : item.second));
        // The lambda captures this copy by value, since it runs long after the loop and the items
        // list are gone.
        const QString flag = item.second;
        connectGuarded(a, &QAction::triggered, this, [this, flag] { filterByFlag(flag); });
    }
    btnFilter->setMenu(filterMenu);
    btn_Export = button(QStringLiteral("导出"), "btn_Export");
    btnExit = button(QStringLiteral("退出"), "btnExit");
    bar->addWidget(label(QStringLiteral("查询日期：")));
    bar->addWidget(tdate1);
    bar->addWidget(label(QStringLiteral("至")));
    bar->addWidget(tdate2);
    bar->addWidget(btnMenu);
    // The element type is spelled out because the list mixes QPushButton and QToolButton pointers,
    // from which the compiler can't deduce a common type.
    for (QWidget *w : std::initializer_list<QWidget *>{btnSearch1, btnFilter, btn_Export, btnExit})
        bar->addWidget(w);
    bar->addStretch(1);
    return bar;
}

void TF_Kccx_Mx::buildGrid()
{
    grid = named(new ListGrid, "grid");
    grid->setModel(&Q_Kccx_Mx);
    setColumns(grid, {{"gl_djh", "单据号", 130},
                      {"gl_kdrq", "开单日期", 90},
                      {"g_sn", "商品编号", 90},
                      {"g_name", "商品名称", 150},
                      {"dw_name", "单位", 50},
                      {"gg_name", "规格型号", 90},
                      {"color_name", "颜色", 60},
                      {"gl_sl", "数量", 80},
                      {"ghs_name", "相关单位", 140}});
    // The footer uses two neighbouring cells: the caption stands under the number column and the
    // count itself under the date column.
    grid->setFooterText(QStringLiteral("gl_djh"), QStringLiteral("记录数："));
    grid->setFooterCount(QStringLiteral("gl_kdrq"));
}

void TF_Kccx_Mx::connectSignals()
{
    // Choosing a period runs the search at once. The callback is not a signal connection, so it
    // wraps itself in guard, where the buttons below use connectGuarded.
    periodMenu = new DatePeriodMenu(btnMenu, tdate1, tdate2, [this] { guard(this, [this] { btnSearch1Click(); }); });
    connect(btnMenu, &QToolButton::clicked, periodMenu, &DatePeriodMenu::popup);
    connectGuarded(btnSearch1, &QPushButton::clicked, this, [this] { btnSearch1Click(); });
    connectGuarded(btn_Export, &QPushButton::clicked, this, [this] { btn_ExportClick(); });
    // Rejecting hides the dialog, and hideEvent then closes the query.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// The goods number is stored before exec() because the search started by FormActivate reads it.
// The call returns when the operator closes the dialog, and the same dialog can then be shown for
// other goods.
void TF_Kccx_Mx::showGoods(const QString &curGoodsSn)
{
    m_goodsSn = curGoodsSn;
    exec();
}

// Each activation starts from the first of the current month up to today: on the 17th, the range
// is the 1st to the 17th. Dates and document filter from an earlier showing are dropped, then the
// ledger is loaded.
void TF_Kccx_Mx::FormActivate()
{
    const QDate today = clockNow().date();
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    setColumnSlFormat(grid, QStringLiteral("gl_sl"));
    setColumnSlSumFormat(grid, QStringLiteral("gl_sl"));
    m_flag.clear();
    btnSearch1Click();
}

// A plain search also drops the document filter, so after 查询 or a choice from the period menu the
// ledger covers all document kinds again.
void TF_Kccx_Mx::btnSearch1Click()
{
    m_flag.clear();
    openQuery(Q_Kccx_Mx, goodsLedgerQuery(m_goodsSn, tdate1->date(), tdate2->date()), m_dm);
}

// Queries again with the dates now in the editors, so a date changed without pressing 查询 takes
// effect here too. An empty flag goes back to the unfiltered search.
void TF_Kccx_Mx::filterByFlag(const QString &flag)
{
    if (flag.isEmpty()) {
        btnSearch1Click();
        return;
    }
    m_flag = flag;
    openQuery(Q_Kccx_Mx, goodsLedgerQuery(m_goodsSn, tdate1->date(), tdate2->date(), flag), m_dm);
}

void TF_Kccx_Mx::btn_ExportClick()
{
    grid->exportWithDialog();
}

// Releases the rows while the dialog is out of sight. It is kept by the stock window, and
// FormActivate loads them afresh.
void TF_Kccx_Mx::hideEvent(QHideEvent *event)
{
    Q_Kccx_Mx.close();
    TF_Form::hideEvent(event);
}

// ---------------------------------------------------------------------------
// TF_Kccx

TF_Kccx::TF_Kccx(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setWindowTitle(QStringLiteral("库存查询"));
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(buildToolbar());

    buildClassPanel();
    lay->addWidget(panelClass);

    buildGrid();
    lay->addWidget(cxGrid, 1);
    resize(1180, 620);

    // Needs every widget of the three build methods, the category tree included, so it has to stay
    // at the end.
    connectSignals();
}

// The category, the key, the stock bounds and the command buttons.
QHBoxLayout *TF_Kccx::buildToolbar()
{
    auto *bar = new QHBoxLayout;
    // The box only displays the chosen category; the number used by the search is in m_classSn. A
    // QLineEdit has no click signal, so the event filter catches the mouse press that opens the
    // chooser.
    tsplb = named(new QLineEdit, "tsplb");
    tsplb->setReadOnly(true);
    tsplb->installEventFilter(this);
    tkey = named(new QLineEdit, "tkey");
    refuseSpecialChars(tkey);
    chkKc = named(new QCheckBox(QStringLiteral("当前库存")), "chkKc");
    tkc1 = named(new QLineEdit, "tkc1");
    tkc2 = named(new QLineEdit, "tkc2");
    for (QLineEdit *e : {tkc1, tkc2}) {
        docui::numberField(e, true, 12);
        e->setMaximumWidth(80);
    }
    btnSearch3 = button(QStringLiteral("查询(F2)"), "btnSearch3");
    btn_Ckmx = button(QStringLiteral("查看明细"), "btn_Ckmx");
    btn_Prin = button(QStringLiteral("打印"), "btn_Prin");
    btn_Export = button(QStringLiteral("导出"), "btn_Export");
    btnExit = button(QStringLiteral("退出"), "btnExit");
    bar->addWidget(label(QStringLiteral("商品类别：")));
    bar->addWidget(tsplb);
    bar->addWidget(label(QStringLiteral("商品相关信息：")));
    bar->addWidget(tkey);
    bar->addWidget(chkKc);
    bar->addWidget(tkc1);
    bar->addWidget(label(QStringLiteral("至")));
    bar->addWidget(tkc2);
    for (QPushButton *b : {btnSearch3, btn_Ckmx, btn_Prin, btn_Export, btnExit})
        bar->addWidget(b);
    bar->addStretch(1);
    return bar;
}

// The category chooser, hidden until the category box is clicked.
void TF_Kccx::buildClassPanel()
{
    panelClass = named(new QFrame, "panelClass");
    panelClass->setFrameShape(QFrame::StyledPanel);
    auto *panelLay = new QVBoxLayout(panelClass);
    DBTreeView = named(new GoodsClassTree(m_dm.ADOConn()), "DBTreeView");
    btnOk2 = button(QStringLiteral("确定"), "btnOk2");
    btnExit2 = button(QStringLiteral("退出"), "btnExit2");
    panelLay->addWidget(DBTreeView, 1);
    panelLay->addLayout(dialogButtonRow({btnOk2, btnExit2}));
    // A hidden widget takes no room in the layout, so the grid fills the window until the chooser
    // opens, and this limit then leaves space for the grid below it.
    panelClass->setMaximumHeight(260);
    panelClass->hide();
}

void TF_Kccx::buildGrid()
{
    cxGrid = named(new ListGrid, "cxGrid");
    cxGrid->setModel(&Q_Kccx);
    cxGrid->setKeyField(QStringLiteral("g_sn"));
    setColumns(cxGrid, {{"g_sn", "商品编号", 90},
                        {"g_name", "商品名称", 150},
                        {"gc_name", "商品类别", 90},
                        {"dw_name", "单位", 50},
                        {"gg_name", "产品规格", 90},
                        {"g_kc", "当前库存", 80},
                        {"g_pjjj", "成本价", 80},
                        {"g_hyj", "库存金额", 90},
                        {"g_jj", "核算价", 80},
                        {"hsje", "核算金额", 90},
                        {"g_zdkc", "最低库存", 70},
                        {"color_name", "颜色", 60},
                        {"hj_name", "所在货架", 80},
                        {"g_sccs", "产品产地", 90},
                        {"g_bz", "备注", 120}});
    cxGrid->setFooterText(QStringLiteral("g_sn"), QStringLiteral("记录数："));
    cxGrid->setFooterCount(QStringLiteral("g_name"));
    // Rows are judged by row number against the model's current values, so the query has to keep
    // delivering both g_kc and g_zdkc.
    cxGrid->setRedRows([this](int row) {
        return belowMinimum(Q_Kccx.value(row, QStringLiteral("g_kc")), Q_Kccx.value(row, QStringLiteral("g_zdkc")));
    });
}

void TF_Kccx::connectSignals()
{
    connectGuarded(btnSearch3, &QPushButton::clicked, this, [this] { btnSearch3Click(); });
    connectGuarded(btnOk2, &QPushButton::clicked, this, [this] { btnOk2Click(); });
    // A double click on a category does the same as selecting it and pressing 确定.
    connectGuarded(DBTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { btnOk2Click(); });
    connectGuarded(btnExit2, &QPushButton::clicked, this, [this] { btnExit2Click(); });
    // clicked is sent for the operator's clicks but not for setChecked(), which is why
    // FormActivate calls chkKcClick itself after clearing the box.
    connectGuarded(chkKc, &QCheckBox::clicked, this, [this] { chkKcClick(); });
    // textEdited reports typing only, so clearing the box in FormActivate does not start the
    // filter.
    connectGuarded(tkey, &QLineEdit::textEdited, this, [this] { tkeyKeyUp(); });
    connectGuarded(btn_Ckmx, &QPushButton::clicked, this, [this] { btn_CkmxClick(); });
    connectGuarded(cxGrid, &ListGrid::rowDoubleClicked, this, [this] { btn_CkmxClick(); });
    connectGuarded(btn_Prin, &QPushButton::clicked, this, [this] { btn_PrinClick(); });
    connectGuarded(btn_Export, &QPushButton::clicked, this, [this] { btn_ExportClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    onKey(this, QKeySequence(Qt::Key_F2), [this] { btnSearch3Click(); });
}

// The event is passed on to the base in either case, so the box still handles the mouse press in
// its usual way.
bool TF_Kccx::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tsplb && event->type() == QEvent::MouseButtonPress)
        guard(this, [this] { tsplbClick(); });
    return TF_Form::eventFilter(watched, event);
}

// Puts the window back to its starting state, then searches. The order matters: the right is read
// before the columns that depend on it, and the tree is reloaded before its root is focused and
// its name taken for the report heading.
void TF_Kccx::FormActivate()
{
    const LoginState &ls = loginState();
    // Decides for this activation whether the four cost columns are shown and whether printing is
    // possible. A changed right is noticed at the next activation.
    m_costs = checkRight(m_dm.ADOConn(), ls.roleSn, QStringLiteral("qtcz"), 13);
    tsplb->clear();
    tkey->clear();
    // Both bounds start as a valid number, so ticking the box and searching at once gives the
    // bounds 0 and 0 and not a parse of empty text.
    tkc1->setText(QStringLiteral("0"));
    tkc2->setText(QStringLiteral("0"));
    chkKc->setChecked(false);
    panelClass->hide();
    // The search starts over every category: the root is focused.
    DBTreeView->reload();
    // The tree can be empty, for which no item is focused.
    DBTreeView->focusItem(DBTreeView->topLevelItemCount() ? DBTreeView->topLevelItem(0) : nullptr);
    m_classSn.clear();
    m_className = DBTreeView->focusedName();
    cxGrid->setColumnHidden(QStringLiteral("color_name"), !ls.paraOn(QStringLiteral("cs_ys")));
    cxGrid->setColumnHidden(QStringLiteral("hj_name"), !ls.paraOn(QStringLiteral("cs_huojia")));
    cxGrid->setColumnHidden(QStringLiteral("g_sccs"), !ls.paraOn(QStringLiteral("cs_chandi")));
    for (const char *field : {"g_jj", "g_pjjj", "g_hyj", "hsje"})
        cxGrid->setColumnHidden(QLatin1String(field), !m_costs);
    // The printed report contains the cost columns whatever the grid hides, so without the right
    // printing is switched off as a whole.
    btn_Prin->setEnabled(m_costs);
    chkKcClick();
    for (const char *field : {"g_jj", "g_pjjj", "g_sj", "g_hyj", "hsje"})
        setColumnJeFormat(cxGrid, QLatin1String(field));
    // Only the two amounts get a money format for their sums; adding up unit prices would mean
    // nothing.
    for (const char *field : {"g_hyj", "hsje"})
        setColumnJeSumFormat(cxGrid, QLatin1String(field));
    setColumnSlFormat(cxGrid, QStringLiteral("g_kc"));
    setColumnSlSumFormat(cxGrid, QStringLiteral("g_kc"));
    btnSearch3Click();
}

// Checks the bounds first, so a refused entry leaves the old rows and the filter as they were.
// With the box unticked, whatever stands in the two fields is neither checked nor used.
void TF_Kccx::btnSearch3Click()
{
    if (chkKc->isChecked()
        && !acceptTypedDecimals(this, {{tkc1, QStringLiteral("当前库存")}, {tkc2, QStringLiteral("当前库存")}}))
        return;
    // The key goes into the SQL from here on. The filter left over from typing would otherwise
    // narrow the new result a second time, by its own set of fields.
    cxGrid->clearFilter();
    // Stays empty unless the box is ticked. With 5 and 20 typed and the box ticked, the query gets
    // the bounds 5 and 20; unticked, it gets none.
    std::optional<StockBounds> bounds;
    if (chkKc->isChecked())
        bounds = StockBounds{Decimal::fromString(tkc1->text()), Decimal::fromString(tkc2->text())};
    openQuery(Q_Kccx, stockQuery(m_classSn, tkey->text(), bounds), m_dm);
}

void TF_Kccx::tsplbClick()
{
    panelClass->show();
    DBTreeView->setFocus();
}

// The root stands for every category and is turned into an empty number. Number, name and box
// change together and the search follows directly, so the name printed by goodsReport fits the
// rows on screen.
void TF_Kccx::btnOk2Click()
{
    m_classSn = DBTreeView->rootFocused() ? QString() : DBTreeView->focusedSn();
    m_className = DBTreeView->focusedName();
    tsplb->setText(m_className);
    panelClass->hide();
    btnSearch3Click();
}

// Closes the chooser without touching m_classSn, so the category confirmed last stays in force
// even if another one was focused in the tree.
void TF_Kccx::btnExit2Click()
{
    panelClass->hide();
}

void TF_Kccx::chkKcClick()
{
    tkc1->setEnabled(chkKc->isChecked());
    tkc2->setEnabled(chkKc->isChecked());
}

// Narrows the rows already loaded, with no database access, while the operator types. The key is
// looked for in these seven fields; rows outside the last search appear only after a new one.
void TF_Kccx::tkeyKeyUp()
{
    cxGrid->setFilter(tkey->text().trimmed(),
                      {QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn"), QStringLiteral("gg_name"),
                       QStringLiteral("dw_name"), QStringLiteral("color_name"), QStringLiteral("g_bz")});
}

void TF_Kccx::btn_CkmxClick()
{
    if (cxGrid->rowCount() == 0)
        return;
    const QString goods = cxGrid->currentValue(QStringLiteral("g_sn")).toString();
    // There can be rows without a current one, in which case the number comes back empty and there
    // is nothing to open.
    if (goods.isEmpty())
        return;
    // Created on first use as a child of this window, which therefore deletes it, and reused
    // afterwards with showGoods setting the new goods number.
    if (!m_mx)
        m_mx = named(new TF_Kccx_Mx(m_dm, this), "TF_Kccx_Mx");
    m_mx->showGoods(goods);
}

// Template and data meet through the builder: b.build() and b.dataset() have to come from the same
// b. The column widths add up to 196 (10 + 24 + 40 + 24 + 18 + 18 + 22 + 22 + 18), to be kept in
// mind when a column is added.
Report TF_Kccx::goodsReport() const
{
    ListReportBuilder b;
    b.setTitle(QStringLiteral("商品基本信息"));
    b.addHeaderLine(QStringLiteral("商品类别：") + m_className, printTime());
    const QString money = QStringLiteral("#,##0.00");
    b.addColumn({QStringLiteral("序号"), QString(), 10, ReportHAlign::Center, {}, ListColumn::Blank, {}, {}, true});
    b.addColumn({QStringLiteral("商品编号"), QStringLiteral("g_sn"), 24});
    b.addColumn({QStringLiteral("商品名称"), QStringLiteral("g_name"), 40});
    b.addColumn({QStringLiteral("商品类别"), QStringLiteral("gc_name"), 24});
    b.addColumn({QStringLiteral("核算价"), QStringLiteral("g_jj"), 18, ReportHAlign::Right, money});
    b.addColumn({QStringLiteral("成本单价"), QStringLiteral("g_pjjj"), 18, ReportHAlign::Right, money});
    // Amounts and the stock quantity ask for a total; the two unit prices above do not.
    b.addColumn({QStringLiteral("库存金额"), QStringLiteral("g_hyj"), 22, ReportHAlign::Right, money, ListColumn::Sum});
    b.addColumn({QStringLiteral("核算金额"), QStringLiteral("hsje"), 22, ReportHAlign::Right, money, ListColumn::Sum});
    b.addColumn({QStringLiteral("当前库存"), QStringLiteral("g_kc"), 18, ReportHAlign::Right, QStringLiteral("#.##"),
                 ListColumn::Sum});
    b.setPageFooter(kPageNumberFooter);
    Report r;
    r.setTemplate(b.build());
    r.setVariable(QStringLiteral("goodsclass"), m_className);
    r.setDataset(b.dataset(), cxGrid->visibleResult());
    return r;
}

void TF_Kccx::btn_PrinClick()
{
    // Tests the right again besides the disabled button, because the report itself prints costs
    // without asking.
    if (cxGrid->rowCount() == 0 || !m_costs)
        return;
    previewReport(goodsReport(), this);
}

void TF_Kccx::btn_ExportClick()
{
    if (cxGrid->rowCount() == 0)
        return;
    cxGrid->exportWithDialog();
}

// Closing the model empties the window's data; the next FormActivate searches again.
void TF_Kccx::hideEvent(QHideEvent *event)
{
    Q_Kccx.close();
    TF_Form::hideEvent(event);
}

// ---------------------------------------------------------------------------
// TF_Kcbj

TF_Kcbj::TF_Kcbj(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setWindowTitle(QStringLiteral("库存报警"));
    auto *lay = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    tkey = named(new QLineEdit, "tkey");
    refuseSpecialChars(tkey);
    btnSearch3 = button(QStringLiteral("查询(F2)"), "btnSearch3");
    btn_Prin3 = button(QStringLiteral("打印"), "btn_Prin3");
    btn_Export3 = button(QStringLiteral("导出"), "btn_Export3");
    btnExit = button(QStringLiteral("退出"), "btnExit");
    bar->addWidget(label(QStringLiteral("输入商品相关信息进行查询：")));
    bar->addWidget(tkey);
    for (QPushButton *b : {btnSearch3, btn_Prin3, btn_Export3, btnExit})
        bar->addWidget(b);
    bar->addStretch(1);
    lay->addLayout(bar);
    grid = named(new ListGrid, "grid");
    grid->setModel(&Q_Kcbj);
    // Here the current stock arrives as kc, not as g_kc as in the stock query, so formats and
    // report columns must use that name.
    setColumns(grid, {{"g_sn", "商品编号", 100},
                      {"g_name", "商品名称", 180},
                      {"dw_name", "单位", 60},
                      {"gg_name", "规格型号", 100},
                      {"color_name", "颜色", 70},
                      {"kc", "当前库存", 90},
                      {"g_zdkc", "最低库存", 90}});
    // Caption and count share one footer cell here, unlike the two cells used by the other grids.
    grid->setFooterCount(QStringLiteral("g_sn"), QStringLiteral("单据合计："));
    lay->addWidget(grid, 1);
    resize(860, 480);

    connectGuarded(btnSearch3, &QPushButton::clicked, this, [this] { btnSearch3Click(); });
    connectGuarded(btn_Prin3, &QPushButton::clicked, this, [this] { btn_Prin3Click(); });
    connectGuarded(btn_Export3, &QPushButton::clicked, this, [this] { btn_Export3Click(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    onKey(this, QKeySequence(Qt::Key_F2), [this] { btnSearch3Click(); });
}

// Colour is shown only when the parameter cs_ys is on. Both quantities get the same format, so
// stock and minimum can be compared at sight, and neither is summed.
void TF_Kcbj::FormActivate()
{
    tkey->clear();
    grid->setColumnHidden(QStringLiteral("color_name"), !loginState().paraOn(QStringLiteral("cs_ys")));
    setColumnSlFormat(grid, QStringLiteral("kc"));
    setColumnSlFormat(grid, QStringLiteral("g_zdkc"));
    btnSearch3Click();
}

// The key is applied only here, by button, F2 or activation; this window has no filter that
// follows the typing.
void TF_Kcbj::btnSearch3Click()
{
    openQuery(Q_Kcbj, stockAlarmQuery(tkey->text()), m_dm);
}

// Built like goodsReport, but with an empty left heading, as there is no category to name, and
// without totals.
Report TF_Kcbj::alarmReport() const
{
    ListReportBuilder b;
    b.setTitle(QStringLiteral("库存报警商品"));
    b.addHeaderLine(QString(), printTime());
    b.addColumn({QStringLiteral("商品编号"), QStringLiteral("g_sn"), 26});
    b.addColumn({QStringLiteral("商品名称"), QStringLiteral("g_name"), 46});
    b.addColumn({QStringLiteral("单位"), QStringLiteral("dw_name"), 14});
    b.addColumn({QStringLiteral("规格型号"), QStringLiteral("gg_name"), 24});
    b.addColumn({QStringLiteral("颜色"), QStringLiteral("color_name"), 16});
    b.addColumn({QStringLiteral("库存下限"), QStringLiteral("g_zdkc"), 20, ReportHAlign::Right, QStringLiteral("#.##")});
    b.addColumn({QStringLiteral("当前库存"), QStringLiteral("kc"), 20, ReportHAlign::Right, QStringLiteral("#.##")});
    b.setPageFooter(kPageNumberFooter);
    Report r;
    r.setTemplate(b.build());
    r.setDataset(b.dataset(), grid->visibleResult());
    return r;
}

void TF_Kcbj::btn_Prin3Click()
{
    previewReport(alarmReport(), this);
}

void TF_Kcbj::btn_Export3Click()
{
    grid->exportWithDialog();
}

// Closes the alarm query with the window; FormActivate opens it again with an empty key.
void TF_Kcbj::hideEvent(QHideEvent *event)
{
    Q_Kcbj.close();
    TF_Form::hideEvent(event);
}

} // namespace jxc
