/*
 * Creates the command buttons for the button rows of the accounts windows.
 */
#include "accounts/accountsUi.h"

#include "core/widgets/dialogParts.h"

#include <QPushButton>

namespace jxc {

QPushButton *commandButton(const QString &text, const char *name, int minimumWidth)
{
    auto *b = named(new QPushButton(text), name);
    // Push buttons in a dialog are auto-default unless told otherwise.
    b->setAutoDefault(false);
    b->setMinimumWidth(minimumWidth);
    return b;
}

} // namespace jxc
