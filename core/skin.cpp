/*
 * Applies a skin's style sheet to the running application and remembers its name, which is kept
 * even when no QApplication exists.
 */
#include "core/skin.h"

#include "core/skinLogic.h"

#include <QApplication>

namespace jxc {

namespace {
QString &appliedSkin()
{
    static QString name;
    return name;
}
} // namespace

void ChangeSkin(const QString &name)
{
    appliedSkin() = name;
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->setStyleSheet(skinStyleSheet(name));
}

QString currentSkin()
{
    return appliedSkin();
}

} // namespace jxc
