// Changing a stored goods: the opening stock editable until the first approval
// and never written back once locked, the opening stock row rewritten or
// written, a code change carried into every table holding goods codes (kits as
// kit and as component, customer prices, documents, scratch lists, the picture)
// together with the opening stock, a refused code, and a code change that fails
// half-way leaving every table and the picture as they were.
#include "core/Comm.h"
#include "core/appPaths.h"
#include "masterdata/goodsModiLogic.h"
#include "masterdata/goodsPictureLogic.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace jxc;

namespace {

struct Goods {
    test::AccountSet set;
    Database &db() { return set.db(); }
    QString value(const QString &sql, const Params &p = {}) { return set.value(sql, p); }

    // A goods of the default category with an opening stock of `kc` at price `jj`.
    qint64 add(const QString &sn, const QString &kc = QStringLiteral("10"), const QString &jj = QStringLiteral("4"))
    {
        GoodsEntry e = entry(sn);
        e.kc = Decimal::fromString(kc);
        e.jj = Decimal::fromString(jj);
        addGoods(db(), e, {}, QStringLiteral("admin"), 2);
        return value("select id from jxc_goods where g_sn=?", {sn}).toLongLong();
    }
    static GoodsEntry entry(const QString &sn)
    {
        GoodsEntry e;
        e.gcCid = QStringLiteral("2");
        e.gcSn = QStringLiteral("1000");
        e.gcName = QStringLiteral("默认类别");
        e.gSn = sn;
        e.gName = QStringLiteral("商品") + sn;
        return e;
    }
    // The goods as stored, ready to be changed.
    GoodsEntry stored(qint64 id)
    {
        GoodsRecord r;
        if (!readGoods(db(), id, &r))
            qFatal("no goods %lld", id);
        return r.entry;
    }
    // A pending document line and an approved movement row of the goods.
    void pendingLine(const QString &table, const QString &sn) { db().exec(QStringLiteral("insert into %1 (gl_djh, g_sn) values ('D1', ?)").arg(table), {sn}); }
    void approvedRow(const QString &sn)
    {
        db().exec("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl) values ('cj','CJ261217010001','2026-12-17',?,5)",
                  {sn});
    }
    QString openingRow(const QString &sn)
    {
        return value("select gl_sl||'|'||gl_sysl||'|'||gl_kc||'|'||gl_dj||'|'||gl_zje||'|'||gl_pjjj||'|'||gl_kczje"
                     " from jxc_goodslist where gl_flag='qc' and g_sn=?",
                     {sn});
    }
    // Every row of every table, as text, to compare before and after.
    QString everything()
    {
        QStringList out;
        const ResultSet tables = db().query("select name from sqlite_master where type='table' order by name");
        for (int t = 0; t < tables.rowCount(); ++t) {
            const QString table = tables.text(t, "name");
            const ResultSet rs = db().query(QStringLiteral("select * from %1 order by 1").arg(table));
            for (int r = 0; r < rs.rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < rs.columnCount(); ++c)
                    cells << rs.value(r, c).toString();
                out << table + ":" + cells.join('|');
            }
        }
        return out.join('\n');
    }
};

void writePicture(const QString &sn, const QByteArray &bytes)
{
    QDir().mkpath(goodsPictureDir());
    QFile f(goodsPicturePath(sn));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstGoodsModiLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pending documents leave the opening stock editable; the first approval locks it.
    void openingStockLock()
    {
        Goods g;
        const qint64 id = g.add("G1");
        GoodsRecord r;
        QVERIFY(readGoods(g.db(), id, &r));
        QVERIFY(!r.stockLocked);
        for (const QString &table : goodsLineTables())
            g.pendingLine(table, "G1");
        QVERIFY(readGoods(g.db(), id, &r));
        QVERIFY(!r.stockLocked);
        g.approvedRow("G1");
        QVERIFY(readGoods(g.db(), id, &r));
        QVERIFY(r.stockLocked);
    }

    void openingStockRow_data()
    {
        QTest::addColumn<QString>("kc");
        QTest::addColumn<QString>("jj");
        QTest::addColumn<QString>("pjjj");
        QTest::addColumn<bool>("rowMissing");
        QTest::addColumn<QString>("row");   // gl_sl gl_sysl gl_kc gl_dj gl_zje gl_pjjj gl_kczje
        QTest::addColumn<QString>("goods"); // g_kc g_jj g_pjjj g_hyj: the opening row's
        QTest::newRow("10 to 12 at an average") << "12" << "4" << "5" << false << "12|12|12|4|48|5|60" << "12|4|5|60";
        QTest::newRow("no average: the price") << "12" << "4" << "0" << false << "12|12|12|4|48|4|48" << "12|4|4|48";
        // The average is stored at the amount decimals; row and goods hold the same.
        QTest::newRow("average rounded in row and goods")
            << "3" << "3" << (Decimal(10) / Decimal(3)).toString() << false << "3|3|3|3|9|3.33|9.99" << "3|3|3.33|9.99";
        QTest::newRow("a missing row is written") << "12" << "4" << "5" << true << "12|12|12|4|48|5|60" << "12|4|5|60";
    }
    void openingStockRow()
    {
        QFETCH(QString, kc);
        QFETCH(QString, jj);
        QFETCH(QString, pjjj);
        QFETCH(bool, rowMissing);
        QFETCH(QString, row);
        QFETCH(QString, goods);
        Goods g;
        const qint64 id = g.add("G1", "10", "4");
        g.pendingLine("jxc_jhsp", "G1"); // pending business does not lock
        if (rowMissing)
            g.db().exec("delete from jxc_goodslist");
        GoodsEntry e = g.stored(id);
        e.kc = Decimal::fromString(kc);
        e.jj = Decimal::fromString(jj);
        e.pjjj = Decimal::fromString(pjjj);
        modifyGoods(g.db(), id, e, "admin", 2);
        QCOMPARE(g.value("select count(*) from jxc_goodslist where g_sn='G1'"), QStringLiteral("1"));
        QCOMPARE(g.openingRow("G1"), row);
        QCOMPARE(g.value("select g_kc||'|'||g_jj||'|'||g_pjjj||'|'||g_hyj from jxc_goods where id=?", {id}), goods);
    }

    // Once an approved document has moved the goods, its stock, average cost and
    // stock value are the ledger's: never written back from the fields (which
    // show them rounded, or as typed over them).
    void lockedStockIsNotWrittenBack()
    {
        Goods g;
        const qint64 id = g.add("G1", "10", "4");
        g.approvedRow("G1");
        g.db().exec("update jxc_goods set g_kc=3.456, g_pjjj=5.123456, g_hyj=17.705 where id=?", {id});
        const QString row = g.openingRow("G1");
        GoodsEntry e = g.stored(id);
        e.kc = Decimal::fromString("3.46"); // as a two-decimal field shows it
        e.pjjj = Decimal::fromString("7");
        e.hyj = Decimal::fromString("77");
        e.gName = QStringLiteral("改名");
        modifyGoods(g.db(), id, e, "admin", 2);
        QCOMPARE(g.value("select g_kc||'|'||g_pjjj||'|'||g_hyj||'|'||g_name from jxc_goods where id=?", {id}),
                 QStringLiteral("3.456|5.123456|17.705|改名"));
        QCOMPARE(g.openingRow("G1"), row);
    }

    void codeAndOpeningStockInOneSave()
    {
        Goods g;
        const qint64 id = g.add("OLD", "10", "4");
        GoodsEntry e = g.stored(id);
        e.gSn = QStringLiteral(" NEW ");
        e.kc = Decimal(12);
        modifyGoods(g.db(), id, e, "admin", 2);
        QCOMPARE(g.value("select group_concat(g_sn||':'||gl_sl) from jxc_goodslist"), QStringLiteral("NEW:12"));
        QCOMPARE(g.value("select g_sn from jxc_goods where id=?", {id}), QStringLiteral("NEW"));
    }

    // Every table that holds goods codes follows a code change; other goods stay.
    void codeChangeMovesEveryRow()
    {
        Goods g;
        const qint64 id = g.add("G1");
        g.add("OTHER");
        g.add("KIT");
        g.approvedRow("G1");
        for (const GoodsCodeColumn &c : goodsCodeColumns())
            if (c.table != QLatin1String("jxc_goodslist") && c.table != QLatin1String("jxc_plxx"))
                for (const char *sn : {"G1", "OTHER"})
                    g.db().exec(QStringLiteral("insert into %1 (%2) values (?)").arg(c.table, c.column), {sn});
        g.db().execScript("insert into jxc_plxx (g_sn, pl_gsn, pl_sl) values ('G1', 'OTHER', 1);"   // as a kit
                          "insert into jxc_plxx (g_sn, pl_gsn, pl_sl) values ('KIT', 'G1', 2);"     // as a component
                          "insert into jxc_plxx (g_sn, pl_gsn, pl_sl) values ('KIT', 'OTHER', 1);");
        writePicture("G1", "jpeg bytes");
        GoodsEntry e = g.stored(id);
        e.gSn = QStringLiteral("G2");
        e.tssp = true;
        modifyGoods(g.db(), id, e, "admin", 2);

        for (const GoodsCodeColumn &c : goodsCodeColumns()) {
            const QString count = QStringLiteral("select count(*) from %1 where %2 = ?").arg(c.table, c.column);
            QVERIFY2(g.value(count, {"G1"}) == "0", qPrintable(c.table + "." + c.column));
            QVERIFY2(g.value(count, {"G2"}) != "0", qPrintable(c.table + "." + c.column));
        }
        QCOMPARE(g.value("select group_concat(g_sn||'>'||pl_gsn, ',') from (select * from jxc_plxx order by id)"),
                 QStringLiteral("G2>OTHER,KIT>G2,KIT>OTHER"));
        QCOMPARE(g.value("select count(*) from jxc_khbj where g_sn='OTHER'"), QStringLiteral("1"));
        QVERIFY(!QFile::exists(goodsPicturePath("G1")));
        QCOMPARE(readFile(goodsPicturePath("G2")), QByteArray("jpeg bytes"));
    }

    // A table added to the schema with goods codes must be added to the code change.
    void codeColumnsCoverTheSchema()
    {
        Goods g;
        QStringList missing;
        const ResultSet tables = g.db().query("select name from sqlite_master where type='table' order by name");
        for (int t = 0; t < tables.rowCount(); ++t) {
            const QString table = tables.text(t, "name");
            if (table == QLatin1String("jxc_goods"))
                continue;
            for (const QString &column : g.db().columnNames(table)) {
                if (column != QLatin1String("g_sn") && column != QLatin1String("pl_gsn"))
                    continue;
                bool found = false;
                for (const GoodsCodeColumn &c : goodsCodeColumns())
                    found = found || (c.table == table && c.column == column);
                if (!found)
                    missing << table + "." + column;
            }
        }
        QCOMPARE(missing, QStringList());
    }

    // A failure part-way (here the customer prices refuse the change) leaves every
    // table, and the picture, exactly as before.
    void failedCodeChangeChangesNothing()
    {
        Goods g;
        const qint64 id = g.add("G1", "10", "4");
        g.db().exec("insert into jxc_khbj (g_sn, kh_sn, kb_dj) values ('G1', '100001', 9)");
        g.db().exec("insert into jxc_jhsp (gl_djh, g_sn) values ('D1', 'G1')");
        g.db().exec("create trigger refuse before update on jxc_khbj begin select raise(abort, 'refused'); end");
        writePicture("G1", "picture");
        const QString before = g.everything();
        GoodsEntry e = g.stored(id);
        e.gSn = QStringLiteral("G2");
        e.kc = Decimal(20);
        e.gName = QStringLiteral("新名");
        QVERIFY_THROWS_EXCEPTION(DbError, modifyGoods(g.db(), id, e, "admin", 2));
        QCOMPARE(g.everything(), before);
        QCOMPARE(readFile(goodsPicturePath("G1")), QByteArray("picture"));
        QVERIFY(!QFile::exists(goodsPicturePath("G2")));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("no code") << "gSn" << " " << "商品编号必须填写！";
        QTest::newRow("no category") << "gcName" << "" << "类别名称必须填写！";
        QTest::newRow("no name") << "gName" << "  " << "商品名称必须填写！";
        QTest::newRow("another goods' code") << "gSn" << "G2" << "商品编号已存在！";
        QTest::newRow("the same code in other letters") << "gSn" << "g2" << "商品编号已存在！";
        QTest::newRow("its own code") << "gSn" << " G1 " << "";
        QTest::newRow("category deleted meanwhile") << "gcSn" << "1000100" << "所选商品类别已不存在，请重新选择！";
    }
    void refusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, refusal);
        Goods g;
        const qint64 id = g.add("G1");
        g.add("G2");
        GoodsEntry e = g.stored(id);
        (field == "gSn" ? e.gSn : field == "gcName" ? e.gcName : field == "gcSn" ? e.gcSn : e.gName) = value;
        QCOMPARE(goodsModifyRefusal(g.db(), id, e), refusal);
        if (refusal.isEmpty())
            return;
        const QString before = g.everything();
        QVERIFY_THROWS_EXCEPTION(DbError, modifyGoods(g.db(), id, e, "admin", 2));
        QCOMPARE(g.everything(), before);
    }

    // Documents find the discount goods by its code.
    void discountGoodsKeepsItsCode()
    {
        Goods g;
        const qint64 id = g.value("select id from jxc_goods where g_sn='00000000'").toLongLong();
        GoodsEntry e = g.stored(id);
        e.gcSn = QStringLiteral("1000");
        e.gcCid = QStringLiteral("2");
        e.gcName = QStringLiteral("默认类别");
        e.gSn = QStringLiteral("YH");
        QCOMPARE(goodsModifyRefusal(g.db(), id, e), QStringLiteral("优惠商品的编号不能修改！"));
    }

    // Unticking 该商品由其他配料组成 drops the kit's rows, entered by any operator.
    void noLongerAKit()
    {
        Goods g;
        const qint64 id = g.add("KIT");
        g.add("A");
        g.db().execScript("insert into jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) values ('KIT', 'A', 1, 'admin');"
                          "insert into jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) values ('KIT', 'A', 1, 'clerk');"
                          "insert into jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) values ('X', 'KIT', 1, 'clerk');");
        GoodsEntry e = g.stored(id);
        e.tssp = false;
        modifyGoods(g.db(), id, e, "admin", 2);
        QCOMPARE(g.value("select group_concat(g_sn||'>'||pl_gsn) from jxc_plxx"), QStringLiteral("X>KIT"));
    }
};

QTEST_GUILESS_MAIN(TstGoodsModiLogic)
#include "tst_goodsmodilogic.moc"
