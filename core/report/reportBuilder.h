#pragma once
// Builds the list reports that windows keep in code (title, period line,
// column heads, one line per row, footer totals, page numbers) as a
// ReportTemplate for the same engine.
#include "core/report/reportTemplate.h"

namespace jxc {

struct ListColumn {
    enum Footer { Blank, Sum, Count, Dash, Text };
    QString caption;
    QString field;                  // dataset field; empty with rowNumber
    double width = 20;              // mm, scaled with the others to the printable width
    ReportHAlign align = ReportHAlign::Left;
    QString format;                 // display format of numbers
    Footer footer = Blank;
    QString footerText;             // Footer::Text
    QString group;                  // heading over adjacent columns of the same group
    bool rowNumber = false;         // prints the line number instead of a field
};

class ListReportBuilder {
public:
    explicit ListReportBuilder(const QString &dataset = QStringLiteral("frxDBDataset1"));

    ListReportBuilder &setTitle(const QString &title);
    ListReportBuilder &setPaper(ReportOrientation orientation, double margin = 10,
                                double paperWidth = 210, double paperHeight = 297);
    // A line under the title on every page: text on the left and on the right.
    ListReportBuilder &addHeaderLine(const QString &left, const QString &right = QString());
    ListReportBuilder &addColumn(const ListColumn &column);
    // A line of text under the totals (e.g. "应付合计金额：[SUM(...)]"), its
    // figures in this display format (empty: as they stand).
    ListReportBuilder &addFooterLine(const QString &text, const QString &format = QString());
    // The page footer, centred; empty for none.
    ListReportBuilder &setPageFooter(const QString &text);
    ListReportBuilder &setRowHeight(double mm);
    ListReportBuilder &setFontSize(double points);

    QString dataset() const { return m_dataset; }
    ReportTemplate build() const;

    // "[SUM(<ds."field">)]" and "[ds."field"]" for the builder's dataset.
    QString sumOf(const QString &field) const;
    QString fieldOf(const QString &field) const;

private:
    QString m_dataset;
    QString m_title;
    ReportPageSetup m_page;
    QVector<QPair<QString, QString>> m_headerLines;
    QVector<ListColumn> m_columns;
    QVector<QPair<QString, QString>> m_footerLines; // text, display format
    QString m_pageFooter;
    double m_rowHeight = 6;
    double m_fontSize = 9;
};

// The display formats of printed amounts ("#,##0.00") and quantities ("0",
// "0.00") with the decimals of the settings.
QString reportAmountFormat(int decimals);
QString reportQuantityFormat(int decimals);

// The page footer of the list reports.
inline const QString kPageNumberFooter = QStringLiteral("第 [PAGE#] 页  共  [TOTALPAGES#]  页");

} // namespace jxc
