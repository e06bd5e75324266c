// The document window pattern offscreen, on its purchase members as the window
// registry makes them: the date-period menu searching the query tab, the line dialog's arithmetic, the
// entry tab's numbering, barcode entry, party field and close question, the
// picker's close question, the pending tab's line changes and the query tab's
// un-approval rules, and what an operator without the price right sees.
#include "core/ledgers.h"
#include "core/report/reportPreview.h"
#include "core/files/xlsWriter.h"
#include "core/import/lineImport.h"
#include "documents/approvalDialog.h"
#include "documents/partyPanel.h"
#include "masterdata/spxxglAdd.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgth.h"
#include "tests/documents/documentProgram.h"

#include <QDateEdit>
#include <QMenu>
#include <QToolButton>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

using namespace jxc;
using test::click;
using test::column;
using test::type;
using test::whenModal;

namespace {

// A program with a supplier, two goods and an operator of the given rights logged in.
struct Shop {
    // Declared first in the struct, so it is built before the fields that use it and destroyed
    // last. Tests declare the Shop before their windows, so a window is gone before the program
    // and its database are.
    test::DocumentProgram p;
    QString supplier, cup, lamp;
    // Each right string is read by position: a 1 in place n grants right n. Both operators get the
    // same two strings, so a test narrows the rights of the whole Shop at once.
    explicit Shop(const QString &qtcz = test::kAllRights, const QString &cggl = test::kAllRights)
    {
        p.addOperator(QStringLiteral("王采购"), "100002", cggl, qtcz);
        p.addOperator(QStringLiteral("李仓管"), "100002", cggl, qtcz);
        supplier = p.addSupplier(QStringLiteral("华东五金批发部"));
        // The cup starts with 10 in stock at a cost of 5 and a preset purchase price of 5.8. The
        // lamp starts with 3 at 20 and no preset price given. Later expectations are worked out
        // from these figures.
        cup = p.addGoods(QStringLiteral("200001"), QStringLiteral("不锈钢水杯"), 10, "5", "5.8");
        lamp = p.addGoods(QStringLiteral("200002"), QStringLiteral("护眼台灯"), 3, "20");
        p.setOperator(QStringLiteral("王采购"));
    }
    template <class W>
    std::unique_ptr<W> open(const QString &windowClass)
    {
        // The registry makes the window by its class name, as the program does, and without a
        // parent, so the returned pointer is its only owner and closes its life at the end of the
        // test.
        std::unique_ptr<W> w(qobject_cast<W *>(WindowRegistry::instance().create(windowClass, nullptr)));
        w->show();
        return w;
    }
    // A pending document of the supplier with the given goods, one at 10.00 each, saved by 王采购.
    QString pendingReceipt(const QStringList &goods, DocKind kind = DocKind::Cgjh)
    {
        QList<QPair<QString, LineValues>> lines;
        // LineValues takes price, quantity, amount in that order, so each goods adds 10.00 to the
        // document: two goods make an amount due of 20.
        for (const QString &g : goods)
            lines.append({g, LineValues{Decimal(10), Decimal(1), Decimal(10), QString(), {}}});
        return p.savePending(kind, supplier, lines, QStringLiteral("王采购"));
    }
    void approve(const QString &number, DocKind kind = DocKind::Cgjh)
    {
        // A failed check in here marks the test as failed but returns only from this helper, so
        // the calling test still runs on.
        QVERIFY(p.approve(kind, number, QStringLiteral("王采购")));
    }
};

} // namespace

// Qt Test runs each private slot as a test, apart from initTestCase and the _data slots, which
// supply rows to the slot of the same name. Each test builds its own program, so no rows,
// operators or queued answers carry over from one to the next.
class TstDocumentWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before the first test, so the timer mode and the font are in place before any
        // window is created.
        AppTimer::setManualMode(true);
        qApp->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    }

    void datePeriodMenuSearchesTheQueryTab()
    {
        Shop s;
        // Approved today before the window opens, so the query tab has exactly one receipt to
        // find, and it lies inside or outside a period by today's date alone.
        s.approve(s.pendingReceipt({s.cup}));
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
        QCOMPARE(w->cxGrid1View->rowCount(), 1);
        const QList<QAction *> items = w->PopupMenu_Date->actions();
        QCOMPARE(items.size(), 8);
        // Triggering the item both sets the start date and searches again at once, without a click
        // on a search button. Today's receipt falls outside yesterday, so the grid empties.
        items.at(1)->trigger(); // 昨天
        QCOMPARE(w->tdate1->date(), QDate::currentDate().addDays(-1));
        QCOMPARE(w->cxGrid1View->rowCount(), 0);
        // All time is a fixed start of 2010-01-01 rather than an empty date, and the receipt comes
        // back. The positions 1 and 7 depend on the menu keeping its order of eight items.
        items.at(7)->trigger(); // 所有时间
        QCOMPARE(w->tdate1->date(), QDate(2010, 1, 1));
        QCOMPARE(w->cxGrid1View->rowCount(), 1);
    }

    void lineDialogArithmetic()
    {
        Shop s;
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        // The step is handed over before the dialog exists, because the edit call further down
        // blocks until the dialog closes. The same pattern is used wherever a test drives a modal
        // window.
        whenModal([&] {
            auto *d = test::modal<TF_Cgjh_Sele>();
            QVERIFY(d);
            QCOMPARE(d->tgpjjj->text(), QStringLiteral("5.8")); // the preset purchase price
            // Setting the quantity is enough to recompute the amount: 8 × 5.8 = 46.4.
            d->tsl->setText("8");
            QCOMPARE(d->tzje->text(), QStringLiteral("46.4"));
            // An amount typed sets the price; the typed amount stays.
            d->tzje->setText("100");
            // QLineEdit emits textEdited only for user input, not for setText, so the signal is
            // sent by hand to make the dialog treat the amount as typed. The price then follows as
            // 100 / 8 = 12.5.
            Q_EMIT d->tzje->textEdited("100");
            QCOMPARE(d->tgpjjj->text(), QStringLiteral("12.5"));
            QCOMPARE(d->tzje->text(), QStringLiteral("100"));
            // A minus typed into the quantity is taken as typed and refused whole on
            // confirming (not dropped while the digits are taken); a quantity of 0 is refused.
            d->tsl->selectAll();
            // The selection is replaced by the first key, so the field holds just the typed
            // characters. Real key events are needed here because setText would bypass the
            // filtering of keystrokes.
            QTest::keyClicks(d->tsl, "-8");
            QCOMPARE(d->tsl->text(), QStringLiteral("-8"));
            click(d->btnOK);
            d->tsl->setText("0");
            click(d->btnOK);
            // One message for each of the two confirmations, in order: first for -8, then for 0.
            // The dialog has to stay open after both, or the corrected figures below could not be
            // entered.
            QCOMPARE(s.p.box.informations(), (QStringList{"数量不能为负数，请重新输入！", "数量不能为0！"}));
            QVERIFY(d->isVisible());
            d->tsl->setText("3");
            d->tzje->setText("100");
            // 100 / 3 does not come out even, so this shows which figure wins: the price is
            // rounded to six decimals and the amount stays as typed.
            Q_EMIT d->tzje->textEdited("100");
            click(d->btnOK);
        });
        QVERIFY(w->lineDialog()->edit(LineMode::EntryNew, s.cup, w->entryKey()));
        // The stored amount is 100 and not 33.333333 × 3 = 99.999999, so the amount is kept as its
        // own figure and never rebuilt from the rounded price.
        QCOMPARE(s.p.value("SELECT jh_dj||'|'||jh_sl||'|'||jh_zje FROM jxc_jhsp"), QStringLiteral("33.333333|3|100"));
        // The dialog was called directly instead of through the window's buttons, so the grid and
        // then the total have to be refreshed by hand before the total can be checked.
        w->openGridViewData();
        w->updateBottomJe();
        QCOMPARE(w->tsfje->text(), QStringLiteral("100.00"));
    }

    // The dialog's figures are never cut: an amount or a proposed price longer than
    // the fields' typing limit shows and is stored whole; a longer figure typed is
    // taken whole and refused, never cut to the limit.
    void lineDialogKeepsFiguresWhole()
    {
        Shop s;
        // This preset price has 11 characters, more than the nine the price field accepts from
        // typing. It is set before the window opens, and it must reach the dialog uncut.
        s.p.db().exec("UPDATE jxc_goods SET g_jj = 62802834.02 WHERE g_sn = ?", {s.cup});
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        whenModal([&] {
            auto *d = test::modal<TF_Cgjh_Sele>();
            QVERIFY(d);
            QCOMPARE(d->tgpjjj->text(), QStringLiteral("62802834.02"));
            d->tgpjjj->selectAll();
            QTest::keyClicks(d->tgpjjj, "12345.6789");
            QCOMPARE(d->tgpjjj->text(), QStringLiteral("12345.6789")); // more than nine characters: whole
            // 12345.6789 has ten characters, one over the limit. The check comes on confirming, so
            // the operator sees the figure as typed next to the refusal and can correct it.
            click(d->btnOK);
            QCOMPARE(s.p.box.informations(), QStringList{"数值超出范围：参考进价最多只能输入9个字符，请重新输入！"});
            QVERIFY(d->isVisible());
            d->tgpjjj->selectAll();
            QTest::keyClicks(d->tgpjjj, "12345.67");
            d->tsl->selectAll();
            QTest::keyClicks(d->tsl, "99");
            // 99 × 12345.67 = 1222221.33, which has ten characters itself. A computed amount is
            // not held to the typing limit, so confirming succeeds this time.
            QCOMPARE(d->tzje->text(), QStringLiteral("1222221.33"));
            click(d->btnOK);
        });
        QVERIFY(w->lineDialog()->edit(LineMode::EntryNew, s.cup, w->entryKey()));
        QCOMPARE(s.p.value("SELECT jh_dj||'|'||jh_sl||'|'||jh_zje FROM jxc_jhsp"), QStringLiteral("12345.67|99|1222221.33"));
    }

    // The approval dialog shows the amount paid whole, longer as it may be than what can be typed.
    void approvalDialogShowsThePaidAmountWhole()
    {
        Shop s;
        const QString n = s.p.savePending(
            DocKind::Cgjh, s.supplier,
            {{s.cup, LineValues{Decimal::fromString("12345.67"), Decimal(99), Decimal::fromString("1222221.33"), QString(), {}}}},
            QStringLiteral("王采购"));
        // Makes the amount paid equal to the amount due of 1222221.33, which gives the dialog a
        // ten-character figure to show.
        s.p.db().exec("UPDATE jxc_jhd SET j_sfje = j_yfje WHERE gl_djh = ?", {n});
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
        QVERIFY(w->cxGrid2View->locate(QStringLiteral("gl_djh"), n));
        // The checks inside the step count only if the step really met a dialog. Without this
        // flag, a menu item that opened nothing could leave them unrun.
        bool shown = false;
        whenModal([&] {
            auto *d = test::modal<ApprovalDialog>();
            QVERIFY(d);
            shown = true;
            QCOMPARE(d->tsfje->text(), QStringLiteral("1222221.33"));
            // Leaves the dialog's modal loop without approving; the trigger below returns only
            // after that.
            d->reject();
        });
        w->miCheck->trigger();
        QVERIFY(shown);
    }

    // A date typed whole over the date field's text is taken with its year.
    void dateTypedWholeIsTaken_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date");
        QTest::newRow("with dashes") << "2025-12-31" << QDate(2025, 12, 31);
        QTest::newRow("digits only") << "20251231" << QDate(2025, 12, 31);
        QTest::newRow("short month and day") << "2025-1-5" << QDate(2025, 1, 5);
        QTest::newRow("with slashes") << "2025/02/03" << QDate(2025, 2, 3);
    }
    void dateTypedWholeIsTaken()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        Shop s;
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        // Keyboard focus takes effect only in the active window, so activation has to come before
        // setFocus and the keys.
        test::activate(w.get());
        w->dateCg->setFocus();
        // Selecting the whole text makes the typed date replace year, month and day together,
        // rather than the one section the cursor is in.
        QTest::keyClick(w->dateCg, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->dateCg, typed);
        QCOMPARE(w->dateCg->date(), date);
        // The number follows the typed date at once: 2025-12-31 in either spelling gives a number
        // starting with CJ251231, and 2025/02/03 one starting with CJ250203.
        QVERIFY2(w->provisionalNumber().startsWith(QStringLiteral("CJ") + date.toString(QStringLiteral("yyMMdd"))),
                 qPrintable(w->provisionalNumber()));
    }

    void newGoodsWithF9BecomesALine()
    {
        Shop s;
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        test::activate(w.get());
        whenModal([&] {
            auto *add = test::modal<TF_GoodsAdd>();
            QVERIFY(add && add->isQuick());
            click(add->btnClass);
            click(add->btnClassOK);
            add->g_sn->setText(QStringLiteral("300001"));
            type(add->g_name, QStringLiteral("折叠椅"));
            // Saving the new goods opens the line dialog from inside the click on the save button,
            // so the inner step must be in place before that click. The F9 key press returns only
            // when both dialogs are closed.
            whenModal([] {
                auto *d = test::modal<TF_Cgjh_Sele>();
                QVERIFY(d);
                QCOMPARE(d->g_name->text(), QStringLiteral("折叠椅"));
                d->tgpjjj->setText("45");
                d->tsl->setText("2");
                click(d->btnOK);
            });
            click(add->btnSave);
        });
        QTest::keyClick(w.get(), Qt::Key_F9);
        QCOMPARE(column(w->cxGridView, QStringLiteral("g_sn")), QStringList{"300001"});
        // 2 × 45 = 90.00, with no refresh by the test: the F9 path updates the grid and the total
        // itself.
        QCOMPARE(w->tsfje->text(), QStringLiteral("90.00"));
        QVERIFY(w->btnModi->isVisible());
        // The entry still holds an unsaved line, so closing asks whether to save. The answer has
        // to be queued before reject, because the question is put during that call.
        s.p.box.answer(MsgBox::No);
        w->reject();
    }

    // 单据导入 hands the entry's number to the import window; its lines show on return.
    void importedLinesJoinTheEntry()
    {
        Shop s;
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        const QString path = s.p.dir.file(QStringLiteral("采购.xls"));
        // A header row and one line of goods with empty unit, model and colour cells. The price 6
        // and quantity 4 are given as numbers and make the 24.00 expected below.
        writeXls(path, {XlsOutSheet{QStringLiteral("采购"),
                                    {{"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "数量"},
                                     {s.cup, QStringLiteral("不锈钢水杯"), "", "", "", 6, 4}}}});
        test::OpenFrom file(path);
        whenModal([&] {
            auto *imp = test::modal<TF_LineImport>();
            QVERIFY(imp);
            // The import must write under this window's entry key. With another key the lines
            // would be stored but would not belong to this entry's grid.
            QCOMPARE(imp->target(), w->entryKey());
            click(imp->btnOpen);
            click(imp->btnNext3);
            click(imp->btnImport);
        });
        click(w->btnInOut);
        QCOMPARE(column(w->cxGridView, QStringLiteral("g_sn")), QStringList{s.cup});
        QCOMPARE(w->tsfje->text(), QStringLiteral("24.00"));
        s.p.box.answer(MsgBox::No);
        w->reject();
    }

    void dateChangeProposesTheDaysNumberAndKeepsTheLines()
    {
        Shop s;
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        // Writes the line straight to the table under the window's entry key, without the dialog.
        // The grid does not know of it until something makes the window read its lines again, here
        // the date change.
        addLine(s.p.db(), DocKind::Cgjh, w->entryKey(), s.cup, {Decimal(5), Decimal(1), Decimal(5), {}, {}}, "王采购");
        // Another entry (another window, the same operator's name) under the same number.
        const QString other = newEntryKey(s.p.db());
        // Same operator and same table, only the entry key differs. Lines selected by operator
        // name would mix the two entries, which the checks below rule out.
        addLine(s.p.db(), DocKind::Cgjh, other, s.lamp, {Decimal(5), Decimal(1), Decimal(5), {}, {}}, "王采购");
        const QDate yesterday = QDate::currentDate().addDays(-1);
        w->dateCg->setDate(yesterday);
        const QString proposed = QStringLiteral("CJ") + yesterday.toString("yyMMdd") + QStringLiteral("010001");
        // A number is CJ, the date as yyMMdd and a six-digit tail. No document exists for
        // yesterday in this fresh set, so its first number, ending in 010001, is proposed.
        QCOMPARE(w->jsn->text(), proposed);
        QCOMPARE(column(w->cxGridView, QStringLiteral("g_sn")), QStringList{s.cup}); // this entry's line
        QCOMPARE(s.p.value("SELECT count(*) FROM jxc_jhsp WHERE gl_djh=?", {other}), QStringLiteral("1"));

        // Closing with lines, answered No: only this entry's lines go.
        s.p.box.answer(MsgBox::No);
        w->reject();
        QVERIFY(!w->isVisible());
        QCOMPARE(s.p.box.questions(), QStringList{"当前单据还未保存，是否保存？"});
        // Read without a filter on purpose: the lamp of the other entry must be the only line left
        // in the whole table.
        QCOMPARE(s.p.value("SELECT group_concat(g_sn) FROM jxc_jhsp"), s.lamp);
        // Cancel keeps the window open.
        w->show();
        // The entry key is asked for again instead of being kept from before the close, so the
        // line goes to whatever entry the window holds now.
        addLine(s.p.db(), DocKind::Cgjh, w->entryKey(), s.cup, {Decimal(5), Decimal(1), Decimal(5), {}, {}},
                "王采购");
        w->openGridViewData();
        s.p.box.answer(MsgBox::Cancel);
        w->reject();
        QVERIFY(w->isVisible());
    }

    // A date in a settled year is refused with the settled-year text: the entry keeps its
    // date, number and lines. A date of an open year is taken.
    void dateInSettledYearIsRefused()
    {
        Shop s;
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        const QString n = w->provisionalNumber();
        const QDate today = w->dateCg->date();
        addLine(s.p.db(), DocKind::Cgjh, w->entryKey(), s.cup, {Decimal(5), Decimal(1), Decimal(5), {}, {}}, "王采购");
        w->openGridViewData();
        const int settled = today.year() - 1;
        // A year-end row for last year is what makes that year settled. The window is already
        // open, so the check has to look at the table when the date changes, not at what was there
        // on opening.
        s.p.db().exec("INSERT INTO jxc_nj (nj_jsrq, nj_year, nj_xm, nj_ds, nj_sl, nj_je)"
                      " VALUES (?, ?, '年终结算', 0, 0, 0)",
                      {today.toString("yyyy-MM-dd"), QString::number(settled)});
        const QDate inSettled(settled, 12, 31);
        w->dateCg->setDate(inSettled);
        // The expected text comes from the ledger function itself, so the test pins that this
        // refusal is shown, and shown once. Putting the old date back must not raise a second
        // message.
        QCOMPARE(s.p.box.informations(),
                 QStringList{settledYearRefusal(s.p.db(), inSettled.toString("yyyy-MM-dd"))});
        QCOMPARE(w->dateCg->date(), today);
        QCOMPARE(w->jsn->text(), n);
        QCOMPARE(column(w->cxGridView, QStringLiteral("g_sn")), QStringList{s.cup});

        // The date must differ from today, since setting an unchanged date signals nothing and the
        // check would prove little. It is 1 January, or 2 January when the test runs on 1 January.
        const QDate open = today == QDate(today.year(), 1, 1) ? QDate(today.year(), 1, 2) : QDate(today.year(), 1, 1);
        w->dateCg->setDate(open);
        // Still the one message from the refused date, so the open date was accepted silently.
        QCOMPARE(s.p.box.informations().size(), 1);
        QCOMPARE(w->dateCg->date(), open);
        QCOMPARE(w->jsn->text(), QStringLiteral("CJ") + open.toString("yyMMdd") + QStringLiteral("010001"));
        QCOMPARE(w->cxGridView->rowCount(), 1);
        s.p.box.answer(MsgBox::No);
        w->reject();
    }

    // Two receipt windows under one operator's name (as two copies of the program would be):
    // each shows, totals, prints and saves only what was scanned in it.
    void twoWindowsAsOneOperatorKeepTheirLines()
    {
        Shop s;
        auto a = s.open<TF_Cgjh>("TF_Cgjh");
        auto b = s.open<TF_Cgjh>("TF_Cgjh");
        const QString number = a->provisionalNumber();
        // Both windows propose the same number because a proposal reserves nothing; the number is
        // settled only on saving. What keeps the entries apart until then is the entry key.
        QCOMPARE(b->provisionalNumber(), number);
        QVERIFY(a->entryKey() != b->entryKey());
        // The goods number goes into the barcode field and Return takes it, as a scanner would do.
        // Each scan adds one piece.
        for (const QString &goods : {s.cup, s.lamp}) {
            a->tSptm->setText(goods);
            QTest::keyClick(a->tSptm, Qt::Key_Return);
        }
        b->tSptm->setText(s.cup);
        QTest::keyClick(b->tSptm, Qt::Key_Return);
        QCOMPARE(s.p.box.informations(), QStringList());
        QCOMPARE(column(a->cxGridView, QStringLiteral("g_sn")), (QStringList{s.cup, s.lamp}));
        QCOMPARE(column(b->cxGridView, QStringLiteral("g_sn")), QStringList{s.cup});
        QCOMPARE(b->tsfje->text(), QStringLiteral("5.80"));

        // b saves first under the number; a's save goes to the next one with a's lines, and
        // each header's amounts are its own lines'.
        s.p.box.answer(MsgBox::Yes);
        click(b->btnOK);
        // Saving empties the entry of b only. The lines of a must survive although both windows
        // showed the same number.
        QCOMPARE(b->cxGridView->rowCount(), 0);
        QCOMPARE(column(a->cxGridView, QStringLiteral("g_sn")), (QStringList{s.cup, s.lamp}));
        s.p.box.answer(MsgBox::Yes);
        click(a->btnOK);
        // The first eight characters are the prefix and date; the tail is counted up as a number
        // and padded back to six digits: 010001 becomes 10001, then 10002, then 010002. Without
        // the padding the leading zero would be lost.
        const QString next = number.left(8) + QString::number(number.mid(8).toInt() + 1).rightJustified(6, QLatin1Char('0'));
        QCOMPARE(s.p.box.informations(),
                 QStringList{QStringLiteral("单据号%1已被其他单据使用，本单据已保存为%2。").arg(number, next)});
        QCOMPARE(s.p.value("SELECT group_concat(g_sn) FROM jxc_jhsp WHERE gl_djh=?", {number}), s.cup);
        QCOMPARE(s.p.value("SELECT group_concat(g_sn) FROM jxc_jhsp WHERE gl_djh=?", {next}), s.cup + "," + s.lamp);
        QCOMPARE(s.p.value("SELECT j_yfje||'|'||j_sfje FROM jxc_jhd WHERE gl_djh=?", {number}), QStringLiteral("5.8|5.8"));
        // The sum of the stored lines serves as the expected amount, so the header is tied to this
        // document's own lines whatever price the lamp was scanned at.
        QCOMPARE(s.p.value("SELECT j_yfje||'|'||j_sfje FROM jxc_jhd WHERE gl_djh=?", {next}),
                 s.p.value("SELECT sum(jh_zje)||'|'||sum(jh_zje) FROM jxc_jhsp WHERE gl_djh=?", {next}));
        a->reject();
        b->reject();
    }

    void barcodeEntry_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("a goods number") << "200001" << QString();
        QTest::newRow("unknown") << "999999" << "没有找到与该条码匹配的商品，请检查！";
        QTest::newRow("the discount goods") << "00000000" << "没有找到与该条码匹配的商品，请检查！";
        QTest::newRow("a disabled goods") << "200002" << "没有找到与该条码匹配的商品，请检查！";
        // The text dup is a marker, not a barcode: the test scans the cup once beforehand and then
        // uses the cup's number in its place.
        QTest::newRow("already on the document") << "dup" << "该商品已加入，不能重复加入！";
    }
    void barcodeEntry()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        Shop s;
        // Applied for every row, but only the row that scans the lamp depends on it. A disabled
        // goods gets the same message as an unknown one.
        s.p.db().exec("UPDATE jxc_goods SET g_jy=1 WHERE g_sn=?", {s.lamp});
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        QVERIFY(w->pnlBarcode->isVisible());
        if (text == QLatin1String("dup")) {
            w->tSptm->setText(s.cup);
            QTest::keyClick(w->tSptm, Qt::Key_Return);
            text = s.cup;
        }
        w->tSptm->setText(text);
        QTest::keyClick(w->tSptm, Qt::Key_Return);
        QCOMPARE(s.p.box.informations(), message.isEmpty() ? QStringList() : QStringList{message});
        // One cup line is expected both when the scan is accepted and when it is a repeat, since
        // the repeat adds nothing to the first scan's line. The other refused texts leave none.
        QCOMPARE(s.p.value("SELECT count(*) FROM jxc_jhsp WHERE g_sn=?", {s.cup}),
                 message.isEmpty() || text == s.cup ? QStringLiteral("1") : QStringLiteral("0"));
        if (message.isEmpty()) {
            // A scan takes the preset price of 5.8 and a quantity of 1 without opening the line
            // dialog, and the field is emptied for the next scan.
            QCOMPARE(s.p.value("SELECT jh_dj||'|'||jh_sl FROM jxc_jhsp"), QStringLiteral("5.8|1"));
            QVERIFY(w->tSptm->text().isEmpty());
        } else {
            // A refused text stays to be corrected, until the document is saved or
            // the entry reset.
            QCOMPARE(w->tSptm->text(), text);
            // Only the repeated scan has a line here, so it covers clearing by a save. The rows
            // without a line cover clearing by the reset of the entry.
            if (w->cxGridView->rowCount() > 0) {
                s.p.box.answer(MsgBox::Yes);
                click(w->btnOK);
                QCOMPARE(w->cxGridView->rowCount(), 0);
            } else {
                w->FormActivate();
            }
            QVERIFY(w->tSptm->text().isEmpty());
        }
        // Only the accepted scan still has an unsaved line at this point. The other rows close
        // without a question, so no answer is queued for them.
        if (w->cxGridView->rowCount() > 0)
            s.p.box.answer(MsgBox::No);
        w->reject();
    }

    void typedPartyMustBeTaken()
    {
        Shop s;
        const QString other = s.p.addSupplier(QStringLiteral("华南灯具厂"));
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        addLine(s.p.db(), DocKind::Cgjh, w->entryKey(), s.cup, {Decimal(5), Decimal(1), Decimal(5), {}, {}},
                "王采购");
        w->openGridViewData();
        // Typed but not taken: the save asks for a supplier and writes nothing.
        type(w->tParty, QStringLiteral("华南"));
        QCOMPARE(column(w->pnlParty->grid, QStringLiteral("ghs_sn")), QStringList{other});
        test::keepScreenshot(w.get(), "cgjh_party_picker.png", s.p.dir);
        // Escape closes the panel and takes nobody, which leaves text in the field with no
        // supplier behind it. The save must go by the supplier taken, not by the text.
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!w->pnlParty->isVisible());
        click(w->btnOK);
        QCOMPARE(s.p.box.informations(), QStringList{"请选择供货商！"});
        QCOMPARE(s.p.value("SELECT count(*) FROM jxc_jhd"), QStringLiteral("0"));
        // Taken with F5 from the panel: saved under that supplier.
        type(w->tParty, QStringLiteral("华南"));
        test::activate(w.get());
        // F5 is sent to the window, not to the panel, so the window has to pass it on while the
        // panel is open. The window must be active for the key to reach it.
        QTest::keyClick(w.get(), Qt::Key_F5);
        QCOMPARE(w->partySn(), other);
        s.p.box.answer(MsgBox::Yes);
        click(w->btnOK);
        QCOMPARE(s.p.value("SELECT ghs_sn FROM jxc_jhd"), other);
        w->reject();
    }

    // Another copy of the program saved a document under the number this window proposed:
    // the save takes the next free number and tells the operator which.
    void saveUnderATakenNumberSaysTheNumberSaved()
    {
        Shop s;
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        const QString mine = w->provisionalNumber();
        // The other copy, with its own connection to the set, saves under it first.
        {
            // The inner block closes this second connection before the window saves, so the two do
            // not hold the set at the same time during the save under test.
            Database other;
            other.open(TF_DataModule::accountSetFile(QStringLiteral("jxc.mdb")));
            const QString entry = newEntryKey(other);
            // The order matters: a key first, then the lines under it, then the save that is given
            // the same key and so turns those lines into the document.
            addLine(other, DocKind::Cgjh, entry, s.lamp, {Decimal(20), Decimal(1), Decimal(20), {}, {}}, "李仓管");
            SaveInput in;
            in.number = mine;
            in.entry = entry;
            in.date = w->dateCg->date();
            in.partySn = s.supplier;
            in.partyText = QStringLiteral("华东五金批发部");
            in.czyName = QStringLiteral("李仓管");
            // The number is still free at this moment, so the save returns it unchanged. This is
            // what makes it taken for the window.
            QCOMPARE(saveDocument(other, DocKind::Cgjh, in).number, mine);
        }
        addLine(s.p.db(), DocKind::Cgjh, w->entryKey(), s.cup, {Decimal(5), Decimal(1), Decimal(5), {}, {}}, "王采购");
        w->openGridViewData();
        s.p.box.answer(MsgBox::Yes);
        click(w->btnOK);
        const QString saved = mine.left(8) + QString::number(mine.mid(8).toInt() + 1).rightJustified(6, QLatin1Char('0'));
        QCOMPARE(s.p.box.informations(),
                 QStringList{QStringLiteral("单据号%1已被其他单据使用，本单据已保存为%2。").arg(mine, saved)});
        QCOMPARE(s.p.value("SELECT g_sn FROM jxc_jhsp WHERE gl_djh=?", {saved}), s.cup);
        QCOMPARE(s.p.value("SELECT g_sn FROM jxc_jhsp WHERE gl_djh=?", {mine}), s.lamp);
        QCOMPARE(w->cxGridView->rowCount(), 0);
        w->reject();
    }

    void pickerCloseQuestion()
    {
        Shop s;
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        whenModal([&] {
            auto *picker = test::modal<TF_Cgjh_Add>();
            QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), s.cup));
            // The line dialog opens on top of the picker from the click on btnSele, so its step is
            // queued just before that click and inside the picker's own step.
            whenModal([] {
                test::modal<LineDialog>()->tsl->setText("2");
                click(test::modal<LineDialog>()->btnOK);
            });
            click(picker->btnSele);
            QCOMPARE(picker->gridScratch->rowCount(), 1);
            // The same button is tried with both answers: Cancel leaves the picker open with its
            // chosen line, No closes it and discards the line.
            s.p.box.answer(MsgBox::Cancel);
            click(picker->btnCancel);
            QVERIFY(picker->isVisible());
            s.p.box.answer(MsgBox::No);
            click(picker->btnCancel);
            QVERIFY(!picker->isVisible());
        });
        click(w->btnAddOld);
        QCOMPARE(s.p.value("SELECT count(*) FROM jxc_jhsp"), QStringLiteral("0"));
        // The chosen line was held in a scratch table until confirmed. After No, neither the
        // document lines nor the scratch table may keep it.
        QCOMPARE(s.p.value("SELECT count(*) FROM jxc_tempspxf"), QStringLiteral("0"));
        w->reject();
    }

    void pendingLineChanges()
    {
        Shop s;
        const QString n = s.pendingReceipt({s.cup, s.lamp});
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
        QCOMPARE(column(w->cxGrid2View, QStringLiteral("gl_djh")), QStringList{n});
        QCOMPARE(w->cxGrid3View->rowCount(), 2);

        // A changed line moves the amount due; the amount paid stays.
        QVERIFY(w->cxGrid3View->locate(QStringLiteral("g_sn"), s.lamp));
        whenModal([] {
            auto *d = test::modal<TF_Cgjh_Sele>();
            QCOMPARE(d->tsl->text(), QStringLiteral("1"));
            // The lamp line goes from 10 to 3 × 10 = 30, so the amount due becomes 10 + 30 = 40.
            // The amount paid stays 20, and the open amount shown in the list is 40 - 20 = 20.
            d->tsl->setText("3");
            click(d->btnOK);
        });
        click(w->btnTab2Modi);
        QCOMPARE(s.p.value("SELECT j_yfje||'|'||j_sfje FROM jxc_jhd WHERE gl_djh=?", {n}), QStringLiteral("40|20"));
        QCOMPARE(column(w->cxGrid2View, QStringLiteral("wfje")), QStringList{"20"});

        // Deleting the last line deletes the document.
        for (int i = 0; i < 2; ++i) {
            s.p.box.answer(MsgBox::Yes);
            click(w->btnDele);
        }
        QCOMPARE(w->cxGrid2View->rowCount(), 0);
        QCOMPARE(s.p.value("SELECT count(*) FROM jxc_jhd"), QStringLiteral("0"));
        QVERIFY(!w->btnAdd->isEnabled());
        w->reject();
    }

    void batchApprovalGoesOnAfterARefusal()
    {
        Shop s;
        const QString early = s.pendingReceipt({s.cup});
        const QString late = s.pendingReceipt({s.lamp});
        // A stock-taking (approved) after the first document's date refuses only that one.
        s.p.db().exec("UPDATE jxc_jhd SET j_jhrq='2020-01-10' WHERE gl_djh=?", {early});
        s.p.db().exec("INSERT INTO jxc_kcpd(gl_djh,pd_rq,pd_status,pd_sl,kc_sl) VALUES('PD200201010001','2020-02-01',1,0,0)");
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
        QCOMPARE(w->cxGrid2View->rowCount(), 2);
        s.p.box.answer(MsgBox::Yes);
        click(w->btn_Check);
        // One message naming the refused receipt, and it alone stays in the list. The batch
        // reports the refusal and carries on, without undoing or skipping the other approval.
        QCOMPARE(s.p.box.informations().size(), 1);
        QVERIFY(s.p.box.informations().first().contains(early));
        QCOMPARE(column(w->cxGrid2View, QStringLiteral("gl_djh")), QStringList{early});
        QCOMPARE(s.p.value("SELECT j_status FROM jxc_jhd WHERE gl_djh=?", {late}), QStringLiteral("1"));
        // Stock reads quantity, average cost, value: 3 lamps at 20 plus 1 at 10 give 4 pieces
        // worth 70, so the average is 17.5.
        QCOMPARE(s.p.stock(s.lamp), QStringLiteral("4|17.5|70"));
        w->reject();
    }

    void unapprovalRules()
    {
        Shop s;
        const QString cj = s.pendingReceipt({s.cup});
        s.approve(cj);
        const QString ct = s.pendingReceipt({s.cup}, DocKind::Cgth);
        s.approve(ct, DocKind::Cgth);
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);

        // Batch un-approval is only offered on the document view.
        click(w->rMxb);
        click(w->btn_UnChk);
        QCOMPARE(s.p.box.informations(),
                 QStringList{"批量取消只能在单据表进行！\r\n\r\n（如需取消审核某个单据，请按右键！）"});
        QCOMPARE(s.p.value("SELECT j_status FROM jxc_jhd WHERE gl_djh=?", {cj}), QStringLiteral("1"));

        // A return's row among the receipt's movements is neither previewed nor un-approved here.
        click(w->rHzb);
        QVERIFY(w->cxGrid22View->locate(QStringLiteral("gl_djh"), ct));
        bool previewed = false;
        // The step is queued although no preview should appear; it records whether one did. Events
        // are processed after the click so that it runs here and is not left over for a later
        // window.
        whenModal([&] { previewed = test::modal<ReportPreview>() != nullptr; });
        click(w->btn_Chakan3);
        QCoreApplication::processEvents(); // the step runs now when nothing was shown
        QVERIFY(!previewed);
        // Drops the earlier batch message, so the count below covers only the un-approval attempt.
        s.p.box.clear();
        // Yes is queued so that a question, if one comes, is not what stops the un-approval. The
        // return must be refused by the rule, with a message naming it.
        s.p.box.answer(MsgBox::Yes);
        w->miUnChk->trigger();
        QCOMPARE(s.p.box.informations().size(), 1);
        QVERIFY(s.p.box.informations().first().contains(ct));
        QCOMPARE(s.p.value("SELECT th_status FROM jxc_thd WHERE gl_djh=?", {ct}), QStringLiteral("1"));
        w->reject();
    }

    // The movements behind a summary row: a return counts against the receipts.
    void summaryMovementsCountReturnsAgainstReceipts()
    {
        Shop s;
        // Takes the quantity first and the price second, the reverse of LineValues, and works out
        // the amount so that the three figures agree.
        const auto lines = [&](int quantity, int price) {
            return QList<QPair<QString, LineValues>>{
                {s.cup, LineValues{Decimal(price), Decimal(quantity), Decimal(price * quantity), QString(), {}}}};
        };
        s.approve(s.p.savePending(DocKind::Cgjh, s.supplier, lines(4, 5), QStringLiteral("王采购")));
        s.approve(s.p.savePending(DocKind::Cgjh, s.supplier, lines(10, 6), QStringLiteral("王采购")));
        s.approve(s.p.savePending(DocKind::Cgth, s.supplier, lines(2, 7), QStringLiteral("王采购")), DocKind::Cgth);
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
        click(w->rHzb);
        QVERIFY(w->cxGrid21View->locate(QStringLiteral("g_sn"), s.cup));
        // Locating the summary row loads its movements. The return of 2 shows as -2, so the footer
        // adds up to 4 + 10 - 2 = 12.
        QCOMPARE(column(w->cxGrid22View, QStringLiteral("sl")), (QStringList{"4", "10", "-2"}));
        QCOMPARE(w->cxGrid22View->footerText(QStringLiteral("sl")), QStringLiteral("12"));
        // The amounts follow the same sign: 4 × 5 + 10 × 6 - 2 × 7 = 20 + 60 - 14 = 66.00.
        QCOMPARE(w->cxGrid22View->footerText(QStringLiteral("zje")), QStringLiteral("66.00"));
        w->reject();
    }

    void chooserPanelFillsTheQueryKey()
    {
        Shop s;
        const QString other = s.p.addSupplier(QStringLiteral("华南灯具厂"));
        // The receipt belongs to the Shop's first supplier. Choosing the new supplier must
        // therefore empty the list, and choosing all suppliers must bring the row back.
        s.approve(s.pendingReceipt({s.cup}));
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
        type(w->tQueryParty, QStringLiteral("华南"));
        QVERIFY(w->pnlChooser->isVisible());
        QCOMPARE(column(w->pnlChooser->grid, QStringLiteral("ghs_sn")), QStringList{other});
        test::keepScreenshot(w.get(), "cgjh_query_chooser.png", s.p.dir);
        // Confirming the panel replaces the partial text with the full supplier name and searches
        // at once; the button for all suppliers does the same with its own caption.
        click(w->pnlChooser->btnOK);
        QCOMPARE(w->tQueryParty->text(), QStringLiteral("华南灯具厂"));
        QCOMPARE(w->cxGrid1View->rowCount(), 0);
        click(w->btnQueryChooser);
        click(w->pnlChooser->btnAll);
        QCOMPARE(w->tQueryParty->text(), QStringLiteral("全部供货商"));
        QCOMPARE(w->cxGrid1View->rowCount(), 1);
        w->reject();
    }

    // An operator with the entry right but not the approval right approves
    // nothing, whatever path reaches approval: the pending tab (hidden, but
    // reachable with Ctrl+Tab), its right-click item and the 审核数据 batch.
    void withoutTheApprovalRight_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("windowClass");
        // The document kind travels as an int column and is cast back to DocKind in the test.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("cggl");
        QTest::addColumn<QString>("refusal");
        // The right string lacks only its second digit here, and only its fourth for the return,
        // so approval is the one right missing in each case.
        QTest::newRow("采购入库 (approval dialog)") << "btn_Menu1_Btn1" << "TF_Cgjh" << int(DocKind::Cgjh)
                                              << "1011111111" << "您没有权限进行采购入库审核！";
        QTest::newRow("采购退货 (direct approval)") << "btn_Menu1_Btn2" << "TF_Cgth" << int(DocKind::Cgth)
                                              << "1110111111" << "您没有权限进行采购退货审核！";
    }

    void withoutTheApprovalRight()
    {
        QFETCH(QString, button);
        QFETCH(QString, windowClass);
        QFETCH(int, kind);
        QFETCH(QString, cggl);
        QFETCH(QString, refusal);
        test::DocumentProgram p;
        p.addOperator(QStringLiteral("赵录入"), "100002", cggl, test::kAllRights);
        const QString supplier = p.addSupplier(QStringLiteral("华东五金批发部"));
        const QString cup = p.addGoods(QStringLiteral("200001"), QStringLiteral("不锈钢水杯"), 10, "5");
        const QString n = p.savePending(DocKind(kind), supplier,
                                        {{cup, LineValues{Decimal(10), Decimal(1), Decimal(10), QString(), {}}}},
                                        QStringLiteral("赵录入"));
        p.loginAs(QStringLiteral("赵录入"));
        // Stock, supplier balance and the number of goods movements joined into one string. A
        // change in any of them shows in a single comparison at the end.
        const QString before = p.stock(cup) + p.balance(supplier) + p.value("SELECT count(*) FROM jxc_goodslist");
        p.open<DocumentWindow>(button, [&](DocumentWindow *w) {
            QCOMPARE(w->metaObject()->className(), QStringLiteral("jxc::%1").arg(windowClass).toLatin1().constData());
            QVERIFY(!w->cxPage->isTabVisible(DocumentWindow::PendingPage));
            // The pending tab is reached by no path: Ctrl+Tab either way, the wheel over the
            // tab bar either way, nor code that selects it. Its list is never read.
            const auto stillOnEntry = [&](const char *path) {
                QVERIFY2(w->cxPage->currentIndex() != int(DocumentWindow::PendingPage), path);
                QVERIFY2(!w->Q_Shdj.isOpen() || w->Q_Shdj.rowCount() == 0, path);
            };
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(w->cxPage, Qt::Key_Tab, Qt::ControlModifier);
                stillOnEntry("Ctrl+Tab");
            }
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(w->cxPage, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
                stillOnEntry("Ctrl+Shift+Tab");
            }
            QTabBar *bar = w->cxPage->tabBar();
            // One notch is 120; a negative delta moves to later tabs and a positive one back. The
            // mix tries to reach the hidden tab from both sides.
            for (int delta : {-120, -120, 120, 120, -120}) {
                const QPointF at(bar->tabRect(0).center());
                // The event is built by hand and sent straight to the tab bar, with the local and
                // global position of the first tab's centre, so the mouse pointer's real place
                // does not matter.
                QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(bar, &wheel);
                stillOnEntry("wheel over the tab bar");
            }
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            stillOnEntry("selected by code");
            // The approval items behind it approve nothing (the logic refuses as well).
            w->miCheck->trigger();
            w->btn_Check->click();
            // Showing nothing is accepted as well, as when an item finds no document to work on.
            // Any message that does appear must be the refusal for this kind of document.
            for (const QString &shown : p.box.informations())
                QCOMPARE(shown, refusal);
        });
        // The status column and header table come from the description of the kind, so the same
        // check serves receipts and returns. A status of 0 means the document is still pending.
        const DocKindInfo &k = docKind(DocKind(kind));
        QCOMPARE(p.value(QStringLiteral("SELECT %1 FROM %2 WHERE gl_djh = ?").arg(k.hStatus, k.headerTable), {n}),
                 QStringLiteral("0"));
        QCOMPARE(p.stock(cup) + p.balance(supplier) + p.value("SELECT count(*) FROM jxc_goodslist"), before);
    }

    void withoutThePriceRight()
    {
        // Purchasing right 1 only, no right 13 of qtcz.
        Shop s(QStringLiteral("1111111111110"), QStringLiteral("1"));
        const QString n = s.pendingReceipt({s.cup});
        auto w = s.open<TF_Cgjh>("TF_Cgjh");
        QVERIFY(!w->cxPage->isTabVisible(DocumentWindow::PendingPage));
        QVERIFY(!w->tyfje->isVisible());
        addLine(s.p.db(), DocKind::Cgjh, w->entryKey(), s.cup, {Decimal(5), Decimal(1), Decimal(5), {}, {}},
                "王采购");
        w->openGridViewData();
        QVERIFY(w->cxGridView->isColumnHidden(QStringLiteral("jh_dj")));
        QVERIFY(w->cxGridView->isColumnHidden(QStringLiteral("jh_zje")));
        // The quantity column must stay, which shows that the price and amount columns are hidden
        // one by one rather than the whole grid being cut down.
        QVERIFY(!w->cxGridView->isColumnHidden(QStringLiteral("jh_sl")));
        QVERIFY(!w->btn_Prin3->isEnabled());
        QVERIFY(!w->btn_UnChk->isEnabled());
        // The document is printed without prices.
        QStringList texts;
        // The report is read while the preview is open and copied into texts, because the preview
        // is only reachable during its modal run.
        whenModal([&] { texts = test::modal<ReportPreview>()->report().texts(); });
        w->btnPrin_X->trigger();
        // Finding the goods name first proves that the report has its lines. Otherwise an empty
        // report would pass the check for the missing price heading.
        QVERIFY(texts.contains(QStringLiteral("不锈钢水杯")));
        QVERIFY(!texts.contains(QStringLiteral("单价")));
        s.p.box.answer(MsgBox::No);
        w->reject();
        Q_UNUSED(n);
    }
};

// Supplies main with an application object and runs the slots above. The class is declared in a
// source file with Q_OBJECT, so its generated moc code has to be included after it.
QTEST_MAIN(TstDocumentWindows)
#include "tst_documentwindow_windows.moc"
