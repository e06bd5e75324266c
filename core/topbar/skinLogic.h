#pragma once
// Skins: Qt style sheets, one file per skin in skinfiles/ of the program folder,
// and the skin each operator keeps in jxc_skin.
#include "core/Database.h"

#include <QString>
#include <QStringList>

namespace jxc {

// The skins offered by the skin window, in their order.
const QStringList &skinNames();
// "iMaginary": the skin of an operator who has not chosen one.
QString defaultSkinName();

// The style sheet file of a skin (skinfiles/<name>.qss), or empty text when the
// skin has no file or the name is not a plain file name.
QString skinFile(const QString &name);
// The style sheet of a skin; empty text (the default look) when it has no file.
QString skinStyleSheet(const QString &name);

// The skin of the first jxc_skin row by id; empty text when there is none.
QString firstSkinName(Database &db);
// The skin of an operator; an operator without a row gets one with the default skin.
QString operatorSkin(Database &db, const QString &czyName);
// Stores the operator's chosen skin.
void storeOperatorSkin(Database &db, const QString &czyName, const QString &skinName);

} // namespace jxc
