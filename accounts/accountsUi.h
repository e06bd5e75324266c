#pragma once
// Small parts the accounts windows share: the cell and footer formats of their
// lists, by the display formats of the logged-in account set's amount and
// quantity decimals, and their command buttons.
#include "core/widgets/listGrid.h"

class QPushButton;

namespace jxc {

// A number shown with a display pattern; a null pattern shows it plainly.
CellFormatter patternFormat(const QString &pattern);
CellFormatter amountCellFormat();
CellFormatter amountSumFormat();
CellFormatter quantityFormat();

// A named command button of a window's button row; it never takes Enter.
QPushButton *commandButton(const QString &text, const char *name, int minimumWidth = 64);

} // namespace jxc
