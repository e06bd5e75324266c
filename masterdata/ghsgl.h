/*
 * Connects the shared party list with the supplier dialogs: TF_Ghsgl overrides the three factory
 * methods of its base class, and each returns the matching supplier dialog.
 */
#pragma once
// The supplier list window and its add, modify and search dialogs.
#include "masterdata/party.h"

namespace jxc {

class TF_Ghsgl_Add : public TF_PartyEdit {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Add(TF_DataModule &dm, QWidget *parent = nullptr);
};

class TF_Ghsgl_Modi : public TF_PartyEdit {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Modi(TF_DataModule &dm, QWidget *parent = nullptr);
};

class TF_Ghsgl_Search : public TF_PartySearch {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Search(QWidget *parent = nullptr);
};

class TF_Ghsgl : public TF_PartyList {
    Q_OBJECT
public:
    explicit TF_Ghsgl(TF_DataModule &dm, QWidget *parent = nullptr);
    // A reference to the base class's query, not a second model; the base is already constructed
    // when it is bound.
    QueryModel &Q_Ghsxx = partyQuery();

protected:
    // Each call makes a new dialog with this window as parent, so Qt destroys it with the window
    // at the latest.
    TF_PartyEdit *createAddDialog() override { return new TF_Ghsgl_Add(m_dm, this); }
    TF_PartyEdit *createModifyDialog() override { return new TF_Ghsgl_Modi(m_dm, this); }
    TF_PartySearch *createSearchDialog() override { return new TF_Ghsgl_Search(this); }

private:
    TF_DataModule &m_dm;
};

} // namespace jxc
