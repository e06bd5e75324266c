/*
 * Turns lists of ComboItem into rows of a combo box and reads the codes back from them. The fill
 * functions differ in the routine that lists their items, and all end in setComboItems, which
 * stores a code as the item's user data. getCxComboCode and findCxComboCode look for that same
 * wrapper type, so a change to how codes are stored must reach all three.
 */
#include "core/widgets/comboFill.h"

#include <QComboBox>

namespace jxc {

void setComboItems(QComboBox *box, const QList<ComboItem> &items)
{
    // Signals are not blocked, so a slot on currentIndexChanged can run while the box is being
    // emptied and refilled.
    box->clear();
    for (const ComboItem &item : items) {
        // The flag decides, not the code's text: a coded item with an empty code still carries a
        // TMyObject.
        if (item.coded)
            box->addItem(item.text, QVariant::fromValue(TMyObject{item.code}));
        else
            box->addItem(item.text);
    }
}

void fillCombo(QComboBox *box, Database &db, const QString &table, const QString &field, const QString &orderBy,
               bool blank, const QString &extraItem)
{
    setComboItems(box, fillComboItems(db, table, field, orderBy, blank, extraItem));
}

void fillCxCombo(QComboBox *box, Database &db, const QString &table, const QString &field, const QString &orderBy,
                 bool blank, const QString &firstItem)
{
    setComboItems(box, fillCxComboItems(db, table, field, orderBy, blank, firstItem));
}

void fillCxComboZT(QComboBox *box, Database &zt, const QString &table, const QString &displayField,
                   const QString &codeField, const QString &orderBy)
{
    setComboItems(box, fillCxComboCodeItems(zt, table, displayField, codeField, orderBy));
}

void fillCxComboCode(QComboBox *box, Database &db, const QString &table, const QString &displayField,
                     const QString &codeField, const QString &orderBy, const QString &leadingItem)
{
    setComboItems(box, fillCxComboCodeItems(db, table, displayField, codeField, orderBy, leadingItem));
}

void fillCxComboCodeWhere(QComboBox *box, Database &db, const QString &table, const QString &displayField,
                          const QString &codeField, const QString &orderBy, const QString &where,
                          const Params &params, const QString &lastItem)
{
    setComboItems(box, fillCxComboCodeWhereItems(db, table, displayField, codeField, orderBy, where, params, lastItem));
}

void fillJsfsCombo(QComboBox *box, const QString &kind)
{
    setComboItems(box, fillJsfsComboItems(kind));
}

QString getCxComboCode(const QComboBox *box, int index)
{
    // A box with nothing selected has currentIndex() -1, which ends here as empty text.
    if (index < 0 || index >= box->count())
        return QString();
    const QVariant data = box->itemData(index);
    if (!data.canConvert<TMyObject>())
        return QString();
    return data.value<TMyObject>().comboS;
}

int findCxComboCode(const QComboBox *box, const QString &code)
{
    for (int i = 0; i < box->count(); ++i) {
        const QVariant data = box->itemData(i);
        // The type test matters for an empty `code`: a plain item would convert to a default
        // TMyObject and match it.
        if (data.canConvert<TMyObject>() && data.value<TMyObject>().comboS == code)
            return i;
    }
    return -1;
}

} // namespace jxc
