#include "core/dbObjects.h"

namespace jxc {

void initDatabase(Database &db)
{
    Transaction tx(db);
    // The tables and their default rows are added table by table.
    tx.commit();
}

} // namespace jxc
