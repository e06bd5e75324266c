// The statistics pattern's queries over one account set of approved
// documents: each member's rows and totals by period, party and goods key;
// period bounds; gross profit; the party panel; the list prints; the preview
// of a row's source document; the query plans of every statement.
#include "accounts/registrationLogic.h"
#include "accounts/stats/movementLogic.h"
#include "accounts/stats/statsLogic.h"
#include "core/Comm.h"
#include "documents/docKinds.h"
#include "tests/accounts/stats/statsFixture.h"
#include "tests/support/testSupport.h"

#include <QtTest>

#include <algorithm>
#include <memory>

using namespace jxc;
using namespace jxc::statstest;
using test::StatsBook;

// Checks the statistics lists, their footer totals, prints and document previews against figures
// worked out by hand, and a second, mixed book against the ledger walked again in C++. Each test
// slot takes its cases from the slot of the same name ending in _data, builds a statement or
// report through the library and compares rows, sums or printed texts. All slots share the books
// opened by the base class, so a slot that updates rows has to put them back. QCOMPARE and QVERIFY
// leave the slot at the first failure, which matters wherever data is changed or an index is used.
class TstRktj : public statstest::StatsTest {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { openBook(); }
    void cleanupTestCase() { closeBook(); }

    // Quantities and amounts are expected as plain decimal text, since the test compares
    // Decimal::toString(). Flags are expected as a sorted, comma-joined set without duplicates.
    // Party short names such as s1 or c2 are turned into numbers by the fixture's party().
    void memberRows_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("both"); // March and April, else March
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("flags");
        // Stock in: purchases (with the discount line, quantity 0) and production.
        QTest::newRow("rktj") << "TF_Rktj" << "" << "" << false << 3 << "30" << "155" << "cj,sc";
        // The purchase is 10 for 100 plus a discount line of quantity 0 and amount -5, so two rows
        // sum to 10 and 95. Adding production of 20 for 60 gives the 30 and 155 of the case
        // without a party.
        QTest::newRow("rktj supplier") << "TF_Rktj" << "s1" << "" << false << 2 << "10" << "95" << "cj";
        QTest::newRow("rktj department") << "TF_Rktj" << "d100001" << "" << false << 1 << "20" << "60" << "sc";
        QTest::newRow("rktj other department") << "TF_Rktj" << "d100002" << "" << false << 0 << "0" << "0" << "";
        // Returns are listed as stored: negative, and so are their totals.
        QTest::newRow("rkthtj") << "TF_Rkthtj" << "" << "" << false << 2 << "-4" << "-26" << "ct,st";
        // Five rows: the sale of 4 for 60 with its gift of 1 for 0, the requisition of 5 for 15,
        // and the two lines of the second customer, 6 for 76. Together 16 and 151.
        QTest::newRow("cktj") << "TF_Cktj" << "" << "" << false << 5 << "16" << "151" << "ly,xs";
        QTest::newRow("cktj customer") << "TF_Cktj" << "c2" << "" << false << 2 << "6" << "76" << "xs";
        QTest::newRow("cktktj") << "TF_Cktktj" << "" << "" << false << 2 << "-2" << "-18" << "lt,xt";
        // Statements: both directions, the footer nets them.
        QTest::newRow("shdzd") << "TF_Shdzd" << "" << "" << false << 5 << "26" << "129" << "cj,ct,sc,st";
        // The purchase's 10 and 95 less the return's 2 and 20 leave 8 and 75. The return is stored
        // negative, so a plain sum nets it.
        QTest::newRow("shdzd supplier") << "TF_Shdzd" << "s1" << "" << false << 3 << "8" << "75" << "cj,ct";
        QTest::newRow("fhdzd") << "TF_Fhdzd" << "" << "" << false << 7 << "14" << "133" << "lt,ly,xs,xt";
        // The requisition of 5 for 15 and the department return of -1 for -3 net to 4 and 12.
        QTest::newRow("fhdzd department") << "TF_Fhdzd" << "d100002" << "" << false << 2 << "4" << "12" << "lt,ly";
        QTest::newRow("fhdzd customer") << "TF_Fhdzd" << "c1" << "" << false << 3 << "4" << "45" << "xs,xt";
        QTest::newRow("xsmltj") << "TF_Xsmltj" << "" << "" << false << 5 << "10" << "121" << "xs,xt";
        // March alone gives this customer 4 and 45 in three rows, as in the fhdzd customer case;
        // the April line adds 3 and 48.
        QTest::newRow("xsmltj customer") << "TF_Xsmltj" << "c1" << "" << true << 4 << "7" << "93" << "xs,xt";
        // Goods keys: name, initials and number (any case), matched literally.
        QTest::newRow("key name") << "TF_Cktj" << "" << "铅笔" << true << 3 << "11" << "168" << "xs";
        QTest::newRow("key initials") << "TF_Cktj" << "" << "qb" << true << 3 << "11" << "168" << "xs";
        // The blanks around the key must be dropped and its case ignored. Only the goods' own
        // lines match, 10 for 100 and 6 for 72, so the purchase's discount line of -5 does not
        // enter the sum.
        QTest::newRow("key number") << "TF_Rktj" << "" << " a001 " << true << 2 << "16" << "172" << "cj";
        // In LIKE an underscore stands for any one character, so an unescaped key would also find
        // XY1 and return a second row.
        QTest::newRow("key underscore") << "TF_Rktj" << "" << "X_1" << true << 1 << "5" << "5" << "cj";
        QTest::newRow("key percent") << "TF_Rktj" << "" << "50%" << true << 1 << "2" << "40" << "cj";
        // Taken as a wildcard this key would list the whole period; taken literally it finds just
        // the goods with a percent sign, the same row as the case before.
        QTest::newRow("key percent alone") << "TF_Rktj" << "" << "%" << true << 1 << "2" << "40" << "cj";
        // No match is a case for the footer too: its statement must still give one row, with count
        // 0 and sums that read as 0.
        QTest::newRow("key no match") << "TF_Rktj" << "" << "zz" << true << 0 << "0" << "0" << "";
    }

    void memberRows()
    {
        QFETCH(QString, member);
        QFETCH(QString, party);
        QFETCH(QString, key);
        QFETCH(bool, both);
        QFETCH(int, count);
        QFETCH(QString, qty);
        QFETCH(QString, amount);
        QFETCH(QString, flags);
        // The local variable party hides the fixture's method of that name, hence this->. An empty
        // short name stands for no party restriction.
        const ResultSet rs = rows(member, both ? kBoth : kMarch, this->party(party), key);
        QCOMPARE(rs.rowCount(), count);
        QCOMPARE(sum(rs, "gl_sl").toString(), qty);
        QCOMPARE(sum(rs, "gl_zje").toString(), amount);
        QStringList seen = texts(rs, "gl_flag");
        seen.removeDuplicates();
        seen.sort();
        QCOMPARE(seen.join(','), flags);
        // Newest first.
        for (int r = 1; r < rs.rowCount(); ++r)
            QVERIFY(rs.value(r - 1, "id").toLongLong() > rs.value(r, "id").toLongLong());
        // The footer's one row counts and sums the same rows, over this period and over a year
        // (read without the index).
        for (const StatsPeriod &p : {both ? kBoth : kMarch, period(StatsBook::d(1, 1), StatsBook::d(12, 31))}) {
            const ResultSet listed = rows(member, p, this->party(party), key);
            // The totals are compared with the sums of the listed rows rather than with the
            // expected columns, because over the year the figures differ from those in the data
            // table. Both statements must therefore get the same member, period, party and key.
            const ResultSet totals = run(statsTotalsQuery(statsMember(member), p, this->party(party), key));
            QCOMPARE(totals.rowCount(), 1);
            QCOMPARE(totals.value(0, "rows").toInt(), listed.rowCount());
            for (const char *field : {"gl_sl", "gl_zje"})
                QCOMPARE(Decimal::fromVariant(totals.value(0, field)).toString(), sum(listed, field).toString());
        }
    }

    void periodBounds_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("count");
        // The two rows are the goods line and the discount line of the purchase of 2 March. With
        // the same date at both ends, they are found only if the upper bound reaches to the end of
        // that day.
        QTest::newRow("one day, its last second included") << StatsBook::d(3, 2) << StatsBook::d(3, 2) << 2;
        // The next receipt after 2 March is the production of 8 March, so this window lies just
        // between two documents and catches a bound that is off by one day at either side.
        QTest::newRow("the day after") << StatsBook::d(3, 3) << StatsBook::d(3, 7) << 0;
        QTest::newRow("reversed is empty") << StatsBook::d(4, 30) << StatsBook::d(3, 1) << 0;
        // 29 February exists because the book's year is 2024; in a common year QDate would be
        // invalid and the case would no longer test a period before the business.
        QTest::newRow("before any document") << QDate(2010, 1, 1) << StatsBook::d(2, 29) << 0;
    }

    void periodBounds()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, count);
        // The opening-stock rows carry no number and no date: never listed.
        QCOMPARE(rows("TF_Rktj", period(from, to)).rowCount(), count);
    }

    // A sale of 2 at 50 with cost 30, a gift at cost, and a return of 1.
    void grossProfit()
    {
        const ResultSet rs = rows("TF_Xsmltj", kApril, b->c2);
        QCOMPARE(rs.rowCount(), 3);
        // The sale line and its gift line share one document number, so the name is needed to tell
        // them apart. The result is -1 when no row fits, and it must be checked before it is used
        // as a row index.
        const auto line = [&](const QString &djh, const QString &name) {
            for (int r = 0; r < rs.rowCount(); ++r)
                if (rs.text(r, "gl_djh") == djh && rs.text(r, "g_name") == name)
                    return r;
            return -1;
        };
        const int sale = line(b->xs3, QStringLiteral("台扇"));
        const int gift = line(b->xs3, QStringLiteral("台扇(赠品)"));
        const int back = line(b->xt2, QStringLiteral("台扇"));
        QVERIFY(sale >= 0 && gift >= 0 && back >= 0);
        // Quantity, amount, unit cost, cost amount and profit, in that order. Cost amount is
        // quantity times unit cost, and profit is amount less cost amount: for the sale 2 x 30 =
        // 60 and 100 - 60 = 40.
        const auto figures = [&](int r) {
            return QStringList{dec(rs, r, "gl_sl").toString(), dec(rs, r, "gl_zje").toString(),
                               dec(rs, r, "gl_pjjj").toString(), dec(rs, r, "glcbj").toString(),
                               dec(rs, r, "xslr").toString()}
                .join('|');
        };
        QCOMPARE(figures(sale), QStringLiteral("2|100|30|60|40"));
        // A gift brings in nothing but still costs its stock value, so its profit is 0 - 30 = -30.
        QCOMPARE(figures(gift), QStringLiteral("1|0|30|30|-30"));
        // The return reverses part of the sale: -50 - (-30) = -20. The three lines add up to 40 -
        // 30 - 20 = -10, and their cost to 60 + 30 - 30 = 60.
        QCOMPARE(figures(back), QStringLiteral("-1|-50|30|-30|-20"));
        QCOMPARE(sum(rs, "xslr").toString(), QStringLiteral("-10"));
        QCOMPARE(sum(rs, "glcbj").toString(), QStringLiteral("60"));
        // The profit recorded at approval agrees.
        QCOMPARE(sum(rs, "gl_lr").toString(), QStringLiteral("-10"));
        // So does the footer's one row.
        const ResultSet totals = run(statsTotalsQuery(statsMember("TF_Xsmltj"), kApril, b->c2, QString()));
        const auto total = [&](const char *field) { return Decimal::fromVariant(totals.value(0, field)).toString(); };
        // Quantity 2 + 1 - 1 = 2 and amount 100 + 0 - 50 = 50. The last two figures are the profit
        // computed by the statement and the one stored in the ledger, which have to agree.
        QCOMPARE(QStringList({total("gl_sl"), total("gl_zje"), total("glcbj"), total("xslr"), total("gl_lr")}).join('|'),
                 QStringLiteral("2|50|60|-10|-10"));
    }

    // The statistics windows' party panel offers the departments after the partners.
    void partyPanel_data()
    {
        QTest::addColumn<int>("kind"); // PartyKind
        QTest::addColumn<bool>("departments");
        QTest::addColumn<QString>("numbers");
        // The second supplier and the second customer are disabled below.
        QTest::newRow("suppliers and departments")
            << int(PartyKind::Supplier) << true << "100001,100002,d100001,d100002,d100003,d100004";
        QTest::newRow("customers and departments")
            << int(PartyKind::Customer) << true << "100001,100002,d100001,d100002,d100003,d100004";
        QTest::newRow("customers only") << int(PartyKind::Customer) << false << "100001,100002";
    }

    void partyPanel()
    {
        QFETCH(int, kind);
        QFETCH(bool, departments);
        QFETCH(QString, numbers);
        // The flags are set just for the one query and cleared before the first comparison. Were
        // they cleared afterwards, a failed QCOMPARE would leave the slot early and later tests
        // would run with disabled parties.
        set->db().exec("UPDATE jxc_ghsxx SET ghs_forbid = 1 WHERE ghs_sn = ?", {b->s2});
        set->db().exec("UPDATE jxc_khxx SET kh_forbid = 1 WHERE kh_sn = ?", {b->c2});
        const ResultSet rs = set->db().query(pickablePartiesSql(PartyKind(kind), departments));
        // This clears the flag on the whole table, not only on the party set above, so it would
        // also enable a party that the fixture had disabled.
        set->db().exec("UPDATE jxc_ghsxx SET ghs_forbid = 0");
        set->db().exec("UPDATE jxc_khxx SET kh_forbid = 0");
        QCOMPARE(texts(rs, rs.columns.first()).join(','), numbers);
        // Columns are addressed by position, number first and name second, so the same checks
        // serve suppliers and customers. For the list without departments the row is -1, and it is
        // therefore used only under the departments condition.
        const int dept = rowOf(rs, rs.columns.first(), "d100001");
        if (departments)
            QCOMPARE(rs.text(dept, rs.columns.at(1)), QStringLiteral("生产部"));
        // A department taken in the panel narrows a list to its own movements.
        if (departments && PartyKind(kind) == PartyKind::Supplier)
            QCOMPARE(texts(rows("TF_Rktj", kMarch, rs.text(dept, rs.columns.first())), "gl_djh"),
                     QStringList{b->sc1});
    }

    // Every list over the mixed book against the ledger read row by row: which rows, in which
    // order, with which sides, and each goods' opening and closing balance taken from its last
    // row in date order (not id order) before the period and up to its end.
    void listsFollowTheLedger_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<bool>("appliances"); // only the category 电器, else every category
        QTest::newRow("march") << StatsBook::d(3, 1) << StatsBook::d(3, 31) << false;
        // 27 March is the whole period here and the last day before the period in the next case,
        // so the same date is tested once as movements and once as the source of opening balances.
        QTest::newRow("the back-dated day") << StatsBook::d(3, 27) << StatsBook::d(3, 27) << false;
        QTest::newRow("after the back-dated day") << StatsBook::d(3, 28) << StatsBook::d(4, 30) << false;
        QTest::newRow("april, appliances") << StatsBook::d(4, 1) << StatsBook::d(4, 30) << true;
        QTest::newRow("the year") << StatsBook::d(1, 1) << StatsBook::d(12, 31) << false;
        QTest::newRow("before any document") << QDate(2010, 1, 1) << StatsBook::d(2, 28) << false;
    }

    void listsFollowTheLedger()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(bool, appliances);
        Database &db = mixedSet->db();
        const StatsPeriod p = period(from, to);
        const QString d1 = p.d1();
        const QString d2 = p.d2();
        struct Line {
            // The fields follow the column order of the SELECT below, which is read by position.
            // Changing one means changing the other.
            qint64 id;
            QString flag, djh, date, goods, party;
            Decimal sl, zje, kc, kczje, sqje;
        };
        QVector<Line> ledger;
        // The ledger is read without any condition or order, so the expected rows come from the
        // C++ walk alone and share no filtering with the statements under test.
        const ResultSet all = db.query("SELECT id, gl_flag, gl_djh, gl_kdrq, g_sn, ghs_sn, gl_sl, gl_zje, gl_kc,"
                                       " gl_kczje, gl_sqje FROM jxc_goodslist");
        for (const auto &r : all.rows)
            ledger.append({r[0].toLongLong(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                           r[5].toString(), Decimal::fromVariant(r[6]), Decimal::fromVariant(r[7]),
                           Decimal::fromVariant(r[8]), Decimal::fromVariant(r[9]), Decimal::fromVariant(r[10])});
        // Walk order: date, then id.
        std::sort(ledger.begin(), ledger.end(), [](const Line &a, const Line &b) {
            // Dates are compared as text. Opening-stock rows have an empty date and so sort before
            // all dated rows. The id settles equal dates, which makes the order complete and
            // independent of how std::sort treats ties.
            return a.date != b.date ? a.date < b.date : a.id < b.id;
        });
        // An empty date is below d1, so opening-stock rows are never in the period, yet they still
        // count as rows before it when the opening balance is looked up further down.
        const auto inPeriod = [&](const Line &l) { return l.date >= d1 && l.date <= d2; };
        // If date order and id order were the same, a statement taking the last row by id would
        // pass unnoticed. This guards the test data itself.
        QVERIFY2(!std::is_sorted(ledger.begin(), ledger.end(), [](const Line &a, const Line &b) { return a.id < b.id; }),
                 "the mixed book must leave id order");

        // The statistics lists: the member's codes in the period, newest id first.
        for (const StatsMember &m : statsMembers()) {
            for (const QString &party : {QString(), m.supplierSide() ? mixed->s1 : mixed->c1}) {
                // With a party given, the expected codes narrow to the member's partyFlags, since
                // a partner's number does not belong to the documents of departments.
                const QStringList flags = party.isEmpty() ? m.flags() : m.partyFlags;
                // The pointers refer to elements of the ledger, so the ledger must not be sorted
                // again or extended while a list like this is in use.
                QVector<const Line *> want;
                for (const Line &l : ledger)
                    if (inPeriod(l) && !l.djh.isEmpty() && flags.contains(l.flag)
                        && (party.isEmpty() || l.party == party))
                        want.append(&l);
                // These lists go by id alone, newest first, unlike the movement detail, which
                // follows the date. A back-dated document therefore appears here by when it was
                // written.
                std::sort(want.begin(), want.end(), [](const Line *a, const Line *b) { return a->id > b->id; });
                const StatsQuery q = statsRowsQuery(m, p, party, QString());
                const ResultSet rs = db.query(q.sql, q.params);
                QCOMPARE(rs.rowCount(), want.size());
                for (int r = 0; r < rs.rowCount(); ++r) {
                    QCOMPARE(rs.value(r, "id").toLongLong(), want[r]->id);
                    QCOMPARE(dec(rs, r, "gl_sl"), want[r]->sl);
                    QCOMPARE(dec(rs, r, "gl_zje"), want[r]->zje);
                }
            }
        }

        const QString cls = appliances ? mixed->applianceSn : QString();
        // The category is matched as a prefix of gc_sn, so goods of categories below it would be
        // taken too. The value is bound twice, once for its length and once for the comparison.
        QStringList goods = texts(db.query("SELECT g.g_sn FROM jxc_goods g JOIN jxc_goodsclass c ON c.gc_sn = g.gc_sn"
                                           " WHERE g.g_sn <> '00000000' AND substr(g.gc_sn, 1, length(?)) = ?",
                                           {cls, cls}),
                                  "g_sn");
        // Numbers in the database's order (letters without regard to case).
        std::sort(goods.begin(), goods.end(),
                  [](const QString &a, const QString &b) { return a.toLower() < b.toLower(); });
        // Codes outside this list belong to the out side. Customer and department returns bring
        // goods in, while purchase returns and rework, stored as negative receipts, count as out.
        const QStringList in{"cj", "sc", "pd", "xt", "lt"};
        // Returns are stored negative but shown positive on their side: a purchase return of -2
        // becomes 2 out, a customer return of -1 becomes 1 in. Stock-taking is left out on
        // purpose, so a loss of 2 stays -2 on the in side.
        const QStringList negated{"ct", "st", "xt", "lt"};
        // Each row has a figure on exactly one side; asked for the other side, this gives 0, as
        // the detail shows it.
        const auto side = [&](const Line &l, bool inSide, const Decimal &v) {
            if (in.contains(l.flag) != inSide)
                return Decimal(0);
            return negated.contains(l.flag) ? -v : v;
        };

        for (bool periodOnly : {true, false}) {
            // The detail: the period's rows of those goods in walk order, each on its side.
            QVector<const Line *> want;
            for (const Line &l : ledger)
                if (inPeriod(l) && goods.contains(l.goods))
                    want.append(&l);
            const StatsQuery dq = movementDetailQuery({p, cls, QString(), periodOnly});
            const ResultSet detail = db.query(dq.sql, dq.params);
            QVector<qint64> dated;
            for (int r = 0; r < detail.rowCount(); ++r) {
                if (detail.text(r, "gl_kdrq").isEmpty())
                    continue; // carried balances, checked by detailCarriedBalances
                // Because carried rows are skipped, the count of dated rows so far is the index of
                // the next expected one. The fallback to the first ledger row keeps a surplus row
                // from dereferencing a null pointer, so that it ends as a failed comparison
                // instead.
                const Line &l = *want.value(dated.size(), &ledger.first());
                dated.append(detail.value(r, "id").toLongLong());
                QCOMPARE(dated.last(), l.id);
                QCOMPARE(QStringList({dec(detail, r, "rksl").toString(), dec(detail, r, "rkje").toString(),
                                      dec(detail, r, "cksl").toString(), dec(detail, r, "ckje").toString()}),
                         QStringList({side(l, true, l.sl).toString(), side(l, true, l.zje).toString(),
                                      side(l, false, l.sl).toString(), side(l, false, l.zje).toString()}));
            }
            // The loop only compares rows that were returned, so rows missing at the end would go
            // unnoticed without this count.
            QCOMPARE(dated.size(), want.size());

            // The summary: per goods, the last rows before and up to the period, and its movements.
            QStringList listed;
            const StatsQuery sq = movementSummaryQuery({p, cls, QString(), periodOnly});
            const ResultSet summary = db.query(sq.sql, sq.params);
            for (const QString &g : goods) {
                // The walk is in date order and each hit overwrites the one before, so the
                // pointers end on the last row before the period and the last row up to its end. A
                // goods that did not move has the same row for both.
                const Line *opening = nullptr;
                const Line *closing = nullptr;
                Decimal rksl, rkzje, cksl, ckzje;
                bool moved = false;
                for (const Line &l : ledger) {
                    if (l.goods != g)
                        continue;
                    if (l.date < d1)
                        opening = &l;
                    if (l.date <= d2)
                        closing = &l;
                    // Quantities come from side(), but values are the change of stock value
                    // between gl_sqje and gl_kczje, not the line amount. If stock worth 90 falls
                    // to 45 by a sale of 7 at 9, the out value is 45, not 63. The difference
                    // already has the right sign, so returns need no negation here.
                    if (inPeriod(l)) {
                        moved = true;
                        rksl += side(l, true, l.sl);
                        cksl += side(l, false, l.sl);
                        (in.contains(l.flag) ? rkzje : ckzje) += in.contains(l.flag) ? l.kczje - l.sqje
                                                                                       : l.sqje - l.kczje;
                    }
                }
                // A goods that did not move is listed only when carried goods are wanted and it
                // has some row before the period, which may be just its opening stock. A goods
                // without any such row is expected in neither variant.
                if (!moved && (periodOnly || !opening))
                    continue;
                listed << g;
                const int r = rowOf(summary, "g_sn", g);
                QVERIFY2(r >= 0, qPrintable(g));
                // A goods first received within the period has no row before it, so its opening
                // quantity and value are 0.
                const auto kcOf = [](const Line *l) { return l ? l->kc : Decimal(0); };
                const auto valueOf = [](const Line *l) { return l ? l->kczje : Decimal(0); };
                QStringList got;
                // In the summary gl_kc and gl_kczje are the opening balance, and glkc and glkczje
                // the closing one. The order has to match that of the expected list below.
                for (const char *f : {"gl_kc", "gl_kczje", "rksl", "rkzje", "cksl", "ckzje", "glkc", "glkczje"})
                    got << dec(summary, r, f).toString();
                const QStringList expected{kcOf(opening).toString(), valueOf(opening).toString(), rksl.toString(),
                                           rkzje.toString(),         cksl.toString(),            ckzje.toString(),
                                           kcOf(closing).toString(), valueOf(closing).toString()};
                QCOMPARE(got.join('|'), expected.join('|'));
            }
            // This compares the order as well as the set, and it catches goods in the summary that
            // the walk did not expect, which the row lookups above cannot see.
            QCOMPARE(texts(summary, "g_sn"), listed);
        }
    }

    void listPrintFollowsRows()
    {
        const StatsMember &m = statsMember("TF_Fhdzd");
        // The rows are filtered after the query and handed to the report, which must print and sum
        // what it is given. The loop that follows runs backwards so that removing a row does not
        // shift those still to be looked at.
        ResultSet rs = rows("TF_Fhdzd", kMarch);
        // Only the sales rows, as the view filter would leave them.
        for (int r = rs.rowCount() - 1; r >= 0; --r)
            if (rs.text(r, "gl_flag") != QLatin1String("xs"))
                rs.rows.removeAt(r);
        const PreparedReport p =
            statsListReport(m, QStringLiteral("发货成本统计"), kMarch, rs, QDateTime(StatsBook::d(4, 2), QTime(9, 5)))
                .prepare();
        const QStringList all = p.texts();
        QVERIFY(all.contains(QStringLiteral("发货成本统计")));
        QVERIFY(all.contains(QStringLiteral("统计日期：2024-03-01至2024-03-31")));
        QVERIFY(all.contains(QStringLiteral("打印时间：2024-04-02 09:05:00")));
        QVERIFY(all.contains(QStringLiteral("合计")));
        QVERIFY(all.contains(QStringLiteral("4"))); // printed lines
        // The four sales lines sum to 60 + 76 = 136; with the requisition and the returns left in,
        // the total would be 133.
        QVERIFY(all.contains(QStringLiteral("136.00")));
        QVERIFY(!all.contains(b->ly1));

        // The receiving statement keeps its own title; the gross profit prints its columns.
        const QStringList sh = statsListReport(statsMember("TF_Shdzd"), QStringLiteral("x"), kMarch, {}, {})
                                   .prepare()
                                   .texts();
        QVERIFY(sh.contains(QStringLiteral("收货对帐单")));
        QVERIFY(sh.contains(QStringLiteral("入库日期")));
        // The same rows as in grossProfit, so the footer must print their profit of -10 and cost
        // of 60 with two decimals.
        const QStringList gp = statsListReport(statsMember("TF_Xsmltj"), QStringLiteral("x"), kApril,
                                               rows("TF_Xsmltj", kApril, b->c2), {})
                                   .prepare()
                                   .texts();
        for (const char *want : {"销售毛利统计表", "成本额", "销售单价", "-10.00", "60.00"})
            QVERIFY2(gp.contains(QString::fromUtf8(want)), want);
    }

    void documentPreview_data()
    {
        // An empty template file means that no document is expected at all, and an empty variables
        // text means that none are checked apart from the company name.
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("costRight");
        QTest::addColumn<QString>("templateFile");
        QTest::addColumn<QString>("variables"); // name=value;...
        QTest::addColumn<QString>("lines");     // g_name of the lines
        QTest::newRow("purchase with prices") << "TF_Rktj" << "cj1" << true << "cgjh.fr3"
                                              << "jhDate=2024-03-02;Note=三月进货;ghsName=华北纸业;yf=玖拾伍元整"
                                              << "铅笔,优惠商品";
        // Without the cost right the same document is printed from another template, while its
        // lines stay the same.
        QTest::newRow("purchase without prices") << "TF_Shdzd" << "cj1" << false << "cgjh2.fr3" << ""
                                                 << "铅笔,优惠商品";
        QTest::newRow("purchase return") << "TF_Rkthtj" << "ct1" << false << "cgth2.fr3"
                                         << "jhDate=2024-03-12;ghsName=华北纸业" << "铅笔";
        QTest::newRow("production") << "TF_Rktj" << "sc1" << true << "scrkd.fr3"
                                    << "jhDate=2024-03-08;deName=生产部" << "钢笔";
        QTest::newRow("sale with gift") << "TF_Cktj" << "xs1" << true << "spxs.fr3"
                                        << "khName=华联超市;yf=陆拾元整" << "铅笔,笔记本(赠品)";
        // The return is stored with -15, but the amounts in capitals must read as a positive
        // fifteen.
        QTest::newRow("sales return amounts turned") << "TF_Fhdzd" << "xt1" << true << "xsth.fr3"
                                                     << "khName=华联超市;Note=质量问题;yf=壹拾伍元整;sf=壹拾伍元整"
                                                     << "铅笔";
        QTest::newRow("requisition") << "TF_Fhdzd" << "ly1" << true << "bmlyd.fr3" << "deName=设备部" << "钢笔";
        QTest::newRow("department return") << "TF_Cktktj" << "lt1" << true << "bmthd.fr3" << "deName=设备部"
                                           << "钢笔";
        QTest::newRow("rework") << "TF_Rkthtj" << "st1" << true << "sctkd.fr3" << "deName=生产部" << "钢笔";
        // A member previews only the kinds it lists.
        QTest::newRow("gross profit has no requisitions") << "TF_Xsmltj" << "ly1" << true << "" << "" << "";
        QTest::newRow("stock-taking is no statistics row") << "TF_Fhdzd" << "pd1" << true << "" << "" << "";
    }

    void documentPreview()
    {
        QFETCH(QString, member);
        QFETCH(QString, which);
        QFETCH(bool, costRight);
        QFETCH(QString, templateFile);
        QFETCH(QString, variables);
        QFETCH(QString, lines);
        // The data rows name documents by the fixture's field names, because the real numbers are
        // known only once the book has been built.
        const QHash<QString, QString> numbers{{"cj1", b->cj1}, {"ct1", b->ct1}, {"sc1", b->sc1}, {"xs1", b->xs1},
                                              {"xt1", b->xt1}, {"ly1", b->ly1}, {"lt1", b->lt1}, {"st1", b->st1},
                                              {"pd1", b->pd1}};
        const StatsCompany company{QStringLiteral("晨光文具"), QStringLiteral("0571-1"), QStringLiteral("杭州")};
        const auto doc = statsDocument(set->db(), statsMember(member), numbers.value(which), costRight, company);
        if (templateFile.isEmpty()) {
            QVERIFY(!doc);
            return;
        }
        QVERIFY(doc);
        QCOMPARE(doc->templateFile, templateFile);
        QCOMPARE(doc->variables.value("comName").toString(), company.name);
        // Skipping empty parts makes an empty text run no checks. The value is everything after
        // the first equals sign, so it may contain further ones.
        for (const QString &pair : variables.split(';', Qt::SkipEmptyParts)) {
            const QString name = pair.section('=', 0, 0);
            QCOMPARE(doc->variables.value(name).toString(), pair.section('=', 1));
        }
        QCOMPARE(texts(doc->lines, "g_name").join(','), lines);
        // value(0) gives an empty string when there are no lines, so that case fails as a
        // comparison and not by an index out of range.
        QCOMPARE(texts(doc->lines, "gl_djh").value(0), numbers.value(which));
    }

    // A sales line stored without a rate (a barcode line of an earlier
    // version) sold at full price and prints; a line of rate 0 does not.
    void saleLineWithoutRatePrints()
    {
        Database &db = set->db();
        // The sale has two lines, and the gift line is the one with something in t_zp. Coalesce
        // lets a NULL there count as empty, so the query finds the pencil line.
        const QString pencil = QStringLiteral("SELECT id FROM jxc_lsxssp WHERE gl_djh = ? AND coalesce(t_zp, '') = ''");
        const QVariant id = db.scalar(pencil, {b->xs1});
        // The stored rate is kept so that the last call below can write it back; the book is
        // shared with other tests.
        const QVariant rate = db.scalar(QStringLiteral("SELECT ls_dzl FROM jxc_lsxssp WHERE id = ?"), {id});
        const StatsCompany company{QStringLiteral("晨光文具"), QString(), QString()};
        const auto linesWithRate = [&](const QVariant &r) {
            // A default QVariant writes NULL, which is different from 0: NULL stands for full
            // price and the line prints, while a rate of 0 drops it.
            db.exec(QStringLiteral("UPDATE jxc_lsxssp SET ls_dzl = ? WHERE id = ?"), {r, id});
            const auto doc = statsDocument(db, statsMember("TF_Cktj"), b->xs1, true, company);
            return doc ? texts(doc->lines, "g_name").join(',') : QStringLiteral("no document");
        };
        QCOMPARE(linesWithRate(QVariant()), QStringLiteral("铅笔,笔记本(赠品)"));
        QCOMPARE(linesWithRate(0), QStringLiteral("笔记本(赠品)"));
        QCOMPARE(linesWithRate(rate), QStringLiteral("铅笔,笔记本(赠品)"));
    }

    // Without right 13 of 其它操作 a preview of a cost-priced document carries no cost: its
    // lines' prices and amounts are blank and so are its amounts in capitals; a sale keeps
    // its selling prices.
    void documentPreviewWithoutCostRight_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("blank");
        QTest::newRow("requisition") << "TF_Fhdzd" << "ly1" << true;
        QTest::newRow("department return") << "TF_Cktktj" << "lt1" << true;
        QTest::newRow("production") << "TF_Rktj" << "sc1" << true;
        QTest::newRow("rework") << "TF_Rkthtj" << "st1" << true;
        QTest::newRow("purchase") << "TF_Rktj" << "cj1" << true;
        QTest::newRow("sale") << "TF_Cktj" << "xs1" << false;
    }
    void documentPreviewWithoutCostRight()
    {
        QFETCH(QString, member);
        QFETCH(QString, which);
        QFETCH(bool, blank);
        const QHash<QString, QString> numbers{{"cj1", b->cj1}, {"sc1", b->sc1}, {"xs1", b->xs1},
                                              {"ly1", b->ly1}, {"lt1", b->lt1}, {"st1", b->st1}};
        const auto doc = statsDocument(set->db(), statsMember(member), numbers.value(which), false, StatsCompany{});
        QVERIFY(doc);
        // The price and amount columns have different names from one kind of document to another,
        // so they are looked up through the kind that the number belongs to.
        const DocKindInfo *k = docKindByNumber(numbers.value(which));
        QVERIFY(k && !doc->lines.isEmpty());
        QStringList values;
        for (const QString &column : {k->lPrice, k->lAmount})
            for (int r = 0; r < doc->lines.rowCount(); ++r)
                values << doc->lines.text(r, column);
        // A kind that lacks one of the two variables yields an empty string here, which counts as
        // blank. A price of 0 would remain as text, so hidden costs have to be truly empty, not
        // zero.
        values << doc->variables.value("yf").toString() << doc->variables.value("sf").toString();
        // A null QString equals an empty one, so this removes both. What remains decides the test:
        // nothing may be left for cost-priced kinds, and at least one value must be left for the
        // sale.
        values.removeAll(QString());
        QCOMPARE(values.isEmpty(), blank);
    }

    void documentGone()
    {
        // A document removed by the year-end settlement previews empty.
        const auto doc = statsDocument(set->db(), statsMember("TF_Rktj"), QStringLiteral("CJ240101010001"), true,
                                       {});
        // A document that no longer exists still gives a preview, with no lines and empty names,
        // whereas a kind that the member does not list gives none at all.
        QVERIFY(doc);
        QCOMPARE(doc->lines.rowCount(), 0);
        QCOMPARE(doc->variables.value("ghsName").toString(), QString());
        QCOMPARE(doc->variables.value("jhDate").toString(), QString());
    }

    // No statement reads the whole movement ledger to find a period's rows.
    void queryPlans()
    {
        Database &db = set->db();
        QVector<StatsQuery> queries;
        for (const StatsMember &m : statsMembers()) {
            queries << statsRowsQuery(m, kMarch, QString(), QStringLiteral("笔"));
            // The member without departments is given a customer instead, so that the form of the
            // statement with a party condition is planned for each member.
            queries << statsRowsQuery(m, kMarch, m.hasDepartments() ? QStringLiteral("d100001") : b->c1, QString());
            queries << statsTotalsQuery(m, kMarch, QString(), QString());
        }
        queries << movementDetailSums({kMarch, QStringLiteral("1000"), QString(), true});
        for (bool periodOnly : {true, false}) {
            queries << movementDetailQuery({kMarch, QStringLiteral("1000"), QStringLiteral("笔"), periodOnly});
            queries << movementSummaryQuery({kMarch, QString(), QString(), periodOnly});
            // A period of a year is past the limit at which the summary switches to summing goods
            // by goods, so both forms of the statement get planned.
            queries << movementSummaryQuery({period(StatsBook::d(1, 1), StatsBook::d(12, 31)), QString(), QString(),
                                             periodOnly});
        }
        for (const StatsQuery &q : queries) {
            // SQLite only describes how it would run the statement and returns one row per step,
            // so the figures play no part here.
            const ResultSet plan = db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.params);
            for (int r = 0; r < plan.rowCount(); ++r) {
                const QString step = plan.text(r, "detail");
                // A scan that goes through an index has USING in its step and is accepted; only a
                // scan of the bare ledger table fails. Other tables may be scanned in full.
                const bool fullScan = step.contains(QLatin1String("SCAN TABLE jxc_goodslist"))
                    && !step.contains(QLatin1String("USING"));
                QVERIFY2(!fullScan, qPrintable(step + "\n" + q.sql));
            }
        }
    }
};

// The guiless main creates no GUI application, so the tests need no display; reports are only
// prepared and read as texts. The moc file has to be included after it because the Q_OBJECT class
// is declared in a source file.
QTEST_GUILESS_MAIN(TstRktj)
#include "tst_rktj.moc"
