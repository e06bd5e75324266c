#pragma once
// The entry field of an amount or a quantity: shows its value in the display
// format of the settings (amounts with ￥ and thousands groups, quantities
// plain, each with the decimals of the settings) while it is not being edited,
// and the plain number while it is. The value keeps every decimal it was given,
// so a computed figure is stored as computed, not as it was shown. Windows set
// it up with setEditJeFormat or setEditSlFormat (core/widgets/displayFormats.h).
#include "core/Decimal.h"

#include <QLineEdit>

namespace jxc {

class AmountEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Kind { Amount, Quantity };
    explicit AmountEdit(Kind kind = Kind::Amount, QWidget *parent = nullptr);

    // Whether the field holds an amount or a quantity (its display format).
    void setKind(Kind kind);
    Kind kind() const { return m_kind; }

    // The decimals of the settings (jeDecimals or slDecimals): the display shows
    // that many; outside 0..6 it shows the value as it is. The entry takes up
    // to six (a figure is never cut); decimalsRefusal tells a typed figure with
    // more than `decimals`.
    void setDecimals(int decimals);
    int decimals() const { return m_decimals; }

    Decimal value() const { return m_value; }
    // Sets the value shown; it counts as not typed.
    void setValue(Decimal value);
    // Whether the operator typed the value (since the last setValue).
    bool typed() const { return m_typed; }
    // The refusal of a typed value with more decimals than the field's
    // decimals, naming the field `what` ("数量"); empty text otherwise.
    QString decimalsRefusal(const QString &what) const;
    // The text shown while the field is not being edited; a typed value with more
    // decimals than the field's shows as typed, not rounded.
    QString displayText() const;

Q_SIGNALS:
    // The operator changed the value by typing.
    void valueEdited(jxc::Decimal value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showValue();
    void applyValidator();

    Kind m_kind;
    int m_decimals = -1;
    Decimal m_value;
    bool m_editing = false;
    bool m_typed = false;
};

} // namespace jxc
