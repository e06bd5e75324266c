// Combo boxes filled from tables, with the codes their items carry.
#include "core/widgets/comboFill.h"
#include "core/dataModule.h"
#include "tests/support/testSupport.h"

#include <QComboBox>
#include <QtTest>

using namespace jxc;

namespace {

// Reads the texts in index order, so one comparison checks the number of items, their order and
// their wording.
QStringList texts(const QComboBox &box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << box.itemText(i);
    return out;
}

// Runs parallel to texts(): an item without a code still gives an empty entry, so the two lists
// keep the same length.
QStringList codes(const QComboBox &box)
{
    QStringList out;
    for (int i = 0; i < box.count(); ++i)
        out << getCxComboCode(&box, i);
    return out;
}

} // namespace

class TstComboFill : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fillers()
    {
        // One box is refilled by each call below, so every comparison also shows that the items of
        // the call before are gone.
        test::TempProgramDir dir;
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        // The blanks around 黑色 are missing from the expected texts, so the filler has to trim what
        // it reads.
        db.exec("insert into jxc_color (color_sn, color_name) values ('100003', '  黑色 ')");
        QComboBox box;
        box.addItem("stale");

        // With "id desc" the colour inserted last comes first. The given text leads the list and
        // has an empty code.
        fillCombo(&box, db, "jxc_color", "color_name", "id desc", false, "增加新颜色...");
        QCOMPARE(texts(box), (QStringList{"增加新颜色...", "黑色", "蓝色", "红色"}));
        QCOMPARE(codes(box), (QStringList{"", "", "", ""}));

        // The true flag puts a blank item in front; a null text adds no item of its own.
        fillCombo(&box, db, "jxc_color", "color_name", "id", true, QString());
        QCOMPARE(texts(box), (QStringList{"", "红色", "蓝色", "黑色"}));

        // With both a text and the flag, the text comes before the blank item.
        fillCxCombo(&box, db, "jxc_color", "color_name", "id", true, "全部");
        QCOMPARE(texts(box), (QStringList{"全部", "", "红色", "蓝色", "黑色"}));

        // The added item carries "-1", which none of the department codes uses.
        fillCxComboCode(&box, db, "jxc_dept", "de_name", "de_sn", "de_sn desc", "所有部门");
        QCOMPARE(texts(box), (QStringList{"所有部门", "其他部门", "工程部", "设备部", "生产部"}));
        QCOMPARE(codes(box), (QStringList{"-1", "100004", "100003", "100002", "100001"}));

        // The list value is bound to the question mark, and here the added item goes to the end
        // instead of the front.
        fillCxComboCodeWhere(&box, db, "jxc_dept", "de_name", "de_sn", "id", "where de_sn <> ?", {"100001"}, "增加部门");
        QCOMPARE(codes(box), (QStringList{"100002", "100003", "100004", "-1"}));
        fillCxComboCodeWhere(&box, db, "jxc_dept", "de_name", "de_sn", "id", QString(), {}, "增加部门");
        QCOMPARE(box.count(), 4); // no last item without a condition

        dm.connectZT();
        fillCxComboZT(&box, dm.ADOConnZT(), "jxc_xtzt", "zt_name", "zt_dbname", "zt_sn");
        QCOMPARE(texts(box), (QStringList{"默认帐套"}));
        QCOMPARE(codes(box), (QStringList{"jxc.mdb"}));

        // The argument changes only the second text: payable for "cg", receivable for "xs".
        fillJsfsCombo(&box, "cg");
        QCOMPARE(texts(box), (QStringList{"按实付款结算", "余款记入应付帐"}));
        QCOMPARE(codes(box), (QStringList{"1", "2"}));
        fillJsfsCombo(&box, "xs");
        QCOMPARE(texts(box), (QStringList{"按实付款结算", "余款记入应收帐"}));

        // Out of range: no item, no code.
        QCOMPARE(getCxComboCode(&box, -1), QString());
        QCOMPARE(getCxComboCode(&box, 5), QString());
    }

    void identifiersFromCodeAreChecked_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("orderBy");
        // Each row spoils one of the three names and leaves the other two valid, so a refusal
        // points to that argument.
        QTest::newRow("table") << "jxc_color where 1=1 union select a_pwd from jxc_admin" << "color_name" << "id";
        QTest::newRow("field") << "jxc_color" << "(select a_pwd from jxc_admin)" << "id";
        QTest::newRow("order by") << "jxc_color" << "color_name" << "id; drop table jxc_color";
        // The form is correct here; only the column does not exist.
        QTest::newRow("order by unknown column") << "jxc_color" << "color_name" << "nosuch desc";
    }
    void identifiersFromCodeAreChecked()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QString, orderBy);
        test::TempProgramDir dir;
        TF_DataModule dm;
        QComboBox box;
        QVERIFY_THROWS_EXCEPTION(DbError, fillCombo(&box, dm.ADOConn(), table, field, orderBy, false, QString()));
        // Had the text after the semicolon been run, the table would be gone.
        QVERIFY(dm.ADOConn().tableExists("jxc_color"));
    }
};

QTEST_MAIN(TstComboFill)
#include "tst_combofill_windows.moc"
