#pragma once
// The goods list's prints: the price tags (one framed tag per goods, two
// columns on A4) and the goods list. Both are kept in code on the report engine.
#include "core/report/report.h"
#include "masterdata/spxxglLogic.h"

#include <QDateTime>

namespace jxc {

// The rows of the price tags: goods with their category name and the company's
// short name as `company`; one goods (`id`) or every goods that has a category
// row, disabled goods and the discount goods included, by id.
BoundSql goodsPriceTagQuery(const QString &companyJc, qint64 id);
BoundSql goodsPriceTagQueryAll(const QString &companyJc);

// The price-tag report over the dataset "frxDBDataset1"; the unit price with
// `jeDecimals` decimals.
ReportTemplate goodsPriceTagTemplate(int jeDecimals);
// The goods list report over the dataset "frxDB_Goods", printed at `printed`.
ReportTemplate goodsListTemplate(const QDateTime &printed);
inline const QString kGoodsListDataset = QStringLiteral("frxDB_Goods");

} // namespace jxc
