#include "core/report/reportRender.h"

#include "core/report/reportExport.h"

#include <QDir>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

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

} // namespace

void paintReportPage(QPainter &painter, const PreparedPage &page, double dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    auto px = [dotsPerMm](const QRectF &mm) {
        return QRectF(mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm);
    };
    // Pen and font change only where a field's differ from the one before.
    double penWidth = -1;
    const ReportFont *font = nullptr;
    QFont qfont;
    const double pad = kReportTextPadding * dotsPerMm;
    for (const PreparedText &t : page.texts) {
        const QRectF r = px(t.rect);
        const double width = qMax(1.0, t.frameWidth * dotsPerMm);
        if (t.frames != FrameNone || penWidth < 0) {
            if (width != penWidth) {
                QPen pen(Qt::black, width);
                pen.setCapStyle(Qt::SquareCap);
                painter.setPen(pen);
                penWidth = width;
            }
            if (t.frames & FrameLeft)
                painter.drawLine(r.topLeft(), r.bottomLeft());
            if (t.frames & FrameTop)
                painter.drawLine(r.topLeft(), r.topRight());
            if (t.frames & FrameRight)
                painter.drawLine(r.topRight(), r.bottomRight());
            if (t.frames & FrameBottom)
                painter.drawLine(r.bottomLeft(), r.bottomRight());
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
        }
        const QFontMetricsF metrics(qfont, painter.device());
        const bool oneLine = !t.text.contains(QLatin1Char('\n'));
        const double advance = oneLine ? metrics.horizontalAdvance(t.text) : 0;
        if (oneLine && advance <= inner.width() && metrics.height() <= r.height() + 0.5) {
            // Fits its box: drawn as it stands, no clipping needed.
            painter.drawText(inner, flags | Qt::TextSingleLine, t.text);
        } else if (oneLine && (!t.wordWrap || reportTextIsWord(t.text)) && advance > 0) {
            // A figure (or a field that does not wrap) never loses a digit: it
            // shrinks to its box.
            QFont smaller = qfont;
            smaller.setPixelSize(qMax(1, int(qfont.pixelSize() * inner.width() / advance)));
            painter.setFont(smaller);
            painter.drawText(inner, flags | Qt::TextSingleLine, t.text);
            painter.setFont(qfont);
        } else {
            painter.save();
            painter.setClipRect(r);
            painter.drawText(inner, flags | (t.wordWrap ? Qt::TextWordWrap : 0), t.text);
            painter.restore();
        }
    }
    painter.restore();
}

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
    for (int i = 0; i < report.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(layoutOf(report.pages.at(i)));
            writer.newPage();
        }
        paintReportPage(painter, report.pages.at(i), dotsPerMm);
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
    for (int i = from; i < to; ++i) {
        if (i > from) {
            printer.setPageLayout(layoutOf(report.pages.at(i)));
            printer.newPage();
        }
        paintReportPage(painter, report.pages.at(i), dotsPerMm);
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
