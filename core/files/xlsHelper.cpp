// jxc-xlsread: reads one .xls workbook and writes its cells to standard output
// (see xlsWire.h). It runs as a child of the program with bounded memory, time
// and no files to write, so a malformed workbook that upsets the spreadsheet
// library ends this process, never the program.
//
//   jxc-xlsread FILE [SECONDS]
#include "core/files/xlsWire.h"

#include <QByteArray>
#include <QString>

#include <freexl.h>

#include <cstdio>
#include <cstdlib>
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

QByteArray cellText(const FreeXL_CellValue &cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QByteArray::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        // Whole numbers read back as "12", not "12.0"; others in their shortest form.
        return QString::number(cell.value.double_value, 'g', 15).toUtf8();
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

    out.word(xlswire::kOk);
    out.word(count);
    for (unsigned int s = 0; s < count; ++s) {
        const Sheet &sheet = sheets[s];
        if (freexl_select_active_worksheet(h, (unsigned short)s) != FREEXL_OK)
            return 4; // cannot happen: it was selected above
        out.text(sheet.name);
        out.word(sheet.rows);
        out.word(sheet.cols);
        for (unsigned int r = 0; r < sheet.rows; ++r)
            for (unsigned short c = 0; c < sheet.cols; ++c) {
                FreeXL_CellValue cell;
                out.text(freexl_get_cell_value(h, r, c, &cell) == FREEXL_OK ? cellText(cell) : QByteArray());
            }
    }
    freexl_close(h);
    return out.finish();
}
