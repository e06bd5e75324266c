// Year-end settlement on an account set with three years of purchases, sales,
// returns, stock-takings and registrations, settling the middle year: every
// figure survives and a recomputation afterwards changes nothing; the totals,
// the documents and log kept, the refusals, and one transaction for it all.
#include "accounts/accountLedgerLogic.h"
#include "accounts/nzjsLogic.h"
#include "accounts/registrationLogic.h"
#include "core/Comm.h"
#include "core/ledgers.h"
#include "documents/invariants.h"
#include "masterdata/partyLogic.h"
#include "tests/accounts/ledgerFixture.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;
using test::FixtureDoc;
using test::FixtureLine;

namespace {

const QDate kSettledOn(2025, 6, 30);

// Customers 华联 (100002), 百货 (100003), 零售 (100004); suppliers 宏达 (100002),
// 金鑫 (100003); goods A001 to E001. Documents are written in the order they
// were approved.
struct ThreeYears {
    test::AccountSet set;
    QMap<QString, QString> docs; // fixture name → document number

    ThreeYears()
    {
        Database &db = set.db();
        const QDate created(2023, 1, 1);
        for (const char *name : {"华联", "百货", "零售"})
            test::addFixtureParty(db, PartyKind::Customer, QString::fromUtf8(name), created);
        for (const char *name : {"宏达", "金鑫"})
            test::addFixtureParty(db, PartyKind::Supplier, QString::fromUtf8(name), created);
        test::addFixtureGoods(db, "A001", "甲商品", 10, 8);
        test::addFixtureGoods(db, "B001", "乙商品", 0, 5);
        test::addFixtureGoods(db, "C001", "丙商品", 20, 6);
        test::addFixtureGoods(db, "D001", "丁商品", 5, 3);
        test::addFixtureGoods(db, "E001", "戊商品", 0, 2);

        const QString hl = "100002", bh = "100003", ls = "100004", hd = "100002", jx = "100003";
        doc("P1", FixtureDoc::Purchase, {2023, 3, 1}, {}, hd, {{"A001", 10, 100}}, 50);
        doc("S1", FixtureDoc::Sale, {2023, 4, 1}, {}, hl, {{"A001", 5, 75}});
        doc("P2", FixtureDoc::Purchase, {2023, 5, 1}, {}, jx, {{"B001", 20, 100}}, 100);
        reg(RegistrationKind::Receivable, hl, {2023, 6, 1}, 200);
        reg(RegistrationKind::Receipt, hl, {2023, 7, 1}, 100);
        reg(RegistrationKind::Receivable, ls, {2023, 8, 1}, 100);
        reg(RegistrationKind::Receipt, ls, {2023, 9, 1}, 100);
        doc("P3", FixtureDoc::Purchase, {2024, 2, 1}, {}, hd, {{"A001", 20, 240}});
        doc("R1", FixtureDoc::PurchaseReturn, {2024, 2, 10}, {}, hd, {{"A001", 2, 24}});
        doc("S2", FixtureDoc::Sale, {2024, 3, 1}, {}, hl, {{"A001", 10, 150}}, 100);
        doc("SR1", FixtureDoc::SalesReturn, {2024, 3, 5}, {}, hl, {{"A001", 1, 15}});
        doc("T1", FixtureDoc::StockTaking, {2024, 4, 1}, {}, "", {{"A001", 23, 24}});
        doc("S3", FixtureDoc::Sale, {2024, 5, 1}, {}, bh, {{"B001", 20, 200}}, 50);
        doc("S5", FixtureDoc::Sale, {2024, 6, 1}, {}, bh, {{"C001", 2, 20}});
        // The stock-taking of 12-28 comes before the business after its date.
        doc("T2", FixtureDoc::StockTaking, {2024, 12, 28}, {2025, 1, 3}, "", {{"D001", 5, 5}});
        doc("S4", FixtureDoc::Sale, {2024, 12, 31}, {}, hl, {{"C001", 5, 60}});
        // Dated in 2024, approved in 2025: it stays with its rows (and the stock-taking above).
        doc("P4", FixtureDoc::Purchase, {2024, 12, 30}, {2025, 1, 2}, jx, {{"C001", 10, 80}});
        doc("P5", FixtureDoc::Purchase, {2025, 2, 1}, {}, hd, {{"A001", 5, 75}});
        doc("S6", FixtureDoc::Sale, {2025, 3, 1}, {}, hl, {{"A001", 3, 60}});
        doc("P6", FixtureDoc::Purchase, {2025, 3, 10}, {}, jx, {{"E001", 10, 30}});
        reg(RegistrationKind::Payment, hd, {2025, 4, 1}, 100);
        reg(RegistrationKind::Receivable, hl, {2025, 4, 2}, 50);
        doc("S7", FixtureDoc::Sale, {2025, 5, 1}, {}, hl, {{"C001", 1, 12}});
        // Pending, of the next year: a settlement of 2024 leaves it alone.
        docs["PP"] = test::writeFixtureDocument(db, FixtureDoc::Purchase, {2025, 5, 10}, {}, hd, {{"A001", 1, 9}});
        for (const QDateTime &when : {QDateTime({2023, 12, 31}, {23, 0}), QDateTime({2024, 12, 31}, {23, 59, 59}),
                                      QDateTime({2025, 1, 1}, {0, 0})})
            writeLog(db, QStringLiteral("admin"), QStringLiteral("登录系统"), when);
    }
    void doc(const QString &name, FixtureDoc kind, const QDate &date, QDate approved, const QString &party,
             const QVector<FixtureLine> &lines, int paid = 0)
    {
        docs[name] = test::writeFixtureDocument(set.db(), kind, date, approved.isValid() ? approved : date, party,
                                                lines, Decimal(paid));
    }
    void reg(RegistrationKind kind, const QString &party, const QDate &date, int amount)
    {
        addRegistration(set.db(), kind, {party, date, Decimal(amount), QString()}, QStringLiteral("admin"), date);
    }
    Database &db() { return set.db(); }
    QString value(const QString &sql, const Params &p = {}) { return set.value(sql, p); }

    // What must survive a settlement: per goods its stock, last running stock,
    // cost and value, and the running figures of its rows after the year; per
    // party its outstanding amount and the running balances after the year.
    QStringList balances()
    {
        QStringList out;
        for (const auto &row : db().query("SELECT g_sn, g_kc, g_pjjj FROM jxc_goods ORDER BY g_sn").rows) {
            const ResultSet last = db().query("SELECT gl_kc, gl_pjjj, gl_kczje FROM jxc_goodslist WHERE g_sn = ? "
                                              "ORDER BY gl_kdrq DESC, id DESC LIMIT 1",
                                              {row.at(0)});
            QStringList f{row.at(0).toString(), Decimal::fromVariant(row.at(1)).toString(),
                          Decimal::fromVariant(row.at(2)).toString()};
            for (int c = 0; c < 3 && !last.isEmpty(); ++c)
                f << Decimal::fromVariant(last.value(0, c)).toString();
            out << f.join('|');
        }
        for (const char *table : {"jxc_khxx", "jxc_ghsxx"}) {
            const QString t = QString::fromLatin1(table);
            const QString prefix = t == "jxc_khxx" ? "kh" : "ghs";
            for (const auto &row : db().query(QStringLiteral("SELECT %1_sn, %1_lwje FROM %2 ORDER BY %1_sn").arg(prefix, t)).rows)
                out << prefix + row.at(0).toString() + "=" + Decimal::fromVariant(row.at(1)).toString();
        }
        return out;
    }
    QStringList figures()
    {
        QStringList out = balances();
        for (const auto &row : db().query("SELECT g_sn || ':' || id || ':' || gl_kc || '/' || gl_pjjj || '/' || gl_kczje "
                                          "|| '/' || gl_sqsl || '/' || gl_sqje FROM jxc_goodslist "
                                          "WHERE gl_chkrq >= '2025' ORDER BY g_sn, gl_kdrq, id")
                                   .rows)
            out << row.at(0).toString();
        for (const char *party : {"kh", "ghs"}) {
            const QString type = QString::fromLatin1(party);
            for (const auto &row : db().query("SELECT k_ghskh || ':' || id || ':' || k_ljje FROM jxc_ysyfk "
                                              "WHERE k_type = ? AND k_rq >= '2025' ORDER BY k_ghskh, k_rq, id",
                                              {type})
                                       .rows)
                out << type + row.at(0).toString();
        }
        return out;
    }
    // Recomputes every goods' ledger from its opening row and every party's balances from the start.
    void recompute()
    {
        for (const auto &row : db().query("SELECT g_sn FROM jxc_goods").rows)
            updateKcPjjj(db(), QStringLiteral("无此单据"), row.at(0).toString(), QStringLiteral("0"));
        for (const auto &row : db().query("SELECT DISTINCT k_ghskh, k_type FROM jxc_ysyfk").rows)
            updateLjje(db(), row.at(0).toString(), row.at(1).toString(), QString(QLatin1String("")));
    }
    // Every row of every table, to see that nothing changed.
    QString everything()
    {
        QString out;
        for (const char *table : {"jxc_nj", "jxc_log", "jxc_goodslist", "jxc_ysyfk", "jxc_jhd", "jxc_jhsp",
                                  "jxc_lsxsd", "jxc_lsxssp", "jxc_kcpd", "jxc_kcpdsp", "jxc_goods", "jxc_khxx"}) {
            const ResultSet rs = db().query(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table)));
            out += QLatin1String(table) + QString::number(rs.rowCount());
            for (const auto &row : rs.rows)
                for (const QVariant &v : row)
                    out += v.toString() + QLatin1Char(',');
        }
        return out;
    }
};

} // namespace

class TstNzjsLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void settlingTheMiddleYearKeepsEveryFigure()
    {
        ThreeYears f;
        const QStringList before = f.figures();
        QVector<int> seen;
        settleYear(f.db(), 2024, QStringLiteral("王五"), kSettledOn, [&](int p) { seen << p; });
        QCOMPARE(f.figures(), before);
        QCOMPARE(checkInvariants(f.db()), QStringList());
        f.recompute();
        QCOMPARE(f.figures(), before);
        QCOMPARE(seen.first(), 0);
        QCOMPARE(seen.last(), 100);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));

        // Each goods' rows of 2024 and earlier are one opening row carrying the running figures.
        const QString opening = "gl_flag = 'qc' AND gl_kdrq = '' AND gl_note = '期初数'";
        QCOMPARE(f.value("SELECT group_concat(g_sn || ':' || gl_sl || '/' || gl_kc || '/' || gl_pjjj || '/' || gl_kczje "
                         "|| '/' || a_name, ' ') FROM (SELECT * FROM jxc_goodslist WHERE " + opening + " ORDER BY g_sn)"),
                 QStringLiteral("A001:23/23/10.714286/246.428572/王五 B001:0/0/5/0/王五 C001:18/18/6/108/王五 "
                                "D001:5/5/3/15/admin E001:0/0/2/0/admin"));
        QCOMPARE(f.value("SELECT group_concat(g_sn || ':' || n, ' ') FROM (SELECT g_sn, count(*) AS n FROM "
                         "jxc_goodslist GROUP BY g_sn ORDER BY g_sn)"),
                 // A001 with its 2025 rows; C001 with the 2025 purchase dated 2024-12-30, the sale of
                 // 2024-12-31 that the walk meets after it, and a 2025 sale.
                 QStringLiteral("A001:3 B001:1 C001:4 D001:2 E001:2"));
        QCOMPARE(f.value("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ?", {f.docs["S4"]}), QStringLiteral("1"));

        // Each party's rows of 2024 and earlier are one opening row in the place of the last of
        // them, with its balance; the row of the purchase approved in 2025 stays, and the
        // rows before it fold into their own opening row ahead of it.
        QCOMPARE(f.value("SELECT group_concat(k_type || k_ghskh || ':' || k_rq || '/' || k_djlx || '/' || k_qcje || '/' "
                         "|| k_ljje || '/' || k_note || '/' || a_name, ' ') FROM (SELECT * FROM jxc_ysyfk "
                         "WHERE k_rq < '2025' ORDER BY k_type, k_ghskh, k_rq, id)"),
                 QStringLiteral("ghs100002:2024-02-10/YF/266/266/2024年结转余额/王五 "
                                "ghs100003:2023-05-01/YF/0/0/2024年结转余额/王五 ghs100003:2024-12-30/CJ/0/80//admin "
                                "kh100002:2024-12-31/YS/270/270/2024年结转余额/王五 "
                                "kh100003:2024-06-01/YS/170/170/2024年结转余额/王五 "
                                "kh100004:2023-09-01/YS/0/0/2024年结转余额/王五"));
        QCOMPARE(f.value("SELECT group_concat(gl_djh) FROM jxc_ysyfk WHERE k_rq < '2025' AND k_djlx NOT IN ('YS', 'YF')"),
                 f.docs["P4"]);
    }

    // A customer whose sales of 2024 were partly approved in 2025: the rows of those
    // sales stay in place among the folded ones, and every row left keeps its
    // running balance, as does the ledger's opening of every period that starts
    // on or after a folded run's last date.
    void keptRowsKeepTheirBalances()
    {
        test::AccountSet set;
        Database &db = set.db();
        const QString hl = test::addFixtureParty(db, PartyKind::Customer, QStringLiteral("华联"), {2023, 1, 1});
        test::addFixtureGoods(db, "A001", "甲商品", 100, 5);
        QMap<QString, QString> docs;
        const auto sale = [&](const QString &name, const QDate &date, const QDate &approved, int amount, int paid) {
            docs[name] =
                test::writeFixtureDocument(db, FixtureDoc::Sale, date, approved, hl, {{"A001", 1, amount}}, Decimal(paid));
        };
        const auto reg = [&](RegistrationKind kind, const QDate &date, int amount) {
            addRegistration(db, kind, {hl, date, Decimal(amount), QString()}, QStringLiteral("admin"), date);
        };
        // In the order they were approved.
        reg(RegistrationKind::Receivable, {2024, 1, 10}, 500);   // 500
        sale("S1", {2024, 3, 1}, {2024, 3, 1}, 500, 0);         // 1000
        reg(RegistrationKind::Receipt, {2024, 8, 1}, 300);       // 700
        reg(RegistrationKind::Receivable, {2024, 10, 1}, 50);    // 750, after S3 850
        sale("S2", {2024, 6, 15}, {2025, 1, 5}, 200, 200);       // 1000, paid at once
        sale("S3", {2024, 9, 1}, {2025, 1, 6}, 100, 0);          // 800
        sale("S4", {2025, 2, 1}, {2025, 2, 1}, 100, 0);          // 950

        const auto rows = [&] {
            QMap<qint64, QString> out;
            for (const auto &r : db.query("SELECT id, k_ljje FROM jxc_ysyfk WHERE k_type = 'kh' AND k_ghskh = ?", {hl}).rows)
                out[r.at(0).toLongLong()] = Decimal::fromVariant(r.at(1)).toString();
            return out;
        };
        // Each period's opening and closing as the receivables ledger shows them.
        const QVector<QPair<QDate, QDate>> periods{
            {{2024, 1, 1}, {2024, 12, 31}}, {{2024, 3, 2}, {2024, 3, 31}},  {{2024, 6, 1}, {2024, 6, 30}},
            {{2024, 6, 15}, {2024, 8, 31}}, {{2024, 8, 2}, {2024, 9, 30}},  {{2024, 10, 2}, {2024, 12, 31}},
            {{2025, 1, 1}, {2025, 12, 31}}};
        const auto ledger = [&] {
            QStringList out;
            for (const auto &p : periods) {
                const ResultSet detail = db.query(accountDetailSql(PartyKind::Customer, true),
                                                  accountLedgerParams(PartyKind::Customer, p.first, p.second, hl));
                const QString opening = detail.rowCount() && detail.value(0, QStringLiteral("dsort")).toInt() == 1
                                            ? Decimal::fromVariant(detail.value(0, QStringLiteral("k_ljje"))).toString()
                                            : QStringLiteral("0");
                // The closing is the running balance of the period's last row.
                const QString closing =
                    detail.rowCount()
                        ? Decimal::fromVariant(detail.value(detail.rowCount() - 1, QStringLiteral("k_ljje"))).toString()
                        : QStringLiteral("0");
                out << p.first.toString(Qt::ISODate) + QStringLiteral(": ") + opening + QStringLiteral(" → ") + closing;
            }
            return out;
        };
        const QMap<qint64, QString> before = rows();
        const QStringList periodsBefore = ledger();
        QCOMPARE(periodsBefore, (QStringList{"2024-01-01: 0 → 850", "2024-03-02: 1000 → 1000",
                                             "2024-06-01: 1000 → 1000", "2024-06-15: 1000 → 700",
                                             "2024-08-02: 700 → 800", "2024-10-02: 850 → 850",
                                             "2025-01-01: 850 → 950"}));

        settleYear(db, 2024, QStringLiteral("王五"), kSettledOn);
        const QMap<qint64, QString> after = rows();
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            QVERIFY2(before.contains(it.key()), "the fold wrote a row of its own");
            QCOMPARE(it.value(), before.value(it.key()));
        }
        // S2 on 06-15 still shows the 1,000 owed, S3 on 09-01 the 800.
        QCOMPARE(set.value("SELECT group_concat(k_rq || ' ' || k_djlx || ' ' || k_qcje || ' ' || k_yfje || ' ' || k_sfje "
                           "|| ' ' || k_ljje, ' | ') FROM (SELECT * FROM jxc_ysyfk ORDER BY k_rq, id)"),
                 QStringLiteral("2024-03-01 YS 1000 0 0 1000 | 2024-06-15 XS 0 200 200 1000 | "
                                "2024-08-01 YS -300 0 0 700 | 2024-09-01 XS 0 100 0 800 | "
                                "2024-10-01 YS 50 0 0 850 | 2025-02-01 XS 0 100 0 950"));
        QCOMPARE(set.value("SELECT group_concat(gl_djh) FROM jxc_ysyfk WHERE k_rq >= '2024-06-15' AND k_djlx = 'XS'"),
                 QStringList({docs["S2"], docs["S3"], docs["S4"]}).join(','));
        QCOMPARE(ledger(), periodsBefore);
        QCOMPARE(set.value("SELECT kh_lwje FROM jxc_khxx WHERE kh_sn = ?", {hl}), QStringLiteral("950"));
        updateLjje(db, hl, QStringLiteral("kh"), QString(QLatin1String("")));
        QCOMPARE(rows(), after);
        QCOMPARE(checkInvariants(db), QStringList());
    }

    // A pending document dated in the year or earlier would be approved after
    // the movements around it were folded: the settlement names them and waits.
    void pendingDocumentsStopTheSettlement()
    {
        ThreeYears f;
        const QString xs = test::writeFixtureDocument(f.db(), FixtureDoc::Sale, {2024, 11, 1}, {}, "100002",
                                                      {{"A001", 1, 10}});
        // A stock-taking behind later business is refused at its save, so it is
        // written as an older set may hold it.
        const QString pd = QStringLiteral("PD23050500001");
        f.db().exec("INSERT INTO jxc_kcpd (gl_djh, pd_rq, pd_status) VALUES (?, '2023-05-05', 0)", {pd});
        f.db().exec("INSERT INTO jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl) VALUES (?, 'A001', 1, 1)", {pd});
        f.db().exec("INSERT INTO jxc_bmlyd (gl_djh, ly_rq, ly_status) VALUES ('LY24120500001', '2024-12-05', 0)");
        f.db().exec("INSERT INTO jxc_scrkd (gl_djh, sc_rq, sc_status) VALUES ('SC25010100001', '2025-01-01', 0)");
        const QString expected = QStringLiteral("以下单据的日期在2024年及之前，尚未审核：\n\n%1、%2、LY24120500001\n\n"
                                                "请先审核或删除这些单据，再进行年终结算！")
                                     .arg(pd, xs);
        QCOMPARE(settlementRefusal(f.db(), 2024), expected);
        const QString before = f.everything();
        try {
            settleYear(f.db(), 2024, QStringLiteral("admin"), kSettledOn);
            QFAIL("settled around pending documents");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), expected);
        }
        QCOMPARE(f.everything(), before);
        // Pending documents of earlier years only: settling 2022 is fine.
        QCOMPARE(settlementRefusal(f.db(), 2022), QString());

        // A long list names the first ten and counts them all.
        for (int i = 1; i <= 9; ++i)
            f.db().exec("INSERT INTO jxc_jhd (gl_djh, j_jhrq, j_status) VALUES (?, '2024-12-30', 0)",
                        {QStringLiteral("CJ2412300000%1").arg(i)});
        QVERIFY(settlementRefusal(f.db(), 2024).contains(QStringLiteral("CJ24123000007 等12张单据\n\n")));

        for (const char *table : {"jxc_lsxsd", "jxc_lsxssp", "jxc_kcpd", "jxc_kcpdsp", "jxc_bmlyd", "jxc_jhd"})
            f.db().exec(QStringLiteral("DELETE FROM %1 WHERE gl_djh IN (?, ?, 'LY24120500001') OR gl_djh LIKE 'CJ241230%'")
                            .arg(QLatin1String(table)),
                        {xs, pd});
        QCOMPARE(settlementRefusal(f.db(), 2024), QString());
        settleYear(f.db(), 2024, QStringLiteral("admin"), kSettledOn);
        QCOMPARE(f.value("SELECT count(*) FROM jxc_scrkd"), QStringLiteral("1"));
    }

    void totalsOfTheSettledYears()
    {
        ThreeYears f;
        QStringList totals;
        for (const YearTotal &t : yearTotals(f.db(), 2024))
            totals << QStringLiteral("%1 %2 %3 %4").arg(t.item).arg(t.count).arg(t.quantity.toString(),
                                                                                 t.amount.toString());
        QCOMPARE(totals, (QStringList{"采购进货单 3 50 440", "采购退货单 1 2 24", "商品销售单 5 42 505",
                                      "顾客退货单 1 1 15", "库存盘点单 1 23 24", "部门领用单 0 0 0", "部门退回单 0 0 0",
                                      "生产入库单 0 0 0", "生产退库单 0 0 0"}));

        settleYear(f.db(), 2024, QStringLiteral("admin"), kSettledOn);
        QCOMPARE(f.value("SELECT group_concat(nj_jsrq || ' ' || nj_year || ' ' || nj_xm || ' ' || nj_ds || ' ' || nj_sl || "
                         "' ' || nj_je, '|') FROM (SELECT * FROM jxc_nj ORDER BY id)"),
                 QStringLiteral("2025-06-30 2024 采购进货单 3 50 440|2025-06-30 2024 采购退货单 1 2 24|"
                                "2025-06-30 2024 商品销售单 5 42 505|2025-06-30 2024 顾客退货单 1 1 15|"
                                "2025-06-30 2024 库存盘点单 1 23 24|2025-06-30 2024 部门领用单 0 0 0|"
                                "2025-06-30 2024 部门退回单 0 0 0|2025-06-30 2024 生产入库单 0 0 0|"
                                "2025-06-30 2024 生产退库单 0 0 0"));
    }

    // Approved documents of 2024 and earlier go with their lines; pending ones and
    // those approved later stay; so does the log of 2025.
    void documentsAndLogOfTheSettledYears()
    {
        ThreeYears f;
        settleYear(f.db(), 2024, QStringLiteral("admin"), kSettledOn);
        QStringList kept;
        for (auto it = f.docs.cbegin(); it != f.docs.cend(); ++it) {
            const int headers = f.value("SELECT (SELECT count(*) FROM jxc_jhd WHERE gl_djh = :n) + (SELECT count(*) "
                                        "FROM jxc_thd WHERE gl_djh = :n) + (SELECT count(*) FROM jxc_lsxsd WHERE "
                                        "gl_djh = :n) + (SELECT count(*) FROM jxc_xsthd WHERE gl_djh = :n) + (SELECT "
                                        "count(*) FROM jxc_kcpd WHERE gl_djh = :n)",
                                        QVariantMap{{"n", it.value()}})
                                    .toInt();
            const int lines = f.value("SELECT (SELECT count(*) FROM jxc_jhsp WHERE gl_djh = :n) + (SELECT count(*) "
                                      "FROM jxc_thsp WHERE gl_djh = :n) + (SELECT count(*) FROM jxc_lsxssp WHERE "
                                      "gl_djh = :n) + (SELECT count(*) FROM jxc_xsthsp WHERE gl_djh = :n) + (SELECT "
                                      "count(*) FROM jxc_kcpdsp WHERE gl_djh = :n)",
                                      QVariantMap{{"n", it.value()}})
                                  .toInt();
            QCOMPARE(lines, headers);
            if (headers)
                kept << it.key();
        }
        QCOMPARE(kept, (QStringList{"P4", "P5", "P6", "PP", "S6", "S7", "T2"}));
        QCOMPARE(f.value("SELECT group_concat(log_time) FROM jxc_log"), QStringLiteral("2025-01-01 00:00:00"));
    }

    void refusalsAndLaterSettlements()
    {
        ThreeYears f;
        QCOMPARE(settlementRefusal(f.db(), 2024), QString());
        settleYear(f.db(), 2024, QStringLiteral("admin"), kSettledOn);
        QCOMPARE(settlementRefusal(f.db(), 2024), QStringLiteral("2024年已经结算过了，不能重复结算！"));
        const QString settled = f.everything();
        try {
            settleYear(f.db(), 2024, QStringLiteral("admin"), kSettledOn);
            QFAIL("settled twice");
        } catch (const DbError &e) {
            QCOMPARE(e.message(), QStringLiteral("2024年已经结算过了，不能重复结算！"));
        }
        QCOMPARE(f.everything(), settled);

        // An earlier year after a later one finds nothing left: nine rows of zeros, the ledgers as they were.
        const QStringList figures = f.figures();
        const QString ledgers = f.value("SELECT group_concat(id) FROM (SELECT id FROM jxc_goodslist UNION ALL "
                                        "SELECT id FROM jxc_ysyfk)");
        settleYear(f.db(), 2023, QStringLiteral("admin"), kSettledOn);
        QCOMPARE(f.value("SELECT count(*) || '|' || total(nj_ds) || '|' || total(nj_je) FROM jxc_nj WHERE nj_year = '2023'"),
                 QStringLiteral("9|0.0|0.0"));
        QCOMPARE(f.value("SELECT group_concat(id) FROM (SELECT id FROM jxc_goodslist UNION ALL SELECT id FROM jxc_ysyfk)"),
                 ledgers);
        QCOMPARE(f.figures(), figures);

        // The next year folds onto the carried rows and keeps the figures again,
        // once its pending purchase is gone.
        f.db().exec("DELETE FROM jxc_jhsp WHERE gl_djh = ?", {f.docs["PP"]});
        f.db().exec("DELETE FROM jxc_jhd WHERE gl_djh = ?", {f.docs["PP"]});
        const QStringList balances = f.balances();
        settleYear(f.db(), 2025, QStringLiteral("admin"), kSettledOn);
        QCOMPARE(f.balances(), balances);
        QCOMPARE(f.value("SELECT count(*) FROM jxc_goodslist"), QStringLiteral("5"));
        QCOMPARE(f.value("SELECT group_concat(k_ljje) FROM (SELECT k_ljje FROM jxc_ysyfk WHERE k_type = 'kh' "
                         "ORDER BY k_ghskh)"),
                 QStringLiteral("392,170,0"));
        QCOMPARE(f.value("SELECT kh_lwje FROM jxc_khxx WHERE kh_sn = '100002'"), QStringLiteral("392"));
    }

    // A failure anywhere leaves the year unsettled and every row as it was.
    void failureLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("account ledger fold") << "BEFORE UPDATE ON jxc_ysyfk";
        QTest::newRow("stock ledger fold") << "BEFORE DELETE ON jxc_goodslist";
        QTest::newRow("document deletion") << "BEFORE DELETE ON jxc_lsxssp";
    }

    void failureLeavesEverythingAsItWas()
    {
        QFETCH(QString, trigger);
        ThreeYears f;
        const QString before = f.everything();
        f.db().exec("CREATE TRIGGER refuse " + trigger + " BEGIN SELECT RAISE(ABORT, '磁盘已满'); END");
        QVERIFY_THROWS_EXCEPTION(DbError, settleYear(f.db(), 2024, QStringLiteral("admin"), kSettledOn));
        QCOMPARE(f.everything(), before);
        QCOMPARE(settlementRefusal(f.db(), 2024), QString());
        QCOMPARE(f.db().transactionDepth(), 0);
    }

    // A customer whose business nets out can go once the settlement has folded it;
    // one who still owes cannot.
    void partiesAfterTheSettlement()
    {
        ThreeYears f;
        QCOMPARE(partyDeleteRefusal(f.db(), PartyKind::Customer, "100004"), QStringLiteral("该客户已发生过业务，不能删除！"));
        settleYear(f.db(), 2024, QStringLiteral("admin"), kSettledOn);
        QCOMPARE(partyDeleteRefusal(f.db(), PartyKind::Customer, "100004"), QString());
        QCOMPARE(partyDeleteRefusal(f.db(), PartyKind::Customer, "100003"), QStringLiteral("该客户已发生过业务，不能删除！"));
    }

    void periodText()
    {
        QCOMPARE(settlementPeriodText(2024), QStringLiteral("2024-01-01至2024-12-31"));
    }
};

QTEST_MAIN(TstNzjsLogic)
#include "tst_nzjs.moc"
