// The rules behind the main window's function buttons: which window a button
// opens for an operator's rights, and what it says instead.
#include "core/menuRights.h"

#include <QtTest>

using namespace jxc;

namespace {

// Rights strings per group, read as the rights check reads them.
RightChecker rightsOf(const QMap<QString, QString> &strings)
{
    // The strings are captured by value, so the checker stays valid after the argument, often a
    // temporary, is gone. Positions count from 1: "0100" grants just position 2. A missing group
    // reads as an empty string, and a position outside the string counts as not granted.
    return [strings](const QString &group, int pos) {
        const QString s = strings.value(group);
        return pos >= 1 && pos <= s.size() && s.at(pos - 1) == QLatin1Char('1');
    };
}

// Reports any window class as present, so that a result depends on the rights alone.
const WindowAvailable everyWindow = [](const QString &) { return true; };

} // namespace

// The tests look up a function by its button name and pass it to decideMenuFunction with a rights
// checker and an availability check. No window is created, so the rules are tested apart from the
// main window.
class TstMenuRights : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decision_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QVariantMap>("rights");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("result"); // window class, or the message

        // 32 granted positions per group, enough for the functions tested here.
        const QString all(32, QLatin1Char('1'));
        const QVariantMap admin{{"cggl", all}, {"xsgl", all}, {"kcgl", all},
                                {"tjgl", all}, {"wlzk", all}, {"qtcz", all}};
        QTest::newRow("admin opens purchase") << "btn_Menu1_Btn1" << admin << int(MenuDecision::Open) << "TF_Cgjh";
        QTest::newRow("admin opens year-end") << "btn_Menu6_BtnC" << admin << int(MenuDecision::Open) << "TF_Nzjs";
        QTest::newRow("approval right alone opens receipts")
            << "btn_Menu1_Btn1" << QVariantMap{{"cggl", "0100"}} << int(MenuDecision::Open) << "TF_Cgjh";
        QTest::newRow("no return right")
            << "btn_Menu1_Btn2" << QVariantMap{{"cggl", "0100"}} << int(MenuDecision::Refused)
            << "您没有权限进行采购退货！";
        // Only position 8 of xsgl is granted. The button accepts either of two positions, and this
        // row reaches it through the second.
        QTest::newRow("second position of a pair")
            << "btn_Menu2_Btn2" << QVariantMap{{"xsgl", "00000001"}} << int(MenuDecision::Open) << "TF_Bmth";
        // Eleven positions are granted and the function is still refused: its position lies past
        // the end of the string, which counts as no right.
        QTest::newRow("rights string too short")
            << "btn_Menu6_BtnC" << QVariantMap{{"qtcz", "11111111111"}} << int(MenuDecision::Refused)
            << "您没有权限进行年终结算！";
        QTest::newRow("stock picture without the stock query right")
            << "img_Menu1_Cangku" << QVariantMap{{"cggl", "00000000001"}} << int(MenuDecision::Refused)
            << "您没有权限进行商品库存查询！";
        QTest::newRow("stock picture with both rights")
            << "img_Menu1_Cangku" << QVariantMap{{"cggl", "00000000001"}, {"kcgl", "001"}}
            << int(MenuDecision::Open) << "TF_Kccx";
        // The stock query right, kcgl 3, is there, but the six positions of wlzk do not reach the
        // one this picture needs.
        QTest::newRow("stock picture needs its own position too")
            << "img_Menu8_Cangku" << QVariantMap{{"wlzk", "111111"}, {"kcgl", "001"}}
            << int(MenuDecision::Refused) << "您没有权限进行商品库存查询！";
        QTest::newRow("stock panel's picture needs only the query right")
            << "img_Menu3_Cangku" << QVariantMap{{"kcgl", "001"}} << int(MenuDecision::Open) << "TF_Kccx";
        // An empty map makes all groups read as empty strings, so the answer is a refusal and not
        // an error.
        QTest::newRow("no role at all")
            << "btn_Menu4_Btn6" << QVariantMap{} << int(MenuDecision::Refused) << "您没有权限进行销售毛利统计！";
    }

    void decision()
    {
        QFETCH(QString, button);
        QFETCH(QVariantMap, rights);
        QFETCH(int, kind);
        QFETCH(QString, result);
        QMap<QString, QString> strings;
        // The data column uses QVariantMap, a type Qt's meta system already knows; the values
        // become plain strings for rightsOf.
        for (auto it = rights.cbegin(); it != rights.cend(); ++it)
            strings.insert(it.key(), it.value().toString());
        const MenuFunction *fn = findMenuFunction(button);
        // A misspelt button name stops here, before the pointer is used.
        QVERIFY(fn);
        const MenuDecision d = decideMenuFunction(*fn, rightsOf(strings), everyWindow);
        QCOMPARE(int(d.kind), kind);
        // An opened function is compared by its window class, any other outcome by its message, so
        // one column serves both.
        QCOMPARE(d.kind == MenuDecision::Open ? d.windowClass : d.message, result);
    }

    void missingWindowIsNotProvidedAfterTheRightsCheck()
    {
        const MenuFunction *fn = findMenuFunction("btn_Menu1_Btn2");
        const WindowAvailable none = [](const QString &) { return false; };
        // "0011" grants cggl 3 and 4, which is enough for this button; the missing window is then
        // the one thing left to stop it.
        MenuDecision d = decideMenuFunction(*fn, rightsOf({{"cggl", "0011"}}), none);
        QCOMPARE(int(d.kind), int(MenuDecision::NotProvided));
        QCOMPARE(d.message, QStringLiteral("该功能尚未提供"));
        // Without the right, the refusal comes first.
        d = decideMenuFunction(*fn, rightsOf({}), none);
        // The window is still missing, yet the operator hears about the right first and does not
        // learn that the function is not provided.
        QCOMPARE(d.message, QStringLiteral("您没有权限进行采购退货！"));
    }

    void deliveryWindowsGetTheirCaption()
    {
        const RightChecker all = [](const QString &, int) { return true; };
        const MenuDecision a = decideMenuFunction(*findMenuFunction("btn_Menu4_Btn4"), all, everyWindow);
        const MenuDecision b = decideMenuFunction(*findMenuFunction("btn_Menu4_Btn5"), all, everyWindow);
        // Both buttons lead to one window class, so the caption is what tells the two functions
        // apart.
        QCOMPARE(a.windowClass, QStringLiteral("TF_Fhdzd"));
        QCOMPARE(b.windowClass, QStringLiteral("TF_Fhdzd"));
        QCOMPARE(a.windowCaption, QStringLiteral("发货对帐单"));
        QCOMPARE(b.windowCaption, QStringLiteral("发货成本统计"));
    }
};

// Starts a plain QCoreApplication without a GUI, as the rules need no widgets and no display.
QTEST_GUILESS_MAIN(TstMenuRights)
#include "tst_menurights.moc"
