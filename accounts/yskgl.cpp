/*
 * Each constructor fixes the registration kind or party side its base class works with and sets
 * the object name, which is the class name without its leading T.
 */
#include "accounts/yskgl.h"

namespace jxc {

TF_Yskdj_Sele::TF_Yskdj_Sele(TF_DataModule &dm, QWidget *parent)
    : TF_RegistrationEdit(RegistrationKind::Receivable, dm, parent)
{
    setObjectName(QStringLiteral("F_Yskdj_Sele"));
}

TF_Yskdj::TF_Yskdj(TF_DataModule &dm, QWidget *parent) : TF_Registration(RegistrationKind::Receivable, dm, parent)
{
    setObjectName(QStringLiteral("F_Yskdj"));
}

TF_Ysksk_Sele::TF_Ysksk_Sele(TF_DataModule &dm, QWidget *parent)
    : TF_RegistrationEdit(RegistrationKind::Receipt, dm, parent)
{
    setObjectName(QStringLiteral("F_Ysksk_Sele"));
}

TF_Ysksk::TF_Ysksk(TF_DataModule &dm, QWidget *parent) : TF_Registration(RegistrationKind::Receipt, dm, parent)
{
    setObjectName(QStringLiteral("F_Ysksk"));
}

// The ledger is chosen by party, not by registration kind: customers here.
TF_Yskgl::TF_Yskgl(TF_DataModule &dm, QWidget *parent) : TF_AccountLedger(PartyKind::Customer, dm, parent)
{
    setObjectName(QStringLiteral("F_Yskgl"));
}

} // namespace jxc
