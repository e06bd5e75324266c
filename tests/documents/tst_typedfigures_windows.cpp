// What the operator types is what is stored, through the dialogs the program
// opens from its main window: the goods' opening stock, a kit's component
// quantity and the quantity of a purchase or sales line take the decimal
// point at every setting of decimals, store the figure as typed, and refuse a
// figure with more decimals than the setting allows with a message naming
// them (the dialog stays open and nothing is written). A figure that does not
// fit its field, typed or pasted, is taken whole, shows why at the field and is
// refused whole: never cut to another figure. A date typed whole takes its
// year, month and day wherever the caret stands; one that does not exist is
// refused.
#include "accounts/registration.h"
#include "accounts/registrationLogic.h"
#include "accounts/yfkgl.h"
#include "core/widgets/amountEdit.h"
#include "documents/documentWindow.h"
#include "documents/goodsPicker.h"
#include "documents/lineDialog.h"
#include "masterdata/kitSection.h"
#include "masterdata/spxxgl.h"
#include "masterdata/spxxglAdd.h"
#include "masterdata/spxxglModi.h"
#include "tests/documents/documentProgram.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QFrame>
#include <QPainter>
#include <QToolTip>

using namespace jxc;
using test::click;
using test::modal;
using test::TempProgramDir;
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

// Selects the field's text and puts `text` into it as the operator does: typed key by key, or pasted.
void enterOver(QLineEdit *edit, const QString &text, bool pasted)
{
    edit->setFocus();
    edit->selectAll();
    if (!pasted) {
        QTest::keyClicks(edit, text);
        return;
    }
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(edit, QKeySequence::Paste);
}

// Keeps a picture of the dialog with the tip shown at its field.
void keepWithTip(QWidget *dialog, const QString &name, const TempProgramDir &dir)
{
    QPixmap picture = dialog->grab();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) {
            QPainter painter(&picture);
            painter.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - dialog->mapToGlobal(QPoint(0, 0)), w->grab());
        }
    QVERIFY(picture.save(test::artifactFile(dir, name)));
}

// Runs `step` in the dialog of 应付款登记's 增加 for the supplier `supplier`, picked by its initials.
void inPayable(test::DocumentProgram &p, const QString &supplier, const QString &initials,
               const std::function<void(TF_RegistrationEdit *)> &step)
{
    p.open<TF_Yfkdj>(QStringLiteral("btn_Menu8_Btn4"), [&](TF_Yfkdj *w) {
        w->partyBox->setFocus();
        QTest::keyClicks(w->partyBox, initials);
        QVERIFY(w->picker->isVisible());
        QVERIFY(w->picker->grid->locate(QStringLiteral("ghs_name"), supplier));
        click(w->picker->btnOK);
        whenModal([&] {
            auto *d = modal<TF_RegistrationEdit>();
            QVERIFY(d);
            step(d);
        });
        click(w->btn_Add);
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

    // A figure that does not fit its field is refused whole: the field takes every
    // key of it (no keystroke dropped while the rest is taken, no paste cut at the
    // field's width), shows why at the field, and confirming refuses it; what fits
    // is stored as typed.
    void figuresThatDoNotFit_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");     // shown at the field at once
        QTest::addColumn<QString>("refusal"); // on confirming
        QTest::addColumn<QString>("stored");  // empty: nothing written
        const QString range = QStringLiteral("数值超出范围：最多只能输入12位整数，连同小数最多15位数字");
        const QString refused = QStringLiteral("数值超出范围：%1最多只能输入12位整数，连同小数最多15位数字，请重新输入！");
        const QString none;
        QTest::newRow("payable, thirteen whole digits typed")
            << "payable" << false << "1234567890123.45" << range << refused.arg("应付金额") << none;
        QTest::newRow("payable, thirteen whole digits pasted")
            << "payable" << true << "1234567890123.45" << range << refused.arg("应付金额") << none;
        QTest::newRow("payable, the largest") << "payable" << false << "999999999999.99" << none << none
                                              << "999999999999.99";
        QTest::newRow("payable, sixteen digits")
            << "payable" << false << "1000000000.000001" << range << refused.arg("应付金额") << none;
        QTest::newRow("goods cost total typed")
            << "tcbze" << false << "1234567890123.4" << range << refused.arg("成本总额") << none;
        QTest::newRow("goods price pasted")
            << "g_jj" << true << "99999999999999999999" << range << refused.arg("预设进价") << none;
        QTest::newRow("goods level price, letters pasted")
            << "g_sj1" << true << "12a" << "不是数字" << "一级批发价不是数字，请重新输入！" << none;
        QTest::newRow("goods minimum stock, seven digits")
            << "g_zdkc" << false << "1234567" << "数值超出范围：最多只能输入6个字符"
            << "数值超出范围：库存下限最多只能输入6个字符，请重新输入！" << none;
        QTest::newRow("goods minimum stock, a point")
            << "g_zdkc" << false << "2.5" << none << "库存下限最多只能输入0位小数，请重新输入！" << none;
        QTest::newRow("goods minimum stock, six digits") << "g_zdkc" << false << "123456" << none << none << "123456";
        QTest::newRow("line quantity, ten characters")
            << "tsl" << false << "1234567890" << "数值超出范围：最多只能输入9个字符"
            << "数值超出范围：数量最多只能输入9个字符，请重新输入！" << none;
        QTest::newRow("line quantity, a minus")
            << "tsl" << false << "-5" << "不能为负数" << "数量不能为负数，请重新输入！" << none;
        QTest::newRow("line quantity, seven decimals")
            << "tsl" << true << "1.1234567" << none << "数量最多只能输入2位小数，请重新输入！" << none;
        QTest::newRow("line quantity, nine characters") << "tsl" << false << "123456.25" << none << none << "123456.25";
        QTest::newRow("sale rate, eight characters")
            << "tdzl" << false << "0.888888" << "数值超出范围：最多只能输入6个字符"
            << "数值超出范围：打折率最多只能输入6个字符，请重新输入！" << none;
        QTest::newRow("sale rate") << "tdzl" << false << "0.8" << none << none << "0.8";
    }
    void figuresThatDoNotFit()
    {
        QFETCH(QString, field);
        QFETCH(bool, pasted);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        test::DocumentProgram p;
        p.db().exec("UPDATE jxc_xtcs SET cs_cbjs = 2, cs_xsws = 2, cs_kc = 0, cs_spbh = 0");
        const QString supplier = QStringLiteral("宏达五金");
        p.addSupplier(supplier);
        const QString part = p.addGoods(QStringLiteral("200001"), QStringLiteral("螺丝"), 10, "1");
        p.db().exec("UPDATE jxc_goods SET g_sj = 3 WHERE g_sn = ?", {part});
        p.loginAs();

        // The field keeps the figure whole and tells why it does not fit, at once.
        const auto enter = [&](QLineEdit *edit, QWidget *dialog) {
            enterOver(edit, text, pasted);
            QCOMPARE(edit->text(), text);
            QCOMPARE(edit->toolTip(), tip);
            const QString tag = QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
            keepWithTip(dialog, QStringLiteral("figure_%1.png").arg(tag), p.dir);
        };
        bool stayedOpen = false;
        QString kept, got;
        if (field == QLatin1String("payable")) {
            inPayable(p, supplier, QStringLiteral("hdwj"), [&](TF_RegistrationEdit *d) {
                enter(d->tgsj, d);
                click(d->btnOK);
                stayedOpen = d->isVisible();
                kept = d->tgsj->text();
            });
            got = p.value(QStringLiteral("SELECT k_yfje FROM jxc_ysyfk WHERE k_djlx = 'YF' AND k_djtxt <> '期初金额'"));
        } else if (field == QLatin1String("tsl") || field == QLatin1String("tdzl")) {
            // The quantity of a purchase line, the rate of a sales line.
            const bool sale = field == QLatin1String("tdzl");
            inPickedLine(
                p, sale ? QStringLiteral("btn_Menu2_Btn1") : QStringLiteral("btn_Menu1_Btn1"), part,
                [&](LineDialog *d) {
                    QLineEdit *edit = d->findChild<QLineEdit *>(field);
                    QVERIFY(edit);
                    enter(edit, d);
                    click(d->btnOK);
                    stayedOpen = d->isVisible();
                    kept = edit->text();
                },
                [&] {
                    got = p.value(sale ? QStringLiteral("SELECT ls_dzl FROM jxc_lsxssp")
                                       : QStringLiteral("SELECT jh_sl FROM jxc_jhsp"));
                });
        } else {
            inGoodsAdd(p, [&](TF_GoodsAdd *d) {
                QLineEdit *edit = d->findChild<QLineEdit *>(field);
                QVERIFY(edit);
                enter(edit, d);
                click(d->btnSave);
                stayedOpen = d->isVisible() && d->g_sn->text() == QLatin1String("300009");
                kept = edit->text();
            });
            const QString column = field == QLatin1String("tcbze") ? QStringLiteral("g_hyj") : field;
            got = p.value(QStringLiteral("SELECT %1 FROM jxc_goods WHERE g_sn = '300009'").arg(column));
        }
        QCOMPARE(p.box.informations(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        QCOMPARE(stayedOpen, !refusal.isEmpty());
        if (!refusal.isEmpty())
            QCOMPARE(kept, text); // refused whole, not cut
        QCOMPARE(got, stored);
    }

    // The purchase window sets its 实付金额's length itself (the amount decimals and
    // thirteen): a longer figure typed there is taken whole and refused, not cut to
    // that length, and nothing is saved.
    void paidAmountLongerThanItsField()
    {
        test::DocumentProgram p;
        p.db().exec("UPDATE jxc_xtcs SET cs_xsws = 2");
        p.loginAs();
        p.open<DocumentWindow>(QStringLiteral("btn_Menu1_Btn1"), [&](DocumentWindow *w) {
            const QString typed = QStringLiteral("-123456789012.34"); // sixteen characters
            enterOver(w->tsfje, typed, false);
            QCOMPARE(w->tsfje->text(), typed);
            QCOMPARE(w->tsfje->toolTip(), QStringLiteral("数值超出范围：最多只能输入15个字符"));
            click(w->btnOK);
            QCOMPARE(p.box.informations(), QStringList{"数值超出范围：实付金额最多只能输入15个字符，请重新输入！"});
            QCOMPARE(p.value(QStringLiteral("SELECT count(*) FROM jxc_jhd")), QStringLiteral("0"));
        });
    }

    // A figure stored opens for editing as it was written, not as every digit of
    // the double it is kept as (1234567890123.39990234375, 999999999999.0599365234375).
    void storedFiguresOpenAsWritten()
    {
        test::DocumentProgram p;
        p.db().exec("UPDATE jxc_xtcs SET cs_xsws = 2, cs_spbh = 0");
        const QString goods = p.addGoods(QStringLiteral("200001"), QStringLiteral("螺丝"), 0, "0");
        p.db().exec("UPDATE jxc_goods SET g_hyj = ? WHERE g_sn = ?", {Decimal::fromString("1234567890123.4"), goods});
        const QString supplier = p.addSupplier(QStringLiteral("宏达五金"));
        addRegistration(p.db(), RegistrationKind::Payable,
                        {supplier, QDate::currentDate(), Decimal::fromString("999999999999.06"), QString()},
                        QStringLiteral("admin"), QDate::currentDate());
        p.loginAs();
        p.open<TF_Spxxgl>(QStringLiteral("btn_Menu6_Btn1"), [&](TF_Spxxgl *list) {
            QVERIFY(list->grid->locate(QStringLiteral("g_sn"), goods));
            whenModal([&] {
                auto *d = modal<TF_Spxxgl_Modi>();
                QVERIFY(d);
                QCOMPARE(d->tcbze->text(), QStringLiteral("￥1,234,567,890,123.40"));
                test::activate(d);
                d->tcbze->setFocus();
                QCOMPARE(d->tcbze->text(), QStringLiteral("1234567890123.4"));
            });
            click(list->btnModi);
        });
        p.open<TF_Yfkdj>(QStringLiteral("btn_Menu8_Btn4"), [&](TF_Yfkdj *w) {
            QVERIFY(w->grid->locate(QStringLiteral("k_yfje"), Decimal::fromString("999999999999.06").toDouble()));
            whenModal([&] {
                auto *d = modal<TF_RegistrationEdit>();
                QVERIFY(d);
                QCOMPARE(d->tgsj->text(), QStringLiteral("999999999999.06"));
                QCOMPARE(d->lblBalance->text(), QStringLiteral("￥999,999,999,999.06"));
            });
            click(w->btn_Modi);
        });
    }

    // A whole date typed into the purchase window's date takes the typed year,
    // month and day wherever the caret stands, and so does its number; a date
    // that does not exist is refused with a message and the date stays.
    void datesTyped_data()
    {
        QTest::addColumn<int>("caret"); // -1: the whole text selected
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date"); // invalid: refused
        QTest::newRow("caret in the year") << 2 << "2026-12-31" << QDate(2026, 12, 31);
        QTest::newRow("caret in the month, slashes") << 6 << "2026/12/31" << QDate(2026, 12, 31);
        QTest::newRow("caret in the day, a leap day") << 9 << "2024-02-29" << QDate(2024, 2, 29);
        QTest::newRow("caret in the day, digits only") << 9 << "20261231" << QDate(2026, 12, 31);
        QTest::newRow("caret at the end") << 10 << "2026-1-5" << QDate(2026, 1, 5);
        QTest::newRow("whole text selected") << -1 << "20240229" << QDate(2024, 2, 29);
        QTest::newRow("a day alone") << 9 << "15" << QDate(2025, 3, 15);
        QTest::newRow("a month and a day") << 6 << "12-31" << QDate(2025, 12, 31);
        QTest::newRow("no 30 February") << -1 << "2025-02-30" << QDate();
        QTest::newRow("no 30 February, from the day") << 9 << "2025-02-30" << QDate();
        QTest::newRow("no month 13") << 2 << "2025-13-01" << QDate();
        QTest::newRow("no 29 February in 2025") << 2 << "20250229" << QDate();
        QTest::newRow("no 31 April, a day alone") << 9 << "31" << QDate();
    }
    void datesTyped()
    {
        QFETCH(int, caret);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        test::DocumentProgram p;
        p.loginAs();
        p.open<DocumentWindow>(QStringLiteral("btn_Menu1_Btn1"), [&](DocumentWindow *w) {
            const QDate before(2025, 3, 4);
            // "No 31 April" starts in April.
            w->dateCg->setDate(typed == QLatin1String("31") ? QDate(2025, 4, 4) : before);
            const QDate start = w->dateCg->date();
            QLineEdit *line = w->dateCg->findChild<QLineEdit *>();
            QVERIFY(line);
            w->dateCg->setFocus();
            if (caret < 0) {
                line->selectAll();
            } else {
                // A click into the text, at the character `caret`.
                line->setCursorPosition(caret);
                const QPoint at = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
                line->setCursorPosition(0);
                QTest::mouseClick(line, Qt::LeftButton, {}, at);
                QCOMPARE(line->cursorPosition(), caret);
            }
            QTest::keyClicks(w->dateCg, typed);
            QTest::keyClick(w->dateCg, Qt::Key_Tab); // the field left
            const QDate expected = date.isValid() ? date : start;
            QCOMPARE(w->dateCg->date(), expected);
            QVERIFY2(w->provisionalNumber().startsWith(QStringLiteral("CJ") + expected.toString(QStringLiteral("yyMMdd"))),
                     qPrintable(w->provisionalNumber()));
            QCOMPARE(p.box.informations(),
                     date.isValid() ? QStringList() : QStringList{QStringLiteral("“%1”不是正确的日期，请重新输入！").arg(typed)});
        });
    }
};

QTEST_MAIN(TstTypedFigures)
#include "tst_typedfigures_windows.moc"
