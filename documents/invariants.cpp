#include "documents/invariants.h"

#include "core/Comm.h"
#include "core/Decimal.h"
#include "core/ledgers.h"
#include "documents/docKinds.h"
#include "documents/docLogic.h"

namespace jxc {

namespace {

struct PartyKind {
    const char *type;  // k_type of the account ledger
    const char *table;
    const char *sn;
    const char *amount;
    const char *word;
};
constexpr PartyKind kPartyKinds[] = {
    {"kh", "jxc_khxx", "kh_sn", "kh_lwje", "客户"},
    {"ghs", "jxc_ghsxx", "ghs_sn", "ghs_lwje", "供货商"},
};

QString amountText(const QVariant &v)
{
    return Decimal::fromVariant(v).toString();
}

bool same(const QVariant &a, const QVariant &b)
{
    return Decimal::fromVariant(a) == Decimal::fromVariant(b);
}

// Each goods' stock, average cost and value against the last row of its movement ledger.
void checkGoods(Database &db, QStringList &out)
{
    const ResultSet rs = db.query(QStringLiteral(
        "SELECT g.g_sn, g.g_kc, g.g_hyj,"
        " (SELECT l.gl_kc FROM jxc_goodslist l WHERE l.g_sn = g.g_sn ORDER BY l.gl_kdrq DESC, l.id DESC LIMIT 1),"
        " (SELECT l.gl_kczje FROM jxc_goodslist l WHERE l.g_sn = g.g_sn ORDER BY l.gl_kdrq DESC, l.id DESC LIMIT 1)"
        " FROM jxc_goods g WHERE g.g_sn <> ? ORDER BY g.g_sn"),
        {kDiscountGoodsSn});
    for (const auto &r : rs.rows) {
        const QString sn = r.at(0).toString();
        if (!same(r.at(1), r.at(3)))
            out << QStringLiteral("商品‘%1’的库存%2与出入库明细的结存%3不符")
                       .arg(sn, amountText(r.at(1)), amountText(r.at(3)));
        if (!same(r.at(2), r.at(4)))
            out << QStringLiteral("商品‘%1’的库存金额%2与出入库明细的结存金额%3不符")
                       .arg(sn, amountText(r.at(2)), amountText(r.at(4)));
    }
}

// Each document of every kind: approved with its movement rows (one per line) and its
// account row, pending with neither.
void checkDocuments(Database &db, QStringList &out)
{
    for (const DocKindInfo *k : docKinds()) {
        const QString account = k->hasAccountRow()
            ? QStringLiteral("(SELECT count(*) FROM jxc_ysyfk y WHERE y.gl_djh = h.gl_djh AND y.k_type = '%1')")
                  .arg(k->accountType)
            : QStringLiteral("0");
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
    const auto add = [&](const QString &sql, const QString &what) {
        for (const auto &r : db.query(sql).rows) {
            QStringList cells{what, r.at(0).toString()};
            for (int c = 1; c < r.size(); ++c)
                cells << amountText(r.at(c));
            lines << cells.join(QLatin1Char(' '));
        }
    };
    add(QStringLiteral("SELECT g_sn || ' ' || coalesce(gl_djh, '') || ' #' || id, gl_sqsl, gl_sqje, gl_kc, gl_pjjj,"
                       " gl_kczje, gl_lr FROM jxc_goodslist ORDER BY id"),
        QStringLiteral("出入库明细"));
    // A goods' average cost is left out: the goods dialog may set it by hand (the ledger
    // rows keep their own running cost, compared above).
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
void checkRecomputation(Database &db, int jeDecimals, QStringList &out)
{
    const QStringList before = ledgerState(db);
    Transaction tx(db);
    for (const auto &r : db.query(QStringLiteral("SELECT g_sn FROM jxc_goods ORDER BY g_sn")).rows)
        recomputeStockLedger(db, r.at(0).toString(), QString(), jeDecimals);
    for (const PartyKind &p : kPartyKinds) {
        const ResultSet parties = db.query(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(QLatin1String(p.sn), QLatin1String(p.table)));
        for (const auto &r : parties.rows)
            updateLjje(db, r.at(0).toString(), QString::fromLatin1(p.type), QString(QLatin1String("")));
    }
    const QStringList after = ledgerState(db);
    tx.rollback();
    if (after == before)
        return;
    // The rows are the same rows in the same order; name the first few that differ.
    int named = 0;
    for (int i = 0; i < qMin(before.size(), after.size()) && named < 20; ++i) {
        if (before.at(i) != after.at(i)) {
            out << QStringLiteral("重新计算会改变：%1 → %2").arg(before.at(i), after.at(i));
            ++named;
        }
    }
}

} // namespace

QStringList checkInvariants(Database &db, int jeDecimals)
{
    if (jeDecimals < 0)
        jeDecimals = db.scalar(QStringLiteral("SELECT cs_xsws FROM jxc_xtcs ORDER BY id LIMIT 1")).toInt();
    QStringList out;
    checkGoods(db, out);
    checkDocuments(db, out);
    checkParties(db, out);
    checkRecomputation(db, jeDecimals, out);
    return out;
}

} // namespace jxc
