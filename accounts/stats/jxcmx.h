#pragma once
// The movement detail (进销存明细表) and the movement summary (进销存汇总表),
// the two members of the movement window (movementWindow.h).
#include "accounts/stats/movementWindow.h"

class QLabel;

namespace jxc {

class TF_Jxcmx : public TF_MovementWindow {
    Q_OBJECT
public:
    explicit TF_Jxcmx(TF_DataModule &dm, QWidget *parent = nullptr);
    QueryModel &Q_Jxcmx() { return m_query; }

protected:
    StatsQuery query(const MovementFilter &filter) const override;
    QueryModel::PagedQuery pagedQuery(const MovementFilter &filter) const override;
    StatsQuery totalsQuery(const MovementFilter &filter) const override;
    Report printOf(const ResultSet &rows) const override;
    void setColumns() override;
};

class TF_Jxchz : public TF_MovementWindow {
    Q_OBJECT
public:
    explicit TF_Jxchz(TF_DataModule &dm, QWidget *parent = nullptr);
    QueryModel &Q_Jxchz() { return m_query; }
    // Says that the in and out amounts are at cost.
    QLabel *lblCostNote = nullptr;

protected:
    StatsQuery query(const MovementFilter &filter) const override;
    Report printOf(const ResultSet &rows) const override;
    void setColumns() override;
};

} // namespace jxc
