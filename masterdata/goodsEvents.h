#pragma once
// Tells the open goods windows that goods were written by another window (an
// add, modify or short-code dialog opened through the main window), so that the
// goods list reloads whoever opened the dialog.
#include <QObject>

namespace jxc {

class GoodsEvents : public QObject {
    Q_OBJECT
public:
    static GoodsEvents &instance();

Q_SIGNALS:
    void goodsChanged();
};

} // namespace jxc
