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
    // that many; outside 0..6 it shows the value as it is. The entry takes every
    // figure typed (it is a figure field, editRules.h: a figure is never cut);
    // typedRefusal tells a typed figure with more decimals than `decimals`.
    void setDecimals(int decimals);
    int decimals() const { return m_decimals; }

    Decimal value() const { return m_value; }
    // Sets the value shown; it counts as not typed.
    void setValue(Decimal value);
    // Whether the operator typed the value (since the last setValue).
    bool typed() const { return m_typed; }
    // The refusal of the figure typed, naming the field `what` ("数量"): no figure
    // the field takes (figureRefusal), or more decimals than the field's decimals;
    // empty text for a figure it takes and for a value it was given.
    QString typedRefusal(const QString &what) const;
    // The text shown while the field is not being edited; a typed figure the
    // field will refuse shows as typed, not rounded to a figure it is not.
    QString displayText() const;

Q_SIGNALS:
    // The operator changed the value by typing.
    void valueEdited(jxc::Decimal value);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showValue();

    Kind m_kind;
    int m_decimals = -1;
    Decimal m_value;
    QString m_typedText; // the figure as typed, while typed
    bool m_editing = false;
    bool m_typed = false;
};

} // namespace jxc
