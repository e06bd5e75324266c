#pragma once
// The data clearing window: either the usage guide, or the clearing of the
// current account set after offering a copy of it.
#include "core/widgets/formBase.h"

class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace jxc {

class TF_DataModule;

class TF_Sjql : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Sjql(TF_DataModule &dm, QWidget *parent = nullptr);

    QStackedWidget *pages = nullptr;
    // Page 1: how to go on.
    QGroupBox *gbMode = nullptr;
    QRadioButton *rbGuide = nullptr;
    QRadioButton *rbManual = nullptr;
    // Page 2: what the clearing keeps.
    QRadioButton *rbKeepBasic = nullptr;
    QRadioButton *rbDeleteAll = nullptr;
    QPushButton *btnOK = nullptr;    // 确定(F5), page 1
    QPushButton *btnClear = nullptr; // 确定(F6), page 2
    QPushButton *btnExit = nullptr;

public Q_SLOTS:
    void FormActivate() override;
    void btnOKClick();
    void btnClearClick();
    void btnExitClick();

private:
    QWidget *buildModePage();
    QWidget *buildClearingPage();
    QHBoxLayout *buildButtons();
    void connectSignals();
    void showPage(int page);
    TF_DataModule &m_dm;
};

} // namespace jxc
