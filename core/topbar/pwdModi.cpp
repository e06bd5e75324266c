/*
 * Builds a small fixed-size dialog that asks for the current password and twice for a new one,
 * then hands the entries to changeOperatorPassword and turns its answer into a message.
 * FormActivate prepares the dialog for the operator found in loginState(). The OK button and F5
 * share btnOKClick; just a completed change closes the dialog as accepted, while a refusal leaves
 * the typed entries in place for another try.
 */
#include "core/topbar/pwdModi.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/editRules.h"
#include "core/widgets/icons.h"
#include "core/widgets/msgBox.h"
#include "core/topbar/pwdModiLogic.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace jxc {

TF_PwdModi::TF_PwdModi(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_PwdModi"));
    setWindowTitle(QStringLiteral("修改密码"));
    // Replaces the whole set of window flags, so Qt::Dialog has to be named again along with the
    // title bar and the close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(22, 20, 22, 16);
    outer->setSpacing(14);

    auto *body = new QHBoxLayout;
    body->setSpacing(18);
    auto *picture = new QLabel;
    picture->setPixmap(tilePixmap(Pictogram::Key, QColor(0x2f, 0x7f, 0xd6), 56));
    picture->setAlignment(Qt::AlignTop);
    body->addWidget(picture);

    body->addLayout(buildForm(), 1);
    outer->addLayout(body);

    btnOK = new QPushButton(QStringLiteral("修改(F5)"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnExit = new QPushButton(QStringLiteral("退出(Esc)"));
    btnExit->setObjectName(QStringLiteral("btnExit"));
    outer->addLayout(dialogButtonRow({btnOK, btnExit}));
    // Comes after every widget is in the layout: a sizeHint() taken earlier would fix a size with
    // no room for the later ones.
    setFixedSize(sizeHint());

    // Needs btnOK and btnExit, which are null until they are created above.
    connectSignals();
}

// The operator, the current password and the new one twice.
QGridLayout *TF_PwdModi::buildForm()
{
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(10);
    aname = new QLabel;
    aname->setObjectName(QStringLiteral("aname"));
    tOldPwd = new QLineEdit;
    tOldPwd->setObjectName(QStringLiteral("tOldPwd"));
    tnewpwd = new QLineEdit;
    tnewpwd->setObjectName(QStringLiteral("tnewpwd"));
    tnewpwd2 = new QLineEdit;
    tnewpwd2->setObjectName(QStringLiteral("tnewpwd2"));
    for (QLineEdit *e : {tOldPwd, tnewpwd, tnewpwd2}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMinimumWidth(190);
    }
    refuseSpecialChars(tnewpwd);
    refuseSpecialChars(tnewpwd2);
    form->addWidget(new QLabel(QStringLiteral("操  作  员：")), 0, 0);
    form->addWidget(aname, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("当前密码：")), 1, 0);
    form->addWidget(tOldPwd, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("新 密  码：")), 2, 0);
    form->addWidget(tnewpwd, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("验证密码：")), 3, 0);
    form->addWidget(tnewpwd2, 3, 1);
    return form;
}

void TF_PwdModi::connectSignals()
{
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
    // The shortcut is a child of the dialog and is deleted with it.
    connectGuarded(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this,
                   [this] { btnOKClick(); });
}

// Takes the operator's name afresh and empties the three boxes, so no password from an earlier use
// remains.
void TF_PwdModi::FormActivate()
{
    aname->setText(loginState().czyName);
    for (QLineEdit *e : {tOldPwd, tnewpwd, tnewpwd2})
        e->clear();
    tOldPwd->setFocus();
}

void TF_PwdModi::btnOKClick()
{
    // The confirmation is compared before the current password is checked: with both wrong, the
    // operator gets the mismatch message. Every PasswordChange value has a case that returns, so a
    // new value needs its own case here.
    switch (changeOperatorPassword(m_dm.ADOConn(), loginState().czyName, tOldPwd->text(), tnewpwd->text(),
                                   tnewpwd2->text())) {
    case PasswordChange::Mismatch:
        msg::info(this, QStringLiteral("新密码和验证密码不一致，不能修改密码！"));
        return;
    case PasswordChange::WrongCurrent:
        msg::info(this, QStringLiteral("当前密码错误，不能修改密码！"));
        return;
    case PasswordChange::Changed:
        msg::info(this, QStringLiteral("密码修改成功！"));
        accept();
        return;
    }
}

void TF_PwdModi::btnExitClick()
{
    reject();
}

} // namespace jxc
