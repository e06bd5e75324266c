// The line import window as an operator meets it, offscreen, opened from the
// purchase receipt window: what it refuses (nothing staged, a file that is no
// workbook, a sheet without the template's columns) and that a refusal adds
// no lines.
#include "core/import/lineImport.h"
#include "core/widgets/windowRegistry.h"
#include "core/widgets/listGrid.h"
#include "documents/docLogic.h"
#include "documents/documentWindow.h"
#include "tests/core/importFixture.h"

#include <QFile>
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

} // namespace

class TstLineImportWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineImportRefusals()
    {
        Session p;
        const QString number = provisionalNumber(p.db(), DocKind::Cgjh);
        const QString bad = p.dir.file(QStringLiteral("不是表格.xls"));
        {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("plain text, no workbook");
        }
        OpenFrom file(bad);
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
};

QTEST_MAIN(TstLineImportWindows)
#include "tst_lineimport_windows.moc"
