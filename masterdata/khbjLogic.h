#pragma once
// Customer prices: a customer's own price for a goods (jxc_khbj), at most one
// row per customer and goods added here. Sales read them through getKhbjDj.
#include "core/Database.h"
#include "core/Decimal.h"

#include <QDate>
#include <QString>

namespace jxc {

// The customer's price rows joined with their goods, by row id.
QString khbjListSql();
// The goods a new price can be given for: every goods but the discount goods
// and the disabled ones, by goods number.
QString khbjGoodsSql();

// The longest note the price dialog takes.
inline constexpr int kKhbjNoteLength = 32;

// Refusals of a save, shown in a "系统提示" box.
inline const QString kKhbjPriceNotPositive = QStringLiteral("商品价格必须大于0，重新输入！");
inline const QString kKhbjExists = QStringLiteral("商品报价信息已存在，不能加入！");
// The question asked before a delete.
inline const QString kKhbjDeleteAsk = QStringLiteral("您确定要删除当前客户报价吗！");

// Appends the customer's price for the goods, dated `today`, with the operator
// who added it. Returns the refusal (price not above 0, a row for this customer
// and goods already there), or empty text when the row was written.
QString addKhbj(Database &db, const QString &khSn, const QString &gSn, Decimal price, const QString &note,
                const QString &czyName, const QDate &today = QDate::currentDate());

// Changes the price and note of row `id` and dates it `today`; the operator who
// added it stays. Returns the refusal, or empty text when the row was written.
QString modifyKhbj(Database &db, qint64 id, Decimal price, const QString &note,
                   const QDate &today = QDate::currentDate());

// Deletes row `id`.
void deleteKhbj(Database &db, qint64 id);

} // namespace jxc
