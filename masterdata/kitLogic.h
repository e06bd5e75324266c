#pragma once
// Kits (bills of materials): a kit is a goods made of other goods; each of its
// components is a row of jxc_plxx (kit code g_sn, component code pl_gsn,
// quantity per kit pl_sl, note pl_note, operator a_name). A goods still being
// entered keeps its rows under the entry key of its add dialog (the owner)
// until it is saved (spxxglLogic.h). No kit may contain itself, directly or through other kits: the sales
// and requisition windows expand a kit into its components, and a cycle would
// make that expansion run for ever.
#include "masterdata/spxxglLogic.h"

namespace jxc {

// The kit list of owner `owner` (a goods' code, or the entry key of a goods
// being entered), of every operator, each with the component's name, unit and
// model, by id.
BoundSql kitListQuery(const QString &owner);

// What the goods panel of the kit section offers: every goods that is neither
// the discount goods nor disabled (pick), or only the kits among them (copy).
enum class KitPanelMode { Pick, Copy };
QString kitPanelSql(KitPanelMode mode);

// Whether kit `kitSn` would contain itself if `componentSn` became one of its
// components: the component is the kit, or contains it through its own components.
bool kitWouldCycle(Database &db, const QString &kitSn, const QString &componentSn);

// The refusal of adding `componentSn` with quantity `qty` to owner `owner`:
// "配料数量必须大于0，重新输入！", "该配料信息不能加入！" (the kit itself),
// "配料信息已存在，不能加入！", a component that contains the kit, or a goods
// that does not exist; empty when it may be added.
QString kitComponentRefusal(Database &db, const QString &owner, const QString &componentSn, Decimal qty);
// Adds the component; returns the new row's id. Throws DbError with the refusal.
qint64 addKitComponent(Database &db, const QString &owner, const QString &componentSn, Decimal qty,
                       const QString &czyName);
// The quantity of kit row `id`, exactly as stored.
Decimal kitLineQuantity(Database &db, qint64 id);
// Changes the quantity of kit row `id`; a quantity of 0 or less is refused (DbError).
void setKitLineQuantity(Database &db, qint64 id, Decimal qty);
void deleteKitLine(Database &db, qint64 id);

// What copying the components of another kit did.
struct KitCopyResult {
    int added = 0;
    QStringList refused; // components left out because they contain the kit being edited
};
// Copies the components of kit `fromKit` that owner `owner` does not have yet,
// with their quantities and notes, as rows of operator `czyName`; components
// that would make the kit contain itself are left out. One transaction.
KitCopyResult copyKit(Database &db, const QString &fromKit, const QString &owner, const QString &czyName);

} // namespace jxc
