// The customer and supplier windows driven offscreen: the list with its add,
// modify, delete, search, forbid, print and export, the dialogs' refusals and
// code-table buttons, and the windows' registration.
#include "core/Comm.h"
#include "core/widgets/fileDialogs.h"
#include "core/widgets/listGrid.h"
#include "core/report/report.h"
#include "core/widgets/windowRegistry.h"
#include "masterdata/codeTable.h"
#include "masterdata/ghsgl.h"
#include "masterdata/khgl.h"
#include "masterdata/masterdataWindows.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace jxc;
using test::keepScreenshot;
using test::modal;
using test::SaveTo;
using test::whenModal;

namespace {

// An account set with a party list window shown.
template <class List>
struct ListWindow {
    // Members are built in this order and destroyed in reverse, so the account set exists before
    // the window takes its data module and outlives the window. The scripted message box is
    // likewise in place before the window can show a message.
    test::AccountSet set;
    test::ScriptedMsgBox box;
    List w{set.dm};
    // The parameters have to be loaded before the window is shown, because amount columns are
    // formatted with the decimals held in the login state.
    ListWindow()
    {
        // The parameters as the main window loads them on activation.
        loadSysPara(set.db(), loginState());
        // Set after init() has cleared the login state, so each fixture has to supply the name
        // again.
        loginState().czyName = QStringLiteral("admin");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    // Returns one value as text. Many callers join columns with || so that one comparison covers
    // several; a NULL in any of them makes the whole result NULL and fails the comparison.
    QString value(const QString &sql, const Params &p = {}) { return set.value(sql, p); }
    // Adds a party through the add dialog.
    void add(const QString &name, const QString &lxr = QString(), const QString &tele = QString())
    {
        // The handler is set up before the click because the click does not return until the modal
        // dialog has closed. Asking for the base type TF_PartyEdit lets the same helper serve both
        // customers and suppliers.
        whenModal([&] {
            auto *d = modal<TF_PartyEdit>();
            QVERIFY(d);
            d->edtName->setText(name);
            d->edtLxr->setText(lxr);
            d->edtTele->setText(tele);
            // The name must be neither blank nor already taken: OK refuses both and leaves the
            // dialog open, as dialogRefusalsKeepTheDialogOpen() shows.
            d->btnOK->click();
        });
        w.btnAdd->click();
    }
};

} // namespace

// Most tests build their own ListWindow and so start from a fresh account set. What they share
// within the process is loginState() and WindowRegistry::instance(); the first is cleared in
// init(), the second has to be tidied by the tests that change it.
class TstPartyWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so parameters loaded by one
    // test do not reach the next.
    void init() { loginState().clear(); }

    // The built-in customer keeps its price level (stored by number only) and can be renamed.
    void builtInCustomerIsRenamed()
    {
        ListWindow<TF_Khgl> t;
        // Modify works on the focused row, so the row is located by number first.
        QVERIFY(t.w.grid->locate("kh_sn", "100001"));
        whenModal([&] {
            auto *d = modal<TF_Khgl_Modi>();
            QVERIFY(d);
            QCOMPARE(d->comType->currentText(), QStringLiteral("零级(零售客户)"));
            QVERIFY(!d->comType->isEnabled());
            d->edtName->setText(QStringLiteral("门市客户"));
            d->btnOK->click();
            // Checked inside the handler, while the dialog object still exists: OK has accepted
            // the name and closed it.
            QVERIFY(!d->isVisible());
        });
        t.w.btnModi->click();
        // No information box means that the disabled type box did not trigger the refusal that
        // asks for a customer type.
        QCOMPARE(t.box.informations(), QStringList());
        // Joining name, type number and type name shows that the rename left the type intact, with
        // its name stored beside number 1000.
        QCOMPARE(t.value("SELECT kh_name || '|' || kt_sn || '|' || kt_name FROM jxc_khxx WHERE kh_sn='100001'"),
                 QStringLiteral("门市客户|1000|零级(零售客户)"));
    }

    // A customer type renamed from the customer dialog shows in the list, saved or not.
    void renamedTypeShowsInTheList()
    {
        ListWindow<TF_Khgl> t;
        // The dialog's type button finds its window through the shared registry. Without this
        // registration it would only report that the function is not provided.
        registerMasterdataWindows(WindowRegistry::instance(), t.set.dm);
        // The customer row carries its own copy of the type name next to the type number, which is
        // why renaming a type has to reach the customers too.
        t.set.db().exec("INSERT INTO jxc_khxx (kh_sn, kh_name, kt_sn, kt_name) VALUES ('100002','甲','1001','一级')");
        // The row was written directly to the database, so the list has to be reopened before it
        // can be located.
        t.w.Q_Khxx.reopen();
        QVERIFY(t.w.grid->locate("kh_sn", "100002"));
        // Three modal windows are nested here: the customer dialog, the type list and the name
        // dialog. Each handler is set up just before the click that opens its window, and the
        // windows close from the innermost outwards.
        whenModal([&] {
            auto *d = modal<TF_Khgl_Modi>();
            QVERIFY(d);
            whenModal([] {
                auto *list = modal<TF_CodeTable>();
                QVERIFY(list && list->grid->locate("kt_sn", "1001"));
                whenModal([list] {
                    list->nameDialog()->edtName->setText(QStringLiteral("批发"));
                    list->nameDialog()->btnSave->click();
                });
                list->btnModi->click();
                list->btnExit->click();
            });
            d->btnType->click();
            // Cancel leaves the customer unsaved, so the new type name seen in the list afterwards
            // cannot come from saving this dialog.
            d->btnCancel->click();
        });
        t.w.btnModi->click();
        QVERIFY(t.w.grid->locate("kh_sn", "100002"));
        QCOMPARE(t.w.grid->currentValue("kt_name").toString(), QStringLiteral("批发"));
    }

    void customerAddModifyDelete()
    {
        ListWindow<TF_Khgl> t;
        QCOMPARE(t.w.windowTitle(), QStringLiteral("客户信息"));
        QCOMPARE(t.w.grid->rowCount(), 1);
        QCOMPARE(t.w.grid->footerText("kh_name"), QStringLiteral("合计：1"));

        whenModal([&] {
            auto *d = modal<TF_Khgl_Add>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("增加客户"));
            // The type box starts on its first entry and has no blank one, while the region box
            // starts on a blank entry. Index 2 below is therefore type 1002, and region index 1 is
            // the first real region.
            QCOMPARE(d->comType->currentText(), QStringLiteral("零级(零售客户)"));
            QCOMPARE(d->comZone->currentText(), QString());
            QVERIFY(!d->edtQcje->isEnabled());
            QCOMPARE(d->edtQcje->text(), QStringLiteral("0"));
            d->edtName->setText(QStringLiteral("华联超市"));
            d->edtLxr->setText(QStringLiteral("张三"));
            d->edtTele->setText(QStringLiteral("0571-88886666"));
            d->edtAddress->setText(QStringLiteral("杭州市西湖区文三路"));
            d->comType->setCurrentIndex(2);
            d->comZone->setCurrentIndex(1);
            d->chkDefault->setChecked(true);
            d->memNote->setPlainText(QStringLiteral("月结客户"));
            keepScreenshot(d, QStringLiteral("khgl_add.png"), t.set.dir);
            // The dialog is activated first so that the F5 shortcut reaches it; F5 saves and
            // closes just as OK would.
            test::activate(d);
            QTest::keyClick(d, Qt::Key_F5);
        });
        t.w.btnAdd->click();
        QCOMPARE(t.w.grid->rowCount(), 2);
        // The new customer gets the number after the built-in 100001 and becomes the focused row,
        // which the Modify and Delete steps below rely on.
        QCOMPARE(t.w.currentSn(), QStringLiteral("100002"));
        QCOMPARE(t.value("SELECT kt_sn || kt_name || z_name FROM jxc_khxx WHERE kh_sn='100002'"),
                 QStringLiteral("1002二级省会地区"));
        // group_concat would list every default customer, so a single number proves that no second
        // one is flagged.
        QCOMPARE(t.value("SELECT group_concat(kh_sn) FROM jxc_khxx WHERE kh_default=1"), QStringLiteral("100002"));
        // Adding a customer also writes an opening row, even with an amount of 0. Deleting the
        // customer has to remove it again, which is checked further down.
        QCOMPARE(t.value("SELECT k_djtxt FROM jxc_ysyfk WHERE k_ghskh='100002' AND k_type='kh'"),
                 QStringLiteral("期初金额"));
        // displayText gives the formatted cell, with currency sign and decimals or a tick, rather
        // than the stored value.
        QCOMPARE(t.w.grid->displayText(t.w.grid->currentRow(), "kh_lwje"), QStringLiteral("￥0.00"));
        QCOMPARE(t.w.grid->displayText(t.w.grid->currentRow(), "kh_default"), QStringLiteral("√"));
        keepScreenshot(&t.w, QStringLiteral("khgl.png"), t.set.dir);

        // Modify the focused customer: its values are shown, the new name stored.
        t.set.db().exec("INSERT INTO jxc_goodslist (gl_djh, ghs_name) VALUES ('XS1', '华联超市')");
        // The goods document inserted above holds a copy of the customer's name in ghs_name, so
        // the rename has to update that table as well as jxc_khxx.
        whenModal([&] {
            auto *d = modal<TF_Khgl_Modi>();
            QVERIFY(d);
            QCOMPARE(d->edtName->text(), QStringLiteral("华联超市"));
            QCOMPARE(d->comType->currentText(), QStringLiteral("二级"));
            QCOMPARE(d->comZone->currentText(), QStringLiteral("省会地区"));
            QVERIFY(d->comType->isEnabled());
            QVERIFY(d->chkDefault->isChecked());
            d->edtName->setText(QStringLiteral("华联超市东店"));
            keepScreenshot(d, QStringLiteral("khgl_modi.png"), t.set.dir);
            d->btnOK->click();
        });
        t.w.btnModi->click();
        QCOMPARE(t.value("SELECT kh_name FROM jxc_khxx WHERE kh_sn='100002'"), QStringLiteral("华联超市东店"));
        QCOMPARE(t.value("SELECT ghs_name FROM jxc_goodslist"), QStringLiteral("华联超市东店"));
        QCOMPARE(t.w.Q_Khxx.text(t.w.grid->currentRow(), "kh_name"), QStringLiteral("华联超市东店"));

        // Delete: No keeps it, Yes removes it with its opening row.
        t.box.answer(MsgBox::No);
        t.w.btnDel->click();
        QCOMPARE(t.w.grid->rowCount(), 2);
        t.box.answer(MsgBox::Yes);
        t.w.btnDel->click();
        // The list holds the same question twice, once for the click answered No and once for the
        // click answered Yes.
        QCOMPARE(t.box.texts(test::ScriptedMsgBox::Shown::Question),
                 QStringList(2, QStringLiteral("您确定要删除当前客户吗！")));
        QCOMPARE(t.w.grid->rowCount(), 1);
        QCOMPARE(t.value("SELECT count(*) FROM jxc_ysyfk"), QStringLiteral("0"));

        // The built-in customer stays.
        t.w.btnDel->click();
        // This refusal is the only information box of the whole test, so none of the earlier steps
        // was refused.
        QCOMPARE(t.box.texts(test::ScriptedMsgBox::Shown::Information),
                 QStringList{QStringLiteral("该客户为系统内置客户，不能删除！")});
        QCOMPARE(t.w.grid->rowCount(), 1);
    }

    void dialogRefusalsKeepTheDialogOpen()
    {
        ListWindow<TF_Khgl> t;
        whenModal([&] {
            auto *d = modal<TF_Khgl_Add>();
            // A name of spaces only counts as blank.
            d->edtName->setText(QStringLiteral("  "));
            d->btnOK->click();
            QVERIFY(d->isVisible());
            // This is the name of the built-in customer, so OK now meets the duplicate check. The
            // dialog is still the same one, since the first refusal did not close it.
            d->edtName->setText(QStringLiteral("普通客户"));
            d->btnOK->click();
            QVERIFY(d->isVisible());
        });
        t.w.btnAdd->click();
        QCOMPARE(t.box.texts(test::ScriptedMsgBox::Shown::Information),
                 (QStringList{QStringLiteral("客户名称必须填写！"), QStringLiteral("客户已经存在！")}));
        QCOMPARE(t.value("SELECT count(*) FROM jxc_khxx"), QStringLiteral("1"));

        // The built-in customer keeps its price level; one whose type is gone must choose one.
        whenModal([&] {
            auto *d = modal<TF_Khgl_Modi>();
            QVERIFY(!d->comType->isEnabled());
            d->btnCancel->click();
        });
        t.w.btnModi->click();
        t.add(QStringLiteral("乙"));
        // The list is not reopened after this update, so Modify itself has to pick up the changed
        // row. The added customer is already focused.
        t.set.db().exec("UPDATE jxc_khxx SET kt_name='已删除的类型' WHERE kh_sn='100002'");
        whenModal([&] {
            auto *d = modal<TF_Khgl_Modi>();
            QVERIFY(d->comType->isEnabled());
            // A type name without a match leaves the box at -1 instead of falling back to the
            // first entry; otherwise OK would silently give the customer another type.
            QCOMPARE(d->comType->currentIndex(), -1);
            d->btnOK->click();
            QVERIFY(d->isVisible());
        });
        t.w.btnModi->click();
        // The box keeps the messages of the whole test, including the two refusals above, so only
        // the last one is compared.
        QCOMPARE(t.box.texts(test::ScriptedMsgBox::Shown::Information).last(), QStringLiteral("客户类型必须选择！"));
    }

    void keySearchAndSearchDialog()
    {
        ListWindow<TF_Khgl> t;
        t.add(QStringLiteral("华联超市"), QStringLiteral("张三"), QStringLiteral("0571"));
        t.add(QStringLiteral("百货大楼"), QStringLiteral("李四"), QStringLiteral("0572"));
        t.add(QStringLiteral("联华百货"), QStringLiteral("张五"), QStringLiteral("0573"));
        // The built-in customer and the three added ones, which have the numbers 100002 to 100004.
        QCOMPARE(t.w.grid->rowCount(), 4);
        test::activate(&t.w);

        struct Case { QString key; int rows; };
        // The key is matched against several columns: "hlcs" are the pinyin initials of 华联超市, "百货"
        // is part of two names, "100003" is a number and "0572" a telephone. A blank key lists all
        // 4, an unknown one none.
        for (const Case &c : {Case{"hlcs", 1}, Case{"百货", 2}, Case{"100003", 1}, Case{"0572", 1},
                              Case{" ", 4}, Case{"不存在", 0}}) {
            t.w.edtKey->setText(c.key);
            QTest::keyClick(&t.w, Qt::Key_F2);
            QCOMPARE(t.w.grid->rowCount(), c.rows);
        }
        // Starts from the empty result of the last case, so both the cleared key and the 4 rows
        // come from this action.
        t.w.miAll->trigger();
        QCOMPARE(t.w.edtKey->text(), QString());
        QCOMPARE(t.w.grid->rowCount(), 4);

        // The key field refuses the characters that the rule forbids.
        t.w.edtKey->clear();
        // Typed key by key, because QLineEdit applies a validator to typed input but not to
        // setText(). The quote and the percent sign are dropped and "abc" remains.
        QTest::keyClicks(t.w.edtKey, QStringLiteral("a'b%c"));
        QCOMPARE(t.w.edtKey->text(), QStringLiteral("abc"));

        // The search dialog: every value given must match.
        const auto find = [&](const QStringList &values) {
            // The list passed in must hold two values, the name first and the contact second. An
            // empty one sets no condition.
            whenModal([&] {
                auto *d = modal<TF_Khgl_Search>();
                QVERIFY(d);
                QCOMPARE(d->edtName->text(), QString()); // emptied on every showing
                d->edtName->setText(values.at(0));
                d->edtLxr->setText(values.at(1));
                d->btnOK->click();
            });
            t.w.btnFind->click();
        };
        find({QStringLiteral("百货"), QStringLiteral("张")});
        // "百货" alone matches two names and "张" matches the contacts 张三 and 张五; only 联华百货 has both.
        QCOMPARE(t.w.grid->rowCount(), 1);
        QCOMPARE(t.w.Q_Khxx.text(t.w.grid->currentRow(), "kh_name"), QStringLiteral("联华百货"));
        // Added while searching, a party is in the list when the search takes it.
        find({QString(), QString()});
        QCOMPARE(t.w.grid->rowCount(), 4);
        find({QStringLiteral("百货"), QString()});
        QCOMPARE(t.w.grid->rowCount(), 2);
        // The key search then looks over every party again.
        t.w.edtKey->setText(QStringLiteral("华联"));
        // 华联超市 was not among the two rows found by "百货", so finding it here proves that the
        // previous search no longer limits the list.
        t.w.btnSearch->click();
        QCOMPARE(t.w.grid->rowCount(), 1);
    }

    void forbidPrintAndExport()
    {
        ListWindow<TF_Khgl> t;
        t.add(QStringLiteral("华联超市"), QStringLiteral("张三"));
        QCOMPARE(t.w.currentSn(), QStringLiteral("100002"));
        // Opening the menu shows the focused customer unchecked; choosing the item checks it.
        emit t.w.grid->contextMenuRequested(t.w.grid->currentRow(), QPoint());
        QVERIFY(!t.w.miForbid->isChecked());
        // trigger() toggles the item as a user's choice would, so it has to start unchecked for
        // the customer to become forbidden.
        t.w.miForbid->trigger();
        QCOMPARE(t.value("SELECT kh_forbid FROM jxc_khxx WHERE kh_sn='100002'"), QStringLiteral("1"));
        QCOMPARE(t.w.grid->displayText(t.w.grid->currentRow(), "kh_forbid"), QStringLiteral("√"));
        QCOMPARE(getDefaultKhSn(t.set.db()), QStringLiteral("100001"));
        QCOMPARE(t.w.grid->rowCount(), 2); // still listed

        // Print the rows shown.
        t.w.edtKey->setText(QStringLiteral("华联"));
        // Narrows the list to one customer, so that the report can be checked for leaving out the
        // rows not shown.
        t.w.btnSearch->click();
        const PreparedReport report = t.w.listReport().prepare();
        const QStringList texts = report.texts();
        QVERIFY(texts.contains(QStringLiteral("客户信息")));
        QVERIFY(texts.contains(QStringLiteral("华联超市")));
        QVERIFY(!texts.contains(QStringLiteral("普通客户")));
        // The date differs from run to run, so only its label is looked for, as part of the joined
        // texts rather than as a whole entry.
        QVERIFY(texts.join('|').contains(QStringLiteral("打印日期：")));
        bool previewed = false;
        // The handler only notes that a modal window came up when Print was clicked.
        whenModal([&] { previewed = QApplication::activeModalWidget() != nullptr; });
        t.w.btnPrint->click();
        QVERIFY(previewed);

        // Supplies the file name for the export and must stay alive until the click below is done.
        SaveTo save(t.set.dir.file(QStringLiteral("客户.xls")));
        t.w.btnExport->click();
        QVERIFY(QFile::exists(save.path));
    }

    void emptyListActsOnNothing()
    {
        ListWindow<TF_Ghsgl> t;
        t.w.edtKey->setText(QStringLiteral("不存在"));
        t.w.btnSearch->click();
        QCOMPARE(t.w.grid->rowCount(), 0);
        t.w.btnDel->click();
        t.w.btnModi->click();
        t.w.miForbid->trigger();
        // With no focused row the three actions return without even a question or a hint.
        QVERIFY(t.box.shown().empty());
        // The text "10" is the count 1 followed by the forbid flag 0: one supplier, not forbidden.
        QCOMPARE(t.value("SELECT count(*) || ghs_forbid FROM jxc_ghsxx"), QStringLiteral("10"));
    }

    // The amount column follows the amount decimals of the settings.
    void amountColumnFollowsTheSettings_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("shown");
        // The amount is 1234.5 in both rows: without decimals it is rounded up to 1,235, with
        // three it is padded to 1,234.500.
        QTest::newRow("none") << 0 << "￥1,235";
        QTest::newRow("three") << 3 << "￥1,234.500";
    }
    void amountColumnFollowsTheSettings()
    {
        QFETCH(int, decimals);
        QFETCH(QString, shown);
        ListWindow<TF_Khgl> t;
        t.set.db().exec("UPDATE jxc_khxx SET kh_lwje=1234.5");
        t.set.db().exec("UPDATE jxc_xtcs SET cs_xsws=?", {decimals});
        loadSysPara(t.set.db(), loginState()); // as the main window does after the settings closed
        // Nothing reopens the query explicitly, so showing the window again has to fetch the new
        // amount and apply the new decimals.
        t.w.hide();
        t.w.show();
        QCOMPARE(t.w.grid->displayText(0, "kh_lwje"), shown);
    }

    void supplierListAndDialogs()
    {
        ListWindow<TF_Ghsgl> t;
        // The two amount columns are given different values, so that the cell checked below
        // reveals which one it is based on.
        t.set.db().exec("UPDATE jxc_ghsxx SET ghs_lwje=1234.5, ghs_lwje2=0");
        t.w.hide();
        t.w.show();
        QCOMPARE(t.w.windowTitle(), QStringLiteral("供货商信息"));
        // The supplier window has no price button and leaves this pointer null, so shared code
        // must test it before use.
        QVERIFY(!t.w.btnPrice);
        QCOMPARE(t.w.grid->caption("ghs_lwje2"), QStringLiteral("我方应付金额"));
        // The cell shows 1,234.50 although the stored ghs_lwje2 is 0, so the displayed amount is
        // worked out from ghs_lwje.
        QCOMPARE(t.w.grid->displayText(0, "ghs_lwje2"), QStringLiteral("￥1,234.50"));
        QCOMPARE(t.w.grid->footerText("ghs_name"), QStringLiteral("合计：  1"));

        whenModal([&] {
            auto *d = modal<TF_Ghsgl_Add>();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("添加供货商"));
            // Unlike the customer type, the supplier type starts on a blank entry and may stay
            // blank, so index 1 is the first real type.
            QCOMPARE(d->comType->currentText(), QString());
            QCOMPARE(d->comType->itemText(1), QStringLiteral("A级供货商"));
            d->edtName->setText(QStringLiteral("宏达五金"));
            d->memNote->setPlainText(QString(300, QLatin1Char('x')));
            // The note is cut twice: the dialog keeps 255 of the 300 characters, and the stored
            // note has 64.
            QCOMPARE(d->memNote->toPlainText().size(), 255);
            keepScreenshot(d, QStringLiteral("ghsgl_add.png"), t.set.dir);
            d->btnOK->click();
        });
        t.w.btnAdd->click();
        // The expected text reads as an empty type name, a note of 64 characters and a stored
        // ghs_lwje2 of 0.
        QCOMPARE(t.value("SELECT gt_name || '|' || length(ghs_note) || '|' || ghs_lwje2 FROM jxc_ghsxx "
                         "WHERE ghs_sn='100002'"),
                 QStringLiteral("|64|0"));
        QCOMPARE(t.value("SELECT gl_djh FROM jxc_ysyfk WHERE k_type='ghs'").left(2), QStringLiteral("YF"));
        keepScreenshot(&t.w, QStringLiteral("ghsgl.png"), t.set.dir);

        // The built-in supplier's type can change; saving keeps its payable.
        whenModal([&] {
            auto *d = modal<TF_Ghsgl_Modi>();
            QVERIFY(d->comType->isEnabled());
            QCOMPARE(d->edtQcje->text(), QStringLiteral("1234.5"));
            d->comType->setCurrentIndex(2);
            d->btnOK->click();
        });
        // The added supplier has the focus, so the first row is chosen again before Modify opens
        // the built-in one.
        QVERIFY(t.w.grid->setCurrentRow(0));
        t.w.btnModi->click();
        QCOMPARE(t.value("SELECT gt_name || '|' || ghs_lwje FROM jxc_ghsxx WHERE ghs_sn='100001'"),
                 QStringLiteral("B级供货商|1234.5"));

        // A search with nothing filled in lists both suppliers.
        whenModal([&] { modal<TF_Ghsgl_Search>()->btnOK->click(); });
        t.w.miFind->trigger();
        QCOMPARE(t.w.grid->rowCount(), 2);
    }

    void codeTableButtonsRefillTheirBoxes()
    {
        ListWindow<TF_Khgl> t;
        int zoneShown = 0;
        // The factory runs when the region button asks for its window, after the dialog has filled
        // its box. The new region can therefore appear only if the box is refilled afterwards.
        WindowRegistry::instance().add("TF_Zone", [&](QWidget *p) {
            // The region list adds a region while it is open.
            t.set.db().exec("INSERT INTO jxc_zone (z_sn, z_name, z_default) VALUES ('100004', '新区', 0)");
            return new test::FakeWindow(&zoneShown, p);
        });
        // Another test in this process may have registered the type list in the shared registry;
        // removing it makes the type button find nothing, whatever ran before.
        WindowRegistry::instance().remove("TF_Khgl_Type");
        whenModal([&] {
            auto *d = modal<TF_Khgl_Add>();
            d->comZone->setCurrentIndex(2);
            d->btnZone->click();
            QCOMPARE(zoneShown, 1);
            // One blank entry, the three regions of a new account set and the added one. The
            // refill also has to restore the selection, which was 地市区域 at index 2.
            QCOMPARE(d->comZone->count(), 5);
            QCOMPARE(d->comZone->itemText(4), QStringLiteral("新区"));
            QCOMPARE(d->comZone->currentText(), QStringLiteral("地市区域"));
            d->comType->setCurrentIndex(3);
            d->btnType->click(); // not provided yet
            QCOMPARE(d->comType->currentText(), QStringLiteral("三级"));
            d->btnCancel->click();
        });
        t.w.btnAdd->click();
        // The factory refers to local variables of this test, so it must not stay in the shared
        // registry after they are gone.
        WindowRegistry::instance().remove("TF_Zone");
        QCOMPARE(t.box.texts(test::ScriptedMsgBox::Shown::Information), QStringList{QStringLiteral("该功能尚未提供")});
    }

    void regionChosenInTheListIsSelectedInTheDialog()
    {
        ListWindow<TF_Khgl> t;
        // This time the real region list is registered, because the test needs its grid and its
        // focused row.
        WindowRegistry::instance().add("TF_Zone", [&t](QWidget *p) { return new TF_Zone(t.set.dm, p); });
        whenModal([&] {
            auto *d = modal<TF_Khgl_Add>();
            QVERIFY(d);
            whenModal([] {
                auto *list = qobject_cast<TF_CodeTable *>(QApplication::activeModalWidget());
                QVERIFY(list);
                QVERIFY(list->grid->locate("z_sn", "100003"));
                // Leaving the list hands its focused region to the dialog. The region box was
                // blank before, so the selection checked below can only come from there.
                list->btnExit->click();
            });
            d->btnZone->click();
            QCOMPARE(d->comZone->currentText(), QStringLiteral("其他区域"));
            d->btnCancel->click();
        });
        t.w.btnAdd->click();
        // Removed before the account set captured by reference is destroyed.
        WindowRegistry::instance().remove("TF_Zone");
    }

    void windowsAreRegistered()
    {
        test::AccountSet set;
        // A registry of its own, so windows registered by other tests cannot make this one pass.
        WindowRegistry registry;
        registerMasterdataWindows(registry, set.dm);
        const struct {
            const char *name;
            const char *objectName;
        } windows[] = {{"TF_Khgl", "F_Khgl"}, {"TF_Ghsgl", "F_Ghsgl"}, {"TF_Khgl_Add", "F_Khgl_Add"},
                       {"TF_Ghsgl_Add", "F_Ghsgl_Add"}};
        for (const auto &w : windows) {
            // Created without a parent, so no other object deletes the dialog and the unique_ptr
            // has to.
            std::unique_ptr<QDialog> d(registry.create(QLatin1String(w.name), nullptr));
            // Reports the registered name on failure, since the loop would otherwise not tell
            // which window is missing.
            QVERIFY2(d, w.name);
            QCOMPARE(d->objectName(), QLatin1String(w.objectName));
        }
    }
};

// Creates the QApplication that the widgets need and runs the slots. The moc file is included
// after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TstPartyWindows)
#include "tst_party_windows.moc"
