#pragma once
// The windows of the master data that the program opens by class name.
namespace jxc {

class TF_DataModule;
class WindowRegistry;

void registerMasterdataWindows(WindowRegistry &registry, TF_DataModule &dm);

} // namespace jxc
