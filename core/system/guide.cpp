/*
 * Leads the operator through five panels held in one QStackedWidget. The constructor builds the
 * widgets and connects their signals last; FormActivate then resets the choices and shows panel 1.
 * btnNextClick carries out the panel that currentPanel() reports and moves on through showPanel,
 * which keeps the stack, the step list and the footer buttons in agreement. Company details and
 * clearing take effect at their own step, so a later 上一步 or 取消 does not take them back. The backup
 * link and the buttons of panel 4 open other windows through openStepWindow, which checks the
 * operator's rights first.
 */
#include "core/system/guide.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/menuRights.h"
#include "core/widgets/msgBox.h"
#include "core/system/sjqlLogic.h"
#include "core/widgets/windowRegistry.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace jxc {

namespace {

const QString kCurrentStep = QStringLiteral("color: #1f5fae; font-weight: bold;");
const QString kOtherStep = QStringLiteral("color: #6b7c90;");

// The label is created without a parent; the layout that the caller adds it to gives it one and so
// takes over its deletion.
QLabel *note(const QString &text, const QString &color = QStringLiteral("#1f5fae"))
{
    auto *l = new QLabel(text);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: %1;").arg(color));
    return l;
}

// One panel: its note on top, then its content.
QWidget *panel(const QString &noteText, QVBoxLayout *&content)
{
    // The layout goes back through `content` so that the caller can append below the note. It
    // belongs to the returned widget and must not be deleted separately.
    auto *w = new QWidget;
    content = new QVBoxLayout(w);
    content->setContentsMargins(18, 14, 18, 10);
    content->setSpacing(12);
    if (!noteText.isEmpty())
        content->addWidget(note(noteText));
    return w;
}

// Radio buttons with the same parent exclude each other in Qt. The button gets its parent when it
// is added to a panel's layout, so the choices of panel 1 and those of panel 3 form separate
// groups without a QButtonGroup.
QRadioButton *choice(const QString &name, const QString &text)
{
    auto *rb = new QRadioButton(text);
    rb->setObjectName(name);
    return rb;
}

} // namespace

TF_Guide::TF_Guide(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Guide"));
    setWindowTitle(QStringLiteral("使用向导"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(buildBanner());

    auto *body = new QHBoxLayout;
    body->setContentsMargins(14, 14, 14, 8);
    body->setSpacing(12);
    body->addWidget(buildStepList());

    panels = new QStackedWidget;
    panels->setObjectName(QStringLiteral("panels"));
    // The order here fixes the panel numbers: the first widget gets stack index 0 and is panel 1,
    // the last gets index 4 and is panel 5. btnNextClick, setNextCaption and the step labels rely
    // on the same order.
    for (QWidget *p : {buildUsePanel(), buildCompanyPanel(), buildClearingPanel(), buildBasicsPanel(),
                       buildFinishPanel()})
        panels->addWidget(p);

    auto *panelCard = new QFrame;
    panelCard->setProperty("jxcRole", QStringLiteral("card"));
    auto *pl = new QVBoxLayout(panelCard);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(panels);
    body->addWidget(panelCard, 1);
    outer->addLayout(body, 1);

    outer->addLayout(buildFooter());
    setFixedSize(720, 430);
    // Comes last because the connections need the panels' and the footer's widgets to exist
    // already.
    connectSignals();
}

// The banner across the top, drawn by the skin like the main window's top bar.
QWidget *TF_Guide::buildBanner()
{
    auto *banner = new QFrame;
    banner->setObjectName(QStringLiteral("guideBanner"));
    banner->setProperty("jxcRole", QStringLiteral("topBar"));
    auto *bl = new QHBoxLayout(banner);
    bl->setContentsMargins(22, 14, 22, 14);
    auto *title = new QLabel(QStringLiteral("欢迎使用晨溪进销存管理系统"));
    title->setProperty("jxcRole", QStringLiteral("appTitle"));
    // font() gives read-only access, so a copy is changed and handed back; family and other
    // settings stay as they were.
    QFont tf = title->font();
    tf.setPixelSize(20);
    tf.setBold(true);
    title->setFont(tf);
    bl->addWidget(title);
    return banner;
}

// The list of the five steps on the left; the current one is highlighted.
QWidget *TF_Guide::buildStepList()
{
    auto *steps = new QFrame;
    steps->setObjectName(QStringLiteral("guideSteps"));
    steps->setProperty("jxcRole", QStringLiteral("card"));
    auto *sl = new QVBoxLayout(steps);
    sl->setContentsMargins(14, 14, 14, 14);
    sl->setSpacing(14);
    for (const QString &text : {QStringLiteral("第一步：使用方式"), QStringLiteral("第二步：单位信息"),
                                QStringLiteral("第三步：清理数据"), QStringLiteral("第四步：基本信息"),
                                QStringLiteral("第五步：建立库存")}) {
        auto *l = new QLabel(text);
        // Kept in step order, since showPanel finds the label of panel p at index p - 1.
        stepLabels << l;
        sl->addWidget(l);
    }
    sl->addStretch(1);
    steps->setMinimumWidth(150);
    return steps;
}

// Panel 1: how the program will be used.
QWidget *TF_Guide::buildUsePanel()
{
    QVBoxLayout *c = nullptr;
    QWidget *p1 = panel(QString(), c);
    rbDemo = choice(QStringLiteral("rbDemo"), QStringLiteral("我要使用软件自带的数据来熟悉它的功能"));
    rbFormal = choice(QStringLiteral("rbFormal"), QStringLiteral("我要正式使用本系统，并进行系统初始化"));
    c->addSpacing(10);
    c->addWidget(rbDemo);
    c->addWidget(rbFormal);
    c->addStretch(1);
    return p1;
}

// Panel 2: company details.
QWidget *TF_Guide::buildCompanyPanel()
{
    QVBoxLayout *c = nullptr;
    QWidget *p2 = panel(QStringLiteral("注：第二步，填写用户信息(用户可以不填写)！"), c);
    auto *form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(12);
    tname = new QLineEdit;
    tjc = new QLineEdit;
    ttele = new QLineEdit;
    taddress = new QLineEdit;
    const struct {
        QLineEdit *edit;
        const char *name;
        QString caption;
        int width; // the column's width
    } fields[] = {
        {tname, "tname", QStringLiteral("公司全名："), 32},
        {tjc, "tjc", QStringLiteral("公司简称："), 32},
        {ttele, "ttele", QStringLiteral("联系电话："), 32},
        {taddress, "taddress", QStringLiteral("联系地址："), 128},
    };
    for (const auto &f : fields) {
        f.edit->setObjectName(QString::fromLatin1(f.name));
        // Limits typing to the column's width, 32 or 128 characters. The same limit cuts a longer
        // text that btnNextClick puts in with setText.
        f.edit->setMaxLength(f.width);
        form->addRow(f.caption, f.edit);
    }
    c->addLayout(form);
    c->addStretch(1);
    return p2;
}

// Panel 3: clearing.
QWidget *TF_Guide::buildClearingPanel()
{
    QVBoxLayout *c = nullptr;
    QWidget *p3 = panel(QStringLiteral("注：第三步，清除当前数据库中的数据！"), c);
    c->addWidget(note(QStringLiteral("此操作是危险操作，将会删除数据库中您所选中项对应的数据信息。"),
                      QStringLiteral("#c0392b")));
    // The link target is just a marker: external opening is not switched on, so a click makes the
    // label emit linkActivated, which connectSignals passes to lblBackupClick. With a second link
    // in this text, that handler would have to look at the target.
    lblBackup = new QLabel(QStringLiteral(
        "<span style=\"color:#c0392b;\">建议您在清理数据库之前，先</span>"
        "<a href=\"backup\" style=\"color:#1f5fae;\">对数据库进行备份</a>"
        "<span style=\"color:#c0392b;\">操作。</span>"));
    lblBackup->setObjectName(QStringLiteral("lblBackup"));
    // Both flags are given so that the link can be followed with the keyboard as well as with the
    // mouse.
    lblBackup->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    c->addWidget(lblBackup);
    rbClearAll = choice(QStringLiteral("rbClearAll"),
                        QStringLiteral("我要清除所有数据，然后重新录入。仅保留admin用户，且密码设置为空。"));
    rbKeepGoods = choice(QStringLiteral("rbKeepGoods"),
                         QStringLiteral("我准备保留商品基本信息(不包括库存信息)和操作员信息，其它的都清除。"));
    rbKeepPartners =
        choice(QStringLiteral("rbKeepPartners"), QStringLiteral("我需要保留供货商、客户、操作员信息，其它的都清除。"));
    rbSkip = choice(QStringLiteral("rbSkip"), QStringLiteral("跳出该步骤，不清除任何数据。"));
    c->addSpacing(4);
    for (QRadioButton *rb : {rbClearAll, rbKeepGoods, rbKeepPartners, rbSkip})
        c->addWidget(rb);
    c->addStretch(1);
    return p3;
}

// Panel 4: basic data, in the order of the numbers.
QWidget *TF_Guide::buildBasicsPanel()
{
    QVBoxLayout *c = nullptr;
    QWidget *p4 = panel(QStringLiteral("注：第四步，设置基础数据(请根据按钮上面的数字序号进行设置)！"), c);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    btnAdmin = new QPushButton(QStringLiteral("（1）设置操作员"));
    btnGhs = new QPushButton(QStringLiteral("（2）设置供货商信息"));
    btnKh = new QPushButton(QStringLiteral("（3）设置客户信息"));
    btnSp = new QPushButton(QStringLiteral("（4）设置商品信息"));
    btnXtcs = new QPushButton(QStringLiteral("（5）系统参数设置"));
    // Each button opens the window of a main window function, under that function's rights.
    const struct {
        QPushButton *button;
        const char *name;
        const char *function;
    } basics[] = {
        {btnAdmin, "btnAdmin", "btn_Menu6_Btn6"}, {btnGhs, "btnGhs", "btn_Menu6_Btn2"},
        {btnKh, "btnKh", "btn_Menu6_Btn3"},       {btnSp, "btnSp", "btn_Menu6_Btn1"},
        {btnXtcs, "btnXtcs", "btn_Menu6_Btn5"},
    };
    int n = 0;
    for (const auto &b : basics) {
        b.button->setObjectName(QString::fromLatin1(b.name));
        b.button->setAutoDefault(false);
        b.button->setMinimumWidth(170);
        // Two buttons per row, filled from left to right: the third button has n = 2 and lands in
        // row 1, column 0; the fifth has n = 4 and lands in row 2, column 0.
        grid->addWidget(b.button, n / 2, n % 2);
        ++n;
        // The name must exist in the menu table, because the handler below dereferences the
        // pointer at each click. The pointer itself is captured, so the table entry has to outlive
        // this window.
        const MenuFunction *f = findMenuFunction(QString::fromLatin1(b.function));
        Q_ASSERT(f);
        connectGuarded(b.button, &QPushButton::clicked, this, [this, f] { openStepWindow(*f, f->windowClass); });
    }
    c->addLayout(grid);
    c->addStretch(1);
    return p4;
}

// Panel 5: finish.
QWidget *TF_Guide::buildFinishPanel()
{
    QVBoxLayout *c = nullptr;
    QWidget *p5 = panel(QString(), c);
    rbCgjh = choice(QStringLiteral("rbCgjh"), QStringLiteral("我有新的采购业务，进行商品采购开单操作。"));
    // Set once here; FormActivate resets the choices of panels 1 and 3 but leaves this one as the
    // operator left it.
    rbCgjh->setChecked(true);
    c->addSpacing(10);
    c->addWidget(rbCgjh);
    c->addStretch(1);
    return p5;
}

// The note and the 上一步, 确定 and 取消 buttons along the bottom.
QHBoxLayout *TF_Guide::buildFooter()
{
    auto *foot = new QHBoxLayout;
    foot->setContentsMargins(14, 4, 14, 14);
    foot->setSpacing(8);
    auto *footNote =
        note(QStringLiteral("注：本向导适用于刚接触晨溪软件的用户。目的在于为用户展现软件的设置及使用顺序。"),
             QStringLiteral("#6b7c90"));
    foot->addWidget(footNote, 1);
    btnPrev = new QPushButton(QStringLiteral("上一步"));
    btnPrev->setObjectName(QStringLiteral("btnPrev"));
    btnNext = new QPushButton(QStringLiteral("确定"));
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : {btnPrev, btnNext, btnCancel}) {
        // Keeps Qt's dialog handling from pressing one of these buttons when Enter is hit, for
        // example while a company field is being filled in.
        b->setAutoDefault(false);
        b->setMinimumWidth(84);
        foot->addWidget(b);
    }
    return foot;
}

void TF_Guide::connectSignals()
{
    connectGuarded(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
    connectGuarded(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connectGuarded(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connectGuarded(lblBackup, &QLabel::linkActivated, this, [this] { lblBackupClick(); });
    // One connection covers both choices of panel 1: choosing rbFormal unchecks rbDemo, and
    // toggled is emitted for unchecking too.
    connectGuarded(rbDemo, &QRadioButton::toggled, this, [this] { rbModeClick(); });
}

// Turns the stack's index, which starts at 0, into the panel number. It is already 1 before the
// first FormActivate, as a stack shows the first widget added to it.
int TF_Guide::currentPanel() const
{
    return panels->currentIndex() + 1;
}

// Expects p from 1 to 5. The stack is switched first because setNextCaption reads the panel back
// through currentPanel(). For p = 3 the stack goes to index 2, the third label is highlighted and
// 上一步 is enabled.
void TF_Guide::showPanel(int p)
{
    panels->setCurrentIndex(p - 1);
    for (int i = 0; i < stepLabels.size(); ++i)
        stepLabels.at(i)->setStyleSheet(i == p - 1 ? kCurrentStep : kOtherStep);
    btnPrev->setEnabled(p > 1);
    setNextCaption();
}

// The caption tells what btnNextClick will do. On panel 1 it depends on the choice: with rbDemo
// the press closes the guide, so it reads 确定, while rbFormal leads on to panel 2.
void TF_Guide::setNextCaption()
{
    switch (currentPanel()) {
    case 1:
        btnNext->setText(rbFormal->isChecked() ? QStringLiteral("下一步") : QStringLiteral("确定"));
        break;
    case 5:
        btnNext->setText(QStringLiteral("完成"));
        break;
    default:
        btnNext->setText(QStringLiteral("下一步"));
    }
}

// Returns a reused window to its start. Checking one button of a group unchecks the others. The
// company fields need no clearing here, because btnNextClick fills them when panel 1 is left.
// showPanel comes last so that the caption is worked out from the reset choice.
void TF_Guide::FormActivate()
{
    rbDemo->setChecked(true);
    rbClearAll->setChecked(true);
    showPanel(1);
}

// FormActivate can toggle rbDemo while a later panel is still showing; the test leaves that
// panel's caption alone until showPanel(1) sets the new one.
void TF_Guide::rbModeClick()
{
    if (currentPanel() == 1)
        setNextCaption();
}

// Shows the panel before and undoes nothing: saved company details and cleared data stay as they
// are. The test also covers calls that do not come from the button, which is disabled on panel 1.
void TF_Guide::btnPrevClick()
{
    if (currentPanel() > 1)
        showPanel(currentPanel() - 1);
}

// Runs the step of the panel shown. A refusal or an unconfirmed question returns early and leaves
// the same panel open, so the operator can correct the entry or choose again.
void TF_Guide::btnNextClick()
{
    Database &db = m_dm.ADOConn();
    switch (currentPanel()) {
    case 1: {
        if (!rbFormal->isChecked()) {
            accept();
            return;
        }
        // Read afresh each time panel 1 is left, so going back from panel 2 and forward again
        // replaces unsaved typing with the stored details.
        const CompanyInfo company = readCompany(db);
        tname->setText(company.name);
        tjc->setText(company.jc);
        ttele->setText(company.tele);
        taddress->setText(company.address);
        showPanel(2);
        return;
    }
    // An empty text from saveGuideCompany means that the details were accepted. Otherwise its text
    // is shown and the fields keep what was typed.
    case 2:
        // The company details are the settings window's: changed only under its right.
        if (const QString refusal = saveGuideCompany(db, {tname->text(), tjc->text(), ttele->text(), taddress->text()},
                                                     loginState().roleSn);
            !refusal.isEmpty()) {
            msg::info(this, refusal);
            return;
        }
        showPanel(3);
        return;
    case 3: {
        // Handled before the checks for clearing, so that skipping works even when another copy
        // has the set open.
        if (rbSkip->isChecked()) {
            if (msg::ask(this, QStringLiteral("您确定不清除任何数据，准备进行下一步吗？")) == MsgBox::Yes)
                showPanel(4);
            return;
        }
        // The whole set is cleared: refused at once while another copy has it open.
        if (const QString refusal = m_dm.setAloneRefusal(); !refusal.isEmpty()) {
            msg::info(this, refusal);
            return;
        }
        // Asked after the refusal check, so the operator is not made to confirm a clearing that
        // cannot start. Any answer but Yes leaves the data untouched.
        if (msg::ask(this, QStringLiteral("您确定要进行数据清理操做吗？")) != MsgBox::Yes)
            return;
        // rbSkip has returned above, so when neither of the first two is checked the remaining
        // choice is rbKeepPartners.
        const ClearMode mode = rbClearAll->isChecked()    ? ClearMode::All
                               : rbKeepGoods->isChecked() ? ClearMode::KeepGoods
                                                          : ClearMode::KeepPartners;
        if (const QString refusal = clearCurrentAccountSet(m_dm, mode); !refusal.isEmpty()) {
            msg::info(this, refusal);
            return;
        }
        // Set once the clearing has succeeded, whichever of the three modes ran, including the two
        // whose captions keep the operators. Skipping or a refusal does not reach this line.
        loginState().loginLost = true;
        showPanel(4);
        return;
    }
    case 4:
        showPanel(5);
        return;
    // Panel 5 ends here with the same dialog result as the rbDemo choice on panel 1;
    // currentPanel() or the radio buttons tell the two endings apart.
    default:
        accept();
    }
}

void TF_Guide::btnCancelClick()
{
    reject();
}

// The window class is named here instead of being taken from the menu entry, which is why
// openStepWindow has a parameter for it. The entry must exist, as the result is dereferenced at
// once.
void TF_Guide::lblBackupClick()
{
    // The backup of the current set, under the rights of 备份/恢复.
    openStepWindow(*findMenuFunction(QStringLiteral("btn_Menu6_BtnA")), QStringLiteral("TF_Backup2"));
}

// The rights are looked up at each click, not when the buttons are built. An empty answer from
// menuRefusal means the window may open.
void TF_Guide::openStepWindow(const MenuFunction &function, const QString &windowClass)
{
    if (const QString refusal = menuRefusal(function, loggedInRights(&m_dm.ADOConn())); !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    openProgramWindow(this, windowClass);
}

} // namespace jxc
