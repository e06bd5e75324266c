// Pinyin initials from the GB2312 codes of a text.
#include "core/Comm.h"

#include <QStringEncoder>

#include <iconv.h>

namespace jxc {

namespace {

// The text in GBK (code page 936): ICU through Qt, else glibc iconv.
// A character GBK cannot hold becomes "?".
QByteArray toGbk(const QString &text)
{
    // A Qt built without ICU may not know this name; the encoder is then invalid and the text goes
    // through iconv below.
    QStringEncoder encoder("GBK");
    if (encoder.isValid())
        return encoder.encode(text);

    QByteArray out;
    iconv_t cd = iconv_open("GBK", "UTF-8");
    // Without a converter, digits and ASCII letters still come through.
    if (cd == iconv_t(-1))
        return text.toLatin1();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // One character is converted at a time, so that one without a GBK form costs a single "?".
        // A surrogate pair is taken together, since half of it has no UTF-8 form.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QByteArray in = text.mid(i, n).toUtf8();
        char buf[8];
        char *inp = in.data();
        size_t inLeft = size_t(in.size());
        char *outp = buf;
        size_t outLeft = sizeof buf;
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1))
            out += '?';
        else
            out.append(buf, int(sizeof buf - outLeft));
        // Puts the converter back to its initial state, so that a failed character cannot affect
        // the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        i += n - 1;
    }
    iconv_close(cd);
    return out;
}

struct Range {
    int first, last;
    char letter;
};

// First-level GB2312 characters by the initial of their reading.
constexpr Range kRanges[] = {
    {45217, 45252, 'A'}, {45253, 45760, 'B'}, {45761, 46317, 'C'}, {46318, 46825, 'D'},
    {46826, 47009, 'E'}, {47010, 47296, 'F'}, {47297, 47613, 'G'}, {47614, 48118, 'H'},
    {48119, 49061, 'J'}, {49062, 49323, 'K'}, {49324, 49895, 'L'}, {49896, 50370, 'M'},
    {50371, 50613, 'N'}, {50614, 50621, 'O'}, {50622, 50905, 'P'}, {50906, 51386, 'Q'},
    {51387, 51445, 'R'}, {51446, 52217, 'S'}, {52218, 52697, 'T'}, {52698, 52979, 'W'},
    {52980, 53640, 'X'}, {53641, 54480, 'Y'}, {54481, 55289, 'Z'},
};

} // namespace

// The two bytes form one number, lead byte first: 0xB0 0xA1 gives 176 * 256 + 161 = 45217, the
// first code of "A". A code outside the ranges gives an empty string.
QString getPyjmChar(unsigned char b1, unsigned char b2)
{
    const int code = b1 * 256 + b2;
    for (const Range &r : kRanges)
        if (code >= r.first && code <= r.last)
            return QString(QLatin1Char(r.letter));
    return QString();
}

// Digits stay, letters become capitals, two-byte characters give their initial or nothing, and
// other bytes are dropped, including the "?" of a failed conversion.
QString getPyjm(const QString &text)
{
    const QByteArray gbk = toGbk(text);
    QString out;
    for (qsizetype i = 0; i < gbk.size(); ++i) {
        const unsigned char b = uchar(gbk.at(i));
        if (b >= '0' && b <= '9') {
            out += QLatin1Char(char(b));
        } else if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) {
            out += QChar(QLatin1Char(char(b))).toUpper();
        } else if (b >= 0x80) {
            // The second byte of a GBK character can be an ASCII letter, so it is consumed here;
            // otherwise the loop would read it as one.
            const unsigned char b2 = i + 1 < gbk.size() ? uchar(gbk.at(i + 1)) : 0;
            out += getPyjmChar(b, b2);
            ++i;
        }
    }
    return out;
}

} // namespace jxc
