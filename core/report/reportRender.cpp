#include "core/report/reportRender.h"

#include "core/report/reportExport.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace jxc {

namespace {

QPageLayout layoutOf(const PreparedPage &page)
{
    const bool landscape = page.width > page.height;
    const QSizeF portrait = landscape ? QSizeF(page.height, page.width) : QSizeF(page.width, page.height);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// The family a report text is painted in. Chinese faces print in WenQuanYi
// Micro Hei where it is installed: its character map gives each glyph its
// common code point (入, not the radical ⼊ that shares its glyph in other CJK
// faces), so the text of an exported PDF reads back as it prints.
QString paintFamily(const QString &family)
{
    static const QString printFace = QFontDatabase::hasFamily(QStringLiteral("WenQuanYi Micro Hei"))
                                         ? QStringLiteral("WenQuanYi Micro Hei")
                                         : QString();
    const QString mapped = reportFontFamily(family);
    return mapped == QLatin1String("Noto Sans CJK SC") && !printFace.isEmpty() ? printFace : mapped;
}

QFont fontOf(const ReportFont &f, double dotsPerMm)
{
    QFont font(paintFamily(f.family));
    font.setPixelSize(qMax(1, qRound(f.pointSize * 25.4 / 72.0 * dotsPerMm)));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// A frame line in device pixels: horizontal at `at` from `from` to `to`, or
// vertical.
struct FrameLine {
    double width;
    bool horizontal;
    double at, from, to;
    QLineF line() const { return horizontal ? QLineF(from, at, to, at) : QLineF(at, from, at, to); }
};

QRectF pixelRect(const QRectF &mm, double dotsPerMm)
{
    return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
}

double frameWidthOf(const PreparedText &t, double dotsPerMm)
{
    return qMax(1.0, t.frameWidth * dotsPerMm);
}

// The frame lines of a field's sides, left, top, right, bottom.
template <typename Lines>
void appendFrameLines(Lines &lines, const QRectF &r, int frames, double width)
{
    if (frames & FrameLeft)
        lines.append({width, false, r.left(), r.top(), r.bottom()});
    if (frames & FrameTop)
        lines.append({width, true, r.top(), r.left(), r.right()});
    if (frames & FrameRight)
        lines.append({width, false, r.right(), r.top(), r.bottom()});
    if (frames & FrameBottom)
        lines.append({width, true, r.bottom(), r.left(), r.right()});
}

// Draws a laid-out single line in its box where QPainter::drawText(box, flags)
// places it, clipped to the box as that clips it.
void drawLine(QPainter &painter, const QTextLine &line, const QRectF &box, int flags)
{
    // The line's own height (QTextLine::height() rounds it up).
    const double height = line.ascent() + line.descent();
    const double width = line.naturalTextWidth();
    double yoff = 0;
    if (flags & Qt::AlignBottom)
        yoff = box.height() - height;
    else if (flags & Qt::AlignVCenter)
        yoff = (box.height() - height) / 2;
    const double boundsX = flags & Qt::AlignRight ? box.width() - width
                           : flags & Qt::AlignHCenter ? (box.width() - width) / 2 : 0;
    const bool clip = !box.contains(QRectF(box.x() + boundsX, box.y() + yoff, width, height));
    const double advance = line.horizontalAdvance();
    const double xoff = flags & Qt::AlignRight ? box.width() - advance
                        : flags & Qt::AlignHCenter ? (box.width() - advance) / 2 : 0;
    if (clip) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(box.x() + xoff, box.y() + yoff));
    if (clip)
        painter.restore();
}

// A text that may wrap or run over: drawn clipped to its field.
void drawClipped(QPainter &painter, const QRectF &field, const QRectF &inner, int flags, const QString &text)
{
    painter.save();
    painter.setClipRect(field);
    painter.drawText(inner, flags, text);
    painter.restore();
}

// Whether a run of letters or digits of the text (between spaces and
// ideographs) is wider than `room`: such a text cannot break at word ends only.
bool hasOverlongRun(const QString &text, const QFontMetricsF &metrics, double room)
{
    QString run;
    const auto tooWide = [&] { return !run.isEmpty() && metrics.horizontalAdvance(run) > room; };
    for (const QChar c : text) {
        if (!c.isSpace() && c.unicode() < 0x2E80) {
            run += c;
            continue;
        }
        if (tooWide())
            return true;
        run.clear();
    }
    return tooWide();
}

// A text given the lines it needs: it breaks between words, or, where a run
// of letters or digits is wider than its box (a Latin code after Chinese
// text), anywhere, filling each line as the line count reserved it; no glyph
// falls outside the box.
void drawWrapped(QPainter &painter, const QRectF &field, const QRectF &inner, int flags, const QString &text)
{
    QTextOption option(Qt::Alignment(flags & (Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask)));
    option.setWrapMode(hasOverlongRun(text, QFontMetricsF(painter.font(), painter.device()), inner.width())
                           ? QTextOption::WrapAnywhere
                           : QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter.save();
    painter.setClipRect(field);
    painter.drawText(inner, text, option);
    painter.restore();
}

// Whether drawText would draw a text as it stands on one line: no line
// breaks, tabs or length variants for it to replace, no trailing space for it
// to leave out of the line's advance.
bool plainLine(const QString &text)
{
    if (text.isEmpty() || text.back().isSpace())
        return false;
    for (const QChar c : text)
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == u'\x9c')
            return false;
    return true;
}

// Single lines laid out while painting, by font and text: a list repeats its
// dates, units, quantities and headings row after row and page after page.
// Kept for one painting (one device and scale); emptied when it grows large.
class LineLayouts {
public:
    const QTextLayout &get(const ReportFont &key, const QPainter &painter, const QString &text)
    {
        auto font = std::find_if(m_fonts.begin(), m_fonts.end(), [&](const ForFont &f) { return f.font == key; });
        if (font == m_fonts.end())
            font = m_fonts.insert(m_fonts.end(), ForFont{key, {}});
        if (const auto it = font->lines.find(text); it != font->lines.end())
            return *it->second;
        if (m_count >= kLimit) {
            for (ForFont &f : m_fonts)
                f.lines.clear();
            m_count = 0;
        }
        auto layout = std::make_unique<QTextLayout>(text, painter.font(), painter.device());
        QTextOption option;
        option.setTextDirection(painter.layoutDirection());
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout->endLayout();
        ++m_count;
        return *font->lines.emplace(text, std::move(layout)).first->second;
    }

private:
    static constexpr std::size_t kLimit = 20000;
    struct ForFont {
        ReportFont font;
        std::unordered_map<QString, std::unique_ptr<QTextLayout>> lines;
    };
    std::vector<ForFont> m_fonts;
    std::size_t m_count = 0;
};

void paintPage(QPainter &painter, const PreparedPage &page, double dotsPerMm, LineLayouts &layouts);

} // namespace

QVector<ReportFrameLine> reportFrameLines(const PreparedPage &page, double dotsPerMm)
{
    QVector<FrameLine> lines;
    for (const PreparedText &t : page.texts)
        if (t.frames != FrameNone)
            appendFrameLines(lines, pixelRect(t.rect, dotsPerMm), t.frames, frameWidthOf(t, dotsPerMm));
    constexpr double near = 0.01;  // device pixels: one line for the eye
    std::sort(lines.begin(), lines.end(), [](const FrameLine &a, const FrameLine &b) {
        if (a.width != b.width)
            return a.width < b.width;
        if (a.horizontal != b.horizontal)
            return a.horizontal < b.horizontal;
        return a.at < b.at;
    });
    QVector<ReportFrameLine> out;
    for (qsizetype i = 0; i < lines.size();) {
        const FrameLine first = lines.at(i);
        // The lines on one row or column (within rounding of each other),
        // taken along it.
        qsizetype end = i + 1;
        while (end < lines.size() && lines.at(end).width == first.width
               && lines.at(end).horizontal == first.horizontal && lines.at(end).at - first.at <= near)
            ++end;
        std::sort(lines.begin() + i, lines.begin() + end,
                  [](const FrameLine &a, const FrameLine &b) { return a.from < b.from; });
        double from = lines.at(i).from, to = lines.at(i).to;
        for (qsizetype k = i + 1; k < end; ++k) {
            const FrameLine &next = lines.at(k);
            if (next.from > to + near) {
                out.append({FrameLine{first.width, first.horizontal, first.at, from, to}.line(), first.width});
                from = next.from;
            }
            to = qMax(to, next.to);
        }
        out.append({FrameLine{first.width, first.horizontal, first.at, from, to}.line(), first.width});
        i = end;
    }
    return out;
}

void paintReportPage(QPainter &painter, const PreparedPage &page, double dotsPerMm)
{
    LineLayouts layouts;
    paintPage(painter, page, dotsPerMm, layouts);
}

namespace {

void paintPage(QPainter &painter, const PreparedPage &page, double dotsPerMm, LineLayouts &layouts)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto px = [dotsPerMm](const QRectF &mm) { return pixelRect(mm, dotsPerMm); };

    QPen pen(Qt::black, 1.0);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    // On paper (PDF, printer) the frames come first, each line once:
    // neighbouring fields share their edges and a row's lines join into one
    // line across the page, which prints the same. A picture (preview, JPEG)
    // keeps each field's own lines, where a shared edge is antialiased twice.
    const bool joinFrames = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    if (joinFrames) {
        // One path per pen.
        const QVector<ReportFrameLine> lines = reportFrameLines(page, dotsPerMm);
        QVector<QLineF> batch;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            batch.append(lines.at(i).line);
            if (i + 1 == lines.size() || lines.at(i + 1).width != lines.at(i).width) {
                pen.setWidthF(lines.at(i).width);
                painter.setPen(pen);
                painter.drawLines(batch);
                batch.clear();
            }
        }
    }
    double penWidth = -1;

    const ReportFont *font = nullptr;
    QFont qfont;
    double lineHeight = 0;
    const double pad = kReportTextPadding * dotsPerMm;
    const bool leftToRight = painter.layoutDirection() != Qt::RightToLeft;
    for (const PreparedText &t : page.texts) {
        const QRectF r = px(t.rect);
        if (!joinFrames && t.frames != FrameNone) {
            const double width = frameWidthOf(t, dotsPerMm);
            if (width != penWidth) {
                pen.setWidthF(width);
                painter.setPen(pen);
                penWidth = width;
            }
            QVarLengthArray<FrameLine, 4> lines;
            appendFrameLines(lines, r, t.frames, width);
            for (const FrameLine &l : lines)
                painter.drawLine(l.line());
        }
        if (t.text.isEmpty())
            continue;
        int flags = t.hAlign == ReportHAlign::Center ? Qt::AlignHCenter
                    : t.hAlign == ReportHAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
        flags |= t.vAlign == ReportVAlign::Center ? Qt::AlignVCenter
                 : t.vAlign == ReportVAlign::Bottom ? Qt::AlignBottom : Qt::AlignTop;
        const QRectF inner = r.adjusted(pad, 0, -pad, 0);
        if (!font || !(*font == t.font)) {
            qfont = fontOf(t.font, dotsPerMm);
            painter.setFont(qfont);
            font = &t.font;
            lineHeight = QFontMetricsF(qfont, painter.device()).height();
        }
        const bool oneLine = !t.text.contains(QLatin1Char('\n'));
        if (!oneLine) {
            if (t.wordWrap)
                drawWrapped(painter, r, inner, flags, t.text);
            else
                drawClipped(painter, r, inner, flags, t.text);
            continue;
        }
        // A plain line is laid out once, measured and drawn from that layout;
        // other lines are measured apart and drawn by the painter.
        const QTextLayout *layout = nullptr;
        double advance = 0;
        if (leftToRight && !inner.isEmpty() && plainLine(t.text)) {
            layout = &layouts.get(t.font, painter, t.text);
            advance = layout->lineAt(0).horizontalAdvance();
        } else {
            advance = QFontMetricsF(qfont, painter.device()).horizontalAdvance(t.text);
        }
        if (advance <= inner.width() && lineHeight <= r.height() + 0.5) {
            // Fits its box: drawn as it stands.
            if (layout)
                drawLine(painter, layout->lineAt(0), inner, flags);
            else
                painter.drawText(inner, flags | Qt::TextSingleLine, t.text);
        } else if ((!t.wordWrap || reportTextIsFigure(t.text)
                    || (reportTextIsWord(t.text) && r.height() < 2 * lineHeight))
                   && advance > 0) {
            // A figure (or a field that does not wrap) never loses a digit: it
            // shrinks to its box; so does a word given one line. A longer word
            // (a code), given the lines it needs, breaks where the box ends.
            QFont smaller = qfont;
            smaller.setPixelSize(qMax(1, int(qfont.pixelSize() * inner.width() / advance)));
            painter.setFont(smaller);
            painter.drawText(inner, flags | Qt::TextSingleLine, t.text);
            painter.setFont(qfont);
        } else {
            drawWrapped(painter, r, inner, flags, t.text);
        }
    }
    painter.restore();
}

} // namespace

QImage renderReportPage(const PreparedPage &page, double dpi)
{
    const double dotsPerMm = dpi / 25.4;
    QImage image(qMax(1, qRound(page.width * dotsPerMm)), qMax(1, qRound(page.height * dotsPerMm)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    QPainter p(&image);
    paintReportPage(p, page, dotsPerMm);
    return image;
}

bool exportReportPdf(const PreparedReport &report, const QString &path, QString *error)
{
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setTitle(report.name);
    writer.setCreator(QStringLiteral("jxc"));
    if (!report.pages.isEmpty())
        writer.setPageLayout(layoutOf(report.pages.first()));
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = QStringLiteral("无法写入文件 %1").arg(path);
        return false;
    }
    const double dotsPerMm = writer.resolution() / 25.4;
    LineLayouts layouts;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(layoutOf(report.pages.at(i)));
            writer.newPage();
        }
        paintPage(painter, report.pages.at(i), dotsPerMm, layouts);
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("无法写入文件 %1").arg(path);
        return false;
    }
    return true;
}

bool exportReportJpeg(const PreparedReport &report, const QString &path, QStringList *written, QString *error,
                      double dpi)
{
    const QFileInfo info(path);
    QStringList files;
    for (int i = 0; i < report.pages.size(); ++i) {
        const QString file = report.pages.size() == 1
                                 ? path
                                 : info.dir().filePath(QStringLiteral("%1_%2.%3")
                                                           .arg(info.completeBaseName())
                                                           .arg(i + 1)
                                                           .arg(info.suffix().isEmpty() ? QStringLiteral("jpg")
                                                                                        : info.suffix()));
        if (!renderReportPage(report.pages.at(i), dpi).save(file, "JPG", 90)) {
            if (error)
                *error = QStringLiteral("无法写入文件 %1").arg(file);
            return false;
        }
        files << file;
    }
    if (written)
        *written = files;
    return true;
}

bool printReport(const PreparedReport &report, QPrinter &printer)
{
    printer.setFullPage(true);
    if (!report.pages.isEmpty())
        printer.setPageLayout(layoutOf(report.pages.first()));
    if (!report.name.isEmpty())
        printer.setDocName(report.name);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double dotsPerMm = printer.resolution() / 25.4;
    const int from = printer.fromPage() > 0 ? printer.fromPage() - 1 : 0;
    const int to = printer.toPage() > 0 ? qMin(printer.toPage(), report.pageCount()) : report.pageCount();
    LineLayouts layouts;
    for (int i = from; i < to; ++i) {
        if (i > from) {
            printer.setPageLayout(layoutOf(report.pages.at(i)));
            printer.newPage();
        }
        paintPage(painter, report.pages.at(i), dotsPerMm, layouts);
    }
    return painter.end();
}

bool printReportWithDialog(const PreparedReport &report, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!report.pages.isEmpty())
        printer.setPageLayout(layoutOf(report.pages.first()));
    QPrintDialog dialog(&printer, parent);
    dialog.setMinMax(1, qMax(1, report.pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return printReport(report, printer);
}

} // namespace jxc
