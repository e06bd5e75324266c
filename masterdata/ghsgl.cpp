/*
 * Turns the shared party windows into the supplier ones: each constructor passes
 * PartyKind::Supplier to its base class, the edit dialogs also their mode, and then sets the
 * object name and, for those dialogs, the title.
 */
#include "masterdata/ghsgl.h"

namespace jxc {

TF_Ghsgl_Add::TF_Ghsgl_Add(TF_DataModule &dm, QWidget *parent)
    : TF_PartyEdit(PartyKind::Supplier, Mode::Add, dm, parent)
{
    setObjectName(QStringLiteral("F_Ghsgl_Add"));
    setWindowTitle(QStringLiteral("添加供货商"));
}

TF_Ghsgl_Modi::TF_Ghsgl_Modi(TF_DataModule &dm, QWidget *parent)
    : TF_PartyEdit(PartyKind::Supplier, Mode::Modify, dm, parent)
{
    setObjectName(QStringLiteral("F_Ghsgl_Modi"));
    setWindowTitle(QStringLiteral("修改供货商"));
}

TF_Ghsgl_Search::TF_Ghsgl_Search(QWidget *parent) : TF_PartySearch(PartyKind::Supplier, parent)
{
    setObjectName(QStringLiteral("F_Ghsgl_Search"));
}

// The module goes to the base class and is also kept here, because the dialog factories need it.
TF_Ghsgl::TF_Ghsgl(TF_DataModule &dm, QWidget *parent) : TF_PartyList(PartyKind::Supplier, dm, parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Ghsgl"));
}

} // namespace jxc
