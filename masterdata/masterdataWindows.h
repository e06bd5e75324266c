#pragma once
// Registers the master-data windows with the program's window registry.
namespace jxc {

class TF_DataModule;
class WindowRegistry;

void registerMasterdataWindows(WindowRegistry &registry, TF_DataModule &dm);

} // namespace jxc
