/*
 * Builds the plain widgets of the document windows and turns a member's configuration into grid
 * columns. The usual path for an entry grid is lineColumns for the list, countedByFirst for the
 * row count, columnSwitches for what the operator may see, then setGridColumns to apply it all.
 * Decimals, rights and parameters come from the shared loginState, read afresh on each call, so
 * these functions need a logged-in operator and keep no state of their own.
 */
#include "documents/docWidgets.h"

#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/displayFormats.h"
#include "core/widgets/editRules.h"
#include "documents/docLogic.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc::docui {

// Passing the page to the constructor installs the layout on it, so the page owns and deletes the
// layout.
QVBoxLayout *pageLayout(QWidget *page)
{
    auto *lay = new QVBoxLayout(page);
    lay->setContentsMargins(10, 8, 10, 8);
    lay->setSpacing(8);
    return lay;
}

// The label has no parent yet; the layout or widget it is put into takes ownership.
QLabel *caption(const QString &text)
{
    auto *l = new QLabel(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel *valueLabel(const char *name, int minWidth)
{
    auto *l = named(new QLabel, name);
    l->setMinimumWidth(minWidth);
    l->setFrameShape(QFrame::StyledPanel);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QString amountText(Decimal value)
{
    const int n = loginState().jeDecimals;
    // Only 0 to 6 decimals are accepted as a setting; with 2 the value goes through toString(2),
    // while -1 or 7 falls back to the Decimal's own text.
    return n >= 0 && n <= 6 ? value.toString(n) : value.toString();
}

QString quantityText(Decimal value)
{
    const int n = loginState().slDecimals;
    return n >= 0 && n <= 6 ? value.toString(n) : value.toString();
}

void numberField(QLineEdit *edit, bool negative, int maxLength)
{
    figureField(edit, {negative, maxLength});
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// setText emits textChanged but not textEdited, so a slot on textEdited runs only for typing.
void setFigureText(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
}

void setTypingLimit(QLineEdit *edit, int maxLength)
{
    setFigureLength(edit, maxLength);
}

ColumnSwitches columnSwitches(Database &db, const DocWindowConfig &config)
{
    const LoginState &ls = loginState();
    ColumnSwitches s;
    // The right is looked up in the database only when the member asks for it; otherwise prices
    // show without a query.
    s.prices = !config.pricesNeedRight || checkRight(db, ls.roleSn, QStringLiteral("qtcz"), 13);
    s.colors = ls.paraOn(QStringLiteral("cs_ys"));
    s.notes = ls.paraOn(QStringLiteral("cs_possk"));
    return s;
}

void setGridColumns(ListGrid *grid, const QList<DocColumn> &columns, const ColumnSwitches &switches)
{
    QStringList fields;
    for (const DocColumn &c : columns)
        fields << c.field;
    grid->setVisibleColumns(fields);
    grid->setColumnOrder(fields);
    // Footers are cleared first because the loop only adds them: a grid given a new layout would
    // otherwise keep sums of the old one.
    grid->clearFooter();
    // Amounts and quantities show whole, their footers too: a column widens to its widest figure.
    grid->setColumnsFitFigures();
    for (const DocColumn &c : columns) {
        grid->setColumn(c.field, c.caption, c.width);
        bool hidden = false;
        // There is no default branch, so the compiler can warn when a new ColumnValue is not
        // handled here.
        switch (c.value) {
        case ColumnValue::Text:
            break;
        case ColumnValue::Count:
            grid->setFooterCount(c.field, QStringLiteral("记录数："));
            break;
        case ColumnValue::Price:
            setColumnJeFormat(grid, c.field);
            hidden = !switches.prices;
            break;
        case ColumnValue::Amount:
            setColumnJeFormat(grid, c.field);
            setColumnJeSumFormat(grid, c.field);
            hidden = !switches.prices;
            break;
        case ColumnValue::Quantity:
            setColumnSlFormat(grid, c.field);
            setColumnSlSumFormat(grid, c.field);
            break;
        case ColumnValue::Stock:
            setColumnSlFormat(grid, c.field);
            break;
        case ColumnValue::Color:
            hidden = !switches.colors;
            break;
        case ColumnValue::Note:
            hidden = !switches.notes;
            break;
        case ColumnValue::Rate:
            setColumnFixedFormat(grid, c.field, QStringLiteral("0.0000"));
            break;
        case ColumnValue::Percent:
            setColumnFixedFormat(grid, c.field, QStringLiteral("0.00"));
            break;
        }
        grid->setColumnOptional(c.field, c.optional);
        // An optional column starts hidden even when its switch allows it.
        grid->setColumnHidden(c.field, hidden || c.optional);
    }
}

// Works on its own copy of the list. Quantity, Count, Amount becomes Count, Text, Amount: the
// first column gives up its former format, footer and hide switch.
QList<DocColumn> countedByFirst(QList<DocColumn> columns)
{
    for (int i = 0; i < columns.size(); ++i)
        if (i == 0)
            columns[i].value = ColumnValue::Count;
        else if (columns.at(i).value == ColumnValue::Count)
            columns[i].value = ColumnValue::Text;
    return columns;
}

ApproveOptions operatorApproveOptions()
{
    const LoginState &ls = loginState();
    ApproveOptions o;
    o.czyName = ls.czyName;
    o.roleSn = ls.roleSn;
    o.xsjgts = ls.para(QStringLiteral("cs_xsjgts"));
    // The date is fixed at this call; options held past midnight keep the earlier day.
    o.today = clockNow().date();
    return o;
}

// A configured list replaces the built one entirely, with nothing merged in. Otherwise a kind with
// no price, amount or note field yields the quantity column alone, which is added unconditionally.
QList<DocColumn> lineColumns(const DocWindowConfig &config)
{
    if (!config.lineColumns.isEmpty())
        return config.lineColumns;
    const DocKindInfo &k = docKind(config.kind);
    QList<DocColumn> out;
    if (!k.lPrice.isEmpty())
        out << DocColumn{k.lPrice, config.priceCaption, 80, ColumnValue::Price};
    out << DocColumn{k.lQuantity, config.quantityCaption, 80, ColumnValue::Quantity};
    if (!k.lAmount.isEmpty())
        out << DocColumn{k.lAmount, config.amountCaption, 100, ColumnValue::Amount};
    if (!k.lNote.isEmpty())
        out << DocColumn{k.lNote, QStringLiteral("备注"), 120, ColumnValue::Note};
    return out;
}

} // namespace jxc::docui
