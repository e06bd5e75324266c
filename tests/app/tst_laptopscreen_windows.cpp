// Every window of the program on a 1366×768 laptop screen: opened through the
// window registry with the main window as owner (as the program opens them),
// each fits the screen below a desktop panel and a title bar, with every button
// inside the window; a window whose content is a list can be resized. The main
// window itself fits, shows its status bar and can be maximised.
#include "app/programWindows.h"
#include "core/widgets/windowRegistry.h"
#include "masterdata/kitSection.h"
#include "masterdata/spxxglAdd.h"
#include "tests/support/programFixture.h"
#include "tests/support/testSupport.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace jxc;

namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
// What the desktop takes from the screen's height: a panel and the window's title bar.
constexpr int kPanel = 32;
constexpr int kTitleBar = 32;
const QSize kRoom(kScreenWidth, kScreenHeight - kPanel - kTitleBar);

// The buttons of `w` that lie (partly) outside it, by name or text.
QStringList buttonsOutside(QWidget *w)
{
    QStringList out;
    for (QPushButton *b : w->findChildren<QPushButton *>()) {
        if (!b->isVisible())
            continue;
        // Buttons inside a list or a scrolled area scroll into view.
        bool scrolled = false;
        for (QWidget *p = b->parentWidget(); p && p != w; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea *>(p);
        if (scrolled)
            continue;
        const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
        if (!w->rect().contains(r))
            out << (b->objectName().isEmpty() ? b->text() : b->objectName());
    }
    return out;
}

// The window's content is a list: a list view takes a third of it or more.
bool showsAList(QWidget *w)
{
    for (QAbstractItemView *v : w->findChildren<QAbstractItemView *>())
        if (v->isVisible() && 3 * v->width() * v->height() >= w->width() * w->height())
            return true;
    return false;
}

} // namespace

class TestLaptopScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        test::startWindowTests();
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(kScreenWidth, kScreenHeight));
    }

    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("windowClass");
        test::Program program;
        for (const QString &c : WindowRegistry::instance().classes())
            QTest::newRow(qPrintable(c)) << c;
    }
    void everyWindowFits()
    {
        QFETCH(QString, windowClass);
        test::Program program;
        program.loginAs();
        std::unique_ptr<QDialog> w(WindowRegistry::instance().create(windowClass, program.w.get()));
        QVERIFY(w);
        w->show();
        QApplication::processEvents();
        check(w.get());
        test::keepScreenshot(w.get(), windowClass + QStringLiteral("_1366x768.png"), program.dir);
    }

    // The goods dialogs with their kit section (配料信息) shown are the tallest.
    void goodsDialogsWithTheirKitFit_data()
    {
        QTest::addColumn<QString>("windowClass");
        QTest::newRow("add") << QStringLiteral("TF_Spxxgl_Add");
        QTest::newRow("quick add") << QStringLiteral("TF_Cgjh_Goods_Add");
    }
    void goodsDialogsWithTheirKitFit()
    {
        QFETCH(QString, windowClass);
        test::Program program;
        program.loginAs();
        std::unique_ptr<QDialog> d(WindowRegistry::instance().create(windowClass, program.w.get()));
        auto *w = qobject_cast<TF_GoodsDialog *>(d.get());
        QVERIFY(w);
        w->show();
        w->chkTssp->setChecked(true);
        QApplication::processEvents();
        QVERIFY(w->grpKit->isVisible());
        check(w);
        test::keepScreenshot(w, windowClass + QStringLiteral("_kit_1366x768.png"), program.dir);
    }

    void mainWindowFitsAndMaximises()
    {
        test::Program program;
        program.loginAs();
        TF_MainForm *w = program.w.get();
        // Not maximised (no window manager does it), it fits the screen below a title bar.
        w->showNormal();
        QApplication::processEvents();
        const QSize room = QGuiApplication::primaryScreen()->availableSize() - QSize(0, kTitleBar);
        QVERIFY2(w->width() <= room.width() && w->height() <= room.height(),
                 qPrintable(QStringLiteral("%1×%2").arg(w->width()).arg(w->height())));
        QStatusBar *bar = w->statusBar();
        QVERIFY(bar && bar->isVisible());
        QVERIFY(w->rect().contains(QRect(bar->mapTo(w, QPoint(0, 0)), bar->size())));
        QVERIFY(buttonsOutside(w).isEmpty());
        QVERIFY(w->maximumWidth() >= kScreenWidth && w->maximumHeight() >= kScreenHeight);
        w->showMaximized();
        QTRY_COMPARE(w->frameGeometry().size(), QGuiApplication::primaryScreen()->availableSize());
        QVERIFY(w->rect().contains(QRect(bar->mapTo(w, QPoint(0, 0)), bar->size())));
        test::keepScreenshot(w, QStringLiteral("main_1366x768.png"), program.dir);
    }

private:
    void check(QWidget *w)
    {
        const QString size = QStringLiteral("%1×%2, minimum %3×%4")
                                 .arg(w->width()).arg(w->height())
                                 .arg(w->minimumWidth()).arg(w->minimumHeight());
        QVERIFY2(w->width() <= kRoom.width() && w->height() <= kRoom.height(), qPrintable(size));
        const QStringList outside = buttonsOutside(w);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char(' '))));
        if (showsAList(w))
            QVERIFY2(w->minimumSize() != w->maximumSize(), "a window with a list can be resized");
    }
};

// The screen is set before the application starts: the offscreen platform
// reads it from a configuration file.
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    {
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(QStringLiteral(R"({"screens":[{"name":"laptop","x":0,"y":0,"width":%1,"height":%2,)"
                               R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                    .arg(kScreenWidth).arg(kScreenHeight).toUtf8());
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QApplication app(argc, argv);
    TestLaptopScreen t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_laptopscreen_windows.moc"
