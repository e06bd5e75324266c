#pragma once
// The goods add dialogs: TF_Spxxgl_Add (from the goods list; saves goods after
// goods and stays open) and its reduced twin TF_Cgjh_Goods_Add (from the
// document windows; saves one goods, closes, and hands back its code). One
// dialog configured by the member; the category panel chooses the category.
#include "core/widgets/formBase.h"
#include "masterdata/spxxglLogic.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc {

class GoodsClassTree;
class TF_DataModule;

class TF_GoodsAdd : public TF_Form {
    Q_OBJECT
public:
    // `quick`: the reduced dialog of the document windows.
    TF_GoodsAdd(bool quick, TF_DataModule &dm, QWidget *parent);

    bool isQuick() const { return m_quick; }
    // The code of the goods saved by the quick dialog; empty when it closed without saving.
    QString formPara2() const { return m_newGoodsSn; }
    // The opener tag this dialog gives the code-table lists.
    QString callerForm() const;

    QGroupBox *grpGoods = nullptr; // 商品信息
    QLineEdit *gc_name = nullptr;
    QPushButton *btnClass = nullptr;
    QLineEdit *g_sn = nullptr, *gg_name = nullptr, *g_name = nullptr;
    QComboBox *ComDw = nullptr;
    QLineEdit *g_jj = nullptr, *g_kc = nullptr, *g_pjjj = nullptr, *tcbze = nullptr, *g_zdkc = nullptr;
    QLineEdit *g_bz = nullptr, *g_sccs = nullptr;
    QComboBox *comColor = nullptr, *comHjxx = nullptr;
    QLabel *lblSccs = nullptr, *lblColor = nullptr, *lblHjxx = nullptr;
    QCheckBox *chkZp = nullptr;
    QLineEdit *g_sj = nullptr;
    QLineEdit *g_sjN[5] = {}; // 一级批发价 to 五级批发价 (full dialog only)
    QCheckBox *chkTssp = nullptr;
    QGroupBox *grpKit = nullptr; // 配料信息
    QPushButton *btnKitAdd = nullptr, *btnKitImport = nullptr;
    QPushButton *btnPic = nullptr;
    QPushButton *btnSave = nullptr, *btnExit = nullptr;

    // The category panel.
    QFrame *pnlClass = nullptr;
    GoodsClassTree *tvClass = nullptr;
    QPushButton *btnClassMenu = nullptr, *btnClassOK = nullptr, *btnClassExit = nullptr;

    // The category remembered for the whole run.
    QString chosenCid() const { return m_cid; }
    QString chosenSn() const { return m_sn; }

public Q_SLOTS:
    void FormActivate() override;
    void btnSaveClick();
    void btnClassClick();
    void chooseClass();
    void btnPicClick();
    // The add-new item of a code-table combo box was chosen.
    void comboAddNew(QComboBox *box);

Q_SIGNALS:
    // A goods was saved (the goods list reopens its query).
    void goodsSaved(const QString &gSn);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void resetFields();
    void applyParameters();
    GoodsEntry collect() const;

    TF_DataModule &m_dm;
    bool m_quick;
    QString m_cid, m_sn;
    QString m_newGoodsSn;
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
