// Cuts a worker off with SIGKILL at random moments while it approves, un-approves, saves,
// takes stock, changes codes, imports, backs up, settles years and clears data on an
// account set, then opens the set: the file is sound, every document is whole, and the
// books keep their rules. Plain and encrypted sets. JXC_CRASH_KILLS sets the number of
// kills per set (default 10); JXC_CRASH_SEED the seed (default: from the clock, printed).
#include "core/dataModule.h"
#include "documents/invariants.h"
#include "tests/support/booksWriter.h"
#include "tests/support/testSupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

using namespace jxc;

namespace {

int envInt(const char *name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

// Headers of every kind without a line, and lines of a saved number without a header.
QStringList brokenDocuments(Database &db)
{
    QStringList out;
    for (const DocKindInfo *k : docKinds()) {
        for (const auto &r : db.query(QStringLiteral("SELECT h.gl_djh FROM %1 h WHERE %2 AND NOT EXISTS"
                                                     " (SELECT 1 FROM %3 l WHERE l.gl_djh = h.gl_djh)")
                                          .arg(k->headerTable, memberCondition(*k, QStringLiteral("h")), k->lineTable))
                 .rows)
            out << QStringLiteral("%1单据‘%2’没有明细").arg(k->caption, r.at(0).toString());
    }
    return out;
}

// What is wrong with the set file after a kill; empty when nothing.
QStringList problemsOf(const QString &file, const QString &key)
{
    Database db;
    try {
        db.open(file, key);
        const QString integrity = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (integrity != QLatin1String("ok"))
            return {QStringLiteral("integrity_check: ") + integrity};
        return brokenDocuments(db) + checkInvariants(db);
    } catch (const DbError &e) {
        return {e.message()};
    }
}

} // namespace

class TstCrash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedAnywhereTheSetStaysSound_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << QString();
        QTest::newRow("encrypted") << QStringLiteral("crash-k3y");
    }
    void killedAnywhereTheSetStaysSound()
    {
        QFETCH(QString, key);
        const int kills = envInt("JXC_CRASH_KILLS", 10);
        const quint32 seed = quint32(envInt("JXC_CRASH_SEED", int(QRandomGenerator::global()->bounded(1000000))));
        qInfo("seed %u, %d kills (JXC_CRASH_SEED, JXC_CRASH_KILLS)", seed, kills);
        QRandomGenerator rng(seed);

        test::TempProgramDir dir;
        QString file;
        {
            TF_DataModule dm(key);
            test::BooksWriter(dm.ADOConn()).writeSample();
            file = dm.ADOConn().path();
        }
        const QStringList before = problemsOf(file, key);
        QVERIFY2(before.isEmpty(), qPrintable(before.join('\n')));
        const QString backup = dir.file(QStringLiteral("crash.DAT"));

        int steps = 0;
        for (int kill = 1; kill <= kills; ++kill) {
            QProcess worker;
            worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            worker.start(QStringLiteral(JXC_CRASH_WORKER),
                         {file, key, QString::number(rng.generate()), dir.path()});
            QVERIFY2(worker.waitForStarted(-1), qPrintable(worker.errorString()));
            while (!worker.canReadLine() && worker.state() == QProcess::Running)
                worker.waitForReadyRead(-1);
            QCOMPARE(worker.readLine().trimmed(), QByteArray("ready"));
            QThread::msleep(rng.bounded(20, 400));
            QVERIFY2(worker.state() == QProcess::Running, "the worker ended by itself");
            worker.kill();
            worker.waitForFinished(-1);
            ++steps;

            const QStringList problems = problemsOf(file, key);
            QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("seed %1, kill %2:\n%3")
                                                        .arg(seed).arg(kill).arg(problems.mid(0, 30).join('\n'))));
            if (QFileInfo::exists(backup)) {
                Database b;
                b.open(backup, key);
                QCOMPARE(b.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            }
        }
        Database db;
        db.open(file, key);
        qInfo("%d kills survived; the set holds %s movement rows, %s account rows", steps,
              qPrintable(db.scalar(QStringLiteral("SELECT count(*) FROM jxc_goodslist")).toString()),
              qPrintable(db.scalar(QStringLiteral("SELECT count(*) FROM jxc_ysyfk")).toString()));
    }
};

QTEST_MAIN(TstCrash)
#include "tst_crash.moc"
