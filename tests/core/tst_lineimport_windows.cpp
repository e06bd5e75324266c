// The line import window as an operator meets it, offscreen, opened from the
// purchase receipt window: what it refuses (nothing staged, a file that is no
// workbook, a sheet without the template's columns) and that a refusal adds
// no lines.
#include "core/entryKeys.h"
#include "core/import/lineImport.h"
#include "core/widgets/windowRegistry.h"
#include "core/widgets/listGrid.h"
#include "documents/docLogic.h"
#include "documents/documentWindow.h"
#include "masterdata/spxxglLogic.h"
#include "tests/core/importFixture.h"
#include "tests/support/formulaBook.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace jxc;
using test::modal;
using test::OpenFrom;
using test::whenModal;

namespace {

using test::workbook;
using Session = test::ImportSession;
using Rows = QVector<QVector<QVariant>>;
using Formulas = QVector<test::FormulaCell>;

// Goods G1 to G5 named 杯, 碗, 盘, 勺, 筷.
void addGoods(Session &p)
{
    const QStringList names{"杯", "碗", "盘", "勺", "筷"};
    for (int i = 0; i < names.size(); ++i) {
        GoodsEntry e;
        e.gcCid = p.value("SELECT gc_cid FROM jxc_goodsclass WHERE gc_sn = '1000'");
        e.gcSn = QStringLiteral("1000");
        e.gcName = QStringLiteral("默认类别");
        e.gSn = QStringLiteral("G%1").arg(i + 1);
        e.gName = names.at(i);
        addGoods(p.db(), e, {}, QStringLiteral("王会计"), 2);
    }
}

} // namespace

Q_DECLARE_METATYPE(jxc::test::FormulaCell)

class TstLineImportWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineImportRefusals()
    {
        Session p;
        const QString number = newEntryKey(p.db());
        OpenFrom file(test::notAWorkbook(p.dir, QStringLiteral("不是表格.xls")));
        whenModal([&] {
            auto *w = modal<TF_LineImport>();
            QVERIFY(w);
            // Nothing staged yet: nothing to import.
            test::activate(w);
            QTest::keyClick(w, Qt::Key_F5);
            QCOMPARE(p.box.informations().last(), QStringLiteral("模板中没有数据，不能进行导入操作！"));
            // A file that is no workbook: said with the reader's reason; nothing staged.
            QTest::keyClick(w, Qt::Key_F2);
            QVERIFY(p.box.informations().last().startsWith(QStringLiteral("导入文件不是Excel文件，不能进行导入操作！")));
            QVERIFY(p.box.informations().last().contains(QStringLiteral("不是表格.xls")));
            QVERIFY(!w->btnNext3->isEnabled());
            // A sheet without the quantity column.
            file.path = workbook(p.dir, QStringLiteral("窄表"), {{"商品编号", "商品名称"}, {"1", "x"}});
            w->btnOpen->click();
            QCOMPARE(p.box.informations().last(),
                     QStringLiteral("导入文件的格式与模板不一致：缺少第F列（单价），不能进行导入操作！"));
            QVERIFY(!w->btnNext3->isEnabled());
            w->reject();
        });
        openProgramWindow(p.w.get(), QStringLiteral("TF_Cgjh_Import"), number);
        QCOMPARE(p.value("SELECT count(*) FROM jxc_jhsp"), QStringLiteral("0"));
    }

    // A refused workbook leaves nothing of the one read before: the window no longer
    // says the earlier file was read, 下一步 stays disabled, and its rows are no
    // longer staged, so nothing of it is imported.
    void refusedFileForgetsTheFileBefore()
    {
        Session p;
        addGoods(p);
        const QString bad = test::notAWorkbook(p.dir, QStringLiteral("不是表格.xls"));
        OpenFrom file(workbook(p.dir, QStringLiteral("采购"),
                               {{"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "数量"},
                                {"G1", "杯", "", "", "", 2, 5}}));
        p.open<DocumentWindow>(QStringLiteral("btn_Menu1_Btn1"), [&](DocumentWindow *doc) {
            const QString number = doc->entryKey();
            const QString staged = QStringLiteral("SELECT count(*) FROM jxc_tempspxf WHERE ts_key = ?");
            whenModal([&] {
                auto *w = modal<TF_LineImport>();
                QVERIFY(w);
                w->btnOpen->click();
                QVERIFY(w->btnNext3->isEnabled());
                QVERIFY(w->lblFile->text().startsWith(QStringLiteral("已读取：")));
                QCOMPARE(p.value(staged, {number}), QStringLiteral("1"));
                file.path = bad;
                QTest::keyClick(w, Qt::Key_F2);
                QVERIFY(p.box.informations().last().startsWith(QStringLiteral("导入文件不是Excel文件，不能进行导入操作！")));
                QCOMPARE(w->lblFile->text(), QString());
                QVERIFY(!w->btnNext3->isEnabled());
                QCOMPARE(p.value(staged, {number}), QStringLiteral("0"));
                QTest::keyClick(w, Qt::Key_F5);
                QCOMPARE(p.box.informations().last(), QStringLiteral("模板中没有数据，不能进行导入操作！"));
                w->reject();
            });
            QTest::mouseClick(doc->btnInOut, Qt::LeftButton);
        });
        QCOMPARE(p.value("SELECT count(*) FROM jxc_jhsp"), QStringLiteral("0"));
    }

    // The staged rows of the purchase receipt's import, opened from the main
    // window: each row's number in its indicator, from 1, and no footer.
    void stagedRowsCarryTheirNumbers()
    {
        Session p;
        OpenFrom file(workbook(p.dir, QStringLiteral("采购"),
                               {{"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "数量"},
                                {"X1", "螺丝", "", "", "", 2, 5},
                                {"X2", "螺母", "", "", "", 1, QVariant()},
                                {"X3", "垫片", "", "", "", 3, 1}}));
        QStringList numbers;
        p.open<DocumentWindow>(QStringLiteral("btn_Menu1_Btn1"), [&](DocumentWindow *doc) {
            whenModal([&] {
                auto *w = modal<TF_LineImport>();
                QVERIFY(w);
                w->btnOpen->click();
                w->btnNext3->click();
                QHeaderView *indicator = w->grid->view()->verticalHeader();
                QVERIFY(indicator->isVisible());
                QCOMPARE(w->grid->rowCount(), 3);
                for (int r = 0; r < w->grid->rowCount(); ++r)
                    numbers << w->grid->view()->model()->headerData(r, Qt::Vertical).toString();
                QCOMPARE(w->grid->footerText(QStringLiteral("g_sn")), QString());
                QCOMPARE(w->grid->footerText(QStringLiteral("g_name")), QString());
                test::keepScreenshot(w, QStringLiteral("cgjh_import_rows.png"), p.dir);
                w->reject();
            });
            QTest::mouseClick(doc->btnInOut, Qt::LeftButton);
        });
        QCOMPARE(numbers, (QStringList{"1", "2", "3"}));
    }

    // Each cell as the sheet shows it: a formula by the result kept with it. A row whose
    // figures are beyond the range, or whose formula has no readable result, is refused
    // on its own, naming its row and column; the other rows are staged and imported.
    void cellsReadAsTheSheetShowsThem_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Formulas>("formulas");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("lines"); // what the document's lines add up to, and how many
        const QVariant e; // an error value
        QTest::newRow("purchase")
            << "TF_Cgjh_Import"
            << Rows{{"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "数量"},
                    {"G1", "杯", "", "", "", "=3*2", 2},
                    {"G2", "碗", "", "", "", "=3+4", 5},
                    {"G3", "盘", "", "", "", 9000000000000.0, 5},
                    {"G4", "勺", "", "", "", 1, 1e15},
                    {"G5", "筷", "", "", "", "=1/0", 1}}
            << Formulas{{1, 5, 6.0}, {2, 5, 7.0}, {5, 5, e}}
            << QStringList{"可顺利导入", "可顺利导入", "第4行F列（单价）的数值超出范围", "第5行G列（数量）的数值超出范围",
                           "第6行F列（单价）的公式没有可读取的结果"}
            << "SELECT sum(jh_zje) || '/' || count(*) FROM jxc_jhsp" << "47/2";
        QTest::newRow("sale with a rate from a formula")
            << "TF_Spxs_Import"
            << Rows{{"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "折扣", "数量"},
                    {"G1", "杯", "", "", "", 20, "=1-0.2", 1},
                    {"G2", "碗", "", "", "", 10, 1, "=A1"}}
            << Formulas{{1, 6, 0.8}, {2, 7, e}}
            << QStringList{"可顺利导入", "第3行H列（数量）的公式没有可读取的结果"}
            << "SELECT sum(ls_zje) || '/' || count(*) FROM jxc_lsxssp" << "16/1";
        QTest::newRow("stock-taking, a code from a formula")
            << "TF_Kcpd_Import"
            << Rows{{"盘点数量", "商品编号", "商品名称"}, {"=2+3", "G1", "杯"}, {4, "=B2", "碗"}, {3, "=B9", "盘"}}
            << Formulas{{1, 0, 5.0}, {2, 1, QVariant(QStringLiteral("G2"))}, {3, 1, e}}
            << QStringList{"可顺利导入", "可顺利导入", "第4行B列（商品编号）的公式没有可读取的结果"}
            << "SELECT sum(pd_sl) || '/' || count(*) FROM jxc_kcpdsp" << "9/2";
    }
    void cellsReadAsTheSheetShowsThem()
    {
        QFETCH(QString, window);
        QFETCH(Rows, rows);
        QFETCH(Formulas, formulas);
        QFETCH(QStringList, notes);
        QFETCH(QString, total);
        QFETCH(QString, lines);
        Session p;
        addGoods(p);
        // The document window hands the import its entry's key.
        const QString number = newEntryKey(p.db());
        const QString path = workbook(p.dir, QStringLiteral("导入"), rows);
        QVERIFY(test::putFormulas(path, formulas));
        OpenFrom file(path);
        whenModal([&] {
            auto *w = modal<TF_LineImport>();
            QVERIFY(w);
            w->btnOpen->click();
            QVERIFY(w->btnNext3->isEnabled());
            w->btnNext3->click();
            QStringList shown;
            for (int r = 0; r < w->Q_JhImport.rowCount(); ++r)
                shown << w->Q_JhImport.text(r, "ts_note");
            QCOMPARE(shown, notes);
            test::keepScreenshot(w, window + QStringLiteral("_cells.png"), p.dir);
            w->btnImport->click();
        });
        openProgramWindow(p.w.get(), window, number);
        QCOMPARE(p.value(total), lines);
    }
};

QTEST_MAIN(TstLineImportWindows)
#include "tst_lineimport_windows.moc"
