// The five stock document windows driven offscreen the way a storekeeper uses
// them, opened from the main window by an operator's rights: a document
// entered through the goods picker and the line dialog, saved, approved from
// the pending tab and found on the query tab, with the goods' stock equal to
// the last running stock of its ledger after each step; the kit requisition of
// the department requisition; the stock limit of its line dialog; and costs
// hidden from an operator without the right to see them.
#include "core/report/reportPreview.h"
#include "core/entryKeys.h"
#include "documents/documentWindow.h"
#include "sales/spxs.h"
#include "stock/stockDocuments.h"
#include "stock/stockLogic.h"
#include "tests/documents/documentProgram.h"

#include "core/widgets/comboFill.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>

using namespace jxc;
using test::click;
using test::previewTexts;
using test::column;
using test::whenModal;

namespace {



// Rights of the storekeeper: every right of the document groups; `qtcz` as given.
void addStorekeeper(test::DocumentProgram &p, const QString &name, const QString &roleSn, const QString &qtcz)
{
    // Every group but qtcz is filled with kAllRights, so two storekeepers made here differ only in
    // the qtcz string. The tests about hidden costs rely on that: a column that disappears can
    // only be due to qtcz.
    p.addRole(roleSn, {{"cggl", test::kAllRights}, {"xsgl", test::kAllRights}, {"kcgl", test::kAllRights},
                       {"qtcz", qtcz}});
    // The qualified call picks the addOperator of Program itself, even where DocumentProgram
    // declares one of the same name that would hide it. The role has to exist first, because the
    // operator is tied to it by roleSn.
    p.Program::addOperator(name, roleSn);
}

// Takes the running stock from the newest ledger row of the goods. The id breaks ties between rows
// of one date, which happen constantly here because most tests book several movements on the same
// day; without it the row returned would be arbitrary. Tests compare the result with g_kc of the
// goods table, and the two must agree after each approval.
QString lastRunningStock(test::DocumentProgram &p, const QString &goods)
{
    return p.value("SELECT gl_kc FROM jxc_goodslist WHERE g_sn=? ORDER BY gl_kdrq DESC, id DESC LIMIT 1", {goods});
}

// Picks `goods` in the picker shown now with this quantity (and price, when given).
void pickThroughDialogs(const QString &goods, const QString &price, const QString &quantity,
                        const test::TempProgramDir &dir, const QString &shots)
{
    // Runs inside a whenModal callback, while the click that opened the picker is still waiting
    // for it to close. It therefore finds the picker as the current modal window, adds one goods
    // line through the nested line dialog, and confirms both, innermost first.
    auto *picker = test::modal<GoodsPicker>();
    QVERIFY(picker);
    QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), goods));
    // The action for the line dialog is set up before the click on btnSele, since that click does
    // not return until the dialog has closed. Set up afterwards, it would come too late to fill
    // the dialog in.
    whenModal([&] {
        auto *d = test::modal<LineDialog>();
        QVERIFY(d);
        // An empty price leaves the proposed one in place. Tests rely on this for documents whose
        // price comes from the goods' cost, such as the requisition, where the field is read-only.
        if (!price.isEmpty())
            d->tgpjjj->setText(price);
        d->tsl->setText(quantity);
        test::keepScreenshot(d, shots + "_line_dialog.png", dir);
        click(d->btnOK);
    });
    click(picker->btnSele);
    // One scratch row shows that the line dialog accepted the values; a refused quantity leaves
    // the scratch list empty. It also means that the helper expects a fresh picker, so a second
    // goods needs a second click on btnAddOld.
    QCOMPARE(picker->gridScratch->rowCount(), 1);
    test::keepScreenshot(picker, shots + "_picker.png", dir);
    click(picker->btnOK);
}

// The rows "button, kind" of the department documents' windows (and of the
// stock-taking's).
void stockWindowRows(bool stockTaking)
{
    // The kind travels as an int and is cast back to DocKind by the tests. Both columns must be
    // declared before the first row. The data functions of departmentBox and queryKey call this
    // helper and differ only in whether the stock-taking is included.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");
    QTest::newRow("production receipt") << "btn_Menu1_Btn5" << int(DocKind::Scrk);
    QTest::newRow("defective rework") << "btn_Menu1_Btn4" << int(DocKind::Sctk);
    QTest::newRow("department requisition") << "btn_Menu2_Btn5" << int(DocKind::Bmly);
    QTest::newRow("department return") << "btn_Menu2_Btn2" << int(DocKind::Bmth);
    if (stockTaking)
        QTest::newRow("stock-taking") << "btn_Menu3_Btn4" << int(DocKind::Kcpd);
}

// A saved stock document of `kind` with one line per goods (stock-takings:
// counted 8 of a book quantity of 10; others 1 at 5.00), of department 100001
// for the department members, with this note; approved when asked.
QString saveStockDocument(test::DocumentProgram &p, DocKind kind, const QStringList &goods, const QString &note,
                          bool approved)
{
    // Writes a document straight into the database, without a window. The order matters: the lines
    // are stored under the entry key first, and saveDocument then joins them to the header under
    // the number. Returning the number lets the caller look the document up in any list.
    const QString n = provisionalNumber(p.db(), kind, clockNow().date());
    const QString entry = newEntryKey(p.db());
    for (const QString &g : goods) {
        LineValues v;
        // A stock-taking stores the count, and its book quantity goes separately into kc_sl, so 8
        // against 10 gives a difference of -2. The other kinds take 1 at 5, which makes the amount
        // 5 as well.
        v.quantity = kind == DocKind::Kcpd ? 8 : 1;
        v.price = 5;
        v.amount = 5;
        if (kind == DocKind::Kcpd)
            v.extra.insert(QStringLiteral("kc_sl"), 10);
        addLine(p.db(), kind, entry, g, v, QStringLiteral("张仓管"));
    }
    SaveInput in;
    in.number = n;
    in.entry = entry;
    in.date = clockNow().date();
    in.note = note;
    // Stock-takings keep an empty party. For the others the name is read from jxc_dept by the same
    // code, so the header's text cannot drift from the department table if the test data changes.
    if (docKind(kind).party == PartyType::Department) {
        in.partySn = QStringLiteral("100001");
        in.partyText = p.value("SELECT de_name FROM jxc_dept WHERE de_sn='100001'");
    }
    in.czyName = QStringLiteral("张仓管");
    // saveDocument reports a refusal as text and an empty refusal means that the document was
    // saved. QTest::qFail is called directly because the QVERIFY and QCOMPARE macros contain a
    // plain return, which does not compile in a function that returns a QString.
    const SaveResult r = saveDocument(p.db(), kind, in);
    if (!r.refusal.isEmpty())
        QTest::qFail(qPrintable(r.refusal), __FILE__, __LINE__);
    // The approval runs only when asked for, thanks to the short-circuit. The same operator enters
    // and approves, so prints of such a document carry one name in both places.
    if (approved && !p.approve(kind, n, QStringLiteral("张仓管")))
        QTest::qFail("not approved", __FILE__, __LINE__);
    return n;
}


} // namespace

// Each test builds its own DocumentProgram and so begins with its own data: operator and goods
// first, then the login, then the window with all checks in the callback while it is open. Qt Test
// calls the private slots in the order of declaration and runs a slot once per row of the slot
// with the same name and the suffix _data. Only what initTestCase sets is shared between tests.
class TstStockDocWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this slot by its name, once, before the first test. Both settings act on the
    // whole process, so they hold for each window the tests open later.
    void initTestCase()
    {
        AppTimer::setManualMode(true);
        // A fixed font with Chinese glyphs at a fixed size keeps the screenshots legible and their
        // layout comparable between runs, instead of depending on the platform's default font.
        qApp->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    }

    void documentFromEntryToQuery_data()
    {
        // Each row describes one document from entry to print, as expected texts. The columns must
        // match the QFETCH calls of the test in name and type; a mismatch stops the test at run
        // time and not at compile time.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("price");     // typed in the line dialog; empty: as proposed
        QTest::addColumn<QString>("quantity");
        // Both halves are compared in one string, so stock and average cost are checked as a pair
        // from the same goods row. The part before the bar is also used alone, as the expected
        // running stock of the ledger.
        QTest::addColumn<QString>("stockAfter"); // "stock|cost" after approval (opening: 10 at 5.00)
        // The approval's movement row "flag quantity amount", signed as the ledger keeps them
        // (requisitions carry the quantity issued, returns its negation).
        QTest::addColumn<QString>("movement");
        // The document table's amount (rework and returns with their minus sign) and the
        // amount the print shows in the amount format; empty: none.
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("printed");
        // The department's caption in the detail print and in the summary print; empty: none.
        QTest::addColumn<QString>("departmentCaption");
        QTest::addColumn<QString>("summaryDepartment");

        // The cost becomes the weighted average: 10 at 5.00 and 4 at 6.5 make 50 + 26 = 76, and 76
        // / 14 = 5.428571 at six decimals. This is the one row that types a price, and so the one
        // where the average moves.
        QTest::newRow("production receipt") << "btn_Menu1_Btn5" << "jxc::TF_Scrk" << int(DocKind::Scrk) << "6.5"
                                            << "4" << "14|5.428571" << "sc 4 26" << "26" << "26.00" << "生产部门"
                                            << "生产部门";
        // One piece leaves at the current cost, so stock falls to 9 and the cost stays 5. The list
        // shows -5, while the print shows 5.00 without the sign. The summary print heads the
        // department differently from the detail print, which is why there are two caption
        // columns.
        QTest::newRow("defective rework") << "btn_Menu1_Btn4" << "jxc::TF_Sctk" << int(DocKind::Sctk) << ""
                                          << "1" << "9|5" << "st -1 -5" << "-5" << "5.00" << "返工部门"
                                          << "生产部门";
        // Here the ledger sign is opposite to the stock movement: 3 issued is booked as 3 and 15,
        // while the stock drops from 10 to 7. Do not derive the new stock by adding the movement
        // quantity for this kind.
        QTest::newRow("department requisition") << "btn_Menu2_Btn5" << "jxc::TF_Bmly" << int(DocKind::Bmly) << ""
                                                << "3" << "7|5" << "ly 3 15" << "15" << "15.00" << "领用单位"
                                                << "领用单位";
        // The mirror image of the requisition: 2 pieces come back, the stock rises from 10 to 12,
        // and the ledger row holds -2 and -10. The print again drops the sign and shows 10.00.
        QTest::newRow("department return") << "btn_Menu2_Btn2" << "jxc::TF_Bmth" << int(DocKind::Bmth) << ""
                                           << "2" << "12|5" << "lt -2 -10" << "-10" << "10.00" << "退回部门"
                                           << "退回部门";
        // Counted 8 against a book quantity of 10: the difference -2 is booked.
        QTest::newRow("stock-taking") << "btn_Menu3_Btn4" << "jxc::TF_Kcpd" << int(DocKind::Kcpd) << ""
                                      << "8" << "8|5" << "pd -2 -10" << "" << "" << "" << "";
    }

    // Takes one document through a single window: entry, save, approval, query and three prints.
    // The steps build on each other, since the later tabs list just the document made at the
    // start, and the number read first identifies it throughout.
    void documentFromEntryToQuery()
    {
        QFETCH(QString, button);
        QFETCH(QString, windowClass);
        QFETCH(int, kind);
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, stockAfter);
        QFETCH(QString, movement);
        QFETCH(QString, listed);
        QFETCH(QString, printed);
        QFETCH(QString, departmentCaption);
        QFETCH(QString, summaryDepartment);
        const DocKindInfo &k = docKind(DocKind(kind));
        // Dropping the first three characters turns a class name such as TF_Scrk into scrk, the
        // prefix that keeps the screenshots of the rows apart.
        const QString shots = k.className.mid(3).toLower();

        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString goods = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 10, "5");
        p.loginAs(QStringLiteral("张仓管"));
        // The baseline for the later comparisons: adding goods with an opening stock also writes a
        // ledger row, so the two records agree at 10 before any document exists.
        QCOMPARE(lastRunningStock(p, goods), QStringLiteral("10"));

        p.open<DocumentWindow>(button, [&](DocumentWindow *w) {
            // The window is opened through its base class, so the template argument does not prove
            // which window came up. The class name from the meta-object does, and shows that the
            // button leads to the right member.
            QCOMPARE(QString::fromLatin1(w->metaObject()->className()), windowClass);
            QCOMPARE(w->windowTitle(), k.caption);
            // Read before anything is saved, because the entry tab is emptied by the save. The
            // document is expected to keep this number, and every later lookup in the tables and
            // lists uses it.
            const QString number = w->provisionalNumber();
            QVERIFY(number.startsWith(k.prefix));
            // Windows build only the party field that they need, so the pointers themselves are
            // the check: comDept exists for department documents, and the stock-taking has neither
            // field. A department is already selected on opening, which is why this test can save
            // without choosing one.
            if (k.party == PartyType::Department) {
                QVERIFY(w->comDept);
                QVERIFY(!w->tParty);
                QVERIFY(w->comDept->currentIndex() >= 0);
                QCOMPARE(w->comDept->itemText(w->comDept->count() - 1), QStringLiteral("添加新部门..."));
            } else {
                QVERIFY(!w->comDept && !w->tParty);
            }

            // This action covers the picker and, nested inside it, the line dialog. It has to be
            // registered before the click on btnAddOld, which blocks until the picker is closed.
            whenModal([&] { pickThroughDialogs(goods, price, quantity, p.dir, shots); });
            click(w->btnAddOld);
            QCOMPARE(column(w->cxGridView, QStringLiteral("g_sn")), QStringList{goods});
            test::keepScreenshot(w, shots + "_entry.png", p.dir);

            // Message boxes are answered from p.box, so the reply has to be in place before the
            // click that may raise the question.
            p.box.answer(MsgBox::Yes);
            click(w->btnOK);
            // Status 0 means saved but not approved. Table and column names differ by kind and
            // cannot be bound as SQL parameters, so they are put in with arg, while the number is
            // bound.
            QCOMPARE(p.value(QStringLiteral("SELECT %1 FROM %2 WHERE gl_djh=?").arg(k.hStatus, k.headerTable), {number}),
                     QStringLiteral("0"));
            QCOMPARE(w->cxGridView->rowCount(), 0);
            // Saving must leave the stock alone. It is still 10 here, and only the approval below
            // moves it.
            QCOMPARE(p.value("SELECT g_kc FROM jxc_goods WHERE g_sn=?", {goods}), QStringLiteral("10"));

            // Approved from the pending tab's menu.
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(column(w->cxGrid2View, QStringLiteral("gl_djh")), QStringList{number});
            // The line grid is filled without a click on the document, so the list selects its
            // first row by itself. The approval from the menu depends on that selection.
            QCOMPARE(w->cxGrid3View->rowCount(), 1);
            test::keepScreenshot(w, shots + "_pending.png", p.dir);
            p.box.answer(MsgBox::Yes);
            w->miCheck->trigger();
            // The approval is expected to pass without a message. If one was shown, its text goes
            // into the failure output, where it tells more than the status check that follows.
            QVERIFY2(p.box.informations().isEmpty(), qPrintable(p.box.informations().join('|')));
            QCOMPARE(w->cxGrid2View->rowCount(), 0);
            QCOMPARE(p.value(QStringLiteral("SELECT %1 FROM %2 WHERE gl_djh=?").arg(k.hStatus, k.headerTable), {number}),
                     QStringLiteral("1"));
            // SQL joins the two values with a bar, giving texts such as 14|5.428571 for the
            // production receipt, in the form used by the data rows.
            QCOMPARE(p.value("SELECT g_kc||'|'||g_pjjj FROM jxc_goods WHERE g_sn=?", {goods}), stockAfter);
            QCOMPARE(p.value("SELECT gl_flag||' '||gl_sl||' '||gl_zje FROM jxc_goodslist WHERE gl_djh=?", {number}),
                     movement);
            // The rule that the whole test guards: the stock kept on the goods equals the last
            // running stock of the ledger. For 14|5.428571 the section before the first bar is 14.
            QCOMPARE(lastRunningStock(p, goods), stockAfter.section('|', 0, 0));

            // F2 on the pending tab of the rework opens the picker for the document
            // being entered.
            if (k.kind == DocKind::Sctk) {
                // The window is activated before the key is sent, because shortcuts act in the
                // active window. The flag begins as false, so a key that opens nothing fails the
                // check instead of passing unnoticed.
                test::activate(w);
                bool picked = false;
                whenModal([&] { picked = test::modal<GoodsPicker>() != nullptr; });
                QTest::keyClick(w, Qt::Key_F2);
                QVERIFY(picked);
            }

            // The query tab lists it.
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            // The query view loads its rows when the tab is entered, and the document approved a
            // moment ago must already be among them without a search.
            QCOMPARE(column(w->cxGrid1View, QStringLiteral("djh")), QStringList{number});
            if (!listed.isEmpty())
                QCOMPARE(column(w->cxGrid1View, QStringLiteral("yfje")), QStringList{listed});
            // Department documents list their quantity, signed as the ledger books it.
            if (k.party == PartyType::Department)
                QCOMPARE(column(w->cxGrid1View, QStringLiteral("zsl")), QStringList{movement.section(' ', 1, 1)});
            test::keepScreenshot(w, shots + "_query.png", p.dir);
            // The stock-taking's keys act on its entry tab only: Esc leaves it open here.
            if (k.kind == DocKind::Kcpd) {
                test::activate(w);
                QTest::keyClick(w, Qt::Key_Escape);
                QVERIFY(w->isVisible());
            }

            // Its preview is the member's shipped template filled with the document.
            QStringList texts;
            // The preview can only be reached while it is open, so its texts are copied to a list
            // outside the callback. The click on btn_Chakan3 returns after the preview has closed,
            // and the checks below then work on the copy.
            whenModal([&] {
                auto *pv = test::modal<ReportPreview>();
                QVERIFY(pv);
                texts = pv->report().texts();
                test::keepScreenshot(pv, shots + "_preview.png", p.dir);
            });
            click(w->btn_Chakan3);
            // Number and goods name may be part of a longer printed text, so the joined string is
            // searched. The quantity and amount checks below ask for a whole text instead, since a
            // short figure could turn up inside another one.
            QVERIFY2(texts.join('|').contains(number), qPrintable(texts.join('|')));
            QVERIFY2(texts.join('|').contains(QStringLiteral("铝合金支架")), qPrintable(texts.join('|')));
            // The stock-taking prints its difference, counted minus book.
            if (k.kind == DocKind::Kcpd)
                QVERIFY2(texts.contains(QStringLiteral("-2")), qPrintable(texts.join('|')));
            // An exact match on a whole text, so 5.00 is not satisfied by -5.00. For rework and
            // returns this proves that the minus sign of the list is absent from the print.
            if (!printed.isEmpty())
                QVERIFY2(texts.contains(printed), qPrintable(texts.join('|')));
            // The approver prints beside the operator.
            QCOMPARE(texts.count(QStringLiteral("张仓管")), 2);

            // The entry grids of the stock-taking and the department documents lead
            // with the goods number; the stock-taking's document lines and detail rows
            // show the counted and book quantities beside the difference.
            QCOMPARE(!w->cxGridView->isColumnHidden(QStringLiteral("g_sn")),
                     k.kind == DocKind::Kcpd || k.kind == DocKind::Bmly || k.kind == DocKind::Bmth);
            // The three columns of one line are appended into one list, so a single comparison
            // checks count, book quantity and difference: 8 - 10 = -2. It also fails if there is
            // more than one line.
            if (k.kind == DocKind::Kcpd) {
                QCOMPARE(w->cxGridView->caption(QStringLiteral("g_sn")), QStringLiteral("商品编号"));
                QCOMPARE(column(w->cxGrid11View, QStringLiteral("pd_sl")) + column(w->cxGrid11View, QStringLiteral("zmsl"))
                             + column(w->cxGrid11View, QStringLiteral("sl")),
                         (QStringList{"8", "10", "-2"}));
                for (const char *field : {"pd_sl", "zmsl"})
                    QVERIFY(!w->cxGrid11View->isColumnHidden(QString::fromLatin1(field)));
                QCOMPARE(w->cxGrid11View->caption(QStringLiteral("pd_sl")), QStringLiteral("盘点数量"));
                QCOMPARE(w->cxGrid11View->caption(QStringLiteral("zmsl")), QStringLiteral("库存数量"));
            }
            // The radio button changes the view, and btn_Prin3 prints the view now shown. The
            // prints below therefore depend on the clicks before them, and their order must be
            // kept.
            click(w->rMxb);
            QCOMPARE(w->cxGrid35View->rowCount(), 1);
            if (k.kind == DocKind::Kcpd) {
                QCOMPARE(column(w->cxGrid35View, QStringLiteral("pd_sl")) + column(w->cxGrid35View, QStringLiteral("zmsl")),
                         (QStringList{"8", "10"}));
                for (const char *field : {"pd_sl", "zmsl"})
                    QVERIFY(!w->cxGrid35View->isColumnHidden(QString::fromLatin1(field)));
            }
            // The detail print: the goods number, and the department and operator of
            // department members, or the counted and book quantities.
            QStringList detail;
            whenModal([&] { detail = test::modal<ReportPreview>()->report().texts(); });
            click(w->btn_Prin3);
            // The expected texts are collected first and then checked one by one, so a failure
            // names the missing text. The department name comes from the ledger row of the
            // document, which ties the print to what was booked.
            QStringList expectedDetail{QStringLiteral("商品编号"), goods};
            if (k.party == PartyType::Department)
                expectedDetail << departmentCaption << QStringLiteral("操作员") << QStringLiteral("张仓管")
                               << p.value("SELECT ghs_name FROM jxc_goodslist WHERE gl_djh=?", {number});
            if (k.kind == DocKind::Kcpd)
                expectedDetail << QStringLiteral("盘点数量") << QStringLiteral("库存数量") << QStringLiteral("8")
                               << QStringLiteral("10");
            for (const QString &t : expectedDetail)
                QVERIFY2(detail.contains(t), qPrintable(t + " not in " + detail.join('|')));
            // The summary print leads with the department.
            if (k.party == PartyType::Department) {
                // The same print button as above now yields the summary report, because this click
                // has switched the view. The stock-taking has no such view and skips this part.
                click(w->rHzb);
                QStringList summary;
                whenModal([&] { summary = test::modal<ReportPreview>()->report().texts(); });
                click(w->btn_Prin3);
                QVERIFY2(summary.contains(summaryDepartment), qPrintable(summary.join('|')));
            }
            // Covers the whole run: any error box raised by an earlier step would still be listed
            // here. The window is then closed so that p.open can return.
            QVERIFY(p.box.errors().isEmpty());
            w->reject();
        });
    }

    // The production receipt's total may be typed over before saving; the
    // header keeps the typed amount as its cost.
    void productionTotalMayBeTyped()
    {
        // The line gives 4 at 6, so the window proposes 24.00; typing 30 must win over it in both
        // header amounts. The document is only saved and not approved, so nothing here depends on
        // stock.
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString goods = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 10, "5");
        p.loginAs(QStringLiteral("张仓管"));
        p.open<TF_Scrk>(QStringLiteral("btn_Menu1_Btn5"), [&](TF_Scrk *w) {
            const QString number = w->provisionalNumber();
            whenModal([&] { pickThroughDialogs(goods, "6", "4", p.dir, "scrk_total"); });
            click(w->btnAddOld);
            // The production window keeps the plain total hidden and offers tsfje in its place,
            // the field that can be typed in. That makes this the field to change before the save.
            QVERIFY(!w->tyfje->isVisible());
            QCOMPARE(w->tsfje->text(), QStringLiteral("24.00"));
            w->tsfje->setText("30");
            p.box.answer(MsgBox::Yes);
            click(w->btnOK);
            // Both header amounts hold 30, although the line's own amount is 24. The typed value
            // replaces the proposal and is not recorded as a difference beside it.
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
        // Both counts are saved with a book quantity of 10: 9 for two days ago and 7 for today.
        // Approved in date order, the first books 9 - 10 = -1 and brings the stock to 9; the
        // second books 7 - 9 = -2. Had the stored book quantity been used, the second would have
        // been -3.
        for (const auto &[date, count] : {std::pair{today.addDays(-2), 9}, std::pair{today, 7}}) {
            const QString n = provisionalNumber(p.db(), DocKind::Kcpd, date);
            const QString entry = newEntryKey(p.db());
            LineValues v;
            v.quantity = count;
            v.extra.insert(QStringLiteral("kc_sl"), 10);
            addLine(p.db(), DocKind::Kcpd, entry, goods, v, QStringLiteral("张仓管"));
            SaveInput in;
            in.number = n;
            in.entry = entry;
            in.date = date;
            in.czyName = QStringLiteral("张仓管");
            // A refusal would leave one document pending and make the count of two below
            // misleading, so it is checked for each document while it is being made.
            QCOMPARE(saveDocument(p.db(), DocKind::Kcpd, in).refusal, QString());
            numbers << n;
        }
        p.loginAs(QStringLiteral("张仓管"));
        p.open<TF_Kcpd>(QStringLiteral("btn_Menu3_Btn4"), [&](TF_Kcpd *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(w->cxGrid2View->rowCount(), 2);
            p.box.answer(MsgBox::Yes);
            // One click approves the whole pending list after a single confirmation. An empty list
            // of messages shows that neither count was turned down on the way.
            click(w->btn_Check);
            QCOMPARE(p.box.informations(), QStringList());
            QCOMPARE(w->cxGrid2View->rowCount(), 0);
            for (const QString &n : numbers)
                QCOMPARE(p.value("SELECT pd_status FROM jxc_kcpd WHERE gl_djh=?", {n}), QStringLiteral("1"));
            // Each count's difference is taken against the ledger at its own date.
            QCOMPARE(p.value("SELECT group_concat(gl_sl, ',') FROM (SELECT gl_sl FROM jxc_goodslist"
                             " WHERE gl_flag='pd' ORDER BY gl_kdrq)"),
                     QStringLiteral("-1,-2"));
            // 10 - 1 - 2 = 7, the quantity counted last. The ledger check beside it confirms that
            // the newest row by date carries the same figure as the goods.
            QCOMPARE(p.value("SELECT g_kc FROM jxc_goods WHERE g_sn=?", {goods}), QStringLiteral("7"));
            QCOMPARE(lastRunningStock(p, goods), QStringLiteral("7"));
            w->reject();
        });
    }

    // A kit requisition replaces the entry's lines by the kit's components,
    // asking once when their stock does not cover the whole kit. The kit is
    // chosen in the sales window's kit picker, which shows the kits' costs (to
    // an operator with the right to see them) instead of their sales prices.
    void kitRequisition_data()
    {
        // The rights string is what the storekeeper gets, and costShown is what the kit picker
        // must then do with its cost column. The rest of the test runs the same for both rows.
        QTest::addColumn<QString>("qtcz");
        QTest::addColumn<bool>("costShown");
        QTest::newRow("with the cost right") << test::kAllRights << true;
        QTest::newRow("without it") << QString() << false;
    }
    void kitRequisition()
    {
        QFETCH(QString, qtcz);
        QFETCH(bool, costShown);
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", qtcz);
        const QString a = p.addGoods(QStringLiteral("300001"), QStringLiteral("螺栓"), 10, "2");
        const QString b = p.addGoods(QStringLiteral("300002"), QStringLiteral("螺母"), 10, "1");
        const QString kit = p.addKit(QStringLiteral("300003"), QStringLiteral("紧固件套装"));
        // The kit names bolt twice (2 + 1 per kit) and nut once: 6 kits need 18 bolts and 6 nuts.
        p.db().exec("INSERT INTO jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) VALUES (?, ?, 2, 'admin'), (?, ?, 1, 'admin'),"
                    " (?, ?, 1, 'admin')",
                    {kit, a, kit, b, kit, a});
        p.loginAs(QStringLiteral("张仓管"));

        p.open<TF_Bmly>(QStringLiteral("btn_Menu2_Btn5"), [&](TF_Bmly *w) {
            QVERIFY(w->btnKit);
            // Opens the kit picker, checks it, types the number of kits and confirms. It is called
            // three times in this test with p.box set beforehand, because any shortage question
            // comes up while the click on btnKit is still running.
            const auto chooseKit = [&](const QString &count) {
                whenModal([&] {
                    auto *d = test::modal<TF_Spxs_Clsele>();
                    QVERIFY(d);
                    QCOMPARE(d->windowTitle(), QStringLiteral("商品套料选择"));
                    QCOMPARE(d->lblName->text(), QStringLiteral("紧固件套装"));
                    // Three rows for two different parts: the repeated bolt is listed twice and
                    // not merged. The stored lines below keep the same three rows in the same
                    // order.
                    QCOMPARE(d->gridParts->rowCount(), 3);
                    // The cost column follows the operator's right, while the sales price stays
                    // hidden for both rows of data. Checking the two together shows that the
                    // picker opened here is set for a requisition and not for a sale.
                    QCOMPARE(d->gridKits->isColumnHidden(QStringLiteral("g_pjjj")), !costShown);
                    QVERIFY(d->gridKits->isColumnHidden(QStringLiteral("g_sj")));
                    d->tcount->setText(count);
                    test::keepScreenshot(d, "bmly_kit.png", p.dir);
                    click(d->btnOK);
                });
                click(w->btnKit);
            };
            // Declined: nothing changes.
            p.box.answer(MsgBox::No);
            chooseKit("6");
            // 6 kits need 18 bolts where 10 are in stock, so the question comes; the 6 nuts would
            // be covered. Refused, it must leave the entry empty, with no partial set of lines.
            QCOMPARE(p.box.questions(), QStringList{kKitShortageQuestion});
            QCOMPARE(w->cxGridView->rowCount(), 0);
            // Accepted: the lines at the parts' costs, and the note.
            p.box.answer(MsgBox::Yes);
            chooseKit("6");
            // The list of questions keeps growing and is not cleared by an answer, so 2 means one
            // question for each of the two attempts, although a kit has three part lines.
            QCOMPARE(p.box.questions().size(), 2);
            // Lines not yet saved carry the entry key in gl_djh, where the document number stands
            // later. The quantities are 2 x 6 = 12 bolts, 1 x 6 nuts and 1 x 6 bolts, each at the
            // cost of its part, 2 or 1.
            QCOMPARE(p.value("SELECT group_concat(g_sn||' '||ly_sl||' '||ly_dj, ',') FROM jxc_bmlysp WHERE gl_djh=?",
                             {w->entryKey()}),
                     a + " 12 2," + b + " 6 1," + a + " 6 2");
            QCOMPARE(w->tnote->text(), QStringLiteral("紧固件套装：【数量：6】  配料领用出库。"));
            // Covered by the stock: no question, and the lines are replaced.
            chooseKit("3");
            // 3 kits need 9 bolts and 3 nuts, both within the stock of 10, so the count of
            // questions stays at 2. The grid shows three rows and not six, which proves that the
            // earlier lines were removed first.
            QCOMPARE(p.box.questions().size(), 2);
            QCOMPARE(column(w->cxGridView, QStringLiteral("g_sn")), QStringList({a, b, a}));
            test::keepScreenshot(w, "bmly_kit_entry.png", p.dir);
            // The entry still holds lines that were not saved, so an answer is ready for a
            // question on closing. Tests that close with an empty entry do not need one.
            p.box.answer(MsgBox::No);
            w->reject();
        });
    }

    // Deleting a line of a kit requisition that names a part twice deletes
    // both lines of that part, after the question about the product.
    void deletingALineTakesItsGoods()
    {
        // Uses the same kit as the requisition test, with the bolt on the first and third line, so
        // that deleting by goods and deleting by line give visibly different results.
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString a = p.addGoods(QStringLiteral("300001"), QStringLiteral("螺栓"), 10, "2");
        const QString b = p.addGoods(QStringLiteral("300002"), QStringLiteral("螺母"), 10, "1");
        const QString kit = p.addKit(QStringLiteral("300003"), QStringLiteral("紧固件套装"));
        p.db().exec("INSERT INTO jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) VALUES (?, ?, 2, 'admin'), (?, ?, 1, 'admin'),"
                    " (?, ?, 1, 'admin')",
                    {kit, a, kit, b, kit, a});
        p.loginAs(QStringLiteral("张仓管"));
        p.open<TF_Bmly>(QStringLiteral("btn_Menu2_Btn5"), [&](TF_Bmly *w) {
            // The number of kits is left as proposed, which is one. That needs 3 bolts and 1 nut,
            // well within stock, so no shortage question comes and the question about the deletion
            // is the first in the list.
            whenModal([&] { click(test::modal<TF_Spxs_Clsele>()->btnOK); });
            click(w->btnKit);
            QCOMPARE(column(w->cxGridView, QStringLiteral("g_sn")), QStringList({a, b, a}));
            QVERIFY(w->cxGridView->locate(QStringLiteral("g_sn"), a));
            p.box.answer(MsgBox::Yes);
            click(w->btnDel);
            QCOMPARE(p.box.questions().value(0), QStringLiteral("您确定要删除当前选中的产品吗！"));
            // The nut is the only line left although a single bolt line was selected. The total
            // follows at once: one nut at cost 1 gives 1.00, where a bolt line left behind would
            // have added to it.
            QCOMPARE(column(w->cxGridView, QStringLiteral("g_sn")), QStringList{b});
            QCOMPARE(w->tyfje->text(), QStringLiteral("￥1.00"));
            p.box.answer(MsgBox::No);
            w->reject();
        });
    }

    // The stock-taking shows its book and counted totals under the entry
    // lines, the three totals in its document lists, the difference and its
    // value at the goods' cost on the pending lines, and no summary view.
    void stockTakingTotals()
    {
        // The two goods differ in stock and cost, and one is counted short and the other over.
        // Totals, signs and values therefore cannot come out right by accident: 10 counted as 7,
        // and 4 counted as 5.
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString g1 = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 10, "2");
        const QString g2 = p.addGoods(QStringLiteral("300002"), QStringLiteral("不锈钢合页"), 4, "3.5");
        p.loginAs(QStringLiteral("张仓管"));
        p.open<TF_Kcpd>(QStringLiteral("btn_Menu3_Btn4"), [&](TF_Kcpd *w) {
            // The order of tTotals is fixed, book total first and counted total second. The checks
            // below use the positions 0 and 1, so the object names are verified here once.
            QCOMPARE(w->tTotals.size(), 2);
            QCOMPARE(w->tTotals.at(0)->objectName(), QStringLiteral("tzmsl"));
            QCOMPARE(w->tTotals.at(1)->objectName(), QStringLiteral("tpd_sl"));
            for (QLineEdit *t : w->tTotals) {
                QVERIFY(t->isVisible() && t->isReadOnly());
                // The text is read back as a Decimal, so the check depends on the value and not on
                // the number of decimals shown.
                QCOMPARE(Decimal::fromString(t->text()), Decimal(0));
            }
            const QString number = w->provisionalNumber();
            whenModal([&] { pickThroughDialogs(g1, "", "7", p.dir, "kcpd_totals1"); });
            click(w->btnAddOld);
            whenModal([&] { pickThroughDialogs(g2, "", "5", p.dir, "kcpd_totals2"); });
            click(w->btnAddOld);
            // Book quantities 10 + 4 = 14 and counts 7 + 5 = 12. The totals are renewed as each
            // line is added, without a save.
            QCOMPARE(Decimal::fromString(w->tTotals.at(0)->text()), Decimal(14));
            QCOMPARE(Decimal::fromString(w->tTotals.at(1)->text()), Decimal(12));
            test::keepScreenshot(w, "kcpd_totals_entry.png", p.dir);
            // A line deleted: the totals follow.
            QVERIFY(w->cxGridView->locate(QStringLiteral("g_sn"), g2));
            p.box.answer(MsgBox::Yes);
            click(w->btnDel);
            // With the second goods gone only its 4 and 5 are taken off, leaving 10 and 7. The
            // same goods is then picked again, so the saved document has both lines and the
            // pending checks can use the full totals.
            QCOMPARE(Decimal::fromString(w->tTotals.at(0)->text()), Decimal(10));
            QCOMPARE(Decimal::fromString(w->tTotals.at(1)->text()), Decimal(7));
            whenModal([&] { pickThroughDialogs(g2, "", "5", p.dir, "kcpd_totals3"); });
            click(w->btnAddOld);
            p.box.answer(MsgBox::Yes);
            click(w->btnOK);

            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(column(w->cxGrid2View, QStringLiteral("gl_djh")), QStringList{number});
            for (const char *field : {"pd_sl", "zmsl", "cysl"})
                QVERIFY(!w->cxGrid2View->isColumnHidden(QString::fromLatin1(field)));
            QCOMPARE(w->cxGrid2View->caption(QStringLiteral("cysl")), QStringLiteral("差异数量"));
            QCOMPARE(w->cxGrid2View->caption(QStringLiteral("pd_rq")), QStringLiteral("盘点日期"));
            // The document row adds up its lines: 12 counted, 14 in the books, -2 between them.
            // The single difference hides that one goods is over and the other short, which the
            // lines below show.
            QCOMPARE(column(w->cxGrid2View, QStringLiteral("pd_sl")) + column(w->cxGrid2View, QStringLiteral("zmsl"))
                         + column(w->cxGrid2View, QStringLiteral("cysl")),
                     (QStringList{"12", "14", "-2"}));
            QCOMPARE(w->cxGrid3View->caption(QStringLiteral("g_pjjj")), QStringLiteral("核算单价"));
            QCOMPARE(w->cxGrid3View->caption(QStringLiteral("ykje")), QStringLiteral("盈亏金额"));
            // The lines newest first.
            QCOMPARE(column(w->cxGrid3View, QStringLiteral("g_sn")), (QStringList{g2, g1}));
            // The second goods comes first in this grid: 5 - 4 = 1, then 7 - 10 = -3. Multiplied
            // by the costs 3.5 and 2, these give the values 3.5 and -6 compared further down.
            QCOMPARE(column(w->cxGrid3View, QStringLiteral("cysl")), (QStringList{"1", "-3"}));
            QCOMPARE(column(w->cxGrid3View, QStringLiteral("g_pjjj")), (QStringList{"3.5", "2"}));
            QCOMPARE(column(w->cxGrid3View, QStringLiteral("ykje")), (QStringList{"3.5", "-6"}));
            test::keepScreenshot(w, "kcpd_totals_pending.png", p.dir);
            p.box.answer(MsgBox::Yes);
            w->miCheck->trigger();

            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            // isVisibleTo asks whether the button would show inside the window and does not depend
            // on the window itself being on screen. The missing summary view is checked together
            // with the two views that must remain.
            QVERIFY(!w->rHzb->isVisibleTo(w));
            QVERIFY(w->rDjb->isVisibleTo(w) && w->rMxb->isVisibleTo(w));
            QCOMPARE(column(w->cxGrid1View, QStringLiteral("djh")), QStringList{number});
            QCOMPARE(column(w->cxGrid1View, QStringLiteral("pd_sl")) + column(w->cxGrid1View, QStringLiteral("zmsl"))
                         + column(w->cxGrid1View, QStringLiteral("cysl")),
                     (QStringList{"12", "14", "-2"}));
            test::keepScreenshot(w, "kcpd_totals_query.png", p.dir);
            // The detail view lists the differences booked.
            click(w->rMxb);
            // The detail view lists the lines in the order of entry, so the -3 of the first goods
            // precedes the 1 of the second, the reverse of the pending lines above. The party
            // column has no use here and is hidden.
            QCOMPARE(column(w->cxGrid35View, QStringLiteral("sl")), (QStringList{"-3", "1"}));
            QVERIFY(w->cxGrid35View->isColumnHidden(QStringLiteral("ghs_name")));
            test::keepScreenshot(w, "kcpd_totals_detail.png", p.dir);
            QVERIFY(p.box.errors().isEmpty());
            w->reject();
        });
    }

    // The pending and query tabs of the department documents narrow their
    // lists by the department chosen in a box led by "所有部门".
    void departmentBox_data()
    {
        // The stock-taking is left out because it has no department and therefore no box to choose
        // one from.
        stockWindowRows(false);
    }

    void departmentBox()
    {
        QFETCH(QString, button);
        QFETCH(int, kind);
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString goods = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 10, "5");
        // 生产一部's code contains 生产部's: choosing 生产部 must not list it.
        p.db().exec("INSERT INTO jxc_dept (de_sn, de_name) VALUES ('1000011', '生产一部')");
        QMap<QString, QString> numbers; // department code -> document
        // One document for each department, equal in goods, quantity and price. Only the
        // department can then explain which of them a filtered list shows.
        for (const QString &dept : {QStringLiteral("100001"), QStringLiteral("1000011")}) {
            const QString n = provisionalNumber(p.db(), DocKind(kind), clockNow().date());
            const QString entry = newEntryKey(p.db());
            LineValues v;
            v.quantity = 1;
            v.price = 5;
            v.amount = 5;
            addLine(p.db(), DocKind(kind), entry, goods, v, QStringLiteral("张仓管"));
            SaveInput in;
            in.number = n;
            in.entry = entry;
            in.date = clockNow().date();
            in.partySn = dept;
            // Code and name are stored together in the header, so the name is looked up by the
            // code in the loop and not written out a second time.
            in.partyText = p.value("SELECT de_name FROM jxc_dept WHERE de_sn=?", {dept});
            in.czyName = QStringLiteral("张仓管");
            QCOMPARE(saveDocument(p.db(), DocKind(kind), in).refusal, QString());
            numbers.insert(dept, n);
        }
        p.loginAs(QStringLiteral("张仓管"));
        p.open<DocumentWindow>(button, [&](DocumentWindow *w) {
            QVERIFY(!w->tPendingParty && !w->tQueryParty);
            // Finds the entry by its department code and not by its text. Setting the index in
            // code does not send activated, which Qt keeps for a choice made by the user, so the
            // signal is emitted by hand; without it a window listening for it would not reload the
            // list.
            const auto choose = [](QComboBox *box, const QString &code) {
                const int i = findCxComboCode(box, code);
                QVERIFY(i >= 0);
                box->setCurrentIndex(i);
                Q_EMIT box->activated(i);
            };
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QVERIFY(w->comPendingDept && w->comPendingDept->isVisible());
            QCOMPARE(w->comPendingDept->itemText(0), QStringLiteral("所有部门"));
            QCOMPARE(w->cxGrid2View->rowCount(), 2);
            // The shorter code is chosen first on purpose. A search for codes that merely contain
            // 100001 would also bring up the document of 1000011 and return two rows.
            choose(w->comPendingDept, "100001");
            QCOMPARE(column(w->cxGrid2View, QStringLiteral("gl_djh")), QStringList{numbers.value("100001")});
            test::keepScreenshot(w, docKind(DocKind(kind)).className.mid(3).toLower() + "_dept_pending.png", p.dir);
            choose(w->comPendingDept, "1000011");
            QCOMPARE(column(w->cxGrid2View, QStringLiteral("gl_djh")), QStringList{numbers.value("1000011")});
            // The code -1 belongs to the leading entry for all departments. Choosing it brings
            // both documents back, and the approval that follows then empties the list.
            choose(w->comPendingDept, "-1");
            QCOMPARE(w->cxGrid2View->rowCount(), 2);
            p.box.answer(MsgBox::Yes);
            click(w->btn_Check);
            QCOMPARE(w->cxGrid2View->rowCount(), 0);

            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            QVERIFY(w->comQueryDept && w->comQueryDept->isVisible());
            QCOMPARE(w->cxGrid1View->rowCount(), 2);
            choose(w->comQueryDept, "100001");
            QCOMPARE(column(w->cxGrid1View, QStringLiteral("djh")), QStringList{numbers.value("100001")});
            // The department stays chosen in the other views.
            click(w->rMxb);
            // The choice is not made again after the view changes, yet the detail view lists just
            // the one document. The filter is therefore read by each view when it loads.
            QCOMPARE(column(w->cxGrid35View, QStringLiteral("gl_djh")), QStringList{numbers.value("100001")});
            click(w->rHzb);
            // Rework and department returns sum with their minus sign.
            QCOMPARE(column(w->cxGrid21View, QStringLiteral("sl")),
                     QStringList{docKind(DocKind(kind)).listsSigned ? "-1" : "1"});
            // The number of documents can only be checked in the document view, so that view is
            // restored before the filter is lifted.
            click(w->rDjb);
            choose(w->comQueryDept, "-1");
            QCOMPARE(w->cxGrid1View->rowCount(), 2);
            QVERIFY(p.box.errors().isEmpty());
            w->reject();
        });
    }

    // What each stock window hands to its print template and the template
    // prints: the date, the department (department documents) and the note,
    // from the entry tab as typed and from a saved document as stored.
    void printVariables_data()
    {
        // The chosen department and its printed text are separate columns because the caption in
        // front of the name varies by template: production, requisition and return each have their
        // own.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("department"); // chosen on the entry tab; empty: none
        QTest::addColumn<QString>("printed");    // the template's department text; empty: none
        QTest::newRow("production receipt") << "btn_Menu1_Btn5" << "设备部" << "生产部门：设备部";
        QTest::newRow("defective rework") << "btn_Menu1_Btn4" << "工程部" << "生产部门：工程部";
        QTest::newRow("department requisition") << "btn_Menu2_Btn5" << "设备部" << "领用部门：设备部";
        QTest::newRow("department return") << "btn_Menu2_Btn2" << "其他部门" << "退回部门：其他部门";
        QTest::newRow("stock-taking") << "btn_Menu3_Btn4" << "" << "";
    }

    // The same expected texts are used twice, for the entry tab before the save and for the stored
    // document afterwards. Any value lost or changed by saving would show up as a difference
    // between the two prints.
    void printVariables()
    {
        QFETCH(QString, button);
        QFETCH(QString, department);
        QFETCH(QString, printed);
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString goods = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 10, "5");
        p.loginAs(QStringLiteral("张仓管"));
        // Yesterday is used because a new entry would normally carry today's date. A print that
        // ignored the date field would then fail instead of matching by chance.
        const QDate date = clockNow().date().addDays(-1);
        QStringList expected{QStringLiteral("开单日期：") + date.toString(QStringLiteral("yyyy-MM-dd")),
                             QStringLiteral("备注：月底复核")};
        if (!printed.isEmpty())
            expected << printed;
        p.open<DocumentWindow>(button, [&](DocumentWindow *w) {
            // The texts of the preview `open` shows that carry a date, a department or a note.
            const auto previewed = [&](const std::function<void()> &open) {
                QStringList texts;
                // Only texts with a date, note or department caption are kept, so the comparison
                // is exact for these: a missing one fails, and so does an additional one, for
                // instance a department line on the stock-taking.
                whenModal([&] {
                    auto *pv = test::modal<ReportPreview>();
                    QVERIFY(pv);
                    for (const QString &t : pv->report().texts())
                        if (t.startsWith(QStringLiteral("开单日期：")) || t.startsWith(QStringLiteral("备注："))
                            || t.contains(QStringLiteral("部门：")))
                            texts << t;
                });
                open();
                // Both lists are sorted, so the position of the fields in the template does not
                // matter, only their content.
                texts.sort();
                return texts;
            };
            expected.sort();
            // Guarded because comDept is null in the stock-taking window, whose row has an empty
            // department. The department is found by its name here, since the print shows the
            // name.
            if (!department.isEmpty())
                w->comDept->setCurrentIndex(w->comDept->findText(department));
            w->dateCg->setDate(date);
            w->tnote->setText(QStringLiteral("月底复核"));
            whenModal([&] { pickThroughDialogs(goods, "", "2", p.dir, "print_vars"); });
            click(w->btnAddOld);
            // btnPrin_X is an action and not a button, hence trigger in place of the click helper.
            // At this point nothing is saved, so the values can only come from the fields of the
            // entry tab.
            QCOMPARE(previewed([&] { w->btnPrin_X->trigger(); }), expected);

            p.box.answer(MsgBox::Yes);
            click(w->btnOK);
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(w->cxGrid2View->rowCount(), 1);
            QCOMPARE(previewed([&] { click(w->btn_ChaKan); }), expected);
            QVERIFY(p.box.errors().isEmpty());
            w->reject();
        });
    }

    // The requisition's line dialog refuses more than the stock it shows; the
    // return's does not.
    void requisitionStockLimit_data()
    {
        // An empty refusal means that the quantity must be accepted. The test uses that one column
        // to decide on the dialog, the message and the number of picked rows.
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
        // The stock is 3 and the test types 4, one more than allowed. A return brings goods back,
        // so the same quantity has to pass there.
        const QString goods = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 3, "5");
        p.loginAs(QStringLiteral("张仓管"));
        p.open<DocumentWindow>(button, [&](DocumentWindow *w) {
            whenModal([&] {
                auto *picker = test::modal<GoodsPicker>();
                QVERIFY(picker && picker->gridGoods->locate(QStringLiteral("g_sn"), goods));
                whenModal([&] {
                    auto *d = test::modal<LineDialog>();
                    QVERIFY(d);
                    // Price and cost are the same thing for these documents: the field is
                    // read-only and shows the goods' cost, in contrast to the production receipt,
                    // where a price may be typed.
                    QVERIFY(d->tgpjjj->isReadOnly());
                    QCOMPARE(d->tgpjjj->text(), QStringLiteral("5"));
                    d->tsl->setText("4");
                    click(d->btnOK);
                    // A refused OK keeps the dialog open for a correction, and an accepted one
                    // closes it. The message is compared in both cases; value(0) gives an empty
                    // string when no box was shown, which matches the return's empty refusal.
                    QCOMPARE(d->isVisible(), !refusal.isEmpty());
                    QCOMPARE(p.box.informations().value(0), refusal);
                });
                click(picker->btnSele);
                // Confirms that the refused line did not slip into the picker's scratch list. The
                // answer prepared below is needed only when a row was picked, since an empty list
                // has nothing to drop.
                QCOMPARE(picker->gridScratch->rowCount(), refusal.isEmpty() ? 1 : 0);
                if (refusal.isEmpty())
                    p.box.answer(MsgBox::No); // closing the picker drops the pick
            });
            click(w->btnAddOld);
            w->reject();
        });
    }

    // The requisition's line dialog shows the cost as the lists show it, with the
    // amount decimals; the line keeps the cost itself.
    void requisitionShowsTheCostRounded()
    {
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString goods = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 3, "5");
        // The long cost is written directly to the goods, because addGoods is given the round
        // figure 5. It must be in place before the picker loads, as the dialog takes its cost from
        // there.
        p.db().exec("UPDATE jxc_goods SET g_pjjj = 12.547368 WHERE g_sn = ?", {goods});
        p.loginAs(QStringLiteral("张仓管"));
        p.open<DocumentWindow>(QStringLiteral("btn_Menu2_Btn5"), [&](DocumentWindow *w) {
            whenModal([&] {
                auto *picker = test::modal<GoodsPicker>();
                QVERIFY(picker && picker->gridGoods->locate(QStringLiteral("g_sn"), goods));
                whenModal([&] {
                    auto *d = test::modal<LineDialog>();
                    QVERIFY(d);
                    QCOMPARE(d->tgpjjj->text(), QStringLiteral("12.55"));
                    d->tsl->setText("2");
                    // The amount comes from the exact cost: 2 x 12.547368 = 25.094736, shown as
                    // 25.09. Multiplying the rounded 12.55 would give 25.10, so this figure tells
                    // the two ways apart.
                    QCOMPARE(d->tzje->text(), QStringLiteral("25.09"));
                    // The dialog hands on all six decimals although the field shows two. Reading
                    // the price back from the field would lose the rest and shift the stock value
                    // with each requisition.
                    QCOMPARE(d->values().price, Decimal::fromString("12.547368"));
                    test::keepScreenshot(d, "requisition_line_cost.png", p.dir);
                    click(d->btnOK);
                });
                click(picker->btnSele);
                QCOMPARE(picker->gridScratch->rowCount(), 1);
                p.box.answer(MsgBox::No);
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
        // The document groups are granted in full as for the other storekeeper, so the window
        // opens and works normally. What is missing below is due to the qtcz string alone.
        addStorekeeper(p, QStringLiteral("李仓管"), "100003", QStringLiteral("0000000000000"));
        const QString goods = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 10, "5");
        p.loginAs(QStringLiteral("李仓管"));
        p.open<TF_Scrk>(QStringLiteral("btn_Menu1_Btn5"), [&](TF_Scrk *w) {
            // Unit price and amount are checked in the entry and in the pending lines, because
            // either of them together with the quantity would give the cost away. The quantity
            // column must stay visible, which shows that hiding is limited to costs.
            for (const char *field : {"sc_dj", "sc_zje"}) {
                QVERIFY(w->cxGridView->isColumnHidden(QString::fromLatin1(field)));
                QVERIFY(w->cxGrid3View->isColumnHidden(QString::fromLatin1(field)));
            }
            QVERIFY(!w->cxGridView->isColumnHidden(QStringLiteral("sc_sl")));
            QVERIFY(!w->tsfje->isVisible());
            whenModal([&] {
                auto *picker = test::modal<GoodsPicker>();
                QVERIFY(picker && picker->gridGoods->locate(QStringLiteral("g_sn"), goods));
                // The cost is hidden in the picker as well as in the line dialog, so it cannot be
                // read on the way to a line.
                QVERIFY(picker->gridGoods->isColumnHidden(QStringLiteral("g_pjjj")));
                whenModal([&] {
                    auto *d = test::modal<LineDialog>();
                    QVERIFY(d);
                    QVERIFY(!d->tgpjjj->isVisible());
                    QVERIFY(!d->tzje->isVisible());
                    // Quantity and price are left as proposed. The line must still be accepted
                    // with its cost fields out of sight, and the row count below confirms that it
                    // reached the entry.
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

    // A requisition printed for an operator without the right to see costs
    // leaves the cost column and its total blank; with the right both show.
    void printedCostsNeedTheRight_data()
    {
        QTest::addColumn<QString>("qtcz");
        QTest::addColumn<QString>("total"); // the total cost printed; empty: blank
        // The lines carry amounts of 8 and 6, so the total is 14.00. The blank case expects an
        // empty text and not 0.00, which could be mistaken for a real cost.
        QTest::newRow("with the cost right") << test::kAllRights << "14.00";
        QTest::newRow("without it") << QStringLiteral("0000000000000") << "";
    }
    void printedCostsNeedTheRight()
    {
        QFETCH(QString, qtcz);
        QFETCH(QString, total);
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("李仓管"), "100003", qtcz);
        const QString a = p.addGoods(QStringLiteral("300001"), QStringLiteral("螺栓"), 10, "2");
        const QString b = p.addGoods(QStringLiteral("300002"), QStringLiteral("螺母"), 10, "3");
        const QString n = provisionalNumber(p.db(), DocKind::Bmly, clockNow().date());
        const QString entry = newEntryKey(p.db());
        // The line values are given in full instead of being derived from the goods. 2 x 4 = 8 and
        // 3 x 2 = 6 give figures that are easy to find again in the print.
        addLine(p.db(), DocKind::Bmly, entry, a, LineValues{Decimal(2), Decimal(4), Decimal(8), QString(), {}},
                QStringLiteral("李仓管"));
        addLine(p.db(), DocKind::Bmly, entry, b, LineValues{Decimal(3), Decimal(2), Decimal(6), QString(), {}},
                QStringLiteral("李仓管"));
        SaveInput in;
        in.number = n;
        in.entry = entry;
        in.date = clockNow().date();
        in.partySn = QStringLiteral("100001");
        in.partyText = p.value("SELECT de_name FROM jxc_dept WHERE de_sn='100001'");
        in.czyName = QStringLiteral("李仓管");
        QCOMPARE(saveDocument(p.db(), DocKind::Bmly, in).refusal, QString());
        p.loginAs(QStringLiteral("李仓管"));
        p.open<TF_Bmly>(QStringLiteral("btn_Menu2_Btn5"), [&](TF_Bmly *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(column(w->cxGrid2View, QStringLiteral("gl_djh")), QStringList{n});
            // The whole report is copied out, not just its texts, because the position and band of
            // each text are needed to find the total under its column.
            PreparedReport printed;
            whenModal([&] {
                auto *pv = test::modal<ReportPreview>();
                QVERIFY(pv);
                printed = pv->report();
            });
            click(w->btn_ChaKan);
            // The total under the column headed 总成本.
            double costColumn = -1;
            // The header text gives the left edge of the cost column, and the total is the summary
            // text with the same left edge. Searching for the figure alone would not show which
            // column it stands in. The start value of -1 stays if the header is missing and is
            // caught by the check below.
            for (const PreparedText &t : printed.pages.first().texts)
                if (t.band == ReportBandType::ColumnHeader && t.text == QStringLiteral("总成本"))
                    costColumn = t.rect.x();
            QVERIFY(costColumn >= 0);
            // The placeholder separates two cases: a total that is printed blank gives an empty
            // string, while one that is absent leaves (none). The second matches neither row of
            // data, so the text must exist even when it is blank.
            QString totalCost = QStringLiteral("(none)");
            for (const PreparedText &t : printed.pages.first().texts)
                if (t.band == ReportBandType::Summary && qAbs(t.rect.x() - costColumn) < 0.01)
                    totalCost = t.text;
            QCOMPARE(totalCost, total);
            const QStringList texts = printed.texts();
            // No text in the report may read 0.00, with or without the right, so a hidden cost is
            // not replaced by zero. The line amount 8.00 must appear exactly when the total does.
            QCOMPARE(texts.contains(QStringLiteral("0.00")), false);
            QCOMPARE(texts.contains(QStringLiteral("8.00")), !total.isEmpty());
            w->reject();
        });
    }

    // The query tab's key beside the period finds an approved document by its
    // number in the document view and rows by their goods in the other views;
    // entering the tab clears it.
    void queryKey_data()
    {
        // The stock-taking is included, since the key exists in all five windows. The test itself
        // skips the summary view where there is none.
        stockWindowRows(true);
    }

    void queryKey()
    {
        QFETCH(QString, button);
        QFETCH(int, kind);
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString g1 = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 10, "5");
        const QString g2 = p.addGoods(QStringLiteral("300002"), QStringLiteral("不锈钢合页"), 10, "5");
        // Two approved documents with different goods, so a document can be found by number and
        // also by what it contains. Whether a search matched the right one shows in the number it
        // returns.
        const QString first = saveStockDocument(p, DocKind(kind), {g1}, QString(), true);
        const QString second = saveStockDocument(p, DocKind(kind), {g2}, QString(), true);
        p.loginAs(QStringLiteral("张仓管"));
        p.open<DocumentWindow>(button, [&](DocumentWindow *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            QVERIFY(w->tQueryKey && w->tQueryKey->isVisible());
            QCOMPARE(w->lblQueryKey->text(), QStringLiteral("单据编号信息："));
            QCOMPARE(w->cxGrid1View->rowCount(), 2);
            // The last four characters of the number are enough to find the document, so the key
            // matches a part of it. The two documents share kind and date, and their endings tell
            // them apart.
            w->tQueryKey->setText(first.right(4));
            click(w->btnSearch3);
            QCOMPARE(column(w->cxGrid1View, QStringLiteral("djh")), QStringList{first});
            test::keepScreenshot(w, docKind(DocKind(kind)).className.mid(3).toLower() + "_query_key.png", p.dir);

            // The key now holds part of the second goods' name and is set before the view changes.
            // The click reloads the rows with it, and the label switches from document number to
            // goods, so the same field is read differently by view.
            w->tQueryKey->setText(QStringLiteral("合页"));
            click(w->rMxb);
            QCOMPARE(w->lblQueryKey->text(), QStringLiteral("商品名称编号："));
            QCOMPARE(column(w->cxGrid35View, QStringLiteral("gl_djh")), QStringList{second});
            // The goods number works as well as the name, and Return starts the search just as the
            // button does.
            w->tQueryKey->setText(g1);
            QTest::keyClick(w->tQueryKey, Qt::Key_Return);
            QCOMPARE(column(w->cxGrid35View, QStringLiteral("gl_djh")), QStringList{first});
            // Checked by visibility and not by kind, so the step follows whatever the window
            // offers. The key set above stays in force when the view changes and leaves one goods
            // in the summary.
            if (w->rHzb->isVisibleTo(w)) {
                click(w->rHzb);
                QCOMPARE(w->lblQueryKey->text(), QStringLiteral("商品名称编号："));
                QCOMPARE(column(w->cxGrid21View, QStringLiteral("g_sn")), QStringList{g1});
            }

            // Leaving the tab and returning must reset three things: the key, the view with its
            // label, and the list, which shows both documents again.
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            QVERIFY(w->tQueryKey->text().isEmpty());
            QCOMPARE(w->lblQueryKey->text(), QStringLiteral("单据编号信息："));
            QCOMPARE(w->cxGrid1View->rowCount(), 2);
            QVERIFY(p.box.errors().isEmpty());
            w->reject();
        });
    }

    // Each stock window's pending and query lists, menus and prints read as
    // the member's own: captions, the fixed explanation, the menu's keys, the
    // note on the pending list's print, the dates and quantities of the
    // document list's print and the rework's report titles.
    // Every list of the pending and query tabs shows the member's columns in
    // its order with its captions; the list prints carry its titles and
    // captions, their print time and their rows' numbers.
    void listsAndPrints_data()
    {
        // Caption lists are written as one string joined by bars and compared as a whole, so a
        // missing, additional, renamed or moved column makes the row fail. An empty string means
        // that the window has no such list, and the test skips it.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("kind");
        // Pending list: party column | amount column; pending lines' columns.
        QTest::addColumn<QString>("pendingCaptions");
        QTest::addColumn<QString>("pendingLines");
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("explanation"); // a piece of the pending tab's fixed text
        QTest::addColumn<bool>("entryGoodsNumber");
        // The query tab's lists: documents, the lines under a document, the goods
        // summary, the rows behind a summary row and the detail (empty: no such view).
        QTest::addColumn<QString>("documents");
        QTest::addColumn<QString>("documentRows");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("summaryRows");
        QTest::addColumn<QString>("detail");
        // Captions the document view's print carries.
        QTest::addColumn<QString>("documentPrintCaptions");
        // The titles of the summary and detail prints and a column they carry.
        QTest::addColumn<QString>("summaryTitle");
        QTest::addColumn<QString>("detailTitle");
        QTest::addColumn<QString>("reportColumn");
        // The goods number stays out of the entry grid here but appears in the pending lines, so
        // the two expectations are separate columns. The summary groups by department first and
        // then lists the goods.
        QTest::newRow("production receipt")
            << "btn_Menu1_Btn5" << int(DocKind::Scrk) << "生产部门|生产成本"
            << "单据号|商品编号|商品名称|规格型号|单位|单价|生产数量|总成本|备注" << "查看单据(&Y)|审核单据(&Z)"
            << "“待审核”的入库单" << false
            << "单据号|生产日期|生产数量|生产成本|生产部门|操作员|备注|审核人|审核日期"
            << "商品编号|商品名称|规格型号|单位|单价|生产数量|生产成本|备注"
            << "生产部门|商品编号|商品名称|单位|规格型号|生产数量|总成本"
            << "单据号|生产日期|单价|生产数量|生产成本|部门名称|操作员|审核人|审核日期|备注"
            << "单据号|开单日期|商品编号|商品名称|单位|规格型号|单价|数量|总成本|生产部门|操作员|审核人|审核日期|备注"
            << "生产日期|生产数量" << "生产入库商品汇总表" << "生产入库商品明细表" << "生产部门";
        // Mixed captions are intended: the summary says production department where the other
        // lists say rework department. This is also the row whose report column is looked for in
        // the summary print as well as in the detail print.
        QTest::newRow("defective rework")
            << "btn_Menu1_Btn4" << int(DocKind::Sctk) << "返工部门|生产成本"
            << "单据号|商品编号|商品名称|规格型号|单位|单价|返工数量|总成本|备注" << "查看单据(&Y)|审核单据(&Z)"
            << "“待审核”的入库单" << false
            << "单据号|返工日期|返工数量|生产成本|返工部门|操作员|备注|审核人|审核日期"
            << "商品编号|商品名称|规格型号|单位|单价|返工数量|返工成本|备注"
            << "生产部门|商品编号|商品名称|单位|规格型号|返工数量|总成本"
            << "单据号|返工日期|单价|返工数量|返工成本|部门名称|操作员|审核人|审核日期|备注"
            << "单据号|开单日期|商品编号|商品名称|单位|规格型号|单价|数量|总成本|返工部门|操作员|审核人|审核日期|备注"
            << "返工日期|返工数量" << "返工商品汇总表" << "返工商品明细表" << "颜色";
        // The document list of the requisition has no quantity column, unlike that of the return
        // below, although the print of both carries one. Keep the two rows separate when changing
        // captions.
        QTest::newRow("department requisition")
            << "btn_Menu2_Btn5" << int(DocKind::Bmly) << "部门名称|总金额"
            << "商品编号|商品名称|单位|规格型号|单价|数量|总金额|备注" << "查看单据(&Y)|单据审核(&Z)"
            << "“待审核”的入库单" << true
            << "单据号|领用日期|总成本|生产部门|操作员|备注|审核人|审核日期"
            << "商品编号|商品名称|规格型号|单位|单价|领用数量|总成本|备注"
            << "领用单位|商品编号|商品名称|单位|规格型号|总数量|总成本"
            << "单据号|领用日期|领用部门|单价|领用数量|总成本|操作员|审核人|审核日期|备注"
            << "单据号|领用日期|商品编号|商品名称|单位|规格型号|单价|数量|总成本|领用部门|操作员|审核人|审核日期|备注"
            << "领用日期|领用数量" << "部门领用商品汇总表" << "部门领用商品明细表" << "领用单位";
        QTest::newRow("department return")
            << "btn_Menu2_Btn2" << int(DocKind::Bmth) << "部门名称|总金额"
            << "商品编号|商品名称|单位|规格型号|单价|数量|总金额|备注" << "查看单据(&Y)|单据审核(&Z)"
            << "“待审核”的入库单" << true
            << "单据号|退回日期|退回总数量|总成本|生产部门|操作员|备注|审核人|审核日期"
            << "商品编号|商品名称|规格型号|单位|单价|退回数量|总成本|备注"
            << "退回部门|商品编号|商品名称|单位|规格型号|总数量|总成本"
            << "单据号|退回日期|退回部门|单价|退回数量|总成本|操作员|审核人|审核日期|备注"
            << "单据号|退回日期|商品编号|商品名称|单位|规格型号|单价|数量|总成本|退回部门|操作员|审核人|审核日期|备注"
            << "退回日期|退回数量" << "部门退回商品汇总表" << "部门退回商品明细表" << "退回部门";
        // The party captions and the summary are empty because the stock-taking has neither. Its
        // menu has a third entry for deleting, which moves the access keys of the others, so X, Y
        // and Z stand for different actions than Y and Z do elsewhere.
        QTest::newRow("stock-taking")
            << "btn_Menu3_Btn4" << int(DocKind::Kcpd) << ""
            << "单据号|商品编号|商品名称|规格型号|单位|盘点数量|库存数量|差异数量|核算单价|盈亏金额"
            << "查看单据(&X)|删除单据(&Y)|审核单据(&Z)" << "“待审核”的盘点单" << true
            << "单据号|盘点日期|盘点数量|库存数量|差异数量|操作员|审核人|审核日期|备注"
            << "商品编号|商品名称|规格型号|单位|盘点数量|库存数量|差异数量|核算单价|盈亏金额" << "" << ""
            << "单据号|盘点日期|商品编号|商品名称|单位|规格型号|盘点数量|库存数量|差异数量|核算单价|盈亏金额|操作员|审核人|审核日期"
            << "查询日期：" << "" << "库存盘点明细表" << "颜色";
    }

    void listsAndPrints()
    {
        QFETCH(QString, button);
        QFETCH(int, kind);
        QFETCH(QString, pendingCaptions);
        QFETCH(QString, pendingLines);
        QFETCH(QString, menu);
        QFETCH(QString, explanation);
        QFETCH(bool, entryGoodsNumber);
        QFETCH(QString, documents);
        QFETCH(QString, documentRows);
        QFETCH(QString, summary);
        QFETCH(QString, summaryRows);
        QFETCH(QString, detail);
        QFETCH(QString, documentPrintCaptions);
        QFETCH(QString, summaryTitle);
        QFETCH(QString, detailTitle);
        QFETCH(QString, reportColumn);
        const DocKindInfo &k = docKind(DocKind(kind));
        // The program is given a fixed time, so the expected print time can be built once and
        // matched to the second in four different prints made later.
        test::DocumentProgram p(QDateTime(QDate(2026, 12, 18), QTime(9, 30, 15)));
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString goods = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 10, "5");
        // One document stays pending and one is approved, so each tab lists exactly one. Only the
        // pending one has a note, and the note found in the pending print can come from nowhere
        // else.
        saveStockDocument(p, DocKind(kind), {goods}, QStringLiteral("月底复核"), false);
        saveStockDocument(p, DocKind(kind), {goods}, QString(), true);
        p.loginAs(QStringLiteral("张仓管"));
        const QString printTime = QStringLiteral("打印时间：") + clockNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        p.open<DocumentWindow>(button, [&](DocumentWindow *w) {
            QCOMPARE(!w->cxGridView->isColumnHidden(QStringLiteral("g_sn")), entryGoodsNumber);
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(w->cxGrid2View->rowCount(), 1);
            // The two columns differ by kind and are named by the kind's own description, so the
            // test asks for their captions through it. Stock-takings have no entry here and are
            // checked through their lines.
            if (!pendingCaptions.isEmpty())
                QCOMPARE(w->cxGrid2View->caption(k.partyNameColumn) + '|' + w->cxGrid2View->caption(k.hDue),
                         pendingCaptions);
            QCOMPARE(test::shownCaptions(w->cxGrid3View), pendingLines);
            // The menu texts are compared with their access keys and in their order, since an
            // operator who works by keyboard depends on both.
            QStringList items;
            for (QAction *a : w->pendingMenu->actions())
                items << a->text();
            QCOMPARE(items.join('|'), menu);
            QVERIFY(w->lblPendingNote && w->lblPendingNote->isVisible());
            QVERIFY(w->lblPendingNote->text().startsWith(QStringLiteral("说明：")));
            QVERIFY(w->lblPendingNote->text().contains(explanation));
            test::keepScreenshot(w, k.className.mid(3).toLower() + "_pending_lists.png", p.dir);
            const QStringList pending = previewTexts([&] { click(w->btn_Prin); });
            for (const QString &t : {QStringLiteral("备注"), QStringLiteral("月底复核"), printTime})
                QVERIFY2(pending.contains(t), qPrintable(t + " not in " + pending.join('|')));
            // The department documents' lists number their rows.
            const bool numbered = k.party == PartyType::Department;
            QCOMPARE(pending.contains(QStringLiteral("序号")), numbered);

            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            QCOMPARE(test::shownCaptions(w->cxGrid1View), documents);
            QCOMPARE(test::shownCaptions(w->cxGrid11View), documentRows);
            test::keepScreenshot(w, k.className.mid(3).toLower() + "_query_documents.png", p.dir);
            const QStringList documentPrint = previewTexts([&] { click(w->btn_Prin3); });
            const QStringList documentPrinted = documentPrintCaptions.split('|') << printTime;
            // A text passes as a whole or as a piece of a longer one. The second is needed for
            // captions such as the period of the query, which is printed together with its dates.
            for (const QString &t : documentPrinted)
                QVERIFY2(documentPrint.contains(t) || documentPrint.join('|').contains(t),
                         qPrintable(t + " not in " + documentPrint.join('|')));
            // Windows without a summary view have an empty expectation and skip the block, which
            // would otherwise click a button that is not offered.
            if (!summary.isEmpty()) {
                click(w->rHzb);
                QCOMPARE(test::shownCaptions(w->cxGrid21View), summary);
                QCOMPARE(test::shownCaptions(w->cxGrid22View), summaryRows);
                test::keepScreenshot(w, k.className.mid(3).toLower() + "_query_summary.png", p.dir);
                const QStringList summaryPrint = previewTexts([&] { click(w->btn_Prin3); });
                for (const QString &t : {summaryTitle, printTime})
                    QVERIFY2(summaryPrint.contains(t), qPrintable(t + " not in " + summaryPrint.join('|')));
                // Row numbers are expected in the summary print of the requisition and the return
                // as in their other lists, and the party type of the kind decides it for each
                // print in this test.
                QCOMPARE(summaryPrint.contains(QStringLiteral("序号")), numbered);
                if (k.kind == DocKind::Sctk)
                    QVERIFY2(summaryPrint.contains(reportColumn), qPrintable(summaryPrint.join('|')));
            }
            click(w->rMxb);
            QCOMPARE(test::shownCaptions(w->cxGrid35View), detail);
            const QStringList detailPrint = previewTexts([&] { click(w->btn_Prin3); });
            for (const QString &t : {detailTitle, reportColumn, printTime})
                QVERIFY2(detailPrint.contains(t), qPrintable(t + " not in " + detailPrint.join('|')));
            QCOMPARE(detailPrint.contains(QStringLiteral("序号")), numbered);
            QVERIFY(p.box.errors().isEmpty());
            w->reject();
        });
    }

    // The stock-taking lists a document's lines newest first (pending lines and
    // its preview) and its detail view by document number descending, then
    // line; the pending list's print totals the three quantities and carries
    // the note; the detail print carries the colour and the approval.
    void stockTakingOrderAndPrints()
    {
        // Several documents with different goods are needed, since an order cannot be seen from a
        // single row. Two are approved for the query tab, with two lines and one line, and a third
        // with three lines stays pending.
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString g1 = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 10, "5");
        const QString g2 = p.addGoods(QStringLiteral("300002"), QStringLiteral("不锈钢合页"), 10, "5");
        const QString g3 = p.addGoods(QStringLiteral("300003"), QStringLiteral("镀锌螺栓"), 10, "5");
        const QString older = saveStockDocument(p, DocKind::Kcpd, {g1, g2}, QString(), true);
        const QString newer = saveStockDocument(p, DocKind::Kcpd, {g3}, QString(), true);
        const QString g4 = p.addGoods(QStringLiteral("300004"), QStringLiteral("尼龙扎带"), 10, "5");
        const QString g5 = p.addGoods(QStringLiteral("300005"), QStringLiteral("绝缘胶布"), 10, "5");
        const QString g6 = p.addGoods(QStringLiteral("300006"), QStringLiteral("膨胀螺丝"), 10, "5");
        const QString pending = saveStockDocument(p, DocKind::Kcpd, {g4, g5, g6}, QStringLiteral("月底复核"), false);
        p.loginAs(QStringLiteral("张仓管"));
        p.open<TF_Kcpd>(QStringLiteral("btn_Menu3_Btn4"), [&](TF_Kcpd *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(column(w->cxGrid2View, QStringLiteral("gl_djh")), QStringList{pending});
            QCOMPARE(column(w->cxGrid3View, QStringLiteral("g_sn")), (QStringList{g6, g5, g4}));
            const QStringList preview = previewTexts([&] { click(w->btn_ChaKan); });
            // Gives the position of a text in the order of the print, or -1 if it is absent. The
            // check below asks for the first name to exist and to come before the other, so a
            // missing second name fails too.
            const auto at = [&](const QString &name) { return preview.indexOf(name); };
            QVERIFY2(at(QStringLiteral("膨胀螺丝")) >= 0 && at(QStringLiteral("膨胀螺丝")) < at(QStringLiteral("尼龙扎带")),
                     qPrintable(preview.join('|')));
            // Counted 24 of a book quantity of 30: the sums under the three columns.
            const QStringList list = previewTexts([&] { click(w->btn_Prin); });
            for (const QString &t : {QStringLiteral("盘点数量"), QStringLiteral("库存数量"), QStringLiteral("差异数量"),
                                     QStringLiteral("备注"), QStringLiteral("月底复核"), QStringLiteral("24"),
                                     QStringLiteral("30"), QStringLiteral("-6")})
                QVERIFY2(list.contains(t), qPrintable(t + " not in " + list.join('|')));

            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            // An approved document's lines under it come newest first too.
            QVERIFY(w->cxGrid1View->locate(QStringLiteral("djh"), older));
            // Selecting the older document fills the grid beneath it, where its second goods comes
            // first. This is the same order as in the pending lines.
            QCOMPARE(column(w->cxGrid11View, QStringLiteral("g_sn")), (QStringList{g2, g1}));
            click(w->rMxb);
            // The documents run from new to old, but the lines inside the older one keep the order
            // of entry, first goods then second. The detail view thus sorts its lines the other
            // way round from the grid under a document.
            QCOMPARE(column(w->cxGrid35View, QStringLiteral("gl_djh")), (QStringList{newer, older, older}));
            QCOMPARE(column(w->cxGrid35View, QStringLiteral("g_sn")), (QStringList{g3, g1, g2}));
            const QStringList detail = previewTexts([&] { click(w->btn_Prin3); });
            // The approver and the operator are the same person here, and the approval was made on
            // the current day, so name and date are looked for as whole texts beside their
            // captions.
            for (const QString &t : {QStringLiteral("颜色"), QStringLiteral("审核日期"), QStringLiteral("操作员"),
                                     QStringLiteral("审核人"), QStringLiteral("张仓管"),
                                     clockNow().date().toString(QStringLiteral("yyyy-MM-dd"))})
                QVERIFY2(detail.contains(t), qPrintable(t + " not in " + detail.join('|')));
            QVERIFY(p.box.errors().isEmpty());
            w->reject();
        });
    }

    // The production line dialog shows the cost and the amount, without the
    // last purchase price.
    void productionLineDialogHasNoLastPrice()
    {
        test::DocumentProgram p;
        addStorekeeper(p, QStringLiteral("张仓管"), "100002", test::kAllRights);
        const QString goods = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 10, "5");
        p.loginAs(QStringLiteral("张仓管"));
        p.open<TF_Scrk>(QStringLiteral("btn_Menu1_Btn5"), [&](TF_Scrk *w) {
            // The checks run inside two nested callbacks, which would silently be skipped if a
            // dialog did not open. The flag, set in the inner one and tested at the end, makes
            // that a failure.
            bool shown = false;
            whenModal([&] {
                auto *picker = test::modal<GoodsPicker>();
                QVERIFY(picker && picker->gridGoods->locate(QStringLiteral("g_sn"), goods));
                whenModal([&] {
                    auto *d = test::modal<LineDialog>();
                    QVERIFY(d);
                    QVERIFY(d->tzje->isVisible());
                    // The label exists in the shared line dialog but stays hidden for production,
                    // where the goods are made and not bought. The amount is checked beside it to
                    // show that the operator does have the right to see costs.
                    QVERIFY(!d->lblLastPrice->isVisible());
                    test::keepScreenshot(d, "scrk_line_dialog_no_last_price.png", p.dir);
                    shown = true;
                    d->reject();
                });
                click(picker->btnSele);
                // Both dialogs are cancelled, so no line is picked and nothing has to be confirmed
                // on the way out. The window then closes with an empty entry.
                picker->reject();
            });
            click(w->btnAddOld);
            QVERIFY(shown);
            w->reject();
        });
    }
};

// Supplies main with a QApplication and runs the tests of the class. The moc output is included
// below because a class with Q_OBJECT in a source file needs its generated code in the same
// translation unit.
QTEST_MAIN(TstStockDocWindows)
#include "tst_stockdocuments_windows.moc"
