// The main window offscreen: panels, rights, login, backup, exit, screenshots.
#include "core/mainForm.h"
#include "core/menuRights.h"
#include "core/skin.h"
#include "tests/support/testSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

using namespace jxc;

namespace {

// Builds the folder next to the test executable. mkpath also succeeds when the folder exists, so
// repeated calls do no harm.
QString screenshotDir()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}

} // namespace

// These tests build the window directly, without a login. The temporary program folder is declared
// before the window and so outlives it.
class TstMainForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppTimer::setManualMode(true);
        // A named font and size keep the measured caption widths from following the machine's
        // default font.
        qApp->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    }

    void moduleButtonsShowOnePanel()
    {
        test::TempProgramDir dir;
        TF_MainForm w;
        w.show();
        QCOMPARE(w.currentPanel(), 1);
        // Panel 1 is up at the start, so the order begins with a real change and comes back to 1
        // at the end.
        for (int n : {4, 2, 6, 1}) {
            QTest::mouseClick(w.menuButton(n), Qt::LeftButton);
            QCOMPARE(w.currentPanel(), n);
            for (int m = 1; m <= 6; ++m)
                QCOMPARE(w.menuPanel(m)->isVisible(), m == n);
        }
    }

    void everyFunctionHasAButtonWhoseCaptionFits()
    {
        test::TempProgramDir dir;
        ChangeSkin(QStringLiteral("iMaginary"));
        TF_MainForm w;
        w.resize(1024, 700);
        w.show();
        for (const MenuFunction &f : menuFunctions()) {
            // A widget on a hidden panel reports itself as not visible, so the button's own panel
            // has to be shown first.
            w.showPanel(f.panel);
            QAbstractButton *b = w.button(f.button);
            QVERIFY2(b, qPrintable(f.button));
            QVERIFY2(b->isVisible(), qPrintable(f.button));
            const int textWidth = b->fontMetrics().horizontalAdvance(b->text());
            // Asks for 8 pixels beyond the text: a caption 60 wide needs a button of at least 68.
            QVERIFY2(textWidth + 8 <= b->width(), qPrintable(f.button + " " + b->text()));
        }
        ChangeSkin(QString());
    }

    void screenshots()
    {
        test::TempProgramDir dir;
        const QStringList skins = {"iMaginary", "Office2010Blue", "Black"};
        for (const QString &skin : skins) {
            ChangeSkin(skin);
            // Built after the skin change, so the window starts out in that skin.
            TF_MainForm w;
            w.resize(1280, 800);
            w.show();
            for (int n : {1, 6}) {
                w.showPanel(n);
                QVERIFY(w.grab().save(screenshotDir() + QStringLiteral("/main_%1_%2.png").arg(skin).arg(n)));
            }
        }
        ChangeSkin(QString());
    }
};

QTEST_MAIN(TstMainForm)
#include "tst_mainform.moc"
