#pragma once
// The statements behind the three read-only stock windows: the stock query
// (goods with their stock and values by category and key), the movement list
// of one goods over a period, and the stock alarm (goods below their minimum
// stock). Keys and bounds are bound values; keys match as plain substrings.
#include "documents/docQueries.h"

#include <QDate>
#include <QString>

#include <optional>

namespace jxc {

// Lower and upper stock bound of the stock query ("当前库存" ticked).
struct StockBounds {
    Decimal lower;
    Decimal upper;
};

// Stock query rows: every column of jxc_goods, the category name gc_name and
// hsje = g_kc x g_pjjj; goods that are neither the discount goods nor
// disabled, whose category is `classSn` or one below it (its number starts
// with `classSn`; empty: every category), whose number, name, initials, model,
// unit or colour contains the key, and with `bounds` lower <= g_kc <= upper;
// by goods number. Goods whose category number matches no category are left
// out.
SqlQuery stockQuery(const QString &classSn, const QString &key, const std::optional<StockBounds> &bounds);

// Whether a goods row is drawn red: its stock below its minimum stock.
bool belowMinimum(const QVariant &stock, const QVariant &minimum);

// The categories for the category chooser: gc_sn, gc_name, gc_cid, gc_pid, by id.
SqlQuery stockClassesQuery();

// The movement rows of goods `goodsSn` dated from `from` to the end of `to`,
// newest first (id descending); with `flag` only rows of that movement code.
// Opening-stock rows carry no date and are never listed.
SqlQuery goodsLedgerQuery(const QString &goodsSn, const QDate &from, const QDate &to,
                          const QString &flag = QString());

// Stock alarm rows: g_sn, g_name, dw_name, gg_name, color_name, g_zdkc and
// kc = g_kc of the goods whose stock is below their minimum stock and whose
// number, name, initials or model contains the key; lowest stock first.
// Disabled goods are listed too; the discount goods never.
SqlQuery stockAlarmQuery(const QString &key);

} // namespace jxc
