#include "core/report/reportRender.h"

#include "core/report/reportExport.h"

#include <QDir>
#include <QFileInfo>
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

QFont fontOf(const ReportFont &f, double dotsPerMm)
{
    QFont font(reportFontFamily(f.family));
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
    for (const PreparedText &t : page.texts) {
        const QRectF r = px(t.rect);
        if (t.frames != FrameNone) {
            QPen pen(Qt::black, qMax(1.0, t.frameWidth * dotsPerMm));
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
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
        int flags = t.wordWrap ? Qt::TextWordWrap : 0;
        flags |= t.hAlign == ReportHAlign::Center ? Qt::AlignHCenter
                 : t.hAlign == ReportHAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
        flags |= t.vAlign == ReportVAlign::Center ? Qt::AlignVCenter
                 : t.vAlign == ReportVAlign::Bottom ? Qt::AlignBottom : Qt::AlignTop;
        const double pad = 0.6 * dotsPerMm;
        const QRectF inner = r.adjusted(pad, 0, -pad, 0);
        painter.setFont(fontOf(t.font, dotsPerMm));
        painter.setPen(Qt::black);
        painter.save();
        painter.setClipRect(r);
        painter.drawText(inner, flags, t.text);
        painter.restore();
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
