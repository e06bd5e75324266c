/*
 * Shows one pending document and approves it with the paid amount, settlement mode and note
 * entered here. The constructor only builds the widgets; FormActivate() must run to load the
 * document and remember which version is on screen. btnOKClick() sends that version along with the
 * entries, so the approval can be tied to what the operator saw. When the document turns out to
 * have changed, the same FormActivate() reloads it and the dialog stays open for another try.
 */
#include "documents/approvalDialog.h"

#include "core/Comm.h"
#include "core/widgets/comboFill.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/editRules.h"
#include "core/widgets/msgBox.h"
#include "documents/docLogic.h"
#include "documents/docWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

using namespace docui;

namespace {

// Whether `item` is the widget `w` or a layout holding it.
bool holds(QLayoutItem *item, QWidget *w)
{
    if (item->widget() == w)
        return true;
    // A field may sit beside its unit in a layout of its own, so the search descends into nested
    // layouts.
    if (QLayout *l = item->layout())
        for (int i = 0; i < l->count(); ++i)
            if (holds(l->itemAt(i), w))
                return true;
    return false;
}

// Hides the widgets one by one because a layout has no visibility of its own; spacers are passed
// over.
void setItemVisible(QLayoutItem *item, bool visible)
{
    if (QWidget *w = item->widget())
        w->setVisible(visible);
    else if (QLayout *l = item->layout())
        for (int i = 0; i < l->count(); ++i)
            setItemVisible(l->itemAt(i), visible);
}

// Shows or hides the whole grid row (caption, field and unit) that holds `w`, in `layout` or
// a grid nested in it.
void setRowVisible(QLayout *layout, QWidget *w, bool visible)
{
    if (auto *g = qobject_cast<QGridLayout *>(layout)) {
        for (int i = 0; i < g->count(); ++i) {
            if (!holds(g->itemAt(i), w))
                continue;
            int row = 0, column = 0, rows = 0, columns = 0;
            g->getItemPosition(i, &row, &column, &rows, &columns);
            // Works on the row where the matching item starts. For tsfje the match is the nested
            // layout in column 1, so the caption in column 0, the field and its unit change
            // together.
            for (int c = 0; c < g->columnCount(); ++c)
                if (QLayoutItem *item = g->itemAtPosition(row, c))
                    setItemVisible(item, visible);
            return;
        }
    }
    // Reached when this layout is no grid or its cells do not hold the widget. Only nested layouts
    // are entered, not the layouts inside child widgets, which is why FormActivate() passes the
    // group box's layout separately.
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *inner = layout->itemAt(i)->layout())
            setRowVisible(inner, w, visible);
}

} // namespace

// The config and the data module are kept as references, so both must outlive the dialog.
ApprovalDialog::ApprovalDialog(const DocWindowConfig &config, TF_DataModule &dm, const QString &number,
                               QWidget *parent)
    : TF_Form(parent), m_config(config), m_dm(dm), m_number(number)
{
    const DocKindInfo &k = docKind(config.kind);
    setWindowTitle(QStringLiteral("单据审核确认"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(14, 12, 14, 14);
    lay->setSpacing(10);

    grpDocument = named(new QGroupBox(QStringLiteral("待审核单据信息")), "grpDocument");
    auto *g = new QGridLayout(grpDocument);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    lblDjh = valueLabel("lblDjh", 160);
    lblDate = valueLabel("lblDate", 160);
    lblDue = valueLabel("lblDue", 160);
    lblParty = valueLabel("lblParty", 160);
    lblOperator = valueLabel("lblOperator", 160);
    const QString operatorCaption = QStringLiteral("操  作  员：");
    QVector<std::pair<QString, QLabel *>> rows;
    if (k.party == PartyType::Customer) {
        // A sale names its customer right after its number, its amount due last.
        rows = {{QStringLiteral("单据编号："), lblDjh}, {QStringLiteral("客户名称："), lblParty},
                {QStringLiteral("开单日期："), lblDate}, {operatorCaption, lblOperator}, {config.dueCaption, lblDue}};
    } else {
        QString partyCaption = k.partyWord;
        // Three characters are spread with two spaces between them; a word of another length is
        // used as it is.
        if (partyCaption.size() == 3) // 供  货  商：, as the dialog lines its captions up
            partyCaption = QStringList{partyCaption.at(0), partyCaption.at(1), partyCaption.at(2)}.join(QStringLiteral("  "));
        rows = {{QStringLiteral("单据编号："), lblDjh}, {QStringLiteral("开单日期："), lblDate}, {config.dueCaption, lblDue},
                {partyCaption + QStringLiteral("："), lblParty}, {operatorCaption, lblOperator}};
    }
    int r = 0;
    for (const auto &[text, label] : rows) {
        g->addWidget(caption(text), r, 0);
        g->addWidget(label, r, 1);
        ++r;
    }
    g->setColumnStretch(1, 1);
    lay->addWidget(grpDocument);

    auto *input = new QGridLayout;
    input->setHorizontalSpacing(8);
    input->setVerticalSpacing(8);
    tsfje = named(new QLineEdit, "tsfje");
    numberField(tsfje, true);
    auto *paidRow = new QHBoxLayout;
    paidRow->addWidget(tsfje, 1);
    paidRow->addWidget(new QLabel(QStringLiteral("元")));
    comJsfs = named(new QComboBox, "comJsfs");
    tnote = named(new QPlainTextEdit, "tnote");
    tnote->setFixedHeight(64);
    input->addWidget(caption(config.paidCaption), 0, 0);
    input->addLayout(paidRow, 0, 1);
    input->addWidget(caption(QStringLiteral("结算方式：")), 1, 0);
    input->addWidget(comJsfs, 1, 1);
    input->addWidget(caption(QStringLiteral("单据备注：")), 2, 0, Qt::AlignRight | Qt::AlignTop);
    input->addWidget(tnote, 2, 1);
    input->setColumnStretch(1, 1);
    lay->addLayout(input);

    btnOK = button(QStringLiteral("审核通过(F5)"), "btnOK", 110);
    btnCancel = button(QStringLiteral("取消(Esc)"), "btnCancel", 96);
    lay->addLayout(dialogButtonRow({btnOK, btnCancel}));
    // The zero height is raised to what the layout needs.
    resize(400, 0);
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connectGuarded(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    onKey(this, QKeySequence(Qt::Key_F5), [this] { btnOKClick(); });
}

// Runs again after a changed document, so it overwrites whatever the operator had typed and sets
// each row's visibility both ways.
void ApprovalDialog::FormActivate()
{
    DocHeader h;
    readShownHeader(m_dm.ADOConn(), m_config.kind, m_number, &h, &m_version);
    // Opened from a list: what the operator chose there is what is approved.
    if (!m_listed.isEmpty())
        m_version = m_listed;
    // A kind priced at cost shows no amount to an operator without the cost right; the
    // approval then keeps the amount paid the document was saved with.
    m_pricesShown = columnSwitches(m_dm.ADOConn(), m_config).prices;
    // Kept aside because the field stays blank when prices are hidden; btnOKClick() then passes
    // this amount on instead of reading the empty text.
    m_paid = h.paid;
    setRowVisible(grpDocument->layout(), lblDue, m_pricesShown);
    setRowVisible(layout(), tsfje, m_pricesShown);
    if (!m_pricesShown)
        adjustSize(); // no gaps where the rows were
    lblDjh->setText(h.number);
    lblDate->setText(h.date);
    lblDue->setText(m_pricesShown ? amountText(h.due) : QString());
    lblParty->setText(h.partyName);
    lblOperator->setText(h.aName);
    fillJsfsCombo(comJsfs, docKind(m_config.kind).party == PartyType::Customer ? QStringLiteral("xs") : QStringLiteral("cg"));
    // The stored settlement is a position in this list. One out of range is pulled to the nearest
    // entry: with four entries, 7 selects index 3 and -1 selects index 0.
    comJsfs->setCurrentIndex(qBound(0, h.settlement, comJsfs->count() - 1));
    setFigureText(tsfje, m_pricesShown ? h.paid.toString() : QString());
    tnote->clear();
    tnote->setPlainText(h.note);
    tsfje->setFocus();
    tsfje->selectAll();
}

void ApprovalDialog::btnOKClick()
{
    // A rejected amount returns before the closing helper below exists, so the dialog stays open
    // for correction. The check is skipped when the amount is hidden, since there is nothing typed
    // to check.
    if (m_pricesShown
        && !acceptTypedDecimals(this, {{tsfje, QString(m_config.paidCaption).remove(QStringLiteral("：")), loginState().jeDecimals}}))
        return;
    ApproveOptions o = operatorApproveOptions();
    ApprovalDialogValues v;
    v.paid = m_pricesShown ? Decimal::fromString(tsfje->text()) : m_paid;
    v.settlement = comJsfs->currentIndex();
    v.note = cutText(tnote->toPlainText().trimmed(), 100);
    o.dialog = v;
    o.shown.insert(m_number, m_version);
    // Closes the dialog on leaving the function, also when approveDocument() throws; for a button
    // click the dialog is then already closed when guard() shows the error. A refusal ends in
    // accept() as well, so an Accepted result does not prove that the document was approved.
    struct Close {
        ApprovalDialog *d;
        bool stays = false;
        ~Close()
        {
            if (!stays)
                d->accept();
        }
    } close{this};
    const ActionResult r = approveDocument(m_dm.ADOConn(), m_config.kind, m_number, o);
    // Must come before the reload: FormActivate() prefers a listed version to the one it has just
    // read, so a leftover value would make the next attempt use the outdated version again.
    m_listed.clear();
    m_refusal = r.refusal;
    if (!r.done && !r.refusal.isEmpty())
        msg::info(this, r.refusal);
    if (r.changed) {
        // The operator approves what the dialog shows, or nothing: it shows the document anew.
        close.stays = true;
        FormActivate();
    }
}

void ApprovalDialog::btnCancelClick()
{
    reject();
}

} // namespace jxc
