/*
 * Shows a frameless lock window that stays up until the operator's password is entered. Each
 * showing goes through FormActivate, which locks it again by clearing m_unlocked. Closing by
 * reject() or by a close event is held back, so the way out is btnOKClick: it checks the entry
 * with operatorPasswordOk, sets m_unlocked and accepts.
 */
#include "core/topbar/xtsd.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/widgets/icons.h"
#include "core/widgets/msgBox.h"
#include "core/topbar/pwdModiLogic.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace jxc {

TF_Xtsd::TF_Xtsd(TF_DataModule &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Xtsd"));
    setWindowTitle(QStringLiteral("系统锁定"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    auto *outer = new QVBoxLayout(this);
    // Leaves one pixel free on each side for the border that paintEvent draws.
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);

    auto *banner = new QLabel;
    banner->setPixmap(bannerPixmap(400, 84, QStringLiteral("系统已锁定")));
    outer->addWidget(banner);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(26, 20, 28, 8);
    body->setSpacing(18);
    auto *picture = new QLabel;
    picture->setPixmap(tilePixmap(Pictogram::Key, QColor(0xe0, 0x8a, 0x1e), 56));
    picture->setAlignment(Qt::AlignTop);
    body->addWidget(picture);

    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(12);
    lAdmin = new QLabel;
    lAdmin->setObjectName(QStringLiteral("lAdmin"));
    QFont bold = lAdmin->font();
    bold.setBold(true);
    lAdmin->setFont(bold);
    tpwd = new QLineEdit;
    tpwd->setObjectName(QStringLiteral("tpwd"));
    tpwd->setEchoMode(QLineEdit::Password);
    tpwd->setMinimumWidth(200);
    form->addWidget(new QLabel(QStringLiteral("操作员：")), 0, 0);
    form->addWidget(lAdmin, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("密  码：")), 1, 0);
    form->addWidget(tpwd, 1, 1);
    body->addLayout(form, 1);
    outer->addLayout(body);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(26, 6, 28, 18);
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("解    锁(F5)"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Lets Enter in the password box unlock, as the button and F5 do.
    btnOK->setDefault(true);
    btnOK->setMinimumWidth(110);
    buttons->addWidget(btnOK);
    outer->addLayout(buttons);
    // The width is the banner's 400 pixels plus the one-pixel margin on either side.
    setFixedSize(402, sizeHint().height());

    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connectGuarded(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this,
                   [this] { btnOKClick(); });
}

void TF_Xtsd::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Subtracting the window's own centre from the screen's gives the top left corner that centres
    // it; the available area leaves out the task bar.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    guard(this, [this] { FormActivate(); });
}

void TF_Xtsd::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setPen(QColor(0x1b, 0x4f, 0x8f));
    // A one-pixel outline reaches one pixel beyond the width and height it is given. At a width of
    // 402 the rectangle is cut to 401, so its right edge falls on column 401, the last one
    // visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TF_Xtsd::FormActivate()
{
    // Without this, an unlock from an earlier showing would still let a close event through.
    m_unlocked = false;
    lAdmin->setText(loginState().czyName);
    tpwd->clear();
    tpwd->setFocus();
}

void TF_Xtsd::btnOKClick()
{
    if (operatorPasswordOk(m_dm.ADOConn(), loginState().czyName, tpwd->text())) {
        // Set before accept(), so closeEvent no longer holds the window once it is closing.
        m_unlocked = true;
        accept();
        return;
    }
    msg::info(this, QStringLiteral("用户密码错误，请重新输入！"));
    tpwd->clear();
    tpwd->setFocus();
}

// QDialog turns Esc into reject(); the empty body keeps the window open.
void TF_Xtsd::reject() {}

void TF_Xtsd::closeEvent(QCloseEvent *event)
{
    // Once unlocked, the event keeps its accepted state. The base handler is not called, because
    // it closes through reject(), which does nothing here.
    if (!m_unlocked)
        event->ignore();
}

} // namespace jxc
