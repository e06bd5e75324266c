#pragma once
// Customer returns (顾客退货): the document window with its return picker
// (goods sold to the customer) and return line dialog, as the customer
// return member of the document pattern. Pending returns are approved
// directly from the pending list (no approval dialog).
#include "documents/documentWindow.h"
#include "documents/goodsPicker.h"
#include "documents/lineDialog.h"

namespace jxc {

const DocWindowConfig &xsthWindowConfig();

// The return line dialog: price at the customer's level (or the customer's
// own price for a new pick), editable only with parameter cs_xgdj; quantity
// and note; the goods' last ten sales.
class TF_Xsth_Sele : public LineDialog {
    Q_OBJECT
public:
    TF_Xsth_Sele(TF_DataModule &dm, QWidget *parent) : LineDialog(xsthWindowConfig(), dm, parent) {}

public Q_SLOTS:
    void FormActivate() override;

protected:
    Decimal proposedPrice(const QString &goodsSn) override;
    SqlQuery historyQuery(const QString &goodsSn) const override;
    QList<DocColumn> historyColumns() const override;
};

class TF_Xsth_Add : public GoodsPicker {
    Q_OBJECT
public:
    TF_Xsth_Add(TF_DataModule &dm, LineDialog *lineDialog, QWidget *parent)
        : GoodsPicker(xsthWindowConfig(), dm, lineDialog, parent)
    {
    }
};

class TF_Xsth : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Xsth(TF_DataModule &dm, QWidget *parent = nullptr) : DocumentWindow(xsthWindowConfig(), dm, parent) {}

protected:
    LineDialog *createLineDialog() override { return new TF_Xsth_Sele(dataModule(), this); }
    GoodsPicker *createPicker(LineDialog *lineDialog) override
    {
        return new TF_Xsth_Add(dataModule(), lineDialog, this);
    }
};

} // namespace jxc
