#pragma once
// The seven small code tables (colours, units, shelves, departments, regions,
// supplier types, customer types): how each is listed, named, numbered,
// changed and deleted, and how the combo boxes of the windows that pick from
// them are filled.
#include "core/Comm.h"
#include "core/Database.h"

#include <QStringList>

namespace jxc {

enum class CodeTableKind { Color, Dw, Hjxx, Dept, Zone, GhsType, KhType };

struct CodeTableDef {
    CodeTableKind kind;
    QString table;
    QString snField;
    QString nameField;
    QString defaultField;     // the "at most one row" flag, empty when the table has none
    QString listOrder;        // order of the list query
    int nameMaxLength;        // what the name field takes
    bool sanitizeAsName;      // safeSqlName, else safeSqlText
    QString emptyNameMessage; // refusal of an empty name
    QString deleteQuestion;   // empty: the list never deletes
    QString deleteTitle;      // the title of that question
    QStringList callerTags;   // the openers whose combo box the list refills
};

const CodeTableDef &codeTableDef(CodeTableKind kind);

// The SQL of the list query: every row of the table in the list's order.
QString codeListSql(const CodeTableDef &def);

// The name as stored: trimmed, then passed through the table's sanitizer.
QString codeStoredName(const CodeTableDef &def, const QString &entry);
// Why a name cannot be stored (empty name, too long for the column), or empty text.
QString codeNameRefusal(const CodeTableDef &def, const QString &entry);

// Adds a row with the next serial number and the stored name; with a default
// flag, `isDefault` clears the flag of every other row first. Returns the number.
// Throws DbError with the refusal text when the name is refused.
QString addCodeEntry(Database &db, const CodeTableDef &def, const QString &entry, bool isDefault = false);
// Renames the row `id` (and sets its default flag where the table has one).
void modifyCodeEntry(Database &db, const CodeTableDef &def, qint64 id, const QString &entry, bool isDefault = false);

// Why the row (number `sn`, stored name `name`) cannot be deleted, or empty text.
QString codeDeleteRefusal(Database &db, const CodeTableDef &def, const QString &sn, const QString &name);
// Deletes the row `id`; throws DbError with the refusal text when it is refused.
void deleteCodeEntry(Database &db, const CodeTableDef &def, qint64 id);

// Renames the customer type `ktSn` and carries the new name to every customer
// that showed the old one. Returns the number of customers changed.
int renameKhType(Database &db, const QString &ktSn, const QString &entry);

// The items of the opener's combo box of a table, filled the way the opener fills it.
QList<ComboItem> codeCallerComboItems(Database &db, CodeTableKind kind);
// The add-new item of the goods and document combo boxes ("增加新颜色..." and so on),
// empty for the tables whose boxes have none.
QString codeAddNewItem(CodeTableKind kind);

// Whether the customer-type list refills the box of opener `callerForm`: the
// customer being changed ("khgl_modi", customer `curKhSn`) must not be of the
// retail level "1000".
bool khTypeRefillsCaller(Database &db, const QString &callerForm, const QString &curKhSn);

} // namespace jxc
