// Dated schema upgrades of older account sets, and the two data clearings.
#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/dbObjects.h"
#include "tests/support/testSupport.h"

#include <QRegularExpression>
#include <QtTest>

using namespace jxc;

namespace {

using test::AccountSet;

// Rebuilds a table without some of its columns, keeping its rows and the
// declarations of the other columns (one column per line of its CREATE text).
void dropColumns(Database &db, const QString &table, const QStringList &columns)
{
    // The CREATE text has to be read before the rename below, which would make SQLite store it
    // under the old_ name.
    QString sql = db.scalar("select sql from sqlite_master where type = 'table' and name = ?", {table}).toString();
    // Each match takes the comma before the column and stops ahead of the comma after it, so "a
    // int,\n t_zp text,\n b int" becomes "a int,\n b int". Commas inside a declaration do no harm
    // because only one that ends its line counts as a separator. A table's first column can't be
    // removed this way, having no comma in front of it.
    for (const QString &c : columns)
        sql.remove(QRegularExpression(QStringLiteral(",\\s*\\n\\s*%1 [^\\n]*?(?=,\\s*\\n|\\)$)").arg(c)));
    // The same list serves as insert target and select source below, so values land in their own
    // columns whatever the order.
    QStringList kept = db.columnNames(table);
    for (const QString &c : columns)
        kept.removeAll(c);
    const QString list = kept.join(',');
    // The rename frees the table's name for the shortened CREATE text. Indexes stay attached to
    // the renamed table and go when it is dropped, so the rebuilt table starts without those made
    // by a separate create index.
    db.exec(QStringLiteral("alter table %1 rename to old_%1").arg(table));
    db.exec(sql);
    db.exec(QStringLiteral("insert into %1 (%2) select %2 from old_%1").arg(table, list));
    db.exec(QStringLiteral("drop table old_%1").arg(table));
    // Catches a pattern that matched nothing, which would leave the column in place and make the
    // upgrade tests pass for no reason. QVERIFY2 returns from this helper only: the test is marked
    // failed, but its body runs on.
    for (const QString &c : columns)
        QVERIFY2(!db.columnNames(table).contains(c), qPrintable(table + "." + c));
}

// Turns the fresh account set into the layout of a file written before
// the first upgrade step, with some data in it.
void makeOldLayout(Database &db)
{
    // These marks belong to the first step, a_name to the second, and kt_sn with the g_sj columns
    // to the third.
    for (const char *table : {"jxc_lsxssp", "jxc_goodslist", "jxc_tempspxf"})
        dropColumns(db, QLatin1String(table), {"t_zp"});
    dropColumns(db, "jxc_skin", {"a_name"});
    dropColumns(db, "jxc_khxx", {"kt_sn"});
    dropColumns(db, "jxc_goods", {"g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5"});
    // Leaves 13 rows, the count the failure test expects to find again; a completed upgrade brings
    // it to 27.
    db.exec("delete from jxc_import where id > 13");
    db.exec("delete from jxc_khtype");
    // The empty stamp makes every step due. The two parameters get the opposite of what the second
    // step writes, so 0 and 1 must come out as 1 and 0.
    db.exec("update jxc_xtcs set cs_employdate = '', cs_xsjgts = 0, cs_activatets = 1");

    // The single price 9.5 is what the new price levels have to take over, and the gift flag 1 is
    // there to be reset.
    db.exec("insert into jxc_goods (g_sn, g_name, gc_cid, g_sj, g_iszp) values ('20000001', '笔', 2, 9.5, 1)");
    db.exec("insert into jxc_lsxssp (gl_djh, g_sn) values ('XS140706010001', '20000001')");
    db.exec("insert into jxc_khxx (kh_sn, kh_name, kt_name) values ('100002', '老客户', '批发')");
    // Both nulls are deliberate: the upgrade has to turn them into empty strings.
    db.exec("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid, gc_sn, gc_jm) values ('旧类', 1, 3, null, null)");
    // Serves as the trace of the first step, which empties this table.
    db.exec("insert into jxc_nj (nj_year, nj_xm) values ('2012', '采购')");
}

// Business rows in every group a clearing touches.
void populate(Database &db)
{
    // Stock 5 at average cost 3 gives the value 15, so a clearing that resets only some of the
    // three figures shows up.
    db.exec("insert into jxc_goods (g_sn, g_name, gc_cid, g_kc, g_pjjj, g_hyj) values ('20000001', '笔', 2, 5, 3, 15)");
    db.exec("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid, gc_sn) values ('文具', 1, 3, '1001')");
    db.exec("insert into jxc_khxx (kh_sn, kh_name) values ('100002', '客户二')");
    db.exec("insert into jxc_ghsxx (ghs_sn, ghs_name) values ('100002', '供货商二')");
    db.exec("insert into jxc_ghstype (gt_sn, gt_name) values ('100004', 'D级')");
    db.exec("insert into jxc_admin (a_sn, a_name, r_sn) values ('100002', '张三', '100001')");
    db.exec("insert into jxc_color (color_sn, color_name) values ('100003', '黑色')");
    db.exec("insert into jxc_jhd (gl_djh) values ('CJ140706010001')");
    db.exec("insert into jxc_jhsp (gl_djh, g_sn) values ('CJ140706010001', '20000001')");
    // One ledger line hangs on a document and the next has no document number; a clearing must
    // remove both.
    db.exec("insert into jxc_goodslist (gl_djh, g_sn, gl_flag) values ('CJ140706010001', '20000001', 'cj')");
    db.exec("insert into jxc_goodslist (g_sn, gl_flag) values ('20000001', 'qc')");
    db.exec("insert into jxc_ysyfk (gl_djh, k_ghskh, k_type) values ('CJ140706010001', '100002', 'ghs')");
    db.exec("insert into jxc_log (a_name, log_note) values ('admin', '登录系统')");
    // A new set has four departments, so this is the fifth, and a clearing must take it away while
    // the four come back.
    db.exec("insert into jxc_dept (de_sn, de_name) values ('100005', '销售部')");
    db.exec("insert into jxc_hjxx (hj_sn, hj_name) values ('100002', '二号货架')");
    db.exec("insert into jxc_khbj (g_sn, kh_sn, kb_dj) values ('20000001', '100002', 4)");
    db.exec("insert into jxc_plxx (g_sn, pl_gsn, pl_sl) values ('20000001', '20000002', 1)");
}

} // namespace

// Tests of upgradeDatabase and of the two clearing routines. Every test works on an AccountSet of
// its own, so no test relies on rows or layout left by another. Old files are imitated by cutting
// a fresh set back with makeOldLayout, and the clearings start from the rows of populate. The
// slots ending in _data only supply the rows for the test of the same name.
class TstCommUpgrade : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The lookups that run per goods or per document search an index, on new
    // account sets and on older ones once upgraded.
    void lookupsSearchAnIndex_data()
    {
        // Table and column together form the index name, so the column entry lists all columns of
        // the index joined by underscores.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("statement");
        QTest::newRow("new goods number") << "jxc_goods" << "gc_cid"
                                          << "select g_sn from jxc_goods where gc_cid = ? order by id desc limit 1";
        // The statement has no date condition; the index helps through its leading column,
        // gl_flag.
        QTest::newRow("un-approval guard") << "jxc_goodslist" << "gl_flag_gl_kdrq"
                                           << "select 1 from jxc_goodslist where gl_flag = 'pd' and id > ?";
        QTest::newRow("party rename") << "jxc_goodslist" << "ghs_name"
                                      << "update jxc_goodslist set ghs_name = ? where ghs_name = ?";
        // The movement summary and the detail's footer read a goods' rows of a period, and each
        // row's goods and category, from the indexes alone.
        QTest::newRow("summary movements")
            << "jxc_goodslist" << "g_sn_gl_kdrq_id_gl_flag_gl_sl_gl_sqje_gl_kczje_gl_zje"
            << "select sum(gl_sl), sum(gl_zje), sum(gl_kczje - gl_sqje) from jxc_goodslist where g_sn = ?"
               " and gl_kdrq >= ? and gl_kdrq <= ? and gl_flag in ('cj', 'xs')";
        QTest::newRow("summary goods") << "jxc_goods" << "g_sn_gc_sn_g_name_dw_name_gg_name_color_name"
                                       << "select g_name, dw_name, gg_name, color_name, gc_sn from jxc_goods"
                                          " where g_sn = ?";
        QTest::newRow("summary category") << "jxc_goodsclass" << "gc_sn_gc_name"
                                          << "select gc_name from jxc_goodsclass where gc_sn = ?";
    }
    void lookupsSearchAnIndex()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, statement);
        AccountSet set;
        Database &db = set.db();
        // Asks SQLite for its plan without running the statement. Each question mark is bound to a
        // null, since only the choice of index matters, and the last column of a plan row holds
        // the readable detail.
        auto plan = [&] {
            QStringList details;
            for (const auto &row : db.query("explain query plan " + statement, QVariantList(statement.count(QLatin1Char('?')), QVariant())).rows)
                details << row.last().toString();
            return details.join(QLatin1Char(';'));
        };
        // For the first row this gives ix_jxc_goods_gc_cid.
        const QString index = QStringLiteral("ix_%1_%2").arg(table, column);
        QVERIFY2(plan().contains(index), qPrintable(plan()));
        // Dropping the index first proves that the plan depended on it, and then that the upgrade
        // creates it again on a set that lacks it.
        db.exec("drop index " + index);
        QVERIFY(!plan().contains(index));
        upgradeDatabase(db);
        QVERIFY2(plan().contains(index), qPrintable(plan()));
    }

    // A set made with the narrower ledger indexes gets the wide one, and the older ones go.
    void olderLedgerIndexesAreReplaced()
    {
        AccountSet set;
        Database &db = set.db();
        // The wide index differs from the second older one by its trailing gl_zje, which the
        // movement summary adds up. Without it SQLite would have to fetch every table row for that
        // one value.
        const QString wide = QStringLiteral("ix_jxc_goodslist_g_sn_gl_kdrq_id_gl_flag_gl_sl_gl_sqje_gl_kczje_gl_zje");
        const QStringList older{QStringLiteral("ix_jxc_goodslist_g_sn_gl_kdrq"),
                                QStringLiteral("ix_jxc_goodslist_g_sn_gl_kdrq_id_gl_flag_gl_sl_gl_sqje_gl_kczje")};
        // Dropped so that the upgrade has to build it, with both narrower ones present at the same
        // time.
        db.exec("drop index " + wide);
        db.exec("create index " + older.at(0) + " on jxc_goodslist (g_sn, gl_kdrq)");
        db.exec("create index " + older.at(1) + " on jxc_goodslist (g_sn, gl_kdrq, id, gl_flag, gl_sl, gl_sqje, gl_kczje)");
        upgradeDatabase(db);
        // Compares whole names, because each older name is also the beginning of the wide one.
        const auto exists = [&](const QString &name) {
            return db.scalar("select count(*) from sqlite_master where type = 'index' and name = ?", {name}).toInt() == 1;
        };
        QVERIFY(exists(wide));
        for (const QString &name : older)
            QVERIFY2(!exists(name), qPrintable(name));
    }

    void oldLayoutRunsEveryStep()
    {
        AccountSet a;
        makeOldLayout(a.db());
        upgradeDatabase(a.db());

        QCOMPARE(a.value("select cs_employdate from jxc_xtcs"), QStringLiteral("2013-12-15"));
        QCOMPARE(a.value("select count(*) from jxc_nj"), QStringLiteral("0"));
        // 2013-10-30: gift marks.
        for (const char *table : {"jxc_lsxssp", "jxc_goodslist", "jxc_tempspxf"})
            QVERIFY2(a.has(table, "t_zp"), table);
        QCOMPARE(a.value("select t_zp from jxc_lsxssp"), QString());
        // A null QString equals an empty one, so the line above can't tell null from an empty
        // mark; this one asks SQLite itself.
        QCOMPARE(a.value("select t_zp is null from jxc_lsxssp"), QStringLiteral("0"));
        QCOMPARE(a.value("select count(*) from jxc_goods where g_iszp <> 0"), QStringLiteral("0"));
        // 2013-12-08: skins per operator, parameters, class numbers.
        QCOMPARE(a.value("select group_concat(a_name) from jxc_skin"), QStringLiteral("admin"));
        // The old layout held 0 and 1; joined as text, the upgraded values read "10".
        QCOMPARE(a.value("select cs_xsjgts || cs_activatets from jxc_xtcs"), QStringLiteral("10"));
        // Joining with null gives null in SQL, so a plain "/" proves that both fields are empty
        // strings.
        QCOMPARE(a.value("select gc_sn || '/' || gc_jm from jxc_goodsclass where gc_cid = 3"), QStringLiteral("/"));
        // 2013-12-15: price levels.
        QCOMPARE(a.value("select count(*) from jxc_import"), QStringLiteral("27"));
        QCOMPARE(a.value("select count(*) from jxc_khtype"), QStringLiteral("6"));
        // The customer's former level name is replaced along with the new number, not kept beside
        // it.
        QCOMPARE(a.value("select group_concat(kt_sn || kt_name) from jxc_khxx where kh_sn = '100002'"),
                 QStringLiteral("1000零级(零售客户)"));
        // 9.5 comes from g_sj; the first and last of the five new columns stand for the rest.
        QCOMPARE(a.value("select g_sj1 || '/' || g_sj5 from jxc_goods where g_sn = '20000001'"),
                 QStringLiteral("9.5/9.5"));
        // The upgraded file writes a width check on the new columns like a new file.
        QVERIFY_THROWS_EXCEPTION(DbError, a.db().exec("update jxc_lsxssp set t_zp = '123456789'"));

        // A second run finds nothing to do.
        a.db().exec("insert into jxc_nj (nj_year) values ('2013')");
        upgradeDatabase(a.db());
        QCOMPARE(a.value("select count(*) from jxc_nj"), QStringLiteral("1"));
    }

    void stampSelectsTheSteps_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<bool>("njCleared");     // step 1 ran
        QTest::addColumn<bool>("skinUpgraded");  // step 2 ran
        QTest::addColumn<bool>("pricesAdded");   // step 3 ran
        QTest::newRow("empty") << "" << true << true << true;
        QTest::newRow("after step 1") << "2013-10-30" << false << true << true;
        QTest::newRow("after step 2 runs only step 3") << "2013-12-08" << false << false << true;
        QTest::newRow("current") << "2013-12-15" << false << false << false;
    }
    void stampSelectsTheSteps()
    {
        QFETCH(QString, stamp);
        QFETCH(bool, njCleared);
        QFETCH(bool, skinUpgraded);
        QFETCH(bool, pricesAdded);
        AccountSet a;
        // Every stamp meets the same old layout, so a column still missing afterwards means its
        // step was skipped. This pins down that the stamp decides which steps run, even where the
        // layout disagrees, as in the "current" row.
        makeOldLayout(a.db());
        // Replaces the empty stamp that makeOldLayout has just written.
        a.db().exec("update jxc_xtcs set cs_employdate = ?", {stamp});
        upgradeDatabase(a.db());
        QCOMPARE(a.value("select count(*) from jxc_nj") == "0", njCleared);
        QCOMPARE(a.has("jxc_skin", "a_name"), skinUpgraded);
        QCOMPARE(a.has("jxc_goods", "g_sj1"), pricesAdded);
        // The stamp moves to the last step's date whenever that step ran; otherwise it stays as it
        // was.
        QCOMPARE(a.value("select cs_employdate from jxc_xtcs"), pricesAdded ? QStringLiteral("2013-12-15") : stamp);
    }

    void currentLayoutWithEmptyStampOnlyStamps()
    {
        // No stamp is set here: a fresh set has all the columns but an empty stamp, so every step
        // is due and finds its columns in place.
        AccountSet a;
        a.db().exec("update jxc_xtcs set cs_xsjgts = 0, cs_activatets = 1");
        a.db().exec("insert into jxc_nj (nj_year) values ('2012')");
        // The first level 7 differs from the price 9, so a renewed copy of g_sj would show as 9.
        a.db().exec("insert into jxc_goods (g_sn, g_name, gc_cid, g_sj, g_sj1, g_iszp) values ('20000001', '笔', 2, 9, 7, 1)");
        upgradeDatabase(a.db());
        QCOMPARE(a.value("select cs_employdate from jxc_xtcs"), QStringLiteral("2013-12-15"));
        // The clearing of this table doesn't depend on missing columns, unlike the changes checked
        // below, which must leave the values alone.
        QCOMPARE(a.value("select count(*) from jxc_nj"), QStringLiteral("0"));
        QCOMPARE(a.value("select cs_xsjgts || cs_activatets from jxc_xtcs"), QStringLiteral("01"));
        QCOMPARE(a.value("select g_sj1 || '/' || g_iszp from jxc_goods where g_sn = '20000001'"), QStringLiteral("7/1"));
    }

    // Sales lines stored without a rate or gift mark (barcode lines of an
    // earlier version) get rate 1 and an empty mark at the next login; every
    // other line keeps what it has.
    void saleLinesWithoutRateAreRepaired()
    {
        AccountSet a;
        // Brings the set to the current stamp first, so the repair in the second call is shown to
        // happen outside the dated steps.
        upgradeDatabase(a.db());
        // G1 lacks both values. G2 has a discount, G3 a gift mark, and G4 a rate of 0, which must
        // not be taken for a missing one.
        a.db().exec("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, t_zp) values"
                    " ('XS1', 'G1', 5, 1, 5, null, null), ('XS1', 'G2', 10, 1, 9, 0.9, ''),"
                    " ('XS1', 'G3', 0, 1, 0, 1, '(赠品)'), ('XS1', 'G4', 8, 1, 0, 0, '')");
        upgradeDatabase(a.db());
        // A null in any part would make the whole entry null, and group_concat leaves nulls out,
        // so an unrepaired line would be absent from the result.
        QCOMPARE(a.value("select group_concat(g_sn || ':' || ls_dzl || ':' || t_zp, ' ') from jxc_lsxssp"),
                 QStringLiteral("G1:1: G2:0.9: G3:1:(赠品) G4:0:"));
        QCOMPARE(a.value("select cs_employdate from jxc_xtcs"), QStringLiteral("2013-12-15"));
    }

    void failedStepLeavesNoStampAndRunsAgain()
    {
        AccountSet a;
        makeOldLayout(a.db());
        // With this stamp only the third step is due.
        a.db().exec("update jxc_xtcs set cs_employdate = '2013-12-08'");
        // Step 3 cannot add the price level to a customers table that is not there.
        a.db().exec("alter table jxc_khxx rename to jxc_khxx_away");
        QVERIFY_THROWS_EXCEPTION(DbError, upgradeDatabase(a.db()));
        // The failed step must not leave its transaction open, or later statements on this
        // connection would still be part of it.
        QCOMPARE(a.db().transactionDepth(), 0);
        QCOMPARE(a.value("select cs_employdate from jxc_xtcs"), QStringLiteral("2013-12-08"));
        // The row counts and the missing column show that data and table changes alike are rolled
        // back. SQLite undoes alter table together with the rest of a transaction.
        QCOMPARE(a.value("select count(*) from jxc_import"), QStringLiteral("13"));
        QCOMPARE(a.value("select count(*) from jxc_khtype"), QStringLiteral("0"));
        QVERIFY(!a.has("jxc_goods", "g_sj1"));

        // Once the cause is gone, the same set completes the step. The 27 rows below also show
        // that nothing was added twice.
        a.db().exec("alter table jxc_khxx_away rename to jxc_khxx");
        upgradeDatabase(a.db());
        QCOMPARE(a.value("select cs_employdate from jxc_xtcs"), QStringLiteral("2013-12-15"));
        QCOMPARE(a.value("select count(*) from jxc_import"), QStringLiteral("27"));
        QVERIFY(a.has("jxc_goods", "g_sj1"));
        QVERIFY(a.has("jxc_khxx", "kt_sn"));
    }

    // ---- clearings --------------------------------------------------------

    void keepBasic()
    {
        AccountSet a;
        populate(a.db());
        initDatabaseKeepBasic(a.db());

        // Stock and its value go with the emptied ledger; the average cost stays.
        QCOMPARE(a.value("select g_kc || '/' || g_pjjj || '/' || g_hyj from jxc_goods where g_sn = '20000001'"),
                 QStringLiteral("0/3/0"));
        // Includes the ledger line without a document number, so the whole table is emptied and
        // not just the lines of documents.
        for (const char *table : {"jxc_jhd", "jxc_jhsp", "jxc_goodslist", "jxc_ysyfk", "jxc_log", "jxc_khbj", "jxc_plxx"})
            QVERIFY2(a.value(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))) == "0", table);
        // The added department is gone and the four starting ones are back, so these tables are
        // refilled, not just emptied.
        QCOMPARE(a.value("select group_concat(de_name) from jxc_dept"), QStringLiteral("生产部,设备部,工程部,其他部门"));
        QCOMPARE(a.value("select group_concat(hj_name) from jxc_hjxx"), QStringLiteral("默认货架"));
        // Master data stays.
        QCOMPARE(a.value("select count(*) from jxc_goods"), QStringLiteral("2"));
        // populate added one row to each table counted here, so every figure is one above that of
        // a new set.
        QCOMPARE(a.value("select count(*) from jxc_goodsclass"), QStringLiteral("3"));
        QCOMPARE(a.value("select count(*) from jxc_khxx"), QStringLiteral("2"));
        QCOMPARE(a.value("select count(*) from jxc_ghsxx"), QStringLiteral("2"));
        QCOMPARE(a.value("select count(*) from jxc_ghstype"), QStringLiteral("4"));
        QCOMPARE(a.value("select count(*) from jxc_admin"), QStringLiteral("2"));
        QCOMPARE(a.value("select count(*) from jxc_color"), QStringLiteral("3"));
    }

    void keepGoods()
    {
        AccountSet a;
        populate(a.db());
        initDatabaseKeepGoods(a.db());

        // Only the starting customer is left; 100002 from populate is gone, and the same holds for
        // the suppliers below.
        QCOMPARE(a.value("select group_concat(kh_sn) from jxc_khxx"), QStringLiteral("100001"));
        QCOMPARE(a.value("select group_concat(ghs_sn) from jxc_ghsxx"), QStringLiteral("100001"));
        QCOMPARE(a.value("select count(*) from jxc_ghstype"), QStringLiteral("3"));
        // populate adds nothing to zones and customer types, so this checks that the clearing
        // leaves them with their starting rows.
        QCOMPARE(a.value("select count(*) from jxc_zone"), QStringLiteral("3"));
        QCOMPARE(a.value("select count(*) from jxc_khtype"), QStringLiteral("6"));
        // This clearing empties the business tables too, not only those of customers and
        // suppliers.
        QCOMPARE(a.value("select count(*) from jxc_jhd"), QStringLiteral("0"));
        QCOMPARE(a.value("select count(*) from jxc_log"), QStringLiteral("0"));
        // Goods, categories, code tables and operators stay.
        QCOMPARE(a.value("select g_kc || '/' || g_pjjj from jxc_goods where g_sn = '20000001'"), QStringLiteral("0/3"));
        QCOMPARE(a.value("select count(*) from jxc_goodsclass"), QStringLiteral("3"));
        QCOMPARE(a.value("select count(*) from jxc_color"), QStringLiteral("3"));
        QCOMPARE(a.value("select count(*) from jxc_admin"), QStringLiteral("2"));
    }

    void clearingFailureChangesNothing_data()
    {
        QTest::addColumn<bool>("keepGoods");
        // The flag picks both the routine to run and the list whose last table is replaced.
        QTest::newRow("keep basic") << false;
        QTest::newRow("keep goods") << true;
    }
    void clearingFailureChangesNothing()
    {
        QFETCH(bool, keepGoods);
        AccountSet a;
        populate(a.db());
        // The last table the clearing recreates is a view here, which a table
        // drop refuses: the clearing fails at its very end.
        const QString last = keepGoods ? partnerTables().last() : businessTables().last();
        a.db().exec(QStringLiteral("drop table %1").arg(last));
        a.db().exec(QStringLiteral("create view %1 as select 1 as x").arg(last));
        QVERIFY_THROWS_EXCEPTION(DbError, keepGoods ? initDatabaseKeepGoods(a.db()) : initDatabaseKeepBasic(a.db()));
        QCOMPARE(a.db().transactionDepth(), 0);
        // These are the figures populate left behind: stock 5, one document, two ledger lines, and
        // five departments, of which one was added.
        QCOMPARE(a.value("select g_kc from jxc_goods where g_sn = '20000001'"), QStringLiteral("5"));
        QCOMPARE(a.value("select count(*) from jxc_jhd"), QStringLiteral("1"));
        QCOMPARE(a.value("select count(*) from jxc_goodslist"), QStringLiteral("2"));
        QCOMPARE(a.value("select count(*) from jxc_dept"), QStringLiteral("5"));
        QCOMPARE(a.value("select count(*) from jxc_plxx"), QStringLiteral("1"));
        // Matters for the "keep goods" row, since the other clearing keeps customers even when it
        // succeeds.
        QCOMPARE(a.value("select count(*) from jxc_khxx"), QStringLiteral("2"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstCommUpgrade)
#include "tst_comm_upgrade.moc"
