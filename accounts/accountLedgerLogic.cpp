/*
 * Holds what differs between the customer and the supplier ledger, and builds the SQL and bound
 * values of their two views. Texts come from a traits record per party kind, while table and
 * column names come from the party traits, so one SQL text serves both kinds. The SQL refers to
 * :type, :d1, :d2, :open and :party by name, and accountLedgerParams() has to supply them. The
 * caller must make the same choice of one party or all parties for the SQL and for the values.
 */
#include "accounts/accountLedgerLogic.h"

#include "accounts/registrationLogic.h"

namespace jxc {

const AccountLedgerTraits &accountLedgerTraits(PartyKind party)
{
    // Both records are built on the first call and live until the program ends, so callers may
    // keep the reference. Values are assigned by position and must follow the member order of the
    // struct.
    static const AccountLedgerTraits receivables{
        PartyKind::Customer,
        QStringLiteral("TF_Yskgl"),
        QStringLiteral("应收款管理"),
        QStringLiteral("期初应收"),
        QStringLiteral("yskmxb.fr3"),
        QStringLiteral("应收款汇总表"),
        {QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("单据号"), QStringLiteral("开单日期"),
         QStringLiteral("收款方式"), QStringLiteral("单据类型"), QStringLiteral("期初应收"), QStringLiteral("本期应收"),
         QStringLiteral("本期已收"), QStringLiteral("期末应收"), QStringLiteral("备注")},
        {QStringLiteral("客户名称"), QStringLiteral("客户编号"), QStringLiteral("应收金额"), QStringLiteral("已收金额"),
         QStringLiteral("期末应收")}};
    static const AccountLedgerTraits payables{
        PartyKind::Supplier,
        QStringLiteral("TF_Yfkgl"),
        QStringLiteral("应付款管理"),
        QStringLiteral("期初应付"),
        QStringLiteral("yfkmxb.fr3"),
        QStringLiteral("应付款汇总表"),
        {QStringLiteral("供货商编号"), QStringLiteral("供货商名称"), QStringLiteral("单据号"),
         QStringLiteral("开单日期"), QStringLiteral("付款方式"), QStringLiteral("单据类型"), QStringLiteral("期初应付"),
         QStringLiteral("本期应付"), QStringLiteral("本期已付"), QStringLiteral("期末应付"), QStringLiteral("备注")},
        {QStringLiteral("供货商名称"), QStringLiteral("供货商编号"), QStringLiteral("应付金额"),
         QStringLiteral("已付金额"), QStringLiteral("期末应付")}};
    // Every kind other than Customer gets the payables record.
    return party == PartyKind::Customer ? receivables : payables;
}

QStringList accountDetailFields(PartyKind party)
{
    // The grid matches its captions and widths to this order, and the SQL returns the same order.
    return {QStringLiteral("k_ghskh"), partyTraits(party).field("name"), QStringLiteral("gl_djh"),
            QStringLiteral("k_rq"), QStringLiteral("k_fkfs"), QStringLiteral("k_djtxt"), QStringLiteral("k_qcje"),
            QStringLiteral("k_yfje"), QStringLiteral("k_sfje"), QStringLiteral("k_ljje"), QStringLiteral("k_note")};
}

QStringList accountSummaryFields(PartyKind party)
{
    // Unlike in the detail list, the name comes before the number; the summary captions follow
    // this order.
    return {partyTraits(party).field("name"), QStringLiteral("k_ghskh"), QStringLiteral("yfje"),
            QStringLiteral("sfje"), QStringLiteral("wfje")};
}

namespace {

// The id of the party's last ledger row dated before the period.
QString lastRowBeforePeriod(const PartyTraits &p, const QString &column)
{
    // Rows of the same date are decided by the highest id: with rows 7 and 9 both on the last day
    // before the period, 9 is taken. The text works only inside a query that names the party table
    // p and binds :type and :d1.
    return QStringLiteral("(SELECT z.%1 FROM jxc_ysyfk z WHERE z.k_type = :type AND z.k_ghskh = p.%2 "
                          "AND z.k_rq < :d1 ORDER BY z.k_rq DESC, z.id DESC LIMIT 1)")
        .arg(column, p.field("sn"));
}

} // namespace

QString accountDetailSql(PartyKind party, bool onePartyOnly)
{
    const PartyTraits &p = partyTraits(party);
    const QString name = p.field("name");
    const QString forbid = QStringLiteral("p.%1 = 0").arg(p.field("forbid"));
    const QString onParty = onePartyOnly ? QStringLiteral(" AND p.%1 = :party").arg(p.field("sn")) : QString();
    // The first half makes the opening rows. A last earlier balance of 500 shows as opening 500,
    // raised 0, lowered 0 and balance 500; a party without earlier rows finds no id to join and
    // gets no opening row. Balances in the second half are the stored ones, not recomputed. Both
    // halves must list their columns in the same order, because UNION ALL matches them by
    // position. dsort puts the opening row ahead of movements with the same date value.
    return QStringLiteral(
               "SELECT * FROM ("
               "SELECT y.k_ghskh, p.%1, '' AS gl_djh, :d1 AS k_rq, :open AS k_fkfs, :open AS k_djtxt, "
               "y.k_ljje AS k_qcje, 0 AS k_yfje, 0 AS k_sfje, y.k_ljje, '' AS k_note, y.id, '' AS a_name, "
               "'' AS u_sn, 0 AS k_yhje, '' AS k_type, :open AS k_djlx, '' AS k_flag, 1 AS dsort "
               "FROM %2 p JOIN jxc_ysyfk y ON y.id = %3 WHERE %4%5 "
               "UNION ALL "
               "SELECT y.k_ghskh, p.%1, y.gl_djh, y.k_rq, y.k_fkfs, y.k_djtxt, y.k_qcje, y.k_yfje, y.k_sfje, "
               "y.k_ljje, y.k_note, y.id, y.a_name, y.u_sn, y.k_yhje, y.k_type, y.k_djlx, y.k_flag, 2 AS dsort "
               "FROM jxc_ysyfk y JOIN %2 p ON p.%6 = y.k_ghskh "
               "WHERE y.k_type = :type AND y.k_rq >= :d1 AND y.k_rq <= :d2 AND %4%5"
               ") ORDER BY k_ghskh, k_rq, dsort, id")
        .arg(name, p.table, lastRowBeforePeriod(p, QStringLiteral("id")), forbid, onParty, p.field("sn"));
}

// The period's totals of each party with ledger rows in it; wfje is the
// period's net alone (balances before the period are left out).
QString accountSummarySql(PartyKind party, bool onePartyOnly)
{
    const PartyTraits &p = partyTraits(party);
    const QString onParty = onePartyOnly ? QStringLiteral(" AND p.%1 = :party").arg(p.field("sn")) : QString();
    // max() yields one name per group without grouping by it, and total() gives 0 where every
    // value is null, which sum() would not.
    return QStringLiteral(
               "SELECT max(p.%1) AS %1, y.k_ghskh, total(y.k_yfje) AS yfje, total(y.k_sfje) AS sfje, "
               "total(y.k_yfje) - total(y.k_sfje) AS wfje "
               "FROM jxc_ysyfk y JOIN %3 p ON p.%2 = y.k_ghskh "
               "WHERE y.k_type = :type AND y.k_rq >= :d1 AND y.k_rq <= :d2 AND p.%4 = 0%5 "
               "GROUP BY y.k_ghskh ORDER BY y.k_ghskh")
        .arg(p.field("name"), p.field("sn"), p.table, p.field("forbid"), onParty);
}

Params accountLedgerParams(PartyKind party, const QDate &from, const QDate &to, const QString &partySn)
{
    // One map serves both queries, so it also carries :open, which only the detail SQL uses.
    QVariantMap v{{QStringLiteral("type"), partyTraits(party).ledgerType},
                  {QStringLiteral("d1"), periodStart(from)},
                  {QStringLiteral("d2"), periodEnd(to)},
                  {QStringLiteral("open"), accountLedgerTraits(party).openingText}};
    if (!partySn.isNull())
        v.insert(QStringLiteral("party"), partySn);
    return Params(v);
}

} // namespace jxc
