#pragma once
// Every window of the program, registered by class name: one line per
// subsystem. The program calls this once at start; tests that open windows the
// way the program does call it too.
namespace jxc {

class TF_DataModule;
class WindowRegistry;

void registerProgramWindows(WindowRegistry &registry, TF_DataModule &dm);

} // namespace jxc
