#pragma once
// Customers and suppliers: one set of rules for both kinds of party, set apart
// by a small table of what differs (table and column names, ledger kind,
// opening-row prefix, texts). Adding a party also writes its opening row of the
// account ledger; renaming one renames its party name in the stock movement
// ledger; a party is deleted only while its ledger holds nothing but opening rows.
#include "core/Database.h"
#include "core/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace jxc {

enum class PartyKind { Customer, Supplier };

struct PartyTraits {
    PartyKind kind;
    QString table;         // jxc_khxx, jxc_ghsxx
    QString prefix;        // column prefix: "kh", "ghs"
    QString ledgerType;    // k_type of the account ledger: "kh", "ghs"
    QString openingPrefix; // document-number prefix and k_djlx of the opening row: "YS", "YF"
    QString word;          // "客户", "供货商"
    QString typeNameField; // kt_name, gt_name
    QString amountField;   // the outstanding amount the windows show: kh_lwje, ghs_lwje2
    int noteLimit;         // characters of the note that are stored
    int noteEntryLimit;    // characters the note field takes
    QStringList documents; // header tables of the documents that name such a party (by field("sn"))

    // A column of the party table: field("name") is "kh_name" or "ghs_name".
    QString field(const char *name) const;
};

const PartyTraits &partyTraits(PartyKind kind);

// The built-in party of both tables, which cannot be deleted.
inline const QString kBuiltinPartySn = QStringLiteral("100001");
// The first customer type (price level).
inline const QString kFirstPriceLevel = QStringLiteral("1000");

// What the add and modify dialogs hand over, as typed.
struct PartyFields {
    QString name, lxr, tele, address, note;
    bool isDefault = false;
    bool forbid = false;
    QString typeSn;   // customers: the price level (kt_sn); suppliers keep none
    QString typeName; // kt_name or gt_name
    QString zoneName; // z_name, empty for none
    // The texts are stored as given (a workbook's cells), without the name sanitizer.
    bool asRead = false;
};

// A stored party with its outstanding amount as the windows show it.
struct PartyRecord : PartyFields {
    QString sn;
    Decimal amount;
};

// The party with number `sn`; false when there is none.
bool readParty(Database &db, PartyKind kind, const QString &sn, PartyRecord *out);

// The refusal that stops a save, or empty text: an empty name, a name taken by
// another party when adding (compared in its stored, sanitized form), and for a
// customer a missing price level.
QString partySaveRefusal(Database &db, PartyKind kind, const PartyFields &fields, bool adding);

// Appends the party (next serial number, pinyin initials, amounts 0) and its
// opening row of the account ledger dated `today`, in one transaction; a checked
// default flag first clears every other party's. Returns the new number.
QString addParty(Database &db, PartyKind kind, const PartyFields &fields, const QString &czyName,
                 const QDate &today = QDate::currentDate());

// Stores the fields of party `sn` in one transaction; the outstanding amounts are
// left as the account ledger keeps them. A changed name also changes the party
// name of every stock movement row that carried the old name.
void modifyParty(Database &db, PartyKind kind, const QString &sn, const PartyFields &fields);

// "该客户已发生过业务，不能删除！" when the account ledger holds a row of the party
// other than an opening row, or an opening row with an amount while the party's
// balance is not 0; "该客户已被单据使用，不能删除！" naming the documents, pending
// or approved, that name the party (approving one would book to a party that is
// gone); "该客户为系统内置客户，不能删除！" for the built-in party (the supplier
// texts likewise); else empty text.
QString partyDeleteRefusal(Database &db, PartyKind kind, const QString &sn);
// The question asked before a delete.
QString partyDeleteQuestion(PartyKind kind);
// Deletes the party and its account-ledger rows in one transaction; throws
// DbError with the refusal, deleting nothing, when partyDeleteRefusal refuses.
void deleteParty(Database &db, PartyKind kind, const QString &sn);

void setPartyForbid(Database &db, PartyKind kind, const QString &sn, bool forbid);

// The list's statement: every party, forbidden ones too, by id. Suppliers first
// copy their outstanding payable into the shown copy (ghs_lwje2).
void preparePartyList(Database &db, PartyKind kind);
// `where` (from partySearchWhere) narrows the list.
QString partyListSql(PartyKind kind, const QString &where = QString());

// The fields the list's key search looks in (number, name, initials, contact,
// telephone, address).
QStringList partyKeyFields(PartyKind kind);

// The search dialog's condition: each non-empty value (name, contact, telephone,
// address) must occur in its field; wildcards typed in a value are matched as
// themselves. Empty text when every value is empty.
QString partySearchWhere(PartyKind kind, const QStringList &values, Params *params);

} // namespace jxc
