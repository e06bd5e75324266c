#pragma once
// XlsWorkbook::open reads a workbook in a separate process (jxc-xlsread, beside
// the program) with bounded memory and time: a file that crashes or stalls it,
// or one past the bounds below, is a plain message, never the program's end.
//
// What the workbook reading process writes to its standard output,
// and the bounds both sides keep. Every number is a 32-bit little-endian word;
// a text is its byte length followed by that many bytes of UTF-8.
//
//   "JXCXLS2\n" status
//   status 0:             sheetCount, then per sheet: name rows cols, rows*cols cell texts,
//                         then the count of marked cells and each one's row, column and kind
//                         (below): a cell that is not the plain number or text its text shows
//   status kTooLarge:     sheet name, rows, cols
//   status kTooManyCells: cell count
//   any other status:     the reader's error code, nothing more
#include <QString>

#include <cstdint>

namespace jxc::xlswire {

inline constexpr char kMagic[] = "JXCXLS2\n";
inline constexpr int kMagicSize = 8;

// The format's own limits per sheet.
inline constexpr std::uint32_t kMaxRows = 65536;
inline constexpr std::uint32_t kMaxColumns = 256;
// All sheets of a workbook together.
inline constexpr std::uint64_t kMaxCells = 4u * 1024 * 1024;
inline constexpr std::uint32_t kMaxSheets = 1024;
// What the reading process may hand back in all.
inline constexpr std::uint64_t kMaxOutputBytes = 512ull * 1024 * 1024;

// The kinds of marked cells (XlsCell in xlsReader.h); kPlain is never sent.
inline constexpr std::uint32_t kPlain = 0;
inline constexpr std::uint32_t kUnreadable = 1; // a formula whose result cannot be read; text empty
inline constexpr std::uint32_t kNoResult = 2;   // a formula kept without a result; text empty
inline constexpr std::uint32_t kTruth = 3;      // a truth value: "TRUE" or "FALSE"
inline constexpr std::uint32_t kError = 4;      // a constant error value: its name, "#DIV/0!"

inline constexpr std::uint32_t kOk = 0;
inline constexpr std::uint32_t kTooLarge = 0x10001;
inline constexpr std::uint32_t kTooManyCells = 0x10002;

// The reading process XlsWorkbook::open starts, and how long it may take
// (tests); an empty program and a timeout of 0 restore the defaults
// (jxc-xlsread beside the program, 30 seconds).
void setReader(const QString &program, int timeoutMs = 0);

} // namespace jxc::xlswire
