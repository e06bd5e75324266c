#pragma once
// Tips of the day (jxc_mryt): which tip to show, paging, and marking the tip shown.
#include "core/Database.h"

#include <QDate>
#include <QString>

#include <optional>

namespace jxc {

struct Tip {
    qint64 id = 0;
    QString text;
};

// The tip to show when the tip window opens on `today`: the first tip by state
// then id when it has no date or today's date, else the second one, else the
// tip with the smallest id. The tip shown becomes the one in state "1", dated today.
std::optional<Tip> startTip(Database &db, const QDate &today);
// The tip after / before the one with id `currentId`, wrapping round; marked shown.
std::optional<Tip> nextTip(Database &db, qint64 currentId, const QDate &today);
std::optional<Tip> prevTip(Database &db, qint64 currentId, const QDate &today);
// Makes the tip the only one in state "1" and dates it `today`.
void markTipShown(Database &db, qint64 id, const QDate &today);
// Stores whether the tips are shown after a login (cs_mryt of the parameter row).
void storeShowTipsAtStart(Database &db, bool show);

} // namespace jxc
