/*
 * Fills a database with about two years of made-up trade, mostly through the program's own
 * routines, so that numbering, stock and approval rules act on it as on entered data. generate()
 * works in order of dependence: categories, goods, kits, parties, documents, then registrations,
 * each stage using numbers collected by earlier ones. Batch groups the writes into larger
 * transactions and progress() reports on stderr. readSet() collects the same number lists from a
 * database already filled, and enterDocument() enters and saves a single document outside the big
 * run.
 */
#include "bench/generator.h"

#include "accounts/registrationLogic.h"
#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/entryKeys.h"
#include "documents/docLogic.h"
#include "documents/docQueries.h"
#include "masterdata/kitLogic.h"
#include "masterdata/partyLogic.h"
#include "masterdata/spxxglLogic.h"
#include "app/documentMembers.h"
#include "sales/salesLogic.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>

#include <algorithm>
#include <cstdio>
#include <random>

namespace jxc::bench {

namespace {

const QString kClerk = QStringLiteral("admin");

// One line per document kind: its share of the documents and its lines.
struct KindRow {
    DocKind kind;
    int share;          // documents of this kind per 100
    bool returns;       // small quantities, so that stock stays above 0
};
// The shares are weights: they add up to 96, so a draw gives a purchase receipt in 45 of 96 cases.
// Every kind that generate() can draw needs a row here, because the row is looked up again without
// a test for a missing one.
const KindRow kKinds[] = {
    {DocKind::Cgjh, 45, false},
    {DocKind::Cgth, 5, true},
    {DocKind::Spxs, 30, true},
    {DocKind::Xsth, 3, true},
    {DocKind::Scrk, 5, false},
    {DocKind::Sctk, 1, true},
    {DocKind::Bmly, 5, true},
    {DocKind::Bmth, 1, true},
    {DocKind::Kcpd, 1, true},
};

// Rewrites one line on stderr at most every half second, whatever the number of steps. The last
// step of a stage is printed regardless and ends the line. The timer is static, so the stages
// share it.
void progress(const char *what, qint64 done, qint64 total)
{
    static QElapsedTimer last;
    if (done != total && last.isValid() && last.elapsed() < 500)
        return;
    last.start();
    std::fprintf(stderr, "\r%-28s %lld/%lld   ", what, (long long)done, (long long)total);
    if (done == total)
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Commits every `every` steps: the routines' own transactions become savepoints
// inside it, so a large set is not written one disk sync per document.
class Batch {
public:
    Batch(Database &db, int every) : m_db(db), m_every(every) { m_tx = std::make_unique<Transaction>(db); }
    ~Batch() { finish(); }
    void step()
    {
        // With `every` at 100 the commit falls on steps 100, 200 and so on. It has to precede the
        // next line: the new Transaction is constructed before the old object is destroyed, and
        // would otherwise open inside one still running.
        if (++m_n % m_every == 0) {
            m_tx->commit();
            m_tx = std::make_unique<Transaction>(m_db);
        }
    }
    // Commits what is left since the last full group. Resetting m_tx makes a second call harmless,
    // as when the destructor follows an explicit finish().
    void finish()
    {
        if (m_tx) {
            m_tx->commit();
            m_tx.reset();
        }
    }

private:
    Database &m_db;
    int m_every;
    int m_n = 0;
    std::unique_ptr<Transaction> m_tx;
};

// The first column of every row as text, in the order of the statement; an empty list when there
// are no rows.
QStringList column(Database &db, const QString &sql, const Params &params = {})
{
    QStringList out;
    for (const auto &row : db.query(sql, params).rows)
        out << row.value(0).toString();
    return out;
}

} // namespace

// Derives the other counts from the wanted ledger rows, within limits. 100000 rows give 20000
// goods, 2000 customers and 500 suppliers; anything below 500 is raised to 500 and gives 100
// goods, 10 customers and 5 suppliers. The number of hot goods is left at its default.
SetSize SetSize::forRows(int rows)
{
    SetSize s;
    s.rows = std::max(rows, 500);
    s.goods = std::clamp(s.rows / 5, 100, 20000);
    s.customers = std::clamp(s.rows / 50, 10, 2000);
    s.suppliers = std::clamp(s.rows / 200, 5, 500);
    return s;
}

// Saves the lines already entered under `entry`. The party's name is read from its number, as the
// save takes both. A refusal comes back in the result and is not thrown, so the caller decides
// what becomes of the lines.
SaveResult saveEntered(Database &db, DocKind kind, const QString &entry, const QString &number, const QDate &date,
                       const QString &partySn, const QString &clerk)
{
    SaveInput in;
    in.number = number;
    in.entry = entry;
    in.date = date;
    in.partySn = partySn;
    in.partyText = partyName(db, kind, partySn);
    in.czyName = clerk;
    in.xsjgts = QStringLiteral("1");
    return saveDocument(db, kind, in);
}

// Enters and saves one document under an entry key of its own. When the save is refused, the lines
// are removed before the refusal is thrown, so none stay behind under that key. The number
// returned is the one the save reports, not the provisional one passed in. The document is not
// approved here.
QString enterDocument(Database &db, DocKind kind, const QDate &date, const QVector<EnteredLine> &lines,
                      const QString &partySn, const QString &clerk)
{
    const QString entry = newEntryKey(db);
    for (const EnteredLine &l : lines)
        addLine(db, kind, entry, l.goodsSn, l.values, clerk);
    const SaveResult r = saveEntered(db, kind, entry, provisionalNumber(db, kind, date), date, partySn, clerk);
    if (!r.refusal.isEmpty()) {
        deleteEntryLines(db, kind, entry);
        throw DbError(r.refusal);
    }
    return r.number;
}

// Walks round the list of the party type the kind needs: with 5 suppliers, i = 12 takes index 2.
// The max() keeps the modulo from dividing by zero on an empty list; suppliers and customers then
// fall back to the built-in party, departments to an empty string. The departments are read from
// the database on each call.
QString partyFor(TF_DataModule &dm, DocKind kind, const GeneratedSet &set, int i)
{
    const DocKindInfo &k = docKind(kind);
    switch (k.party) {
    case PartyType::Supplier:
        return set.suppliers.value(i % std::max<int>(1, set.suppliers.size()), kBuiltinPartySn);
    case PartyType::Customer:
        return set.customers.value(i % std::max<int>(1, set.customers.size()), kBuiltinPartySn);
    case PartyType::Department: {
        const QStringList depts = column(dm.ADOConn(), QStringLiteral("SELECT de_sn FROM jxc_dept ORDER BY id"));
        return depts.value(i % std::max<int>(1, depts.size()));
    }
    case PartyType::None:
        break;
    }
    return QString();
}

// Splits the goods as generate() did: in id order the first size.hotGoods are the hot ones, the
// rest ordinary. It must be given the same hotGoods as the generating run. Kits are told apart by
// g_tssp, and the discount goods and built-in parties are left out. The notes stay empty.
GeneratedSet readSet(TF_DataModule &dm, const SetSize &size)
{
    Database &db = dm.ADOConn();
    GeneratedSet set;
    const QStringList goods = column(
        db, QStringLiteral("SELECT g_sn FROM jxc_goods WHERE g_sn <> ? AND g_tssp = 0 ORDER BY id"), {kDiscountGoodsSn});
    set.kits = column(db, QStringLiteral("SELECT g_sn FROM jxc_goods WHERE g_tssp <> 0 ORDER BY id"));
    set.hotGoods = goods.mid(0, size.hotGoods);
    set.goods = goods.mid(size.hotGoods);
    set.customers = column(db, QStringLiteral("SELECT kh_sn FROM jxc_khxx WHERE kh_sn <> ? ORDER BY id"),
                           {kBuiltinPartySn});
    set.suppliers = column(db, QStringLiteral("SELECT ghs_sn FROM jxc_ghsxx WHERE ghs_sn <> ? ORDER BY id"),
                           {kBuiltinPartySn});
    return set;
}

GeneratedSet generate(TF_DataModule &dm, const SetSize &size, const QDate &today)
{
    Database &db = dm.ADOConn();
    // The fixed seed repeats the same draws on every run with the same library and sizes. Adding
    // or removing a draw shifts all later ones.
    std::mt19937 rng(19);
    // A number from 0 to n - 1; for n of 1 or less it is 0.
    auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, std::max(0, n - 1))(rng)); };
    GeneratedSet set;

    // A category tree: ten top categories with five below each.
    QVector<qint64> leaves;
    {
        // No step() is called in this block, so the whole tree is committed at once when the batch
        // goes out of scope.
        Batch batch(db, 100);
        for (int top = 0; top < 10; ++top) {
            const qint64 cid = createGoodsClass(db, kRootClassId);
            db.exec(QStringLiteral("UPDATE jxc_goodsclass SET gc_name = ? WHERE gc_cid = ?"),
                    {QStringLiteral("类别%1").arg(top + 1), cid});
            for (int sub = 0; sub < 5; ++sub) {
                const qint64 child = createGoodsClass(db, cid);
                db.exec(QStringLiteral("UPDATE jxc_goodsclass SET gc_name = ? WHERE gc_cid = ?"),
                        {QStringLiteral("类别%1-%2").arg(top + 1).arg(sub + 1), child});
                leaves << child;
            }
            progress("categories", top + 1, 10);
        }
    }

    // Goods with an opening stock, numbered as the add dialog numbers them.
    static const char *const kWords[] = {"螺丝", "钢管", "电线", "开关", "插座", "灯泡", "胶带", "油漆", "水管", "阀门",
                                         "Bolt", "Nut", "Washer", "Cable", "Switch"};
    {
        Batch batch(db, 500);
        for (int i = 0; i < size.goods; ++i) {
            // The 50 lower categories are filled in turn: goods 0 and 50 land in the same one.
            const qint64 cid = leaves.at(i % leaves.size());
            const ResultSet c = db.query(QStringLiteral("SELECT gc_sn, gc_name FROM jxc_goodsclass WHERE gc_cid = ?"),
                                         {cid});
            GoodsEntry e;
            e.gcCid = QString::number(cid);
            e.gcSn = c.value(0, 0).toString();
            e.gcName = c.value(0, 1).toString();
            e.gSn = getNewGoodsSn(db, e.gcCid);
            e.gName = QString::fromUtf8(kWords[i % std::size(kWords)]) + QString::number(i + 1);
            e.ggName = QStringLiteral("M%1").arg(i % 40);
            e.dwName = QStringLiteral("个");
            // Purchase prices run from 5 upwards with a fractional part that follows i, so they
            // need no random draw. The sales price is one and a half times the purchase price, and
            // the opening stock of 1000 is valued at the purchase price.
            e.jj = Decimal::fromUnits((5 + i % 200) * Decimal::kOne + (i % 100) * 10000);
            e.sj = e.jj * Decimal(3) / Decimal(2);
            e.kc = Decimal(1000);
            e.pjjj = e.jj;
            e.hyj = goodsCostTotal(e.pjjj, e.kc);
            // The first hotGoods numbers go to the hot list. readSet() depends on their being
            // added first.
            const QString sn = addGoods(db, e, GoodsAddMode{}, kClerk, 2);
            (i < size.hotGoods ? set.hotGoods : set.goods) << sn;
            batch.step();
            progress("goods", i + 1, size.goods);
        }
    }

    // Kits: goods made of three ordinary goods each, entered as the goods
    // dialog enters them (components first, then the kit goods).
    {
        Batch batch(db, 100);
        // One kit per 200 goods, but at least 3 and at most 100.
        const int kits = std::clamp(size.goods / 200, 3, 100);
        // All kits collect their components under this one owner key, so each kit must be
        // completed by addGoods() before the components of the next are entered. Kit 0 takes
        // ordinary goods 0, 1 and 2 in quantities 1, 2 and 3; kit 1 goes on with goods 3, 4 and 5.
        const QString owner = QString::fromLatin1(kNewGoodsKitOwner);
        for (int i = 0; i < kits; ++i) {
            for (int c = 0; c < 3; ++c)
                addKitComponent(db, owner, set.goods.at((i * 3 + c) % set.goods.size()), Decimal(1 + c), kClerk);
            const qint64 cid = leaves.at(i % leaves.size());
            const ResultSet cls = db.query(QStringLiteral("SELECT gc_sn, gc_name FROM jxc_goodsclass WHERE gc_cid = ?"),
                                           {cid});
            GoodsEntry e;
            e.gcCid = QString::number(cid);
            e.gcSn = cls.value(0, 0).toString();
            e.gcName = cls.value(0, 1).toString();
            e.gSn = getNewGoodsSn(db, e.gcCid);
            e.gName = QStringLiteral("套装%1").arg(i + 1);
            e.dwName = QStringLiteral("套");
            e.jj = Decimal(30);
            e.sj = Decimal(50);
            e.tssp = true;
            e.kitEntry = owner;
            set.kits << addGoods(db, e, GoodsAddMode{}, kClerk, 2);
            batch.step();
            progress("kits", i + 1, kits);
        }
    }

    // Customers and suppliers.
    for (const auto &[kind, count, what] : {std::tuple{PartyKind::Customer, size.customers, "customers"},
                                            std::tuple{PartyKind::Supplier, size.suppliers, "suppliers"}}) {
        Batch batch(db, 500);
        for (int i = 0; i < count; ++i) {
            PartyFields f;
            f.name = QStringLiteral("%1%2").arg(kind == PartyKind::Customer ? QStringLiteral("客户")
                                                                            : QStringLiteral("供货商"))
                         .arg(i + 1);
            f.lxr = QStringLiteral("联系人");
            f.tele = QStringLiteral("0571-%1").arg(80000000 + i);
            if (kind == PartyKind::Customer) {
                f.typeSn = kFirstPriceLevel;
                f.typeName = db.scalar(QStringLiteral("SELECT kt_name FROM jxc_khtype WHERE kt_sn = ?"),
                                       {kFirstPriceLevel}).toString();
            }
            // Parties are dated 730 days back, the day of the earliest document, so none is
            // younger than a document naming it.
            const QString sn = addParty(db, kind, f, kClerk, today.addDays(-730));
            (kind == PartyKind::Customer ? set.customers : set.suppliers) << sn;
            batch.step();
            progress(what, i + 1, count);
        }
    }

    // Documents: every kind takes its share.
    registerDocumentLogic();
    // Holds each kind as often as its share says, so an even draw from it gives the weighted mix.
    QVector<DocKind> deck;
    for (const KindRow &row : kKinds) {
        const DocKindInfo &k = docKind(row.kind);
        for (int i = 0; i < row.share; ++i)
            deck << row.kind;
        set.notes << QStringLiteral("%1 (%2): generated").arg(k.caption, k.className);
    }
    // One window per kind, as a shop has them open: each enters under its own entry key.
    QHash<int, QString> entries;
    // Makes the key of a kind on first use and returns the same one afterwards.
    const auto entryOf = [&](DocKind kind) -> const QString & {
        QString &key = entries[int(kind)];
        if (key.isEmpty())
            key = newEntryKey(db);
        return key;
    };
    const int linesPerDoc = 10;
    // The goods count is taken off the wanted rows first. For 100000 rows and 20000 goods this
    // leaves 8000 documents of ten lines.
    const int docCount = std::max(1, (size.rows - size.goods) / linesPerDoc);
    ApproveOptions options;
    options.czyName = kClerk;
    options.roleSn = QStringLiteral("100001"); // the built-in role: every right
    options.xsjgts = QStringLiteral("1");
    QStringList pending;
    int refused = 0;
    QMap<QString, int> refusedApprovals;   // approvals the rules refused, by the start of their text
    {
        Batch batch(db, 100);
        for (int d = 0; d < docCount; ++d) {
            // Dates run through the two years; one document in ten is back-dated.
            QDate date = today.addDays(-730 + qint64(d) * 729 / docCount);
            DocKind kind = deck.at(pick(deck.size()));
            // Stock-takings close the first five months, in date order: one dated
            // later than a document bars that document's approval, as it does in the
            // program; a stock-taking drawn after them becomes a purchase receipt.
            const QDate lastTaking = today.addDays(-730 + 150);
            if (kind == DocKind::Kcpd && date > lastTaking)
                kind = DocKind::Cgjh;
            // The full 120 days are tested although at most 119 are taken off, so a shifted date
            // still lies after the last stock-taking.
            if (d % 10 == 7 && date.addDays(-120) > lastTaking)
                date = date.addDays(-pick(120));
            const KindRow &row = *std::find_if(std::begin(kKinds), std::end(kKinds),
                                               [kind](const KindRow &r) { return r.kind == kind; });
            const QString &entry = entryOf(kind);
            const QString proposed = provisionalNumber(db, kind, date);
            // One line of the hot goods (they collect rows/100 rows each), the rest ordinary goods.
            QStringList lineGoods{set.hotGoods.at(d % set.hotGoods.size())};
            // Draws until the ten goods are distinct, which needs at least nine ordinary goods to
            // end.
            while (lineGoods.size() < linesPerDoc) {
                const QString g = set.goods.at(pick(set.goods.size()));
                if (!lineGoods.contains(g))
                    lineGoods << g;
            }
            const bool sale = kind == DocKind::Spxs;
            // One sale in ten issues a kit (its components replace the lines).
            const bool kitIssue = sale && d % 10 == 4 && !set.kits.isEmpty();
            for (int l = 0; l < lineGoods.size(); ++l) {
                const QString &g = lineGoods.at(l);
                // Kinds marked `returns` take 1 to 3 pieces, the others 5 to 54.
                const Decimal quantity = row.returns ? Decimal(1 + pick(3)) : Decimal(5 + pick(50));
                const Decimal price = Decimal::fromUnits((5 + pick(200)) * Decimal::kOne + pick(100) * 10000);
                LineValues v;
                if (sale && l == linesPerDoc - 1 && d % 5 == 1) {
                    v = giftLineValues(quantity, QString());   // one sale in five gives a gift
                } else if (sale) {
                    v = saleLineValues(price, Decimal::fromUnits(Decimal::kOne - pick(3) * 50000), quantity, QString());
                } else {
                    v.quantity = quantity;
                    v.price = price;
                    v.amount = quantity * price;
                }
                addLine(db, kind, entry, g, v, kClerk);
            }
            if (kitIssue)
                issueKit(db, entry, set.kits.at(pick(set.kits.size())), Decimal(1 + pick(2)), kClerk);
            const SaveResult saved = saveEntered(db, kind, entry, proposed, date, partyFor(dm, kind, set, d), kClerk);
            if (!saved.refusal.isEmpty()) {
                // A save the rules refuse (a stock-taking date) is left out, as an operator would.
                deleteEntryLines(db, kind, entry);
                ++refused;
                batch.step();
                continue;
            }
            const QString &number = saved.number;
            // Two in a hundred stay pending; the back-dated ones are approved out of date order.
            if (d % 50 == 3 || d % 50 == 29) {
                pending << number;
            } else {
                // The approval is dated up to two days after the document, not on the day of the
                // run.
                options.today = date.addDays(pick(3));
                const ActionResult r = approveDocument(db, kind, number, options);
                if (!r.done) {
                    // Refusals are counted by the first line of their text, cut to 40 characters,
                    // so that similar ones share an entry.
                    ++refusedApprovals[r.refusal.section(QLatin1Char('\n'), 0, 0).left(40)];
                    // Refused (a later stock-taking stands in the way): it stays pending.
                    pending << number;
                    batch.step();
                    continue;
                }
                // A few are un-approved and approved again.
                if (d % 97 == 11) {
                    unapproveDocument(db, kind, number, options);
                    approveDocument(db, kind, number, options);
                }
            }
            batch.step();
            progress("documents", d + 1, docCount);
        }
    }

    // Registrations of receivables, receipts, payables and payments.
    {
        Batch batch(db, 200);
        // One registration per 20 documents, at least 8, so each of the four kinds occurs twice or
        // more; 8000 documents give 400, a hundred of each.
        const int count = std::max(8, docCount / 20);
        static const RegistrationKind kRegs[] = {RegistrationKind::Receivable, RegistrationKind::Receipt,
                                                 RegistrationKind::Payable, RegistrationKind::Payment};
        for (int i = 0; i < count; ++i) {
            const RegistrationKind kind = kRegs[i % 4];
            // The kind's traits decide the side, so receivables and receipts name customers and
            // the other two suppliers.
            const bool customer = registrationTraits(kind).party == PartyKind::Customer;
            RegistrationEntry e;
            e.partySn = customer ? set.customers.at(pick(set.customers.size()))
                                 : set.suppliers.at(pick(set.suppliers.size()));
            e.date = today.addDays(-pick(730));
            e.amount = Decimal(10 + pick(5000));
            e.note = QStringLiteral("登记%1").arg(i + 1);
            // The registration's own date is also passed as the day of entry, so it counts as
            // entered on that day.
            addRegistration(db, kind, e, kClerk, e.date);
            batch.step();
            progress("registrations", i + 1, count);
        }
        set.notes << QStringLiteral("登记 (receivables, receipts, payables, payments): %1 generated").arg(count);
    }
    set.notes << QStringLiteral("%1 documents left pending, %2 saves refused by the rules").arg(pending.size()).arg(refused);
    for (auto it = refusedApprovals.cbegin(); it != refusedApprovals.cend(); ++it)
        set.notes << QStringLiteral("approval refused %1 times: %2").arg(it.value()).arg(it.key());
    return set;
}

} // namespace jxc::bench
