#pragma once
// The display formats of amounts and quantities, in one place for every
// window: amount edits, quantity edits, grid columns and their footers follow
// the decimals of the settings (jeDecimals for amounts, slDecimals for
// quantities, 0 to 6). With another number of decimals a control keeps the
// format it was built with.
#include "core/widgets/amountEdit.h"
#include "core/widgets/listGrid.h"

namespace jxc {

// Amount edits: decimals jeDecimals (shown; a figure typed with more is
// refused, AmountEdit::decimalsRefusal), display format "￥,0.00;-￥,0.00"
// (for 2 decimals).
void setEditJeFormat(AmountEdit *edit);
// Quantity edits: decimals slDecimals (as amount edits), display format
// "#0.00;-#.00" (for 2 decimals).
void setEditSlFormat(AmountEdit *edit);

// Grid columns: the cells of an amount or quantity column in its display format.
void setColumnJeFormat(ListGrid *grid, const QString &field);
void setColumnSlFormat(ListGrid *grid, const QString &field);
// A column of rates or ratios in a fixed pattern ("0.0000", "0.00"),
// whatever the decimals of the settings.
void setColumnFixedFormat(ListGrid *grid, const QString &field, const QString &pattern);
// Grid footers: the column's sum, after `prefix`, in the footer format of
// amounts ("#.00;-#.00") or quantities.
void setColumnJeSumFormat(ListGrid *grid, const QString &field, const QString &prefix = QString());
void setColumnSlSumFormat(ListGrid *grid, const QString &field, const QString &prefix = QString());
// The banded grid view is the same grid with a banded header.
inline void setBandColumnJeFormat(ListGrid *grid, const QString &field) { setColumnJeFormat(grid, field); }
inline void setBandColumnSlFormat(ListGrid *grid, const QString &field) { setColumnSlFormat(grid, field); }
inline void setBandColumnJeSumFormat(ListGrid *grid, const QString &field, const QString &prefix = QString())
{
    setColumnJeSumFormat(grid, field, prefix);
}
inline void setBandColumnSlSumFormat(ListGrid *grid, const QString &field, const QString &prefix = QString())
{
    setColumnSlSumFormat(grid, field, prefix);
}

// The cell text of an amount or a quantity, for labels and other single
// values; the plain number when the decimals are outside 0..6.
QString jeText(const QVariant &value);
QString slText(const QVariant &value);

} // namespace jxc
