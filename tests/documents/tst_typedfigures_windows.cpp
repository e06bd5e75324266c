// What the operator types is what is stored, through the dialogs the program
// opens from its main window: the goods' opening stock, a kit's component
// quantity and the quantity of a purchase or sales line take the decimal
// point at every setting of decimals, store the figure as typed, and refuse a
// figure with more decimals than the setting allows with a message naming
// them (the dialog stays open and nothing is written).
#include "core/widgets/amountEdit.h"
#include "documents/documentWindow.h"
#include "documents/goodsPicker.h"
#include "documents/lineDialog.h"
#include "masterdata/kitSection.h"
#include "masterdata/spxxgl.h"
#include "masterdata/spxxglAdd.h"
#include "tests/documents/documentProgram.h"

#include <QCheckBox>
#include <QFrame>

using namespace jxc;
using test::click;
using test::modal;
using test::whenModal;

namespace {

// Selects the field's text and types `text` into it, as the operator does.
void typeOver(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Runs `step` in the goods add dialog opened from the goods list.
void inGoodsAdd(test::DocumentProgram &p, const std::function<void(TF_GoodsAdd *)> &step)
{
    p.open<TF_Spxxgl>(QStringLiteral("btn_Menu6_Btn1"), [&](TF_Spxxgl *list) {
        whenModal([&] {
            auto *d = modal<TF_GoodsAdd>();
            QVERIFY(d);
            click(d->btnClass);
            click(d->btnClassOK);
            d->g_sn->setText(QStringLiteral("300009"));
            d->g_name->setText(QStringLiteral("五金套装"));
            step(d);
        });
        click(list->btnAdd);
    });
}

// Runs `step` in the line dialog of a pick of `goods` in the document
// window opened by `button`; the picker's OK then copies what was picked,
// and `after` runs in the window.
void inPickedLine(test::DocumentProgram &p, const QString &button, const QString &goods,
                  const std::function<void(LineDialog *)> &step, const std::function<void()> &after)
{
    p.open<DocumentWindow>(button, [&](DocumentWindow *w) {
        whenModal([&] {
            auto *picker = modal<GoodsPicker>();
            QVERIFY(picker);
            QVERIFY(picker->gridGoods->locate(QStringLiteral("g_sn"), goods));
            whenModal([&] {
                auto *d = modal<LineDialog>();
                QVERIFY(d);
                step(d);
            });
            click(picker->btnSele);
            click(picker->btnOK);
        });
        click(w->btnAddOld);
        after();
    });
}

} // namespace

class TstTypedFigures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::startWindowTests(); }

    void typedFigures_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("decimals"); // cs_cbjs, the decimals of quantities
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored"); // empty: nothing written

        const QString none = QString();
        QTest::newRow("opening stock, 0 decimals, 2.5")
            << "goods" << 0 << "2.5" << "期初库存最多只能输入0位小数，请重新输入！" << none;
        QTest::newRow("opening stock, 0 decimals, 3") << "goods" << 0 << "3" << none << "3";
        QTest::newRow("opening stock, 1 decimal, 2.5") << "goods" << 1 << "2.5" << none << "2.5";
        QTest::newRow("opening stock, 2 decimals, 2.50") << "goods" << 2 << "2.50" << none << "2.5";
        QTest::newRow("kit quantity, 0 decimals, 2.5")
            << "kit" << 0 << "2.5" << "配料数量最多只能输入0位小数，请重新输入！" << none;
        QTest::newRow("kit quantity, 2 decimals, 0.25") << "kit" << 2 << "0.25" << none << "0.25";
        QTest::newRow("kit quantity, 2 decimals, 0.125")
            << "kit" << 2 << "0.125" << "配料数量最多只能输入2位小数，请重新输入！" << none;
        QTest::newRow("purchase line, 0 decimals, 2.5")
            << "purchase" << 0 << "2.5" << "数量最多只能输入0位小数，请重新输入！" << none;
        QTest::newRow("purchase line, 0 decimals, 4") << "purchase" << 0 << "4" << none << "4";
        QTest::newRow("purchase line, 3 decimals, 2.125") << "purchase" << 3 << "2.125" << none << "2.125";
        QTest::newRow("sales line, 0 decimals, 1.5")
            << "sale" << 0 << "1.5" << "数量最多只能输入0位小数，请重新输入！" << none;
        QTest::newRow("sales line, 1 decimal, 1.5") << "sale" << 1 << "1.5" << none << "1.5";
    }

    void typedFigures()
    {
        QFETCH(QString, dialog);
        QFETCH(int, decimals);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        test::DocumentProgram p;
        p.db().exec("UPDATE jxc_xtcs SET cs_cbjs = ?, cs_xsws = 2, cs_kc = 1, cs_spbh = 0", {decimals});
        const QString part = p.addGoods(QStringLiteral("200001"), QStringLiteral("螺丝"), 10, "1", "2");
        p.db().exec("UPDATE jxc_goods SET g_sj = 3 WHERE g_sn = ?", {part});
        p.loginAs();

        bool stayedOpen = false;
        QString got;
        if (dialog == QLatin1String("goods")) {
            inGoodsAdd(p, [&](TF_GoodsAdd *d) {
                typeOver(d->g_kc, typed);
                click(d->btnSave);
                stayedOpen = d->isVisible() && d->g_sn->text() == QLatin1String("300009");
            });
            got = p.value(QStringLiteral("SELECT g_kc FROM jxc_goods WHERE g_sn = '300009'"));
        } else if (dialog == QLatin1String("kit")) {
            inGoodsAdd(p, [&](TF_GoodsAdd *d) {
                d->chkTssp->setChecked(true);
                KitSection *kit = d->grpKit;
                click(kit->btnAdd);
                QVERIFY(kit->gridGoods->locate(QStringLiteral("g_sn"), part));
                whenModal([&] {
                    auto *sele = modal<TF_Spxxgl_Sele>();
                    QVERIFY(sele);
                    typeOver(sele->pl_sl, typed);
                    click(sele->btnOK);
                    stayedOpen = sele->isVisible();
                });
                click(kit->btnGoodsOK);
                // The component waits in the kit section for the goods' save.
                got = p.value(QStringLiteral("SELECT pl_sl FROM jxc_plxx WHERE pl_gsn = ?"), {part});
            });
        } else {
            const bool sale = dialog == QLatin1String("sale");
            const QString sql =
                sale ? QStringLiteral("SELECT ls_sl FROM jxc_lsxssp") : QStringLiteral("SELECT jh_sl FROM jxc_jhsp");
            inPickedLine(
                p, sale ? QStringLiteral("btn_Menu2_Btn1") : QStringLiteral("btn_Menu1_Btn1"), part,
                [&](LineDialog *d) {
                    typeOver(d->tsl, typed);
                    QCOMPARE(d->tsl->text(), typed); // the point is taken
                    click(d->btnOK);
                    stayedOpen = d->isVisible();
                },
                [&] { got = p.value(sql); });
        }
        QCOMPARE(p.box.informations(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(stayedOpen, !refusal.isEmpty());
        QCOMPARE(got, stored);
    }
};

QTEST_MAIN(TstTypedFigures)
#include "tst_typedfigures_windows.moc"
