// The master import wizards as an operator meets them, offscreen: the goods,
// customer and supplier wizards opened from their lists in the main window,
// then the line import window opened from the purchase receipt, sale and
// stock-taking windows, filling the document under entry with what the
// wizards brought in; with pictures of every step.
#include "core/files/xlsWriter.h"
#include "core/import/importWidgets.h"
#include "core/import/lineImport.h"
#include "core/widgets/listGrid.h"
#include "documents/docLogic.h"
#include "documents/documentWindow.h"
#include "masterdata/ghsgl.h"
#include "masterdata/khgl.h"
#include "masterdata/masterImport.h"
#include "masterdata/spxxgl.h"
#include "tests/core/importFixture.h"
#include "tests/support/formulaBook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace jxc;
using test::keepScreenshot;
using test::modal;
using test::OpenFrom;
using test::whenModal;

namespace {

using test::workbook;
using Session = test::ImportSession;

// The captions of the buttons the wizard shows now, left to right.
QStringList shownButtons(QWidget *w)
{
    // Buttons on wizard steps that are not showing are children of the wizard too, so isVisible is
    // what narrows the list to the current step.
    QList<QPushButton *> shown;
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->isVisible())
            shown << b;
    // findChildren returns buttons in the order of the object tree, not of the screen, and they
    // may sit in different parents. Their left edges are therefore mapped to the wizard before
    // being compared. mapTo needs w to be an ancestor of the button, which findChildren
    // guarantees.
    std::sort(shown.begin(), shown.end(),
              [w](QPushButton *a, QPushButton *b) { return a->mapTo(w, QPoint()).x() < b->mapTo(w, QPoint()).x(); });
    QStringList out;
    for (QPushButton *b : shown)
        out << b->text();
    return out;
}

// The statuses the row step lists.
QStringList statuses(const TF_MasterImport *w)
{
    // Column 3 of the row grid holds the status text and column 0 the tick. Entry 0 of the result
    // is the first goods or party row, which is row 2 of the sheet.
    QStringList out;
    for (int r = 0; r < w->gridRows->rowCount(); ++r)
        out << w->gridRows->item(r, 3)->text();
    return out;
}

// Runs the goods wizard on the workbook at `path` into the default category up to its
// row step, then `step` in it.
void goodsWizard(Session &p, const QString &path, const std::function<void(TF_MasterImport *)> &step)
{
    // The guard stays in scope until the function ends, so the chosen path still applies when
    // btnOpen is clicked deep inside the nested callbacks.
    OpenFrom file(path);
    p.open<TF_Spxxgl>(QStringLiteral("btn_Menu6_Btn1"), [&](TF_Spxxgl *list) {
        // The handler has to be registered before btnImport is clicked, because that click does
        // not return until the wizard has closed. Everything done to the wizard happens inside the
        // handler.
        whenModal([&] {
            auto *w = modal<TF_MasterImport>();
            QVERIFY(w);
            w->btnStart->click();
            w->btnNext2->click();
            w->btnOpen->click();
            w->btnNext3->click();
            QCOMPARE(w->panel(), TF_MasterImport::RowPanel);
            step(w);
            // Rejecting here ends the click on btnImport below, so a step can leave the wizard
            // open when it returns. Nothing is imported unless the step clicks btnImport itself.
            w->reject();
        });
        list->btnImport->click();
        list->reject();
    });
}

} // namespace

// Drives the import windows through their own buttons and then checks the tables behind them. The
// first test is one long run in which the line imports use goods brought in by the goods wizard,
// so its blocks must keep their order. The other tests stand alone, each with its own Session and
// a small workbook aimed at one rule.
class TstMasterImportWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void masterWizardsAndLineImports()
    {
        // One session serves the whole test: the goods imported first are queried again for the
        // document lines, and the table counts at the end of each block rely on what the earlier
        // blocks wrote.
        Session p;
        // 1,000 goods, 200 customers and 200 suppliers.
        QVector<QVector<QVariant>> goods{{"商品名称", "单位", "规格型号", "预设进价", "预设售价", "期初库存", "备注"}};
        // Row 0 is the heading row, so the thousand rows appended here are all goods. Odd numbers
        // are counted in 箱 and even ones in 件. The opening stock i % 20 is zero for 50 of them
        // (20, 40 up to 1000), which brings goods without stock into the same run.
        for (int i = 1; i <= 1000; ++i)
            goods.append({QStringLiteral("导入商品%1").arg(i), i % 2 ? QStringLiteral("箱") : QStringLiteral("件"),
                          QStringLiteral("型号%1").arg(i % 7), 10 + i % 5, 15 + i % 5, i % 20, QString()});
        QVector<QVector<QVariant>> customers{{"客户名称", "联系人", "联系电话", "客户类型", "所属地区"}};
        QVector<QVector<QVariant>> suppliers{{"供货商名称", "联系人", "联系电话", "供货商类型", "所属地区"}};
        // Every third customer has a blank type: 66 of the 200, leaving 134 with 一级. All customers
        // share one region and all suppliers another, so the import meets the same region name 200
        // times.
        for (int i = 1; i <= 200; ++i) {
            customers.append({QStringLiteral("客户%1").arg(i), QStringLiteral("张%1").arg(i), QStringLiteral("1380000%1").arg(i),
                              i % 3 ? QStringLiteral("一级") : QString(), QStringLiteral("华东")});
            suppliers.append({QStringLiteral("供货商%1").arg(i), QStringLiteral("李%1").arg(i), QString(),
                              QStringLiteral("A级供货商"), QStringLiteral("华南")});
        }

        // Goods: instructions, category, fields, rows.
        {
            OpenFrom file(workbook(p.dir, QStringLiteral("商品"), goods));
            p.open<TF_Spxxgl>(QStringLiteral("btn_Menu6_Btn1"), [&](TF_Spxxgl *list) {
                // Counted before the import so that the later checks measure the increase and do
                // not depend on how many goods the account starts with.
                const int before = list->Q_Goods.rowCount();
                whenModal([&] {
                    auto *w = modal<TF_MasterImport>();
                    QVERIFY(w);
                    QCOMPARE(w->windowTitle(), QStringLiteral("导入商品信息"));
                    QCOMPARE(w->panel(), TF_MasterImport::IntroPanel);
                    // Resolves the template named by the link on the instruction step and requires
                    // the file to exist, without clicking the link.
                    QVERIFY(QFileInfo::exists(importTemplatePath(w->urlExcel->templateFile())));
                    keepScreenshot(w, QStringLiteral("spxxgl_import_1.png"), p.dir);
                    w->btnStart->click();
                    QCOMPARE(w->panel(), TF_MasterImport::ClassPanel);
                    // The step can be left at once, without the test choosing a category.
                    QVERIFY(w->btnNext2->isEnabled());
                    // Back before forward; Enter goes forward.
                    QCOMPARE(shownButtons(w), (QStringList{"上一步", "取消", "下一步"}));
                    QVERIFY(w->btnNext2->isDefault());
                    keepScreenshot(w, QStringLiteral("spxxgl_import_2.png"), p.dir);
                    w->btnNext2->click();
                    // No workbook has been read yet, so there are no fields to go on with. Opening
                    // one below is what enables the button.
                    QVERIFY(!w->btnNext3->isEnabled());
                    w->btnOpen->click();
                    // The 7 is the number of headings in the goods workbook, and the grid has one
                    // row per heading.
                    QCOMPARE(w->grpFields->title(), QStringLiteral("请选择要导入的字段（共7个字段）"));
                    QCOMPARE(w->gridFields->rowCount(), 7);
                    keepScreenshot(w, QStringLiteral("spxxgl_import_3.png"), p.dir);
                    w->btnNext3->click();
                    QCOMPARE(w->panel(), TF_MasterImport::RowPanel);
                    QCOMPARE(w->grpRows->title(), QStringLiteral("选择要导入的 商品资料（共1000条记录）"));
                    QCOMPARE(shownButtons(w), (QStringList{"上一步", "导入", "取消"}));
                    QVERIFY(w->btnImport->isDefault());
                    // The import runs inside this click, so the summary and the statuses can be
                    // read on the next lines. The wizard stays on its row step afterwards and has
                    // to be closed by reject.
                    w->btnImport->click();
                    QCOMPARE(p.box.informations().last(),
                             QStringLiteral("导入完毕\r\n\r\n共1000条记录\r\n\r\n成功导入1000条\r\n\r\n失败0条\r\n\r\n取消导入0条"));
                    // Rows count from 0, so 999 is the last of the thousand: the statuses were
                    // updated right to the end.
                    QCOMPARE(w->gridRows->item(999, 3)->text(), QStringLiteral("导入成功"));
                    // The list behind the wizard shows them as soon as the import ends.
                    QCOMPARE(list->Q_Goods.rowCount(), before + 1000);
                    keepScreenshot(w, QStringLiteral("spxxgl_import_4.png"), p.dir);
                    w->reject();
                });
                list->btnImport->click();
                // The list shows the new goods at once.
                QCOMPARE(list->Q_Goods.rowCount(), before + 1000);
                list->reject();
            });
        }
        QCOMPARE(p.value("SELECT count(*) FROM jxc_goods WHERE g_name LIKE '导入商品%'"), QStringLiteral("1000"));
        // One opening stock row exists for each imported good, including the 50 whose opening
        // stock is zero.
        QCOMPARE(p.value("SELECT count(*) FROM jxc_goodslist WHERE gl_flag = 'qc' AND g_name LIKE '导入商品%'"),
                 QStringLiteral("1000"));
        // The workbook has no column for goods numbers, so the import assigns them. A thousand
        // distinct values means none was given twice.
        QCOMPARE(p.value("SELECT count(DISTINCT g_sn) FROM jxc_goods WHERE g_name LIKE '导入商品%'"), QStringLiteral("1000"));

        // Customers and suppliers: fields, rows.
        const struct {
            // The fields are plain UTF-8 literals. Those with Chinese text (file and title) are
            // converted with fromUtf8, while button names and picture names are ASCII and go
            // through fromLatin1.
            const char *button;
            const char *file;
            QVector<QVector<QVariant>> rows;
            const char *title;
            const char *picture;
        } parties[] = {{"btn_Menu6_Btn3", "客户", customers, "选择要导入的 客户资料（共200条记录）", "khgl_import"},
                       {"btn_Menu6_Btn2", "供货商", suppliers, "选择要导入的 供货商资料（共200条记录）", "ghsgl_import"}};
        for (const auto &party : parties) {
            OpenFrom file(workbook(p.dir, QString::fromUtf8(party.file), party.rows));
            // Both party lists are reached through the same TF_PartyList type; the menu button
            // decides which kind is opened.
            p.open<TF_PartyList>(QString::fromLatin1(party.button), [&](TF_PartyList *list) {
                whenModal([&] {
                    auto *w = modal<TF_MasterImport>();
                    QVERIFY(w);
                    // The party wizard starts at the field step. It shows no instructions or
                    // category first, so btnStart and btnNext2 are not clicked here.
                    QCOMPARE(w->panel(), TF_MasterImport::FieldPanel);
                    w->btnOpen->click();
                    keepScreenshot(w, QString::fromLatin1(party.picture) + QStringLiteral("_1.png"), p.dir);
                    w->btnNext3->click();
                    QCOMPARE(w->grpRows->title(), QString::fromUtf8(party.title));
                    QCOMPARE(shownButtons(w), (QStringList{"上一步", "导入", "取消"}));
                    w->btnImport->click();
                    QVERIFY(p.box.informations().last().contains(QStringLiteral("成功导入200条")));
                    keepScreenshot(w, QString::fromLatin1(party.picture) + QStringLiteral("_2.png"), p.dir);
                    w->reject();
                });
                list->btnImport->click();
                // 200 imported parties and the one the list already had make 201. The count is
                // read after the wizard has closed, so the list has been refreshed by then.
                QCOMPARE(list->partyQuery().rowCount(), 201);
                list->reject();
            });
        }
        // 1..200 holds 66 multiples of 3, whose type was left blank, so 200 - 66 = 134 customers
        // carry the type number that 一级 was turned into.
        QCOMPARE(p.value("SELECT count(*) FROM jxc_khxx WHERE kt_sn = '1001'"), QStringLiteral("134"));
        // Importing a party also writes its opening ledger row: 200 for customers and 200 for
        // suppliers.
        QCOMPARE(p.value("SELECT count(*) FROM jxc_ysyfk WHERE k_djtxt = '期初金额'"), QStringLiteral("400"));
        // Two region rows in all, although each name appears in 200 sheet rows: a region name met
        // again does not add another row.
        QCOMPARE(p.value("SELECT count(*) FROM jxc_zone WHERE z_name IN ('华东', '华南')"), QStringLiteral("2"));

        // Lines of the imported goods into documents under entry: 50 purchase
        // lines, 50 sales lines, 100 counts.
        const ResultSet sns = p.db().query("SELECT g_sn, g_name FROM jxc_goods WHERE g_name LIKE '导入商品%' ORDER BY id");
        QVector<QVector<QVariant>> purchase{{"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "数量"}};
        QVector<QVector<QVariant>> sale{{"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "折扣", "数量"}};
        QVector<QVector<QVariant>> counts{{"盘点数量", "商品编号", "商品名称"}};
        for (int i = 0; i < 100; ++i) {
            const QString sn = sns.text(i, "g_sn"), name = sns.text(i, "g_name");
            if (i < 50) {
                // The price of 8 is below every preset purchase price of the imported goods (10 to
                // 14), so the total also shows that the price came from the sheet. The total is 8
                // * (1 + 2 + ... + 50) = 8 * 1275 = 10200.
                purchase.append({sn, name, QString(), QString(), QString(), 8, i + 1});
                // A line comes to 20 * 0.5 * 2 = 20, so the 50 lines add up to 1000. Without the
                // discount they would give 2000.
                sale.append({sn, name, QString(), QString(), QString(), 20, 0.5, 2});
            }
            // The quantities run 0 to 9 ten times over, giving 10 * 45 = 450. Ten of the counts
            // are zero, and they must still arrive as lines for the row count to reach 100.
            counts.append({i % 10, sn, name});
        }
        // Each document window opened from the main window; its import button opens the line
        // import window bound to the entry's provisional number, and the imported lines show
        // in the entry at once.
        const struct {
            const char *button;
            const char *window;
            const char *file;
            QVector<QVector<QVariant>> rows;
            const char *lineTable;
            int lines;
            const char *sum;
            const char *total;
            const char *caption;
        } imports[] = {
            {"btn_Menu1_Btn1", "TF_Cgjh", "采购", purchase, "jxc_jhsp", 50, "sum(jh_zje)", "10200", "单据导入"},
            {"btn_Menu2_Btn1", "TF_Spxs", "销售", sale, "jxc_lsxssp", 50, "sum(ls_zje)", "1000", "单据导入"},
            {"btn_Menu3_Btn4", "TF_Kcpd", "盘点", counts, "jxc_kcpdsp", 100, "sum(pd_sl)", "450", "盘点数据导入"},
        };
        for (const auto &imp : imports) {
            OpenFrom file(workbook(p.dir, QString::fromUtf8(imp.file), imp.rows));
            const QString cls = QString::fromLatin1(imp.window);
            const QString lineTable = QString::fromLatin1(imp.lineTable);
            p.open<DocumentWindow>(QString::fromLatin1(imp.button), [&](DocumentWindow *doc) {
                // The window is opened through its base class, so the class name from the
                // meta-object is what proves that the menu button led to the right document. The
                // name is qualified by a namespace, hence the leading "::".
                QVERIFY(QString::fromLatin1(doc->metaObject()->className()).endsWith(QStringLiteral("::") + cls));
                // The provisional number ties three things together: the import window must be
                // bound to it, the imported lines must carry it, and this test finds them by it.
                const QString number = doc->entryKey();
                QVERIFY(!number.isEmpty());
                QVERIFY(doc->btnInOut && doc->btnInOut->isVisible());
                QCOMPARE(doc->btnInOut->text(), QString::fromUtf8(imp.caption));
                // Set inside the handler and checked after the click. If no window opened, the
                // checks in the handler would not run and so could not fail; this flag catches
                // that case.
                bool shown = false;
                whenModal([&] {
                    auto *w = modal<TF_LineImport>();
                    QVERIFY(w);
                    shown = true;
                    // mid(3) drops the "TF_" from the class name: TF_Cgjh gives F_Cgjh_Import.
                    QCOMPARE(w->objectName(), QStringLiteral("F_") + cls.mid(3) + QStringLiteral("_Import"));
                    QCOMPARE(w->target(), number);
                    QVERIFY(!w->btnNext3->isEnabled());
                    keepScreenshot(w, cls + QStringLiteral("_Import_1.png"), p.dir);
                    w->btnOpen->click();
                    QVERIFY(w->btnNext3->isEnabled());
                    keepScreenshot(w, cls + QStringLiteral("_Import_2.png"), p.dir);
                    w->btnNext3->click();
                    QCOMPARE(w->grid->rowCount(), imp.lines);
                    QCOMPARE(shownButtons(w), (QStringList{"上一步(&P)", "导入(F5)", "取消(Esc)"}));
                    QVERIFY(w->btnImport->isDefault());
                    keepScreenshot(w, cls + QStringLiteral("_Import_3.png"), p.dir);
                    w->btnImport->click();
                    // Unlike the master wizard, the line import window closes itself once the
                    // import is done, so no reject follows.
                    QVERIFY(!w->isVisible());
                });
                // The click blocks until the import window has closed, which is why the entry and
                // the tables can be checked straight after it.
                QTest::mouseClick(doc->btnInOut, Qt::LeftButton);
                QVERIFY(shown);
                QVERIFY(p.box.informations().last().contains(QStringLiteral("成功导入%1条").arg(imp.lines)));
                // The rows written belong to this entry and this operator, and the entry shows them.
                QCOMPARE(p.value(QStringLiteral("SELECT count(*) FROM %1 WHERE gl_djh = ? AND a_name = '王会计'").arg(lineTable),
                                 {number}),
                         QString::number(imp.lines));
                // The same count without a condition: together with the check above it shows that
                // the table holds no line under another number or operator.
                QCOMPARE(p.value(QStringLiteral("SELECT count(*) FROM %1").arg(lineTable)), QString::number(imp.lines));
                // Compares the sum over the whole table with the totals worked out from the rows
                // above: 10200, 1000 and 450.
                QCOMPARE(p.value(QStringLiteral("SELECT %1 FROM %2").arg(QString::fromLatin1(imp.sum), lineTable)),
                         QString::fromLatin1(imp.total));
                QCOMPARE(doc->cxGridView->rowCount(), imp.lines);
                keepScreenshot(doc, cls + QStringLiteral("_imported.png"), p.dir);
                // The answer is set before reject so that a question asked while closing an entry
                // with lines in it finds No waiting, and the window can close without an operator.
                p.box.answer(MsgBox::No);
                doc->reject();
            });
        }
    }

    // Goods cells as the sheet shows them: formulas by their kept results, names as
    // read; a row with a formula that has no readable result, a figure too large or a
    // figure with more decimals than its field keeps is refused naming its column.
    void goodsCellsAsTheSheetShowsThem()
    {
        Session p;
        // The good and bad cells sit in known sheet rows, the heading being row 1. Rows 2 to 4 can
        // be imported, and rows 5 to 8 each break one rule in one column, so each refusal can name
        // exactly one cause.
        const QString path = workbook(p.dir, QStringLiteral("商品"),
                                      {{"商品名称", "预设进价", "预设售价", "期初库存", "最低库存"},
                                       {"甲杯", 5, "=B2*2", "=2+3", 1},
                                       {"名\"称'%[", 1, 2, 0, 0},
                                       {"=A2", 1, 2, 0, 0},
                                       {"丙杯", 1, "=1/0", 0, 0},
                                       {"丁杯", 1, 2, 1e15, 0},
                                       {"戊杯", 1, 2, 0, 1.5},
                                       {"=1/0", 1, 2, 0, 0}});
        // Each entry is a row and a column counted from 0, then the result kept with the formula.
        // {4, 2, empty} is sheet row 5, column 预设售价, with no readable result. The result for "=A2"
        // is 乙杯 although A2 holds 甲杯, so a reader that recalculated formulas would be caught.
        QVERIFY(test::putFormulas(path, {{1, 2, 10.0},
                                         {1, 3, 5.0},
                                         {3, 0, QVariant(QStringLiteral("乙杯"))},
                                         {4, 2, QVariant()},
                                         {7, 0, QVariant()}}));
        // The messages count rows as the sheet does, with the heading as row 1, so the cell given
        // above as row 4 is reported as 第5行.
        const QStringList refused{"导入失败,第5行“预设售价”列的公式没有可读取的结果!", "导入失败,第6行“期初库存”列的数值超出范围!",
                                  "导入失败,第7行“最低库存”列最多只能输入0位小数!",
                                  "导入失败,第8行“商品名称”列的公式没有可读取的结果!"};
        goodsWizard(p, path, [&](TF_MasterImport *w) {
            QCOMPARE(statuses(w), QStringList({"可顺利导入", "可顺利导入", "可顺利导入"}) + refused);
            w->btnImport->click();
            // Importing changes the statuses of the three good rows and leaves the refusals as
            // they were; bad rows do not stop the good ones.
            QCOMPARE(statuses(w), QStringList({"导入成功", "导入成功", "导入成功"}) + refused);
            keepScreenshot(w, QStringLiteral("spxxgl_import_cells.png"), p.dir);
        });
        // Leaves out the row numbered 00000000, which did not come from the workbook. The figures
        // are selling price, stock and lowest stock, so 甲杯=10/5/1 shows both formula results
        // stored as numbers. Quotes and the percent sign in the second name arrive unchanged.
        QCOMPARE(p.value("SELECT group_concat(g_name || '=' || g_sj || '/' || g_kc || '/' || g_zdkc, ' ') FROM "
                         "(SELECT * FROM jxc_goods WHERE g_sn <> '00000000' ORDER BY id)"),
                 QStringLiteral("甲杯=10/5/1 名\"称'%[=2/0/0 乙杯=2/0/0"));
    }

    // A refused workbook leaves nothing of the one read before: no fields, no rows, and
    // 下一步 stays disabled, so the earlier workbook's rows cannot be imported after it.
    void refusedFileForgetsTheFileBefore()
    {
        Session p;
        const QString path = workbook(p.dir, QStringLiteral("商品"), {{"商品名称", "预设进价"}, {"甲杯", 1}, {"乙杯", 2}});
        goodsWizard(p, path, [&](TF_MasterImport *w) {
            // Shows that rows of the first workbook were loaded, without which the zero counts
            // further down would prove nothing.
            QCOMPARE(w->gridRows->rowCount(), 2);
            w->btnPrev4->click();
            // Replaces the path chosen in goodsWizard while the second click on btnOpen runs.
            OpenFrom bad(test::notAWorkbook(p.dir, QStringLiteral("不是表格.xls")));
            w->btnOpen->click();
            QVERIFY(p.box.informations().last().startsWith(QStringLiteral("导入文件不是Excel文件，不能进行导入操作！")));
            QVERIFY(!w->btnNext3->isEnabled());
            QCOMPARE(w->gridFields->rowCount(), 0);
            QCOMPARE(w->gridRows->rowCount(), 0);
            // The title is back to its wording without a field count, so no number from the
            // earlier workbook remains on screen.
            QCOMPARE(w->grpFields->title(), QStringLiteral("第二步：请选择要导入的字段"));
            // A disabled button ignores the mouse, so the wizard must still be on the field step.
            QTest::mouseClick(w->btnNext3, Qt::LeftButton);
            QCOMPARE(w->panel(), TF_MasterImport::FieldPanel);
            // The grids are just the display. The rows kept in the wizard's state must be gone as
            // well.
            QVERIFY(w->state().rows().isEmpty());
        });
        // The underscore stands for one character, so the pattern covers both 甲杯 and 乙杯.
        QCOMPARE(p.value("SELECT count(*) FROM jxc_goods WHERE g_name LIKE '_杯'"), QStringLiteral("0"));
    }

    // The goods rows' statuses follow 商品名称不允许重复 and the ticks: each says what
    // 导入 will do, and 导入 does it.
    void goodsStatusesFollowTheOptions()
    {
        Session p;
        // The first two names differ in letter case alone, which makes them duplicates once names
        // must be unique. The third is a control that the option must not touch.
        const QString path = workbook(p.dir, QStringLiteral("商品"),
                                      {{"商品名称", "预设进价"}, {"Abc杯", 1}, {"abc杯", 2}, {"碗", 3}});
        goodsWizard(p, path, [&](TF_MasterImport *w) {
            const QString ok = QStringLiteral("可顺利导入");
            const QString taken = QStringLiteral("导入失败,商品名称已经存在!");
            QCOMPARE(statuses(w), QStringList({ok, ok, ok}));
            // The option takes effect on rows already listed: the second name now clashes with the
            // first, which keeps its place because it comes earlier.
            w->chkUniqueName->setChecked(true);
            QCOMPARE(statuses(w), QStringList({ok, taken, ok}));
            // Unticking the first name frees the second; the unticked row is cancelled.
            w->gridRows->item(0, 0)->setCheckState(Qt::Unchecked);
            QCOMPARE(statuses(w), QStringList({"取消导入", ok, ok}));
            // Ticking the first row again takes the name back, so the statuses are worked out
            // afresh from the ticks and not just changed for the row that was clicked.
            w->gridRows->item(0, 0)->setCheckState(Qt::Checked);
            QCOMPARE(statuses(w), QStringList({ok, taken, ok}));
            w->gridRows->item(2, 0)->setCheckState(Qt::Unchecked);
            QCOMPARE(statuses(w), QStringList({ok, taken, "取消导入"}));
            keepScreenshot(w, QStringLiteral("spxxgl_import_options.png"), p.dir);
            w->btnImport->click();
            QCOMPARE(statuses(w), QStringList({"导入成功", taken, "取消导入"}));
            // The three counts cover the three rows: one imported, one refused for its name and
            // one unticked.
            QCOMPARE(p.box.informations().last(),
                     QStringLiteral("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入1条\r\n\r\n失败1条\r\n\r\n取消导入1条"));
        });
        QCOMPARE(p.value("SELECT group_concat(g_name) FROM jxc_goods WHERE g_sn <> '00000000'"), QStringLiteral("Abc杯"));
    }

    // Supplier names compare as the table compares them, letter case aside, in the listing
    // as in the import; names are stored as read.
    void partyNamesAsRead()
    {
        Session p;
        // Sheet rows 2 and 3 clash once letter case is ignored, row 4 carries characters that are
        // special in SQL and in patterns, and row 5 has a formula for its name.
        const QString path = workbook(p.dir, QStringLiteral("供货商"),
                                      {{"供货商名称", "联系人"}, {"Abc供应", "张'三"}, {"abc供应", ""}, {"名\"称'%[", ""},
                                       {"=1/0", ""}});
        QVERIFY(test::putFormulas(path, {{4, 0, QVariant()}}));
        OpenFrom file(path);
        const QStringList listed{"可顺利导入", "导入失败,供货商已经存在!", "可顺利导入",
                                 "导入失败,第5行“供货商名称”列的公式没有可读取的结果!"};
        p.open<TF_PartyList>(QStringLiteral("btn_Menu6_Btn2"), [&](TF_PartyList *list) {
            whenModal([&] {
                auto *w = modal<TF_MasterImport>();
                QVERIFY(w);
                w->btnOpen->click();
                w->btnNext3->click();
                // The clash is already reported in the listing, before anything has been written,
                // so the rows are compared with each other and not just with the table.
                QCOMPARE(statuses(w), listed);
                w->btnImport->click();
                QCOMPARE(statuses(w),
                         QStringList({"导入成功", listed.at(1), "导入成功", listed.at(3)}));
                w->reject();
            });
            list->btnImport->click();
            list->reject();
        });
        // The condition skips the supplier numbered 100001, which was not imported. Joining text
        // with NULL gives NULL, and group_concat leaves such rows out, so the trailing slash after
        // the second name shows that its blank contact was stored as empty text.
        QCOMPARE(p.value("SELECT group_concat(ghs_name || '/' || ghs_lxr, ' ') FROM "
                         "(SELECT * FROM jxc_ghsxx WHERE ghs_sn > '100001' ORDER BY id)"),
                 QStringLiteral("Abc供应/张'三 名\"称'%[/"));
    }
};

// The tests open real widgets, so they need the full application object this macro creates.
QTEST_MAIN(TstMasterImportWindows)
#include "tst_masterimport_windows.moc"
