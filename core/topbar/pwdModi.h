/*
 * Declares a dialog whose constructor builds the widgets and connections once, while FormActivate
 * resets the entries for a new use.
 */
#pragma once
// Changing the password of the logged-in operator.
#include "core/widgets/formBase.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc {

class TF_DataModule;

class TF_PwdModi : public TF_Form {
    Q_OBJECT
public:
    explicit TF_PwdModi(TF_DataModule &dm, QWidget *parent = nullptr);

    QLabel *aname = nullptr;
    QLineEdit *tOldPwd = nullptr;
    QLineEdit *tnewpwd = nullptr;
    QLineEdit *tnewpwd2 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnExit = nullptr;

public Q_SLOTS:
    void FormActivate() override;
    void btnOKClick();
    void btnExitClick();

private:
    QGridLayout *buildForm();
    void connectSignals();
    // Held by reference, so the data module must outlive the dialog.
    TF_DataModule &m_dm;
};

} // namespace jxc
