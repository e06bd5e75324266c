/*
 * Shows and edits the prices quoted to one customer. The window takes the customer's code and name
 * from its opening argument and fills two datasets, the quotes and the goods to choose from.
 * Adding goes through the goods panel to the price dialog, modifying goes there directly; both
 * pass through showSele(), which fills the dialog's public fields, runs it and reads the quotes
 * again once it was accepted. The functions that store a quote answer with a refusal text, and a
 * non-empty one keeps the dialog open.
 */
#include "masterdata/khbj.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/editRules.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/msgBox.h"
#include "core/widgets/windowRegistry.h"
#include "masterdata/goodsInfoGroup.h"
#include "masterdata/khbjLogic.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

namespace {

const QString kKhbjClass = QStringLiteral("TF_Khbj");


} // namespace

void openCustomerPrices(QWidget *from, const QString &khSn, const QString &khName)
{
    // FormActivate() relies on this order, code then name, and on there being exactly two entries.
    openProgramWindow(from, kKhbjClass, QStringList{khSn, khName});
}

// ---------------------------------------------------------------------------
// Price dialog

TF_Khbj_Sele::TF_Khbj_Sele(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Khbj_Sele"));
    setWindowTitle(QStringLiteral("客户报价设置"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 10, 12, 12);
    lay->setSpacing(10);

    // The group creates these fields and owns them; the dialog's pointers are mere aliases, valid
    // as long as the group lives. The layout hands the group itself to the dialog.
    auto *group = new GoodsInfoGroup;
    g_sn = group->g_sn;
    g_name = group->g_name;
    dw_name = group->dw_name;
    gg_name = group->gg_name;
    g_sccs = group->g_sccs;
    color_name = group->color_name;
    g_kc = group->g_kc;
    g_bz = group->g_bz;
    m_goods = group;
    lay->addWidget(group);

    auto *input = new QGridLayout;
    input->setHorizontalSpacing(8);
    edtPrice = named(new AmountEdit, "edtPrice");
    edtNote = named(new QLineEdit, "edtNote");
    edtNote->setMaxLength(kKhbjNoteLength);
    input->addWidget(new QLabel(QStringLiteral("商品价格：")), 0, 0, Qt::AlignRight);
    input->addWidget(edtPrice, 0, 1);
    input->addWidget(new QLabel(QStringLiteral("备注：")), 1, 0, Qt::AlignRight);
    input->addWidget(edtNote, 1, 1);
    input->setColumnStretch(1, 1);
    lay->addLayout(input);

    btnOK = named(new QPushButton(QStringLiteral("确定(F5)")), "btnOK");
    btnCancel = named(new QPushButton(QStringLiteral("退出(Esc)")), "btnCancel");
    lay->addLayout(dialogButtonRow({btnOK, btnCancel}));
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connectGuarded(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    onKey(this, QKeySequence(Qt::Key_F5), [this] { btnOKClick(); });
}

// Needs openMode, curGoodsSn and curId set beforehand, as showSele() does.
void TF_Khbj_Sele::FormActivate()
{
    const ResultSet g = m_goods->showGoods(m_dm.ADOConn(), curGoodsSn);
    setEditJeFormat(edtPrice);
    // The goods' g_jj is the proposed price. It stands when adding, and a stored quote replaces it
    // when modifying: with g_jj 12.50 and a quote of 15.00 the field shows 12.50 in "add" mode and
    // 15.00 otherwise.
    edtPrice->setValue(Decimal::fromVariant(g.rowCount() > 0 ? g.value(0, QStringLiteral("g_jj")) : QVariant()));
    setWindowTitle(QStringLiteral("修改报价"));
    if (openMode == QLatin1String("add")) {
        setWindowTitle(QStringLiteral("添加报价"));
        edtNote->clear();
    } else {
        const ResultSet row =
            m_dm.openSelect(QStringLiteral("SELECT kb_dj, kb_note FROM jxc_khbj WHERE id = ?"), {curId});
        if (row.rowCount() > 0) {
            edtPrice->setValue(Decimal::fromVariant(row.value(0, QStringLiteral("kb_dj"))));
            edtNote->setText(row.text(0, QStringLiteral("kb_note")));
        }
    }
    // With the whole price selected, the first typed digit replaces the proposal.
    edtPrice->setFocus();
    edtPrice->selectAll();
}

void TF_Khbj_Sele::btnOKClick()
{
    // Has to come before the price is read: when the typed text is not accepted, nothing is
    // written and the dialog stays open.
    if (!acceptTypedDecimals(this, {{edtPrice, QStringLiteral("商品价格")}}))
        return;
    const Decimal price = edtPrice->value();
    Database &db = m_dm.ADOConn();
    // Adding needs the customer, the goods and the user's name; modifying finds its row by curId
    // alone and passes on just price and note. Any mode other than "add" modifies.
    const QString refusal =
        openMode == QLatin1String("add")
            ? addKhbj(db, curKhSn, curGoodsSn, price, edtNote->text(), loginState().czyName)
            : modifyKhbj(db, curId, price, edtNote->text());
    // An empty text means stored. On a refusal the input stays for correction, and the focus moves
    // to the price only if the price was the cause, which is told by comparing with the constant
    // itself.
    if (!refusal.isEmpty()) {
        msg::info(this, refusal);
        if (refusal == kKhbjPriceNotPositive)
            edtPrice->setFocus();
        return;
    }
    accept();
}

// Nothing has been written at this point, so showSele() sees no Accepted and leaves the list as it
// is.
void TF_Khbj_Sele::btnCancelClick()
{
    reject();
}

// ---------------------------------------------------------------------------
// Price list window

TF_Khbj::TF_Khbj(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Khbj"));
    setWindowTitle(QStringLiteral("客户报价--"));
    resize(860, 540);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 10, 12, 12);
    lay->setSpacing(8);

    lay->addLayout(buildToolbar());
    buildGrid();
    lay->addWidget(grid, 1);
    lay->addWidget(buildGoodsPanel(), 1);

    // Comes last because it uses the buttons and grids that the three builders above create.
    connectSignals();
}

QHBoxLayout *TF_Khbj::buildToolbar()
{
    auto *bar = new QHBoxLayout;
    btnAdd = button(QStringLiteral("增加"), "btnAdd", 64);
    btnModi = button(QStringLiteral("修改"), "btnModi", 64);
    btnDel = button(QStringLiteral("删除"), "btnDel", 64);
    btnExport = button(QStringLiteral("导出"), "btnExport", 64);
    btnExit = button(QStringLiteral("退出"), "btnExit", 64);
    for (QPushButton *b : {btnAdd, btnModi, btnDel, btnExport, btnExit})
        bar->addWidget(b);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("报价商品：")));
    edtGoods = named(new QLineEdit, "edtGoods");
    // Read-only because it just mirrors the goods name of the current quote; the user picks a
    // goods through btnGoods.
    edtGoods->setReadOnly(true);
    edtGoods->setMinimumWidth(180);
    btnGoods = button(QStringLiteral("…"), "btnGoods");
    btnGoods->setFixedWidth(28);
    bar->addWidget(edtGoods);
    bar->addWidget(btnGoods);
    bar->addStretch(1);
    return bar;
}

void TF_Khbj::buildGrid()
{
    grid = named(new ListGrid, "grid");
    // The grid shows the member dataset itself, so reopening m_khbj is enough to renew the rows.
    grid->setModel(&m_khbj);
    // `id` is not among the visible columns, but the query must deliver it: modifying and deleting
    // take the quote's id from the current row.
    grid->setKeyField(QStringLiteral("id"));
    grid->setVisibleColumns({QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("dw_name"),
                             QStringLiteral("gg_name"), QStringLiteral("kb_dj"), QStringLiteral("kb_note"),
                             QStringLiteral("kb_date")});
    grid->setColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100);
    grid->setColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    grid->setColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    grid->setColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 100);
    grid->setColumn(QStringLiteral("kb_dj"), QStringLiteral("报价"), 90);
    grid->setColumn(QStringLiteral("kb_note"), QStringLiteral("备注"), 150);
    grid->setColumn(QStringLiteral("kb_date"), QStringLiteral("报价日期"), 90);
    grid->setFooterCount(QStringLiteral("g_sn"), QStringLiteral("记录数："));
    grid->view()->horizontalHeader()->setStretchLastSection(true);
}

QFrame *TF_Khbj::buildGoodsPanel()
{
    pnlGoods = named(new QFrame, "pnlGoods");
    pnlGoods->setFrameShape(QFrame::StyledPanel);
    auto *pl = new QVBoxLayout(pnlGoods);
    pl->setContentsMargins(6, 6, 6, 6);
    gridGoods = named(new ListGrid, "gridGoods");
    gridGoods->setModel(&m_goods);
    // The goods code identifies a row here, and btnGoodsOKClick() passes it on to the price
    // dialog.
    gridGoods->setKeyField(QStringLiteral("g_sn"));
    gridGoods->setVisibleColumns({QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("dw_name"),
                                  QStringLiteral("gg_name"), QStringLiteral("g_jj"), QStringLiteral("g_pjjj"),
                                  QStringLiteral("g_sj")});
    gridGoods->setColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100);
    gridGoods->setColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    gridGoods->setColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    gridGoods->setColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 100);
    gridGoods->setColumn(QStringLiteral("g_jj"), QStringLiteral("商品进价"), 90);
    gridGoods->setColumn(QStringLiteral("g_pjjj"), QStringLiteral("平均进价"), 90);
    gridGoods->setColumn(QStringLiteral("g_sj"), QStringLiteral("商品售价"), 90);
    gridGoods->view()->horizontalHeader()->setStretchLastSection(true);
    pl->addWidget(gridGoods, 1);
    btnGoodsOK = button(QStringLiteral("确定(F5)"), "btnGoodsOK", 64);
    btnGoodsExit = button(QStringLiteral("退出(Esc)"), "btnGoodsExit", 64);
    auto *pb = new QHBoxLayout;
    pb->addStretch(1);
    pb->addWidget(btnGoodsOK);
    pb->addWidget(btnGoodsExit);
    pl->addLayout(pb);
    pnlGoods->setMinimumHeight(220);
    // Hidden until adding starts. Its visibility doubles as the window's state: F5 and Escape act
    // on the panel only while it is shown.
    pnlGoods->hide();
    return pnlGoods;
}

void TF_Khbj::connectSignals()
{
    connectGuarded(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    // The button beside the goods field starts an addition too; it does not change the goods of
    // the current quote.
    connectGuarded(btnGoods, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connectGuarded(btnModi, &QPushButton::clicked, this, [this] { btnModiClick(); });
    connectGuarded(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connectGuarded(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
    connectGuarded(btnGoodsOK, &QPushButton::clicked, this, [this] { btnGoodsOKClick(); });
    connectGuarded(btnGoodsExit, &QPushButton::clicked, this, [this] { btnGoodsExitClick(); });
    // The row number is ignored, since the handlers work on the grid's current row.
    connectGuarded(grid, &ListGrid::rowDoubleClicked, this, [this](int) { btnModiClick(); });
    connectGuarded(gridGoods, &ListGrid::rowDoubleClicked, this, [this](int) { btnGoodsOKClick(); });
    connectGuarded(grid, &ListGrid::currentRowChanged, this, [this](int) {
        edtGoods->setText(grid->currentValue(QStringLiteral("g_name")).toString());
    });
    // The shortcut belongs to the whole window. Without the test F5 would open the price dialog
    // for whichever row is current in the hidden goods grid.
    onKey(this, QKeySequence(Qt::Key_F5), [this] {
        if (pnlGoods->isVisible())
            btnGoodsOKClick();
    });
}

// The customer must be known before the quotes are opened, as curKhSn is the parameter of their
// query.
void TF_Khbj::FormActivate()
{
    const QStringList customer = programWindowArgument(kKhbjClass).toStringList();
    // An argument of another shape, or one with an empty code, leaves curKhSn and the title
    // unchanged, so the lists are opened for the customer already set.
    if (customer.size() == 2 && !customer.first().isEmpty()) {
        curKhSn = customer.first();
        setWindowTitle(QStringLiteral("客户报价--") + customer.last());
    }
    pnlGoods->hide();
    m_dm.openQuery(m_khbj, khbjListSql(), {curKhSn});
    m_dm.openQuery(m_goods, khbjGoodsSql());
    setColumnJeFormat(grid, QStringLiteral("kb_dj"));
    for (const char *f : {"g_jj", "g_pjjj", "g_sj"})
        setColumnJeFormat(gridGoods, QLatin1String(f));
    // Set here as well, so that the field is right even if opening the list reports no change of
    // row.
    edtGoods->setText(grid->currentValue(QStringLiteral("g_name")).toString());
}

void TF_Khbj::showSele(const QString &mode, const QString &goodsSn, qint64 id)
{
    // Created on first use and then kept; as a child of this window it is destroyed with it. Reuse
    // is why its fields have to be set afresh for every call.
    if (!m_sele)
        m_sele = new TF_Khbj_Sele(m_dm, this);
    // Clears the fields on every way out, an exception included, so that no later use meets an old
    // mode, goods or id. curKhSn is not cleared, but each call sets it again.
    struct Clear {
        TF_Khbj_Sele *d;
        ~Clear()
        {
            d->openMode.clear();
            d->curGoodsSn.clear();
            d->curId = 0;
        }
    } clear{m_sele};
    m_sele->openMode = mode;
    m_sele->curGoodsSn = goodsSn;
    m_sele->curKhSn = curKhSn;
    m_sele->curId = id;
    // The dialog writes to the database and not to m_khbj, so the new values show only after a
    // reopen; a cancelled dialog spares the query.
    if (m_sele->exec() == QDialog::Accepted)
        m_khbj.reopen();
}

// Only the first half of adding: the price dialog follows from btnGoodsOKClick() once a goods is
// chosen.
void TF_Khbj::btnAddClick()
{
    pnlGoods->show();
    gridGoods->view()->setFocus();
}

void TF_Khbj::btnGoodsOKClick()
{
    if (gridGoods->currentRow() < 0)
        return;
    const QString goodsSn = gridGoods->currentValue(QStringLiteral("g_sn")).toString();
    // The panel goes before the modal dialog opens and stays hidden if that is cancelled, so the
    // next attempt begins with btnAdd again. The id is 0 because a new quote has no row yet.
    pnlGoods->hide();
    showSele(QStringLiteral("add"), goodsSn, 0);
}

void TF_Khbj::btnGoodsExitClick()
{
    pnlGoods->hide();
}

void TF_Khbj::btnModiClick()
{
    if (grid->currentRow() < 0)
        return;
    // Goods code and id are copied out of the row first, since an accepted dialog reopens the list
    // and the current row may then be another.
    const QString goodsSn = grid->currentValue(QStringLiteral("g_sn")).toString();
    const qint64 id = grid->currentValue(QStringLiteral("id")).toLongLong();
    // An addition begun earlier is abandoned, so its panel does not linger behind the dialog.
    pnlGoods->hide();
    showSele(QStringLiteral("modi"), goodsSn, id);
}

void TF_Khbj::btnDelClick()
{
    if (grid->currentRow() < 0)
        return;
    if (msg::ask(this, kKhbjDeleteAsk) == MsgBox::No)
        return;
    // Deletes by the row's id, then reads the list again, because the deletion bypasses the
    // dataset.
    deleteKhbj(m_dm.ADOConn(), grid->currentValue(QStringLiteral("id")).toLongLong());
    m_khbj.reopen();
}

void TF_Khbj::btnExportClick()
{
    if (m_khbj.rowCount() == 0)
        return;
    grid->exportWithDialog();
}

void TF_Khbj::btnExitClick()
{
    close();
}

// Returning without the base class makes Escape close just the panel and leaves the window open.
// Other keys, and Escape while the panel is hidden, go on to TF_Form.
void TF_Khbj::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && pnlGoods->isVisible()) {
        pnlGoods->hide();
        return;
    }
    TF_Form::keyPressEvent(event);
}

} // namespace jxc
