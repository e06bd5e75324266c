// One copy of the program at a time: a second start ends at once and leaves
// the first undisturbed, and a lock left by a killed copy is taken over.
#include "tests/support/testSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TstSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondCopyEndsAtOnce()
    {
        QTemporaryDir home;
        QTemporaryDir tmp;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("JXC_HOME", home.path());
        env.insert("TMPDIR", tmp.path()); // the lock lives in the temporary folder
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("JXC_LOADING_STEP_MS", "20");

        QProcess first;
        first.setProcessEnvironment(env);
        first.start(JXC_APP_PATH, {});
        QVERIFY(first.waitForStarted());
        // The first copy has started when it has written its program files.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(home.filePath("data/jxc.mdb")), 15000);

        QProcess second;
        second.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        second.start(JXC_APP_PATH, {});
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(t.elapsed() < 3000);
        QCOMPARE(first.state(), QProcess::Running); // undisturbed

        // A copy killed without cleaning up leaves a stale lock that the next start takes over.
        first.kill();
        QVERIFY(first.waitForFinished(5000));
        QVERIFY(QFile::exists(tmp.filePath("qokelvo.lock")));
        env.insert("JXC_QUIT_AFTER_START", "1");
        QProcess third;
        third.setProcessEnvironment(env);
        third.start(JXC_APP_PATH, {});
        QVERIFY(third.waitForFinished(15000));
        QCOMPARE(third.exitCode(), 0);
        QVERIFY(QFile::exists(home.filePath("jxc.ini")));
        QVERIFY(QFile::exists(home.filePath("data/codeinfo.dll")));
    }
};

QTEST_GUILESS_MAIN(TstSingleInstance)
#include "tst_singleinstance.moc"
