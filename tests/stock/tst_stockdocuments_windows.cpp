// The five stock document windows driven offscreen the way a storekeeper uses
// them, opened from the main window by an operator's rights: a document
// entered through the goods picker and the line dialog, saved, approved from
// the pending tab and found on the query tab, with the goods' stock equal to
// the last running stock of its ledger after each step; the kit requisition of
// the department requisition; the stock limit of its line dialog; and costs
// hidden from an operator without the right to see them.
#include "core/report/reportPreview.h"
#include "documents/documentWindow.h"
#include "stock/stockDocuments.h"
#include "stock/stockLogic.h"
#include "tests/documents/documentFixture.h"

#include <QComboBox>
#include <QTabWidget>

using namespace jxc;
using test::click;
using test::column;
using test::whenModal;

namespace {



// Rights of the storekeeper: every right of the document groups; `qtcz` as given.
void addStorekeeper(test::DocumentProgram &p, const QString &name, const QString &roleSn, const QString &qtcz)
{
    p.addRole(roleSn, {{"cggl", test::kAllRights}, {"xsgl", test::kAllRights}, {"kcgl", test::kAllRights},
                       {"qtcz", qtcz}});
    p.Program::addOperator(name, roleSn);
}

QString lastRunningStock(test::DocumentProgram &p, const QString &goods)
{
    return p.value("SELECT gl_kc FROM jxc_goodslist WHERE g_sn=? ORDER BY gl_kdrq DESC, id DESC LIMIT 1", {goods});
}

// Picks `goods` in the picker shown now with this quantity (and price, when given).
void pickThroughDialogs(const QString &goods, const QString &price, const QString &quantity,
                        const test::TempProgramDir &dir, const QString &shots)
{
    auto *picker = test::modal<GoodsPicker>();
    QVERIFY(picker);
    QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), goods));
    whenModal([&] {
        auto *d = test::modal<LineDialog>();
        QVERIFY(d);
        if (!price.isEmpty())
            d->tgpjjj->setText(price);
        d->tsl->setText(quantity);
        test::keepScreenshot(d, shots + "_line_dialog.png", dir);
        click(d->btnOK);
    });
    click(picker->btnSele);
    QCOMPARE(picker->gridScratch->rowCount(), 1);
    test::keepScreenshot(picker, shots + "_picker.png", dir);
    click(picker->btnOK);
}

} // namespace

class TstStockDocWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppTimer::setManualMode(true);
        qApp->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    }

    void documentFromEntryToQuery_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("price");     // typed in the line dialog; empty: as proposed
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("stockAfter"); // "stock|cost" after approval (opening: 10 at 5.00)
        // The approval's movement row "flag quantity amount", signed as the ledger keeps them
        // (requisitions carry the quantity issued, returns its negation).
        QTest::addColumn<QString>("movement");

        QTest::newRow("production receipt") << "btn_Menu1_Btn5" << "jxc::TF_Scrk" << int(DocKind::Scrk) << "6.5"
                                            << "4" << "14|5.43" << "sc 4 26";
        QTest::newRow("defective rework") << "btn_Menu1_Btn4" << "jxc::TF_Sctk" << int(DocKind::Sctk) << ""
                                          << "1" << "9|5" << "st -1 -5";
        QTest::newRow("department requisition") << "btn_Menu2_Btn5" << "jxc::TF_Bmly" << int(DocKind::Bmly) << ""
                                                << "3" << "7|5" << "ly 3 15";
        QTest::newRow("department return") << "btn_Menu2_Btn2" << "jxc::TF_Bmth" << int(DocKind::Bmth) << ""
                                           << "2" << "12|5" << "lt -2 -10";
        // Counted 8 against a book quantity of 10: the difference -2 is booked.
        QTest::newRow("stock-taking") << "btn_Menu3_Btn4" << "jxc::TF_Kcpd" << int(DocKind::Kcpd) << ""
                                      << "8" << "8|5" << "pd -2 -10";
    }

    void documentFromEntryToQuery()
    {
        QFETCH(QString, button);
        QFETCH(QString, windowClass);
        QFETCH(int, kind);
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, stockAfter);
        QFETCH(QString, movement);
        const DocKindInfo &k = docKind(DocKind(kind));
        const QString shots = k.className.mid(3).toLower();

        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString goods = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 10, "5");
        p.loginAs(QStringLiteral("张仓管"));
        QCOMPARE(lastRunningStock(p, goods), QStringLiteral("10"));

        p.open<DocumentWindow>(button, [&](DocumentWindow *w) {
            QCOMPARE(QString::fromLatin1(w->metaObject()->className()), windowClass);
            QCOMPARE(w->windowTitle(), k.caption);
            const QString number = w->provisionalNumber();
            QVERIFY(number.startsWith(k.prefix));
            if (k.party == PartyType::Department) {
                QVERIFY(w->comDept);
                QVERIFY(!w->tParty);
                QVERIFY(w->comDept->currentIndex() >= 0);
                QCOMPARE(w->comDept->itemText(w->comDept->count() - 1), QStringLiteral("添加新部门..."));
            } else {
                QVERIFY(!w->comDept && !w->tParty);
            }

            whenModal([&] { pickThroughDialogs(goods, price, quantity, p.dir, shots); });
            click(w->btnAddOld);
            QCOMPARE(column(w->cxGridView, QStringLiteral("g_sn")), QStringList{goods});
            test::keepScreenshot(w, shots + "_entry.png", p.dir);

            p.box.answer(MsgBox::Yes);
            click(w->btnOK);
            QCOMPARE(p.value(QStringLiteral("SELECT %1 FROM %2 WHERE gl_djh=?").arg(k.hStatus, k.headerTable), {number}),
                     QStringLiteral("0"));
            QCOMPARE(w->cxGridView->rowCount(), 0);
            QCOMPARE(p.value("SELECT g_kc FROM jxc_goods WHERE g_sn=?", {goods}), QStringLiteral("10"));

            // Approved from the pending tab's menu.
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(column(w->cxGrid2View, QStringLiteral("gl_djh")), QStringList{number});
            QCOMPARE(w->cxGrid3View->rowCount(), 1);
            test::keepScreenshot(w, shots + "_pending.png", p.dir);
            p.box.answer(MsgBox::Yes);
            w->miCheck->trigger();
            QVERIFY2(p.box.informations().isEmpty(), qPrintable(p.box.informations().join('|')));
            QCOMPARE(w->cxGrid2View->rowCount(), 0);
            QCOMPARE(p.value(QStringLiteral("SELECT %1 FROM %2 WHERE gl_djh=?").arg(k.hStatus, k.headerTable), {number}),
                     QStringLiteral("1"));
            QCOMPARE(p.value("SELECT g_kc||'|'||g_pjjj FROM jxc_goods WHERE g_sn=?", {goods}), stockAfter);
            QCOMPARE(p.value("SELECT gl_flag||' '||gl_sl||' '||gl_zje FROM jxc_goodslist WHERE gl_djh=?", {number}),
                     movement);
            QCOMPARE(lastRunningStock(p, goods), stockAfter.section('|', 0, 0));

            // The query tab lists it.
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            QCOMPARE(column(w->cxGrid1View, QStringLiteral("djh")), QStringList{number});
            test::keepScreenshot(w, shots + "_query.png", p.dir);

            // Its preview is the member's shipped template filled with the document.
            QStringList texts;
            whenModal([&] {
                auto *pv = test::modal<ReportPreview>();
                QVERIFY(pv);
                texts = pv->report().texts();
                test::keepScreenshot(pv, shots + "_preview.png", p.dir);
            });
            click(w->btn_Chakan3);
            QVERIFY2(texts.join('|').contains(number), qPrintable(texts.join('|')));
            QVERIFY2(texts.join('|').contains(QStringLiteral("铝合金支架")), qPrintable(texts.join('|')));
            // The stock-taking prints its difference, counted minus book.
            if (k.kind == DocKind::Kcpd)
                QVERIFY2(texts.contains(QStringLiteral("-2")), qPrintable(texts.join('|')));
            QVERIFY(p.box.errors().isEmpty());
            w->reject();
        });
    }

    // The production receipt's total may be typed over before saving; the
    // header keeps the typed amount as its cost.
    void productionTotalMayBeTyped()
    {
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString goods = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 10, "5");
        p.loginAs(QStringLiteral("张仓管"));
        p.open<TF_Scrk>(QStringLiteral("btn_Menu1_Btn5"), [&](TF_Scrk *w) {
            const QString number = w->provisionalNumber();
            whenModal([&] { pickThroughDialogs(goods, "6", "4", p.dir, "scrk_total"); });
            click(w->btnAddOld);
            QVERIFY(!w->tyfje->isVisible());
            QCOMPARE(w->tsfje->text(), QStringLiteral("24.00"));
            w->tsfje->setText("30");
            p.box.answer(MsgBox::Yes);
            click(w->btnOK);
            QCOMPARE(p.value("SELECT sc_yfje||'|'||sc_sfje FROM jxc_scrkd WHERE gl_djh=?", {number}),
                     QStringLiteral("30|30"));
            w->reject();
        });
    }

    // "审核数据" of the stock-takings approves them oldest first: an older
    // count is not refused because a newer one was approved before it.
    void stockTakingsApprovedOldestFirst()
    {
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString goods = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 10, "5");
        const QDate today = clockNow().date();
        QStringList numbers;
        for (const auto &[date, count] : {std::pair{today.addDays(-2), 9}, std::pair{today, 7}}) {
            const QString n = provisionalNumber(p.db(), DocKind::Kcpd, date);
            LineValues v;
            v.quantity = count;
            v.extra.insert(QStringLiteral("kc_sl"), 10);
            addLine(p.db(), DocKind::Kcpd, n, goods, v, QStringLiteral("张仓管"));
            SaveInput in;
            in.number = n;
            in.date = date;
            in.czyName = QStringLiteral("张仓管");
            QCOMPARE(saveDocument(p.db(), DocKind::Kcpd, in).refusal, QString());
            numbers << n;
        }
        p.loginAs(QStringLiteral("张仓管"));
        p.open<TF_Kcpd>(QStringLiteral("btn_Menu3_Btn4"), [&](TF_Kcpd *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(w->cxGrid2View->rowCount(), 2);
            p.box.answer(MsgBox::Yes);
            click(w->btn_Check);
            QCOMPARE(p.box.informations(), QStringList());
            QCOMPARE(w->cxGrid2View->rowCount(), 0);
            for (const QString &n : numbers)
                QCOMPARE(p.value("SELECT pd_status FROM jxc_kcpd WHERE gl_djh=?", {n}), QStringLiteral("1"));
            // Each count's difference is taken against the ledger at its own date.
            QCOMPARE(p.value("SELECT group_concat(gl_sl, ',') FROM (SELECT gl_sl FROM jxc_goodslist"
                             " WHERE gl_flag='pd' ORDER BY gl_kdrq)"),
                     QStringLiteral("-1,-2"));
            QCOMPARE(p.value("SELECT g_kc FROM jxc_goods WHERE g_sn=?", {goods}), QStringLiteral("7"));
            QCOMPARE(lastRunningStock(p, goods), QStringLiteral("7"));
            w->reject();
        });
    }

    // A kit requisition replaces the entry's lines by the kit's components,
    // asking once when their stock does not cover the whole kit.
    void kitRequisition()
    {
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString a = p.addGoods(QStringLiteral("300001"), QStringLiteral("螺栓"), 10, "2");
        const QString b = p.addGoods(QStringLiteral("300002"), QStringLiteral("螺母"), 10, "1");
        const QString kit = p.addGoods(QStringLiteral("300003"), QStringLiteral("紧固件套装"), 0, "0");
        // The kit names bolt twice (2 + 1 per kit) and nut once: 6 kits need 18 bolts and 6 nuts.
        p.db().exec("INSERT INTO jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) VALUES (?, ?, 2, 'admin'), (?, ?, 1, 'admin'),"
                    " (?, ?, 1, 'admin')",
                    {kit, a, kit, b, kit, a});
        p.loginAs(QStringLiteral("张仓管"));

        p.open<TF_Bmly>(QStringLiteral("btn_Menu2_Btn5"), [&](TF_Bmly *w) {
            QVERIFY(w->btnKit);
            const auto chooseKit = [&](const QString &count) {
                whenModal([&] {
                    auto *d = test::modal<TF_Bmly_Kit>();
                    QVERIFY(d);
                    QCOMPARE(d->comKit->currentText(), QStringLiteral("紧固件套装"));
                    d->tsl->setText(count);
                    test::keepScreenshot(d, "bmly_kit.png", p.dir);
                    click(d->btnOK);
                });
                click(w->btnKit);
            };
            // Declined: nothing changes.
            p.box.answer(MsgBox::No);
            chooseKit("6");
            QCOMPARE(p.box.questions(), QStringList{kKitShortageQuestion});
            QCOMPARE(w->cxGridView->rowCount(), 0);
            // Accepted: the lines at the parts' costs, and the note.
            p.box.answer(MsgBox::Yes);
            chooseKit("6");
            QCOMPARE(p.box.questions().size(), 2);
            QCOMPARE(p.value("SELECT group_concat(g_sn||' '||ly_sl||' '||ly_dj, ',') FROM jxc_bmlysp WHERE gl_djh=?",
                             {w->provisionalNumber()}),
                     a + " 12 2," + b + " 6 1," + a + " 6 2");
            QCOMPARE(w->tnote->text(), QStringLiteral("紧固件套装：【数量：6】  配料领用出库。"));
            // Covered by the stock: no question, and the lines are replaced.
            chooseKit("3");
            QCOMPARE(p.box.questions().size(), 2);
            QCOMPARE(column(w->cxGridView, QStringLiteral("g_sn")), QStringList({a, b, a}));
            test::keepScreenshot(w, "bmly_kit_entry.png", p.dir);
            p.box.answer(MsgBox::No);
            w->reject();
        });
    }

    // The requisition's line dialog refuses more than the stock it shows; the
    // return's does not.
    void requisitionStockLimit_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("requisition") << "btn_Menu2_Btn5" << "领用数量不能大于库存数量，重新输入！";
        QTest::newRow("return") << "btn_Menu2_Btn2" << "";
    }
    void requisitionStockLimit()
    {
        QFETCH(QString, button);
        QFETCH(QString, refusal);
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString goods = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 3, "5");
        p.loginAs(QStringLiteral("张仓管"));
        p.open<DocumentWindow>(button, [&](DocumentWindow *w) {
            whenModal([&] {
                auto *picker = test::modal<GoodsPicker>();
                QVERIFY(picker && picker->gridGoods->locate(QStringLiteral("g_sn"), goods));
                whenModal([&] {
                    auto *d = test::modal<LineDialog>();
                    QVERIFY(d);
                    QVERIFY(d->tgpjjj->isReadOnly());
                    QCOMPARE(d->tgpjjj->text(), QStringLiteral("5"));
                    d->tsl->setText("4");
                    click(d->btnOK);
                    QCOMPARE(d->isVisible(), !refusal.isEmpty());
                    QCOMPARE(p.box.informations().value(0), refusal);
                });
                click(picker->btnSele);
                QCOMPARE(picker->gridScratch->rowCount(), refusal.isEmpty() ? 1 : 0);
                if (refusal.isEmpty())
                    p.box.answer(MsgBox::No); // closing the picker drops the pick
            });
            click(w->btnAddOld);
            w->reject();
        });
    }

    // Without right qtcz 13 the costs are hidden in the entry, the pending lines
    // and the line dialog.
    void costsNeedTheRight()
    {
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("李仓管"), "100003", QStringLiteral("0000000000000"));
        const QString goods = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 10, "5");
        p.loginAs(QStringLiteral("李仓管"));
        p.open<TF_Scrk>(QStringLiteral("btn_Menu1_Btn5"), [&](TF_Scrk *w) {
            for (const char *field : {"sc_dj", "sc_zje"}) {
                QVERIFY(w->cxGridView->isColumnHidden(QString::fromLatin1(field)));
                QVERIFY(w->cxGrid3View->isColumnHidden(QString::fromLatin1(field)));
            }
            QVERIFY(!w->cxGridView->isColumnHidden(QStringLiteral("sc_sl")));
            QVERIFY(!w->tsfje->isVisible());
            whenModal([&] {
                auto *picker = test::modal<GoodsPicker>();
                QVERIFY(picker && picker->gridGoods->locate(QStringLiteral("g_sn"), goods));
                QVERIFY(picker->gridGoods->isColumnHidden(QStringLiteral("g_pjjj")));
                whenModal([&] {
                    auto *d = test::modal<LineDialog>();
                    QVERIFY(d);
                    QVERIFY(!d->tgpjjj->isVisible());
                    QVERIFY(!d->tzje->isVisible());
                    click(d->btnOK);
                });
                click(picker->btnSele);
                click(picker->btnOK);
            });
            click(w->btnAddOld);
            QCOMPARE(w->cxGridView->rowCount(), 1);
            p.box.answer(MsgBox::No);
            w->reject();
        });
    }
};

QTEST_MAIN(TstStockDocWindows)
#include "tst_stockdocuments_windows.moc"
