#pragma once
// Small parts that the dialogs of the program build themselves from: named
// controls, the row of confirm and cancel buttons, key shortcuts whose
// handlers run guarded, and windows kept on their screen.
#include "core/widgets/msgBox.h"

#include <QKeySequence>
#include <QShortcut>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace jxc {

// Gives the control its object name (the name tests and style sheets find it by).
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A push button named `name` that never takes Enter (windows act on their own
// keys), at least `minWidth` pixels wide when given, and never narrower than
// its caption.
QPushButton *button(const QString &caption, const char *name, int minWidth = 0);

// The row under a dialog's fields: the buttons right-aligned, each at least 96
// pixels wide; `enter` (else the first) is the default button, the others never
// take Enter.
QHBoxLayout *dialogButtonRow(std::initializer_list<QPushButton *> buttons, QPushButton *enter = nullptr);

// Runs the handler, guarded, when `key` is pressed anywhere in the window of `owner`.
template <class F>
void onKey(QWidget *owner, const QKeySequence &key, F handler)
{
    connectGuarded(new QShortcut(key, owner), &QShortcut::activated, owner, std::move(handler));
}

// `wanted`, or less where the screen of `owner` (else the primary screen) has no
// room for it beside a desktop panel and below a title bar.
QSize sizeOnScreen(const QWidget *owner, QSize wanted);

// Moves the window, title bar and frame included, inside its screen's free area
// (the screen less its panels; a screen that reports none keeps room for a
// panel at its foot, as sizeOnScreen does) as far as it fits; the top left
// corner stays in it when the window is larger. For a window that grows after
// it was placed.
void keepOnScreen(QWidget *window);

} // namespace jxc
