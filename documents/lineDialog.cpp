/*
 * Runs the dialog in which one goods line is entered or changed, and writes the result to a
 * document, a pending document or the picker's scratch list. edit() stores which line is meant and
 * runs the dialog; FormActivate then fills the fields from that state. While the operator types,
 * price and quantity drive the amount, and a typed amount drives the price. btnOKClick checks the
 * figures, gathers them through values() and writes them according to m_mode. m_cost holds an
 * unrounded price behind the one displayed, so code that needs the price must call price() instead
 * of reading the field.
 */
#include "documents/lineDialog.h"

#include "core/Comm.h"
#include "core/amounts.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/editRules.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/msgBox.h"
#include "documents/docQueries.h"
#include "documents/docWidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

using namespace docui;

LineDialog::LineDialog(const DocWindowConfig &config, TF_DataModule &dm, QWidget *parent)
    : TF_Form(parent), m_config(config), m_info(docKind(config.kind)), m_dm(dm)
{
    // Replaces the class prefix, so a lineDialogClass of TF_Line would give the object name
    // F_Line.
    setObjectName(QString(m_info.lineDialogClass).replace(QLatin1String("TF_"), QLatin1String("F_")));
    setWindowTitle(config.lineCaption);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 10, 12, 12);
    lay->setSpacing(10);

    lay->addWidget(buildGoodsGroup());
    lay->addLayout(buildInputGrid());
    // Kinds without an amount show neither it nor the last price.
    lblAmount->setVisible(config.lineHasAmount);
    tzje->setVisible(config.lineHasAmount);
    lblLastPrice->setVisible(config.lineHasAmount && config.lineShowsLastPrice);
    buildHistory(lay);

    btnOK = button(QStringLiteral("确定(F5)"), "btnOK", 96);
    btnCancel = button(QStringLiteral("退出(Esc)"), "btnCancel", 96);
    lay->addLayout(dialogButtonRow({btnOK, btnCancel}));
    resize(620, 520);

    // The widgets must all exist by now. The initial state comes after the connections, so its
    // quantity text already passes through the amount calculation, and after resize(), whose
    // height it may reduce.
    connectSignals();
    loadInitialState(lay);
}

QGroupBox *LineDialog::buildGoodsGroup()
{
    auto *goods = named(new QGroupBox(QStringLiteral("商品信息")), "grpGoods");
    auto *gg = new QGridLayout(goods);
    gg->setHorizontalSpacing(8);
    gg->setVerticalSpacing(6);
    // These object names double as keys: FormActivate looks up each label's text in the goods
    // record under its objectName, so renaming one empties the label.
    g_sn = valueLabel("g_sn", 150);
    g_name = valueLabel("g_name", 150);
    gg_name = valueLabel("gg_name", 150);
    dw_name = valueLabel("dw_name", 150);
    color_name = valueLabel("color_name", 150);
    g_sccs = valueLabel("g_sccs", 150);
    g_kc = valueLabel("g_kc", 150);
    g_bz = valueLabel("g_bz", 150);
    const std::pair<const char *, QLabel *> fields[] = {
        {"商品编号：", g_sn},  {"商品名称：", g_name},   {"规格型号：", gg_name}, {"单        位：", dw_name},
        {"颜        色：", color_name}, {"生产厂商：", g_sccs}, {"当前库存：", g_kc}, {"备        注：", g_bz},
    };
    int i = 0;
    for (const auto &[text, label] : fields) {
        // Two fields share a row, each taking a caption and a value column. Field 3, for example,
        // goes to row 1 with its caption in column 2 and its value in column 3.
        gg->addWidget(caption(QString::fromUtf8(text)), i / 2, (i % 2) * 2);
        gg->addWidget(label, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    gg->setColumnStretch(1, 1);
    gg->setColumnStretch(3, 1);
    return goods;
}

QGridLayout *LineDialog::buildInputGrid()
{
    auto *input = new QGridLayout;
    input->setHorizontalSpacing(8);
    input->setVerticalSpacing(8);
    lblPrice = caption(m_config.linePriceCaption);
    tgpjjj = named(new QLineEdit, "tgpjjj");
    numberField(tgpjjj, true);
    lblLastPrice = named(new QLabel, "lblLastPrice");
    lblLastPrice->setStyleSheet(QStringLiteral("color: #1f4e99;"));
    tsl = named(new QLineEdit, "tsl");
    numberField(tsl, false);
    lblAmount = caption(QStringLiteral("总金额："));
    tzje = named(new QLineEdit, "tzje");
    numberField(tzje, true);
    lblNote = caption(QStringLiteral("备注："));
    tnote = named(new QLineEdit, "tnote");
    tnote->setMaxLength(60);
    refuseSpecialChars(tnote);
    input->addWidget(lblPrice, 0, 0);
    input->addWidget(tgpjjj, 0, 1);
    input->addWidget(lblLastPrice, 0, 2, 1, 2);
    // The caption text is also used, without its colon, as the field's name in
    // typedFiguresAccepted.
    lblQuantity = caption(m_config.lineCountsStock ? QStringLiteral("盘点数量：") : QStringLiteral("数量："));
    input->addWidget(lblQuantity, 1, 0);
    input->addWidget(tsl, 1, 1);
    input->addWidget(lblAmount, 1, 2);
    input->addWidget(tzje, 1, 3);
    input->addWidget(lblNote, 2, 0);
    input->addWidget(tnote, 2, 1, 1, 3);
    input->setColumnStretch(1, 1);
    input->setColumnStretch(3, 1);
    return input;
}

void LineDialog::buildHistory(QVBoxLayout *lay)
{
    lblHistory = named(new QLabel(m_config.historyCaption), "lblHistory");
    lay->addWidget(lblHistory);
    gridLast = named(new ListGrid, "gridLast");
    // The grid only borrows m_last. FormActivate opens the model for the current goods and
    // hideEvent closes it.
    gridLast->setModel(&m_last);
    gridLast->setMinimumHeight(150);
    gridLast->view()->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(gridLast, 1);
}

void LineDialog::connectSignals()
{
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connectGuarded(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    onKey(this, QKeySequence(Qt::Key_F5), [this] { btnOKClick(); });
    // textEdited fires for typing but not for setText, so showing a rounded cost keeps m_cost
    // while a price typed by the operator drops it.
    connectGuarded(tgpjjj, &QLineEdit::textEdited, this, [this] { m_cost.reset(); });
    connectGuarded(tgpjjj, &QLineEdit::textChanged, this, [this] { tgpjjjPropertiesChange(); });
    connectGuarded(tsl, &QLineEdit::textChanged, this, [this] { tslPropertiesChange(); });
    // Listens to typing only. With textChanged, the rounded amount written by setAmountFromPrice
    // would come back and alter the price: 3.333 times 1 shows 3.33, which would then become the
    // price.
    connectGuarded(tzje, &QLineEdit::textEdited, this, [this] { tzjePropertiesChange(); });
}

void LineDialog::loadInitialState(QVBoxLayout *lay)
{
    // FormActivate overwrites this for a stock count and for a line being changed; any other new
    // line opens with what the field holds.
    tsl->setText(QStringLiteral("1"));
    tgpjjj->setReadOnly(m_config.linePriceReadOnly);
    if (!m_config.lineShowsLastPurchases) {
        lblHistory->hide();
        gridLast->hide();
        lay->addStretch(1);
        // Without the history less height is needed, and the stretch added above takes up any
        // space left over.
        resize(620, 300);
    }
}

bool LineDialog::edit(LineMode openMode, const QString &curGoodsSn, const QString &number, qint64 lineId,
                      const LineValues &current, const QString &partySn)
{
    // FormActivate and btnOKClick read these members, so they have to be set before exec(). The
    // values in current matter only in the modes for which changing() is true.
    m_partySn = partySn;
    m_mode = openMode;
    m_goodsSn = curGoodsSn;
    m_number = number;
    m_lineId = lineId;
    m_current = current;
    // True means that btnOKClick has already written the line; the caller has nothing left to
    // store.
    return exec() == QDialog::Accepted;
}

Decimal LineDialog::proposedPrice(const QString &goodsSn)
{
    // Kinds that book at cost propose the average cost of the goods; the others get a purchase
    // price chosen by the setting cs_cgdj.
    if (m_config.linePriceIsCost)
        return Decimal::fromVariant(m_dm.ADOConn().scalar(QStringLiteral("SELECT g_pjjj FROM jxc_goods WHERE g_sn = ?"),
                                                          {goodsSn}));
    return proposedPurchasePrice(m_dm.ADOConn(), goodsSn, loginState().para(QStringLiteral("cs_cgdj")));
}

bool LineDialog::changing() const
{
    // True for the modes that open an existing line, whose stored figures replace the proposed
    // ones. EntryNew and ScratchAdd start from the proposal.
    return m_mode == LineMode::Entry || m_mode == LineMode::ScratchModify || m_mode == LineMode::PendingModify;
}

SqlQuery LineDialog::historyQuery(const QString &goodsSn) const
{
    return lastPurchasesQuery(goodsSn);
}

QList<DocColumn> LineDialog::historyColumns() const
{
    // The field names must match the columns that historyQuery returns, so the two methods have to
    // change together.
    return {{QStringLiteral("j_jhrq"), QStringLiteral("供货日期"), 90, ColumnValue::Text},
            {QStringLiteral("gl_djh"), QStringLiteral("单据号"), 130, ColumnValue::Text},
            {QStringLiteral("jh_dj"), QStringLiteral("采购单价"), 90, ColumnValue::Price},
            {QStringLiteral("jh_sl"), QStringLiteral("数量"), 80, ColumnValue::Quantity},
            {QStringLiteral("jh_zje"), QStringLiteral("总金额"), 100, ColumnValue::Price}};
}

void LineDialog::setDecimalText(QLineEdit *edit, Decimal value)
{
    setFigureText(edit, value.toString());
}

// Members that book at cost show the cost as their lists do, with the amount
// decimals, and keep the cost itself for the line until the operator types a price.
void LineDialog::setPriceText(Decimal price)
{
    const int decimals = loginState().jeDecimals;
    m_cost.reset();
    // With two amount decimals a cost of 3.456 shows as 3.46 while m_cost keeps 3.456, so 100
    // pieces at a rate of 1 come to 345.60 and not 346. A cost that rounding leaves unchanged
    // needs no m_cost. The range test keeps round() within the scale of Decimal.
    if (m_config.linePriceIsCost && decimals >= 0 && decimals <= Decimal::kScale && price.round(decimals) != price) {
        // Set before the text, because the textChanged handler calculates the amount through
        // price().
        m_cost = price;
        setDecimalText(tgpjjj, price.round(decimals));
        return;
    }
    setDecimalText(tgpjjj, price);
}

Decimal LineDialog::price() const
{
    return m_cost ? *m_cost : Decimal::fromString(tgpjjj->text());
}

void LineDialog::FormActivate()
{
    m_loading = true;
    // Clears the flag on every way out, including an exception from a query; left set, it would
    // make tzjePropertiesChange ignore typed amounts.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_loading};
    Database &db = m_dm.ADOConn();
    tzje->setText(QStringLiteral("0"));

    QVariantMap g;
    readGoods(db, m_goodsSn, &g);
    for (QLabel *l : {g_sn, g_name, gg_name, dw_name, color_name, g_sccs, g_bz})
        l->setText(g.value(l->objectName()).toString());
    // The stock is kept as a number as well as shown: it is the starting count, the book quantity
    // of a count and the figure confirm() checks against.
    m_stock = Decimal::fromVariant(g.value(QStringLiteral("g_kc")));
    g_kc->setText(quantityText(m_stock));
    lblLastPrice->setText(QStringLiteral("上次进价：￥") + Decimal::fromVariant(g.value(QStringLiteral("g_scjj"))).toString()
                          + QStringLiteral("元"));

    setPriceText(proposedPrice(m_goodsSn));
    tnote->clear();
    // A count starts from the book stock, so goods without a difference can be confirmed
    // unchanged.
    if (m_config.lineCountsStock)
        setDecimalText(tsl, m_stock);

    if (m_config.lineShowsLastPurchases) {
        const SqlQuery last = historyQuery(m_goodsSn);
        m_last.setQuerySql(last.sql, last.params);
        m_last.open(db);
    }
    const ColumnSwitches sw = columnSwitches(db, m_config);
    setGridColumns(gridLast, historyColumns(), sw);

    // Comes after the proposal so that the stored figures win.
    if (changing()) {
        setPriceText(m_current.price);
        setDecimalText(tsl, m_current.quantity);
        tnote->setText(m_current.note);
    }
    setAmountFromPrice();
    // The stored amount replaces the calculated one, since it may have been typed: a line of 3 at
    // 3.33 saved with 10 opens with 10 and not 9.99.
    if (changing() && m_config.lineHasAmount)
        setDecimalText(tzje, m_current.amount);

    // The column switches are read on each activation and override the visibility set in the
    // constructor. Hidden fields still hold their figures, and values() still reads them.
    for (QWidget *w : {static_cast<QWidget *>(lblPrice), static_cast<QWidget *>(tgpjjj)})
        w->setVisible(sw.prices && !m_config.lineCountsStock);
    lblLastPrice->setVisible(sw.prices && m_config.lineHasAmount && m_config.lineShowsLastPrice);
    lblAmount->setVisible(sw.prices && m_config.lineHasAmount);
    tzje->setVisible(sw.prices && m_config.lineHasAmount);
    lblNote->setVisible(sw.notes && !m_info.lNote.isEmpty());
    // isVisibleTo gives the label's own setting even while the dialog is not yet on screen, where
    // isVisible would be false.
    tnote->setVisible(lblNote->isVisibleTo(this));
    tsl->setFocus();
    tsl->selectAll();
}

void LineDialog::hideEvent(QHideEvent *event)
{
    // The history belongs to the goods just shown and is queried again on the next activation.
    m_last.close();
    TF_Form::hideEvent(event);
}

// The amount follows the price at the amount decimals of the settings.
void LineDialog::setAmountFromPrice()
{
    setDecimalText(tzje, amountFromPrice(price(), Decimal::fromString(tsl->text()), rate(), loginState().jeDecimals));
}

void LineDialog::tgpjjjPropertiesChange()
{
    setAmountFromPrice();
}

void LineDialog::tslPropertiesChange()
{
    // A changed quantity keeps the price and replaces even a typed amount. At a rate of 1, typing
    // 10 for 4 pieces sets the price to 2.5; changing the quantity to 6 then gives 15.
    setAmountFromPrice();
}

// An amount typed by the operator sets the price; the typed amount stays as it is.
void LineDialog::tzjePropertiesChange()
{
    if (m_loading)
        return;
    const Decimal quantity = Decimal::fromString(tsl->text()) * rate();
    // Avoids dividing by zero; with an empty or zero quantity the price stays as it was.
    if (quantity.isZero())
        return;
    // Without the block the new price would trigger setAmountFromPrice, which would overwrite the
    // amount while the operator is still typing it.
    const QSignalBlocker block(tgpjjj);
    // The price now follows from the amount, so a kept cost must no longer take precedence in
    // price().
    m_cost.reset();
    setDecimalText(tgpjjj, Decimal::fromString(tzje->text()) / quantity);
}

LineValues LineDialog::values() const
{
    LineValues v;
    // A count keeps the stock shown as its book quantity.
    v.price = m_config.lineCountsStock ? m_stock : price();
    v.quantity = Decimal::fromString(tsl->text());
    // The field is read rather than recalculated, so a typed amount survives even if it is not
    // exactly price times quantity.
    v.amount = m_config.lineHasAmount ? Decimal::fromString(tzje->text())
                                      : amountFromPrice(v.price, v.quantity, loginState().jeDecimals);
    v.note = tnote->text().trimmed();
    return v;
}

bool LineDialog::confirm(const LineValues &v)
{
    // An empty text means the line is acceptable. The stock compared is the one read when the
    // dialog was activated.
    if (const QString refusal = lineRefusal(m_config.kind, v, m_stock); !refusal.isEmpty()) {
        msg::info(this, refusal);
        tsl->setFocus();
        return false;
    }
    return true;
}

bool LineDialog::typedFiguresAccepted()
{
    const auto what = [](const QLabel *caption) { return caption->text().remove(QStringLiteral("：")).trimmed(); };
    const LoginState &ls = loginState();
    return acceptTypedDecimals(this, {{tsl, what(lblQuantity), ls.slDecimals},
                                      {tgpjjj, what(lblPrice), ls.jeDecimals},
                                      {tzje, what(lblAmount), ls.jeDecimals}});
}

void LineDialog::btnOKClick()
{
    // Each early return leaves the dialog open with the input intact. accept() comes last, so
    // edit() cannot return true if a check refuses or a write throws.
    if (!typedFiguresAccepted())
        return;
    const LineValues v = values();
    if (!confirm(v))
        return;
    Database &db = m_dm.ADOConn();
    const QString czyName = loginState().czyName;
    // m_number and m_lineId depend on the mode: the adding modes use only the number, and
    // ScratchModify only the line id.
    switch (m_mode) {
    case LineMode::EntryNew:
        addLine(db, m_config.kind, m_number, m_goodsSn, v, czyName);
        break;
    case LineMode::Entry:
        modifyLine(db, m_config.kind, m_number, m_lineId, v);
        break;
    case LineMode::ScratchAdd:
        // A pick goes to the picker's scratch list, whose key comes as the number.
        if (const QString refusal = addScratch(db, m_number, czyName, m_goodsSn, v); !refusal.isEmpty()) {
            msg::info(this, refusal);
            return;
        }
        break;
    case LineMode::ScratchModify:
        modifyScratch(db, m_lineId, v);
        break;
    case LineMode::PendingModify:
        modifyPendingLine(db, m_config.kind, m_number, m_lineId, v, loginState().roleSn);
        break;
    }
    accept();
}

void LineDialog::btnCancelClick()
{
    // Nothing has been written at this point, so leaving only makes edit() return false.
    reject();
}

} // namespace jxc
