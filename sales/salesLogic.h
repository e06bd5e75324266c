#pragma once
// Sales and customer returns as members of the document pattern
// (documents/docLogic.h), with what only sales have: price levels, customer
// prices, discount rates, gift lines and the kit issue.
//
// Sale approval (batch or the approval dialog): settlement mode 0 makes the
// amount received the amount due and keeps the difference as the discount;
// the dialog first stores its amount received, mode and note and balances a
// remaining payment difference into the lines (only what the lines do not
// balance already, so a sale balanced at its save is not balanced twice); one
// customer account row (XS); one "xs" movement row per line, the gift mark
// after the goods name and the line's gross profit; each goods other than the
// discount goods counts a sale and, for lines sold at a price, remembers that
// price as the customer's latest price (gift lines never overwrite it).
// Un-approval deletes the movement and account rows, sets the header pending
// and takes the sales counts back; remembered prices and amounts stay.
//
// Customer return approval: refused while a line's quantity is not above 0;
// one account row (XT) with the stored negative amounts; one "xt" movement
// row per line with negated quantity and amount and the profit given back;
// each goods other than the discount goods counts a line. Returns write no
// customer prices.
//
// Stock, cost and value come from the pattern's recomputation of the movement
// ledger, never from here.
#include "core/Database.h"
#include "core/Decimal.h"
#include "documents/docLogic.h"
#include "documents/docQueries.h"

#include <QString>
#include <QStringList>

namespace jxc {

// Registers the hooks of the sale and the customer return. Safe to call more
// than once.
void registerSalesLogic();

// ---------------------------------------------------------------------------
// Prices

// The six price levels (customer types) and the goods column each one sells
// at: "1000" g_sj, "1001" g_sj1 ... "1005" g_sj5. Any other level text sells
// at g_sj: the column always comes from this list, never from the data.
QString levelPriceColumn(const QString &level);
// The goods' price at the customer's price level (getKtSn; "1000" when the
// customer has none); 0 for an unknown goods.
Decimal levelPrice(Database &db, const QString &goodsSn, const QString &customerSn);
// The price a sales line proposes: the level price, replaced by the
// customer's own price (jxc_khbj) for a new line (a pick, a barcode line) when
// the customer has one. A change of an existing line keeps the level price as
// its start (the line's own values are shown over it).
Decimal proposedSalePrice(Database &db, const QString &goodsSn, const QString &customerSn, bool newLine = true);

// The gift mark of gift lines.
inline const QString kGiftMark = QStringLiteral("(赠品)");

// A sales line as the line dialog writes it: amount = price x rate x quantity
// rounded to `amountDecimals` (the amount decimals of the settings, cs_xsws;
// the six stored decimals unless told), the rate and net price among the
// extras, no gift mark. `scratch` gives the scratch list's column names
// (ts_dzl, ts_zhdj) instead of the line's.
LineValues saleLineValues(Decimal price, Decimal rate, Decimal quantity, const QString &note, bool scratch = false,
                          int amountDecimals = Decimal::kScale);
// A gift line: price 0, amount 0, rate 1, the gift mark.
LineValues giftLineValues(Decimal quantity, const QString &note, bool scratch = false);

// The line dialog's refusals in their order, or empty text: a rate not above 0
// "打折率错误，重新输入！"; a quantity not above 0 "数量不能为0或负数，重新输入！".
QString saleLineRefusal(Decimal rate, Decimal quantity);
// Whether the net price is not above the goods' average cost (the dialog asks
// "打折后售价小于进价，继续销售吗?").
bool belowCost(Database &db, const QString &goodsSn, Decimal netPrice);

// The last ten sales lines of a goods (saved sales of any customer), newest
// first: ls_xsrq, gl_djh, ls_dj, ls_sl, ls_zje.
SqlQuery lastSalesQuery(const QString &goodsSn);

// ---------------------------------------------------------------------------
// Kits

// Kits a picker offers: goods not disabled with g_tssp set, kc_sl = g_kc, by
// sales count descending.
SqlQuery kitListQuery();
// Components of a kit in jxc_plxx id order: pl_gsn, pl_sl, and the
// component's g_name, dw_name, gg_name, g_sj, g_pjjj, g_kc.
SqlQuery kitComponentsQuery(const QString &kitSn);

// The kit picker's confirmation refusal, or empty text: the chosen kit's own
// stock (as a whole number) not above 0 "库存为零不能销售！" unless sales at
// zero stock are allowed; a number of kits not above 0
// "数量不能为0或负数，重新输入！".
QString kitPickRefusal(Database &db, const QString &kitSn, Decimal count, bool allowZeroStock);

// The number of kits as the note and quantities write it: "2", "2.5".
QString kitCountText(Decimal count);

struct KitIssueResult {
    bool changed = false; // false: the kit has no components, nothing changed
    int lines = 0;        // lines written
    QString note;         // the document's note: kit name + "：【数量：" + q + "】 配料出库。"
};
// Replaces every line of entry `number` (an entry key, else DbError with
// notAnEntryRefusal's text and nothing changed; any operator's lines) by the
// kit's components times `count`: price the component's preset sales price
// g_sj, quantity pl_sl x count, amount price x quantity at the amount decimals
// of the settings, rate 1, no gift mark, the operator `czyName`; in component
// order, in one transaction. A kit without components (or no kit) changes
// nothing.
KitIssueResult issueKit(Database &db, const QString &number, const QString &kitSn, Decimal count,
                        const QString &czyName);

} // namespace jxc
