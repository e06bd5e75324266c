/*
 * Sets the shared registration and ledger windows to the customer side. The classes add no
 * behaviour of their own beyond a constructor and, in the two registration windows, the dialog
 * they supply to their base.
 */
#pragma once
// The receivables windows: 应收款登记 and 收款登记 with their dialogs, and the
// receivables ledger 应收款管理.
#include "accounts/accountLedger.h"
#include "accounts/registration.h"

namespace jxc {

class TF_Yskdj_Sele : public TF_RegistrationEdit {
    Q_OBJECT
public:
    explicit TF_Yskdj_Sele(TF_DataModule &dm, QWidget *parent = nullptr);
};

class TF_Yskdj : public TF_Registration {
    Q_OBJECT
public:
    explicit TF_Yskdj(TF_DataModule &dm, QWidget *parent = nullptr);

protected:
    // Must return the dialog of the same registration kind as this window; the window is passed as
    // its parent.
    TF_RegistrationEdit *createDialog() override { return new TF_Yskdj_Sele(m_dm, this); }
};

class TF_Ysksk_Sele : public TF_RegistrationEdit {
    Q_OBJECT
public:
    explicit TF_Ysksk_Sele(TF_DataModule &dm, QWidget *parent = nullptr);
};

class TF_Ysksk : public TF_Registration {
    Q_OBJECT
public:
    explicit TF_Ysksk(TF_DataModule &dm, QWidget *parent = nullptr);

protected:
    TF_RegistrationEdit *createDialog() override { return new TF_Ysksk_Sele(m_dm, this); }
};

class TF_Yskgl : public TF_AccountLedger {
    Q_OBJECT
public:
    explicit TF_Yskgl(TF_DataModule &dm, QWidget *parent = nullptr);
};

} // namespace jxc
