// Two copies of the program on one account set, through the windows opened from the main
// window by an operator with the approval right, while the other copy (the process
// copyWorker), under the same operator's name, changes the documents on its pending tab or
// takes them back and approves them again. An approval or un-approval, from the approval
// dialog or from a list, books only what the dialog or the list showed; the entry tab
// deletes only its own lines.
#include "documents/invariants.h"
#include "purchasing/cgjh.h"
#include "tests/documents/documentProgram.h"
#include "tests/documents/otherCopy.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace jxc;
using test::click;
using test::whenModal;

namespace {

// The clerk's shop: an operator with every right, a supplier and two goods in stock.
struct Shop {
    test::DocumentProgram p;
    const QString clerk = QStringLiteral("王采购");
    QString supplier, ga, gb;
    Shop()
    {
        p.addOperator(clerk, "100002", test::kAllRights, test::kAllRights);
        supplier = p.addSupplier(QStringLiteral("华东五金批发部"));
        ga = p.addGoods(QStringLiteral("200001"), QStringLiteral("不锈钢水杯"), 20, "8");
        gb = p.addGoods(QStringLiteral("200002"), QStringLiteral("护眼台灯"), 20, "9");
    }
    // A pending document of GA 5 x 10 and GB 3 x 13.08 (due 89.24), saved by the clerk.
    QString save(DocKind kind)
    {
        const Decimal gbPrice = Decimal::fromString(QStringLiteral("13.08"));
        return p.savePending(kind, supplier,
                             {{ga, {Decimal(10), Decimal(5), Decimal(50), {}, {}}},
                              {gb, {gbPrice, Decimal(3), gbPrice * Decimal(3), {}, {}}}},
                             clerk);
    }
    QString status(DocKind kind, const QString &number)
    {
        const DocKindInfo &k = docKind(kind);
        return p.value(QStringLiteral("SELECT %1 FROM %2 WHERE gl_djh = ?").arg(k.hStatus, k.headerTable), {number});
    }
    // "goods quantity" of the movement rows of `number`, in their order.
    QStringList moved(const QString &number)
    {
        QStringList out;
        for (const auto &r : p.db().query(QStringLiteral("SELECT g_sn || ' ' || gl_sl FROM jxc_goodslist"
                                                         " WHERE gl_djh = ? ORDER BY id"),
                                          {number})
                 .rows)
            out << r.at(0).toString();
        return out;
    }
    QString lastInformation() { return p.box.informations().value(p.box.informations().size() - 1); }
    bool booksWhole()
    {
        const QStringList broken = checkInvariants(p.db());
        for (const QString &b : broken)
            qWarning("%s", qPrintable(b));
        return broken.isEmpty();
    }
};

QString button(DocKind kind)
{
    return kind == DocKind::Cgjh ? QStringLiteral("btn_Menu1_Btn1") : QStringLiteral("btn_Menu1_Btn2");
}

} // namespace

class TstTwoCopiesWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::startWindowTests(); }

    void approvalDialogBooksOnlyWhatItShowed()
    {
        Shop shop;
        test::DocumentProgram &p = shop.p;
        const QString &clerk = shop.clerk, &supplier = shop.supplier, &ga = shop.ga;
        const QString n = shop.save(DocKind::Cgjh);
        p.loginAs(clerk);
        test::OtherCopy other(TF_DataModule::accountSetFile(QStringLiteral("jxc.mdb")));
        QVERIFY(other.started());
        const QString refusal = QStringLiteral("单据‘%1’已被其他操作员修改，请重新审核！").arg(n);

        p.open<TF_Cgjh>(QStringLiteral("btn_Menu1_Btn1"), [&](TF_Cgjh *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QVERIFY(w->cxGrid2View->locate(QStringLiteral("gl_djh"), n));
            bool shown = false;
            whenModal([&] {
                auto *d = test::modal<TF_Cgjh_Check>();
                QVERIFY(d);
                shown = true;
                QCOMPARE(d->lblDue->text(), QStringLiteral("89.24"));
                // The other copy changes GA from 5 to 6 (due 99.24, paid kept at 89.24).
                QCOMPARE(other.ask(QStringLiteral("modify 0 %1 %2 6").arg(n, ga)), QStringLiteral("ok"));
                d->comJsfs->setCurrentIndex(0); // 按实付款结算
                d->tsfje->setText(QStringLiteral("89.24"));
                click(d->btnOK);

                // Nothing is approved: the operator is told, and the dialog shows the new figures.
                QCOMPARE(p.box.informations().value(p.box.informations().size() - 1), refusal);
                QVERIFY(d->isVisible());
                QCOMPARE(d->lblDue->text(), QStringLiteral("99.24"));
                QCOMPARE(d->tsfje->text(), QStringLiteral("89.24"));
                QCOMPARE(p.value("SELECT j_status FROM jxc_jhd WHERE gl_djh = ?", {n}), QStringLiteral("0"));
                QCOMPARE(p.value("SELECT count(*) FROM jxc_goodslist WHERE gl_djh = ?", {n}), QStringLiteral("0"));
                QCOMPARE(p.value("SELECT count(*) FROM jxc_jhsp WHERE gl_djh = ? AND g_sn = '00000000'", {n}),
                         QStringLiteral("0"));

                // Approved as it now shows: 10 less paid than due, the discount the operator sees.
                d->comJsfs->setCurrentIndex(0);
                click(d->btnOK);
                QVERIFY(!d->isVisible());
            });
            w->miCheck->trigger();
            QVERIFY(shown);
        });
        QCOMPARE(p.value("SELECT j_status || '|' || j_yfje || '|' || j_sfje || '|' || j_yhje FROM jxc_jhd"
                         " WHERE gl_djh = ?",
                         {n}),
                 QStringLiteral("1|89.24|89.24|10"));
        QCOMPARE(p.ledger(ga).value(1).section(' ', 0, 2), QStringLiteral("cj %1 6").arg(n));
        QCOMPARE(p.value("SELECT gl_zje FROM jxc_goodslist WHERE gl_djh = ? AND g_sn = '00000000'", {n}),
                 QStringLiteral("-10"));
        QCOMPARE(p.balance(supplier), QStringLiteral("0"));
    }

    // The pending tab lists the receipts or returns; the other copy then changes GA of one of
    // them from 5 to 6. 审核数据 approves the others and not that one, and says which; the
    // return window's 审核单据, which approves without a dialog, approves nothing. The list
    // then shows the document as it now is, and approved from there it is booked as shown.
    void pendingApprovalBooksOnlyWhatTheListShowed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("batch");
        QTest::newRow("receipts, 审核数据") << int(DocKind::Cgjh) << true;
        QTest::newRow("returns, 审核数据") << int(DocKind::Cgth) << true;
        QTest::newRow("returns, 审核单据 without a dialog") << int(DocKind::Cgth) << false;
    }
    void pendingApprovalBooksOnlyWhatTheListShowed()
    {
        QFETCH(int, kind);
        QFETCH(bool, batch);
        const DocKind k = DocKind(kind);
        const int sign = docKind(k).amountSign;
        Shop shop;
        const QString n = shop.save(k);
        const QString m = batch ? shop.save(k) : QString();
        shop.p.loginAs(shop.clerk);
        test::OtherCopy other(TF_DataModule::accountSetFile(QStringLiteral("jxc.mdb")));
        QVERIFY(other.started());
        const QString refusal = QStringLiteral("单据‘%1’已被其他操作员修改，请重新审核！").arg(n);

        shop.p.open<DocumentWindow>(button(k), [&](DocumentWindow *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QVERIFY(w->cxGrid2View->locate(QStringLiteral("gl_djh"), n));
            QCOMPARE(other.ask(QStringLiteral("modify %1 %2 %3 6").arg(kind).arg(n, shop.ga)), QStringLiteral("ok"));
            const auto approve = [&] {
                shop.p.box.answer(MsgBox::Yes);
                if (batch)
                    click(w->btn_Check);
                else
                    w->miCheck->trigger();
            };
            approve();
            QCOMPARE(shop.lastInformation(), refusal);
            QCOMPARE(shop.status(k, n), QStringLiteral("0"));
            QCOMPARE(shop.moved(n), QStringList());
            if (batch)
                QCOMPARE(shop.moved(m), QStringList({shop.ga + QStringLiteral(" %1").arg(5 * sign),
                                                     shop.gb + QStringLiteral(" %1").arg(3 * sign)}));

            // Listed anew, with the other copy's 6; approved as listed.
            QCOMPARE(test::column(w->cxGrid2View, QStringLiteral("gl_djh")), QStringList{n});
            QVERIFY(w->cxGrid3View->locate(QStringLiteral("g_sn"), shop.ga));
            QCOMPARE(w->cxGrid3View->currentValue(docKind(k).lQuantity).toString(), QStringLiteral("6"));
            const int told = int(shop.p.box.informations().size());
            approve();
            QCOMPARE(int(shop.p.box.informations().size()), told);
            QCOMPARE(shop.status(k, n), QStringLiteral("1"));
            QCOMPARE(shop.moved(n), QStringList({shop.ga + QStringLiteral(" %1").arg(6 * sign),
                                                 shop.gb + QStringLiteral(" %1").arg(3 * sign)}));
        });
        QVERIFY(shop.p.box.errors().isEmpty());
        QVERIFY(shop.booksWhole());
    }

    // The pending list shows a receipt; the other copy changes it before the operator opens
    // the approval dialog from the list. The dialog shows the figures as they now are, but
    // its first 审核通过 approves nothing, for the operator chose the document as listed:
    // told so, the operator approves it as the dialog shows it.
    void approvalDialogBooksOnlyWhatTheListShowed()
    {
        Shop shop;
        const QString n = shop.save(DocKind::Cgjh);
        shop.p.loginAs(shop.clerk);
        test::OtherCopy other(TF_DataModule::accountSetFile(QStringLiteral("jxc.mdb")));
        QVERIFY(other.started());

        shop.p.open<TF_Cgjh>(button(DocKind::Cgjh), [&](TF_Cgjh *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QVERIFY(w->cxGrid2View->locate(QStringLiteral("gl_djh"), n));
            QCOMPARE(other.ask(QStringLiteral("modify 0 %1 %2 6").arg(n, shop.ga)), QStringLiteral("ok"));
            bool shown = false;
            whenModal([&] {
                auto *d = test::modal<TF_Cgjh_Check>();
                QVERIFY(d);
                shown = true;
                QCOMPARE(d->lblDue->text(), QStringLiteral("99.24"));
                d->comJsfs->setCurrentIndex(1);
                click(d->btnOK);
                QCOMPARE(shop.lastInformation(), QStringLiteral("单据‘%1’已被其他操作员修改，请重新审核！").arg(n));
                QVERIFY(d->isVisible());
                QCOMPARE(shop.status(DocKind::Cgjh, n), QStringLiteral("0"));
                QCOMPARE(d->lblDue->text(), QStringLiteral("99.24"));
                d->comJsfs->setCurrentIndex(1);
                click(d->btnOK);
                QVERIFY(!d->isVisible());
            });
            w->miCheck->trigger();
            QVERIFY(shown);
            QCOMPARE(w->cxGrid2View->rowCount(), 0);
        });
        QCOMPARE(shop.moved(n), QStringList({shop.ga + QStringLiteral(" 6"), shop.gb + QStringLiteral(" 3")}));
        QVERIFY(shop.booksWhole());
    }

    // The query tab lists an approved receipt (due 89.24); the other copy, under the same
    // operator's name, then takes it back, changes GA from 5 to 6 and approves it again.
    // Un-approving it from the list, in each view or with the batch of the document view,
    // takes back nothing: the operator is told and the list shows it as it now is;
    // un-approved from there, it goes back to pending. The batch takes back the other
    // document it listed.
    void unapprovalTakesBackOnlyWhatTheListShowed_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("batch");
        QTest::newRow("document view") << int(DocumentWindow::DocumentView) << false;
        QTest::newRow("summary view") << int(DocumentWindow::SummaryView) << false;
        QTest::newRow("detail view") << int(DocumentWindow::DetailView) << false;
        QTest::newRow("取消审核 of the document view") << int(DocumentWindow::DocumentView) << true;
    }
    void unapprovalTakesBackOnlyWhatTheListShowed()
    {
        QFETCH(int, view);
        QFETCH(bool, batch);
        Shop shop;
        const QString n = shop.save(DocKind::Cgjh);
        const QString m = batch ? shop.save(DocKind::Cgjh) : QString();
        for (const QString &number : {n, m})
            if (!number.isEmpty())
                QVERIFY(shop.p.approve(DocKind::Cgjh, number, shop.clerk));
        shop.p.loginAs(shop.clerk);
        test::OtherCopy other(TF_DataModule::accountSetFile(QStringLiteral("jxc.mdb")));
        QVERIFY(other.started());
        const QString refusal = QStringLiteral("单据‘%1’已被其他操作员修改，请重新取消审核！").arg(n);

        shop.p.open<TF_Cgjh>(button(DocKind::Cgjh), [&](TF_Cgjh *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            QRadioButton *radio[] = {w->rDjb, w->rHzb, w->rMxb};
            click(radio[view]);
            ListGrid *list = view == DocumentWindow::DocumentView ? w->cxGrid1View
                             : view == DocumentWindow::SummaryView ? w->cxGrid22View
                                                                   : w->cxGrid35View;
            const QString field = view == DocumentWindow::DocumentView ? QStringLiteral("djh") : QStringLiteral("gl_djh");
            const auto focus = [&] {
                if (view == DocumentWindow::SummaryView)
                    QVERIFY(w->cxGrid21View->locate(QStringLiteral("g_sn"), shop.ga));
                QVERIFY(list->locate(field, n));
            };
            focus();
            for (const QString &step : {QStringLiteral("unapprove 0 %1"), QStringLiteral("modify 0 %1 %2 6"),
                                        QStringLiteral("approve 0 %1")})
                QVERIFY(QStringList({"done", "ok"}).contains(other.ask(step.arg(n, shop.ga))));
            const QStringList theirs = shop.moved(n);
            QCOMPARE(theirs, QStringList({shop.ga + QStringLiteral(" 6"), shop.gb + QStringLiteral(" 3")}));
            const auto unapprove = [&] {
                shop.p.box.answer(MsgBox::Yes);
                if (batch)
                    click(w->btn_UnChk);
                else
                    w->miUnChk->trigger();
            };
            unapprove();
            QCOMPARE(shop.lastInformation(), refusal);
            QCOMPARE(shop.status(DocKind::Cgjh, n), QStringLiteral("1"));
            QCOMPARE(shop.moved(n), theirs);
            if (batch)
                QCOMPARE(shop.status(DocKind::Cgjh, m), QStringLiteral("0"));

            // Listed anew as the other copy approved it; taken back from there.
            if (view == DocumentWindow::DocumentView) {
                QCOMPARE(test::column(w->cxGrid1View, QStringLiteral("djh")), QStringList{n});
                QCOMPARE(w->cxGrid1View->currentValue(QStringLiteral("yfje")).toString(), QStringLiteral("99.24"));
            }
            focus();
            const int told = int(shop.p.box.informations().size());
            unapprove();
            QCOMPARE(int(shop.p.box.informations().size()), told);
            QCOMPARE(shop.status(DocKind::Cgjh, n), QStringLiteral("0"));
            QCOMPARE(shop.moved(n), QStringList());
        });
        QVERIFY(shop.p.box.errors().isEmpty());
        QVERIFY(shop.booksWhole());
    }

    // The entry's grid shows a row whose line is no longer this entry's (the other copy's
    // entry holds it now): deleting it from the grid is refused, deletes nothing, and the
    // grid shows the entry as it now is.
    void entryDeletesOnlyItsOwnLines()
    {
        Shop shop;
        shop.p.loginAs(shop.clerk);
        test::OtherCopy other(TF_DataModule::accountSetFile(QStringLiteral("jxc.mdb")));
        QVERIFY(other.started());
        const QString day = clockNow().date().toString(QStringLiteral("yyyy-MM-dd"));
        QVERIFY(other.ask(QStringLiteral("entry 0 %1 %2 %3 1 5").arg(day, shop.clerk, shop.ga)).startsWith(QLatin1String("CJ")));
        const QString theirs = other.ask(QStringLiteral("key 0"));
        QVERIFY(isEntryKey(theirs));

        shop.p.open<TF_Cgjh>(button(DocKind::Cgjh), [&](TF_Cgjh *w) {
            addLine(shop.p.db(), DocKind::Cgjh, w->entryKey(), shop.gb, {Decimal(9), Decimal(2), Decimal(18), {}, {}},
                    shop.clerk);
            w->openGridViewData();
            w->updateBottomJe();
            QCOMPARE(w->cxGridView->rowCount(), 1);
            const QString line = w->Q_Lines.text(0, QStringLiteral("id"));
            shop.p.db().exec(QStringLiteral("UPDATE jxc_jhsp SET gl_djh = ? WHERE id = ?"), {theirs, line});

            shop.p.box.answer(MsgBox::Yes);
            click(w->btnDel);
            QCOMPARE(shop.p.box.errors().value(0), QStringLiteral("当前单据中已没有这一行商品！"));
            QCOMPARE(shop.p.value("SELECT group_concat(g_sn, ',') FROM (SELECT g_sn FROM jxc_jhsp WHERE gl_djh = ?"
                                  " ORDER BY id)",
                                  {theirs}),
                     shop.ga + QLatin1Char(',') + shop.gb);
            QCOMPARE(w->cxGridView->rowCount(), 0);
        });
    }
};

QTEST_MAIN(TstTwoCopiesWindows)
#include "tst_twocopies_windows.moc"
