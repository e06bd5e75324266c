#pragma once
// What the master import logic tests share: an import's context and the
// options that put goods into the default category.
#include "masterdata/masterImportLogic.h"
#include "tests/support/testSupport.h"

namespace jxc::test {

// An import by `czyName` on 2024-03-01.
inline MasterImportContext importContext(const QString &czyName)
{
    MasterImportContext c;
    c.czyName = czyName;
    c.today = QDate(2024, 3, 1);
    return c;
}

// Goods go into the default category (gc_cid 2).
inline MasterImportOptions defaultCategory(AccountSet &set, bool autoNumber = true)
{
    MasterImportOptions o;
    o.gcCid = QStringLiteral("2");
    o.gcSn = set.value(QStringLiteral("SELECT gc_sn FROM jxc_goodsclass WHERE gc_cid = 2"));
    o.gcName = QStringLiteral("默认类别");
    o.autoNumber = autoNumber;
    return o;
}

} // namespace jxc::test
