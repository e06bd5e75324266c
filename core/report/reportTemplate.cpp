/*
 * Turns a report template into XML and back, and keeps it in a file. Writing walks page, bands and
 * fields and puts enum values out as words; reading looks the same words up again, with band and
 * frame words coming from tables used in both directions. During reading one error string is
 * shared by the parse loops and the attribute readers: a bad value fills it, and the loops stop on
 * it. The result is built in a local template and handed over at the very end, so a failed load
 * changes nothing. Saving and loading wrap file handling around these two steps.
 */
#include "core/report/reportTemplate.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>
#include <utility>

namespace jxc {

namespace {

// Used for writing and for reading, so changing a word here makes stored templates that carry the
// old one fail to load.
const std::array<std::pair<ReportBandType, const char *>, 8> kBandNames{{
    {ReportBandType::ReportTitle, "reportTitle"},
    {ReportBandType::PageHeader, "pageHeader"},
    {ReportBandType::ColumnHeader, "columnHeader"},
    {ReportBandType::GroupHeader, "groupHeader"},
    {ReportBandType::MasterData, "masterData"},
    {ReportBandType::GroupFooter, "groupFooter"},
    {ReportBandType::Summary, "summary"},
    {ReportBandType::PageFooter, "pageFooter"},
}};

// The order here is the order in which frameText writes the sides; reading takes them in any
// order.
const std::array<std::pair<int, const char *>, 4> kFrameNames{{
    {FrameLeft, "left"}, {FrameTop, "top"}, {FrameRight, "right"}, {FrameBottom, "bottom"}}};

QString num(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

QString hAlignName(ReportHAlign a)
{
    switch (a) {
    case ReportHAlign::Left: return QStringLiteral("left");
    case ReportHAlign::Center: return QStringLiteral("center");
    case ReportHAlign::Right: return QStringLiteral("right");
    }
    return {};
}

QString vAlignName(ReportVAlign a)
{
    switch (a) {
    case ReportVAlign::Top: return QStringLiteral("top");
    case ReportVAlign::Center: return QStringLiteral("center");
    case ReportVAlign::Bottom: return QStringLiteral("bottom");
    }
    return {};
}

QString frameText(int frames)
{
    // All four bits together become the single word "all". Other sets are listed by side:
    // FrameLeft | FrameBottom (1 + 8 = 9) gives "left bottom".
    if ((frames & FrameAll) == FrameAll)
        return QStringLiteral("all");
    QStringList parts;
    for (const auto &[flag, name] : kFrameNames)
        if (frames & flag)
            parts << QLatin1String(name);
    return parts.join(QLatin1Char(' '));
}

// Reads the attributes of one element, remembering the first bad value.
class Attrs {
public:
    // `error` must not be null and must outlive this object, since bad() reads and writes through
    // it. Readers for a band and for its fields share one string, so an error in either stops both
    // loops.
    Attrs(const QXmlStreamAttributes &a, QString *error) : m_a(a), m_error(error) {}

    // The default stands in only for a missing attribute; one that is present but empty gives
    // empty text.
    QString text(const char *name, const QString &def = QString()) const
    {
        return m_a.hasAttribute(QLatin1String(name)) ? m_a.value(QLatin1String(name)).toString() : def;
    }
    double number(const char *name, double def) const
    {
        // A missing attribute quietly gives the default, but an empty or malformed one is an
        // error, unlike in flag() and choice(), where empty counts as missing.
        if (!m_a.hasAttribute(QLatin1String(name)))
            return def;
        bool ok = false;
        const double v = m_a.value(QLatin1String(name)).toDouble(&ok);
        if (!ok)
            bad(name);
        return ok ? v : def;
    }
    bool flag(const char *name, bool def) const
    {
        const QString v = text(name);
        if (v.isEmpty())
            return def;
        // Only these four spellings are accepted, in lower case; "yes" or "True" is reported as a
        // bad value.
        if (v == QLatin1String("true") || v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("false") || v == QLatin1String("0"))
            return false;
        bad(name);
        return def;
    }
    // Maps a word to its enum value by exact match. An unknown word is recorded as an error and
    // the default returned, so callers need no check of their own.
    template <typename E>
    E choice(const char *name, E def, std::initializer_list<std::pair<E, const char *>> names) const
    {
        const QString v = text(name);
        if (v.isEmpty())
            return def;
        for (const auto &[e, n] : names)
            if (v == QLatin1String(n))
                return e;
        bad(name);
        return def;
    }
    void bad(const char *name) const
    {
        // Keeps the first message only, so the user sees the value that went wrong first and not a
        // later one.
        if (m_error->isEmpty())
            *m_error = QStringLiteral("属性 %1 的值无效：%2").arg(QLatin1String(name), text(name));
    }

private:
    // Held by value because the reader hands its attributes out as a temporary; a reference would
    // dangle once the constructor returns.
    const QXmlStreamAttributes m_a;
    QString *m_error;
};

} // namespace

QString reportBandTypeName(ReportBandType type)
{
    for (const auto &[t, n] : kBandNames)
        if (t == type)
            return QLatin1String(n);
    return {};
}

// Paper sizes are stated for portrait, so landscape swaps them: 210 x 297 becomes 297 wide. The
// margins are not turned with the paper.
double ReportPageSetup::pageWidth() const
{
    return orientation == ReportOrientation::Portrait ? paperWidth : paperHeight;
}

double ReportPageSetup::pageHeight() const
{
    return orientation == ReportOrientation::Portrait ? paperHeight : paperWidth;
}

double ReportPageSetup::effectiveColumnWidth() const
{
    if (columnWidth > 0)
        return columnWidth;
    // With the default margins on 210 mm paper, two columns get (210 - 10 - 10) / 2 = 95 mm each.
    // qMax keeps a column count of 0 set in code from dividing by zero.
    return printableWidth() / qMax(1, columns);
}

// The pointer leads into `bands` and is no longer valid once a band is added or removed.
const ReportBand *ReportTemplate::band(ReportBandType type) const
{
    for (const ReportBand &b : bands)
        if (b.type == type)
            return &b;
    return nullptr;
}

// The returned reference lasts only until `bands` changes again, so fill in one band before adding
// the next.
ReportBand &ReportTemplate::addBand(ReportBandType type, double height, const QString &bandName)
{
    ReportBand b;
    b.type = type;
    b.height = height;
    // The number is the band's place among all bands, not among those of its type: a pageHeader
    // followed by a masterData gives "pageHeader1" and "masterData2".
    b.name = bandName.isEmpty() ? reportBandTypeName(type) + QString::number(bands.size() + 1) : bandName;
    bands.append(b);
    return bands.last();
}

// Several attributes are written only when they differ from their usual value. The default that
// fromXml passes for each of them must stay the same as the value left out here, or a round trip
// would change the template.
QByteArray ReportTemplate::toXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("report"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    w.writeAttribute(QStringLiteral("name"), name);
    if (fitColumns)
        w.writeAttribute(QStringLiteral("fitColumns"), QStringLiteral("true"));

    // Attributes written after writeEmptyElement still belong to it; the element is closed when
    // the next one starts.
    w.writeEmptyElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("paperWidth"), num(page.paperWidth));
    w.writeAttribute(QStringLiteral("paperHeight"), num(page.paperHeight));
    w.writeAttribute(QStringLiteral("orientation"),
                     page.orientation == ReportOrientation::Portrait ? QStringLiteral("portrait")
                                                                     : QStringLiteral("landscape"));
    w.writeAttribute(QStringLiteral("leftMargin"), num(page.leftMargin));
    w.writeAttribute(QStringLiteral("topMargin"), num(page.topMargin));
    w.writeAttribute(QStringLiteral("rightMargin"), num(page.rightMargin));
    w.writeAttribute(QStringLiteral("bottomMargin"), num(page.bottomMargin));
    w.writeAttribute(QStringLiteral("columns"), QString::number(page.columns));
    w.writeAttribute(QStringLiteral("columnWidth"), num(page.columnWidth));

    for (const ReportBand &b : bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("type"), reportBandTypeName(b.type));
        w.writeAttribute(QStringLiteral("name"), b.name);
        w.writeAttribute(QStringLiteral("height"), num(b.height));
        if (!b.dataset.isEmpty())
            w.writeAttribute(QStringLiteral("dataset"), b.dataset);
        if (!b.condition.isEmpty())
            w.writeAttribute(QStringLiteral("condition"), b.condition);
        if (b.reprintOnNewPage)
            w.writeAttribute(QStringLiteral("reprint"), QStringLiteral("true"));
        for (const ReportText &t : b.texts) {
            w.writeStartElement(QStringLiteral("text"));
            w.writeAttribute(QStringLiteral("name"), t.name);
            w.writeAttribute(QStringLiteral("x"), num(t.x));
            w.writeAttribute(QStringLiteral("y"), num(t.y));
            w.writeAttribute(QStringLiteral("width"), num(t.width));
            w.writeAttribute(QStringLiteral("height"), num(t.height));
            w.writeAttribute(QStringLiteral("font"), t.font.family);
            w.writeAttribute(QStringLiteral("size"), num(t.font.pointSize));
            if (t.font.bold)
                w.writeAttribute(QStringLiteral("bold"), boolText(true));
            if (t.font.italic)
                w.writeAttribute(QStringLiteral("italic"), boolText(true));
            if (t.font.underline)
                w.writeAttribute(QStringLiteral("underline"), boolText(true));
            w.writeAttribute(QStringLiteral("halign"), hAlignName(t.hAlign));
            w.writeAttribute(QStringLiteral("valign"), vAlignName(t.vAlign));
            // The pen width goes out only together with a frame, so a field without one reads back
            // with the default width.
            if (t.frames != FrameNone) {
                w.writeAttribute(QStringLiteral("frame"), frameText(t.frames));
                w.writeAttribute(QStringLiteral("frameWidth"), num(t.frameWidth));
            }
            if (!t.displayFormat.isEmpty())
                w.writeAttribute(QStringLiteral("format"), t.displayFormat);
            // Wrapping is on by default, so here it is the "off" state that is written.
            if (!t.wordWrap)
                w.writeAttribute(QStringLiteral("wrap"), boolText(false));
            // Escapes markup characters, which field texts such as [SUM(<dataset."field">)]
            // contain.
            w.writeCharacters(t.text);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

bool ReportTemplate::fromXml(const QByteArray &xml, ReportTemplate *out, QString *error)
{
    // Everything is parsed into this local copy, which lets `out` keep its old content on each
    // failing path.
    ReportTemplate t;
    QString err;
    QXmlStreamReader r(xml);
    // Input that is not XML gives the parser's own message; well-formed XML with another root
    // element gives the "not a template" one.
    if (!r.readNextStartElement() || r.name() != QLatin1String("report")) {
        if (error)
            *error = r.hasError() ? r.errorString() : QStringLiteral("不是报表模板文件");
        return false;
    }
    t.name = r.attributes().value(QLatin1String("name")).toString();
    t.fitColumns = r.attributes().value(QLatin1String("fitColumns")) == QLatin1String("true");
    // Ends at the closing report tag, at an XML error or at the first bad value; the checks after
    // the loop tell these apart.
    while (err.isEmpty() && r.readNextStartElement()) {
        const Attrs a(r.attributes(), &err);
        if (r.name() == QLatin1String("page")) {
            ReportPageSetup &p = t.page;
            // Each field passes its current value as the default, so an attribute left out keeps
            // the value from the struct's initialiser.
            p.paperWidth = a.number("paperWidth", p.paperWidth);
            p.paperHeight = a.number("paperHeight", p.paperHeight);
            p.orientation = a.choice("orientation", p.orientation,
                                     {{ReportOrientation::Portrait, "portrait"},
                                      {ReportOrientation::Landscape, "landscape"}});
            p.leftMargin = a.number("leftMargin", p.leftMargin);
            p.topMargin = a.number("topMargin", p.topMargin);
            p.rightMargin = a.number("rightMargin", p.rightMargin);
            p.bottomMargin = a.number("bottomMargin", p.bottomMargin);
            // The fraction is cut off: "2.9" gives 2, while "0.5" gives 0 and is refused just
            // below.
            p.columns = int(a.number("columns", p.columns));
            p.columnWidth = a.number("columnWidth", p.columnWidth);
            if (p.paperWidth <= 0 || p.paperHeight <= 0 || p.columns < 1)
                err = QStringLiteral("纸张设置无效");
            // The reader must stand at the end of this element before the next round; otherwise
            // readNextStartElement would meet the closing page tag, return false and end the loop
            // early.
            r.skipCurrentElement();
        } else if (r.name() == QLatin1String("band")) {
            ReportBand b;
            bool known = false;
            const QString type = a.text("type");
            for (const auto &[bt, n] : kBandNames)
                if (type == QLatin1String(n)) {
                    b.type = bt;
                    known = true;
                }
            // A missing type lands here too, because empty text matches no name. The error also
            // keeps the loop over the fields below from starting.
            if (!known)
                a.bad("type");
            b.name = a.text("name");
            b.height = a.number("height", b.height);
            b.dataset = a.text("dataset");
            b.condition = a.text("condition");
            b.reprintOnNewPage = a.flag("reprint", false);
            while (err.isEmpty() && r.readNextStartElement()) {
                // Unknown elements inside a band are passed over with all they contain, as unknown
                // elements beside the bands are, so they do not fail the load.
                if (r.name() != QLatin1String("text")) {
                    r.skipCurrentElement();
                    continue;
                }
                const Attrs ta(r.attributes(), &err);
                ReportText f;
                f.name = ta.text("name");
                f.x = ta.number("x", f.x);
                f.y = ta.number("y", f.y);
                f.width = ta.number("width", f.width);
                f.height = ta.number("height", f.height);
                f.font.family = ta.text("font", f.font.family);
                f.font.pointSize = ta.number("size", f.font.pointSize);
                f.font.bold = ta.flag("bold", false);
                f.font.italic = ta.flag("italic", false);
                f.font.underline = ta.flag("underline", false);
                f.hAlign = ta.choice("halign", f.hAlign,
                                     {{ReportHAlign::Left, "left"},
                                      {ReportHAlign::Center, "center"},
                                      {ReportHAlign::Right, "right"}});
                f.vAlign = ta.choice("valign", f.vAlign,
                                     {{ReportVAlign::Top, "top"},
                                      {ReportVAlign::Center, "center"},
                                      {ReportVAlign::Bottom, "bottom"}});
                const QString frame = ta.text("frame");
                // "all" counts only when it stands alone. Otherwise each word must name one side;
                // "left bottom" gives 1 | 8 = 9, and a repeated word changes nothing because the
                // bits are or-ed.
                if (frame == QLatin1String("all")) {
                    f.frames = FrameAll;
                } else {
                    for (const QString &side : frame.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                        bool found = false;
                        for (const auto &[flag, n] : kFrameNames)
                            if (side == QLatin1String(n)) {
                                f.frames |= flag;
                                found = true;
                            }
                        if (!found)
                            ta.bad("frame");
                    }
                }
                f.frameWidth = ta.number("frameWidth", f.frameWidth);
                f.displayFormat = ta.text("format");
                f.wordWrap = ta.flag("wrap", true);
                // Moves the reader to the closing text tag, where the loop needs it to find the
                // next field. An element nested in the text counts as an XML error.
                f.text = r.readElementText();
                b.texts.append(f);
            }
            t.bands.append(b);
        } else {
            r.skipCurrentElement();
        }
    }
    // An XML error also just ends the loops, so it has to be asked for here. A bad value found
    // earlier takes precedence over it.
    if (err.isEmpty() && r.hasError())
        err = QStringLiteral("第 %1 行：%2").arg(r.lineNumber()).arg(r.errorString());
    if (!err.isEmpty()) {
        if (error)
            *error = err;
        return false;
    }
    *out = std::move(t);
    return true;
}

// Creates the folder if needed, then writes through QSaveFile: the target is replaced only by
// commit(), so a failed write leaves the earlier file as it was. A folder that cannot be made
// shows up as a failure to open.
bool ReportTemplate::save(const QString &path, QString *error) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(toXml()) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// Replaces this template only when the whole file parses; after a failure to open or to parse it
// is unchanged.
bool ReportTemplate::load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return fromXml(f.readAll(), this, error);
}

} // namespace jxc
