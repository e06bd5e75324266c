/*
 * Declares a two-page form that shows and edits one XtcsSettings value. The private build
 * functions divide the construction by page and by part of the parameters page, while setComValue
 * takes a whole settings value and getComValue gives one back. The widgets are public members, so
 * code outside the class can reach them directly.
 */
#pragma once
// The settings window: company details and system parameters of the account set.
#include "core/widgets/formBase.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace jxc {

class TF_DataModule;
// The forward declaration is enough because the struct appears below only as a reference parameter
// and a return type. Code that calls or defines those functions needs the full definition.
struct XtcsSettings;

class TF_Xtcs : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Xtcs(TF_DataModule &dm, QWidget *parent = nullptr);
    ~TF_Xtcs() override;

    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // 公司信息
    QWidget *TabSheet2 = nullptr; // 系统参数
    QLineEdit *tname = nullptr;
    QLineEdit *tjc = nullptr;
    QLineEdit *ttele = nullptr;
    QLineEdit *taddress = nullptr;
    QGroupBox *GroupBox1 = nullptr; // 参数设置
    QCheckBox *chkXgdj = nullptr;
    QCheckBox *chkKc = nullptr;
    QRadioButton *chkSpbh = nullptr;
    QRadioButton *chkPyjm = nullptr;
    QCheckBox *chkCt = nullptr;
    QCheckBox *chkXt = nullptr;
    QCheckBox *chkTx = nullptr;
    QCheckBox *chkMryt = nullptr;
    QCheckBox *chkZjbj = nullptr; // hidden: keeps the loaded value
    QCheckBox *chkPossk = nullptr;
    QCheckBox *chkYs = nullptr;
    QCheckBox *chkHuojia = nullptr;
    QCheckBox *chkChandi = nullptr;
    QSpinBox *tXsws = nullptr;
    QSpinBox *tCbjs = nullptr;
    QComboBox *comXsjgts = nullptr;
    QComboBox *comActivatets = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

public Q_SLOTS:
    void FormActivate() override;
    void btnOKClick();
    void btnCancelClick();

private:
    QWidget *buildCompanyTab();
    QWidget *buildParametersTab();
    void buildParameterSwitches(QGridLayout *grid);
    void buildParameterChoices(QGridLayout *grid);
    void buildButtons(QVBoxLayout *lay);
    void connectSignals();
    void setComValue(const XtcsSettings &s);
    XtcsSettings getComValue() const;
    // Held by reference and not owned, so the data module must outlive this window.
    TF_DataModule &m_dm;
    int m_loadedXsjgts = 0;
    int m_loadedActivatets = 0;
};

} // namespace jxc
