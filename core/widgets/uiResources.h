#pragma once
// The pictures of the core windows are compiled into the static windows library;
// they must be registered before first use. Safe to call more than once.
namespace jxc {
void initCoreResources();
}
