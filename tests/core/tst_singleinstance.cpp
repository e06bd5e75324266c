// One copy of the program at a time: a second start ends at once and leaves
// the first undisturbed, and a lock left by a killed copy is taken over.
#include "tests/support/testSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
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
        QTemporaryDir runtime;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("JXC_HOME", home.path());
        env.insert("TMPDIR", tmp.path());
        env.insert("XDG_RUNTIME_DIR", runtime.path()); // the lock lives in the user's runtime folder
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
        QVERIFY(QFile::exists(runtime.filePath("qokelvo.lock")));
        env.insert("JXC_QUIT_AFTER_START", "1");
        QProcess third;
        third.setProcessEnvironment(env);
        third.start(JXC_APP_PATH, {});
        QVERIFY(third.waitForFinished(15000));
        QCOMPARE(third.exitCode(), 0);
        QVERIFY(QFile::exists(home.filePath("jxc.ini")));
        QVERIFY(QFile::exists(home.filePath("data/codeinfo.dll")));
    }

    // The lock is each user's own: a copy another user runs on the machine, or a lock another
    // user's copy left in the shared temporary folder, does not stop this user's start.
    void otherUsersDoNotStopAStart_data()
    {
        QTest::addColumn<bool>("running"); // another user's copy runs; else only its lock is left
        QTest::newRow("another user's copy running") << true;
        QTest::newRow("a lock left in the shared temporary folder") << false;
    }
    void otherUsersDoNotStopAStart()
    {
        QFETCH(bool, running);
        QTemporaryDir tmp;
        QTemporaryDir otherHome;
        QTemporaryDir otherRuntime;
        QTemporaryDir home;
        QTemporaryDir runtime;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", tmp.path()); // one temporary folder for the machine
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("JXC_LOADING_STEP_MS", "20");

        QProcess other;
        QLockFile left(tmp.filePath("qokelvo.lock"));
        if (running) {
            QProcessEnvironment otherEnv = env;
            otherEnv.insert("JXC_HOME", otherHome.path());
            otherEnv.insert("XDG_RUNTIME_DIR", otherRuntime.path());
            other.setProcessEnvironment(otherEnv);
            other.start(JXC_APP_PATH, {});
            QVERIFY(other.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(otherHome.filePath("data/jxc.mdb")), 15000);
        } else {
            // A live process's lock where every user's copy used to take it.
            left.setStaleLockTime(0);
            QVERIFY(left.tryLock(0));
        }

        env.insert("JXC_HOME", home.path());
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("JXC_QUIT_AFTER_START", "1");
        QProcess mine;
        mine.setProcessEnvironment(env);
        mine.start(JXC_APP_PATH, {});
        QVERIFY(mine.waitForFinished(15000));
        QCOMPARE(mine.exitCode(), 0);
        // It started: it made its program files.
        QVERIFY(QFile::exists(home.filePath("data/codeinfo.dll")));
        if (running) {
            QCOMPARE(other.state(), QProcess::Running);
            other.kill();
            QVERIFY(other.waitForFinished(5000));
        }
    }
};

QTEST_GUILESS_MAIN(TstSingleInstance)
#include "tst_singleinstance.moc"
