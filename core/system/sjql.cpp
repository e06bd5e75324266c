/*
 * Offers two ways on: the usage guide, or clearing the open account set by hand. The index of the
 * stacked pages is the state that the buttons and shortcuts go by: 0 is the choice of way, 1 the
 * clearing, and showPage changes page and buttons together. FormActivate resets both pages. From
 * page 1 the path runs through the check that no other copy has the set open, the offer of a
 * backup, a second question and clearCurrentAccountSet; a finished clearing marks the login as
 * lost.
 */
#include "core/system/sjql.h"

#include "core/Comm.h"
#include "core/appPaths.h"
#include "core/appTimer.h"
#include "core/dataModule.h"
#include "core/widgets/msgBox.h"
#include "core/system/sjqlLogic.h"
#include "core/widgets/windowRegistry.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace jxc {

namespace {

// The label starts without a parent; the layout it is added to hands it to the page, which then
// owns it.
QLabel *noteLabel(const QString &text)
{
    auto *l = new QLabel(text);
    l->setStyleSheet(QStringLiteral("color: #6b7c90;"));
    return l;
}

} // namespace

// Builds and connects the controls but chooses nothing: the checked radio buttons and the visible
// 确定 button are set by FormActivate.
TF_Sjql::TF_Sjql(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Sjql"));
    setWindowTitle(QStringLiteral("软件数据清理(系统初始化)"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(16, 14, 16, 14);
    lay->setSpacing(10);
    pages = new QStackedWidget;
    pages->setObjectName(QStringLiteral("pages"));

    // The order of these two calls fixes the indexes that showPage and the shortcuts test: choice
    // of way 0, clearing 1.
    pages->addWidget(buildModePage());
    pages->addWidget(buildClearingPage());
    lay->addWidget(pages, 1);
    lay->addLayout(buildButtons());
    // Measured once everything is in the layout. A stacked widget's size hint covers its largest
    // page, so the window fits both pages and keeps its height when they change.
    setFixedSize(460, sizeHint().height());

    connectSignals();
}

// Page 1: the guide or the clearing by hand.
QWidget *TF_Sjql::buildModePage()
{
    auto *page1 = new QWidget;
    auto *p1 = new QVBoxLayout(page1);
    p1->setContentsMargins(0, 0, 0, 0);
    p1->setSpacing(10);
    gbMode = new QGroupBox(QStringLiteral("操作方式选择"));
    auto *ml = new QVBoxLayout(gbMode);
    ml->setContentsMargins(16, 20, 16, 16);
    ml->setSpacing(12);
    rbGuide = new QRadioButton(QStringLiteral("我对软件不是特别了解，打开使用向导按步骤进行。"));
    rbGuide->setObjectName(QStringLiteral("rbGuide"));
    rbManual = new QRadioButton(QStringLiteral("我对软件很熟悉，直接进入数据清理界面，手动处理。"));
    rbManual->setObjectName(QStringLiteral("rbManual"));
    // Radio buttons with the same parent exclude each other, so no button group is needed. The
    // pair on the clearing page sits in its own group box and is independent of this one.
    ml->addWidget(rbGuide);
    ml->addWidget(rbManual);
    p1->addWidget(gbMode);
    p1->addWidget(noteLabel(QStringLiteral("该功能用于对软件现有数据库进行清理维护。用户可以")));
    p1->addWidget(noteLabel(QStringLiteral("根据自己的实际情况，选择上面不同的操作方式。")));
    p1->addStretch(1);
    return page1;
}

// Page 2: what the clearing keeps.
QWidget *TF_Sjql::buildClearingPage()
{
    auto *page2 = new QWidget;
    auto *p2 = new QVBoxLayout(page2);
    p2->setContentsMargins(0, 0, 0, 0);
    p2->setSpacing(10);
    auto *gbClear = new QGroupBox;
    auto *cl = new QVBoxLayout(gbClear);
    cl->setContentsMargins(16, 14, 16, 16);
    cl->setSpacing(12);
    auto *warning = new QLabel(QStringLiteral("1：系统初始化将删除所有营业数据；"));
    auto *warning2 = new QLabel(QStringLiteral("2：数据删除后将不可恢复；"));
    for (QLabel *l : {warning, warning2}) {
        l->setStyleSheet(QStringLiteral("color: #c0392b;"));
        cl->addWidget(l);
    }
    rbKeepBasic = new QRadioButton(QStringLiteral("保留基本信息"));
    rbKeepBasic->setObjectName(QStringLiteral("rbKeepBasic"));
    rbDeleteAll = new QRadioButton(QStringLiteral("删除所有数据(admin密码为空)"));
    rbDeleteAll->setObjectName(QStringLiteral("rbDeleteAll"));
    cl->addWidget(rbKeepBasic);
    cl->addWidget(rbDeleteAll);
    p2->addWidget(gbClear);
    p2->addStretch(1);
    return page2;
}

// 确定(F5) on the first page, 确定(F6) on the second, 退出(Esc).
QHBoxLayout *TF_Sjql::buildButtons()
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定(F5)"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClear = new QPushButton(QStringLiteral("确定(F6)"));
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton *b : {btnOK, btnClear, btnExit}) {
        // Enter presses an auto-default button that has the focus in a dialog; with this off, a
        // stray Enter does not start the clearing.
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
        buttons->addWidget(b);
    }
    return buttons;
}

void TF_Sjql::connectSignals()
{
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connectGuarded(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
    // The shortcuts belong to the window, not to the buttons, so they fire whichever button is
    // hidden. The index test keeps F5 from acting on the clearing page and F6 from clearing while
    // the choice of way is still shown.
    connectGuarded(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this, [this] {
        if (pages->currentIndex() == 0)
            btnOKClick();
    });
    connectGuarded(new QShortcut(QKeySequence(Qt::Key_F6), this), &QShortcut::activated, this, [this] {
        if (pages->currentIndex() == 1)
            btnClearClick();
    });
}

// Page and buttons must change together: going through setCurrentIndex alone would leave the other
// page's 确定 button on show.
void TF_Sjql::showPage(int page)
{
    pages->setCurrentIndex(page);
    btnOK->setVisible(page == 0);
    btnClear->setVisible(page == 1);
}

// Each activation starts again at the first page with the milder choices, so deleting everything
// has to be picked anew.
void TF_Sjql::FormActivate()
{
    rbGuide->setChecked(true);
    rbKeepBasic->setChecked(true);
    showPage(0);
}

void TF_Sjql::btnOKClick()
{
    if (rbManual->isChecked()) {
        showPage(1);
        return;
    }
    // The window is hidden before the guide opens so that the two are not on screen together;
    // reject then ends it without reporting a clearing.
    hide();
    openProgramWindow(this, QStringLiteral("TF_Guide"));
    reject();
}

void TF_Sjql::btnClearClick()
{
    // The whole set is cleared: refused at once while another copy has it open.
    if (const QString refusal = m_dm.setAloneRefusal(); !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    Database &db = m_dm.ADOConn();
    // Any answer but Yes skips the copy and goes on. A failed copy throws DbError out of this
    // slot, so the clearing question is not reached.
    if (msg::ask(this, QStringLiteral("系统初始化之前建议先备份数据库，现在是否备份数据库？")) == MsgBox::Yes) {
        const QString file = backupBeforeClearing(db, AppPaths::programDir(), clockNow());
        msg::info(this, QStringLiteral("备份成功！备份文件保存在") + file);
    }
    // Declining closes the window with the data untouched; a copy made above stays on disk.
    if (msg::ask(this, QStringLiteral("是否要删除所有营业数据？")) != MsgBox::Yes) {
        reject();
        return;
    }
    // The set may have been opened elsewhere while the questions were on screen, so the clearing
    // can still be refused here. The window then stays open for another try.
    if (const QString refusal =
            clearCurrentAccountSet(m_dm, rbDeleteAll->isChecked() ? ClearMode::All : ClearMode::KeepBasic);
        !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    // Set only after a clearing that went through, since the operators and roles behind the
    // current login may have been replaced.
    loginState().loginLost = true;
    msg::info(this, QStringLiteral("删除完成！"));
    accept();
}

void TF_Sjql::btnExitClick()
{
    reject();
}

} // namespace jxc
