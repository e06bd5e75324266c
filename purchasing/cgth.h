#pragma once
// Purchase returns (采购退货): the document window, its goods picker and line
// dialog, as the purchase return member of the document pattern. Pending
// returns are approved directly from the pending list (no approval dialog).
#include "documents/documentWindow.h"
#include "documents/goodsPicker.h"
#include "documents/lineDialog.h"

namespace jxc {

const DocWindowConfig &cgthWindowConfig();

class TF_Cgth_Sele : public LineDialog {
    Q_OBJECT
public:
    TF_Cgth_Sele(TF_DataModule &dm, QWidget *parent) : LineDialog(cgthWindowConfig(), dm, parent) {}
};

class TF_Cgth_Add : public GoodsPicker {
    Q_OBJECT
public:
    TF_Cgth_Add(TF_DataModule &dm, LineDialog *lineDialog, QWidget *parent)
        : GoodsPicker(cgthWindowConfig(), dm, lineDialog, parent)
    {
    }
};

class TF_Cgth : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Cgth(TF_DataModule &dm, QWidget *parent = nullptr) : DocumentWindow(cgthWindowConfig(), dm, parent) {}

protected:
    LineDialog *createLineDialog() override { return new TF_Cgth_Sele(dataModule(), this); }
    GoodsPicker *createPicker(LineDialog *lineDialog) override
    {
        return new TF_Cgth_Add(dataModule(), lineDialog, this);
    }
};

} // namespace jxc
