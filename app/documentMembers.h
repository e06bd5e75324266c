#pragma once
// Every member of the document pattern registered with its approval values
// (documents/docLogic.h, DocHooks): purchase receipt and return, production
// receipt and rework, sale and customer return, department requisition and
// return, stock-taking. One call before any document is approved: the
// program at start, the benchmark and every test that approves. Nothing here
// depends on windows.
namespace jxc {

// Registers all nine members. Safe to call more than once.
void registerDocumentLogic();

} // namespace jxc
