#pragma once
// The account-set schema: one creation routine per table, and the whole set.
#include "core/Database.h"

namespace jxc {

// Drops and creates every table of an account set with its default rows, in one transaction.
void initDatabase(Database &db);

} // namespace jxc
