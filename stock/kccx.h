#pragma once
// The read-only stock windows: 库存查询 (goods with their stock and values by
// category and key), 商品库存明细表 (the movements of one goods over a period)
// and 库存报警 (goods below their minimum stock).
#include "core/QueryModel.h"
#include "core/widgets/formBase.h"

class QCheckBox;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace jxc {

class DatePeriodMenu;
class GoodsClassTree;
class ListGrid;
class Report;
class TF_DataModule;

// The movements of one goods over a period.
class TF_Kccx_Mx : public TF_Form {
    Q_OBJECT
public:
    TF_Kccx_Mx(TF_DataModule &dm, QWidget *parent = nullptr);

    // Shows the movements of goods `curGoodsSn` modally.
    void showGoods(const QString &curGoodsSn);

    QDateEdit *tdate1 = nullptr;
    QDateEdit *tdate2 = nullptr;
    QToolButton *btnMenu = nullptr;
    QPushButton *btnSearch1 = nullptr;
    QToolButton *btnFilter = nullptr; // 单据过滤
    QPushButton *btn_Export = nullptr;
    QPushButton *btnExit = nullptr;
    ListGrid *grid = nullptr;
    QueryModel Q_Kccx_Mx;
    DatePeriodMenu *periodMenu = nullptr;

    QString goodsSn() const { return m_goodsSn; }
    // The movement code the list is narrowed to; empty: every movement.
    QString flagFilter() const { return m_flag; }

public Q_SLOTS:
    void FormActivate() override;
    void btnSearch1Click();
    void filterByFlag(const QString &flag);
    void btn_ExportClick();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QHBoxLayout *buildToolbar();
    void buildGrid();
    void connectSignals();
    TF_DataModule &m_dm;
    QString m_goodsSn;
    QString m_flag;
};

class TF_Kccx : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Kccx(TF_DataModule &dm, QWidget *parent = nullptr);

    QLineEdit *tsplb = nullptr;       // 商品类别：
    QLineEdit *tkey = nullptr;        // 商品相关信息：
    QCheckBox *chkKc = nullptr;       // 当前库存
    QLineEdit *tkc1 = nullptr;        // lower bound
    QLineEdit *tkc2 = nullptr;        // upper bound
    QPushButton *btnSearch3 = nullptr;
    QPushButton *btn_Ckmx = nullptr;  // 查看明细
    QPushButton *btn_Prin = nullptr;
    QPushButton *btn_Export = nullptr;
    QPushButton *btnExit = nullptr;
    QFrame *panelClass = nullptr;     // the category chooser
    GoodsClassTree *DBTreeView = nullptr;
    QPushButton *btnOk2 = nullptr;
    QPushButton *btnExit2 = nullptr;
    ListGrid *cxGrid = nullptr;
    QueryModel Q_Kccx;

    // Whether the operator sees costs and values (right qtcz 13).
    bool costsShown() const { return m_costs; }
    // The report "商品基本信息" of the rows shown.
    Report goodsReport() const;
    TF_Kccx_Mx *movementWindow() const { return m_mx; }

public Q_SLOTS:
    void FormActivate() override;
    void btnSearch3Click();
    void tsplbClick();
    void btnOk2Click();
    void btnExit2Click();
    void chkKcClick();
    void tkeyKeyUp();
    void btn_CkmxClick();
    void btn_PrinClick();
    void btn_ExportClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QHBoxLayout *buildToolbar();
    void buildClassPanel();
    void buildGrid();
    void connectSignals();
    TF_DataModule &m_dm;
    TF_Kccx_Mx *m_mx = nullptr;
    QString m_classSn;
    QString m_className;
    bool m_costs = false;
};

class TF_Kcbj : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Kcbj(TF_DataModule &dm, QWidget *parent = nullptr);

    QLineEdit *tkey = nullptr;
    QPushButton *btnSearch3 = nullptr;
    QPushButton *btn_Prin3 = nullptr;
    QPushButton *btn_Export3 = nullptr;
    QPushButton *btnExit = nullptr;
    ListGrid *grid = nullptr;
    QueryModel Q_Kcbj;

    // The report "库存报警商品" of the rows listed.
    Report alarmReport() const;

public Q_SLOTS:
    void FormActivate() override;
    void btnSearch3Click();
    void btn_Prin3Click();
    void btn_Export3Click();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    TF_DataModule &m_dm;
};

} // namespace jxc
