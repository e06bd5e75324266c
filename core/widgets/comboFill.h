#pragma once
// Combo boxes filled from tables. Each filler clears the box and puts in the
// items its logic routine in core/Comm.h lists; coded items carry a TMyObject.
#include "core/Comm.h"

#include <QMetaType>

class QComboBox;

namespace jxc {

// What a coded combo item carries: its code (a record number, a file name,
// "1"/"2", or "-1" for an item standing for all records or for adding one).
struct TMyObject {
    QString comboS;
};

// Clears the box and adds the items.
void setComboItems(QComboBox *box, const QList<ComboItem> &items);

void fillCombo(QComboBox *box, Database &db, const QString &table, const QString &field, const QString &orderBy,
               bool blank, const QString &extraItem);
void fillCxCombo(QComboBox *box, Database &db, const QString &table, const QString &field, const QString &orderBy,
                 bool blank, const QString &firstItem);
// From a table of the catalogue.
void fillCxComboZT(QComboBox *box, Database &zt, const QString &table, const QString &displayField,
                   const QString &codeField, const QString &orderBy);
void fillCxComboCode(QComboBox *box, Database &db, const QString &table, const QString &displayField,
                     const QString &codeField, const QString &orderBy, const QString &leadingItem);
void fillCxComboCodeWhere(QComboBox *box, Database &db, const QString &table, const QString &displayField,
                          const QString &codeField, const QString &orderBy, const QString &where,
                          const Params &params, const QString &lastItem);
void fillJsfsCombo(QComboBox *box, const QString &kind);

// The code of the item at `index`; empty text for an item without a code or
// an index outside the box.
QString getCxComboCode(const QComboBox *box, int index);
// The index of the first item carrying `code`; -1 when none does. Items are
// chosen by their code, never by their text, which two records may share.
int findCxComboCode(const QComboBox *box, const QString &code);

} // namespace jxc

Q_DECLARE_METATYPE(jxc::TMyObject)
