/*
 * Builds the queries and page layouts for printing price tags and the goods list; it runs no query
 * and prints nothing itself. Rows and layout meet by dataset and column name, so a column named in
 * a template must be delivered by its query. The tag is placed by hand inside one band, whereas
 * the list leaves the placing to ListReportBuilder.
 */
#include "masterdata/goodsPrintLogic.h"

#include "core/report/reportBuilder.h"

namespace jxc {

namespace {

const QString kTagDataset = QStringLiteral("frxDBDataset1");

// Shared by both tag queries so that they deliver the same columns. `where` is pasted into the
// text, so values belong in placeholders and not in it.
QString priceTagSql(const QString &where)
{
    return QStringLiteral("select g.*, c.gc_name, ? as company from jxc_goods g"
                          " join jxc_goodsclass c on c.gc_sn = g.gc_sn%1 order by g.id")
        .arg(where);
}

// Writes a column as the report engine's expression: "g_sn" gives [frxDBDataset1."g_sn"].
QString field(const QString &name)
{
    return QStringLiteral("[%1.\"%2\"]").arg(kTagDataset, name);
}

} // namespace

BoundSql goodsPriceTagQuery(const QString &companyJc, qint64 id)
{
    // The values follow the order of the placeholders in the text: the company stands in the
    // select list, ahead of the id in the where clause.
    return {priceTagSql(QStringLiteral(" where g.id = ?")), {companyJc, id}};
}

BoundSql goodsPriceTagQueryAll(const QString &companyJc)
{
    return {priceTagSql(QString()), {companyJc}};
}

ReportTemplate goodsPriceTagTemplate(int jeDecimals)
{
    ReportTemplate t;
    t.name = QStringLiteral("标价签");
    t.page.columns = 2;
    t.page.columnWidth = 95;

    // One tag: 90 mm wide inside its 95 mm column, framed, the captions left of their values.
    const double w = 90, row = 8, captionW = 18;
    // Nine rows of 8 mm, two centred ones and seven from the table below, make 72 mm; the other 4
    // mm separate a tag from the next. A further line needs a higher count here and in the frame's
    // height.
    ReportBand &tag = t.addBand(ReportBandType::MasterData, 9 * row + 4, QStringLiteral("MasterData1"));
    tag.dataset = kTagDataset;
    ReportText frame;
    frame.name = QStringLiteral("Frame");
    frame.width = w;
    frame.height = 9 * row;
    frame.frames = FrameAll;
    frame.frameWidth = 0.5;
    tag.texts << frame;
    double y = 0;
    // Places a text at the current `y` and moves `y` down one row, so the order of the calls is
    // the order on the tag. After the two calls the table starts at 16 mm.
    const auto centred = [&](const QString &name, const QString &text, double size, bool bold) {
        ReportText c;
        c.name = name;
        c.y = y;
        c.width = w;
        c.height = row;
        c.text = text;
        c.hAlign = ReportHAlign::Center;
        c.font.pointSize = size;
        c.font.bold = bold;
        tag.texts << c;
        y += row;
    };
    centred(QStringLiteral("Company"), field(QStringLiteral("company")), 11, true);
    centred(QStringLiteral("Title"), QStringLiteral("标价签"), 14, true);
    // Two decimals give the format "0.00"; zero or fewer give "0".
    const QString price = jeDecimals > 0 ? QStringLiteral("0.") + QString(jeDecimals, QLatin1Char('0'))
                                         : QStringLiteral("0");
    const struct {
        const char *name, *caption;
        QString value;
        QString format;
    } lines[] = {
        {"Name", "品名：", field(QStringLiteral("g_name")), {}},
        {"Code", "货号：", field(QStringLiteral("g_sn")), {}},
        {"Model", "规格：", field(QStringLiteral("gg_name")), {}},
        {"Unit", "单位：", field(QStringLiteral("dw_name")), {}},
        {"Grade", "等级：", {}, {}},  // filled in by hand
        {"Origin", "产地：", {}, {}}, // filled in by hand
        {"Price", "单价：", field(QStringLiteral("g_sj")), price},
    };
    for (const auto &l : lines) {
        ReportText caption;
        caption.name = QString::fromLatin1(l.name) + QStringLiteral("Caption");
        caption.x = 4;
        caption.y = y;
        caption.width = captionW;
        caption.height = row;
        caption.text = QString::fromUtf8(l.caption);
        caption.font.pointSize = 10;
        // Starting from a copy keeps row, height and font equal to the caption's. The value begins
        // at 4 + 18 = 22 mm and is 90 - 18 - 8 = 64 mm wide, so it ends at 86 mm and leaves the
        // same 4 mm margin as on the left.
        ReportText value = caption;
        value.name = QString::fromLatin1(l.name);
        value.x = 4 + captionW;
        value.width = w - captionW - 8;
        value.text = l.value;
        value.displayFormat = l.format;
        // The line is drawn under empty values too, which gives the two handwritten fields
        // something to write on.
        value.frames = FrameBottom;
        // The price is the one line with a format, so this makes it the one bold value.
        if (l.format.size())
            value.font.bold = true;
        tag.texts << caption << value;
        y += row;
    }

    ReportBand &footer = t.addBand(ReportBandType::PageFooter, 8, QStringLiteral("PageFooter1"));
    ReportText pages;
    pages.name = QStringLiteral("PageNumber");
    // Spans the page and not one column, which centres the number beneath both columns of tags.
    pages.width = t.page.printableWidth();
    pages.height = 6;
    pages.text = kPageNumberFooter;
    pages.hAlign = ReportHAlign::Center;
    footer.texts << pages;
    return t;
}

// The print time comes from the caller, so the same argument gives the same report. The column
// widths add up to 180, which a new column has to share or extend.
ReportTemplate goodsListTemplate(const QDateTime &printed)
{
    ListReportBuilder b(kGoodsListDataset);
    b.setTitle(QStringLiteral("配件基本信息"));
    b.addHeaderLine(QStringLiteral("打印日期：") + printed.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    b.addColumn({QStringLiteral("配件编号"), QStringLiteral("g_sn"), 24});
    b.addColumn({QStringLiteral("配件名称"), QStringLiteral("g_name"), 36});
    b.addColumn({QStringLiteral("配件类别"), QStringLiteral("gc_name"), 22});
    b.addColumn({QStringLiteral("单位"), QStringLiteral("dw_name"), 12});
    b.addColumn({QStringLiteral("产品规格"), QStringLiteral("gg_name"), 26});
    b.addColumn({QStringLiteral("产品产地"), QStringLiteral("g_sccs"), 26});
    b.addColumn({QStringLiteral("备注"), QStringLiteral("g_bz"), 34});
    b.setPageFooter(kPageNumberFooter);
    return b.build();
}

} // namespace jxc
