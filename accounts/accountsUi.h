#pragma once
// Small parts the accounts windows share: their command buttons. (Amount and
// quantity formats come from core/widgets/displayFormats.h.)
#include <QString>

class QPushButton;

namespace jxc {

// A named command button of a window's button row; it never takes Enter.
QPushButton *commandButton(const QString &text, const char *name, int minimumWidth = 64);

} // namespace jxc
