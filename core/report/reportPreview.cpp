/*
 * Shows a prepared report in a modal dialog, one page at a time, and hands it on to be printed or
 * exported. The toolbar and the Page Up and Page Down shortcuts change the page or zoom through
 * setPage and setZoom, which bound the value, store it and call refresh to draw the current page
 * anew. Printing and export work from the stored report instead of the picture on screen, so page
 * and zoom don't affect them. The report is prepared once, before the dialog opens.
 */
#include "core/report/reportPreview.h"

#include "core/report/reportExport.h"
#include "core/report/reportRender.h"

#include "core/widgets/dialogParts.h"
#include "core/widgets/fileDialogs.h"
#include "core/widgets/msgBox.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

namespace {
constexpr double kScreenDpi = 96;
}

ReportPreview::ReportPreview(PreparedReport report, QWidget *parent)
    : QDialog(parent), m_report(std::move(report))
{
    // Reads m_report, since the report parameter has been moved from by now.
    setWindowTitle(m_report.name.isEmpty() ? QStringLiteral("打印预览")
                                           : QStringLiteral("打印预览 - %1").arg(m_report.name));
    setModal(true);
    // On a small screen (a 1366×768 laptop) within it, below a title bar.
    resize(sizeOnScreen(parent, QSize(960, 720)));

    // Must run before refresh(), which writes to the page label created in here.
    QToolBar *bar = buildToolbar();

    m_message = new QLabel(m_report.message, this);
    m_message->setStyleSheet(QStringLiteral("QLabel{color:#b00000;font-weight:bold;padding:6px}"));
    m_message->setWordWrap(true);
    m_message->setVisible(!m_report.message.isEmpty());

    m_view = new QLabel;
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    // The scroll area takes ownership of m_view, which was created without a parent.
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_message);
    layout->addWidget(m_scroll, 1);

    // setPage bounds its argument, so stepping past either end needs no check here.
    new QShortcut(QKeySequence(Qt::Key_PageDown), this, [this] { setPage(m_page + 1); });
    new QShortcut(QKeySequence(Qt::Key_PageUp), this, [this] { setPage(m_page - 1); });
    refresh();
}

// Paging, zoom, print, the export formats and 关闭.
QToolBar *ReportPreview::buildToolbar()
{
    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(QStringLiteral("首页"), this, [this] { setPage(0); });
    bar->addAction(QStringLiteral("上一页"), this, [this] { setPage(m_page - 1); });
    bar->addAction(QStringLiteral("下一页"), this, [this] { setPage(m_page + 1); });
    bar->addAction(QStringLiteral("末页"), this, [this] { setPage(m_report.pageCount() - 1); });
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    bar->addSeparator();

    m_zoomBox = new QComboBox(bar);
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    // The value 0 marks fit to width; the factor is worked out when the entry is chosen.
    m_zoomBox->addItem(QStringLiteral("页宽"), 0.0);
    // Index 2 is 100%, matching the initial m_zoom of 1.0.
    m_zoomBox->setCurrentIndex(2);
    bar->addWidget(m_zoomBox);
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        double z = m_zoomBox->itemData(index).toDouble();
        if (z <= 0 && !m_report.pages.isEmpty()) {
            // Page width in pixels at 100%: a 210 mm page gives 210 / 25.4 * 96, about 794. With a
            // viewport 924 wide, less 24 spare pixels, the zoom becomes 900 / 794, about 1.13.
            const double pagePx = m_report.pages.at(m_page).width / 25.4 * kScreenDpi;
            z = qMax(0.1, (m_scroll->viewport()->width() - 24) / pagePx);
        }
        setZoom(z);
    });
    bar->addSeparator();

    bar->addAction(QStringLiteral("打印"), this, &ReportPreview::printClick);
    auto *exportButton = new QToolButton(bar);
    exportButton->setText(QStringLiteral("导出"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(exportButton);
    const std::pair<const char *, Format> items[] = {{"PDF 文件", Format::Pdf},
                                                     {"HTML 网页", Format::Html},
                                                     {"JPEG 图片", Format::Jpeg},
                                                     {"RTF 文档", Format::Rtf},
                                                     {"Excel 表格", Format::Xls}};
    // The format is copied into the lambda because the items array is gone by the time a menu
    // entry is clicked.
    for (const auto &[text, format] : items)
        menu->addAction(QString::fromUtf8(text), this, [this, f = format] { exportClick(f); });
    exportButton->setMenu(menu);
    bar->addWidget(exportButton);
    bar->addSeparator();
    bar->addAction(QStringLiteral("关闭"), this, &QDialog::reject);
    return bar;
}

QString ReportPreview::pageText() const
{
    // An empty report reads as page 0 of 0, although m_page is 0 there too.
    return QStringLiteral("第 %1 页 / 共 %2 页").arg(m_report.pageCount() ? m_page + 1 : 0).arg(m_report.pageCount());
}

void ReportPreview::setPage(int page)
{
    // With five pages, a request for index 7 gives 4. The inner qMax keeps the upper bound at 0
    // for an empty report, where it would otherwise be -1.
    const int bounded = qBound(0, page, qMax(0, m_report.pageCount() - 1));
    if (bounded == m_page)
        return;
    m_page = bounded;
    refresh();
}

void ReportPreview::setZoom(double zoom)
{
    // The upper limit also bounds the picture's memory: at 8.0 a 210 mm page is already about 6350
    // pixels wide.
    m_zoom = qBound(0.1, zoom, 8.0);
    refresh();
}

void ReportPreview::refresh()
{
    m_pageLabel->setText(pageText());
    // Without pages, at(m_page) would be out of range, so the view is only cleared.
    if (m_report.pages.isEmpty()) {
        m_view->clear();
        return;
    }
    // Zoom raises the rendering resolution instead of scaling a finished picture, so text stays
    // sharp: 1.5 renders at 144 dpi.
    const QImage image = renderReportPage(m_report.pages.at(m_page), kScreenDpi * m_zoom);
    m_view->setPixmap(QPixmap::fromImage(image));
}

bool ReportPreview::exportTo(Format format, const QString &path, QString *error)
{
    switch (format) {
    case Format::Pdf: return exportReportPdf(m_report, path, error);
    case Format::Html: return exportReportHtml(m_report, path, error);
    // A report of several pages becomes one file per page: a.jpg with three pages is written as
    // a_1.jpg, a_2.jpg and a_3.jpg.
    case Format::Jpeg: return exportReportJpeg(m_report, path, nullptr, error);
    case Format::Rtf: return exportReportRtf(m_report, path, error);
    case Format::Xls: return exportReportXls(m_report, path, error);
    }
    return false;
}

void ReportPreview::printClick()
{
    printReportWithDialog(m_report, this);
}

void ReportPreview::exportClick(Format format)
{
    struct Kind { const char *filter, *suffix; };
    // Each Format needs an entry, as value() returns null strings for a missing one. A new format
    // also needs a case in exportTo and a menu item in buildToolbar.
    static const QHash<int, Kind> kinds{{int(Format::Pdf), {"PDF 文件 (*.pdf)", "pdf"}},
                                        {int(Format::Html), {"HTML 网页 (*.html *.htm)", "html"}},
                                        {int(Format::Jpeg), {"JPEG 图片 (*.jpg)", "jpg"}},
                                        {int(Format::Rtf), {"RTF 文档 (*.rtf)", "rtf"}},
                                        {int(Format::Xls), {"Excel 表格 (*.xls)", "xls"}}};
    const Kind kind = kinds.value(int(format));
    const QString suggested = (m_report.name.isEmpty() ? QStringLiteral("报表") : m_report.name) +
                              QLatin1Char('.') + QLatin1String(kind.suffix);
    QString path = FileDialogs::current().saveFileName(this, QStringLiteral("导出"), suggested,
                                                       QString::fromUtf8(kind.filter));
    if (path.isEmpty())
        return;
    // A suffix is added only where the name has none: list becomes list.pdf, while list.txt is
    // kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + QLatin1String(kind.suffix);
    QString error;
    if (!exportTo(format, path, &error))
        msg::error(this, error);
}

void previewReport(const Report &report, QWidget *parent)
{
    // exec() blocks until the dialog closes, so the preview can live on the stack.
    ReportPreview preview(report.prepare(), parent);
    preview.exec();
}

} // namespace jxc
