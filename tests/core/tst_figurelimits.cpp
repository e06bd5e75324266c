// The largest figures the books keep exactly, each written into its column of an
// account set as the program writes a figure and read back every way the program
// reads one: amounts at their two decimals, costs and stock values to six
// decimals, whole quantities, and the sums a footer or a print adds up. One
// beyond each is refused with "数值超出范围", never kept or shown as another figure.
#include "core/Decimal.h"
#include "core/amounts.h"
#include "core/report/report.h"
#include "core/report/reportBuilder.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

namespace {

// Writes `value` into `column` of a new row of `table` as a bound value; the row's id.
qint64 write(Database &db, const QString &table, const QString &column, const QVariant &value)
{
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column), {value});
    return db.lastInsertId();
}

} // namespace

class TstFigureLimits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void largestOfEachKind_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        // What a field or an import takes: twelve whole digits, fifteen digits in all.
        QTest::newRow("typed amount") << "jxc_ysyfk" << "k_yfje" << "999999999999.99";
        QTest::newRow("typed amount, negative") << "jxc_ysyfk" << "k_sfje" << "-999999999999.99";
        QTest::newRow("typed price") << "jxc_goods" << "g_jj" << "999999999999.99";
        QTest::newRow("typed cost to six decimals") << "jxc_goods" << "g_pjjj" << "999999999.999999";
        QTest::newRow("smallest") << "jxc_goodslist" << "gl_sl" << "0.000001";
        // What the books compute and keep: six decimals below 2^33, two decimals and
        // whole figures up to the largest a figure holds.
        QTest::newRow("running cost to six decimals") << "jxc_goodslist" << "gl_pjjj" << "8589934591.999999";
        QTest::newRow("stock value to six decimals") << "jxc_goods" << "g_hyj" << "8589934591.999999";
        QTest::newRow("stock value to two decimals") << "jxc_goodslist" << "gl_kczje" << "9223372036854.77";
        QTest::newRow("balance to two decimals") << "jxc_ysyfk" << "k_ljje" << "-9223372036854.77";
        QTest::newRow("whole quantity") << "jxc_goods" << "g_kc" << "9223372036854";
    }
    void largestOfEachKind()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, value);
        test::AccountSet set;
        Database &db = set.db();
        const Decimal figure = Decimal::fromString(value);
        QCOMPARE(figure.toString(), value);
        // Written as a Decimal parameter and as a prepared statement's bound Decimal.
        const qint64 bound = write(db, table, column, figure);
        PreparedStatement update(db, QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(table, column));
        const qint64 prepared = write(db, table, column, QVariant());
        update.bind(1, figure).bind(2, prepared).run();
        for (const qint64 id : {bound, prepared}) {
            const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, table);
            // A row read into a result set, a prepared statement's figure, a grid's query, the text of a value.
            QCOMPARE(Decimal::fromVariant(db.scalar(sql, {id})).toString(), value);
            PreparedStatement read(db, sql);
            read.start({id});
            QVERIFY(read.next());
            QCOMPARE(read.decimalAt(0).toString(), value);
            QueryModel grid;
            grid.setQuerySql(sql, {id});
            grid.open(db);
            QCOMPARE(grid.text(0, column), value);
            QCOMPARE(Decimal::fromVariant(grid.value(0, column)).toString(), value);
            QCOMPARE(set.value(sql, {id}), value);
        }
    }

    // A figure the books would read back as another one is refused where it is
    // bound, before its statement runs: nothing of it is kept, and the action
    // writing it is undone by its transaction.
    void beyondIsRefused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("six decimals just beyond 2^33") << "8589934592.000001";
        QTest::newRow("a stock value of seventeen digits") << "12345678901.123456";
        QTest::newRow("the largest figure with six decimals") << "9223372036854.775807";
    }
    void beyondIsRefused()
    {
        QFETCH(QString, value);
        test::AccountSet set;
        Database &db = set.db();
        const int before = set.value("SELECT count(*) FROM jxc_goodslist").toInt();
        try {
            write(db, QStringLiteral("jxc_goodslist"), QStringLiteral("gl_kczje"), Decimal::fromString(value));
            QFAIL("written");
        } catch (const DecimalOverflow &e) {
            QVERIFY(QString::fromUtf8(e.what()).startsWith(QStringLiteral("数值超出范围")));
        }
        QCOMPARE(set.value("SELECT count(*) FROM jxc_goodslist").toInt(), before);
        // Typed or imported, it is refused before: beyond fifteen digits.
        QVERIFY(figureOutOfRange(value));
    }

    // The sums a footer (the exact aggregate) adds up reach the largest figure
    // with their cents; a cent more is refused, not shown as another figure. A
    // print's total goes on past it, exactly.
    void sumsShown_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("sum"); // empty: refused
        QTest::addColumn<QString>("printed");
        QTest::newRow("the largest sum") << "223372036854.86" << "9223372036854.77" << "9,223,372,036,854.77";
        QTest::newRow("a cent more") << "223372036854.87" << "" << "9,223,372,036,854.78";
    }
    void sumsShown()
    {
        QFETCH(QString, last);
        QFETCH(QString, sum);
        QFETCH(QString, printed);
        test::AccountSet set;
        Database &db = set.db();
        // Nine of the largest amounts a field takes, and the last.
        for (int i = 0; i < 9; ++i)
            write(db, QStringLiteral("jxc_ysyfk"), QStringLiteral("k_yfje"), Decimal::fromString("999999999999.99"));
        write(db, QStringLiteral("jxc_ysyfk"), QStringLiteral("k_yfje"), Decimal::fromString(last));
        const QString footer = QStringLiteral("SELECT jxc_sum(k_yfje) FROM jxc_ysyfk WHERE k_yfje > 1");
        ListReportBuilder b;
        b.addColumn({.caption = "金额", .field = "k_yfje", .width = 60, .align = ReportHAlign::Right,
                     .format = "#,##0.00", .footer = ListColumn::Sum});
        Report print;
        print.setTemplate(b.build());
        print.setDataset(b.dataset(), db.query(QStringLiteral("SELECT k_yfje FROM jxc_ysyfk WHERE k_yfje > 1")));
        if (sum.isEmpty()) {
            try {
                db.scalar(footer);
                QFAIL("summed");
            } catch (const DbError &e) {
                QVERIFY2(e.message().contains(QStringLiteral("数值超出范围")), qPrintable(e.message()));
            }
        } else {
            QCOMPARE(Decimal::fromVariant(db.scalar(footer)).toString(), sum);
        }
        QVERIFY(print.prepare().texts().contains(printed));
    }
};

QTEST_GUILESS_MAIN(TstFigureLimits)
#include "tst_figurelimits.moc"
