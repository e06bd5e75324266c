/*
 * Audits an account set by comparing figures that are stored in two places and appending one
 * Chinese message per disagreement to a shared list. checkInvariants runs its passes in turn over
 * goods, documents and parties, which only read, and ends with a trial recomputation. That last
 * pass takes a text snapshot of the ledgers, lets the ledger routines rewrite them inside a
 * transaction, takes a second snapshot and rolls back. Outside the SQL, stock and money figures go
 * through Decimal both for comparing and for printing.
 */
#include "documents/invariants.h"

#include "core/Comm.h"
#include "core/Decimal.h"
#include "core/ledgers.h"
#include "documents/docKinds.h"
#include "documents/docLogic.h"

namespace jxc {

namespace {

// Lets one SQL text serve both customers and suppliers. Table and column names cannot be bound as
// parameters, so they are pasted into the statement from these constants.
struct PartyKind {
    const char *type;  // k_type of the account ledger
    const char *table;
    // Key column of the table, matched with k_ghskh in the account ledger.
    const char *sn;
    // Column with the party's outstanding amount, which must equal the last k_ljje.
    const char *amount;
    // Chinese word for the messages; it is UTF-8, so it needs fromUtf8 where the other fields are
    // plain Latin-1.
    const char *word;
};
constexpr PartyKind kPartyKinds[] = {
    {"kh", "jxc_khxx", "kh_sn", "kh_lwje", "客户"},
    {"ghs", "jxc_ghsxx", "ghs_sn", "ghs_lwje", "供货商"},
};

// Printing through Decimal makes two snapshot lines differ because of the number, not because of
// the variant type a query returned.
QString amountText(const QVariant &v)
{
    return Decimal::fromVariant(v).toString();
}

// Compares the numbers rather than the variants, since the two sides come from different tables
// and may arrive as different types.
bool same(const QVariant &a, const QVariant &b)
{
    return Decimal::fromVariant(a) == Decimal::fromVariant(b);
}

// Each goods' stock, average cost and value against the last row of its movement
// ledger, and each row that leaves no stock holding no value.
void checkGoods(Database &db, QStringList &out)
{
    // The subquery picks the latest ledger row by date, with the higher id winning within one
    // date. The left join keeps goods that never moved; their ledger columns come back null, and
    // the last column tells the two cases apart.
    const ResultSet rs = db.query(QStringLiteral(
        "SELECT g.g_sn, g.g_kc, g.g_hyj, g.g_pjjj, l.gl_kc, l.gl_kczje, l.gl_pjjj, l.id IS NOT NULL"
        " FROM jxc_goods g LEFT JOIN jxc_goodslist l ON l.id = (SELECT m.id FROM jxc_goodslist m"
        " WHERE m.g_sn = g.g_sn ORDER BY m.gl_kdrq DESC, m.id DESC LIMIT 1)"
        " WHERE g.g_sn <> ? ORDER BY g.g_sn"),
        {kDiscountGoodsSn});
    for (const auto &r : rs.rows) {
        const QString sn = r.at(0).toString();
        if (!same(r.at(1), r.at(4)))
            out << QStringLiteral("商品‘%1’的库存%2与出入库明细的结存%3不符")
                       .arg(sn, amountText(r.at(1)), amountText(r.at(4)));
        if (!same(r.at(2), r.at(5)))
            out << QStringLiteral("商品‘%1’的库存金额%2与出入库明细的结存金额%3不符")
                       .arg(sn, amountText(r.at(2)), amountText(r.at(5)));
        // The average cost is compared only if a ledger row exists. Stock and value are compared
        // in either case, so goods without movements must still agree with the null side as
        // Decimal reads it.
        if (r.at(7).toBool() && !same(r.at(3), r.at(6)))
            out << QStringLiteral("商品‘%1’的成本均价%2与出入库明细的结存单价%3不符")
                       .arg(sn, amountText(r.at(3)), amountText(r.at(6)));
    }
    // Looks at every row of the ledger, not just the last one, because a value left over at zero
    // stock may sit in the middle of the history. At most 20 rows are named.
    const ResultSet empty = db.query(QStringLiteral(
        "SELECT g_sn, coalesce(gl_djh, ''), id, gl_kczje FROM jxc_goodslist"
        " WHERE coalesce(gl_kc, 0) = 0 AND coalesce(gl_kczje, 0) <> 0 AND g_sn <> ? ORDER BY id LIMIT 20"),
        {kDiscountGoodsSn});
    for (const auto &r : empty.rows)
        out << QStringLiteral("商品‘%1’在单据‘%2’(#%3)之后已无库存，结存金额却为%4")
                   .arg(r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), amountText(r.at(3)));
}

// The approved documents of a kind whose movement rows are not those of their lines: per
// goods, as many rows as lines and (but for the stock-taking, which books differences) the
// same quantity.
QStringList movementsUnlikeLines(Database &db, const DocKindInfo &k)
{
    // The second argument puts a literal %1 back into the text. The multi-argument arg() replaces
    // in a single pass, so this placeholder survives and is filled later with the alias l or m.
    const QString approved = QStringLiteral("JOIN %1 h ON h.gl_djh = %2.gl_djh AND h.%3 <> 0 AND %4")
                                 .arg(k.headerTable, QStringLiteral("%1"), k.hStatus, memberCondition(k, QStringLiteral("h")));
    // Without quantities both sides select the constant 0, so only goods and row counts are
    // compared.
    const bool quantities = k.kind != DocKind::Kcpd;
    const QString lines = QStringLiteral("SELECT l.gl_djh, l.g_sn, count(*), %1 FROM %2 l %3"
                                         " JOIN jxc_goods g ON g.g_sn = l.g_sn GROUP BY l.gl_djh, l.g_sn")
                              .arg(quantities ? QStringLiteral("sum(l.%1)").arg(k.lQuantity) : QStringLiteral("0"),
                                   k.lineTable, approved.arg(QStringLiteral("l")));
    const QString rows = QStringLiteral("SELECT m.gl_djh, m.g_sn, count(*), %1 FROM jxc_goodslist m %2"
                                        " GROUP BY m.gl_djh, m.g_sn")
                             .arg(quantities ? QStringLiteral("sum(m.gl_sysl)") : QStringLiteral("0"),
                                  approved.arg(QStringLiteral("m")));
    // EXCEPT in both directions finds groups present on one side only. Two lines of the same goods
    // with 3 and 5 give (number, goods, 2, 8); a single movement row of 8 gives (number, goods, 1,
    // 8), so both groups remain and DISTINCT names the document once. The inner SELECT wrappers
    // are needed because EXCEPT and UNION ALL otherwise group from left to right.
    const ResultSet rs = db.query(QStringLiteral("SELECT DISTINCT gl_djh FROM (SELECT * FROM (%1 EXCEPT %2)"
                                                 " UNION ALL SELECT * FROM (%2 EXCEPT %1)) ORDER BY gl_djh LIMIT 20")
                                      .arg(lines, rows));
    QStringList numbers;
    for (const auto &r : rs.rows)
        numbers << r.at(0).toString();
    return numbers;
}

// Each document of every kind: with lines; approved with its movement rows (those of its
// lines) and its account row, pending with neither.
void checkDocuments(Database &db, QStringList &out)
{
    for (const DocKindInfo *k : docKinds()) {
        // Covers pending and approved documents alike, as the status is not part of the condition.
        const ResultSet bare = db.query(
            QStringLiteral("SELECT h.gl_djh FROM %1 h WHERE %2 AND NOT EXISTS (SELECT 1 FROM %3 l WHERE l.gl_djh = h.gl_djh)"
                           " ORDER BY h.gl_djh")
                .arg(k->headerTable, memberCondition(*k, QStringLiteral("h")), k->lineTable));
        for (const auto &r : bare.rows)
            out << QStringLiteral("%1单据‘%2’没有商品明细").arg(k->caption, r.at(0).toString());
        // At most 20 documents of each kind come from here. One whose total row count is also
        // wrong can be named again by the loop below.
        for (const QString &number : movementsUnlikeLines(db, *k))
            out << QStringLiteral("已审核%1单据‘%2’的出入库明细与其商品明细不符").arg(k->caption, number);
        // A kind without an account row selects the constant 0, which keeps the column positions
        // the same and makes the pending check on account rows pass.
        const QString account = k->hasAccountRow()
            ? QStringLiteral("(SELECT count(*) FROM jxc_ysyfk y WHERE y.gl_djh = h.gl_djh AND y.k_type = '%1')")
                  .arg(k->accountType)
            : QStringLiteral("0");
        // Lines are counted through a join with the goods table, so a line whose goods no longer
        // exist does not count towards the expected movements.
        const ResultSet rs = db.query(
            QStringLiteral("SELECT h.gl_djh, h.%1,"
                           " (SELECT count(*) FROM %2 l JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = h.gl_djh),"
                           " (SELECT count(*) FROM jxc_goodslist m WHERE m.gl_djh = h.gl_djh), %3"
                           " FROM %4 h WHERE %5 ORDER BY h.gl_djh")
                .arg(k->hStatus, k->lineTable, account, k->headerTable, memberCondition(*k, QStringLiteral("h"))));
        for (const auto &r : rs.rows) {
            const QString number = r.at(0).toString();
            const bool approved = r.at(1).toInt() != 0;
            const int lines = r.at(2).toInt();
            const int movements = r.at(3).toInt();
            const int accountRows = r.at(4).toInt();
            if (approved) {
                if (movements != lines)
                    out << QStringLiteral("已审核%1单据‘%2’有%3行商品，出入库明细却有%4行")
                               .arg(k->caption, number).arg(lines).arg(movements);
                // Exactly one row is required: a missing row and a doubled one are both reported.
                if (k->hasAccountRow() && accountRows != 1)
                    out << QStringLiteral("已审核%1单据‘%2’应有一行往来帐，却有%3行")
                               .arg(k->caption, number).arg(accountRows);
            } else {
                if (movements != 0)
                    out << QStringLiteral("未审核%1单据‘%2’却有%3行出入库明细").arg(k->caption, number).arg(movements);
                if (accountRows != 0)
                    out << QStringLiteral("未审核%1单据‘%2’却有%3行往来帐").arg(k->caption, number).arg(accountRows);
            }
        }
    }
}

// Each customer's and supplier's outstanding amount against the last running balance of
// its account ledger.
void checkParties(Database &db, QStringList &out)
{
    for (const PartyKind &p : kPartyKinds) {
        // The subquery yields the balance of the party's latest account row, by date and then id,
        // or null for a party without any. The ledger type is a value and can be bound, unlike the
        // names.
        const ResultSet rs = db.query(
            QStringLiteral("SELECT p.%1, p.%2, (SELECT y.k_ljje FROM jxc_ysyfk y WHERE y.k_type = ? AND y.k_ghskh = p.%1"
                           " ORDER BY y.k_rq DESC, y.id DESC LIMIT 1) FROM %3 p ORDER BY p.%1")
                .arg(QLatin1String(p.sn), QLatin1String(p.amount), QLatin1String(p.table)),
            {QString::fromLatin1(p.type)});
        for (const auto &r : rs.rows) {
            if (!same(r.at(1), r.at(2)))
                out << QStringLiteral("%1‘%2’的往来金额%3与往来帐的余额%4不符")
                           .arg(QString::fromUtf8(p.word), r.at(0).toString(), amountText(r.at(1)), amountText(r.at(2)));
        }
    }
}

// The running columns of both ledgers and the values they set, one line per row.
QStringList ledgerState(Database &db)
{
    QStringList lines;
    // The first column of each statement identifies the row and is kept as text; the columns after
    // it are figures.
    const auto add = [&](const QString &sql, const QString &what) {
        for (const auto &r : db.query(sql).rows) {
            QStringList cells{what, r.at(0).toString()};
            for (int c = 1; c < r.size(); ++c)
                cells << amountText(r.at(c));
            lines << cells.join(QLatin1Char(' '));
        }
    };
    // Including the id keeps rows of the same goods and document apart, and ordering by it gives
    // both snapshots the same sequence.
    add(QStringLiteral("SELECT g_sn || ' ' || coalesce(gl_djh, '') || ' #' || id, gl_sqsl, gl_sqje, gl_kc, gl_pjjj,"
                       " gl_kczje, gl_lr FROM jxc_goodslist ORDER BY id"),
        QStringLiteral("出入库明细"));
    add(QStringLiteral("SELECT g_sn, g_kc, g_hyj FROM jxc_goods ORDER BY g_sn"), QStringLiteral("商品"));
    add(QStringLiteral("SELECT k_type || ' ' || k_ghskh || ' ' || coalesce(gl_djh, '') || ' #' || id, k_ljje"
                       " FROM jxc_ysyfk ORDER BY id"),
        QStringLiteral("往来帐"));
    for (const PartyKind &p : kPartyKinds)
        add(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                .arg(QLatin1String(p.sn), QLatin1String(p.amount), QLatin1String(p.table)),
            QString::fromUtf8(p.word));
    return lines;
}

// Recomputes every ledger from its start inside a transaction that is rolled back, and
// names what the recomputation would change.
void checkRecomputation(Database &db, QStringList &out)
{
    // Taken before the transaction starts, so it holds the figures as they are stored.
    const QStringList before = ledgerState(db);
    Transaction tx(db);
    for (const auto &r : db.query(QStringLiteral("SELECT g_sn FROM jxc_goods ORDER BY g_sn")).rows)
        recomputeStockLedger(db, r.at(0).toString(), QString());
    for (const PartyKind &p : kPartyKinds) {
        const ResultSet parties = db.query(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(QLatin1String(p.sn), QLatin1String(p.table)));
        for (const auto &r : parties.rows)
            updateLjje(db, r.at(0).toString(), QString::fromLatin1(p.type), QString(QLatin1String("")));
    }
    // Must be read before the rollback; afterwards the old figures would be back and no difference
    // could show. The comparison can wait, because both snapshots are in memory.
    const QStringList after = ledgerState(db);
    tx.rollback();
    if (after == before)
        return;
    // The rows are the same rows in the same order; name the first few that differ.
    int named = 0;
    // Pairs lines by position, which works because recomputing changes figures and not the set of
    // rows. A difference early in a ledger can carry into every later balance, hence the limit of
    // 20.
    for (int i = 0; i < qMin(before.size(), after.size()) && named < 20; ++i) {
        if (before.at(i) != after.at(i)) {
            out << QStringLiteral("重新计算会改变：%1 → %2").arg(before.at(i), after.at(i));
            ++named;
        }
    }
}

} // namespace

QStringList checkInvariants(Database &db)
{
    // The passes append in this order, so stored disagreements are listed before what a
    // recomputation would change.
    QStringList out;
    checkGoods(db, out);
    checkDocuments(db, out);
    checkParties(db, out);
    checkRecomputation(db, out);
    return out;
}

} // namespace jxc
