#pragma once
// Sales (商品销售): the document window with its goods picker, gift picker,
// line dialog with the discount rate, gift line dialog, kit picker and
// approval dialog, as the sales member of the document pattern. Prices follow
// the customer's price level and, for new lines, the customer's own prices.
#include "core/QueryModel.h"
#include "documents/approvalDialog.h"
#include "documents/documentWindow.h"
#include "documents/goodsPicker.h"
#include "documents/lineDialog.h"

class QLabel;
class QLineEdit;

namespace jxc {

// What the sales window, its gift picker and the customer return show
// differently from the pattern's defaults.
const DocWindowConfig &spxsWindowConfig();
const DocWindowConfig &spxsGiftConfig();
// The columns of the goods' last ten sales (lastSalesQuery) in the line dialogs.
QList<DocColumn> salesHistoryColumns();

// The sales line dialog: price at the customer's level (or the customer's own
// price for a new line), discount rate, net price, quantity, amount and note,
// with the goods' last ten sales. As the gift line dialog it asks only the
// quantity and note of a gift (price 0).
class SaleLineDialog : public LineDialog {
    Q_OBJECT
public:
    SaleLineDialog(const DocWindowConfig &config, TF_DataModule &dm, bool gift, QWidget *parent);

    QLabel *lblRate = nullptr;
    QLineEdit *tdzl = nullptr;     // 打折率
    QLabel *lblNet = nullptr;      // 折后价
    QLabel *lblHint = nullptr;     // "1为不打折,0.8为打8折"
    QWidget *rateRow = nullptr;    // rate and net price

    bool isGift() const { return m_gift; }
    LineValues values() const override;

public Q_SLOTS:
    void FormActivate() override;
    void setLabelCaption();
    // The net price label: price x rate.
    void showNetPrice();

protected:
    Decimal proposedPrice(const QString &goodsSn) override;
    Decimal rate() const override;
    bool confirm(const LineValues &v) override;
    SqlQuery historyQuery(const QString &goodsSn) const override;
    QList<DocColumn> historyColumns() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool scratchMode() const;
    bool m_gift;
};

class TF_Spxs_Sele : public SaleLineDialog {
    Q_OBJECT
public:
    TF_Spxs_Sele(TF_DataModule &dm, QWidget *parent) : SaleLineDialog(spxsWindowConfig(), dm, false, parent) {}
};

class TF_Spxs_Sele2 : public SaleLineDialog {
    Q_OBJECT
public:
    TF_Spxs_Sele2(TF_DataModule &dm, QWidget *parent) : SaleLineDialog(spxsGiftConfig(), dm, true, parent) {}
};

class TF_Spxs_Add : public GoodsPicker {
    Q_OBJECT
public:
    TF_Spxs_Add(TF_DataModule &dm, LineDialog *lineDialog, QWidget *parent)
        : GoodsPicker(spxsWindowConfig(), dm, lineDialog, parent)
    {
    }
};

class TF_Spxs_Add2 : public GoodsPicker {
    Q_OBJECT
public:
    TF_Spxs_Add2(TF_DataModule &dm, LineDialog *lineDialog, QWidget *parent)
        : GoodsPicker(spxsGiftConfig(), dm, lineDialog, parent)
    {
    }
};

class TF_Spxs_Check : public ApprovalDialog {
    Q_OBJECT
public:
    TF_Spxs_Check(TF_DataModule &dm, const QString &number, QWidget *parent)
        : ApprovalDialog(spxsWindowConfig(), dm, number, parent)
    {
    }
};

// The kit picker: a kit and a number of kits, for the sales window ("spxs",
// preset sales prices shown) and the department requisition ("bmly", costs).
class TF_Spxs_Clsele : public TF_Form {
    Q_OBJECT
public:
    TF_Spxs_Clsele(TF_DataModule &dm, QWidget *parent);
    ~TF_Spxs_Clsele() override;

    QLineEdit *tkey = nullptr;
    ListGrid *gridKits = nullptr;
    ListGrid *gridParts = nullptr;
    QLabel *lblSn = nullptr, *lblName = nullptr;
    QLineEdit *tcount = nullptr;   // 出库套数
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;
    QueryModel &Q_Kits() { return m_kits; }
    QueryModel &Q_Parts() { return m_parts; }

    // Shows the picker; true when the operator confirmed a kit.
    bool choose(const QString &openMode);
    QString kitSn() const { return m_kitSn; }
    Decimal count() const;

public Q_SLOTS:
    void FormActivate() override;
    void cxGridViewCellClick();
    void tkeyChange();
    void btnOKClick();
    void btnCancelClick();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    TF_DataModule &m_dm;
    QueryModel m_kits;
    QueryModel m_parts;
    QString m_openMode;
    QString m_kitSn;
};

class TF_Spxs : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Spxs(TF_DataModule &dm, QWidget *parent = nullptr);

    TF_Spxs_Clsele *kitPicker();
    SaleLineDialog *giftLineDialog();

protected:
    ApprovalDialog *createApprovalDialog(const QString &number) override
    {
        return new TF_Spxs_Check(dataModule(), number, this);
    }
    LineDialog *createLineDialog() override { return new TF_Spxs_Sele(dataModule(), this); }
    GoodsPicker *createPicker(LineDialog *lineDialog) override
    {
        return new TF_Spxs_Add(dataModule(), lineDialog, this);
    }
    GoodsPicker *createGiftPicker() override { return new TF_Spxs_Add2(dataModule(), giftLineDialog(), this); }
    LineDialog *lineDialogFor(const LineValues &current) override;
    bool kitIssue(const QString &number) override;

private:
    TF_Spxs_Clsele *m_kitPicker = nullptr;
    SaleLineDialog *m_giftLine = nullptr;
};

} // namespace jxc
