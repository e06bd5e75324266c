/*
 * Reads one goods row into a record for editing and writes it back together with the tables that
 * know the goods by its code. modifyGoods checks the entry, updates the row, removes kit lines,
 * corrects the opening stock, and only then moves a changed code through the columns of
 * goodsCodeColumns and moves the picture. That order matters, because the steps before the code
 * change still find their rows by the old code. Stock is written only as long as goodsHasBusiness
 * reports no business for the goods.
 */
#include "masterdata/goodsModiLogic.h"

#include "core/Comm.h"
#include "masterdata/goodsPictureLogic.h"

namespace jxc {

namespace {

QString t(const char *text)
{
    return QString::fromUtf8(text);
}


} // namespace

bool readGoods(Database &db, qint64 id, GoodsRecord *out)
{
    // The left join keeps a goods whose category row is missing; its category name then comes back
    // empty. If several categories share the number, the one with the lowest id supplies the name.
    const ResultSet rs = db.query(QStringLiteral("select g.*, c.gc_name from jxc_goods g left join jxc_goodsclass c"
                                                 " on c.gc_sn = g.gc_sn where g.id = ? order by c.id limit 1"),
                                  {id});
    // The record of the caller is left untouched when there is no such row.
    if (rs.isEmpty())
        return false;
    const auto text = [&](const char *c) { return rs.text(0, QString::fromLatin1(c)); };
    const auto number = [&](const char *c) { return Decimal::fromVariant(rs.value(0, QString::fromLatin1(c))); };
    GoodsEntry &e = out->entry;
    e = GoodsEntry();
    e.gcCid = text("gc_cid");
    e.gcSn = text("gc_sn");
    e.gcName = text("gc_name");
    e.gSn = text("g_sn");
    e.gName = text("g_name");
    e.ggName = text("gg_name");
    e.dwName = text("dw_name");
    e.colorName = text("color_name");
    e.hjName = text("hj_name");
    e.sccs = text("g_sccs");
    e.bz = text("g_bz");
    e.jj = number("g_jj");
    e.kc = number("g_kc");
    e.pjjj = number("g_pjjj");
    e.hyj = number("g_hyj");
    e.sj = number("g_sj");
    e.sj1 = number("g_sj1");
    e.sj2 = number("g_sj2");
    e.sj3 = number("g_sj3");
    e.sj4 = number("g_sj4");
    e.sj5 = number("g_sj5");
    e.zdkc = rs.value(0, QStringLiteral("g_zdkc")).toLongLong();
    e.iszp = rs.value(0, QStringLiteral("g_iszp")).toInt() != 0;
    e.tssp = rs.value(0, QStringLiteral("g_tssp")).toInt() != 0;
    out->id = id;
    // Tells the caller whether modifyGoods would leave the stock alone; it asks the same question
    // again when saving.
    out->stockLocked = goodsHasBusiness(db, e.gSn);
    return true;
}

// Returns the first reason found, so the order of the tests decides which message appears when
// several apply. The empty fields come first, as they need no query.
QString goodsModifyRefusal(Database &db, qint64 id, const GoodsEntry &e)
{
    const QString sn = e.gSn.trimmed();
    if (sn.isEmpty())
        return t("商品编号必须填写！");
    if (e.gcName.trimmed().isEmpty())
        return t("类别名称必须填写！");
    if (e.gName.trimmed().isEmpty())
        return t("商品名称必须填写！");
    if (!goodsClassUsable(db, e.gcCid, e.gcSn))
        return goodsClassGoneMessage();
    // The row itself is excluded, otherwise saving a goods with its code unchanged would be
    // refused as a duplicate.
    if (db.scalar(QStringLiteral("select 1 from jxc_goods where g_sn = ? and id <> ? limit 1"), {sn, id}).isValid())
        return t("商品编号已存在！");
    // Documents find the discount goods by its code.
    const QString old = db.scalar(QStringLiteral("select g_sn from jxc_goods where id = ?"), {id}).toString();
    // Compares the stored code with the new one, so other fields of the discount goods can still
    // be changed.
    if (old == kDiscountGoodsSn && sn != kDiscountGoodsSn)
        return t("优惠商品的编号不能修改！");
    return {};
}

const QVector<GoodsCodeColumn> &goodsCodeColumns()
{
    // This list decides which columns follow a change of code: a table that stores goods codes and
    // is not in it would keep the old one. The code in jxc_goods is written by modifyGoods itself.
    // The list is built once, at the first call.
    static const QVector<GoodsCodeColumn> columns = [] {
        QVector<GoodsCodeColumn> c{{QStringLiteral("jxc_goodslist"), QStringLiteral("g_sn")}};
        for (const QString &table : goodsLineTables())
            c.push_back({table, QStringLiteral("g_sn")});
        c.push_back({QStringLiteral("jxc_plxx"), QStringLiteral("g_sn")});   // the goods as a kit
        c.push_back({QStringLiteral("jxc_plxx"), QStringLiteral("pl_gsn")}); // as a component of other kits
        c.push_back({QStringLiteral("jxc_khbj"), QStringLiteral("g_sn")});
        // The scratch lists: picked goods and staged rows, and the summary rows.
        c.push_back({QStringLiteral("jxc_tempspxf"), QStringLiteral("g_sn")});
        c.push_back({QStringLiteral("jxc_jxchz"), QStringLiteral("g_sn")});
        return c;
    }();
    return columns;
}

void changeGoodsCode(Database &db, const QString &oldSn, const QString &newSn)
{
    Transaction tx(db);
    // The column stands on both sides of the statement, as in "update jxc_plxx set pl_gsn = ?
    // where pl_gsn = ?", so the new code is bound first and the old one second.
    for (const GoodsCodeColumn &c : goodsCodeColumns())
        db.exec(QStringLiteral("update %1 set %2 = ? where %2 = ?").arg(c.table, c.column), {newSn, oldSn});
    tx.commit();
}

void modifyGoods(Database &db, qint64 id, const GoodsEntry &e, const QString &czyName, int jeDecimals)
{
    if (const QString refusal = goodsModifyRefusal(db, id, e); !refusal.isEmpty())
        throw DbError(refusal);
    // Read before the update below overwrites it; the later steps need it to find their rows.
    const QString oldSn = db.scalar(QStringLiteral("select g_sn from jxc_goods where id = ?"), {id}).toString();
    const QString newSn = e.gSn.trimmed();
    const QString name = safeSqlName(e.gName.trimmed());
    // An average price of zero means none was entered, and the purchase price takes its place:
    // with e.jj 5 and e.pjjj 0 the row gets 5. An entered 3.456 becomes 3.46 with two decimals.
    const Decimal pjjj = e.pjjj.isZero() ? e.jj : e.pjjj.round(jeDecimals);

    Transaction tx(db);
    // Once an approved document has moved the goods its stock belongs to the
    // movement ledger: the field shows it, but it is never written back.
    const bool locked = goodsHasBusiness(db, oldSn);
    // Column and value are kept as pairs, and one loop below makes both the assignments and the
    // parameters, so the two cannot get out of step. The short code g_jm is worked out again from
    // the sanitized name at each save and cut to 32 characters.
    QVector<QPair<QString, QVariant>> set{
        {QStringLiteral("gc_cid"), e.gcCid.toLongLong()},
        {QStringLiteral("gc_sn"), e.gcSn},
        {QStringLiteral("g_name"), name},
        {QStringLiteral("g_jm"), cutText(getPyjm(name), 32)},
        {QStringLiteral("gg_name"), e.ggName.trimmed()},
        {QStringLiteral("dw_name"), e.dwName},
        {QStringLiteral("color_name"), e.colorName},
        {QStringLiteral("hj_name"), e.hjName},
        {QStringLiteral("g_zdkc"), e.zdkc},
        {QStringLiteral("g_jj"), e.jj.toVariant()},
        {QStringLiteral("g_scjj"), e.jj.toVariant()},
        {QStringLiteral("g_pjjj"), pjjj.toVariant()},
        {QStringLiteral("g_sj"), e.sj.toVariant()},
        {QStringLiteral("g_sccs"), e.sccs.trimmed()},
        {QStringLiteral("g_bz"), e.bz.trimmed()},
        {QStringLiteral("g_hyj"), e.hyj.toVariant()},
        {QStringLiteral("g_tssp"), e.tssp ? 1 : 0},
        {QStringLiteral("g_iszp"), e.iszp ? 1 : 0},
        {QStringLiteral("g_sn"), newSn},
        {QStringLiteral("g_sptm"), QString()},
    };
    const Decimal levels[] = {e.sj1, e.sj2, e.sj3, e.sj4, e.sj5};
    // The array starts at 0 and the columns at 1, so levels[0] goes to g_sj1 and levels[4] to
    // g_sj5.
    for (int i = 0; i < 5; ++i)
        set.push_back({QStringLiteral("g_sj%1").arg(i + 1), levels[i].round(2).toVariant()});
    if (!locked)
        set.push_back({QStringLiteral("g_kc"), e.kc.toVariant()});
    QStringList assignments;
    Params p;
    for (const auto &[column, value] : set) {
        assignments << column + QStringLiteral(" = ?");
        p.positional << value;
    }
    // The id must be added last, since its placeholder stands in the WHERE after all the
    // assignments.
    p.positional << id;
    db.exec(QStringLiteral("update jxc_goods set %1 where id = ?").arg(assignments.join(QStringLiteral(", "))), p);

    // Removes the component list of a goods that is not marked as tssp. Rows that name this goods
    // as a component of another kit are in pl_gsn and stay.
    if (!e.tssp)
        db.exec(QStringLiteral("delete from jxc_plxx where g_sn = ?"), {oldSn});

    if (!locked) {
        // The opening stock row still carries the old code at this step.
        const Decimal cost = e.pjjj.isZero() ? e.jj : e.pjjj;
        // Amounts are worked out from the entered figures: with stock 10, purchase price 5 and
        // average price 4, gl_zje becomes 50 and gl_kczje 40.
        const int rows = db.exec(QStringLiteral("update jxc_goodslist set gl_sl = ?, gl_sysl = ?, gl_kc = ?, gl_dj = ?,"
                                                " gl_zje = ?, gl_pjjj = ?, gl_kczje = ?"
                                                " where gl_flag = 'qc' and g_sn = ?"),
                                 {e.kc.toVariant(), e.kc.toVariant(), e.kc.toVariant(), e.jj.toVariant(),
                                  (e.kc * e.jj).toVariant(), cost.toVariant(), (e.kc * cost).toVariant(), oldSn});
        // No opening row existed. The one inserted gets the new code at once, so the code change
        // below has nothing to do for it.
        if (rows == 0)
            insertOpeningStockRow(db, newSn, czyName, true);
    }

    const bool codeChanged = newSn != oldSn;
    if (codeChanged) {
        // The picture is moved after the database statements and just before the commit, so that
        // an error in one of them leaves it in place. If the move fails, the exception is thrown
        // before anything is committed.
        changeGoodsCode(db, oldSn, newSn);
        QString error;
        if (!moveGoodsPicture(oldSn, newSn, &error))
            throw DbError(error);
    }
    try {
        tx.commit();
    } catch (...) {
        // The database transaction does not cover the picture, so after a failed commit it is
        // moved back by hand to match the old code. The result of that move is ignored, and the
        // caller gets the commit's own exception.
        if (codeChanged)
            moveGoodsPicture(newSn, oldSn);
        throw;
    }
}

} // namespace jxc
