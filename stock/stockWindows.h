#pragma once
// The stock windows of the program, registered by class name.
namespace jxc {

class TF_DataModule;
class WindowRegistry;

// Registers the stock query, its movement list and the stock alarm, and the
// stock documents' approval rules (registerStockLogic).
void registerStockWindows(WindowRegistry &registry, TF_DataModule &dm);

} // namespace jxc
