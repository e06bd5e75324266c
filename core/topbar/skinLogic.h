#pragma once
// Skins: Qt style sheets made from one template and a palette per skin, and
// the skin each operator keeps in jxc_skin. A style sheet file
// skinfiles/<name>.qss in the program folder takes the place of a skin's own.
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
// The style sheet of a skin: its file when there is one, else the template
// in the skin's colours; empty text (the platform's look) for a name that is
// no skin.
QString skinStyleSheet(const QString &name);

// The skin of the first jxc_skin row by id; empty text when there is none.
QString firstSkinName(Database &db);
// The skin of an operator; an operator without a row gets one with the default skin.
QString operatorSkin(Database &db, const QString &czyName);
// Stores the operator's chosen skin.
void storeOperatorSkin(Database &db, const QString &czyName, const QString &skinName);

} // namespace jxc
