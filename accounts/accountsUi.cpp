#include "accounts/accountsUi.h"

#include "core/Comm.h"
#include "core/widgets/dialogParts.h"

#include <QPushButton>

namespace jxc {

CellFormatter patternFormat(const QString &pattern)
{
    if (pattern.isNull())
        return [](const QVariant &v) { return Decimal::fromVariant(v).toString(); };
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

QPushButton *commandButton(const QString &text, const char *name, int minimumWidth)
{
    auto *b = named(new QPushButton(text), name);
    b->setAutoDefault(false);
    b->setMinimumWidth(minimumWidth);
    return b;
}

} // namespace jxc
