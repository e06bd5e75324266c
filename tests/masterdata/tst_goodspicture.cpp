// Goods pictures and short codes: where a goods' picture file lives, and how a
// typed short code is stored.
#include "masterdata/goodsPictureLogic.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

// Each test runs once per row of its _data method, and every row gets a temporary directory of its
// own.
class TstGoodsPicture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pictureFileStaysInItsFolder_data()
    {
        QTest::addColumn<QString>("sn");
        QTest::addColumn<bool>("usable");
        QTest::newRow("plain") << "G0001" << true;
        QTest::newRow("chinese") << QStringLiteral("苹果-01") << true;
        // Dots are refused only when they are the whole code; this one stays a single file name,
        // A..B.jpg.
        QTest::newRow("dots inside") << "A..B" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("parent") << "../evil" << false;
        QTest::newRow("sub folder") << "a/b" << false;
        // The row carries no platform condition, so a backslash has to be refused even where it is
        // no path separator.
        QTest::newRow("backslash parent") << "..\\..\\evil" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("control") << "a\nb" << false;
    }
    void pictureFileStaysInItsFolder()
    {
        QFETCH(QString, sn);
        QFETCH(bool, usable);
        // Must exist before the path is asked for, since the expected path lies under this
        // directory.
        test::TempProgramDir dir;
        const QString path = goodsPicturePath(sn);
        if (!usable) {
            // An unusable code yields an empty path rather than a cleaned-up one.
            QVERIFY(path.isEmpty());
            return;
        }
        QCOMPARE(path, dir.path() + QStringLiteral("/picture/") + sn + QStringLiteral(".jpg"));
    }

    // Storing trims first and last blanks and upper-cases the rest, so "  ab1 " becomes "AB1".
    void shortCodeRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("lower case") << "pg" << "PG";
        QTest::newRow("trimmed") << "  ab1 " << "AB1";
        QTest::newRow("empty clears") << "" << "";
    }
    void shortCodeRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(normalizeGoodsJm(typed), stored);
    }
};

QTEST_MAIN(TstGoodsPicture)
#include "tst_goodspicture.moc"
