/*
 * Turns a workbook file into sheets of text cells without parsing the format in this process.
 * XlsWorkbook::open checks the path, has runReader start a helper program on it, and passes the
 * bytes collected from its standard output to XlsWorkbook::decode, which fills the sheets through
 * a bounds-checked WireReader. Failures surface as DbError, while a null or malformed result is
 * reported as an invalid workbook. Lookups then work on the decoded sheets alone; the helper's
 * path and time limit sit in one process-wide settings object that setReader replaces.
 */
#include "core/files/xlsReader.h"

#include "core/Database.h"
#include "core/appPaths.h"
#include "core/files/xlsWire.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <freexl.h>

#include <algorithm>

namespace jxc {

namespace {

// Codes without a case of their own, such as FREEXL_CRAFTED_FILE, get the "not a valid workbook"
// text, so callers use that code for unusable helper output.
[[noreturn]] void failOpen(const QString &path, int rc)
{
    QString why;
    switch (rc) {
    case FREEXL_FILE_NOT_FOUND:
        why = QStringLiteral("文件不存在");
        break;
    case FREEXL_INSUFFICIENT_MEMORY:
        // The reading process runs with bounded memory: the file claims more than a workbook may hold.
        why = QStringLiteral("文件声明的大小超出了可读取的范围，或者文件已损坏");
        break;
    case FREEXL_BIFF_OBFUSCATED:
        why = QStringLiteral("文件已加密");
        break;
    default:
        why = QStringLiteral("不是有效的Excel 97-2003工作簿(.xls)");
    }
    // Both texts go into one arg() call, so a file name that itself contains "%2" is not
    // substituted a second time.
    throw DbError(QStringLiteral("无法读取Excel文件“%1”：%2").arg(QFileInfo(path).fileName(), why), rc);
}

constexpr const char kReaderName[] = "jxc-xlsread";
constexpr int kDefaultTimeoutMs = 30000;

struct ReaderSettings {
    QString program;                    // empty: jxc-xlsread beside the program
    int timeoutMs = kDefaultTimeoutMs;
};

ReaderSettings &readerSettings()
{
    static ReaderSettings settings;
    return settings;
}

// The reading process that ships with the program (AppPaths::helperProgram).
QString readerProgram()
{
    // A configured program is returned without checking that it exists; a wrong path shows up when
    // runReader fails to start it.
    if (!readerSettings().program.isEmpty())
        return readerSettings().program;
    return AppPaths::helperProgram(QLatin1String(kReaderName));
}

// The reading process may use `timeoutMs` of processor time; on the clock it
// gets this many times as long, so that a busy machine slows a large workbook
// down without failing it, while a process that stalls still ends.
constexpr int kWallClockFactor = 4;

// Runs the reading process on `path`; its whole output, or a null array when
// it could not start, crashed, failed or said too much. Running out of time
// throws its own message: the workbook may be fine, only too slow to read.
QByteArray runReader(const QString &program, const QString &path, int timeoutMs)
{
    QProcess p;
    p.setProgram(program);
    // Rounded up to whole seconds, so a short limit never becomes 0: 1500 ms gives 2, the default
    // 30000 gives 30.
    const int seconds = (timeoutMs + 999) / 1000;
    p.setArguments({path, QString::number(seconds)});
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QDeadlineTimer deadline(qint64(timeoutMs) * kWallClockFactor);
    // Kills the helper and waits until it is gone before building the error, so the QProcess is
    // not destroyed while its child runs. The seconds shown are the wall-clock limit, 30 * 4 = 120
    // by default.
    const auto timedOut = [&] {
        p.kill();
        p.waitForFinished(-1);
        return DbError(QStringLiteral("无法读取Excel文件“%1”：读取超时（超过%2秒），文件过大或已损坏")
                           .arg(QFileInfo(path).fileName())
                           .arg(qint64(seconds) * kWallClockFactor));
    };
    p.start(QIODevice::ReadOnly);
    // At least 1 ms is passed even if the deadline has just expired. Starting counts against the
    // same deadline as reading.
    if (!p.waitForStarted(int(qMax<qint64>(1, deadline.remainingTime()))))
        throw DbError(QStringLiteral("无法读取Excel文件“%1”：读取程序%2无法启动（%3）")
                          .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(program), p.errorString()));
    QByteArray out;
    auto stop = [&p] {
        p.kill();
        p.waitForFinished(-1);
        return QByteArray();
    };
    for (;;) {
        out += p.readAllStandardOutput();
        // Tested on each pass, so a helper that keeps writing is killed instead of filling this
        // process's memory. The extra 64 bytes are slack over the agreed bound.
        if (quint64(out.size()) > xlswire::kMaxOutputBytes + 64)
            return stop();
        if (p.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired())
            throw timedOut();
        const int slice = int(std::clamp<qint64>(deadline.remainingTime(), 1, 1000));
        // waitForReadyRead can return false at once, for instance when the helper has closed its
        // output but not yet exited. The short wait for its end keeps the loop from spinning.
        if (!p.waitForReadyRead(slice) && p.state() != QProcess::NotRunning)
            p.waitForFinished(qMin(slice, 50));
    }
    // Output that arrived between the last read and the noticed exit is still buffered and would
    // otherwise be lost.
    out += p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QByteArray();
    // Null is reserved for failure, so a normal exit without output becomes an empty, non-null
    // array; decode then rejects it for lacking the magic.
    if (out.isNull())
        out = QByteArray("", 0);
    return out;
}

// Reads what the process wrote, checking every count and length against the
// bounds and what is left; throws DbError for a workbook over the bounds or one
// the library refused, answers false for anything malformed.
class WireReader {
public:
    // Keeps a reference, not a copy: the array must outlive the reader.
    explicit WireReader(const QByteArray &data) : m_data(data) {}
    bool word(quint32 &v)
    {
        // m_pos never passes the end, so the difference is the number of unread bytes and cannot
        // be negative.
        if (m_data.size() - m_pos < 4)
            return false;
        const auto *b = reinterpret_cast<const uchar *>(m_data.constData() + m_pos);
        // Assembled byte by byte, which works for any alignment and host byte order: 01 00 01 00
        // gives 0x10001.
        v = quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
        m_pos += 4;
        return true;
    }
    bool text(QString &s)
    {
        quint32 n = 0;
        // The length is checked as a signed 64-bit value before use, so a huge one fails here
        // instead of wrapping. A length of 0 is valid and gives a null string.
        if (!word(n) || qint64(n) > m_data.size() - m_pos)
            return false;
        s = n ? QString::fromUtf8(m_data.constData() + m_pos, qsizetype(n)) : QString();
        m_pos += n;
        return true;
    }
    bool skipMagic()
    {
        if (!m_data.startsWith(QByteArray(xlswire::kMagic, xlswire::kMagicSize)))
            return false;
        m_pos = xlswire::kMagicSize;
        return true;
    }
    bool atEnd() const { return m_pos == m_data.size(); }

private:
    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

} // namespace

// On false, `sheets` may already hold the sheets read so far, so the caller must discard it.
bool XlsWorkbook::decode(const QByteArray &out, const QString &path, QVector<XlsSheet> &sheets)
{
    WireReader in(out);
    quint32 status = 0;
    if (!in.skipMagic() || !in.word(status))
        return false;
    const QString file = QFileInfo(path).fileName();
    if (status == xlswire::kTooLarge) {
        QString name;
        quint32 rows = 0, cols = 0;
        if (!in.text(name) || !in.word(rows) || !in.word(cols))
            return false;
        throw DbError(QStringLiteral("无法读取Excel文件“%1”：工作表“%2”有%3行%4列，超过了每个工作表%5行、%6列的限制")
                          .arg(file, name).arg(rows).arg(cols).arg(xlswire::kMaxRows).arg(xlswire::kMaxColumns));
    }
    if (status == xlswire::kTooManyCells)
        throw DbError(QStringLiteral("无法读取Excel文件“%1”：单元格太多，一个工作簿最多读取%2个单元格")
                          .arg(file).arg(xlswire::kMaxCells));
    // Any other status is taken as a FreeXL error code and worded by failOpen.
    if (status != xlswire::kOk)
        failOpen(path, int(status));
    quint32 count = 0;
    if (!in.word(count) || count > xlswire::kMaxSheets)
        return false;
    quint64 cells = 0;
    sheets.reserve(int(count));
    for (quint32 s = 0; s < count; ++s) {
        XlsSheet sheet;
        quint32 rows = 0, cols = 0;
        if (!in.text(sheet.name) || !in.word(rows) || !in.word(cols))
            return false;
        // The product is taken in 64 bits and the total is checked after each sheet, so the sum
        // cannot wrap. A sheet of 65536 rows by 64 columns alone reaches the limit of 4194304
        // cells.
        cells += quint64(rows) * cols;
        // Must come before the reserves below, so that a false count cannot cause a large
        // allocation.
        if (rows > xlswire::kMaxRows || cols > xlswire::kMaxColumns || cells > xlswire::kMaxCells)
            return false;
        if (rows > 1)
            sheet.rows.reserve(int(rows - 1));
        for (quint32 r = 0; r < rows; ++r) {
            QStringList line;
            line.reserve(int(cols));
            for (quint32 c = 0; c < cols; ++c) {
                QString cell;
                if (!in.text(cell))
                    return false;
                line << cell;
            }
            // The first row becomes the captions, so sheet row r is data row r - 1. A sheet with
            // no rows keeps empty captions.
            if (r == 0)
                sheet.captions = line;
            else
                sheet.rows << line;
        }
        quint32 marked = 0;
        if (!in.word(marked) || quint64(marked) > quint64(rows) * cols)
            return false;
        for (quint32 i = 0; i < marked; ++i) {
            quint32 row = 0, col = 0, kind = 0;
            // Kinds 1 to 4 pass, which makes the cast to XlsCell below valid; a position outside
            // the sheet is malformed.
            if (!in.word(row) || !in.word(col) || !in.word(kind) || row >= rows || col >= cols
                || kind <= xlswire::kPlain || kind > xlswire::kError)
                return false;
            // Stored under the sheet row, captions being row 0; XlsSheet::cell adds 1 to a data
            // row to match. Row 1, column 2 has key 65538. If a position is repeated, the last
            // kind wins.
            sheet.m_cells.insert(XlsSheet::key(int(row), int(col)), XlsCell(kind));
        }
        sheets << sheet;
    }
    // Leftover bytes mean the counts and the content disagree, so they count as malformed too.
    return in.atEnd();
}

QString XlsSheet::refusal(int row, int col, XlsCellUse use) const
{
    switch (cell(row, col)) {
    // Plain is accepted for every use, so a text in a figure column is not caught here.
    case XlsCell::Plain:
        return {};
    case XlsCell::Unreadable:
        return QStringLiteral("的公式没有可读取的结果");
    case XlsCell::NoResult:
        return use == XlsCellUse::Text ? QString() : QStringLiteral("的公式没有可读取的结果");
    case XlsCell::Error:
        return QStringLiteral("是错误值（%1）").arg(rows.value(row).value(col));
    // Only truth values leave the switch; the checks below decide them by use.
    case XlsCell::Truth:
        break;
    }
    if (use == XlsCellUse::Figure)
        return QStringLiteral("不是数字");
    if (use == XlsCellUse::NeededText)
        return QStringLiteral("是逻辑值（%1）").arg(rows.value(row).value(col));
    return {};
}

bool XlsSheet::rowHoldsAnything(int row) const
{
    // `row` must be a valid data row, since at() does not check it in release builds.
    const QStringList &cells = rows.at(row);
    for (int c = 0; c < cells.size(); ++c)
        if (!cells.at(c).isEmpty() || m_cells.contains(key(row + 1, c)))
            return true;
    return false;
}

int XlsSheet::column(const QString &caption) const
{
    const QString want = caption.trimmed();
    // The leftmost match wins when captions repeat, and a blank `caption` finds the first blank
    // column.
    for (int i = 0; i < captions.size(); ++i)
        if (captions.at(i).trimmed().compare(want, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

XlsWorkbook XlsWorkbook::open(const QString &path)
{
    if (!QFileInfo::exists(path))
        failOpen(path, FREEXL_FILE_NOT_FOUND);
    if (QFileInfo(path).isDir())
        throw DbError(QStringLiteral("无法读取Excel文件“%1”：这是一个文件夹").arg(QFileInfo(path).fileName()));
    {
        // Opened only to get the system's own reason for a refusal, as the helper's error output
        // is discarded. The scope closes the file before the helper starts.
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly))
            throw DbError(QStringLiteral("无法读取Excel文件“%1”：%2").arg(QFileInfo(path).fileName(), probe.errorString()));
    }

    const QString program = readerProgram();
    if (program.isEmpty())
        throw DbError(QStringLiteral("无法读取Excel文件“%1”：程序文件夹中缺少读取程序%2")
                          .arg(QFileInfo(path).fileName(), QLatin1String(kReaderName)));
    // An absolute path does not depend on the helper's working directory.
    const QByteArray out = runReader(program, QFileInfo(path).absoluteFilePath(), readerSettings().timeoutMs);
    if (out.isNull())
        failOpen(path, FREEXL_CRAFTED_FILE);

    XlsWorkbook wb;
    wb.m_path = path;
    if (!XlsWorkbook::decode(out, path, wb.m_sheets))
        failOpen(path, FREEXL_CRAFTED_FILE);
    return wb;
}

void xlswire::setReader(const QString &program, int timeoutMs)
{
    // Both settings are replaced together and apply from the next open; a negative timeout also
    // selects the default.
    readerSettings() = ReaderSettings{program, timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs};
}

QStringList XlsWorkbook::sheetNames() const
{
    QStringList names;
    for (const auto &s : m_sheets)
        names << s.name;
    return names;
}

const XlsSheet &XlsWorkbook::sheet(int index) const &
{
    if (index < 0 || index >= m_sheets.size())
        throw DbError(QStringLiteral("Excel文件中没有第%1个工作表").arg(index + 1));
    return m_sheets.at(index);
}

const XlsSheet &XlsWorkbook::sheet(const QString &name) const &
{
    for (const auto &s : m_sheets)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    throw DbError(QStringLiteral("Excel文件中没有工作表“%1”").arg(name));
}

const XlsSheet &XlsWorkbook::importSheet() const &
{
    // Only the last extension is dropped: "a.b.xls" looks for a sheet named "a.b".
    const QString base = QFileInfo(m_path).completeBaseName();
    for (const auto &s : m_sheets)
        if (s.name.compare(base, Qt::CaseInsensitive) == 0)
            return s;
    // Throws DbError if the workbook has no sheets.
    return sheet(0);
}

} // namespace jxc
