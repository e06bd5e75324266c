#pragma once
// Small parts the document windows, the goods picker, the line dialog and the
// approval dialog build themselves from: buttons, number formats of the
// operator's decimals, and grid columns shown or hidden by the operator's
// right to see prices and by the colour and line-note parameters.
#include "core/Decimal.h"
#include "core/widgets/listGrid.h"
#include "documents/docLogic.h"
#include "documents/docWindowConfig.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace jxc {

class Database;

namespace docui {

// The column layout of a tab page of the document window.
QVBoxLayout *pageLayout(QWidget *page);
// A caption right-aligned before its field.
QLabel *caption(const QString &text);
// A read-only field showing a value (a framed label).
QLabel *valueLabel(const char *name, int minWidth = 120);

// An amount or quantity as the fields show it: with the operator's decimals, 0 as "0".
QString amountText(Decimal value);
QString quantityText(Decimal value);

// Text fields of numbers (figure fields, core/widgets/editRules.h): digits and one
// decimal point; `negative` admits a leading minus. A figure the operator types takes at
// most `maxLength` characters: a longer one is taken as typed and refused whole on
// confirming (acceptTypedDecimals), never cut; a figure the window fills in is shown whole.
void numberField(QLineEdit *edit, bool negative, int maxLength = 9);
// Shows a figure the window computed or read in a number field, whole even when it is
// longer than the field's length.
void setFigureText(QLineEdit *edit, const QString &text);
// Changes the number of characters of a figure typed into a number field: a longer one
// is refused whole, never cut; a figure it shows stays whole.
void setTypingLimit(QLineEdit *edit, int maxLength);

// What hides columns for the operator logged in.
struct ColumnSwitches {
    bool prices = true; // right qtcz 13, or the member does not hide prices
    bool colors = true; // parameter cs_ys
    bool notes = true;  // parameter cs_possk
};
ColumnSwitches columnSwitches(Database &db, const DocWindowConfig &config);

// Shows exactly these columns of the grid in this order, with their captions,
// widths, formats and footers; the switches hide prices, colours and notes.
void setGridColumns(ListGrid *grid, const QList<DocColumn> &columns, const ColumnSwitches &switches);

// The columns a member picks (DocWindowConfig's ColumnPicks) out of the
// pattern's columns and the further candidates `more`, in the member's order
// and with its captions; without picks, the pattern's columns.
template <class Column>
QList<Column> pickedColumns(const QList<Column> &pattern, const ColumnPicks &picks, const QList<Column> &more = {})
{
    if (picks.isEmpty())
        return pattern;
    QList<Column> out;
    for (const ColumnPick &pick : picks)
        for (const Column &c : pattern + more)
            if (c.field == pick.field) {
                out << c;
                if (!pick.caption.isEmpty())
                    out.last().caption = pick.caption;
                break;
            }
    return out;
}
// The first column of a grid counts its rows ("记录数："); no other does.
QList<DocColumn> countedByFirst(QList<DocColumn> columns);

// Approval options of the operator logged in: name, decimals of amounts, the
// payment-difference parameter and today by the program clock.
ApproveOptions operatorApproveOptions();

// The line columns of a member's entry grid: the configured ones, else price,
// quantity, amount and note of the kind with the configured captions.
QList<DocColumn> lineColumns(const DocWindowConfig &config);

} // namespace docui
} // namespace jxc
