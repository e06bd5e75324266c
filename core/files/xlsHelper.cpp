// jxc-xlsread: reads one .xls workbook and writes its cells to standard output
// (see xlsWire.h). It runs as a child of the program with bounded memory, time
// and no files to write, so a malformed workbook that upsets the spreadsheet
// library ends this process, never the program.
//
//   jxc-xlsread FILE [SECONDS]
#include "core/files/xlsWire.h"

#include <QByteArray>
#include <QString>

#include <QHash>

#include <freexl.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <sys/resource.h>

using namespace jxc;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitAddressSpace = false; // the sanitizer reserves terabytes of shadow
#else
constexpr bool kLimitAddressSpace = true;
#endif
constexpr rlim_t kMemoryBytes = 1024ull * 1024 * 1024;

void limit(int resource, rlim_t value)
{
    const rlimit r{value, value};
    setrlimit(resource, &r);
}

class Out {
public:
    Out() { std::fwrite(xlswire::kMagic, 1, xlswire::kMagicSize, stdout); }
    void word(std::uint32_t v)
    {
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        put(b, 4);
    }
    void text(const QByteArray &utf8)
    {
        word(static_cast<std::uint32_t>(utf8.size()));
        put(utf8.constData(), std::size_t(utf8.size()));
    }
    int finish() { return std::fflush(stdout) == 0 && !m_overflow ? 0 : 3; }

private:
    void put(const void *p, std::size_t n)
    {
        m_written += n;
        if (m_written > xlswire::kMaxOutputBytes) {
            m_overflow = true;
            std::fflush(stdout);
            std::_Exit(3);
        }
        std::fwrite(p, 1, n, stdout);
    }
    std::uint64_t m_written = 0;
    bool m_overflow = false;
};

// A number as digits with at most one point, never in exponent form: whole
// numbers read back as "12", not "12.0", others to 15 significant digits, and
// 1e15 as "1000000000000000", so that a figure too large reads as one.
QByteArray plainNumber(double v)
{
    if (!std::isfinite(v))
        return QByteArray();
    const QByteArray g = QByteArray::number(v, 'g', 15);
    const qsizetype e = g.indexOf('e');
    if (e < 0)
        return g;
    QByteArray mantissa = g.left(e);
    const int exponent = g.mid(e + 1).toInt();
    const bool negative = mantissa.startsWith('-');
    if (negative)
        mantissa.remove(0, 1);
    const qsizetype dot = mantissa.indexOf('.');
    const qsizetype wholeDigits = dot < 0 ? mantissa.size() : dot;
    QByteArray digits = mantissa;
    if (dot >= 0)
        digits.remove(dot, 1);
    const qsizetype point = wholeDigits + exponent; // digits before the point
    QByteArray out;
    if (point <= 0)
        out = "0." + QByteArray(-point, '0') + digits;
    else if (point >= digits.size())
        out = digits + QByteArray(point - digits.size(), '0');
    else
        out = digits.left(point) + '.' + digits.mid(point);
    return negative ? '-' + out : out;
}

// A cell that is more than its text: a formula's result, which the spreadsheet
// library leaves empty, and a truth or error value, which it hands over as a
// number. Both are read from the workbook's BIFF records here. The kinds are
// those of the wire (xlsWire.h); kPlain is a formula's number or text result.
struct SpecialCell {
    std::uint32_t kind = xlswire::kPlain;
    QByteArray text;
};

quint64 cellKey(unsigned sheet, unsigned row, unsigned col)
{
    return (quint64(sheet) << 32) | (quint64(row) << 8) | (col & 0xFF);
}

class Biff {
public:
    explicit Biff(const QByteArray &data) : m_data(data) {}
    bool record(qsizetype pos, quint16 *type, qsizetype *body, qsizetype *length) const
    {
        if (pos < 0 || pos + 4 > m_data.size())
            return false;
        *type = u16(pos);
        *length = u16(pos + 2);
        *body = pos + 4;
        return *body + *length <= m_data.size();
    }
    quint16 u16(qsizetype at) const
    {
        return quint16(quint8(m_data.at(at)) | quint8(m_data.at(at + 1)) << 8);
    }
    quint32 u32(qsizetype at) const { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; }
    quint8 u8(qsizetype at) const { return quint8(m_data.at(at)); }
    const char *at(qsizetype pos) const { return m_data.constData() + pos; }

private:
    const QByteArray &m_data;
};

enum : quint16 { rFormula = 0x0006, rString = 0x0207, rContinue = 0x003C, rBof = 0x0809, rBof5 = 0x0409, rEof = 0x000A,
                 rBoundSheet = 0x0085, rBoolErr = 0x0205 };

// The name of an error value as the spreadsheet shows it; empty for a code not known.
QByteArray errorName(quint8 code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    default:
        return QByteArray();
    }
}

SpecialCell truthValue(quint8 value)
{
    return SpecialCell{xlswire::kTruth, value ? QByteArray("TRUE") : QByteArray("FALSE")};
}

// The text of a STRING record (and its CONTINUE records) after a formula; false when it cannot be read.
bool stringResult(const Biff &b, qsizetype pos, bool biff8, QByteArray *out)
{
    quint16 type;
    qsizetype body, length;
    if (!b.record(pos, &type, &body, &length) || type != rString || length < 2)
        return false;
    const int count = b.u16(body);
    if (!biff8) {
        // Eight-bit characters in the workbook's code page: only plain ASCII is certain.
        if (length < 2 + count)
            return false;
        for (int i = 0; i < count; ++i)
            if (b.u8(body + 2 + i) >= 0x80)
                return false;
        *out = QByteArray(b.at(body + 2), count);
        return true;
    }
    if (length < 3)
        return false;
    bool wide = b.u8(body + 2) & 0x01;
    qsizetype p = body + 3, end = body + length;
    QString text;
    while (text.size() < count) {
        if (p >= end) {
            // The characters go on in a CONTINUE record, which restates their width.
            pos = end;
            if (!b.record(pos, &type, &body, &length) || type != rContinue || length < 1)
                return false;
            wide = b.u8(body) & 0x01;
            p = body + 1;
            end = body + length;
            continue;
        }
        if (wide) {
            if (p + 2 > end)
                return false;
            text += QChar(b.u16(p));
            p += 2;
        } else {
            text += QChar(b.u8(p));
            p += 1;
        }
    }
    *out = text.toUtf8();
    return true;
}

// The special cells of every sheet, keyed by cellKey; sheets in the
// workbook's order, as the library numbers them.
QHash<quint64, SpecialCell> specialCells(const char *path)
{
    QHash<quint64, SpecialCell> results;
    gsf_init();
    GError *err = nullptr;
    GsfInput *file = gsf_input_stdio_new(path, &err);
    if (!file) {
        if (err)
            g_error_free(err);
        return results;
    }
    GsfInfile *ole = gsf_infile_msole_new(file, &err);
    g_object_unref(file);
    if (!ole) {
        if (err)
            g_error_free(err);
        return results;
    }
    bool biff8 = true;
    GsfInput *stream = gsf_infile_child_by_name(ole, "Workbook");
    if (!stream) {
        stream = gsf_infile_child_by_name(ole, "Book");
        biff8 = false;
    }
    QByteArray data;
    if (stream) {
        const gsf_off_t size = gsf_input_size(stream);
        if (size > 0 && quint64(size) <= xlswire::kMaxOutputBytes) {
            data.resize(qsizetype(size));
            if (!gsf_input_read(stream, size_t(size), reinterpret_cast<guint8 *>(data.data())))
                data.clear();
        }
        g_object_unref(stream);
    }
    g_object_unref(ole);

    const Biff b(data);
    quint16 type;
    qsizetype body, length;
    // The sheets' places, from the workbook globals.
    std::vector<quint32> sheets;
    for (qsizetype pos = 0; b.record(pos, &type, &body, &length); pos = body + length) {
        if (type == rEof)
            break;
        if (type == rBoundSheet && length >= 4)
            sheets.push_back(b.u32(body));
    }
    for (unsigned s = 0; s < sheets.size() && s < xlswire::kMaxSheets; ++s) {
        int depth = 0;
        for (qsizetype pos = sheets[s]; b.record(pos, &type, &body, &length); pos = body + length) {
            if (type == rBof || type == rBof5) {
                ++depth;
                continue;
            }
            if (type == rEof && --depth <= 0)
                break;
            if (depth != 1)
                continue;
            if (type == rBoolErr && length >= 8) {
                // A constant truth or error value.
                const quint16 row = b.u16(body), col = b.u16(body + 2);
                const quint8 value = b.u8(body + 6);
                if (!b.u8(body + 7)) {
                    results.insert(cellKey(s, row, col), truthValue(value));
                } else {
                    const QByteArray name = errorName(value);
                    results.insert(cellKey(s, row, col),
                                   SpecialCell{name.isEmpty() ? xlswire::kUnreadable : xlswire::kError, name});
                }
                continue;
            }
            if (type != rFormula || length < 14)
                continue;
            const quint16 row = b.u16(body), col = b.u16(body + 2);
            SpecialCell r;
            if (b.u16(body + 12) != 0xFFFF) {
                double v;
                std::memcpy(&v, b.at(body + 6), sizeof v);
                r.text = plainNumber(v);
                r.kind = std::isfinite(v) ? xlswire::kPlain : xlswire::kUnreadable;
            } else {
                switch (b.u8(body + 6)) {
                case 0: { // text, in the STRING record after the formula and its shared parts
                    qsizetype next = body + length;
                    quint16 t;
                    qsizetype nb, nl;
                    while (b.record(next, &t, &nb, &nl) && (t == 0x04BC || t == 0x0221 || t == 0x0236))
                        next = nb + nl; // SHRFMLA, ARRAY, TABLE
                    if (!stringResult(b, next, biff8, &r.text)) {
                        r.kind = xlswire::kUnreadable;
                        r.text.clear();
                    }
                    break;
                }
                case 1: // a truth value, shown as the spreadsheet shows it
                    r = truthValue(b.u8(body + 8));
                    break;
                case 3:
                    // The empty-text form, which a program that writes formulas without
                    // calculating them leaves as well: no result to go by.
                    r.kind = xlswire::kNoResult;
                    break;
                default: // an error value (#DIV/0!, #REF!...) or a kind not known
                    r.kind = xlswire::kUnreadable;
                    break;
                }
            }
            results.insert(cellKey(s, row, col), r);
        }
    }
    return results;
}

QByteArray cellText(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QByteArray::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return plainNumber(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return cell.value.text_value ? QByteArray(cell.value.text_value) : QByteArray();
    default:
        return QByteArray();
    }
}

int fail(Out &out, std::uint32_t status)
{
    out.word(status ? status : std::uint32_t(FREEXL_CRAFTED_FILE));
    return out.finish();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const long seconds = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 30;
    limit(RLIMIT_CORE, 0);
    limit(RLIMIT_FSIZE, 0);
    if (seconds > 0)
        limit(RLIMIT_CPU, rlim_t(seconds) + 1);
    if (kLimitAddressSpace)
        limit(RLIMIT_AS, kMemoryBytes);

    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    Out out;

    const void *h = nullptr;
    int rc = freexl_open(argv[1], &h);
    if (rc == FREEXL_OK && !h)
        rc = FREEXL_CRAFTED_FILE; // success without a workbook: a file it could not parse
    if (rc != FREEXL_OK)
        return fail(out, std::uint32_t(rc));

    unsigned int info = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        return fail(out, std::uint32_t(FREEXL_BIFF_OBFUSCATED));
    unsigned int count = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count > xlswire::kMaxSheets)
        return fail(out, std::uint32_t(FREEXL_CFBF_READ_ERROR));

    // Every sheet's size first: nothing is written for a workbook over the bounds.
    struct Sheet {
        QByteArray name;
        unsigned int rows = 0;
        unsigned short cols = 0;
    };
    std::vector<Sheet> sheets(count);
    std::uint64_t cells = 0;
    for (unsigned int s = 0; s < count; ++s) {
        const char *name = nullptr;
        if (freexl_get_worksheet_name(h, (unsigned short)s, &name) == FREEXL_OK && name)
            sheets[s].name = QByteArray(name);
        if (freexl_select_active_worksheet(h, (unsigned short)s) != FREEXL_OK
            || freexl_worksheet_dimensions(h, &sheets[s].rows, &sheets[s].cols) != FREEXL_OK)
            return fail(out, std::uint32_t(FREEXL_CFBF_READ_ERROR));
        if (sheets[s].rows > xlswire::kMaxRows || sheets[s].cols > xlswire::kMaxColumns) {
            out.word(xlswire::kTooLarge);
            out.text(sheets[s].name);
            out.word(sheets[s].rows);
            out.word(sheets[s].cols);
            return out.finish();
        }
        cells += std::uint64_t(sheets[s].rows) * sheets[s].cols;
    }
    if (cells > xlswire::kMaxCells) {
        out.word(xlswire::kTooManyCells);
        out.word(static_cast<std::uint32_t>(cells));
        return out.finish();
    }

    const QHash<quint64, SpecialCell> special = specialCells(argv[1]);
    out.word(xlswire::kOk);
    out.word(count);
    for (unsigned int s = 0; s < count; ++s) {
        const Sheet &sheet = sheets[s];
        if (freexl_select_active_worksheet(h, (unsigned short)s) != FREEXL_OK)
            return 4; // cannot happen: it was selected above
        out.text(sheet.name);
        out.word(sheet.rows);
        out.word(sheet.cols);
        struct Marked {
            unsigned row, col;
            std::uint32_t kind;
        };
        std::vector<Marked> marked;
        for (unsigned int r = 0; r < sheet.rows; ++r)
            for (unsigned short c = 0; c < sheet.cols; ++c) {
                // The records read here first: the library gives a truth or error value as a number.
                const auto f = special.constFind(cellKey(s, r, c));
                if (f != special.constEnd()) {
                    out.text(f->text);
                    if (f->kind != xlswire::kPlain)
                        marked.push_back({r, c, f->kind});
                    continue;
                }
                FreeXL_CellValue cell;
                const bool read = freexl_get_cell_value(h, r, c, &cell) == FREEXL_OK;
                out.text(read && cell.type != FREEXL_CELL_NULL ? cellText(cell) : QByteArray());
            }
        out.word(std::uint32_t(marked.size()));
        for (const Marked &m : marked) {
            out.word(m.row);
            out.word(m.col);
            out.word(m.kind);
        }
    }
    freexl_close(h);
    return out.finish();
}
