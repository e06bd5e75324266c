#pragma once
// The usage guide: five steps that prepare an account set for real use (how
// to use the program, company details, clearing, basic data, finish).
#include "core/widgets/formBase.h"
#include <QVector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace jxc {

class TF_DataModule;
struct MenuFunction;

class TF_Guide : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Guide(TF_DataModule &dm, QWidget *parent = nullptr);

    QStackedWidget *panels = nullptr;
    QVector<QLabel *> stepLabels; // 第一步 .. 第五步
    // Panel 1
    QRadioButton *rbDemo = nullptr;
    QRadioButton *rbFormal = nullptr;
    // Panel 2
    QLineEdit *tname = nullptr;
    QLineEdit *tjc = nullptr;
    QLineEdit *ttele = nullptr;
    QLineEdit *taddress = nullptr;
    // Panel 3
    QLabel *lblBackup = nullptr;
    QRadioButton *rbClearAll = nullptr;
    QRadioButton *rbKeepGoods = nullptr;
    QRadioButton *rbKeepPartners = nullptr;
    QRadioButton *rbSkip = nullptr;
    // Panel 4
    QPushButton *btnAdmin = nullptr;
    QPushButton *btnGhs = nullptr;
    QPushButton *btnKh = nullptr;
    QPushButton *btnSp = nullptr;
    QPushButton *btnXtcs = nullptr;
    // Panel 5
    QRadioButton *rbCgjh = nullptr;
    // Buttons
    QPushButton *btnPrev = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnCancel = nullptr;

    // The panel shown, 1..5.
    int currentPanel() const;

public Q_SLOTS:
    void FormActivate() override;
    void btnPrevClick();
    void btnNextClick();
    void btnCancelClick();
    void lblBackupClick();
    void rbModeClick();

private:
    QWidget *buildBanner();
    QWidget *buildStepList();
    QWidget *buildUsePanel();
    QWidget *buildCompanyPanel();
    QWidget *buildClearingPanel();
    QWidget *buildBasicsPanel();
    QWidget *buildFinishPanel();
    QHBoxLayout *buildFooter();
    void connectSignals();
    void showPanel(int panel);
    void setNextCaption();
    // Opens the window of a step when the operator holds the rights the main window's menu
    // asks for `function`; refuses with its text otherwise.
    void openStepWindow(const MenuFunction &function, const QString &windowClass);
    TF_DataModule &m_dm;
};

} // namespace jxc
