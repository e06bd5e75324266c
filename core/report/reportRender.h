#pragma once
// Painting prepared pages: on screen, to pictures, to PDF and to a printer.
#include "core/report/report.h"

#include <QImage>
#include <QLineF>

class QPainter;
class QPrinter;
class QWidget;

namespace jxc {

// Paints one page with its top left corner at the painter's origin,
// at `dotsPerMm` device pixels per millimetre.
void paintReportPage(QPainter &painter, const PreparedPage &page, double dotsPerMm);
// A frame line in device pixels and the width of its pen.
struct ReportFrameLine {
    QLineF line;
    double width = 1;
};
// A page's frame lines as paper shows them: each edge that fields share
// once, and the lines along one row or column joined where they meet or
// overlap; ordered by pen width. Lines of fields a hair apart (rounding) count
// as one.
QVector<ReportFrameLine> reportFrameLines(const PreparedPage &page, double dotsPerMm);

// The page as a white picture at `dpi` dots per inch.
QImage renderReportPage(const PreparedPage &page, double dpi);

// Each returns false and sets *error when the file cannot be written.
bool exportReportPdf(const PreparedReport &report, const QString &path, QString *error = nullptr);
// One JPEG picture per page: the path itself for a one-page report, else
// <name>_1.jpg, <name>_2.jpg ... beside it. *written receives the files.
bool exportReportJpeg(const PreparedReport &report, const QString &path, QStringList *written = nullptr,
                      QString *error = nullptr, double dpi = 150);

// Prints every page on a printer that is already set up (after a print dialog).
bool printReport(const PreparedReport &report, QPrinter &printer);
// Shows the print dialog and prints when it is confirmed; false when cancelled.
bool printReportWithDialog(const PreparedReport &report, QWidget *parent = nullptr);

} // namespace jxc
