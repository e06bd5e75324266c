#include "purchasing/purchasingLogic.h"

namespace jxc {

void registerPurchasingLogic() {}

} // namespace jxc
