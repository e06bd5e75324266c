/*
 * Turns a report template, its variables and its result sets into finished pages of positioned
 * texts. Report gathers the input, and prepare hands it to a ReportPreparer built for that one
 * run. Bands go a common way: bracket expressions are parsed and evaluated for the current row and
 * a range of rows, the texts are measured, and the band is put on the current page or moved on.
 * The current row, the rows done and the vertical position are shared members, so they must be
 * right before a band is filled. Page totals are filled in last.
 */
#include "core/report/report.h"

#include "core/Decimal.h"
#include "core/QueryModel.h"
#include "core/appPaths.h"

#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace jxc {

namespace {

// One piece of a field's text: literal text or an expression in brackets.
struct Piece {
    enum Kind { Literal, Variable, Field, Sum, Count, Page, TotalPages, Line };
    Kind kind = Literal;
    QString text;      // literal text, or the variable's name
    QString dataset;   // Field, Sum, Count
    QString field;     // Field, Sum
};

// ds."field", optionally wrapped in <>.
bool parseFieldRef(QString s, QString *dataset, QString *field)
{
    // Unicode properties let \w match Chinese dataset names. The field name in quotes may hold any
    // character but a quote.
    static const QRegularExpression re(QStringLiteral(R"re(^\s*<?\s*([\w]+)\s*\.\s*"([^"]*)"\s*>?\s*$)re"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    const auto m = re.match(s);
    if (!m.hasMatch())
        return false;
    *dataset = m.captured(1);
    *field = m.captured(2);
    // The outputs are written only on a match, so a caller can try another form after a failure.
    return true;
}

// Reads the text between two brackets and says whether it is an expression. On false the caller
// prints the bracket literally, so an unknown form shows up on paper instead of vanishing.
bool parseExpression(const QString &content, Piece *p)
{
    static const QRegularExpression ident(QStringLiteral(R"(^\s*([\w]+)\s*$)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression aggregate(QStringLiteral(R"(^\s*(SUM|COUNT)\s*\((.*)\)\s*$)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = content.trimmed();
    if (trimmed.compare(QLatin1String("PAGE#"), Qt::CaseInsensitive) == 0) {
        p->kind = Piece::Page;
        return true;
    }
    if (trimmed.compare(QLatin1String("TOTALPAGES#"), Qt::CaseInsensitive) == 0) {
        p->kind = Piece::TotalPages;
        return true;
    }
    if (trimmed.compare(QLatin1String("LINE#"), Qt::CaseInsensitive) == 0) {
        p->kind = Piece::Line;
        return true;
    }
    // A bare word is always a variable, even SUM or COUNT without parentheses.
    if (auto m = ident.match(content); m.hasMatch()) {
        p->kind = Piece::Variable;
        p->text = m.captured(1);
        return true;
    }
    if (parseFieldRef(content, &p->dataset, &p->field)) {
        p->kind = Piece::Field;
        return true;
    }
    if (auto m = aggregate.match(content); m.hasMatch()) {
        const bool sum = m.captured(1).compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0;
        // Arguments after the first (a band name) are accepted and not needed.
        const QString arg = m.captured(2).section(QLatin1Char(','), 0, 0);
        if (parseFieldRef(arg, &p->dataset, &p->field)) {
            p->kind = sum ? Piece::Sum : Piece::Count;
            return true;
        }
        // A COUNT needs no field: COUNT(<ds>) names the dataset ds, while COUNT(MasterData1)
        // leaves the dataset empty and so counts the rows of the scope it is evaluated in. A SUM
        // without a field falls through and is no expression.
        if (!sum) {
            p->kind = Piece::Count;
            QString name = arg.trimmed();
            if (name.startsWith(QLatin1Char('<')) && name.endsWith(QLatin1Char('>')))
                p->dataset = name.mid(1, name.size() - 2).trimmed();
            return true;
        }
    }
    return false;
}

// Splits a text into literals and expressions in printing order. Literal text is collected across
// brackets that are no expression, so it comes out as one piece. An empty text gives no pieces.
QVector<Piece> parseText(const QString &text)
{
    QVector<Piece> out;
    QString literal;
    int i = 0;
    while (i < text.size()) {
        const int open = text.indexOf(QLatin1Char('['), i);
        if (open < 0)
            break;
        const int close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        Piece p;
        if (parseExpression(text.mid(open + 1, close - open - 1), &p)) {
            literal += text.mid(i, open - i);
            if (!literal.isEmpty()) {
                out.append(Piece{Piece::Literal, literal, {}, {}});
                literal.clear();
            }
            out.append(p);
            i = close + 1;
        } else {
            // Not an expression: the bracket prints as it stands.
            literal += text.mid(i, open + 1 - i);
            // Only the opening bracket is passed over, so an expression further in is still found:
            // "[[PAGE#]]" gives "[", the page number and "]".
            i = open + 1;
        }
    }
    // What follows the last expression, including a bracket that is never closed, is literal.
    literal += text.mid(i);
    if (!literal.isEmpty())
        out.append(Piece{Piece::Literal, literal, {}, {}});
    return out;
}


// The text of a value that has no display format. Null and invalid values print blank.
QString plainText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString();
    if (v.metaType() == QMetaType::fromType<DecimalSum>())
        return v.value<DecimalSum>().toString();
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Goes through Decimal, so that a floating-point value prints in the same form as the
        // other figures.
        return Decimal::fromDouble(v.toDouble()).toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

} // namespace

namespace {

// A display format taken apart: literal text around the digit placeholders,
// the decimals it shows and whether it groups thousands.
struct NumberPattern {
    bool digits = false;  // false: the format has no placeholder
    QString prefix, suffix;
    // Decimals that are shown in any case, and the most that are shown; zeros at the end of the
    // places between them are dropped.
    int minFrac = 0, maxFrac = 0;
    bool grouped = false;
    bool leadingZero = false;  // "0" before the point: 0.5 keeps its 0
};

// Example: "¥#,##0.00元" gives the prefix "¥", the suffix "元", grouping, a leading zero and exactly
// two decimals. "#.##" gives none to two decimals and no leading zero.
NumberPattern parseNumberPattern(const QString &format)
{
    NumberPattern n;
    // Literal text before the first and after the last digit placeholder.
    const auto placeholder = [](QChar c) {
        // Comma and point count as placeholders too, so literal text around the digits must not
        // contain them.
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
    };
    int first = 0;
    while (first < format.size() && !placeholder(format.at(first)))
        ++first;
    if (first == format.size())
        return n;
    int last = int(format.size()) - 1;
    while (last > first && !placeholder(format.at(last)))
        --last;
    n.digits = true;
    n.prefix = format.left(first);
    n.suffix = format.mid(last + 1);
    const QString pattern = format.mid(first, last - first + 1);
    const int dot = int(pattern.indexOf(QLatin1Char('.')));
    const QString intPattern = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPattern = dot < 0 ? QString() : pattern.mid(dot + 1);
    // A Decimal holds no more than kScale places, so longer formats are cut to that. "0.0#" gives
    // at least one and at most two decimals.
    n.minFrac = qMin(int(fracPattern.count(QLatin1Char('0'))), Decimal::kScale);
    n.maxFrac = qMin(n.minFrac + int(fracPattern.count(QLatin1Char('#'))), Decimal::kScale);
    n.grouped = intPattern.contains(QLatin1Char(','));
    n.leadingZero = intPattern.contains(QLatin1Char('0'));
    return n;
}

} // namespace

// Works on whole millionths, without floating point. Example: 1234.5 with "#,##0.00" is 1234500000
// units; the whole part is 1234, the fraction 500000 / 10000 = 50, and the result "1,234.50".
QString formatReportNumber(const QVariant &value, const QString &format)
{
    if (format.isEmpty())
        return plainText(value);
    // A report formats column after column with the same few formats.
    thread_local QString lastFormat;
    // One format is remembered per thread, so threads preparing reports at the same time need no
    // lock.
    thread_local NumberPattern lastPattern;
    if (format != lastFormat || lastFormat.isNull()) {
        lastPattern = parseNumberPattern(format);
        lastFormat = format;
    }
    const NumberPattern &n = lastPattern;
    // A format without any digit placeholder cannot show a number, so the format is ignored.
    if (!n.digits)
        return plainText(value);
    static_assert(Decimal::kScale == 6, "the digits below are millionths");
    constexpr std::uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    // A total is a DecimalSum (it may pass what a Decimal holds); any other value a Decimal.
    const DecimalSum figure = value.metaType() == QMetaType::fromType<DecimalSum>() ? value.value<DecimalSum>()
                                                                                   : DecimalSum(Decimal::fromVariant(value));
    // Rounding comes first, on the full value, so the digits cut off below are all zeros and a
    // carry has already reached the whole part.
    const __int128 units = figure.roundedUnits(n.maxFrac);
    using u128 = unsigned __int128;
    // Adding 1 before negating keeps the smallest 128-bit value from overflowing: -5 becomes 4,
    // then 5.
    const u128 magnitude = units < 0 ? u128(-(units + 1)) + 1 : u128(units);
    u128 whole = magnitude / kPow10[6];
    // The shown decimals, less the trailing zeros the format leaves out.
    char16_t fraction[6];
    int fractionLength = 0;
    if (n.maxFrac > 0) {
        std::uint64_t f = std::uint64_t(magnitude % kPow10[6]) / kPow10[6 - n.maxFrac];
        for (int i = n.maxFrac - 1; i >= 0; --i, f /= 10)
            fraction[i] = char16_t(u'0' + f % 10);
        fractionLength = n.maxFrac;
        // Stops at minFrac: 1.5 under "0.0#" has the decimals "50" and keeps "5"; under "0.00" it
        // keeps both.
        while (fractionLength > n.minFrac && fraction[fractionLength - 1] == u'0')
            --fractionLength;
    }
    // Digits are stored last first. A 128-bit magnitude has at most 39 digits, six of them
    // decimals here, so 40 places are enough.
    char16_t digits[40];
    int digitCount = 0;
    // Runs at least once, so that zero has a digit. That digit is dropped only when decimals
    // follow; a plain 0 under "#.##" still prints "0".
    do {
        digits[digitCount++] = char16_t(u'0' + int(whole % 10));
        whole /= 10;
    } while (whole > 0);
    // "#.##" prints 0.5 as .5.
    if (digitCount == 1 && digits[0] == u'0' && !n.leadingZero && fractionLength > 0)
        digitCount = 0;
    QString out;
    out.reserve(n.prefix.size() + 1 + digitCount + digitCount / 3 + 1 + fractionLength + n.suffix.size());
    out += n.prefix;
    // The sign comes from the rounded value, so -0.001 with two decimals prints without a minus.
    // It stands after the prefix.
    if (units < 0)
        out += QLatin1Char('-');
    for (int i = 0; i < digitCount; ++i) {
        // A comma goes where the number of digits still to come is a multiple of three: in 1234
        // that is after the first digit.
        if (n.grouped && i > 0 && (digitCount - i) % 3 == 0)
            out += QLatin1Char(',');
        out += QChar(digits[digitCount - 1 - i]);
    }
    if (fractionLength > 0) {
        out += QLatin1Char('.');
        out.append(reinterpret_cast<const QChar *>(fraction), fractionLength);
    }
    out += n.suffix;
    return out;
}

// Estimates the width in millimetres from fixed shares of the font size, so that the layout needs
// no paint device. Example: "12.50" at 10 points is 4 * 0.58 + 0.3 = 2.62 ems, about 9.2 mm.
// Characters from U+2E80 on count as full width.
double reportTextWidth(const QString &text, const ReportFont &font)
{
    double ems = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x2E80)
            ems += 1.0;
        else if (u >= '0' && u <= '9')
            ems += 0.58;
        else if (u == ',' || u == '.' || u == ':' || u == ';' || u == '\'' || u == '|' || u == '!')
            ems += 0.3;
        else if (u == ' ' || u == '-')
            ems += 0.36;
        else if (u >= 'A' && u <= 'Z')
            ems += 0.66;
        else
            ems += 0.58;
    }
    return ems * font.pointSize * 25.4 / 72.0 * (font.bold ? 1.06 : 1.0);
}

// In millimetres, with 1.45 times the font size for each line: 10 points give about 5.1 mm.
double reportLineHeight(const ReportFont &font)
{
    return font.pointSize * 25.4 / 72.0 * 1.45;
}

// True when the text has no place to break between words: no space and no character from U+2E80
// on. An empty text counts as a word, so blank cells do not turn a column of figures into a text
// column.
bool reportTextIsWord(const QString &text)
{
    for (const QChar c : text)
        if (c.isSpace() || c.unicode() >= 0x2E80)
            return false;
    return true;
}

// Dates such as 2024-01-31, times and percentages pass as figures too. linesNeeded relies on this
// to keep such texts on one line.
bool reportTextIsFigure(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isDigit() && !QStringView(u"+-.,%:/()￥¥$").contains(c))
            return false;
    return true;
}

// Copies position and style only; text and number are left to the caller. The preparer calls it
// with 0, 0 to get positions relative to the band, and put adds the place on the page.
PreparedText placeReportText(const ReportText &field, ReportBandType band, double x, double y)
{
    PreparedText t;
    t.rect = QRectF(x + field.x, y + field.y, field.width, field.height);
    t.font = field.font;
    t.hAlign = field.hAlign;
    t.vAlign = field.vAlign;
    t.frames = field.frames;
    t.frameWidth = field.frameWidth;
    t.wordWrap = field.wordWrap;
    t.band = band;
    return t;
}

// Uses the parser that printing uses, so it lists just what would be evaluated. Literals are left
// out, and an expression that occurs twice is listed twice.
QVector<ReportExpression> reportExpressions(const QString &text)
{
    QVector<ReportExpression> out;
    for (const Piece &p : parseText(text)) {
        ReportExpression e;
        switch (p.kind) {
        case Piece::Literal: continue;
        case Piece::Variable: e.kind = ReportExpression::Variable; e.name = p.text; break;
        case Piece::Field: e.kind = ReportExpression::Field; break;
        case Piece::Sum: e.kind = ReportExpression::Sum; break;
        case Piece::Count: e.kind = ReportExpression::Count; break;
        case Piece::Page: e.kind = ReportExpression::Page; break;
        case Piece::TotalPages: e.kind = ReportExpression::TotalPages; break;
        case Piece::Line: e.kind = ReportExpression::Line; break;
        }
        e.dataset = p.dataset;
        e.field = p.field;
        out.append(e);
    }
    return out;
}

// Pages count from 0 here; a negative page means all of them, and a page that does not exist gives
// an empty list.
QStringList PreparedReport::texts(int page) const
{
    QStringList out;
    for (int p = 0; p < pages.size(); ++p)
        if (page < 0 || page == p)
            for (const PreparedText &t : pages.at(p).texts)
                out << t.text;
    return out;
}

Report::Report() : m_formatter(formatReportNumber) {}

QString Report::templatePath(const QString &fileName)
{
    return AppPaths::resourcePath(QStringLiteral("report/") + fileName);
}

// A failed load also empties the template, so that an earlier one is not printed in its place.
// m_missing then makes the preparer return a page with the error text.
bool Report::loadFromFile(const QString &path)
{
    m_missing.clear();
    m_loadError.clear();
    // Loading goes into a local template, so a file that fails halfway leaves nothing of itself in
    // m_template.
    ReportTemplate t;
    QString error;
    if (!QFileInfo::exists(path)) {
        m_template = ReportTemplate();
        m_missing = path;
        m_loadError = QStringLiteral("打印模板文件不存在：%1").arg(path);
        return false;
    }
    if (!t.load(path, &error)) {
        m_template = ReportTemplate();
        m_missing = path;
        m_loadError = QStringLiteral("打印模板文件无法读取：%1（%2）").arg(path, error);
        return false;
    }
    m_template = std::move(t);
    return true;
}

void Report::setTemplate(const ReportTemplate &t)
{
    // A template set directly ends an earlier load failure; with m_missing still filled, the
    // preparer would print the error page instead.
    m_template = t;
    m_missing.clear();
    m_loadError.clear();
}

void Report::setVariable(const QString &name, const QVariant &value)
{
    // Keys are stored and looked up in lower case, so templates may write names in any case. A
    // variable that was not set prints blank.
    m_variables.insert(name.toLower(), value);
}

QVariant Report::variable(const QString &name) const
{
    return m_variables.value(name.toLower());
}

void Report::setDataset(const QString &name, const ResultSet &rows)
{
    // Same lower-case keys as the variables; a second set under the same name replaces the first.
    m_datasets.insert(name.toLower(), rows);
}

void Report::setDataset(const QString &name, const QueryModel &model)
{
    setDataset(name, model.result().toResultSet());
}

// Lays the bands out on pages and fills in the texts.
class ReportPreparer {
public:
    // m_page refers to this object's own copy of the template, so m_t must stay declared before it
    // and a preparer must not be copied. The Report is held by reference and must outlive the run.
    explicit ReportPreparer(const Report &r) : m_r(r), m_t(r.m_template), m_page(m_t.page) {}

    PreparedReport run();

private:
    // A range of master rows, end excluded, that SUM and COUNT cover: the whole list, a group or a
    // page.
    struct Scope { int first = 0, end = 0; };
    // A printed text that waits for the number of pages. It is found again by page and index,
    // because pointers would break as the lists grow.
    struct Deferred { int page, index; QStringList pieces; };

    const ResultSet *dataset(const QString &name) const
    {
        auto it = m_r.m_datasets.constFind(name.toLower());
        return it == m_r.m_datasets.cend() ? nullptr : &it.value();
    }
    bool isMaster(const QString &name) const
    {
        // False until run has chosen the master dataset. parsed stores the answer, so no text may
        // be parsed before that.
        return m_master && name.compare(m_masterName, Qt::CaseInsensitive) == 0;
    }
    // The dataset and column an expression names, looked up once.
    struct Ref {
        // rows stays null for an unknown dataset and column stays -1 for an unknown field;
        // evaluate then gives a blank, or 0 for a total.
        const ResultSet *rows = nullptr;
        int column = -1;
        bool master = false;
    };
    // A text's pieces, parsed once per preparation, with their references.
    struct Parsed {
        QVector<Piece> pieces;
        QVector<Ref> refs;
    };
    const Parsed &parsed(const QString &text) const;
    QVariant evaluate(const Piece &p, const Ref &ref, const Scope &scope) const;
    QString evalPlain(const QString &text, const Scope &scope) const;
    QString valueText(const QVariant &v, const QString &format) const;

    // A field's text for the current row; *number takes its value when the
    // field is one numeric expression. Page totals leave a gap per piece.
    QStringList fieldText(const ReportText &f, const Scope &scope, QVariant *number) const;
    // The rectangle is relative to the band. More than one part means that a page total belongs
    // between the parts.
    struct Filled { PreparedText text; QStringList parts; };
    QVector<Filled> fill(const ReportBand &band, const Scope &scope) const;
    // How much taller than the band its filled texts need it: wrapped names
    // and notes show whole.
    double growth(const ReportBand &band, const QVector<Filled> &texts) const;
    // The lines a filled text needs in its width (1 when it fits or does not wrap).
    int linesNeeded(const PreparedText &t) const;
    // Grows every field of a title, header or summary band that needs more
    // lines, and moves the fields under it down; returns how much taller the
    // band becomes.
    double stretch(QVector<Filled> &texts) const;
    void put(const QVector<Filled> &texts, const ReportBand &band, double grow, double x, double y,
             bool growFoot = true);

    void startPage();
    void finishPage();
    // Places a band (whose fields stretch unless told); returns the height it took.
    double place(const ReportBand &band, double x, double y, const Scope &scope, bool stretched = true);
    // A data band (or group header) where it fits; `keepWith` is the room the
    // band after it needs on the same page, and `group`, for data rows, the
    // group whose header is repeated on a new page.
    void dataBand(const ReportBand &band, const Scope &scope, double keepWith = 0, const Scope *group = nullptr);
    double bandHeight(const ReportBand &band, const Scope &scope) const;
    void fitColumns();

    const Report &m_r;
    ReportTemplate m_t;  // a copy: a list's columns are fitted to its figures
    // Texts parsed so far (node-based: references stay valid as it grows).
    mutable std::unordered_map<QString, Parsed> m_parsed;
    const ReportPageSetup &m_page;
    PreparedReport m_out;
    QVector<Deferred> m_deferred;

    // These point into m_t.bands, so bands must not be added or removed once run has set them.
    // Changing the fields inside a band, as fitColumns does, is fine.
    const ReportBand *m_title = nullptr, *m_pageHeader = nullptr, *m_columnHeader = nullptr,
                     *m_groupHeader = nullptr, *m_data = nullptr, *m_groupFooter = nullptr,
                     *m_summary = nullptr, *m_pageFooter = nullptr;
    const ResultSet *m_master = nullptr;
    QString m_masterName;
    int m_rowCount = 0;
    // Field and LINE# read the row from here and not from the scope, so whoever fills a band sets
    // it first.
    int m_row = 0;          // the current row of the master dataset
    int m_rowsDone = 0;     // rows printed so far
    int m_pageFirstRow = 0; // first row printed on the current page
    // m_y is where the next band goes, m_pageMaxY the lowest point reached in any column,
    // m_columnTop where each column starts and m_limit where the page footer begins.
    double m_y = 0, m_pageMaxY = 0, m_columnTop = 0, m_limit = 0;
    int m_column = 0;
};

// The key is the text alone, so a template text is parsed once however many rows print it.
// References to datasets and columns are kept with it, which is why the datasets must not change
// during a run.
const ReportPreparer::Parsed &ReportPreparer::parsed(const QString &text) const
{
    auto it = m_parsed.find(text);
    if (it != m_parsed.end())
        return it->second;
    Parsed p;
    p.pieces = parseText(text);
    p.refs.reserve(p.pieces.size());
    for (const Piece &piece : p.pieces) {
        Ref ref;
        if (!piece.dataset.isEmpty()) {
            ref.rows = dataset(piece.dataset);
            ref.master = isMaster(piece.dataset);
            if (ref.rows && !piece.field.isEmpty())
                ref.column = ref.rows->column(piece.field);
        }
        p.refs.append(ref);
    }
    return m_parsed.emplace(text, std::move(p)).first->second;
}

QVariant ReportPreparer::evaluate(const Piece &p, const Ref &ref, const Scope &scope) const
{
    switch (p.kind) {
    case Piece::Literal:
        return p.text;
    case Piece::Variable:
        return m_r.variable(p.text);
    case Piece::Field: {
        if (!ref.rows || ref.rows->isEmpty() || ref.column < 0)
            return {};
        // The master gives its current row, kept within its range; any other dataset gives its
        // first row.
        const int row = ref.master ? qBound(0, m_row, ref.rows->rowCount() - 1) : 0;
        return ref.rows->value(row, ref.column);
    }
    case Piece::Sum: {
        // A column whose every row is blank (costs left out of a print) has no
        // total to show: its sum prints blank, not 0. The total is kept in 128 bits,
        // so that a long list of large figures still prints its sum.
        DecimalSum total;
        // Two flags tell "no rows" from "only blank rows". Without rows, or with an unknown
        // column, the total is 0 and prints as such.
        bool rows = false, figures = false;
        if (ref.rows && ref.column >= 0) {
            // A master column is summed over the scope, so one expression gives a group, page or
            // list total depending on its band. Other datasets are summed whole.
            const int first = ref.master ? scope.first : 0;
            const int end = ref.master ? scope.end : ref.rows->rowCount();
            for (int i = first; i < end; ++i) {
                const QVariant v = ref.rows->value(i, ref.column);
                rows = true;
                if (v.isNull())
                    continue;
                figures = true;
                total += Decimal::fromVariant(v);
            }
        }
        if (rows && !figures)
            return QVariant();
        // The common case goes back to a plain Decimal; only a total too large for it stays a
        // DecimalSum. Formatter and plain text accept both.
        if (total.fitsDecimal())
            return QVariant::fromValue(total.toDecimal());
        return QVariant::fromValue(total);
    }
    case Piece::Count:
        // A named dataset that is not the master counts all its rows, or 0 when unknown. Otherwise
        // the rows of the scope are counted.
        if (!p.dataset.isEmpty() && !ref.master)
            return qlonglong(ref.rows ? ref.rows->rowCount() : 0);
        return qlonglong(scope.end - scope.first);
    case Piece::Page:
        // startPage appends the page before its bands are filled, so the size is already the
        // number of the current page, from 1.
        return qlonglong(m_out.pages.size());
    case Piece::Line:
        // Numbers run through the whole list and do not start again with a page or group.
        return qlonglong(m_row + 1);
    case Piece::TotalPages:
        return {};
    }
    return {};
}

QString ReportPreparer::valueText(const QVariant &v, const QString &format) const
{
    // This format is a marker that stands for the quantity format set in the report. That one must
    // not be the marker itself, or the call would never end.
    if (format == kQuantityFormat)
        return valueText(v, m_r.m_quantityFormat);
    if (isNumeric(v) && !format.isEmpty())
        return m_r.m_formatter(v, format);
    return plainText(v);
}

// Joins the values without display formats. run uses it for group keys, which are compared and not
// printed.
QString ReportPreparer::evalPlain(const QString &text, const Scope &scope) const
{
    QString out;
    const Parsed &parts = parsed(text);
    for (int i = 0; i < parts.pieces.size(); ++i)
        out += valueText(evaluate(parts.pieces.at(i), parts.refs.at(i), scope), QString());
    return out;
}

// Returns one part more than the text has page totals. "第[PAGE#]页共[TOTALPAGES#]页" on page 1 gives
// "第1页共" and "页"; run joins them with the total at the end.
QStringList ReportPreparer::fieldText(const ReportText &f, const Scope &scope, QVariant *number) const
{
    const Parsed &text = parsed(f.text);
    const QVector<Piece> &pieces = text.pieces;
    QStringList parts{QString()};
    for (int i = 0; i < pieces.size(); ++i) {
        const Piece &p = pieces.at(i);
        if (p.kind == Piece::TotalPages) {
            parts.append(QString());
            continue;
        }
        const QVariant v = evaluate(p, text.refs.at(i), scope);
        // Counters are whole numbers: the display format is for values.
        const bool counter = p.kind == Piece::Count || p.kind == Piece::Page || p.kind == Piece::Line;
        parts.last() += valueText(v, counter ? QString() : f.displayFormat);
        // Text around the expression, or a second expression, means the field is no single number,
        // and *number stays unset.
        if (number && pieces.size() == 1 && isNumeric(v))
            *number = v;
    }
    return parts;
}

QVector<ReportPreparer::Filled> ReportPreparer::fill(const ReportBand &band, const Scope &scope) const
{
    QVector<Filled> out;
    out.reserve(band.texts.size());
    for (const ReportText &f : band.texts) {
        Filled t{placeReportText(f, band.type, 0, 0), {}};
        t.parts = fieldText(f, scope, &t.text.number);
        // The total is still missing from this text, so its digits are not part of any width
        // measured from it.
        t.text.text = t.parts.join(QString());
        out.append(std::move(t));
    }
    return out;
}

// Estimates lines from the text width. With 20 mm of room, a sentence of 39 mm gives 39 * 1.08 /
// 20 = 2.1 and so 3 lines, while an unbroken word of that width gives 2. Figures are never broken.
// An empty paragraph still takes a line.
int ReportPreparer::linesNeeded(const PreparedText &t) const
{
    if (!t.wordWrap || t.text.isEmpty() || reportTextIsFigure(t.text))
        return 1;
    // Padding is taken off both sides. A field narrower than its padding could not be measured by
    // dividing, so it counts as one line.
    const double room = t.rect.width() - 2 * kReportTextPadding;
    if (room <= 0)
        return 1;
    int lines = 0;
    for (const QString &paragraph : t.text.split(QLatin1Char('\n'))) {
        const double width = reportTextWidth(paragraph, t.font);
        if (reportTextIsWord(paragraph)) {
            // A word a little too wide shrinks a little (see kReportWordShrink);
            // a longer one breaks anywhere.
            lines += width * kReportWordShrink <= room ? 1 : int(std::ceil(width / room));
            continue;
        }
        // A little spare for the room lost where a line breaks between words.
        lines += width <= room ? 1 : int(std::ceil(width * 1.08 / room));
    }
    return lines;
}

double ReportPreparer::growth(const ReportBand &band, const QVector<Filled> &texts) const
{
    double grow = 0;
    for (const Filled &f : texts) {
        const PreparedText &t = f.text;
        // Only fields that reach the band's foot can grow with the band in put, so only these may
        // ask for more height.
        if (t.rect.bottom() < band.height - 1e-6)
            continue;
        // Example: two lines at 10 points need 2 * 5.1 + 0.8 = 11 mm; a field 6 mm high makes the
        // band grow by 5 mm.
        if (const int lines = linesNeeded(t); lines > 1)
            grow = qMax(grow, lines * reportLineHeight(t.font) + 0.8 - t.rect.height());
    }
    return grow;
}

// Works in rows of fields that share a top. If a row from 0 to 6 mm needs 5 mm more, all fields
// starting at 0 get 5 mm higher and those starting at 6 mm or below move down by 5 mm. A field
// starting at 3 mm overlaps the row and stays.
double ReportPreparer::stretch(QVector<Filled> &texts) const
{
    constexpr double eps = 1e-6;
    // The rows of fields that grow, by their top: how much, and where they end.
    QMap<double, QPair<double, double>> rows; // top -> grow, bottom
    for (const Filled &f : texts) {
        const PreparedText &t = f.text;
        const int lines = linesNeeded(t);
        const double need = lines > 1 ? lines * reportLineHeight(t.font) + 0.8 - t.rect.height() : 0;
        if (need <= eps)
            continue;
        // The top is rounded to a thousandth, so that tiny differences in the template do not
        // split one row into two.
        auto &row = rows[std::round(t.rect.top() * 1000) / 1000];
        row.first = qMax(row.first, need);
        row.second = qMax(row.second, t.rect.bottom());
    }
    if (rows.isEmpty())
        return 0;
    double total = 0;
    for (const auto &row : rows)
        total += row.first;
    for (Filled &f : texts) {
        QRectF &r = f.text.rect;
        double shift = 0, own = 0;
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            if (std::abs(it.key() - r.top()) < 1e-3)
                own = it.value().first;
            else if (it.value().second <= r.top() + eps)
                shift += it.value().first;
        }
        // Moved only after the loop over the rows, because the comparisons need the field's
        // original top.
        r.translate(0, shift);
        r.setHeight(r.height() + own);
    }
    return total;
}

// Adds the band's position to the filled texts and appends them to the last page. It does not move
// m_y; that is left to the callers.
void ReportPreparer::put(const QVector<Filled> &texts, const ReportBand &band, double grow, double x, double y,
                         bool growFoot)
{
    PreparedPage &page = m_out.pages.last();
    for (const Filled &f : texts) {
        PreparedText t = f.text;
        // Fields reaching the band's foot grow with it, so that frames stay closed.
        if (growFoot && grow > 0 && t.rect.bottom() >= band.height - 1e-6)
            t.rect.setHeight(t.rect.height() + grow);
        t.rect.translate(x, y);
        // The size before the append below is the index this text will have; the two must stay in
        // this order.
        if (f.parts.size() > 1)
            m_deferred.append({int(m_out.pages.size()) - 1, int(page.texts.size()), f.parts});
        page.texts.append(std::move(t));
    }
    // Kept as a maximum, because a later column may end higher than an earlier one and the summary
    // has to clear both.
    m_pageMaxY = qMax(m_pageMaxY, y + band.height + grow);
}

double ReportPreparer::place(const ReportBand &band, double x, double y, const Scope &scope, bool stretched)
{
    QVector<Filled> texts = fill(band, scope);
    const double grow = stretched ? stretch(texts) : 0;
    // stretch has already sized the fields one by one, so growing those at the foot again would
    // make them too tall.
    put(texts, band, grow, x, y, false);
    return band.height + grow;
}

// Measures a band without placing it, so that another band can reserve room for it. The texts are
// filled for the current m_row, which the caller must have set.
double ReportPreparer::bandHeight(const ReportBand &band, const Scope &scope) const
{
    return band.height + growth(band, fill(band, scope));
}

// The page is appended before its heads are filled, since PAGE# counts the pages. The title comes
// first and only on page 1; the other heads are repeated on each page.
void ReportPreparer::startPage()
{
    PreparedPage page;
    page.width = m_page.pageWidth();
    page.height = m_page.pageHeight();
    m_out.pages.append(page);
    // Rows from here on belong to this page; the footer totals them.
    m_pageFirstRow = m_rowsDone;
    m_y = m_page.topMargin;
    m_pageMaxY = m_y;
    m_column = 0;
    const Scope all{0, m_rowCount};
    const double left = m_page.leftMargin;
    if (m_out.pages.size() == 1 && m_title)
        m_y += place(*m_title, left, m_y, all);
    if (m_pageHeader)
        m_y += place(*m_pageHeader, left, m_y, all);
    // Column heads keep their height: the columns are fitted to them.
    if (m_columnHeader)
        m_y += place(*m_columnHeader, left, m_y, all, false);
    // New columns start at this height, below all the heads.
    m_columnTop = m_y;
    // The footer is taken at its template height, which holds because finishPage places it without
    // stretching.
    m_limit = m_page.pageHeight() - m_page.bottomMargin - (m_pageFooter ? m_pageFooter->height : 0);
}

// Prints the page footer for the rows of this page only. If 20 rows are done when row 20 breaks
// the page, the footer sees row 19 as current and totals rows 0 to 19.
void ReportPreparer::finishPage()
{
    if (!m_pageFooter)
        return;
    // A page can end while the next row is already being placed, so the caller's row is put back
    // afterwards.
    const int saved = m_row;
    m_row = qMax(0, m_rowsDone - 1);
    place(*m_pageFooter, m_page.leftMargin, m_limit, Scope{m_pageFirstRow, m_rowsDone}, false);
    m_row = saved;
}

void ReportPreparer::dataBand(const ReportBand &band, const Scope &scope, double keepWith, const Scope *group)
{
    constexpr double eps = 1e-6;
    // A band taller than the page goes on a fresh page and overflows; it
    // never starts page after page. A group header does not stay alone at a
    // page's foot, and one asked to is printed again where its group goes on
    // over a page break.
    QVector<Filled> texts = fill(band, scope);
    const double grow = growth(band, texts);
    const double height = band.height + grow;
    const bool fresh = m_y <= m_columnTop + eps;
    // keepWith counts only in this test and takes no space. With the limit at 280, a row of 8 mm
    // at 265 would fit, but with a subtotal of 10 mm after it 283 is reached and both move on.
    if (!fresh && m_y + height + keepWith > m_limit + eps) {
        bool newPage = false;
        // The next column of the page is used up before a new page is started. A group header is
        // not repeated for a change of column.
        if (m_column + 1 < m_page.columns) {
            ++m_column;
            m_y = m_columnTop;
        } else {
            finishPage();
            startPage();
            newPage = true;
            // Page counters of the row follow it to its page.
            texts = fill(band, scope);
        }
        // Headers and footers pass no group, so only data rows bring the header back and a header
        // cannot repeat itself.
        if (newPage && group && m_groupHeader && m_groupHeader->reprintOnNewPage) {
            const QVector<Filled> head = fill(*m_groupHeader, *group);
            const double headGrow = growth(*m_groupHeader, head);
            put(head, *m_groupHeader, headGrow, m_page.leftMargin + m_column * m_page.effectiveColumnWidth(), m_y);
            m_y += m_groupHeader->height + headGrow;
        }
    }
    put(texts, band, grow, m_page.leftMargin + m_column * m_page.effectiveColumnWidth(), m_y);
    m_y += height;
}

// Widens the columns of a list built in code so that each figure, heading and
// total prints whole, taking the room from columns with room to spare and
// from text columns (which wrap). What still does not fit is shrunk when
// painted.
void ReportPreparer::fitColumns()
{
    // The columns are taken from the first data band, the one run prints as well.
    ReportBand *data = nullptr;
    for (ReportBand &b : m_t.bands)
        if (b.type == ReportBandType::MasterData && !data)
            data = &b;
    if (!data || !m_master)
        return;
    struct Column {
        // need is the width of the widest content with padding, floor the least width the column
        // may shrink to. figure holds while every cell is a single word.
        double x = 0, width = 0, need = 0, floor = 0;
        bool figure = true;
        QVector<ReportText *> fields;
    };
    // Cell3, Head3 and Total3 share the key "3" and are moved and sized together.
    QMap<QString, Column> columns;  // by the number after Cell/Head/Total
    const auto number = [](const QString &name, const char *prefix) {
        return name.startsWith(QLatin1String(prefix)) ? name.mid(int(qstrlen(prefix))) : QString();
    };
    for (ReportText &f : data->texts)
        if (const QString n = number(f.name, "Cell"); !n.isEmpty()) {
            Column &c = columns[n];
            c.x = f.x;
            c.width = f.width;
            c.fields << &f;
        }
    // A template whose fields are not named this way is left as it is.
    if (columns.isEmpty())
        return;
    const double pad = 2 * kReportTextPadding + 0.4;
    const Scope all{0, m_rowCount};
    QVector<ReportText *> groups;
    for (ReportBand &b : m_t.bands) {
        if (b.type != ReportBandType::ColumnHeader && b.type != ReportBandType::Summary)
            continue;
        for (ReportText &f : b.texts) {
            if (b.type == ReportBandType::ColumnHeader && f.name.startsWith(QLatin1String("Group"))) {
                groups << &f;
                continue;
            }
            const QString n = number(f.name, b.type == ReportBandType::ColumnHeader ? "Head" : "Total");
            auto it = columns.find(n);
            if (n.isEmpty() || it == columns.end())
                continue;
            it->fields << &f;
            // Totals are measured with the last row current, as the summary will print them.
            m_row = qMax(0, m_rowCount - 1);
            const QString text = fieldText(f, all, nullptr).join(QString());
            // A heading counts even when it could wrap, as the heads do not grow in height. A
            // total that could wrap is left out.
            if (reportTextIsWord(text) || b.type == ReportBandType::ColumnHeader)
                it->need = qMax(it->need, reportTextWidth(text, f.font) + pad);
        }
    }
    // Example for a text column 30 mm wide at 10 points: the larger of 18 mm and two line heights,
    // 10.2 mm, is its floor, so it can give up 12 mm.
    for (Column &c : columns) {
        const ReportText &cell = *c.fields.first();
        // m_row is the loop variable because fieldText reads the row from it. The loop ends at the
        // first cell that is not a single word, which makes the column a text column.
        for (m_row = 0; m_row < m_rowCount && c.figure; ++m_row) {
            const QString text = fieldText(cell, all, nullptr).join(QString());
            if (!reportTextIsWord(text))
                c.figure = false;
            else
                c.need = qMax(c.need, reportTextWidth(text, cell.font) + pad);
        }
        // A text column wraps: it gives up to 40 % of its width.
        c.floor = c.figure ? qMin(c.width, c.need) : qMin(c.width, qMax(0.6 * c.width, 2 * reportLineHeight(cell.font)));
    }
    m_row = 0;
    // deficit is what the figure columns lack together, slack what the others can spare.
    double deficit = 0, slack = 0;
    for (const Column &c : columns) {
        if (c.figure && c.need > c.width)
            deficit += c.need - c.width;
        else
            slack += c.width - c.floor;
    }
    if (deficit <= 1e-6 || slack <= 1e-6)
        return;
    // The smaller amount is moved, shared in proportion, so the total width stays the same. With 6
    // mm lacking and 12 mm to spare, each giver loses half its spare; the other way round, each
    // taker gets half of what it lacks.
    const double moved = qMin(deficit, slack);
    QVector<Column *> ordered;
    for (Column &c : columns)
        ordered << &c;
    // The map orders its keys as text, with "10" before "2", so the columns are put in their order
    // on the page here.
    std::sort(ordered.begin(), ordered.end(), [](const Column *a, const Column *b) { return a->x < b->x; });
    // Columns are set edge to edge from the leftmost one, so each new width shifts all columns to
    // its right.
    double x = ordered.first()->x;
    QVector<QPair<double, double>> spans;  // old x and new x of each column, for the group headings
    QVector<double> widths;
    for (Column *c : ordered) {
        const double w = (c->figure && c->need > c->width) ? c->width + (c->need - c->width) * moved / deficit
                                                           : c->width - (c->width - c->floor) * moved / slack;
        spans.append({c->x, x});
        widths << w;
        for (ReportText *f : c->fields) {
            f->x = x;
            f->width = w;
        }
        x += w;
    }
    // A group heading follows the columns whose old left edge lay under it. One from 20 to 60 over
    // columns at 20 and 40, now at 20 and 45 with widths 25 and 18, becomes 43 wide at 20. A
    // heading over no column stays.
    for (ReportText *g : groups) {
        double gx = -1, gw = 0;
        for (int i = 0; i < spans.size(); ++i)
            if (spans.at(i).first >= g->x - 1e-6 && spans.at(i).first < g->x + g->width - 1e-6) {
                if (gx < 0)
                    gx = spans.at(i).second;
                gw += widths.at(i);
            }
        if (gx >= 0) {
            g->x = gx;
            g->width = gw;
        }
    }
}

// Meant for one call per object, since pages, counters and parsed texts build up in the members.
PreparedReport ReportPreparer::run()
{
    m_out.name = m_t.name;
    // A template that could not be loaded gives one page showing the message; missingTemplate lets
    // the caller tell it from a real report.
    if (!m_r.m_missing.isEmpty()) {
        m_out.missingTemplate = m_r.m_missing;
        m_out.message = m_r.m_loadError;
        PreparedPage page;
        PreparedText t;
        t.rect = QRectF(15, 40, 180, 30);
        t.text = m_out.message;
        t.font.pointSize = 14;
        t.hAlign = ReportHAlign::Center;
        t.band = ReportBandType::ReportTitle;
        page.texts.append(t);
        m_out.pages.append(page);
        return m_out;
    }

    for (const ReportBand &b : m_t.bands) {
        const ReportBand **slot = nullptr;
        switch (b.type) {
        case ReportBandType::ReportTitle: slot = &m_title; break;
        case ReportBandType::PageHeader: slot = &m_pageHeader; break;
        case ReportBandType::ColumnHeader: slot = &m_columnHeader; break;
        case ReportBandType::GroupHeader: slot = &m_groupHeader; break;
        case ReportBandType::MasterData: slot = &m_data; break;
        case ReportBandType::GroupFooter: slot = &m_groupFooter; break;
        case ReportBandType::Summary: slot = &m_summary; break;
        case ReportBandType::PageFooter: slot = &m_pageFooter; break;
        }
        // The first band of each type is used and further ones are ignored.
        if (!*slot)
            *slot = &b;
    }
    // The master has to be known before fitColumns, which parses the first texts and so fixes
    // which references are to the master. Without the dataset there are no rows, but heads and
    // summary still print.
    if (m_data) {
        m_masterName = m_data->dataset;
        m_master = dataset(m_masterName);
        m_rowCount = m_master ? m_master->rowCount() : 0;
    }
    if (m_t.fitColumns)
        fitColumns();

    // Group keys first, so a group header can total its own rows.
    QStringList keys;
    // Only neighbouring rows with equal keys form a group, so the rows must come sorted; a key
    // that returns later opens a new group.
    if (m_groupHeader)
        for (m_row = 0; m_row < m_rowCount; ++m_row)
            keys << evalPlain(m_groupHeader->condition, Scope{});

    m_row = 0;
    startPage();
    int groupStart = 0;
    Scope group;
    // Rows are counted only when a data band exists, so m_data is never null inside this loop.
    for (int i = 0; i < m_rowCount; ++i) {
        if (m_groupHeader && (i == 0 || keys.at(i) != keys.at(i - 1))) {
            if (i > 0 && m_groupFooter) {
                // The closing footer belongs to the group before, so its fields must read that
                // group's last row.
                m_row = i - 1;
                dataBand(*m_groupFooter, Scope{groupStart, i});
            }
            groupStart = i;
            // Looks ahead for the group's end, so that totals in the header cover rows not yet
            // printed. Keys A, A, B give the ranges 0 to 2 and 2 to 3, end excluded.
            int end = i + 1;
            while (end < m_rowCount && keys.at(end) == keys.at(i))
                ++end;
            group = Scope{i, end};
            m_row = i;
            // The header keeps its group's first row with it.
            dataBand(*m_groupHeader, group, bandHeight(*m_data, Scope{0, m_rowCount}));
        }
        m_row = i;
        // A group's last row keeps its footer (the subtotal) with it: the
        // footer never starts a page alone.
        double keepWith = 0;
        // The footer is measured here only to reserve its room; it is printed at the next change
        // of key or after the loop.
        if (m_groupHeader && m_groupFooter && (i + 1 == m_rowCount || keys.at(i + 1) != keys.at(i))) {
            keepWith = bandHeight(*m_groupFooter, Scope{groupStart, i + 1});
            m_row = i;
        }
        dataBand(*m_data, Scope{0, m_rowCount}, keepWith, m_groupHeader ? &group : nullptr);
        // Counted only after the row is placed: if placing it breaks the page, the footer of the
        // old page must not include it.
        m_rowsDone = i + 1;
    }
    // The loop closes a group when the key changes, so the last group is still open here.
    if (m_groupHeader && m_groupFooter && m_rowCount > 0) {
        m_row = m_rowCount - 1;
        dataBand(*m_groupFooter, Scope{groupStart, m_rowCount});
    }
    if (m_summary) {
        m_row = qMax(0, m_rowCount - 1);
        // With several columns the last may end above the others, so the summary starts below the
        // lowest.
        double y = qMax(m_y, m_pageMaxY);
        // This filling serves only to measure; place fills the band again, so that a page number
        // in it is that of the page it lands on.
        QVector<Filled> texts = fill(*m_summary, Scope{0, m_rowCount});
        const double height = m_summary->height + stretch(texts);
        // On a page with nothing below the heads a new page would give no more room, so the
        // summary stays and overflows.
        if (y > m_columnTop + 1e-6 && y + height > m_limit + 1e-6) {
            finishPage();
            startPage();
            y = m_y;
        }
        m_y = y + place(*m_summary, m_page.leftMargin, y, Scope{0, m_rowCount});
    }
    // startPage does not close the page before it, so the last footer is printed here.
    finishPage();

    // Only now is the number of pages final. Joining the parts puts it into each gap, also where a
    // text shows it more than once.
    const QString total = QString::number(m_out.pages.size());
    for (const Deferred &d : m_deferred)
        m_out.pages[d.page].texts[d.index].text = d.pieces.join(total);
    return m_out;
}

PreparedReport Report::prepare() const
{
    // A new preparer for each call leaves the Report unchanged, so it can be prepared again with
    // other data.
    return ReportPreparer(*this).run();
}

} // namespace jxc
