// The stock windows as the program opens them: stock moved by production,
// rework, a kit requisition, a return and a stock-taking (through the document
// logic), then 库存查询 with its movement list and 库存报警 opened from the main
// window with a real operator's rights, the stock alarm after a login, and the
// shipped print templates of the stock documents.
#include "core/ledgers.h"
#include "core/entryKeys.h"
#include "core/report/report.h"
#include "core/widgets/listGrid.h"
#include "documents/docLogic.h"
#include "masterdata/goodsClassTree.h"
#include "stock/kccx.h"
#include "stock/stockLogic.h"
#include "tests/support/programFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace jxc;

namespace {

const QDateTime kNow(QDate(2024, 3, 20), QTime(10, 0));

QString dec(const QVariant &v)
{
    return Decimal::fromVariant(v).toString();
}

} // namespace

class TstStockWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<test::Program> p;

    Database &db() { return p->db(); }

    void addGoods(const QString &sn, const QString &kc, const QString &cost, int minimum, const QString &cls = "1000")
    {
        const Decimal k = Decimal::fromString(kc), c = Decimal::fromString(cost);
        db().exec("INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_kc, g_pjjj, g_hyj, g_jj,"
                  " g_zdkc, g_jy, g_cgpl, g_xspl, ghs_sn, gc_sn) VALUES (?, ?, ?, '个', '', '', ?, ?, ?, ?, ?, 0, 0, 0,"
                  " '100001', ?)",
                  {sn, QStringLiteral("商品") + sn, sn, k, c, k * c, c, minimum, cls});
        db().exec("INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_sl, gl_zje, gl_kc, gl_pjjj,"
                  " gl_kczje, gl_sqsl, gl_sqje, gl_note) VALUES ('qc', '', '', ?, ?, ?, ?, ?, ?, ?, 0, 0, '期初数')",
                  {sn, QStringLiteral("商品") + sn, k, k * c, k, c, k * c});
    }

    ApproveOptions options()
    {
        ApproveOptions o;
        o.czyName = QStringLiteral("admin");
        o.roleSn = test::kAdminRole;
        o.today = kNow.date();
        return o;
    }

    // Lines "goods qty price" of a department document saved and approved.
    QString approved(DocKind kind, int day, const QStringList &lines, const QString &dept = "100001")
    {
        const QDate date(2024, 3, day);
        const QString entry = newEntryKey(db());
        for (const QString &line : lines) {
            LineValues v;
            v.quantity = Decimal::fromString(line.section(' ', 1, 1));
            v.price = Decimal::fromString(line.section(' ', 2, 2));
            v.amount = v.quantity * v.price;
            addLine(db(), kind, entry, line.section(' ', 0, 0), v, "admin");
        }
        return saveAndApprove(kind, entry, date, dept);
    }

    // Saves the lines of entry `entry` under the number proposed for `date` and approves them.
    QString saveAndApprove(DocKind kind, const QString &entry, const QDate &date, const QString &dept)
    {
        SaveInput in;
        in.number = provisionalNumber(db(), kind, date);
        in.entry = entry;
        in.date = date;
        in.czyName = "admin";
        if (!dept.isEmpty()) {
            in.partySn = dept;
            in.partyText = db().scalar("SELECT de_name FROM jxc_dept WHERE de_sn = ?", {dept}).toString();
        }
        const SaveResult s = saveDocument(db(), kind, in);
        if (!s.refusal.isEmpty())
            throw DbError(s.refusal);
        const ActionResult r = approveDocument(db(), kind, s.number, options());
        if (!r.done)
            throw DbError(r.refusal);
        return s.number;
    }

    QString stock(const QString &g) { return dec(db().scalar("SELECT g_kc FROM jxc_goods WHERE g_sn = ?", {g})); }

    // After each step the goods' stock is the last running stock of its ledger.
    void verifyLedger(const QStringList &goods)
    {
        for (const QString &g : goods)
            QCOMPARE(stock(g), dec(db().scalar("SELECT gl_kc FROM jxc_goodslist WHERE g_sn = ? ORDER BY gl_kdrq DESC,"
                                               " id DESC LIMIT 1",
                                               {g})));
    }

    QStringList gridColumn(ListGrid *grid, const QString &field)
    {
        QStringList out;
        for (int row : grid->visibleRows())
            out << grid->displayText(row, field);
        return out;
    }

private Q_SLOTS:
    void init()
    {
        p = std::make_unique<test::Program>(kNow);
        // 李四 may query stock and see the alarm, without the cost right; 王五 sees costs.
        p->addRole("100002", {{"kcgl", "0011"}, {"qtcz", "0000000000000"}});
        p->addRole("100003", {{"kcgl", "0011"}, {"qtcz", "0000000000001"}});
        p->addOperator("李四", "100002");
        p->addOperator("王五", "100003");
        db().exec("INSERT INTO jxc_goodsclass (gc_name, gc_pid, gc_cid, gc_sn, gc_jm) VALUES ('材料', 2, 3, '100001', 'CL')");

        // Goods: P a product, A and B parts (in the sub-class), K a kit of 2 A and 1 B.
        addGoods("P", "0", "0", 0);
        addGoods("A", "20", "2", 8, "100001");
        addGoods("B", "10", "3", 0, "100001");
        addGoods("K", "0", "0", 0);
        db().exec("INSERT INTO jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) VALUES ('K', 'A', 2, 'admin'), ('K', 'B', 1, 'admin')");

        approved(DocKind::Scrk, 2, {"P 10 5"});                // produce 10 P at 5.00
        QCOMPARE(stock("P"), QStringLiteral("10"));
        verifyLedger({"P"});
        approved(DocKind::Sctk, 3, {"P 1 5"});                 // rework one
        QCOMPARE(stock("P"), QStringLiteral("9"));
        verifyLedger({"P"});

        // A kit requisition of 3 kits (6 A, 3 B) and a return of 1 A.
        const QString ly = newEntryKey(db());
        QVERIFY(kitShortages(db(), "K", 3).isEmpty());
        QCOMPARE(kitRequisition(db(), ly, "K", 3, "admin"), QStringLiteral("商品K：【数量：3】  配料领用出库。"));
        saveAndApprove(DocKind::Bmly, ly, QDate(2024, 3, 4), "100002");
        QCOMPARE(stock("A") + ' ' + stock("B"), QStringLiteral("14 7"));
        verifyLedger({"A", "B"});
        approved(DocKind::Bmth, 5, {"A 1 2"}, "100002");
        QCOMPARE(stock("A"), QStringLiteral("15"));
        verifyLedger({"A"});

        // A stock-taking counting 7 A (book 15).
        const QString pd = newEntryKey(db());
        LineValues v;
        v.quantity = 7;
        v.extra.insert("kc_sl", 15);
        addLine(db(), DocKind::Kcpd, pd, "A", v, "admin");
        saveAndApprove(DocKind::Kcpd, pd, QDate(2024, 3, 6), QString());
        QCOMPARE(stock("A"), QStringLiteral("7"));
        verifyLedger({"A", "B", "P"});
    }

    void cleanup() { p.reset(); }

    // 库存查询 from the stock-query picture: figures, red rows, the category
    // chooser, the bounds and the movement list of a goods.
    void stockQuery()
    {
        p->loginAs("王五");
        p->open<TF_Kccx>("img_Menu3_Cangku", [&](TF_Kccx *w) {
            QCOMPARE(gridColumn(w->cxGrid, "g_sn"), (QStringList{"A", "B", "K", "P"}));
            // The quantity format leaves a zero stock blank.
            QCOMPARE(gridColumn(w->cxGrid, "g_kc"), (QStringList{"7", "7", "", "9"}));
            QVERIFY(!w->cxGrid->isColumnHidden("g_pjjj"));
            QVERIFY(w->btn_Prin->isEnabled());
            QCOMPARE(w->cxGrid->footerText("g_name"), QStringLiteral("4"));
            test::keepScreenshot(w, "TF_Kccx.png", p->dir);

            // The sub-class through the chooser; then stock bounds 0 to 0.
            w->tsplbClick();
            QVERIFY(w->panelClass->isVisible());
            QVERIFY(w->DBTreeView->focusCid(3));
            QTest::mouseClick(w->btnOk2, Qt::LeftButton);
            QCOMPARE(w->tsplb->text(), QStringLiteral("材料"));
            QCOMPARE(gridColumn(w->cxGrid, "g_sn"), (QStringList{"A", "B"}));
            QVERIFY(w->DBTreeView->focusCid(1));
            QTest::mouseClick(w->btnOk2, Qt::LeftButton);
            w->chkKc->click();
            QVERIFY(w->tkc1->isEnabled());
            QTest::mouseClick(w->btnSearch3, Qt::LeftButton);
            QCOMPARE(gridColumn(w->cxGrid, "g_sn"), QStringList{"K"});
            w->chkKc->click();
            QTest::mouseClick(w->btnSearch3, Qt::LeftButton);

            // A is below its minimum 8: red. The print shows the rows shown.
            QVERIFY(w->cxGrid->locate("g_sn", "A"));
            QTest::keyClicks(w->tkey, "A");
            QCOMPARE(gridColumn(w->cxGrid, "g_sn"), QStringList{"A"});
            const QStringList texts = w->goodsReport().prepare().texts();
            QVERIFY(texts.contains(QStringLiteral("商品基本信息")));
            QVERIFY(texts.contains(QStringLiteral("商品A")));
            QVERIFY(!texts.contains(QStringLiteral("商品B")));

            // The movement list of A: this month's rows, newest first; by code.
            test::whenModal([&] {
                TF_Kccx_Mx *mx = w->movementWindow();
                QVERIFY(mx && mx->isVisible());
                QCOMPARE(mx->goodsSn(), QStringLiteral("A"));
                QCOMPARE(gridColumn(mx->grid, "gl_sl"), (QStringList{"-8", "-1", "6"}));
                QCOMPARE(mx->grid->footerText("gl_sl"), QStringLiteral("-3"));
                test::keepScreenshot(mx, "TF_Kccx_Mx.png", p->dir);
                mx->filterByFlag("ly");
                QCOMPARE(gridColumn(mx->grid, "gl_sl"), QStringList{"6"});
                mx->filterByFlag(QString());
                QCOMPARE(mx->grid->rowCount(), 3);
                mx->reject();
            });
            QTest::mouseClick(w->btn_Ckmx, Qt::LeftButton);
        });
    }

    // Without right qtcz 13 the costs and values are hidden and printing is off.
    void costsNeedTheRight()
    {
        p->loginAs("李四");
        p->open<TF_Kccx>("img_Menu3_Cangku", [&](TF_Kccx *w) {
            for (const char *field : {"g_jj", "g_pjjj", "g_hyj", "hsje"})
                QVERIFY2(w->cxGrid->isColumnHidden(QLatin1String(field)), field);
            QVERIFY(!w->btn_Prin->isEnabled());
            QVERIFY(!w->cxGrid->isColumnHidden("g_kc"));
        });
    }

    // 库存报警 from its button, and by itself after a login with cs_tx on.
    void stockAlarm()
    {
        p->loginAs("李四");
        p->open<TF_Kcbj>("btn_Menu3_Btn6", [&](TF_Kcbj *w) {
            QCOMPARE(gridColumn(w->grid, "g_sn"), QStringList{"A"});
            QCOMPARE(gridColumn(w->grid, "kc"), QStringList{"7"});
            QCOMPARE(w->grid->footerText("g_sn"), QStringLiteral("单据合计：1"));
            QVERIFY(w->alarmReport().prepare().texts().contains(QStringLiteral("库存报警商品")));
            test::keepScreenshot(w, "TF_Kcbj.png", p->dir);
        });

        // The parameters as a login loads them: the alarm on, the tip of the day off.
        loginState().setPara("cs_tx", "1");
        loginState().setPara("cs_mryt", "0");
        bool shown = false;
        test::whenModal([&] {
            auto *w = qobject_cast<TF_Kcbj *>(QApplication::activeModalWidget());
            QVERIFY(w);
            shown = true;
            QCOMPARE(gridColumn(w->grid, "g_sn"), QStringList{"A"});
        });
        p->w->Timer1->fire();
        QVERIFY(shown);
        QCOMPARE(p->box.informations(), QStringList());
    }

    // The print templates of the stock documents bind their dataset and variables.
    void documentTemplates_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("production") << "scrkd.fr3" << "生产入库明细单" << "sc_sl";
        QTest::newRow("rework") << "sctkd.fr3" << "次品返工明细单" << "sc_sl";
        QTest::newRow("requisition") << "bmlyd.fr3" << "部门领用明细单" << "ly_sl";
        QTest::newRow("return") << "bmthd.fr3" << "部门退回明细单" << "ly_sl";
        QTest::newRow("stock-taking") << "kcpdd.fr3" << "库存盘点单" << "pd_sl";
    }

    void documentTemplates()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QString, quantity);
        Report r;
        r.loadFromFile(Report::templatePath(file));
        ResultSet rows;
        rows.columns = {"gl_djh", "g_sn", "g_name", "dw_name", "gg_name", "color_name", quantity, "a_name"};
        rows.rows = {{"X240306010001", "A", "商品A", "个", "", "", 4, "admin"},
                     {"X240306010001", "B", "商品B", "个", "", "", 5, "admin"}};
        r.setDataset("frxDBDataset1", rows);
        r.setVariable("jhDate", "2024-03-06");
        r.setVariable("deName", "生产部");
        r.setVariable("Note", "月末");
        const PreparedReport prepared = r.prepare();
        QVERIFY2(prepared.missingTemplate.isEmpty(), qPrintable(prepared.missingTemplate));
        const QStringList texts = prepared.texts();
        QVERIFY(texts.contains(title));
        QVERIFY(texts.contains(QStringLiteral("商品B")));
        QVERIFY(texts.contains(QStringLiteral("9")));
        QVERIFY(texts.contains(QStringLiteral("开单日期：2024-03-06")));
        QVERIFY(texts.contains(QStringLiteral("备注：月末")));
    }
};

QTEST_MAIN(TstStockWindows)
#include "tst_kccx_windows.moc"
