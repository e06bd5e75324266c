#include "core/widgets/dialogParts.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace jxc {

QPushButton *button(const QString &caption, const char *name, int minWidth)
{
    auto *b = named(new QPushButton(caption), name);
    b->setAutoDefault(false);
    if (minWidth > 0)
        b->setMinimumWidth(minWidth);
    return b;
}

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
