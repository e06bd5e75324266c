// The goods windows driven offscreen: the add dialog's main path with running
// numbers and the cost coupling, pinyin codes, the quick dialog's hand-back,
// the code-table combo boxes, the category panel's commands and refusals, the
// goods list window's category and key filters, disabling and deletion, its
// opening by class name, its load time over a large account set, and pictures.
#include "core/Comm.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/windowRegistry.h"
#include "masterdata/goodsClassTree.h"
#include "core/widgets/amountEdit.h"
#include "masterdata/goodsEvents.h"
#include "masterdata/masterdataWindows.h"
#include "masterdata/masterImport.h"
#include "masterdata/spxxgl.h"
#include "masterdata/spxxglAdd.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QtTest>

using namespace jxc;
using test::whenModal;

namespace {

// An account set logged in as admin with two amount decimals.
struct Fixture {
    test::AccountSet set;
    // Stands in for the message boxes: it records their texts, which informations() and errors()
    // return, and answers questions with what answer() has set, so no box waits for a user.
    test::ScriptedMsgBox box;
    explicit Fixture(const QVariantMap &params = {})
    {
        // The stored settings are loaded first and the test's own values laid over them; the other
        // way round the loading could undo what the test asked for.
        loadSysPara(set.db(), loginState());
        loginState().czyName = QStringLiteral("admin");
        loginState().roleSn = QStringLiteral("100001");
        loginState().jeDecimals = 2;
        loginState().slDecimals = 2;
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            loginState().setPara(it.key(), it.value().toString());
        // The registry is shared by the whole process, so each fixture registers the windows anew
        // with its own data module.
        registerMasterdataWindows(WindowRegistry::instance(), set.dm);
    }
    // The login state outlives the fixture. Clearing it keeps the settings of one test out of the
    // next.
    ~Fixture() { loginState().clear(); }
    QString value(const QString &sql, const Params &p = {}) { return set.value(sql, p); }
    // Adds a goods straight through the logic, in category `gcSn`.
    void goods(const QString &sn, const QString &name, const QString &gcSn = QStringLiteral("1000"))
    {
        GoodsEntry e;
        // Id and code must belong to the same existing category, so the id is looked up from the
        // code. The category name need only be non-blank to pass, hence the "x".
        e.gcCid = value("select gc_cid from jxc_goodsclass where gc_sn=?", {gcSn});
        e.gcSn = gcSn;
        e.gcName = QStringLiteral("x");
        e.gSn = sn;
        e.gName = name;
        addGoods(set.db(), e, {}, QStringLiteral("admin"), 2);
    }
};

// A mouse click on a hidden or disabled button would simply have no effect, so both are checked
// first. A failed check returns from this helper, not from the test that called it.
void click(QPushButton *b)
{
    QVERIFY(b && b->isVisible() && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

// Replaces the content of a field the way a user would. Plain ASCII goes in key by key, so the
// dialog reacts to every intermediate value: "10" passes through "1".
void type(QLineEdit *e, const QString &text)
{
    e->clear();
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(e, text);
    } else { // typed through an input method: the text arrives at once
        e->setText(text);
        // setText does not emit textEdited, which Qt reserves for the user's own editing, so the
        // signal is sent by hand.
        emit e->textEdited(text);
    }
}

// Goes through the visible rows, so codes come in the order on screen and rows hidden by a filter
// are left out.
QStringList shownCodes(ListGrid *grid)
{
    QStringList out;
    for (int r : grid->visibleRows())
        out << grid->model()->text(r, QStringLiteral("g_sn"));
    return out;
}

} // namespace

class TstGoodsWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addDialogSavesGoodsAfterGoods()
    {
        // cs_spbh switches the running numbers on, cs_pyjm the codes made from pinyin initials,
        // and cs_ys the colour field.
        Fixture f({{"cs_spbh", "True"}, {"cs_pyjm", "False"}, {"cs_ys", "True"}, {"cs_huojia", "True"},
                   {"cs_chandi", "True"}});
        TF_Spxxgl_Add dlg(f.set.dm);
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("增加商品"));
        QCOMPARE(dlg.ComDw->itemText(0), QStringLiteral("增加新单位..."));
        QCOMPARE(dlg.ComDw->currentIndex(), -1);
        // Entry 0 of these boxes is the command for adding a new one, so index 1 is the first real
        // shelf. The unit, by contrast, starts with no choice.
        QCOMPARE(dlg.comHjxx->currentIndex(), 1);
        QVERIFY(dlg.g_sccs->isVisible() && dlg.comColor->isVisible());

        // Nothing chosen yet: the category is missing.
        click(dlg.btnSave);
        QCOMPARE(f.box.informations(), QStringList{"类别名称必须填写！"});

        click(dlg.btnClass);
        QVERIFY(dlg.pnlClass->isVisible());
        // The panel opens on the default category, so confirming at once is enough to fill the
        // category and, with running numbers on, to propose a code.
        QCOMPARE(dlg.tvClass->focusedName(), QStringLiteral("默认类别"));
        click(dlg.btnClassOK);
        QVERIFY(!dlg.pnlClass->isVisible());
        QCOMPARE(dlg.gc_name->text(), QStringLiteral("默认类别"));
        const QString first = dlg.g_sn->text();
        // Asking for the next number does not use it up: until a goods is saved, a second call
        // gives the same code as the one in the dialog.
        QCOMPARE(first, getNewGoodsSn(f.set.db(), "2"));

        type(dlg.g_name, QStringLiteral("绿茶"));
        type(dlg.g_jj, "3");
        type(dlg.g_kc, "3");
        // Typing the total recalculates the average from the stock, 10 / 3. Typing the stock later
        // does the reverse and recalculates the total, here to 13.33 for a stock of 4.
        type(dlg.tcbze, "10");
        QCOMPARE(dlg.g_pjjj->value(), Decimal(10) / Decimal(3));
        type(dlg.g_kc, "4"); // the total follows the stock at the typed average
        QCOMPARE(dlg.tcbze->value(), Decimal(10) / Decimal(3) * Decimal(4));
        type(dlg.g_kc, "3");
        // The total is typed once more so that the save starts from an entered 10 and not from a
        // product of the average.
        type(dlg.tcbze, "10");
        dlg.ComDw->setCurrentIndex(1);
        const QString unit = dlg.ComDw->currentText();
        QVERIFY(!unit.isEmpty());
        dlg.chkZp->setChecked(true);
        type(dlg.g_sjN[0], "8.5");
        test::keepScreenshot(&dlg, "spxxgl_add.png", f.set.dir);
        // The key press needs an active window. F5 does the same as the save button.
        test::activate(&dlg);
        QTest::keyClick(&dlg, Qt::Key_F5);

        // The average is stored with six decimals, 3.333333, and still the total stays at the
        // typed 10 instead of 3 x 3.333333 = 9.999999.
        QCOMPARE(f.value("select g_name||'|'||gc_sn||'|'||dw_name||'|'||g_pjjj||'|'||g_hyj||'|'||g_sj1||'|'||g_iszp"
                         " from jxc_goods where g_sn=?",
                         {first}),
                 QStringLiteral("绿茶|1000|%1|3.333333|10|8.5|1").arg(unit));
        // First the price x stock, 3 x 3 = 9, then the stock value as typed.
        QCOMPARE(f.value("select gl_zje||'|'||gl_kczje from jxc_goodslist where g_sn=?", {first}),
                 QStringLiteral("9|10"));
        // The dialog stays open for the next goods: fields reset, the next number
        // proposed, category and unit kept, the gift tick cleared (a gift is one goods' mark).
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.g_name->text().isEmpty());
        QCOMPARE(dlg.g_kc->value(), Decimal());
        // The proposal has moved on because the first goods is now in the table.
        QCOMPARE(dlg.g_sn->text(), getNewGoodsSn(f.set.db(), "2"));
        QVERIFY(dlg.g_sn->text() != first);
        QCOMPARE(dlg.ComDw->currentText(), unit);
        QVERIFY(!dlg.chkZp->isChecked());

        // A code that exists is refused and nothing is written.
        dlg.g_sn->setText(first);
        type(dlg.g_name, QStringLiteral("红茶"));
        click(dlg.btnSave);
        QCOMPARE(f.box.informations().last(), QStringLiteral("商品编号已经存在，请重新输入！"));
        // 00000000 and the goods saved above; the refused one is not among them.
        QCOMPARE(f.value("select count(*) from jxc_goods"), QStringLiteral("2"));
    }

    // A figure the dialog will refuse shows as typed once the focus leaves it, not
    // rounded to the field's decimals, and the refusal names the decimals.
    void refusedFigureShowsAsTyped_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("stock, whole quantities") << "g_kc" << "2.5" << "期初库存最多只能输入0位小数，请重新输入！";
        QTest::newRow("price, two decimals") << "g_jj" << "1.255" << "预设进价最多只能输入2位小数，请重新输入！";
    }
    void refusedFigureShowsAsTyped()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        Fixture f;
        // Set before the dialog is built, so that its stock field works with whole quantities from
        // the start. The amounts keep the fixture's two decimals, which the price case relies on.
        loginState().slDecimals = 0;
        TF_Spxxgl_Add dlg(f.set.dm);
        dlg.show();
        test::activate(&dlg);
        click(dlg.btnClass);
        click(dlg.btnClassOK);
        type(dlg.g_name, QStringLiteral("绿茶"));
        // The test column holds the object name of the field, so one test body serves both cases.
        auto *edit = dlg.findChild<AmountEdit *>(field);
        QVERIFY(edit);
        // The display changes when a field loses the focus, so the field must really have it
        // before the typing; the line after next moves it to the name.
        edit->setFocus();
        type(edit, typed);
        dlg.g_name->setFocus();
        QVERIFY(!edit->hasFocus());
        // Still 2.5 or 1.255. A rounded display would hide from the user the very digit the
        // refusal is about.
        QCOMPARE(edit->text(), typed);
        click(dlg.btnSave);
        QCOMPARE(f.box.informations(), QStringList{refusal});
        QCOMPARE(f.value("select count(*) from jxc_goods where g_name='绿茶'"), QStringLiteral("0"));
    }

    // YHSP are the initials of 优惠商品. Typing a name replaces even a code entered by hand, here
    // HAND.
    void pinyinCodeFollowsTheName()
    {
        Fixture f({{"cs_spbh", "False"}, {"cs_pyjm", "True"}, {"cs_ys", "0"}});
        TF_Spxxgl_Add dlg(f.set.dm);
        dlg.show();
        QVERIFY(!dlg.comColor->isVisible());
        dlg.g_sn->setText("HAND");
        type(dlg.g_name, QStringLiteral("优惠商品"));
        QCOMPARE(dlg.g_sn->text(), QStringLiteral("YHSP"));
        // Choosing a category leaves the code alone without running numbers.
        click(dlg.btnClass);
        click(dlg.btnClassOK);
        QCOMPARE(dlg.g_sn->text(), QStringLiteral("YHSP"));
    }

    void quickDialogHandsBackTheCode()
    {
        Fixture f({{"cs_spbh", "False"}, {"cs_pyjm", "False"}});
        // The registry creates the window by name and without a parent, so the test owns it and
        // hands it to the unique_ptr below.
        auto *dlg = qobject_cast<TF_GoodsAdd *>(WindowRegistry::instance().create("TF_Cgjh_Goods_Add", nullptr));
        QVERIFY(dlg && dlg->isQuick());
        std::unique_ptr<QDialog> owner(dlg);
        // The quick dialog has no fields for the level prices; their pointers stay null and must
        // not be used.
        QVERIFY(!dlg->g_sjN[0]);

        // exec() blocks until the dialog closes, so whatever is to happen inside has to be
        // arranged beforehand. Here nothing is done and the dialog ends without a code.
        whenModal([] {}); // 退出 without saving
        dlg->exec();
        QVERIFY(dlg->formPara2().isEmpty());

        whenModal([dlg] {
            click(dlg->btnClass);
            click(dlg->btnClassOK);
            dlg->g_sn->setText(" Q1 ");
            type(dlg->g_name, QStringLiteral("快速商品"));
            type(dlg->g_pjjj, "5");
            dlg->chkZp->setChecked(true);
            click(dlg->btnSave);
        });
        // Unlike the full dialog, the quick one closes with its first save. The caller then reads
        // the stored code, trimmed, from formPara2.
        QCOMPARE(dlg->exec(), int(QDialog::Accepted));
        QCOMPARE(dlg->formPara2(), QStringLiteral("Q1"));
        // The price stays 0 although an average of 5 was typed, and the level price is null, shown
        // as '-'. The full dialog would have filled the price from the average.
        QCOMPARE(f.value("select g_jj||'|'||g_pjjj||'|'||coalesce(g_sj1,'-')||'|'||g_iszp from jxc_goods where g_sn='Q1'"),
                 QStringLiteral("0|5|-|1"));
        QCOMPARE(f.value("select count(*) from jxc_goodslist where g_sn='Q1'"), QStringLiteral("1"));

        // Opened again: the gift tick is cleared and the category remembered.
        whenModal([dlg] {
            QVERIFY(!dlg->chkZp->isChecked());
            QCOMPARE(dlg->gc_name->text(), QStringLiteral("默认类别"));
        });
        dlg->exec();
        // The second run ended without a save, so the Q1 of the first must be gone; otherwise the
        // caller would take it for a new goods.
        QVERIFY(dlg->formPara2().isEmpty());
    }

    void comboAddNewOpensItsList_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<QString>("window");
        QTest::newRow("unit") << "ComDw" << "TF_Dwgl";
        QTest::newRow("colour") << "comColor" << "TF_Color";
        QTest::newRow("shelf") << "comHjxx" << "TF_HJxx";
    }
    void comboAddNewOpensItsList()
    {
        QFETCH(QString, combo);
        QFETCH(QString, window);
        Fixture f;
        int shown = 0;
        WindowRegistry::instance().add(window, [&shown](QWidget *p) { return new test::FakeWindow(&shown, p); });
        TF_Spxxgl_Add dlg(f.set.dm);
        dlg.show();
        auto *box = dlg.findChild<QComboBox *>(combo);
        QVERIFY(box);
        box->setCurrentIndex(0);
        // Setting the index from code does not emit activated, the signal Qt sends for a choice by
        // the user, so it is sent by hand.
        emit box->activated(0);
        QCOMPARE(shown, 1);
        // The command entry must not stay selected, or its text would pass for a unit, colour or
        // shelf.
        QCOMPARE(box->currentIndex(), -1);
        registerMasterdataWindows(WindowRegistry::instance(), f.set.dm);
    }

    void categoryPanelCommands()
    {
        Fixture f;
        TF_Spxxgl_Add dlg(f.set.dm);
        dlg.show();
        click(dlg.btnClass);
        GoodsClassTree *tree = dlg.tvClass;
        tree->focusCid(kRootClassId);
        // The actions are enabled according to the focused category. No menu is opened here, so
        // the update is called directly after each change of focus.
        tree->updateMenu();
        // The root allows new categories below it, but no renaming and no deleting; the default
        // category can be renamed, not deleted.
        QVERIFY(tree->actCreate->isEnabled() && !tree->actRename->isEnabled() && !tree->actDelete->isEnabled());
        click(dlg.btnClassOK); // the root cannot be chosen
        QVERIFY(dlg.gc_name->text().isEmpty());
        tree->focusCid(kDefaultClassId);
        tree->updateMenu();
        QVERIFY(tree->actRename->isEnabled() && !tree->actDelete->isEnabled());

        tree->actCreate->trigger();
        // The new category is created below the focused one, here the default category with id 2,
        // and takes the focus itself.
        QCOMPARE(tree->focusedName(), QStringLiteral("新类别"));
        const qint64 cid = tree->focusedCid();
        // Changing the item's text is what editing in the tree does, and it saves at once: the
        // name is trimmed and the initials YL are made from it.
        tree->currentItem()->setText(0, QStringLiteral(" 饮料 "));
        QCOMPARE(f.value("select gc_name||'|'||gc_jm||'|'||gc_pid from jxc_goodsclass where gc_cid=?", {cid}),
                 QStringLiteral("饮料|YL|2"));
        const QString sn = tree->focusedSn();
        f.goods("D1", QStringLiteral("可乐"), sn);

        // A category with goods is refused; the empty one goes.
        tree->updateMenu();
        // The command stays available for a category with goods; the refusal comes when it is
        // triggered.
        QVERIFY(tree->actDelete->isEnabled());
        tree->actDelete->trigger();
        QCOMPARE(f.box.informations(), QStringList{"该类别下有商品信息，不能删除！"});
        f.set.db().exec("delete from jxc_goods where g_sn='D1'");
        // First No, then Yes: the category has to survive the first attempt and go with the
        // second, from the tree and from the table.
        f.box.answer(MsgBox::No);
        tree->actDelete->trigger();
        QVERIFY(tree->itemOfCid(cid));
        f.box.answer(MsgBox::Yes);
        tree->actDelete->trigger();
        QVERIFY(!tree->itemOfCid(cid));
        QCOMPARE(f.value("select count(*) from jxc_goodsclass where gc_cid=?", {cid}), QStringLiteral("0"));
        test::keepScreenshot(&dlg, "spxxgl_add_class.png", f.set.dir);
    }

    void listFiltersByCategoryAndKey()
    {
        Fixture f;
        // Two levels with a goods in each, plus C1 in the default category. That is enough to tell
        // "this category and below" from "this category" and from "everything".
        const qint64 top = createGoodsClass(f.set.db(), kRootClassId);
        const qint64 sub = createGoodsClass(f.set.db(), top);
        const QString topSn = f.value("select gc_sn from jxc_goodsclass where gc_cid=?", {top});
        const QString subSn = f.value("select gc_sn from jxc_goodsclass where gc_cid=?", {sub});
        f.goods("A1", QStringLiteral("苹果"), topSn);
        f.goods("B1", QStringLiteral("香蕉"), subSn);
        f.goods("C1", QStringLiteral("茶杯"));
        TF_Spxxgl w(f.set.dm);
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("商品信息管理"));
        QCOMPARE(shownCodes(w.grid), (QStringList{"A1", "B1", "C1"}));
        QCOMPARE(w.grid->footerText("g_name"), QStringLiteral("3"));
        QCOMPARE(w.tvClass->focusedName(), QStringLiteral("所有类别"));

        w.tvClass->focusCid(top);
        // focusCid moves the focus; the filter is applied by tvClassClick, which stands for the
        // user's click.
        w.tvClassClick();
        QCOMPARE(shownCodes(w.grid), (QStringList{"A1", "B1"}));
        // A key replaces the category filter, whatever the category.
        type(w.edtKey, "xj");
        // xj are the initials of 香蕉. The next key, c1, finds C1 in the default category although
        // another one was picked before, and finds it in lower case.
        QCOMPARE(shownCodes(w.grid), QStringList{"B1"});
        type(w.edtKey, "c1");
        QCOMPARE(shownCodes(w.grid), QStringList{"C1"});
        w.edtKey->clear();
        // An empty key leads back to all goods, not to the category picked earlier.
        QCOMPARE(w.grid->rowCount(), 3);
        w.tvClass->focusCid(kRootClassId);
        w.tvClassClick();
        QCOMPARE(w.grid->rowCount(), 3);

        // The category search focuses by initials or name.
        type(w.edtClassKey, "MR");
        QCOMPARE(w.tvClass->focusedName(), QStringLiteral("默认类别"));
        // A search without a match does not leave the focus where it was but sends it to the root,
        // 所有类别.
        w.edtClassKey->setText(QStringLiteral("无此类"));
        click(w.btnClassKey);
        QCOMPARE(w.tvClass->focusedName(), QStringLiteral("所有类别"));

        // A rename shows at once in the category column.
        w.tvClass->focusCid(kDefaultClassId);
        w.tvClass->currentItem()->setText(0, QStringLiteral("杂货"));
        // Makes C1 the current row, which is the one currentValue reads.
        w.grid->locate("g_sn", "C1");
        QCOMPARE(w.grid->currentValue("gc_name").toString(), QStringLiteral("杂货"));
        test::keepScreenshot(&w, "spxxgl.png", f.set.dir);
    }

    void listDisablesAndDeletes()
    {
        Fixture f;
        f.goods("A1", QStringLiteral("苹果"));
        f.goods("B1", QStringLiteral("香蕉"));
        f.set.db().exec("insert into jxc_goodslist (gl_flag, gl_djh, g_sn) values ('cg','JH261217010001','B1')");
        TF_Spxxgl w(f.set.dm);
        w.show();

        QVERIFY(w.grid->locate("g_sn", "A1"));
        // The tick of the menu entry is brought up to date when the menu is about to open. The
        // test opens no menu, so it sends the signal itself.
        emit w.goodsMenu->aboutToShow();
        QVERIFY(!w.actJy->isChecked());
        w.actJy->trigger();
        // Disabling a goods switches the list to the disabled goods, so the user still sees the
        // one just changed.
        QVERIFY(w.chkJy->isChecked());
        // The discount goods, disabled and under the root's empty code, is among them.
        QCOMPARE(shownCodes(w.grid), (QStringList{"00000000", "A1"}));
        QCOMPARE(f.value("select g_jy from jxc_goods where g_sn='A1'"), QStringLiteral("1"));
        emit w.goodsMenu->aboutToShow();
        QVERIFY(w.actJy->isChecked());
        w.actJy->trigger();
        // Enabling again takes A1 off this view, but the view itself stays until the box is
        // clicked.
        QCOMPARE(shownCodes(w.grid), QStringList{"00000000"});
        QTest::mouseClick(w.chkJy, Qt::LeftButton);
        QCOMPARE(shownCodes(w.grid), (QStringList{"A1", "B1"}));

        QVERIFY(w.grid->locate("g_sn", "B1"));
        click(w.btnDel);
        // B1 has a movement, so the refusal comes without a question. Only for A1, which has none,
        // do the answers No and Yes matter.
        QCOMPARE(f.box.informations(), QStringList{"该商品已发生过业务，不能删除！"});
        QVERIFY(w.grid->locate("g_sn", "A1"));
        f.box.answer(MsgBox::No);
        click(w.btnDel);
        QCOMPARE(w.grid->rowCount(), 2);
        f.box.answer(MsgBox::Yes);
        click(w.btnDel);
        QCOMPARE(shownCodes(w.grid), QStringList{"B1"});
        QCOMPARE(f.value("select count(*) from jxc_goodslist where g_sn='A1'"), QStringLiteral("0"));
    }

    void listAddsThroughTheAddDialog()
    {
        Fixture f({{"cs_spbh", "False"}, {"cs_pyjm", "False"}});
        auto *w = qobject_cast<TF_Spxxgl *>(WindowRegistry::instance().create("TF_Spxxgl", nullptr));
        QVERIFY(w);
        std::unique_ptr<QDialog> owner(w);
        w->show();
        type(w->edtKey, "N");
        // The click on btnAdd blocks while the add dialog is open, so the steps inside it are
        // arranged before.
        whenModal([] {
            auto *dlg = qobject_cast<TF_GoodsAdd *>(QApplication::activeModalWidget());
            QVERIFY(dlg && !dlg->isQuick());
            click(dlg->btnClass);
            click(dlg->btnClassOK);
            dlg->g_sn->setText("N1");
            type(dlg->g_name, QStringLiteral("新品"));
            click(dlg->btnSave);
            // Saving leaves the full dialog open for the next goods; without the exit the click on
            // btnAdd would not return.
            click(dlg->btnExit);
        });
        click(w->btnAdd);
        QCOMPARE(shownCodes(w->grid), QStringList{"N1"}); // the key filter stays
        // 导入 opens the goods import wizard.
        bool wizard = false;
        whenModal([&] {
            auto *imp = qobject_cast<TF_MasterImport *>(QApplication::activeModalWidget());
            wizard = imp && imp->windowTitle() == QStringLiteral("导入商品信息");
        });
        click(w->btnImport);
        QVERIFY(wizard);
        QVERIFY(f.box.informations().isEmpty());
    }

    // Codes and models are stored as typed, names and initials sanitized: the key
    // finds each in the form it is stored in, points included.
    void keyFindsEachColumnAsStored_data()
    {
        // The fixture's x.y is stored with a full-width point and the initials xy, whereas the
        // code A.1 and the model M.2 keep the plain point. A key converted in one way for all
        // columns would miss some of them; case does not matter.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("found");
        QTest::newRow("code with a point") << "A.1" << "A.1";
        QTest::newRow("model with a point") << "m.2" << "B1";
        QTest::newRow("name with a point") << "x.y" << "C1";
        QTest::newRow("initials") << "xy" << "C1";
    }
    void keyFindsEachColumnAsStored()
    {
        QFETCH(QString, key);
        QFETCH(QString, found);
        Fixture f;
        f.goods("A.1", QStringLiteral("甲"));
        f.goods("B1", QStringLiteral("乙"));
        f.goods("C1", QStringLiteral("x.y"));
        // The helper of the fixture takes no model, so it is set directly, before the window
        // loads.
        f.set.db().exec("update jxc_goods set gg_name='M.2' where g_sn='B1'");
        TF_Spxxgl w(f.set.dm);
        w.show();
        type(w.edtKey, key);
        QCOMPARE(shownCodes(w.grid), QStringList{found});
    }

    // Clicking a category writes nothing and keeps the view (here the disabled goods).
    void categoryClickWritesNothing()
    {
        Fixture f;
        // Name and initials are such as saving would not produce: a plain point and made-up
        // initials. Any write caused by the click would change them and show up below.
        f.set.db().exec("update jxc_goodsclass set gc_name='默认.类别', gc_jm='CUSTOM' where gc_cid=2");
        f.goods("A1", QStringLiteral("苹果"));
        f.set.db().exec("update jxc_goods set g_jy=1 where g_sn='A1'");
        TF_Spxxgl w(f.set.dm);
        w.show();
        QTest::mouseClick(w.chkJy, Qt::LeftButton);
        QVERIFY(w.chkJy->isChecked());
        QTreeWidgetItem *item = w.tvClass->itemOfCid(kDefaultClassId);
        QVERIFY(item);
        // A real click on the middle of the item. Views take mouse events on their viewport, so it
        // goes there and not to the tree widget itself.
        QTest::mouseClick(w.tvClass->viewport(), Qt::LeftButton, {}, w.tvClass->visualItemRect(item).center());
        QCoreApplication::processEvents();
        QCOMPARE(w.tvClass->focusedCid(), qint64(kDefaultClassId));
        QCOMPARE(f.value("select gc_name||'|'||gc_jm from jxc_goodsclass where gc_cid=2"),
                 QStringLiteral("默认.类别|CUSTOM"));
        QVERIFY(w.chkJy->isChecked());
        QCOMPARE(shownCodes(w.grid), QStringList{"A1"});
    }

    // Opened again the list focuses 所有类别 and shows every goods.
    void reopenedListShowsEveryGoods()
    {
        Fixture f;
        const qint64 top = createGoodsClass(f.set.db(), kRootClassId);
        f.goods("A1", QStringLiteral("苹果"), f.value("select gc_sn from jxc_goodsclass where gc_cid=?", {top}));
        f.goods("B1", QStringLiteral("香蕉"));
        TF_Spxxgl w(f.set.dm);
        w.show();
        w.tvClass->focusCid(top);
        w.tvClassClick();
        QCOMPARE(shownCodes(w.grid), QStringList{"A1"});
        // The same window object is hidden and shown again, so the category picked before is still
        // in it and must be reset when it is shown.
        w.hide();
        w.show();
        QCOMPARE(w.tvClass->focusedName(), QStringLiteral("所有类别"));
        QCOMPARE(shownCodes(w.grid), (QStringList{"A1", "B1"}));
        // The category search takes initials in any case.
        type(w.edtClassKey, "mr");
        QCOMPARE(w.tvClass->focusedName(), QStringLiteral("默认类别"));
    }

    // 显示该类别商品 shows the category and the ones below it, by code prefix.
    void showClassGoodsByPrefix()
    {
        Fixture f;
        // The code 1001101 contains 1101 at its end but does not begin with it. Y1 therefore
        // appears if the search looks anywhere in the code instead of at the front.
        f.set.db().execScript("insert into jxc_goodsclass (gc_cid, gc_pid, gc_sn, gc_name) values (50, 1, '1101', '甲');"
                              "insert into jxc_goodsclass (gc_cid, gc_pid, gc_sn, gc_name) values (51, 1, '1001', '乙');"
                              "insert into jxc_goodsclass (gc_cid, gc_pid, gc_sn, gc_name) values (52, 51, '1001101', '丙');"
                              "insert into jxc_goodsclass (gc_cid, gc_pid, gc_sn, gc_name) values (53, 50, '1101100', '丁');");
        f.goods("X1", QStringLiteral("一"), "1101");
        f.goods("Y1", QStringLiteral("二"), "1001101");
        f.goods("Z1", QStringLiteral("三"), "1101100");
        TF_Spxxgl w(f.set.dm);
        w.show();
        // The command takes the category of the current row, so X1 with code 1101 has to be
        // current first. Z1 comes along through 1101100.
        QVERIFY(w.grid->locate("g_sn", "X1"));
        w.actShowClass->trigger();
        QCOMPARE(shownCodes(w.grid), (QStringList{"X1", "Z1"}));
    }

    // A remembered category deleted meanwhile is no longer offered.
    // Opened again with the category it remembers, the dialog proposes that
    // category's next code, as picking it does.
    void reopenedDialogProposesTheRememberedCategorysCode()
    {
        Fixture f({{"cs_spbh", "True"}, {"cs_pyjm", "False"}});
        TF_Spxxgl_Add dlg(f.set.dm);
        dlg.show();
        click(dlg.btnClass);
        dlg.tvClass->focusCid(kDefaultClassId);
        click(dlg.btnClassOK);
        const QString first = dlg.g_sn->text();
        QVERIFY(!first.isEmpty());
        type(dlg.g_name, QStringLiteral("绿茶"));
        click(dlg.btnSave);
        QCOMPARE(f.value("select count(*) from jxc_goods where g_sn=?", {first}), QStringLiteral("1"));
        // Hiding and showing the same dialog keeps the category but makes it fill in the code
        // again, this time with no click in the category panel.
        dlg.hide();

        dlg.show();
        QCOMPARE(dlg.gc_name->text(), QStringLiteral("默认类别"));
        QCOMPARE(dlg.g_sn->text(), getNewGoodsSn(f.set.db(), QString::number(kDefaultClassId)));
        const QString second = dlg.g_sn->text();
        QVERIFY(second != first);
        type(dlg.g_name, QStringLiteral("红茶"));
        click(dlg.btnSave);
        QVERIFY(f.box.informations().isEmpty());
        // The proposed code must also be usable: the second save goes through without a message
        // and under exactly that code.
        QCOMPARE(f.value("select g_name from jxc_goods where g_sn=?", {second}), QStringLiteral("红茶"));
    }

    // Deleting the category the grid is filtered on leaves the grid on what the
    // tree focuses then (its parent), never on the category that is gone.
    void deletedCategoryLeavesTheGridOnTheTreesFocus()
    {
        Fixture f;
        const qint64 top = createGoodsClass(f.set.db(), kRootClassId);
        const qint64 sub = createGoodsClass(f.set.db(), top);
        const QString topSn = f.value("select gc_sn from jxc_goodsclass where gc_cid=?", {top});
        f.goods("A1", QStringLiteral("苹果"), topSn);
        f.goods("C1", QStringLiteral("茶杯"));
        TF_Spxxgl w(f.set.dm);
        w.show();
        // One step of the test: the category to delete, the one the tree has to focus afterwards,
        // and the codes the grid has to show then.
        struct Case { qint64 cid; qint64 focusAfter; QStringList shown; };
        // The empty sub-category first (the grid goes to its parent), then, its
        // goods moved away, the top one (the grid goes to 所有类别).
        for (const Case &c : {Case{sub, top, {"A1"}}, Case{top, kRootClassId, {"A1", "C1"}}}) {
            if (c.cid == top) {
                // A category with goods cannot be deleted, so A1 is moved to the default category.
                // The change bypasses the windows, and the event tells the open list to load
                // again.
                f.set.db().exec("update jxc_goods set gc_sn='1000' where g_sn='A1'");
                emit GoodsEvents::instance().goodsChanged();
            }
            w.tvClass->focusCid(c.cid);
            w.tvClassClick();
            // Nothing is shown in either pass, which proves that the grid is filtered on the
            // category about to go.
            QCOMPARE(w.grid->rowCount(), 0);
            f.box.answer(MsgBox::Yes);
            w.tvClass->actDelete->trigger();
            QVERIFY(!w.tvClass->itemOfCid(c.cid));
            QCOMPARE(w.tvClass->focusedCid(), c.focusAfter);
            // After the sub-category A1 of its parent appears; after the parent the root shows
            // both goods.
            QCOMPARE(shownCodes(w.grid), c.shown);
        }
    }

    void goneCategoryIsNotOffered()
    {
        Fixture f({{"cs_spbh", "False"}, {"cs_pyjm", "False"}});
        const qint64 cid = createGoodsClass(f.set.db(), kRootClassId);
        TF_Spxxgl_Add dlg(f.set.dm);
        dlg.show();
        click(dlg.btnClass);
        dlg.tvClass->focusCid(cid);
        click(dlg.btnClassOK);
        QCOMPARE(dlg.gc_name->text(), QStringLiteral("新类别"));
        dlg.hide();
        // Deleted through the logic while the dialog is hidden, so no action of its own tells the
        // dialog about it; it must look for itself when shown.
        deleteGoodsClass(f.set.db(), cid);
        dlg.show();
        QVERIFY(dlg.gc_name->text().isEmpty());
        dlg.g_sn->setText("G1");
        type(dlg.g_name, QStringLiteral("商品"));
        click(dlg.btnSave);
        // The message is the one for a missing category: the dialog has forgotten the old choice,
        // so the save never gets as far as a category that no longer exists.
        QCOMPARE(f.box.informations(), QStringList{"类别名称必须填写！"});
        QCOMPARE(f.value("select count(*) from jxc_goods where g_sn='G1'"), QStringLiteral("0"));
    }

    // Amounts and quantities show in the formats of the settings.
    void dialogFieldsShowTheSettingsFormats()
    {
        Fixture f;
        // Three decimals for quantities and two for amounts, so that 3.000 and ￥1,234.56 show
        // which setting a field follows.
        loginState().slDecimals = 3;
        TF_Spxxgl_Add dlg(f.set.dm);
        dlg.show();
        test::activate(&dlg);
        // A field without the focus shows currency sign, thousands separators and fixed decimals;
        // with the focus it shows the bare number for typing.
        QCOMPARE(dlg.g_jj->text(), QStringLiteral("￥0.00"));
        dlg.g_jj->setFocus();
        QCOMPARE(dlg.g_jj->text(), QStringLiteral("0"));
        type(dlg.g_jj, "1234.56");
        QCOMPARE(dlg.g_jj->value(), Decimal::fromString("1234.56"));
        dlg.g_kc->setFocus();
        type(dlg.g_kc, "3");
        dlg.g_name->setFocus();
        QCOMPARE(dlg.g_jj->text(), QStringLiteral("￥1,234.56"));
        QCOMPARE(dlg.g_kc->text(), QStringLiteral("3.000"));
        dlg.g_jj->setFocus();
        QCOMPARE(dlg.g_jj->text(), QStringLiteral("1234.56"));
        // A total of 10 over 3 keeps its decimals, however it is shown.
        dlg.tcbze->setFocus();
        type(dlg.tcbze, "10");
        dlg.g_name->setFocus();
        QCOMPARE(dlg.g_pjjj->text(), QStringLiteral("￥3.33"));
        // The display is rounded to 3.33, but the value behind it is not: 3.33 x 3 would give 9.99
        // instead of 10.
        QCOMPARE(dlg.g_pjjj->value(), Decimal(10) / Decimal(3));
    }

    // A product beyond what the columns hold is refused, not shown wrapped round.
    void overflowingTotalIsRefused()
    {
        Fixture f;
        TF_Spxxgl_Add dlg(f.set.dm);
        dlg.show();
        // 10000000 x 1000000 is 10^13, which is out of range. The user gets one message, and the
        // total does not turn negative as a wrapped product would.
        type(dlg.g_pjjj, "10000000");
        type(dlg.g_kc, "1000000");
        QCOMPARE(f.box.errors().size(), 1);
        QVERIFY(f.box.errors().first().startsWith(QStringLiteral("数值超出范围")));
        QVERIFY(!dlg.tcbze->value().isNegative());
    }

    // Empty and overlong category names are refused plainly; the tree keeps the stored name.
    void categoryNameRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty") << "  " << "类别名称不能为空！";
        QTest::newRow("too long") << QString(65, QChar(0x8336)) << "类别名称不能超过64个字符！";
    }
    void categoryNameRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, refusal);
        Fixture f;
        TF_Spxxgl w(f.set.dm);
        w.show();
        QTreeWidgetItem *item = w.tvClass->itemOfCid(kDefaultClassId);
        item->setText(0, name);
        QCOMPARE(f.box.informations(), QStringList{refusal});
        // A refused name is shown as plain information, not as an error of the database.
        QCOMPARE(f.box.errors(), QStringList());
        // The tree may restore the old name a little later, once the event loop runs, so the check
        // waits for it instead of comparing at once.
        QTRY_COMPARE(w.tvClass->itemOfCid(kDefaultClassId)->text(0), QStringLiteral("默认类别"));
        QCOMPARE(f.value("select gc_name from jxc_goodsclass where gc_cid=2"), QStringLiteral("默认类别"));
    }

    // The discount goods is listed among the disabled goods but cannot be deleted.
    void discountGoodsIsKept()
    {
        Fixture f;
        TF_Spxxgl w(f.set.dm);
        w.show();
        // The discount goods is disabled and so is missing from the list as it opens; the box
        // switches to the view that shows it.
        QTest::mouseClick(w.chkJy, Qt::LeftButton);
        QVERIFY(w.grid->locate("g_sn", "00000000"));
        click(w.btnDel);
        QCOMPARE(f.box.informations(), QStringList{"优惠商品为系统内置商品，不能删除！"});
        QCOMPARE(f.value("select count(*) from jxc_goods where g_sn='00000000'"), QStringLiteral("1"));
    }

    void listLoadsQuicklyOverALargeAccountSet()
    {
        Fixture f;
        Database &db = f.set.db();
        {
            // One transaction around the 105000 inserts; a commit for each would make the test
            // very slow. It has to be committed before the window loads the list.
            Transaction tx(db);
            for (int i = 0; i < 5000; ++i)
                db.exec("insert into jxc_goods (g_sn, g_name, g_jm, gc_cid, gc_sn, g_jy, g_kc) values (?,?,?,2,'1000',0,?)",
                        {QStringLiteral("S%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("商品%1").arg(i),
                         QStringLiteral("SP%1").arg(i), i % 7});
            // i % 5000 spreads the movements over all goods, 20 for each, and pads the number to
            // five digits just as the codes above are, so that they match.
            for (int i = 0; i < 100000; ++i)
                db.exec("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl) values ('xs',?,'2026-12-01',?,1)",
                        {QStringLiteral("XS%1").arg(i), QStringLiteral("S%1").arg(i % 5000, 5, 10, QLatin1Char('0'))});
            tx.commit();
        }
        // Times are the benchmark's business (jxc-bench); here the large list must
        // load, filter and answer the delete check correctly.
        TF_Spxxgl w(f.set.dm);
        w.show();
        QCOMPARE(w.grid->rowCount(), 5000);
        type(w.edtKey, "SP499");
        // The initials SP499 and SP4990 to SP4999, 1 + 10 rows. The codes do not match, having no
        // P.
        QCOMPARE(w.grid->rowCount(), 11);
        QVERIFY(w.grid->locate("g_sn", "S04999"));
        // S04999 is within the filter and has movements, so the check has to find them among the
        // 100000 rows.
        click(w.btnDel);
        QCOMPARE(f.box.informations(), QStringList{"该商品已发生过业务，不能删除！"});
    }
};

// Widgets need a full QApplication, unlike the logic test, which does without.
QTEST_MAIN(TstGoodsWindows)
#include "tst_spxxgl_windows.moc"
