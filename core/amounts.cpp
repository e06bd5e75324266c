#include "core/amounts.h"

#include <QRegularExpression>

namespace jxc {

namespace {

bool inRange(int decimals)
{
    return decimals >= 0 && decimals <= Decimal::kScale;
}

} // namespace

int amountDecimals(Database &db)
{
    return db.scalar(QStringLiteral("SELECT cs_xsws FROM jxc_xtcs ORDER BY id LIMIT 1")).toString().toInt();
}

Decimal amountFromPrice(Decimal price, Decimal quantity, Decimal rate, int decimals)
{
    const Decimal amount = price * rate * quantity;
    return inRange(decimals) ? amount.round(decimals) : amount;
}

bool figureOutOfRange(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9,]*\\.?[0-9]*$"));
    Decimal ignored;
    const QString t = text.trimmed();
    return !t.isEmpty() && digits.match(t).hasMatch() && t.contains(QRegularExpression(QStringLiteral("[0-9]")))
        && !Decimal::parse(t, &ignored);
}

QString decimalsRefusal(const QString &what, Decimal value, int decimals)
{
    if (!inRange(decimals) || value.round(decimals) == value)
        return {};
    return QStringLiteral("%1最多只能输入%2位小数，请重新输入！").arg(what).arg(decimals);
}

} // namespace jxc
