#pragma once
// Editing a print template in the designer: placing, sizing, adding and
// deleting text fields and bands, and the sample data of the designer's
// preview. Every change keeps a field inside its band and the printable width.
#include "core/report/report.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace jxc {

// A text field of a template: its band and its place among the band's texts.
struct DesignRef {
    int band = -1;
    int text = -1;
    bool isText() const { return band >= 0 && text >= 0; }
    friend bool operator==(const DesignRef &, const DesignRef &) = default;
};

namespace design {
inline constexpr double kGrid = 0.5;         // mm: positions and sizes snap to it
inline constexpr double kMinTextSize = 2;    // mm: smallest width and height of a field
inline constexpr double kMinBandHeight = 2;  // mm
inline const QString kDataset = QStringLiteral("frxDBDataset1");
} // namespace design

// A value rounded to the designer's grid.
double snapToGrid(double mm);

// The field, or nullptr when the reference points at none.
ReportText *designText(ReportTemplate &t, DesignRef ref);
const ReportText *designText(const ReportTemplate &t, DesignRef ref);

// Places a field's top left corner, snapped and held inside its band.
void moveDesignText(ReportTemplate &t, DesignRef ref, double x, double y);
// Sizes a field, snapped, at least kMinTextSize, and not past its band's
// right or bottom edge.
void resizeDesignText(ReportTemplate &t, DesignRef ref, double width, double height);
// Sets a band's height, snapped; never lower than kMinBandHeight nor than the
// bottom of its lowest field.
void setDesignBandHeight(ReportTemplate &t, int band, double height);
// The lowest height the band may take.
double minDesignBandHeight(const ReportTemplate &t, int band);

// A name no field of the template has yet: "Text1", "Text2", ...
QString newDesignTextName(const ReportTemplate &t);
// Adds a field (6 mm high, 30 mm wide, 9 point) at the point, held inside the band.
DesignRef addDesignText(ReportTemplate &t, int band, double x, double y, const QString &text);
void deleteDesignText(ReportTemplate &t, DesignRef ref);

// The band types the designer adds; a template uses the first band of each.
QVector<ReportBandType> designBandTypes();
// The operator's name of a band type ("报表标题", "主数据", ...).
QString designBandCaption(ReportBandType type);
// Adds a band of the type in print order (a data band runs over
// frxDBDataset1); returns its index, or -1 when the template has one already.
int addDesignBand(ReportTemplate &t, ReportBandType type);
void deleteDesignBand(ReportTemplate &t, int band);

// The template the designer starts from when a template file is missing:
// title, column heads, data lines over frxDBDataset1, summary and page footer.
ReportTemplate starterTemplate(const QString &name);

// What a template refers to: variable names, fields by dataset (in order of
// first use) and the fields that are totalled or carry a number format.
struct TemplateReferences {
    QStringList variables;
    QStringList datasets;
    QHash<QString, QStringList> fields;    // by dataset as written
    QSet<QString> numericFields;           // "dataset.field", lower case
};
TemplateReferences templateReferences(const ReportTemplate &t);

// The texts the designer offers to insert into a field: the template's
// variables and frxDBDataset1 fields, then the other fields of the print data
// `printFields` (the fields frxDBDataset1 has when the template prints), then
// the page and line counters.
QStringList designInsertTexts(const ReportTemplate &t, const QStringList &printFields = {});

// A report over the template with sample values: each variable shows its own
// name, each dataset has kSampleRows rows where a field shows its name and
// the row number, or row x 10.5 when it is totalled or formatted as a number.
inline constexpr int kSampleRows = 3;
Report sampleReport(const ReportTemplate &t);

} // namespace jxc
