/*
 * Picks tips from jxc_mryt in id order and marks each one it hands out. startTip, nextTip and
 * prevTip all end in shown, so paging moves the mark as well. The mark, mr_state '1' with the date
 * in mr_rq, is what the next startTip goes by.
 */
#include "core/topbar/mrytLogic.h"

namespace jxc {

namespace {

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Expects id and text as the first two columns. A row past the end gives nothing, as when startTip
// asks for the second row of a one-row result.
std::optional<Tip> tipAt(const ResultSet &rs, int row)
{
    if (row >= rs.rowCount())
        return std::nullopt;
    return Tip{rs.value(row, 0).toLongLong(), rs.value(row, 1).toString()};
}

std::optional<Tip> firstTip(Database &db, const QString &sql, const Params &params = {})
{
    return tipAt(db.query(sql, params), 0);
}

std::optional<Tip> shown(Database &db, std::optional<Tip> tip, const QDate &today)
{
    if (tip)
        markTipShown(db, tip->id, today);
    return tip;
}

} // namespace

std::optional<Tip> startTip(Database &db, const QDate &today)
{
    // The marked tip sorts behind those with '0'. Say tip 1 was shown on an earlier day and 2
    // last, out of three: the rows are 1 and 3, and since 1 carries a past date, 3 is taken.
    const ResultSet rs = db.query(QStringLiteral(
        "SELECT id, mr_ts, mr_rq FROM jxc_mryt ORDER BY mr_state, id LIMIT 2"));
    std::optional<Tip> tip;
    if (rs.rowCount() > 0) {
        const QString rq = rs.value(0, 2).toString();
        if (rq.isEmpty() || rq == dayText(today))
            tip = tipAt(rs, 0);
        else
            tip = tipAt(rs, 1);
    }
    // Reached with a single tip dated earlier, which is then shown again, or with an empty table,
    // which gives nothing.
    if (!tip)
        tip = firstTip(db, QStringLiteral("SELECT id, mr_ts FROM jxc_mryt ORDER BY id LIMIT 1"));
    return shown(db, tip, today);
}

std::optional<Tip> nextTip(Database &db, qint64 currentId, const QDate &today)
{
    auto tip = firstTip(db, QStringLiteral("SELECT id, mr_ts FROM jxc_mryt WHERE id>? ORDER BY id LIMIT 1"),
                        {currentId});
    // Past the highest id, paging wraps round to the lowest; prevTip wraps the other way.
    if (!tip)
        tip = firstTip(db, QStringLiteral("SELECT id, mr_ts FROM jxc_mryt ORDER BY id LIMIT 1"));
    return shown(db, tip, today);
}

std::optional<Tip> prevTip(Database &db, qint64 currentId, const QDate &today)
{
    auto tip = firstTip(db, QStringLiteral("SELECT id, mr_ts FROM jxc_mryt WHERE id<? ORDER BY id DESC LIMIT 1"),
                        {currentId});
    if (!tip)
        tip = firstTip(db, QStringLiteral("SELECT id, mr_ts FROM jxc_mryt ORDER BY id DESC LIMIT 1"));
    return shown(db, tip, today);
}

void markTipShown(Database &db, qint64 id, const QDate &today)
{
    // One transaction for both updates, so that clearing the old mark and setting the new one take
    // effect together.
    Transaction tx(db);
    db.exec(QStringLiteral("UPDATE jxc_mryt SET mr_state='0'"));
    db.exec(QStringLiteral("UPDATE jxc_mryt SET mr_state='1', mr_rq=? WHERE id=?"), {dayText(today), id});
    tx.commit();
}

void storeShowTipsAtStart(Database &db, bool show)
{
    db.exec(QStringLiteral("UPDATE jxc_xtcs SET cs_mryt=?"), {show ? 1 : 0});
}

} // namespace jxc
