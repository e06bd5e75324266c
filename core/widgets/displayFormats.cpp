#include "core/widgets/displayFormats.h"

#include "core/Comm.h"

#include <QRegularExpressionValidator>

namespace jxc {

namespace {

// Room for a formatted number (currency sign, group separators) while the
// field is not being edited; the entry limit holds while it is.
constexpr int kShownMaxLength = 64;

bool inRange(int n)
{
    return n >= 0 && n <= Decimal::kScale;
}

CellFormatter formatter(const QString &pattern)
{
    if (pattern.isNull())
        return {};
    return [pattern](const QVariant &v) { return formatNumber(Decimal::fromVariant(v), pattern); };
}

QString cellText(const QVariant &value, const QString &pattern)
{
    if (pattern.isNull())
        return Decimal::fromVariant(value).toString();
    return formatNumber(Decimal::fromVariant(value), pattern);
}

void setEditFormat(CurrencyEdit *edit, int n, const QString &pattern)
{
    if (!inRange(n))
        return;
    const Decimal value = edit->value();
    const bool had = edit->hasValue();
    edit->setDecimals(n);
    edit->setEntryMaxLength(editMaxLength(n));
    edit->setDisplayFormat(pattern);
    if (had)
        edit->setValue(value);
    else
        edit->clearValue();
}

} // namespace

CurrencyEdit::CurrencyEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setDecimals(m_decimals);
}

void CurrencyEdit::setDecimals(int n)
{
    m_decimals = qBound(0, n, Decimal::kScale);
    const QString decimals = m_decimals > 0 ? QStringLiteral("(\\.\\d{0,%1})?").arg(m_decimals) : QString();
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*") + decimals), this));
}

void CurrencyEdit::setDisplayFormat(const QString &pattern)
{
    m_format = pattern;
    if (!hasFocus())
        showFormatted();
}

void CurrencyEdit::setEntryMaxLength(int n)
{
    m_entryMax = n;
    if (hasFocus())
        setMaxLength(n);
}

bool CurrencyEdit::readValue(Decimal *out) const
{
    QString t = text().trimmed();
    t.remove(QChar(0xFFE5)).remove(QChar(0x00A5)); // the currency signs of a display format
    return !t.isEmpty() && Decimal::parse(t, out);
}

bool CurrencyEdit::hasValue() const
{
    Decimal d;
    return readValue(&d);
}

Decimal CurrencyEdit::value() const
{
    Decimal d;
    return readValue(&d) ? d : Decimal();
}

void CurrencyEdit::setValue(Decimal value)
{
    setMaxLength(kShownMaxLength);
    setText(value.toString(m_decimals));
    if (hasFocus())
        showPlain();
    else
        showFormatted();
}

void CurrencyEdit::clearValue()
{
    clear();
}

void CurrencyEdit::showFormatted()
{
    setMaxLength(kShownMaxLength);
    if (!m_format.isEmpty() && hasValue())
        setText(formatNumber(value(), m_format));
}

void CurrencyEdit::showPlain()
{
    if (hasValue()) {
        setMaxLength(kShownMaxLength);
        setText(value().round(m_decimals).toString(m_decimals));
    }
    setMaxLength(qMax(m_entryMax, int(text().size())));
}

void CurrencyEdit::focusInEvent(QFocusEvent *event)
{
    showPlain();
    QLineEdit::focusInEvent(event);
}

void CurrencyEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    showFormatted();
}

void setEditJeFormat(CurrencyEdit *edit)
{
    const int n = loginState().jeDecimals;
    setEditFormat(edit, n, jeDisplayFormat(n));
}

void setEditSlFormat(CurrencyEdit *edit)
{
    const int n = loginState().slDecimals;
    setEditFormat(edit, n, slDisplayFormat(n));
}

void setColumnJeFormat(ListGrid *grid, const QString &field)
{
    if (const QString pattern = jeDisplayFormat(loginState().jeDecimals); !pattern.isNull())
        grid->setFormatter(field, formatter(pattern));
}

void setColumnSlFormat(ListGrid *grid, const QString &field)
{
    if (const QString pattern = slDisplayFormat(loginState().slDecimals); !pattern.isNull())
        grid->setFormatter(field, formatter(pattern));
}

void setColumnJeSumFormat(ListGrid *grid, const QString &field, const QString &prefix)
{
    grid->setFooterSum(field, formatter(jeSumFormat(loginState().jeDecimals)), prefix);
}

void setColumnSlSumFormat(ListGrid *grid, const QString &field, const QString &prefix)
{
    grid->setFooterSum(field, formatter(slSumFormat(loginState().slDecimals)), prefix);
}

QString jeText(const QVariant &value)
{
    return cellText(value, jeDisplayFormat(loginState().jeDecimals));
}

QString slText(const QVariant &value)
{
    return cellText(value, slDisplayFormat(loginState().slDecimals));
}

} // namespace jxc
