/*
 * Turns the shared party windows into customer windows: each constructor passes
 * PartyKind::Customer to its base class and sets its own object name, and the two edit dialogs
 * also fix the add or modify mode and a caption.
 */
#include "masterdata/khgl.h"

namespace jxc {

TF_Khgl_Add::TF_Khgl_Add(TF_DataModule &dm, QWidget *parent)
    : TF_PartyEdit(PartyKind::Customer, Mode::Add, dm, parent)
{
    setObjectName(QStringLiteral("F_Khgl_Add"));
    setWindowTitle(QStringLiteral("增加客户"));
}

TF_Khgl_Modi::TF_Khgl_Modi(TF_DataModule &dm, QWidget *parent)
    : TF_PartyEdit(PartyKind::Customer, Mode::Modify, dm, parent)
{
    setObjectName(QStringLiteral("F_Khgl_Modi"));
    setWindowTitle(QStringLiteral("修改客户"));
}

TF_Khgl_Search::TF_Khgl_Search(QWidget *parent) : TF_PartySearch(PartyKind::Customer, parent)
{
    setObjectName(QStringLiteral("F_Khgl_Search"));
}

TF_Khgl::TF_Khgl(TF_DataModule &dm, QWidget *parent) : TF_PartyList(PartyKind::Customer, dm, parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Khgl"));
}

} // namespace jxc
