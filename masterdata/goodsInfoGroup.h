#pragma once
// The read-only group 商品信息 of the small goods dialogs (a customer's price, a
// kit's component): code, name, unit, model, maker, colour, current stock and
// remark of one goods.
#include "core/Database.h"

#include <QGroupBox>

class QLabel;

namespace jxc {

class GoodsInfoGroup : public QGroupBox {
public:
    explicit GoodsInfoGroup(QWidget *parent = nullptr);

    // The fields, by goods column name.
    QLabel *g_sn = nullptr, *g_name = nullptr, *dw_name = nullptr, *gg_name = nullptr, *g_sccs = nullptr,
           *color_name = nullptr, *g_kc = nullptr, *g_bz = nullptr;

    // Shows the goods `gSn` (the stock in the quantity format of the settings;
    // empty fields when there is no such goods) and returns its row.
    ResultSet showGoods(Database &db, const QString &gSn);
};

} // namespace jxc
