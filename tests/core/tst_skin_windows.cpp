// Skins on screen: the skin window previews a skin and keeps it only when
// confirmed, and in every skin a disabled control looks unlike an enabled one.
#include "core/appTimer.h"
#include "core/topbar/skin.h"
#include "core/topbar/skinLogic.h"
#include "tests/core/mainFormFixture.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using namespace jxc;

namespace {

using test::whenModal;
using Program = test::CoreProgram;

} // namespace

// Each test that opens the skin window sets its whenModal callback before the click, since the
// click returns only after the callback has closed the modal window. The skin belongs to the whole
// application, so the data-driven tests end with an empty skin name.
class TstSkinWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::startWindowTests(); }

    // Qt Test runs this after each test function and each data row, even a failed one.
    void cleanup() { setClock({}); }

    void skinWindowPreviewsAndKeeps()
    {
        Program p;
        p.start();
        whenModal([&] {
            auto *s = qobject_cast<TF_Skin *>(p.w->openedWindow("TF_Skin"));
            QVERIFY(s && s->isVisible());
            QCOMPARE(s->comSkin->currentText(), QStringLiteral("iMaginary"));
            s->comSkin->setCurrentIndex(s->comSkin->findText("Black"));
            QCOMPARE(currentSkin(), QStringLiteral("Black")); // previewed at once
            QTest::mouseClick(s->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(p.w->button("btn_Menu6_Right5"), Qt::LeftButton);
        QCOMPARE(p.db().scalar("SELECT skin_name FROM jxc_skin WHERE a_name='admin'").toString(), QStringLiteral("Black"));
        // A preview closed without 确定更换 stays on screen but is not kept.
        whenModal([&] {
            auto *s = qobject_cast<TF_Skin *>(p.w->openedWindow("TF_Skin"));
            // The window opens on the skin kept by the first pass, read back after 确定更换.
            QCOMPARE(s->comSkin->currentText(), QStringLiteral("Black"));
            s->comSkin->setCurrentIndex(s->comSkin->findText("Coffee"));
            s->reject();
        });
        // A second button opens the same window.
        QTest::mouseClick(p.w->button("btn_Menu3_Right4"), Qt::LeftButton);
        QCOMPARE(currentSkin(), QStringLiteral("Coffee"));
        QCOMPARE(p.db().scalar("SELECT skin_name FROM jxc_skin WHERE a_name='admin'").toString(), QStringLiteral("Black"));
    }

    // The skin list drops 20 rows, in the skin in force and without one; the others scroll.
    void skinListDropsTwentyRows_data()
    {
        QTest::addColumn<QString>("skin");
        QTest::newRow("iMaginary") << "iMaginary";
        QTest::newRow("no skin") << "";
    }
    void skinListDropsTwentyRows()
    {
        QFETCH(QString, skin);
        Program p;
        p.start();
        ChangeSkin(skin);
        // Stays -1 if the callback stops before counting, so the comparison with 20 cannot pass by
        // accident.
        int shown = -1;
        whenModal([&] {
            auto *s = qobject_cast<TF_Skin *>(p.w->openedWindow("TF_Skin"));
            QVERIFY(s && s->isVisible());
            s->comSkin->showPopup();
            QAbstractItemView *list = s->comSkin->view();
            // Row rectangles mean something only once the popup is laid out on screen.
            QVERIFY(QTest::qWaitForWindowExposed(list->window()));
            // From the top, the first row lines up with the edge of the list and is not cut.
            list->scrollToTop();
            // A visible scroll bar shows that more skins exist than fit.
            QVERIFY(list->verticalScrollBar()->isVisible());
            // The rows wholly inside the list.
            shown = 0;
            // visualRect is in viewport coordinates, and contains() needs the full rectangle
            // inside, so a row cut by the lower edge is not counted.
            for (int r = 0; r < s->comSkin->count(); ++r)
                if (list->viewport()->rect().contains(list->visualRect(s->comSkin->model()->index(r, 0))))
                    ++shown;
            test::keepScreenshot(list->window(), QStringLiteral("skin_list_%1.png").arg(skin.isEmpty() ? "plain" : skin),
                                 p.dir);
            s->comSkin->hidePopup();
            s->reject();
        });
        QTest::mouseClick(p.w->button("btn_Menu6_Right5"), Qt::LeftButton);
        QCOMPARE(shown, 20);
        ChangeSkin(QString());
    }

    // In every skin a disabled button and a disabled menu item look unlike
    // the same control enabled.
    void disabledControlsLookDisabled_data()
    {
        QTest::addColumn<QString>("skin");
        // One row per skin, so a failure names the skin at fault.
        for (const QString &name : skinNames())
            QTest::newRow(qPrintable(name)) << name;
    }

    void disabledControlsLookDisabled()
    {
        QFETCH(QString, skin);
        // This folder holds no skin files, so each look comes from the template.
        test::TempProgramDir dir;
        ChangeSkin(skin);
        QWidget window;
        auto *lay = new QHBoxLayout(&window);
        auto *on = new QPushButton(QStringLiteral("审核单据"));
        auto *off = new QPushButton(QStringLiteral("审核单据"));
        off->setEnabled(false);
        lay->addWidget(on);
        lay->addWidget(off);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Pictures of different sizes would always be unequal, so equal sizes are required first;
        // then only the drawing can differ.
        QCOMPARE(on->size(), off->size());
        QVERIFY(on->grab().toImage() != off->grab().toImage());

        QMenu menu;
        QAction *enabled = menu.addAction(QStringLiteral("粘贴操作员(&Z)"));
        QAction *disabled = menu.addAction(QStringLiteral("粘贴操作员(&Z)"));
        disabled->setEnabled(false);
        // The menu is never shown, so style and size are applied by hand before the grab.
        menu.ensurePolished();
        menu.adjustSize();
        const QImage shot = menu.grab().toImage();
        // One grab holds both items, with the same text; each is cut out by its own rectangle.
        const QRect a = menu.actionGeometry(enabled), b = menu.actionGeometry(disabled);
        QCOMPARE(a.size(), b.size());
        QVERIFY(shot.copy(a) != shot.copy(b));
        ChangeSkin(QString());
    }
};

// Makes the QApplication that widgets need.
QTEST_MAIN(TstSkinWindows)
#include "tst_skin_windows.moc"
