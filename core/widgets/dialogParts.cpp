#include "core/widgets/dialogParts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

namespace jxc {

QPushButton *button(const QString &caption, const char *name, int minWidth)
{
    auto *b = named(new QPushButton(caption), name);
    b->setAutoDefault(false);
    // Never narrower than its caption: a squeezed row loses no glyph of it.
    if (minWidth > 0)
        b->setMinimumWidth(qMax(minWidth, b->sizeHint().width()));
    return b;
}

QHBoxLayout *dialogButtonRow(std::initializer_list<QPushButton *> buttons, QPushButton *enter)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    if (!enter && buttons.size() > 0)
        enter = *buttons.begin();
    for (QPushButton *b : buttons) {
        b->setDefault(b == enter);
        b->setAutoDefault(b == enter);
        b->setMinimumWidth(96);
        row->addWidget(b);
    }
    return row;
}

namespace {
// What a window manager's title bar and frame take from the height, and a
// desktop panel where the screen does not report one.
constexpr int kTitleBarRoom = 40;
constexpr int kPanelRoom = 32;
} // namespace

QSize sizeOnScreen(const QWidget *owner, QSize wanted)
{
    const QScreen *screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    const QSize free = screen->availableSize().boundedTo(screen->size() - QSize(0, kPanelRoom));
    return wanted.boundedTo(free - QSize(0, kTitleBarRoom));
}

void keepOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen || !window->isVisible())
        return;
    QRect area = screen->availableGeometry();
    // A screen that reports no free area of its own (the whole screen) may still
    // have a desktop panel: its foot is kept for one, as sizeOnScreen keeps it.
    if (area == screen->geometry())
        area.setBottom(area.bottom() - kPanelRoom);
    const QRect frame = window->frameGeometry();
    QPoint topLeft = frame.topLeft();
    topLeft.setX(qMax(area.left(), qMin(topLeft.x(), area.right() + 1 - frame.width())));
    topLeft.setY(qMax(area.top(), qMin(topLeft.y(), area.bottom() + 1 - frame.height())));
    if (topLeft != frame.topLeft())
        window->move(topLeft);
}

} // namespace jxc
