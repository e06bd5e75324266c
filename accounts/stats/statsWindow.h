#pragma once
// The statistics window and its seven members (stock in, stock-in returns,
// stock out, stock-out returns, the receiving and delivery statements, sales
// gross profit): the period, the party box with its panel, the goods key, the
// 数据过滤 view filter, the preview of a row's document, the list print and the
// export. A member is its row of the table in statsLogic.
#include "accounts/stats/statsForm.h"

class QPushButton;

namespace jxc {

class PartyPicker;
class PickedParty;

class TF_StatsWindow : public TF_StatsForm {
    Q_OBJECT
public:
    QLabel *lblGhs = nullptr;
    QLineEdit *tGhsName = nullptr;
    QToolButton *btnGhsSele = nullptr;
    QPushButton *btn_ChaKan = nullptr;
    QToolButton *btnFilter = nullptr;
    QMenu *PopupMenu_Filter = nullptr;
    // The party panel (RzPanel_Ghs in supplier windows, RzPanelKh in customer windows).
    PartyPicker *partyPanel = nullptr;

    const StatsMember &member() const { return m_member; }
    // The party chosen in the panel (curGhsSn or curKhSn), empty for none.
    QString chosenParty() const;
    QueryModel &rowsQuery() { return Q_Rktj; }
    // The list print of every row of the search.
    Report listReport();

public Q_SLOTS:
    void FormActivate() override;
    void search() override;
    void btnSearch2Click() { search(); }
    void tGhsNameEdited();
    void btnGhsSeleClick();
    // A party taken in the panel: the lists are narrowed to it.
    void partyPicked(const QString &sn, const QString &name);
    // The 数据过滤 item of `flag` (empty: all loaded rows).
    void filterPopUpMenu(const QString &flag);
    void btn_ChaKanClick();
    void btn_PrinClick();

protected:
    TF_StatsWindow(const QString &windowClass, TF_DataModule &dm, QWidget *parent);

private:
    void showPartyPanel();

    const StatsMember &m_member;
    QueryModel Q_Rktj;
    PickedParty *m_party = nullptr;
};

} // namespace jxc
