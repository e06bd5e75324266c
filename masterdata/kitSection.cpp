/*
 * Runs the kit part of a goods dialog: a grid of the owner's components, a side panel for choosing
 * goods, and a small dialog for one component's quantity. setOwner decides whose rows are shown
 * and has to come before reload. The mode set when the panel opens decides whether confirming it
 * asks for the quantity of one goods or copies the components of a whole kit. Adds, changes,
 * deletions and copies go straight to the database through the kit logic functions, and the grid
 * is then read again.
 */
#include "masterdata/kitSection.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/msgBox.h"
#include "core/widgets/windowRegistry.h"
#include "core/widgets/amountEdit.h"
#include "core/widgets/displayFormats.h"
#include "core/widgets/editRules.h"
#include "masterdata/goodsInfoGroup.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// The dialog's arguments are passed and fetched under this name, so open and FormActivate must use
// the same one.
const QString kSeleClass = QStringLiteral("TF_Spxxgl_Sele");

// The height of the kit list and of the goods panel beside it.
constexpr int kBodyHeight = 180;

// Passes the key releases of the search field on as edtSearchKeyUp.
class KeyUpFilter : public QObject {
public:
    // The section is also the parent, so the filter is deleted with it and m_section stays valid
    // for the filter's lifetime.
    KeyUpFilter(KitSection *section) : QObject(section), m_section(section) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease)
            guard(m_section, [this] { m_section->edtSearchKeyUp(); });
        // Not consumed: the search field still handles the key itself.
        return false;
    }

private:
    KitSection *m_section;
};

} // namespace

KitSection::KitSection(TF_DataModule &dm, QWidget *parent) : QGroupBox(QStringLiteral("配料信息"), parent), m_dm(dm)
{
    setObjectName(QStringLiteral("grpKit"));
    Q_Plxx.setObjectName(QStringLiteral("Q_Plxx"));
    Q_Goods1.setObjectName(QStringLiteral("Q_Goods1"));

    // The three builders create the widgets that the layout and connectSignals use below, so they
    // have to run first.
    buildGrid();
    QHBoxLayout *bar = buildToolbar();
    buildGoodsPanel();

    auto *body = new QHBoxLayout;
    body->addWidget(grid, 1);
    body->addWidget(pnlGoods);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addLayout(body, 1);

    connectSignals();
}

void KitSection::buildGrid()
{
    grid = named(new ListGrid, "gridKit");
    grid->setModel(&Q_Plxx);
    grid->setKeyField(QStringLiteral("id"));
    const struct {
        const char *field, *caption;
        int width;
    } columns[] = {{"pl_gsn", "配料编号", 90}, {"g_name", "配料名称", 130}, {"dw_name", "单位", 45},
                   {"gg_name", "规格型号", 90}, {"pl_sl", "数量", 70}};
    // Gathers the field names in table order, so the visible columns follow the order of the array
    // above.
    QStringList fields;
    for (const auto &c : columns) {
        fields << QString::fromLatin1(c.field);
        grid->setColumn(fields.last(), QString::fromUtf8(c.caption), c.width);
    }
    grid->setVisibleColumns(fields);
    grid->setFooterText(QStringLiteral("pl_gsn"), QStringLiteral("记录数："));
    grid->setFooterCount(QStringLiteral("g_name"));
    grid->setFooterRed(QStringLiteral("pl_sl"));
    grid->setMinimumSize(450, kBodyHeight); // every column shown, also while the goods panel is open
    // Four lines and the footer: the goods dialog with this section keeps its
    // buttons on a 1366×768 screen; more lines scroll.
    grid->setMaximumHeight(kBodyHeight);
}

QHBoxLayout *KitSection::buildToolbar()
{
    btnAdd = button(QStringLiteral("添加"), "btnKitAdd");
    btnModi = button(QStringLiteral("修改"), "btnKitModi");
    btnDel = button(QStringLiteral("删除"), "btnKitDel");
    btnCopy = button(QStringLiteral("从现有成品复制"), "btnKitCopy");
    btnImport = button(QStringLiteral("导入"), "btnKitImport");
    edtSearch = named(new QLineEdit, "edtKitSearch");
    edtSearch->setMaxLength(32);
    edtSearch->installEventFilter(new KeyUpFilter(this));
    btnSearch = button(QStringLiteral("…"), "btnKitSearch");
    btnSearch->setFixedWidth(28);

    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {btnAdd, btnModi, btnDel, btnCopy, btnImport})
        bar->addWidget(b);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("商品编号：")));
    bar->addWidget(edtSearch, 1);
    bar->addWidget(btnSearch);
    return bar;
}

void KitSection::buildGoodsPanel()
{
    pnlGoods = named(new QFrame, "pnlKitGoods");
    pnlGoods->setFrameShape(QFrame::StyledPanel);
    gridGoods = named(new ListGrid, "gridKitGoods");
    gridGoods->setModel(&Q_Goods1);
    gridGoods->setKeyField(QStringLiteral("g_sn"));
    gridGoods->setColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    gridGoods->setColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 130);
    gridGoods->setColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 45);
    gridGoods->setColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    gridGoods->setVisibleColumns(
        {QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("dw_name"), QStringLiteral("gg_name")});
    btnGoodsOK = button(QStringLiteral("确定(F5)"), "btnKitGoodsOK");
    btnGoodsExit = button(QStringLiteral("退出(Esc)"), "btnKitGoodsExit");
    auto *pl = new QVBoxLayout(pnlGoods);
    pl->setContentsMargins(4, 4, 4, 4);
    pl->addWidget(gridGoods, 1);
    auto *pb = new QHBoxLayout;
    pb->addStretch(1);
    pb->addWidget(btnGoodsOK);
    pb->addWidget(btnGoodsExit);
    pl->addLayout(pb);
    pnlGoods->setMinimumWidth(360);
    // No taller than the list beside it: opening it does not grow the goods dialog.
    pnlGoods->setMaximumHeight(kBodyHeight);
    pnlGoods->hide();
}

void KitSection::connectSignals()
{
    connectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    // The search button opens the same panel as the add button; filtering happens on key release,
    // not on this click.
    connectGuarded(btnSearch, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connectGuarded(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
    connectGuarded(btnModi, &QPushButton::clicked, this, [this] { btnModiClick(); });
    // A double click on a component changes it, just as a double click in the goods panel confirms
    // the choice.
    connectGuarded(grid, &ListGrid::rowDoubleClicked, this, [this] { btnModiClick(); });
    connectGuarded(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connectGuarded(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connectGuarded(btnGoodsOK, &QPushButton::clicked, this, [this] { btnGoodsOKClick(); });
    connectGuarded(gridGoods, &ListGrid::rowDoubleClicked, this, [this] { btnGoodsOKClick(); });
    connectGuarded(btnGoodsExit, &QPushButton::clicked, this, [this] { btnGoodsExitClick(); });
}

// Only stores the key; the grid keeps showing the previous owner's rows until reload is called.
void KitSection::setOwner(const QString &owner)
{
    m_owner = owner;
}

// Formats the cells and the footer sum together, so a quantity and its total are shown in matching
// form.
void KitSection::applyFormats()
{
    setColumnSlFormat(grid, QStringLiteral("pl_sl"));
    setColumnSlSumFormat(grid, QStringLiteral("pl_sl"));
}

// Reads the rows from the database again instead of patching the grid, so changes made by the
// dialog, a copy or the import window all appear the same way.
void KitSection::reload()
{
    applyFormats();
    const BoundSql q = kitListQuery(m_owner);
    m_dm.openQuery(Q_Plxx, q.sql, q.params);
}

// Clearing the text does not run the search, since that hangs on key releases. A filter left in
// the goods grid is removed the next time showPanel runs.
void KitSection::resetPanel()
{
    m_mode = KitPanelMode::Pick;
    pnlGoods->hide();
    edtSearch->clear();
}

// Counts the rows loaded by the last reload, not those in the database at this moment.
int KitSection::lineCount() const
{
    return Q_Plxx.rowCount();
}

// The mode is stored because btnGoodsOKClick needs it later to tell a pick from a copy. The query
// runs on each opening, so the panel shows current goods, and the old filter is dropped so that
// none of them stay hidden.
void KitSection::showPanel(KitPanelMode mode)
{
    m_mode = mode;
    m_dm.openQuery(Q_Goods1, kitPanelSql(mode));
    gridGoods->clearFilter();
    pnlGoods->show();
}

void KitSection::btnAddClick()
{
    showPanel(KitPanelMode::Pick);
}

void KitSection::btnCopyClick()
{
    showPanel(KitPanelMode::Copy);
}

// Typing opens the panel without a button click and leaves the mode as it is. The goods are
// queried only if the model is not open yet; after that each key just filters the rows already
// loaded.
void KitSection::edtSearchKeyUp()
{
    if (!Q_Goods1.isOpen())
        m_dm.openQuery(Q_Goods1, kitPanelSql(m_mode));
    pnlGoods->show();
    // Names and initials are matched as stored (sanitized), codes as typed.
    QVector<ListGrid::FilterTerm> terms;
    // The panel searches without the model text: terms on gg_name are left out.
    for (const auto &[field, text] : goodsKeyTerms(edtSearch->text()))
        if (field != QLatin1String("gg_name"))
            terms.push_back({field, text});
    gridGoods->setFilterTerms(terms);
}

void KitSection::btnGoodsOKClick()
{
    // With an empty list or no current row there is nothing to confirm, and the panel stays open.
    if (gridGoods->rowCount() == 0 || gridGoods->currentRow() < 0)
        return;
    const QString sn = gridGoods->currentValue(QStringLiteral("g_sn")).toString();
    pnlGoods->hide();
    if (m_mode == KitPanelMode::Copy) {
        // Set back before the copy, so the mode is Pick again even if copyKit throws.
        m_mode = KitPanelMode::Pick;
        const KitCopyResult r = copyKit(m_dm.ADOConn(), sn, m_owner, loginState().czyName);
        reload();
        // Components the owner already had are not named in this message, only those that would
        // have closed a cycle.
        if (!r.refused.isEmpty())
            msg::info(this, QStringLiteral("以下配料中包含当前商品，没有复制：%1").arg(r.refused.join(QStringLiteral("，"))));
        return;
    }
    // The line id is 0 because no row exists yet; in add mode the dialog does not read it.
    TF_Spxxgl_Sele::open(this, {QStringLiteral("add"), sn, m_owner, 0});
    reload();
}

// Leaves copy mode as well, so a later search by typing offers all selectable goods and not just
// kits.
void KitSection::btnGoodsExitClick()
{
    m_mode = KitPanelMode::Pick;
    pnlGoods->hide();
}

void KitSection::btnModiClick()
{
    if (grid->rowCount() == 0 || grid->currentRow() < 0)
        return;
    // The row id picks the line to update; the component code passed along serves to show the
    // goods in the dialog.
    const qint64 id = grid->currentValue(QStringLiteral("id")).toLongLong();
    TF_Spxxgl_Sele::open(this, {QStringLiteral("modi"), grid->currentValue(QStringLiteral("pl_gsn")).toString(),
                                m_owner, id});
    reload();
}

void KitSection::btnDelClick()
{
    if (grid->rowCount() == 0 || grid->currentRow() < 0)
        return;
    if (msg::ask(this, QStringLiteral("您确定要删除当前选中的配料吗！")) == MsgBox::No)
        return;
    deleteKitLine(m_dm.ADOConn(), grid->currentValue(QStringLiteral("id")).toLongLong());
    reload();
}

void KitSection::btnImportClick()
{
    // The import window takes the owner of the kit rows it writes.
    openProgramWindow(this, QStringLiteral("TF_Spxxgl_PlImport"), m_owner);
    reload();
}

// ---------------------------------------------------------------------------
// Component dialog

void TF_Spxxgl_Sele::open(QWidget *from, const KitComponentArgs &args)
{
    // The arguments travel as a QVariant beside the class name, and the dialog unpacks them when
    // it is activated.
    openProgramWindow(from, kSeleClass, QVariant::fromValue(args));
}

TF_Spxxgl_Sele::TF_Spxxgl_Sele(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Spxxgl_Sele"));
    setWindowTitle(QStringLiteral("添加配料"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(14, 12, 14, 12);
    lay->setSpacing(10);
    info = new GoodsInfoGroup;
    lay->addWidget(info);
    auto *note = new QLabel(QStringLiteral("注：配料选择后，生产或销售产品时配料数量将从库存中减去"));
    note->setStyleSheet(QStringLiteral("color: #c0392b;"));
    lay->addWidget(note);
    auto *qty = new QHBoxLayout;
    pl_sl = named(new AmountEdit(AmountEdit::Kind::Quantity), "pl_sl");
    qty->addWidget(new QLabel(QStringLiteral("配料数量：")));
    qty->addWidget(pl_sl, 1);
    lay->addLayout(qty);
    btnOK = named(new QPushButton(QStringLiteral("确定(F5)")), "btnOK");
    btnExit = named(new QPushButton(QStringLiteral("退出(Esc)")), "btnExit");
    lay->addLayout(dialogButtonRow({btnOK, btnExit}));

    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    // F5 runs the same method as the button, so both ways pass the same checks.
    onKey(this, QKeySequence(Qt::Key_F5), [this] { btnOKClick(); });
}

// Arguments are read on activation, not in the constructor, which does not receive them. Caption,
// goods and quantity are all set from them, so nothing from an earlier showing remains. Example:
// an add starts at 1, while a change of a row stored as 2.5 starts at 2.5.
void TF_Spxxgl_Sele::FormActivate()
{
    m_args = programWindowArgument(kSeleClass).value<KitComponentArgs>();
    info->showGoods(m_dm.ADOConn(), m_args.curGoodsSn);
    setEditSlFormat(pl_sl);
    const bool adding = m_args.openMode == QLatin1String("add");
    setWindowTitle(adding ? QStringLiteral("添加配料") : QStringLiteral("修改配料"));
    // The stored quantity exactly, fractions included.
    pl_sl->setValue(adding ? Decimal(1) : kitLineQuantity(m_dm.ADOConn(), m_args.lineId));
    pl_sl->setFocus();
}

void TF_Spxxgl_Sele::btnOKClick()
{
    // Typed text that is not accepted as a number ends the save here, with the dialog still open.
    if (!acceptTypedDecimals(this, {{pl_sl, QStringLiteral("配料数量")}}))
        return;
    Database &db = m_dm.ADOConn();
    const Decimal qty = pl_sl->value();
    if (m_args.openMode == QLatin1String("add")) {
        // Asked before the add so that a refusal becomes a message and the user can correct the
        // quantity; addKitComponent would throw for the same cause.
        const QString refusal =
            kitComponentRefusal(db, m_args.formPara1, m_args.curGoodsSn, qty);
        if (!refusal.isEmpty()) {
            msg::info(this, refusal);
            pl_sl->setFocus();
            return;
        }
        addKitComponent(db, m_args.formPara1, m_args.curGoodsSn, qty, loginState().czyName);
    } else {
        // The one check a change needs, as owner and component stay the same. setKitLineQuantity
        // throws on the same limit; testing it here keeps the focus on the field.
        if (qty <= Decimal()) {
            msg::info(this, QStringLiteral("配料数量必须大于0，重新输入！"));
            pl_sl->setFocus();
            return;
        }
        setKitLineQuantity(db, m_args.lineId, qty);
    }
    // Reached only after the write succeeded; an exception from the database skips it, so the
    // dialog is not accepted.
    accept();
}

} // namespace jxc
