/*
 * Paints the program's icons and pictures at run time with QPainter instead of loading image
 * files. Pictograms are described in a unit square, which drawPictogram scales to the wanted size;
 * tilePixmap sets one in white on a coloured tile, and glyphIcon draws one alone on a transparent
 * ground. Both icon makers supply a normal and a double-size picture. The warehouse, logo and
 * banner are painted directly in pixels, the banner with the logo inside it.
 */
#include "core/widgets/icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace jxc {

namespace {

// Draws a pictogram into the square box (0,0)-(1,1) scaled to `s`, with pen colour `c`.
void drawPictogram(QPainter &p, Pictogram g, qreal s, const QColor &c)
{
    // The stroke grows with the picture: about 2.2 pixels at size 32 and 4.5 at size 64, so both
    // look equally heavy.
    QPen pen(c, s * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // Shapes are outlines unless a case sets the brush to the pen colour; this reset keeps the
    // caller's brush, such as the tile's gradient, out of the pictogram.
    p.setBrush(Qt::NoBrush);
    auto pt = [s](qreal x, qreal y) { return QPointF(x * s, y * s); };
    auto rect = [s](qreal x, qreal y, qreal w, qreal h) { return QRectF(x * s, y * s, w * s, h * s); };
    auto line = [&](qreal x1, qreal y1, qreal x2, qreal y2) { p.drawLine(pt(x1, y1), pt(x2, y2)); };
    auto arrow = [&](qreal x1, qreal y1, qreal x2, qreal y2) {
        line(x1, y1, x2, y2);
        // This line runs from the tip back to the tail, so turning it by 40 degrees either way
        // gives the two barbs. For an arrow pointing down its angle is 90, and the barbs leave the
        // tip at 130 and 50 degrees.
        const QLineF l(pt(x2, y2), pt(x1, y1));
        QLineF a = l;
        a.setLength(s * 0.13);
        a.setAngle(l.angle() + 40);
        p.drawLine(a);
        a.setAngle(l.angle() - 40);
        p.drawLine(a);
    };
    // A sheet with its top right corner cut off and one short line of text. Its lower part stays
    // empty for the arrows that the three document cases add from y = 0.48 down.
    auto document = [&]() {
        QPainterPath d;
        d.moveTo(pt(0.22, 0.14));
        d.lineTo(pt(0.56, 0.14));
        d.lineTo(pt(0.72, 0.30));
        d.lineTo(pt(0.72, 0.86));
        d.lineTo(pt(0.22, 0.86));
        d.closeSubpath();
        p.drawPath(d);
        line(0.32, 0.40, 0.50, 0.40);
    };
    switch (g) {
    case Pictogram::DocIn:
        document();
        arrow(0.47, 0.48, 0.47, 0.76);
        break;
    case Pictogram::DocOut:
        document();
        arrow(0.47, 0.78, 0.47, 0.50);
        break;
    case Pictogram::DocReturn: {
        document();
        QPainterPath r;
        r.moveTo(pt(0.60, 0.70));
        r.lineTo(pt(0.40, 0.70));
        // The path already stands at the arc's start, the bottom of the circle at (0.40, 0.70), so
        // no joining line appears. The negative sweep runs clockwise through the left side to the
        // top at (0.40, 0.50).
        r.arcTo(rect(0.30, 0.50, 0.20, 0.20), 270, -180);
        p.drawPath(r);
        line(0.60, 0.70, 0.54, 0.64);
        line(0.60, 0.70, 0.54, 0.76);
        break;
    }
    case Pictogram::Chart:
        line(0.16, 0.84, 0.86, 0.84);
        p.setBrush(c);
        // Top and height of each bar add up to 0.80, which keeps the bars on one level just above
        // the axis at 0.84; change the two numbers together.
        p.drawRect(rect(0.22, 0.56, 0.12, 0.24));
        p.drawRect(rect(0.44, 0.36, 0.12, 0.44));
        p.drawRect(rect(0.66, 0.20, 0.12, 0.60));
        break;
    case Pictogram::Checklist:
        p.drawRoundedRect(rect(0.20, 0.16, 0.60, 0.72), s * 0.06, s * 0.06);
        for (qreal y : {0.34, 0.52, 0.70}) {
            // The tick dips to y + 0.05 and rises to y - 0.05, so it is centred on the text line
            // beside it.
            line(0.30, y, 0.36, y + 0.05);
            line(0.36, y + 0.05, 0.44, y - 0.05);
            line(0.52, y, 0.70, y);
        }
        break;
    case Pictogram::Bell: {
        QPainterPath b;
        b.moveTo(pt(0.22, 0.70));
        // The two curves mirror each other about x = 0.50, and closing the path draws the flat rim
        // at y = 0.70.
        b.cubicTo(pt(0.32, 0.60), pt(0.28, 0.22), pt(0.50, 0.20));
        b.cubicTo(pt(0.72, 0.22), pt(0.68, 0.60), pt(0.78, 0.70));
        b.closeSubpath();
        p.drawPath(b);
        p.drawEllipse(pt(0.50, 0.80), s * 0.07, s * 0.07);
        line(0.50, 0.12, 0.50, 0.20);
        break;
    }
    case Pictogram::Coin:
        p.drawEllipse(pt(0.5, 0.5), s * 0.34, s * 0.34);
        // The strokes form a ￥ sign from plain lines, so the coin depends on no font.
        line(0.38, 0.30, 0.50, 0.46);
        line(0.62, 0.30, 0.50, 0.46);
        line(0.50, 0.46, 0.50, 0.74);
        line(0.38, 0.52, 0.62, 0.52);
        line(0.38, 0.63, 0.62, 0.63);
        break;
    case Pictogram::Ledger:
        p.drawRoundedRect(rect(0.24, 0.14, 0.54, 0.72), s * 0.05, s * 0.05);
        line(0.34, 0.14, 0.34, 0.86);
        line(0.44, 0.34, 0.68, 0.34);
        line(0.44, 0.50, 0.68, 0.50);
        line(0.44, 0.66, 0.60, 0.66);
        break;
    case Pictogram::Box: {
        QPainterPath b;
        b.moveTo(pt(0.50, 0.16));
        b.lineTo(pt(0.82, 0.32));
        b.lineTo(pt(0.82, 0.70));
        b.lineTo(pt(0.50, 0.86));
        b.lineTo(pt(0.18, 0.70));
        b.lineTo(pt(0.18, 0.32));
        b.closeSubpath();
        p.drawPath(b);
        // The three inner edges meet at (0.50, 0.48), which makes the six-sided outline read as a
        // cube.
        line(0.18, 0.32, 0.50, 0.48);
        line(0.82, 0.32, 0.50, 0.48);
        line(0.50, 0.48, 0.50, 0.86);
        break;
    }
    case Pictogram::Truck:
        p.drawRect(rect(0.12, 0.30, 0.46, 0.34));
        // The cab is left open at x = 0.58, where the right edge of the load (0.12 + 0.46) closes
        // it.
        p.drawPolyline(QPolygonF({pt(0.58, 0.40), pt(0.74, 0.40), pt(0.86, 0.52), pt(0.86, 0.64), pt(0.58, 0.64)}));
        p.setBrush(c);
        p.drawEllipse(pt(0.28, 0.72), s * 0.07, s * 0.07);
        p.drawEllipse(pt(0.72, 0.72), s * 0.07, s * 0.07);
        break;
    case Pictogram::People:
        p.drawEllipse(pt(0.38, 0.36), s * 0.12, s * 0.12);
        // drawArc counts in sixteenths of a degree, unlike arcTo, which takes whole degrees. From
        // 0 over 180 * 16 it draws just the upper half of the ellipse, as shoulders.
        p.drawArc(rect(0.16, 0.54, 0.44, 0.40), 0, 180 * 16);
        p.drawEllipse(pt(0.66, 0.30), s * 0.10, s * 0.10);
        p.drawArc(rect(0.50, 0.46, 0.36, 0.34), 0, 180 * 16);
        break;
    case Pictogram::Person:
        p.drawEllipse(pt(0.50, 0.34), s * 0.15, s * 0.15);
        p.drawArc(rect(0.22, 0.56, 0.56, 0.46), 0, 180 * 16);
        break;
    case Pictogram::Gear: {
        p.drawEllipse(pt(0.5, 0.5), s * 0.12, s * 0.12);
        p.drawEllipse(pt(0.5, 0.5), s * 0.26, s * 0.26);
        for (int i = 0; i < 8; ++i) {
            QLineF t(pt(0.5, 0.5), pt(0.5, 0.14));
            t.setAngle(90 + i * 45);
            t.setLength(s * 0.36);
            // A copy of the spoke shortened to the ring's radius gives the point where the tooth
            // starts, so each tooth spans 0.26 to 0.36 from the centre.
            QLineF inner(pt(0.5, 0.5), t.p2());
            inner.setLength(s * 0.26);
            p.drawLine(inner.p2(), t.p2());
        }
        break;
    }
    case Pictogram::Database:
        p.drawEllipse(rect(0.22, 0.14, 0.56, 0.18));
        // The sides run between the middle heights of the top ellipse (0.14 + 0.09) and the lowest
        // arc (0.68 + 0.09), where those curves are widest; the arcs are lower halves only.
        line(0.22, 0.23, 0.22, 0.77);
        line(0.78, 0.23, 0.78, 0.77);
        p.drawArc(rect(0.22, 0.41, 0.56, 0.18), 180 * 16, 180 * 16);
        p.drawArc(rect(0.22, 0.68, 0.56, 0.18), 180 * 16, 180 * 16);
        break;
    case Pictogram::Broom:
        line(0.70, 0.14, 0.46, 0.52);
        p.drawPolygon(QPolygonF({pt(0.34, 0.46), pt(0.58, 0.60), pt(0.46, 0.86), pt(0.16, 0.70)}));
        line(0.30, 0.64, 0.24, 0.74);
        line(0.40, 0.68, 0.34, 0.80);
        break;
    case Pictogram::Calendar:
        p.drawRoundedRect(rect(0.16, 0.22, 0.68, 0.62), s * 0.06, s * 0.06);
        line(0.16, 0.38, 0.84, 0.38);
        line(0.34, 0.14, 0.34, 0.28);
        line(0.66, 0.14, 0.66, 0.28);
        p.setBrush(c);
        for (qreal y : {0.52, 0.68})
            for (qreal x : {0.30, 0.46, 0.62})
                p.drawRect(rect(x, y, 0.08, 0.07));
        break;
    case Pictogram::Design:
        p.drawRect(rect(0.16, 0.16, 0.52, 0.66));
        line(0.26, 0.32, 0.56, 0.32);
        line(0.26, 0.46, 0.48, 0.46);
        line(0.86, 0.36, 0.52, 0.76);
        line(0.52, 0.76, 0.48, 0.86);
        break;
    case Pictogram::Warehouse:
        p.drawPolyline(QPolygonF({pt(0.12, 0.44), pt(0.50, 0.16), pt(0.88, 0.44)}));
        p.drawPolyline(QPolygonF({pt(0.20, 0.40), pt(0.20, 0.84), pt(0.80, 0.84), pt(0.80, 0.40)}));
        p.drawRect(rect(0.34, 0.58, 0.14, 0.14));
        p.drawRect(rect(0.52, 0.58, 0.14, 0.14));
        // This box ends at 0.44 + 0.14 = 0.58, right on top of the two below, and is centred over
        // the gap between them.
        p.drawRect(rect(0.43, 0.44, 0.14, 0.14));
        break;
    case Pictogram::Note:
        p.drawRoundedRect(rect(0.20, 0.14, 0.60, 0.72), s * 0.06, s * 0.06);
        line(0.32, 0.34, 0.68, 0.34);
        line(0.32, 0.50, 0.68, 0.50);
        line(0.32, 0.66, 0.56, 0.66);
        break;
    case Pictogram::Key:
        p.drawEllipse(pt(0.32, 0.40), s * 0.16, s * 0.16);
        line(0.44, 0.52, 0.82, 0.84);
        line(0.64, 0.68, 0.56, 0.78);
        line(0.74, 0.76, 0.66, 0.86);
        break;
    case Pictogram::Help: {
        p.drawEllipse(pt(0.5, 0.5), s * 0.36, s * 0.36);
        QPainterPath q;
        q.moveTo(pt(0.38, 0.40));
        // The arc begins at (0.38, 0.37), so a short stroke joins it to the starting point. It
        // sweeps 250 degrees clockwise over the top and ends low on the right, from where the stem
        // leads to the dot.
        q.arcTo(rect(0.38, 0.26, 0.24, 0.22), 180, -250);
        q.lineTo(pt(0.50, 0.58));
        p.drawPath(q);
        p.setBrush(c);
        p.drawEllipse(pt(0.50, 0.71), s * 0.035, s * 0.035);
        break;
    }
    case Pictogram::Power:
        // The arc runs from 125 to 415 degrees, that is 55, leaving a gap of 70 degrees centred at
        // the top for the upright stroke.
        p.drawArc(rect(0.18, 0.20, 0.64, 0.64), 125 * 16, 290 * 16);
        line(0.50, 0.14, 0.50, 0.48);
        break;
    case Pictogram::Palette: {
        QPainterPath pal;
        pal.addEllipse(rect(0.14, 0.18, 0.72, 0.64));
        p.drawPath(pal);
        p.setBrush(c);
        for (QPointF d : {pt(0.34, 0.38), pt(0.52, 0.32), pt(0.68, 0.44)})
            p.drawEllipse(d, s * 0.05, s * 0.05);
        // Back to no fill, or the thumb hole would be painted solid like the three dabs of colour.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(pt(0.40, 0.62), s * 0.07, s * 0.07);
        break;
    }
    case Pictogram::ArrowIn:
        p.drawRect(rect(0.18, 0.50, 0.64, 0.34));
        // The tip at 0.62 lies inside the tray, whose top edge is at 0.50; ArrowOut starts inside
        // and ends above it.
        arrow(0.50, 0.10, 0.50, 0.62);
        break;
    case Pictogram::ArrowOut:
        p.drawRect(rect(0.18, 0.50, 0.64, 0.34));
        arrow(0.50, 0.66, 0.50, 0.12);
        break;
    }
}

QPixmap blank(int w, int h)
{
    QPixmap pm(w, h);
    // A new pixmap has undefined contents, so it must be cleared before shapes that leave parts of
    // it uncovered are drawn.
    pm.fill(Qt::transparent);
    return pm;
}

} // namespace

QPixmap tilePixmap(Pictogram g, const QColor &color, int size)
{
    QPixmap pm = blank(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, 0, size);
    grad.setColorAt(0, color.lighter(125));
    grad.setColorAt(1, color.darker(110));
    p.setPen(QPen(color.darker(125), 1));
    p.setBrush(grad);
    const qreal r = size * 0.2;
    // With a pen one pixel wide, the half-pixel offset puts the border exactly on the outermost
    // pixels instead of spreading it over two.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), r, r);
    const qreal inset = size * 0.16;
    // drawPictogram draws from the origin, so the origin moves in by the inset. At size 50 that is
    // 8 pixels, leaving 34 for the pictogram.
    p.translate(inset, inset);
    drawPictogram(p, g, size - 2 * inset, Qt::white);
    return pm;
}

QIcon tileIcon(Pictogram g, const QColor &color, int size)
{
    QIcon icon;
    icon.addPixmap(tilePixmap(g, color, size));
    // The double-size picture is painted afresh, giving the icon a sharp source where more pixels
    // are wanted, as on high-density screens.
    icon.addPixmap(tilePixmap(g, color, size * 2));
    return icon;
}

QIcon glyphIcon(Pictogram g, const QColor &color, int size)
{
    QIcon icon;
    for (int sz : {size, size * 2}) {
        QPixmap pm = blank(sz, sz);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        drawPictogram(p, g, sz, color);
        // Painting ends before the icon takes the pixmap, so the painter no longer holds it.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QPixmap warehousePixmap(int w, int h)
{
    QPixmap pm = blank(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // ground and building
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0x4f, 0x8f, 0xd0));
    sky.setColorAt(1, QColor(0x2b, 0x62, 0xa8));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(0, 0, w, h), 10, 10);
    const qreal bw = w * 0.7, bh = h * 0.52;
    // The wall is centred and ends at 0.36 + 0.52 = 0.88 of the height, which leaves a strip of
    // background under it.
    const qreal bx = (w - bw) / 2, by = h * 0.36;
    p.setBrush(QColor(0xf2, 0xf5, 0xf9));
    // The roof overhangs the wall by 6 pixels on each side and reaches 2 pixels into it, so no
    // seam shows between them.
    p.drawPolygon(QPolygonF({QPointF(bx - 6, by + 2), QPointF(w / 2.0, h * 0.1), QPointF(bx + bw + 6, by + 2)}));
    p.drawRect(QRectF(bx, by, bw, bh));
    // door with boxes
    p.setBrush(QColor(0x7a, 0x8a, 0x9c));
    // Starting at 0.25 of the wall and 0.75 of it high, the door stands on the wall's foot.
    const QRectF door(bx + bw * 0.22, by + bh * 0.25, bw * 0.56, bh * 0.75);
    p.drawRect(door);
    const QColor boxColor(0xe8, 0xa3, 0x3d);
    p.setPen(QPen(boxColor.darker(140), 1));
    p.setBrush(boxColor);
    // Two boxes and their margins must fit beside each other: for w = 200 the door is 78.4 wide
    // and a box 24.5, so the pair ends 54 pixels in. The third is centred over their joint, one
    // pixel higher than two boxes.
    const qreal bs = door.width() / 3.2;
    p.drawRect(QRectF(door.left() + 3, door.bottom() - bs, bs, bs));
    p.drawRect(QRectF(door.left() + 5 + bs, door.bottom() - bs, bs, bs));
    p.drawRect(QRectF(door.left() + 4 + bs / 2, door.bottom() - 2 * bs - 1, bs, bs));
    return pm;
}

QPixmap logoPixmap(int size)
{
    QPixmap pm = blank(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, size, size);
    grad.setColorAt(0, QColor(0x3d, 0x8b, 0xe0));
    grad.setColorAt(1, QColor(0x1d, 0x55, 0xa5));
    p.setPen(Qt::NoPen);
    p.setBrush(grad);
    // The margin of one pixel keeps the smoothed edge of the disc from being cut off.
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    // a small bridge over a stream
    QPen pen(Qt::white, size * 0.07, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // From 20 degrees over 140 the arc ends at 160, so the bow is symmetrical.
    p.drawArc(QRectF(size * 0.2, size * 0.34, size * 0.6, size * 0.5), 20 * 16, 140 * 16);
    p.drawLine(QPointF(size * 0.18, size * 0.58), QPointF(size * 0.82, size * 0.58));
    pen.setWidthF(size * 0.04);
    // The painter holds its own copy of the pen, so the thinner width counts only once it is set
    // again.
    p.setPen(pen);
    p.drawLine(QPointF(size * 0.26, size * 0.72), QPointF(size * 0.74, size * 0.72));
    return pm;
}

QPixmap bannerPixmap(int w, int h, const QString &subtitle)
{
    // No transparent fill is needed here, since the gradient covers the whole pixmap.
    QPixmap pm(w, h);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(0x3a, 0x86, 0xd4));
    g.setColorAt(1, QColor(0x25, 0x63, 0xad));
    p.fillRect(pm.rect(), g);
    // The logo is centred in height and ends at x = 74, clear of the title, which starts at 88.
    p.drawPixmap(22, (h - 52) / 2, logoPixmap(52));
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    // Sizes in pixels keep the text in step with the fixed pixel positions, whatever the screen's
    // resolution.
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The title sits on the bottom of its box and the subtitle hangs from the top of the next, so
    // they stay together at the middle for any height. With h = 80 the first box ends at 48 and
    // the second starts at 52.
    p.drawText(QRect(88, 0, w - 100, h / 2 + 8), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("晨溪岚桥管理系统"));
    f.setPixelSize(13);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(0xd8, 0xe8, 0xfb));
    p.drawText(QRect(90, h / 2 + 12, w - 100, h / 2 - 12), Qt::AlignLeft | Qt::AlignTop, subtitle);
    return pm;
}

} // namespace jxc
