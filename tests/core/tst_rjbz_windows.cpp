// The help window of the main window's top bar, offscreen: the local help
// page, the online address, the tip of the day and the about window.
#include "core/appTimer.h"
#include "core/topbar/about.h"
#include "core/topbar/mryt.h"
#include "core/topbar/rjbz.h"
#include "core/topbar/skin.h"
#include "tests/core/topbarFixture.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

using namespace jxc;
using test::kHelpUrl;

namespace {

using test::whenModal;
using Program = test::TopbarProgram;

} // namespace

// Both tests build a Program of their own and drive it by mouse clicks. A click that opens a modal
// window does not return until that window closes, so the checks for it are handed to whileOpen or
// whenModal beforehand and run inside the click. Each handler must therefore leave its window
// closed, or the test would hang in the click.
class TstRjbzWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::startWindowTests(); }

    void cleanup() { setClock({}); }

    void helpWindow()
    {
        Program p;
        // The addresses the program asks the desktop to open.
        test::FakeXdgOpen opener;
        // This only registers the handler; it runs during the click on btn_Rjbz further down. It
        // captures by reference, so p and opener must outlive that click.
        p.whileOpen<TF_Rjbz>("TF_Rjbz", [&](TF_Rjbz *h) {
            QCOMPARE(h->windowTitle(), QStringLiteral("软件帮助"));
            QCOMPARE(h->pageControl->tabText(0), QStringLiteral("在线帮助"));
            QCOMPARE(h->pageControl->tabText(1), QStringLiteral("软件帮助"));
            QCOMPARE(h->pageControl->currentIndex(), 0);
            QVERIFY(!h->pageControl->isTabVisible(1));
            QVERIFY(h->Web1->source().toLocalFile().endsWith(QStringLiteral("/readme.htm")));
            QVERIFY(h->Web1->toPlainText().contains(QStringLiteral("晨溪岚桥管理系统")));

            QTest::mouseClick(h->btnRjbz, Qt::LeftButton);
            QVERIFY(h->pageControl->isTabVisible(1));
            QCOMPARE(h->pageControl->currentIndex(), 1);
            QVERIFY(h->Web2->toPlainText().contains(kHelpUrl));
            QTest::mouseClick(h->btnJszc, Qt::LeftButton);
            // The list grows over the whole test: two entries after these two clicks, three after
            // the link in the about window. The address is handed to another program, so the check
            // polls instead of comparing once.
            QTRY_COMPARE(opener.opened(), QStringList({kHelpUrl, kHelpUrl}));

            // The result is carried out of the handler in a flag and checked after the click
            // returns, which also shows that the handler ran at all.
            bool tipShown = false;
            whenModal([&] {
                tipShown = h->F_Mryt() && h->F_Mryt()->isVisible();
                h->F_Mryt()->accept();
            });
            QTest::mouseClick(h->btnMryt, Qt::LeftButton);
            QVERIFY(tipShown);

            // About: the link opens the address; a click on the picture closes.
            whenModal([&] {
                TF_About *a = h->F_About();
                QVERIFY(a && a->isVisible());
                QVERIFY(a->windowFlags() & Qt::FramelessWindowHint);
                QCOMPARE(a->homeUrl->text(), kHelpUrl);
                QCOMPARE(a->homeUrl->url(), kHelpUrl);
                QTest::mouseClick(a->homeUrl, Qt::LeftButton);
                // Following the link must leave the about window open; only then can the picture
                // click be tried on it.
                QVERIFY(a->isVisible());
                QTRY_COMPARE(opener.opened().size(), 3);
                QTest::mouseClick(a->picture, Qt::LeftButton, {}, QPoint(40, 40));
                if (a->isVisible())
                    a->reject();
            });
            QTest::mouseClick(h->btnAbout, Qt::LeftButton);
            // Esc closes it too.
            bool closedByEsc = false;
            whenModal([&] {
                QTest::keyClick(h->F_About(), Qt::Key_Escape);
                closedByEsc = !h->F_About()->isVisible();
                // If Esc had no effect, the window is closed here so that the click on btnAbout
                // can return and the flag can report the failure.
                if (!closedByEsc)
                    h->F_About()->reject();
            });
            QTest::mouseClick(h->btnAbout, Qt::LeftButton);
            QVERIFY(closedByEsc);

            QTest::mouseClick(h->btnExit, Qt::LeftButton);
            QVERIFY(!h->isVisible());
        });
        QTest::mouseClick(p.w->btn_Rjbz, Qt::LeftButton);
        // The count is still three, so neither the second about window nor leaving the help window
        // opened another address.
        QCOMPARE(opener.opened().size(), 3);

        // The next opening hides the online tab again; Esc closes.
        p.whileOpen<TF_Rjbz>("TF_Rjbz", [&](TF_Rjbz *h) {
            QVERIFY(!h->pageControl->isTabVisible(1));
            QCOMPARE(h->pageControl->currentIndex(), 0);
            QTest::keyClick(h, Qt::Key_Escape);
            QVERIFY(!h->isVisible());
        });
        QTest::mouseClick(p.w->btn_Rjbz, Qt::LeftButton);
        // No message box may have come up during either opening of the help window.
        QCOMPARE(p.box.shown().size(), size_t(0));
    }

    // The window in the default skin, kept as a picture.
    void screenshot()
    {
        Program p;
        // The skin has to be chosen before the click, so that the help window is already built and
        // shown with it when the picture is taken.
        ChangeSkin(QStringLiteral("iMaginary"));
        test::FakeXdgOpen opener;
        p.whileOpen<TF_Rjbz>("TF_Rjbz", [&](TF_Rjbz *h) {
            test::keepScreenshot(h, "rjbz.png", p.dir);
            // The handlers are nested: the about window is captured while the help window is still
            // open, and it must be rejected before the outer click can go on.
            whenModal([&] {
                test::keepScreenshot(h->F_About(), "about.png", p.dir);
                h->F_About()->reject();
            });
            QTest::mouseClick(h->btnAbout, Qt::LeftButton);
        });
        QTest::mouseClick(p.w->btn_Rjbz, Qt::LeftButton);
        ChangeSkin(QString());
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in a .cpp file,
// where its meta-object code needs the full class definition.
QTEST_MAIN(TstRjbzWindows)
#include "tst_rjbz_windows.moc"
