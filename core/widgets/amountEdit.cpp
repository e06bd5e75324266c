#include "core/widgets/amountEdit.h"

#include "core/Comm.h"
#include "core/amounts.h"
#include "core/widgets/editRules.h"

namespace jxc {

AmountEdit::AmountEdit(Kind kind, QWidget *parent) : QLineEdit(parent), m_kind(kind)
{
    setAlignment(Qt::AlignRight);
    // Every figure typed is taken as typed, whatever the decimals of the field: a figure
    // it does not take is refused whole (typedRefusal), never cut to another figure.
    figureField(this);
    showValue();
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_typedText = text;
        m_typedText.remove(QChar(0xFFE5)).remove(QLatin1Char(','));
        m_value = Decimal::fromString(m_typedText);
        m_typed = true;
        emit valueEdited(m_value);
    });
}

void AmountEdit::setKind(Kind kind)
{
    m_kind = kind;
    showValue();
}

void AmountEdit::setDecimals(int decimals)
{
    m_decimals = decimals;
    showValue();
}

void AmountEdit::setValue(Decimal value)
{
    m_value = value;
    m_typed = false;
    m_typedText.clear();
    setToolTip(QString()); // the tip of a figure typed before
    showValue();
}

QString AmountEdit::typedRefusal(const QString &what) const
{
    if (!m_typed)
        return {};
    const QString refusal = figureRefusal(what, m_typedText, {});
    return refusal.isEmpty() ? decimalsRefusal(what, m_typedText, m_decimals) : refusal;
}

QString AmountEdit::displayText() const
{
    // A typed figure the field will refuse shows as typed, not rounded to a figure it is not
    // (the name only makes the refusal the one given on confirming).
    if (!typedRefusal(QStringLiteral("数字")).isEmpty())
        return m_typedText;
    const QString pattern = m_kind == Kind::Amount ? jeDisplayFormat(m_decimals) : slDisplayFormat(m_decimals);
    return pattern.isNull() ? m_value.toString() : formatNumber(m_value, pattern);
}

void AmountEdit::showValue()
{
    const QSignalBlocker block(this);
    setText(m_editing ? (m_typed ? m_typedText : m_value.toString()) : displayText());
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
