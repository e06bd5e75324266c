// The receivables and payables windows and the year-end settlement, opened from
// the main window through the window registry by an operator with the rights of
// the 往来帐款 panel: registrations through the dialogs, both ledgers agreeing
// with the outstanding amounts, printing and export, the settlement with its
// backup; with pictures of every window.
#include "accounts/accountsWindows.h"
#include "accounts/nzjs.h"
#include "accounts/yfkgl.h"
#include "accounts/yskgl.h"
#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/system/backupWidgets.h"
#include "core/coreWindows.h"
#include "core/dataModule.h"
#include "core/login.h"
#include "core/mainForm.h"
#include "core/report/reportPreview.h"
#include "core/topbar/skin.h"
#include "core/widgets/datePeriodMenu.h"
#include "core/widgets/windowRegistry.h"
#include "core/files/xlsReader.h"
#include "masterdata/masterdataWindows.h"
#include "masterdata/partyLogic.h"
#include "tests/accounts/ledgerFixture.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace jxc;
using test::keepScreenshot;
using test::modal;
using test::SaveTo;
using test::whenModal;

namespace {

const QDateTime kNow(QDate(2025, 3, 20), QTime(9, 30, 0));

// A program folder with customers 华联超市 and 百货大楼, suppliers 宏达五金 and
// 金鑫贸易, and the operator 张三 whose role opens the 往来帐款 panel and the
// year-end settlement, logged in through the login window.
struct Program {
    test::TempProgramDir dir;
    test::ScriptedMsgBox box;
    std::unique_ptr<TF_DataModule> dm;
    std::unique_ptr<TF_MainForm> w;

    Program()
    {
        loginState().clear();
        setClock([] { return kNow; });
        dm = std::make_unique<TF_DataModule>();
        Database &db = dm->ADOConn();
        const QDate created(2025, 3, 1);
        test::addFixtureParty(db, PartyKind::Customer, QStringLiteral("华联超市"), created);
        test::addFixtureParty(db, PartyKind::Customer, QStringLiteral("百货大楼"), created);
        test::addFixtureParty(db, PartyKind::Supplier, QStringLiteral("宏达五金"), created);
        test::addFixtureParty(db, PartyKind::Supplier, QStringLiteral("金鑫贸易"), created);
        db.exec("INSERT INTO jxc_role(r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,rcgl,qtcz) "
                "VALUES('100002','往来会计','','','','1111111','','','000000000001')");
        db.exec("INSERT INTO jxc_admin(a_sn,a_name,r_sn,a_pwd,a_zreoje) VALUES('100002','张三','100002','',0)");
        w = std::make_unique<TF_MainForm>();
        w->attachDataModule(dm.get());
        w->setEndProgram([] {});
        registerCoreWindows(WindowRegistry::instance(), *dm);
        registerMasterdataWindows(WindowRegistry::instance(), *dm);
        registerAccountsWindows(WindowRegistry::instance(), *dm);
        whenModal([this] {
            TF_Login *l = w->F_Login();
            QVERIFY(l && l->isVisible());
            l->comAdmin->setCurrentIndex(l->comAdmin->findText(QStringLiteral("张三")));
            QTest::mouseClick(l->btnOK, Qt::LeftButton);
        });
        w->FormShow();
        w->Timer1->stop();
    }
    ~Program()
    {
        w.reset();
        ChangeSkin(QString());
        setClock({});
        loginState().clear();
    }
    Database &db() { return dm->ADOConn(); }
    QString value(const QString &sql, const Params &p = {}) { return dm->getSqlValue(sql, p); }

    // Presses a function button of the main window and runs `step` in the window it opens.
    template <class W>
    void open(const char *button, std::function<void(W *)> step)
    {
        bool ran = false;
        whenModal([&] {
            W *win = modal<W>();
            QVERIFY2(win, button);
            ran = true;
            step(win);
        });
        QTest::mouseClick(w->button(QLatin1String(button)), Qt::LeftButton);
        QVERIFY2(ran, button);
    }
};

// Notes a paint of the whole of a window (not only of a child's area).
struct WholePaintWatch : QObject {
    QWidget *window;
    bool painted = false;
    explicit WholePaintWatch(QWidget *w) : window(w) { w->installEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == window && e->type() == QEvent::Paint
            && static_cast<QPaintEvent *>(e)->rect().contains(window->rect()))
            painted = true;
        return false;
    }
};

// Types into a field as an input method does: each character arrives, then its key is released.
void typeInto(QLineEdit *edit, const QString &text)
{
    for (const QChar ch : text) {
        edit->insert(QString(ch));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &release);
    }
}

// Chooses a party in the window's panel by typing part of its name or initials.
void chooseParty(TF_PartyPeriodForm *w, const QString &typed, const QString &name)
{
    w->partyBox->clear();
    typeInto(w->partyBox, typed);
    QVERIFY(w->picker->isVisible());
    QVERIFY(w->picker->grid->locate(partyTraits(w->partyKind()).field("name"), name));
    QTest::mouseClick(w->picker->btnOK, Qt::LeftButton);
    QVERIFY(!w->picker->isVisible());
    QCOMPARE(w->partyBox->text(), name);
}

// Adds a registration through the window's dialog.
void registerAmount(TF_Registration *w, const QString &amount, const QString &note, const QString &shot,
                    const test::TempProgramDir &dir)
{
    whenModal([&] {
        auto *d = modal<TF_RegistrationEdit>();
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), registrationTraits(w->kind()).addCaption);
        QCOMPARE(d->tgsj->text(), QStringLiteral("0"));
        QCOMPARE(d->dateCg->date(), kNow.date());
        d->tgsj->setText(amount);
        d->tnote->setText(note);
        if (!shot.isEmpty())
            keepScreenshot(d, shot, dir);
        test::activate(d);
        QTest::keyClick(d, Qt::Key_F5);
    });
    QTest::mouseClick(w->btn_Add, Qt::LeftButton);
}

QString money(const QVariant &v)
{
    return Decimal::fromVariant(v).toString();
}

} // namespace

class TstAccountsWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppTimer::setManualMode(true);
        qApp->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    }

    void receivablesAndPayablesEndToEnd()
    {
        Program p;
        QVERIFY(p.w->isVisible());
        p.w->showPanel(5);

        // 应收款登记: a receivable for 华联超市.
        p.open<TF_Yskdj>("btn_Menu8_Btn1", [&](TF_Yskdj *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("应收款登记"));
            QCOMPARE(w->tdate11->date(), QDate(2025, 3, 1));
            QCOMPARE(w->tdate12->date(), kNow.date());
            // The opening rows of the new customers are listed.
            QCOMPARE(w->grid->rowCount(), 2);
            QTest::mouseClick(w->btn_Add, Qt::LeftButton);
            QCOMPARE(p.box.informations(), QStringList{"请选择客户！"});
            chooseParty(w, QStringLiteral("hl"), QStringLiteral("华联超市"));
            QCOMPARE(w->grid->rowCount(), 1);
            registerAmount(w, QStringLiteral("1200.5"), QStringLiteral("三月货款"), "yskdj_sele.png", p.dir);
            QCOMPARE(w->grid->rowCount(), 2);
            QCOMPARE(w->grid->footerText("gl_djh"), QStringLiteral("记录数：2"));
            QCOMPARE(w->Q_Yskdj.text(w->grid->currentRow(), "k_note"), QStringLiteral("三月货款"));
            QCOMPARE(w->grid->displayText(w->grid->currentRow(), "k_yfje"), QStringLiteral("￥1,200.50"));
            keepScreenshot(w, "yskdj.png", p.dir);
            w->btn_Exit->click();
        });
        QCOMPARE(p.value("SELECT kh_lwje FROM jxc_khxx WHERE kh_name = '华联超市'"), QStringLiteral("1200.5"));

        // 收款登记: the dialog writes for the customer it shows, not for the row focused in the panel.
        p.open<TF_Ysksk>("btn_Menu8_Btn2", [&](TF_Ysksk *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("收款登记"));
            QCOMPARE(w->grid->rowCount(), 0);
            chooseParty(w, QStringLiteral("华联"), QStringLiteral("华联超市"));
            w->btnGhsSeleClick();
            w->picker->filter(QString());
            QVERIFY(w->picker->grid->locate("kh_name", QStringLiteral("百货大楼")));
            whenModal([&] {
                auto *d = modal<TF_Ysksk_Sele>();
                QVERIFY(d);
                QCOMPARE(d->tKhName->text(), QStringLiteral("华联超市"));
                QCOMPARE(d->lblBalanceCaption->text(), QStringLiteral("应收金额："));
                QCOMPARE(d->lblBalance->text(), QStringLiteral("￥1,200.50"));
                // An amount of 0 is refused and the dialog stays.
                d->btnOK->click();
                QVERIFY(d->isVisible());
                d->tgsj->setText(QStringLiteral("200"));
                keepScreenshot(d, "ysksk_sele.png", p.dir);
                d->btnOK->click();
            });
            QTest::mouseClick(w->btn_Add, Qt::LeftButton);
            QCOMPARE(p.box.informations().last(), QStringLiteral("收款不能为0！"));
            QCOMPARE(w->grid->rowCount(), 1);
            QCOMPARE(w->grid->caption("k_fkfs"), QStringLiteral("收款方式"));
            keepScreenshot(w, "ysksk.png", p.dir);
        });
        QCOMPARE(p.value("SELECT group_concat(kh_name || '=' || kh_lwje) FROM jxc_khxx WHERE kh_sn > '100001'"),
                 QStringLiteral("华联超市=1000.5,百货大楼=0"));

        // 应付款登记 and 付款登记 for 宏达五金.
        p.open<TF_Yfkdj>("btn_Menu8_Btn4", [&](TF_Yfkdj *w) {
            QCOMPARE(w->lblParty->text(), QStringLiteral("供货商名称："));
            QCOMPARE(w->partyBox->objectName(), QStringLiteral("tkey"));
            chooseParty(w, QStringLiteral("100002"), QStringLiteral("宏达五金")); // suppliers by number too
            registerAmount(w, QStringLiteral("800"), QString(), "yfkdj_sele.png", p.dir);
            keepScreenshot(w, "yfkdj.png", p.dir);
        });
        p.open<TF_Yfkfk>("btn_Menu8_Btn5", [&](TF_Yfkfk *w) {
            chooseParty(w, QStringLiteral("hdwj"), QStringLiteral("宏达五金"));
            registerAmount(w, QStringLiteral("300"), QStringLiteral("转账"), QString(), p.dir);
            // Changing a payment: the dialog shows the row.
            whenModal([&] {
                auto *d = modal<TF_Yfkfk_Sele>();
                QVERIFY(d);
                QCOMPARE(d->windowTitle(), QStringLiteral("修改付款"));
                QCOMPARE(d->tgsj->text(), QStringLiteral("300"));
                QCOMPARE(d->tnote->text(), QStringLiteral("转账"));
                d->tgsj->setText(QStringLiteral("350"));
                d->btnOK->click();
            });
            emit w->grid->rowDoubleClicked(w->grid->currentRow());
            QCOMPARE(money(w->Q_Yskdj.value(w->grid->currentRow(), "k_sfje")), QStringLiteral("350"));
            keepScreenshot(w, "yfkfk.png", p.dir);
        });
        QCOMPARE(p.value("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_name = '宏达五金'"), QStringLiteral("450"));

        // Both ledgers: the detail's last running balance and the summary's closing
        // balance are each party's outstanding amount; printed and exported.
        struct Ledger {
            const char *button;
            const char *nameField;
            const char *shot;
            QString party, outstanding, template_;
        };
        for (const Ledger &l : {Ledger{"btn_Menu8_Btn3", "kh_name", "yskgl", "华联超市", "1000.5", "应收款明细表"},
                                Ledger{"btn_Menu8_Btn6", "ghs_name", "yfkgl", "宏达五金", "450", "应付款明细表"}}) {
            p.open<TF_AccountLedger>(l.button, [&](TF_AccountLedger *w) {
                QVERIFY(w->detailShown());
                QVERIFY(w->rMxb->isChecked());
                const ResultSet detail = w->gridMx->visibleResult();
                QString last;
                for (int r = 0; r < detail.rowCount(); ++r)
                    if (detail.text(r, l.nameField) == l.party)
                        last = money(detail.value(r, "k_ljje"));
                QCOMPARE(last, l.outstanding);
                keepScreenshot(w, QStringLiteral("%1_mx.png").arg(QLatin1String(l.shot)), p.dir);

                const PreparedReport mx = w->detailReport().prepare();
                QVERIFY(mx.missingTemplate.isEmpty());
                QVERIFY(mx.texts().contains(l.template_));
                QVERIFY(mx.texts().join('|').contains(l.party));
                QVERIFY(mx.texts().join('|').contains(QStringLiteral("统计日期：2025-03-01 至 2025-03-20")));
                bool previewed = false;
                whenModal([&] {
                    auto *preview = modal<ReportPreview>();
                    previewed = preview != nullptr;
                    if (preview)
                        keepScreenshot(preview, QStringLiteral("%1_mx_preview.png").arg(QLatin1String(l.shot)), p.dir);
                });
                QTest::mouseClick(w->btn_Prin, Qt::LeftButton);
                QVERIFY(previewed);
                {
                    SaveTo save(p.dir.file(QStringLiteral("%1_mx.xls").arg(QLatin1String(l.shot))));
                    QTest::mouseClick(w->btn_Export, Qt::LeftButton);
                    QCOMPARE(XlsWorkbook::open(save.path).sheet(0).rows.size(), detail.rowCount());
                }

                QTest::mouseClick(w->rHzb, Qt::LeftButton);
                QVERIFY(!w->detailShown());
                const ResultSet summary = w->gridHz->visibleResult();
                QString closing;
                for (int r = 0; r < summary.rowCount(); ++r)
                    if (summary.text(r, l.nameField) == l.party)
                        closing = money(summary.value(r, "wfje"));
                QCOMPARE(closing, l.outstanding);
                keepScreenshot(w, QStringLiteral("%1_hz.png").arg(QLatin1String(l.shot)), p.dir);
                QVERIFY(w->summaryReport().prepare().texts().contains(l.outstanding == "450" ? "应付款汇总表"
                                                                                             : "应收款汇总表"));
                previewed = false;
                whenModal([&] {
                    auto *preview = modal<ReportPreview>();
                    previewed = preview != nullptr;
                    if (preview)
                        keepScreenshot(preview, QStringLiteral("%1_hz_preview.png").arg(QLatin1String(l.shot)), p.dir);
                });
                QTest::mouseClick(w->btn_Prin, Qt::LeftButton);
                QVERIFY(previewed);
                SaveTo save(p.dir.file(QStringLiteral("%1_hz.xls").arg(QLatin1String(l.shot))));
                QTest::mouseClick(w->btn_Export, Qt::LeftButton);
                QVERIFY(QFile::exists(save.path));
            });
        }

        // 年终结算: a backup that cannot be made stops the settlement; then the year is
        // settled after its backup, and the balances stay.
        QDir().mkpath(p.dir.file("bak"));
        p.db().exec("INSERT INTO jxc_backup(back_auto, back_sj, back_path, back_exit) VALUES(0, 1, ?, 0)",
                    {p.dir.file("no/such/folder")});
        p.w->showPanel(6);
        p.box.clear();
        p.open<TF_Nzjs>("btn_Menu6_BtnC", [&](TF_Nzjs *w) {
            QCOMPARE(w->tyear->value(), 2025);
            QCOMPARE(w->tyear->maximum(), 2025);
            QCOMPARE(w->ldate->text(), QStringLiteral("2025-01-01至2025-12-31"));
            QVERIFY(w->chkBackup->isChecked());
            QCOMPARE(w->backupPath->edit->text(), p.dir.file("no/such/folder"));
            p.box.answer(MsgBox::Yes);
            QTest::mouseClick(w->btn_OK, Qt::LeftButton);
            QCOMPARE(p.box.errors().size(), 1);
            QVERIFY(p.box.errors().first().startsWith(QStringLiteral("数据库备份失败")));
            QCOMPARE(p.value("SELECT count(*) FROM jxc_nj"), QStringLiteral("0"));

            // The question's box has closed over the window when the settlement starts, and
            // the settlement keeps the event loop busy: the whole window is painted before
            // its progress first moves, so the bar shows on the window, not on the box's remains.
            w->backupPath->edit->setText(p.dir.file("bak"));
            QApplication::processEvents();
            WholePaintWatch watch(w);
            bool paintedBeforeProgress = false, progressed = false;
            const QMetaObject::Connection onProgress =
                QObject::connect(w->ProgressBar1, &QProgressBar::valueChanged, w, [&](int value) {
                    if (value == 0 || progressed)
                        return;
                    progressed = true;
                    paintedBeforeProgress = watch.painted;
                    keepScreenshot(w, "nzjs_progress.png", p.dir);
                });
            p.box.answer(MsgBox::Yes);
            QTest::mouseClick(w->btn_OK, Qt::LeftButton);
            QObject::disconnect(onProgress);
            QVERIFY(progressed);
            QVERIFY(paintedBeforeProgress);
            QCOMPARE(p.box.informations(), (QStringList{"备份完成！", "结算完成！"}));
            QCOMPARE(w->grid->rowCount(), 9);
            QCOMPARE(w->ProgressBar1->value(), 100);
            QVERIFY(w->btn_OK->isEnabled());
            keepScreenshot(w, "nzjs.png", p.dir);

            // The same year again is refused.
            p.box.answer(MsgBox::Yes);
            QTest::mouseClick(w->btn_OK, Qt::LeftButton);
            QCOMPARE(p.box.informations().last(), QStringLiteral("2025年已经结算过了，不能重复结算！"));
            SaveTo save(p.dir.file("nzjs.xls"));
            QTest::mouseClick(w->btn_Export, Qt::LeftButton);
            QCOMPARE(XlsWorkbook::open(save.path).sheet(0).rows.size(), 9);
        });
        QCOMPARE(QDir(p.dir.file("bak")).entryList(QDir::Files), QStringList{"默认帐套25_03_20_09_30_00.DAT"});
        QCOMPARE(p.value("SELECT group_concat(k_ghskh || k_type || ':' || k_ljje) FROM (SELECT * FROM jxc_ysyfk "
                         "ORDER BY k_type, k_ghskh)"),
                 QStringLiteral("100002ghs:450,100003ghs:0,100002kh:1000.5,100003kh:0"));
        QCOMPARE(p.value("SELECT kh_lwje FROM jxc_khxx WHERE kh_name = '华联超市'"), QStringLiteral("1000.5"));

        // After the settlement each party's carried row lists the amount it carries.
        p.w->showPanel(5);
        struct Carried {
            const char *button;
            const char *nameField;
            QString party, shown, footer;
        };
        for (const Carried &c : {Carried{"btn_Menu8_Btn1", "kh_name", "华联超市", "￥1,000.50", "1000.50"},
                                 Carried{"btn_Menu8_Btn4", "ghs_name", "宏达五金", "￥450.00", "450.00"}}) {
            p.open<TF_Registration>(c.button, [&](TF_Registration *w) {
                QStringList shown;
                for (int r = 0; r < w->grid->rowCount(); ++r)
                    if (w->Q_Yskdj.text(r, c.nameField) == c.party
                        && w->Q_Yskdj.text(r, "k_note") == QStringLiteral("2025年结转余额"))
                        shown << w->grid->displayText(r, "k_yfje");
                QCOMPARE(shown, QStringList{c.shown});
                QCOMPARE(w->grid->footerText("k_yfje"), c.footer);
                keepScreenshot(w, QStringLiteral("carried_%1.png").arg(QLatin1String(c.nameField)), p.dir);
            });
        }
    }

    // The party box and panel: Esc and F5 serve the panel while it shows, F2 and
    // Enter search, an emptied box lists every party yet 增加 keeps the last one.
    // 应收款汇总表 and 应付款汇总表 list the parties with rows in the period and
    // the period's net, in the window, its print and its export: a party with
    // a balance from before the period and no row in it is left out.
    void ledgerSummaryIsThePeriodsNet_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("party");
        QTest::newRow("receivables") << "btn_Menu8_Btn3" << int(PartyKind::Customer);
        QTest::newRow("payables") << "btn_Menu8_Btn6" << int(PartyKind::Supplier);
    }
    void ledgerSummaryIsThePeriodsNet()
    {
        QFETCH(QString, button);
        QFETCH(int, party);
        Program p;
        const bool customers = PartyKind(party) == PartyKind::Customer;
        const PartyTraits &t = partyTraits(PartyKind(party));
        const QString active = p.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.field("sn"), t.table, t.field("name")),
                                       {customers ? QStringLiteral("华联超市") : QStringLiteral("宏达五金")});
        const QString idle = p.value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(t.field("sn"), t.table, t.field("name")),
                                     {customers ? QStringLiteral("百货大楼") : QStringLiteral("金鑫贸易")});
        const RegistrationKind raise = customers ? RegistrationKind::Receivable : RegistrationKind::Payable;
        const RegistrationKind lower = customers ? RegistrationKind::Receipt : RegistrationKind::Payment;
        // Before the period (March 2 to 20): 500 owed by the active party, 300 by the idle one.
        addRegistration(p.db(), raise, {active, QDate(2025, 2, 10), Decimal(500), QString()}, QStringLiteral("admin"), kNow.date());
        addRegistration(p.db(), raise, {idle, QDate(2025, 2, 25), Decimal(300), QString()}, QStringLiteral("admin"), kNow.date());
        addRegistration(p.db(), lower, {active, QDate(2025, 3, 5), Decimal(200), QString()}, QStringLiteral("admin"), kNow.date());
        p.open<TF_AccountLedger>(qPrintable(button), [&](TF_AccountLedger *w) {
            // From March 2: after the parties' own opening rows of March 1.
            w->tdate11->setDate(QDate(2025, 3, 2));
            QTest::mouseClick(w->rHzb, Qt::LeftButton);
            const ResultSet summary = w->gridHz->visibleResult();
            QCOMPARE(summary.rowCount(), 1);
            QCOMPARE(summary.text(0, "k_ghskh"), active);
            QCOMPARE(money(summary.value(0, "yfje")) + '|' + money(summary.value(0, "sfje")) + '|'
                         + money(summary.value(0, "wfje")),
                     QStringLiteral("0|200|-200"));
            keepScreenshot(w, QStringLiteral("%1_hz_net.png").arg(customers ? "yskgl" : "yfkgl"), p.dir);
            const QStringList texts = w->summaryReport().prepare().texts();
            QVERIFY2(texts.contains(QStringLiteral("-200.00")), qPrintable(texts.join('|')));
            QVERIFY2(!texts.join('|').contains(customers ? QStringLiteral("百货大楼") : QStringLiteral("金鑫贸易")),
                     qPrintable(texts.join('|')));
            SaveTo save(p.dir.file(QStringLiteral("hz_net.xls")));
            QTest::mouseClick(w->btn_Export, Qt::LeftButton);
            const QString sheet = [&] {
                QStringList cells;
                for (const QStringList &row : XlsWorkbook::open(save.path).sheet(0).rows)
                    cells << row;
                return cells.join('|');
            }();
            QVERIFY2(!sheet.contains(customers ? QStringLiteral("百货大楼") : QStringLiteral("金鑫贸易")), qPrintable(sheet));
            QVERIFY2(sheet.contains(QStringLiteral("-200")), qPrintable(sheet));
            w->close();
        });
    }

    // A ledger's amounts and balances of nine digits show whole, their footers too.
    void ledgerFiguresShowWhole()
    {
        Program p;
        const QString active = p.value("SELECT kh_sn FROM jxc_khxx WHERE kh_name = '华联超市'");
        addRegistration(p.db(), RegistrationKind::Receivable,
                        {active, QDate(2025, 3, 10), Decimal::fromString("123456789.12"), QString()},
                        QStringLiteral("admin"), kNow.date());
        addRegistration(p.db(), RegistrationKind::Receivable,
                        {active, QDate(2025, 3, 11), Decimal::fromString("987654321.98"), QString()},
                        QStringLiteral("admin"), kNow.date());
        p.open<TF_AccountLedger>("btn_Menu8_Btn3", [&](TF_AccountLedger *w) {
            QVERIFY(w->gridMx->rowCount() >= 2);
            for (const char *field : {"k_yfje", "k_ljje"})
                QCOMPARE(test::cutInColumn(w->gridMx, QString::fromLatin1(field)), QString());
            QTest::mouseClick(w->rHzb, Qt::LeftButton);
            for (const char *field : {"yfje", "wfje"})
                QCOMPARE(test::cutInColumn(w->gridHz, QString::fromLatin1(field)), QString());
            keepScreenshot(w, QStringLiteral("yskgl_nine_digits.png"), p.dir);
            w->close();
        });
    }

    void partyPanelAndKeys()
    {
        Program p;
        p.open<TF_Yskdj>("btn_Menu8_Btn1", [&](TF_Yskdj *w) {
            test::activate(w);
            typeInto(w->partyBox, QStringLiteral("百"));
            QVERIFY(w->picker->isVisible());
            QCOMPARE(w->picker->grid->rowCount(), 1);
            keepScreenshot(w, "yskdj_panel.png", p.dir);
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(!w->picker->isVisible());
            QVERIFY(w->isVisible());
            w->btnGhsSeleClick();
            QCOMPARE(w->picker->grid->rowCount(), 1);
            QTest::keyClick(w, Qt::Key_F5);
            QCOMPARE(w->partyBox->text(), QStringLiteral("百货大楼"));
            QCOMPARE(w->currentPartySn(), QStringLiteral("100003"));
            QCOMPARE(w->grid->rowCount(), 1);

            // Emptying the box and searching lists every customer's rows.
            w->partyBox->clear();
            QTest::keyClick(w, Qt::Key_F2);
            QCOMPARE(w->grid->rowCount(), 2);
            // The date-period menu sets both dates and searches.
            const QList<QAction *> periods = w->periodMenu->menu()->actions();
            QCOMPARE(periods.size(), 8);
            periods.at(6)->trigger(); // 上月
            QCOMPARE(w->tdate11->date(), QDate(2025, 2, 1));
            QCOMPARE(w->tdate12->date(), QDate(2025, 2, 28));
            QCOMPARE(w->grid->rowCount(), 0);
            periods.last()->trigger(); // 所有时间
            QCOMPARE(w->tdate11->date(), QDate(2010, 1, 1));
            QCOMPARE(w->grid->rowCount(), 2);
            w->tdate11->setDate(QDate(2025, 3, 2));
            QTest::keyClick(w->partyBox, Qt::Key_Return);
            QCOMPARE(w->grid->rowCount(), 0);
            QVERIFY(!w->picker->isVisible());
            // 增加 still writes for 百货大楼, and the dialog says so.
            whenModal([&] {
                auto *d = modal<TF_Yskdj_Sele>();
                QCOMPARE(d->tKhName->text(), QStringLiteral("百货大楼"));
                QCOMPARE(d->lblBalance->text(), QStringLiteral("￥0.00"));
                d->tgsj->setText(QStringLiteral("66"));
                d->btnOK->click();
            });
            QTest::mouseClick(w->btn_Add, Qt::LeftButton);
            QCOMPARE(w->grid->rowCount(), 1);

            // Deleting: No keeps the row, any other answer deletes it.
            p.box.answer(MsgBox::No);
            QTest::mouseClick(w->btn_Dele, Qt::LeftButton);
            QCOMPARE(w->grid->rowCount(), 1);
            p.box.answer(MsgBox::Yes);
            QTest::mouseClick(w->btn_Dele, Qt::LeftButton);
            QCOMPARE(w->grid->rowCount(), 0);
            QCOMPARE(p.box.questions(), QStringList(2, QStringLiteral("您确定要删除该应收款信息吗！")));
            QVERIFY(!w->btn_Modi->isEnabled());

            // Esc without the panel closes the window.
            QTest::keyClick(w, Qt::Key_Escape);
            QVERIFY(!w->isVisible());
        });
        QCOMPARE(p.value("SELECT kh_lwje FROM jxc_khxx WHERE kh_sn = '100003'"), QStringLiteral("0"));
    }

    // A picked party stays in force until another is picked: text typed into the
    // box only filters the panel, and the box shows the picked name again once it
    // loses the focus without a pick; an emptied box lists every party.
    void editedPartyBoxKeepsThePick_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("other");
        QTest::newRow("应收款登记") << "btn_Menu8_Btn1" << "百货" << "百货大楼" << "华联超市";
        QTest::newRow("应付款登记") << "btn_Menu8_Btn4" << "金鑫" << "金鑫贸易" << "宏达五金";
    }
    void editedPartyBoxKeepsThePick()
    {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, picked);
        QFETCH(QString, other);
        Program p;
        p.w->showPanel(5);
        p.open<TF_Registration>(qPrintable(button), [&](TF_Registration *w) {
            QCOMPARE(w->grid->rowCount(), 2); // the opening rows of both parties
            chooseParty(w, typed, picked);
            QCOMPARE(w->grid->rowCount(), 1);
            const QString pickedSn = w->currentPartySn();
            QVERIFY(!pickedSn.isEmpty());

            const auto search = [w] {
                QTest::keyClick(w, Qt::Key_Escape); // the panel the typing opened
                QVERIFY(!w->picker->isVisible());
                QTest::mouseClick(w->btnSearch1, Qt::LeftButton);
            };
            test::activate(w);
            w->partyBox->setFocus();
            // One character less: still the party picked.
            QTest::keyClick(w->partyBox, Qt::Key_Backspace);
            QCOMPARE(w->partyBox->text(), picked.chopped(1));
            QCOMPARE(w->currentPartySn(), pickedSn);
            search();
            QCOMPARE(w->grid->rowCount(), 1);
            // Another party's whole name typed over it, without picking: still the pick,
            // whose name shows again when the box loses the focus.
            w->partyBox->setFocus();
            w->partyBox->selectAll();
            typeInto(w->partyBox, other);
            QCOMPARE(w->currentPartySn(), pickedSn);
            search();
            QCOMPARE(w->grid->rowCount(), 1);
            w->tdate11->setFocus();
            QCOMPARE(w->partyBox->text(), picked);

            // Another pick: the lists follow it; emptied, the box lists every party.
            chooseParty(w, other.left(2), other);
            QVERIFY(w->currentPartySn() != pickedSn);
            QCOMPARE(w->grid->rowCount(), 1);
            w->partyBox->selectAll();
            QTest::keyClick(w->partyBox, Qt::Key_Backspace);
            search();
            QCOMPARE(w->grid->rowCount(), 2);
        });
    }

    void windowsAreRegistered()
    {
        test::AccountSet set;
        WindowRegistry registry;
        registerAccountsWindows(registry, set.dm);
        const struct {
            const char *name;
            const char *objectName;
            const char *caption;
        } windows[] = {{"TF_Yskdj", "F_Yskdj", "应收款登记"}, {"TF_Ysksk", "F_Ysksk", "收款登记"},
                       {"TF_Yskgl", "F_Yskgl", "应收款管理"}, {"TF_Yfkdj", "F_Yfkdj", "应付款登记"},
                       {"TF_Yfkfk", "F_Yfkfk", "付款登记"},   {"TF_Yfkgl", "F_Yfkgl", "应付款管理"},
                       {"TF_Nzjs", "F_Nzjs", "年终结算"}};
        for (const auto &w : windows) {
            std::unique_ptr<QDialog> d(registry.create(QLatin1String(w.name), nullptr));
            QVERIFY2(d, w.name);
            QCOMPARE(d->objectName(), QLatin1String(w.objectName));
            QCOMPARE(d->windowTitle(), QString::fromUtf8(w.caption));
        }
    }
};

QTEST_MAIN(TstAccountsWindows)
#include "tst_registration_windows.moc"
