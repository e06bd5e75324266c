#include "masterdata/masterdataWindows.h"

#include "core/windowRegistry.h"
#include "masterdata/ghsgl.h"
#include "masterdata/khgl.h"

namespace jxc {

void registerMasterdataWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    registry.add(QStringLiteral("TF_Khgl"), [&dm](QWidget *p) { return new TF_Khgl(dm, p); });
    registry.add(QStringLiteral("TF_Khgl_Add"), [&dm](QWidget *p) { return new TF_Khgl_Add(dm, p); });
    registry.add(QStringLiteral("TF_Ghsgl"), [&dm](QWidget *p) { return new TF_Ghsgl(dm, p); });
    registry.add(QStringLiteral("TF_Ghsgl_Add"), [&dm](QWidget *p) { return new TF_Ghsgl_Add(dm, p); });
}

} // namespace jxc
