/*
 * Turns runs of formatted text into RTF and back. Writing makes two passes over the runs: the
 * first gathers fonts and colours for the tables, the second writes the text with indexes into
 * them. Reading is one pass over the bytes with a stack of states, one pushed per open brace.
 * Plain bytes collect until a brace or control word needs them decoded, and the decoded characters
 * then go to the font table, the colour table or the runs, depending on the current destination.
 * Pending bytes must be decoded before the state changes, or they would get the wrong code page
 * and format.
 */
#include "core/files/rtf.h"

#include <QHash>
#include <QStringDecoder>

#include <optional>
#include <vector>

namespace jxc::rtf {

namespace {

// ---------------------------------------------------------------------------
// Writing

void appendEscaped(QByteArray &out, const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\par\r\n";
        } else if (u == '\t') {
            // The space ends the control word and is swallowed with it; without it a following
            // letter would be read as part of the word.
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x7f) {
            out += char(u);
        } else {
            // \uN takes a signed 16-bit number; one '?' stands in for readers without Unicode.
            // Control characters (a raw one is dropped by readers) go the same way, so the
            // text comes back as it was typed.
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
}

// ---------------------------------------------------------------------------
// Code pages

int codePageOfCharset(int charset, int ansiCodePage)
{
    switch (charset) {
    case 0: return 1252;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    // Also taken for -1, a font whose entry gave no \fcharset.
    default: return ansiCodePage;
    }
}

QString decodeBytes(const QByteArray &bytes, int codePage)
{
    QByteArray name;
    switch (codePage) {
    case 936: name = "GBK"; break;
    case 950: name = "Big5"; break;
    case 932: name = "Shift_JIS"; break;
    case 65001: name = "UTF-8"; break;
    default: name = "windows-" + QByteArray::number(codePage); break;
    }
    QStringDecoder decoder(name.constData());
    // Without a converter for the name, each byte becomes the Latin-1 character of the same value,
    // so text is still returned.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

// ---------------------------------------------------------------------------
// Reading

enum class Dest { Text, FontTable, ColorTable, Skip };

struct Font {
    QString name;
    int charset = -1;
};

// What a group inherits and gives back: copied whole at '{' and restored at '}', so a change made
// inside a group ends with it.
struct State {
    Dest dest = Dest::Text;
    CharFormat format;
    int font = -1;       // index into the font table, -1 for none
    int skipPerUnicode = 1;
    int fontEntry = -1;  // the entry of the font table being read
    int fontCharset = -1;
};

bool isSkippedDestination(const QByteArray &word)
{
    static const char *const names[] = {
        "stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
        "footerf", "object", "footnote", "listtable", "listoverridetable", "revtbl", "filetbl", "themedata",
        "colorschememapping", "latentstyles", "datastore", "xmlnstbl", "rsidtbl", "pgdsctbl", "nonshppict",
        "shp", "generator", "fldinst", "bkmkstart", "bkmkend", "private", "pn", "pntext", "listtext",
    };
    for (const char *n : names)
        if (word == n)
            return true;
    return false;
}

// Control words that stand for characters.
const QHash<QByteArray, QString> &symbolWords()
{
    static const QHash<QByteArray, QString> words{
        {"par", QStringLiteral("\n")},     {"line", QStringLiteral("\n")},     {"row", QStringLiteral("\n")},
        {"page", QStringLiteral("\n")},    {"sect", QStringLiteral("\n")},     {"tab", QStringLiteral("\t")},
        {"cell", QStringLiteral("\t")},    {"emdash", QString(QChar(0x2014))}, {"endash", QString(QChar(0x2013))},
        {"bullet", QString(QChar(0x2022))}, {"lquote", QString(QChar(0x2018))}, {"rquote", QString(QChar(0x2019))},
        {"ldblquote", QString(QChar(0x201C))}, {"rdblquote", QString(QChar(0x201D))},
    };
    return words;
}

// Serves for one run() call, as its members are not reset, and keeps a reference to the data,
// which must outlive it.
class Reader {
public:
    Reader(const QByteArray &data, const CharFormat &base) : m_data(data), m_base(base) { m_state.format = base; }

    QList<Run> run()
    {
        const qsizetype n = m_data.size();
        qsizetype i = 0;
        while (i < n) {
            const char c = m_data.at(i);
            if (c == '{') {
                // Bytes before the brace belong to the outer group, so they are decoded with its
                // font before anything is pushed.
                flushBytes();
                m_skipChars = 0;
                m_stack.push_back(m_state);
                m_groupStart = true;
                ++i;
                continue;
            }
            if (c == '}') {
                flushBytes();
                m_skipChars = 0;
                closeGroup();
                m_groupStart = false;
                ++i;
                continue;
            }
            // Taken and cleared at once, so that just the first item after '{' can name the
            // group's destination.
            const bool groupStart = m_groupStart;
            m_groupStart = false;
            if (c == '\\') {
                i = control(i + 1, groupStart);
                continue;
            }
            ++i;
            if (uchar(c) < 0x20 && c != '\t')
                continue; // line breaks of the file and stray control bytes
            if (m_skipChars > 0) {
                --m_skipChars;
                continue;
            }
            // Kept undecoded because one character may span two bytes: in GBK, D6 and D0 together
            // make U+4E2D, and they may arrive raw or as \' escapes.
            m_bytes += c;
        }
        flushBytes();
        // Takes off one line break, the mark of the last paragraph. A run that held nothing else
        // goes too, so no empty run is returned.
        if (!m_runs.isEmpty() && m_runs.last().text.endsWith(QLatin1Char('\n'))) {
            m_runs.last().text.chop(1);
            if (m_runs.last().text.isEmpty())
                m_runs.removeLast();
        }
        return m_runs;
    }

private:
    // A control word or symbol after the backslash at `i - 1`; returns the index after it.
    qsizetype control(qsizetype i, bool groupStart)
    {
        const qsizetype n = m_data.size();
        if (i >= n)
            return i;
        const char c = m_data.at(i);
        if (!isLetter(c))
            return symbol(i, groupStart);

        qsizetype j = i;
        while (j < n && isLetter(m_data.at(j)))
            ++j;
        const QByteArray word = m_data.mid(i, j - i);
        std::optional<int> param;
        if (j < n && (m_data.at(j) == '-' || isDigit(m_data.at(j)))) {
            // Starts past a sign or first digit already seen. A lone '-' or a number too large for
            // int is passed over, and the word then counts as having no parameter.
            qsizetype k = j + 1;
            while (k < n && isDigit(m_data.at(k)))
                ++k;
            bool ok = false;
            const int v = m_data.mid(j, k - j).toInt(&ok);
            if (ok)
                param = v;
            j = k;
        }
        // One space belongs to the control word as its end; a second one is text.
        if (j < n && m_data.at(j) == ' ')
            ++j;
        // \binN is followed by N raw bytes that may hold braces or backslashes, so they are jumped
        // over unread. A count past the end of the data simply ends the loop in run().
        if (word == "bin") {
            flushBytes();
            return j + qMax(0, param.value_or(0));
        }
        if (word == "u" && param) {
            flushBytes();
            const int v = *param < 0 ? *param + 65536 : *param;
            textChars(QString(QChar(char16_t(v))));
            m_skipChars = m_state.skipPerUnicode;
            return j;
        }
        // Within a fallback, a whole control word counts as one character and has no effect.
        if (m_skipChars > 0) {
            --m_skipChars;
            return j;
        }
        flushBytes();
        controlWord(word, param, groupStart);
        return j;
    }

    qsizetype symbol(qsizetype i, bool groupStart)
    {
        const char c = m_data.at(i);
        if (c == '\'') {
            bool ok = false;
            const int byte = m_data.mid(i + 1, 2).toInt(&ok, 16);
            if (m_skipChars > 0) {
                --m_skipChars;
            } else if (ok) {
                // Joins the pending bytes without a flush, so the two halves of a double-byte
                // character are decoded together.
                m_bytes += char(byte);
            }
            // Steps over the quote and two digits even if they are not hexadecimal. The index may
            // pass the end of the data, which run() takes as finished.
            return i + 3;
        }
        if (m_skipChars > 0) {
            --m_skipChars;
            return i + 1;
        }
        flushBytes();
        switch (c) {
        case '*':
            // \* marks a destination that a reader may ignore, so the group is skipped whatever
            // word follows.
            if (groupStart)
                m_state.dest = Dest::Skip;
            break;
        case '\\':
        case '{':
        case '}':
            textChars(QString(QLatin1Char(c)));
            break;
        case '~': textChars(QString(QChar(0x00A0))); break;
        case '_': textChars(QStringLiteral("-")); break;
        case '\r':
        case '\n': textChars(QStringLiteral("\n")); break;
        default: break; // \- optional hyphen, \: index entries
        }
        return i + 1;
    }

    void controlWord(const QByteArray &word, std::optional<int> param, bool groupStart)
    {
        // Nested groups inherit Skip, so nothing in them takes effect until the brace that closes
        // the skipped group restores the outer state.
        if (m_state.dest == Dest::Skip)
            return;
        // A word without a number acts as if it had 1: \b turns bold on, \b0 turns it off.
        const int p = param.value_or(1);
        if (m_state.dest == Dest::FontTable) {
            if (word == "f") {
                m_state.fontEntry = p;
                // Cleared so that an entry without \fcharset does not take over the charset of the
                // one before.
                m_state.fontCharset = -1;
                m_fontName.clear();
            } else if (word == "fcharset") {
                m_state.fontCharset = p;
            } else if (isSkippedDestination(word) && groupStart) {
                m_state.dest = Dest::Skip;
            }
            return;
        }
        if (m_state.dest == Dest::ColorTable) {
            if (word == "red")
                m_color.red = p;
            else if (word == "green")
                m_color.green = p;
            else if (word == "blue")
                m_color.blue = p;
            // Tells black, written \red0\green0\blue0, from an empty entry, which stands for the
            // automatic colour.
            if (word == "red" || word == "green" || word == "blue")
                m_color.set = true;
            return;
        }
        if (word == "fonttbl") {
            m_state.dest = Dest::FontTable;
        } else if (word == "colortbl") {
            m_state.dest = Dest::ColorTable;
            m_color = {};
        } else if (isSkippedDestination(word) && groupStart) {
            m_state.dest = Dest::Skip;
        } else if (word == "ansicpg") {
            m_ansiCodePage = p;
        } else if (word == "deff") {
            m_defaultFont = p;
        } else if (word == "uc") {
            m_state.skipPerUnicode = qMax(0, p);
        } else if (word == "plain") {
            plain();
        } else if (word == "b") {
            m_state.format.bold = p != 0;
        } else if (word == "i") {
            m_state.format.italic = p != 0;
        } else if (word == "ulnone") {
            m_state.format.underline = false;
        } else if (word.startsWith("ul") && word != "ulc") {
            m_state.format.underline = p != 0;
        } else if (word == "fs") {
            if (p > 0)
                m_state.format.halfPoints = p;
        } else if (word == "f") {
            setFont(p);
        } else if (word == "cf") {
            // An empty entry, usually number 0, and an index outside the table both give the base
            // colour.
            m_state.format.rgb = (p >= 0 && p < m_colors.size() && m_colors.at(p)) ? *m_colors.at(p) : m_base.rgb;
        } else if (const auto it = symbolWords().constFind(word); it != symbolWords().constEnd()) {
            textChars(*it);
        }
    }

    void plain()
    {
        m_state.format = m_base;
        // After the reset, the default font brings back its family and its code page; if the table
        // lacks it, the base family stays.
        setFont(m_defaultFont);
    }

    void setFont(int index)
    {
        const auto it = m_fonts.constFind(index);
        if (it == m_fonts.constEnd())
            return;
        m_state.font = index;
        // A font without a name still sets the code page through m_state.font but leaves the
        // family as it was.
        if (!it->name.isEmpty())
            m_state.format.family = it->name;
    }

    int currentCodePage() const
    {
        // A font's name is decoded by the charset of its own entry, elsewhere text goes by the
        // current font. An unknown font falls back to the document's \ansicpg.
        if (m_state.dest == Dest::FontTable)
            return codePageOfCharset(m_state.fontCharset, m_ansiCodePage);
        const auto it = m_fonts.constFind(m_state.font);
        return codePageOfCharset(it == m_fonts.constEnd() ? -1 : it->charset, m_ansiCodePage);
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        const QByteArray bytes = m_bytes;
        m_bytes.clear();
        textChars(decodeBytes(bytes, currentCodePage()));
    }

    void textChars(const QString &text)
    {
        switch (m_state.dest) {
        case Dest::Skip:
            return;
        case Dest::FontTable:
            for (const QChar c : text) {
                // The name can come in several pieces, since each escape or flush calls here
                // separately; it is stored when the ';' arrives. An entry that had no \f number is
                // dropped.
                if (c == QLatin1Char(';')) {
                    if (m_state.fontEntry >= 0)
                        m_fonts.insert(m_state.fontEntry, Font{m_fontName.trimmed(), m_state.fontCharset});
                    m_fontName.clear();
                } else {
                    m_fontName += c;
                }
            }
            return;
        case Dest::ColorTable:
            for (const QChar c : text) {
                // Each ';' ends an entry, even an empty one, so that positions match the \cf
                // numbers. ";\red255\green0\blue0;" gives no colour at 0 and 0xFF0000 at 1.
                // Components are held within 0 to 255.
                if (c != QLatin1Char(';'))
                    continue;
                if (m_color.set)
                    m_colors.append(quint32((qBound(0, m_color.red, 255) << 16) | (qBound(0, m_color.green, 255) << 8)
                                            | qBound(0, m_color.blue, 255)));
                else
                    m_colors.append(std::nullopt);
                m_color = {};
            }
            return;
        case Dest::Text:
            break;
        }
        if (text.isEmpty())
            return;
        // Formats are compared when text arrives, so turning bold on and off with nothing between
        // neither splits a run nor makes an empty one.
        if (m_runs.isEmpty() || !(m_runs.last().format == m_state.format))
            m_runs.append(Run{QString(), m_state.format});
        m_runs.last().text += text;
    }

    void closeGroup()
    {
        // A closing brace without an opening one is ignored.
        if (m_stack.empty())
            return;
        // A font entry written as its own group may end without its ';'.
        if (m_state.dest == Dest::FontTable && m_state.fontEntry >= 0 && !m_fontName.trimmed().isEmpty()
            && m_stack.back().fontEntry != m_state.fontEntry) {
            // When the outer state has the same entry number, the brace closes a group nested
            // inside the entry, and the name may still go on.
            m_fonts.insert(m_state.fontEntry, Font{m_fontName.trimmed(), m_state.fontCharset});
            m_fontName.clear();
        }
        // Worked out before the state is restored, because it needs both the inner and the outer
        // destination.
        const bool leavingFontTable = m_state.dest == Dest::FontTable && m_stack.back().dest != Dest::FontTable;
        m_state = m_stack.back();
        m_stack.pop_back();
        // The default font is known once the table is read: text before any \f uses it.
        if (leavingFontTable && m_state.font < 0 && m_fonts.contains(m_defaultFont)) {
            if (const QString name = m_fonts.value(m_defaultFont).name; !name.isEmpty())
                m_base.family = name;
            // Groups still open were saved with the old base family. Those with no font chosen are
            // corrected here, or their closing braces would bring the old family back.
            for (State &s : m_stack)
                if (s.font < 0)
                    s.format.family = m_base.family;
            m_state.format.family = m_base.family;
            m_state.font = m_defaultFont;
        }
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    struct Color {
        int red = 0, green = 0, blue = 0;
        bool set = false;
    };

    const QByteArray &m_data;
    CharFormat m_base;
    State m_state;
    std::vector<State> m_stack;
    QList<Run> m_runs;
    QByteArray m_bytes;
    QHash<int, Font> m_fonts;
    QString m_fontName;
    // The position in the list is the \cf number; an entry without a value means the base colour.
    QList<std::optional<quint32>> m_colors;
    Color m_color;
    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    int m_skipChars = 0;
    bool m_groupStart = false;
};

} // namespace

QByteArray write(const QList<Run> &runs)
{
    QStringList fonts;
    QList<quint32> colors;
    // Fonts and colours are numbered by first use, so the first run's family becomes font 0, the
    // one \deff0 names.
    for (const Run &r : runs) {
        if (!fonts.contains(r.format.family))
            fonts << r.format.family;
        if (!colors.contains(r.format.rgb))
            colors << r.format.rgb;
    }
    // Without runs the table still needs an entry 0 for \deff0 to refer to.
    if (fonts.isEmpty())
        fonts << QString();

    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1{\\fonttbl";
    for (int f = 0; f < fonts.size(); ++f) {
        out += "{\\f" + QByteArray::number(f) + "\\fnil\\fcharset134 ";
        appendEscaped(out, fonts.at(f));
        out += ";}";
    }
    // The ';' before the first colour makes the empty entry 0, hence the + 1 when a run names its
    // colour.
    out += "}\r\n{\\colortbl ;";
    for (const quint32 rgb : colors)
        out += "\\red" + QByteArray::number((rgb >> 16) & 0xff) + "\\green" + QByteArray::number((rgb >> 8) & 0xff)
            + "\\blue" + QByteArray::number(rgb & 0xff) + ';';
    out += "}\r\n\\pard";
    for (const Run &r : runs) {
        if (r.text.isEmpty())
            continue;
        const CharFormat &f = r.format;
        // \plain clears what the run before had set, so bold, italic and underline need writing
        // just where they are on.
        out += "\\plain\\f" + QByteArray::number(fonts.indexOf(f.family)) + "\\fs" + QByteArray::number(f.halfPoints)
            + "\\cf" + QByteArray::number(colors.indexOf(f.rgb) + 1);
        if (f.bold)
            out += "\\b";
        if (f.italic)
            out += "\\i";
        if (f.underline)
            out += "\\ul";
        // Ends the last control word and is not part of the text; a space that starts the run
        // follows as a second one.
        out += ' ';
        appendEscaped(out, r.text);
    }
    // Closes the last paragraph, and read() drops this mark again: "a\n" is written with two \par
    // and comes back as "a\n".
    out += "\\par\r\n}\r\n";
    return out;
}

QList<Run> read(const QByteArray &data, const CharFormat &base)
{
    if (!data.startsWith("{\\rtf")) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        // Text in GBK is rarely valid UTF-8, so a decoding error is the sign to decode the bytes
        // again as code page 936.
        QString text = utf8.decode(data);
        if (utf8.hasError())
            text = decodeBytes(data, 936);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text.isEmpty())
            return {};
        return {Run{text, base}};
    }
    return Reader(data, base).run();
}

QString plainText(const QList<Run> &runs)
{
    QString out;
    for (const Run &r : runs)
        out += r.text;
    return out;
}

} // namespace jxc::rtf
