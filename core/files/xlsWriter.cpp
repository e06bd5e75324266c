#include "core/files/xlsWriter.h"

#include "core/Comm.h"
#include "core/Database.h"
#include "core/Decimal.h"

#include <QFile>
#include <QtEndian>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cmath>
#include <cstring>
#include <mutex>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

namespace jxc {

namespace {

// BIFF8 limits.
constexpr int kMaxRows = 65536;
constexpr int kMaxCols = 256;
constexpr int kMaxRecordData = 8224;
constexpr int kMaxTextLength = 32767;
constexpr int kMaxSheetName = 31;
constexpr quint16 kCellXf = 15; // the default cell format after the 15 style formats

// Record types used below.
enum : quint16 {
    rBOF = 0x0809, rEOF = 0x000A, rINTERFACEHDR = 0x00E1, rMMS = 0x00C1, rINTERFACEEND = 0x00E2,
    rCODEPAGE = 0x0042, rDSF = 0x0161, rTABID = 0x013D, rFNGROUPCOUNT = 0x009C,
    rWINDOWPROTECT = 0x0019, rPROTECT = 0x0012, rPASSWORD = 0x0013, rPROT4REV = 0x01AF,
    rPROT4REVPASS = 0x01BC, rBACKUP = 0x0040, rHIDEOBJ = 0x008D, rWINDOW1 = 0x003D, rDATEMODE = 0x0022,
    rPRECISION = 0x000E, rREFRESHALL = 0x01B7, rBOOKBOOL = 0x00DA, rFONT = 0x0031, rXF = 0x00E0,
    rSTYLE = 0x0293, rUSESELFS = 0x0160, rBOUNDSHEET = 0x0085, rCOUNTRY = 0x008C, rSST = 0x00FC,
    rCONTINUE = 0x003C, rEXTSST = 0x00FF, rCALCMODE = 0x000D, rCALCCOUNT = 0x000C, rREFMODE = 0x000F,
    rITERATION = 0x0011, rDELTA = 0x0010, rSAVERECALC = 0x005F, rGUTS = 0x0080,
    rDEFAULTROWHEIGHT = 0x0225, rWSBOOL = 0x0081, rDEFCOLWIDTH = 0x0055, rCOLINFO = 0x007D, rDIMENSIONS = 0x0200,
    rROW = 0x0208, rLABELSST = 0x00FD, rNUMBER = 0x0203, rRK = 0x027E, rWINDOW2 = 0x023E, rFORMAT = 0x041E,
    rMERGEDCELLS = 0x00E5,
};

constexpr quint16 kFirstFormat = 164; // number of the first format a workbook defines
const QString kDateFormat = QStringLiteral("yyyy-mm-dd");
const QString kDateTimeFormat = QStringLiteral("yyyy-mm-dd hh:mm:ss");

// Little-endian record payload builder.
class Bytes {
public:
    Bytes &u8(quint8 v) { m_data.append(char(v)); return *this; }
    Bytes &u16(quint16 v) { return u8(v & 0xFF).u8(v >> 8); }
    Bytes &u32(quint32 v) { return u16(v & 0xFFFF).u16(v >> 16); }
    Bytes &f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        return u32(quint32(bits)).u32(quint32(bits >> 32));
    }
    Bytes &raw(const QByteArray &b) { m_data.append(b); return *this; }
    const QByteArray &data() const { return m_data; }
    int size() const { return int(m_data.size()); }

private:
    QByteArray m_data;
};

bool fitsLatin1(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// Characters of a BIFF8 string: one byte each when every character fits, else UTF-16LE.
QByteArray stringChars(const QString &s, bool compressed)
{
    QByteArray out;
    out.reserve(s.size() * (compressed ? 1 : 2));
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        if (!compressed)
            out.append(char(c.unicode() >> 8));
    }
    return out;
}

// A string with an 8-bit (sheet and font names) or 16-bit (other texts) character count.
QByteArray biffString(const QString &s, bool shortCount)
{
    const bool compressed = fitsLatin1(s);
    Bytes b;
    if (shortCount)
        b.u8(quint8(s.size()));
    else
        b.u16(quint16(s.size()));
    b.u8(compressed ? 0x00 : 0x01).raw(stringChars(s, compressed));
    return b.data();
}

class Stream {
public:
    void record(quint16 type, const Bytes &payload) { record(type, payload.data()); }
    void record(quint16 type, const QByteArray &payload)
    {
        Q_ASSERT(payload.size() <= kMaxRecordData);
        Bytes h;
        h.u16(type).u16(quint16(payload.size()));
        m_data.append(h.data()).append(payload);
    }
    void patchU32(int pos, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            m_data[pos + i] = char((v >> (8 * i)) & 0xFF);
    }
    int pos() const { return int(m_data.size()); }
    QByteArray &data() { return m_data; }
    void reserve(qsizetype n) { m_data.reserve(m_data.size() + n); }
    // `n` more bytes at the end, for the caller to write records into: a sheet has
    // hundreds of thousands of cell records.
    uchar *grow(int n)
    {
        const qsizetype at = m_data.size();
        m_data.resize(at + n);
        return reinterpret_cast<uchar *>(m_data.data()) + at;
    }

private:
    QByteArray m_data;
};

// What a cell holds after classification.
struct Cell {
    enum Kind { Empty, Text, Number } kind = Empty;
    QString text;
    double number = 0;
    const QString *dateFormat = nullptr; // the format a date cell takes when its column has none
};

// Days since 30 December 1899, the spreadsheet's day 0 (dates after February 1900).
double serialDay(const QDate &day)
{
    return double(day.toJulianDay() - QDate(1899, 12, 30).toJulianDay());
}

Cell classify(const QVariant &v)
{
    Cell c;
    if (!v.isValid() || v.isNull())
        return c;
    if (v.metaType().id() == QMetaType::QDate) {
        c.kind = Cell::Number;
        c.number = serialDay(v.toDate());
        c.dateFormat = &kDateFormat;
        return c;
    }
    if (v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime t = v.toDateTime();
        c.kind = Cell::Number;
        c.number = serialDay(t.date()) + t.time().msecsSinceStartOfDay() / 86400000.0;
        c.dateFormat = &kDateTimeFormat;
        return c;
    }
    if (v.metaType() == QMetaType::fromType<Decimal>()) {
        c.kind = Cell::Number;
        c.number = v.value<Decimal>().toDouble();
        return c;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
        c.number = v.toDouble();
        if (std::isfinite(c.number))
            c.kind = Cell::Number;
        return c;
    default:
        break;
    }
    c.text = v.toString();
    if (c.text.isEmpty())
        return c;
    c.text = xlsCellText(c.text);
    c.kind = Cell::Text;
    return c;
}

// RK form of a number when it has one: a 30-bit integer, optionally scaled by 100.
bool toRk(double v, quint32 *rk)
{
    constexpr double limit = 536870912.0; // 2^29
    if (v == std::floor(v) && std::fabs(v) < limit) {
        *rk = (quint32(qint32(v)) << 2) | 0x2;
        return true;
    }
    const double scaled = std::round(v * 100.0);
    if (std::fabs(scaled) < limit && scaled / 100.0 == v) {
        *rk = (quint32(qint32(scaled)) << 2) | 0x3;
        return true;
    }
    return false;
}

// One sheet of the written file: a slice of a caller's sheet.
struct OutSheet {
    QString name;
    const QVector<QVector<QVariant>> *rows = nullptr;
    const QStringList *formats = nullptr;
    const QVector<XlsOutSheet::Span> *spans = nullptr; // within the head rows
    int head = 0; // head rows repeated before the slice on a continuation sheet
    int first = 0, count = 0;
    const QVector<QVariant> &row(int i) const { return i < head ? rows->at(i) : rows->at(first + i - head); }
    int rowCount() const { return count + head; }
};

QString cleanSheetName(const QString &name, int index)
{
    QString n = name.trimmed();
    for (QChar &c : n)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    if (n.startsWith(QLatin1Char('\'')))
        n[0] = QLatin1Char('_');
    if (n.isEmpty())
        n = QStringLiteral("Sheet%1").arg(index);
    return cutText(n, kMaxSheetName);
}

// Base name cut so that base + suffix fits the sheet name limit.
QString withSuffix(const QString &base, const QString &suffix)
{
    QString b = cutText(base, kMaxSheetName - suffix.size());
    if (b.endsWith(QLatin1Char('\'')))
        b.chop(1);
    return b + suffix;
}

QVector<OutSheet> planSheets(const QVector<XlsOutSheet> &sheets)
{
    static const QVector<QVector<QVariant>> none;
    QVector<OutSheet> out;
    QSet<QString> used;
    auto unique = [&used](const QString &base, int start) {
        QString name = start > 1 ? withSuffix(base, QString::number(start)) : base;
        for (int n = start > 1 ? start : 2; used.contains(name.toLower()); ++n)
            name = withSuffix(base, QString::number(n));
        used.insert(name.toLower());
        return name;
    };
    for (int s = 0; s < sheets.size(); ++s) {
        const XlsOutSheet &in = sheets.at(s);
        const QString base = cleanSheetName(in.name, s + 1);
        for (const auto &row : in.rows)
            if (row.size() > kMaxCols)
                throw DbError(QStringLiteral("工作表“%1”的列数超过了Excel的上限%2列").arg(base).arg(kMaxCols));
        const int headRows = int(qBound(qsizetype(0), qsizetype(in.headRows), qMin(in.rows.size(), qsizetype(100))));
        OutSheet first;
        first.name = unique(base, 1);
        first.rows = &in.rows;
        first.formats = &in.formats;
        first.spans = &in.spans;
        first.count = int(qMin<qsizetype>(in.rows.size(), kMaxRows));
        out << first;
        int next = first.count;
        for (int part = 2; next < in.rows.size(); ++part) {
            OutSheet more;
            more.name = unique(base, part);
            more.head = headRows;
            more.rows = &in.rows;
            more.formats = &in.formats;
            more.spans = &in.spans;
            more.first = next;
            more.count = int(qMin<qsizetype>(in.rows.size() - next, kMaxRows - headRows));
            out << more;
            next += more.count;
        }
    }
    if (out.isEmpty()) {
        OutSheet empty;
        empty.name = QStringLiteral("Sheet1");
        empty.rows = &none;
        out << empty;
    }
    return out;
}

// The shared string table with its CONTINUE records and the EXTSST index over it.
class StringTable {
public:
    int add(const QString &s)
    {
        ++m_total;
        auto it = m_index.constFind(s);
        if (it != m_index.constEnd())
            return it.value();
        const int i = int(m_strings.size());
        m_strings << s;
        m_index.insert(s, i);
        return i;
    }

    void write(Stream &stream) const
    {
        const int unique = int(m_strings.size());
        const int perBucket = qMax(8, (unique + 127) / 128);
        Bytes ext;
        ext.u16(quint16(perBucket));

        quint16 type = rSST;
        int recStart = stream.pos();
        Bytes rec;
        rec.u32(quint32(m_total)).u32(quint32(unique));
        auto flush = [&] {
            stream.record(type, rec);
            type = rCONTINUE;
            recStart = stream.pos();
            rec = Bytes();
        };
        for (int i = 0; i < unique; ++i) {
            const QString &s = m_strings.at(i);
            const bool compressed = fitsLatin1(s);
            const int charSize = compressed ? 1 : 2;
            const QByteArray chars = stringChars(s, compressed);
            // The string's header and its first character never part. A string that would
            // run over more than two records starts a new one, so that it spans at most two
            // when it can: some readers cannot continue a string twice.
            const int need = 3 + int(chars.size());
            const int here = kMaxRecordData - rec.size();
            if (here < 3 + charSize || (need > here && need - here > kMaxRecordData - 1 && rec.size() > 0))
                flush();
            if (i % perBucket == 0)
                ext.u32(quint32(recStart + 4 + rec.size())).u16(quint16(4 + rec.size())).u16(0);
            rec.u16(quint16(s.size())).u8(compressed ? 0x00 : 0x01);
            int done = 0;
            while (done < chars.size()) {
                int room = (kMaxRecordData - rec.size()) / charSize * charSize;
                if (room == 0) {
                    flush();
                    rec.u8(compressed ? 0x00 : 0x01); // a continued string restates its width
                    room = (kMaxRecordData - rec.size()) / charSize * charSize;
                }
                const int n = qMin(room, int(chars.size()) - done);
                rec.raw(chars.mid(done, n));
                done += n;
            }
        }
        flush();
        stream.record(rEXTSST, ext);
    }

private:
    QVector<QString> m_strings;
    QHash<QString, int> m_index;
    int m_total = 0;
};

// The number formats the cells use, each with its FORMAT record and the cell XF that points to it.
class FormatTable {
public:
    void add(const QString &format)
    {
        if (!format.isEmpty() && !m_index.contains(format)) {
            m_index.insert(format, int(m_formats.size()));
            m_formats << format;
        }
    }
    // The XF of a number cell in a column of this format; the general one for none.
    quint16 xf(const QString &format) const
    {
        const auto it = m_index.constFind(format);
        return it == m_index.constEnd() ? kCellXf : quint16(kCellXf + 1 + it.value());
    }
    const QStringList &formats() const { return m_formats; }

private:
    QStringList m_formats;
    QHash<QString, int> m_index;
};

// The format of a number cell: its column's, else a date's own.
const QString &cellFormat(const OutSheet &sheet, int col, const Cell &cell)
{
    static const QString none;
    if (sheet.formats && col < sheet.formats->size() && !sheet.formats->at(col).isEmpty())
        return sheet.formats->at(col);
    return cell.dateFormat ? *cell.dateFormat : none;
}

void writeGlobals(Stream &st, const QVector<OutSheet> &sheets, const StringTable &sst, const FormatTable &formats,
                  QVector<int> *sheetPosFields)
{
    st.record(rBOF, Bytes().u16(0x0600).u16(0x0005).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06));
    st.record(rINTERFACEHDR, Bytes().u16(0x04B0));
    st.record(rMMS, Bytes().u16(0));
    st.record(rINTERFACEEND, Bytes());
    st.record(rCODEPAGE, Bytes().u16(0x04B0)); // UTF-16
    st.record(rDSF, Bytes().u16(0));
    Bytes tabs;
    for (int i = 0; i < sheets.size(); ++i)
        tabs.u16(quint16(i + 1));
    st.record(rTABID, tabs);
    st.record(rFNGROUPCOUNT, Bytes().u16(0x000E));
    st.record(rWINDOWPROTECT, Bytes().u16(0));
    st.record(rPROTECT, Bytes().u16(0));
    st.record(rPASSWORD, Bytes().u16(0));
    st.record(rPROT4REV, Bytes().u16(0));
    st.record(rPROT4REVPASS, Bytes().u16(0));
    st.record(rBACKUP, Bytes().u16(0));
    st.record(rHIDEOBJ, Bytes().u16(0));
    st.record(rWINDOW1, Bytes().u16(0).u16(0).u16(0x25BC).u16(0x1572).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258));
    st.record(rDATEMODE, Bytes().u16(0));
    st.record(rPRECISION, Bytes().u16(1));
    st.record(rREFRESHALL, Bytes().u16(0));
    st.record(rBOOKBOOL, Bytes().u16(0));

    // Fonts 0-3 and 5 (index 4 does not exist in the format): 12 pt SimSun, GB2312 character set.
    for (int i = 0; i < 5; ++i)
        st.record(rFONT, Bytes().u16(240).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0x86).u8(0)
                             .raw(biffString(QStringLiteral("宋体"), true)));

    // The workbook's own number formats; built-in ones need no FORMAT record.
    for (int i = 0; i < formats.formats().size(); ++i)
        st.record(rFORMAT, Bytes().u16(quint16(kFirstFormat + i)).raw(biffString(formats.formats().at(i), false)));

    // 15 style formats (0 is "Normal"), then the general cell format (15) and one cell format
    // for each number format (16 on).
    auto xf = [&st](quint16 font, quint16 format, quint16 typeProt, quint8 usedAttr) {
        st.record(rXF, Bytes().u16(font).u16(format).u16(typeProt).u8(0x20).u8(0).u8(0).u8(usedAttr)
                           .u32(0).u32(0).u16(0x20C0));
    };
    xf(0, 0, 0xFFF5, 0x00);
    for (int i = 1; i <= 14; ++i)
        xf(i <= 2 ? 1 : i <= 4 ? 2 : 0, 0, 0xFFF5, 0xF4);
    xf(0, 0, 0x0001, 0x00); // index 15
    for (int i = 0; i < formats.formats().size(); ++i)
        xf(0, quint16(kFirstFormat + i), 0x0001, 0x04); // the number format differs from the style's
    st.record(rSTYLE, Bytes().u16(0x8000).u8(0).u8(0xFF));
    st.record(rUSESELFS, Bytes().u16(1));

    for (const OutSheet &s : sheets) {
        sheetPosFields->append(st.pos() + 4);
        st.record(rBOUNDSHEET, Bytes().u32(0).u8(0).u8(0).raw(biffString(s.name, true)));
    }
    st.record(rCOUNTRY, Bytes().u16(86).u16(86));
    sst.write(st);
    st.record(rEOF, Bytes());
}

// A cell as it is written: its kind, its format's XF, and its string's index
// in the shared table or its number.
struct OutCell {
    Cell::Kind kind = Cell::Empty;
    bool rk = false; // a number in its RK form (in `sst`)
    quint16 xf = kCellXf;
    quint32 sst = 0;
    double number = 0;
    int bytes() const { return kind == Cell::Empty ? 0 : kind == Cell::Number && !rk ? 18 : 14; }
};

// The cells of one written sheet, classified once, and each column's width in
// characters from its widest value as the sheet shows it (an ideograph two
// characters wide, a number with its grouping, decimals and currency sign), so
// that no figure shows cut.
struct SheetCells {
    QVector<OutCell> cells;    // row after row
    QVector<int> rowStart;     // index of each row's first cell; one more at the end
    QVector<int> chars;        // width of each column
};

int shownChars(const QVariant &v, int decimals)
{
    const int type = v.metaType().id();
    if (type == QMetaType::QString) {
        int n = 0;
        for (const QChar ch : *static_cast<const QString *>(v.constData()))
            n += ch.unicode() >= 0x2E80 ? 2 : 1;
        return n;
    }
    if (type == QMetaType::QDate)
        return 10;
    if (type == QMetaType::QDateTime)
        return 19;
    if (isNumeric(v)) {
        const double a = std::fabs(v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toDouble()
                                                                                  : v.toDouble());
        const int digits = a < 10 ? 1 : int(std::floor(std::log10(a))) + 1;
        return digits + (digits - 1) / 3 + decimals + 3;
    }
    return 0;
}

void writeSheet(Stream &st, const OutSheet &sheet, const SheetCells &out, bool active)
{
    st.record(rBOF, Bytes().u16(0x0600).u16(0x0010).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06));
    st.record(rCALCMODE, Bytes().u16(1));
    st.record(rCALCCOUNT, Bytes().u16(100));
    st.record(rREFMODE, Bytes().u16(1));
    st.record(rITERATION, Bytes().u16(0));
    st.record(rDELTA, Bytes().f64(0.001));
    st.record(rSAVERECALC, Bytes().u16(1));
    st.record(rGUTS, Bytes().u16(0).u16(0).u16(0).u16(0));
    st.record(rDEFAULTROWHEIGHT, Bytes().u16(0).u16(0x00FF));
    st.record(rWSBOOL, Bytes().u16(0x04C1));
    st.record(rDEFCOLWIDTH, Bytes().u16(8));

    const int rowCount = sheet.rowCount();
    const int width = int(out.chars.size());
    // Columns wider than the default where their values need it.
    for (int c = 0; c < width; ++c)
        if (out.chars.at(c) + 1 > 8)
            st.record(rCOLINFO, Bytes().u16(quint16(c)).u16(quint16(c)).u16(quint16(qMin(out.chars.at(c) + 1, 80) * 256))
                                    .u16(kCellXf).u16(0).u16(0));
    st.record(rDIMENSIONS, Bytes().u32(0).u32(quint32(rowCount)).u16(0).u16(quint16(width)).u16(0));

    st.reserve(qsizetype(out.cells.size()) * 14 + rowCount * 20 / 32 * 32 + 1024);
    // Rows in blocks of 32: the ROW records of the block, then its cells.
    for (int block = 0; block < rowCount; block += 32) {
        const int end = qMin(rowCount, block + 32);
        for (int r = block; r < end; ++r) {
            int lo = -1, hi = -1;
            for (int i = out.rowStart.at(r); i < out.rowStart.at(r + 1); ++i) {
                if (out.cells.at(i).kind != Cell::Empty) {
                    if (lo < 0)
                        lo = i - out.rowStart.at(r);
                    hi = i - out.rowStart.at(r);
                }
            }
            if (lo >= 0)
                st.record(rROW, Bytes().u16(quint16(r)).u16(quint16(lo)).u16(quint16(hi + 1)).u16(0x00FF)
                                    .u16(0).u16(0).u16(0x0100).u16(kCellXf));
        }
        // The block's cell records, written in place.
        int bytes = 0;
        for (int i = out.rowStart.at(block); i < out.rowStart.at(end); ++i)
            bytes += out.cells.at(i).bytes();
        uchar *p = st.grow(bytes);
        for (int r = block; r < end; ++r) {
            for (int i = out.rowStart.at(r); i < out.rowStart.at(r + 1); ++i) {
                const OutCell &cell = out.cells.at(i);
                if (cell.kind == Cell::Empty)
                    continue;
                const bool number = cell.kind == Cell::Number;
                const quint16 type = !number ? rLABELSST : cell.rk ? rRK : rNUMBER;
                qToLittleEndian<quint16>(type, p);
                qToLittleEndian<quint16>(quint16(cell.bytes() - 4), p + 2);
                qToLittleEndian<quint16>(quint16(r), p + 4);
                qToLittleEndian<quint16>(quint16(i - out.rowStart.at(r)), p + 6);
                qToLittleEndian<quint16>(number ? cell.xf : kCellXf, p + 8);
                if (number && !cell.rk) {
                    quint64 bits;
                    std::memcpy(&bits, &cell.number, sizeof bits);
                    qToLittleEndian<quint64>(bits, p + 10);
                } else {
                    qToLittleEndian<quint32>(cell.sst, p + 10);
                }
                p += cell.bytes();
            }
        }
    }
    st.record(rWINDOW2, Bytes().u16(active ? 0x06B6 : 0x00B6).u16(0).u16(0).u32(0x40).u16(0).u16(0).u32(0));
    // Spans (a continuation sheet has those of its copied head rows), at most 1,027 to a record.
    QVector<XlsOutSheet::Span> spans;
    for (const XlsOutSheet::Span &s : sheet.spans ? *sheet.spans : QVector<XlsOutSheet::Span>())
        if (s.row >= 0 && s.row < (sheet.head > 0 ? sheet.head : rowCount) && s.firstCol >= 0 && s.firstCol < s.lastCol && s.lastCol < width)
            spans << s;
    for (int i = 0; i < spans.size(); i += 1027) {
        const int n = int(qMin<qsizetype>(spans.size() - i, 1027));
        Bytes rec;
        rec.u16(quint16(n));
        for (int k = i; k < i + n; ++k)
            rec.u16(quint16(spans.at(k).row)).u16(quint16(spans.at(k).row))
                .u16(quint16(spans.at(k).firstCol)).u16(quint16(spans.at(k).lastCol));
        st.record(rMERGEDCELLS, rec);
    }
    st.record(rEOF, Bytes());
}

QByteArray buildWorkbook(const QVector<XlsOutSheet> &input)
{
    const QVector<OutSheet> sheets = planSheets(input);
    StringTable sst;
    FormatTable formats;
    // Every cell classified once: its string's index, or its number and format.
    QVector<SheetCells> out(sheets.size());
    for (int si = 0; si < sheets.size(); ++si) {
        const OutSheet &s = sheets.at(si);
        SheetCells &o = out[si];
        int width = 0;
        qsizetype cellCount = 0;
        for (int r = 0; r < s.rowCount(); ++r) {
            width = qMax(width, int(s.row(r).size()));
            cellCount += s.row(r).size();
        }
        o.cells.reserve(cellCount);
        o.rowStart.reserve(s.rowCount() + 1);
        o.chars.fill(0, width);
        QVector<int> decimals(width, 2);
        for (int c = 0; s.formats && c < width && c < s.formats->size(); ++c)
            decimals[c] = patternDecimals(s.formats->at(c).section(QLatin1Char(';'), 0, 0).remove(QLatin1Char('"')));
        // The XF of each column's last format: a column's cells mostly share theirs.
        QVector<QPair<const QString *, quint16>> lastXf(width, {nullptr, kCellXf});
        for (int r = 0; r < s.rowCount(); ++r) {
            o.rowStart << int(o.cells.size());
            const QVector<QVariant> &row = s.row(r);
            for (int col = 0; col < row.size(); ++col) {
                const QVariant &v = row.at(col);
                const int type = v.metaType().id();
                OutCell oc;
                if (type == QMetaType::QString && !v.isNull()) {
                    // The common text, read in place: its width and its string at once.
                    const QString &t = *static_cast<const QString *>(v.constData());
                    if (!t.isEmpty()) {
                        int n = 0;
                        for (const QChar ch : t)
                            n += ch.unicode() >= 0x2E80 ? 2 : 1;
                        o.chars[col] = qMax(o.chars.at(col), n);
                        oc.kind = Cell::Text;
                        oc.sst = quint32(sst.add(t.size() > kMaxTextLength ? xlsCellText(t) : t));
                    }
                    o.cells << oc;
                    continue;
                }
                const Cell c = classify(v);
                oc.kind = c.kind;
                if (c.kind == Cell::Text) {
                    oc.sst = quint32(sst.add(c.text));
                } else if (c.kind == Cell::Number) {
                    oc.number = c.number;
                    oc.rk = toRk(c.number, &oc.sst);
                    const QString &f = cellFormat(s, col, c);
                    if (lastXf.at(col).first != &f) {
                        formats.add(f);
                        lastXf[col] = {&f, formats.xf(f)}; // a format keeps the place it was added at
                    }
                    oc.xf = lastXf.at(col).second;
                }
                o.cells << oc;
                o.chars[col] = qMax(o.chars.at(col), shownChars(v, decimals.at(col)));
            }
        }
        o.rowStart << int(o.cells.size());
    }
    if (formats.formats().size() > 4000)
        throw DbError(QStringLiteral("导出的数字格式过多"));

    Stream st;
    QVector<int> posFields;
    writeGlobals(st, sheets, sst, formats, &posFields);
    for (int i = 0; i < sheets.size(); ++i) {
        st.patchU32(posFields.at(i), quint32(st.pos()));
        writeSheet(st, sheets.at(i), out.at(i), i == 0);
    }
    return st.data();
}

[[noreturn]] void failWrite(const QString &path, const QString &why)
{
    throw DbError(QStringLiteral("无法写入Excel文件“%1”：%2").arg(QFileInfo(path).fileName(), why));
}

QString takeError(GError *err, const char *fallback)
{
    QString why = err && err->message ? QString::fromUtf8(err->message) : QString::fromUtf8(fallback);
    if (err)
        g_error_free(err);
    return why;
}

QString outputError(GsfOutput *out)
{
    const GError *e = gsf_output_error(out);
    return e && e->message ? QString::fromUtf8(e->message) : QStringLiteral("写入失败");
}

} // namespace

void writeXls(const QString &path, const QVector<XlsOutSheet> &sheets)
{
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });

    const QByteArray workbook = buildWorkbook(sheets);

    if (path.trimmed().isEmpty())
        failWrite(path, QStringLiteral("没有给出文件名"));
    if (QFileInfo(path).isDir())
        failWrite(path, QStringLiteral("这是一个文件夹"));
    GError *err = nullptr;
    GsfOutput *file = gsf_output_stdio_new(QFile::encodeName(path).constData(), &err);
    if (!file)
        failWrite(path, takeError(err, "无法创建文件"));
    GsfOutfile *ole = gsf_outfile_msole_new(file);
    GsfOutput *stream = gsf_outfile_new_child(ole, "Workbook", FALSE);
    bool ok = stream && gsf_output_write(stream, gsize(workbook.size()),
                                         reinterpret_cast<const guint8 *>(workbook.constData()));
    QString why;
    if (stream) {
        ok = gsf_output_close(stream) && ok;
        if (!ok)
            why = outputError(stream);
        g_object_unref(stream);
    }
    if (!gsf_output_close(GSF_OUTPUT(ole)) && why.isEmpty()) {
        ok = false;
        why = outputError(GSF_OUTPUT(ole));
    }
    g_object_unref(ole);
    // The container closes its file; a failure there shows on the file.
    if (!gsf_output_is_closed(file) && !gsf_output_close(file) && why.isEmpty()) {
        ok = false;
        why = outputError(file);
    }
    if (gsf_output_error(file) && why.isEmpty()) {
        ok = false;
        why = outputError(file);
    }
    g_object_unref(file);
    if (!ok)
        failWrite(path, why.isEmpty() ? QStringLiteral("写入失败") : why);
}

QString xlsCellText(const QString &text)
{
    // Cut on a character boundary: half of a surrogate pair would not read back as text.
    return cutText(text, kMaxTextLength);
}

} // namespace jxc
