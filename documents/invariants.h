#pragma once
// The rules that tie the books together, checked over a whole account set: every goods
// agrees with its movement ledger, every document is whole (an approved one has its movement
// rows and account row, a pending one has none), no movement row that leaves no stock holds
// a value, every party agrees with its account ledger,
// and recomputing every ledger from the start changes nothing. Used after anything that may
// have been cut off half-way, and by the benchmark's check.
#include "core/Database.h"

#include <QString>
#include <QStringList>

namespace jxc {

// Every broken rule, one Chinese line each naming the goods, party or document; empty when
// the set is sound. Changes nothing in the set.
QStringList checkInvariants(Database &db);

} // namespace jxc
