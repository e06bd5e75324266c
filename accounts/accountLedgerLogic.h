#pragma once
// The receivables and payables ledgers of a period: per party an opening row
// with the balance before the period followed by the period's rows with their
// running balances (detail), and per party the period's totals with the
// balance at the period's end (summary). Forbidden parties are left out.
#include "core/Database.h"
#include "masterdata/partyLogic.h"

#include <QDate>
#include <QString>

namespace jxc {

struct AccountLedgerTraits {
    PartyKind party;
    QString windowClass;  // TF_Yskgl, TF_Yfkgl
    QString caption;      // 应收款管理, 应付款管理
    QString openingText;  // 期初应收, 期初应付
    QString detailTemplate; // yskmxb.fr3, yfkmxb.fr3
    QString summaryTitle; // 应收款汇总表, 应付款汇总表
    // Column heads of the detail view, in the order of accountDetailFields().
    QStringList detailCaptions;
    // Column heads of the summary view: number, name, raised, lowered, balance.
    QStringList summaryCaptions;

    const PartyTraits &partyTraits() const { return jxc::partyTraits(party); }
};

const AccountLedgerTraits &accountLedgerTraits(PartyKind party);

// The detail view's shown fields, in order: number, party name, document number,
// date, payment method, row text, opening, raised, lowered, balance, note.
QStringList accountDetailFields(PartyKind party);
// The summary view's shown fields: party name, number, raised, lowered, balance.
QStringList accountSummaryFields(PartyKind party);

// Detail rows: for each party with rows before the period, one opening row dated
// the period's first day carrying the balance of its last row before the period
// (dsort 1); then every row of the period (dsort 2); ordered by party, date,
// dsort, id. Fields: the shown ones in the order shown (accountDetailFields),
// then id, a_name, u_sn, k_yhje, k_type, k_djlx, k_flag, dsort.
QString accountDetailSql(PartyKind party, bool onePartyOnly);
// Summary rows: for each party with rows in the period or a balance other than 0
// before it: the party name, k_ghskh, yfje (raised in the period), sfje (lowered
// in the period) and wfje, the balance at the end of the period (the balance
// before it plus the period's opening amounts, raised and lowered amounts);
// ordered by party.
QString accountSummarySql(PartyKind party, bool onePartyOnly);
// Bound values of both: the party kind, the period bounds and, with one party only, the party.
Params accountLedgerParams(PartyKind party, const QDate &from, const QDate &to, const QString &partySn);

} // namespace jxc
