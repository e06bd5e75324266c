// The books' rules over a whole account set: a set written through the program's routines
// (documents of every kind, approvals, un-approvals, payment differences, registrations)
// passes; each rule broken on purpose is reported, naming what is wrong, and the check
// itself changes nothing.
#include "accounts/nzjsLogic.h"
#include "core/system/sjqlLogic.h"
#include "documents/invariants.h"
#include "tests/support/booksWriter.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

namespace {

// Flattens the goods, movement, account, customer and supplier tables into one text, a line per
// row with cells joined by a bar, so two calls compare equal only when all cells read the same.
// NULL and an empty string look alike here.
QString snapshot(Database &db)
{
    QStringList out;
    for (const char *table : {"jxc_goods", "jxc_goodslist", "jxc_ysyfk", "jxc_khxx", "jxc_ghsxx"}) {
        // Ordering by id keeps the text stable: without it the engine may return unchanged rows in
        // another order and the comparison would fail.
        for (const auto &row : db.query(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(QLatin1String(table))).rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            out << cells.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}

} // namespace

// Qt Test runs each slot once per row of the _data slot with the same name. Each run builds its
// own account set, so damage done in one cannot reach the next.
class TstInvariants : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void soundBooksPass()
    {
        test::AccountSet set;
        test::BooksWriter books(set.db());
        books.writeSample();
        // Every kind took part, each with an approved document.
        for (const DocKindInfo *k : docKinds())
            QVERIFY2(set.db().scalar(QStringLiteral("SELECT 1 FROM jxc_goodslist WHERE gl_flag = ?"), {k->movementFlag}).isValid(),
                     qPrintable(k->caption));
        // checkInvariants returns one text per broken rule, so an empty list means sound books and
        // the joined list explains a failure.
        const QStringList broken = checkInvariants(set.db());
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
    }

    // What empties or folds the ledgers leaves goods and parties in step with them.
    void wholeSetOperationsKeepTheRules_data()
    {
        QTest::addColumn<int>("operation");
        QTest::newRow("clearing, master data kept") << int(ClearMode::KeepBasic);
        QTest::newRow("clearing, partners kept") << int(ClearMode::KeepPartners);
        QTest::newRow("clearing, goods kept") << int(ClearMode::KeepGoods);
        // Settlement has no ClearMode, so -1 marks it. The test branches on the sign, which relies
        // on the ClearMode values not being negative.
        QTest::newRow("year-end settlement") << -1;
    }
    void wholeSetOperationsKeepTheRules()
    {
        QFETCH(int, operation);
        test::AccountSet set;
        test::BooksWriter books(set.db());
        books.writeSample();
        if (operation < 0) {
            // A settlement waits for the year's pending documents: they go first.
            books.deletePendingUpTo(2024);
            settleYear(set.db(), 2024, QStringLiteral("admin"), QDate(2025, 1, 10));
        } else
            clearAccountSet(set.db(), ClearMode(operation));
        const QStringList broken = checkInvariants(set.db());
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
        // Whichever master data a clearing keeps, no movement row may remain. Settlement is not
        // held to this.
        if (operation >= 0)
            QCOMPARE(set.value("SELECT count(*) FROM jxc_goodslist"), QStringLiteral("0"));
    }

    // Each row pairs one damaging statement with a fragment of the message it must cause.
    // Fragments such as ‘LY stop inside the document number, so they do not depend on which number
    // the sample gave.
    void eachBrokenRuleIsReported_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("goods stock") << "UPDATE jxc_goods SET g_kc = g_kc + 1 WHERE g_sn = 'A1'"
                                     << "商品‘A1’的库存";
        QTest::newRow("goods stock value") << "UPDATE jxc_goods SET g_hyj = g_hyj + 1 WHERE g_sn = 'A2'"
                                           << "商品‘A2’的库存金额";
        QTest::newRow("goods average cost") << "UPDATE jxc_goods SET g_pjjj = g_pjjj + 1 WHERE g_sn = 'A2'"
                                            << "商品‘A2’的成本均价";
        QTest::newRow("value left where no stock is")
            << "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_zje, gl_kc, gl_pjjj, gl_kczje)"
               " VALUES ('xs', 'XS9', '2000-01-01', 'A1', 0, 0, 0, 5, 0.01)"
            << "在单据‘XS9’(#";
        QTest::newRow("approved without a movement row")
            << "DELETE FROM jxc_goodslist WHERE id = (SELECT max(id) FROM jxc_goodslist WHERE gl_flag = 'ly')"
            << "已审核部门领用单据‘LY";
        QTest::newRow("approved without its account row")
            << "DELETE FROM jxc_ysyfk WHERE gl_djh LIKE 'CT%'" << "已审核采购退货单据‘CT";
        // Adds a movement row of zeros for each pending sale. The figures are zero so that the
        // row's existence, not an amount, is what breaks the rule.
        QTest::newRow("pending with movement rows")
            << "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_zje, gl_kc, gl_pjjj, gl_kczje)"
               " SELECT 'xs', gl_djh, '2024-03-13', 'A2', 0, 0, 0, 0, 0 FROM jxc_lsxsd WHERE ls_status = 0"
            << "未审核商品销售单据‘XS";
        QTest::newRow("pending with an account row")
            << "INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_qcje, k_ljje, k_type, k_ghskh)"
               " SELECT gl_djh, '2024-03-31', 0, 0, 0, 0, 'ghs', '200001' FROM jxc_jhd WHERE j_status = 0 AND gl_djh LIKE 'CJ%'"
            << "未审核采购入库单据‘CJ";
        // The lowest pending number is taken without a prefix filter: CJ sorts before CT, so a
        // pending receipt is chosen ahead of a return, as the expected text needs.
        QTest::newRow("pending header without lines")
            << "DELETE FROM jxc_jhsp WHERE gl_djh = (SELECT min(gl_djh) FROM jxc_jhd WHERE j_status = 0)"
            << "采购入库单据‘CJ";
        QTest::newRow("approved sale without lines, its movement rows kept")
            << "DELETE FROM jxc_lsxssp WHERE gl_djh = (SELECT min(gl_djh) FROM jxc_lsxsd WHERE ls_status = 1)"
            << "没有商品明细";
        // The CASE swaps the code, A1 to A2 and anything else to A1, so the row always names other
        // goods while its quantity stays the same.
        QTest::newRow("approved with movement rows of other goods")
            << "UPDATE jxc_goodslist SET g_sn = CASE g_sn WHEN 'A1' THEN 'A2' ELSE 'A1' END"
               " WHERE id = (SELECT min(id) FROM jxc_goodslist WHERE gl_flag = 'cj')"
            << "的出入库明细与其商品明细不符";
        QTest::newRow("approved with movement rows of another quantity")
            << "UPDATE jxc_goodslist SET gl_sysl = gl_sysl + 1 WHERE id = (SELECT min(id) FROM jxc_goodslist WHERE gl_flag = 'xs')"
            << "已审核商品销售单据‘XS";
        QTest::newRow("customer amount") << "UPDATE jxc_khxx SET kh_lwje = kh_lwje + 5 WHERE kh_sn = '300001'"
                                         << "客户‘300001’的往来金额";
        // Sets a fixed 7 instead of adding, so it breaks the rule only while the sample leaves
        // this supplier at another amount.
        QTest::newRow("supplier amount") << "UPDATE jxc_ghsxx SET ghs_lwje = 7 WHERE ghs_sn = '200001'"
                                         << "供货商‘200001’的往来金额";
        // Only the figure carried on one ledger row moves and the goods record is untouched. The
        // expected message therefore comes from recalculating the ledger, not from comparing it
        // with the goods.
        QTest::newRow("running stock inside the ledger")
            << "UPDATE jxc_goodslist SET gl_kc = gl_kc + 1 WHERE id = (SELECT min(id) FROM jxc_goodslist WHERE gl_flag = 'cj')"
            << "重新计算会改变：出入库明细";
        QTest::newRow("running balance inside the ledger")
            << "UPDATE jxc_ysyfk SET k_ljje = k_ljje + 1 WHERE id = (SELECT min(id) FROM jxc_ysyfk)"
            << "重新计算会改变：往来帐";
    }
    void eachBrokenRuleIsReported()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        test::AccountSet set;
        test::BooksWriter(set.db()).writeSample();
        // A statement that matched no row would leave the books sound, and the missing report
        // would then look like a failure of the check.
        QVERIFY(set.db().exec(sql) > 0);
        // Taken after the damage, so the later comparison shows only what the check itself did.
        const QString before = snapshot(set.db());
        const QStringList broken = checkInvariants(set.db());
        // One fault may break several rules at once, so further messages are accepted beside the
        // expected one.
        QVERIFY2(broken.filter(expected).size() >= 1, qPrintable(broken.join('\n')));
        QCOMPARE(snapshot(set.db()), before);
    }
};

QTEST_MAIN(TstInvariants)
#include "tst_invariants.moc"
