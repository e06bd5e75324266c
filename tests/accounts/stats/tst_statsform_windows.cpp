// The statistics windows driven offscreen the way the program opens them: from
// the main window's buttons through the window registry, after a login, with
// and without the rights. Each window runs a period from the date-period menu,
// previews its print and exports to an .xls file that reads back; the party
// panel, the view filter, the document preview, the category panel and the
// cost right are exercised on the windows that have them.
#include "accounts/partyPeriodForm.h"
#include "accounts/stats/jxcmx.h"
#include "accounts/stats/rktj.h"
#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/widgets/fileDialogs.h"
#include "core/widgets/listGrid.h"
#include "core/report/reportPreview.h"
#include "core/files/xlsReader.h"
#include "masterdata/goodsClassTree.h"
#include "tests/accounts/stats/statsBook.h"
#include "tests/support/engineOrder.h"
#include "tests/support/programFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace jxc;
using test::keepScreenshot;
using test::modal;
using test::SaveTo;
using test::StatsBook;
using test::whenModal;

namespace {

const QDate kToday(2024, 4, 15);

// The program over the statistics account set, its clock on kToday.
struct Program : test::Program {
    StatsBook data{db()};

    Program() : test::Program(QDateTime(kToday, QTime(10, 0))) {}

    // A role with every right but the listed ones, and an operator "李四" of it.
    void addOperatorWithout(const QList<QPair<QString, int>> &missing)
    {
        QVariantMap rights;
        for (const char *g : {"cggl", "xsgl", "kcgl", "wlzk", "tjgl", "qtcz"})
            rights.insert(QString::fromLatin1(g), QString(32, QLatin1Char('1')));
        for (const auto &[group, position] : missing) {
            QString r = rights.value(group).toString();
            r[position - 1] = QLatin1Char('0');
            rights.insert(group, r);
        }
        addRole(QStringLiteral("100002"), rights);
        addOperator(QStringLiteral("李四"), QStringLiteral("100002"));
    }

    // Presses a function button of the main window; `step` runs in the window it opens.
    void open(const QString &button, std::function<void(TF_StatsForm *)> step)
    {
        const MenuFunction *f = findMenuFunction(button);
        QVERIFY(f);
        w->showPanel(f->panel);
        test::Program::open<TF_StatsForm>(button, std::move(step));
    }
};

// The texts of the preview that `action` opens; a picture of it is kept under `picture`.
QStringList previewTexts(const std::function<void()> &action, const QString &picture = QString(),
                         const test::TempProgramDir *dir = nullptr)
{
    QStringList texts;
    whenModal([&] {
        auto *p = modal<ReportPreview>();
        QVERIFY(p);
        texts = p->report().texts();
        if (dir)
            keepScreenshot(p, picture, *dir);
        p->reject();
    });
    action();
    return texts;
}

// Types text as the keyboard does, Chinese included.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Answers the save dialog with a fixed file and keeps the file types it offered.
struct SaveAs : FileDialogs {
    explicit SaveAs(QString path) : path(std::move(path)), before(FileDialogs::install(this)) {}
    ~SaveAs() override { FileDialogs::install(before); }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &types) override
    {
        filter = types;
        return path;
    }
    QString openFileName(QWidget *, const QString &, const QString &) override { return {}; }
    QString path;
    QString filter;
    FileDialogs *before;
};

// Whether a widget draws red pixels within `area`.
bool drawsRed(QWidget *w, const QRect &area)
{
    const QImage image = w->grab().toImage();
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor px = image.pixelColor(x, y);
            if (px.red() > 180 && px.green() < 90 && px.blue() < 90)
                return true;
        }
    return false;
}

// Whether the footer under a column is drawn in red.
bool redFooter(ListGrid *grid, const QString &field)
{
    const int c = grid->model()->column(field);
    QTableView *v = grid->view();
    const int left = v->frameWidth() + v->horizontalHeader()->sectionViewportPosition(c);
    return drawsRed(grid, QRect(left, v->geometry().bottom() + 1, v->columnWidth(c), grid->height()));
}

QStringList visibleCaptions(ListGrid *grid, const QStringList &fields)
{
    QStringList out;
    for (const QString &f : fields)
        if (!grid->isColumnHidden(f))
            out << grid->caption(f);
    return out;
}

} // namespace

class TstStatsWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppTimer::setManualMode(true);
        qApp->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    }

    void fromTheMainWindow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("rows"); // over 所有时间: up to today, before the sale of 04-20
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("refusal");
        // The footers under the first two columns.
        QTest::addColumn<QString>("count");
        QTest::newRow("rktj") << "btn_Menu1_Btn3" << "TF_Rktj" << "入库统计表" << 7 << "cggl" << 9 << "入库统计！"
                              << "记录数：|7";
        QTest::newRow("rkthtj") << "btn_Menu1_Btn6" << "TF_Rkthtj" << "退货统计表" << 2 << "cggl" << 10 << "退货统计！"
                                << "记录数：|2";
        QTest::newRow("cktj") << "btn_Menu2_Btn6" << "TF_Cktj" << "出库统计表" << 7 << "xsgl" << 9 << "出库统计！"
                              << "记录数：|7";
        QTest::newRow("cktktj") << "btn_Menu2_Btn7" << "TF_Cktktj" << "退库统计表" << 3 << "xsgl" << 10 << "退库统计！"
                                << "记录数：|3";
        QTest::newRow("jxcmx") << "btn_Menu4_Btn1" << "TF_Jxcmx" << "进销存明细表" << 19 << "tjgl" << 1
                               << "进销存明细表！" << "记录数：19|";
        QTest::newRow("jxchz") << "btn_Menu4_Btn2" << "TF_Jxchz" << "进销存汇总表" << 8 << "tjgl" << 2
                               << "进销存汇总表！" << "记录数：|8";
        QTest::newRow("shdzd") << "btn_Menu4_Btn3" << "TF_Shdzd" << "收货对帐单" << 9 << "tjgl" << 3 << "收货对帐单！"
                               << "记录数：|9";
        QTest::newRow("fhdzd") << "btn_Menu4_Btn4" << "TF_Fhdzd" << "发货对帐单" << 10 << "tjgl" << 4 << "发货对帐单！"
                               << "记录数：|10";
        QTest::newRow("fhdzd cost") << "btn_Menu4_Btn5" << "TF_Fhdzd" << "发货成本统计" << 10 << "tjgl" << 5
                                    << "发货成本统计！" << "记录数：|10";
        QTest::newRow("xsmltj") << "btn_Menu4_Btn6" << "TF_Xsmltj" << "销售毛利统计表" << 8 << "tjgl" << 6
                                << "销售毛利统计！" << "记录数：8|";
    }

    void fromTheMainWindow()
    {
        QFETCH(QString, button);
        QFETCH(QString, windowClass);
        QFETCH(QString, caption);
        QFETCH(int, rows);
        QFETCH(QString, group);
        QFETCH(int, position);
        QFETCH(QString, refusal);
        QFETCH(QString, count);
        Program p;
        p.addOperatorWithout({{group, position}});
        p.loginAs();
        const QString xls = p.dir.file(QStringLiteral("export.xls"));
        // The summary's save dialog offers no file type; its file becomes a workbook all the same.
        const bool summary = windowClass == QLatin1String("TF_Jxchz");
        SaveAs to(summary ? p.dir.file(QStringLiteral("export")) : xls);
        // The print's quantity sum reads as the grid's.
        const QString quantity = windowClass.startsWith(QLatin1String("TF_Jxc")) ? QStringLiteral("rksl")
                                                                                : QStringLiteral("gl_sl");
        QString quantitySum;
        QStringList printed;
        QStringList captions;
        p.open(button, [&](TF_StatsForm *f) {
            QCOMPARE(QString::fromLatin1(f->metaObject()->className()), QStringLiteral("jxc::") + windowClass);
            QCOMPARE(f->windowTitle(), caption);
            // Activation shows this month up to today.
            QCOMPARE(f->tdate1->date(), QDate(2024, 4, 1));
            QCOMPARE(f->tdate2->date(), kToday);
            // 所有时间(&A) of the date-period menu sets both dates and searches.
            const QList<QAction *> items = f->PopupMenu_Date->actions();
            QCOMPARE(items.size(), 8);
            QCOMPARE(items.last()->text(), QStringLiteral("所有时间(&A)"));
            items.last()->trigger();
            QCOMPARE(f->tdate1->date(), QDate(2010, 1, 1));
            QCOMPARE(f->grid->rowCount(), rows);
            QStringList firstTwo;
            for (const QString &field : f->grid->model()->result().columns)
                if (!f->grid->isColumnHidden(field) && firstTwo.size() < 2)
                    firstTwo << f->grid->footerText(field);
            QCOMPARE(firstTwo.join('|'), count);
            quantitySum = f->grid->footerText(quantity);
            QVERIFY(f->btn_Prin->isEnabled());
            printed = previewTexts([&] { QTest::mouseClick(f->btn_Prin, Qt::LeftButton); },
                                   windowClass + QStringLiteral("_print.png"), &p.dir);
            // Back from the preview the window shows this month again.
            QCOMPARE(f->tdate1->date(), QDate(2024, 4, 1));
            items.last()->trigger();
            QTest::mouseClick(f->btn_Export, Qt::LeftButton);
            QCOMPARE(to.filter, summary ? QString() : QStringLiteral("Excel文件 (*.xls)"));
            captions = visibleCaptions(f->grid, f->grid->model()->result().columns);
            keepScreenshot(f, windowClass + QLatin1Char('_') + QString::number(position) + QStringLiteral(".png"),
                           p.dir);
            QTest::mouseClick(f->btn_Exit, Qt::LeftButton);
        });
        QCOMPARE(p.box.shown().size(), size_t(0));
        QVERIFY2(printed.contains(caption), qPrintable(printed.join('|')));
        QVERIFY(printed.contains(QStringLiteral("统计日期：2010-01-01至2024-04-15")));
        QVERIFY2(printed.contains(quantitySum), qPrintable(quantitySum + " in " + printed.join('|')));
        const XlsSheet sheet = XlsWorkbook::open(xls).sheet(0);
        // The movement windows' bands head the export above the column captions, each band
        // caption over the first of its columns.
        const QStringList bands = windowClass == QLatin1String("TF_Jxcmx")
                                      ? QStringList{"商品信息", "入库", "出库", "结存", "其他信息"}
                                  : windowClass == QLatin1String("TF_Jxchz")
                                      ? QStringList{"商品信息", "上期结存", "本期入库", "本期出库", "期末存量"}
                                      : QStringList();
        if (bands.isEmpty()) {
            QCOMPARE(sheet.rows.size(), rows);
            QCOMPARE(sheet.captions, captions);
        } else {
            QCOMPARE(sheet.rows.size(), rows + 1);
            QCOMPARE(sheet.rows.first(), captions);
            QStringList bandRow = sheet.captions;
            bandRow.removeAll(QString());
            QCOMPARE(bandRow, bands);
            QCOMPARE(sheet.captions.indexOf(bands.at(1)), captions.indexOf(QStringLiteral("数量")));
            QCOMPARE(sheet.captions.first(), bands.first());
        }

        // The operator without the window's right is refused and nothing opens.
        whenModal([&] {
            TF_Login *l = p.w->F_Login();
            l->comAdmin->setCurrentIndex(l->comAdmin->findText(QStringLiteral("李四")));
            QTest::mouseClick(l->btnOK, Qt::LeftButton);
        });
        p.w->btn_LoginClick();
        QCOMPARE(loginState().czyName, QStringLiteral("李四"));
        const int opened = int(QApplication::topLevelWidgets().size());
        QTest::mouseClick(p.w->button(button), Qt::LeftButton);
        QCOMPARE(p.box.informations(), QStringList{QStringLiteral("您没有权限进行") + refusal});
        QCOMPARE(int(QApplication::topLevelWidgets().size()), opened);
    }

    // The sums of the statistics windows are drawn in red; the count is not.
    void redSums_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("sums");
        QTest::newRow("stock in") << "btn_Menu1_Btn3" << "gl_sl,gl_zje";
        QTest::newRow("gross profit") << "btn_Menu4_Btn6" << "gl_sl,glcbj,gl_zje,xslr";
    }

    void redSums()
    {
        QFETCH(QString, button);
        QFETCH(QString, sums);
        Program p;
        p.loginAs();
        p.open(button, [&](TF_StatsForm *f) {
            f->PopupMenu_Date->actions().last()->trigger();
            for (const QString &field : sums.split(','))
                QVERIFY2(redFooter(f->grid, field), qPrintable(field));
            QVERIFY(!redFooter(f->grid, QStringLiteral("gl_djh")));
            f->reject();
        });
    }

    // Every figure and footer of a grid shows whole, however large.
    void figuresShowWhole_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("stock in") << "btn_Menu1_Btn3";
        QTest::newRow("receiving statement") << "btn_Menu4_Btn3";
        QTest::newRow("movement detail") << "btn_Menu4_Btn1";
        QTest::newRow("movement summary") << "btn_Menu4_Btn2";
    }

    void figuresShowWhole()
    {
        QFETCH(QString, button);
        Program p;
        Decimal price;
        QVERIFY(Decimal::parse(QStringLiteral("99.99"), &price));
        p.data.book.approved(test::StockBook::Doc::Purchase, kToday, p.data.s1,
                             {{QStringLiteral("A001"), Decimal(9999999), price}});
        p.loginAs();
        p.open(button, [&](TF_StatsForm *f) {
            QVERIFY(f->grid->rowCount() > 0);
            QTableView *v = f->grid->view();
            const ColumnResult &rows = f->grid->model()->result();
            int figures = 0;
            for (int c = 0; c < rows.columnCount(); ++c) {
                const QString field = rows.columns.at(c);
                if (f->grid->isColumnHidden(field) || rows.cells.at(c).kind() != ResultColumn::Kind::Number)
                    continue;
                QStringList texts{f->grid->footerText(field)};
                for (int r : f->grid->visibleRows())
                    texts << f->grid->displayText(r, field);
                for (const QString &text : texts) {
                    QVERIFY2(v->fontMetrics().horizontalAdvance(text) + 8 <= v->columnWidth(c),
                             qPrintable(field + ": " + text));
                    ++figures;
                }
            }
            QVERIFY(figures > 0);
            keepScreenshot(f, QTest::currentDataTag() + QStringLiteral("_figures.png"), p.dir);
            f->reject();
        });
    }

    // A window that reads its rows a few at a time counts and sums every row in its footer,
    // reads the rest as its list scrolls to the end, and prints, exports and filters every row.
    void pagedTotals_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("stock in") << "btn_Menu1_Btn3";
        QTest::newRow("delivery statement") << "btn_Menu4_Btn4";
        QTest::newRow("gross profit") << "btn_Menu4_Btn6";
        QTest::newRow("movement detail") << "btn_Menu4_Btn1";
        QTest::newRow("movement summary") << "btn_Menu4_Btn2";
    }

    void pagedTotals()
    {
        QFETCH(QString, button);
        Program p;
        p.loginAs();
        const QString xls = p.dir.file(QStringLiteral("paged.xls"));
        int exported = 0; // the rows the export is to write, a banded grid's band captions among them
        p.open(button, [&](TF_StatsForm *f) {
            auto *stats = qobject_cast<TF_StatsWindow *>(f);
            auto *movement = qobject_cast<TF_MovementWindow *>(f);
            QueryModel &query = stats ? stats->rowsQuery() : movement->resultQuery();
            const auto footers = [&] {
                QStringList out;
                for (const QString &field : query.result().columns)
                    out << f->grid->footerText(field);
                return out.join('|');
            };
            const auto listed = [&] {
                QStringList out;
                for (int r : f->grid->visibleRows())
                    out << query.text(r, query.result().columns.at(0)) + query.text(r, QStringLiteral("g_sn"));
                return out;
            };
            // Every row at once: the footers and rows to be matched.
            query.setPageSize(0);
            f->PopupMenu_Date->actions().last()->trigger();
            const int all = f->grid->rowCount();
            QVERIFY(all > 6);
            exported = all + (movement ? 1 : 0);
            const QString sums = footers();
            const QStringList rows = listed();
            const QStringList printed = previewTexts([&] { QTest::mouseClick(f->btn_Prin, Qt::LeftButton); });
            // Back from a preview the window starts over on this month.
            QCOMPARE(f->tdate1->date(), QDate(2024, 4, 1));

            query.setPageSize(3);
            f->PopupMenu_Date->actions().last()->trigger();
            QCOMPARE(f->grid->rowCount(), 3);
            QVERIFY(!query.isComplete());
            QCOMPARE(footers(), sums);
            // The print takes every row of the search.
            QCOMPARE(previewTexts([&] { QTest::mouseClick(f->btn_Prin, Qt::LeftButton); }), printed);

            // The list reads on as it is shown and scrolled to its end.
            f->PopupMenu_Date->actions().last()->trigger();
            QCOMPARE(f->grid->rowCount(), 3);
            for (int i = 0; i < all && !query.isComplete(); ++i) {
                f->grid->view()->scrollToBottom();
                QCoreApplication::processEvents();
            }
            QVERIFY(query.isComplete());
            QCOMPARE(listed(), rows);
            QCOMPARE(footers(), sums);

            // The export takes every row.
            QTest::mouseClick(f->btnSearch, Qt::LeftButton);
            QCOMPARE(f->grid->rowCount(), 3);
            SaveTo to(xls);
            QTest::mouseClick(f->btn_Export, Qt::LeftButton);
            QCOMPARE(listed(), rows);
            if (stats) {
                // 数据过滤 works on every row of the search: its rows come page by page too.
                QTest::mouseClick(f->btnSearch, Qt::LeftButton);
                const QString flag = stats->member().filters.at(1).flag;
                const StatsQuery whole = statsRowsQuery(stats->member(), f->period(), QString(), QString());
                const ResultSet every = p.db().query(whole.sql, whole.params);
                int kind = 0;
                for (int r = 0; r < every.rowCount(); ++r)
                    kind += every.text(r, QStringLiteral("gl_flag")).compare(flag, Qt::CaseInsensitive) == 0;
                QVERIFY(kind > 0);
                stats->PopupMenu_Filter->actions().at(1)->trigger();
                QCOMPARE(f->grid->rowCount(), qMin(3, kind));
                QCOMPARE(f->grid->footerText(stats->member().columns.at(1).field == QLatin1String("gl_kdrq")
                                                 ? QStringLiteral("gl_kdrq")
                                                 : QStringLiteral("gl_djh")).remove(QStringLiteral("记录数：")),
                         QString::number(kind));
                query.fetchAll();
                QCOMPARE(f->grid->rowCount(), kind);
                for (int r = 0; r < query.rowCount(); ++r)
                    QCOMPARE(query.text(r, QStringLiteral("gl_flag")).toLower(), flag);
            }
            f->reject();
        });
        const XlsSheet sheet = XlsWorkbook::open(xls).sheet(0);
        QCOMPARE(sheet.rows.size(), exported);
    }

    // A list read a few rows at a time, sorted on a column head, filtered with 数据过滤 and read to
    // its deep pages, gives the rows of its whole statement sorted and filtered in the program.
    void pagedSortFilterAndDeepPages_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field"); // the column sorted on
        QTest::addColumn<bool>("carried");  // the movement detail with 统计本期 off
        QTest::newRow("stock in, by name") << "btn_Menu1_Btn3" << "g_name" << false;
        QTest::newRow("delivery statement, by quantity") << "btn_Menu4_Btn4" << "gl_sl" << false;
        QTest::newRow("gross profit, by profit") << "btn_Menu4_Btn6" << "xslr" << false;
        QTest::newRow("movement detail, by name") << "btn_Menu4_Btn1" << "g_name" << false;
        QTest::newRow("movement detail with carried balances, by stock") << "btn_Menu4_Btn1" << "gl_kc" << true;
    }

    void pagedSortFilterAndDeepPages()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(bool, carried);
        Program p;
        p.loginAs();
        p.open(button, [&](TF_StatsForm *f) {
            auto *stats = qobject_cast<TF_StatsWindow *>(f);
            auto *movement = qobject_cast<TF_MovementWindow *>(f);
            QueryModel &query = stats ? stats->rowsQuery() : movement->resultQuery();
            query.setPageSize(3);
            if (movement)
                movement->chkBq->setChecked(!carried);
            f->PopupMenu_Date->actions().last()->trigger();
            QCOMPARE(f->grid->rowCount(), 3);
            // The whole statement, read at once in its own order.
            const StatsQuery whole = stats ? statsRowsQuery(stats->member(), f->period(), QString(), QString())
                                           : movementDetailQuery(movement->filter());
            const ResultSet all = p.db().query(whole.sql, whole.params);
            QVERIFY(all.rowCount() > 6);
            const bool goodsSn = all.column(QStringLiteral("goods_sn")) >= 0;
            const auto keyOf = [&](const ResultSet &rs, int r) {
                return rs.text(r, QStringLiteral("id")) + QLatin1Char('|')
                    + (goodsSn ? rs.text(r, QStringLiteral("goods_sn")) : QString());
            };
            const auto want = [&](const QVector<int> &rows) {
                QStringList out;
                for (int r : rows)
                    out << keyOf(all, r);
                return out;
            };
            // The list read to its end as it scrolls, page by page.
            const auto listed = [&] {
                for (int i = 0; i < all.rowCount() && query.canFetchMore(); ++i) {
                    f->grid->view()->scrollToBottom();
                    QCoreApplication::processEvents();
                }
                if (!query.isComplete())
                    return QStringList{QStringLiteral("the list did not read to its end")};
                const ResultSet shown = f->grid->visibleResult();
                QStringList out;
                for (int r = 0; r < shown.rowCount(); ++r)
                    out << keyOf(shown, r);
                return out;
            };
            QVector<int> own;
            for (int r = 0; r < all.rowCount(); ++r)
                own << r;
            QStringList got;
            got = listed();
            QCOMPARE(got, want(own));

            // A click on the column head: the first page of the sorted rows, the rest as it scrolls.
            QHeaderView *head = f->grid->view()->horizontalHeader();
            Q_EMIT head->sectionClicked(query.column(field));
            QCOMPARE(f->grid->rowCount(), 3);
            got = listed();
            QCOMPARE(got, want(test::engineOrder(all, own, field, Qt::AscendingOrder)));
            Q_EMIT head->sectionClicked(query.column(field));
            got = listed();
            const QVector<int> descending = test::engineOrder(all, own, field, Qt::DescendingOrder);
            QCOMPARE(got, want(descending));
            keepScreenshot(f, QTest::currentDataTag() + QStringLiteral("_sorted.png"), p.dir);

            if (stats) {
                // 数据过滤 keeps the sort: the rows of its kind, in the same order.
                stats->PopupMenu_Filter->actions().at(2)->trigger();
                const QString flag = stats->member().filters.at(2).flag;
                QVector<int> kind;
                for (int r : descending)
                    if (all.text(r, QStringLiteral("gl_flag")).compare(flag, Qt::CaseInsensitive) == 0)
                        kind << r;
                got = listed();
                QCOMPARE(got, want(kind));
            }
            f->reject();
        });
    }

    void withoutTheCostRight_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<QString>("shown");
        QTest::newRow("stock in") << "btn_Menu1_Btn3" << "gl_dj,gl_zje" << "gl_sl";
        QTest::newRow("delivery statement") << "btn_Menu4_Btn4" << "gl_dj,gl_zje" << "gl_sl";
        QTest::newRow("gross profit") << "btn_Menu4_Btn6" << "gl_pjjj,glcbj,xslr" << "gl_sl,gl_dj,gl_zje";
        QTest::newRow("movement detail") << "btn_Menu4_Btn1" << "rkdj,rkje,ckdj,ckje,gl_pjjj,gl_kczje"
                                         << "rksl,cksl,gl_kc";
        // The summary's opening value stays.
        QTest::newRow("movement summary") << "btn_Menu4_Btn2" << "rkzje,ckzje,glkczje"
                                          << "gl_kc,gl_kczje,rksl,cksl,glkc";
    }

    void withoutTheCostRight()
    {
        QFETCH(QString, button);
        QFETCH(QString, hidden);
        QFETCH(QString, shown);
        Program p;
        p.addOperatorWithout({{"qtcz", 13}});
        p.loginAs(QStringLiteral("李四"));
        p.open(button, [&](TF_StatsForm *f) {
            QVERIFY(!f->costRight());
            for (const QString &c : hidden.split(','))
                QVERIFY2(f->grid->isColumnHidden(c), qPrintable(c));
            for (const QString &c : shown.split(','))
                QVERIFY2(!f->grid->isColumnHidden(c), qPrintable(c));
            QVERIFY(!f->btn_Prin->isEnabled());
            f->reject();
        });
    }

    // A purchase previewed without the cost right takes the template without prices.
    void documentPreview()
    {
        Program p;
        p.loginAs();
        p.open("btn_Menu1_Btn3", [&](TF_StatsForm *f) {
            auto *w = qobject_cast<TF_StatsWindow *>(f);
            w->PopupMenu_Date->actions().last()->trigger();
            QVERIFY(w->grid->locate("gl_djh", p.data.cj1));
            w->tGhsName->setText(QStringLiteral("华北"));
            const QStringList texts = previewTexts([&] { QTest::mouseClick(w->btn_ChaKan, Qt::LeftButton); },
                                                   QStringLiteral("cgjh_preview.png"), &p.dir);
            for (const QString &want : {QStringLiteral("采购入库单"), QStringLiteral("供货商名称：华北纸业"),
                                        QStringLiteral("应付金额：玖拾伍元整"), QStringLiteral("铅笔")})
                QVERIFY2(texts.contains(want), qPrintable(want + " in " + texts.join('|')));
            // Back from the preview the window starts over: this month, no party.
            QCOMPARE(w->period().from, QDate(2024, 4, 1));
            QCOMPARE(w->period().to, kToday);
            QCOMPARE(w->tGhsName->text(), QString());
            // The copy item takes the focused row's number; a double click on a row
            // previews as 查看单据 does.
            w->PopupMenu_Date->actions().last()->trigger();
            w->grid->locate("gl_djh", p.data.sc1);
            w->btnCopy->trigger();
            QCOMPARE(QApplication::clipboard()->text(), p.data.sc1);
            const QStringList production =
                previewTexts([&] { Q_EMIT w->grid->rowDoubleClicked(w->grid->currentRow()); });
            for (const QString &want : {QStringLiteral("生产入库明细单"), QStringLiteral("生产部门：生产部")})
                QVERIFY2(production.contains(want), qPrintable(want + " in " + production.join('|')));
            w->reject();
        });
        QCOMPARE(p.box.errors(), QStringList());
    }

    void partyPanel()
    {
        Program p;
        p.loginAs();
        p.open("btn_Menu4_Btn3", [&](TF_StatsForm *f) {
            auto *w = qobject_cast<TF_StatsWindow *>(f);
            QCOMPARE(w->lblGhs->text(), QStringLiteral("供货商/部门："));
            QCOMPARE(w->partyPanel->objectName(), QStringLiteral("RzPanel_Ghs"));
            w->PopupMenu_Date->actions().last()->trigger();
            QCOMPARE(w->grid->rowCount(), 9);

            // Typing shows the panel filtered on number, name and initials.
            typeText(w->tGhsName, QStringLiteral("华北"));
            QVERIFY(w->partyPanel->isVisible());
            QCOMPARE(w->partyPanel->grid->rowCount(), 1);
            keepScreenshot(w, QStringLiteral("TF_Shdzd_party.png"), p.dir);
            QTest::mouseClick(w->partyPanel->btnOK, Qt::LeftButton);
            QVERIFY(!w->partyPanel->isVisible());
            QCOMPARE(w->tGhsName->text(), QStringLiteral("华北纸业"));
            QCOMPARE(w->chosenParty(), p.data.s1);
            QCOMPARE(w->grid->rowCount(), 3); // its receipt (with the discount line) and its return
            QCOMPARE(w->grid->footerText("gl_sl"), formatNumber(Decimal(8), slSumFormat(loginState().slDecimals)));

            // Typing only filters the panel: the party taken stays in force until
            // another is taken, and the box shows its name again once it loses
            // the focus without a pick.
            test::activate(w);
            w->tGhsName->setFocus();
            typeText(w->tGhsName, QStringLiteral("x"));
            QCOMPARE(w->chosenParty(), p.data.s1);
            QCOMPARE(w->partyPanel->grid->rowCount(), 0);
            QTest::mouseClick(w->partyPanel->btnExit, Qt::LeftButton);
            QVERIFY(!w->partyPanel->isVisible());
            QTest::mouseClick(w->btnSearch, Qt::LeftButton);
            QCOMPARE(w->grid->rowCount(), 3);
            w->tKey->setFocus();
            QCOMPARE(w->tGhsName->text(), QStringLiteral("华北纸业"));
            QCOMPARE(w->chosenParty(), p.data.s1);

            // A department: its production and rework only; initials find it too.
            w->tGhsName->clear();
            typeText(w->tGhsName, QStringLiteral("生产"));
            QCOMPARE(w->partyPanel->grid->rowCount(), 1);
            Q_EMIT w->partyPanel->grid->rowDoubleClicked(w->partyPanel->grid->currentRow());
            QCOMPARE(w->chosenParty(), QStringLiteral("d100001"));
            QStringList flags;
            for (int r = 0; r < w->grid->rowCount(); ++r)
                flags << w->rowsQuery().text(w->grid->visibleRows().at(r), "gl_flag");
            QCOMPARE(flags, (QStringList{"st", "sc"}));

            // Emptying the box removes the party at the next search.
            w->tGhsName->clear();
            test::activate(w);
            QTest::keyClick(w, Qt::Key_F2);
            QVERIFY(w->chosenParty().isEmpty());
            QCOMPARE(w->grid->rowCount(), 9);

            // Esc closes the window, also while the panel is open.
            typeText(w->tGhsName, QStringLiteral("东"));
            QVERIFY(w->partyPanel->isVisible());
            QTest::keyClick(w->tGhsName, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        });
    }

    // 数据过滤 narrows the rows loaded and the export follows it; the print takes every row; the
    // next search clears it.
    void viewFilter()
    {
        Program p;
        p.loginAs();
        const QString xls = p.dir.file(QStringLiteral("filtered.xls"));
        p.open("btn_Menu4_Btn4", [&](TF_StatsForm *f) {
            auto *w = qobject_cast<TF_StatsWindow *>(f);
            w->PopupMenu_Date->actions().last()->trigger();
            QCOMPARE(w->grid->rowCount(), 10);
            const QList<QAction *> items = w->PopupMenu_Filter->actions();
            QCOMPARE(items.size(), 5);
            QCOMPARE(items.at(3)->text(), QStringLiteral("部门领用单(&Y)"));
            items.at(3)->trigger();
            QCOMPARE(w->grid->rowCount(), 1);
            // The print takes every row of the search, whatever the filter shows.
            const QStringList printed = previewTexts([&] { QTest::mouseClick(w->btn_Prin, Qt::LeftButton); });
            for (const QString &number : {p.data.ly1, p.data.xs1, p.data.lt1, p.data.xt2})
                QVERIFY2(printed.contains(number), qPrintable(number));
            QVERIFY(printed.contains(QStringLiteral("10")));
            // Back from the preview the window starts over: the period and the filter again.
            QCOMPARE(w->grid->rowCount(), 3);
            w->PopupMenu_Date->actions().last()->trigger();
            items.at(3)->trigger();
            SaveTo to(xls);
            QTest::mouseClick(w->btn_Export, Qt::LeftButton);
            items.at(0)->trigger();
            QCOMPARE(w->grid->rowCount(), 10);
            items.at(1)->trigger(); // 销售出库单
            QCOMPARE(w->grid->rowCount(), 6);
            QTest::mouseClick(w->btnSearch, Qt::LeftButton);
            QCOMPARE(w->grid->rowCount(), 10);
            w->reject();
        });
        const XlsSheet sheet = XlsWorkbook::open(xls).sheet(0);
        QCOMPARE(sheet.rows.size(), 1);
        QCOMPARE(sheet.rows.at(0).at(0), p.data.ly1);
    }

    // An empty period: an empty list with zero sums, export does nothing, print previews the period.
    void emptyPeriod()
    {
        Program p;
        p.loginAs();
        p.open("btn_Menu1_Btn6", [&](TF_StatsForm *f) {
            QCOMPARE(f->grid->rowCount(), 0); // nothing returned in April
            QCOMPARE(f->grid->footerText("gl_sl"), formatNumber(Decimal(0), slSumFormat(loginState().slDecimals)));
            SaveTo to(p.dir.file(QStringLiteral("none.xls")));
            QTest::mouseClick(f->btn_Export, Qt::LeftButton);
            QVERIFY(!QFile::exists(to.path));
            const QStringList printed = previewTexts([&] { QTest::mouseClick(f->btn_Prin, Qt::LeftButton); });
            QVERIFY(printed.contains(QStringLiteral("统计日期：2024-04-01至2024-04-15")));
            f->reject();
        });
    }

    // Back from the preview of its list a statistics window starts over as when
    // it is opened (period and list; documentPreview: the party); the movement
    // windows their category, key and 统计本期 too.
    void previewStartsTheWindowOver()
    {
        Program p;
        p.loginAs();
        p.open("btn_Menu1_Btn3", [&](TF_StatsForm *f) {
            f->PopupMenu_Date->actions().last()->trigger();
            const int all = f->grid->rowCount();
            previewTexts([&] { QTest::mouseClick(f->btn_Prin, Qt::LeftButton); });
            QCOMPARE(f->period().from, QDate(2024, 4, 1));
            QVERIFY(f->grid->rowCount() < all);
            f->reject();
        });
        p.open("btn_Menu4_Btn1", [&](TF_StatsForm *f) {
            auto *w = qobject_cast<TF_MovementWindow *>(f);
            w->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
            QTest::mouseClick(w->chkBq, Qt::LeftButton);
            QVERIFY(!w->chkBq->isChecked());
            previewTexts([&] { QTest::mouseClick(w->btn_Prin, Qt::LeftButton); });
            QVERIFY(w->chkBq->isChecked());
            QCOMPARE(w->period().from, QDate(2024, 4, 1));
            w->reject();
        });
    }

    // The movement detail with 统计本期 off lists a goods that has no movement
    // row at all once, with its category, unit and model and every figure cell
    // empty (not ￥0.00).
    void goodsWithoutRowsShowNoFigures()
    {
        Program p;
        p.db().exec("INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_sn, dw_name, gg_name, g_kc, g_pjjj, g_hyj, g_jy)"
                    " VALUES ('N001', '新品', 'XP', '1000', '支', '无流水规格', 0, 0, 0, 0)");
        p.loginAs();
        p.open("btn_Menu4_Btn1", [&](TF_StatsForm *f) {
            auto *w = qobject_cast<TF_MovementWindow *>(f);
            QTest::mouseClick(w->chkBq, Qt::LeftButton);
            int found = -1;
            for (int r : w->grid->visibleRows())
                if (w->grid->displayText(r, "gg_name") == QStringLiteral("无流水规格"))
                    found = r;
            QVERIFY(found >= 0);
            QCOMPARE(w->grid->displayText(found, "dw_name"), QStringLiteral("支"));
            for (const char *c : {"rksl", "rkdj", "rkje", "cksl", "ckdj", "ckje", "gl_kc", "gl_pjjj", "gl_kczje"})
                QVERIFY2(w->grid->displayText(found, QString::fromLatin1(c)).isEmpty(), c);
            keepScreenshot(w, QStringLiteral("TF_Jxcmx_no_rows.png"), p.dir);
            w->reject();
        });
    }

    void movementCategories()
    {
        Program p;
        p.loginAs();
        p.open("btn_Menu4_Btn1", [&](TF_StatsForm *f) {
            auto *w = qobject_cast<TF_MovementWindow *>(f);
            QVERIFY(w->chkBq->isChecked());
            QCOMPARE(w->DBTreeView->focusedSn(), QString()); // the root: all categories
            w->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
            QTest::mouseClick(w->btnSearch, Qt::LeftButton);
            QCOMPARE(w->grid->rowCount(), 12);

            // The category panel opens on a click on the category box. A category takes its
            // own goods, not those of the categories below it.
            QTest::mouseClick(w->tsplb, Qt::LeftButton);
            QVERIFY(w->RzPanel_GClass->isVisible());
            const QList<QTreeWidgetItem *> standard =
                w->DBTreeView->findItems(QStringLiteral("默认类别"), Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(standard.size(), 1);
            w->DBTreeView->focusItem(standard.first());
            QTest::mouseClick(w->btnClassOK, Qt::LeftButton);
            QStringList own;
            for (int r : w->grid->visibleRows())
                own << w->resultQuery().text(r, "g_sn");
            own.removeDuplicates();
            QCOMPARE(own, QStringList{"A001"});
            QTest::mouseClick(w->tsplb, Qt::LeftButton);
            const QList<QTreeWidgetItem *> found =
                w->DBTreeView->findItems(QStringLiteral("文具"), Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(found.size(), 1);
            w->DBTreeView->focusItem(found.first());
            keepScreenshot(w, QStringLiteral("TF_Jxcmx_class.png"), p.dir);
            // The chosen category is drawn bold and red.
            QVERIFY(found.first()->font(0).bold());
            QVERIFY(drawsRed(w->DBTreeView->viewport(), w->DBTreeView->visualItemRect(found.first())));
            QTest::mouseClick(w->btnClassOK, Qt::LeftButton);
            QVERIFY(!w->RzPanel_GClass->isVisible());
            QCOMPARE(w->tsplb->text(), QStringLiteral("文具"));
            QStringList goods;
            for (int r : w->grid->visibleRows())
                goods << w->resultQuery().text(r, "g_sn");
            goods.removeDuplicates();
            goods.sort();
            QCOMPARE(goods, (QStringList{"B001", "G001"}));

            // 统计本期 off: goods of the category that did not move are listed too.
            w->setPeriod(QDate(2024, 4, 1), QDate(2024, 4, 30));
            QTest::mouseClick(w->btnSearch, Qt::LeftButton);
            QCOMPARE(w->grid->rowCount(), 0);
            QTest::mouseClick(w->chkBq, Qt::LeftButton);
            QCOMPARE(w->grid->rowCount(), 2);
            w->reject();
        });
        p.open("btn_Menu4_Btn2", [&](TF_StatsForm *f) {
            auto *w = qobject_cast<TF_MovementWindow *>(f);
            // Every activation starts over: all categories, 统计本期 ticked.
            QVERIFY(w->tsplb->text().isEmpty());
            QCOMPARE(w->btnSearch->text(), QStringLiteral("汇总(F2)"));
            w->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 5));
            w->tKey->setText(QStringLiteral("铅笔"));
            test::activate(w);
            QTest::keyClick(w, Qt::Key_F2);
            QCOMPARE(w->grid->rowCount(), 1);
            QStringList figures;
            for (const char *c : {"gl_kc", "gl_kczje", "rksl", "rkzje", "cksl", "ckzje", "glkc", "glkczje"})
                figures << w->grid->displayText(0, QString::fromLatin1(c));
            QCOMPARE(figures.join('|'), QStringLiteral("5|￥50.00|10|￥100.00|4|￥40.00|11|￥110.00"));
            // The window and its print say the amounts are at cost.
            auto *summary = qobject_cast<TF_Jxchz *>(w);
            QVERIFY(summary && summary->lblCostNote->isVisible());
            QCOMPARE(summary->lblCostNote->text(), QStringLiteral("出入库金额按成本计算"));
            const QStringList printed = previewTexts([&] { QTest::mouseClick(w->btn_Prin, Qt::LeftButton); });
            QVERIFY(printed.contains(QStringLiteral("出入库金额按成本计算")));
            keepScreenshot(w, QStringLiteral("TF_Jxchz_key.png"), p.dir);
            w->reject();
        });
    }
};

QTEST_MAIN(TstStatsWindows)
#include "tst_statsform_windows.moc"
