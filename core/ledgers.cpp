#include "core/ledgers.h"

#include "core/Comm.h"

#include <QVector>

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace jxc {

namespace {

using i128 = __int128;

// n / d rounded to a whole number, halves away from zero.
i128 quotientRounded(i128 n, i128 d)
{
    if (d == 0)
        throw std::domain_error("division by zero");
    const bool neg = (n < 0) != (d < 0);
    const i128 an = n < 0 ? -n : n;
    const i128 ad = d < 0 ? -d : d;
    i128 q = an / ad;
    if ((an % ad) * 2 >= ad)
        ++q;
    return neg ? -q : q;
}

// num / den rounded once to `places` decimals (0..6), halves away from zero.
// (Dividing first and rounding the six-decimal quotient again could round twice.)
Decimal divideRounded(Decimal num, Decimal den, int places)
{
    places = std::clamp(places, 0, Decimal::kScale);
    std::int64_t step = 1;
    for (int i = places; i < Decimal::kScale; ++i)
        step *= 10;
    // Quotient in units of 10^-places: num * 10^places / den.
    const i128 q = quotientRounded(i128(num.units()) * (Decimal::kOne / step), den.units());
    return Decimal::fromUnits(std::int64_t(q * step));
}

// a x b / c rounded once to six decimals, halves away from zero.
Decimal mulDiv(Decimal a, Decimal b, Decimal c)
{
    const i128 q = quotientRounded(i128(a.units()) * b.units(), c.units());
    if (q > i128(std::numeric_limits<std::int64_t>::max()) || q < i128(std::numeric_limits<std::int64_t>::min()))
        throw DecimalOverflow();
    return Decimal::fromUnits(std::int64_t(q));
}

// What a movement code does to the running values.
struct MovementRule {
    int sign = 0;               // +1 adds the stored quantity to the stock, -1 subtracts it, 0 leaves it
    bool changesCost = false;   // purchase and production receipts set the average cost
    bool carriesProfit = false; // sales and sales returns carry their gross profit at the running cost
};

// A two-letter code in lower case.
MovementRule ruleOfCode(char a, char b)
{
    const auto is = [a, b](const char *code) { return a == code[0] && b == code[1]; };
    MovementRule r;
    if (is("cj") || is("sc") || is("pd") || is("ct") || is("st"))
        r.sign = 1;
    else if (is("xs") || is("ly") || is("xt") || is("lt"))
        r.sign = -1;
    r.changesCost = is("cj") || is("sc");
    r.carriesProfit = is("xs") || is("xt");
    return r;
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The rule of a code as stored (UTF-8), blanks around it and case aside.
// Plain ASCII codes, the usual case, are read without making a string per row.
MovementRule movementRule(QByteArrayView stored)
{
    bool ascii = true;
    for (char c : stored)
        ascii = ascii && !(c & 0x80);
    if (!ascii) {
        const QString f = QString::fromUtf8(stored).trimmed();
        if (f.size() != 2 || f.at(0).unicode() > 0x7f || f.at(1).unicode() > 0x7f)
            return {};
        return ruleOfCode(asciiLower(char(f.at(0).unicode())), asciiLower(char(f.at(1).unicode())));
    }
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    QByteArrayView f = stored;
    while (!f.isEmpty() && blank(f.front()))
        f = f.sliced(1);
    while (!f.isEmpty() && blank(f.back()))
        f.chop(1);
    if (f.size() != 2)
        return {};
    return ruleOfCode(asciiLower(f[0]), asciiLower(f[1]));
}

// One row of the stock walk as stored: its movement, and the running values it
// holds now (so that a row that keeps them is not written again).
struct WalkRow {
    qint64 id = 0;
    MovementRule rule;
    Decimal qty;
    Decimal amount;
    Decimal stored[6];      // gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje, gl_lr
    unsigned nullMask = 0;  // bit c set: stored[c] is null
};

} // namespace

Decimal movedValue(const StockPosition &before, Decimal change)
{
    if ((before.stock + change).isZero())
        return -before.value;
    if (before.stock.isZero())
        return change * before.cost;
    return mulDiv(before.value, change, before.stock);
}

StockPosition stockPositionAt(Database &db, const QString &goodsSn, const QString &date, const QString &leaveOutDjh)
{
    QString sql = QStringLiteral("SELECT gl_kc, gl_kczje, gl_pjjj FROM jxc_goodslist WHERE g_sn = ? AND gl_kdrq <= ?");
    QVariantList params{goodsSn, date};
    if (!leaveOutDjh.isEmpty()) {
        sql += QStringLiteral(" AND gl_djh IS NOT ?");
        params << leaveOutDjh;
    }
    sql += QStringLiteral(" ORDER BY gl_kdrq DESC, id DESC LIMIT 1");
    const ResultSet rs = db.query(sql, params);
    if (rs.isEmpty())
        return {};
    return {Decimal::fromVariant(rs.value(0, 0)), Decimal::fromVariant(rs.value(0, 1)),
            Decimal::fromVariant(rs.value(0, 2))};
}

void recomputeStockLedger(Database &db, const QString &goodsSn, const QString &fromDate, const QString &leaveOutDjh,
                          const GoodsColumns &also)
{
    if (goodsSn == kDiscountGoodsSn)
        return;
    // Opening-stock rows carry '' as their date and lie before every document.
    const QString date = fromDate.isEmpty() ? QString(QLatin1String("")) : fromDate;
    const bool leaveOut = !leaveOutDjh.isEmpty();

    Transaction tx(db, Transaction::Joining);

    QVariantMap keys{{QStringLiteral("g"), goodsSn}, {QStringLiteral("d"), date}};
    if (leaveOut)
        keys.insert(QStringLiteral("n"), leaveOutDjh);
    const QString leaveOutClause = leaveOut ? QStringLiteral(" AND gl_djh IS NOT :n") : QString();

    // Running values after the last row before the walk.
    Decimal stock;
    Decimal value;
    Decimal cost;
    PreparedStatement opening(
        db, QStringLiteral("SELECT gl_kc, gl_kczje, gl_pjjj FROM jxc_goodslist WHERE g_sn = :g AND ")
                + (date.isEmpty() ? QStringLiteral("gl_kdrq = :d") : QStringLiteral("gl_kdrq < :d")) + leaveOutClause
                + QStringLiteral(" ORDER BY gl_kdrq DESC, id DESC LIMIT 1"));
    opening.start(keys);
    const bool hasOpening = opening.next();
    if (hasOpening) {
        stock = opening.decimalAt(0);
        value = opening.decimalAt(1);
        cost = opening.decimalAt(2);
        while (opening.next()) {
        }
    }

    // The rows from the date on, read whole before any of them is written.
    PreparedStatement walk(
        db, QStringLiteral("SELECT id, gl_flag, gl_sl, gl_zje, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje, gl_lr"
                           " FROM jxc_goodslist WHERE g_sn = :g AND ")
                + (date.isEmpty() ? QStringLiteral("gl_kdrq > :d") : QStringLiteral("gl_kdrq >= :d")) + leaveOutClause
                + QStringLiteral(" ORDER BY gl_kdrq, id"));
    QVector<WalkRow> rows;
    walk.start(keys);
    while (walk.next()) {
        WalkRow row;
        row.id = walk.int64At(0);
        row.rule = movementRule(walk.utf8At(1));
        row.qty = walk.decimalAt(2);
        row.amount = walk.decimalAt(3);
        for (int c = 0; c < 6; ++c) {
            if (walk.isNull(4 + c))
                row.nullMask |= 1u << c;
            else
                row.stored[c] = walk.decimalAt(4 + c);
        }
        rows.push_back(row);
    }

    PreparedStatement update(db, QStringLiteral("UPDATE jxc_goodslist"
                                                " SET gl_sqsl = ?, gl_sqje = ?, gl_kc = ?, gl_pjjj = ?, gl_kczje = ?,"
                                                " gl_lr = coalesce(?, gl_lr) WHERE id = ?"));
    for (const WalkRow &row : std::as_const(rows)) {
        const StockPosition before{stock, value, cost};
        const Decimal change = row.rule.sign > 0 ? row.qty : row.rule.sign < 0 ? -row.qty : Decimal();
        stock = before.stock + change;
        if (row.rule.changesCost && before.stock > Decimal(0)) {
            // A receipt onto stock adds exactly what it cost.
            value = before.value + row.amount;
            cost = stock.isZero() ? before.cost : value / stock;
        } else if (row.rule.changesCost && !row.qty.isZero()) {
            // A receipt onto no stock (or less) values the stock after it at its own unit cost.
            value = mulDiv(stock, row.amount, row.qty);
            cost = stock.isZero() ? row.amount / row.qty : value / stock;
        } else {
            value = before.value + movedValue(before, change);
            if (!stock.isZero())
                cost = value / stock;
        }
        // The profit of a sale or sales-return row: its amount less the value
        // it moved out of the stock (returns are stored negative).
        const bool profitRow = row.rule.carriesProfit;
        const Decimal profit = row.amount - (before.value - value);
        // A row that already holds these values is not written again.
        const Decimal computed[] = {before.stock, before.value, stock, cost, value, profit};
        const int checked = profitRow ? 6 : 5;
        bool same = true;
        for (int c = 0; c < checked && same; ++c)
            same = !(row.nullMask & (1u << c)) && row.stored[c] == computed[c];
        if (same)
            continue;
        for (int c = 0; c < 5; ++c)
            update.bind(c + 1, computed[c]);
        if (profitRow)
            update.bind(6, profit);
        else
            update.bindNull(6);
        update.bind(7, row.id).run();
    }
    QString goodsSql;
    QVariantList goodsValues;
    if (rows.isEmpty() && !hasOpening) {
        goodsSql = QStringLiteral("UPDATE jxc_goods SET g_kc = 0, g_hyj = 0");
    } else {
        goodsSql = QStringLiteral("UPDATE jxc_goods SET g_kc = ?, g_pjjj = ?, g_hyj = ?");
        goodsValues << QVariant(stock) << QVariant(cost) << QVariant(value);
    }
    if (!also.isEmpty()) {
        goodsSql += QStringLiteral(", ") + also.sets.join(QStringLiteral(", "));
        goodsValues << also.values;
    }
    goodsValues << goodsSn;
    db.exec(goodsSql + QStringLiteral(" WHERE g_sn = ?"), goodsValues);
    tx.commit();
}

void updateKcPjjj(Database &db, const QString &djh, const QString &goodsSn, const QString &flag)
{
    if (flag != QLatin1String("0") && flag != QLatin1String("1"))
        throw std::invalid_argument("updateKcPjjj: flag must be \"0\" or \"1\"");
    const QVariant dateValue = db.scalar(
        QStringLiteral("SELECT gl_kdrq FROM jxc_goodslist WHERE gl_djh = ? AND g_sn = ? ORDER BY id LIMIT 1"),
        {djh, goodsSn});
    const QString date = dateValue.isNull() ? QString() : dateValue.toString();
    recomputeStockLedger(db, goodsSn, date, flag == QLatin1String("1") ? djh : QString());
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
    Transaction tx(db, Transaction::Joining);
    Decimal balance = Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT k_ljje FROM jxc_ysyfk WHERE k_type = ? AND k_ghskh = ? AND k_rq < ?"
                                 " ORDER BY k_rq DESC, id DESC LIMIT 1"),
                  {partyKind, partySn, date}));
    // The rows from the date on, read whole before any of them is written.
    struct Row {
        qint64 id;
        Decimal change;
        std::optional<Decimal> stored;
    };
    QVector<Row> rows;
    PreparedStatement walk(db, QStringLiteral("SELECT id, k_qcje, k_yfje, k_sfje, k_ljje FROM jxc_ysyfk"
                                              " WHERE k_type = ? AND k_ghskh = ? AND k_rq >= ? ORDER BY k_rq, id"));
    walk.start({partyKind, partySn, date});
    while (walk.next())
        rows.push_back({walk.int64At(0), walk.decimalAt(1) + walk.decimalAt(2) - walk.decimalAt(3),
                        walk.isNull(4) ? std::nullopt : std::optional<Decimal>(walk.decimalAt(4))});
    PreparedStatement update(db, QStringLiteral("UPDATE jxc_ysyfk SET k_ljje = ? WHERE id = ?"));
    for (const Row &row : std::as_const(rows)) {
        balance = balance + row.change;
        if (row.stored != balance)
            update.bind(1, balance).bind(2, row.id).run();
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

int settledYearOf(Database &db, const QString &date)
{
    bool ok = false;
    const int year = date.left(4).toInt(&ok);
    if (!ok || date.size() < 10 || date.at(4) != QLatin1Char('-'))
        return 0;
    const int last = db.scalar(QStringLiteral("SELECT max(CAST(nj_year AS INTEGER)) FROM jxc_nj")).toInt();
    return year <= last ? year : 0;
}

QString settledYearRefusal(Database &db, const QString &date)
{
    const int year = settledYearOf(db, date);
    if (year == 0)
        return {};
    return QStringLiteral("%1年已经做过年终结算，不能再审核、取消审核或登记日期为%2的单据！").arg(year).arg(date.left(10));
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
                                   " VALUES (?, ?, 0, 0, ?, ?, '', 1, 0, '')")
                        .arg(lineTable, quantity, price, amount),
                    {djh, kDiscountGoodsSn, difference, czyName});
        else
            db.exec(QStringLiteral("INSERT INTO %1 (gl_djh, g_sn, %2, %3, %4, a_name, t_ph)"
                                   " VALUES (?, ?, 0, 0, ?, ?, '')")
                        .arg(lineTable, quantity, price, amount),
                    {djh, kDiscountGoodsSn, difference, czyName});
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
