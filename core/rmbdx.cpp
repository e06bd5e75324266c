// Amounts in Chinese capitals and the display formats of amounts and quantities.
#include "core/Comm.h"

namespace jxc {

// ---------------------------------------------------------------------------
// Amounts in Chinese capitals

QString getRmbDxDigit(const QString &digit)
{
    static const QString numerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // Accepts exactly one ASCII digit, which keeps the index below within the ten numerals: "3"
    // gives index 3, 叁.
    if (digit.size() != 1 || digit.at(0) < QLatin1Char('0') || digit.at(0) > QLatin1Char('9'))
        return QString();
    return numerals.at(digit.at(0).unicode() - '0');
}

// Positions count from the right with fen as 1, jiao as 2 and yuan as 3. Yuan has no unit here
// because getRmbDx writes 元 itself.
QString getRmbDxUnit(int position)
{
    switch (position) {
    case 1: return QStringLiteral("分");
    case 2: return QStringLiteral("角");
    case 3: return QString();
    case 7: return QStringLiteral("万");
    case 11: return QStringLiteral("亿");
    case 15: return QStringLiteral("万亿");
    case 19: return QStringLiteral("亿亿");
    case 23: return QStringLiteral("万亿亿");
    case 27: return QStringLiteral("亿亿亿");
    default: break;
    }
    if (position < 4 || position > 30)
        return QString();
    // The named units above sit at every fourth position from 7, so the three between them repeat:
    // 4, 8 and 12 give 拾, 5 gives 佰, 6 gives 仟.
    switch ((position - 4) % 4) {
    case 0: return QStringLiteral("拾");
    case 1: return QStringLiteral("佰");
    case 2: return QStringLiteral("仟");
    default: return QString();
    }
}

// Returns empty text for anything but digits with at most one point and a leading minus, so an
// amount with thousands separators is refused. Zero gives empty text as well.
QString getRmbDx(const QString &amount)
{
    QString s = amount;
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative)
        s.remove(0, 1);
    for (const QChar ch : s)
        if ((ch < QLatin1Char('0') || ch > QLatin1Char('9')) && ch != QLatin1Char('.'))
            return QString();
    if (s.count(QLatin1Char('.')) > 1)
        return QString();

    // The amount in fen: whole digits and exactly two decimals (further ones dropped).
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? s : s.left(point);
    const QString fraction = point < 0 ? QString() : s.mid(point + 1);
    // Padding before the cut gives two decimals in each case: "12.3" becomes 1230 and "1.239"
    // becomes 123, cut and not rounded.
    QString digits = whole + (fraction + QStringLiteral("00")).left(2);
    qsizetype lead = 0;
    while (lead < digits.size() && digits.at(lead) == QLatin1Char('0'))
        ++lead;
    digits.remove(0, lead);
    // Nothing is left of a zero amount once its leading zeros are gone, and getRmbDxUnit knows no
    // position above 30.
    if (digits.isEmpty() || digits.size() > 30)
        return QString();

    // True for positions 7, 11, 15 and so on, where a four-digit group ends and its unit such as 万
    // or 亿 is due.
    auto isGroup = [](int p) { return p > 4 && (p + 1) % 4 == 0; };
    QString out;
    // A run of zeros is only noted here and written as a single 零 before the next non-zero digit:
    // 1005.00 gives 壹仟零伍元整.
    bool zeroPending = false;
    // True while the current group has a digit but not yet its unit.
    bool groupOpen = true;
    const int len = int(digits.size());
    for (int i = 0; i < len; ++i) {
        const int p = len - i;
        const QChar d = digits.at(i);
        if (d != QLatin1Char('0')) {
            if (zeroPending)
                out += QStringLiteral("零");
            out += getRmbDxDigit(QString(d)) + getRmbDxUnit(p);
            zeroPending = false;
            // A digit at the group's own position has just brought the unit with it; any other
            // still waits for it.
            groupOpen = !isGroup(p);
        } else {
            zeroPending = true;
            // The group's last digit is zero, but earlier digits still need the unit: 100000.00
            // gives 壹拾万元整. In 100000000.00 the 万 group is all zeros and is left out: 壹亿元整.
            if (isGroup(p) && groupOpen) {
                out += getRmbDxUnit(p);
                zeroPending = false;
                groupOpen = false;
            }
        }
        // 元 is due even when the yuan digit is zero, and zeros before it are dropped: 10.50 gives
        // 壹拾元伍角. Amounts below one yuan never reach this position, so 0.50 is just 伍角.
        if (p == 3) {
            out += QStringLiteral("元");
            zeroPending = false;
        }
    }
    if (digits.endsWith(QLatin1String("00")))
        out += QStringLiteral("整");
    return negative ? QStringLiteral("负") + out : out;
}

// ---------------------------------------------------------------------------
// Display formats

namespace {

// One section of a display pattern taken apart; prefix and suffix hold literal text without its
// quotes.
struct Section {
    QString prefix, suffix;
    int minInt = 0;       // '0' placeholders before the point
    int decimals = 0;     // placeholders after the point
    int required = 0;     // decimals up to the last '0' after the point
    bool thousands = false;
};

// Splits at semicolons outside quotes. The quotes stay in, since parseSection needs them to tell
// literals from placeholders. There is at least one section even for an empty pattern, so callers
// may take the first unchecked.
QStringList splitSections(const QString &pattern)
{
    QStringList sections;
    QString cur;
    QChar quote;
    for (const QChar ch : pattern) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            cur += ch;
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
            cur += ch;
        } else if (ch == QLatin1Char(';')) {
            sections.append(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    sections.append(cur);
    return sections;
}

Section parseSection(const QString &text)
{
    Section s;
    bool seenPlaceholder = false;
    bool afterPoint = false;
    QString pendingLiteral; // literal text after a placeholder; becomes suffix
    QChar quote;
    for (const QChar ch : text) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            else
                (seenPlaceholder ? pendingLiteral : s.prefix) += ch;
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (ch == QLatin1Char('0') || ch == QLatin1Char('#')) {
            seenPlaceholder = true;
            // Only literal text after the last placeholder becomes the suffix; what stood between
            // two placeholders is dropped.
            pendingLiteral.clear();
            if (afterPoint) {
                ++s.decimals;
                // "0.0#" ends with decimals 2 and required 1: up to two decimals, the second shown
                // only when it is not zero.
                if (ch == QLatin1Char('0'))
                    s.required = s.decimals;
            } else if (ch == QLatin1Char('0')) {
                ++s.minInt;
            }
        } else if (ch == QLatin1Char('.')) {
            seenPlaceholder = true;
            afterPoint = true;
        } else if (ch == QLatin1Char(',')) {
            // A comma switches grouping on wherever it stands, so ",0" groups just like "#,##0".
            s.thousands = true;
        } else {
            (seenPlaceholder ? pendingLiteral : s.prefix) += ch;
        }
    }
    s.suffix = pendingLiteral;
    return s;
}

// Expects a value without sign; the sign comes from the caller or from the section's prefix.
QString formatSection(Decimal absValue, const Section &s)
{
    const int places = qMin(s.decimals, Decimal::kScale);
    const QString fixed = absValue.round(places).toString(places);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? fixed : fixed.left(point);
    QString fraction = point < 0 ? QString() : fixed.mid(point + 1);
    while (fraction.size() < s.decimals)
        fraction += QLatin1Char('0');
    while (fraction.size() > s.required && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    // A lone zero is dropped and comes back only through '0' placeholders: 0.5 is ".50" under
    // "#.00" and "0.50" under "0.00".
    if (whole == QLatin1String("0"))
        whole.clear();
    while (whole.size() < s.minInt)
        whole.prepend(QLatin1Char('0'));
    // Works from the right so that the positions still to come do not shift: 1234567 gets commas
    // at 4 and then 1, giving 1,234,567.
    if (s.thousands)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));

    QString out = s.prefix + whole;
    if (!fraction.isEmpty())
        out += QLatin1Char('.') + fraction;
    return out + s.suffix;
}

QString zeros(int n)
{
    return QString(n, QLatin1Char('0'));
}

} // namespace

QString formatNumber(Decimal value, const QString &pattern)
{
    const QStringList sections = splitSections(pattern);
    const Section positive = parseSection(sections.at(0));
    if (value.isNegative() && sections.size() > 1) {
        const Section negative = parseSection(sections.at(1));
        // Rounds before choosing the section, so that -0.001 at two decimals is shown as a plain
        // zero and not with a minus.
        const Decimal abs = value.abs().round(qMin(negative.decimals, Decimal::kScale));
        if (!abs.isZero())
            return formatSection(abs, negative);
        return formatSection(Decimal(), positive);
    }
    const Decimal rounded = value.round(qMin(positive.decimals, Decimal::kScale));
    // Without a negative section the minus goes in front of the whole text, prefix included.
    if (rounded.isNegative())
        return QStringLiteral("-") + formatSection(rounded.abs(), positive);
    return formatSection(rounded.abs(), positive);
}

int patternDecimals(const QString &pattern)
{
    return qMin(parseSection(splitSections(pattern).at(0)).decimals, Decimal::kScale);
}

QString spreadsheetNumberFormat(const QString &pattern)
{
    auto literal = [](QString text) {
        if (text.isEmpty())
            return text;
        // Quote marks inside the literal are removed because they would end it early.
        return QLatin1Char('"') + text.replace(QLatin1Char('"'), QString()) + QLatin1Char('"');
    };
    QStringList out;
    const QStringList sections = splitSections(pattern);
    // Sections after the second are ignored, as in formatNumber.
    for (int i = 0; i < qMin<qsizetype>(sections.size(), 2); ++i) {
        const Section s = parseSection(sections.at(i));
        // Grouping needs at least four places to put a comma in: ",0.00" starts as "####", becomes
        // "###0", then "#,##0", and ends as "#,##0.00".
        QString whole(qMax(s.minInt, s.thousands ? 4 : 1), QLatin1Char('#'));
        for (int k = 0; k < s.minInt; ++k)
            whole[whole.size() - 1 - k] = QLatin1Char('0');
        if (s.thousands)
            whole.insert(whole.size() - 3, QLatin1Char(','));
        QString fraction;
        if (s.decimals > 0)
            fraction = QLatin1Char('.') + zeros(s.required) + QString(s.decimals - s.required, QLatin1Char('#'));
        out << literal(s.prefix) + whole + fraction + literal(s.suffix);
    }
    return out.join(QLatin1Char(';'));
}

// For n = 2, 1234.5 is shown as ￥1,234.50. Values of n outside 0 to 6 give an empty pattern, here
// and in the two functions below.
QString jeDisplayFormat(int n)
{
    if (n < 0 || n > 6)
        return QString();
    if (n == 0)
        return QStringLiteral("￥,0;-￥,0");
    return QStringLiteral("￥,0.%1;-￥,0.%1").arg(zeros(n));
}

// Has no '0' before the point, so 0.5 is shown as ".50" for n = 2, and zero as empty text for n =
// 0.
QString jeSumFormat(int n)
{
    if (n < 0 || n > 6)
        return QString();
    if (n == 0)
        return QStringLiteral("#;-#");
    return QStringLiteral("#.%1;-#.%1").arg(zeros(n));
}

QString slDisplayFormat(int n)
{
    if (n < 0 || n > 6)
        return QString();
    if (n == 0)
        return QStringLiteral("#;-#");
    return QStringLiteral("#0.%1;-#.%1").arg(zeros(n));
}

} // namespace jxc
