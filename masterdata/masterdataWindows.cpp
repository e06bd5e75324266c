/*
 * Ties text keys to the code that builds the master-data windows. One function hands the registry
 * a key and a factory lambda per window; a window is built only when its factory is called, with
 * the parent widget passed in that call. The factories share one TF_DataModule, except the one
 * whose window takes only a parent.
 */
#include "masterdata/masterdataWindows.h"

#include "core/widgets/windowRegistry.h"
#include "masterdata/codeTable.h"
#include "masterdata/spxxgl.h"
#include "masterdata/spxxglAdd.h"
#include "masterdata/ghsgl.h"
#include "masterdata/khgl.h"
#include "masterdata/goodsPicture.h"
#include "masterdata/khbj.h"
#include "masterdata/kitSection.h"
#include "masterdata/spxxglModi.h"
#include "masterdata/masterImport.h"

namespace jxc {

// The lambdas capture dm by reference, not by copy, so the data module must outlive every factory
// made here, not just this call.
void registerMasterdataWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    // The key repeats the class name as plain text, which the compiler doesn't check: renaming a
    // class leaves its key as it was.
    registry.add(QStringLiteral("TF_Color"), [&dm](QWidget *p) { return new TF_Color(dm, p); });
    registry.add(QStringLiteral("TF_Dwgl"), [&dm](QWidget *p) { return new TF_Dwgl(dm, p); });
    registry.add(QStringLiteral("TF_HJxx"), [&dm](QWidget *p) { return new TF_HJxx(dm, p); });
    registry.add(QStringLiteral("TF_Dept"), [&dm](QWidget *p) { return new TF_Dept(dm, p); });
    registry.add(QStringLiteral("TF_Zone"), [&dm](QWidget *p) { return new TF_Zone(dm, p); });
    registry.add(QStringLiteral("TF_Ghsgl_Type"), [&dm](QWidget *p) { return new TF_Ghsgl_Type(dm, p); });
    registry.add(QStringLiteral("TF_Khgl_Type"), [&dm](QWidget *p) { return new TF_Khgl_Type(dm, p); });
    registry.add(QStringLiteral("TF_Spxxgl"), [&dm](QWidget *p) { return new TF_Spxxgl(dm, p); });
    registry.add(QStringLiteral("TF_Spxxgl_Add"), [&dm](QWidget *p) { return new TF_Spxxgl_Add(dm, p); });
    registry.add(QStringLiteral("TF_Cgjh_Goods_Add"), [&dm](QWidget *p) { return new TF_Cgjh_Goods_Add(dm, p); });
    registry.add(QStringLiteral("TF_Spxxgl_Modi"), [&dm](QWidget *p) { return new TF_Spxxgl_Modi(dm, p); });
    registry.add(QStringLiteral("TF_Spxxgl_Sele"), [&dm](QWidget *p) { return new TF_Spxxgl_Sele(dm, p); });
    registry.add(QStringLiteral("TF_Khgl"), [&dm](QWidget *p) { return new TF_Khgl(dm, p); });
    registry.add(QStringLiteral("TF_Khgl_Add"), [&dm](QWidget *p) { return new TF_Khgl_Add(dm, p); });
    registry.add(QStringLiteral("TF_Ghsgl"), [&dm](QWidget *p) { return new TF_Ghsgl(dm, p); });
    // Captures nothing, since this constructor takes only the parent.
    registry.add(QStringLiteral("TF_Spxxgl_Pic"), [](QWidget *p) { return new TF_Spxxgl_Pic(p); });
    registry.add(QStringLiteral("TF_Spxxgl_JmModi"), [&dm](QWidget *p) { return new TF_Spxxgl_JmModi(dm, p); });
    registry.add(QStringLiteral("TF_Ghsgl_Add"), [&dm](QWidget *p) { return new TF_Ghsgl_Add(dm, p); });
    registry.add(QStringLiteral("TF_Khbj"), [&dm](QWidget *p) { return new TF_Khbj(dm, p); });
    // Passes on the same registry and dm, so the import windows join the same set.
    registerMasterImportWindows(registry, dm);
}

} // namespace jxc
