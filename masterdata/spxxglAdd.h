#pragma once
// The goods dialogs. One dialog, configured by its member:
// - TF_Spxxgl_Add (from the goods list; saves goods after goods and stays open),
// - TF_Cgjh_Goods_Add, its reduced twin (from the document windows; saves one
//   goods, closes, and hands back its code),
// - TF_Spxxgl_Modi (masterdata/spxxglModi.h; changes one stored goods).
// All three share the fields, the category panel, the code-table combo boxes,
// the coupling of average cost and total cost, the photo button and the kit section.
#include "core/entryKeys.h"
#include "core/widgets/formBase.h"
#include "masterdata/spxxglLogic.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace jxc {

class AmountEdit;
class GoodsClassTree;
class KitSection;
class TF_DataModule;

enum class GoodsDialogKind { Add, Quick, Modify };

class TF_GoodsDialog : public TF_Form {
    Q_OBJECT
public:
    TF_GoodsDialog(GoodsDialogKind kind, TF_DataModule &dm, QWidget *parent);

    GoodsDialogKind kind() const { return m_kind; }
    bool isQuick() const { return m_kind == GoodsDialogKind::Quick; }
    // The opener tag this dialog gives the code-table lists.
    QString callerForm() const;

    QGroupBox *grpGoods = nullptr; // 商品信息
    QLineEdit *gc_name = nullptr;
    QPushButton *btnClass = nullptr;
    QLineEdit *g_sn = nullptr, *gg_name = nullptr, *g_name = nullptr;
    QComboBox *ComDw = nullptr;
    AmountEdit *g_jj = nullptr, *g_kc = nullptr, *g_pjjj = nullptr, *tcbze = nullptr, *g_sj = nullptr;
    QLineEdit *g_zdkc = nullptr;
    QLineEdit *g_bz = nullptr, *g_sccs = nullptr;
    QComboBox *comColor = nullptr, *comHjxx = nullptr;
    QLabel *lblSccs = nullptr, *lblColor = nullptr, *lblHjxx = nullptr;
    // Captions of the cost fields (预设进价, 商品均价, 成本总额).
    QLabel *lblJj = nullptr, *lblPjjj = nullptr, *lblCbze = nullptr;
    QCheckBox *chkZp = nullptr;
    QLineEdit *g_sjN[5] = {}; // 一级批发价 to 五级批发价 (not in the quick dialog)
    QCheckBox *chkTssp = nullptr;
    KitSection *grpKit = nullptr; // 配料信息
    QPushButton *btnPic = nullptr;
    QPushButton *btnSave = nullptr, *btnExit = nullptr;

    // The category panel.
    QFrame *pnlClass = nullptr;
    GoodsClassTree *tvClass = nullptr;
    QPushButton *btnClassMenu = nullptr, *btnClassOK = nullptr, *btnClassExit = nullptr;

    // The chosen category.
    QString chosenCid() const { return m_cid; }
    QString chosenSn() const { return m_sn; }

public Q_SLOTS:
    virtual void btnSaveClick() = 0;
    void btnClassClick();
    // Takes the category focused in the panel's tree (not the root).
    virtual void chooseClass();
    void btnPicClick();
    // The add-new item of a code-table combo box was chosen.
    void comboAddNew(QComboBox *box);

protected:
    // Fills the shelf, colour and unit boxes (shelf: the first shelf; the others: none).
    void fillCombos();
    // Shows or hides the parameter fields and sets the display formats.
    void applyParameters();
    GoodsEntry collect() const;
    // Forgets the chosen category when it no longer exists.
    void dropGoneClass();
    void setClass(const QString &cid, const QString &sn, const QString &name);
    // Shows a refusal and puts the focus on the field it is about.
    void refuse(const QString &refusal);
    // The rule of typed figures over the price, stock and cost fields
    // (acceptTypedDecimals); false when one was refused.
    bool typedFiguresAccepted();

    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The dialog grows with the kit section and its panels: it stays on the screen.
    void resizeEvent(QResizeEvent *event) override;

    TF_DataModule &m_dm;

private:
    // The steps the constructor builds the dialog in.
    QHBoxLayout *buildClassField();
    void createGoodsFields();
    void layoutGoodsFields(QGridLayout *grid, QHBoxLayout *classRow, bool levelPrices);
    QVBoxLayout *buildLeftColumn();
    void buildClassPanel();
    void connectSignals();

    GoodsDialogKind m_kind;
    QString m_cid, m_sn;
};

// The two add dialogs.
class TF_GoodsAdd : public TF_GoodsDialog {
    Q_OBJECT
public:
    // `quick`: the reduced dialog of the document windows.
    TF_GoodsAdd(bool quick, TF_DataModule &dm, QWidget *parent);

    // The code of the goods saved by the quick dialog; empty when it closed without saving.
    QString formPara2() const { return m_newGoodsSn; }

public Q_SLOTS:
    void FormActivate() override;
    void btnSaveClick() override;
    void chooseClass() override;

Q_SIGNALS:
    void goodsSaved(const QString &gSn);

private:
    void resetFields();
    void proposeSn();

    QString m_newGoodsSn;
    KeptEntryKey m_kitEntry; // the owner of the kit lines of the goods being entered
};

class TF_Spxxgl_Add : public TF_GoodsAdd {
public:
    explicit TF_Spxxgl_Add(TF_DataModule &dm, QWidget *parent = nullptr) : TF_GoodsAdd(false, dm, parent) {}
};

class TF_Cgjh_Goods_Add : public TF_GoodsAdd {
public:
    explicit TF_Cgjh_Goods_Add(TF_DataModule &dm, QWidget *parent = nullptr) : TF_GoodsAdd(true, dm, parent) {}
};

} // namespace jxc
