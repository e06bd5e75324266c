/*
 * Builds the main window and steers the program from the first login to the exit. FormShow runs
 * that login and ends the program when it is given up. After it, function buttons go through
 * runFunction, which checks the rights, to openWindow, which shows one modal window per class and
 * keeps it in m_windows. FormActivate reloads the parameters after a window closes and restarts
 * the backup countdown. The login state and the connection behind m_dm are shared with the other
 * windows, and once m_ending is set neither the exit question nor a reactivation follows.
 */
#include "core/mainForm.h"

#include "core/Comm.h"
#include "core/appPaths.h"
#include "core/system/backupLogic.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/icons.h"
#include "core/login.h"
#include "core/widgets/msgBox.h"
#include "core/topbar/skin.h"
#include "core/topbar/skinLogic.h"
#include "core/widgets/uiResources.h"
#include "core/widgets/windowRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QUrl>
#include <QPainter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace jxc {

namespace {

// The client area, with the background bitmap tiled over it from the top left.
class BackgroundArea : public QWidget {
public:
    // The bitmap comes from the Qt resources, so initCoreResources() has to run first; the main
    // form calls it at the top of its constructor.
    explicit BackgroundArea(QWidget *parent = nullptr)
        : QWidget(parent), m_bg(QStringLiteral(":/core/images/bg.png"))
    {
        setObjectName(QStringLiteral("mainBackground"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // A null pixmap has height and width 0, and the loops below would then never advance. With
        // a tile 200 pixels wide, an area of 500 pixels gets tiles at x = 0, 200 and 400, the last
        // one cut off by the edge.
        if (m_bg.isNull())
            return;
        for (int y = 0; y < height(); y += m_bg.height())
            for (int x = 0; x < width(); x += m_bg.width())
                p.drawPixmap(x, y, m_bg);
    }

private:
    QPixmap m_bg;
};

struct ModuleLook {
    QColor color;
    Pictogram picture;
    QString subtitle;
};

// Panels 1 to 5 have a case of their own; panel 6 takes the default, as would any number outside
// the range.
ModuleLook moduleLook(int panel)
{
    switch (panel) {
    case 1: return {QColor(0x2f, 0x7f, 0xd6), Pictogram::ArrowIn, QStringLiteral("采购入库、退货与生产入库")};
    case 2: return {QColor(0x1f, 0x9d, 0x8a), Pictogram::ArrowOut, QStringLiteral("商品销售、退货与部门领用")};
    case 3: return {QColor(0xe0, 0x8a, 0x1e), Pictogram::Box, QStringLiteral("库存盘点、报警与库存查询")};
    case 4: return {QColor(0x7b, 0x5c, 0xc9), Pictogram::Chart, QStringLiteral("进销存明细、汇总与对帐单")};
    case 5: return {QColor(0xd4, 0x4d, 0x5c), Pictogram::Coin, QStringLiteral("应收应付款的登记与管理")};
    default: return {QColor(0x4d, 0x6a, 0x87), Pictogram::Gear, QStringLiteral("基础资料、系统管理与数据维护")};
    }
}

// The window class decides the picture, except for TF_Fhdzd, where the button name decides between
// two. A class missing from the table gets the note picture, so a new function still has an icon.
Pictogram functionPicture(const QString &windowClass, const QString &button)
{
    // Static, so the table is built at the first call and then shared by all buttons.
    static const QHash<QString, Pictogram> byClass = {
        {"TF_Cgjh", Pictogram::DocIn},       {"TF_Scrk", Pictogram::DocIn},
        {"TF_Cgth", Pictogram::DocReturn},   {"TF_Sctk", Pictogram::DocReturn},
        {"TF_Xsth", Pictogram::DocReturn},   {"TF_Bmth", Pictogram::DocReturn},
        {"TF_Spxs", Pictogram::DocOut},      {"TF_Bmly", Pictogram::DocOut},
        {"TF_Rktj", Pictogram::Chart},       {"TF_Rkthtj", Pictogram::Chart},
        {"TF_Cktj", Pictogram::Chart},       {"TF_Cktktj", Pictogram::Chart},
        {"TF_Jxcmx", Pictogram::Chart},      {"TF_Jxchz", Pictogram::Chart},
        {"TF_Xsmltj", Pictogram::Chart},     {"TF_Kcpd", Pictogram::Checklist},
        {"TF_Shdzd", Pictogram::Checklist},  {"TF_Kcbj", Pictogram::Bell},
        {"TF_Yskdj", Pictogram::Coin},       {"TF_Ysksk", Pictogram::Coin},
        {"TF_Yfkdj", Pictogram::Coin},       {"TF_Yfkfk", Pictogram::Coin},
        {"TF_Yskgl", Pictogram::Ledger},     {"TF_Yfkgl", Pictogram::Ledger},
        {"TF_Spxxgl", Pictogram::Box},       {"TF_Ghsgl", Pictogram::Truck},
        {"TF_Khgl", Pictogram::People},      {"TF_Dept", Pictogram::People},
        {"TF_Xtcs", Pictogram::Gear},        {"TF_Admin", Pictogram::Person},
        {"TF_Role", Pictogram::People},      {"TF_Ztgl", Pictogram::Database},
        {"TF_Bbsj", Pictogram::Design},      {"TF_Backup", Pictogram::Database},
        {"TF_Sjql", Pictogram::Broom},       {"TF_Nzjs", Pictogram::Calendar},
    };
    if (windowClass == QLatin1String("TF_Fhdzd"))
        return button == QLatin1String("btn_Menu4_Btn5") ? Pictogram::Ledger : Pictogram::Checklist;
    return byClass.value(windowClass, Pictogram::Note);
}

// The sections of each panel: a title and the function buttons under it.
struct Section {
    QString title;
    QStringList buttons;
};

// The order in these lists is the order on the screen and does not follow the numbers: panel 1
// shows Btn1, Btn2, Btn5, Btn4. Each name must be known to findMenuFunction(), else buildPanel
// leaves that button out. Panel 6 is the default case.
QVector<Section> panelSections(int panel)
{
    switch (panel) {
    case 1: return {{"业务单据", {"btn_Menu1_Btn1", "btn_Menu1_Btn2", "btn_Menu1_Btn5", "btn_Menu1_Btn4"}},
                    {"统计报表", {"btn_Menu1_Btn3", "btn_Menu1_Btn6"}}};
    case 2: return {{"业务单据", {"btn_Menu2_Btn1", "btn_Menu2_Btn4", "btn_Menu2_Btn5", "btn_Menu2_Btn2"}},
                    {"统计报表", {"btn_Menu2_Btn6", "btn_Menu2_Btn7"}}};
    case 3: return {{"库存业务", {"btn_Menu3_Btn4", "btn_Menu3_Btn6"}}};
    case 4: return {{"进销存报表", {"btn_Menu4_Btn1", "btn_Menu4_Btn2", "btn_Menu4_Btn6"}},
                    {"对帐与成本", {"btn_Menu4_Btn3", "btn_Menu4_Btn4", "btn_Menu4_Btn5"}}};
    case 5: return {{"应收款", {"btn_Menu8_Btn1", "btn_Menu8_Btn2", "btn_Menu8_Btn3"}},
                    {"应付款", {"btn_Menu8_Btn4", "btn_Menu8_Btn5", "btn_Menu8_Btn6"}}};
    default: return {{"基础资料", {"btn_Menu6_Btn1", "btn_Menu6_Btn2", "btn_Menu6_Btn3", "btn_Menu6_Btn4"}},
                     {"系统管理", {"btn_Menu6_Btn5", "btn_Menu6_Btn6", "btn_Menu6_Btn7", "btn_Menu6_Btn8"}},
                     {"数据维护", {"btn_Menu6_Btn9", "btn_Menu6_BtnA", "btn_Menu6_BtnB", "btn_Menu6_BtnC"}}};
    }
}

// "skin" is no menu function and is therefore tested by name before the lookup. An unknown target
// is shown as its own text.
QString shortcutCaption(const QString &target)
{
    if (target == QLatin1String("skin"))
        return QStringLiteral("更换皮肤");
    if (const MenuFunction *f = findMenuFunction(target))
        return f->caption;
    return target;
}

// Follows the same order of tests as shortcutCaption. A shortcut to a function gets the picture of
// that function's button, so the two look alike apart from size.
Pictogram shortcutPicture(const QString &target)
{
    if (target == QLatin1String("skin"))
        return Pictogram::Palette;
    if (const MenuFunction *f = findMenuFunction(target))
        return functionPicture(f->windowClass, f->button);
    return Pictogram::Note;
}

// Made without a parent; the status bar takes ownership when the pane is added to it.
QLabel *statusPane(const QString &name, int minWidth)
{
    auto *l = new QLabel;
    l->setObjectName(name);
    l->setProperty("jxcRole", "statusPane");
    l->setMinimumWidth(minWidth);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setContentsMargins(6, 0, 6, 0);
    return l;
}

// A top-bar button whose pictogram takes the text colour of the skin.
class GlyphButton : public QToolButton {
public:
    explicit GlyphButton(Pictogram picture) : m_picture(picture) { updateIcon(); }

protected:
    void changeEvent(QEvent *e) override
    {
        QToolButton::changeEvent(e);
        if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange)
            updateIcon();
    }

private:
    void updateIcon()
    {
        const QColor c = palette().color(QPalette::ButtonText);
        // The icon is drawn again only when the text colour has really changed, as style events
        // also arrive without a new colour. m_color starts as an invalid colour, so the call from
        // the constructor always draws.
        if (c != m_color) {
            m_color = c;
            setIcon(glyphIcon(m_picture, c, 24));
        }
    }
    Pictogram m_picture;
    QColor m_color;
};

QToolButton *topButton(const QString &name, const QString &text, Pictogram picture)
{
    auto *b = new GlyphButton(picture);
    b->setObjectName(name);
    b->setProperty("jxcRole", "topButton");
    b->setText(text);
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // Without a focus policy a click here leaves the keyboard focus on the control that had it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumWidth(72);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

} // namespace

TF_MainForm::TF_MainForm(QWidget *parent) : QMainWindow(parent)
{
    // Must come before the first picture is loaded, since the background and icons may be read
    // from these resources.
    initCoreResources();
    setObjectName(QStringLiteral("F_MainForm"));
    setWindowTitle(QStringLiteral("晨溪岚桥管理系统 2014V2"));
    setWindowIcon(QIcon(logoPixmap(64)));
    setMinimumSize(1000, 640);
    // 1280×800 where the screen has room; on a smaller screen (a 1366×768
    // laptop) the window fits below a title bar, status bar included. The
    // program shows it maximised.
    resize(sizeOnScreen(nullptr, QSize(1280, 800)));

    auto *area = new BackgroundArea;
    auto *outer = new QVBoxLayout(area);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildTopBar());

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(buildLeftColumn());
    m_stack = new QStackedWidget;
    m_stack->setObjectName(QStringLiteral("menuStack"));
    // Panels are added in the order 1 to 6, so panel n is page n - 1 of the stack and entry n - 1
    // of m_panels. showPanel, currentPanel and menuPanel all count on this.
    for (int n = 1; n <= 6; ++n) {
        QFrame *panel = buildPanel(n);
        m_panels.append(panel);
        m_stack->addWidget(panel);
    }
    body->addWidget(m_stack, 1);
    outer->addLayout(body, 1);
    setCentralWidget(area);
    buildStatusBar();

    // Both timers are only created here. loginDone starts Timer1 and FormActivate starts
    // TimerBackUp, so neither runs before there is a login.
    Timer1 = new AppTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    TimerBackUp = new AppTimer(this);
    TimerBackUp->setObjectName(QStringLiteral("TimerBackUp"));

    m_clockTimer = new QTimer(this);
    connect(m_clockTimer, &QTimer::timeout, this, &TF_MainForm::updateClock);
    m_clockTimer->start(1000);
    // Called once directly, so that the pane does not stay empty until the first tick a second
    // later.
    updateClock();

    // Needs the panels and the module buttons, so it follows the building of both.
    showPanel(1);

    // The slots run under guard because an exception must not escape from a slot into Qt's event
    // loop.
    connect(Timer1, &AppTimer::timeout, this, [this] { guard(this, [this] { Timer1Timer(); }); });
    connect(TimerBackUp, &AppTimer::timeout, this, [this] { guard(this, [this] { TimerBackUpTimer(); }); });
    // F1, F2 and Esc are seen by the window before its controls.
    qApp->installEventFilter(this);
    // The help link in the status bar is created by buildStatusBar, so the three links can be
    // connected only after that call.
    for (LinkLabel *link : {homeUrl, homeUrl_Left, RzStatusPane_Help})
        connect(link, &QLabel::linkActivated, this, [this](const QString &url) { openWithDesktop(this, QUrl(url)); });
}

// Child widgets and timers go with their parent, and Qt drops the application's event filter by
// itself when the filter object is destroyed.
TF_MainForm::~TF_MainForm() = default;

QWidget *TF_MainForm::buildTopBar()
{
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("topBar"));
    bar->setProperty("jxcRole", "topBar");
    bar->setFixedHeight(72);
    auto *lay = new QHBoxLayout(bar);
    lay->setContentsMargins(16, 6, 12, 6);
    lay->setSpacing(6);

    auto *logo = new QLabel;
    logo->setPixmap(logoPixmap(48));
    logo->setFixedSize(52, 52);
    lay->addWidget(logo);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = new QLabel(QStringLiteral("晨溪岚桥管理系统"));
    title->setObjectName(QStringLiteral("appTitle"));
    title->setProperty("jxcRole", "appTitle");
    QFont tf = title->font();
    // Scales the default font instead of naming a size, so the title follows the system setting:
    // 10 points become 17.
    tf.setPointSizeF(tf.pointSizeF() * 1.7);
    tf.setBold(true);
    title->setFont(tf);
    auto *sub = new QLabel(QStringLiteral("进销存 · 采购 销售 库存 往来"));
    sub->setProperty("jxcRole", "appSubtitle");
    titles->addStretch();
    titles->addWidget(title);
    titles->addWidget(sub);
    titles->addStretch();
    lay->addLayout(titles);
    lay->addStretch(1);

    homeUrl = new LinkLabel;
    homeUrl->setObjectName(QStringLiteral("homeUrl"));
    homeUrl->setProperty("jxcRole", "topLink");
    homeUrl->setText(QStringLiteral("管理软件  晨溪是专家"));
    lay->addWidget(homeUrl);
    lay->addSpacing(16);

    btn_Bqjl = topButton(QStringLiteral("btn_Bqjl"), QStringLiteral("记事本"), Pictogram::Note);
    btn_Login = topButton(QStringLiteral("btn_Login"), QStringLiteral("更换操作员"), Pictogram::Person);
    btn_ModiPwd = topButton(QStringLiteral("btn_ModiPwd"), QStringLiteral("修改密码"), Pictogram::Key);
    btn_Rjbz = topButton(QStringLiteral("btn_Rjbz"), QStringLiteral("软件帮助"), Pictogram::Help);
    btn_Tcxt = topButton(QStringLiteral("btn_Tcxt"), QStringLiteral("退出系统"), Pictogram::Power);
    for (QToolButton *b : {btn_Bqjl, btn_Login, btn_ModiPwd, btn_Rjbz, btn_Tcxt}) {
        lay->addWidget(b);
        // Registered under the object name, which is how button() finds it later.
        m_buttons.insert(b->objectName(), b);
    }
    // These buttons open their windows directly through openWindow and so pass no rights check,
    // unlike the function buttons of the panels.
    connect(btn_Bqjl, &QToolButton::clicked, this, [this] { openWindow(QStringLiteral("TF_Bqjl")); });
    connect(btn_Login, &QToolButton::clicked, this, &TF_MainForm::btn_LoginClick);
    connect(btn_ModiPwd, &QToolButton::clicked, this, [this] { openWindow(QStringLiteral("TF_PwdModi")); });
    connect(btn_Rjbz, &QToolButton::clicked, this, [this] { openWindow(QStringLiteral("TF_Rjbz")); });
    // Leaving goes through close(), so closeEvent asks its question and writes the log entry here
    // as well.
    connect(btn_Tcxt, &QToolButton::clicked, this, &QWidget::close);
    return bar;
}

// A button's position in menuModules() is also its place in m_menuButtons, while its click uses
// m.panel. The two must agree: the entry of panel 1 comes first, that of panel 2 second, else
// showPanel would mark the wrong button.
QWidget *TF_MainForm::buildLeftColumn()
{
    auto *col = new QFrame;
    col->setObjectName(QStringLiteral("leftBar"));
    col->setProperty("jxcRole", "leftBar");
    col->setFixedWidth(156);
    auto *lay = new QVBoxLayout(col);
    lay->setContentsMargins(10, 14, 10, 12);
    lay->setSpacing(6);

    m_moduleGroup = new QButtonGroup(this);
    // In an exclusive group checking one button unchecks the others, so showPanel only has to
    // check the new one.
    m_moduleGroup->setExclusive(true);
    for (const MenuModule &m : menuModules()) {
        auto *b = new QToolButton;
        b->setObjectName(m.button);
        b->setProperty("jxcRole", "moduleButton");
        b->setText(QStringLiteral("  ") + m.caption);
        b->setIcon(tileIcon(moduleLook(m.panel).picture, moduleLook(m.panel).color, 28));
        b->setIconSize(QSize(28, 28));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(44);
        b->setCursor(Qt::PointingHandCursor);
        m_moduleGroup->addButton(b, m.panel);
        m_menuButtons.append(b);
        m_buttons.insert(m.button, b);
        lay->addWidget(b);
        // The lambda outlives the loop, so it captures a copy of the number instead of the loop's
        // reference.
        const int panel = m.panel;
        connect(b, &QToolButton::clicked, this, [this, panel] { showPanel(panel); });
    }
    lay->addStretch(1);

    auto *logo = new QLabel;
    logo->setPixmap(logoPixmap(64));
    logo->setAlignment(Qt::AlignCenter);
    lay->addWidget(logo);
    homeUrl_Left = new LinkLabel;
    homeUrl_Left->setObjectName(QStringLiteral("homeUrl_Left"));
    homeUrl_Left->setProperty("jxcRole", "leftLink");
    homeUrl_Left->setAlignment(Qt::AlignCenter);
    homeUrl_Left->setText(QStringLiteral("管理软件  晨溪是专家"));
    lay->addWidget(homeUrl_Left);
    return col;
}

// `n` counts from 1 and must have an entry in menuModules(), which is read by position. The panel
// is built once; clicks are passed on by name, so a button's rights are decided when it is pressed
// and not here.
QFrame *TF_MainForm::buildPanel(int n)
{
    const MenuModule &module = menuModules().at(n - 1);
    const ModuleLook look = moduleLook(n);

    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("RzPanel_Menu%1").arg(n));
    panel->setProperty("jxcRole", "menuPanel");
    auto *lay = new QHBoxLayout(panel);
    lay->setContentsMargins(18, 16, 18, 16);
    lay->setSpacing(16);

    // Centre: the panel's caption, its sections of function buttons, the stock query.
    auto *centre = new QFrame;
    centre->setProperty("jxcRole", "card");
    auto *cl = new QVBoxLayout(centre);
    cl->setContentsMargins(22, 16, 22, 18);
    cl->setSpacing(10);

    auto *head = new QHBoxLayout;
    auto *headIcon = new QLabel;
    headIcon->setPixmap(tilePixmap(look.picture, look.color, 40));
    head->addWidget(headIcon);
    auto *headText = new QVBoxLayout;
    headText->setSpacing(0);
    auto *caption = new QLabel(module.caption);
    caption->setProperty("jxcRole", "panelTitle");
    QFont cf = caption->font();
    cf.setPointSizeF(cf.pointSizeF() * 1.45);
    cf.setBold(true);
    caption->setFont(cf);
    auto *subtitle = new QLabel(look.subtitle);
    subtitle->setProperty("jxcRole", "panelSubtitle");
    headText->addWidget(caption);
    headText->addWidget(subtitle);
    head->addLayout(headText);
    head->addStretch(1);
    cl->addLayout(head);

    auto *content = new QHBoxLayout;
    content->setSpacing(18);
    auto *sections = new QVBoxLayout;
    sections->setSpacing(6);
    for (const Section &s : panelSections(n)) {
        auto *title = new QLabel(s.title);
        title->setProperty("jxcRole", "sectionTitle");
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        sections->addWidget(title);
        auto *line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setProperty("jxcRole", "sectionLine");
        sections->addWidget(line);
        auto *grid = new QGridLayout;
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(10);
        int i = 0;
        for (const QString &name : s.buttons) {
            const MenuFunction *f = findMenuFunction(name);
            // An unknown name is passed over without leaving a gap in the grid, because `i` moves
            // on only after a button has been placed.
            if (!f)
                continue;
            auto *b = new QToolButton;
            b->setObjectName(f->button);
            b->setProperty("jxcRole", "functionButton");
            b->setText(f->caption);
            b->setToolTip(f->windowCaption.isEmpty() ? f->caption : f->windowCaption);
            b->setIcon(tileIcon(functionPicture(f->windowClass, f->button), look.color, 48));
            b->setIconSize(QSize(48, 48));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setAutoRaise(true);
            b->setFixedSize(116, 96);
            b->setCursor(Qt::PointingHandCursor);
            // Four buttons to a row: i = 0 to 3 fill row 0, and i = 4 would start row 1 at column
            // 0.
            grid->addWidget(b, i / 4, i % 4);
            ++i;
            m_buttons.insert(f->button, b);
            const QString button = f->button;
            connect(b, &QToolButton::clicked, this, [this, button] { runFunction(button); });
        }
        // The buttons use columns 0 to 3. The empty column 4 takes the spare width, so the buttons
        // stay together at the left.
        grid->setColumnStretch(4, 1);
        sections->addLayout(grid);
        sections->addSpacing(8);
    }
    sections->addStretch(1);
    content->addLayout(sections, 1);

    // The stock-query picture of this panel, when it has one.
    for (const MenuFunction *f : panelFunctions(n)) {
        // Only functions whose name starts with "img_" get a button here; the others get theirs
        // from the names in panelSections().
        if (!f->button.startsWith(QLatin1String("img_")))
            continue;
        auto *b = new QToolButton;
        b->setObjectName(f->button);
        b->setProperty("jxcRole", "stockButton");
        b->setText(QStringLiteral("商品库存查询"));
        b->setIcon(QIcon(warehousePixmap(150, 104)));
        b->setIconSize(QSize(150, 104));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFixedSize(176, 148);
        b->setCursor(Qt::PointingHandCursor);
        auto *side = new QVBoxLayout;
        side->addWidget(b);
        // The stretch below keeps the picture at the top of its column however tall the panel is.
        side->addStretch(1);
        content->addLayout(side);
        m_buttons.insert(f->button, b);
        const QString button = f->button;
        connect(b, &QToolButton::clicked, this, [this, button] { runFunction(button); });
    }
    cl->addLayout(content, 1);
    lay->addWidget(centre, 1);
    lay->addWidget(buildShortcutStrip(n));
    return panel;
}

// Goes through the shortcuts of all panels and takes those of panel `n`, so their order in
// menuShortcuts() is kept. A panel without shortcuts still gets the strip with its title.
QWidget *TF_MainForm::buildShortcutStrip(int n)
{
    auto *strip = new QFrame;
    strip->setProperty("jxcRole", "card");
    strip->setObjectName(QStringLiteral("shortcutStrip%1").arg(n));
    strip->setFixedWidth(160);
    auto *lay = new QVBoxLayout(strip);
    lay->setContentsMargins(12, 16, 12, 16);
    lay->setSpacing(8);
    auto *title = new QLabel(QStringLiteral("快捷方式"));
    title->setProperty("jxcRole", "sectionTitle");
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    lay->addWidget(title);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setProperty("jxcRole", "sectionLine");
    lay->addWidget(line);
    const QColor color = moduleLook(n).color;
    for (const MenuShortcut &s : menuShortcuts()) {
        if (s.panel != n)
            continue;
        auto *b = new QToolButton;
        b->setObjectName(s.button);
        b->setProperty("jxcRole", "shortcutButton");
        b->setText(QStringLiteral("  ") + shortcutCaption(s.target));
        b->setIcon(tileIcon(shortcutPicture(s.target), color, 28));
        b->setIconSize(QSize(28, 28));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setMinimumHeight(40);
        b->setCursor(Qt::PointingHandCursor);
        lay->addWidget(b);
        m_buttons.insert(s.button, b);
        const QString target = s.target;
        // "skin" opens its window directly. Any other target takes the same path as the function
        // button of that name, so a shortcut cannot get round the rights check.
        connect(b, &QToolButton::clicked, this, [this, target] {
            if (target == QLatin1String("skin"))
                openWindow(QStringLiteral("TF_Skin"));
            else
                runFunction(target);
        });
    }
    lay->addStretch(1);
    return strip;
}

void TF_MainForm::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("mainStatusBar"));
    bar->setSizeGripEnabled(false);
    RzStatusPane_Rj = statusPane(QStringLiteral("RzStatusPane_Rj"), 180);
    RzStatusPane_Rj->setText(QStringLiteral("晨溪软件"));
    RzStatusPane_Admin = statusPane(QStringLiteral("RzStatusPane_Admin"), 150);
    RzStatusPane_Clock = statusPane(QStringLiteral("RzStatusPane_Clock"), 170);
    RzStatusPane_Btns = statusPane(QStringLiteral("RzStatusPane_Btns"), 120);
    RzStatusPane_Btns->setText(QStringLiteral("按F2键锁定屏幕"));
    // Only the object is made here; its text and address come from the parameters that
    // FormActivate loads.
    RzStatusPane_Help = new LinkLabel;
    RzStatusPane_Help->setObjectName(QStringLiteral("RzStatusPane_Help"));
    RzStatusPane_Help->setProperty("jxcRole", "statusPane");
    RzStatusPane_Help->setMinimumWidth(200);
    bar->addWidget(RzStatusPane_Rj);
    bar->addWidget(RzStatusPane_Admin);
    bar->addWidget(RzStatusPane_Clock);
    bar->addWidget(RzStatusPane_Btns);
    // The stretch gives this last pane the width the other panes leave over.
    bar->addWidget(RzStatusPane_Help, 1);
}

void TF_MainForm::updateClock()
{
    // Uses clockNow(), the same clock that stamps the login, the exit entry and the backups, so
    // the displayed time is the one they record.
    RzStatusPane_Clock->setText(clockNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// `n` counts from 1; a number outside the range gives null, not an error.
QToolButton *TF_MainForm::menuButton(int n) const
{
    return (n >= 1 && n <= m_menuButtons.size()) ? m_menuButtons.at(n - 1) : nullptr;
}

QFrame *TF_MainForm::menuPanel(int n) const
{
    return (n >= 1 && n <= m_panels.size()) ? m_panels.at(n - 1) : nullptr;
}

int TF_MainForm::currentPanel() const
{
    // An empty stack has index -1, which comes out as 0, a number no panel has.
    return m_stack->currentIndex() + 1;
}

QAbstractButton *TF_MainForm::button(const QString &name) const
{
    // A name that was never registered gives null.
    return m_buttons.value(name);
}

// Null for a class that has not been opened yet. Closing a window does not take its entry out, so
// an answer does not mean that the window is on the screen.
QDialog *TF_MainForm::openedWindow(const QString &windowClass) const
{
    return m_windows.value(windowClass);
}

// A number without a panel changes nothing. Checking the button by code does not send clicked, so
// the connection made in buildLeftColumn does not call back here.
void TF_MainForm::showPanel(int n)
{
    if (n < 1 || n > m_panels.size())
        return;
    m_stack->setCurrentIndex(n - 1);
    m_menuButtons.at(n - 1)->setChecked(true);
}

void TF_MainForm::runFunction(const QString &name)
{
    const MenuFunction *f = findMenuFunction(name);
    if (!f)
        return;
    MenuDecision d;
    // The rights and the registry are asked at each click. When the check itself fails, guard
    // answers false and nothing opens; `d` then holds no decision and must not be used.
    const bool checked = guard(this, [&] {
        d = decideMenuFunction(*f, loggedInRights(m_dm ? &m_dm->ADOConn() : nullptr),
                               [](const QString &cls) { return WindowRegistry::instance().contains(cls); });
    });
    if (!checked)
        return;
    // A decision other than Open carries its own reason, which is shown instead of the window.
    if (d.kind != MenuDecision::Open) {
        dispMsg(d.message);
        return;
    }
    openWindow(d.windowClass, d.windowCaption);
}

// Shows the window of a class and returns only when it has closed. The dialog is created at the
// first call and kept in m_windows, so a later call can show the same object again with what it
// still holds.
void TF_MainForm::openWindow(const QString &windowClass, const QString &caption)
{
    QPointer<QDialog> w = m_windows.value(windowClass);
    if (!w) {
        // Tested here as well as in runFunction, since the top bar, the keys and the timer call
        // this method directly.
        if (!WindowRegistry::instance().contains(windowClass)) {
            dispMsg(notProvidedMessage());
            return;
        }
        // A constructor that throws and a registry that returns null both end here, before
        // anything is stored, so the next call tries again.
        if (!guard(this, [&] { w = WindowRegistry::instance().create(windowClass, this); }) || !w)
            return;
        m_windows.insert(windowClass, w);
    }
    // Set at each opening, because a kept window may serve several functions with different
    // captions.
    if (!caption.isEmpty())
        w->setWindowTitle(caption);
    // exec() runs its own event loop, so another window can be opened through this method before
    // it returns. With a second one open the depth is 2; closing that one gives 1 and asks for no
    // login, and only closing the first gives 0.
    ++m_openDepth;
    w->exec();
    --m_openDepth;
    // Back from the outermost function window: the main window is active again.
    if (m_openDepth == 0 && loginState().loginLost && !m_ending)
        requireNewLogin();
    // The closed window may have changed parameters, so they are read again. This is skipped once
    // the program is ending, which a refused new login just above can cause.
    if (isVisible() && !m_ending)
        FormActivate();
}

void TF_MainForm::requireNewLogin()
{
    msg::info(this, QStringLiteral("帐套数据已经改变，请重新登录！"));
    // Keeps start windows still pending from the old login from opening over the login dialog;
    // loginDone starts the timer again.
    Timer1->stop();
    // The empty open mode means there is no previous login to go back to, so closing the dialog
    // without a login ends the program. Only the "hb" mode of btn_LoginClick lets the old one go
    // on.
    if (!runLogin(QString()))
        endProgram();
}

void TF_MainForm::dispMsg(const QString &text)
{
    msg::info(this, text);
}

void TF_MainForm::endProgram()
{
    // Set before anything is closed, so that a close event caused by the ending is accepted
    // without the question.
    m_ending = true;
    // A handler that has been set replaces the exit; without one the event loop is left with code
    // 0.
    if (m_endProgram)
        m_endProgram();
    else
        QCoreApplication::exit(0);
}

void TF_MainForm::FormShow()
{
    setWindowTitle(QStringLiteral("晨溪岚桥管理系统 2014V2"));
    RzStatusPane_Rj->setText(QStringLiteral("晨溪软件"));
    homeUrl->setText(QStringLiteral("管理软件  晨溪是专家"));
    homeUrl_Left->setText(QStringLiteral("管理软件  晨溪是专家"));
    // Only the skin is read under this guard, so a failure to read it does not keep the login from
    // being shown.
    guard(this, [this] {
        if (m_dm)
            ChangeSkin(firstSkinName(m_dm->ADOConn()));
    });
    // What the start found and mended (an empty built-in set built anew), before the login.
    if (m_dm && !m_dm->startNotice().isEmpty())
        msg::info(this, m_dm->startNotice());
    // Without a data module runLogin answers false, so the program ends here in that case too.
    if (!runLogin(QString())) {
        endProgram();
        return;
    }
    // The main window is not visible up to this point when the login comes first; FormActivate
    // shows it.
    FormActivate();
}

bool TF_MainForm::runLogin(const QString &openMode)
{
    if (!m_dm)
        return false;
    // The login window is made once and used for every later login. The connection belongs inside
    // this block: made at each call, it would run loginDone several times for one login.
    if (!m_login) {
        m_login = new TF_Login(*m_dm, this);
        connect(m_login, &TF_Login::loginDone, this, &TF_MainForm::loginDone);
    }
    m_login->setOpenMode(openMode);
    m_login->exec();
    // The mode holds for one showing only; a later login that must not be given up would otherwise
    // still be treated as an operator change.
    m_login->setOpenMode(QString());
    // True after a login and also after an operator change was given up, so the answer means "the
    // program may go on" and not "someone has just logged in".
    return m_login->loginOk();
}

void TF_MainForm::loginDone()
{
    const LoginState &state = loginState();
    RzStatusPane_Admin->setText(QStringLiteral("操作员：") + state.czyName);
    RzStatusPane_Rj->setText(QStringLiteral("当前帐套:") + state.ztName);
    // A backup cut off in an earlier run left its partial copy in the set's backup folder.
    if (m_dm)
        tidyBackupFolder(m_dm->ADOConn());
    Timer1->setSingleShot(true);
    // The signal comes while the login dialog is still open. The 200 ms let it close before
    // Timer1Timer opens the start windows.
    Timer1->start(200);
}

void TF_MainForm::btn_LoginClick()
{
    // The result is not needed: a change that was given up leaves the previous operator at work,
    // and after a login loginDone has already updated the panes.
    runLogin(QStringLiteral("hb"));
    if (isVisible())
        FormActivate();
}

// Brings the window in line with the stored parameters. It runs after the first login, after an
// operator change and after each function window, so it has to bear being repeated.
void TF_MainForm::FormActivate()
{
    guard(this, [this] {
        if (!m_dm)
            return;
        LoginState &state = loginState();
        // Loads the values into the shared state first; the link address and the backup setting
        // used below are read from that state.
        loadSysPara(m_dm->ADOConn(), state);
        for (LinkLabel *link : {homeUrl, homeUrl_Left})
            link->setUrl(state.helpUrl);
        RzStatusPane_Help->setUrl(state.helpUrl);
        RzStatusPane_Help->setText(QStringLiteral("按F1键查看帮助文档  ") + state.helpUrl + QString(8, QLatin1Char(' '))
                                   + QStringLiteral("用心做好每一笔进销存"));
        if (state.backAuto()) {
            // Each activation restarts the countdown; 0 hours never fires.
            const qint64 ms = qint64(state.para_back_sj) * 3600000;
            // The product is formed in 64 bits and then capped at the largest int, as the timer
            // takes milliseconds in an int. 24 hours give 86,400,000 ms; 596 hours still fit,
            // while 597 hours would be 2,149,200,000 ms and are cut to 2,147,483,647.
            TimerBackUp->start(int(qMin<qint64>(ms, std::numeric_limits<int>::max())));
        }
    });
    // Stands outside the guard, so the window appears even when the parameters could not be read.
    if (!isVisible())
        showMaximized();
}

void TF_MainForm::Timer1Timer()
{
    Timer1->stop();
    // A reference, not a copy: the first window is modal and FormActivate reloads the parameters
    // when it closes, so the second test below sees the values of that moment.
    const LoginState &state = loginState();
    if (state.paraOn(QStringLiteral("cs_mryt")))
        openWindow(QStringLiteral("TF_Mryt"));
    // The stock alarm opens by itself only where the program has it; an automatic
    // "not provided" box after every login would only be in the way.
    if (state.paraOn(QStringLiteral("cs_tx")) && WindowRegistry::instance().contains(QStringLiteral("TF_Kcbj")))
        openWindow(QStringLiteral("TF_Kcbj"));
}

void TF_MainForm::TimerBackUpTimer()
{
    // Runs under the guard set up in the constructor. The countdown starts again with each
    // FormActivate, so the interval counts from the last activation.
    backupDatabase();
}

void TF_MainForm::backupDatabase()
{
    // While the account-set window has the set disconnected there is nothing to copy.
    if (!m_dm || !m_dm->ADOConn().isOpen())
        return;
    // The prefix is needed: inside the class the plain name means this method, not the free
    // function that makes the copy.
    const BackupResult r = jxc::backupDatabase(m_dm->ADOConn(), loginState().ztName, clockNow());
    // Only a failure is reported; any other outcome passes in silence, so the timed backup does
    // not interrupt the work.
    if (r.kind == BackupResult::Failed)
        msg::error(this, QStringLiteral("数据库备份失败：%1\n%2").arg(r.file, r.error));
}

void TF_MainForm::openHelpPage()
{
    // F1 opens the page from the program's own resource path, whereas the links in the window use
    // the address from the parameters.
    openWithDesktop(this, QUrl::fromLocalFile(AppPaths::resourcePath(QStringLiteral("readme.htm"))));
}

// Installed on the application, so it sees the events of all widgets, dialogs included, and must
// let through whatever it does not handle.
bool TF_MainForm::eventFilter(QObject *watched, QEvent *event)
{
    // Takes only keys sent to widgets of the main window itself. For a widget in a dialog window()
    // is that dialog, so its own F1, F2 and Esc keep their meaning there.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_F1:
            openHelpPage();
            // Returning true ends the event here, so the focused control does not get the key as
            // well.
            return true;
        case Qt::Key_F2:
            openWindow(QStringLiteral("TF_Xtsd"));
            return true;
        case Qt::Key_Escape:
            // Esc asks to leave the program, through the same question in closeEvent as the close
            // box.
            close();
            return true;
        default:
            break;
        }
    }
    // Every hidden object comes by here; returnFocusToOpener picks out the modal dialogs. The
    // event itself still goes on to its receiver.
    if (event->type() == QEvent::Hide)
        returnFocusToOpener(watched);
    return QMainWindow::eventFilter(watched, event);
}

void TF_MainForm::returnFocusToOpener(QObject *closed)
{
    // A modal window (goods picker, print preview, a document's dialogs) that
    // closes hands the keyboard back to the window that opened it, so that its
    // keys (F5, F2, Esc) work at once; without a window manager nobody else does.
    auto *dialog = qobject_cast<QDialog *>(closed);
    // Leaves out plain widgets, dialogs embedded in another window, windows that are not modal,
    // and dialogs without a parent to return to.
    if (!dialog || !dialog->isWindow() || !dialog->testAttribute(Qt::WA_ShowModal) || !dialog->parentWidget())
        return;
    // The parent may be a control inside the opener, so its top-level window is taken. That window
    // is also the context of the timer below, which drops the call if the opener is destroyed
    // first.
    QWidget *opener = dialog->parentWidget()->window();
    // Once the closing is done: a modal window opened right after it (the next
    // step of the same command) keeps the keyboard.
    QTimer::singleShot(0, opener, [opener] {
        // The opener is activated when no modal window is left or when it is the modal one itself.
        // Example: a picker closes over a modal document window; the document is then the active
        // modal and gets the keyboard, while the main window behind it would not.
        const QWidget *modal = QApplication::activeModalWidget();
        if (opener->isVisible() && (!modal || modal == opener))
            opener->activateWindow();
    });
}

void TF_MainForm::closeEvent(QCloseEvent *event)
{
    // endProgram has already decided to end, so neither the question nor the log entry and backup
    // below are repeated.
    if (m_ending) {
        event->accept();
        return;
    }
    if (msg::ask(this, QStringLiteral("是否要退出系统？"), MsgBox::Icon::Information) == MsgBox::No) {
        event->ignore();
        return;
    }
    // A failed log entry or backup does not hold up the exit, as the event is accepted after the
    // guard in either case.
    guard(this, [this] {
        if (!m_dm)
            return;
        // Written before the backup, so the copy made on leaving already contains this entry.
        writeLog(m_dm->ADOConn(), loginState().czyName, QStringLiteral("退出系统"), clockNow());
        if (loginState().backExit())
            backupDatabase();
    });
    event->accept();
    endProgram();
}

} // namespace jxc
