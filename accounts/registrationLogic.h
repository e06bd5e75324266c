#pragma once
// Hand-registered rows of the account ledger: amounts customers owe (YS),
// receipts from customers (SK), amounts owed to suppliers (YF) and payments to
// suppliers (FK). One set of rules for the four kinds, set apart by a table of
// what differs. Every add, change and delete recomputes the party's running
// balances and outstanding amount in the same transaction.
#include "core/Database.h"
#include "core/Decimal.h"
#include "masterdata/partyLogic.h"

#include <QDate>
#include <QString>

#include <optional>

namespace jxc {

enum class RegistrationKind { Receivable, Receipt, Payable, Payment };

struct RegistrationTraits {
    RegistrationKind kind;
    QString windowClass;    // TF_Yskdj ...
    QString caption;        // 应收款登记 ...
    QString addCaption;     // dialog caption when adding
    QString modiCaption;    // dialog caption when modifying
    PartyKind party;
    QString djlx;           // k_djlx and the number prefix: YS, SK, YF, FK
    QString djtxt;          // k_djtxt
    bool raises;            // the amount goes to k_yfje (raises the balance), else to k_sfje
    int flag;               // k_flag
    QString fkfsAtAdd;      // k_fkfs written when adding
    bool clearsFkfs;        // k_fkfs is emptied when modifying
    QString zeroRefusal;
    QString deleteQuestion;
    QString noPartyRefusal;
    QString amountCaption;  // 应收金额, 收款金额, ...
    QString fkfsCaption;    // 收款方式 / 付款方式; empty when the list has no such column
    QString printTitle;
    QString balanceCaption; // the dialog's label beside the party: 应收金额： / 应付金额：

    const PartyTraits &partyTraits() const { return jxc::partyTraits(party); }
    // The ledger column the amount is kept in: k_yfje or k_sfje.
    QString amountField() const;
};

const RegistrationTraits &registrationTraits(RegistrationKind kind);

// What the dialog hands over.
struct RegistrationEntry {
    QString partySn;
    QDate date;
    Decimal amount;
    QString note;
};

// The refusal that keeps the dialog open (an amount of 0), or empty text.
QString registrationRefusal(RegistrationKind kind, Decimal amount);

// Nothing dated in a year a year-end settlement has closed is added, changed or
// deleted: the three routines below throw DbError with the refusal of
// settledYearRefusal (core/ledgers.h) for the date, and changes nothing.

// The refusal that keeps the stored registration `id` from being changed or
// deleted (its date lies in a settled year), or empty text.
QString registrationRowRefusal(Database &db, qint64 id);

// Appends a registration of `entry.partySn` numbered by today's date, with the
// running balance at its date, then recomputes the party's balances from that
// date on; one transaction. Returns the new number.
QString addRegistration(Database &db, RegistrationKind kind, const RegistrationEntry &entry, const QString &czyName,
                        const QDate &today = QDate::currentDate());

// Changes the amount, date and note of the registration `id` (its party and
// number stay), then recomputes the party's balances from the earlier of the
// old and the new date; one transaction.
void modifyRegistration(Database &db, RegistrationKind kind, qint64 id, const RegistrationEntry &entry,
                        const QString &czyName);

// Deletes the ledger row `id` and recomputes its party's balances from its date; one transaction.
void deleteRegistration(Database &db, qint64 id);

// A stored registration row as the modify dialog shows it.
struct RegistrationRow {
    qint64 id = 0;
    QString djh;
    QString partySn;
    QDate date;
    Decimal amount;
    QString note;
};
bool readRegistration(Database &db, RegistrationKind kind, qint64 id, RegistrationRow *out);

// The party's latest running balance (its row with the latest date, the highest
// id among rows of that date); nothing when it has no ledger row.
std::optional<Decimal> latestBalance(Database &db, PartyKind party, const QString &partySn);

// The party's name; empty text when there is no such party.
QString partyName(Database &db, PartyKind party, const QString &partySn);

// The registration list of a period: the rows of the kind dated from `from` to
// the end of `to`, of one party when `partySn` is not null, newest first. The
// party's name shows under its own column (kh_name or ghs_name).
QString registrationListSql(RegistrationKind kind, bool onePartyOnly);
Params registrationListParams(RegistrationKind kind, const QDate &from, const QDate &to, const QString &partySn);

// Departments in a party list that offers them carry this mark before de_sn.
inline const QString kDepartmentMark = QStringLiteral("d");

// The parties the picker panel offers: those not forbidden, in id order, with
// number, name, initials, contact, telephone and address under the party
// table's own column names. With `departments`, every department follows as
// kDepartmentMark + de_sn with its name and nothing else, the whole list
// ordered by number as text.
QString pickablePartiesSql(PartyKind party, bool departments = false);
// The fields the panel's filter looks in: name and initials, for suppliers also the number.
QStringList partyFilterFields(PartyKind party);

// The period bounds as the lists compare them: "yyyy-MM-dd" and "yyyy-MM-dd 23:59:59".
QString periodStart(const QDate &from);
QString periodEnd(const QDate &to);

} // namespace jxc
