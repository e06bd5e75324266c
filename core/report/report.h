#pragma once
// The report engine: a template, the variables and datasets a window sets,
// and the prepared pages. Variables are plain values: their text is printed
// as it stands, never read as an expression.
#include "core/Database.h"
#include "core/report/reportTemplate.h"

#include <QHash>
#include <QRectF>
#include <QVariant>
#include <functional>

namespace jxc {

class QueryModel;

// One text placed on a prepared page (mm from the paper's top left corner).
struct PreparedText {
    QRectF rect;
    QString text;
    // The value when the field is one expression giving a number (exports
    // keep it as a number); otherwise null.
    QVariant number;
    ReportFont font;
    ReportHAlign hAlign = ReportHAlign::Left;
    ReportVAlign vAlign = ReportVAlign::Center;
    int frames = FrameNone;
    double frameWidth = 0.2;
    bool wordWrap = true;
    ReportBandType band = ReportBandType::MasterData;
};

// A band's field placed with the band's top left corner at (x, y) mm, its
// text not yet filled in.
PreparedText placeReportText(const ReportText &field, ReportBandType band, double x, double y);

struct PreparedPage {
    double width = 210, height = 297;  // mm
    QVector<PreparedText> texts;
};

struct PreparedReport {
    QString name;
    QString missingTemplate;  // the template file that could not be loaded, if any
    QString message;          // the plain message shown instead of the report
    QVector<PreparedPage> pages;
    int pageCount() const { return int(pages.size()); }
    // Every text of a page (or all pages with -1), in placing order.
    QStringList texts(int page = -1) const;
};

// Formats a number with a display pattern; the default understands "0.00",
// "#,##0.00", "#.##", "0".
using ReportFormatter = std::function<QString(const QVariant &value, const QString &format)>;
QString formatReportNumber(const QVariant &value, const QString &format);

// The width in mm a text takes on one line in a font, as the printing
// engine lays it out (an estimate close above the real width: ideographs a
// full em, digits and Latin letters a little over half).
double reportTextWidth(const QString &text, const ReportFont &font);
// The height in mm of one printed line of a font.
double reportLineHeight(const ReportFont &font);
// Whether a text is one figure or word that prints on one line whole rather
// than wrap (no space, no ideograph): numbers, codes, document numbers.
bool reportTextIsWord(const QString &text);
// Whether a word is a figure (digits and the signs numbers, dates and amounts
// are written with), which shrinks to its field rather than break; any other
// word (a long code) breaks where the field ends.
bool reportTextIsFigure(const QString &text);
// The most a word other than a figure shrinks to stay on one line (its width
// times this fits the field); a longer word takes more lines.
inline constexpr double kReportWordShrink = 0.75;
// The room a field leaves inside its frame, left and right, in mm.
inline constexpr double kReportTextPadding = 0.6;

// An expression of a field's text, as the engine reads it: [name] is a
// variable, [ds."field"] a field, [SUM(<ds."field">)] and [COUNT(...)]
// totals, [PAGE#], [TOTALPAGES#] and [LINE#] counters.
struct ReportExpression {
    enum Kind { Variable, Field, Sum, Count, Page, TotalPages, Line };
    Kind kind = Variable;
    QString name;      // Variable
    QString dataset;   // Field, Sum, Count
    QString field;     // Field, Sum
};
// The expressions of a text in order; literal text and brackets that are not
// an expression are left out.
QVector<ReportExpression> reportExpressions(const QString &text);

// The display format of quantity fields in templates: the quantity format
// the window sets on the report.
inline const QString kQuantityFormat = QStringLiteral("quantity");

class Report {
public:
    Report();

    // The path of a print template: report/<fileName> in the program folder.
    static QString templatePath(const QString &fileName);

    // Loads a template file. A missing or unreadable file does not fail the
    // window: the template is emptied and prepare() gives one page saying
    // plainly which file could not be loaded. Returns whether it loaded.
    bool loadFromFile(const QString &path);
    void setTemplate(const ReportTemplate &t);
    const ReportTemplate &reportTemplate() const { return m_template; }
    ReportTemplate &reportTemplate() { return m_template; }
    QString missingTemplate() const { return m_missing; }
    QString loadError() const { return m_loadError; }

    void clearVariables() { m_variables.clear(); }
    void setVariable(const QString &name, const QVariant &value);
    QVariant variable(const QString &name) const;

    // The rows a data band runs over, copied when set.
    void setDataset(const QString &name, const ResultSet &rows);
    void setDataset(const QString &name, const QueryModel &model);
    void clearDatasets() { m_datasets.clear(); }

    void setFormatter(ReportFormatter f) { m_formatter = std::move(f); }
    // Fields whose display format is kQuantityFormat show numbers in this
    // format (the quantity decimals of the settings); empty: as they stand.
    void setQuantityFormat(const QString &format) { m_quantityFormat = format; }

    PreparedReport prepare() const;

private:
    friend class ReportPreparer;
    ReportTemplate m_template;
    QString m_missing;
    QString m_loadError;
    QHash<QString, QVariant> m_variables;        // by lower-case name
    QHash<QString, ResultSet> m_datasets;        // by lower-case name
    QString m_quantityFormat;
    ReportFormatter m_formatter;
};

} // namespace jxc
