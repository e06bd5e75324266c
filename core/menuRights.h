#pragma once
// The functions of the main window's menu panels: which button opens which
// window under which rights, and the decision taken when one is pressed.
#include <QList>
#include <QString>
#include <QVector>

#include <functional>

namespace jxc {

class Database;

// One rights test: granted when any of the positions (1-based) of the group's
// rights string is granted.
struct RightTest {
    QString group;       // cggl, xsgl, kcgl, tjgl, wlzk, qtcz
    QList<int> positions;
};

struct MenuFunction {
    QString button;        // btn_Menu1_Btn1, img_Menu3_Cangku, ...
    int panel = 0;         // 1..6
    QString caption;       // button text
    QList<RightTest> rights; // all must pass, in order
    QString windowClass;   // TF_Cgjh
    QString windowCaption; // set on the window before it is shown; empty keeps its own
    QString refusal;       // text after "您没有权限进行"
};

// The modules of the left column: panel number, caption, rights group.
struct MenuModule {
    int panel;
    QString button;  // menu1_btn
    QString caption; // 入库管理
    QString group;   // cggl
};

const QVector<MenuModule> &menuModules();
// Every function button and stock-query picture of the six panels, in panel order.
const QVector<MenuFunction> &menuFunctions();
// nullptr when no function has that button name.
const MenuFunction *findMenuFunction(const QString &button);
QVector<const MenuFunction *> panelFunctions(int panel);

// Shortcut buttons of the right strips: button name and the function button it runs
// ("skin" for the skin window).
struct MenuShortcut {
    int panel;
    QString button;
    QString target; // btn_Menu6_Btn1 or "skin"
};
const QVector<MenuShortcut> &menuShortcuts();

// (group, position) → granted
using RightChecker = std::function<bool(const QString &group, int position)>;
// The rights of the operator logged in (the role of loginState) in the account set `db`;
// nothing is granted without one.
RightChecker loggedInRights(Database *db);
// class name → a window of that class can be opened
using WindowAvailable = std::function<bool(const QString &windowClass)>;

struct MenuDecision {
    enum Kind { Refused, NotProvided, Open } kind = Refused;
    QString message;      // the refusal or not-provided message
    QString windowClass;  // for Open
    QString windowCaption;
};

// "您没有权限进行" + the function's refusal text when one of its rights tests fails,
// else empty text. Every path that opens a function's window asks this first.
QString menuRefusal(const MenuFunction &fn, const RightChecker &checkRight);

// Refuses with menuRefusal; otherwise opens the window, or says "该功能尚未提供"
// when it does not exist yet.
MenuDecision decideMenuFunction(const MenuFunction &fn, const RightChecker &checkRight,
                                const WindowAvailable &available);

QString notProvidedMessage();

} // namespace jxc
