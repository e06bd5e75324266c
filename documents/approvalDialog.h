#pragma once
// The approval dialog of one pending document: its number, date, amount due,
// party and operator, with the amount paid, the settlement mode and the note
// that the approval stores. Created for each use by the document window.
#include "core/Decimal.h"
#include "core/widgets/formBase.h"
#include "documents/docWindowConfig.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace jxc {

class TF_DataModule;

class ApprovalDialog : public TF_Form {
    Q_OBJECT
public:
    ApprovalDialog(const DocWindowConfig &config, TF_DataModule &dm, const QString &number, QWidget *parent);

    QString number() const { return m_number; }
    QGroupBox *grpDocument = nullptr;   // 待审核单据信息
    QLabel *lblDjh = nullptr, *lblDate = nullptr, *lblDue = nullptr, *lblParty = nullptr, *lblOperator = nullptr;
    QLineEdit *tsfje = nullptr;         // amount paid
    QComboBox *comJsfs = nullptr;       // settlement mode
    QPlainTextEdit *tnote = nullptr;
    QPushButton *btnOK = nullptr;       // 审核通过(F5)
    QPushButton *btnCancel = nullptr;   // 取消(Esc)

    // The refusal met by the last 审核通过, empty when the document was approved.
    QString refusal() const { return m_refusal; }
    // The document's version as the list the dialog was opened from showed it
    // (readListedVersions): the first 审核通过 approves that version or nothing,
    // so a change made between the listing and the dialog is caught too.
    void setListedVersion(const QString &version) { m_listed = version; }

public Q_SLOTS:
    void FormActivate() override;
    // 审核通过: approves with the dialog's values, shows a refusal, and closes whatever
    // happened, but when the document changed since the dialog showed it (another copy
    // of the program changed its lines, say): then nothing is approved, the operator is
    // told and the dialog shows the document anew.
    void btnOKClick();
    void btnCancelClick();

private:
    const DocWindowConfig &m_config;
    TF_DataModule &m_dm;
    QString m_number;
    QString m_refusal;
    bool m_pricesShown = true; // right qtcz 13, or the kind is not priced at cost
    Decimal m_paid;            // the amount paid the document was saved with
    QString m_version;         // the document as shown (documentVersion)
    QString m_listed;          // the document as the list showed it, until the first 审核通过
};

} // namespace jxc
