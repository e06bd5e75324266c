#pragma once
// Registers the purchasing windows (purchase receipts and returns) with the
// program's window registry, and the purchasing members' approval rules.
namespace jxc {

class TF_DataModule;
class WindowRegistry;

void registerPurchasingWindows(WindowRegistry &registry, TF_DataModule &dm);

} // namespace jxc
