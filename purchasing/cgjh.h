#pragma once
// Purchase receipts (采购入库): the document window, its goods picker, line
// dialog and approval dialog, as the purchase receipt member of the document
// pattern.
#include "documents/approvalDialog.h"
#include "documents/documentWindow.h"
#include "documents/goodsPicker.h"
#include "documents/lineDialog.h"

namespace jxc {

// What the purchase receipt window shows differently from the pattern's defaults.
const DocWindowConfig &cgjhWindowConfig();

class TF_Cgjh_Sele : public LineDialog {
    Q_OBJECT
public:
    TF_Cgjh_Sele(TF_DataModule &dm, QWidget *parent) : LineDialog(cgjhWindowConfig(), dm, parent) {}
};

class TF_Cgjh_Add : public GoodsPicker {
    Q_OBJECT
public:
    TF_Cgjh_Add(TF_DataModule &dm, LineDialog *lineDialog, QWidget *parent)
        : GoodsPicker(cgjhWindowConfig(), dm, lineDialog, parent)
    {
    }
};

class TF_Cgjh_Check : public ApprovalDialog {
    Q_OBJECT
public:
    TF_Cgjh_Check(TF_DataModule &dm, const QString &number, QWidget *parent)
        : ApprovalDialog(cgjhWindowConfig(), dm, number, parent)
    {
    }
};

class TF_Cgjh : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Cgjh(TF_DataModule &dm, QWidget *parent = nullptr) : DocumentWindow(cgjhWindowConfig(), dm, parent) {}

protected:
    ApprovalDialog *createApprovalDialog(const QString &number) override
    {
        return new TF_Cgjh_Check(dataModule(), number, this);
    }
    LineDialog *createLineDialog() override { return new TF_Cgjh_Sele(dataModule(), this); }
    GoodsPicker *createPicker(LineDialog *lineDialog) override
    {
        return new TF_Cgjh_Add(dataModule(), lineDialog, this);
    }
};

} // namespace jxc
