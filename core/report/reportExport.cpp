/*
 * Turns a prepared report, whose texts already have page positions in millimetres, into an HTML
 * page, an RTF document or a table of cells. The two document exporters build the whole output in
 * memory, placing each field at its own rectangle, and hand the bytes to one shared writer, which
 * reports success or fills the error text. The table builder writes no file: it infers rows and
 * columns from the positions of the fields and returns the values. Nothing is kept between calls,
 * so the functions can be called in any order.
 */
#include "core/report/reportExport.h"

#include "core/Decimal.h"

#include <QSaveFile>
#include <QSet>
#include <cmath>
#include <map>

namespace jxc {

namespace {

bool writeFile(const QString &path, const QByteArray &data, QString *error)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // or short write leaves an existing file as it was. The conditions short-circuit in order:
    // open, full write, commit.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("无法写入文件 %1：%2").arg(path, f.errorString());
        return false;
    }
    return true;
}

QString cssNumber(double v)
{
    // QString::number ignores the user's locale, so the decimal separator is the point that CSS
    // requires.
    return QString::number(v, 'f', 2);
}

QString cssBorder(const PreparedText &t, int side)
{
    return (t.frames & side) ? QStringLiteral("%1mm solid #000").arg(cssNumber(t.frameWidth))
                             : QStringLiteral("none");
}

// Converts to twips, 1440 to the inch, rounding to the nearest: 210 mm gives 11905.5, so 11906.
int twips(double mm)
{
    return int(std::lround(mm * 1440.0 / 25.4));
}

} // namespace

QString reportFontFamily(const QString &family)
{
    static const QSet<QString> chinese{
        QStringLiteral("宋体"), QStringLiteral("新宋体"), QStringLiteral("微软雅黑"), QStringLiteral("黑体"),
        QStringLiteral("楷体"), QStringLiteral("楷体_GB2312"), QStringLiteral("仿宋"), QStringLiteral("仿宋_GB2312"),
        QStringLiteral("SimSun"), QStringLiteral("NSimSun"), QStringLiteral("SimHei"),
        QStringLiteral("Microsoft YaHei"), QString()};
    // A listed Chinese family maps to one substitute font; any other name comes back unchanged.
    return chinese.contains(family) ? QStringLiteral("Noto Sans CJK SC") : family;
}

bool exportReportHtml(const PreparedReport &report, const QString &path, QString *error)
{
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">\n<title>%1</title>\n")
             .arg(report.name.toHtmlEscaped());
    // With border-box sizing a frame is drawn inside the field's width and height, so framed and
    // unframed fields keep the same outer size. The pre-wrap setting keeps the text's own line
    // breaks.
    h += QStringLiteral(
        "<style>\n"
        "body{background:#888;margin:0;padding:8px}\n"
        ".page{position:relative;background:#fff;margin:0 auto 8px auto;overflow:hidden}\n"
        ".t{position:absolute;box-sizing:border-box;display:flex;overflow:hidden;padding:0 0.5mm;"
        "white-space:pre-wrap;line-height:1.15}\n"
        ".t span{width:100%}\n"
        "</style></head><body>\n");
    for (const PreparedPage &page : report.pages) {
        h += QStringLiteral("<div class=\"page\" style=\"width:%1mm;height:%2mm\">\n")
                 .arg(cssNumber(page.width), cssNumber(page.height));
        for (const PreparedText &t : page.texts) {
            const char *align = t.hAlign == ReportHAlign::Center ? "center"
                                : t.hAlign == ReportHAlign::Right ? "right" : "left";
            const char *valign = t.vAlign == ReportVAlign::Center ? "center"
                                 : t.vAlign == ReportVAlign::Bottom ? "flex-end" : "flex-start";
            // The field's own family comes first and the substitute second, used when the first
            // isn't installed. All nine values go into a single arg() call, so a percent sign
            // within one of them is not taken for a placeholder.
            h += QStringLiteral("<div class=\"t\" style=\"left:%1mm;top:%2mm;width:%3mm;height:%4mm;"
                                "align-items:%5;text-align:%6;font-family:'%7','%8',sans-serif;"
                                "font-size:%9pt;")
                     .arg(cssNumber(t.rect.x()), cssNumber(t.rect.y()), cssNumber(t.rect.width()),
                          cssNumber(t.rect.height()), QLatin1String(valign), QLatin1String(align),
                          t.font.family.toHtmlEscaped(), reportFontFamily(t.font.family),
                          QString::number(t.font.pointSize));
            if (t.font.bold)
                h += QStringLiteral("font-weight:bold;");
            if (t.font.italic)
                h += QStringLiteral("font-style:italic;");
            if (t.font.underline)
                h += QStringLiteral("text-decoration:underline;");
            // The inline style overrides the class's pre-wrap: line breaks in the text still
            // count, but long lines no longer wrap.
            if (!t.wordWrap)
                h += QStringLiteral("white-space:pre;");
            if (t.frames != FrameNone)
                h += QStringLiteral("border-left:%1;border-top:%2;border-right:%3;border-bottom:%4;")
                         .arg(cssBorder(t, FrameLeft), cssBorder(t, FrameTop), cssBorder(t, FrameRight),
                              cssBorder(t, FrameBottom));
            h += QStringLiteral("\"><span>%1</span></div>\n").arg(t.text.toHtmlEscaped());
        }
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</body></html>\n");
    return writeFile(path, h.toUtf8(), error);
}

// Makes text fit for an RTF body using ASCII only. Backslashes and braces are escaped, line feeds
// and tabs become control words, and carriage returns and other control characters are dropped, so
// CR LF gives one line break.
QString rtfEscape(const QString &text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\line ");
        } else if (c == QLatin1Char('\r')) {
            continue;
        } else if (c == QLatin1Char('\t')) {
            out += QStringLiteral("\\tab ");
        } else if (c.unicode() < 0x20) {
            continue;
        } else if (c.unicode() < 0x80) {
            out += c;
        } else {
            // UTF-16 code units as signed 16-bit numbers, each with a '?' fallback.
            out += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
        }
    }
    return out;
}

bool exportReportRtf(const PreparedReport &report, const QString &path, QString *error)
{
    // Font table: every family the report uses.
    QStringList fonts;
    for (const PreparedPage &page : report.pages)
        for (const PreparedText &t : page.texts)
            if (!fonts.contains(t.font.family))
                fonts << t.font.family;
    // The header names font 0 as the default, so the table needs an entry even when the report has
    // no texts.
    if (fonts.isEmpty())
        fonts << ReportFont().family;

    QString r = QStringLiteral("{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i)
        r += QStringLiteral("{\\f%1\\fnil\\fcharset134 %2;}").arg(i).arg(rtfEscape(fonts.at(i)));
    r += QStringLiteral("}\n{\\info{\\title %1}}\n").arg(rtfEscape(report.name));

    for (int p = 0; p < report.pages.size(); ++p) {
        const PreparedPage &page = report.pages.at(p);
        // Each page is its own section. \sect closes the previous one, so the first page goes
        // without it, and \sectd resets the section settings so that landscape doesn't carry over
        // to a portrait page.
        r += p == 0 ? QStringLiteral("\\sectd") : QStringLiteral("\\sect\\sectd");
        r += QStringLiteral("\\pgwsxn%1\\pghsxn%2\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0%3\n")
                 .arg(twips(page.width))
                 .arg(twips(page.height))
                 .arg(page.width > page.height ? QStringLiteral("\\lndscpsxn") : QString());
        for (const PreparedText &t : page.texts) {
            // Positioned frame of the field's size; vertical centring is
            // approximated with space above, counting the text's lines.
            const int lines = int(t.text.count(QLatin1Char('\n'))) + 1;
            // Line height is taken as 1.2 times the font size, converted to millimetres: 12 pt
            // gives 5.08 mm. One such line in a field 10 mm high gets 2.46 mm above it when
            // centred and 4.92 mm when at the bottom. Lines made by wrapping aren't counted, and
            // text taller than the field gets no space.
            const double lineMm = t.font.pointSize * 1.2 * 25.4 / 72.0;
            double before = 0;
            if (t.vAlign != ReportVAlign::Top)
                before = qMax(0.0, t.rect.height() - lines * lineMm) / (t.vAlign == ReportVAlign::Center ? 2 : 1);
            // \pard and \plain clear the previous field's borders, alignment and character styles.
            // The minus sign before the height makes it exact rather than a minimum.
            r += QStringLiteral("\\pard\\plain\\phpg\\pvpg\\posx%1\\posy%2\\absw%3\\absh-%4\\sb%5\\sa0")
                     .arg(twips(t.rect.x()))
                     .arg(twips(t.rect.y()))
                     .arg(twips(t.rect.width()))
                     .arg(twips(t.rect.height()))
                     .arg(twips(before));
            r += t.hAlign == ReportHAlign::Center ? QStringLiteral("\\qc")
                 : t.hAlign == ReportHAlign::Right ? QStringLiteral("\\qr") : QStringLiteral("\\ql");
            // A very thin frame would round to zero twips, so the width is held to at least one.
            const int bw = qMax(1, twips(t.frameWidth));
            const std::pair<int, const char *> sides[] = {
                {FrameLeft, "l"}, {FrameTop, "t"}, {FrameRight, "r"}, {FrameBottom, "b"}};
            for (const auto &[flag, s] : sides)
                if (t.frames & flag)
                    r += QStringLiteral("\\brdr%1\\brdrs\\brdrw%2\\brsp0").arg(QLatin1String(s)).arg(bw);
            // \fs counts half points, so 10.5 pt is written as 21. The index is always found,
            // since the font table was filled from these same texts.
            r += QStringLiteral("{\\f%1\\fs%2").arg(fonts.indexOf(t.font.family)).arg(qRound(t.font.pointSize * 2));
            if (t.font.bold)
                r += QStringLiteral("\\b");
            if (t.font.italic)
                r += QStringLiteral("\\i");
            if (t.font.underline)
                r += QStringLiteral("\\ul");
            r += QLatin1Char(' ') + rtfEscape(t.text) + QStringLiteral("}\\par\n");
        }
    }
    r += QStringLiteral("}\n");
    // Latin-1 loses nothing here, because names and texts have passed through rtfEscape and hold
    // only ASCII.
    return writeFile(path, r.toLatin1(), error);
}

QVector<QVector<QVariant>> reportTable(const PreparedReport &report)
{
    const int last = report.pageCount() - 1;
    // These pointers refer to texts inside the caller's report, which must stay unchanged while
    // the table is built.
    QVector<const PreparedText *> kept;
    QVector<int> pageOf;
    for (int p = 0; p <= last; ++p)
        for (const PreparedText &t : report.pages.at(p).texts) {
            // Page and column headers are kept from the first page only and page footers from
            // none, so the rows run on across page breaks.
            const bool repeated = t.band == ReportBandType::PageHeader || t.band == ReportBandType::ColumnHeader;
            if (t.band == ReportBandType::PageFooter || (repeated && p > 0))
                continue;
            kept << &t;
            pageOf << p;
        }

    // Columns: the distinct left edges (to a tenth of a millimetre).
    auto key = [](double mm) { return qRound(mm * 10); };
    std::map<int, int> columnOf;
    for (const PreparedText *t : kept)
        columnOf[key(t->rect.x())] = 0;
    // The map is sorted by edge, so numbering in its order gives columns from left to right: edges
    // at 10.0, 10.04 and 50 mm have keys 100, 100 and 500 and make columns 0, 0 and 1.
    int n = 0;
    for (auto &[edge, index] : columnOf)
        index = n++;

    // Rows: texts sharing a page and a top edge, in page order.
    std::map<std::pair<int, int>, QVector<const PreparedText *>> lines;
    for (int i = 0; i < kept.size(); ++i)
        lines[{pageOf.at(i), key(kept.at(i)->rect.y())}].append(kept.at(i));

    QVector<QVector<QVariant>> rows;
    for (const auto &[where, texts] : lines) {
        QVector<QVariant> row(n);
        for (const PreparedText *t : texts) {
            QVariant &cell = row[columnOf.at(key(t->rect.x()))];
            QVariant value = t->text;
            // A field with a number behind it gives that number instead of its formatted text. The
            // two decimal types are turned into double, and other types pass through as they are.
            if (t->number.isValid())
                value = t->number.metaType() == QMetaType::fromType<Decimal>()      ? QVariant(t->number.value<Decimal>().toDouble())
                        : t->number.metaType() == QMetaType::fromType<DecimalSum>() ? QVariant(t->number.value<DecimalSum>().toDouble())
                                                                                     : t->number;
            // Texts that share a row and a left edge are joined with a space in report order,
            // which turns a numeric cell into text.
            if (cell.isValid() && !cell.toString().isEmpty())
                cell = cell.toString() + QLatin1Char(' ') + value.toString();
            else
                cell = value;
        }
        // Only trailing blanks are cut, so the remaining cells keep their column index. Rows can
        // therefore differ in length, and a row with nothing in it is left out.
        while (!row.isEmpty() && (!row.last().isValid() || row.last().toString().isEmpty()))
            row.removeLast();
        if (!row.isEmpty())
            rows.append(row);
    }
    return rows;
}

} // namespace jxc
