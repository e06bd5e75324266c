#pragma once
// What the movement detail (进销存明细表) and the movement summary
// (进销存汇总表) share: the period with its date-period menu, the category panel, the goods key and
// 统计本期 over a banded list, with print and export. Both read only.
#include "accounts/stats/movementLogic.h"
#include "accounts/stats/statsForm.h"

class QCheckBox;
class QFrame;

namespace jxc {

class GoodsClassTree;

class TF_MovementWindow : public TF_StatsForm {
    Q_OBJECT
public:
    QLabel *lblClass = nullptr;
    QLineEdit *tsplb = nullptr; // the chosen category, read-only; a click opens the panel
    QCheckBox *chkBq = nullptr;
    QFrame *RzPanel_GClass = nullptr;
    GoodsClassTree *DBTreeView = nullptr;
    QPushButton *btnClassOK = nullptr;
    QPushButton *btnClassExit = nullptr;

    QueryModel &resultQuery() { return m_query; }
    // What the next search asks for.
    MovementFilter filter() const;
    // The print of every row of the search, in the grid's order.
    Report listReport();

public Q_SLOTS:
    void FormActivate() override;
    void search() override;
    void btnSearch1Click() { search(); }
    void tsplbClick();
    void btnClassOKClick();
    void btnClassExitClick();
    void btn_PrinClick();

protected:
    TF_MovementWindow(TF_DataModule &dm, const QString &objectName, const QString &caption,
                      const QString &searchCaption, bool copyMenu, QWidget *parent);
    virtual StatsQuery query(const MovementFilter &filter) const = 0;
    // The same rows read in pages, where the window reads them so (empty: the query at once).
    virtual QueryModel::PagedQuery pagedQuery(const MovementFilter &) const { return {}; }
    // What the footer sums, when a leaner statement than the query gives it.
    virtual StatsQuery totalsQuery(const MovementFilter &) const { return {}; }
    // The print of these rows.
    virtual Report printOf(const ResultSet &rows) const = 0;
    // Formats and the columns the operator may see, after each activation.
    virtual void setColumns() = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    QueryModel m_query;
};

} // namespace jxc
