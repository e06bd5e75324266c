/*
 * Works on a ReportTemplate held by the caller: small functions look up a band or field by index,
 * change it in place and return quietly when the index points at nothing. Moves and sizes pass
 * through snapToGrid and are then clamped to the band, so callers may hand in raw mouse or spin
 * box values. templateReferences walks the bands and collects what their texts and conditions
 * mention; designInsertTexts and sampleReport are built on that result. A DesignRef is a pair of
 * indexes, so adding or deleting bands or fields can make a held one point elsewhere.
 */
#include "core/report/reportDesign.h"

#include <QSet>

#include <cmath>

namespace jxc {

namespace {

ReportBand *bandAt(ReportTemplate &t, int band)
{
    return band >= 0 && band < t.bands.size() ? &t.bands[band] : nullptr;
}

double bandWidth(const ReportTemplate &t)
{
    return t.page.printableWidth();
}

QString fieldKey(const QString &dataset, const QString &field)
{
    return (dataset + QLatin1Char('.') + field).toLower();
}

} // namespace

// Rounds to the nearest multiple of 0.5 mm, halves away from zero: 3.3 / 0.5 = 6.6 becomes 7,
// giving 3.5.
double snapToGrid(double mm)
{
    return std::round(mm / design::kGrid) * design::kGrid;
}

ReportText *designText(ReportTemplate &t, DesignRef ref)
{
    ReportBand *b = bandAt(t, ref.band);
    return b && ref.text >= 0 && ref.text < b->texts.size() ? &b->texts[ref.text] : nullptr;
}

// The cast lets both overloads share one lookup; the result is const again, so callers cannot
// write through it.
const ReportText *designText(const ReportTemplate &t, DesignRef ref)
{
    return designText(const_cast<ReportTemplate &>(t), ref);
}

// Clamping comes after snapping, so the band edge wins over the grid: with a band 6 mm high and a
// field 5.7 mm high, y ends at 0.3 at most. The inner qMax keeps the upper limit at 0 for a field
// larger than its band.
void moveDesignText(ReportTemplate &t, DesignRef ref, double x, double y)
{
    ReportText *f = designText(t, ref);
    if (!f)
        return;
    const double bandHeight = t.bands.at(ref.band).height;
    f->x = qBound(0.0, snapToGrid(x), qMax(0.0, bandWidth(t) - f->width));
    f->y = qBound(0.0, snapToGrid(y), qMax(0.0, bandHeight - f->height));
}

// The room left is measured from the field's present x and y, so a caller that changes both place
// and size must move first. The qMax in the upper limit keeps it from falling below the lower one,
// which qBound requires.
void resizeDesignText(ReportTemplate &t, DesignRef ref, double width, double height)
{
    ReportText *f = designText(t, ref);
    if (!f)
        return;
    const double bandHeight = t.bands.at(ref.band).height;
    f->width = qBound(design::kMinTextSize, snapToGrid(width), qMax(design::kMinTextSize, bandWidth(t) - f->x));
    f->height = qBound(design::kMinTextSize, snapToGrid(height), qMax(design::kMinTextSize, bandHeight - f->y));
}

double minDesignBandHeight(const ReportTemplate &t, int band)
{
    double lowest = design::kMinBandHeight;
    if (band >= 0 && band < t.bands.size())
        for (const ReportText &f : t.bands.at(band).texts)
            lowest = qMax(lowest, f.y + f.height);
    return lowest;
}

// The minimum is applied after snapping and is not snapped itself: with the lowest field ending at
// 7.3 mm, a wish for 5 gives 7.3.
void setDesignBandHeight(ReportTemplate &t, int band, double height)
{
    if (ReportBand *b = bandAt(t, band))
        b->height = qMax(minDesignBandHeight(t, band), snapToGrid(height));
}

// Takes the lowest free number and ignores case, so gaps are filled: with "text1" and "Text3"
// present the result is "Text2".
QString newDesignTextName(const ReportTemplate &t)
{
    QSet<QString> used;
    for (const ReportBand &b : t.bands)
        for (const ReportText &f : b.texts)
            used.insert(f.name.toLower());
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("Text%1").arg(n);
        if (!used.contains(name.toLower()))
            return name;
    }
}

// The name is chosen before the field is appended, and the position is set afterwards by
// moveDesignText, which needs the final size for its limits. In a band 4 mm high the field becomes
// 4 mm high instead of 6. An unknown band gives a reference that is not a text.
DesignRef addDesignText(ReportTemplate &t, int band, double x, double y, const QString &text)
{
    ReportBand *b = bandAt(t, band);
    if (!b)
        return {};
    ReportText f;
    f.name = newDesignTextName(t);
    f.text = text;
    f.width = qMin(30.0, bandWidth(t));
    f.height = qMin(6.0, qMax(design::kMinTextSize, b->height));
    b->texts.append(f);
    const DesignRef ref{band, int(b->texts.size()) - 1};
    moveDesignText(t, ref, x, y);
    return ref;
}

// Later fields of the band move up one index, so references to them must be looked up anew.
void deleteDesignText(ReportTemplate &t, DesignRef ref)
{
    if (designText(t, ref))
        t.bands[ref.band].texts.removeAt(ref.text);
}

// Group headers and footers are left out here although designBandCaption names them, since a
// template may still contain them.
QVector<ReportBandType> designBandTypes()
{
    return {ReportBandType::ReportTitle, ReportBandType::PageHeader, ReportBandType::ColumnHeader,
            ReportBandType::MasterData,  ReportBandType::Summary,    ReportBandType::PageFooter};
}

QString designBandCaption(ReportBandType type)
{
    switch (type) {
    case ReportBandType::ReportTitle: return QStringLiteral("报表标题");
    case ReportBandType::PageHeader: return QStringLiteral("页眉");
    case ReportBandType::ColumnHeader: return QStringLiteral("列标题");
    case ReportBandType::GroupHeader: return QStringLiteral("分组头");
    case ReportBandType::MasterData: return QStringLiteral("主数据");
    case ReportBandType::GroupFooter: return QStringLiteral("分组尾");
    case ReportBandType::Summary: return QStringLiteral("报表合计");
    case ReportBandType::PageFooter: return QStringLiteral("页脚");
    }
    return {};
}

int addDesignBand(ReportTemplate &t, ReportBandType type)
{
    if (t.band(type))
        return -1;
    // Print order is the order of the enumeration.
    int at = 0;
    // Stops at the first band of a later type, so the new one lands behind those of earlier types;
    // this relies on the existing bands being in print order. Bands from that index on shift by
    // one.
    while (at < t.bands.size() && int(t.bands.at(at).type) <= int(type))
        ++at;
    ReportBand b;
    b.type = type;
    b.height = type == ReportBandType::MasterData ? 6 : 10;
    if (type == ReportBandType::MasterData)
        b.dataset = design::kDataset;
    QSet<QString> names;
    for (const ReportBand &other : t.bands)
        names.insert(other.name.toLower());
    const QString base = reportBandTypeName(type);
    int n = 1;
    // Band names are compared without case across the whole template, and the number rises until
    // the name is free.
    while (names.contains((base + QString::number(n)).toLower()))
        ++n;
    b.name = base + QString::number(n);
    t.bands.insert(at, b);
    return at;
}

void deleteDesignBand(ReportTemplate &t, int band)
{
    if (bandAt(t, band))
        t.bands.removeAt(band);
}

ReportTemplate starterTemplate(const QString &name)
{
    ReportTemplate t;
    t.name = name;
    for (ReportBandType type : {ReportBandType::ReportTitle, ReportBandType::ColumnHeader,
                                ReportBandType::MasterData, ReportBandType::Summary, ReportBandType::PageFooter})
        addDesignBand(t, type);
    return t;
}

// Names are matched without case but reported as first written, so "Ds.Price" and "ds.price" give
// one dataset and one field.
TemplateReferences templateReferences(const ReportTemplate &t)
{
    TemplateReferences refs;
    QSet<QString> seenVariables, seenDatasets, seenFields;
    auto addField = [&](const QString &ds, const QString &field) {
        if (ds.isEmpty())
            return;
        if (!seenDatasets.contains(ds.toLower())) {
            seenDatasets.insert(ds.toLower());
            refs.datasets << ds;
        }
        if (field.isEmpty() || seenFields.contains(fieldKey(ds, field)))
            return;
        seenFields.insert(fieldKey(ds, field));
        // Listed under the dataset as first written.
        for (const QString &known : std::as_const(refs.datasets))
            if (known.compare(ds, Qt::CaseInsensitive) == 0)
                refs.fields[known] << field;
    };
    for (const ReportBand &b : t.bands) {
        // A data band's dataset counts even when no text uses its fields; the empty field name
        // registers the dataset alone.
        if (b.type == ReportBandType::MasterData)
            addField(b.dataset, QString());
        for (const ReportExpression &e : reportExpressions(b.condition))
            addField(e.dataset, e.field);
        for (const ReportText &f : b.texts)
            for (const ReportExpression &e : reportExpressions(f.text)) {
                switch (e.kind) {
                case ReportExpression::Variable:
                    if (!seenVariables.contains(e.name.toLower())) {
                        seenVariables.insert(e.name.toLower());
                        refs.variables << e.name;
                    }
                    break;
                case ReportExpression::Field:
                case ReportExpression::Sum:
                case ReportExpression::Count:
                    addField(e.dataset, e.field);
                    // A count says nothing about the field's type, so it does not mark the field
                    // as numeric; a sum does, and so does a plain field with a display format.
                    if (e.kind == ReportExpression::Sum ||
                        (e.kind == ReportExpression::Field && !f.displayFormat.isEmpty()))
                        refs.numericFields.insert(fieldKey(e.dataset, e.field));
                    break;
                default:
                    break;
                }
            }
    }
    return refs;
}

QStringList designInsertTexts(const ReportTemplate &t, const QStringList &printFields)
{
    const TemplateReferences refs = templateReferences(t);
    QStringList out;
    for (const QString &v : refs.variables)
        out << QStringLiteral("[%1]").arg(v);
    QStringList fields;
    for (auto it = refs.fields.cbegin(); it != refs.fields.cend(); ++it)
        if (it.key().compare(design::kDataset, Qt::CaseInsensitive) == 0)
            fields << it.value();
    // Because fields grows inside the loop, the test also drops names repeated within printFields.
    for (const QString &f : printFields)
        if (!fields.contains(f, Qt::CaseInsensitive))
            fields << f;
    for (const QString &f : std::as_const(fields))
        out << QStringLiteral("[%1.\"%2\"]").arg(design::kDataset, f);
    out << QStringLiteral("[LINE#]") << QStringLiteral("[PAGE#]") << QStringLiteral("[TOTALPAGES#]");
    return out;
}

// Column names and cells are both taken from refs.fields in the same order. A numeric field shows
// 10.5, 21 and 31.5 over the three rows, while a text field called Name shows Name1, Name2 and
// Name3. A dataset without any fields still gets its three rows.
Report sampleReport(const ReportTemplate &t)
{
    Report r;
    r.setTemplate(t);
    const TemplateReferences refs = templateReferences(t);
    for (const QString &v : refs.variables)
        r.setVariable(v, v);
    for (const QString &ds : refs.datasets) {
        ResultSet rows;
        rows.columns = refs.fields.value(ds);
        for (int i = 1; i <= kSampleRows; ++i) {
            QVector<QVariant> row;
            for (const QString &field : std::as_const(rows.columns))
                row << (refs.numericFields.contains(fieldKey(ds, field)) ? QVariant(10.5 * i)
                                                                         : QVariant(field + QString::number(i)));
            rows.rows.append(row);
        }
        r.setDataset(ds, rows);
    }
    return r;
}

} // namespace jxc
