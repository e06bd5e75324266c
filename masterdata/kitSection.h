#pragma once
// The kit section 配料信息 of the goods dialogs: the components of the kit being
// entered or changed, with 添加 / 修改 / 删除 / 从现有成品复制 / 导入, a search
// field, the inline goods panel that picks a component or a kit to copy from,
// and the component dialog TF_Spxxgl_Sele that takes a component's quantity.
#include "core/QueryModel.h"
#include "core/widgets/formBase.h"
#include "masterdata/kitLogic.h"

#include <QGroupBox>

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc {

class AmountEdit;
class GoodsInfoGroup;
class ListGrid;
class TF_DataModule;

class KitSection : public QGroupBox {
    Q_OBJECT
public:
    explicit KitSection(TF_DataModule &dm, QWidget *parent = nullptr);

    // The owner of the rows shown: the add dialog's entry key for a goods being
    // entered, else the goods' code as it was when its dialog opened.
    void setOwner(const QString &owner);
    QString owner() const { return m_owner; }
    // Reloads the kit list; hides the goods panel and goes back to pick mode.
    void reload();
    void resetPanel();
    int lineCount() const;
    KitPanelMode panelMode() const { return m_mode; }

    ListGrid *grid = nullptr;
    QueryModel Q_Plxx;
    QPushButton *btnAdd = nullptr, *btnModi = nullptr, *btnDel = nullptr, *btnCopy = nullptr,
                *btnImport = nullptr;
    QLineEdit *edtSearch = nullptr;
    QPushButton *btnSearch = nullptr;
    // The goods panel.
    QFrame *pnlGoods = nullptr;
    ListGrid *gridGoods = nullptr;
    QueryModel Q_Goods1;
    QPushButton *btnGoodsOK = nullptr, *btnGoodsExit = nullptr;

public Q_SLOTS:
    void btnAddClick();
    void btnCopyClick();
    void edtSearchKeyUp();
    void btnGoodsOKClick();
    void btnGoodsExitClick();
    void btnModiClick();
    void btnDelClick();
    void btnImportClick();

private:
    // The steps the constructor builds the section in.
    void buildGrid();
    QHBoxLayout *buildToolbar();
    void buildGoodsPanel();
    void connectSignals();

    void showPanel(KitPanelMode mode);
    void applyFormats();

    TF_DataModule &m_dm;
    QString m_owner;
    KitPanelMode m_mode = KitPanelMode::Pick;
};

// What the component dialog is opened for (its window argument).
struct KitComponentArgs {
    QString openMode;   // "add" or "modi"
    QString curGoodsSn; // the component
    QString formPara1;  // the owner
    qint64 lineId = 0;  // "modi": the kit row
};

class TF_Spxxgl_Sele : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Sele(TF_DataModule &dm, QWidget *parent = nullptr);

    // Opens the dialog by class name for a component of a kit.
    static void open(QWidget *from, const KitComponentArgs &args);

    GoodsInfoGroup *info = nullptr; // the component
    AmountEdit *pl_sl = nullptr; // 配料数量
    QPushButton *btnOK = nullptr, *btnExit = nullptr;

public Q_SLOTS:
    void FormActivate() override;
    void btnOKClick();

private:
    TF_DataModule &m_dm;
    KitComponentArgs m_args;
};

} // namespace jxc

Q_DECLARE_METATYPE(jxc::KitComponentArgs)
