#pragma once
// Account sets with business in them, for the accounts tests: goods with their
// opening stock, customers and suppliers, and approved documents written as
// their approval leaves them (header with status 1 and approval date, lines,
// one stock movement row per line with the goods' ledger recomputed, and for
// party documents one account row with the party's balances recomputed).
#include "core/Comm.h"
#include "core/Database.h"
#include "core/Decimal.h"
#include "core/ledgers.h"
#include "masterdata/partyLogic.h"
#include "masterdata/spxxglLogic.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace jxc::test {

inline QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A goods in the default category with an opening stock `kc` at cost `cost`.
inline void addFixtureGoods(Database &db, const QString &sn, const QString &name, Decimal kc, Decimal cost)
{
    GoodsEntry e;
    e.gcCid = QString::number(kDefaultClassId);
    e.gcSn = db.scalar(QStringLiteral("SELECT gc_sn FROM jxc_goodsclass WHERE gc_cid = ?"), {kDefaultClassId}).toString();
    e.gcName = QStringLiteral("默认类别");
    e.gSn = sn;
    e.gName = name;
    e.jj = cost;
    e.pjjj = cost;
    e.kc = kc;
    e.hyj = kc * cost;
    addGoods(db, e, GoodsAddMode{}, QStringLiteral("admin"), 2);
}

inline QString addFixtureParty(Database &db, PartyKind kind, const QString &name, const QDate &today)
{
    PartyFields f;
    f.name = name;
    f.typeSn = kFirstPriceLevel;
    f.typeName = QStringLiteral("零级(零售客户)");
    return addParty(db, kind, f, QStringLiteral("admin"), today);
}

// The document kinds the fixtures write.
enum class FixtureDoc { Purchase, PurchaseReturn, Sale, SalesReturn, StockTaking };

struct FixtureLine {
    QString goods;
    Decimal quantity; // as the line holds it; returns are entered positive and stored negative
    Decimal amount;
};

namespace detail {

struct DocTables {
    const char *prefix, *header, *lines, *flag, *partyColumn, *dateColumn, *status, *chkrq, *checker, *due, *paid,
        *quantity, *price, *amount, *ledgerKind, *ledgerText;
    int sign;          // stored sign of movement quantities and amounts
    bool supplier;
};

inline const DocTables &docTables(FixtureDoc kind)
{
    static const DocTables t[] = {
        {"CJ", "jxc_jhd", "jxc_jhsp", "cj", "ghs_sn", "j_jhrq", "j_status", "j_chkrq", "j_checker", "j_yfje", "j_sfje",
         "jh_sl", "jh_dj", "jh_zje", "CJ", "采购进货单审核", 1, true},
        {"CT", "jxc_thd", "jxc_thsp", "ct", "ghs_sn", "th_thrq", "th_status", "th_chkrq", "th_checker", "th_yfje",
         "th_sfje", "th_sl", "th_dj", "th_zje", "CT", "采购退货单审核", -1, true},
        {"XS", "jxc_lsxsd", "jxc_lsxssp", "xs", "kh_sn", "ls_xsrq", "ls_status", "ls_chkrq", "ls_checker", "ls_yfje",
         "ls_sfje", "ls_sl", "ls_dj", "ls_zje", "XS", "商品销售单审核", 1, false},
        {"XT", "jxc_xsthd", "jxc_xsthsp", "xt", "kh_sn", "th_xsrq", "th_status", "th_chkrq", "th_checker", "th_yfje",
         "th_sfje", "th_sl", "th_dj", "th_zje", "XT", "顾客退货单审核", -1, false},
        {"PD", "jxc_kcpd", "jxc_kcpdsp", "pd", "", "pd_rq", "pd_status", "pd_chkrq", "pd_checker", "", "", "pd_sl", "",
         "", "", "", 1, false},
    };
    return t[int(kind)];
}

inline QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace detail

// Writes a document of `kind` dated `date`. With a valid `approved` date it is
// approved then: movement rows, goods ledgers and account row as its approval
// leaves them; without one it stays pending. For a stock-taking a line's
// quantity is the counted quantity and its amount the book quantity.
// Returns the document number.
inline QString writeFixtureDocument(Database &db, FixtureDoc kind, const QDate &date, const QDate &approved,
                                    const QString &party, const QVector<FixtureLine> &lines, Decimal paid = Decimal())
{
    using detail::s;
    const detail::DocTables &t = detail::docTables(kind);
    const bool approve = approved.isValid();
    Transaction tx(db);
    const QString djh = getNewDjhByDate(db, s(t.header), QStringLiteral("gl_djh"), s(t.prefix), date);
    Decimal due;
    Decimal counted, book;
    for (const FixtureLine &l : lines) {
        if (kind == FixtureDoc::StockTaking) {
            counted += l.quantity;
            book += l.amount;
            db.exec(QStringLiteral("INSERT INTO jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl, a_name) VALUES (?, ?, ?, ?, 'admin')"),
                    {djh, l.goods, l.quantity, l.amount});
            continue;
        }
        due += l.amount;
        db.exec(QStringLiteral("INSERT INTO %1 (gl_djh, g_sn, %2, %3, %4, a_name) VALUES (?, ?, ?, ?, ?, 'admin')")
                    .arg(s(t.lines), s(t.quantity), s(t.price), s(t.amount)),
                {djh, l.goods, l.quantity, l.amount / l.quantity, l.amount});
    }
    const QString status = approve ? QStringLiteral("1") : QStringLiteral("0");
    if (kind == FixtureDoc::StockTaking) {
        db.exec(QStringLiteral("INSERT INTO jxc_kcpd (gl_djh, pd_sl, kc_sl, pd_rq, pd_status, pd_chkrq, pd_checker, "
                               "a_name) VALUES (?, ?, ?, ?, ?, ?, ?, 'admin')"),
                {djh, counted, book, day(date), status, approve ? day(approved) : QString(),
                 approve ? QStringLiteral("admin") : QString()});
    } else {
        const Decimal sign(t.sign);
        db.exec(QStringLiteral("INSERT INTO %1 (gl_djh, %2, %3, %4, %5, %6, %7, %8, a_name) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'admin')")
                    .arg(s(t.header), s(t.partyColumn), s(t.dateColumn), s(t.due), s(t.paid), s(t.status),
                         s(t.chkrq), s(t.checker)),
                {djh, party, day(date), due * sign, paid * sign, status, approve ? day(approved) : QString(),
                 approve ? QStringLiteral("admin") : QString()});
    }
    if (!approve) {
        tx.commit();
        return djh;
    }

    // One movement row per line, then the goods' ledger from the document's date on.
    for (const FixtureLine &l : lines) {
        const Decimal quantity = kind == FixtureDoc::StockTaking ? l.quantity - l.amount : l.quantity * Decimal(t.sign);
        const Decimal amount = kind == FixtureDoc::StockTaking ? Decimal() : l.amount * Decimal(t.sign);
        db.exec(QStringLiteral("INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_sl, "
                               "gl_zje, gl_lr, gl_chkrq, gl_checker, a_name, ck_sn, ghs_sn, gl_note) "
                               "SELECT ?, ?, ?, g_sn, g_name, ?, ?, ?, 0, ?, 'admin', 'admin', '', ?, '' "
                               "FROM jxc_goods WHERE g_sn = ?"),
                {s(t.flag), djh, day(date), quantity.isZero() ? Decimal() : amount / quantity, quantity, amount,
                 day(approved), party, l.goods});
    }
    QStringList done;
    for (const FixtureLine &l : lines) {
        if (done.contains(l.goods))
            continue;
        done << l.goods;
        updateKcPjjj(db, djh, l.goods, QStringLiteral("0"));
        // The goods' stock, cost and value are those of its last ledger row.
        const ResultSet last = db.query(QStringLiteral("SELECT gl_kc, gl_pjjj, gl_kczje FROM jxc_goodslist "
                                                       "WHERE g_sn = ? ORDER BY gl_kdrq DESC, id DESC LIMIT 1"),
                                        {l.goods});
        db.exec(QStringLiteral("UPDATE jxc_goods SET g_kc = ?, g_pjjj = ?, g_hyj = ? WHERE g_sn = ?"),
                {last.value(0, 0), last.value(0, 1), last.value(0, 2), l.goods});
    }

    // Party documents owe their amount and pay what was paid.
    if (*t.ledgerKind) {
        const QString type = t.supplier ? QStringLiteral("ghs") : QStringLiteral("kh");
        const Decimal sign(t.sign);
        const Decimal balance = Decimal::fromString(getLjje(db, party, type, QStringLiteral("0"), day(date)));
        db.exec(QStringLiteral("INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, "
                               "k_flag, k_type, k_djlx, k_djtxt, k_note, u_sn, a_name, k_ghskh) "
                               "VALUES (?, ?, '', ?, ?, 0, 0, ?, 1, ?, ?, ?, '', '', 'admin', ?)"),
                {djh, day(date), due * sign, paid * sign, balance + (due - paid) * sign, type, s(t.ledgerKind),
                 s(t.ledgerText), party});
        updateLjje(db, party, type, day(date));
    }
    tx.commit();
    return djh;
}

} // namespace jxc::test
