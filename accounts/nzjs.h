#pragma once
// The year-end settlement window 年终结算: the year to settle, the notices, the
// list of settled years' totals, a backup of the account set made first, and
// the settlement itself with its progress.
#include "core/QueryModel.h"
#include "core/widgets/formBase.h"

class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace jxc {

class ListGrid;
class PathEdit;
class TF_DataModule;

class TF_Nzjs : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Nzjs(TF_DataModule &dm, QWidget *parent = nullptr);

    QSpinBox *tyear = nullptr;
    QLabel *ldate = nullptr;
    QLabel *lblNotice = nullptr;
    QLabel *lblWait = nullptr;
    QCheckBox *chkBackup = nullptr; // back the account set up before settling
    PathEdit *backupPath = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    ListGrid *grid = nullptr;
    QPushButton *btn_OK = nullptr;
    QPushButton *btn_Export = nullptr;
    QPushButton *btn_Exit = nullptr;
    QueryModel Q_Nzjs;

    static QString noticeText();

public Q_SLOTS:
    void FormActivate() override;
    void tyearChange();
    void btn_OKClick();
    void btn_ExportClick();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QGridLayout *buildForm();
    void buildGrid();
    QHBoxLayout *buildCommandBar();
    void connectSignals();
    void openList();
    // Backs the account set up when asked to; false when the settlement must not go on.
    bool backupFirst();

    TF_DataModule &m_dm;
};

} // namespace jxc
