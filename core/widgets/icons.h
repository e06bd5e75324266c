#pragma once
// The pictures of the main window and its buttons, drawn in code: a coloured
// tile with a white pictogram.
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace jxc {

enum class Pictogram {
    DocIn, DocOut, DocReturn, Chart, Checklist, Bell, Coin, Ledger, Box, Truck,
    People, Person, Gear, Database, Broom, Calendar, Design, Warehouse, Note, Key,
    Help, Power, Palette, ArrowIn, ArrowOut
};

// A tile of `size` pixels in `color` with the pictogram in white.
QPixmap tilePixmap(Pictogram p, const QColor &color, int size);
QIcon tileIcon(Pictogram p, const QColor &color, int size = 48);
// The pictogram alone, in `color`, on a transparent ground.
QIcon glyphIcon(Pictogram p, const QColor &color, int size = 24);
// The picture of the stock query: a warehouse with goods, `w` × `h` pixels.
QPixmap warehousePixmap(int w, int h);
// The program's logo.
QPixmap logoPixmap(int size);
// A banner of `w` × `h` pixels: the logo and the program's name over a blue
// gradient, with `subtitle` under the name.
QPixmap bannerPixmap(int w, int h, const QString &subtitle);

} // namespace jxc
