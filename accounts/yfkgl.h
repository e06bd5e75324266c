/*
 * Sets the shared registration and ledger windows to the supplier side. The classes add no
 * behaviour of their own beyond a constructor and, in the two registration windows, the dialog
 * they supply to their base.
 */
#pragma once
// The payables windows: 应付款登记 and 付款登记 with their dialogs, and the
// payables ledger 应付款管理.
#include "accounts/accountLedger.h"
#include "accounts/registration.h"

namespace jxc {

class TF_Yfkdj_Sele : public TF_RegistrationEdit {
    Q_OBJECT
public:
    explicit TF_Yfkdj_Sele(TF_DataModule &dm, QWidget *parent = nullptr);
};

class TF_Yfkdj : public TF_Registration {
    Q_OBJECT
public:
    explicit TF_Yfkdj(TF_DataModule &dm, QWidget *parent = nullptr);

protected:
    // Must return the dialog of the same registration kind as this window; the window is passed as
    // its parent.
    TF_RegistrationEdit *createDialog() override { return new TF_Yfkdj_Sele(m_dm, this); }
};

class TF_Yfkfk_Sele : public TF_RegistrationEdit {
    Q_OBJECT
public:
    explicit TF_Yfkfk_Sele(TF_DataModule &dm, QWidget *parent = nullptr);
};

class TF_Yfkfk : public TF_Registration {
    Q_OBJECT
public:
    explicit TF_Yfkfk(TF_DataModule &dm, QWidget *parent = nullptr);

protected:
    TF_RegistrationEdit *createDialog() override { return new TF_Yfkfk_Sele(m_dm, this); }
};

class TF_Yfkgl : public TF_AccountLedger {
    Q_OBJECT
public:
    explicit TF_Yfkgl(TF_DataModule &dm, QWidget *parent = nullptr);
};

} // namespace jxc
