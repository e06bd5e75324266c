/*
 * Each constructor fixes the registration kind or party side its base class works with and sets
 * the object name, which is the class name without its leading T.
 */
#include "accounts/yfkgl.h"

namespace jxc {

TF_Yfkdj_Sele::TF_Yfkdj_Sele(TF_DataModule &dm, QWidget *parent)
    : TF_RegistrationEdit(RegistrationKind::Payable, dm, parent)
{
    setObjectName(QStringLiteral("F_Yfkdj_Sele"));
}

TF_Yfkdj::TF_Yfkdj(TF_DataModule &dm, QWidget *parent) : TF_Registration(RegistrationKind::Payable, dm, parent)
{
    setObjectName(QStringLiteral("F_Yfkdj"));
}

TF_Yfkfk_Sele::TF_Yfkfk_Sele(TF_DataModule &dm, QWidget *parent)
    : TF_RegistrationEdit(RegistrationKind::Payment, dm, parent)
{
    setObjectName(QStringLiteral("F_Yfkfk_Sele"));
}

TF_Yfkfk::TF_Yfkfk(TF_DataModule &dm, QWidget *parent) : TF_Registration(RegistrationKind::Payment, dm, parent)
{
    setObjectName(QStringLiteral("F_Yfkfk"));
}

// The ledger is chosen by party, not by registration kind: suppliers here.
TF_Yfkgl::TF_Yfkgl(TF_DataModule &dm, QWidget *parent) : TF_AccountLedger(PartyKind::Supplier, dm, parent)
{
    setObjectName(QStringLiteral("F_Yfkgl"));
}

} // namespace jxc
