// Every window of the program on a 1366×768 laptop screen: opened through the
// window registry with the main window as owner (as the program opens them),
// each fits the screen below a desktop panel and a title bar and stands wholly
// on it, with every button inside the window; a window whose content is a list
// can be resized. The goods dialogs fit in every state they grow into; the main
// window itself fits, shows its status bar and can be maximised.
#include "accounts/accountLedger.h"
#include "accounts/partyPeriodForm.h"
#include "accounts/stats/statsWindow.h"
#include "app/programWindows.h"
#include "documents/documentWindow.h"
#include "masterdata/spxxgl.h"
#include "masterdata/spxxglLogic.h"
#include "core/report/reportPreview.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/windowRegistry.h"
#include "masterdata/kitSection.h"
#include "masterdata/spxxglAdd.h"
#include "tests/support/programFixture.h"
#include "tests/support/testSupport.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace jxc;

namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
// What the desktop takes from the screen's height: a panel and the window's title bar.
constexpr int kPanel = 32;
constexpr int kTitleBar = 32;
const QSize kRoom(kScreenWidth, kScreenHeight - kPanel - kTitleBar);

// The buttons of `w` that lie (partly) outside it, by name or text.
QStringList buttonsOutside(QWidget *w)
{
    QStringList out;
    for (QPushButton *b : w->findChildren<QPushButton *>()) {
        if (!b->isVisible())
            continue;
        // Buttons inside a list or a scrolled area scroll into view.
        bool scrolled = false;
        for (QWidget *p = b->parentWidget(); p && p != w; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<QAbstractScrollArea *>(p);
        if (scrolled)
            continue;
        const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
        if (!w->rect().contains(r))
            out << (b->objectName().isEmpty() ? b->text() : b->objectName());
    }
    return out;
}

// The window's content is a list: a list view takes a third of it or more.
bool showsAList(QWidget *w)
{
    for (QAbstractItemView *v : w->findChildren<QAbstractItemView *>())
        if (v->isVisible() && 3 * v->width() * v->height() >= w->width() * w->height())
            return true;
    return false;
}

// A goods G1 in the default category.
void addOneGoods(test::Program &program)
{
    GoodsEntry goods;
    goods.gcCid = program.value("SELECT gc_cid FROM jxc_goodsclass WHERE gc_sn='1000'");
    goods.gcSn = QStringLiteral("1000");
    goods.gcName = QStringLiteral("默认类别");
    goods.gSn = QStringLiteral("G1");
    goods.gName = QStringLiteral("绿茶");
    addGoods(program.db(), goods, {}, QStringLiteral("admin"), 2);
}

} // namespace

class TestLaptopScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        test::startWindowTests();
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(kScreenWidth, kScreenHeight));
    }

    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("windowClass");
        test::Program program;
        for (const QString &c : WindowRegistry::instance().classes())
            QTest::newRow(qPrintable(c)) << c;
    }
    void everyWindowFits()
    {
        QFETCH(QString, windowClass);
        test::Program program;
        program.loginAs();
        std::unique_ptr<QDialog> w(WindowRegistry::instance().create(windowClass, program.w.get()));
        QVERIFY(w);
        w->show();
        QApplication::processEvents();
        check(w.get());
        test::keepScreenshot(w.get(), windowClass + QStringLiteral("_1366x768.png"), program.dir);
    }

    // The goods dialogs with their kit section (配料信息) shown are the tallest:
    // opened as the operator opens them (增加 and 修改 of the goods list, 新商品添加(F9)
    // of a document), with 颜色, 货架 and 产地 on, the kit section ticked after the
    // dialog was placed, its 添加 panel and the category panel open.
    void goodsDialogsFitInEveryState_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("state");
        for (const char *from : {"add", "modify", "quick add"})
            for (const char *state : {"kit", "kit and its panel", "kit, its panel and the categories"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(from), QLatin1String(state))))
                    << from << state;
    }
    void goodsDialogsFitInEveryState()
    {
        QFETCH(QString, from);
        QFETCH(QString, state);
        test::Program program;
        program.db().exec("UPDATE jxc_xtcs SET cs_ys = 1, cs_huojia = 1, cs_chandi = 1");
        program.loginAs();
        for (const char *para : {"cs_ys", "cs_huojia", "cs_chandi"})
            QVERIFY(loginState().paraOn(QLatin1String(para)));
        addOneGoods(program);

        bool checked = false;
        const auto inDialog = [&] {
            auto *w = test::modal<TF_GoodsDialog>();
            QVERIFY(w);
            QVERIFY(w->comColor->isVisible() && w->comHjxx->isVisible() && w->g_sccs->isVisible());
            QTest::mouseClick(w->chkTssp, Qt::LeftButton, {}, QPoint(8, w->chkTssp->height() / 2));
            QApplication::processEvents();
            QVERIFY(w->grpKit->isVisible());
            if (state != QLatin1String("kit")) {
                QTest::mouseClick(w->grpKit->btnAdd, Qt::LeftButton);
                QApplication::processEvents();
                QVERIFY(w->grpKit->pnlGoods->isVisible());
                QVERIFY(w->grpKit->btnGoodsOK->isVisible() && w->grpKit->btnGoodsExit->isVisible());
            }
            if (state.endsWith(QLatin1String("categories"))) {
                QTest::mouseClick(w->btnClass, Qt::LeftButton);
                QApplication::processEvents();
                QVERIFY(w->pnlClass->isVisible());
            }
            check(w);
            QVERIFY(w->btnSave->isVisible() && w->btnSave->isEnabled());
            QVERIFY(w->btnExit->isVisible() && w->btnExit->isEnabled());
            test::keepScreenshot(w, QStringLiteral("goods_%1_%2_1366x768.png").arg(from, state).replace(QLatin1Char(' '), QLatin1Char('_')),
                                 program.dir);
            checked = true;
            w->reject();
        };
        if (from == QLatin1String("quick add")) {
            program.open<DocumentWindow>(QStringLiteral("btn_Menu1_Btn1"), [&](DocumentWindow *doc) {
                test::whenModal(inDialog);
                QTest::mouseClick(doc->btnAddNew, Qt::LeftButton);
            });
        } else {
            program.open<TF_Spxxgl>(QStringLiteral("btn_Menu6_Btn1"), [&](TF_Spxxgl *list) {
                test::whenModal(inDialog);
                if (from == QLatin1String("add")) {
                    QTest::mouseClick(list->btnAdd, Qt::LeftButton);
                } else {
                    QVERIFY(list->grid->locate(QStringLiteral("g_sn"), QStringLiteral("G1")));
                    QTest::mouseClick(list->btnModi, Qt::LeftButton);
                }
            });
        }
        QVERIFY(checked);
    }

    // The print preview (here of the goods list's 打印) opens within the screen.
    void printPreviewFits()
    {
        test::Program program;
        program.loginAs();
        addOneGoods(program);
        bool checked = false;
        program.open<TF_Spxxgl>(QStringLiteral("btn_Menu6_Btn1"), [&](TF_Spxxgl *list) {
            test::whenModal([&] {
                auto *w = test::modal<ReportPreview>();
                QVERIFY(w);
                check(w);
                test::keepScreenshot(w, QStringLiteral("preview_1366x768.png"), program.dir);
                checked = true;
            });
            QTest::mouseClick(list->btnPrint, Qt::LeftButton);
        });
        QVERIFY(checked);
    }

    // 应收款管理 and 应付款管理 show the longest document type whole.
    void ledgersShowTheDocumentTypeWhole_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("customers");
        QTest::addColumn<QString>("type");
        QTest::newRow("应收款管理") << "btn_Menu8_Btn3" << true << "商品销售单审核";
        QTest::newRow("应付款管理") << "btn_Menu8_Btn6" << false << "采购进货单审核";
    }
    void ledgersShowTheDocumentTypeWhole()
    {
        QFETCH(QString, button);
        QFETCH(bool, customers);
        QFETCH(QString, type);
        test::Program program;
        program.loginAs();
        const PartyKind kind = customers ? PartyKind::Customer : PartyKind::Supplier;
        PartyFields party;
        party.name = QStringLiteral("华联超市");
        party.typeSn = kFirstPriceLevel;
        const QString sn = addParty(program.db(), kind, party, QStringLiteral("admin"));
        program.db().exec("INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_ghskh, k_type, k_djtxt, k_qcje, k_yfje, k_sfje, k_ljje)"
                          " VALUES ('D1', ?, ?, ?, ?, 0, 10, 0, 10)",
                          {QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 08:00:00")), sn,
                           partyTraits(kind).ledgerType, type});
        program.open<TF_AccountLedger>(button, [&](TF_AccountLedger *w) {
            const ResultSet rows = w->gridMx->visibleResult();
            bool listed = false;
            for (int r = 0; r < rows.rowCount(); ++r)
                listed = listed || rows.text(r, QStringLiteral("k_djtxt")) == type;
            QVERIFY(listed);
            QTableView *view = w->gridMx->view();
            int column = -1;
            for (int c = 0; c < view->model()->columnCount(); ++c)
                if (!view->isColumnHidden(c)
                    && view->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("单据类型"))
                    column = c;
            QVERIFY(column >= 0);
            const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
            QVERIFY2(view->columnWidth(column) - 2 * margin >= view->fontMetrics().horizontalAdvance(type),
                     qPrintable(QString::number(view->columnWidth(column))));
            check(w);
        });
    }

    // The party chooser of the statistics windows shows eight parties at least.
    void statisticsPartyChooserShowsEightRows_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("customers");
        QTest::newRow("入库统计表") << "btn_Menu1_Btn3" << false;
        QTest::newRow("发货对帐单") << "btn_Menu4_Btn4" << true;
    }
    void statisticsPartyChooserShowsEightRows()
    {
        QFETCH(QString, button);
        QFETCH(bool, customers);
        test::Program program;
        program.loginAs();
        for (int i = 1; i <= 12; ++i) {
            PartyFields party;
            party.name = QStringLiteral("单位%1").arg(i);
            party.typeSn = kFirstPriceLevel;
            addParty(program.db(), customers ? PartyKind::Customer : PartyKind::Supplier, party,
                     QStringLiteral("admin"));
        }
        program.open<TF_StatsWindow>(button, [&](TF_StatsWindow *w) {
            QTest::mouseClick(w->btnGhsSele, Qt::LeftButton);
            QVERIFY(w->partyPanel->isVisible());
            QTableView *view = w->partyPanel->grid->view();
            QVERIFY(view->model()->rowCount() >= 12);
            int whole = 0;
            for (int r = 0; r < view->model()->rowCount(); ++r)
                if (view->visualRect(view->model()->index(r, 0)).bottom() < view->viewport()->height())
                    ++whole;
            QVERIFY2(whole >= 8, qPrintable(QString::number(whole)));
            for (QPushButton *b : {w->partyPanel->btnOK, w->partyPanel->btnExit})
                QVERIFY(w->rect().contains(QRect(b->mapTo(w, QPoint(0, 0)), b->size())));
            test::keepScreenshot(w, QStringLiteral("%1_party_1366x768.png").arg(QString::fromUtf8(QTest::currentDataTag())),
                                 program.dir);
        });
    }

    void mainWindowFitsAndMaximises()
    {
        test::Program program;
        program.loginAs();
        TF_MainForm *w = program.w.get();
        // Not maximised (no window manager does it), it fits the screen below a title bar.
        w->showNormal();
        QApplication::processEvents();
        const QSize room = QGuiApplication::primaryScreen()->availableSize() - QSize(0, kTitleBar);
        QVERIFY2(w->width() <= room.width() && w->height() <= room.height(),
                 qPrintable(QStringLiteral("%1×%2").arg(w->width()).arg(w->height())));
        QStatusBar *bar = w->statusBar();
        QVERIFY(bar && bar->isVisible());
        QVERIFY(w->rect().contains(QRect(bar->mapTo(w, QPoint(0, 0)), bar->size())));
        QVERIFY(buttonsOutside(w).isEmpty());
        QVERIFY(w->maximumWidth() >= kScreenWidth && w->maximumHeight() >= kScreenHeight);
        w->showMaximized();
        QTRY_COMPARE(w->frameGeometry().size(), QGuiApplication::primaryScreen()->availableSize());
        QVERIFY(w->rect().contains(QRect(bar->mapTo(w, QPoint(0, 0)), bar->size())));
        test::keepScreenshot(w, QStringLiteral("main_1366x768.png"), program.dir);
    }

private:
    void check(QWidget *w)
    {
        const QString size = QStringLiteral("%1×%2, minimum %3×%4")
                                 .arg(w->width()).arg(w->height())
                                 .arg(w->minimumWidth()).arg(w->minimumHeight());
        QVERIFY2(w->width() <= kRoom.width() && w->height() <= kRoom.height(), qPrintable(size));
        // Where it stands: wholly on the screen, however it grew after it was placed,
        // and above a desktop panel at its foot (this screen reports no free area
        // of its own, as many desktops do not).
        const QRect frame = w->frameGeometry();
        QCOMPARE(w->screen()->availableGeometry(), w->screen()->geometry());
        const QRect abovePanel(0, 0, kScreenWidth, kScreenHeight - kPanel);
        QVERIFY2(abovePanel.contains(frame),
                 qPrintable(QStringLiteral("at %1,%2 %3×%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        const QStringList outside = buttonsOutside(w);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QLatin1Char(' '))));
        if (showsAList(w))
            QVERIFY2(w->minimumSize() != w->maximumSize(), "a window with a list can be resized");
    }
};

// The screen is set before the application starts: the offscreen platform
// reads it from a configuration file.
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    {
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(QStringLiteral(R"({"screens":[{"name":"laptop","x":0,"y":0,"width":%1,"height":%2,)"
                               R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                    .arg(kScreenWidth).arg(kScreenHeight).toUtf8());
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toUtf8());
    QApplication app(argc, argv);
    TestLaptopScreen t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_laptopscreen_windows.moc"
