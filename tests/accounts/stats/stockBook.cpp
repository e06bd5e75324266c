/*
 * Builds account sets for tests by driving the program's own routines for goods, parties and
 * documents. Lines are first added under the entry key from m_entry, then save turns that entry
 * into a document and approveDocument books it, so the lines must be in place before the save. The
 * public helpers differ in where they stop: pending ends after the save, while approved, kitSale
 * and stockTaking go on through approval. A refused save or approval is thrown as DbError, which
 * stops a test's setup at the step that failed.
 */
#include "tests/accounts/stats/stockBook.h"

#include "core/Comm.h"
#include "documents/docLogic.h"
#include "documents/docQueries.h"
#include "masterdata/partyLogic.h"
#include "masterdata/spxxglLogic.h"
#include "app/documentMembers.h"
#include "sales/salesLogic.h"
#include "stock/stockLogic.h"
#include "tests/support/testSupport.h"

namespace jxc::test {

namespace {

// The document member of a kind the document routines approve.
DocKind memberOf(StockBook::Doc doc)
{
    // There is no default case, so a compiler can warn when a new Doc value is not mapped.
    // Stock-takings have no case because stockTaking names DocKind::Kcpd itself.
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
    // The hooks must be registered before the first document is saved or approved. Each book
    // repeats the call, which is harmless.
    registerDocumentLogic();
}

// Returns the class's gc_sn, while the numeric id that addGoods and nested classes need comes back
// through cidOut, which may be null.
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
    // The goods entry carries the class's number and name besides its id, so both are read from
    // the class row.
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
    // The opening value is derived rather than passed in: 5 pieces at 10 are worth 50.
    e.hyj = openingQty * openingCost;
    e.sj = salePrice;
    // The qualifier is needed because the member function of the same name hides the free one
    // inside this class.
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

// The kit must already exist as goods, since the UPDATE changes nothing, without an error, for an
// unknown number. The component rows go to the table from which kitRequisition also reads.
void StockBook::addKit(const QString &kit, const QVector<QPair<QString, Decimal>> &components)
{
    m_db.exec(QStringLiteral("UPDATE jxc_goods SET g_tssp = 1 WHERE g_sn = ?"), {kit});
    for (const auto &[component, qty] : components)
        m_db.exec(QStringLiteral("INSERT INTO jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) VALUES (?, ?, ?, ?)"),
                  {kit, component, qty, m_czyName});
}

QString StockBook::kitSale(const QDate &date, const QString &customer, const QString &kit, Decimal kits)
{
    const QString number = provisionalNumber(m_db, DocKind::Spxs, date);
    // issueKit gets the same entry key that save reads later, and its note becomes the document's
    // note.
    const KitIssueResult issued = issueKit(m_db, m_entry.of(m_db), kit, kits, m_czyName);
    return saveAndApprove(DocKind::Spxs, number, date, customer, issued.note, std::nullopt);
}

void StockBook::addLines(DocKind kind, const QVector<BookLine> &lines)
{
    for (const BookLine &l : lines) {
        LineValues v{l.price, l.qty, l.qty * l.price, l.note, {}};
        // Sale lines take their values from the sales routines, and only here does the gift flag
        // matter; for other kinds the plain values above stand, such as 10 at 10 for an amount of
        // 100.
        if (kind == DocKind::Spxs)
            v = l.gift ? giftLineValues(l.qty, l.note) : saleLineValues(l.price, 1, l.qty, l.note);
        addLine(m_db, kind, m_entry.of(m_db), l.goods, v, m_czyName);
    }
}

QString StockBook::approved(Doc doc, const QDate &date, const QString &party, const QVector<BookLine> &lines,
                            const QString &note, std::optional<Decimal> paid)
{
    const DocKind kind = memberOf(doc);
    const QString number = provisionalNumber(m_db, kind, date);
    addLines(kind, lines);
    return saveAndApprove(kind, number, date, party, note, paid);
}

// Stops after the save, so the document stays unapproved.
QString StockBook::pending(Doc doc, const QDate &date, const QString &party, const QVector<BookLine> &lines)
{
    const DocKind kind = memberOf(doc);
    const QString number = provisionalNumber(m_db, kind, date);
    addLines(kind, lines);
    return save(kind, number, date, party, QString(), std::nullopt);
}

void StockBook::unapprove(Doc doc, const QString &number, const QDate &today)
{
    const ActionResult done = unapproveDocument(m_db, memberOf(doc), number, options(today));
    if (!done.done)
        throw DbError(done.refusal);
}

void StockBook::approve(Doc doc, const QString &number, const QDate &today)
{
    const ActionResult done = approveDocument(m_db, memberOf(doc), number, options(today));
    if (!done.done)
        throw DbError(done.refusal);
}

QString StockBook::stockTaking(const QDate &date, const QVector<CountLine> &lines, const QString &note)
{
    const QString number = provisionalNumber(m_db, DocKind::Kcpd, date);
    for (const CountLine &l : lines) {
        // Enters the goods' current stock as the book quantity. Approval replaces it with the
        // ledger's stock at the document's date, so the two can differ for a count dated back.
        const QVariant book = m_db.scalar(QStringLiteral("SELECT g_kc FROM jxc_goods WHERE g_sn = ?"), {l.goods});
        addLine(m_db, DocKind::Kcpd, m_entry.of(m_db), l.goods, {0, l.counted, 0, QString(), {{QStringLiteral("kc_sl"), book}}},
                m_czyName);
    }
    return saveAndApprove(DocKind::Kcpd, number, date, QString(), note, std::nullopt);
}

QString StockBook::save(DocKind kind, const QString &number, const QDate &date, const QString &party,
                        const QString &note, std::optional<Decimal> paid)
{
    SaveInput in;
    in.number = number;
    in.entry = m_entry.of(m_db);
    in.date = date;
    in.partySn = party;
    // Kinds without a party, such as a stock-taking, leave the party text unset.
    if (docKind(kind).hasParty())
        in.partyText = partyName(m_db, kind, party);
    in.note = note;
    in.czyName = m_czyName;
    in.xsjgts = QStringLiteral("1");
    // Without a paid amount the settlement fields keep the defaults of SaveInput; zero is a real
    // amount and differs from none given.
    if (paid) {
        in.settlement = 0;
        in.paid = *paid;
    }
    const SaveResult saved = saveDocument(m_db, kind, in);
    if (!saved.refusal.isEmpty())
        throw DbError(saved.refusal);
    // The number passed in was provisional, so callers go on with the one the save reports.
    return saved.number;
}

ApproveOptions StockBook::options(const QDate &today) const
{
    ApproveOptions options;
    options.czyName = m_czyName;
    options.roleSn = test::kAdminRole;
    options.today = today;
    options.xsjgts = QStringLiteral("1");
    return options;
}

QString StockBook::saveAndApprove(DocKind kind, const QString &number, const QDate &date, const QString &party,
                                  const QString &note, std::optional<Decimal> paid)
{
    const QString saved = save(kind, number, date, party, note, paid);
    // Approves under the saved number and on the document's own date, so a scenario does not
    // depend on the day the tests run.
    const ActionResult approved = approveDocument(m_db, kind, saved, options(date));
    if (!approved.done)
        throw DbError(approved.refusal);
    return saved;
}

} // namespace jxc::test
