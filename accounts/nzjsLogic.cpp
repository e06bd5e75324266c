#include "accounts/nzjsLogic.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/ledgers.h"

#include <QVariantMap>

namespace jxc {

namespace {

// A document kind as the settlement totals and deletes it.
struct SettledKind {
    const char *item;      // nj_xm
    const char *header;    // header table
    const char *lines;     // line table
    const char *prefix;    // number prefix within a shared header table, "" for all
    const char *status;    // status column (1 approved)
    const char *chkrq;     // approval date column
    const char *date;      // document date column
    const char *amount;    // header column totalled as the amount
    int amountSign;        // returns are totalled negated
    const char *quantity;  // column totalled as the quantity
    bool quantityInHeader; // the quantity is a header column (stock-takings), else a line column
};

// In the order the totals rows are written.
constexpr SettledKind kKinds[] = {
    {"采购进货单", "jxc_jhd", "jxc_jhsp", "", "j_status", "j_chkrq", "j_jhrq", "j_yfje", 1, "jh_sl", false},
    {"采购退货单", "jxc_thd", "jxc_thsp", "", "th_status", "th_chkrq", "th_thrq", "th_yfje", -1, "th_sl", false},
    {"商品销售单", "jxc_lsxsd", "jxc_lsxssp", "", "ls_status", "ls_chkrq", "ls_xsrq", "ls_yfje", 1, "ls_sl", false},
    {"顾客退货单", "jxc_xsthd", "jxc_xsthsp", "", "th_status", "th_chkrq", "th_xsrq", "th_yfje", -1, "th_sl", false},
    {"库存盘点单", "jxc_kcpd", "jxc_kcpdsp", "", "pd_status", "pd_chkrq", "pd_rq", "kc_sl", 1, "pd_sl", true},
    {"部门领用单", "jxc_bmlyd", "jxc_bmlysp", "LY", "ly_status", "ly_chkrq", "ly_rq", "ly_zje", 1, "ly_sl", false},
    {"部门退回单", "jxc_bmlyd", "jxc_bmlysp", "LT", "ly_status", "ly_chkrq", "ly_rq", "ly_zje", -1, "ly_sl", false},
    {"生产入库单", "jxc_scrkd", "jxc_scrksp", "SC", "sc_status", "sc_chkrq", "sc_rq", "sc_yfje", 1, "sc_sl", false},
    {"生产退库单", "jxc_scrkd", "jxc_scrksp", "ST", "sc_status", "sc_chkrq", "sc_rq", "sc_yfje", -1, "sc_sl", false},
};

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// The row text of a party's opening rows.
const QString kOpeningText = QStringLiteral("期初金额");

// Dates of year Y and earlier, empty ones included, sort below the text of year Y + 1.
QString nextYear(int year)
{
    return QString::number(year + 1);
}

// The condition selecting a kind's approved headers of the settled years (bound :next, :prefix).
QString settledHeaders(const SettledKind &k, bool withPrefix)
{
    QString where = QStringLiteral("%1 = 1 AND COALESCE(%2, '') < :next").arg(s(k.status), s(k.chkrq));
    if (withPrefix && *k.prefix)
        where += QStringLiteral(" AND substr(gl_djh, 1, 2) = :prefix");
    return where;
}

void report(const SettlementProgress &progress, int percent)
{
    if (progress)
        progress(percent);
}

// Scales a part's own progress 0..100 into the range [from, to] of the whole.
SettlementProgress part(const SettlementProgress &progress, int from, int to)
{
    if (!progress)
        return {};
    return [progress, from, to](int percent) { progress(from + (to - from) * percent / 100); };
}

} // namespace

QVector<YearTotal> yearTotals(Database &db, int year)
{
    QVector<YearTotal> totals;
    for (const SettledKind &k : kKinds) {
        const QVariantMap v{{QStringLiteral("next"), nextYear(year)}, {QStringLiteral("prefix"), s(k.prefix)}};
        const QString where = settledHeaders(k, true);
        const ResultSet head = db.query(
            QStringLiteral("SELECT count(*), total(%1) FROM %2 WHERE %3").arg(s(k.amount), s(k.header), where), v);
        YearTotal t;
        t.item = s(k.item);
        t.count = head.value(0, 0).toLongLong();
        t.amount = Decimal::fromVariant(head.value(0, 1));
        if (k.amountSign < 0)
            t.amount = -t.amount;
        const QString quantitySql =
            k.quantityInHeader
                ? QStringLiteral("SELECT total(%1) FROM %2 WHERE %3").arg(s(k.quantity), s(k.header), where)
                : QStringLiteral("SELECT total(%1) FROM %2 WHERE gl_djh IN (SELECT gl_djh FROM %3 WHERE %4)")
                      .arg(s(k.quantity), s(k.lines), s(k.header), where);
        t.quantity = Decimal::fromVariant(db.scalar(quantitySql, v));
        totals << t;
    }
    return totals;
}

QStringList pendingDocumentsOfSettledYears(Database &db, int year)
{
    QStringList parts;
    QStringList done;
    for (const SettledKind &k : kKinds) {
        if (done.contains(s(k.header)))
            continue;
        done << s(k.header);
        parts << QStringLiteral("SELECT gl_djh, %1 AS rq FROM %2 WHERE COALESCE(%3, 0) <> 1 AND COALESCE(%1, '') < :next")
                     .arg(s(k.date), s(k.header), s(k.status));
    }
    QStringList numbers;
    const ResultSet rs = db.query(parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY rq, gl_djh"),
                                  QVariantMap{{QStringLiteral("next"), nextYear(year)}});
    for (const auto &row : rs.rows)
        numbers << row.at(0).toString();
    return numbers;
}

QString settlementRefusal(Database &db, int year)
{
    if (db.scalar(QStringLiteral("SELECT 1 FROM jxc_nj WHERE nj_year = ? LIMIT 1"), {QString::number(year)}).isValid())
        return QStringLiteral("%1年已经结算过了，不能重复结算！").arg(year);
    const QStringList pending = pendingDocumentsOfSettledYears(db, year);
    if (pending.isEmpty())
        return {};
    // Name the first few; a long list would not fit the message.
    constexpr int kNamed = 10;
    QString names = pending.mid(0, kNamed).join(QStringLiteral("、"));
    if (pending.size() > kNamed)
        names += QStringLiteral(" 等%1张单据").arg(pending.size());
    return QStringLiteral("以下单据的日期在%1年及之前，尚未审核：\n\n%2\n\n请先审核或删除这些单据，再进行年终结算！")
        .arg(year)
        .arg(names);
}

void settleYear(Database &db, int year, const QString &czyName, const QDate &today, const SettlementProgress &progress)
{
    Transaction tx(db);
    if (const QString refusal = settlementRefusal(db, year); !refusal.isEmpty())
        throw DbError(refusal);
    report(progress, 0);

    PreparedStatement insertTotal(db, QStringLiteral("INSERT INTO jxc_nj (nj_jsrq, nj_year, nj_xm, nj_ds, nj_sl, nj_je) "
                                                     "VALUES (?, ?, ?, ?, ?, ?)"));
    const QString todayText = today.toString(QStringLiteral("yyyy-MM-dd"));
    for (const YearTotal &t : yearTotals(db, year))
        insertTotal.exec({todayText, QString::number(year), t.item, t.count, t.quantity, t.amount});
    report(progress, 10);

    const QString next = nextYear(year);
    db.exec(QStringLiteral("DELETE FROM jxc_log WHERE COALESCE(log_time, '') < ?"), {next});
    // Lines first, then their headers; a table shared by two kinds is cleared once.
    QStringList done;
    for (const SettledKind &k : kKinds) {
        if (done.contains(s(k.header)))
            continue;
        done << s(k.header);
        const QVariantMap v{{QStringLiteral("next"), next}};
        const QString where = settledHeaders(k, false);
        db.exec(QStringLiteral("DELETE FROM %1 WHERE gl_djh IN (SELECT gl_djh FROM %2 WHERE %3)")
                    .arg(s(k.lines), s(k.header), where),
                v);
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(s(k.header), where), v);
    }
    report(progress, 20);

    foldStockLedger(db, year, czyName, part(progress, 20, 80));
    foldAccountLedger(db, year, czyName, part(progress, 80, 100));
    tx.commit();
    report(progress, 100);
}

QString settleCurrentYear(TF_DataModule &dm, int year, const QString &czyName, const QDate &today,
                          const SettlementProgress &progress)
{
    return dm.withSetAlone([&] {
        settleYear(dm.ADOConn(), year, czyName, today, progress);
        return QString();
    });
}

namespace {

// A movement row as the fold reads it.
struct MovementRow {
    qint64 id;
    QString flag;
};

} // namespace

void foldStockLedger(Database &db, int year, const QString &czyName, const SettlementProgress &progress)
{
    Transaction tx(db);
    // Each goods' rows in the order of the stock walk. The fold takes the rows
    // up to the first one approved after the year: the walk meets them first,
    // so one opening row with the figures after them starts the walk exactly
    // where they left it. A row of the year that a later row precedes (a
    // document dated in the year but approved after it) stays in place.
    const ResultSet rows = db.query(
        QStringLiteral("SELECT id, g_sn, gl_flag, COALESCE(gl_chkrq, '') < ? AS settled FROM jxc_goodslist "
                       "ORDER BY g_sn, gl_kdrq, id"),
        {nextYear(year)});
    PreparedStatement remove(db, QStringLiteral("DELETE FROM jxc_goodslist WHERE id = ?"));
    PreparedStatement insert(
        db, QStringLiteral("INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
                           "color_name, gl_dj, gl_sl, gl_sysl, gl_kc, gl_zje, gl_lr, gl_pjjj, gl_kczje, gl_sqsl, "
                           "gl_sqje, gl_dqkc, u_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_fdmc, g_xlh, gl_checker, "
                           "gl_chkrq, a_name, gl_note, t_ph, t_zp, t_scrq) "
                           "SELECT 'qc', '', '', g_sn, g_name, g_jm, dw_name, gg_name, color_name, "
                           "COALESCE(gl_pjjj, 0), COALESCE(gl_kc, 0), COALESCE(gl_kc, 0), COALESCE(gl_kc, 0), "
                           "COALESCE(gl_kczje, 0), 0, COALESCE(gl_pjjj, 0), COALESCE(gl_kczje, 0), 0, 0, 0, '', "
                           "COALESCE(ck_sn, ''), COALESCE(ck_name, ''), :ghs_sn, :ghs_name, '', '', '', '', :czy, "
                           ":note, '', '', '' FROM jxc_goodslist WHERE id = :last"));
    const int total = rows.rowCount();
    int r = 0;
    while (r < total) {
        const QString goods = rows.value(r, 1).toString();
        QVector<MovementRow> prefix;
        int end = r;
        bool inPrefix = true;
        for (; end < total && rows.value(end, 1).toString() == goods; ++end) {
            inPrefix = inPrefix && rows.value(end, 3).toInt() != 0;
            if (inPrefix)
                prefix.push_back({rows.value(end, 0).toLongLong(), rows.value(end, 2).toString()});
        }
        r = end;
        report(progress, total ? int(qint64(r) * 100 / total) : 100);
        // Nothing to fold, or the fold is an opening row already.
        if (prefix.isEmpty() || (prefix.size() == 1 && prefix.first().flag == QLatin1String("qc")))
            continue;
        // The goods' supplier as its first opening row names it.
        QVariant ghsSn = QString(), ghsName = QString();
        for (const MovementRow &m : prefix) {
            if (m.flag == QLatin1String("qc")) {
                const ResultSet g = db.query(
                    QStringLiteral("SELECT ghs_sn, ghs_name FROM jxc_goodslist WHERE id = ?"), {m.id});
                ghsSn = g.text(0, QStringLiteral("ghs_sn"));
                ghsName = g.text(0, QStringLiteral("ghs_name"));
                break;
            }
        }
        insert.exec(QVariantMap{{QStringLiteral("ghs_sn"), ghsSn},
                                {QStringLiteral("ghs_name"), ghsName},
                                {QStringLiteral("czy"), czyName},
                                {QStringLiteral("note"), QStringLiteral("期初数")},
                                {QStringLiteral("last"), prefix.last().id}});
        for (const MovementRow &m : prefix)
            remove.exec({m.id});
    }
    tx.commit();
    report(progress, 100);
}

namespace {

// An account row of the settled years as the fold reads it.
struct AccountRow {
    qint64 id;
    QString date;
    QString text;
    Decimal qc, raised, lowered, balance;
};

} // namespace

void foldAccountLedger(Database &db, int year, const QString &czyName, const SettlementProgress &progress)
{
    Transaction tx(db);
    const QString next = nextYear(year);
    const QDate lastDate(year, 12, 31);
    const QString note = QStringLiteral("%1年结转余额").arg(year);
    // A party's rows of the year and earlier come first in its order (date, then
    // id). The rows of documents that stay (approved after the year) keep their
    // place and their running balance, so un-approving such a document later
    // still removes exactly its own amount. Each run of other rows between them
    // folds into its last row, which becomes an opening row carrying the run's
    // amount: it keeps its date, id and running balance, so every row after it,
    // and the balance before any date from its own on, stay what they were.
    QStringList stays;
    for (const SettledKind &k : kKinds)
        stays << QStringLiteral("EXISTS (SELECT 1 FROM %1 h WHERE h.gl_djh = y.gl_djh)").arg(s(k.header));
    stays.removeDuplicates();
    const ResultSet rows = db.query(
        QStringLiteral("SELECT y.id, y.k_type, y.k_ghskh, y.k_rq, y.k_djtxt, y.k_qcje, y.k_yfje, y.k_sfje, y.k_ljje, "
                       "(COALESCE(y.gl_djh, '') <> '' AND (%1)) AS stays "
                       "FROM jxc_ysyfk y WHERE COALESCE(y.k_rq, '') < ? ORDER BY y.k_type, y.k_ghskh, y.k_rq, y.id")
            .arg(stays.join(QStringLiteral(" OR "))),
        {next});
    PreparedStatement remove(db, QStringLiteral("DELETE FROM jxc_ysyfk WHERE id = ?"));
    PreparedStatement opening(
        db, QStringLiteral("UPDATE jxc_ysyfk SET gl_djh = ?, k_fkfs = '', k_yfje = 0, k_sfje = 0, k_qcje = ?, "
                           "k_yhje = 0, k_flag = 1, k_djlx = ?, k_djtxt = ?, k_note = ?, u_sn = '', a_name = ? "
                           "WHERE id = ?"));
    const int total = rows.rowCount();
    int r = 0;
    while (r < total) {
        const QString type = rows.text(r, QStringLiteral("k_type"));
        const QString sn = rows.text(r, QStringLiteral("k_ghskh"));
        const QString prefix = type == QLatin1String("ghs") ? QStringLiteral("YF") : QStringLiteral("YS");
        Decimal before; // the stored balance of the row before the run
        QVector<AccountRow> run;
        const auto fold = [&] {
            if (run.isEmpty())
                return;
            const AccountRow last = run.last();
            const Decimal amount = last.balance - before;
            // One opening row that carries its run already stays as it is.
            const bool carried = run.size() == 1 && last.text == kOpeningText && last.raised.isZero()
                && last.lowered.isZero() && last.qc == amount;
            if (!carried) {
                for (int i = 0; i + 1 < run.size(); ++i)
                    remove.exec({run.at(i).id});
                const QDate date = QDate::fromString(last.date.left(10), QStringLiteral("yyyy-MM-dd"));
                const QString djh = getNewDjhByDate(db, QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), prefix,
                                                    date.isValid() ? date : lastDate);
                opening.exec({djh, amount, prefix, kOpeningText, note, czyName, last.id});
            }
            before = last.balance;
            run.clear();
        };
        for (; r < total && rows.text(r, QStringLiteral("k_type")) == type && rows.text(r, QStringLiteral("k_ghskh")) == sn;
             ++r) {
            const AccountRow row{rows.value(r, QStringLiteral("id")).toLongLong(),
                                 rows.text(r, QStringLiteral("k_rq")),
                                 rows.text(r, QStringLiteral("k_djtxt")),
                                 Decimal::fromVariant(rows.value(r, QStringLiteral("k_qcje"))),
                                 Decimal::fromVariant(rows.value(r, QStringLiteral("k_yfje"))),
                                 Decimal::fromVariant(rows.value(r, QStringLiteral("k_sfje"))),
                                 Decimal::fromVariant(rows.value(r, QStringLiteral("k_ljje")))};
            if (rows.value(r, QStringLiteral("stays")).toInt() != 0) {
                fold();
                before = row.balance;
            } else {
                run << row;
            }
        }
        fold();
        report(progress, int(qint64(r) * 100 / total));
    }
    tx.commit();
    report(progress, 100);
}

QString yearTotalsListSql()
{
    return QStringLiteral("SELECT nj_jsrq, nj_year, nj_xm, nj_ds, nj_sl, nj_je, id FROM jxc_nj "
                          "ORDER BY nj_year DESC, id");
}

QString settlementPeriodText(int year)
{
    return QStringLiteral("%1-01-01至%1-12-31").arg(year);
}

} // namespace jxc
