/*
 * Builds the functions that turn cell values into text. Decimals are read from the login state
 * when a formatter is made, so an existing formatter keeps its pattern after they change.
 */
#include "accounts/numberFormats.h"

#include "core/Comm.h"

namespace jxc {

CellFormatter patternFormat(const QString &pattern)
{
    if (pattern.isNull())
        return [](const QVariant &v) { return Decimal::fromVariant(v).toString(); };
    // The pattern is copied into the formatter, which outlives this call.
    return [pattern](const QVariant &v) { return formatNumber(Decimal::fromVariant(v), pattern); };
}

CellFormatter amountCellFormat()
{
    return patternFormat(jeDisplayFormat(loginState().jeDecimals));
}

CellFormatter amountSumFormat()
{
    return patternFormat(jeSumFormat(loginState().jeDecimals));
}

CellFormatter quantityFormat()
{
    return patternFormat(slDisplayFormat(loginState().slDecimals));
}

} // namespace jxc
