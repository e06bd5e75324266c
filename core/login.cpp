/*
 * Runs the login dialog: it lists the account sets, connects to the chosen one, lists its
 * operators and turns a correct password into the program's login state. The choices cascade:
 * FormActivate fills comZt and calls setAdminValue, which connects the set, fills comAdmin and
 * calls setPwd for the empty-password hint. Browsing the sets moves the connection of the shared
 * data module, so giving up an operator change has to connect the previous set again. btnOKClick
 * writes loginState() only after loginOperator has succeeded.
 */
#include "core/login.h"

#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/widgets/comboFill.h"
#include "core/widgets/dialogParts.h"
#include "core/dataModule.h"
#include "core/loginLogic.h"
#include "core/widgets/icons.h"
#include "core/widgets/msgBox.h"
#include "core/topbar/skin.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace jxc {

TF_Login::TF_Login(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Login"));
    setWindowTitle(QStringLiteral("晨溪岚桥管理系统 ---- 操作员登录"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *banner = new QLabel;
    banner->setObjectName(QStringLiteral("loginBanner"));
    banner->setPixmap(bannerPixmap(420, 92, QStringLiteral("操作员登录")));
    outer->addWidget(banner);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(26, 20, 30, 8);
    body->setSpacing(20);
    auto *picture = new QLabel;
    picture->setPixmap(tilePixmap(Pictogram::Person, QColor(0x2f, 0x7f, 0xd6), 64));
    picture->setAlignment(Qt::AlignTop);
    body->addWidget(picture);

    body->addLayout(buildForm(), 1);
    outer->addLayout(body);

    outer->addLayout(buildButtons());
    // The height comes from the finished layout, so this must follow the adding of all the parts;
    // the width matches the banner's 420 pixels.
    setFixedSize(420, sizeHint().height());

    connectSignals();
}

// The account set, operator and password fields with the hint under them.
QGridLayout *TF_Login::buildForm()
{
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(12);
    comZt = new QComboBox;
    comZt->setObjectName(QStringLiteral("comZt"));
    comAdmin = new QComboBox;
    comAdmin->setObjectName(QStringLiteral("comAdmin"));
    tpwd = new QLineEdit;
    tpwd->setObjectName(QStringLiteral("tpwd"));
    tpwd->setEchoMode(QLineEdit::Password);
    for (QWidget *w : {static_cast<QWidget *>(comZt), static_cast<QWidget *>(comAdmin), static_cast<QWidget *>(tpwd)})
        w->setMinimumWidth(200);
    form->addWidget(new QLabel(QStringLiteral("帐套名称：")), 0, 0);
    form->addWidget(comZt, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("用户名称：")), 1, 0);
    form->addWidget(comAdmin, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("用户密码：")), 2, 0);
    form->addWidget(tpwd, 2, 1);
    lMsg = new QLabel(QStringLiteral("初始密码为空"));
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->setStyleSheet(QStringLiteral("color: #c0392b;"));
    lMsg->setVisible(false);
    // The hint keeps its room while hidden, so the window does not jump.
    QSizePolicy sp = lMsg->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    lMsg->setSizePolicy(sp);
    form->addWidget(lMsg, 3, 1);
    return form;
}

// 确定(F5), the default button, and 取消(Esc).
QHBoxLayout *TF_Login::buildButtons()
{
    btnOK = new QPushButton(QStringLiteral("确定(F5)"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消(Esc)"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    QHBoxLayout *buttons = dialogButtonRow({btnOK, btnCancel});
    buttons->setContentsMargins(26, 4, 30, 18);
    return buttons;
}

// Needs the widgets that buildForm and buildButtons create, so it runs last in the constructor.
// The F5 shortcut calls the slot without passing through the button, which is why btnOKClick tests
// the enabled state itself. The combo boxes also signal index changes made by code, not only those
// of the user.
void TF_Login::connectSignals()
{
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connectGuarded(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connectGuarded(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this,
                   [this] { btnOKClick(); });
    connectGuarded(comZt, &QComboBox::currentIndexChanged, this, [this] { comZtPropertiesChange(); });
    connectGuarded(comAdmin, &QComboBox::currentIndexChanged, this, [this] { setPwd(); });
}

void TF_Login::FormActivate()
{
    setWindowTitle(QStringLiteral("晨溪岚桥管理系统 ---- 操作员登录"));
    m_loginOk = false;
    m_loggedIn = false;
    // While this is set, filling comZt and choosing its first entry do not reach setAdminValue
    // through the change signal; without it the set could be connected during the fill and again
    // at the end.
    m_loginActivating = true;
    // The destructor of this local clears the flag on every way out, including the early return
    // for an empty catalogue and an exception.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_loginActivating};

    comAdmin->clear();
    tpwd->clear();
    lMsg->setVisible(false);
    // Nothing can be confirmed until the catalogue and a set have been read:
    // a damaged file stops here with its own message, not at the password.
    btnOK->setEnabled(false);
    m_dm.connectZT();
    // The catalogue connection is open only for this fill. It is closed on a failure too, before
    // the exception goes on to the caller.
    try {
        fillCxComboZT(comZt, m_dm.ADOConnZT(), QStringLiteral("jxc_xtzt"), QStringLiteral("zt_name"),
                      QStringLiteral("zt_dbname"), QStringLiteral("zt_sn"));
    } catch (...) {
        m_dm.closeZT();
        throw;
    }
    m_dm.closeZT();
    btnOK->setEnabled(comZt->count() > 0);
    if (comZt->count() == 0) {
        msg::info(this, QStringLiteral("帐套目录中没有任何帐套，无法登录！"));
        return;
    }
    comZt->setCurrentIndex(0);
    // Called outright, since comZtPropertiesChange does nothing while the activation flag is set.
    setAdminValue();
}

void TF_Login::comZtPropertiesChange()
{
    if (!m_loginActivating)
        setAdminValue();
}

// Empties the operator, hint and password and disables 确定 before connecting. If connecting or
// reading then throws, the window is left with nothing to confirm rather than with operators of
// another set.
void TF_Login::setAdminValue()
{
    const QString file = getCxComboCode(comZt, comZt->currentIndex());
    {
        const QSignalBlocker quiet(comAdmin);
        comAdmin->clear();
    }
    lMsg->setVisible(false);
    tpwd->clear();
    btnOK->setEnabled(false);
    m_dm.connectDb(file);
    fillCxCombo(comAdmin, m_dm.ADOConn(), QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("id"),
                false, QString());
    btnOK->setEnabled(comAdmin->count() > 0);
    if (comAdmin->count() > 0) {
        comAdmin->setCurrentIndex(0);
        // The combo box may already stand at index 0 after the fill, and then setCurrentIndex(0)
        // sends no signal; the direct call makes sure the hint is worked out.
        setPwd();
    }
    tpwd->setFocus();
}

void TF_Login::setPwd()
{
    lMsg->setVisible(false);
    // An emptied combo box has index -1; there is no operator to look up then and the hint stays
    // hidden.
    if (comAdmin->currentIndex() < 0)
        return;
    if (operatorHasEmptyPassword(m_dm.ADOConn(), comAdmin->currentText()))
        lMsg->setVisible(true);
}

void TF_Login::btnOKClick()
{
    if (!btnOK->isEnabled())
        return;
    Database &db = m_dm.ADOConn();
    // The set is brought up to date and the login recorded before the login
    // state changes: a failure leaves the previous login as it was.
    const std::optional<OperatorLogin> login = loginOperator(db, comAdmin->currentText(), tpwd->text(), clockNow());
    // An unknown operator and a wrong password give the same empty result and so the same message.
    // The window stays open with the operator kept and only the password cleared.
    if (!login) {
        msg::info(this, QStringLiteral("用户密码不正确，请重新输入！"));
        tpwd->clear();
        tpwd->setFocus();
        return;
    }
    if (!login->sharedNumbers.isEmpty())
        msg::info(this, QStringLiteral("本帐套中以下单据号各有两张以上单据，请核对这些单据：\n%1")
                            .arg(login->sharedNumbers.join(QStringLiteral("、"))));
    // Runs before the login state is written, so an exception from here leaves that state with the
    // previous login.
    setAdminSkin(db, login->czyName);
    LoginState &state = loginState();
    state.czyName = login->czyName;
    state.roleSn = login->roleSn;
    state.ztDbName = getCxComboCode(comZt, comZt->currentIndex());
    state.ztName = comZt->currentText();
    // The main window asks for a new login while this is set, so a successful login has to clear
    // it.
    state.loginLost = false;
    m_loginOk = true;
    m_loggedIn = true;
    // The state and both result flags are complete before the signal, because the main window's
    // handler reads the state at once. The dialog is still open at this moment; accept() comes
    // after.
    Q_EMIT loginDone();
    accept();
}

void TF_Login::btnCancelClick()
{
    reject();
}

// The result flag is set first, so the program goes on even when connecting the previous set
// fails. The set is connected again only when another one was chosen meanwhile, and not when there
// has been no login yet.
void TF_Login::keepPreviousLogin()
{
    m_loginOk = true;
    const QString previous = loginState().ztDbName;
    if (!previous.isEmpty() && m_dm.currentDbName() != previous)
        m_dm.connectDb(previous);
}

void TF_Login::done(int result)
{
    // Closed without a login during an operator change, by 取消, Esc or the
    // close box: the previous operator goes on in the previous account set.
    if (!m_loggedIn && m_openMode == QLatin1String("hb"))
        guard(this, [this] { keepPreviousLogin(); });
    QDialog::done(result);
}

} // namespace jxc
