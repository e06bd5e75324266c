#pragma once
// Changing a stored goods: its fields, category, kit flag, opening stock (while
// no approved document has moved it) and its code. Every table refers to a goods
// by its code, so a new code is carried into every table that holds goods
// codes, and the goods' picture follows it; all of it in one transaction.
#include "masterdata/spxxglLogic.h"

namespace jxc {

// A stored goods as the modify dialog shows it.
struct GoodsRecord {
    qint64 id = 0;
    GoodsEntry entry;      // the stored values (gcName: the category's name)
    bool stockLocked = false; // an approved document has moved it: the opening stock, cost and value are fixed
};
// Reads the goods `id`; false when there is none.
bool readGoods(Database &db, qint64 id, GoodsRecord *out);

// The refusal of the changed goods `id`, else empty: "商品编号必须填写！",
// "类别名称必须填写！", "商品名称必须填写！" (first failing), a category that is
// gone, "商品编号已存在！" (another goods has the code), or a new code for the
// discount goods.
QString goodsModifyRefusal(Database &db, qint64 id, const GoodsEntry &entry);

// Stores the changed goods `id`: the goods row; its kit rows deleted when it is
// no longer a kit; while no approved document has moved it, its opening stock
// row (rewritten, or written when missing, as openingStockOf() says) and its
// stock, cost and value recomputed from it; once one has, its stock, average
// cost and stock value are the ledger's and are left alone; and,
// when the code changed, the new code in every table of goodsCodeColumns() and
// the picture moved to it. One transaction; throws DbError on a refusal and
// leaves everything as it was on any failure.
void modifyGoods(Database &db, qint64 id, const GoodsEntry &entry, const QString &czyName, int jeDecimals);

// The tables and columns that hold goods codes besides the goods table.
struct GoodsCodeColumn {
    QString table;
    QString column;
};
const QVector<GoodsCodeColumn> &goodsCodeColumns();
// Sets every goods code `oldSn` of those columns to `newSn`.
void changeGoodsCode(Database &db, const QString &oldSn, const QString &newSn);

} // namespace jxc
