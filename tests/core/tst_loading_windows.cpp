// The loading window at the program's start: its three texts, its timer, and
// the check of the database engine it runs.
#include "core/loading.h"
#include "tests/support/testSupport.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace jxc;

class TstLoadingWindows : public QObject {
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
};

QTEST_MAIN(TstLoadingWindows)
#include "tst_loading_windows.moc"
