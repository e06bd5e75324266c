#pragma once
// The modal report preview: one page at a time with page buttons, zoom,
// print and export.
#include "core/report/report.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;
class QToolBar;
class QToolButton;

namespace jxc {

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    enum class Format { Pdf, Html, Jpeg, Rtf, Xls };

    explicit ReportPreview(PreparedReport report, QWidget *parent = nullptr);

    const PreparedReport &report() const { return m_report; }
    int page() const { return m_page; }        // 0-based
    void setPage(int page);
    double zoom() const { return m_zoom; }     // 1.0 = actual size
    void setZoom(double zoom);
    QString pageText() const;

    // Writes the prepared report to a file; false (with *error) on failure.
    bool exportTo(Format format, const QString &path, QString *error = nullptr);

    QLabel *messageLabel() const { return m_message; }
    QLabel *pageView() const { return m_view; }

public Q_SLOTS:
    void printClick();
    void exportClick(jxc::ReportPreview::Format format);

private:
    QToolBar *buildToolbar();
    void refresh();

    PreparedReport m_report;
    int m_page = 0;
    double m_zoom = 1.0;
    QLabel *m_message = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QComboBox *m_zoomBox = nullptr;
};

// Prepares the report and shows it in the modal preview.
void previewReport(const Report &report, QWidget *parent = nullptr);

} // namespace jxc
