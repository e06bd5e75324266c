/*
 * Binds the shared party list, edit and search windows to customers. The list window overrides
 * three factory methods, so the base class works with customer dialogs, each created with the list
 * window as its parent.
 */
#pragma once
// The customer list window and its add, modify and search dialogs.
#include "masterdata/party.h"

namespace jxc {

class TF_Khgl_Add : public TF_PartyEdit {
    Q_OBJECT
public:
    explicit TF_Khgl_Add(TF_DataModule &dm, QWidget *parent = nullptr);
};

class TF_Khgl_Modi : public TF_PartyEdit {
    Q_OBJECT
public:
    explicit TF_Khgl_Modi(TF_DataModule &dm, QWidget *parent = nullptr);
};

class TF_Khgl_Search : public TF_PartySearch {
    Q_OBJECT
public:
    explicit TF_Khgl_Search(QWidget *parent = nullptr);
};

class TF_Khgl : public TF_PartyList {
    Q_OBJECT
public:
    explicit TF_Khgl(TF_DataModule &dm, QWidget *parent = nullptr);
    // Refers to the base class's own query; no second result set is kept here.
    QueryModel &Q_Khxx = partyQuery();

protected:
    TF_PartyEdit *createAddDialog() override { return new TF_Khgl_Add(m_dm, this); }
    TF_PartyEdit *createModifyDialog() override { return new TF_Khgl_Modi(m_dm, this); }
    TF_PartySearch *createSearchDialog() override { return new TF_Khgl_Search(this); }

private:
    TF_DataModule &m_dm;
};

} // namespace jxc
