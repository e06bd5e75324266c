/*
 * Ties window class names to the code that creates them. Each entry is a factory that builds a new
 * window from the parent it is given, and nearly all of them also pass on the shared data module.
 * A host function is set as well, which leads a request made inside some window back to the main
 * form above it.
 */
#include "core/coreWindows.h"

#include "core/topbar/about.h"
#include "core/system/admin.h"
#include "core/system/bbsj.h"
#include "core/topbar/bqjl.h"
#include "core/system/guide.h"
#include "core/system/backup.h"
#include "core/mainForm.h"
#include "core/topbar/mryt.h"
#include "core/topbar/pwdModi.h"
#include "core/topbar/rjbz.h"
#include "core/system/role.h"
#include "core/system/sjql.h"
#include "core/topbar/skin.h"
#include "core/widgets/windowRegistry.h"
#include "core/system/xtcs.h"
#include "core/topbar/xtsd.h"
#include "core/system/ztgl.h"

namespace jxc {

// The factories hold dm by reference, so it must outlive every call the registry makes to them.
void registerCoreWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    registry.add(QStringLiteral("TF_Skin"), [&dm](QWidget *p) { return new TF_Skin(dm, p); });
    registry.add(QStringLiteral("TF_Mryt"), [&dm](QWidget *p) { return new TF_Mryt(dm, p); });
    registry.add(QStringLiteral("TF_Bqjl"), [](QWidget *p) { return new TF_Bqjl(p); });
    registry.add(QStringLiteral("TF_PwdModi"), [&dm](QWidget *p) { return new TF_PwdModi(dm, p); });
    registry.add(QStringLiteral("TF_Xtsd"), [&dm](QWidget *p) { return new TF_Xtsd(dm, p); });
    registry.add(QStringLiteral("TF_Rjbz"), [&dm](QWidget *p) { return new TF_Rjbz(dm, p); });
    registry.add(QStringLiteral("TF_About"), [](QWidget *p) { return new TF_About(p); });
    registry.add(QStringLiteral("TF_Bbsj"), [&dm](QWidget *p) { return new TF_Bbsj(dm, p); });
    registry.add(QStringLiteral("TF_Role"), [&dm](QWidget *p) { return new TF_Role(dm, p); });
    registry.add(QStringLiteral("TF_Sjql"), [&dm](QWidget *p) { return new TF_Sjql(dm, p); });
    registry.add(QStringLiteral("TF_Guide"), [&dm](QWidget *p) { return new TF_Guide(dm, p); });
    registry.add(QStringLiteral("TF_Xtcs"), [&dm](QWidget *p) { return new TF_Xtcs(dm, p); });
    registry.add(QStringLiteral("TF_Admin"), [&dm](QWidget *p) { return new TF_Admin(dm, p); });
    registry.add(QStringLiteral("TF_Ztgl"), [&dm](QWidget *p) { return new TF_Ztgl(dm, p); });
    // The backup window also works with the main form's backup timer. When the parent is null or
    // another kind of widget, the cast gives null and the window gets a null timer.
    registry.add(QStringLiteral("TF_Backup"), [&dm](QWidget *p) {
        auto *main = qobject_cast<TF_MainForm *>(p);
        return new TF_Backup(dm, main ? main->TimerBackUp : nullptr, p);
    });
    registry.add(QStringLiteral("TF_Backup2"), [&dm](QWidget *p) { return new TF_Backup2(dm, p); });
    // Windows opened from other windows are shown by the main window they belong to.
    registry.setHost([](QWidget *from, const QString &windowClass) {
        // The walk starts at the asking widget itself, so a request from the main form is met at
        // once, and one from a dialog on a page climbs dialog, page, main form.
        for (QWidget *w = from; w; w = w->parentWidget()) {
            if (auto *mainForm = qobject_cast<TF_MainForm *>(w)) {
                mainForm->openWindow(windowClass);
                // True means that a main form was found and asked; what openWindow() made of the
                // name is not reported.
                return true;
            }
        }
        return false;
    });
}

} // namespace jxc
