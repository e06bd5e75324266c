/*
 * Registers the library's compiled-in resources once per run, through a function at global scope
 * because Q_INIT_RESOURCE does not work inside a namespace.
 */
#include "core/widgets/uiResources.h"

#include <QtGlobal>

static void registerCoreQrc()
{
    Q_INIT_RESOURCE(core);
}

namespace jxc {
void initCoreResources()
{
    static const bool done = (registerCoreQrc(), true);
    Q_UNUSED(done);
}
} // namespace jxc
