#pragma once
// Rich text files (.rtf): a text as runs of characters with one character
// format each, written as RTF with Unicode escapes and read back from RTF,
// including files written by other word processors (code-page bytes, font and
// colour tables, destinations this reader does not know are passed over).
#include <QByteArray>
#include <QList>
#include <QString>

namespace jxc::rtf {

struct CharFormat {
    QString family;
    int halfPoints = 24;  // font size in half points (24 is 12 pt)
    quint32 rgb = 0;      // text colour 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const CharFormat &) const = default;
};

// Characters with one format; "\n" separates paragraphs, "\t" is a tab.
struct Run {
    QString text;
    CharFormat format;

    bool operator==(const Run &) const = default;
};

// The RTF document of the runs. Every paragraph ends with \par, the last one too.
QByteArray write(const QList<Run> &runs);

// The runs of an RTF document; neighbouring runs of one format are joined and the
// mark ending the last paragraph is dropped. `base` is the format of text before
// any formatting (and after \plain); its family gives way to the document's default
// font when there is a font table. Data that is not RTF is read as plain text
// (UTF-8, else the GBK code page).
QList<Run> read(const QByteArray &data, const CharFormat &base);

// The characters of the runs.
QString plainText(const QList<Run> &runs);

} // namespace jxc::rtf
