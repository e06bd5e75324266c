#pragma once
// The windows of the application core that the main window opens by class name.
namespace jxc {

class TF_DataModule;
class WindowRegistry;

void registerCoreWindows(WindowRegistry &registry, TF_DataModule &dm);

} // namespace jxc
