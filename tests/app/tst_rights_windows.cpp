// An operator whose role lacks 显示商品成本价 (其它操作 right 13) opens every window that
// guards costs with that right, the way the program opens them, and tries every path: the
// grids a list export writes, every preview and print, the goods modify dialog. No path shows
// a cost, a price it is made of, or an amount summed from them.
//
// The approval rights of the document windows (the pending tab, Ctrl+Tab, the 单据审核 menu
// item and the 审核数据 batch) are enforced by the approval logic and tested with it.
#include "core/report/reportPreview.h"
#include "core/entryKeys.h"
#include "core/widgets/listGrid.h"
#include "documents/approvalDialog.h"
#include "documents/documentWindow.h"
#include "masterdata/spxxgl.h"
#include "masterdata/spxxglModi.h"
#include "tests/documents/documentProgram.h"

#include <QDir>
#include <QtTest>

#include <cmath>

using namespace jxc;
using test::click;
using test::whenModal;

namespace {

// The figures of the books below that must not be seen: the unit cost, and the amounts of
// the entry line, the pending document and the approved one (returns stored negative).
const QList<double> kCosts{7.37, 22.11, 14.74};
const QStringList kCostTexts{QStringLiteral("7.37"), QStringLiteral("22.11"), QStringLiteral("14.74"),
                             QStringLiteral("贰拾贰元"), QStringLiteral("壹拾肆元")};

// The role: every right of the document groups and of 其它操作 but 显示商品成本价.
const QString kNoCostRight = QStringLiteral("111111111111") + QLatin1Char('0');

QStringList costTexts(const QStringList &texts)
{
    QStringList seen;
    for (const QString &t : texts)
        for (const QString &cost : kCostTexts)
            if (t.contains(cost))
                seen << t;
    return seen;
}

// The cells a list export writes from the grid.
QStringList costCells(ListGrid *grid)
{
    QStringList seen;
    for (const auto &row : grid->toXlsSheet(QStringLiteral("s")).rows) {
        for (const QVariant &v : row) {
            bool number = false;
            const double d = v.toDouble(&number);
            if (number && v.typeId() != QMetaType::QString) {
                for (double c : kCosts)
                    if (std::abs(std::abs(d) - c) < 1e-9)
                        seen << v.toString();
            } else {
                seen << costTexts({v.toString()});
            }
        }
    }
    return seen;
}

// The texts of the preview that `open` shows. Its picture is kept under $JXC_TEST_ARTIFACTS
// when that is set, named after the test row.
QStringList previewed(const std::function<void()> &open)
{
    static int shots = 0;
    QStringList texts;
    bool shown = false;
    whenModal([&] {
        if (auto *pv = test::modal<ReportPreview>()) {
            shown = true;
            texts = pv->report().texts();
            const QString folder = qEnvironmentVariable("JXC_TEST_ARTIFACTS");
            if (!folder.isEmpty() && QDir().mkpath(folder))
                pv->grab().save(QStringLiteral("%1/rights_%2_%3.png")
                                    .arg(folder, QString::fromUtf8(QTest::currentDataTag()).replace(' ', '_'))
                                    .arg(++shots));
        }
    });
    open();
    if (!shown)
        QTest::qFail("no preview was shown", __FILE__, __LINE__);
    return texts;
}

struct Books : test::DocumentProgram {
    QString goods;
    QString pending;
    QString approved;

    // A pending and an approved document of `kind` with the goods at the cost, saved by `op`,
    // and a line the operator left on the entry tab.
    void write(DocKind kind, const QString &op)
    {
        goods = addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 100, QStringLiteral("7.37"),
                         QStringLiteral("7.37"));
        approved = save(kind, Decimal(2), op);
        QVERIFY(approve(kind, approved, op));
        pending = save(kind, Decimal(3), op);
        // Left by a copy that ended (copy 0 never runs): the window offers it to its operator.
        addLine(db(), kind, QStringLiteral("~0000000000-1"), goods,
                {Decimal::fromString(QStringLiteral("7.37")), Decimal(1), Decimal::fromString(QStringLiteral("7.37")),
                 {}, {}},
                op);
    }
    QString save(DocKind kind, Decimal quantity, const QString &op)
    {
        const DocKindInfo &k = docKind(kind);
        const QString n = provisionalNumber(db(), kind, clockNow().date());
        const Decimal price = Decimal::fromString(QStringLiteral("7.37"));
        const QString entry = newEntryKey(db());
        addLine(db(), kind, entry, goods, {price, quantity, price * quantity, {}, {}}, op);
        SaveInput in;
        in.number = n;
        in.entry = entry;
        in.date = clockNow().date();
        in.partySn = QStringLiteral("100001");
        in.partyText = value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                 .arg(k.partyNameColumn, k.partyTable, k.partySnColumn),
                             {in.partySn});
        in.czyName = op;
        const SaveResult r = saveDocument(db(), kind, in);
        if (!r.refusal.isEmpty())
            QTest::qFail(qPrintable(r.refusal), __FILE__, __LINE__);
        return r.number;
    }
};

} // namespace

class TstRightsWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::startWindowTests(); }

    // Every document window whose prices are costs, every path of its three tabs.
    void documentWindowsShowNoCost_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("kind");
        QTest::newRow("purchase receipt") << "btn_Menu1_Btn1" << int(DocKind::Cgjh);
        QTest::newRow("purchase return") << "btn_Menu1_Btn2" << int(DocKind::Cgth);
        QTest::newRow("production receipt") << "btn_Menu1_Btn5" << int(DocKind::Scrk);
        QTest::newRow("defective rework") << "btn_Menu1_Btn4" << int(DocKind::Sctk);
        QTest::newRow("department requisition") << "btn_Menu2_Btn5" << int(DocKind::Bmly);
        QTest::newRow("department return") << "btn_Menu2_Btn2" << int(DocKind::Bmth);
    }
    void documentWindowsShowNoCost()
    {
        QFETCH(QString, button);
        QFETCH(int, kind);
        Books p;
        p.addRole(QStringLiteral("100002"), {{"cggl", test::kAllRights}, {"xsgl", test::kAllRights},
                                             {"kcgl", test::kAllRights}, {"qtcz", kNoCostRight}});
        p.Program::addOperator(QStringLiteral("王五"), QStringLiteral("100002"));
        p.write(DocKind(kind), QStringLiteral("王五"));
        p.loginAs(QStringLiteral("王五"));

        p.open<DocumentWindow>(button, [&](DocumentWindow *w) {
            // Entry tab: the line left there, its grid and its print.
            w->cxPage->setCurrentIndex(DocumentWindow::EntryPage);
            QCOMPARE(w->cxGridView->rowCount(), 1);
            QCOMPARE(costCells(w->cxGridView), QStringList());
            QCOMPARE(costTexts(previewed([&] { w->btnPrin_X->trigger(); })), QStringList());

            // Pending tab: the list, the lines, 查看单据 and the list's print.
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QCOMPARE(w->cxGrid2View->rowCount(), 1);
            QVERIFY(w->cxGrid2View->setCurrentRow(0));
            QCOMPARE(costCells(w->cxGrid2View), QStringList());
            QCOMPARE(costCells(w->cxGrid3View), QStringList());
            QCOMPARE(costTexts(previewed([&] { click(w->btn_ChaKan); })), QStringList());
            if (w->miChaKan->isEnabled())
                QCOMPARE(costTexts(previewed([&] { w->miChaKan->trigger(); })), QStringList());
            if (w->miPrin->isEnabled())
                QCOMPARE(costTexts(previewed([&] { w->miPrin->trigger(); })), QStringList());

            // Query tab: every view and the rows behind it, 查看单据, and no list print.
            w->cxPage->setCurrentIndex(DocumentWindow::QueryPage);
            for (auto view : {DocumentWindow::DocumentView, DocumentWindow::SummaryView, DocumentWindow::DetailView}) {
                w->setView(view);
                for (ListGrid *g : {w->cxGrid1View, w->cxGrid11View, w->cxGrid21View, w->cxGrid22View, w->cxGrid35View})
                    QCOMPARE(costCells(g), QStringList());
            }
            w->setView(DocumentWindow::DocumentView);
            QCOMPARE(w->cxGrid1View->rowCount(), 1);
            QVERIFY(w->cxGrid1View->setCurrentRow(0));
            QCOMPARE(costTexts(previewed([&] { click(w->btn_Chakan3); })), QStringList());
            if (w->miChakan3->isEnabled())
                QCOMPARE(costTexts(previewed([&] { w->miChakan3->trigger(); })), QStringList());
            QVERIFY(!w->btn_Prin3->isEnabled());
            QVERIFY(p.box.errors().isEmpty());
        });
    }

    // The approval dialog of a receipt shows neither the amount due nor the amount paid, and
    // the approval keeps the amount paid the document was saved with.
    void approvalDialogShowsNoCost()
    {
        Books p;
        p.addRole(QStringLiteral("100002"), {{"cggl", test::kAllRights}, {"qtcz", kNoCostRight}});
        p.Program::addOperator(QStringLiteral("王五"), QStringLiteral("100002"));
        p.write(DocKind::Cgjh, QStringLiteral("王五"));
        p.loginAs(QStringLiteral("王五"));
        const QString paid = QStringLiteral("SELECT j_yfje || '|' || j_sfje FROM jxc_jhd WHERE gl_djh = ?");
        QCOMPARE(p.value(paid, {p.pending}), QStringLiteral("22.11|22.11"));

        p.open<DocumentWindow>(QStringLiteral("btn_Menu1_Btn1"), [&](DocumentWindow *w) {
            w->cxPage->setCurrentIndex(DocumentWindow::PendingPage);
            QVERIFY(w->cxGrid2View->setCurrentRow(0));
            bool checked = false;
            whenModal([&] {
                auto *d = test::modal<ApprovalDialog>();
                QVERIFY(d);
                checked = true;
                QCOMPARE(d->lblDjh->text(), p.pending);
                QStringList shown;
                for (QWidget *c : d->findChildren<QWidget *>()) {
                    if (!c->isVisibleTo(d))
                        continue;
                    if (auto *l = qobject_cast<QLabel *>(c))
                        shown << l->text();
                    if (auto *e = qobject_cast<QLineEdit *>(c))
                        shown << e->text();
                }
                QCOMPARE(costTexts(shown), QStringList());
                QVERIFY(!shown.contains(QStringLiteral("应付金额：")));
                QVERIFY(!d->tsfje->isVisibleTo(d));
                test::keepScreenshot(d, "approval_without_cost.png", p.dir);
                click(d->btnOK);
            });
            w->miCheck->trigger();
            QVERIFY(checked);
        });
        QCOMPARE(p.value(QStringLiteral("SELECT j_status FROM jxc_jhd WHERE gl_djh = ?"), {p.pending}), QStringLiteral("1"));
        QCOMPARE(p.value(paid, {p.pending}), QStringLiteral("22.11|22.11"));
        QVERIFY(p.box.errors().isEmpty());
    }

    // The goods modify dialog shows no preset price, average cost or stock value.
    void goodsModifyDialogShowsNoCost()
    {
        Books p;
        p.addRole(QStringLiteral("100002"), {{"qtcz", kNoCostRight}});
        p.Program::addOperator(QStringLiteral("王五"), QStringLiteral("100002"));
        p.goods = p.addGoods(QStringLiteral("300001"), QStringLiteral("铝合金支架"), 3, QStringLiteral("7.37"),
                             QStringLiteral("7.37"));
        p.loginAs(QStringLiteral("王五"));
        p.open<TF_Spxxgl>(QStringLiteral("btn_Menu6_Btn1"), [&](TF_Spxxgl *list) {
            QCOMPARE(costCells(list->grid), QStringList());
            QVERIFY(list->grid->locate(QStringLiteral("g_sn"), p.goods));
            bool checked = false;
            whenModal([&] {
                auto *d = test::modal<TF_Spxxgl_Modi>();
                QVERIFY(d);
                checked = true;
                for (QWidget *w : d->findChildren<QWidget *>()) {
                    if (!w->isVisibleTo(d))
                        continue;
                    if (auto *l = qobject_cast<QLabel *>(w))
                        QVERIFY2(!QStringList({"预设进价：", "商品均价：", "成本总额："}).contains(l->text()),
                                 qPrintable(l->text()));
                    if (auto *e = qobject_cast<QLineEdit *>(w))
                        QCOMPARE(costTexts({e->text()}), QStringList());
                }
            });
            click(list->btnModi);
            QVERIFY(checked);
        });
    }
};

QTEST_MAIN(TstRightsWindows)
#include "tst_rights_windows.moc"
