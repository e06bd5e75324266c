#include "core/ledgers.h"

#include <QVector>

#include <algorithm>
#include <stdexcept>

namespace jxc {

namespace {

using i128 = __int128;

// num / den rounded once to `places` decimals (0..6), halves away from zero.
// (Dividing first and rounding the six-decimal quotient again could round twice.)
Decimal divideRounded(Decimal num, Decimal den, int places)
{
    if (den.isZero())
        throw std::domain_error("division by zero");
    places = std::clamp(places, 0, Decimal::kScale);
    std::int64_t step = 1;
    for (int i = places; i < Decimal::kScale; ++i)
        step *= 10;
    // Quotient in units of 10^-places: num * 10^places / den.
    const i128 n = i128(num.units()) * (Decimal::kOne / step);
    const i128 d = den.units();
    const bool neg = (n < 0) != (d < 0);
    const i128 an = n < 0 ? -n : n;
    const i128 ad = d < 0 ? -d : d;
    i128 q = an / ad;
    if ((an % ad) * 2 >= ad)
        ++q;
    return Decimal::fromUnits(std::int64_t((neg ? -q : q) * step));
}

// How a movement code moves the running stock: +1 adds the stored quantity,
// -1 subtracts it, 0 leaves the stock alone.
int stockSign(const QString &flag)
{
    const QString f = flag.trimmed().toLower();
    if (f == QLatin1String("cj") || f == QLatin1String("sc") || f == QLatin1String("pd")
        || f == QLatin1String("ct") || f == QLatin1String("st"))
        return 1;
    if (f == QLatin1String("xs") || f == QLatin1String("ly") || f == QLatin1String("xt")
        || f == QLatin1String("lt"))
        return -1;
    return 0;
}

bool changesCost(const QString &flag)
{
    const QString f = flag.trimmed().toLower();
    return f == QLatin1String("cj") || f == QLatin1String("sc");
}

// Sales and sales returns carry their gross profit at the running cost.
bool carriesProfit(const QString &flag)
{
    const QString f = flag.trimmed().toLower();
    return f == QLatin1String("xs") || f == QLatin1String("xt");
}

} // namespace

void recomputeStockLedger(Database &db, const QString &goodsSn, const QString &fromDate, int jeDecimals,
                          const QString &leaveOutDjh)
{
    if (goodsSn == QLatin1String("00000000"))
        return;
    jeDecimals = std::clamp(jeDecimals, 0, Decimal::kScale);
    // Opening-stock rows carry '' as their date and lie before every document.
    const QString date = fromDate.isEmpty() ? QString(QLatin1String("")) : fromDate;
    const bool leaveOut = !leaveOutDjh.isEmpty();

    Transaction tx(db);

    QVariantMap keys{{QStringLiteral("g"), goodsSn}, {QStringLiteral("d"), date}};
    if (leaveOut)
        keys.insert(QStringLiteral("n"), leaveOutDjh);
    const QString leaveOutClause = leaveOut ? QStringLiteral(" AND gl_djh IS NOT :n") : QString();

    // Running values after the last row before the walk.
    Decimal stock;
    Decimal value;
    Decimal cost;
    const ResultSet opening = db.query(
        QStringLiteral("SELECT gl_kc, gl_kczje, gl_pjjj FROM jxc_goodslist WHERE g_sn = :g AND ")
            + (date.isEmpty() ? QStringLiteral("gl_kdrq = :d") : QStringLiteral("gl_kdrq < :d")) + leaveOutClause + QStringLiteral(" ORDER BY gl_kdrq DESC, id DESC LIMIT 1"),
        keys);
    if (!opening.isEmpty()) {
        stock = Decimal::fromVariant(opening.value(0, 0));
        value = Decimal::fromVariant(opening.value(0, 1));
        cost = Decimal::fromVariant(opening.value(0, 2));
    }
    const bool hasOpening = !opening.isEmpty();

    const ResultSet walk = db.query(
        QStringLiteral("SELECT id, gl_flag, gl_sl, gl_zje, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje, gl_lr"
                       " FROM jxc_goodslist WHERE g_sn = :g AND ")
            + (date.isEmpty() ? QStringLiteral("gl_kdrq > :d") : QStringLiteral("gl_kdrq >= :d")) + leaveOutClause
            + QStringLiteral(" ORDER BY gl_kdrq, id"),
        keys);

    const QString update = QStringLiteral("UPDATE jxc_goodslist"
                                          " SET gl_sqsl = ?, gl_sqje = ?, gl_kc = ?, gl_pjjj = ?, gl_kczje = ?,"
                                          " gl_lr = coalesce(?, gl_lr) WHERE id = ?");
    for (const auto &row : walk.rows) {
        const QString rowFlag = row.at(1).toString();
        const Decimal qty = Decimal::fromVariant(row.at(2));
        const Decimal amount = Decimal::fromVariant(row.at(3));
        const Decimal stockBefore = stock;
        const Decimal valueBefore = value;
        const int sign = stockSign(rowFlag);
        if (sign > 0)
            stock += qty;
        else if (sign < 0)
            stock -= qty;
        if (changesCost(rowFlag)) {
            if (stockBefore > Decimal(0) && stock > Decimal(0))
                cost = divideRounded(valueBefore + amount, stock, jeDecimals);
            else if (!qty.isZero())
                cost = divideRounded(amount, qty, jeDecimals);
        }
        value = stock * cost;
        // The profit of a sale or sales-return row: its amount less its
        // quantity at the cost the ledger gives it (returns are stored negative).
        const bool profitRow = carriesProfit(rowFlag);
        const Decimal profit = amount - qty * cost;
        // A row that already holds these values is not written again.
        const Decimal computed[] = {stockBefore, valueBefore, stock, cost, value, profit};
        const int checked = profitRow ? 6 : 5;
        bool same = true;
        for (int c = 0; c < checked && same; ++c)
            same = !row.at(4 + c).isNull() && Decimal::fromVariant(row.at(4 + c)) == computed[c];
        if (!same)
            db.exec(update, {stockBefore, valueBefore, stock, cost, value, profitRow ? profit.toVariant() : QVariant(),
                         row.at(0)});
    }
    if (walk.isEmpty() && !hasOpening)
        db.exec(QStringLiteral("UPDATE jxc_goods SET g_kc = 0, g_hyj = 0 WHERE g_sn = ?"), {goodsSn});
    else
        db.exec(QStringLiteral("UPDATE jxc_goods SET g_kc = ?, g_pjjj = ?, g_hyj = ? WHERE g_sn = ?"),
                {stock, cost, value, goodsSn});
    tx.commit();
}

void updateKcPjjj(Database &db, const QString &djh, const QString &goodsSn, const QString &flag,
                  int jeDecimals)
{
    if (flag != QLatin1String("0") && flag != QLatin1String("1"))
        throw std::invalid_argument("updateKcPjjj: flag must be \"0\" or \"1\"");
    const QVariant dateValue = db.scalar(
        QStringLiteral("SELECT gl_kdrq FROM jxc_goodslist WHERE gl_djh = ? AND g_sn = ? ORDER BY id LIMIT 1"),
        {djh, goodsSn});
    const QString date = dateValue.isNull() ? QString() : dateValue.toString();
    recomputeStockLedger(db, goodsSn, date, jeDecimals, flag == QLatin1String("1") ? djh : QString());
}

QString getLjje(Database &db, const QString &partySn, const QString &partyKind,
                const QString &earlierThanId, const QString &date)
{
    bool ok = false;
    const qlonglong limit = earlierThanId.trimmed().toLongLong(&ok);
    QVariantList params{partyKind, partySn, date};
    QString sql = QStringLiteral("SELECT k_ljje FROM jxc_ysyfk WHERE k_type = ? AND k_ghskh = ? AND k_rq <= ?");
    if (ok && limit > 0) {
        sql += QStringLiteral(" AND id < ?");
        params << limit;
    }
    sql += QStringLiteral(" ORDER BY k_rq DESC, id DESC LIMIT 1");
    const QVariant v = db.scalar(sql, params);
    if (!v.isValid())
        return QStringLiteral("0");
    return Decimal::fromVariant(v).toString();
}

void updateLjje(Database &db, const QString &partySn, const QString &partyKind, const QString &date)
{
    Transaction tx(db);
    Decimal balance = Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT k_ljje FROM jxc_ysyfk WHERE k_type = ? AND k_ghskh = ? AND k_rq < ?"
                                 " ORDER BY k_rq DESC, id DESC LIMIT 1"),
                  {partyKind, partySn, date}));
    const ResultSet rows = db.query(
        QStringLiteral("SELECT id, k_qcje, k_yfje, k_sfje, k_ljje FROM jxc_ysyfk"
                       " WHERE k_type = ? AND k_ghskh = ? AND k_rq >= ? ORDER BY k_rq, id"),
        {partyKind, partySn, date});
    const QString update = QStringLiteral("UPDATE jxc_ysyfk SET k_ljje = ? WHERE id = ?");
    for (const auto &row : rows.rows) {
        balance = balance + Decimal::fromVariant(row.at(1)) + Decimal::fromVariant(row.at(2))
            - Decimal::fromVariant(row.at(3));
        if (row.at(4).isNull() || Decimal::fromVariant(row.at(4)) != balance)
            db.exec(update, {balance, row.at(0)});
    }
    if (partyKind == QLatin1String("kh"))
        db.exec(QStringLiteral("UPDATE jxc_khxx SET kh_lwje = ? WHERE kh_sn = ?"), {balance, partySn});
    else if (partyKind == QLatin1String("ghs"))
        db.exec(QStringLiteral("UPDATE jxc_ghsxx SET ghs_lwje = ? WHERE ghs_sn = ?"), {balance, partySn});
    tx.commit();
}

QString canCheckDj(Database &db, const QString &djh, const QString &date)
{
    if (db.scalar(QStringLiteral("SELECT 1 FROM jxc_kcpd WHERE pd_status = 0 AND pd_rq > ? LIMIT 1"), {date})
            .isValid())
        return QStringLiteral("还有未审核的库存盘点单，请先审核库存盘点单，\n\n在库存盘点单未审核之前不能审核任何单据！");
    if (db.scalar(QStringLiteral("SELECT 1 FROM jxc_kcpd WHERE pd_rq > ? LIMIT 1"), {date}).isValid())
        return QStringLiteral("在单据‘%1’之后已做过盘点，\n\n在盘点日期之前不能审核任何单据！").arg(djh);
    return kGuardOk;
}

QString canUnCheckDj(Database &db, const QString &djh)
{
    qlonglong lastId = 0;
    QString lastDate = QLatin1String("");
    const ResultSet last = db.query(
        QStringLiteral("SELECT id, gl_kdrq FROM jxc_goodslist WHERE gl_djh = ? ORDER BY id DESC LIMIT 1"), {djh});
    if (!last.isEmpty()) {
        lastId = last.value(0, 0).toLongLong();
        lastDate = last.value(0, 1).toString();
    }
    if (db.scalar(QStringLiteral("SELECT 1 FROM jxc_goodslist WHERE gl_flag = 'pd' AND gl_kdrq >= ? AND id > ?"
                                 " LIMIT 1"),
                  {lastDate, lastId})
            .isValid())
        return QStringLiteral("在此单据‘%1’之后已做过库存盘点单，\n\n在库存盘点单之前的单据不能取消审核！").arg(djh);
    return kGuardOk;
}

namespace {

// The tables and columns of a document kind that the payment-difference rule touches.
struct BalanceTables {
    const char *header;
    const char *lines;
    const char *price;
    const char *quantity;
    const char *amount;
    const char *due;
    const char *paid;
    bool sale;
};

const BalanceTables kPurchase{"jxc_jhd", "jxc_jhsp", "jh_dj", "jh_sl", "jh_zje", "j_yfje", "j_sfje", false};
const BalanceTables kSale{"jxc_lsxsd", "jxc_lsxssp", "ls_dj", "ls_sl", "ls_zje", "ls_yfje", "ls_sfje", true};

struct Line {
    qlonglong id;
    Decimal quantity;
    Decimal amount;
    Decimal share;
};

// Shares of `difference` for the lines, in line order. Each round gives every
// remaining line an equal share rounded to three decimals; lines whose amount is
// below their share drop out and the round is repeated among the others. The last
// round's rounding remainder goes to the largest line when its amount allows.
// When no line can take an equal share, the lines give what they hold, the
// largest first, until the difference is absorbed or every line is at zero.
void spreadShares(QVector<Line> &lines, Decimal difference)
{
    QVector<int> pool(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        pool[i] = i;
    while (!pool.isEmpty()) {
        const Decimal share = divideRounded(difference, Decimal(int(pool.size())), 3);
        QVector<int> takers;
        for (int i : pool)
            if (lines[i].amount >= share)
                takers << i;
        if (takers.isEmpty())
            break;
        if (takers.size() < pool.size()) {
            pool = takers;
            continue;
        }
        int largest = takers.first();
        for (int i : takers) {
            lines[i].share = share;
            if (lines[i].amount > lines[largest].amount)
                largest = i;
        }
        const Decimal remainder = difference - share * Decimal(int(takers.size()));
        if (lines[largest].amount >= share + remainder)
            lines[largest].share += remainder;
        return;
    }

    QVector<int> order(lines.size());
    for (int i = 0; i < lines.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&lines](int a, int b) { return lines[a].amount > lines[b].amount; });
    Decimal left = difference;
    for (int i : order) {
        if (left <= Decimal(0))
            break;
        if (lines[i].amount <= Decimal(0))
            continue;
        lines[i].share = lines[i].amount < left ? lines[i].amount : left;
        left -= lines[i].share;
    }
}

void balanceJe(Database &db, const BalanceTables &t, const QString &djh, Decimal due, Decimal paid,
               const QString &xsjgts, const QString &czyName)
{
    const QString header = QLatin1String(t.header);
    const QString lineTable = QLatin1String(t.lines);
    const QString price = QLatin1String(t.price);
    const QString quantity = QLatin1String(t.quantity);
    const QString amount = QLatin1String(t.amount);

    if (xsjgts == QLatin1String("1")) {
        const Decimal difference = paid - due;
        if (t.sale)
            db.exec(QStringLiteral("INSERT INTO %1 (gl_djh, g_sn, %2, %3, %4, a_name, t_ph, ls_dzl, ls_zhje, t_zp)"
                                   " VALUES (?, '00000000', 0, 0, ?, ?, '', 1, 0, '')")
                        .arg(lineTable, quantity, price, amount),
                    {djh, difference, czyName});
        else
            db.exec(QStringLiteral("INSERT INTO %1 (gl_djh, g_sn, %2, %3, %4, a_name, t_ph)"
                                   " VALUES (?, '00000000', 0, 0, ?, ?, '')")
                        .arg(lineTable, quantity, price, amount),
                    {djh, difference, czyName});
        return;
    }
    if (xsjgts != QLatin1String("0"))
        return;

    QString sql = QStringLiteral("SELECT id, %1, %2 FROM %3 WHERE gl_djh = ? AND %1 > 0").arg(quantity, amount, lineTable);
    if (t.sale)
        sql += QStringLiteral(" AND (t_zp IS NULL OR t_zp = '')");
    sql += QStringLiteral(" ORDER BY id");
    const ResultSet rs = db.query(sql, {djh});
    if (rs.isEmpty())
        return;
    QVector<Line> lines;
    lines.reserve(rs.rowCount());
    for (const auto &row : rs.rows)
        lines.push_back({row.at(0).toLongLong(), Decimal::fromVariant(row.at(1)), Decimal::fromVariant(row.at(2)), {}});
    spreadShares(lines, due - paid);

    Transaction tx(db);
    const QString update = QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE id = ?").arg(lineTable, amount, price);
    for (const Line &line : lines) {
        if (line.share.isZero())
            continue;
        const Decimal newAmount = line.amount - line.share;
        db.exec(update, {newAmount, divideRounded(newAmount, line.quantity, 3), line.id});
    }
    Decimal total;
    for (const auto &row :
         db.query(QStringLiteral("SELECT %1 FROM %2 WHERE gl_djh = ?").arg(amount, lineTable), {djh}).rows)
        total += Decimal::fromVariant(row.at(0));
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ? WHERE gl_djh = ?")
                .arg(header, QLatin1String(t.due), QLatin1String(t.paid)),
            {total, paid, djh});
    tx.commit();
}

} // namespace

void balanceCgJe(Database &db, const QString &djh, Decimal due, Decimal paid, const QString &xsjgts,
                 const QString &czyName)
{
    balanceJe(db, kPurchase, djh, due, paid, xsjgts, czyName);
}

void balanceXsJe(Database &db, const QString &djh, Decimal due, Decimal paid, const QString &xsjgts,
                 const QString &czyName)
{
    balanceJe(db, kSale, djh, due, paid, xsjgts, czyName);
}

} // namespace jxc
