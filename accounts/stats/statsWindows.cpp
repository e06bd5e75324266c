/*
 * Gives the registry one factory per statistics window under its class name; a window is
 * constructed only when its factory runs.
 */
#include "accounts/stats/statsWindows.h"

#include "accounts/stats/jxcmx.h"
#include "accounts/stats/rktj.h"
#include "core/widgets/windowRegistry.h"

namespace jxc {

namespace {

// W needs a constructor taking the data module and a parent. The factory keeps dm by reference, so
// dm must outlive its use.
template <class W>
void add(WindowRegistry &registry, TF_DataModule &dm, const char *windowClass)
{
    registry.add(QString::fromLatin1(windowClass), [&dm](QWidget *p) { return new W(dm, p); });
}

} // namespace

void registerStatsWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    add<TF_Rktj>(registry, dm, "TF_Rktj");
    add<TF_Rkthtj>(registry, dm, "TF_Rkthtj");
    add<TF_Cktj>(registry, dm, "TF_Cktj");
    add<TF_Cktktj>(registry, dm, "TF_Cktktj");
    add<TF_Shdzd>(registry, dm, "TF_Shdzd");
    add<TF_Fhdzd>(registry, dm, "TF_Fhdzd");
    add<TF_Xsmltj>(registry, dm, "TF_Xsmltj");
    add<TF_Jxcmx>(registry, dm, "TF_Jxcmx");
    add<TF_Jxchz>(registry, dm, "TF_Jxchz");
}

} // namespace jxc
