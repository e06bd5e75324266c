#include "core/Database.h"
#include "core/files/xlsReader.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace jxc;

class TstXlsReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsSheetsAsText()
    {
        const XlsWorkbook wb = XlsWorkbook::open(test::sourceFile("tests/fixtures/sample.xls"));
        QCOMPARE(wb.sheetNames(), QStringList({"商品信息", "Sheet2"}));
        const XlsSheet &s = wb.sheet(0);
        QCOMPARE(s.captions, QStringList({"商品编号", "商品名称", "单价", "数量", "备注"}));
        QCOMPARE(s.rows.size(), 2);
        QCOMPARE(s.rows[0], QStringList({"100001", "红色 \"A\" 杯子", "12.5", "3", ""}));
        QCOMPARE(s.rows[1], QStringList({"100002", "蓝杯", "100", "0.25", "备注一"}));
        QCOMPARE(s.column(" 数量 "), 3);
        QCOMPARE(s.column("没有"), -1);
        QCOMPARE(wb.sheet("sheet2").captions, QStringList({"x"}));
        QVERIFY_THROWS_EXCEPTION(DbError, wb.sheet("nosuch"));
        QVERIFY_THROWS_EXCEPTION(DbError, wb.sheet(5));
    }

    void importSheetIsNamedLikeTheFileElseFirst()
    {
        QTemporaryDir tmp;
        const QString copy = tmp.filePath("Sheet2.xls");
        QVERIFY(QFile::copy(test::sourceFile("tests/fixtures/sample.xls"), copy));
        QCOMPARE(XlsWorkbook::open(copy).importSheet().name, QStringLiteral("Sheet2"));
        QCOMPARE(XlsWorkbook::open(test::sourceFile("tests/fixtures/sample.xls")).importSheet().name,
                 QStringLiteral("商品信息"));
    }

    void badFilesGiveClearErrors_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("text") << QByteArray("商品编号,商品名称\n1,2\n") << true;
        QTest::newRow("truncated") << QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(100, '\0') << true;
    }
    void badFilesGiveClearErrors()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("bad.xls");
        if (create) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        try {
            XlsWorkbook::open(path);
            QFAIL("opened a bad workbook");
        } catch (const DbError &e) {
            QVERIFY2(e.message().contains("bad.xls"), qPrintable(e.message()));
        }
    }

    void unreadableFilesGiveClearErrors_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << QStringLiteral("folder");
        QTest::newRow("no read permission") << QStringLiteral("locked");
    }
    void unreadableFilesGiveClearErrors()
    {
        QFETCH(QString, kind);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("locked.xls");
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else {
            QVERIFY(QFile::copy(test::sourceFile("tests/fixtures/sample.xls"), path));
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("this user reads files without read permission");
        }
        try {
            XlsWorkbook::open(path);
            QFAIL("opened an unreadable workbook");
        } catch (const DbError &e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("无法读取Excel文件“locked.xls”：")), qPrintable(e.message()));
            QVERIFY2(e.message().size() > QStringLiteral("无法读取Excel文件“locked.xls”：").size(), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TstXlsReader)
#include "tst_xlsreader.moc"
