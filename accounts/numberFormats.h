#pragma once
// Cell and footer formats of the accounts windows' lists, by the display
// formats of the logged-in account set's amount and quantity decimals.
#include "core/widgets/listGrid.h"

namespace jxc {

// A number shown with a display pattern; a null pattern shows it plainly.
CellFormatter patternFormat(const QString &pattern);
CellFormatter amountCellFormat();
CellFormatter amountSumFormat();
CellFormatter quantityFormat();

} // namespace jxc
