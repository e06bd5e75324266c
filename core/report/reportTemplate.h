#pragma once
// A print template: page set-up and bands of text fields, measured in
// millimetres. Kept as plain data so that a designer can edit it and save it
// back; stored as XML under the report file names (report/*.fr3).
#include <QByteArray>
#include <QString>
#include <QVector>

namespace jxc {

struct ReportFont {
    QString family = QStringLiteral("宋体");
    double pointSize = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const ReportFont &, const ReportFont &) = default;
};

enum class ReportHAlign { Left, Center, Right };
enum class ReportVAlign { Top, Center, Bottom };

// Which sides of a field carry a frame line.
enum ReportFrameSide { FrameNone = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

// A text field, placed inside its band. Its text mixes literal text with
// [variable], [dataset."field"], [SUM(<dataset."field">)], [COUNT(...)],
// [LINE#], [PAGE#] and [TOTALPAGES#].
struct ReportText {
    QString name;
    double x = 0, y = 0, width = 20, height = 5;  // mm, relative to the band
    QString text;
    ReportFont font;
    ReportHAlign hAlign = ReportHAlign::Left;
    ReportVAlign vAlign = ReportVAlign::Center;
    int frames = FrameNone;       // ReportFrameSide flags
    double frameWidth = 0.2;      // mm
    QString displayFormat;        // number pattern such as "0.00" or "#,##0.00"; empty: as it stands
    bool wordWrap = true;
    friend bool operator==(const ReportText &, const ReportText &) = default;
};

enum class ReportBandType {
    ReportTitle,   // once, at the top of the first page
    PageHeader,    // top of every page
    ColumnHeader,  // under the page header on every page
    GroupHeader,   // before each group of data rows (condition changes)
    MasterData,    // once per row of its dataset
    GroupFooter,   // after each group
    Summary,       // once, after the last row
    PageFooter     // bottom of every page
};

struct ReportBand {
    ReportBandType type = ReportBandType::MasterData;
    QString name;
    double height = 10;           // mm
    QString dataset;              // MasterData: the dataset it runs over
    QString condition;            // GroupHeader: a new group starts when this text changes
    bool reprintOnNewPage = false; // GroupHeader: printed again where its group goes on over a page break
    QVector<ReportText> texts;
    friend bool operator==(const ReportBand &, const ReportBand &) = default;
};

enum class ReportOrientation { Portrait, Landscape };

struct ReportPageSetup {
    double paperWidth = 210, paperHeight = 297;   // mm, as the paper stands in portrait
    ReportOrientation orientation = ReportOrientation::Portrait;
    double leftMargin = 10, topMargin = 10, rightMargin = 10, bottomMargin = 10;
    int columns = 1;              // data bands flow down column 1, then column 2, ...
    double columnWidth = 0;       // mm; 0 shares the printable width evenly
    // The page as printed (orientation applied).
    double pageWidth() const;
    double pageHeight() const;
    double printableWidth() const { return pageWidth() - leftMargin - rightMargin; }
    double effectiveColumnWidth() const;
    friend bool operator==(const ReportPageSetup &, const ReportPageSetup &) = default;
};

class ReportTemplate {
public:
    QString name;                 // shown as the preview's title
    ReportPageSetup page;
    QVector<ReportBand> bands;
    // A list built in code (columns "Head<n>", "Cell<n>", "Total<n>"): its
    // columns are widened to hold their widest figure when it is prepared.
    bool fitColumns = false;

    // First band of a type, or nullptr.
    const ReportBand *band(ReportBandType type) const;
    ReportBand &addBand(ReportBandType type, double height, const QString &name = QString());

    QByteArray toXml() const;
    // Parses the XML; on failure returns false, sets *error and leaves *out alone.
    static bool fromXml(const QByteArray &xml, ReportTemplate *out, QString *error = nullptr);
    bool save(const QString &path, QString *error = nullptr) const;
    bool load(const QString &path, QString *error = nullptr);

    friend bool operator==(const ReportTemplate &, const ReportTemplate &) = default;
};

QString reportBandTypeName(ReportBandType type);

} // namespace jxc
