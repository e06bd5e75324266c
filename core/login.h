#pragma once
// The login window: choose an account set of the catalogue, an operator of
// that set, and log in with the operator's password.
#include "core/widgets/formBase.h"

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc {

class TF_DataModule;

class TF_Login : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Login(TF_DataModule &dm, QWidget *parent = nullptr);

    QComboBox *comZt = nullptr;
    QComboBox *comAdmin = nullptr;
    QLineEdit *tpwd = nullptr;
    QLabel *lMsg = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // "hb" while the main window's operator change shows this window.
    void setOpenMode(const QString &openMode) { m_openMode = openMode; }
    QString openMode() const { return m_openMode; }
    // Whether closing this showing leaves the program running: after a login,
    // or after an operator change was given up.
    bool loginOk() const { return m_loginOk; }
    // Whether this showing ended with a login.
    bool loggedIn() const { return m_loggedIn; }

public Q_SLOTS:
    void FormActivate() override;
    void btnOKClick();
    void btnCancelClick();
    void comZtPropertiesChange();
    void setAdminValue();
    void setPwd();

Q_SIGNALS:
    // A login succeeded: the login state holds the new operator and account set.
    void loginDone();

protected:
    void done(int result) override;

private:
    QGridLayout *buildForm();
    QHBoxLayout *buildButtons();
    void connectSignals();
    void keepPreviousLogin();
    TF_DataModule &m_dm;
    QString m_openMode;
    bool m_loginOk = false;
    bool m_loggedIn = false;
    bool m_loginActivating = false;
};

} // namespace jxc
