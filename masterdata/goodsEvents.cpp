/*
 * Holds the one GoodsEvents object, created at the first call of instance().
 */
#include "masterdata/goodsEvents.h"

namespace jxc {

GoodsEvents &GoodsEvents::instance()
{
    static GoodsEvents events;
    return events;
}

} // namespace jxc
