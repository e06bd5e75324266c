// Kits: adding components with their refusals (the kit itself, a component it
// has, a component that contains the kit at any depth, quantities not above 0),
// fractional quantities kept exactly, copying another kit's components, and the
// rows of a new goods kept under the entry key of its dialog.
#include "core/Comm.h"
#include "core/entryKeys.h"
#include "masterdata/kitLogic.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

namespace {

// Goods A to F, and the kits: K1 = {A, B}, K2 = {K1, C}, K3 = {K2}.
struct Kits {
    test::AccountSet set;
    Kits()
    {
        for (const char *sn : {"A", "B", "C", "D", "E", "F", "K1", "K2", "K3"}) {
            GoodsEntry e;
            e.gcCid = QStringLiteral("2");
            e.gcSn = QStringLiteral("1000");
            e.gcName = QStringLiteral("默认类别");
            e.gSn = QString::fromLatin1(sn);
            e.gName = QStringLiteral("商品") + e.gSn;
            e.tssp = e.gSn.startsWith('K');
            addGoods(set.db(), e, {}, QStringLiteral("admin"), 2);
        }
        add("K1", "A", "2");
        add("K1", "B", "1");
        add("K2", "K1", "1");
        add("K2", "C", "3");
        add("K3", "K2", "1");
    }
    void add(const char *kit, const char *component, const char *qty, const char *who = "admin")
    {
        set.db().exec("insert into jxc_plxx (g_sn, pl_gsn, pl_sl, pl_note, a_name) values (?, ?, ?, ?, ?)",
                      {kit, component, Decimal::fromString(qty).toVariant(), QStringLiteral("注") + component, who});
    }
    QString components(const QString &kit)
    {
        const BoundSql q = kitListQuery(kit);
        const ResultSet rs = set.db().query(q.sql, q.params);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, "pl_gsn") + ":" + rs.text(r, "pl_sl");
        return out.join(',');
    }
};

} // namespace

class TstKitLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addComponent_data()
    {
        QTest::addColumn<QString>("kit");
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("fractional quantity") << "K1" << "D" << "1.5" << "";
        QTest::newRow("zero") << "K1" << "D" << "0" << "配料数量必须大于0，重新输入！";
        QTest::newRow("negative") << "K1" << "D" << "-2" << "配料数量必须大于0，重新输入！";
        QTest::newRow("the kit itself") << "K1" << "K1" << "1" << "该配料信息不能加入！";
        QTest::newRow("a component it has") << "K1" << "A" << "1" << "配料信息已存在，不能加入！";
        QTest::newRow("contains the kit") << "K1" << "K2" << "1" << "该配料中包含当前商品，不能加入！";
        QTest::newRow("contains it two levels down") << "K1" << "K3" << "1" << "该配料中包含当前商品，不能加入！";
        QTest::newRow("a kit that does not contain it") << "K3" << "K1" << "1" << "";
        QTest::newRow("no such goods") << "K1" << "ZZ" << "1" << "商品不存在：ZZ";
    }
    void addComponent()
    {
        QFETCH(QString, kit);
        QFETCH(QString, component);
        QFETCH(QString, qty);
        QFETCH(QString, refusal);
        Kits k;
        const QString before = k.components(kit);
        QCOMPARE(kitComponentRefusal(k.set.db(), kit, component, Decimal::fromString(qty)), refusal);
        if (!refusal.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(DbError, addKitComponent(k.set.db(), kit, component, Decimal::fromString(qty), "admin"));
            QCOMPARE(k.components(kit), before);
            return;
        }
        const qint64 id = addKitComponent(k.set.db(), kit, component, Decimal::fromString(qty), "admin");
        QCOMPARE(k.components(kit), before + "," + component + ":" + qty);
        // The stored quantity comes back exactly, fraction included.
        QCOMPARE(kitLineQuantity(k.set.db(), id), Decimal::fromString(qty));
    }

    void changeAndDeleteLines()
    {
        Kits k;
        const qint64 id = k.set.value("select id from jxc_plxx where g_sn='K1' and pl_gsn='A'").toLongLong();
        setKitLineQuantity(k.set.db(), id, Decimal::fromString("1.5"));
        QCOMPARE(kitLineQuantity(k.set.db(), id).toString(), QStringLiteral("1.5"));
        QVERIFY_THROWS_EXCEPTION(DbError, setKitLineQuantity(k.set.db(), id, Decimal()));
        QCOMPARE(k.components("K1"), QStringLiteral("A:1.5,B:1"));
        deleteKitLine(k.set.db(), id);
        QCOMPARE(k.components("K1"), QStringLiteral("B:1"));
    }

    // A cycle already stored (by an older version) does not make the check run for ever.
    void storedCycleEnds()
    {
        Kits k;
        k.add("A", "K3", "1");
        QVERIFY(kitWouldCycle(k.set.db(), "K1", "K3"));
        QVERIFY(!kitWouldCycle(k.set.db(), "K1", "D"));
    }

    void copyFromAnotherKit()
    {
        Kits k;
        // D already has A; copying K1 (A, B) adds only B with its quantity and note.
        k.add("D", "A", "5");
        KitCopyResult r = copyKit(k.set.db(), "K1", "D", "clerk");
        QCOMPARE(r.added, 1);
        QVERIFY(r.refused.isEmpty());
        QCOMPARE(k.components("D"), QStringLiteral("A:5,B:1"));
        QCOMPARE(k.set.value("select pl_note||'|'||a_name from jxc_plxx where g_sn='D' and pl_gsn='B'"),
                 QStringLiteral("注B|clerk"));

        // Copying K2 (K1, C) into K1 would put K1 into itself: that component is left out.
        r = copyKit(k.set.db(), "K2", "K1", "admin");
        QCOMPARE(r.added, 1);
        QCOMPARE(r.refused, QStringList{"K1"});
        QCOMPARE(k.components("K1"), QStringLiteral("A:2,B:1,C:3"));
        // K3 holds only K2, which contains K1: nothing to copy.
        r = copyKit(k.set.db(), "K3", "K1", "admin");
        QCOMPARE(r.added, 0);
        QCOMPARE(r.refused, QStringList{"K2"});
    }

    // The rows of a goods being entered belong to its dialog's entry key until it is saved:
    // two dialogs under one operator's name neither see nor refuse each other's rows.
    void newGoodsRowsPerEntry()
    {
        Kits k;
        const QString one = newEntryKey(k.set.db());
        const QString two = newEntryKey(k.set.db());
        addKitComponent(k.set.db(), one, "A", Decimal(1), "admin");
        QCOMPARE(kitComponentRefusal(k.set.db(), two, "A", Decimal(1)), QString());
        addKitComponent(k.set.db(), two, "A", Decimal(2), "admin");
        QCOMPARE(k.components(one), QStringLiteral("A:1"));
        QCOMPARE(k.components(two), QStringLiteral("A:2"));
        QCOMPARE(kitComponentRefusal(k.set.db(), one, "A", Decimal(1)), QStringLiteral("配料信息已存在，不能加入！"));
        const KitCopyResult r = copyKit(k.set.db(), "K2", one, "admin");
        QCOMPARE(r.added, 2);
        QCOMPARE(k.components(one), QStringLiteral("A:1,K1:1,C:3"));
        QCOMPARE(k.components(two), QStringLiteral("A:2"));
        // A saved kit shows the rows of every operator.
        k.add("K1", "D", "1", "clerk");
        QCOMPARE(k.components("K1"), QStringLiteral("A:2,B:1,D:1"));
    }

    void panelOffersGoodsOrKits()
    {
        Kits k;
        k.set.db().exec("update jxc_goods set g_jy=1 where g_sn in ('F', 'K3')");
        const auto codes = [&](KitPanelMode mode) {
            const ResultSet rs = k.set.db().query(kitPanelSql(mode));
            QStringList out;
            for (int r = 0; r < rs.rowCount(); ++r)
                out << rs.text(r, "g_sn");
            return out.join(',');
        };
        QCOMPARE(codes(KitPanelMode::Pick), QStringLiteral("A,B,C,D,E,K1,K2"));
        QCOMPARE(codes(KitPanelMode::Copy), QStringLiteral("K1,K2"));
    }
};

QTEST_GUILESS_MAIN(TstKitLogic)
#include "tst_kitlogic.moc"
