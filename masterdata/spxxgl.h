#pragma once
// The goods list window TF_Spxxgl: the category tree on the left, the goods of
// the chosen category on the right, and the commands on goods and categories.
#include "core/QueryModel.h"
#include "core/widgets/formBase.h"
#include "masterdata/spxxglLogic.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace jxc {

class GoodsClassTree;
class ListGrid;
class TF_DataModule;

class TF_Spxxgl : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Spxxgl(TF_DataModule &dm, QWidget *parent = nullptr);

    // Left: categories.
    QLineEdit *edtClassKey = nullptr;
    QPushButton *btnClassKey = nullptr;
    GoodsClassTree *tvClass = nullptr;
    // Right: goods.
    QPushButton *btnAdd = nullptr, *btnModi = nullptr, *btnDel = nullptr, *btnExport = nullptr;
    QPushButton *btnImport = nullptr, *btnExit = nullptr, *btnPrint = nullptr;
    QLineEdit *edtKey = nullptr;
    QPushButton *btnKey = nullptr;
    QCheckBox *chkJy = nullptr; // 显示禁用商品
    ListGrid *grid = nullptr;
    QueryModel Q_Goods;
    QueryModel Q_GoodsPrin; // the rows of the price tags

    QMenu *goodsMenu = nullptr;
    QAction *actModi = nullptr, *actDel = nullptr, *actJy = nullptr, *actJmModi = nullptr;
    QAction *actShowClass = nullptr, *actTagOne = nullptr, *actTagAll = nullptr, *actPrint = nullptr;

public Q_SLOTS:
    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDelClick();
    void btnExportClick();
    void tvClassClick();
    void edtKeyChange();
    void classKeyTyped();
    void btnClassKeyClick();
    void chkJyClick();
    void actJyClick();
    void actShowClassClick();
    void goodsMenuPopup();
    // 打印被选择商品的标价签 / 打印所有商品的标价签.
    void printPriceTags(bool all);
    // 打印, 打印商品信息.
    void printList();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    // The steps the constructor builds the window in.
    QGroupBox *buildClassGroup();
    QHBoxLayout *buildToolbar();
    QHBoxLayout *buildFilterRow();
    void buildGrid();
    void buildGoodsMenu();
    void connectButtons();
    void connectListEvents();

    void loadGoods(GoodsView view);
    // Reopens the goods query, keeping the grid's filter and focused goods.
    void reopenGoods();
    void applyColumns();
    bool lookupClass(const QString &text, bool withRoot);

    TF_DataModule &m_dm;
};

} // namespace jxc
