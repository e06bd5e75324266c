#pragma once
// Registers the statistics windows with the program's window registry.
namespace jxc {

class TF_DataModule;
class WindowRegistry;

void registerStatsWindows(WindowRegistry &registry, TF_DataModule &dm);

} // namespace jxc
