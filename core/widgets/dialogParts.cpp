#include "core/widgets/dialogParts.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace jxc {

QHBoxLayout *dialogButtonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    bool first = true;
    for (QPushButton *b : buttons) {
        b->setDefault(first);
        b->setAutoDefault(first);
        b->setMinimumWidth(96);
        row->addWidget(b);
        first = false;
    }
    return row;
}

} // namespace jxc
