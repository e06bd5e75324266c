/*
 * Runs a modal dialog for choosing goods to add to a document. Goods are searched in two tabs, a
 * full list and a class tree with its own list, and each choice goes through the line dialog into
 * scratch rows kept in the database under scratchKey(). FormActivate clears those rows and reopens
 * the lists, and openScratch rereads the rows after a change. Confirming copies them to the
 * pending lines or to the document, and pick() hands the resulting count to the caller. Closing
 * with picks still present first asks whether to keep them.
 */
#include "documents/goodsPicker.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/editRules.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/msgBox.h"
#include "documents/docLogic.h"
#include "documents/docQueries.h"
#include "documents/docWidgets.h"
#include "documents/lineDialog.h"
#include "masterdata/goodsClassTree.h"
#include "masterdata/spxxglAdd.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace jxc {

using namespace docui;

namespace {

// Columns that the typed key is matched against. Both goods grids use the same list, so a search
// means the same on either tab.
const QStringList kGoodsKeyFields{QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                  QStringLiteral("gg_name")};

// Both texts go into a single arg() call, so a percent sign inside the step text is not taken for
// a placeholder. The label has no parent until the caller adds it to a layout.
QLabel *stepLabel(const QString &step, const QString &hint)
{
    auto *l = new QLabel(QStringLiteral("<b>%1</b>%2").arg(step, hint));
    l->setStyleSheet(QStringLiteral("color: #1f4e99;"));
    return l;
}

} // namespace

// Keeps a reference to the data module and the bare lineDialog pointer, so both must outlive the
// picker. The widgets are built once here; contents and columns are filled in by FormActivate.
GoodsPicker::GoodsPicker(const DocWindowConfig &config, TF_DataModule &dm, LineDialog *lineDialog, QWidget *parent)
    : TF_Form(parent), m_config(config), m_info(docKind(config.kind)), m_dm(dm), m_line(lineDialog)
{
    // The object name is derived from the configured class name: a pickerClass of TF_Abc gives
    // F_Abc.
    setObjectName(QString(m_info.pickerClass).replace(QLatin1String("TF_"), QLatin1String("F_")));
    setWindowTitle(config.pickerCaption);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 10, 12, 12);
    lay->setSpacing(8);

    // With stretch factors 3 and 2 the search part gets about three fifths of the spare height and
    // the picks two fifths; the button row does not stretch.
    lay->addWidget(buildSearchGroup(), 3);
    lay->addWidget(buildPickedGroup(), 2);
    lay->addLayout(buildButtonRow());

    // The menus attach to the three grids, and connectSignals uses the menus and buttons, so both
    // calls must come after the groups and the button row are built.
    buildMenus();
    resize(900, 640);
    connectSignals();
}

// Searching the goods: the steps, the key row and the two tabs of goods.
QGroupBox *GoodsPicker::buildSearchGroup()
{
    auto *search = named(new QGroupBox(QStringLiteral("查询商品列表")), "grpSearch");
    auto *sl = new QVBoxLayout(search);
    sl->setSpacing(6);
    auto *steps = new QHBoxLayout;
    steps->addWidget(stepLabel(QStringLiteral("步骤一："), QStringLiteral("输入商品编号或名称，找到要添加的商品；")));
    steps->addWidget(stepLabel(QStringLiteral("步骤二："),
                               QStringLiteral("双击商品或按“加入所选商品(F8)”，输入价格和数量。")));
    steps->addStretch(1);
    sl->addLayout(steps);
    sl->addLayout(buildKeyRow());
    sl->addWidget(buildGoodsTabs(), 1);
    return search;
}

QHBoxLayout *GoodsPicker::buildKeyRow()
{
    auto *keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("输入商品编号或名称查询：")));
    tkey = named(new QLineEdit, "tkey");
    refuseSpecialChars(tkey);
    keyRow->addWidget(tkey, 1);
    chkGhs = named(new QCheckBox(QStringLiteral("只显示当前%1的商品信息").arg(m_info.partyWord)), "chkGhs");
    // When the party filter is off, the matching menu entry is hidden too. FormActivate unchecks
    // the box, so it then stays off and openGoods never filters by it.
    chkGhs->setVisible(m_config.pickerPartyFilter);
    keyRow->addWidget(chkGhs);
    btnSele = button(QStringLiteral("加入所选商品"), "btnSele", 100);
    keyRow->addWidget(btnSele);
    btnAdd = button(QStringLiteral("添加新商品"), "btnAdd", 90);
    btnAdd->setVisible(m_config.pickerAddsGoods);
    keyRow->addWidget(btnAdd);
    return keyRow;
}

QTabWidget *GoodsPicker::buildGoodsTabs()
{
    cxPage = named(new QTabWidget, "cxPage");
    gridGoods = named(new ListGrid, "gridGoods");
    // Each tab has its own model, so opening a class does not disturb the rows of the full list.
    gridGoods->setModel(&m_goods);
    gridGoods->setKeyField(QStringLiteral("g_sn"));
    gridGoods->view()->horizontalHeader()->setStretchLastSection(true);
    cxPage->addTab(gridGoods, QStringLiteral("商品清单"));
    auto *classPage = new QSplitter(Qt::Horizontal);
    DBTreeView = named(new GoodsClassTree(m_dm.ADOConn()), "DBTreeView");
    // The tree is used only for choosing a class here, so its menu, in-place editing and header
    // are switched off.
    DBTreeView->setContextMenuPolicy(Qt::NoContextMenu);
    DBTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBTreeView->setHeaderHidden(true);
    gridClassGoods = named(new ListGrid, "gridClassGoods");
    gridClassGoods->setModel(&m_classGoods);
    gridClassGoods->setKeyField(QStringLiteral("g_sn"));
    gridClassGoods->view()->horizontalHeader()->setStretchLastSection(true);
    classPage->addWidget(DBTreeView);
    classPage->addWidget(gridClassGoods);
    // Only the grid has a stretch factor, so a wider window gives the extra room to the goods and
    // the tree keeps its width.
    classPage->setStretchFactor(1, 1);
    classPage->setSizes({180, 560});
    cxPage->addTab(classPage, QStringLiteral("商品列表"));
    return cxPage;
}

// The picks.
QGroupBox *GoodsPicker::buildPickedGroup()
{
    auto *picked = named(new QGroupBox(QStringLiteral("所选商品")), "grpPicked");
    auto *pl = new QVBoxLayout(picked);
    gridScratch = named(new ListGrid, "gridScratch");
    gridScratch->setModel(&m_scratch);
    // Rows are keyed by id because changing and deleting a pick address the scratch row by that
    // id.
    gridScratch->setKeyField(QStringLiteral("id"));
    gridScratch->view()->horizontalHeader()->setStretchLastSection(true);
    pl->addWidget(gridScratch, 1);
    return picked;
}

QHBoxLayout *GoodsPicker::buildButtonRow()
{
    btnModi = button(QStringLiteral("修改(F9)"), "btnModi", 72);
    btnDel = button(QStringLiteral("删除(Del)"), "btnDel", 72);
    btnOK = button(QStringLiteral("确定(F5)"), "btnOK", 96);
    btnCancel = button(QStringLiteral("取消(Esc)"), "btnCancel", 96);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnModi);
    bottom->addWidget(btnDel);
    bottom->addStretch(1);
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    return bottom;
}

void GoodsPicker::buildMenus()
{
    // One menu serves both goods grids. This works because btnSeleClick asks activeGoodsGrid()
    // which grid is showing instead of being told.
    goodsMenu = new QMenu(this);
    QAction *miSele = goodsMenu->addAction(QStringLiteral("选中此商品(&V)"));
    QAction *miAdd = goodsMenu->addAction(QStringLiteral("添加新商品(&W)"));
    miAdd->setVisible(m_config.pickerAddsGoods);
    miSupplierOnly = goodsMenu->addAction(QStringLiteral("只显示当前%1的商品信息(&Z)").arg(m_info.partyWord));
    miSupplierOnly->setCheckable(true);
    miSupplierOnly->setVisible(m_config.pickerPartyFilter);
    gridGoods->setContextMenu(goodsMenu);
    gridClassGoods->setContextMenu(goodsMenu);
    scratchMenu = new QMenu(this);
    QAction *miModi = scratchMenu->addAction(QStringLiteral("修改(&X)"));
    QAction *miDel = scratchMenu->addAction(QStringLiteral("删除(&Y)"));
    QAction *miDelAll = scratchMenu->addAction(QStringLiteral("删除全部(&Z)"));
    gridScratch->setContextMenu(scratchMenu);
    connectGuarded(miSele, &QAction::triggered, this, [this] { btnSeleClick(); });
    connectGuarded(miAdd, &QAction::triggered, this, [this] { btnAddClick(); });
    connectGuarded(miModi, &QAction::triggered, this, [this] { btnModiClick(); });
    connectGuarded(miDel, &QAction::triggered, this, [this] { btnDelClick(); });
    connectGuarded(miDelAll, &QAction::triggered, this, [this] { btnRDelAllClick(); });
}

void GoodsPicker::connectSignals()
{
    // A change of tab, of the party box or of the tree's class all end in cxPageChange, which
    // queries again. FormActivate blocks these three senders while it resets them.
    connectGuarded(cxPage, &QTabWidget::currentChanged, this, [this] { cxPageChange(); });
    connectGuarded(chkGhs, &QCheckBox::toggled, this, [this] { cxPageChange(); });
    connectGuarded(DBTreeView, &QTreeWidget::currentItemChanged, this, [this] { cxPageChange(); });
    connectGuarded(tkey, &QLineEdit::textChanged, this, [this] { tkeyChange(); });
    connectGuarded(btnSele, &QPushButton::clicked, this, [this] { btnSeleClick(); });
    connectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connectGuarded(gridGoods, &ListGrid::rowDoubleClicked, this, [this] { btnSeleClick(); });
    connectGuarded(gridClassGoods, &ListGrid::rowDoubleClicked, this, [this] { btnSeleClick(); });
    // The check box holds the real state and the menu entry copies it just before showing.
    // triggered is emitted on user action, not by setChecked, so this copy does not loop back; a
    // user's click sets the box, whose toggled signal reloads the goods.
    connect(goodsMenu, &QMenu::aboutToShow, this, [this] { miSupplierOnly->setChecked(chkGhs->isChecked()); });
    connectGuarded(miSupplierOnly, &QAction::triggered, this, [this](bool on) { chkGhs->setChecked(on); });
    connectGuarded(btnModi, &QPushButton::clicked, this, [this] { btnModiClick(); });
    connectGuarded(gridScratch, &ListGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
    connectGuarded(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &GoodsPicker::reject);
    // The keys call the handlers directly, so a disabled btnModi or btnDel does not stop F9 or
    // Del. The handlers themselves return when no row is current.
    onKey(this, QKeySequence(Qt::Key_F5), [this] { btnOKClick(); });
    onKey(this, QKeySequence(Qt::Key_F8), [this] { btnSeleClick(); });
    onKey(this, QKeySequence(Qt::Key_F9), [this] { btnModiClick(); });
    onKey(this, QKeySequence(Qt::Key_Delete), [this] { btnDelClick(); });
}

// Blocks in exec() until the dialog closes. The target is stored first because the goods queries,
// the line dialog calls and the final copy read it. m_added is set again only in btnOKClick, so a
// dialog closed without confirming returns 0.
int GoodsPicker::pick(const PickTarget &pickTarget)
{
    m_target = pickTarget;
    m_added = 0;
    exec();
    return m_added;
}

// Key for reading, adding, clearing and copying the picks as a group. Changing or deleting a
// single pick goes by its row id instead.
QString GoodsPicker::scratchKey()
{
    return m_scratchKey.of(m_dm.ADOConn());
}

// Relies on buildGoodsTabs adding the full list first, at index 0. A new tab placed before it
// would send searches and picks to the wrong grid.
ListGrid *GoodsPicker::activeGoodsGrid() const
{
    return cxPage->currentIndex() == 0 ? gridGoods : gridClassGoods;
}

// Brings the dialog back to its starting state: first tab, no leftover picks, no party filter,
// empty key, fresh lists. The price and rate columns depend on the configuration, so they are
// chosen here as well.
void GoodsPicker::FormActivate()
{
    Database &db = m_dm.ADOConn();
    // Without these blockers, resetting the tab and the box and reloading the tree would each run
    // cxPageChange and query the goods before the setup is finished.
    const QSignalBlocker blockPage(cxPage);
    const QSignalBlocker blockCheck(chkGhs);
    const QSignalBlocker blockTree(DBTreeView);
    cxPage->setCurrentIndex(0);
    clearTempspxf(db, scratchKey());
    chkGhs->setChecked(false);
    // tkey is not blocked, so clearing a non-empty key also lifts the filter from the first grid,
    // the active one by now. The class grid gets its filter renewed when its tab is next opened.
    tkey->clear();

    const ColumnSwitches sw = columnSwitches(db, m_config);
    QList<DocColumn> goodsColumns{
        {QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100, ColumnValue::Count},
        {QStringLiteral("g_name"), QStringLiteral("商品名称"), 180, ColumnValue::Text},
        {QStringLiteral("dw_name"), QStringLiteral("单位"), 50, ColumnValue::Text},
        {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 110, ColumnValue::Text},
        {QStringLiteral("color_name"), QStringLiteral("颜色"), 60, ColumnValue::Color},
    };
    // Members that book at cost show the goods' moving-average cost; counts show no price.
    if (m_config.linePriceIsCost)
        goodsColumns << DocColumn{QStringLiteral("g_pjjj"), QStringLiteral("成本价"), 90, ColumnValue::Price};
    else if (!m_config.lineCountsStock)
        goodsColumns << DocColumn{m_config.pickerPriceField, m_config.pickerPriceCaption, 90, ColumnValue::Price};
    // Stock comes last, after the optional price: seven columns with a price or cost, six when the
    // kind counts stock and does not book at cost.
    goodsColumns << DocColumn{QStringLiteral("kc_sl"), QStringLiteral("库存数"), 80, ColumnValue::Stock};
    openGoods(m_goods, QString());
    setGridColumns(gridGoods, goodsColumns, sw);
    gridGoods->setFooterCount(QStringLiteral("g_sn"), m_config.pickerCountCaption);
    // The tree's signals are blocked, so selecting a leaf does not load its goods; openGoods has
    // to be called with the focused class afterwards.
    DBTreeView->reload();
    selectFirstLeaf();
    openGoods(m_classGoods, DBTreeView->focusedSn());
    setGridColumns(gridClassGoods, goodsColumns, sw);
    gridClassGoods->setFooterCount(QStringLiteral("g_sn"), QStringLiteral("合计数量"));

    // The picks were cleared above, so this normally opens an empty list and disables the change
    // and delete buttons.
    openScratch();
    // In a count the same scratch fields carry other meanings: ts_dj is the stock figure and ts_sl
    // the counted quantity, so no price, amount or note column is shown.
    if (m_config.lineCountsStock)
        setGridColumns(gridScratch,
                       {{QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100, ColumnValue::Text},
                        {QStringLiteral("g_name"), QStringLiteral("商品名称"), 200, ColumnValue::Text},
                        {QStringLiteral("dw_name"), QStringLiteral("单位"), 60, ColumnValue::Text},
                        {QStringLiteral("ts_dj"), QStringLiteral("库存数量"), 90, ColumnValue::Stock},
                        {QStringLiteral("ts_sl"), QStringLiteral("盘点数量"), 90, ColumnValue::Quantity}},
                       sw);
    else {
        QList<DocColumn> columns{{QStringLiteral("g_name"), QStringLiteral("商品名称"), 200, ColumnValue::Text},
                                 {QStringLiteral("dw_name"), QStringLiteral("单位"), 60, ColumnValue::Text},
                                 {QStringLiteral("ts_dj"), m_config.pickPriceCaption, 90, ColumnValue::Price}};
        // Members with a discount rate show the rate and the net price of each pick.
        if (!docKind(m_config.kind).lRate.isEmpty())
            columns << DocColumn{QStringLiteral("ts_dzl"), QStringLiteral("打折率"), 70, ColumnValue::Rate}
                    << DocColumn{QStringLiteral("ts_zhdj"), QStringLiteral("折后价"), 80, ColumnValue::Price};
        // The picks end up with six columns, or eight when the kind has a rate field.
        columns << DocColumn{QStringLiteral("ts_sl"), QStringLiteral("数量"), 90, ColumnValue::Quantity}
                << DocColumn{QStringLiteral("ts_zje"), QStringLiteral("总金额"), 100, ColumnValue::Amount}
                << DocColumn{QStringLiteral("t_ph"), QStringLiteral("备注"), 120, ColumnValue::Note};
        setGridColumns(gridScratch, columns, sw);
    }
    tkey->setFocus();
}

// Walks the tree from the top, parents before children, and focuses the first childless item that
// has a parent. With a childless top class A followed by B, which contains B1, it picks B1. If
// there is no such item the focus is left alone.
void GoodsPicker::selectFirstLeaf()
{
    for (QTreeWidgetItemIterator it(DBTreeView); *it; ++it) {
        if ((*it)->childCount() == 0 && (*it)->parent()) {
            DBTreeView->focusItem(*it);
            return;
        }
    }
}

// Builds the filter from the configuration, the target and the check box, then reopens the given
// model. The full list passes an empty classSn, the class tab the focused class.
void GoodsPicker::openGoods(QueryModel &model, const QString &classSn)
{
    PickerFilter filter;
    filter.classSn = classSn;
    filter.giftsOnly = m_config.pickerGiftsOnly;
    // The received-only parameter wins over the check box: while it is on, the list is tied to the
    // target's party whether or not the box is checked. An empty parameter name means the kind has
    // no such option.
    if (!m_config.pickerReceivedOnlyParam.isEmpty() && loginState().paraOn(m_config.pickerReceivedOnlyParam)) {
        filter.onlyPartySn = m_target.partySn;
        filter.receivedOnly = true;
    } else if (chkGhs->isChecked()) {
        filter.onlyPartySn = m_target.partySn;
    }
    const SqlQuery q = pickerGoodsQuery(m_config.kind, filter);
    model.setQuerySql(q.sql, q.params);
    model.open(m_dm.ADOConn());
}

// Call this after any change to the scratch rows. Besides the grid it refreshes the button states
// and the row count that reject() uses to decide whether to ask.
void GoodsPicker::openScratch()
{
    const SqlQuery q = scratchQuery(scratchKey());
    m_scratch.setQuerySql(q.sql, q.params);
    m_scratch.open(m_dm.ADOConn());
    btnModi->setEnabled(m_scratch.rowCount() > 0);
    btnDel->setEnabled(m_scratch.rowCount() > 0);
}

// Only the visible tab is queried. The other one may be out of date, but switching to it comes
// through here again. The key is applied last so that the reloaded grid is filtered by the current
// text.
void GoodsPicker::cxPageChange()
{
    if (cxPage->currentIndex() == 0)
        openGoods(m_goods, QString());
    else
        openGoods(m_classGoods, DBTreeView->focusedSn());
    tkeyChange();
}

// Filters the rows already loaded, without a new query. Blanks around the key are dropped, so a
// key of blanks alone counts as empty.
void GoodsPicker::tkeyChange()
{
    activeGoodsGrid()->setFilter(tkey->text().trimmed(), kGoodsKeyFields);
}

// Checks whether the goods may be picked before the line dialog opens, so a refused choice costs
// the user no typing. The list of picks is reread only if the dialog reports success.
void GoodsPicker::btnSeleClick()
{
    ListGrid *grid = activeGoodsGrid();
    if (grid->currentRow() < 0)
        return;
    const QString goodsSn = grid->currentValue(QStringLiteral("g_sn")).toString();
    const QString refusal =
        pickRefusal(m_dm.ADOConn(), m_config.kind, scratchKey(), goodsSn,
                    !m_config.pickerZeroStockParam.isEmpty() && loginState().paraOn(m_config.pickerZeroStockParam));
    if (!refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    // A new pick has no row yet, hence id 0 and empty values; the scratch key tells where it
    // belongs.
    if (m_line->edit(LineMode::ScratchAdd, goodsSn, scratchKey(), 0, {}, m_target.partySn))
        openScratch();
}

void GoodsPicker::btnAddClick()
{
    if (!m_config.pickerAddsGoods)
        return;
    // Created on first use and then kept, with the picker as its parent, so later calls reuse the
    // same form.
    if (!m_goodsAdd)
        m_goodsAdd = new TF_Cgjh_Goods_Add(m_dm, this);
    m_goodsAdd->exec();
    // An empty number means there is nothing to pick, and the line dialog is skipped.
    const QString goodsSn = m_goodsAdd->formPara2();
    if (!goodsSn.isEmpty() && m_line->edit(LineMode::ScratchAdd, goodsSn, scratchKey(), 0, {}, m_target.partySn))
        openScratch();
    DBTreeView->reload();
    // setCurrentIndex emits nothing when the first tab is already showing, so cxPageChange is
    // called explicitly to make sure new goods appear.
    cxPage->setCurrentIndex(0);
    cxPageChange();
}

// Reads the stored pick into LineValues so the line dialog starts from its present figures. The
// grid's current row is used directly as the row number in m_scratch.
void GoodsPicker::btnModiClick()
{
    const int row = gridScratch->currentRow();
    if (row < 0)
        return;
    LineValues v;
    v.price = Decimal::fromVariant(m_scratch.value(row, QStringLiteral("ts_dj")));
    v.quantity = Decimal::fromVariant(m_scratch.value(row, QStringLiteral("ts_sl")));
    v.amount = Decimal::fromVariant(m_scratch.value(row, QStringLiteral("ts_zje")));
    v.note = m_scratch.text(row, QStringLiteral("t_ph"));
    // These fields have no member of their own in LineValues, so they travel in extra under their
    // column names.
    for (const QString &c : {QStringLiteral("ts_dzl"), QStringLiteral("ts_zhdj"), QStringLiteral("t_zp")})
        v.extra.insert(c, m_scratch.value(row, c));
    // The row is identified by its id here, so the scratch key stays empty, the reverse of adding.
    if (m_line->edit(LineMode::ScratchModify, m_scratch.text(row, QStringLiteral("g_sn")), QString(),
                     m_scratch.value(row, QStringLiteral("id")).toLongLong(), v, m_target.partySn))
        openScratch();
}

void GoodsPicker::btnDelClick()
{
    const int row = gridScratch->currentRow();
    if (row < 0)
        return;
    if (msg::ask(this, QStringLiteral("您确定要删除当前选中的商品吗！")) != MsgBox::Yes)
        return;
    // The id is read from the model before openScratch reloads it, since row numbers can shift
    // after a deletion.
    deleteScratch(m_dm.ADOConn(), m_scratch.value(row, QStringLiteral("id")).toLongLong());
    openScratch();
}

// Needs no current row, as it clears everything under the scratch key after the user agrees.
void GoodsPicker::btnRDelAllClick()
{
    if (msg::ask(this, QStringLiteral("您确定要删除当前全部商品吗！")) != MsgBox::Yes)
        return;
    clearTempspxf(m_dm.ADOConn(), scratchKey());
    openScratch();
}

// Copies the picks to the pending lines or straight into the document, depending on the target,
// and keeps the count for pick(). If the copy throws, accept() is not reached and the dialog stays
// open.
void GoodsPicker::btnOKClick()
{
    Database &db = m_dm.ADOConn();
    m_added = m_target.pending ? copyScratchToPending(db, m_config.kind, m_target.number, scratchKey(),
                                                      loginState().roleSn, m_config.pickerUpdatesPendingTotals)
                               : copyScratchToDocument(db, m_config.kind, m_target.number, scratchKey());
    m_scratch.close();
    QDialog::accept();
}

// Replaces the plain QDialog behaviour for Cancel and Esc. Without picks it closes at once;
// otherwise Yes confirms as OK does, No discards the picks and closes, and Cancel keeps the dialog
// open.
void GoodsPicker::reject()
{
    guard(this, [this] {
        if (m_scratch.rowCount() > 0) {
            switch (msg::askWithCancel(this, m_config.pickerCloseQuestion)) {
            case MsgBox::Yes:
                btnOKClick();
                // btnOKClick has already accepted the dialog, so falling through to
                // QDialog::reject() would turn the result into a cancel.
                return;
            case MsgBox::No:
                clearTempspxf(m_dm.ADOConn(), scratchKey());
                break;
            case MsgBox::Cancel:
                return;
            }
        }
        m_scratch.close();
        QDialog::reject();
    });
}

} // namespace jxc
