#pragma once
// The registration windows of receivables, receipts, payables and payments,
// built once and configured by the registration kind: the list of a period's
// registrations of one kind with add, modify, delete, print and export, and the
// dialog that adds or changes one registration.
#include "accounts/partyPeriodForm.h"
#include "accounts/registrationLogic.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc {

class ListGrid;
class Report;

// The add and modify dialog.
class TF_RegistrationEdit : public TF_Form {
    Q_OBJECT
public:
    QLineEdit *tKhName = nullptr;    // the party, read-only
    QLabel *lblBalanceCaption = nullptr;
    QLabel *lblBalance = nullptr;    // the party's current balance
    QLineEdit *gldjh = nullptr;      // 单据编号, read-only
    QDateEdit *dateCg = nullptr;     // 开单日期
    QLineEdit *tgsj = nullptr;       // the amount
    QLineEdit *tnote = nullptr;      // 备注
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    RegistrationKind kind() const { return m_kind; }
    // The next showing adds a registration for the party (openMode "add").
    void prepareAdd(const QString &partySn);
    // The next showing changes the ledger row `id` (openMode "modi").
    void prepareModify(qint64 id);
    QString openMode() const { return m_openMode; }
    QString partySn() const { return m_partySn; }

public Q_SLOTS:
    void FormActivate() override;
    void btnOKClick();
    void btnCancelClick();

protected:
    TF_RegistrationEdit(RegistrationKind kind, TF_DataModule &dm, QWidget *parent);
    void hideEvent(QHideEvent *event) override;

private:
    void showParty(const QString &partySn);

    RegistrationKind m_kind;
    TF_DataModule &m_dm;
    QString m_openMode;
    QString m_partySn;
    qint64 m_id = 0;
};

// The list window.
class TF_Registration : public TF_PartyPeriodForm {
    Q_OBJECT
public:
    QPushButton *btn_Add = nullptr;
    QPushButton *btn_Modi = nullptr;
    QPushButton *btn_Dele = nullptr;
    QPushButton *btn_Prin = nullptr;
    QPushButton *btn_Export = nullptr;
    QPushButton *btn_Exit = nullptr;
    ListGrid *grid = nullptr;
    QueryModel Q_Yskdj; // the list's query

    RegistrationKind kind() const { return m_kind; }
    // The dialog, once opened.
    TF_RegistrationEdit *dialog() const { return m_dialog; }
    // The list's printed report over the rows shown.
    Report listReport() const;

public Q_SLOTS:
    void FormActivate() override;
    void btnSearch1Click() override;
    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btn_PrinClick();
    void btn_ExportClick();

protected:
    TF_Registration(RegistrationKind kind, TF_DataModule &dm, QWidget *parent);
    virtual TF_RegistrationEdit *createDialog() = 0;
    void hideEvent(QHideEvent *event) override;

private:
    TF_RegistrationEdit *openDialog();
    void setButtons();

    RegistrationKind m_kind;
    TF_RegistrationEdit *m_dialog = nullptr;
};

} // namespace jxc
