#pragma once
// What the registration and ledger windows share: a period with its date-period
// menu, a party box with the party picker panel beside it, and the keys of a
// window whose panel takes Esc and F5 while it shows.
#include "core/QueryModel.h"
#include "core/widgets/formBase.h"
#include "core/widgets/listGrid.h"
#include "accounts/accountsUi.h"
#include "masterdata/partyLogic.h"

#include <QFrame>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace jxc {

class DatePeriodMenu;
class TF_DataModule;

// The inline panel of parties a window picks its party from: every party that is
// not forbidden, filtered as the operator types in the window's party box.
class PartyPicker : public QFrame {
    Q_OBJECT
public:
    PartyPicker(PartyKind kind, QWidget *parent = nullptr);

    ListGrid *grid = nullptr;
    QPushButton *btnOK = nullptr;   // 确定(F5)
    QPushButton *btnExit = nullptr; // 退出(Esc)

    // With departments the panel offers them after the parties (see pickablePartiesSql).
    void setDepartments(bool departments) { m_departments = departments; }
    void load(Database &db);
    // Shows the parties whose name or initials (suppliers: also number) contain the text.
    void filter(const QString &text);
    QueryModel &Q_Party() { return m_query; }
    void close();

    // Takes the focused party: emits picked and hides the panel.
    void take();

Q_SIGNALS:
    void picked(const QString &sn, const QString &name);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // A height that shows eight parties at least.
    void fitRows();

    PartyKind m_kind;
    bool m_departments = false;
    QueryModel m_query;
};

// The party a window's party box stands for: the one picked last stays in force
// until another is picked, whatever is typed into the box meanwhile (typing only
// filters the panel); when the box loses focus without a pick (and not to the
// panel), or the panel closes without a pick, it shows the picked party's name
// again. An emptied box stays empty: the window decides what an empty box means.
class PickedParty : public QObject {
    Q_OBJECT
public:
    PickedParty(QLineEdit *box, QWidget *panel);

    // Takes the party and shows its name in the box.
    void pick(const QString &sn, const QString &name);
    // Forgets the party (the box is left as it is).
    void clear();
    // The picked party's number; a null text when none is picked.
    QString sn() const { return m_sn; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPickedName();

    QLineEdit *m_box;
    QWidget *m_panel;
    QString m_sn, m_name;
};

class TF_PartyPeriodForm : public TF_Form {
    Q_OBJECT
public:
    QDateEdit *tdate11 = nullptr;
    QDateEdit *tdate12 = nullptr;
    QToolButton *btnMenu1 = nullptr;
    DatePeriodMenu *periodMenu = nullptr; // popped by btnMenu1
    QLabel *lblParty = nullptr;
    QLineEdit *partyBox = nullptr; // tKhName1 (customers) or tkey (suppliers)
    QPushButton *btnGhsSele = nullptr;
    QPushButton *btnSearch1 = nullptr;
    PartyPicker *picker = nullptr;

    PartyKind partyKind() const { return m_kind; }
    // The party chosen last (kept when the box is emptied or edited, until another is picked).
    QString currentPartySn() const { return m_party ? m_party->sn() : QString(); }
    // The party the lists are narrowed to: the chosen one while the box is not
    // empty, whatever it holds, else a null text (every party). Text typed
    // without any party picked gives an empty text (no party).
    QString partyFilter() const;

public Q_SLOTS:
    virtual void btnSearch1Click() = 0;
    void btnGhsSeleClick();

protected:
    TF_PartyPeriodForm(PartyKind kind, TF_DataModule &dm, QWidget *parent);

    // The row of period, party box and search button.
    QHBoxLayout *buildFilterRow();
    // Activation: no party, the panel hidden, this month so far, the party list loaded.
    void resetFilters();
    void closeQueries();

    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    TF_DataModule &m_dm;

private:
    void partyBoxKeyUp();
    void partyPicked(const QString &sn, const QString &name);

    PartyKind m_kind;
    PickedParty *m_party = nullptr;
};

} // namespace jxc
