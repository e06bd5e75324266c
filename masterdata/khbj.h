#pragma once
// A customer's price list window and its price dialog.
#include "core/QueryModel.h"
#include "core/widgets/displayFormats.h"
#include "core/widgets/formBase.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc {

class GoodsInfoGroup;
class ListGrid;
class TF_DataModule;

// Opens the price list window of customer `khSn` (caption "客户报价--" and the
// name) from another window, modally; the customer is cleared afterwards.
void openCustomerPrices(QWidget *from, const QString &khSn, const QString &khName);

// The dialog that adds or changes one price.
class TF_Khbj_Sele : public TF_Form {
    Q_OBJECT
public:
    TF_Khbj_Sele(TF_DataModule &dm, QWidget *parent);

    // The goods fields shown, by goods column name.
    QLabel *g_sn = nullptr;
    QLabel *g_name = nullptr;
    QLabel *dw_name = nullptr;
    QLabel *gg_name = nullptr;
    QLabel *g_sccs = nullptr;
    QLabel *color_name = nullptr;
    QLabel *g_kc = nullptr;
    QLabel *g_bz = nullptr;
    AmountEdit *edtPrice = nullptr;
    QLineEdit *edtNote = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // Set by the opener before showing, cleared after: "add" or "modi", the goods,
    // the customer and (changes) the price row.
    QString openMode;
    QString curGoodsSn;
    QString curKhSn;
    qint64 curId = 0;

public Q_SLOTS:
    void FormActivate() override;
    void btnOKClick();
    void btnCancelClick();

private:
    TF_DataModule &m_dm;
    GoodsInfoGroup *m_goods = nullptr;
};

// The price list of one customer, with the goods panel to choose a new price's goods.
class TF_Khbj : public TF_Form {
    Q_OBJECT
public:
    TF_Khbj(TF_DataModule &dm, QWidget *parent);

    QPushButton *btnAdd = nullptr;
    QPushButton *btnModi = nullptr;
    QPushButton *btnDel = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnExit = nullptr;
    QLineEdit *edtGoods = nullptr;
    QPushButton *btnGoods = nullptr;
    ListGrid *grid = nullptr;
    QFrame *pnlGoods = nullptr;
    ListGrid *gridGoods = nullptr;
    QPushButton *btnGoodsOK = nullptr;
    QPushButton *btnGoodsExit = nullptr;

    // The customer whose prices are shown.
    QString curKhSn;
    QueryModel &Q_Khbj() { return m_khbj; }
    QueryModel &Q_Goods1() { return m_goods; }
    // The price dialog, once opened.
    TF_Khbj_Sele *seleDialog() const { return m_sele; }

public Q_SLOTS:
    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnExportClick();
    void btnExitClick();
    void btnGoodsOKClick();
    void btnGoodsExitClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The steps the constructor builds the window in.
    QHBoxLayout *buildToolbar();
    void buildGrid();
    QFrame *buildGoodsPanel();
    void connectSignals();

    void showSele(const QString &mode, const QString &goodsSn, qint64 id);

    TF_DataModule &m_dm;
    QueryModel m_khbj;
    QueryModel m_goods;
    TF_Khbj_Sele *m_sele = nullptr;
};

} // namespace jxc
