// The rules of the code tables: numbering and stored names, refused names, the
// one default flag, delete refusals, renaming customer types, and the items of
// the combo boxes that pick from the tables.
#include "masterdata/codeTableLogic.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

// Lets the table kind travel through QTest's data columns: addColumn and QFETCH keep each value in
// a QVariant, which needs the enum's metatype.
Q_DECLARE_METATYPE(jxc::CodeTableKind)

namespace {

// Returns the count as text, so it is compared with strings such as "1" or converted with toInt().
// `where` is the whole clause including the word WHERE, and its ? placeholders are filled from
// `p`.
QString count(test::AccountSet &set, const QString &table, const QString &where = QString(), const Params &p = {})
{
    // The two-argument arg() puts in table and clause in one pass, so a % sign inside either is
    // not taken for another placeholder.
    return set.value(QStringLiteral("SELECT count(*) FROM %1 %2").arg(table, where), p);
}

} // namespace

// Each test builds its own AccountSet, so none depends on what another wrote or on their order.
// The expected numbers and names rest on the rows a new set already holds, for instance two
// colours and four departments; changing those starting rows changes the expectations here. Kinds
// differ through the CodeTableDef that codeTableDef returns, whose table and field names the tests
// also use to build their own SQL.
class TstCodeTableLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The new number is one above those present: two colours hold 100001 and 100002, so the next
    // is 100003, while the single shelf makes it 100002. The stored name loses its outer blanks,
    // and ASCII punctuation turns into full-width forms; both straight quotes become the same ‘
    // mark.
    void addNumbersAndStoresTheCleanName_data()
    {
        QTest::addColumn<CodeTableKind>("kind");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QString>("stored");
        QTest::newRow("colour trimmed") << CodeTableKind::Color << "  绿色 " << "100003" << "绿色";
        QTest::newRow("unit punctuation") << CodeTableKind::Dw << "箱,12" << "100003" << "箱，12";
        QTest::newRow("shelf") << CodeTableKind::Hjxx << "A区'1'" << "100002" << "A区‘1‘";
        QTest::newRow("department") << CodeTableKind::Dept << "销售部" << "100005" << "销售部";
        QTest::newRow("region as name") << CodeTableKind::Zone << " 华东.沪! " << "100004" << "华东．沪！";
        QTest::newRow("supplier type") << CodeTableKind::GhsType << "D级?" << "100004" << "D级？";
    }
    void addNumbersAndStoresTheCleanName()
    {
        QFETCH(CodeTableKind, kind);
        QFETCH(QString, entry);
        QFETCH(QString, sn);
        QFETCH(QString, stored);
        test::AccountSet set;
        const CodeTableDef &d = codeTableDef(kind);
        QCOMPARE(addCodeEntry(set.db(), d, entry), sn);
        QCOMPARE(set.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(d.nameField, d.table, d.snField), {sn}),
                 stored);
        // The list shows the newest colour or unit first, the others in the order added.
        const ResultSet list = set.db().query(codeListSql(d));
        // A descending list has the new row at index 0, an ascending one at the end: a fourth
        // region is expected at row 3.
        const int expectedRow = d.listOrder.endsWith(QLatin1String("DESC")) ? 0 : list.rowCount() - 1;
        QCOMPARE(list.text(expectedRow, d.snField), sn);
    }

    // Numbering looks only at the rows present. With the units deleted, the next one gets 100001
    // again, not the 100003 it would get after the two starting units.
    void firstNumberOfAnEmptyTable()
    {
        test::AccountSet set;
        set.db().exec("DELETE FROM jxc_dw");
        QCOMPARE(addCodeEntry(set.db(), codeTableDef(CodeTableKind::Dw), "个"), QStringLiteral("100001"));
    }

    // A name of blanks or a tab counts as empty, and each table has its own wording for that. The
    // length limit is tested from both sides: 17 characters are refused here, and 16 are accepted
    // at the end of the test.
    void refusedNamesWriteNothing_data()
    {
        QTest::addColumn<CodeTableKind>("kind");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("colour") << CodeTableKind::Color << "   " << "颜色名称必须填写！";
        QTest::newRow("unit") << CodeTableKind::Dw << "" << "单位名称必须填写！";
        QTest::newRow("shelf") << CodeTableKind::Hjxx << " " << "货架名称必须填写！";
        QTest::newRow("department") << CodeTableKind::Dept << "\t" << "部门名称必须填写！";
        QTest::newRow("region") << CodeTableKind::Zone << "" << "地区名称必须填写！";
        QTest::newRow("supplier type") << CodeTableKind::GhsType << " " << "供货商类型名称必须填写！";
        QTest::newRow("customer type") << CodeTableKind::KhType << " " << "级别名称必须填写！";
        // The department column holds 16 characters.
        QTest::newRow("department too long") << CodeTableKind::Dept << QString(17, QChar(0x90e8))
                                             << "名称不能超过16个字符！";
    }
    void refusedNamesWriteNothing()
    {
        QFETCH(CodeTableKind, kind);
        QFETCH(QString, entry);
        QFETCH(QString, refusal);
        test::AccountSet set;
        const CodeTableDef &d = codeTableDef(kind);
        // The refusal text can be had without writing anything; the calls below show that the
        // writing functions enforce the same rule themselves by throwing DbError.
        QCOMPARE(codeNameRefusal(d, entry), refusal);
        const QString before = count(set, d.table);
        // Customer types are tested through renameKhType, which addresses the row by its number,
        // whereas modifyCodeEntry takes the row id.
        if (kind == CodeTableKind::KhType) {
            QVERIFY_THROWS_EXCEPTION(DbError, renameKhType(set.db(), "1001", entry));
            QCOMPARE(set.value("SELECT kt_name FROM jxc_khtype WHERE kt_sn='1001'"), QStringLiteral("一级"));
        } else {
            QVERIFY_THROWS_EXCEPTION(DbError, addCodeEntry(set.db(), d, entry));
            QVERIFY_THROWS_EXCEPTION(DbError, modifyCodeEntry(set.db(), d, 1, entry));
        }
        QCOMPARE(count(set, d.table), before);
        // Exactly 16 characters pass for every kind in the table above, not just for departments.
        QCOMPARE(codeNameRefusal(d, QString(16, QChar(0x90e8))), QString());
    }

    void atMostOneDefault_data()
    {
        QTest::addColumn<CodeTableKind>("kind");
        QTest::newRow("regions") << CodeTableKind::Zone;
        QTest::newRow("supplier types") << CodeTableKind::GhsType;
    }
    void atMostOneDefault()
    {
        QFETCH(CodeTableKind, kind);
        test::AccountSet set;
        const CodeTableDef &d = codeTableDef(kind);
        // Any non-zero value in the default field counts as set.
        const QString flagged = QStringLiteral("WHERE %1<>0").arg(d.defaultField);
        // Reads a single value, so on its own it would not reveal a second flagged row; the count
        // beside it does that.
        const auto defaultSn = [&] {
            return set.value(QStringLiteral("SELECT %1 FROM %2 %3").arg(d.snField, d.table, flagged));
        };
        modifyCodeEntry(set.db(), d, 1, "甲", true);
        QCOMPARE(defaultSn(), QStringLiteral("100001"));
        // Nothing clears row 1 in between, so setting the flag on row 2 must itself take it away
        // from row 1.
        modifyCodeEntry(set.db(), d, 2, "乙", true);
        QCOMPARE(count(set, d.table, flagged), QStringLiteral("1"));
        QCOMPARE(defaultSn(), QStringLiteral("100002"));
        // Adding an entry as the default has to move the flag too, just as modifying one does.
        const QString sn = addCodeEntry(set.db(), d, "丙", true);
        QCOMPARE(count(set, d.table, flagged), QStringLiteral("1"));
        QCOMPARE(defaultSn(), sn);
        // Unchecking the flag of a row leaves the other rows alone.
        modifyCodeEntry(set.db(), d, 1, "甲", false);
        QCOMPARE(defaultSn(), sn);
    }

    // `setup` is SQL run before the check, and an empty `refusal` means the deletion must go
    // through. Departments are matched by number (de_sn) in the documents that use them, regions
    // and supplier types by their name in the supplier or customer rows.
    void deleteRules_data()
    {
        QTest::addColumn<CodeTableKind>("kind");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("colour always") << CodeTableKind::Color << "" << "100001" << "";
        QTest::newRow("built-in shelf") << CodeTableKind::Hjxx << "" << "100001" << "默认货架不能删除！";
        QTest::newRow("shelf") << CodeTableKind::Hjxx << "INSERT INTO jxc_hjxx (hj_sn, hj_name) VALUES ('100002','B')"
                               << "100002" << "";
        QTest::newRow("department of a production receipt")
            << CodeTableKind::Dept << "INSERT INTO jxc_scrkd (gl_djh, de_sn) VALUES ('SC261217010001','100002')"
            << "100002" << "该部门已经在使用，不能删除！";
        QTest::newRow("department of a requisition")
            << CodeTableKind::Dept << "INSERT INTO jxc_bmlyd (gl_djh, de_sn) VALUES ('LY261217010001','100003')"
            << "100003" << "该部门已经在使用，不能删除！";
        QTest::newRow("unused department")
            << CodeTableKind::Dept << "INSERT INTO jxc_scrkd (gl_djh, de_sn) VALUES ('SC261217010001','100002')"
            << "100001" << "";
        // A customer alone is enough to block a region, and the message is still the one that
        // speaks of suppliers.
        QTest::newRow("region of a customer only")
            << CodeTableKind::Zone << "UPDATE jxc_khxx SET z_name='地市区域'" << "100002" << "该地区供货商在使用，不能删除！";
        QTest::newRow("region of a supplier")
            << CodeTableKind::Zone << "UPDATE jxc_ghsxx SET z_name='省会地区'" << "100001" << "该地区供货商在使用，不能删除！";
        QTest::newRow("unused region") << CodeTableKind::Zone << "UPDATE jxc_ghsxx SET z_name='省会地区'" << "100003"
                                       << "";
        QTest::newRow("supplier type in use")
            << CodeTableKind::GhsType << "UPDATE jxc_ghsxx SET gt_name='B级供货商'" << "100002" << "该类型供货商在使用，不能删除！";
        // A customer of the same name is no supplier.
        QTest::newRow("supplier type unused")
            << CodeTableKind::GhsType << "UPDATE jxc_khxx SET z_name='B级供货商'" << "100002" << "";
    }
    void deleteRules()
    {
        QFETCH(CodeTableKind, kind);
        QFETCH(QString, setup);
        QFETCH(QString, sn);
        QFETCH(QString, refusal);
        test::AccountSet set;
        const CodeTableDef &d = codeTableDef(kind);
        if (!setup.isEmpty())
            set.db().exec(setup);
        // The refusal check takes the number and name, the deletion takes the id, so all three
        // come from the one row found by number.
        const ResultSet row =
            set.db().query(QStringLiteral("SELECT id, %1 FROM %2 WHERE %3=?").arg(d.nameField, d.table, d.snField), {sn});
        QCOMPARE(row.rowCount(), 1);
        QCOMPARE(codeDeleteRefusal(set.db(), d, sn, row.text(0, d.nameField)), refusal);
        const QString before = count(set, d.table);
        const qint64 id = row.value(0, "id").toLongLong();
        if (refusal.isEmpty()) {
            deleteCodeEntry(set.db(), d, id);
            QCOMPARE(count(set, d.table).toInt(), before.toInt() - 1);
        } else {
            // deleteCodeEntry applies the rules itself, so a caller that did not ask
            // codeDeleteRefusal first still cannot remove the entry.
            QVERIFY_THROWS_EXCEPTION(DbError, deleteCodeEntry(set.db(), d, id));
            QCOMPARE(count(set, d.table), before);
        }
    }

    // Customers store the type's name beside its number, so a rename must update both tables. The
    // return value is the number of customers changed: two of the three inserted here have type
    // 1001, and the one of type 1002 keeps its name.
    void renamingACustomerTypeCarriesItsName()
    {
        test::AccountSet set;
        Database &db = set.db();
        db.exec("INSERT INTO jxc_khxx (kh_sn, kh_name, kt_sn, kt_name) VALUES "
                "('100002','甲','1001','一级'), ('100003','乙','1001','一级'), ('100004','丙','1002','二级')");
        QCOMPARE(renameKhType(db, "1001", " 批发,A "), 2);
        QCOMPARE(set.value("SELECT kt_name FROM jxc_khtype WHERE kt_sn='1001'"), QStringLiteral("批发，A"));
        QCOMPARE(count(set, "jxc_khxx", "WHERE kt_name=?", {QStringLiteral("批发，A")}), QStringLiteral("2"));
        QCOMPARE(set.value("SELECT kt_name FROM jxc_khxx WHERE kh_sn='100004'"), QStringLiteral("二级"));
        // The current name again changes no customer.
        QCOMPARE(renameKhType(db, "1002", "二级"), 0);
        // The rename works on the existing row, so the number of types stays at six.
        QCOMPARE(count(set, "jxc_khtype"), QStringLiteral("6"));
    }

    // The extra items differ by kind: colours, units and shelves begin with an "add new" item,
    // departments end with one, regions and supplier types begin with a blank, and customer types
    // have none.
    void callerComboItems_data()
    {
        QTest::addColumn<CodeTableKind>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("lastCode");
        QTest::newRow("colours newest first") << CodeTableKind::Color << QStringList{"增加新颜色...", "蓝色", "红色"} << "";
        QTest::newRow("units newest first") << CodeTableKind::Dw << QStringList{"增加新单位...", "套", "台"} << "";
        QTest::newRow("shelves") << CodeTableKind::Hjxx << QStringList{"增加新货架...", "默认货架"} << "";
        // The trailing "add" item carries the code -1, which sets it apart from real departments
        // with codes such as 100001.
        QTest::newRow("departments") << CodeTableKind::Dept
                                     << QStringList{"生产部", "设备部", "工程部", "其他部门", "添加新部门..."} << "-1";
        QTest::newRow("regions") << CodeTableKind::Zone << QStringList{"", "省会地区", "地市区域", "其他区域"} << "";
        QTest::newRow("supplier types") << CodeTableKind::GhsType
                                        << QStringList{"", "A级供货商", "B级供货商", "C级供货商"} << "";
        QTest::newRow("customer types")
            << CodeTableKind::KhType
            << QStringList{"零级(零售客户)", "一级", "二级", "三级", "四级", "五级"} << "1005";
    }
    void callerComboItems()
    {
        QFETCH(CodeTableKind, kind);
        QFETCH(QStringList, texts);
        QFETCH(QString, lastCode);
        test::AccountSet set;
        const QList<ComboItem> items = codeCallerComboItems(set.db(), kind);
        QStringList got;
        for (const ComboItem &i : items)
            got << i.text;
        QCOMPARE(got, texts);
        // A mismatch in the comparison above ends the test, so the list is known to be non-empty
        // when last() is called.
        QCOMPARE(items.last().code, lastCode);
        if (kind == CodeTableKind::Dept)
            QCOMPARE(items.first().code, QStringLiteral("100001"));
    }

    // The answer depends on the caller as well as the customer: 100001 gives true for "khgl_add"
    // but false for "khgl_modi", where 100002 with type 1003 gives true.
    void customerTypeRefillsTheChangedCustomerOffRetail()
    {
        test::AccountSet set;
        set.db().exec("INSERT INTO jxc_khxx (kh_sn, kh_name, kt_sn) VALUES ('100002','甲','1003')");
        QVERIFY(khTypeRefillsCaller(set.db(), "khgl_add", "100001"));
        QVERIFY(khTypeRefillsCaller(set.db(), "khgl_modi", "100002"));
        QVERIFY(!khTypeRefillsCaller(set.db(), "khgl_modi", "100001"));
    }
};

// Runs on a QCoreApplication without a display; the combo items are tested as plain data, so no
// widget is created.
QTEST_GUILESS_MAIN(TstCodeTableLogic)
#include "tst_codetable.moc"
