#pragma once
// The display formats of amounts and quantities, in one place for every
// window: amount edits, quantity edits, grid columns and their footers follow
// the decimals of the settings (jeDecimals for amounts, slDecimals for
// quantities, 0 to 6). With another number of decimals a control keeps the
// format it was built with.
#include "core/Decimal.h"
#include "core/widgets/listGrid.h"

#include <QLineEdit>

namespace jxc {

// An edit for an amount or a quantity: while it is being edited it shows the
// plain number, otherwise the number in its display format (such as
// "￥1,234.50"). Accepts digits, one point with at most decimals() places,
// and a leading minus sign.
class CurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget *parent = nullptr);

    void setDecimals(int n);
    int decimals() const { return m_decimals; }
    // The most characters the plain number may have while it is edited.
    void setEntryMaxLength(int n);
    int entryMaxLength() const { return m_entryMax; }
    // The pattern of formatNumber (core/Comm.h) shown outside editing; empty
    // text shows the plain number.
    void setDisplayFormat(const QString &pattern);
    QString displayFormat() const { return m_format; }

    // The number entered, whether shown plain or formatted; 0 when the field
    // is empty or holds no number.
    Decimal value() const;
    // Whether the field holds a number.
    bool hasValue() const;
    // Shows the value rounded to decimals() places.
    void setValue(Decimal value);
    // Empties the field.
    void clearValue();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // The number shown, plain or formatted; false when there is none.
    bool readValue(Decimal *out) const;
    void showFormatted();
    void showPlain();
    int m_decimals = 2;
    int m_entryMax = 32767;
    QString m_format;
};

// Amount edits: decimals jeDecimals, maximum length jeDecimals + 13, display
// format "￥,0.00;-￥,0.00" (for 2 decimals).
void setEditJeFormat(CurrencyEdit *edit);
// Quantity edits: decimals slDecimals, maximum length slDecimals + 13, display
// format "#0.00;-#.00" (for 2 decimals).
void setEditSlFormat(CurrencyEdit *edit);

// Grid columns: the cells of an amount or quantity column in its display format.
void setColumnJeFormat(ListGrid *grid, const QString &field);
void setColumnSlFormat(ListGrid *grid, const QString &field);
// Grid footers: the column's sum, after `prefix`, in the footer format of
// amounts ("#.00;-#.00") or quantities.
void setColumnJeSumFormat(ListGrid *grid, const QString &field, const QString &prefix = QString());
void setColumnSlSumFormat(ListGrid *grid, const QString &field, const QString &prefix = QString());
// The banded grid view is the same grid with a banded header.
inline void setBandColumnJeFormat(ListGrid *grid, const QString &field) { setColumnJeFormat(grid, field); }
inline void setBandColumnSlFormat(ListGrid *grid, const QString &field) { setColumnSlFormat(grid, field); }
inline void setBandColumnJeSumFormat(ListGrid *grid, const QString &field, const QString &prefix = QString())
{
    setColumnJeSumFormat(grid, field, prefix);
}
inline void setBandColumnSlSumFormat(ListGrid *grid, const QString &field, const QString &prefix = QString())
{
    setColumnSlSumFormat(grid, field, prefix);
}

// The cell text of an amount or a quantity, for labels and other single
// values; the plain number when the decimals are outside 0..6.
QString jeText(const QVariant &value);
QString slText(const QVariant &value);

} // namespace jxc
