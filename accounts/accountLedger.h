#pragma once
// The receivables and payables ledger windows, built once and configured by the
// party kind: a read-only detail view (opening row and running balances per
// party) and summary view (the period's totals and the balance at its end per
// party) over a period, printed and exported.
#include "accounts/accountLedgerLogic.h"
#include "accounts/partyPeriodForm.h"

class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace jxc {

class Report;

class TF_AccountLedger : public TF_PartyPeriodForm {
    Q_OBJECT
public:
    QRadioButton *rMxb = nullptr; // 明细表
    QRadioButton *rHzb = nullptr; // 汇总表
    QStackedWidget *views = nullptr;
    ListGrid *gridMx = nullptr;
    ListGrid *gridHz = nullptr;
    QPushButton *btn_Prin = nullptr;
    QPushButton *btn_Export = nullptr;
    QPushButton *btn_Exit = nullptr;
    QueryModel Q_Ysk;   // detail rows
    QueryModel Q_Yskhz; // summary rows

    PartyKind kind() const { return partyKind(); }
    bool detailShown() const;
    // The reports the print button previews: the detail template, or the summary list.
    Report detailReport() const;
    Report summaryReport() const;

public Q_SLOTS:
    void FormActivate() override;
    void btnSearch1Click() override;
    void rMxbClick();
    void rHzbClick();
    void btn_PrinClick();
    void btn_ExportClick();

protected:
    TF_AccountLedger(PartyKind kind, TF_DataModule &dm, QWidget *parent);
    void hideEvent(QHideEvent *event) override;

private:
    void showView(bool detail);
};

} // namespace jxc
