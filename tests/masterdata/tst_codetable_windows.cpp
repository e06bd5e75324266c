// The code-table lists driven offscreen: adding through the name dialogs and the
// inline panel, refilling the opener's combo box on the way back, deleting with
// its refusals, renaming customer types, and a picture of each list.
#include "core/widgets/comboFill.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/windowRegistry.h"
#include "masterdata/codeTable.h"
#include "masterdata/masterdataWindows.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace jxc;
using test::whenModal;

namespace {

// An account set with the code tables registered and an opener holding one combo box.
struct Opener {
    // Members are destroyed in reverse order of declaration, so the window and its child lists go
    // first, while the message box script and the account set they may still use are alive. Keep
    // set and box above window.
    test::AccountSet set;
    test::ScriptedMsgBox box;
    QDialog window;
    // The window owns the box as its Qt parent, so nothing deletes it here. The initializer takes
    // the address of window, which is why window must be declared first.
    QComboBox *combo = new QComboBox(&window);
    Opener()
    {
        // The registry is reached through a static instance, but set.dm belongs to this Opener, so
        // the registration is repeated for each new Opener.
        registerMasterdataWindows(WindowRegistry::instance(), set.dm);
        window.show();
    }
    ~Opener()
    {
        // The lists are children of the opener and go with it.
    }
    template <class T>
    T *list() const
    {
        return window.findChild<T *>();
    }
    // Results come back as text, so the tests compare even counts with strings such as "1".
    QString value(const QString &sql, const Params &p = {}) { return set.value(sql, p); }
};

// A failed QVERIFY returns only from this helper: the test is marked as failed, but the caller
// carries on with its next line. The null check comes first so that a missing button is not
// dereferenced.
void click(QPushButton *b)
{
    QVERIFY(b && b->isVisible() && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

// In the list shown now: 增加, the name typed into the dialog and saved with F5.
void addThroughDialog(TF_CodeTable *list, const QString &name)
{
    // The callback has to be armed before the button is clicked, because the click does not return
    // until the modal dialog has closed. The same order holds wherever whenModal is used here,
    // nested calls included.
    whenModal([list, name] {
        TF_CodeName *d = list->nameDialog();
        QVERIFY(d && d->isVisible());
        test::activate(d);
        d->edtName->setText(name);
        QTest::keyClick(d, Qt::Key_F5);
        // A closed dialog shows that the name was accepted; a refused one stays open, as
        // emptyNameIsRefusedInTheDialog checks.
        QVERIFY(!d->isVisible());
    });
    click(list->btnAdd);
}

// Gives null when the active modal widget is not a TF_CodeTable. Callers therefore fetch the list
// before they open its name dialog and hand the pointer to the inner callback.
TF_CodeTable *shownList()
{
    return qobject_cast<TF_CodeTable *>(QApplication::activeModalWidget());
}

} // namespace

// Each test that opens a window builds its own Opener, so codes and row counts start from the same
// seeded tables. The usual course is to arm a callback, open the list, let the callback work and
// close it, and then check the combo box and the database once the opening call has returned.
class TstCodeTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // With the tag spxxgl_add the box is refilled although the list is left with btnExit, whereas
    // unitWaitsForOk needs btnOK for that.
    void colourAddedFromTheGoodsDialogStaysSelectedAfterExit()
    {
        Opener o;
        whenModal([] {
            TF_CodeTable *list = shownList();
            QVERIFY(list);
            QCOMPARE(list->windowTitle(), QStringLiteral("颜色管理"));
            // The blanks around the name are deliberate: the row read back must hold the trimmed
            // text, and it must be the focused row.
            addThroughDialog(list, QStringLiteral(" 黑色 "));
            QCOMPARE(list->grid->currentValue("color_name").toString(), QStringLiteral("黑色"));
            click(list->btnExit);
        });
        openCodeTable(&o.window, "TF_Color", "spxxgl_add", o.combo);
        QCOMPARE(o.combo->itemText(0), QStringLiteral("增加新颜色..."));
        QCOMPARE(o.combo->currentText(), QStringLiteral("黑色"));
        // The seeded colours take 100001 and 100002, so the next code given out is 100003.
        QCOMPARE(o.value("SELECT color_sn FROM jxc_color WHERE color_name='黑色'"), QStringLiteral("100003"));
        // The caller noted for the list must be gone once it has closed, so that it cannot be
        // taken for the caller of a later opening.
        QVERIFY(pendingCodeTableCaller().callerForm.isEmpty());
    }

    // Leaving with btnExit stores the new unit but keeps the box empty; only the second visit,
    // closed with btnOK, fills it and selects the focused unit.
    void unitWaitsForOk()
    {
        Opener o;
        whenModal([] {
            TF_CodeTable *list = shownList();
            addThroughDialog(list, QStringLiteral("箱"));
            click(list->btnExit);
        });
        openCodeTable(&o.window, "TF_Dwgl", "spxxgl_modi", o.combo);
        QCOMPARE(o.combo->count(), 0);
        QCOMPARE(o.value("SELECT count(*) FROM jxc_dw WHERE dw_name='箱'"), QStringLiteral("1"));

        whenModal([] {
            TF_CodeTable *list = shownList();
            // The add dialog starts empty again; the newest unit is first and focused.
            whenModal([list] {
                QVERIFY(list->nameDialog()->edtName->text().isEmpty());
                // Cancelling must leave the list as it was, since the check after the click still
                // expects 箱 in the focused row.
                list->nameDialog()->reject();
            });
            click(list->btnAdd);
            QCOMPARE(list->grid->currentValue("dw_name").toString(), QStringLiteral("箱"));
            click(list->btnOK);
        });
        openCodeTable(&o.window, "TF_Dwgl", "spxxgl_modi", o.combo);
        QCOMPARE(o.combo->currentText(), QStringLiteral("箱"));
        QCOMPARE(o.combo->itemText(0), QStringLiteral("增加新单位..."));
    }

    void departmentFromReworkAndFromTheMainWindow()
    {
        Opener o;
        whenModal([] {
            TF_CodeTable *list = shownList();
            QCOMPARE(list->windowTitle(), QStringLiteral("部门管理"));
            addThroughDialog(list, QStringLiteral("质检部"));
            click(list->btnOK);
        });
        openCodeTable(&o.window, "TF_Dept", "sctk", o.combo);
        QCOMPARE(o.combo->currentText(), QStringLiteral("质检部"));
        // The box carries the code beside the name. Four departments are seeded, so the added one
        // gets 100005.
        QCOMPARE(getCxComboCode(o.combo, o.combo->currentIndex()), QStringLiteral("100005"));
        // For this caller the entry for adding stands last, while the colour and unit boxes have
        // it first.
        QCOMPARE(o.combo->itemText(o.combo->count() - 1), QStringLiteral("添加新部门..."));

        // Without a tag (the main window), 修改 renames and 确定 only closes.
        QComboBox untouched(&o.window);
        whenModal([] {
            TF_CodeTable *list = shownList();
            // The row is found by its code because the name is what changes.
            QVERIFY(list->grid->locate("de_sn", "100005"));
            whenModal([list] {
                TF_CodeName *d = list->nameDialog();
                QCOMPARE(d->objectName(), QStringLiteral("F_Dept_Sele"));
                QCOMPARE(d->edtName->text(), QStringLiteral("质检部"));
                QCOMPARE(d->edtName->maxLength(), 16);
                // The mode is set only while the dialog is open; the check after the click expects
                // it to be empty again.
                QCOMPARE(list->openMode(), QStringLiteral("modi"));
                d->edtName->setText(QStringLiteral("品管部"));
                click(d->btnSave);
            });
            click(list->btnModi);
            QVERIFY(list->openMode().isEmpty());
            click(list->btnOK);
        });
        openProgramWindow(&o.window, "TF_Dept");
        QCOMPARE(o.value("SELECT de_name FROM jxc_dept WHERE de_sn='100005'"), QStringLiteral("品管部"));
        // A second box in the same window stays empty, so an opening without a tag does not go
        // looking for a box to fill.
        QCOMPARE(untouched.count(), 0);
    }

    void emptyNameIsRefusedInTheDialog()
    {
        Opener o;
        whenModal([&o] {
            TF_CodeTable *list = shownList();
            whenModal([list] {
                TF_CodeName *d = list->nameDialog();
                d->edtName->setText(QStringLiteral("  "));
                // Two blanks count as an empty name. The refusal keeps the dialog open, so the
                // callback has to reject it before the outer click on btnAdd can return.
                click(d->btnSave);
                QVERIFY(d->isVisible());
                d->reject();
            });
            click(list->btnAdd);
            QCOMPARE(o.box.informations(), QStringList{"货架名称必须填写！"});
            click(list->btnExit);
        });
        openCodeTable(&o.window, "TF_HJxx", "cgjh_goods_add", o.combo);
        QCOMPARE(o.value("SELECT count(*) FROM jxc_hjxx"), QStringLiteral("1"));
    }

    void deletingInTheList()
    {
        Opener o;
        // One document row naming department 100001 is enough to make it count as in use, which
        // the first deletion below runs into.
        o.set.db().exec("INSERT INTO jxc_scrkd (gl_djh, de_sn) VALUES ('SC261217010001','100001')");
        whenModal([&o] {
            TF_CodeTable *list = shownList();
            QVERIFY(list->grid->locate("de_sn", "100001"));
            click(list->btnDel);
            QCOMPARE(o.box.informations(), QStringList{"该部门已经在使用，不能删除！"});
            QVERIFY(list->grid->locate("de_sn", "100002"));
            // Answers are used up in the order they are queued. The first click on btnDel gets No
            // and the list keeps its 4 rows; the second gets Yes and 3 remain.
            o.box.answer(MsgBox::No).answer(MsgBox::Yes);
            click(list->btnDel);
            QCOMPARE(list->grid->rowCount(), 4);
            click(list->btnDel);
            QCOMPARE(list->grid->rowCount(), 3);
            QCOMPARE(o.box.questions().last(), QStringLiteral("您确定要删除该部门信息吗！"));
            click(list->btnExit);
        });
        openCodeTable(&o.window, "TF_Dept", "bmly", o.combo);
        QCOMPARE(o.value("SELECT count(*) FROM jxc_dept WHERE de_sn='100002'"), QStringLiteral("0"));
        QCOMPARE(o.combo->count(), 0); // 退出 leaves the opener alone

        // A deleted colour refills the goods dialog's box at once.
        whenModal([&o] {
            TF_CodeTable *list = shownList();
            QVERIFY(list->grid->locate("color_sn", "100002"));
            o.box.answer(MsgBox::Yes);
            click(list->btnDel);
            QTest::keyClick(list, Qt::Key_Escape);
        });
        openCodeTable(&o.window, "TF_Color", "spxxgl_add", o.combo);
        // Two entries are left: the one for adding a colour and 红色, the only seeded colour not
        // deleted. The list was closed with Esc, so the refill came from the deletion itself.
        QCOMPARE(o.combo->count(), 2);
        QCOMPARE(o.combo->currentText(), QStringLiteral("红色"));
    }

    // Regions and supplier types ask their delete question under "系统提示".
    void deleteQuestionTitles_data()
    {
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("title");
        QTest::newRow("region") << "TF_Zone" << "您确定要删除当前地区吗！" << "系统提示";
        QTest::newRow("supplier type") << "TF_Ghsgl_Type" << "您确定要删除当前类型吗！" << "系统提示";
        QTest::newRow("colour") << "TF_Color" << "您确定要删除该颜色信息吗！" << "信息提醒";
    }
    void deleteQuestionTitles()
    {
        QFETCH(QString, windowClass);
        QFETCH(QString, question);
        QFETCH(QString, title);
        Opener o;
        whenModal([&o] {
            TF_CodeTable *list = shownList();
            // Taking the last row spares the data table a code for each window; the list must hold
            // at least one row.
            QVERIFY(list->grid->setCurrentRow(list->Q_List.rowCount() - 1));
            o.box.answer(MsgBox::No);
            click(list->btnDel);
            QTest::keyClick(list, Qt::Key_Escape);
        });
        openCodeTable(&o.window, windowClass, QString(), o.combo);
        // Exactly one box means that the question was neither preceded by a refusal nor followed
        // by another message after No.
        QCOMPARE(o.box.shown().size(), size_t(1));
        QCOMPARE(o.box.shown().front().text, question);
        QCOMPARE(o.box.shown().front().title, title);
    }

    // Regions are edited in a panel inside the list, so no second modal window appears and no
    // nested callback is needed. Region 100001 is made the default beforehand, so that saving a
    // new default has something to replace.
    void regionPanelKeepsOneDefault()
    {
        Opener o;
        o.set.db().exec("UPDATE jxc_zone SET z_default=1 WHERE z_sn='100001'");
        whenModal([&o] {
            TF_CodeTable *list = shownList();
            QCOMPARE(list->windowTitle(), QStringLiteral("基本资料设置"));
            QVERIFY(list->pnlEdit->isHidden());
            click(list->btnAdd);
            QVERIFY(!list->pnlEdit->isHidden());
            // While the panel is open the list's add and modify buttons are locked, so a second
            // edit cannot start over the first.
            QVERIFY(!list->btnAdd->isEnabled() && !list->btnModi->isEnabled());
            // The refused save leaves the panel open, and the name is then filled in and saved
            // from the same panel.
            click(list->btnPanelOK);
            QCOMPARE(o.box.informations(), QStringList{"地区名称必须填写！"});
            list->edtName->setText(QStringLiteral("华南"));
            list->chkDefault->setChecked(true);
            test::keepScreenshot(list, "code_zone_panel.png", o.set.dir);
            click(list->btnPanelOK);
            QVERIFY(list->pnlEdit->isHidden());
            QVERIFY(list->btnAdd->isEnabled());
            QCOMPARE(list->grid->currentValue("z_name").toString(), QStringLiteral("华南"));
            // A double-click opens the focused region for changing.
            QVERIFY(list->grid->locate("z_sn", "100002"));
            click(list->btnModi);
            QCOMPARE(list->edtName->text(), QStringLiteral("地市区域"));
            QVERIFY(!list->chkDefault->isChecked());
            click(list->btnPanelExit);
            QVERIFY(list->pnlEdit->isHidden());
            click(list->btnExit);
        });
        openCodeTable(&o.window, "TF_Zone", "khgl_add", o.combo);
        // The new region follows 100001 to 100003 and gets 100004. A result of that single code
        // shows that the old default on 100001 was cleared.
        QCOMPARE(o.value("SELECT group_concat(z_sn) FROM jxc_zone WHERE z_default<>0"), QStringLiteral("100004"));
        QCOMPARE(o.combo->itemText(0), QString());
        // The box takes the region focused on leaving, 100002, and not the one just added. Its
        // first entry is blank instead of an entry for adding.
        QCOMPARE(o.combo->currentText(), QStringLiteral("地市区域"));

        // Esc closes without touching the opener; the supplier-type field refuses special characters.
        o.combo->clear();
        whenModal([] {
            TF_CodeTable *list = shownList();
            click(list->btnAdd);
            list->edtName->setFocus();
            // The text is sent as key strokes because QLineEdit::setText does not apply a
            // validator. From "D@x!" the signs @ and ! are dropped and Dx remains.
            QTest::keyClicks(list->edtName, QStringLiteral("D@x!"));
            QCOMPARE(list->edtName->text(), QStringLiteral("Dx"));
            // Esc is pressed with the panel still open and Dx typed; it closes the whole list and
            // stores nothing, so the table keeps its 3 types.
            QTest::keyClick(list, Qt::Key_Escape);
        });
        openCodeTable(&o.window, "TF_Ghsgl_Type", "ghsgl_modi", o.combo);
        QCOMPARE(o.combo->count(), 0);
        QCOMPARE(o.value("SELECT count(*) FROM jxc_ghstype"), QStringLiteral("3"));
    }

    void customerTypeRename()
    {
        Opener o;
        // Customer rows hold a copy of the type name beside its code, so a rename has to reach
        // jxc_khxx too. This customer starts with 一级 and must end with 批发.
        o.set.db().exec("INSERT INTO jxc_khxx (kh_sn, kh_name, kt_sn, kt_name) VALUES ('100002','甲','1001','一级')");
        whenModal([] {
            TF_CodeTable *list = shownList();
            // Customer types can only be renamed, so both button pointers are null in this list
            // and must be tested before use.
            QVERIFY(!list->btnAdd && !list->btnDel);
            QVERIFY(list->grid->locate("kt_sn", "1001"));
            whenModal([list] {
                TF_CodeName *d = list->nameDialog();
                QCOMPARE(d->windowTitle(), QStringLiteral("客户类型修改"));
                QCOMPARE(d->edtName->text(), QStringLiteral("一级"));
                d->edtName->setText(QStringLiteral("批发"));
                click(d->btnSave);
            });
            click(list->btnModi);
            click(list->btnOK);
        });
        // The last argument is the code of the customer being changed. For 100002 the box is
        // refilled on btnOK; for 100001, further down, the same button leaves it empty.
        openCodeTable(&o.window, "TF_Khgl_Type", "khgl_modi", o.combo, "100002");
        QCOMPARE(o.value("SELECT kt_name FROM jxc_khxx WHERE kh_sn='100002'"), QStringLiteral("批发"));
        QCOMPARE(o.combo->currentText(), QStringLiteral("批发"));
        QCOMPARE(getCxComboCode(o.combo, o.combo->currentIndex()), QStringLiteral("1001"));

        // Changing a retail customer: the list leaves the box as it was.
        o.combo->clear();
        whenModal([] { click(shownList()->btnOK); });
        openCodeTable(&o.window, "TF_Khgl_Type", "khgl_modi", o.combo, "100001");
        QCOMPARE(o.combo->count(), 0);
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("windowClass");
        for (const char *cls : {"TF_Color", "TF_Dwgl", "TF_HJxx", "TF_Dept", "TF_Zone", "TF_Ghsgl_Type", "TF_Khgl_Type"})
            QTest::newRow(cls) << cls;
    }
    void pictures()
    {
        QFETCH(QString, windowClass);
        Opener o;
        whenModal([&o, windowClass] {
            TF_CodeTable *list = shownList();
            QVERIFY(list);
            test::keepScreenshot(list, "code_" + windowClass + ".png", o.set.dir);
            // Lists with an inline panel have no name dialog, so one picture is enough for them.
            if (list->pnlEdit)
                return;
            whenModal([&o, list, windowClass] {
                QVERIFY(list->nameDialog() && list->nameDialog()->isVisible());
                test::keepScreenshot(list->nameDialog(), "code_" + windowClass + "_dialog.png", o.set.dir);
            });
            // The customer type list has no add button, so its dialog is reached through btnModi.
            click(list->btnAdd ? list->btnAdd : list->btnModi);
        });
        openProgramWindow(&o.window, windowClass);
    }
};

// The test class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it or the program will not link.
QTEST_MAIN(TstCodeTables)
#include "tst_codetable_windows.moc"
