#pragma once
// Skins on screen: applying a skin's style sheet to the whole program.
#include <QString>

namespace jxc {

// Applies the skin's style sheet to every window of the program; a skin without
// a file gives the default look.
void ChangeSkin(const QString &name);
// The skin applied last.
QString currentSkin();

} // namespace jxc
