/*
 * Holds the fixed tables behind the module menus and decides what a click on a function button
 * leads to. The table of functions ties a button to its panel, the rights it needs, the window
 * class it opens and the words for a refusal; lookups by button or by panel hand out pointers into
 * that one table. A decision takes such an entry, tests its rights through a checker passed in by
 * the caller, and only then asks whether the window class is available. The result is a value with
 * a message or a window to open, so nothing here shows a window itself.
 */
#include "core/menuRights.h"

#include "core/Comm.h"

namespace jxc {

namespace {

// Builds one table entry with a single right test. The positions are alternatives: {1, 2} for
// btn_Menu1_Btn1 means that position 1 or position 2 of cggl is enough. The texts are decoded as
// UTF-8, so the source must stay in that encoding.
MenuFunction fn(const char *button, int panel, const char *caption, const char *group,
                QList<int> positions, const char *windowClass, const char *refusal,
                const char *windowCaption = "")
{
    MenuFunction f;
    f.button = QString::fromUtf8(button);
    f.panel = panel;
    f.caption = QString::fromUtf8(caption);
    f.rights = {RightTest{QString::fromUtf8(group), positions}};
    f.windowClass = QString::fromUtf8(windowClass);
    f.windowCaption = QString::fromUtf8(windowCaption);
    f.refusal = QString::fromUtf8(refusal);
    return f;
}

// A stock-query picture: its own position, then the stock query right itself.
MenuFunction stockQuery(const char *button, int panel, const char *group, int position)
{
    MenuFunction f = fn(button, panel, "库存查询", group, {position}, "TF_Kccx", "商品库存查询！");
    // Tests in the list must all pass, so img_Menu1_Cangku needs cggl 11 and also kcgl 3. The
    // picture of panel 3 already tests kcgl 3 itself, and a second test would only repeat it.
    if (f.rights.first().group != QLatin1String("kcgl"))
        f.rights.append(RightTest{QStringLiteral("kcgl"), {3}});
    return f;
}

// The order of the entries is the order in which panelFunctions returns them. The panel number
// can't be derived from the button name: the btn_Menu8 buttons belong to panel 5. TF_Fhdzd serves
// two entries, which differ by window caption and right.
QVector<MenuFunction> buildFunctions()
{
    return {
        fn("btn_Menu1_Btn1", 1, "采购入库", "cggl", {1, 2}, "TF_Cgjh", "采购入库！"),
        fn("btn_Menu1_Btn2", 1, "采购退货", "cggl", {3, 4}, "TF_Cgth", "采购退货！"),
        fn("btn_Menu1_Btn5", 1, "生产入库", "cggl", {5, 6}, "TF_Scrk", "生产入库！"),
        fn("btn_Menu1_Btn4", 1, "次品返工", "cggl", {7, 8}, "TF_Sctk", "次品返工！"),
        fn("btn_Menu1_Btn3", 1, "入库统计表", "cggl", {9}, "TF_Rktj", "入库统计！"),
        fn("btn_Menu1_Btn6", 1, "退货统计表", "cggl", {10}, "TF_Rkthtj", "退货统计！"),
        stockQuery("img_Menu1_Cangku", 1, "cggl", 11),

        fn("btn_Menu2_Btn1", 2, "商品销售", "xsgl", {1, 2}, "TF_Spxs", "商品销售！"),
        fn("btn_Menu2_Btn4", 2, "顾客退货", "xsgl", {3, 4}, "TF_Xsth", "顾客退货！"),
        fn("btn_Menu2_Btn5", 2, "部门领用", "xsgl", {5, 6}, "TF_Bmly", "部门领用！"),
        fn("btn_Menu2_Btn2", 2, "部门退回", "xsgl", {7, 8}, "TF_Bmth", "部门退回！"),
        fn("btn_Menu2_Btn6", 2, "出库统计表", "xsgl", {9}, "TF_Cktj", "出库统计！"),
        fn("btn_Menu2_Btn7", 2, "退库统计表", "xsgl", {10}, "TF_Cktktj", "退库统计！"),
        stockQuery("img_Menu2_Cangku", 2, "xsgl", 11),

        fn("btn_Menu3_Btn4", 3, "库存盘点", "kcgl", {1, 2}, "TF_Kcpd", "库存盘点录入！"),
        fn("btn_Menu3_Btn6", 3, "库存报警", "kcgl", {4}, "TF_Kcbj", "库存报警！"),
        stockQuery("img_Menu3_Cangku", 3, "kcgl", 3),

        fn("btn_Menu4_Btn1", 4, "进销存明细表", "tjgl", {1}, "TF_Jxcmx", "进销存明细表！"),
        fn("btn_Menu4_Btn2", 4, "进销存汇总表", "tjgl", {2}, "TF_Jxchz", "进销存汇总表！"),
        fn("btn_Menu4_Btn3", 4, "收货对帐单", "tjgl", {3}, "TF_Shdzd", "收货对帐单！"),
        fn("btn_Menu4_Btn4", 4, "发货对帐单", "tjgl", {4}, "TF_Fhdzd", "发货对帐单！", "发货对帐单"),
        fn("btn_Menu4_Btn5", 4, "发货成本统计", "tjgl", {5}, "TF_Fhdzd", "发货成本统计！", "发货成本统计"),
        fn("btn_Menu4_Btn6", 4, "销售毛利统计", "tjgl", {6}, "TF_Xsmltj", "销售毛利统计！"),
        stockQuery("img_Menu4_Cangku", 4, "tjgl", 7),

        fn("btn_Menu8_Btn1", 5, "应收款登记", "wlzk", {1}, "TF_Yskdj", "应收登记！"),
        fn("btn_Menu8_Btn2", 5, "收款登记", "wlzk", {2}, "TF_Ysksk", "收款登记！"),
        fn("btn_Menu8_Btn3", 5, "应收款管理", "wlzk", {3}, "TF_Yskgl", "应收帐表！"),
        fn("btn_Menu8_Btn4", 5, "应付款登记", "wlzk", {4}, "TF_Yfkdj", "应付登记！"),
        fn("btn_Menu8_Btn5", 5, "付款登记", "wlzk", {5}, "TF_Yfkfk", "付款登记！"),
        fn("btn_Menu8_Btn6", 5, "应付款管理", "wlzk", {6}, "TF_Yfkgl", "应付帐表！"),
        stockQuery("img_Menu8_Cangku", 5, "wlzk", 7),

        fn("btn_Menu6_Btn1", 6, "商品信息", "qtcz", {1}, "TF_Spxxgl", "商品信息管理！"),
        fn("btn_Menu6_Btn2", 6, "供货商信息", "qtcz", {2}, "TF_Ghsgl", "供货商管理！"),
        fn("btn_Menu6_Btn3", 6, "客户信息", "qtcz", {3}, "TF_Khgl", "客户管理！"),
        fn("btn_Menu6_Btn4", 6, "部门管理", "qtcz", {4}, "TF_Dept", "部门管理！"),
        fn("btn_Menu6_Btn5", 6, "系统设置", "qtcz", {5}, "TF_Xtcs", "系统设置！"),
        fn("btn_Menu6_Btn6", 6, "操作员设置", "qtcz", {6}, "TF_Admin", "操作员设置！"),
        fn("btn_Menu6_Btn7", 6, "角色管理", "qtcz", {7}, "TF_Role", "角色管理！"),
        fn("btn_Menu6_Btn8", 6, "帐套管理", "qtcz", {8}, "TF_Ztgl", "帐套管理！"),
        fn("btn_Menu6_Btn9", 6, "报表设计", "qtcz", {9}, "TF_Bbsj", "报表设计！"),
        fn("btn_Menu6_BtnA", 6, "备份/恢复", "qtcz", {10}, "TF_Backup", "备份/恢复数据库！"),
        fn("btn_Menu6_BtnB", 6, "数据清理", "qtcz", {11}, "TF_Sjql", "数据清理！"),
        fn("btn_Menu6_BtnC", 6, "年终结算", "qtcz", {12}, "TF_Nzjs", "年终结算！"),
    };
}

} // namespace

const QVector<MenuModule> &menuModules()
{
    static const QVector<MenuModule> modules = {
        {1, QStringLiteral("menu1_btn"), QStringLiteral("入库管理"), QStringLiteral("cggl")},
        {2, QStringLiteral("menu2_btn"), QStringLiteral("出库管理"), QStringLiteral("xsgl")},
        {3, QStringLiteral("menu3_btn"), QStringLiteral("库存管理"), QStringLiteral("kcgl")},
        {4, QStringLiteral("menu4_btn"), QStringLiteral("统计报表"), QStringLiteral("tjgl")},
        {5, QStringLiteral("menu5_btn"), QStringLiteral("往来帐款"), QStringLiteral("wlzk")},
        {6, QStringLiteral("menu6_btn"), QStringLiteral("其它操作"), QStringLiteral("qtcz")},
    };
    return modules;
}

const QVector<MenuFunction> &menuFunctions()
{
    // Built on the first call and never changed afterwards, so pointers to its elements stay valid
    // until the program's statics are destroyed. Making the table modifiable could leave callers
    // with dangling pointers.
    static const QVector<MenuFunction> functions = buildFunctions();
    return functions;
}

// Exact, case-sensitive search by button name. The result is null for a name outside the table,
// such as a shortcut button or the word skin, so check it before use.
const MenuFunction *findMenuFunction(const QString &button)
{
    for (const MenuFunction &f : menuFunctions())
        if (f.button == button)
            return &f;
    return nullptr;
}

// Pointers into the shared table, in table order; the caller must not delete them. Panel 3 gives
// btn_Menu3_Btn4, btn_Menu3_Btn6 and img_Menu3_Cangku, and a number outside 1 to 6 gives an empty
// list.
QVector<const MenuFunction *> panelFunctions(int panel)
{
    QVector<const MenuFunction *> out;
    for (const MenuFunction &f : menuFunctions())
        if (f.panel == panel)
            out.append(&f);
    return out;
}

// The last field of a row names the function button the shortcut stands for, so its rights and
// window come from that entry. The value skin is the exception: it has no entry in the function
// table and needs its own handling.
const QVector<MenuShortcut> &menuShortcuts()
{
    static const QString goods = QStringLiteral("btn_Menu6_Btn1");
    static const QString suppliers = QStringLiteral("btn_Menu6_Btn2");
    static const QString customers = QStringLiteral("btn_Menu6_Btn3");
    static const QString skin = QStringLiteral("skin");
    static const QVector<MenuShortcut> shortcuts = {
        {1, QStringLiteral("btn_Menu1_Right1"), goods},
        {1, QStringLiteral("btn_Menu1_Right2"), suppliers},
        {1, QStringLiteral("btn_Menu1_Right5"), skin},
        {2, QStringLiteral("btn_Menu2_Right1"), goods},
        {2, QStringLiteral("btn_Menu2_Right2"), customers},
        {2, QStringLiteral("btn_Menu2_Right5"), skin},
        {3, QStringLiteral("btn_Menu3_Right1"), goods},
        {3, QStringLiteral("btn_Menu3_Right4"), skin},
        {4, QStringLiteral("btn_Menu4_Right1"), goods},
        {4, QStringLiteral("btn_Menu4_Right2"), suppliers},
        {4, QStringLiteral("btn_Menu4_Right3"), customers},
        {4, QStringLiteral("btn_Menu4_Right4"), skin},
        {5, QStringLiteral("btn_Menu5_Right5"), skin},
        {6, QStringLiteral("btn_Menu6_Right5"), skin},
    };
    return shortcuts;
}

QString notProvidedMessage()
{
    return QStringLiteral("该功能尚未提供");
}

RightChecker loggedInRights(Database *db)
{
    // The role is copied when the checker is made. After a change of operator an older checker
    // still tests the previous role, so a new one has to be fetched.
    const QString roleSn = loginState().roleSn;
    // Without a database every right is denied. The checker keeps only the pointer, so the
    // database must outlive it.
    return [db, roleSn](const QString &group, int pos) { return db && checkRight(*db, roleSn, group, pos); };
}

// Returns an empty string when the function is allowed, otherwise the text to show. Within one
// test a single granted position is enough, but every test has to pass. With cggl 11 granted and
// kcgl 3 missing, img_Menu1_Cangku is refused at its second test.
QString menuRefusal(const MenuFunction &fn, const RightChecker &checkRight)
{
    for (const RightTest &t : fn.rights) {
        bool granted = false;
        for (int pos : t.positions)
            if (checkRight(t.group, pos)) {
                granted = true;
                break;
            }
        // The first failed test ends the check. A test without positions can't be granted and
        // refuses, while an entry without tests is allowed.
        if (!granted)
            return QStringLiteral("您没有权限进行") + fn.refusal;
    }
    return QString();
}

// Rights come before availability, so an operator lacking the right gets the refusal even when the
// window class doesn't exist yet.
MenuDecision decideMenuFunction(const MenuFunction &fn, const RightChecker &checkRight,
                                const WindowAvailable &available)
{
    MenuDecision d;
    if (const QString refusal = menuRefusal(fn, checkRight); !refusal.isEmpty()) {
        d.kind = MenuDecision::Refused;
        d.message = refusal;
        return d;
    }
    if (!available(fn.windowClass)) {
        d.kind = MenuDecision::NotProvided;
        d.message = notProvidedMessage();
        return d;
    }
    d.kind = MenuDecision::Open;
    d.windowClass = fn.windowClass;
    // Empty for most functions; it is set where one window class serves two of them, as with
    // TF_Fhdzd.
    d.windowCaption = fn.windowCaption;
    return d;
}

} // namespace jxc
