// Skins: each operator's skin, skin files looked up by plain name, and the
// look of every offered skin made from the one template.
#include "core/dbObjects.h"
#include "core/topbar/skinLogic.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>

using namespace jxc;

namespace {

// A new account set in memory.
void newAccountSet(Database &db)
{
    db.openMemory();
    initDatabase(db);
}

} // namespace

class TstSkin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void operatorSkins()
    {
        Database db;
        newAccountSet(db);
        QCOMPARE(firstSkinName(db), QStringLiteral("iMaginary"));
        QCOMPARE(operatorSkin(db, "admin"), QStringLiteral("iMaginary"));
        // An operator without a row gets one with the default skin.
        QCOMPARE(operatorSkin(db, "张三"), QStringLiteral("iMaginary"));
        QCOMPARE(db.scalar("SELECT count(*) FROM jxc_skin WHERE a_name='张三'").toInt(), 1);
        storeOperatorSkin(db, "张三", "Black");
        QCOMPARE(operatorSkin(db, "张三"), QStringLiteral("Black"));
        QCOMPARE(operatorSkin(db, "admin"), QStringLiteral("iMaginary"));
        QCOMPARE(db.scalar("SELECT count(*) FROM jxc_skin WHERE a_name='张三'").toInt(), 1);
    }

    void skinFilesAreLookedUpByPlainName()
    {
        test::TempProgramDir dir;
        QDir().mkpath(dir.file("skinfiles"));
        QFile f(dir.file("skinfiles/Foggy.qss"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("QWidget { color: gray; }");
        f.close();
        QFile outside(dir.file("evil.qss"));
        QVERIFY(outside.open(QIODevice::WriteOnly));
        outside.close();

        QCOMPARE(skinFile("Foggy"), dir.file("skinfiles/Foggy.qss"));
        QCOMPARE(skinStyleSheet("Foggy"), QStringLiteral("QWidget { color: gray; }"));
        QCOMPARE(skinFile("Lilian"), QString()); // no file: the skin's own colours
        QVERIFY(skinStyleSheet("Lilian").startsWith(QStringLiteral("/* Lilian */")));
        QCOMPARE(skinStyleSheet("NoSuchSkin"), QString()); // no skin: the platform's look
        QCOMPARE(skinFile("../evil"), QString());
        QCOMPARE(skinFile(""), QString());
    }

    // Each of the offered skins, the default among them, has a look of its own
    // made from the one template: no two alike, no colour left unfilled.
    void everyOfferedSkinHasItsOwnLook()
    {
        test::TempProgramDir dir; // no skin files: every look comes from the template
        QCOMPARE(skinNames().size(), 45);
        QVERIFY(skinNames().contains(defaultSkinName()));
        QSet<QString> sheets;
        for (const QString &name : skinNames()) {
            const QString sheet = skinStyleSheet(name);
            QVERIFY2(sheet.contains(QStringLiteral("QPushButton:disabled")), qPrintable(name));
            QVERIFY2(!sheet.contains(QLatin1Char('@')), qPrintable(name));
            sheets.insert(sheet.section(QLatin1Char('\n'), 1)); // without the name line
        }
        QCOMPARE(sheets.size(), skinNames().size());
    }
};

QTEST_GUILESS_MAIN(TstSkin)
#include "tst_skin.moc"
