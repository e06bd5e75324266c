#pragma once
// The master-data import wizard, one window configured per member: goods
// (TF_Spxxgl_Import: instructions, category, fields, rows), customers
// (TF_Khgl_Import) and suppliers (TF_Ghsgl_Import: fields, rows). The rules
// and the wizard's state are in masterdata/masterImportLogic.h.
#include "core/widgets/formBase.h"
#include "masterdata/masterImportLogic.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace jxc {

class GoodsClassTree;
class TF_DataModule;
class TemplateLink;
class WindowRegistry;

class TF_MasterImport : public TF_Form {
    Q_OBJECT
public:
    TF_MasterImport(MasterImportKind kind, TF_DataModule &dm, QWidget *parent = nullptr);

    MasterImport &state() { return m_import; }
    MasterImportOptions options() const;

    enum Panel { IntroPanel, ClassPanel, FieldPanel, RowPanel };
    Panel panel() const;

    QStackedWidget *pages = nullptr;
    // Instructions (goods).
    QPushButton *btnStart = nullptr, *btnCancel1 = nullptr;
    // Category (goods).
    QLabel *lblClass = nullptr;
    GoodsClassTree *tvClass = nullptr;
    QPushButton *btnPrev2 = nullptr, *btnCancel2 = nullptr, *btnNext2 = nullptr;
    // Fields.
    QGroupBox *grpFields = nullptr;
    QTableWidget *gridFields = nullptr;
    QCheckBox *chkAutoSn = nullptr; // 自动编号 (goods)
    QPushButton *btnOpen = nullptr, *btnPrev3 = nullptr, *btnNext3 = nullptr, *btnCancel3 = nullptr;
    // Rows.
    QGroupBox *grpRows = nullptr;
    QTableWidget *gridRows = nullptr;
    QCheckBox *chkAll = nullptr;         // 全选
    QCheckBox *chkUniqueName = nullptr;  // 商品名称不允许重复 (goods)
    QPushButton *btnPrev4 = nullptr, *btnImport = nullptr, *btnCancel4 = nullptr;
    TemplateLink *urlExcel = nullptr;

public Q_SLOTS:
    void FormActivate() override;
    void btnStartClick();
    void tvClassClick();
    void btnNext2Click();
    void btnOpenClick();
    // Takes a workbook (the file chosen by 打开文件).
    void openFile(const QString &path);
    void btnNext3Click();
    void btnImportClick();

private:
    // The steps the constructor builds the window in.
    QWidget *buildIntroPage(bool goods);
    QWidget *buildClassPage();
    QWidget *buildFieldPage(bool goods);
    QWidget *buildRowPage(bool goods);
    void connectSignals();
    void showPanel(Panel p);
    // Forgets the workbook read: the field map, the rows, 下一步.
    void forgetFile();
    void fillFieldGrid();
    void fillRowGrid();
    // Shows a listed row; its tick too when `withCheck`.
    void showRow(int row, bool withCheck = true);
    // Each listed row's status set anew after a change of the options or the ticks.
    void recheckRows();
    MasterImportContext context() const;

    const MasterImportSpec &m_spec;
    TF_DataModule &m_dm;
    MasterImport m_import;
    QString m_gcCid, m_gcSn, m_gcName;
    bool m_filling = false;
};

// Registers the three wizards under their class names.
void registerMasterImportWindows(WindowRegistry &registry, TF_DataModule &dm);

} // namespace jxc
