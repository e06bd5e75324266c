#include "tests/accounts/stats/stockBook.h"

#include "core/Comm.h"
#include "core/ledgers.h"
#include "documents/docLogic.h"
#include "documents/docQueries.h"
#include "masterdata/partyLogic.h"
#include "masterdata/spxxglLogic.h"
#include "purchasing/purchasingLogic.h"
#include "stock/stockLogic.h"

namespace jxc::test {

namespace {

void insert(Database &db, const QString &table, const QVariantMap &values)
{
    QStringList marks;
    for (const QString &k : values.keys())
        marks << QLatin1Char(':') + k;
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            Params(values));
}

QString day(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// The document member of a kind the document routines approve.
DocKind memberOf(StockBook::Doc doc)
{
    switch (doc) {
    case StockBook::Doc::Purchase: return DocKind::Cgjh;
    case StockBook::Doc::PurchaseReturn: return DocKind::Cgth;
    case StockBook::Doc::Production: return DocKind::Scrk;
    case StockBook::Doc::Rework: return DocKind::Sctk;
    case StockBook::Doc::Requisition: return DocKind::Bmly;
    case StockBook::Doc::DepartmentReturn: return DocKind::Bmth;
    case StockBook::Doc::Sale: return DocKind::Spxs;
    case StockBook::Doc::SaleReturn: return DocKind::Xsth;
    }
    return DocKind::Cgjh;
}

} // namespace

StockBook::StockBook(Database &db, QString czyName, int jeDecimals)
    : m_db(db), m_czyName(std::move(czyName)), m_jeDecimals(jeDecimals)
{
    registerPurchasingLogic();
    registerStockLogic();
}

QString StockBook::addClass(qint64 parentCid, const QString &name, qint64 *cidOut)
{
    const qint64 cid = createGoodsClass(m_db, parentCid);
    renameClass(m_db, QString::number(cid), name);
    if (cidOut)
        *cidOut = cid;
    return m_db.scalar(QStringLiteral("SELECT gc_sn FROM jxc_goodsclass WHERE gc_cid = ?"), {cid}).toString();
}

void StockBook::addGoods(const QString &sn, const QString &name, qint64 classCid, const QString &model,
                         Decimal openingQty, Decimal openingCost, Decimal salePrice)
{
    const ResultSet c = m_db.query(QStringLiteral("SELECT gc_sn, gc_name FROM jxc_goodsclass WHERE gc_cid = ?"),
                                   {classCid});
    GoodsEntry e;
    e.gcCid = QString::number(classCid);
    e.gcSn = c.text(0, QStringLiteral("gc_sn"));
    e.gcName = c.text(0, QStringLiteral("gc_name"));
    e.gSn = sn;
    e.gName = name;
    e.ggName = model;
    e.dwName = QStringLiteral("个");
    e.kc = openingQty;
    e.pjjj = openingCost;
    e.hyj = openingQty * openingCost;
    e.sj = salePrice;
    jxc::addGoods(m_db, e, GoodsAddMode(), m_czyName, m_jeDecimals);
}

QString StockBook::addSupplier(const QString &name)
{
    PartyFields f;
    f.name = name;
    return addParty(m_db, PartyKind::Supplier, f, m_czyName);
}

QString StockBook::addCustomer(const QString &name)
{
    PartyFields f;
    f.name = name;
    f.typeSn = QStringLiteral("1000");
    return addParty(m_db, PartyKind::Customer, f, m_czyName);
}

void StockBook::addKit(const QString &kit, const QVector<QPair<QString, Decimal>> &components)
{
    m_db.exec(QStringLiteral("UPDATE jxc_goods SET g_tssp = 1 WHERE g_sn = ?"), {kit});
    for (const auto &[component, qty] : components)
        m_db.exec(QStringLiteral("INSERT INTO jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) VALUES (?, ?, ?, ?)"),
                  {kit, component, qty, m_czyName});
}

QVector<BookLine> StockBook::kitLines(const QString &kit, Decimal kits)
{
    QVector<BookLine> out;
    const ResultSet rs = m_db.query(QStringLiteral("SELECT p.pl_gsn, p.pl_sl, g.g_sj FROM jxc_plxx p"
                                                   " JOIN jxc_goods g ON g.g_sn = p.pl_gsn"
                                                   " WHERE p.g_sn = ? ORDER BY p.id"),
                                    {kit});
    for (int r = 0; r < rs.rowCount(); ++r)
        out.append({rs.text(r, QStringLiteral("pl_gsn")), Decimal::fromVariant(rs.value(r, 1)) * kits,
                    Decimal::fromVariant(rs.value(r, 2)), QString(), QString()});
    return out;
}

QString StockBook::approved(Doc doc, const QDate &date, const QString &party, const QVector<BookLine> &lines,
                            const QString &note, std::optional<Decimal> paid)
{
    if (doc == Doc::Sale || doc == Doc::SaleReturn)
        return approvedSale(doc == Doc::SaleReturn, date, party, lines, note);
    const DocKind kind = memberOf(doc);
    const QString number = provisionalNumber(m_db, kind, date);
    for (const BookLine &l : lines)
        addLine(m_db, kind, number, l.goods, {l.price, l.qty, l.qty * l.price, l.note, {}}, m_czyName);
    return saveAndApprove(kind, number, date, party, note, paid);
}

QString StockBook::stockTaking(const QDate &date, const QVector<CountLine> &lines, const QString &note)
{
    const QString number = provisionalNumber(m_db, DocKind::Kcpd, date);
    for (const CountLine &l : lines) {
        const QVariant book = m_db.scalar(QStringLiteral("SELECT g_kc FROM jxc_goods WHERE g_sn = ?"), {l.goods});
        addLine(m_db, DocKind::Kcpd, number, l.goods, {0, l.counted, 0, QString(), {{QStringLiteral("kc_sl"), book}}},
                m_czyName);
    }
    return saveAndApprove(DocKind::Kcpd, number, date, QString(), note, std::nullopt);
}

QString StockBook::saveAndApprove(DocKind kind, const QString &number, const QDate &date, const QString &party,
                                  const QString &note, std::optional<Decimal> paid)
{
    SaveInput in;
    in.number = number;
    in.date = date;
    in.partySn = party;
    if (docKind(kind).hasParty())
        in.partyText = partyName(m_db, kind, party);
    in.note = note;
    in.czyName = m_czyName;
    in.xsjgts = QStringLiteral("1");
    if (paid) {
        in.settlement = 0;
        in.paid = *paid;
    }
    const SaveResult saved = saveDocument(m_db, kind, in);
    if (!saved.refusal.isEmpty())
        throw DbError(saved.refusal);
    ApproveOptions options;
    options.czyName = m_czyName;
    options.today = date;
    options.jeDecimals = m_jeDecimals;
    options.xsjgts = in.xsjgts;
    const ActionResult approved = approveDocument(m_db, kind, saved.number, options);
    if (!approved.done)
        throw DbError(approved.refusal);
    return saved.number;
}

QString StockBook::approvedSale(bool isReturn, const QDate &date, const QString &customer,
                                const QVector<BookLine> &lines, const QString &note)
{
    const DocKindInfo &k = docKind(isReturn ? DocKind::Xsth : DocKind::Spxs);
    const int sign = isReturn ? -1 : 1;
    const QString flag = k.movementFlag;
    Transaction tx(m_db);
    const QString djh = getNewDjhByDate(m_db, k.headerTable, QStringLiteral("gl_djh"), k.prefix, date);
    const QString customerName =
        m_db.scalar(QStringLiteral("SELECT kh_name FROM jxc_khxx WHERE kh_sn = ?"), {customer}).toString();

    Decimal total;
    for (const BookLine &l : lines)
        total += l.qty * l.price;
    insert(m_db, k.headerTable,
           {{QStringLiteral("gl_djh"), djh},
            {k.hParty, customer},
            {k.hDate, day(date)},
            {k.hNote, note},
            {k.hDue, total * sign},
            {k.hPaid, total * sign},
            {k.hStatus, 1},
            {k.hChecker, m_czyName},
            {k.hCheckDate, day(date)},
            {QStringLiteral("a_name"), m_czyName}});

    for (const BookLine &l : lines) {
        QVariantMap line{{QStringLiteral("gl_djh"), djh},
                         {QStringLiteral("g_sn"), l.goods},
                         {k.lPrice, l.price},
                         {k.lQuantity, l.qty},
                         {k.lAmount, l.qty * l.price},
                         {QStringLiteral("a_name"), m_czyName},
                         {QStringLiteral("t_ph"), l.note}};
        if (isReturn) {
            line.insert(QStringLiteral("th_dzl"), 1);
        } else {
            line.insert(QStringLiteral("ls_dzl"), 1);
            line.insert(QStringLiteral("t_zp"), l.gift);
            line.insert(QStringLiteral("ghs_sn"), customer);
        }
        insert(m_db, k.lineTable, line);
    }

    // One movement row per line, in line order, with the goods as they are now;
    // the line's profit at the goods' current cost.
    for (const BookLine &l : lines) {
        const ResultSet g = m_db.query(QStringLiteral("SELECT g_name, g_jm, dw_name, gg_name, color_name, g_pjjj"
                                                      " FROM jxc_goods WHERE g_sn = ?"),
                                       {l.goods});
        const Decimal cost = Decimal::fromVariant(g.value(0, QStringLiteral("g_pjjj")));
        const Decimal amount = l.qty * l.price;
        insert(m_db, QStringLiteral("jxc_goodslist"),
               {{QStringLiteral("gl_flag"), flag},
                {QStringLiteral("gl_djh"), djh},
                {QStringLiteral("gl_kdrq"), day(date)},
                {QStringLiteral("g_sn"), l.goods},
                {QStringLiteral("g_name"), g.text(0, QStringLiteral("g_name")) + l.gift},
                {QStringLiteral("g_jm"), g.value(0, QStringLiteral("g_jm"))},
                {QStringLiteral("dw_name"), g.value(0, QStringLiteral("dw_name"))},
                {QStringLiteral("gg_name"), g.value(0, QStringLiteral("gg_name"))},
                {QStringLiteral("color_name"), g.value(0, QStringLiteral("color_name"))},
                {QStringLiteral("gl_dj"), l.price},
                {QStringLiteral("gl_sl"), l.qty * sign},
                {QStringLiteral("gl_zje"), amount * sign},
                {QStringLiteral("gl_lr"), (amount - l.qty * cost) * sign},
                {QStringLiteral("a_name"), m_czyName},
                {QStringLiteral("ghs_sn"), customer},
                {QStringLiteral("ghs_name"), customerName},
                {QStringLiteral("gl_sysl"), l.qty},
                {QStringLiteral("gl_fdmc"), QString()},
                {QStringLiteral("gl_dqkc"), 0},
                {QStringLiteral("gl_note"), note},
                {QStringLiteral("gl_kc"), 0},
                {QStringLiteral("gl_pjjj"), cost},
                {QStringLiteral("gl_kczje"), 0},
                {QStringLiteral("gl_sqsl"), 0},
                {QStringLiteral("gl_sqje"), 0},
                {QStringLiteral("gl_checker"), m_czyName},
                {QStringLiteral("gl_chkrq"), day(date)},
                {QStringLiteral("t_ph"), l.note},
                {QStringLiteral("t_zp"), l.gift}});
    }

    // Each goods but the discount goods: stock down (a sale) or up (a return), then the ledger.
    for (const BookLine &l : lines) {
        if (l.goods == kDiscountGoods)
            continue;
        m_db.exec(QStringLiteral("UPDATE jxc_goods SET g_kc = coalesce(g_kc, 0) - ? WHERE g_sn = ?"),
                  {l.qty * sign, l.goods});
        updateKcPjjj(m_db, djh, l.goods, QStringLiteral("0"), m_jeDecimals);
    }
    tx.commit();
    return djh;
}

} // namespace jxc::test
