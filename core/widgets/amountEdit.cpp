#include "core/widgets/amountEdit.h"

#include "core/Comm.h"
#include "core/amounts.h"

#include <QRegularExpressionValidator>

namespace jxc {

namespace {

// What the numeric columns hold: twelve whole digits keep every entered figure
// well inside NUMERIC(19,6) and the Decimal range.
constexpr int kWholeDigits = 12;
// The longest number the entry takes: sign, whole digits, point, six decimals.
constexpr int kEntryLength = 1 + kWholeDigits + 1 + Decimal::kScale;

} // namespace

AmountEdit::AmountEdit(Kind kind, QWidget *parent) : QLineEdit(parent), m_kind(kind)
{
    setAlignment(Qt::AlignRight);
    applyValidator();
    showValue();
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        QString plain = text;
        plain.remove(QChar(0xFFE5)).remove(QLatin1Char(','));
        m_value = Decimal::fromString(plain);
        m_typed = true;
        emit valueEdited(m_value);
    });
}

// The entry takes the point and every decimal the books keep, whatever the
// decimals of the field: a figure with more decimals than the field allows is
// refused with a message (decimalsRefusal), never cut to another figure.
void AmountEdit::applyValidator()
{
    const QString pattern = QStringLiteral("-?\\d{0,%1}(\\.\\d{0,%2})?").arg(kWholeDigits).arg(Decimal::kScale);
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

void AmountEdit::setKind(Kind kind)
{
    m_kind = kind;
    showValue();
}

void AmountEdit::setDecimals(int decimals)
{
    m_decimals = decimals;
    applyValidator();
    showValue();
}

void AmountEdit::setValue(Decimal value)
{
    m_value = value;
    m_typed = false;
    showValue();
}

QString AmountEdit::decimalsRefusal(const QString &what) const
{
    return m_typed ? jxc::decimalsRefusal(what, m_value, m_decimals) : QString();
}

QString AmountEdit::displayText() const
{
    // A typed figure the field will refuse shows as typed, not rounded to a figure it is not.
    if (!decimalsRefusal(QString()).isEmpty())
        return m_value.toString();
    const QString pattern = m_kind == Kind::Amount ? jeDisplayFormat(m_decimals) : slDisplayFormat(m_decimals);
    return pattern.isNull() ? m_value.toString() : formatNumber(m_value, pattern);
}

void AmountEdit::showValue()
{
    const QSignalBlocker block(this);
    if (m_editing) {
        setMaxLength(kEntryLength);
        setText(m_value.toString());
    } else {
        setMaxLength(32767); // the formatted text may be longer than what can be typed
        setText(displayText());
    }
}

void AmountEdit::focusInEvent(QFocusEvent *event)
{
    m_editing = true;
    showValue();
    QLineEdit::focusInEvent(event);
    selectAll();
}

void AmountEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    m_editing = false;
    showValue();
}

} // namespace jxc
