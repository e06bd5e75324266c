#pragma once
// Registers the receivables, payables and year-end windows with the program's window registry.
namespace jxc {

class TF_DataModule;
class WindowRegistry;

void registerAccountsWindows(WindowRegistry &registry, TF_DataModule &dm);

} // namespace jxc
