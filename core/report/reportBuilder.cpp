/*
 * Turns a description of a list (title, columns, header and footer lines) into a ReportTemplate
 * whose bands lie in mm. The setters only store what they are given and return the builder for
 * chaining; build() does all the layout, so the setters may run in any order before it, though
 * columns and lines keep the order they were added in. The template holds bracket expressions
 * rather than values, so the report must later be given a dataset under the name passed to the
 * constructor. build() is const and starts a new template on each call. The two format functions
 * stand apart and give number patterns.
 */
#include "core/report/reportBuilder.h"

namespace jxc {

QString reportAmountFormat(int decimals)
{
    // Clamped to 0..6, so -1 gives "#,##0", 2 gives "#,##0.00" and 9 gives six decimals. Zero is a
    // separate case because the pattern would otherwise end in a bare point.
    const int n = qBound(0, decimals, 6);
    return n == 0 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.") + QString(n, QLatin1Char('0'));
}

QString reportQuantityFormat(int decimals)
{
    const int n = qBound(0, decimals, 6);
    return n == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(n, QLatin1Char('0'));
}

ListReportBuilder::ListReportBuilder(const QString &dataset) : m_dataset(dataset) {}

ListReportBuilder &ListReportBuilder::setTitle(const QString &title)
{
    m_title = title;
    return *this;
}

// One margin serves all four sides. Width and height are stored as passed, with no swap for the
// orientation here.
ListReportBuilder &ListReportBuilder::setPaper(ReportOrientation orientation, double margin,
                                               double paperWidth, double paperHeight)
{
    m_page.orientation = orientation;
    m_page.leftMargin = m_page.topMargin = m_page.rightMargin = m_page.bottomMargin = margin;
    m_page.paperWidth = paperWidth;
    m_page.paperHeight = paperHeight;
    return *this;
}

ListReportBuilder &ListReportBuilder::addHeaderLine(const QString &left, const QString &right)
{
    m_headerLines.append({left, right});
    return *this;
}

ListReportBuilder &ListReportBuilder::addColumn(const ListColumn &column)
{
    m_columns.append(column);
    return *this;
}

ListReportBuilder &ListReportBuilder::addFooterLine(const QString &text, const QString &format)
{
    m_footerLines.append({text, format});
    return *this;
}

ListReportBuilder &ListReportBuilder::setPageFooter(const QString &text)
{
    m_pageFooter = text;
    return *this;
}

ListReportBuilder &ListReportBuilder::setRowHeight(double mm)
{
    m_rowHeight = mm;
    return *this;
}

ListReportBuilder &ListReportBuilder::setFontSize(double points)
{
    m_fontSize = points;
    return *this;
}

QString ListReportBuilder::sumOf(const QString &field) const
{
    // The two-argument arg() replaces both places in one pass, so a "%2" inside the dataset name
    // is not taken for the field's place.
    return QStringLiteral("[SUM(<%1.\"%2\">)]").arg(m_dataset, field);
}

QString ListReportBuilder::fieldOf(const QString &field) const
{
    return QStringLiteral("[%1.\"%2\"]").arg(m_dataset, field);
}

ReportTemplate ListReportBuilder::build() const
{
    ReportTemplate t;
    t.name = m_title;
    t.page = m_page;
    t.fitColumns = true;
    // Read once here; the title, header halves, columns and footers are all measured against it.
    const double width = m_page.printableWidth();

    // Fields start as copies of this one, so the font size set on the builder reaches them all
    // except the title, which fixes its own.
    ReportText base;
    base.font.pointSize = m_fontSize;

    if (!m_title.isEmpty()) {
        ReportBand &title = t.addBand(ReportBandType::ReportTitle, 14, QStringLiteral("ReportTitle1"));
        ReportText f = base;
        f.name = QStringLiteral("Title");
        f.width = width;
        f.height = 12;
        f.text = m_title;
        f.font.pointSize = 16;
        f.font.bold = true;
        f.hAlign = ReportHAlign::Center;
        title.texts.append(f);
    }

    if (!m_headerLines.isEmpty()) {
        ReportBand &header = t.addBand(ReportBandType::PageHeader, 6.0 * m_headerLines.size() + 1,
                                       QStringLiteral("PageHeader1"));
        for (int i = 0; i < m_headerLines.size(); ++i) {
            ReportText f = base;
            f.y = 6.0 * i;
            f.height = 6;
            f.width = width / 2;
            f.name = QStringLiteral("HeaderLeft%1").arg(i + 1);
            f.text = m_headerLines.at(i).first;
            header.texts.append(f);
            // The right half reuses the left field's y, height and width; append() has already
            // copied the left one, so changing f does not disturb it. An empty right text adds no
            // field.
            if (!m_headerLines.at(i).second.isEmpty()) {
                f.x = width / 2;
                f.name = QStringLiteral("HeaderRight%1").arg(i + 1);
                f.text = m_headerLines.at(i).second;
                f.hAlign = ReportHAlign::Right;
                header.texts.append(f);
            }
        }
    }

    // Column widths scaled so that the table fills the printable width.
    double total = 0;
    for (const ListColumn &c : m_columns)
        total += c.width;
    QVector<double> xs, ws;
    double x = 0;
    for (const ListColumn &c : m_columns) {
        // Column widths are proportions, not final mm: 20, 30 and 50 on a printable width of 190
        // become 38, 57 and 95, starting at 0, 38 and 95. If the widths add up to zero, every
        // column gets 0 instead of a division by zero.
        const double w = total > 0 ? c.width * width / total : 0;
        xs << x;
        ws << w;
        x += w;
    }

    // One column with a group is enough to make the heading two rows high for the whole table.
    bool grouped = false;
    for (const ListColumn &c : m_columns)
        grouped = grouped || !c.group.isEmpty();
    const double headRow = m_rowHeight + 1;
    ReportBand &heads = t.addBand(ReportBandType::ColumnHeader, grouped ? 2 * headRow : headRow,
                                  QStringLiteral("ColumnHeader1"));
    ReportText head = base;
    head.font.bold = true;
    head.hAlign = ReportHAlign::Center;
    head.frames = FrameAll;
    for (int i = 0; i < m_columns.size(); ++i) {
        const ListColumn &c = m_columns.at(i);
        ReportText f = head;
        f.name = QStringLiteral("Head%1").arg(i + 1);
        f.x = xs.at(i);
        f.width = ws.at(i);
        f.text = c.caption;
        // With a row height of 7, headRow is 8: an ungrouped column fills all 16 mm from the top,
        // while a grouped one takes the lower 8 mm and leaves the upper 8 for its group heading.
        if (grouped && c.group.isEmpty()) {
            f.height = 2 * headRow;
        } else {
            f.y = grouped ? headRow : 0;
            f.height = headRow;
        }
        heads.texts.append(f);
        // The group's heading spans its adjacent columns, placed at the first.
        if (!c.group.isEmpty() && (i == 0 || m_columns.at(i - 1).group != c.group)) {
            ReportText g = head;
            g.name = QStringLiteral("Group%1").arg(i + 1);
            g.x = xs.at(i);
            g.height = headRow;
            g.text = c.group;
            double w = 0;
            // Only neighbours with the same group are joined: groups A, A, B, A give a heading
            // over columns 1 and 2, one over column 3 and a second A over column 4.
            for (int j = i; j < m_columns.size() && m_columns.at(j).group == c.group; ++j)
                w += ws.at(j);
            g.width = w;
            heads.texts.append(g);
        }
    }

    // One framed cell of column i, as the rows and the totals line draw it.
    const auto columnCell = [&](const char *prefix, int i) {
        const ListColumn &c = m_columns.at(i);
        ReportText f = base;
        f.name = QString::fromLatin1(prefix) + QString::number(i + 1);
        f.x = xs.at(i);
        f.width = ws.at(i);
        f.height = m_rowHeight;
        f.frames = FrameAll;
        f.hAlign = c.align;
        f.displayFormat = c.format;
        return f;
    };

    ReportBand &data = t.addBand(ReportBandType::MasterData, m_rowHeight, QStringLiteral("MasterData1"));
    data.dataset = m_dataset;
    for (int i = 0; i < m_columns.size(); ++i) {
        const ListColumn &c = m_columns.at(i);
        ReportText f = columnCell("Cell", i);
        // A row number column prints the line counter, and its field name is not used in the rows.
        f.text = c.rowNumber ? QStringLiteral("[LINE#]") : fieldOf(c.field);
        data.texts.append(f);
    }

    bool hasTotals = false;
    // A single column with a footer brings in the whole totals row.
    for (const ListColumn &c : m_columns)
        hasTotals = hasTotals || c.footer != ListColumn::Blank;
    const double footerLines = 6.0 * m_footerLines.size();
    if (hasTotals || !m_footerLines.isEmpty()) {
        // The extra 1 mm is the gap above the footer lines. With a row height of 7 and two lines
        // the band is 20 mm: totals from 0 to 7, lines at 8 and 14, the last ending at 20.
        ReportBand &summary = t.addBand(ReportBandType::Summary,
                                        (hasTotals ? m_rowHeight : 0) + footerLines + 1,
                                        QStringLiteral("Summary1"));
        if (hasTotals) {
            for (int i = 0; i < m_columns.size(); ++i) {
                const ListColumn &c = m_columns.at(i);
                ReportText f = columnCell("Total", i);
                switch (c.footer) {
                // The empty field is still appended below, so the totals row keeps an unbroken
                // frame.
                case ListColumn::Blank: break;
                case ListColumn::Sum: f.text = sumOf(c.field); break;
                case ListColumn::Count:
                    f.text = QStringLiteral("[COUNT(<%1>)]").arg(m_dataset);
                    // A count must not take on the column's own format, such as the decimals of an
                    // amount; a sum keeps it.
                    f.displayFormat.clear();
                    break;
                case ListColumn::Dash:
                    f.text = QStringLiteral("—");
                    f.hAlign = ReportHAlign::Center;
                    break;
                case ListColumn::Text:
                    f.text = c.footerText;
                    f.font.bold = true;
                    f.hAlign = ReportHAlign::Center;
                    break;
                }
                summary.texts.append(f);
            }
        }
        for (int i = 0; i < m_footerLines.size(); ++i) {
            ReportText f = base;
            f.name = QStringLiteral("FooterLine%1").arg(i + 1);
            f.y = (hasTotals ? m_rowHeight : 0) + 6.0 * i + 1;
            f.width = width;
            f.height = 6;
            f.text = m_footerLines.at(i).first;
            // The line's own format applies here, since a footer line belongs to no column.
            f.displayFormat = m_footerLines.at(i).second;
            summary.texts.append(f);
        }
    }

    if (!m_pageFooter.isEmpty()) {
        ReportBand &footer = t.addBand(ReportBandType::PageFooter, 8, QStringLiteral("PageFooter1"));
        ReportText f = base;
        f.name = QStringLiteral("PageNumber");
        // Leaves 2 mm between the band's top and the text, which with its 6 mm height fills the
        // band's 8.
        f.y = 2;
        f.width = width;
        f.height = 6;
        f.hAlign = ReportHAlign::Center;
        f.text = m_pageFooter;
        footer.texts.append(f);
    }
    return t;
}

} // namespace jxc
