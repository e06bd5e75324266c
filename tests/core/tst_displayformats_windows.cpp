// The display formats of amounts and quantities: edits, grid columns and
// footers follow the decimals of the settings.
#include "core/Comm.h"
#include "core/QueryModel.h"
#include "core/widgets/displayFormats.h"
#include "core/widgets/listGrid.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QtTest>

using namespace jxc;

namespace {

// A grid over one amount and one quantity column with three rows.
struct Grid {
    Database db;
    QueryModel model;
    ListGrid grid;
    Grid()
    {
        db.openMemory();
        db.exec("create table t (id integer primary key, je numeric, sl numeric)");
        for (const char *row : {"(1, 1234.5, 2)", "(2, -0.25, 0)", "(3, 1000000, 1.125)"})
            db.exec(QStringLiteral("insert into t values %1").arg(QLatin1String(row)));
        model.setQuerySql("select id, je, sl from t order by id");
        model.open(db);
        grid.setModel(&model);
    }
    QStringList column(const QString &field)
    {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << grid.displayText(r, field);
        return out;
    }
};

void setDecimals(int je, int sl)
{
    loginState().jeDecimals = je;
    loginState().slDecimals = sl;
}

} // namespace

class TstDisplayFormats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { loginState().clear(); }

    void gridColumnsAndFooters_data()
    {
        QTest::addColumn<int>("je");
        QTest::addColumn<int>("sl");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QStringList>("quantities");
        QTest::addColumn<QString>("amountSum");
        QTest::addColumn<QString>("quantitySum");
        QTest::newRow("two decimals") << 2 << 2 << QStringList{"￥1,234.50", "-￥0.25", "￥1,000,000.00"}
                                      << QStringList{"2.00", "0.00", "1.13"} << "合计：1001234.25" << "3.13";
        QTest::newRow("no decimals") << 0 << 0 << QStringList{"￥1,235", "￥0", "￥1,000,000"}
                                     << QStringList{"2", "", "1"} << "合计：1001234" << "3";
        QTest::newRow("three decimals") << 3 << 1 << QStringList{"￥1,234.500", "-￥0.250", "￥1,000,000.000"}
                                        << QStringList{"2.0", "0.0", "1.1"} << "合计：1001234.250" << "3.1";
    }
    void gridColumnsAndFooters()
    {
        QFETCH(int, je);
        QFETCH(int, sl);
        QFETCH(QStringList, amounts);
        QFETCH(QStringList, quantities);
        QFETCH(QString, amountSum);
        QFETCH(QString, quantitySum);
        setDecimals(je, sl);
        Grid g;
        setColumnJeFormat(&g.grid, "je");
        setColumnSlFormat(&g.grid, "sl");
        setColumnJeSumFormat(&g.grid, "je", QStringLiteral("合计："));
        setBandColumnSlSumFormat(&g.grid, "sl");
        QCOMPARE(g.column("je"), amounts);
        QCOMPARE(g.column("sl"), quantities);
        QCOMPARE(g.grid.footerText("je"), amountSum);
        QCOMPARE(g.grid.footerText("sl"), quantitySum);
    }

    // Decimals outside 0..6 leave a column as the window built it.
    void decimalsOutOfRangeKeepTheColumn()
    {
        setDecimals(7, -1);
        Grid g;
        g.grid.setFormatter("je", [](const QVariant &) { return QStringLiteral("own"); });
        setColumnJeFormat(&g.grid, "je");
        setColumnSlFormat(&g.grid, "sl");
        QCOMPARE(g.column("je"), QStringList(3, "own"));
        QCOMPARE(g.column("sl"), (QStringList{"2", "0", "1.125"}));
        QCOMPARE(jeText(Decimal::fromString("1.5").toVariant()), QStringLiteral("1.5"));
    }

    // The amount and quantity edits take their kind and decimals from the
    // settings: the display format outside editing, the plain number while
    // editing. The entry takes the point and every decimal the books keep; a
    // typed figure with more decimals than the field's is told, never cut.
    void editsFollowTheSettings()
    {
        setDecimals(2, 3);
        QWidget window;
        auto *lay = new QVBoxLayout(&window);
        auto *price = new AmountEdit(AmountEdit::Kind::Quantity);
        auto *qty = new AmountEdit(AmountEdit::Kind::Amount);
        lay->addWidget(price);
        lay->addWidget(qty);
        setEditJeFormat(price);
        setEditSlFormat(qty);
        window.show();
        test::activate(&window);
        qty->setFocus();
        price->setValue(Decimal::fromString("12345.5"));
        QCOMPARE(price->text(), QStringLiteral("￥12,345.50"));
        QVERIFY(!price->typed());
        price->setFocus();
        QCOMPARE(price->maxLength(), 32767); // no length cuts a figure: the figure rule judges it whole
        QTest::keyClicks(price, "-7.125");
        QCOMPARE(price->text(), QStringLiteral("-7.125")); // the third decimal stays
        qty->setFocus();
        QCOMPARE(price->text(), QStringLiteral("-7.125")); // to be refused: shown as typed, not rounded
        QCOMPARE(price->value(), Decimal::fromString("-7.125"));
        QVERIFY(price->typed());
        QCOMPARE(price->typedRefusal(QStringLiteral("单价")), QStringLiteral("单价最多只能输入2位小数，请重新输入！"));
        QCOMPARE(qty->maxLength(), 32767);
        QTest::keyClicks(qty, "3.5");
        price->setFocus();
        QCOMPARE(qty->text(), QStringLiteral("3.500"));
        QCOMPARE(qty->value(), Decimal::fromString("3.5"));
        QCOMPARE(qty->typedRefusal(QStringLiteral("数量")), QString());
        // A figure the window sets is not the operator's: nothing to tell.
        price->setValue(Decimal::fromString("3.333333"));
        QCOMPARE(price->typedRefusal(QStringLiteral("单价")), QString());

        // Decimals outside 0..6 leave an edit as it was set up.
        setDecimals(9, 9);
        setEditJeFormat(price);
        setEditSlFormat(qty);
        QCOMPARE(price->decimals(), 2);
        QCOMPARE(price->kind(), AmountEdit::Kind::Amount);
        QCOMPARE(qty->decimals(), 3);
    }
};

QTEST_MAIN(TstDisplayFormats)
#include "tst_displayformats_windows.moc"
