// The customer price list window driven offscreen: opened from the customer
// list, adding through the goods panel and the price dialog, refusals,
// changing, deleting and exporting.
#include "core/Comm.h"
#include "core/widgets/fileDialogs.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/windowRegistry.h"
#include "masterdata/khbj.h"
#include "masterdata/khbjLogic.h"
#include "masterdata/khgl.h"
#include "masterdata/masterdataWindows.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace jxc;
using test::keepScreenshot;
using test::modal;
using test::SaveTo;
using test::whenModal;

namespace {

// Writes goods straight into the table. The fixed values matter to addChangeDeleteExport: 8.5 is
// the price the dialog presets, and 宁波, 红色 and 畅销 are the texts it shows. `disabled` sets g_jy to
// 1, which keeps the goods out of the panel's grid.
void addGoods(test::AccountSet &set, const QString &sn, bool disabled = false)
{
    set.db().exec(QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, dw_name, gg_name, g_jj, g_sj, g_pjjj, g_jy,"
                                 " g_kc, g_sccs, color_name, g_bz)"
                                 " VALUES (?, ?, '个', 'A1', 8.5, 12, 9, ?, 20, '宁波', '红色', '畅销')"),
                  {sn, QStringLiteral("商品") + sn, disabled ? 1 : 0});
}

// Chooses goods `sn` in the goods panel and fills the price dialog that follows.
void chooseAndPrice(TF_Khbj &w, const QString &sn, const QString &price, const QString &note,
                    const QString &expectTitle = QStringLiteral("添加报价"))
{
    w.btnAdd->click();
    QVERIFY(w.pnlGoods->isVisible());
    QVERIFY(w.gridGoods->locate(QStringLiteral("g_sn"), sn));
    // Registered before btnGoodsOK is clicked, because that click opens the modal dialog and
    // returns only after it is closed; the dialog has to be filled in and confirmed from inside.
    whenModal([&] {
        auto *d = modal<TF_Khbj_Sele>();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), expectTitle);
        d->edtPrice->setValue(Decimal::fromString(price));
        d->edtNote->setText(note);
        d->btnOK->click();
    });
    w.btnGoodsOK->click();
    QVERIFY(!w.pnlGoods->isVisible());
}

} // namespace

class TstKhbjWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() before each test function. The login state is global and one test
    // switches the operator to 李四, so it is rebuilt here. Amounts compared as text, such as ￥8.50,
    // expect two decimals.
    void init()
    {
        loginState().clear();
        loginState().czyName = QStringLiteral("张三");
        loginState().jeDecimals = 2;
    }

    void openedFromCustomerList()
    {
        test::AccountSet set;
        test::ScriptedMsgBox box;
        registerMasterdataWindows(WindowRegistry::instance(), set.dm);
        // Goods 00000000 cannot be chosen in the goods panel, so this price is written directly;
        // the window still lists and counts it.
        set.db().exec(QStringLiteral("INSERT INTO jxc_khbj (kh_sn, g_sn, kb_dj, kb_note, kb_date, a_name)"
                                     " VALUES ('100001', '00000000', 3, '', '2026-01-01', 'admin')"));
        TF_Khgl list(set.dm);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QString name = set.value(QStringLiteral("SELECT kh_name FROM jxc_khxx WHERE kh_sn='100001'"));
        // Shows that the handler ran. If the click opened no window, the checks inside the handler
        // would be skipped and the test would pass without them.
        bool seen = false;
        whenModal([&] {
            auto *w = modal<TF_Khbj>();
            QVERIFY(w);
            seen = true;
            QCOMPARE(w->windowTitle(), QStringLiteral("客户报价--") + name);
            QCOMPARE(w->curKhSn, QStringLiteral("100001"));
            QCOMPARE(w->grid->rowCount(), 1);
            QCOMPARE(w->grid->footerText(QStringLiteral("g_sn")), QStringLiteral("记录数：1"));
            w->btnExit->click();
        });
        list.btnPrice->click();
        QVERIFY(seen);
        // Closing the window hides it but leaves it a child of the list, so findChild still finds
        // it.
        QVERIFY(!list.findChild<TF_Khbj *>()->isVisible());
        // The registry outlives this test, while the registration was made with this test's
        // set.dm, so the price window is taken out again.
        for (const char *c : {"TF_Khbj"})
            WindowRegistry::instance().remove(QLatin1String(c));
    }

    // One scenario whose stages build on each other: G1 is added at 15.5 and G2 at 30, G1 is
    // changed to 14 and then deleted, which leaves G2. Inserting or reordering a stage changes the
    // row counts that later stages expect.
    void addChangeDeleteExport()
    {
        test::AccountSet set;
        test::ScriptedMsgBox box;
        addGoods(set, QStringLiteral("G1"));
        addGoods(set, QStringLiteral("G2"));
        addGoods(set, QStringLiteral("G9"), true);
        TF_Khbj w(set.dm, nullptr);
        w.curKhSn = QStringLiteral("100001");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(!w.pnlGoods->isVisible());
        QCOMPARE(w.grid->rowCount(), 0);
        // Neither the discount goods nor disabled goods can be chosen.
        QCOMPARE(w.gridGoods->rowCount(), 2);
        QVERIFY(!w.gridGoods->locate(QStringLiteral("g_sn"), QStringLiteral("00000000")));
        QVERIFY(!w.gridGoods->locate(QStringLiteral("g_sn"), QStringLiteral("G9")));

        // The price dialog shows the goods and presets its purchase price; 0 is refused.
        w.btnAdd->click();
        QVERIFY(w.gridGoods->locate(QStringLiteral("g_sn"), QStringLiteral("G1")));
        QCOMPARE(w.gridGoods->displayText(w.gridGoods->currentRow(), QStringLiteral("g_jj")), QStringLiteral("￥8.50"));
        keepScreenshot(&w, QStringLiteral("khbj_goods.png"), set.dir);
        whenModal([&] {
            auto *d = modal<TF_Khbj_Sele>();
            QVERIFY(d);
            QCOMPARE(d->g_name->text(), QStringLiteral("商品G1"));
            QCOMPARE(d->g_sccs->text(), QStringLiteral("宁波"));
            QCOMPARE(d->color_name->text(), QStringLiteral("红色"));
            QCOMPARE(d->g_bz->text(), QStringLiteral("畅销"));
            QCOMPARE(d->edtPrice->value(), Decimal::fromString("8.5"));
            QCOMPARE(d->edtPrice->displayText(), QStringLiteral("￥8.50"));
            QCOMPARE(d->edtNote->text(), QString());
            // A default Decimal is zero. The refusal leaves the dialog open, so the same dialog is
            // then corrected to 15.5 and confirmed.
            d->edtPrice->setValue(Decimal());
            d->btnOK->click();
            QVERIFY(d->isVisible());
            QCOMPARE(box.informations(), QStringList{kKhbjPriceNotPositive});
            d->edtPrice->setValue(Decimal::fromString("15.5"));
            d->edtNote->setText(QStringLiteral("老客户"));
            keepScreenshot(d, QStringLiteral("khbj_sele.png"), set.dir);
            // F5 confirms in place of btnOK; the dialog is activated first so that it is the
            // active window when the key arrives.
            test::activate(d);
            QTest::keyClick(d, Qt::Key_F5);
        });
        w.btnGoodsOK->click();
        QCOMPARE(w.grid->rowCount(), 1);
        QCOMPARE(w.grid->displayText(0, QStringLiteral("kb_dj")), QStringLiteral("￥15.50"));
        QCOMPARE(set.value(QStringLiteral("SELECT kb_note || '/' || a_name FROM jxc_khbj")), QStringLiteral("老客户/张三"));

        // The same goods again is refused and nothing is written.
        box.clear();
        // The duplicate is refused after the price dialog is confirmed, not in the panel, so the
        // whole helper runs through. The message list is compared exactly, which is why the box
        // was cleared of the earlier price refusal.
        chooseAndPrice(w, QStringLiteral("G1"), QStringLiteral("20"), QString());
        QCOMPARE(box.informations(), QStringList{kKhbjExists});
        QCOMPARE(set.value(QStringLiteral("SELECT count(*) FROM jxc_khbj")), QStringLiteral("1"));
        chooseAndPrice(w, QStringLiteral("G2"), QStringLiteral("30"), QStringLiteral("新"));
        QCOMPARE(w.grid->rowCount(), 2);
        keepScreenshot(&w, QStringLiteral("khbj.png"), set.dir);

        // Change the first row: its price and note are shown; the operator stays.
        set.db().exec(QStringLiteral("UPDATE jxc_khbj SET kb_date='2020-01-01' WHERE g_sn='G1'"));
        // A different operator and the backdated kb_date make the outcome visible: the change must
        // renew the date but keep 张三 as a_name.
        loginState().czyName = QStringLiteral("李四");
        QVERIFY(w.grid->locate(QStringLiteral("g_sn"), QStringLiteral("G1")));
        whenModal([&] {
            auto *d = modal<TF_Khbj_Sele>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("修改报价"));
            QCOMPARE(d->edtPrice->value(), Decimal::fromString("15.5"));
            QCOMPARE(d->edtPrice->displayText(), QStringLiteral("￥15.50"));
            QCOMPARE(d->edtNote->text(), QStringLiteral("老客户"));
            d->edtPrice->setValue(Decimal(14));
            d->btnOK->click();
        });
        w.btnModi->click();
        QCOMPARE(set.value(QStringLiteral("SELECT kb_dj || '/' || kb_date || '/' || a_name FROM jxc_khbj WHERE g_sn='G1'")),
                 QStringLiteral("14/") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("/张三"));
        // The window keeps its dialog between uses, and openMode has to be blank again once a
        // change is finished.
        QVERIFY(w.seleDialog()->openMode.isEmpty());

        // Export writes the rows; delete asks and removes the focused row only.
        const QString xls = set.dir.path() + QStringLiteral("/khbj.xls");
        {
            // The block limits the chosen save path to this one export click.
            SaveTo save(xls);
            w.btnExport->click();
        }
        QVERIFY(QFile::exists(xls));
        // Answers are used in order: the first delete gets No and keeps both rows, the second gets
        // Yes and removes G1.
        box.answer(MsgBox::No).answer(MsgBox::Yes);
        w.btnDel->click();
        QCOMPARE(w.grid->rowCount(), 2);
        QVERIFY(w.grid->locate(QStringLiteral("g_sn"), QStringLiteral("G1")));
        w.btnDel->click();
        QCOMPARE(box.questions(), (QStringList{kKhbjDeleteAsk, kKhbjDeleteAsk}));
        QCOMPARE(set.value(QStringLiteral("SELECT group_concat(g_sn) FROM jxc_khbj")), QStringLiteral("G2"));
        QCOMPARE(w.grid->rowCount(), 1);
    }

    // Escape acts on the innermost thing open: the goods panel first, then the price dialog, and
    // the window itself only when neither is showing.
    void goodsPanelKeys()
    {
        test::AccountSet set;
        test::ScriptedMsgBox box;
        addGoods(set, QStringLiteral("G1"));
        TF_Khbj w(set.dm, nullptr);
        w.curKhSn = QStringLiteral("100001");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        test::activate(&w);
        w.btnGoods->click();
        QVERIFY(w.pnlGoods->isVisible());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.pnlGoods->isVisible());
        QVERIFY(w.isVisible());
        w.btnAdd->click();
        QVERIFY(w.gridGoods->locate(QStringLiteral("g_sn"), QStringLiteral("G1")));
        whenModal([&] {
            auto *d = modal<TF_Khbj_Sele>();
            QVERIFY(d);
            test::activate(d);
            QTest::keyClick(d, Qt::Key_Escape);
        });
        // With the panel open, F5 confirms the chosen goods and brings up the price dialog, which
        // the handler cancels; no price may be stored.
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(set.value(QStringLiteral("SELECT count(*) FROM jxc_khbj")), QStringLiteral("0"));
        // One Escape is enough to close the window here, so the panel was already hidden when the
        // dialog was cancelled.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
    }
};

// QTEST_MAIN supplies the QApplication that the widgets need.
QTEST_MAIN(TstKhbjWindows)
#include "tst_khbj_windows.moc"
