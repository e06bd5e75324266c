// Customers and suppliers: adding with the opening ledger row, the save and
// delete refusals, default flags, renaming into the stock movement ledger,
// the search condition and the supplier list's payable copy.
#include "core/Comm.h"
#include "masterdata/partyLogic.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

// QTest::addColumn and QFETCH carry values by their registered meta type, which an enum of our own
// needs declared. The macro has to stand outside any namespace and before the first use of the
// type as a column.
Q_DECLARE_METATYPE(jxc::PartyKind)

namespace {

// A fixed day, because the opening row carries the date in k_rq and inside its document number,
// and both are compared literally.
const QDate kToday(2026, 3, 9);

// Builds the least that can be saved for either kind. A customer is refused without a type number,
// so one is filled in; a supplier may leave its type blank.
PartyFields named(const QString &name, PartyKind kind)
{
    PartyFields f;
    f.name = name;
    if (kind == PartyKind::Customer) {
        f.typeSn = QStringLiteral("1002");
        f.typeName = QStringLiteral("二级");
    }
    return f;
}

// The rows shared by tests that must hold for customers and suppliers alike. The test bodies take
// table and column names from partyTraits, so one body serves both tables.
void addKinds()
{
    QTest::addColumn<PartyKind>("kind");
    QTest::newRow("customer") << PartyKind::Customer;
    QTest::newRow("supplier") << PartyKind::Supplier;
}

} // namespace

// Tests the party logic directly on the database, with no windows. Each test creates its own
// AccountSet, which starts with one customer and one supplier, so the first party added gets
// number 100002 and counts of 1 refer to the party already there. Most checks read the tables with
// plain SQL, so that a mistake in the logic is not hidden by reading back through the same logic.
class TstParties : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addWritesRecordAndOpeningRow_data() { addKinds(); }
    void addWritesRecordAndOpeningRow()
    {
        QFETCH(PartyKind, kind);
        const PartyTraits &t = partyTraits(kind);
        test::AccountSet set;
        // The name has spaces at both ends and an ASCII comma. The ends are trimmed and the comma
        // becomes a full-width one, while the space inside the name stays.
        PartyFields f = named(QStringLiteral("  华联超市, 东店 "), kind);
        f.lxr = QStringLiteral("张三");
        f.tele = QStringLiteral("0571-88886666");
        f.address = QStringLiteral("杭州市");
        f.note = QStringLiteral("老客户");
        f.zoneName = QStringLiteral("省会地区");
        if (kind == PartyKind::Supplier)
            f.typeName = QStringLiteral("B级供货商");
        // The date is passed in here; the other tests leave it out, since they do not look at it.
        const QString sn = addParty(set.db(), kind, f, QStringLiteral("admin"), kToday);
        QCOMPARE(sn, QStringLiteral("100002"));

        PartyRecord r;
        QVERIFY(readParty(set.db(), kind, sn, &r));
        QCOMPARE(r.name, QStringLiteral("华联超市， 东店")); // trimmed and sanitized
        QCOMPARE(r.lxr, QStringLiteral("张三"));
        QCOMPARE(r.zoneName, QStringLiteral("省会地区"));
        QCOMPARE(r.typeName, f.typeName);
        // The type number exists for customers; a supplier has just the type name, and its number
        // reads back empty.
        QCOMPARE(r.typeSn, kind == PartyKind::Customer ? QStringLiteral("1002") : QString());
        QCOMPARE(r.amount, Decimal());
        // field() puts the prefix of the kind before the column name, for example kh_sn for a
        // customer and ghs_sn for a supplier.
        const QString where = QStringLiteral(" FROM %1 WHERE %2=?").arg(t.table, t.field("sn"));
        // The initials of the six characters in 华联超市东店. The comma and the space between them add
        // nothing.
        QCOMPARE(set.value("SELECT " + t.field("jm") + where, {sn}), QStringLiteral("HLCSDD"));
        QCOMPARE(set.value("SELECT " + t.field("pl") + where, {sn}), QStringLiteral("0"));

        // Adding a party must also write exactly one ledger row, the opening row that the delete
        // rules later tell apart from real business.
        const ResultSet rows = set.db().query("SELECT * FROM jxc_ysyfk WHERE k_ghskh=?", {sn});
        QCOMPARE(rows.rowCount(), 1);
        // The prefix of the kind is followed by 260309, which is kToday as year, month and day
        // with two digits each.
        QCOMPARE(rows.text(0, "gl_djh"), t.openingPrefix + QStringLiteral("260309010001"));
        QCOMPARE(rows.text(0, "k_rq"), QStringLiteral("2026-03-09"));
        QCOMPARE(rows.text(0, "k_type"), t.ledgerType);
        QCOMPARE(rows.text(0, "k_djlx"), t.openingPrefix);
        QCOMPARE(rows.text(0, "k_djtxt"), QStringLiteral("期初金额"));
        QCOMPARE(rows.text(0, "k_note"), QStringLiteral("期初应付金额"));
        QCOMPARE(rows.text(0, "a_name"), QStringLiteral("admin"));
        // A new party owes nothing and is owed nothing, so the amounts must be stored as zeros and
        // not left empty.
        for (const char *c : {"k_qcje", "k_ljje", "k_yfje", "k_sfje", "k_yhje"})
            QCOMPARE(rows.text(0, c), QStringLiteral("0"));
        QCOMPARE(rows.text(0, "k_flag"), QStringLiteral("1"));
    }

    void saveRefusals_data()
    {
        QTest::addColumn<PartyKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("adding");
        // When false, the type number is cleared before the check. The refusal column is the exact
        // message expected, and an empty one means the party may be saved.
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("refusal");
        const auto C = PartyKind::Customer, S = PartyKind::Supplier;
        QTest::newRow("blank name") << C << "   " << true << true << "客户名称必须填写！";
        // Runs with adding off, so the rule about blank names is shown to hold when modifying as
        // well as when adding.
        QTest::newRow("blank supplier") << S << "" << false << true << "供货商名称必须填写！";
        QTest::newRow("taken") << C << "普通客户" << true << true << "客户已经存在！";
        // Compares after the same clean-up that saving does: " 甲,乙 " becomes 甲，乙, the name of the
        // customer the test adds first. Comparing the raw text would miss the clash.
        QTest::newRow("taken after sanitizing") << C << " 甲,乙 " << true << true << "客户已经存在！";
        QTest::newRow("taken supplier") << S << "普通供货商" << true << true << "供货商已经存在！";
        // The check is not told which party is being modified, so it cannot tell a party's own
        // name from another's; with adding off, an existing name is let through.
        QTest::newRow("taken is fine in modify") << C << "普通客户" << false << true << "";
        QTest::newRow("new name") << C << "新客户" << true << true << "";
        QTest::newRow("customer without type") << C << "新客户" << false << false << "客户类型必须选择！";
        QTest::newRow("supplier type may be blank") << S << "新供货商" << true << false << "";
    }
    void saveRefusals()
    {
        QFETCH(PartyKind, kind);
        QFETCH(QString, name);
        QFETCH(bool, adding);
        QFETCH(bool, typed);
        QFETCH(QString, refusal);
        test::AccountSet set;
        // Stored with the full-width comma, ready for the row that types an ASCII one.
        addParty(set.db(), PartyKind::Customer, named(QStringLiteral("甲，乙"), PartyKind::Customer), "admin");
        PartyFields f = named(name, kind);
        // Clears the number and leaves the type name in place, so the customer row shows that the
        // number is what the rule looks at.
        if (!typed)
            f.typeSn.clear();
        QCOMPARE(partySaveRefusal(set.db(), kind, f, adding), refusal);
    }

    void defaultFlagIsOnForOneParty()
    {
        test::AccountSet set;
        PartyFields f = named(QStringLiteral("大客户"), PartyKind::Customer);
        f.isDefault = true;
        const QString sn = addParty(set.db(), PartyKind::Customer, f, "admin");
        // The count shows that the flag is on for one party, and the lookup below shows that it is
        // the new one. Neither check alone would show both.
        QCOMPARE(set.value("SELECT count(*) FROM jxc_khxx WHERE kh_default=1"), QStringLiteral("1"));
        QCOMPARE(getDefaultKhSn(set.db()), sn);

        // Checking it on another party in the modify dialog moves it there.
        PartyFields builtin = named(QStringLiteral("普通客户"), PartyKind::Customer);
        builtin.typeSn = QStringLiteral("1000");
        builtin.isDefault = true;
        modifyParty(set.db(), PartyKind::Customer, "100001", builtin);
        // Listing the numbers instead of counting them shows in one check that 100001 gained the
        // flag and the customer added above lost it.
        QCOMPARE(set.value("SELECT group_concat(kh_sn) FROM jxc_khxx WHERE kh_default=1"), QStringLiteral("100001"));

        PartyFields sup = named(QStringLiteral("主供货商"), PartyKind::Supplier);
        sup.isDefault = true;
        const QString gsn = addParty(set.db(), PartyKind::Supplier, sup, "admin");
        // The supplier default has its own table and its own lookup.
        QCOMPARE(getDefaultGhsSn(set.db()), gsn);
        QCOMPARE(set.value("SELECT count(*) FROM jxc_ghsxx WHERE ghs_default=1"), QStringLiteral("1"));
    }

    void modifyRenamesMovementRowsAndKeepsAmounts_data() { addKinds(); }
    void modifyRenamesMovementRowsAndKeepsAmounts()
    {
        QFETCH(PartyKind, kind);
        const PartyTraits &t = partyTraits(kind);
        test::AccountSet set;
        const QString sn = addParty(set.db(), kind, named(QStringLiteral("旧名"), kind), "admin");
        // Gives the party balances directly in the table. The fields passed to modifyParty below
        // set no amount, so both 50s must survive the update.
        set.db().exec(QStringLiteral("UPDATE %1 SET %2=50, %3=50").arg(t.table, t.field("lwje"), t.amountField));
        // Two movement rows carry the old name and one a different name. They hold no party
        // number, so a rename can find them by name alone, and ghs_name is the column used for
        // customers as well.
        for (const char *name : {"旧名", "旧名", "别家"})
            set.db().exec("INSERT INTO jxc_goodslist (gl_djh, ghs_name) VALUES ('X1', ?)", {QString::fromUtf8(name)});

        PartyFields f = named(QStringLiteral(" 新名 "), kind);
        f.forbid = true;
        f.zoneName = QStringLiteral("其他区域");
        modifyParty(set.db(), kind, sn, f);

        PartyRecord r;
        QVERIFY(readParty(set.db(), kind, sn, &r));
        QCOMPARE(r.name, QStringLiteral("新名"));
        QVERIFY(r.forbid);
        QCOMPARE(r.zoneName, QStringLiteral("其他区域"));
        QCOMPARE(r.amount, Decimal::fromString("50"));
        QCOMPARE(set.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(t.field("lwje"), t.table, t.field("sn")), {sn}),
                 QStringLiteral("50"));
        // The initials follow the new name: XM for 新名. They are worked out again on every modify,
        // otherwise the old ones would remain.
        QCOMPARE(set.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(t.field("jm"), t.table, t.field("sn")), {sn}),
                 QStringLiteral("XM"));
        // Reading in id order shows that both rows with the old name were renamed and that 别家 was
        // left alone.
        QCOMPARE(set.value("SELECT group_concat(ghs_name, '|') FROM (SELECT ghs_name FROM jxc_goodslist ORDER BY id)"),
                 QStringLiteral("新名|新名|别家"));
    }

    void notesAreCutToWhatIsStored_data()
    {
        QTest::addColumn<PartyKind>("kind");
        QTest::addColumn<int>("stored");
        // The two kinds keep notes of different lengths, so the limit must come from the kind.
        QTest::newRow("customer") << PartyKind::Customer << 100;
        QTest::newRow("supplier") << PartyKind::Supplier << 64;
    }
    void notesAreCutToWhatIsStored()
    {
        QFETCH(PartyKind, kind);
        QFETCH(int, stored);
        test::AccountSet set;
        PartyFields f = named(QStringLiteral("甲"), kind);
        // Two spaces and 100 letters make 102 characters. A customer keeps all 100 letters, which
        // shows that trimming comes before cutting: cutting first would leave 98.
        f.note = QStringLiteral("  ") + QString(100, QLatin1Char('n'));
        PartyRecord r;
        QVERIFY(readParty(set.db(), kind, addParty(set.db(), kind, f, "admin"), &r));
        QCOMPARE(r.note, QString(stored, QLatin1Char('n')));
    }

    void deleteRules_data()
    {
        QTest::addColumn<PartyKind>("kind");
        QTest::addColumn<QString>("ledgerText"); // an extra ledger row of the new party, or none
        QTest::addColumn<bool>("builtin");
        QTest::addColumn<QStringList>("documents"); // "header-table number status" naming the new party
        QTest::addColumn<QString>("refusal");
        const auto C = PartyKind::Customer, S = PartyKind::Supplier;
        QTest::newRow("only opening row") << C << "" << false << QStringList{} << "";
        // A ledger row with a text other than the opening one counts as business, even where no
        // document names the party.
        QTest::newRow("approved sale") << C << "销售出货" << false << QStringList{} << "该客户已发生过业务，不能删除！";
        QTest::newRow("built-in customer") << C << "" << true << QStringList{} << "该客户为系统内置客户，不能删除！";
        QTest::newRow("supplier with receipt") << S << "采购进货" << false << QStringList{}
                                               << "该供货商已发生过业务，不能删除！";
        QTest::newRow("built-in supplier") << S << "" << true << QStringList{} << "该供货商为系统内置供货商，不能删除！";
        QTest::newRow("supplier opening only") << S << "" << false << QStringList{} << "";
        // A document naming the party, pending or approved (its account row
        // folded away by a year-end settlement), keeps it.
        QTest::newRow("pending sale") << C << "" << false << QStringList{"jxc_lsxsd XS250301001 0"}
                                      << "该客户已被单据使用（XS250301001），不能删除！";
        QTest::newRow("approved sales return") << C << "" << false << QStringList{"jxc_xsthd XT250301001 1"}
                                               << "该客户已被单据使用（XT250301001），不能删除！";
        QTest::newRow("pending purchase") << S << "" << false << QStringList{"jxc_jhd CJ250301001 0"}
                                          << "该供货商已被单据使用（CJ250301001），不能删除！";
        QTest::newRow("approved purchase return") << S << "" << false << QStringList{"jxc_thd CT250301001 1"}
                                                  << "该供货商已被单据使用（CT250301001），不能删除！";
        // Six documents name the supplier, but the message lists five and then gives the total.
        // The jxc_jhd numbers come before those of jxc_thd, and pending and approved ones count
        // alike.
        QTest::newRow("many documents") << S << "" << false
                                        << QStringList{"jxc_jhd CJ1 0", "jxc_jhd CJ2 0", "jxc_jhd CJ3 1", "jxc_thd CT1 0",
                                                       "jxc_thd CT2 1", "jxc_thd CT3 0"}
                                        << "该供货商已被单据使用（CJ1、CJ2、CJ3、CT1、CT2 等6张单据），不能删除！";
        // Documents of the other party kind under the same number never count.
        QTest::newRow("customer, supplier documents") << C << "" << false
                                                      << QStringList{"jxc_jhd CJ1 0", "jxc_thd CT1 1"} << "";
    }
    void deleteRules()
    {
        QFETCH(PartyKind, kind);
        QFETCH(QString, ledgerText);
        QFETCH(bool, builtin);
        QFETCH(QStringList, documents);
        QFETCH(QString, refusal);
        const PartyTraits &t = partyTraits(kind);
        test::AccountSet set;
        // The built-in case uses the party that is already in the account; the others add a fresh
        // one, whose single ledger row is then its opening row.
        const QString sn = builtin ? kBuiltinPartySn : addParty(set.db(), kind, named(QStringLiteral("甲"), kind), "admin");
        for (const QString &doc : documents) {
            const QStringList d = doc.split(' ');
            // Purchases and purchase returns name a supplier, the two sales tables a customer.
            // "jxc_jhd CJ1 0" therefore fills gl_djh with CJ1, ghs_sn with the party number and
            // j_status with 0.
            const QString party = d[0] == "jxc_jhd" || d[0] == "jxc_thd" ? "ghs_sn" : "kh_sn";
            // Purchases and sales have status columns of their own, while both return tables share
            // the name th_status.
            const QString status = d[0] == "jxc_jhd" ? "j_status" : d[0] == "jxc_lsxsd" ? "ls_status" : "th_status";
            set.db().exec(QStringLiteral("INSERT INTO %1 (gl_djh, %2, %3) VALUES (?, ?, ?)").arg(d[0], party, status),
                          {d[1], sn, d[2].toInt()});
        }
        // A row of the other kind under the same number never counts.
        set.db().exec("INSERT INTO jxc_ysyfk (k_ghskh, k_type, k_djtxt) VALUES (?, ?, '收款')",
                      {sn, kind == PartyKind::Customer ? "ghs" : "kh"});
        if (!ledgerText.isEmpty())
            set.db().exec("INSERT INTO jxc_ysyfk (k_ghskh, k_type, k_djtxt) VALUES (?, ?, ?)",
                          {sn, t.ledgerType, ledgerText});
        // The dialog's question is checked first, and the delete is then tried on the same data,
        // so the two must agree in both directions.
        QCOMPARE(partyDeleteRefusal(set.db(), kind, sn), refusal);
        if (!refusal.isEmpty()) {
            // The delete itself refuses too, whatever path calls it.
            try {
                deleteParty(set.db(), kind, sn);
                QFAIL("a refused party was deleted");
            } catch (const DbError &e) {
                // The exception carries the same words as the refusal, so an operator reads one
                // message whichever way the delete was reached.
                QCOMPARE(e.message(), refusal);
            }
            // The refusal must come before anything is removed: the party record is still there.
            QCOMPARE(set.value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2=?").arg(t.table, t.field("sn")), {sn}),
                     QStringLiteral("1"));
            return;
        }
        deleteParty(set.db(), kind, sn);
        QCOMPARE(set.value(QStringLiteral("SELECT count(*) FROM %1 WHERE %2=?").arg(t.table, t.field("sn")), {sn}),
                 QStringLiteral("0"));
        // The opening ledger row goes together with its party.
        QCOMPARE(set.value("SELECT count(*) FROM jxc_ysyfk WHERE k_ghskh=? AND k_type=?", {sn, t.ledgerType}),
                 QStringLiteral("0"));
        // The remaining row is the one inserted above for the other kind. Customers and suppliers
        // can have equal numbers, so the delete has to match k_type as well as the number.
        QCOMPARE(set.value("SELECT count(*) FROM jxc_ysyfk WHERE k_ghskh=?", {sn}), QStringLiteral("1"));
    }

    void failedAddLeavesNothing()
    {
        test::AccountSet set;
        // Without the ledger table the opening row cannot be written, which makes the add fail
        // partway.
        set.db().exec("DROP TABLE jxc_ysyfk");
        QVERIFY_THROWS_EXCEPTION(DbError, addParty(set.db(), PartyKind::Customer,
                                                   named(QStringLiteral("甲"), PartyKind::Customer), "admin"));
        // One customer is the number the account started with. The record and its opening row are
        // written together or not at all.
        QCOMPARE(set.value("SELECT count(*) FROM jxc_khxx"), QStringLiteral("1"));
    }

    void forbidFlag()
    {
        test::AccountSet set;
        const QString sn = addParty(set.db(), PartyKind::Customer, named(QStringLiteral("甲"), PartyKind::Customer), "admin");
        // The flag is set and then cleared again, so both directions are checked on the same
        // customer.
        setPartyForbid(set.db(), PartyKind::Customer, sn, true);
        QCOMPARE(set.value("SELECT kh_forbid FROM jxc_khxx WHERE kh_sn=?", {sn}), QStringLiteral("1"));
        setPartyForbid(set.db(), PartyKind::Customer, sn, false);
        QCOMPARE(set.value("SELECT kh_forbid FROM jxc_khxx WHERE kh_sn=?", {sn}), QStringLiteral("0"));
    }

    void searchCondition_data()
    {
        // One entry per search box, the first three being name, contact and telephone. Names in
        // the found column are in the order the customers were added.
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QStringList>("found");
        // A box holding just a space counts as empty, so no condition at all is built.
        QTest::newRow("all empty") << QStringList{"", " ", "", ""} << QStringList{};
        QTest::newRow("name") << QStringList{"超市", "", "", ""} << QStringList{"华联超市", "百_货超市"};
        // Filled boxes narrow the search together: both customers match 超市, but just one has a
        // contact containing 李.
        QTest::newRow("name and contact") << QStringList{"超市", "李", "", ""} << QStringList{"百_货超市"};
        QTest::newRow("telephone") << QStringList{"", "", "0571", ""} << QStringList{"华联超市"};
        // Taken as a wildcard, the underscore would match any name with at least one character and
        // find every customer. Escaped, it finds the one name that contains it.
        QTest::newRow("wildcard typed is literal") << QStringList{"_", "", "", ""} << QStringList{"百_货超市"};
        QTest::newRow("percent typed is literal") << QStringList{"%", "", "", ""} << QStringList{};
        // The quote must reach the query as data: the search runs without an error and finds
        // nothing.
        QTest::newRow("quote") << QStringList{"'", "", "", ""} << QStringList{};
    }
    void searchCondition()
    {
        QFETCH(QStringList, values);
        QFETCH(QStringList, found);
        test::AccountSet set;
        PartyFields a = named(QStringLiteral("华联超市"), PartyKind::Customer);
        a.lxr = QStringLiteral("张三");
        a.tele = QStringLiteral("0571-1");
        PartyFields b = named(QStringLiteral("百_货超市"), PartyKind::Customer);
        b.lxr = QStringLiteral("李四");
        addParty(set.db(), PartyKind::Customer, a, "admin");
        addParty(set.db(), PartyKind::Customer, b, "admin");
        Params params;
        // The condition holds placeholders and fills params with their values, so the two must be
        // handed to the same query.
        const QString where = partySearchWhere(PartyKind::Customer, values, &params);
        // Just the row with all boxes empty ends here. The percent and quote rows also expect no
        // names, but something was typed, so their queries still run.
        if (found.isEmpty() && values.join(QString()).trimmed().isEmpty()) {
            QVERIFY(where.isEmpty());
            return;
        }
        const ResultSet rs = set.db().query(partyListSql(PartyKind::Customer, where), params);
        QStringList names;
        for (int i = 0; i < rs.rowCount(); ++i)
            names << rs.text(i, "kh_name");
        QCOMPARE(names, found);
    }

    void supplierListShowsLedgerPayable()
    {
        test::AccountSet set;
        // The two columns are made to differ first, so that the copy made below can be seen.
        set.db().exec("UPDATE jxc_ghsxx SET ghs_lwje=123.45, ghs_lwje2=0");
        // Has to run before the supplier list is read, since it brings ghs_lwje2 into line with
        // ghs_lwje.
        preparePartyList(set.db(), PartyKind::Supplier);
        QCOMPARE(set.value("SELECT ghs_lwje2 FROM jxc_ghsxx"), QStringLiteral("123.45"));
        QCOMPARE(set.db().query(partyListSql(PartyKind::Supplier)).rowCount(), 1);
        QCOMPARE(partyKeyFields(PartyKind::Supplier).first(), QStringLiteral("ghs_sn"));
    }
};

// No widgets are used, so the application object without a GUI is enough.
QTEST_GUILESS_MAIN(TstParties)
#include "tst_party.moc"
