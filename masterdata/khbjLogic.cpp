/*
 * Builds the SQL for a customer's price list and writes its rows. Both save functions check the
 * price first and hand a refusal back as text; an empty text means the statement was run. Notes
 * and dates pass through the same two helpers on either path, so added and changed rows are stored
 * in the same form.
 */
#include "masterdata/khbjLogic.h"

#include "core/Comm.h"

namespace jxc {

namespace {

// Trims before cutting, so blanks around the note do not use up its allowed length.
QString storedNote(const QString &note)
{
    return safeSqlText(cutText(note.trimmed(), kKhbjNoteLength));
}

QString dateText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// The inner join leaves out a price row whose goods is no longer in jxc_goods.
QString khbjListSql()
{
    return QStringLiteral("SELECT b.id, b.kh_sn, b.g_sn, g.g_name, g.dw_name, g.gg_name, b.kb_dj, b.kb_note,"
                          " b.kb_date, b.a_name"
                          " FROM jxc_khbj b INNER JOIN jxc_goods g ON g.g_sn = b.g_sn"
                          " WHERE b.kh_sn = ? ORDER BY b.id");
}

QString khbjGoodsSql()
{
    return QStringLiteral("SELECT g_sn, g_name, dw_name, gg_name, g_jj, g_pjjj, g_sj, id FROM jxc_goods"
                          " WHERE g_sn <> '%1' AND g_jy = 0 ORDER BY g_sn")
        .arg(kDiscountGoodsSn);
}

QString addKhbj(Database &db, const QString &khSn, const QString &gSn, Decimal price, const QString &note,
                const QString &czyName, const QDate &today)
{
    if (!(price > Decimal()))
        return kKhbjPriceNotPositive;
    // The duplicate check and the insert share one transaction; the refusal returns before the
    // commit, with nothing written.
    Transaction tx(db);
    if (db.scalar(QStringLiteral("SELECT count(*) FROM jxc_khbj WHERE kh_sn = ? AND g_sn = ?"), {khSn, gSn}).toInt()
        > 0)
        return kKhbjExists;
    db.exec(QStringLiteral("INSERT INTO jxc_khbj (kh_sn, g_sn, kb_dj, kb_note, kb_date, a_name)"
                           " VALUES (?, ?, ?, ?, ?, ?)"),
            {khSn, gSn, price.toVariant(), storedNote(note), dateText(today), czyName});
    tx.commit();
    return {};
}

QString modifyKhbj(Database &db, qint64 id, Decimal price, const QString &note, const QDate &today)
{
    if (!(price > Decimal()))
        return kKhbjPriceNotPositive;
    db.exec(QStringLiteral("UPDATE jxc_khbj SET kb_dj = ?, kb_note = ?, kb_date = ? WHERE id = ?"),
            {price.toVariant(), storedNote(note), dateText(today), id});
    return {};
}

void deleteKhbj(Database &db, qint64 id)
{
    db.exec(QStringLiteral("DELETE FROM jxc_khbj WHERE id = ?"), {id});
}

} // namespace jxc
