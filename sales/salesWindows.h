#pragma once
// Registers the sales and customer return windows (and the sales rules they
// approve by) under their class names.
namespace jxc {

class TF_DataModule;
class WindowRegistry;

void registerSalesWindows(WindowRegistry &registry, TF_DataModule &dm);

} // namespace jxc
