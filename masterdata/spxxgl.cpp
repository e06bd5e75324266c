/*
 * Builds and runs a two-pane window: a category tree that narrows the goods list beside it, and
 * commands that edit, disable, delete, print, import and export goods. The list rests on one query
 * model: loadGoods chooses its view, reopenGoods repeats it after a change, and the grid filters
 * its rows by category or key. The widgets must exist before their signals are connected, so the
 * constructor builds first and connects last. Activation resets the tree, search key and filter
 * and loads the opening view; hiding the window closes the query again. Row commands check for a
 * current row first, then mostly identify the goods by id.
 */
#include "masterdata/spxxgl.h"

#include "core/Comm.h"
#include "core/widgets/displayFormats.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/editRules.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/msgBox.h"
#include "core/widgets/windowRegistry.h"
#include "core/report/reportPreview.h"
#include "masterdata/goodsClassTree.h"
#include "masterdata/goodsEvents.h"
#include "masterdata/goodsPicture.h"
#include "masterdata/goodsPrintLogic.h"
#include "masterdata/spxxglModi.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

namespace {

// One grid column: the query field it shows, its heading and its width. The texts are plain char
// pointers, which buildGrid turns into QString.
struct GoodsColumn {
    const char *field;
    const char *caption;
    int width;
};

// buildGrid hands the fields to the grid in this order. The code also reads id and gc_sn from the
// rows; they are not listed here, so the goods query has to return them although they get no
// column.
const GoodsColumn kColumns[] = {
    {"g_sn", "商品编号", 100},   {"g_name", "商品名称", 150},  {"hj_name", "所在货架", 80},
    {"gc_name", "商品类别", 90}, {"dw_name", "单位", 50},       {"gg_name", "产品规格", 90},
    {"g_zdkc", "最低库存", 70},  {"g_kc", "当前库存", 80},      {"g_iszp", "赠品", 45},
    {"g_jy", "禁用", 45},        {"g_jj", "预设进价", 80},      {"g_sj", "预设售价", 80},
    {"g_clxs", "拆零系数", 70},  {"g_dzll", "打折率", 60},      {"g_tcje", "提成金额", 70},
    {"g_sj1", "一级价格", 70},   {"g_sj2", "二级价格", 70},     {"g_sj3", "三级价格", 70},
    {"g_sj4", "四级价格", 70},   {"g_sj5", "五级价格", 70},     {"color_name", "颜色", 60},
    {"g_sccs", "产品产地", 90},  {"g_bz", "备注", 120},
};

} // namespace

// The window keeps a reference to dm, not a copy, so the data module must outlive it. buildGrid
// has to run before the grid is put into the layout and before buildGoodsMenu, which attaches the
// menu to it.
TF_Spxxgl::TF_Spxxgl(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Spxxgl"));
    setWindowTitle(QStringLiteral("商品信息管理"));
    Q_Goods.setObjectName(QStringLiteral("Q_Goods"));
    Q_GoodsPrin.setObjectName(QStringLiteral("Q_GoodsPrin"));
    resize(1000, 620);

    QGroupBox *grpClass = buildClassGroup();

    auto *grpGoods = named(new QGroupBox(QStringLiteral("商品列表")), "grpGoods");
    auto *gl = new QVBoxLayout(grpGoods);
    gl->addLayout(buildToolbar());
    gl->addLayout(buildFilterRow());
    buildGrid();
    gl->addWidget(grid, 1);
    buildGoodsMenu();

    auto *split = new QSplitter;
    split->addWidget(grpClass);
    split->addWidget(grpGoods);
    // Extra width goes to the goods pane (index 1) when the window grows. The starting sizes 230
    // and 770 add up to the 1000 of the resize above.
    split->setStretchFactor(1, 1);
    split->setSizes({230, 770});
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->addWidget(split);

    connectButtons();
    connectListEvents();
}

// The categories: a search row over the tree.
QGroupBox *TF_Spxxgl::buildClassGroup()
{
    auto *grpClass = named(new QGroupBox(QStringLiteral("商品类别")), "grpClass");
    auto *cl = new QVBoxLayout(grpClass);
    auto *ck = new QHBoxLayout;
    edtClassKey = named(new QLineEdit, "edtClassKey");
    btnClassKey = button(QStringLiteral("查找"), "btnClassKey");
    ck->addWidget(new QLabel(QStringLiteral("类别名称：")));
    ck->addWidget(edtClassKey, 1);
    ck->addWidget(btnClassKey);
    cl->addLayout(ck);
    // The tree works on the same connection as the goods commands. It is created without a parent;
    // the layout gives it one.
    tvClass = new GoodsClassTree(m_dm.ADOConn());
    cl->addWidget(tvClass, 1);
    for (const char *hint : {"单击右键,在弹出菜单中选择不同", "菜单项进行类别的添加,删除,修改,", "移动等操作"}) {
        auto *l = new QLabel(QString::fromUtf8(hint));
        l->setStyleSheet(QStringLiteral("color: #1f4e99;"));
        cl->addWidget(l);
    }
    return grpClass;
}

QHBoxLayout *TF_Spxxgl::buildToolbar()
{
    auto *bar = new QHBoxLayout;
    btnAdd = button(QStringLiteral("增加"), "btnAdd", 64);
    btnModi = button(QStringLiteral("修改"), "btnModi", 64);
    btnDel = button(QStringLiteral("删除"), "btnDel", 64);
    btnExport = button(QStringLiteral("导出"), "btnExport", 64);
    btnImport = button(QStringLiteral("导入"), "btnImport", 64);
    btnExit = button(QStringLiteral("退出"), "btnExit", 64);
    btnPrint = button(QStringLiteral("打印"), "btnPrint", 64);
    for (QPushButton *b : {btnAdd, btnModi, btnDel, btnExport, btnImport, btnExit, btnPrint})
        bar->addWidget(b);
    bar->addStretch(1);
    return bar;
}

QHBoxLayout *TF_Spxxgl::buildFilterRow()
{
    auto *keyRow = new QHBoxLayout;
    edtKey = named(new QLineEdit, "edtKey");
    edtKey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    edtKey->setPlaceholderText(edtKey->toolTip());
    // The key goes on to goodsKeyTerms and the grid's filter, so special characters are refused
    // while typing.
    refuseSpecialChars(edtKey);
    btnKey = button(QStringLiteral("查询"), "btnKey");
    chkJy = named(new QCheckBox(QStringLiteral("显示禁用商品")), "chkJy");
    keyRow->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询(F6)：")));
    keyRow->addWidget(edtKey, 1);
    keyRow->addWidget(btnKey);
    keyRow->addWidget(chkJy);
    return keyRow;
}

// Sets up columns, formats and footer once. Which optional columns are hidden is decided later, in
// applyColumns, on each activation.
void TF_Spxxgl::buildGrid()
{
    grid = named(new ListGrid, "grid");
    grid->setModel(&Q_Goods);
    // Rows are identified by id and not by g_sn, because the goods number can itself be changed in
    // the modify dialog.
    grid->setKeyField(QStringLiteral("id"));
    grid->setToolTip(QStringLiteral("在右键菜单中禁用商品信息，打印商品信息"));
    QStringList fields;
    for (const GoodsColumn &c : kColumns) {
        fields << QString::fromLatin1(c.field);
        grid->setColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width);
    }
    grid->setVisibleColumns(fields);
    // A flag shows 是 for a non-zero number; 0, null or text that is no number converts to 0 and
    // leaves the cell blank.
    const auto yes = [](const QVariant &v) { return v.toInt() ? QStringLiteral("是") : QString(); };
    grid->setFormatter(QStringLiteral("g_iszp"), yes);
    grid->setFormatter(QStringLiteral("g_jy"), yes);
    grid->setFooterText(QStringLiteral("g_sn"), QStringLiteral("商品合计:"));
    grid->setFooterCount(QStringLiteral("g_name"));
}

void TF_Spxxgl::buildGoodsMenu()
{
    goodsMenu = new QMenu(this);
    actModi = goodsMenu->addAction(QStringLiteral("修改(&S)"));
    actDel = goodsMenu->addAction(QStringLiteral("删除(&T)"));
    actJy = goodsMenu->addAction(QStringLiteral("禁用(&U)"));
    // Qt flips a checkable action before it emits triggered, so actJyClick reads the state the
    // user wants, not the stored one.
    actJy->setCheckable(true);
    actJmModi = goodsMenu->addAction(QStringLiteral("修改简码(&V)"));
    actShowClass = goodsMenu->addAction(QStringLiteral("显示该类别商品(&W)"));
    actTagOne = goodsMenu->addAction(QStringLiteral("打印被选择商品的标价签(&X)"));
    actTagAll = goodsMenu->addAction(QStringLiteral("打印所有商品的标价签(&Y)"));
    actPrint = goodsMenu->addAction(QStringLiteral("打印商品信息(&Z)"));
    grid->setContextMenu(goodsMenu);
}

// Button, menu item and double click lead to the same slots, so the check for a current row sits
// in the slot and covers each way in.
void TF_Spxxgl::connectButtons()
{
    connectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connectGuarded(btnModi, &QPushButton::clicked, this, [this] { btnModiClick(); });
    connectGuarded(actModi, &QAction::triggered, this, [this] { btnModiClick(); });
    connectGuarded(grid, &ListGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
    connectGuarded(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connectGuarded(actDel, &QAction::triggered, this, [this] { btnDelClick(); });
    connectGuarded(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connectGuarded(btnImport, &QPushButton::clicked, this,
                   [this] {
                       openProgramWindow(this, QStringLiteral("TF_Spxxgl_Import"));
                       reopenGoods();
                   });
    connectGuarded(actJmModi, &QAction::triggered, this, [this] {
        // Without a current row there is no id to hand over, so the command does nothing.
        if (grid->rowCount() > 0 && grid->currentRow() >= 0)
            openGoodsJmModi(this, grid->currentValue(QStringLiteral("id")).toLongLong());
    });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    connectGuarded(btnPrint, &QPushButton::clicked, this, [this] { printList(); });
    connectGuarded(actPrint, &QAction::triggered, this, [this] { printList(); });
    connectGuarded(actTagOne, &QAction::triggered, this, [this] { printPriceTags(false); });
    connectGuarded(actTagAll, &QAction::triggered, this, [this] { printPriceTags(true); });
}

// Goods written by a dialog opened from here (or from anywhere while this list is open).
void TF_Spxxgl::connectListEvents()
{
    // hideEvent closes the query. Without this test, a change made elsewhere while the window is
    // hidden would open it again; the next activation loads fresh rows anyway.
    connectGuarded(&GoodsEvents::instance(), &GoodsEvents::goodsChanged, this, [this] {
        if (isVisible() && Q_Goods.isOpen())
            reopenGoods();
    });
    connectGuarded(actJy, &QAction::triggered, this, [this] { actJyClick(); });
    connectGuarded(actShowClass, &QAction::triggered, this, [this] { actShowClassClick(); });
    connectGuarded(goodsMenu, &QMenu::aboutToShow, this, [this] { goodsMenuPopup(); });
    connectGuarded(tvClass, &QTreeWidget::itemClicked, this, [this] { tvClassClick(); });
    // A category renamed in the tree shows its new name in the list at once.
    connectGuarded(tvClass, &GoodsClassTree::classRenamed, this, [this] {
        // The box is cleared along with loading the Enabled view, so that it keeps telling which
        // view the list shows.
        const QSignalBlocker block(chkJy);
        chkJy->setChecked(false);
        loadGoods(GoodsView::Enabled);
    });
    // The grid never stays filtered on a category that is gone: it follows the tree.
    connectGuarded(tvClass, &GoodsClassTree::classDeleted, this, [this] { tvClassClick(); });
    // textChanged also fires when code changes the text, which is why FormActivate blocks the
    // signals before clearing the field.
    connectGuarded(edtKey, &QLineEdit::textChanged, this, [this] { edtKeyChange(); });
    connectGuarded(btnKey, &QPushButton::clicked, this, [this] { edtKeyChange(); });
    // textEdited fires for user input and not for setText, so the tree follows typing alone.
    connectGuarded(edtClassKey, &QLineEdit::textEdited, this, [this] { classKeyTyped(); });
    connectGuarded(btnClassKey, &QPushButton::clicked, this, [this] { btnClassKeyClick(); });
    connectGuarded(chkJy, &QCheckBox::clicked, this, [this] { chkJyClick(); });
    onKey(this, QKeySequence(Qt::Key_F6), [this] {
        edtKey->setFocus();
        edtKey->selectAll();
    });
}

// The tree is reloaded before its first top-level item is focused, since a reload can replace the
// items. Filter and key are cleared before loading, and applyColumns comes last, so changed
// parameters or rights take effect at the next activation.
void TF_Spxxgl::FormActivate()
{
    tvClass->reload();
    tvClass->focusItem(tvClass->topLevelItem(0));
    {
        const QSignalBlocker block(chkJy);
        chkJy->setChecked(false);
    }
    // The root is focused: the grid shows every goods again, whatever was filtered before.
    {
        // Clearing the field would otherwise run edtKeyChange; the filter is removed by
        // clearFilter below instead.
        const QSignalBlocker block(edtKey);
        edtKey->clear();
    }
    grid->clearFilter();
    loadGoods(GoodsView::Opening);
    applyColumns();
}

// Shelf, colour and origin columns follow their system parameters, and the purchase price column
// shows only when the role holds the right asked for here. Hiding is set both ways, so a column
// comes back once its parameter is switched on.
void TF_Spxxgl::applyColumns()
{
    const LoginState &ls = loginState();
    grid->setColumnHidden(QStringLiteral("hj_name"), !ls.paraOn(QStringLiteral("cs_huojia")));
    grid->setColumnHidden(QStringLiteral("color_name"), !ls.paraOn(QStringLiteral("cs_ys")));
    grid->setColumnHidden(QStringLiteral("g_sccs"), !ls.paraOn(QStringLiteral("cs_chandi")));
    grid->setColumnHidden(QStringLiteral("g_jj"),
                          !checkRight(m_dm.ADOConn(), ls.roleSn, QStringLiteral("qtcz"), 13));
    setColumnJeFormat(grid, QStringLiteral("g_jj"));
    setColumnJeFormat(grid, QStringLiteral("g_sj"));
    setColumnSlFormat(grid, QStringLiteral("g_kc"));
    setColumnSlSumFormat(grid, QStringLiteral("g_kc"));
}

void TF_Spxxgl::loadGoods(GoodsView view)
{
    // The id must be read before openQuery replaces the rows. It is invalid when no row was
    // current, and then no row is looked for.
    const QVariant id = grid->currentValue(QStringLiteral("id"));
    m_dm.openQuery(Q_Goods, goodsListSql(view));
    if (id.isValid())
        grid->locate(QStringLiteral("id"), id);
}

// Repeats the statement opened last, so the view chosen through loadGoods stays in force after an
// add, a change or a delete.
void TF_Spxxgl::reopenGoods()
{
    Q_Goods.reopen();
}

void TF_Spxxgl::tvClassClick()
{
    // Category numbers are matched by their beginning, so a category brings its subcategories
    // along: with 10 focused, goods under 10 and 1001 both pass, and goods under 20 do not.
    grid->setFilter(tvClass->focusedSn(), {QStringLiteral("gc_sn")}, ListGrid::Match::BeginsWith);
}

// goodsKeyTerms splits the typed key into pairs of field and text; each pair becomes one filter
// term. It runs on each change of the text and again from the search button.
void TF_Spxxgl::edtKeyChange()
{
    QVector<ListGrid::FilterTerm> terms;
    for (const auto &[field, text] : goodsKeyTerms(edtKey->text()))
        terms.push_back({field, text});
    grid->setFilterTerms(terms);
}

// Finds a category in two steps: the database turns the typed text into a full name, then the tree
// is searched at all levels for exactly that name. An empty name or "0" counts as not found. When
// several items share the name, the first one found gets the focus. Returns false without moving
// the focus.
bool TF_Spxxgl::lookupClass(const QString &text, bool withRoot)
{
    const QString name = findGoodsClassName(m_dm.ADOConn(), text, withRoot);
    if (name.isEmpty() || name == QLatin1String("0"))
        return false;
    const QList<QTreeWidgetItem *> found = tvClass->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    tvClass->focusItem(found.first());
    return true;
}

// While typing, a miss is ignored and the focus stays where it was; the button below falls back to
// the first top-level item instead. The root is left out of this lookup.
void TF_Spxxgl::classKeyTyped()
{
    if (!edtClassKey->text().isEmpty())
        lookupClass(edtClassKey->text(), false);
}

void TF_Spxxgl::btnClassKeyClick()
{
    if (!lookupClass(edtClassKey->text(), true))
        tvClass->focusItem(tvClass->topLevelItem(0));
}

void TF_Spxxgl::btnAddClick()
{
    openProgramWindow(this, QStringLiteral("TF_Spxxgl_Add"));
    reopenGoods();
}

void TF_Spxxgl::btnModiClick()
{
    if (grid->rowCount() == 0 || grid->currentRow() < 0)
        return;
    // The grid follows the goods by its id, so the cursor stays on it after a code change too.
    TF_Spxxgl_Modi::open(this, grid->currentValue(QStringLiteral("id")).toLongLong());
    reopenGoods();
}

void TF_Spxxgl::btnDelClick()
{
    if (grid->rowCount() == 0 || grid->currentRow() < 0)
        return;
    const QString sn = grid->currentValue(QStringLiteral("g_sn")).toString();
    // The refusal is asked for before the question, so the user is not asked to confirm a delete
    // that cannot happen.
    if (const QString refusal = goodsDeleteRefusal(m_dm.ADOConn(), sn); !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    if (msg::ask(this, QStringLiteral("您确定要删除该商品信息吗！")) == MsgBox::No)
        return;
    deleteGoods(m_dm.ADOConn(), sn);
    reopenGoods();
}

void TF_Spxxgl::btnExportClick()
{
    if (grid->rowCount() > 0)
        grid->exportWithDialog();
}

// Sets the tick from the row's stored flag each time the menu opens. The click then flips it: for
// goods with g_jy 1 the item opens ticked, the click unticks it, and actJyClick enables the goods.
void TF_Spxxgl::goodsMenuPopup()
{
    if (grid->rowCount() > 0 && grid->currentRow() >= 0)
        actJy->setChecked(grid->currentValue(QStringLiteral("g_jy")).toInt() != 0);
}

void TF_Spxxgl::actJyClick()
{
    if (grid->rowCount() > 0 && grid->currentRow() >= 0)
        setGoodsDisabled(m_dm.ADOConn(), grid->currentValue(QStringLiteral("id")).toLongLong(), actJy->isChecked());
    // The list moves to the Disabled view whether the goods was disabled or enabled, and even when
    // no row was current; the box is ticked to match.
    const QSignalBlocker block(chkJy);
    chkJy->setChecked(true);
    loadGoods(GoodsView::Disabled);
}

void TF_Spxxgl::chkJyClick()
{
    loadGoods(chkJy->isChecked() ? GoodsView::Disabled : GoodsView::Enabled);
}

void TF_Spxxgl::actShowClassClick()
{
    if (grid->rowCount() == 0 || grid->currentRow() < 0)
        return;
    // The category and every category below it, as the tree shows them.
    grid->setFilter(grid->currentValue(QStringLiteral("gc_sn")).toString(), {QStringLiteral("gc_sn")},
                    ListGrid::Match::BeginsWith);
}

// Tags for all goods need just a non-empty list, while a single tag needs a current row. The query
// for all takes the company name alone, so the grid's filter does not narrow it.
void TF_Spxxgl::printPriceTags(bool all)
{
    if (grid->rowCount() == 0 || (!all && grid->currentRow() < 0))
        return;
    const QString company = loginState().companyJc;
    const BoundSql q = all ? goodsPriceTagQueryAll(company)
                           : goodsPriceTagQuery(company, grid->currentValue(QStringLiteral("id")).toLongLong());
    m_dm.openQuery(Q_GoodsPrin, q.sql, q.params);
    Report r;
    r.setTemplate(goodsPriceTagTemplate(loginState().jeDecimals));
    r.setDataset(QStringLiteral("frxDBDataset1"), Q_GoodsPrin);
    previewReport(r, this);
}

void TF_Spxxgl::printList()
{
    if (grid->rowCount() == 0)
        return;
    Report r;
    r.setTemplate(goodsListTemplate(QDateTime::currentDateTime()));
    // The single quotes are part of the value: a category named 茶叶 is passed as '茶叶'.
    r.setVariable(QStringLiteral("goodsclass"), QStringLiteral("'%1'").arg(tvClass->focusedName()));
    // The goods as the grid shows them, filtered by category or key.
    r.setDataset(kGoodsListDataset, grid->visibleResult());
    previewReport(r, this);
}

// Closes the goods query with the window, so its rows are not held while nobody sees them;
// loadGoods opens it anew on activation.
void TF_Spxxgl::hideEvent(QHideEvent *event)
{
    Q_Goods.close();
    TF_Form::hideEvent(event);
}

} // namespace jxc
