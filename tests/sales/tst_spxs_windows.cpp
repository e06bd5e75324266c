// The sales and customer return windows driven offscreen the way a clerk
// uses them, opened from the main window by an operator's sales rights: a
// customer with a price level and a remembered price, a kit, goods and a
// gift, save, approval through the dialog with a different amount received,
// preview, export, un-approval, then a customer return of one line; after
// each step the stock, movement ledger with profit, customer balance and
// remembered prices.
#include "core/files/xlsReader.h"
#include "core/entryKeys.h"
#include "core/report/reportPreview.h"
#include "documents/partyPanel.h"
#include "masterdata/partyLogic.h"
#include "sales/salesLogic.h"
#include "sales/spxs.h"
#include "sales/xsth.h"
#include "tests/documents/documentProgram.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QToolButton>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTabWidget>

using namespace jxc;
using test::click;
using test::previewTexts;
using test::column;
using test::whenModal;

namespace {

// Operates the sales and customer return windows as a user would, and checks the database behind
// them after each step. SalesProgram supplies the logged-in main window, a sales operator, one
// customer and shortcuts that save or approve documents without a window. Windows, pickers and
// dialogs open modally, so a test first arms a callback with whenModal and then makes the click
// that opens the window; nested windows need nested callbacks. Answers to message boxes are
// likewise given before the action that asks. Flags such as ran prove that a callback was reached,
// since a failed check inside a lambda leaves just that lambda.
QString number(const QString &prefix, int counter)
{
    // The counter starts from 10000 and is padded to six digits, so counter 1 gives the prefix,
    // today's year, month and day in two digits each, and then 010001. A run that crosses midnight
    // would expect the number of the wrong day.
    return prefix + QDate::currentDate().toString(QStringLiteral("yyMMdd"))
        + QString::number(10000 + counter).rightJustified(6, QLatin1Char('0'));
}

// Sets up what the window tests share on top of the document program: an operator whose role holds
// the sales rights, the system settings and the customer 200001.
struct SalesProgram : test::DocumentProgram {
    SalesProgram()
    {
        addRole("100002", {{"xsgl", test::kAllRights}});
        Program::addOperator(QStringLiteral("李销售"), "100002");
        // cs_kc = 1 allows sales at zero stock, and cs_xt = 1 limits the return picker to goods
        // sold to the chosen customer. Tests that need other rules update this row before they log
        // in.
        db().exec("UPDATE jxc_xtcs SET cs_kc = 1, cs_xt = 1, cs_xsjgts = 1, cs_activatets = 0");
        // The customer has level 1001, so new lines take g_sj1 unless a price is remembered. The
        // initials HLCS are stored for the search by initials.
        db().exec("INSERT INTO jxc_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_lwje, kh_default,"
                  " kh_forbid, kt_sn) VALUES ('200001', '华联超市', 'HLCS', '赵店长', '0571-12345678', '杭州市解放路8号',"
                  " 0, 0, 0, '1001')");
    }
    // sj is the price of level 1000, which kit components are issued at; sj1 is the price that the
    // customer 200001 pays. Tests give the two different values wherever a mix-up should show.
    void prices(const QString &sn, const QString &sj, const QString &sj1)
    {
        db().exec("UPDATE jxc_goods SET g_sj = ?, g_sj1 = ? WHERE g_sn = ?", {sj, sj1, sn});
    }
    // Joins goods number and remembered price of the customer 200001 in the order of the goods, so
    // one comparison also reveals an entry too many.
    QString customerPrices()
    {
        const ResultSet rs = db().query("SELECT g_sn || ' ' || kb_dj FROM jxc_khbj WHERE kh_sn = '200001' ORDER BY g_sn");
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.value(r, 0).toString();
        return out.join(", ");
    }
    // Gives one text per movement row: name, quantity, amount, profit and the stock after the row.
    // The order is that of booking, and a document that is not approved yields an empty list.
    QStringList movements(const QString &djh)
    {
        const ResultSet rs = db().query("SELECT g_name || ' ' || gl_sl || ' ' || gl_zje || ' ' || gl_lr || ' ' || gl_kc"
                                        " FROM jxc_goodslist WHERE gl_djh = ? ORDER BY id",
                                        {djh});
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.value(r, 0).toString();
        return out;
    }
    QString customerBalance() { return value("SELECT kh_lwje FROM jxc_khxx WHERE kh_sn = '200001'"); }
    // A customer added as the customer dialog adds one (its name as typed).
    QString addCustomer(const QString &name, const QString &zone = QString())
    {
        // The initials are not set here, so a test that searches by initials uses the customer
        // 200001, whose initials are stored by the constructor.
        PartyFields f;
        f.name = name;
        f.typeSn = QStringLiteral("1000");
        f.zoneName = zone;
        return addParty(db(), PartyKind::Customer, f, QStringLiteral("admin"));
    }
    // A pending document of `kind` (sale or return) to the customer with lines
    // "goods quantity price", the amount received as given (else as due).
    QString saveFor(DocKind kind, const QString &customer, const QStringList &lines,
                    const std::optional<Decimal> &received = {})
    {
        // Lines are first stored under an entry key of their own, and saving brings them together
        // with the number through SaveInput. The number is provisional until then, so two
        // documents must be saved one after the other.
        const QString n = provisionalNumber(db(), kind, clockNow().date());
        const QString entry = newEntryKey(db());
        for (const QString &line : lines) {
            const QStringList w = line.split(' ');
            const Decimal q = Decimal::fromString(w.at(1)), price = Decimal::fromString(w.at(2));
            // A sale line needs rate and net price among its extra values, which saleLineValues
            // fills in with rate 1; a return line has neither and is built directly from price,
            // quantity and amount.
            addLine(db(), kind, entry, w.at(0),
                    kind == DocKind::Spxs ? saleLineValues(price, 1, q, QString())
                                          : LineValues{price, q, price * q, QString(), {}},
                    QStringLiteral("李销售"));
        }
        SaveInput in;
        in.number = n;
        in.entry = entry;
        in.date = clockNow().date();
        in.partySn = customer;
        // The name is read from the table because saving refuses a text that differs from the
        // chosen customer's name.
        in.partyText = value("SELECT kh_name FROM jxc_khxx WHERE kh_sn = ?", {customer});
        // Mode 1 leaves the difference between due and received on the customer's account, so the
        // line amounts stay as entered.
        in.settlement = 1;
        in.paid = received;
        in.czyName = QStringLiteral("李销售");
        in.xsjgts = QStringLiteral("1");
        const SaveResult r = saveDocument(db(), kind, in);
        // qFail marks the test as failed but does not end this function, so the number is still
        // returned and the caller carries on.
        if (!r.refusal.isEmpty())
            QTest::qFail(qPrintable(r.refusal), __FILE__, __LINE__);
        return n;
    }
    // An approved document of `kind` to the customer with one line "goods quantity price".
    QString approvedFor(DocKind kind, const QString &customer, const QString &goods, const QString &quantity,
                        const QString &price)
    {
        // Leaves the received amount unset, so the document is settled in full and the customer's
        // balance does not move.
        const QString n = saveFor(kind, customer, {goods + ' ' + quantity + ' ' + price});
        if (!approve(kind, n, QStringLiteral("李销售")))
            QTest::qFail("not approved", __FILE__, __LINE__);
        return n;
    }
    // Opens the window of menu button `button` of the sales panel and runs `body` in it.
    template <class W>
    void openWindow(const QString &button, const std::function<void(W *)> &body)
    {
        // Set inside the callback after the body. It stays false if the window did not open or has
        // another type, which a check inside the lambda alone could not report to the caller.
        bool ran = false;
        // Has to be armed before the clicks below: the second click opens the modal window and
        // does not return until that window is closed.
        whenModal([&] {
            auto *window = test::modal<W>();
            QVERIFY(window);
            body(window);
            ran = true;
            window->reject();
        });
        // The button belongs to the sales panel, so the panel is opened from the main menu first.
        QTest::mouseClick(w->menuButton(2), Qt::LeftButton);
        click(w->button(button));
        QVERIFY(ran);
    }
    // A pending sale to 华联超市 of lines "goods quantity price", saved with
    // settlement mode 1 and this amount received.
    QString savePendingSale(const QStringList &lines, const QString &received)
    {
        return saveFor(DocKind::Spxs, QStringLiteral("200001"), lines, Decimal::fromString(received));
    }
    // Gives amount due and amount received as "due|received", such as "20|15"; tests split it at
    // the bar.
    QString amounts(const QString &djh)
    {
        return value("SELECT ls_yfje || '|' || ls_sfje FROM jxc_lsxsd WHERE gl_djh = ?", {djh});
    }
    // Opens the sales window from the main window and runs `body` in it.
    void openSales(const std::function<void(TF_Spxs *)> &body)
    {
        openWindow<TF_Spxs>(QStringLiteral("btn_Menu2_Btn1"), body);
    }
};

// Takes the customer 华联超市 through the party picker panel.
void chooseCustomer(DocumentWindow *w)
{
    // Goes through the picker instead of typing the name, because the choice sets the customer
    // number as well as the text. The checks leave only this helper when they fail; the calling
    // test goes on.
    click(w->btnSeleParty);
    QVERIFY(w->pnlParty->isVisible());
    QVERIFY(w->pnlParty->grid->locate(QStringLiteral("kh_sn"), QStringLiteral("200001")));
    click(w->pnlParty->btnOK);
    QCOMPARE(w->tParty->text(), QStringLiteral("华联超市"));
    QCOMPARE(w->partySn(), QStringLiteral("200001"));
}

} // namespace

class TstSalesWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppTimer::setManualMode(true);
        // One font for the whole run keeps button widths and screenshots comparable; the test of
        // the narrow pending tab measures widths that depend on it.
        qApp->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    }

    // Lines added to a pending sale saved with 15 received of 20 due: goods
    // through "新增商品" make both amounts the new line sum; a gift through
    // "添加赠品" carries amount 0 and leaves the amounts as they were saved.
    void pendingLinesAdded_data()
    {
        QTest::addColumn<bool>("gift");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("amounts"); // ls_yfje|ls_sfje
        // The sale starts with 4 boards at 5, so 20 due, and 15 received. One screw at 2 makes 22
        // and sets both amounts; the gift adds 0 and leaves 20 and 15.
        QTest::newRow("goods") << false << QStringList{"木板", "螺丝"} << "22|22";
        QTest::newRow("gift") << true << QStringList{"木板", "小礼品(赠品)"} << "20|15";
    }

    void pendingLinesAdded()
    {
        QFETCH(bool, gift);
        QFETCH(QStringList, lines);
        QFETCH(QString, amounts);
        SalesProgram p;
        const QString a = p.addGoods("300001", QStringLiteral("木板"), 10, "3");
        const QString b = p.addGoods("300002", QStringLiteral("螺丝"), 10, "1");
        const QString present = p.addGoods("300006", QStringLiteral("小礼品"), 5, "2");
        p.prices(a, "5", "5");
        // The customer's level reads the second price, so the screw must add 2; adding 3 would
        // mean that the standard price was used.
        p.prices(b, "3", "2");
        p.db().exec("UPDATE jxc_goods SET g_iszp = 1 WHERE g_sn = ?", {present});
        p.loginAs(QStringLiteral("李销售"));
        const QString xs = p.savePendingSale({a + " 4 5"}, "15");
        QCOMPARE(p.amounts(xs), QStringLiteral("20|15"));

        p.openSales([&](TF_Spxs *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QVERIFY(w->cxGrid2View->locate(QStringLiteral("gl_djh"), xs));
            // Called directly after the row is located, so that the lines shown and the buttons
            // beneath belong to this sale before a line is added.
            w->setShspList();
            // Armed from the outside in: the picker opens by the click at the end, and the line
            // dialog opens by btnSele within the picker. The inner callback therefore stands
            // before the click on btnSele.
            whenModal([&] {
                auto *picker = test::modal<GoodsPicker>();
                QVERIFY(picker);
                QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), gift ? present : b));
                whenModal([&] {
                    // The dialog is looked up by the type SaleLineDialog for goods and gift alike,
                    // so isGift has to tell which of the two the picker opened.
                    auto *d = test::modal<SaleLineDialog>();
                    QVERIFY(d);
                    QCOMPARE(d->isGift(), gift);
                    click(d->btnOK);
                });
                // The first click opens the dialog and puts the goods among the picks; the second
                // closes the picker and takes the picks over into the pending sale.
                click(picker->btnSele);
                click(picker->btnOK);
            });
            click(gift ? w->btnZpAdd2 : w->btnAdd);
            QCOMPARE(column(w->cxGrid3View, QStringLiteral("g_name")), lines);
            QCOMPARE(p.amounts(xs), amounts);
            test::keepScreenshot(w, gift ? "spxs_pending_gift.png" : "spxs_pending_goods.png", p.dir);
            // The list above must show the new received amount as well. Checking the table alone
            // would miss a grid that was not reloaded.
            QCOMPARE(column(w->cxGrid2View, QStringLiteral("ls_sfje")), QStringList{amounts.section('|', 1)});
            QVERIFY(p.box.errors().isEmpty());
        });
    }

    // F3 on the pending tab issues the kit into the sale being entered, not
    // into the pending sale shown: the entered line and its customer lock
    // follow the kit, the pending sale keeps its lines and amounts. A kit
    // short of a component asks first; No changes nothing.
    void kitKeyOnPendingTab_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("entryLines");
        QTest::addColumn<QString>("note");
        // Two kits take 2 x 2 = 4 boards at 5 and 2 x 3 = 6 screws at 2. They replace the cup
        // entered before, which stays in place when the question is declined.
        QTest::newRow("issued") << int(MsgBox::Yes) << QStringList{"300001 4 20", "300002 6 12"}
                                << QStringLiteral("书架套件：【数量：2】 配料出库。");
        QTest::newRow("declined") << int(MsgBox::No) << QStringList{"300004 1 15"} << QString();
    }

    void kitKeyOnPendingTab()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, entryLines);
        QFETCH(QString, note);
        SalesProgram p;
        const QString a = p.addGoods("300001", QStringLiteral("木板"), 10, "3");
        const QString b = p.addGoods("300002", QStringLiteral("螺丝"), 5, "1");
        const QString kit = p.addGoods("300003", QStringLiteral("书架套件"), 5, "0");
        const QString cup = p.addGoods("300004", QStringLiteral("不锈钢水杯"), 10, "5");
        // The second prices 6 and 3 must not appear in the result: components are issued at their
        // standard prices 5 and 2.
        p.prices(a, "5", "6");
        p.prices(b, "2", "3");
        p.prices(cup, "15", "15");
        p.db().exec("UPDATE jxc_goods SET g_tssp = 1 WHERE g_sn = ?", {kit});
        // One kit consists of 2 boards and 3 screws. With 5 screws in stock, two kits run short by
        // one and bring up the question.
        p.db().exec("INSERT INTO jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) VALUES (?, ?, 2, 'admin'), (?, ?, 3, 'admin')",
                    {kit, a, kit, b});
        p.loginAs(QStringLiteral("李销售"));
        const QString xs = p.savePendingSale({cup + " 2 15"}, "20");

        p.openSales([&](TF_Spxs *w) {
            // The cup is scanned into the sale being entered before the tab is changed. No
            // customer is chosen at this point, and both prices are 15, so the price does not
            // depend on a level.
            w->tSptm->setText(cup);
            QTest::keyClick(w->tSptm, Qt::Key_Return);
            QCOMPARE(column(w->cxGridView, QStringLiteral("g_sn")), QStringList{cup});
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QVERIFY(w->cxGrid2View->locate(QStringLiteral("gl_djh"), xs));
            // The key below is sent to the window itself, so the window is made the active one
            // first.
            test::activate(w);
            whenModal([&] {
                auto *k = test::modal<TF_Spxs_Clsele>();
                QVERIFY(k);
                QVERIFY(k->gridKits->locate(QStringLiteral("g_sn"), kit));
                k->tcount->setText("2");
                click(k->btnOK);
            });
            // 2 kits need 6 screws of 5.
            p.box.answer(MsgBox::Answer(answer));
            // The answer is set beforehand because this key press runs through the kit picker and
            // the question before it returns.
            QTest::keyClick(w, Qt::Key_F3);
            QCOMPARE(p.box.questions(),
                     QStringList{QStringLiteral("配料库存数量小于出库数量，出库后将产生负库存，继续出库吗?")});
            QStringList got;
            // Reads the rows in the order the grid shows them and takes the raw values from the
            // query, so currency signs and fixed decimals of the display do not matter.
            for (int r : w->cxGridView->visibleRows())
                got << w->Q_Lines.text(r, QStringLiteral("g_sn")) + ' ' + w->Q_Lines.text(r, QStringLiteral("ls_sl")) + ' '
                           + w->Q_Lines.text(r, QStringLiteral("ls_zje"));
            QCOMPARE(got, entryLines);
            QCOMPARE(w->tnote->text(), note);
            // Holds for both answers: after the issue as after the refusal the sale still has
            // lines, and the customer must not change beneath them.
            QVERIFY(!w->tParty->isEnabled());
            // The pending sale keeps its 2 cups, with 30 due and 20 received, although it was the
            // row selected when the key was pressed.
            QCOMPARE(p.value("SELECT group_concat(g_sn || ' ' || ls_sl) FROM jxc_lsxssp WHERE gl_djh = ?", {xs}),
                     cup + " 2");
            QCOMPARE(p.amounts(xs), QStringLiteral("30|20"));
            QCOMPARE(w->cxPage->currentIndex(), int(DocumentWindow::PendingPage));
            // Closing drops the lines entered.
            p.box.answer(MsgBox::No);
        });
    }

    // What the clerk typed is what the books hold: an amount typed for three
    // pieces stays and the price follows it; an amount computed from a price
    // is rounded to the fen (16.606 x 3 = 49.82, not 49.818); a barcode line
    // sells at full price (rate 1, no gift mark). The receivable carries the
    // same figures.
    void typedAndComputedAmounts()
    {
        SalesProgram p;
        const QString cup = p.addGoods("300004", QStringLiteral("不锈钢水杯"), 10, "5");
        const QString lamp = p.addGoods("300005", QStringLiteral("护眼台灯"), 6, "20");
        const QString tea = p.addGoods("300007", QStringLiteral("茶叶"), 10, "2");
        // The second price applies to this customer. 16.606 has more decimals than an amount can
        // hold, which makes the rounding visible.
        p.prices(cup, "15", "16.606");
        p.prices(lamp, "40", "30");
        p.prices(tea, "4", "4");
        p.loginAs(QStringLiteral("李销售"));
        // Worked out before the window opens: no sale exists yet, so this one gets counter 1 of
        // today.
        const QString xs1 = number(QStringLiteral("XS"), 1);

        p.openSales([&](TF_Spxs *w) {
            chooseCustomer(w);
            w->tSptm->setText(lamp);
            QTest::keyClick(w->tSptm, Qt::Key_Return);
            // A scanned line passes no dialog, so rate 1 and the price 30 of the customer's level
            // must have been filled in by the entry itself.
            QCOMPARE(w->cxGridView->displayText(0, QStringLiteral("ls_dzl")), QStringLiteral("1.0000"));
            QCOMPARE(w->cxGridView->displayText(0, QStringLiteral("sj")), QStringLiteral("￥30.00"));
            QCOMPARE(w->cxGridView->displayText(0, QStringLiteral("g_name")), QStringLiteral("护眼台灯"));

            whenModal([&] {
                auto *picker = test::modal<TF_Spxs_Add>();
                QVERIFY(picker);
                QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), cup));
                whenModal([&] {
                    auto *d = test::modal<TF_Spxs_Sele>();
                    QVERIFY(d);
                    QCOMPARE(d->tgpjjj->text(), QStringLiteral("16.606"));
                    // Entering a quantity computes the amount from the price: 16.606 x 3 = 49.818,
                    // shown as 49.82.
                    d->tsl->setText("3");
                    QCOMPARE(d->tzje->text(), QStringLiteral("49.82"));
                    click(d->btnOK);
                });
                click(picker->btnSele);
                QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), tea));
                whenModal([&] {
                    auto *d = test::modal<TF_Spxs_Sele>();
                    QVERIFY(d);
                    d->tsl->setText("3");
                    // The amount is typed with key strokes after the field has the focus. In Qt,
                    // keystrokes emit textEdited and setText does not, so this is the way to
                    // imitate a clerk's own input.
                    d->tzje->setFocus();
                    d->tzje->selectAll();
                    QTest::keyClicks(d->tzje, "10");
                    // The price is worked back from the typed amount: 10 / 3 = 3.333333 at six
                    // decimals. The amount stays 10, although 3.333333 x 3 is 9.999999.
                    QCOMPARE(d->tgpjjj->text(), QStringLiteral("3.333333"));
                    QCOMPARE(d->lblNet->text(), QStringLiteral("3.33"));
                    QCOMPARE(d->tzje->text(), QStringLiteral("10"));
                    click(d->btnOK);
                });
                click(picker->btnSele);
                click(picker->btnOK);
            });
            click(w->btnAddOld);
            QCOMPARE(column(w->cxGridView, QStringLiteral("ls_zje")), (QStringList{"30", "49.82", "10"}));
            // 30 + 49.82 + 10 = 89.82: the total is the sum of the rounded amounts, not of the
            // unrounded products.
            QCOMPARE(w->tyfje->text(), QStringLiteral("￥89.82"));

            // The tea's line opened again shows the amount as typed.
            QVERIFY(w->cxGridView->locate(QStringLiteral("g_sn"), tea));
            // The line is opened and confirmed without a change. Neither step may work the amount
            // out anew and alter it; the stored line is compared further down.
            whenModal([&] {
                auto *d = test::modal<TF_Spxs_Sele>();
                QVERIFY(d);
                QCOMPARE(d->tzje->text(), QStringLiteral("10"));
                click(d->btnOK);
            });
            click(w->btnModi);

            // Entry 1 of the list is mode 1, so the part not received goes to the customer's
            // account.
            w->comJsfs->setCurrentIndex(1);
            w->tsfje->selectAll();
            // The field already proposes an amount, so it is selected first; otherwise the 50
            // would be added to the text that stands there.
            QTest::keyClicks(w->tsfje, "50");
            p.box.answer(MsgBox::Yes);
            click(w->btnOK);
        });
        // Read after the window is closed: price, quantity, amount, rate and gift mark of each
        // line. The bar at the end of each group is followed by the empty gift mark.
        QCOMPARE(p.value("SELECT group_concat(ls_dj || '|' || ls_sl || '|' || ls_zje || '|' || ls_dzl || '|' || t_zp, ' ')"
                         " FROM jxc_lsxssp WHERE gl_djh = ?",
                         {xs1}),
                 QStringLiteral("30|1|30|1| 16.606|3|49.82|1| 3.333333|3|10|1|"));
        QCOMPARE(p.amounts(xs1), QStringLiteral("89.82|50"));
        QVERIFY(p.approve(DocKind::Spxs, xs1, QStringLiteral("李销售")));
        // 89.82 - 50 = 39.82 must reach the account from the rounded amounts. Summing 49.818 for
        // the cups would give a different balance.
        QCOMPARE(p.customerBalance(), QStringLiteral("39.82"));
    }

    // The approval dialog names the sale by number, customer, date, operator
    // and amount due, in that order.
    void approvalDialogListsTheSale()
    {
        SalesProgram p;
        const QString a = p.addGoods("300001", QStringLiteral("木板"), 10, "3");
        p.loginAs(QStringLiteral("李销售"));
        const QString xs = p.savePendingSale({a + " 4 5"}, "15");
        // Filled inside the dialog's callback and compared after the windows are closed, so a
        // dialog that did not open shows as an empty list.
        QStringList rows;
        p.openSales([&](TF_Spxs *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QVERIFY(w->cxGrid2View->locate(QStringLiteral("gl_djh"), xs));
            whenModal([&] {
                auto *d = test::modal<TF_Spxs_Check>();
                QVERIFY(d);
                // The test relies on the layout of the group: a grid with the caption in column 0
                // and its value in column 1 of each row. A changed layout needs a change here.
                auto *g = qobject_cast<QGridLayout *>(d->grpDocument->layout());
                QVERIFY(g);
                // Walks the rows from top to bottom, so the comparison below checks the order of
                // the details as well as their texts.
                for (int r = 0; r < g->rowCount(); ++r) {
                    auto *caption = qobject_cast<QLabel *>(g->itemAtPosition(r, 0)->widget());
                    auto *value = qobject_cast<QLabel *>(g->itemAtPosition(r, 1)->widget());
                    QVERIFY(caption && value);
                    rows << caption->text() + value->text();
                }
                test::keepScreenshot(d, "spxs_check_rows.png", p.dir);
                // Cancelling leaves the sale pending; the test only reads the dialog.
                click(d->btnCancel);
            });
            w->miCheck->trigger();
        });
        QCOMPARE(rows, (QStringList{"单据编号：" + xs, "客户名称：华联超市",
                                    "开单日期：" + clockNow().date().toString(QStringLiteral("yyyy-MM-dd")),
                                    "操  作  员：李销售", "应收金额：20.00"}));
    }

    // Picking a goods already picked says so, also when its stock has fallen
    // to 0 meanwhile where sales at zero stock are not allowed; a goods not yet
    // picked without stock is refused for its stock.
    void pickRefusalsComeInTheirOrder()
    {
        SalesProgram p;
        // Turns off sales at zero stock, which the program fixture allows by default, so that the
        // stock check can refuse at all.
        p.db().exec("UPDATE jxc_xtcs SET cs_kc = 0");
        const QString board = p.addGoods("300001", QStringLiteral("木板"), 10, "3");
        // The screw has no stock from the start and is not picked, so it meets the stock check
        // alone, while the board will meet both.
        const QString screw = p.addGoods("300002", QStringLiteral("螺丝"), 0, "1");
        p.prices(board, "5", "5");
        p.loginAs(QStringLiteral("李销售"));
        p.openSales([&](TF_Spxs *w) {
            chooseCustomer(w);
            whenModal([&] {
                auto *picker = test::modal<TF_Spxs_Add>();
                QVERIFY(picker);
                QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), board));
                whenModal([&] {
                    auto *d = test::modal<TF_Spxs_Sele>();
                    QVERIFY(d);
                    click(d->btnOK);
                });
                click(picker->btnSele);
                // Another copy of the program sells the last boards.
                p.db().exec("UPDATE jxc_goods SET g_kc = 0 WHERE g_sn = ?", {board});
                // Drops the messages collected so far, so the list compared below holds just the
                // two refusals in the order of the clicks.
                p.box.clear();
                QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), board));
                click(picker->btnSele);
                QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), screw));
                click(picker->btnSele);
                // The board is picked and also at stock 0 by now, so both reasons apply to it. The
                // duplicate must be named, since the missing stock would mislead a clerk who
                // already holds the goods.
                QCOMPARE(p.box.informations(),
                         (QStringList{"该商品已加入，不能重复加入！", "库存为零不能销售！"}));
                // One pick is left in the scratch table: neither refused click added a row, and
                // the board's first pick is still there.
                QCOMPARE(p.value("SELECT count(*) FROM jxc_tempspxf"), QStringLiteral("1"));
                click(picker->btnOK);
            });
            // The board still arrives in the sale: stock that vanished after the pick does not
            // remove the line.
            click(w->btnAddOld);
            QCOMPARE(column(w->cxGridView, QStringLiteral("g_name")), QStringList{QStringLiteral("木板")});
            // Answers the question about the entered lines when the window closes; with No they
            // are dropped.
            p.box.answer(MsgBox::No);
        });
    }

    // The customer return's query key ("客户/单据号：") finds returns by a piece
    // of their number or the whole of it, and by the customer's name or
    // initials, in the document, summary and detail views alike.
    void returnsFoundByNumberOrCustomer_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("found"); // "1", "2": the returns found
        // The numbers of the two returns end in 010001 and 010002, so the piece 0001 fits only the
        // first.
        QTest::newRow("end of the number") << "0001" << QStringList{"1"};
        QTest::newRow("whole number") << "number 2" << QStringList{"2"};
        QTest::newRow("customer's initials") << "HLCS" << QStringList{"1"};
        QTest::newRow("customer's name") << "万达" << QStringList{"2"};
        QTest::newRow("the prefix") << "XT" << QStringList{"1", "2"};
        QTest::newRow("nothing") << "ZZ" << QStringList{};
    }
    void returnsFoundByNumberOrCustomer()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, found);
        SalesProgram p;
        const QString cup = p.addGoods("300001", QStringLiteral("不锈钢水杯"), 10, "5");
        const QString lamp = p.addGoods("300002", QStringLiteral("护眼台灯"), 10, "20");
        const QString other = p.addCustomer(QStringLiteral("万达商场"));
        // The sales come first because they give the returns something to take back. Each customer
        // buys different goods, so a goods number in the summary also identifies the customer.
        p.approvedFor(DocKind::Spxs, QStringLiteral("200001"), cup, "2", "10");
        p.approvedFor(DocKind::Spxs, other, lamp, "2", "40");
        const QStringList returns{p.approvedFor(DocKind::Xsth, QStringLiteral("200001"), cup, "1", "10"),
                                  p.approvedFor(DocKind::Xsth, other, lamp, "1", "40")};
        const QStringList goods{cup, lamp};
        // The text "number " has seven characters, so mid(7) leaves the position counted from 1:
        // "number 2" becomes the number of the second return.
        if (key.startsWith(QLatin1String("number ")))
            key = returns.at(key.mid(7).toInt() - 1);
        QStringList numbers, goodsFound;
        // Translates the positions of the data row into document numbers for the document and
        // detail views and into goods numbers for the summary.
        for (const QString &f : found) {
            numbers << returns.at(f.toInt() - 1);
            goodsFound << goods.at(f.toInt() - 1);
        }
        p.loginAs(QStringLiteral("李销售"));
        p.openWindow<TF_Xsth>(QStringLiteral("btn_Menu2_Btn4"), [&](TF_Xsth *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            // Both returns are listed before a key is entered, so a shorter list afterwards is the
            // work of the key.
            QCOMPARE(column(w->cxGrid1View, QStringLiteral("djh")).size(), 2);
            test::type(w->tQueryParty, key);
            click(w->btnSearch3);
            QStringList listed = column(w->cxGrid1View, QStringLiteral("djh"));
            // Sorted because the order of the list is not the subject here; the expected numbers
            // already rise.
            listed.sort();
            QCOMPARE(listed, numbers);
            // The key is not entered again: switching to the summary and then to the detail view
            // must apply the one that stands in the field.
            click(w->rHzb);
            QCOMPARE(column(w->cxGrid21View, QStringLiteral("g_sn")), goodsFound);
            // The lower list belongs to the goods selected above, the first one, so it holds one
            // return even when the key finds both. Without a match there is no goods to select and
            // the check is left out.
            if (!found.isEmpty())
                QCOMPARE(column(w->cxGrid22View, QStringLiteral("gl_djh")), QStringList{numbers.first()});
            click(w->rMxb);
            QCOMPARE(column(w->cxGrid35View, QStringLiteral("gl_djh")), numbers);
        });
    }

    // The sales query's customer key takes every character as typed (the
    // pending tab's keys refuse ! " # $ % & ' , ? @): "a%b#" finds the sales of
    // the customer named a%b#c only, not those of abc.
    void salesQueryKeyTakesEveryCharacter()
    {
        SalesProgram p;
        const QString cup = p.addGoods("300001", QStringLiteral("不锈钢水杯"), 10, "5");
        // The two names differ just by the special characters. If the key were reduced to "ab", it
        // would find the customer abc and miss a%b#c.
        const QString marked = p.addCustomer(QStringLiteral("a%b#c"));
        const QString plain = p.addCustomer(QStringLiteral("abc"));
        const QString sale = p.approvedFor(DocKind::Spxs, marked, cup, "1", "10");
        p.approvedFor(DocKind::Spxs, plain, cup, "1", "10");
        p.loginAs(QStringLiteral("李销售"));
        p.openSales([&](TF_Spxs *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            // Typed as key strokes so that the field's filter sees each character; % and # are
            // dropped as they are typed.
            QTest::keyClicks(w->tPendingKey, QStringLiteral("a%b#"));
            QCOMPARE(w->tPendingKey->text(), QStringLiteral("ab"));
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            QTest::keyClicks(w->tQueryParty, QStringLiteral("a%b#"));
            QCOMPARE(w->tQueryParty->text(), QStringLiteral("a%b#"));
            click(w->btnSearch3);
            // The % in the key has to be searched for as a plain character and the # has to reach
            // the query. The one sale found belongs to the customer whose name contains both.
            QCOMPARE(column(w->cxGrid1View, QStringLiteral("djh")), QStringList{sale});
            click(w->rMxb);
            QCOMPARE(column(w->cxGrid35View, QStringLiteral("gl_djh")), QStringList{sale});
        });
    }

    // The sales window's pending lines show the price as entered (no rate and
    // net price), the lines under a sale name the spec 商品规格, the customer
    // picker names the region; the customer return lists its lines in its own
    // order and reads 0 as its amount due while it has no lines.
    void salesListsShowTheirColumns()
    {
        SalesProgram p;
        const QString cup = p.addGoods("300001", QStringLiteral("不锈钢水杯"), 10, "5");
        p.db().exec("UPDATE jxc_khxx SET z_name = '西湖区' WHERE kh_sn = '200001'");
        // An approved and a pending document of each kind are prepared, because the query tab and
        // the pending tab each need rows to show their lists.
        p.approvedFor(DocKind::Spxs, QStringLiteral("200001"), cup, "2", "10");
        p.savePendingSale({cup + " 1 10"}, "10");
        p.approvedFor(DocKind::Xsth, QStringLiteral("200001"), cup, "1", "10");
        p.saveFor(DocKind::Xsth, QStringLiteral("200001"), {cup + " 1 10"});
        p.loginAs(QStringLiteral("李销售"));
        p.openSales([&](TF_Spxs *w) {
            click(w->btnSeleParty);
            QVERIFY(w->pnlParty->grid->locate(QStringLiteral("kh_sn"), QStringLiteral("200001")));
            // The captions are joined from left to right without hidden columns, so the comparison
            // fixes order and visibility together.
            QCOMPARE(test::shownCaptions(w->pnlParty->grid),
                     QStringLiteral("客户名称|联系人|联系电话|联系地址|客户类型|所属地区"));
            QCOMPARE(w->pnlParty->grid->currentValue(QStringLiteral("z_name")).toString(), QStringLiteral("西湖区"));
            test::keepScreenshot(w, "spxs_party_panel.png", p.dir);
            w->pnlParty->hide();
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(test::shownCaptions(w->cxGrid3View),
                     QStringLiteral("单据号|商品编号|商品名称|规格型号|单位|单价|数量|总金额|备注"));
            // The pending tab's buttons show their captions whole, also beside a
            // long customer name in the narrowest window.
            p.db().exec("UPDATE jxc_khxx SET kh_name = ? WHERE kh_sn = '200001'",
                        {QStringLiteral("杭州市西湖区文三路华联超市连锁经营有限公司第二十八分店日用百货部")});
            // The search reloads the list, which brings the long name just written to the database
            // into the window.
            click(w->btnSearch2);
            // The minimum width is the hardest case: the long name and the buttons compete for the
            // same row.
            w->resize(w->minimumSizeHint().width(), w->height());
            // The layout follows the new size through events, so the widths are read after those
            // have been processed.
            QApplication::processEvents();
            // A button narrower than its size hint would cut its caption; the message names the
            // button and both widths.
            for (QPushButton *b : {w->btnAdd, w->btnTab2Modi, w->btnDele, w->btnZpAdd2})
                QVERIFY2(b->width() >= b->sizeHint().width(),
                         qPrintable(QStringLiteral("%1: %2 < %3").arg(b->text()).arg(b->width()).arg(b->sizeHint().width())));
            test::keepScreenshot(w, "spxs_pending_narrow.png", p.dir);
            // The window is widened again so that the query tab is looked at in its usual size.
            w->resize(1040, 680);
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            QCOMPARE(test::shownCaptions(w->cxGrid11View), QStringLiteral("商品编号|商品名称|单位|单价|数量|总金额|商品规格|备注"));
            click(w->rHzb);
            QCOMPARE(test::shownCaptions(w->cxGrid22View),
                     QStringLiteral("客户名称|单据号|开单日期|单价|数量|总金额|单位|规格型号|审核人|审核日期|备注"));
        });
        p.openWindow<TF_Xsth>(QStringLiteral("btn_Menu2_Btn4"), [&](TF_Xsth *w) {
            QCOMPARE(w->cxGridView->rowCount(), 0);
            // Without lines the field shows a bare 0, not an amount with currency sign and
            // decimals as it does once lines are there.
            QCOMPARE(w->tyfje->text(), QStringLiteral("0"));
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(test::shownCaptions(w->cxGrid3View),
                     QStringLiteral("单据号|商品编号|商品名称|单位|规格型号|单价|数量|总金额|备注"));
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            QCOMPARE(test::shownCaptions(w->cxGrid11View),
                     QStringLiteral("单据号|商品编号|商品名称|单位|单价|数量|总金额|规格型号|备注"));
            click(w->rHzb);
            QCOMPARE(test::shownCaptions(w->cxGrid21View),
                     QStringLiteral("商品编号|商品名称|单位|数量|总金额|库存数量|规格型号|备注"));
            QCOMPARE(test::shownCaptions(w->cxGrid22View),
                     QStringLiteral("客户名称|开单日期|单据号|单价|数量|总金额|单位|规格型号|审核人|审核日期|备注"));
        });
    }

    void saleFromEntryToReturn()
    {
        SalesProgram p;
        const QString a = p.addGoods("300001", QStringLiteral("木板"), 10, "3");
        const QString b = p.addGoods("300002", QStringLiteral("螺丝"), 10, "1");
        const QString kit = p.addGoods("300003", QStringLiteral("书架套件"), 5, "0");
        const QString cup = p.addGoods("300004", QStringLiteral("不锈钢水杯"), 10, "5");
        const QString lamp = p.addGoods("300005", QStringLiteral("护眼台灯"), 6, "20");
        const QString gift = p.addGoods("300006", QStringLiteral("小礼品"), 5, "2");
        // The first price counts for the kit's components, the second for goods picked by this
        // customer: boards and screws are expected at 5 and 2, the lamp at 30.
        p.prices(a, "5", "6");
        p.prices(b, "2", "3");
        p.prices(cup, "15", "12");
        p.prices(lamp, "40", "30");
        p.db().exec("UPDATE jxc_goods SET g_tssp = 1 WHERE g_sn = ?", {kit});
        p.db().exec("UPDATE jxc_goods SET g_iszp = 1 WHERE g_sn = ?", {gift});
        p.db().exec("INSERT INTO jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) VALUES (?, ?, 2, 'admin'), (?, ?, 3, 'admin')",
                    {kit, a, kit, b});
        // The remembered 9 for the cup is lower than the customer's level price 12, so the line
        // dialog shows which of the two was proposed.
        p.db().exec("INSERT INTO jxc_khbj (g_sn, kh_sn, kb_dj, kb_date, kb_note, a_name)"
                    " VALUES (?, '200001', 9, '2024-01-05', '报价', 'admin')",
                    {cup});
        p.loginAs(QStringLiteral("李销售"));
        const QString xs1 = number(QStringLiteral("XS"), 1);

        bool ran = false;
        // The whole sale is played inside this callback. It is only armed here; the clicks after
        // the block open the window.
        whenModal([&] {
            auto *w = test::modal<TF_Spxs>();
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("商品销售"));
            QCOMPARE(w->jsn->text(), xs1);
            chooseCustomer(w);

            // A kit of 2 boards and 3 screws, issued twice: its components at their preset prices.
            whenModal([&] {
                auto *k = test::modal<TF_Spxs_Clsele>();
                QVERIFY(k);
                QVERIFY(k->gridKits->locate(QStringLiteral("g_sn"), kit));
                // Calls the grid's click handler directly, since the list of components is checked
                // for the kit just located.
                k->cxGridViewCellClick();
                QCOMPARE(k->gridParts->rowCount(), 2);
                k->tcount->setText("2");
                test::keepScreenshot(k, "spxs_kit_picker.png", p.dir);
                click(k->btnOK);

            });
            click(w->btnKit);
            QVERIFY2(p.box.errors().isEmpty(), qPrintable(p.box.errors().join('|')));
            QVERIFY2(p.box.informations().isEmpty(), qPrintable(p.box.informations().join('|')));
            QCOMPARE(column(w->cxGridView, QStringLiteral("g_sn")), (QStringList{a, b}));
            // 2 x 2 boards at 5 make 20 and 2 x 3 screws at 2 make 12, although the chosen
            // customer's level would give 6 and 3.
            QCOMPARE(column(w->cxGridView, QStringLiteral("ls_zje")), (QStringList{"20", "12"}));
            QCOMPARE(w->tnote->text(), QStringLiteral("书架套件：【数量：2】 配料出库。"));
            // The customer stays while the sale has lines.
            QVERIFY(!w->tParty->isEnabled());

            // Goods: the cup at the remembered price with 10 % off, the lamp at the level price.
            whenModal([&] {
                auto *picker = test::modal<TF_Spxs_Add>();
                QVERIFY(picker);
                QCOMPARE(picker->windowTitle(), QStringLiteral("增加商品(商品销售)"));
                QCOMPARE(picker->gridGoods->footerText(QStringLiteral("g_sn")), QStringLiteral("商品数：6"));
                QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), cup));
                whenModal([&] {
                    auto *d = test::modal<TF_Spxs_Sele>();
                    QVERIFY(d);
                    QCOMPARE(d->tgpjjj->text(), QStringLiteral("9"));
                    d->tdzl->setText("0.9");
                    d->tsl->setText("2");
                    // 9 x 0.9 x 2 = 16.2: the rate applies to the remembered price.
                    QCOMPARE(d->tzje->text(), QStringLiteral("16.2"));
                    test::keepScreenshot(d, "spxs_line_dialog.png", p.dir);
                    click(d->btnOK);
                });
                click(picker->btnSele);
                QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), lamp));
                whenModal([&] {
                    auto *d = test::modal<TF_Spxs_Sele>();
                    QVERIFY(d);
                    // Nothing is remembered for the lamp, so its price is 30 from the customer's
                    // level.
                    QCOMPARE(d->tgpjjj->text(), QStringLiteral("30"));
                    click(d->btnOK);
                });
                click(picker->btnSele);
                // Rates show with four decimals.
                QCOMPARE(picker->gridScratch->displayText(1, QStringLiteral("ts_dzl")), QStringLiteral("0.9000"));
                // The pick made last stands on top, so row 0 is the lamp at full price and row 1
                // the cup at 0.9.
                QCOMPARE(picker->gridScratch->displayText(0, QStringLiteral("ts_dzl")), QStringLiteral("1.0000"));
                test::keepScreenshot(picker, "spxs_picker.png", p.dir);
                // Closing with picks asks about the picks; Cancel keeps the picker open.
                p.box.answer(MsgBox::Cancel);
                // Closing by reject takes the same way as the window's close button or Escape.
                // With Cancel as answer the picks must survive, since the next step takes them
                // over with OK.
                picker->reject();
                QCOMPARE(p.box.questions().last(), QStringLiteral("所选商品还未保存，是否保存？"));
                QVERIFY(picker->isVisible());
                click(picker->btnOK);
            });
            click(w->btnAddOld);

            // A gift: only gift goods are offered; no price is asked.
            whenModal([&] {
                auto *picker = test::modal<TF_Spxs_Add2>();
                QVERIFY(picker);
                // Only the goods flagged with g_iszp is listed, out of the six that the picker for
                // sold goods offers.
                QCOMPARE(column(picker->gridGoods, QStringLiteral("g_sn")), QStringList{gift});
                QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), gift));
                whenModal([&] {
                    auto *d = test::modal<TF_Spxs_Sele2>();
                    QVERIFY(d);
                    QVERIFY(!d->tgpjjj->isVisible());
                    test::keepScreenshot(d, "spxs_gift_dialog.png", p.dir);
                    click(d->btnOK);
                });
                click(picker->btnSele);
                click(picker->btnOK);
            });
            click(w->btnZpAdd);
            QCOMPARE(column(w->cxGridView, QStringLiteral("g_name")),
                     (QStringList{"木板", "螺丝", "不锈钢水杯", "护眼台灯", "小礼品(赠品)"}));
            // 20 + 12 + 16.2 + 30 = 78.2; the gift line adds 0.
            QCOMPARE(w->tyfje->text(), QStringLiteral("￥78.20"));
            QCOMPARE(w->cxGridView->displayText(2, QStringLiteral("ls_dzl")), QStringLiteral("0.9000"));
            test::keepScreenshot(w, "spxs_entry.png", p.dir);

            // Save, the rest to the customer's account.
            w->comJsfs->setCurrentIndex(1);
            p.box.answer(MsgBox::Yes);
            click(w->btnOK);
            // The received amount was left alone and equals the amount due. Status 0 means that
            // the sale is saved but not yet approved.
            QCOMPARE(p.value("SELECT kh_sn||'|'||ls_yfje||'|'||ls_sfje||'|'||ls_jsfs||'|'||ls_status FROM jxc_lsxsd"
                             " WHERE gl_djh=?",
                             {xs1}),
                     QStringLiteral("200001|78.2|78.2|1|0"));
            // After saving, the sheet is empty again, so the lock on the customer must be lifted
            // for the next sale.
            QVERIFY(w->tParty->isEnabled());

            // Approval through the dialog with 50 received.
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(column(w->cxGrid2View, QStringLiteral("gl_djh")), QStringList{xs1});
            test::keepScreenshot(w, "spxs_pending.png", p.dir);
            whenModal([&] {
                auto *d = test::modal<TF_Spxs_Check>();
                QVERIFY(d);
                QCOMPARE(d->lblDjh->text(), xs1);
                // Changes the settlement saved before: 50 instead of 78.2 received, with mode 1 so
                // that 28.2 goes to the account and the line amounts stay.
                d->tsfje->setText("50");
                d->comJsfs->setCurrentIndex(1);
                test::keepScreenshot(d, "spxs_check.png", p.dir);
                click(d->btnOK);
            });
            w->miCheck->trigger();
            // Profit is amount less quantity x cost: boards 20 - 4 x 3 = 8, screws 12 - 6 = 6,
            // cups 16.2 - 10 = 6.2, lamp 30 - 20 = 10. The gift costs 2 and brings in nothing, so
            // it shows -2.
            QCOMPARE(p.movements(xs1), (QStringList{"木板 4 20 8 6", "螺丝 6 12 6 4", "不锈钢水杯 2 16.2 6.2 8",
                                                    "护眼台灯 1 30 10 5", "小礼品(赠品) 1 0 -2 4"}));
            // Issuing a kit takes its components from stock; the kit's own 5 pieces stay.
            QCOMPARE(p.stock(kit), QStringLiteral("5|0|0"));
            QCOMPARE(p.customerBalance(), QStringLiteral("28.2"));
            // The cup is remembered at 9, the price before the 10 % off, and the components at the
            // prices of the kit issue. The gift leaves no entry, so a later sale will not propose
            // 0.
            QCOMPARE(p.customerPrices(),
                     QStringLiteral("300001 5, 300002 2, 300004 9, 300005 30"));

            // Query tab: the detail view keeps profit and profit rate hidden
            // until the operator shows them from the column heads' menu.
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            w->rMxb->click();
            QVERIFY(w->cxGrid35View->isColumnHidden(QStringLiteral("lr")));
            QVERIFY(w->cxGrid35View->isColumnHidden(QStringLiteral("lrl")));
            QStringList shown;
            // The menu holds just the two columns that start hidden, and checking an entry shows
            // its column.
            for (QAction *a : w->cxGrid35View->columnsMenu()->actions()) {
                shown << a->text();
                a->setChecked(true);
            }
            QCOMPARE(shown, (QStringList{"利润", "利润率"}));
            QVERIFY(!w->cxGrid35View->isColumnHidden(QStringLiteral("lr")));
            QVERIFY(!w->cxGrid35View->isColumnHidden(QStringLiteral("lrl")));
            QStringList profits;
            for (int r : w->cxGrid35View->visibleRows())
                profits << w->cxGrid35View->displayText(r, QStringLiteral("lr")) + ' '
                               + w->cxGrid35View->displayText(r, QStringLiteral("lrl"));
            // The rate is profit by amount: 6.2 / 16.2 = 38.27 %. The gift has an amount of 0, and
            // its rate reads 0.00 instead of dividing by it.
            QCOMPARE(profits, (QStringList{"￥8.00 40.00", "￥6.00 50.00", "￥6.20 38.27", "￥10.00 33.33",
                                           "-￥2.00 0.00"}));
            // Scrolls to the far right so that the two columns just shown are in the picture.
            w->cxGrid35View->view()->scrollTo(w->cxGrid35View->view()->model()->index(0, w->Q_Mxb.columnCount() - 1));
            w->cxGrid35View->view()->horizontalScrollBar()->setValue(
                w->cxGrid35View->view()->horizontalScrollBar()->maximum());
            test::keepScreenshot(w, "spxs_query_detail.png", p.dir);
            w->rDjb->click();
            QCOMPARE(column(w->cxGrid1View, QStringLiteral("djh")), QStringList{xs1});
            test::keepScreenshot(w, "spxs_query.png", p.dir);
            QStringList texts;
            whenModal([&texts, &p] {
                auto *pv = test::modal<ReportPreview>();
                QVERIFY(pv);
                // The texts are copied out while the preview is open and compared after it is
                // gone.
                texts = pv->report().texts();
                test::keepScreenshot(pv, "spxs_preview.png", p.dir);
            });
            click(w->btn_Chakan3);
            for (const QString &t : {QStringLiteral("商品销售单"), QStringLiteral("客户名称：华联超市"),
                                     QStringLiteral("小礼品(赠品)"), QStringLiteral("备注：书架套件：【数量：2】 配料出库。")})
                QVERIFY2(texts.contains(t), qPrintable(texts.join('|')));
            const QString xls = test::artifactFile(p.dir, "spxs_documents.xls");
            {
                // The block keeps the chosen file name in force for this one export.
                test::SaveTo saveTo(xls);
                click(w->btn_Export3);
            }
            const XlsSheet sheet = XlsWorkbook::open(xls).sheet(0);
            // The sheet holds one document row, and the column is found by its heading, so a
            // changed column order does not break the test.
            QCOMPARE(sheet.rows.size(), 1);
            QCOMPARE(sheet.rows.at(0).at(sheet.column(QStringLiteral("单据号"))), xs1);

            // Un-approval: stock and balance back, remembered prices stay.
            p.box.answer(MsgBox::Yes);
            w->miUnChk->trigger();
            QCOMPARE(p.value("SELECT ls_status FROM jxc_lsxsd WHERE gl_djh=?", {xs1}), QStringLiteral("0"));
            // Un-approval removes the movement rows themselves; it does not book opposite ones.
            QCOMPARE(p.movements(xs1), QStringList());
            QCOMPARE(p.stock(cup), QStringLiteral("10|5|50"));
            QCOMPARE(p.stock(a), QStringLiteral("10|3|30"));
            QCOMPARE(p.customerBalance(), QStringLiteral("0"));
            // The prices set by the approval stay, and the return below is proposed at the cup's 9
            // because of that.
            QCOMPARE(p.customerPrices(), QStringLiteral("300001 5, 300002 2, 300004 9, 300005 30"));
            QVERIFY(p.box.errors().isEmpty());
            ran = true;
            w->reject();
        });
        // Starts the sequence armed above and returns when the sales window has closed.
        QTest::mouseClick(p.w->menuButton(2), Qt::LeftButton);
        click(p.w->button(QStringLiteral("btn_Menu2_Btn1")));
        QVERIFY(ran);

        // A customer return of one cup.
        const QString xt1 = number(QStringLiteral("XT"), 1);
        ran = false;
        whenModal([&] {
            auto *w = test::modal<TF_Xsth>();
            QVERIFY(w);
            QCOMPARE(w->windowTitle(), QStringLiteral("顾客退货"));
            // The rest of a return always goes to the customer's account.
            QVERIFY(!w->comJsfs);
            QVERIFY(w->lblJsfs && w->lblJsfs->isVisible());
            QCOMPARE(w->lblJsfs->text(), QStringLiteral("余款记入应收帐款"));
            chooseCustomer(w);
            whenModal([&] {
                auto *picker = test::modal<TF_Xsth_Add>();
                QVERIFY(picker);
                // Goods sold to the customer only.
                QCOMPARE(column(picker->gridGoods, QStringLiteral("g_sn")), (QStringList{a, b, cup, lamp, gift}));
                // The sale was un-approved a moment ago, yet its goods are on offer: a saved sale
                // is enough. The kit is missing because its components were sold, not the kit
                // itself.
                QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), cup));
                whenModal([&] {
                    auto *d = test::modal<TF_Xsth_Sele>();
                    QVERIFY(d);
                    QCOMPARE(d->tgpjjj->text(), QStringLiteral("9"));
                    test::keepScreenshot(d, "xsth_line_dialog.png", p.dir);
                    click(d->btnOK);
                });
                click(picker->btnSele);
                test::keepScreenshot(picker, "xsth_picker.png", p.dir);
                click(picker->btnOK);
            });
            click(w->btnAddOld);
            QCOMPARE(w->tyfje->text(), QStringLiteral("￥9.00"));
            // Nothing is paid out now, so the whole refund must go to the customer's account.
            w->tsfje->selectAll();
            QTest::keyClicks(w->tsfje, "0");
            test::keepScreenshot(w, "xsth_entry.png", p.dir);
            p.box.answer(MsgBox::Yes);
            click(w->btnOK);
            // Saved with negative signs: -9 due, 0 paid and mode 1, although the window offers no
            // choice of mode.
            QCOMPARE(p.value("SELECT th_yfje||'|'||th_sfje||'|'||th_jsfs FROM jxc_xsthd WHERE gl_djh=?", {xt1}),
                     QStringLiteral("-9|0|1"));
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            // The lists read the amounts to refund as amounts due and paid.
            QCOMPARE(w->cxGrid2View->caption(QStringLiteral("th_yfje")), QStringLiteral("应付金额"));
            QCOMPARE(w->cxGrid2View->caption(QStringLiteral("th_sfje")), QStringLiteral("实付金额"));
            p.box.answer(MsgBox::Yes);
            w->miCheck->trigger();
            // The stock goes from 10 to 11 because the sale was un-approved before. The profit is
            // -9 + 5 = -4, the amount given back less the cost of the cup that returns.
            QCOMPARE(p.movements(xt1), QStringList{"不锈钢水杯 -1 -9 -4 11"});
            QCOMPARE(p.stock(cup), QStringLiteral("11|5|55"));
            // The balance was 0 and nothing was paid out, so the customer now has 9 in his favour.
            QCOMPARE(p.customerBalance(), QStringLiteral("-9"));
            // Its print from the query tab spells the amount to refund, positive.
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            QCOMPARE(w->cxGrid1View->caption(QStringLiteral("yfje")), QStringLiteral("应付金额"));
            QCOMPARE(w->cxGrid1View->caption(QStringLiteral("sfje")), QStringLiteral("实付金额"));
            QStringList texts;
            whenModal([&] {
                auto *pv = test::modal<ReportPreview>();
                QVERIFY(pv);
                texts = pv->report().texts();
                test::keepScreenshot(pv, "xsth_preview.png", p.dir);
            });
            click(w->btn_Chakan3);
            // The stored amount is -9, but the print has to spell it as a positive sum with the
            // caption for a refund.
            QVERIFY2(texts.contains(QStringLiteral("应退金额：玖元整")), qPrintable(texts.join('|')));
            QVERIFY(p.box.errors().isEmpty());
            ran = true;
            w->reject();
        });
        // The sales panel was opened for the sale above, so its button can be clicked without
        // going through the main menu again.
        click(p.w->button(QStringLiteral("btn_Menu2_Btn4")));
        QVERIFY(ran);
    }

    // The sales lists and their prints: the pending list reads 客户名称 and its
    // print leaves out the unpaid amount; the document list's print is titled
    // after the customer key, its footers formatted as its rows; the detail
    // print names the customer. The customer return's document list follows
    // its own order and captions, its print types the rows 销售退货, and its
    // pending menu offers viewing and approving.
    void listsAndPrints()
    {
        SalesProgram p;
        const QString cup = p.addGoods(QStringLiteral("300001"), QStringLiteral("不锈钢水杯"), 10, "5");
        const QString sold = p.savePendingSale({cup + " 2 10"}, "20");
        QVERIFY(p.approve(DocKind::Spxs, sold, QStringLiteral("李销售")));
        // This pending sale has 5 of 10 unpaid, so there is an open amount that its printed list
        // could show but must not.
        p.savePendingSale({cup + " 1 10"}, "5");
        // The return is built by hand here because saveFor sets settlement mode 1, while this one
        // leaves the mode at its default and pays out 0.
        const QString back = provisionalNumber(p.db(), DocKind::Xsth, clockNow().date());
        const QString entry = newEntryKey(p.db());
        addLine(p.db(), DocKind::Xsth, entry, cup, LineValues{Decimal(9), Decimal(1), Decimal(9), QString(), {}},
                QStringLiteral("李销售"));
        SaveInput in;
        in.number = back;
        in.entry = entry;
        in.date = clockNow().date();
        in.partySn = QStringLiteral("200001");
        in.partyText = QStringLiteral("华联超市");
        in.paid = Decimal(0);
        in.czyName = QStringLiteral("李销售");
        QCOMPARE(saveDocument(p.db(), DocKind::Xsth, in).refusal, QString());
        QVERIFY(p.approve(DocKind::Xsth, back, QStringLiteral("李销售")));
        p.loginAs(QStringLiteral("李销售"));

        p.openSales([&](TF_Spxs *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(w->cxGrid2View->caption(QStringLiteral("kh_name")), QStringLiteral("客户名称"));
            // The click opens a preview, whose texts are returned for comparison after it has
            // closed.
            const QStringList pending = previewTexts([&] { click(w->btn_Prin); });
            QVERIFY2(pending.contains(QStringLiteral("客户名称")), qPrintable(pending.join('|')));
            QVERIFY2(!pending.contains(QStringLiteral("未付金额")), qPrintable(pending.join('|')));

            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            QCOMPARE(column(w->cxGrid1View, QStringLiteral("djh")), QStringList{sold});
            // With no customer key the title speaks of the sales of all customers. The totals
            // follow from the approved sale alone: 20 due, 20 received, 0 open; the pending one
            // does not count.
            QStringList documents = previewTexts([&] { click(w->btn_Prin3); });
            for (const QString &t : {QStringLiteral("所有客户销售单据"), QStringLiteral("应付合计金额：20.00"),
                                     QStringLiteral("实付合计金额：20.00"), QStringLiteral("欠款合计金额：0.00")})
                QVERIFY2(documents.contains(t), qPrintable(t + " not in " + documents.join('|')));
            w->tQueryParty->setText(QStringLiteral("华联超市"));
            // The title takes its name from the key, so the search is run again before the next
            // print.
            click(w->btnSearch3);
            documents = previewTexts([&] { click(w->btn_Prin3); });
            QVERIFY2(documents.contains(QStringLiteral("华联超市销售单据")), qPrintable(documents.join('|')));
            click(w->rMxb);
            const QStringList detail = previewTexts([&] { click(w->btn_Prin3); });
            for (const QString &t : {QStringLiteral("客户名称"), QStringLiteral("华联超市")})
                QVERIFY2(detail.contains(t), qPrintable(t + " not in " + detail.join('|')));

            // A long customer name and address print whole on the sale: their
            // fields grow and the address and the lines move down.
            p.db().exec("UPDATE jxc_khxx SET kh_name = ?, kh_address = ? WHERE kh_sn = '200001'",
                        {QStringLiteral("杭州市西湖区文三路华联超市连锁经营有限公司第二十八分店日用百货部"),
                         QStringLiteral("浙江省杭州市西湖区文三路一百八十八号华星科技大厦东楼十二层一二零八室对面仓库大门口"
                                        "向左转第三个路口再向北直行二百米的红色铁门里面的二号库房")});
            click(w->rDjb);
            // Keeps a copy of the whole report, because the positions of the texts are examined
            // after the preview has closed.
            PreparedReport sale;
            whenModal([&] {
                auto *pv = test::modal<ReportPreview>();
                QVERIFY(pv);
                sale = pv->report();
                test::keepScreenshot(pv, "spxs_long_customer_preview.png", p.dir);
            });
            click(w->btn_Chakan3);
            QRectF name, address, line;
            // Picks the three fields from the first page by their text. A field that is not found
            // keeps an empty rectangle, and the checks on height or position below then fail.
            for (const PreparedText &t : sale.pages.first().texts) {
                if (t.text.startsWith(QStringLiteral("客户名称：")))
                    name = t.rect;
                else if (t.text.startsWith(QStringLiteral("联系地址：杭州")) || t.text.startsWith(QStringLiteral("联系地址：浙江")))
                    address = t.rect;
                else if (t.text == QStringLiteral("不锈钢水杯"))
                    line = t.rect;
            }
            // More than 6 high means that the field has grown. The small tolerance keeps
            // floating-point noise from deciding the comparison.
            QVERIFY2(name.height() > 6 + 1e-6, qPrintable(QString::number(name.height())));
            QVERIFY2(address.height() > 6 + 1e-6, qPrintable(QString::number(address.height())));
            // Fields that grew have to push down what follows: the address starts below the name,
            // and the first line of goods below the address. Otherwise the texts would overprint
            // each other.
            QVERIFY(address.top() >= name.bottom() - 1e-6);
            QVERIFY(line.top() >= address.bottom() - 1e-6);
        });

        bool ran = false;
        whenModal([&] {
            auto *w = test::modal<TF_Xsth>();
            QVERIFY(w);
            QStringList items;
            for (QAction *a : w->pendingMenu->actions())
                items << a->text();
            QCOMPARE(items, (QStringList{"查看单据(&Y)", "审核单据(&Z)"}));
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            QCOMPARE(column(w->cxGrid1View, QStringLiteral("djh")), QStringList{back});
            QStringList shown;
            auto *header = w->cxGrid1View->view()->horizontalHeader();
            // Goes through the columns by visual position and translates each to its logical
            // index, so captions come in the order seen on screen even where columns were moved;
            // hidden ones are skipped.
            for (int v = 0; v < header->count(); ++v) {
                const int logical = header->logicalIndex(v);
                if (!header->isSectionHidden(logical))
                    shown << header->model()->headerData(logical, Qt::Horizontal).toString();
            }
            QCOMPARE(shown, (QStringList{"单据号", "开单日期", "客户名称", "应付金额", "实付金额", "欠款金额", "经办人",
                                         "备注", "审核人", "审核日期"}));
            test::keepScreenshot(w, "xsth_query_columns.png", p.dir);
            const QStringList documents = previewTexts([&] { click(w->btn_Prin3); });
            QVERIFY2(documents.contains(QStringLiteral("销售退货")), qPrintable(documents.join('|')));
            // The stored amount is -9, while the total in the print is positive, like the captions
            // that speak of amounts to pay.
            QVERIFY2(documents.contains(QStringLiteral("应付金额合计：9.00")), qPrintable(documents.join('|')));
            QVERIFY(p.box.errors().isEmpty());
            ran = true;
            w->reject();
        });
        QTest::mouseClick(p.w->menuButton(2), Qt::LeftButton);
        click(p.w->button(QStringLiteral("btn_Menu2_Btn4")));
        QVERIFY(ran);
    }
};

// Creates a QApplication with widgets, which these tests need because they open real windows.
QTEST_MAIN(TstSalesWindows)
#include "tst_spxs_windows.moc"
