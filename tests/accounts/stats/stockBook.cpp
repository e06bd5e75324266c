#include "tests/accounts/stats/stockBook.h"

#include "core/Comm.h"
#include "core/ledgers.h"
#include "documents/docLogic.h"
#include "documents/docQueries.h"
#include "purchasing/purchasingLogic.h"
#include "masterdata/partyLogic.h"
#include "masterdata/spxxglLogic.h"

namespace jxc::test {

namespace {

enum class Party { Customer, Department };

const QString kDiscountGoods = QStringLiteral("00000000");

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

} // namespace

// What one document kind writes: its tables and columns, the movement code,
// and whether the movement rows (and the header amounts) are stored negative.
struct StockBook::Kind {
    const char *prefix;
    const char *flag;
    Party party;
    const char *header;
    const char *partyColumn;
    const char *dateColumn;
    const char *noteColumn;
    const char *dueColumn;   // header amount columns (due, paid)
    const char *paidColumn;
    const char *statusColumn;
    const char *checkerColumn;
    const char *chkrqColumn;
    const char *lines;
    const char *priceColumn;
    const char *qtyColumn;
    const char *amountColumn;
    bool negative;
};

static const StockBook::Kind kSale{"XS", "xs", Party::Customer, "jxc_lsxsd", "kh_sn", "ls_xsrq", "ls_note", "ls_yfje",
                                   "ls_sfje", "ls_status", "ls_checker", "ls_chkrq", "jxc_lsxssp", "ls_dj", "ls_sl",
                                   "ls_zje", false};
static const StockBook::Kind kSaleReturn{"XT", "xt", Party::Customer, "jxc_xsthd", "kh_sn", "th_xsrq", "th_note",
                                         "th_yfje", "th_sfje", "th_status", "th_checker", "th_chkrq", "jxc_xsthsp",
                                         "th_dj", "th_sl", "th_zje", true};
static const StockBook::Kind kProduction{"SC", "sc", Party::Department, "jxc_scrkd", "de_sn", "sc_rq", "sc_note",
                                         "sc_yfje", "sc_sfje", "sc_status", "sc_checker", "sc_chkrq", "jxc_scrksp",
                                         "sc_dj", "sc_sl", "sc_zje", false};
static const StockBook::Kind kRework{"ST", "st", Party::Department, "jxc_scrkd", "de_sn", "sc_rq", "sc_note",
                                     "sc_yfje", "sc_sfje", "sc_status", "sc_checker", "sc_chkrq", "jxc_scrksp",
                                     "sc_dj", "sc_sl", "sc_zje", true};
static const StockBook::Kind kRequisition{"LY", "ly", Party::Department, "jxc_bmlyd", "de_sn", "ly_rq", "ly_note",
                                          "ly_sl", "ly_zje", "ly_status", "ly_checker", "ly_chkrq", "jxc_bmlysp",
                                          "ly_dj", "ly_sl", "ly_zje", false};
static const StockBook::Kind kDeptReturn{"LT", "lt", Party::Department, "jxc_bmlyd", "de_sn", "ly_rq", "ly_note",
                                         "ly_sl", "ly_zje", "ly_status", "ly_checker", "ly_chkrq", "jxc_bmlysp",
                                         "ly_dj", "ly_sl", "ly_zje", true};

StockBook::StockBook(Database &db, QString czyName, int jeDecimals)
    : m_db(db), m_czyName(std::move(czyName)), m_jeDecimals(jeDecimals)
{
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

QString StockBook::throughDocuments(Doc doc, const QDate &date, const QString &party, const QVector<BookLine> &lines,
                                    const QString &note, std::optional<Decimal> paid)
{
    registerPurchasingLogic();
    const DocKind kind = doc == Doc::Purchase ? DocKind::Cgjh : DocKind::Cgth;
    const QString number = provisionalNumber(m_db, kind, date);
    for (const BookLine &l : lines)
        addLine(m_db, kind, number, l.goods, {l.price, l.qty, l.qty * l.price, l.note, {}}, m_czyName);
    SaveInput in;
    in.number = number;
    in.date = date;
    in.partySn = party;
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

QString StockBook::approved(Doc doc, const QDate &date, const QString &party, const QVector<BookLine> &lines,
                            const QString &note, std::optional<Decimal> paid)
{
    if (doc == Doc::Purchase || doc == Doc::PurchaseReturn)
        return throughDocuments(doc, date, party, lines, note, paid);
    // Purchases took the way above.
    static const Kind *const kinds[] = {nullptr,      nullptr,  &kSale,        &kSaleReturn,
                                        &kProduction, &kRework, &kRequisition, &kDeptReturn};
    const Kind &k = *kinds[int(doc)];
    Transaction tx(m_db);
    const QString header = QString::fromLatin1(k.header);
    const QString djh = getNewDjhByDate(m_db, header, QStringLiteral("gl_djh"), QString::fromLatin1(k.prefix), date);
    const QString flag = QString::fromLatin1(k.flag);
    const int sign = k.negative ? -1 : 1;

    QString partyName;
    switch (k.party) {
    case Party::Customer:
        partyName = m_db.scalar(QStringLiteral("SELECT kh_name FROM jxc_khxx WHERE kh_sn = ?"), {party}).toString();
        break;
    case Party::Department:
        partyName = m_db.scalar(QStringLiteral("SELECT de_name FROM jxc_dept WHERE de_sn = ?"), {party}).toString();
        break;
    }

    Decimal total;
    Decimal totalQty;
    for (const BookLine &l : lines) {
        total += l.qty * l.price;
        totalQty += l.qty;
    }
    QVariantMap h{{QStringLiteral("gl_djh"), djh},
                  {QString::fromLatin1(k.partyColumn), party},
                  {QString::fromLatin1(k.dateColumn), day(date)},
                  {QString::fromLatin1(k.noteColumn), note},
                  {QString::fromLatin1(k.statusColumn), 1},
                  {QString::fromLatin1(k.checkerColumn), m_czyName},
                  {QString::fromLatin1(k.chkrqColumn), day(date)},
                  {QStringLiteral("a_name"), m_czyName}};
    if (header == QLatin1String("jxc_bmlyd")) {
        h.insert(QStringLiteral("ly_sl"), totalQty);
        h.insert(QStringLiteral("ly_zje"), total);
    } else {
        h.insert(QString::fromLatin1(k.dueColumn), total * sign);
        h.insert(QString::fromLatin1(k.paidColumn), total * sign);
    }
    if (header == QLatin1String("jxc_scrkd"))
        h.insert(QStringLiteral("sc_flag"), sign);
    insert(m_db, header, h);

    for (const BookLine &l : lines) {
        const Decimal amount = l.qty * l.price;
        QVariantMap line{{QStringLiteral("gl_djh"), djh},
                         {QStringLiteral("g_sn"), l.goods},
                         {QString::fromLatin1(k.priceColumn), l.price},
                         {QString::fromLatin1(k.qtyColumn), l.qty},
                         {QString::fromLatin1(k.amountColumn), amount},
                         {QStringLiteral("a_name"), m_czyName},
                         {QStringLiteral("t_ph"), l.note}};
        if (flag == QLatin1String("xs")) {
            line.insert(QStringLiteral("ls_dzl"), 1);
            line.insert(QStringLiteral("t_zp"), l.gift);
            line.insert(QStringLiteral("ghs_sn"), party);
        } else if (flag == QLatin1String("xt")) {
            line.insert(QStringLiteral("th_dzl"), 1);
        } else if (flag == QLatin1String("sc") || flag == QLatin1String("st")) {
            line.insert(QStringLiteral("sc_flag"), sign);
        } else if (flag == QLatin1String("ly") || flag == QLatin1String("lt")) {
            line.insert(QStringLiteral("ly_flag"), sign);
        }
        insert(m_db, QString::fromLatin1(k.lines), line);
    }

    // One movement row per line, in line order, with the goods as they are now.
    for (const BookLine &l : lines) {
        const ResultSet g = m_db.query(QStringLiteral("SELECT g_name, g_jm, dw_name, gg_name, color_name, g_pjjj"
                                                      " FROM jxc_goods WHERE g_sn = ?"),
                                       {l.goods});
        const Decimal cost = Decimal::fromVariant(g.value(0, QStringLiteral("g_pjjj")));
        const Decimal amount = l.qty * l.price;
        Decimal profit;
        if (flag == QLatin1String("xs"))
            profit = amount - l.qty * cost;
        else if (flag == QLatin1String("xt"))
            profit = l.qty * cost - amount;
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
                {QStringLiteral("gl_lr"), profit},
                {QStringLiteral("a_name"), m_czyName},
                {QStringLiteral("ghs_sn"), party},
                {QStringLiteral("ghs_name"), partyName},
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

    for (const BookLine &l : lines) {
        if (l.goods == kDiscountGoods)
            continue;
        updateGoods(k, l.goods, l.qty, l.qty * l.price, l.price);
        updateKcPjjj(m_db, djh, l.goods, QStringLiteral("0"), m_jeDecimals);
    }
    tx.commit();
    return djh;
}

void StockBook::updateGoods(const Kind &k, const QString &goods, Decimal qty, Decimal amount, Decimal price)
{
    const ResultSet g = m_db.query(QStringLiteral("SELECT g_kc, g_pjjj FROM jxc_goods WHERE g_sn = ?"), {goods});
    const Decimal stock = Decimal::fromVariant(g.value(0, 0));
    Decimal cost = Decimal::fromVariant(g.value(0, 1));
    const QString flag = QString::fromLatin1(k.flag);
    Decimal newStock = stock;
    if (flag == QLatin1String("sc")) {
        // A production receipt sets the moving average of the stock before and the line.
        newStock = stock + qty;
        cost = newStock > Decimal(0) ? ((stock * cost + amount) / newStock).round(m_jeDecimals) : price;
    } else if (flag == QLatin1String("xs") || flag == QLatin1String("st") || flag == QLatin1String("ly")) {
        newStock = stock - qty;
    } else if (flag == QLatin1String("xt") || flag == QLatin1String("lt")) {
        newStock = stock + qty;
    }
    m_db.exec(QStringLiteral("UPDATE jxc_goods SET g_kc = ?, g_pjjj = ?, g_hyj = ? WHERE g_sn = ?"),
              {newStock, cost, newStock * cost, goods});
}

QString StockBook::stockTaking(const QDate &date, const QVector<CountLine> &lines, const QString &note)
{
    Transaction tx(m_db);
    const QString djh = getNewDjhByDate(m_db, QStringLiteral("jxc_kcpd"), QStringLiteral("gl_djh"),
                                        QStringLiteral("PD"), date);
    Decimal counted;
    Decimal book;
    QVector<Decimal> books;
    for (const CountLine &l : lines) {
        const Decimal b =
            Decimal::fromVariant(m_db.scalar(QStringLiteral("SELECT g_kc FROM jxc_goods WHERE g_sn = ?"), {l.goods}));
        books << b;
        book += b;
        counted += l.counted;
    }
    insert(m_db, QStringLiteral("jxc_kcpd"),
           {{QStringLiteral("gl_djh"), djh},
            {QStringLiteral("pd_sl"), counted},
            {QStringLiteral("kc_sl"), book},
            {QStringLiteral("pd_rq"), day(date)},
            {QStringLiteral("pd_status"), 1},
            {QStringLiteral("pd_note"), note},
            {QStringLiteral("pd_checker"), m_czyName},
            {QStringLiteral("pd_chkrq"), day(date)},
            {QStringLiteral("a_name"), m_czyName}});
    for (int i = 0; i < lines.size(); ++i) {
        const CountLine &l = lines.at(i);
        insert(m_db, QStringLiteral("jxc_kcpdsp"),
               {{QStringLiteral("gl_djh"), djh},
                {QStringLiteral("g_sn"), l.goods},
                {QStringLiteral("pd_sl"), l.counted},
                {QStringLiteral("kc_sl"), books.at(i)},
                {QStringLiteral("a_name"), m_czyName}});
        const ResultSet g = m_db.query(QStringLiteral("SELECT g_name, g_jm, dw_name, gg_name, color_name, g_pjjj,"
                                                      " ghs_sn FROM jxc_goods WHERE g_sn = ?"),
                                       {l.goods});
        const Decimal cost = Decimal::fromVariant(g.value(0, QStringLiteral("g_pjjj")));
        const Decimal diff = l.counted - books.at(i);
        insert(m_db, QStringLiteral("jxc_goodslist"),
               {{QStringLiteral("gl_flag"), QStringLiteral("pd")},
                {QStringLiteral("gl_djh"), djh},
                {QStringLiteral("gl_kdrq"), day(date)},
                {QStringLiteral("g_sn"), l.goods},
                {QStringLiteral("g_name"), g.value(0, QStringLiteral("g_name"))},
                {QStringLiteral("g_jm"), g.value(0, QStringLiteral("g_jm"))},
                {QStringLiteral("dw_name"), g.value(0, QStringLiteral("dw_name"))},
                {QStringLiteral("gg_name"), g.value(0, QStringLiteral("gg_name"))},
                {QStringLiteral("color_name"), g.value(0, QStringLiteral("color_name"))},
                {QStringLiteral("gl_dj"), cost},
                {QStringLiteral("gl_sl"), diff},
                {QStringLiteral("gl_zje"), cost * diff},
                {QStringLiteral("gl_lr"), 0},
                {QStringLiteral("a_name"), m_czyName},
                {QStringLiteral("ghs_sn"), g.value(0, QStringLiteral("ghs_sn"))},
                {QStringLiteral("ghs_name"), QStringLiteral("库存盘点")},
                {QStringLiteral("gl_sysl"), diff},
                {QStringLiteral("gl_fdmc"), QString()},
                {QStringLiteral("gl_dqkc"), 0},
                {QStringLiteral("gl_note"), QStringLiteral("库存盘点")},
                {QStringLiteral("gl_kc"), 0},
                {QStringLiteral("gl_pjjj"), 0},
                {QStringLiteral("gl_kczje"), 0},
                {QStringLiteral("gl_sqsl"), 0},
                {QStringLiteral("gl_sqje"), 0},
                {QStringLiteral("gl_checker"), m_czyName},
                {QStringLiteral("gl_chkrq"), day(date)},
                {QStringLiteral("t_ph"), QString()}});
        updateKcPjjj(m_db, djh, l.goods, QStringLiteral("0"), m_jeDecimals);
    }
    tx.commit();
    return djh;
}

} // namespace jxc::test
