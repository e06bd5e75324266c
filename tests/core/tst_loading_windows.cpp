#include "core/loading.h"
#include "core/singleInstance.h"
#include "tests/support/testSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace jxc;

class TstStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadingShowsThreeTextsThenCloses()
    {
        TF_Loading w;
        QCOMPARE(w.size(), QSize(700, 323));
        QCOMPARE(w.windowTitle(), QStringLiteral("岚桥"));
        QSignalSpy texts(&w, &TF_Loading::messageShown);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("晨溪岚桥管理系统"));
        QCOMPARE(w.step(), 1);
        // The splash picture fills the window (its top is deep blue).
        const QColor corner = w.grab().toImage().pixelColor(20, 20);
        QVERIFY2(corner.blue() > 120 && corner.red() < 80, qPrintable(corner.name()));
        // The timer's ticks, driven by hand: no test waits a second.
        w.Timer1->stop();
        w.Timer1Timer();
        w.Timer1Timer();
        QVERIFY(w.isVisible());
        w.Timer1Timer();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QStringList shown;
        for (const auto &args : texts)
            shown << args.at(0).toString();
        QCOMPARE(shown, QStringList({"正在装载系统......", "正在设置环境参数......", "系统即将启动......"}));
    }

    void loadingTimerRunsAtItsInterval()
    {
        TF_Loading w;
        w.setStepInterval(10);
        QElapsedTimer t;
        t.start();
        w.exec();
        QCOMPARE(w.message(), QStringLiteral("系统即将启动......"));
        QVERIFY(t.elapsed() < 2000);
    }

    void databaseEngineWorks() { QCOMPARE(checkDatabaseEngine(), QString()); }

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

QTEST_MAIN(TstStartup)
#include "tst_loading_windows.moc"
