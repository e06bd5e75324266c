#include "core/appPaths.h"
#include "core/dataModule.h"
#include "core/Decimal.h"
#include "tests/support/testSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

using namespace jxc;

class TstDataModule : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void freshFolderGetsSettingsCatalogueAndAccountSet()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        QVERIFY(QFile::exists(dir.file("jxc.ini")));
        QVERIFY(QFile::exists(dir.file("data/codeinfo.dll")));
        QVERIFY(QFile::exists(dir.file("data/jxc.mdb")));
        QCOMPARE(dm.currentDbName(), QStringLiteral("jxc.mdb"));
        QCOMPARE(dm.getSqlValueZT("select zt_name from jxc_xtzt where zt_sn='100001'"), QStringLiteral("默认帐套"));
        QCOMPARE(dm.getSqlValueZT("select zt_dbname from jxc_xtzt where zt_default<>0"), QStringLiteral("jxc.mdb"));
        QCOMPARE(dm.getSqlValueZT("select count(*) from jxc_xtzt"), QStringLiteral("1"));
        // A second start finds the files and adds nothing.
        TF_DataModule again;
        QCOMPARE(again.getSqlValueZT("select count(*) from jxc_xtzt"), QStringLiteral("1"));
    }

    void getSqlValueEdgeCases()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        dm.execSql("create table t (id integer primary key, a text, n numeric(19,6))");
        QCOMPARE(dm.getSqlValue("select a from t"), QString()); // no row
        dm.execSql("insert into t (a, n) values (?, ?)", {QVariant(), Decimal::fromString("1.5")});
        QCOMPARE(dm.getSqlValue("select a from t"), QString()); // null field
        QCOMPARE(dm.getSqlValue("select n from t"), QStringLiteral("1.5"));
        dm.execSql("update t set n = ?", {Decimal(2)});
        QCOMPARE(dm.getSqlValue("select n from t"), QStringLiteral("2")); // whole value shows without ".0"
        QCOMPARE(dm.getSqlValue("select count(*) from t"), QStringLiteral("1"));
    }

    void boundValuesRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("quote") << "O'Brien";
        QTest::newRow("double quote") << "say \"hi\"";
        QTest::newRow("chinese") << "晨溪岚桥 商贸";
        QTest::newRow("sql text") << "x'); drop table t; --";
        QTest::newRow("empty") << "";
    }
    void boundValuesRoundTrip()
    {
        QFETCH(QString, value);
        test::TempProgramDir dir;
        TF_DataModule dm;
        dm.execSql("create table t (a text)");
        dm.execSql("insert into t (a) values (:a)", QVariantMap{{"a", value}});
        QCOMPARE(dm.getSqlValue("select a from t where a = ?", {value}), value);
        QCOMPARE(dm.getSqlValue("select count(*) from t"), QStringLiteral("1"));
        QVERIFY(dm.ADOConn().tableExists("t"));
    }

    void missingParameterIsAnError()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        QVERIFY_THROWS_EXCEPTION(DbError, dm.getSqlValue("select ?"));
        QVERIFY_THROWS_EXCEPTION(DbError, dm.getSqlValue("select ?", {1, 2}));
        QVERIFY_THROWS_EXCEPTION(DbError, dm.getSqlValue("select :x", QVariantMap{{"y", 1}}));
    }

    void errorsCarryTheDatabaseMessage()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        try {
            dm.getSqlValue("select nosuchcolumn from jxc_nosuchtable");
            QFAIL("expected an error");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains("no such table"), qPrintable(e.message()));
        }
    }

    // A failure of the engine reaches the operator in Chinese first, what to do included, with
    // the engine's own text after it.
    void engineFailuresSayWhatHappenedFirst_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("first");  // the Chinese the message begins with
        QTest::addColumn<QString>("engine"); // the engine's text it ends with
        QTest::newRow("file deleted under an open set") << "deleted" << "数据库文件不能写入" << "readonly database";
        QTest::newRow("folder missing") << "no folder" << "无法打开数据库文件" << "unable to open database file";
        QTest::newRow("damaged pages") << "damaged" << "数据库文件已损坏" << "malformed";
    }
    void engineFailuresSayWhatHappenedFirst()
    {
        QFETCH(QString, how);
        QFETCH(QString, first);
        QFETCH(QString, engine);
        QTemporaryDir dir;
        const QString file = dir.filePath("set.db");
        {
            Database db;
            db.open(file, QString(), true);
            db.exec("CREATE TABLE t (x TEXT)");
            Transaction tx(db);
            for (int i = 0; i < 500; ++i)
                db.exec("INSERT INTO t VALUES (?)", {QString(200, QLatin1Char('a' + i % 26))});
            tx.commit();
        }
        QString message;
        try {
            Database db;
            if (how == QLatin1String("no folder")) {
                db.open(dir.filePath("missing/set.db"), QString(), true);
            } else if (how == QLatin1String("deleted")) {
                db.open(file);
                QVERIFY(QFile::remove(file));
                db.exec("INSERT INTO t VALUES ('b')");
            } else {
                QFile f(file);
                QVERIFY(f.open(QIODevice::ReadWrite));
                f.seek(3 * 4096); // the schema on the first page stays readable
                f.write(QByteArray(8 * 4096, '\xA5'));
                f.close();
                db.open(file);
                db.query("SELECT sum(length(x)) FROM t");
            }
            QFAIL("expected an error");
        } catch (const DbError &e) {
            message = e.message();
        }
        QVERIFY2(message.startsWith(first), qPrintable(message));
        QVERIFY2(message.section(QLatin1Char('\n'), -1).contains(engine), qPrintable(message));
    }

    void preparedStatementRunsAgainWithNewValues()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        db.exec("create table t (id integer primary key, a text)");
        PreparedStatement insert(db, "insert into t (id, a) values (?, ?)");
        QCOMPARE(insert.exec({1, "one"}), 1);
        QCOMPARE(insert.exec({2, "two"}), 1);
        // A failed run leaves the statement usable for the next one.
        QVERIFY_THROWS_EXCEPTION(DbError, insert.exec({1, "again"}));
        QCOMPARE(insert.exec({3, "three"}), 1);
        PreparedStatement select(db, "select a from t where id >= ? order by id");
        QCOMPARE(select.query({2}).rowCount(), 2);
        QCOMPARE(select.query({3}).text(0, "a"), QStringLiteral("three"));
        QVERIFY_THROWS_EXCEPTION(DbError, PreparedStatement(db, "select nosuchcolumn from t"));
    }

    // Stepping rows with typed reads gives the same amounts as the QVariant
    // rows: integers whole, reals to the nearest millionth, numeric text parsed,
    // null as 0.
    void typedReadsMatchVariantReads_data()
    {
        QTest::addColumn<QString>("stored"); // an SQL literal
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << "7" << "7";
        QTest::newRow("negative integer") << "-12" << "-12";
        QTest::newRow("real") << "1.5" << "1.5";
        QTest::newRow("real just below a half millionth") << "1.0000005" << "1.000001";
        QTest::newRow("negative real") << "-2.675" << "-2.675";
        QTest::newRow("real with cents") << "123456789.01" << "123456789.01";
        QTest::newRow("text") << "'0.000001'" << "0.000001";
        QTest::newRow("text with blanks") << "' 3.25 '" << "3.25";
        QTest::newRow("text not a number") << "'abc'" << "0";
        QTest::newRow("null") << "NULL" << "0";
    }
    void typedReadsMatchVariantReads()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        test::TempProgramDir dir;
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        db.exec("create table t (id integer primary key, n numeric(19,6), raw)");
        db.exec(QStringLiteral("insert into t (n, raw) values (%1, %1)").arg(stored));
        PreparedStatement select(db, "select n, raw from t where id >= ?");
        select.start({1});
        QVERIFY(select.next());
        const ResultSet rows = db.query("select n, raw from t");
        for (int c = 0; c < 2; ++c) {
            QCOMPARE(select.decimalAt(c).toString(), expected);
            QCOMPARE(select.decimalAt(c), Decimal::fromVariant(rows.value(0, c)));
            QCOMPARE(select.isNull(c), stored == "NULL");
        }
        QVERIFY(!select.next());
    }

    // Typed values bind as bound QVariants do (a whole Decimal as an integer,
    // any other as a real), stay bound until bound again, and a statement
    // left part-way through its rows takes new values and starts over.
    void typedBindsAndRowsByStep()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        db.exec("create table t (id integer primary key, n numeric(19,6), a text)");
        PreparedStatement insert(db, "insert into t (id, n, a) values (?, ?, ?)");
        QCOMPARE(insert.bind(1, qint64(1)).bind(2, Decimal(2)).bind(3, QStringLiteral("晨溪")).run(), 1);
        QCOMPARE(insert.bind(1, qint64(2)).bind(2, Decimal::fromString("-1.25")).run(), 1); // "晨溪" still bound
        QCOMPARE(insert.bind(1, qint64(3)).bindNull(2).bindNull(3).run(), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, insert.bind(1, qint64(3)).run()); // the id is taken
        QCOMPARE(insert.bind(1, qint64(4)).run(), 1); // usable after the failure
        QCOMPARE(db.query("select group_concat(id || ':' || typeof(n) || ':' || coalesce(a, '-'), ' ')"
                          " from (select * from t order by id)")
                     .value(0, 0)
                     .toString(),
                 QStringLiteral("1:integer:晨溪 2:real:晨溪 3:null:- 4:null:-"));

        PreparedStatement select(db, "select id, n, a from t where id >= ? order by id");
        select.bind(1, qint64(1));
        QVERIFY(select.next());
        QCOMPARE(select.int64At(0), qint64(1));
        QCOMPARE(QString::fromUtf8(select.utf8At(2)), QStringLiteral("晨溪"));
        QVERIFY(select.next());
        QCOMPARE(select.decimalAt(1), Decimal::fromString("-1.25"));
        // New values part-way through: the statement starts over.
        select.bind(1, qint64(3));
        QVERIFY(select.next());
        QCOMPARE(select.int64At(0), qint64(3));
        QVERIFY(select.isNull(2));
        QVERIFY(select.next());
        QVERIFY(!select.next());
        // After the last row the statement is ready again with the values it has.
        QVERIFY(select.next());
        QCOMPARE(select.int64At(0), qint64(3));
    }

    // A PreparedStatement borrows the connection's kept statement of its text:
    // a second one made later prepares nothing new, two alive at once step
    // apart, and one still alive when the connection closes is freed by its
    // own end, not by the closing.
    void preparedStatementsBorrowKeptOnes()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        db.exec("create table t (id integer primary key)");
        db.exec("insert into t (id) values (1), (2), (3)");
        const QString sql = QStringLiteral("select id from t where id >= ? order by id");
        { PreparedStatement first(db, sql); }
        const int kept = db.cachedStatements();
        {
            PreparedStatement outer(db, sql);
            PreparedStatement inner(db, sql);
            QCOMPARE(db.cachedStatements(), kept);
            outer.start({1});
            QVERIFY(outer.next());
            inner.start({2});
            QVERIFY(inner.next());
            QVERIFY(outer.next());
            QCOMPARE(outer.int64At(0), qint64(2));
            QCOMPARE(inner.int64At(0), qint64(2));
            QVERIFY(inner.next());
            QCOMPARE(inner.int64At(0), qint64(3));
            QCOMPARE(db.query(sql, {3}).rowCount(), 1); // the same text through the connection meanwhile
        }
        Database other;
        other.open(dir.file("data/jxc.mdb"));
        auto open = std::make_unique<PreparedStatement>(other, QStringLiteral("select id from t order by id"));
        open->start();
        QVERIFY(open->next());
        other.close();
        open.reset();
        QCOMPARE(other.cachedStatements(), 0);
    }

    // Row statements are kept prepared between runs: a kept statement must see
    // the schema as it is now, hold no lock after its run (even one that read
    // only the first row or failed), and give the same rows as a fresh one.
    void keptStatementsBehaveAsFreshOnes()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        db.exec("create table t (id integer primary key, a text)");
        const QString insert = QStringLiteral("insert into t (id, a) values (?, ?)");
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(db.exec(insert, {i, QStringLiteral("r%1").arg(i)}), 1);
        QVERIFY(db.cachedStatements() > 0);
        // A failed run leaves the kept statement usable with new values.
        QVERIFY_THROWS_EXCEPTION(DbError, db.exec(insert, {1, "again"}));
        QCOMPARE(db.exec(insert, {4, "r4"}), 1);
        // A scalar reads one row of many: its statement is reset, so the table can be dropped and made again.
        QCOMPARE(db.scalar("select a from t order by id").toString(), QStringLiteral("r1"));
        db.exec("drop table t");
        db.exec("create table t (id integer primary key, a text, b integer)");
        db.exec("insert into t (id, a, b) values (1, 'x', 7)");
        // The same text now reads the new table, with its new column.
        QCOMPARE(db.scalar("select a from t order by id").toString(), QStringLiteral("x"));
        const ResultSet all = db.query("select * from t");
        QCOMPARE(all.columnCount(), 3);
        QCOMPARE(all.value(0, "b").toInt(), 7);
        // A rolled-back write is gone for the kept select too.
        {
            Transaction tx(db);
            db.exec("update t set a = 'y' where id = 1");
            QCOMPARE(db.scalar("select a from t order by id").toString(), QStringLiteral("y"));
        }
        QCOMPARE(db.scalar("select a from t order by id").toString(), QStringLiteral("x"));
        // Many distinct texts stay bounded, and closing the connection finalizes them all.
        for (int i = 0; i < 600; ++i)
            db.scalar(QStringLiteral("select %1 from t").arg(i));
        QVERIFY(db.cachedStatements() <= 300);
        db.close();
        QCOMPARE(db.cachedStatements(), 0);
    }

    // A text holding a second statement is refused whole: nothing of it runs,
    // so no statement is silently dropped. What may follow the one statement
    // are blanks, semicolons and comments.
    void oneStatementPerText_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("refused");
        QTest::newRow("two updates") << "update t set a = 'x'; update t set a = 'y'" << true;
        QTest::newRow("update then drop") << "update t set a = 'x'; drop table t" << true;
        QTest::newRow("second statement is faulty") << "update t set a = 'x'; nonsense" << true;
        QTest::newRow("after empty statements") << "update t set a = 'x';;  ; delete from t" << true;
        QTest::newRow("trailing semicolon") << "update t set a = 'x';" << false;
        QTest::newRow("trailing blanks and semicolons") << "update t set a = 'x' ; ;\n " << false;
        QTest::newRow("trailing comments") << "update t set a = 'x'; -- done\n/* end */" << false;
        QTest::newRow("semicolon inside a text") << "update t set a = 'x;y'" << false;
    }
    void oneStatementPerText()
    {
        QFETCH(QString, sql);
        QFETCH(bool, refused);
        test::TempProgramDir dir;
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        db.exec("create table t (a text)");
        db.exec("insert into t (a) values ('start')");
        const QString select = QStringLiteral("select a from t; select 1");
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(DbError, db.exec(sql));
            QVERIFY_THROWS_EXCEPTION(DbError, dm.execSql(sql));
            QVERIFY_THROWS_EXCEPTION(DbError, PreparedStatement(db, sql));
            QVERIFY_THROWS_EXCEPTION(DbError, db.query(select));
            QVERIFY_THROWS_EXCEPTION(DbError, db.scalar(select));
            QVERIFY_THROWS_EXCEPTION(DbError, dm.getSqlValue(select));
            QCOMPARE(dm.getSqlValue("select group_concat(a) from t"), QStringLiteral("start"));
            QVERIFY(db.tableExists("t"));
        } else {
            QCOMPARE(db.exec(sql), 1);
            QVERIFY(dm.getSqlValue("select a from t").startsWith(QLatin1Char('x')));
        }
    }

    void dropTable()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        dm.dropTable("jxc_missing"); // silent
        dm.execSql("create table jxc_x (a text)");
        dm.dropTable("jxc_x");
        QVERIFY(!dm.ADOConn().tableExists("jxc_x"));
        // A drop the database refuses is reported, not swallowed.
        dm.execSql("create table jxc_y (a text)");
        dm.ADOConn().exec("PRAGMA query_only = 1"); // the engine now refuses every write
        QVERIFY_THROWS_EXCEPTION(DbError, dm.dropTable("jxc_y"));
        dm.ADOConn().exec("PRAGMA query_only = 0");
        QVERIFY(dm.ADOConn().tableExists("jxc_y"));
    }

    void connectDbToMissingFileFailsAndStaysClosed()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        QVERIFY_THROWS_EXCEPTION(DbError, dm.connectDb("nosuch.mdb"));
        QVERIFY(!dm.ADOConn().isOpen());
        QVERIFY(!QFile::exists(dir.file("data/nosuch.mdb")));
        QVERIFY_THROWS_EXCEPTION(DbError, dm.connectDb("../jxc.ini"));
        dm.connectDb("jxc.mdb");
        QVERIFY(dm.ADOConn().isOpen());
    }

    void passwordProtectsTheFiles()
    {
        test::TempProgramDir dir;
        {
            TF_DataModule dm(QStringLiteral("s3cret"));
            dm.execSql("create table t (a text)");
            dm.execSql("insert into t values ('秘密')");
        }
        // Without the password, or with a wrong one: the engine's message, no crash.
        for (const QString &pwd : {QString(), QStringLiteral("wrong")}) {
            try {
                TF_DataModule dm(pwd);
                QFAIL("opened an encrypted file without its password");
            } catch (const DbError &e) {
                QVERIFY(!e.message().isEmpty());
            }
        }
        QFile raw(dir.file("data/jxc.mdb"));
        QVERIFY(raw.open(QIODevice::ReadOnly));
        QVERIFY(!raw.readAll().contains("SQLite format 3"));
        TF_DataModule dm(QStringLiteral("s3cret"));
        QCOMPARE(dm.getSqlValue("select a from t"), QStringLiteral("秘密"));
    }

    void transactionRollsBackWhole()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        db.exec("create table t (a integer not null)");
        try {
            Transaction tx(db);
            db.exec("insert into t values (1)");
            {
                Transaction inner(db);
                db.exec("insert into t values (2)");
                inner.commit();
            }
            db.exec("insert into t values (null)"); // fails
            tx.commit();
        } catch (const DbError &) {
        }
        QCOMPARE(dm.getSqlValue("select count(*) from t"), QStringLiteral("0"));
        QCOMPARE(db.transactionDepth(), 0);
        {
            Transaction tx(db);
            db.exec("insert into t values (3)");
            {
                Transaction inner(db); // rolled back alone
                db.exec("insert into t values (4)");
            }
            tx.commit();
        }
        QCOMPARE(dm.getSqlValue("select group_concat(a) from t"), QStringLiteral("3"));
    }

    // A joining guard opens no savepoint directly inside a whole guard (that guard
    // undoes its work), and is an ordinary guard anywhere else.
    void joiningGuard_data()
    {
        QTest::addColumn<QString>("around");
        QTest::addColumn<bool>("joinedCommits");
        QTest::addColumn<bool>("aroundCommits");
        QTest::addColumn<QString>("kept");
        QTest::newRow("alone, committed") << "" << true << false << "1";
        QTest::newRow("alone, undone") << "" << false << false << "";
        QTest::newRow("in a nested guard: undone alone") << "nested" << false << true << "0";
        QTest::newRow("in a whole guard: no savepoint") << "whole" << false << true << "0,1";
        QTest::newRow("in a whole guard undone") << "whole" << true << false << "";
        QTest::newRow("a guard between: undone alone") << "whole nested" << false << true << "0";
    }

    void joiningGuard()
    {
        QFETCH(QString, around);
        QFETCH(bool, joinedCommits);
        QFETCH(bool, aroundCommits);
        QFETCH(QString, kept);
        test::TempProgramDir dir;
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        db.exec("create table t (a integer)");
        {
            std::vector<std::unique_ptr<Transaction>> guards;
            for (const QString &g : around.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                guards.push_back(std::make_unique<Transaction>(
                    db, g == QLatin1String("whole") ? Transaction::Whole : Transaction::Nested));
            if (!guards.empty())
                db.exec("insert into t values (0)");
            {
                Transaction joined(db, Transaction::Joining);
                QVERIFY(!sqlite3_get_autocommit(db.handle()));
                db.exec("insert into t values (1)");
                if (joinedCommits)
                    joined.commit();
            }
            if (aroundCommits)
                while (!guards.empty()) {
                    guards.back()->commit();
                    guards.pop_back();
                }
        }
        QCOMPARE(db.transactionDepth(), 0);
        QVERIFY(sqlite3_get_autocommit(db.handle()));
        QCOMPARE(dm.getSqlValue("select coalesce(group_concat(a), '') from (select a from t order by a)"), kept);
    }

    void openQueryFillsTheModel()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        dm.execSql("create table t (g_sn text, g_name text)");
        dm.execSql("insert into t values ('100001', '杯子'), ('100002', '碗')");
        QueryModel q;
        dm.openQuery(q, "select * from t where g_sn >= ? order by g_sn", {"100001"});
        QCOMPARE(q.rowCount(), 2);
        QCOMPARE(q.text(1, "g_name"), QStringLiteral("碗"));
        q.setCaption("g_name", QStringLiteral("商品名称"));
        QCOMPARE(q.headerData(1, Qt::Horizontal).toString(), QStringLiteral("商品名称"));
        dm.execSql("delete from t where g_sn='100002'");
        q.reopen();
        QCOMPARE(q.rowCount(), 1);
        TF_DataModule::setQuerySql(q, "select 1");
        QCOMPARE(q.rowCount(), 0);
        QVERIFY(!q.isOpen());
    }

    // The statements' exact sums: each value counted as a grid's footer counts it, with no
    // drift over many reals, by lists of codes with returns negated, codes in any letter case.
    void exactSums_data()
    {
        QTest::addColumn<QString>("values"); // the rows of column v, SQL literals apart by "|"
        QTest::addColumn<QString>("codes");  // the code of each row, apart by "|"
        QTest::addColumn<QString>("sum");    // jxc_sum(v)
        QTest::addColumn<QString>("sumBy");  // jxc_sum_by(code, 'cj sc -xt|xt xs', v): its sums and rows
        QTest::newRow("no rows") << "" << "" << "0" << "0 0 0 0";
        QTest::newRow("integers") << "1|2|-4" << "cj|xt|sc" << "-1" << "-5 2 3 1";
        // Ten times 0.1 is exactly 1 (sum() of doubles gives 0.9999999999999999).
        QTest::newRow("tenths") << "0.1|0.1|0.1|0.1|0.1|0.1|0.1|0.1|0.1|0.1"
                                << "cj|cj|cj|cj|cj|cj|cj|cj|cj|cj" << "1" << "1 0 10 0";
        QTest::newRow("millionths") << "0.000001|1234567.891234|-0.5" << "cj|sc|xs" << "1234567.391235"
                                    << "1234567.891235 -0.5 2 1";
        // A stored half millionth (really a little under it) rounds away from zero, as the footer rounds it.
        QTest::newRow("half millionths") << "1.0000005|-2.0000005" << "cj|xt" << "-1" << "3.000002 -2.000001 2 1";
        QTest::newRow("nulls and text") << "NULL|'2.5'|'abc'|3" << "cj|cj|cj|NULL" << "5.5" << "2.5 0 3 0";
        QTest::newRow("returns negated, case ignored") << "10|4|1" << "CJ|Xt|ly" << "15" << "6 4 2 1";
        // Beyond what a real holds to the millionth: the sum comes as its exact text (a real would
        // read back as ...290.845001).
        QTest::newRow("beyond a real's millionths") << "54543251290|0.844998" << "cj|xs" << "54543251290.844998"
                                                    << "54543251290 0.844998 1 1";
    }

    void exactSums()
    {
        QFETCH(QString, values);
        QFETCH(QString, codes);
        QFETCH(QString, sum);
        QFETCH(QString, sumBy);
        Database db;
        db.openMemory();
        db.exec("create table t (code text, v numeric(19,6))");
        const QStringList vs = values.split('|', Qt::SkipEmptyParts);
        const QStringList cs = codes.split('|', Qt::SkipEmptyParts);
        for (int i = 0; i < vs.size(); ++i)
            db.exec(QStringLiteral("insert into t values (%1, %2)")
                        .arg(cs.at(i) == QLatin1String("NULL") ? cs.at(i) : "'" + cs.at(i) + "'", vs.at(i)));
        const ResultSet rs = db.query("select s, jxc_part(b, 0), jxc_part(b, 1), jxc_rows(b, 0), jxc_rows(b, 1)"
                                      " from (select jxc_sum(v) as s, jxc_sum_by(code, 'cj sc -xt|xt xs', v) as b from t)");
        QCOMPARE(Decimal::fromVariant(rs.value(0, 0)).toString(), sum);
        QStringList by;
        for (int c = 1; c < 5; ++c)
            by << Decimal::fromVariant(rs.value(0, c)).toString();
        QCOMPARE(by.join(' '), sumBy);
        // A whole sum comes as an integer, as a NUMERIC column gives it.
        if (!sum.contains('.'))
            QCOMPARE(rs.value(0, 0).metaType().id(), QMetaType::LongLong);
    }

    // A sum beyond the range of figures fails the statement; it is never cut or wrapped.
    void exactSumsRefuseOverflow()
    {
        Database db;
        db.openMemory();
        db.exec("create table t (code text, v numeric(19,6))");
        db.exec("insert into t values ('cj', 9000000000000), ('cj', 9000000000000)");
        for (const char *sql : {"select jxc_sum(v) from t", "select jxc_sum_by(code, 'xs|cj', v) from t"}) {
            try {
                db.query(QString::fromLatin1(sql));
                QFAIL("no failure");
            } catch (const DbError &e) {
                QVERIFY2(e.message().contains(QStringLiteral("数值超出范围")), qPrintable(e.message()));
            }
        }
    }

    // Rows read into typed columns give every cell as the rows read as QVariants give it:
    // type, value, null or empty, and shown text, whatever the column holds.
    void typedColumnsHoldWhatTheRowsHold_data()
    {
        QTest::addColumn<QStringList>("cells"); // SQL expressions, one per row
        QTest::addColumn<int>("kind");
        using K = ResultColumn::Kind;
        QTest::newRow("integers, nulls around") << QStringList{"null", "1", "null", "-5", "9223372036854775807"}
                                                << int(K::Number);
        QTest::newRow("integers and reals") << QStringList{"2", "0.5", "null", "-1e300", "0", "0.1"} << int(K::Number);
        QTest::newRow("texts") << QStringList{"''", "'红色杯子'", "null", "char(65279) || 'abc'",
                                              "'a' || char(0) || 'b'", "cast(x'ff41' as text)", "'x'"}
                               << int(K::Text);
        QTest::newRow("empty texts only") << QStringList{"''", "''"} << int(K::Text);
        QTest::newRow("blobs") << QStringList{"x'00ff'", "null", "zeroblob(0)"} << int(K::Blob);
        QTest::newRow("nulls only") << QStringList{"null", "null"} << int(K::Null);
        QTest::newRow("no rows") << QStringList{} << int(K::Null);
        QTest::newRow("types differ") << QStringList{"null", "1", "'x'", "null", "2.5", "x'01'"} << int(K::Mixed);
        QTest::newRow("text after numbers") << QStringList{"1.5", "null", "'1.5'", "''"} << int(K::Mixed);
    }
    void typedColumnsHoldWhatTheRowsHold()
    {
        QFETCH(QStringList, cells);
        QFETCH(int, kind);
        Database db;
        db.openMemory();
        db.execScript("create table t (i integer primary key, v)");
        for (const QString &cell : cells)
            db.exec(QStringLiteral("insert into t (v) values (%1)").arg(cell));
        const QString sql = QStringLiteral("select v, i from t order by i");
        const ResultSet rows = db.query(sql);
        const ColumnResult typed = db.queryColumns(sql);
        QCOMPARE(typed.columns, rows.columns);
        QCOMPARE(typed.rowCount(), int(cells.size()));
        QCOMPARE(int(typed.cells.at(0).kind()), kind);
        QCOMPARE(typed.cells.at(1).kind(), cells.isEmpty() ? ResultColumn::Kind::Null : ResultColumn::Kind::Number);
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QVariant want = rows.value(r, 0);
            const QVariant got = typed.value(r, 0);
            QCOMPARE(got.isValid(), want.isValid());
            QCOMPARE(got.metaType(), want.metaType());
            QCOMPARE(got, want);
            QCOMPARE(got.toString().isNull(), want.toString().isNull());
            QCOMPARE(typed.cells.at(0).isNull(r), !want.isValid());
            QCOMPARE(typed.text(r, "V"), rows.text(r, "v"));
        }
        QCOMPARE(typed.toResultSet().rows, rows.rows);
        const QVector<int> some{int(cells.size()) - 1, 0};
        if (!cells.isEmpty())
            QCOMPARE(typed.toResultSet(&some).rows, (QVector<QVector<QVariant>>{rows.rows.last(), rows.rows.first()}));
        QVERIFY_THROWS_EXCEPTION(DbError, typed.value(0, "nosuch"));
    }

    void xlsConnection()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        dm.setXlsConn(test::sourceFile("tests/fixtures/sample.xls"));
        dm.closeXlsConn();
        QVERIFY(!dm.xlsConnected());
        QVERIFY_THROWS_EXCEPTION(DbError, dm.xls());
        dm.setXlsConn(test::sourceFile("tests/fixtures/sample.xls"));
        QCOMPARE(dm.xls().sheetCount(), 2);
    }
};

QTEST_GUILESS_MAIN(TstDataModule)
#include "tst_datamodule.moc"
