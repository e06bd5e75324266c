#pragma once
// The stock documents' windows, as members of the document window pattern:
// production receipts (生产入库) and defective rework (次品返工), which share a
// goods picker and line dialog; department requisitions (部门领用, with the kit
// requisition) and department returns (部门退回), which share theirs; and
// stock-takings (库存盘点), whose lines hold a counted and a book quantity.
#include "documents/documentWindow.h"
#include "documents/goodsPicker.h"
#include "documents/lineDialog.h"

namespace jxc {

class TF_Spxs_Clsele;

// What each window shows differently from the pattern's defaults.
const DocWindowConfig &scrkWindowConfig();
const DocWindowConfig &sctkWindowConfig();
const DocWindowConfig &bmlyWindowConfig();
const DocWindowConfig &bmthWindowConfig();
const DocWindowConfig &kcpdWindowConfig();

// Production receipts and defective rework.
class TF_Scrk_Sele : public LineDialog {
    Q_OBJECT
public:
    TF_Scrk_Sele(const DocWindowConfig &config, TF_DataModule &dm, QWidget *parent) : LineDialog(config, dm, parent) {}
};

class TF_Scrk_Add : public GoodsPicker {
    Q_OBJECT
public:
    TF_Scrk_Add(const DocWindowConfig &config, TF_DataModule &dm, LineDialog *lineDialog, QWidget *parent)
        : GoodsPicker(config, dm, lineDialog, parent)
    {
    }
};

class TF_Scrk : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Scrk(TF_DataModule &dm, QWidget *parent = nullptr) : TF_Scrk(scrkWindowConfig(), dm, parent) {}

protected:
    TF_Scrk(const DocWindowConfig &config, TF_DataModule &dm, QWidget *parent) : DocumentWindow(config, dm, parent) {}
    LineDialog *createLineDialog() override { return new TF_Scrk_Sele(config(), dataModule(), this); }
    GoodsPicker *createPicker(LineDialog *lineDialog) override
    {
        return new TF_Scrk_Add(config(), dataModule(), lineDialog, this);
    }
};

class TF_Sctk : public TF_Scrk {
    Q_OBJECT
public:
    explicit TF_Sctk(TF_DataModule &dm, QWidget *parent = nullptr) : TF_Scrk(sctkWindowConfig(), dm, parent) {}
};

// Department requisitions and returns.
class TF_Bmly_Sele : public LineDialog {
    Q_OBJECT
public:
    TF_Bmly_Sele(const DocWindowConfig &config, TF_DataModule &dm, QWidget *parent) : LineDialog(config, dm, parent) {}
};

class TF_Bmly_Add : public GoodsPicker {
    Q_OBJECT
public:
    TF_Bmly_Add(const DocWindowConfig &config, TF_DataModule &dm, LineDialog *lineDialog, QWidget *parent)
        : GoodsPicker(config, dm, lineDialog, parent)
    {
    }
};

class TF_Bmth : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Bmth(TF_DataModule &dm, QWidget *parent = nullptr) : TF_Bmth(bmthWindowConfig(), dm, parent) {}

protected:
    TF_Bmth(const DocWindowConfig &config, TF_DataModule &dm, QWidget *parent) : DocumentWindow(config, dm, parent) {}
    LineDialog *createLineDialog() override { return new TF_Bmly_Sele(config(), dataModule(), this); }
    GoodsPicker *createPicker(LineDialog *lineDialog) override
    {
        return new TF_Bmly_Add(config(), dataModule(), lineDialog, this);
    }
};

class TF_Bmly : public TF_Bmth {
    Q_OBJECT
public:
    explicit TF_Bmly(TF_DataModule &dm, QWidget *parent = nullptr) : TF_Bmth(bmlyWindowConfig(), dm, parent) {}

    // The kit picker of the sales window (opened for a requisition: kits at
    // cost), once opened.
    TF_Spxs_Clsele *kitPicker();

public Q_SLOTS:
    // Replaces the entry's lines by the components of a chosen kit, asking
    // once when the stock does not cover them.
    void btnKitClick() override;

private:
    TF_Spxs_Clsele *m_kitPicker = nullptr;
};

// Stock-takings.
class TF_Kcpd_Sele : public LineDialog {
    Q_OBJECT
public:
    TF_Kcpd_Sele(TF_DataModule &dm, QWidget *parent) : LineDialog(kcpdWindowConfig(), dm, parent) {}
};

class TF_Kcpd_Add : public GoodsPicker {
    Q_OBJECT
public:
    TF_Kcpd_Add(TF_DataModule &dm, LineDialog *lineDialog, QWidget *parent)
        : GoodsPicker(kcpdWindowConfig(), dm, lineDialog, parent)
    {
    }
};

class TF_Kcpd : public DocumentWindow {
    Q_OBJECT
public:
    explicit TF_Kcpd(TF_DataModule &dm, QWidget *parent = nullptr) : DocumentWindow(kcpdWindowConfig(), dm, parent) {}

protected:
    LineDialog *createLineDialog() override { return new TF_Kcpd_Sele(dataModule(), this); }
    GoodsPicker *createPicker(LineDialog *lineDialog) override
    {
        return new TF_Kcpd_Add(dataModule(), lineDialog, this);
    }
};

} // namespace jxc
