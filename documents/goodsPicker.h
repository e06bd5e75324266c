#pragma once
// The goods picker of the document windows: the operator searches the goods
// (all of them, or one category's), collects picks with price and quantity in
// the scratch list through the line dialog, and copies them to a document in
// one step: the document being entered, or a pending one.
#include "core/QueryModel.h"
#include "core/entryKeys.h"
#include "core/widgets/formBase.h"
#include "documents/docWindowConfig.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace jxc {

class GoodsClassTree;
class LineDialog;
class ListGrid;
class TF_DataModule;
class TF_GoodsAdd;

// Where the picks go.
struct PickTarget {
    bool pending = false; // a pending document rather than the one being entered
    QString number;       // the document's number
    QString partySn;      // the document's party (supplier filter, goods received from it)
};

class GoodsPicker : public TF_Form {
    Q_OBJECT
public:
    GoodsPicker(const DocWindowConfig &config, TF_DataModule &dm, LineDialog *lineDialog, QWidget *parent);

    QTabWidget *cxPage = nullptr;        // 商品清单 / 商品列表
    ListGrid *gridGoods = nullptr;       // 商品清单
    GoodsClassTree *DBTreeView = nullptr;
    ListGrid *gridClassGoods = nullptr;  // 商品列表
    QLineEdit *tkey = nullptr;
    QCheckBox *chkGhs = nullptr;         // 只显示当前供货商的商品信息
    QPushButton *btnSele = nullptr;      // 加入所选商品
    QPushButton *btnAdd = nullptr;       // 添加新商品
    ListGrid *gridScratch = nullptr;     // 所选商品
    QPushButton *btnModi = nullptr;
    QPushButton *btnDel = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QMenu *goodsMenu = nullptr;
    QMenu *scratchMenu = nullptr;
    QAction *miSupplierOnly = nullptr;

    QueryModel &Q_GoodsJh() { return m_goods; }
    QueryModel &Q_Goods2() { return m_classGoods; }
    QueryModel &Q_Tempspxf() { return m_scratch; }

    // Shows the picker for a document; returns the number of lines it added.
    int pick(const PickTarget &pickTarget);

    // The grid of the tab shown.
    ListGrid *activeGoodsGrid() const;
    // The key of this picker's scratch rows.
    QString scratchKey();

public Q_SLOTS:
    void FormActivate() override;
    void cxPageChange();
    void tkeyChange();
    void btnSeleClick();
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnRDelAllClick();
    void btnOKClick();
    // Closing asks what to do with picks not yet copied.
    void reject() override;

private:
    // The steps the constructor builds the window in.
    QGroupBox *buildSearchGroup();
    QHBoxLayout *buildKeyRow();
    QTabWidget *buildGoodsTabs();
    QGroupBox *buildPickedGroup();
    QHBoxLayout *buildButtonRow();
    void buildMenus(); // the goods and picks menus, with their actions' handlers
    void connectSignals();

    void openGoods(QueryModel &model, const QString &classSn);
    void openScratch();
    void selectFirstLeaf();

    const DocWindowConfig &m_config;
    const DocKindInfo &m_info;
    TF_DataModule &m_dm;
    LineDialog *m_line;
    TF_GoodsAdd *m_goodsAdd = nullptr;
    PickTarget m_target;
    KeptEntryKey m_scratchKey;
    int m_added = 0;
    QueryModel m_goods;
    QueryModel m_classGoods;
    QueryModel m_scratch;
};

} // namespace jxc
