// Shared routines that need no database: amounts in capitals, pinyin initials,
// sanitizers, display formats, the password rule and the parameter readings.
#include "core/Comm.h"
#include "core/amounts.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

class TstComm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An amount from a price keeps the amount decimals of the settings,
    // halves away from zero; outside 0..6 it keeps the stored six.
    void amountFromPrice_data()
    {
        // QtTest runs amountFromPrice() once for each row; a QFETCH there must repeat the name and
        // type of a column added here, or the fetch fails.
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("amount");
        // 16.606 × 3 = 49.818, and the third decimal 8 raises the second to 49.82.
        QTest::newRow("49.818 to the fen") << "16.606" << "3" << "1" << 2 << "49.82";
        // 55.353 × 0.9 = 49.8177, which gives 49.82 as well.
        QTest::newRow("rate first") << "55.353" << "1" << "0.9" << 2 << "49.82";
        // 0.125 lies exactly between 0.12 and 0.13. Rounding halves to the even digit would give
        // 0.12, so this row tells the two rules apart.
        QTest::newRow("half up") << "0.125" << "1" << "1" << 2 << "0.13";
        QTest::newRow("half away from zero, negative") << "-0.125" << "1" << "1" << 2 << "-0.13";
        QTest::newRow("whole yuan") << "3.5" << "1" << "1" << 0 << "4";
        // 3.33333 × 3 = 9.99999, which becomes 10.000 at three decimals; toString() then leaves
        // out the zeros after the point.
        QTest::newRow("three decimals") << "3.33333" << "3" << "1" << 3 << "10";
        QTest::newRow("six kept") << "3.333333" << "3" << "1" << 6 << "9.999999";
        // Nine is no valid setting, so the result equals that of the row for six.
        QTest::newRow("out of range keeps six") << "3.333333" << "3" << "1" << 9 << "9.999999";
    }
    void amountFromPrice()
    {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, rate);
        QFETCH(int, decimals);
        QFETCH(QString, amount);
        // The result is compared as text, so a stray trailing zero or a lost decimal would fail as
        // much as a wrong value.
        QCOMPARE(jxc::amountFromPrice(Decimal::fromString(price), Decimal::fromString(quantity),
                                      Decimal::fromString(rate), decimals)
                     .toString(),
                 amount);
    }

    // A typed figure with more decimals than its field allows is refused,
    // naming the field and the decimals; trailing zeros are no decimals.
    void decimalsRefusal_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("2.5 with none") << "2.5" << 0 << "数量最多只能输入0位小数，请重新输入！";
        QTest::newRow("2.5 with one") << "2.5" << 1 << "";
        QTest::newRow("2.50 with one") << "2.50" << 1 << "";
        // The three decimals of -0.125 are counted as for a positive value; the sign plays no
        // part.
        QTest::newRow("-0.125 with two") << "-0.125" << 2 << "数量最多只能输入2位小数，请重新输入！";
        QTest::newRow("whole with none") << "25" << 0 << "";
        // The setting 7 is read as 6, and a value with exactly six decimals still passes.
        QTest::newRow("outside 0..6 takes six") << "0.123456" << 7 << "";
    }
    void decimalsRefusal()
    {
        QFETCH(QString, value);
        QFETCH(int, decimals);
        QFETCH(QString, refusal);
        QCOMPARE(jxc::decimalsRefusal(QStringLiteral("数量"), Decimal::fromString(value), decimals), refusal);
    }

    // The same for a figure as typed: a seventh decimal is no rounding.
    void typedDecimalsRefusal_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("2.50 with one") << "2.50" << 1 << "";
        QTest::newRow("2.55 with one") << "2.55" << 1 << "数量最多只能输入1位小数，请重新输入！";
        // -1 is outside 0..6 and therefore allows six decimals. The text has seven, which can only
        // be seen before it becomes a Decimal holding six.
        QTest::newRow("seven decimals, field of six") << "1.1234567" << -1 << "数量最多只能输入6位小数，请重新输入！";
        QTest::newRow("six decimals, field of six") << "1.123456" << -1 << "";
        QTest::newRow("whole") << "12" << 0 << "";
    }
    void typedDecimalsRefusal()
    {
        QFETCH(QString, typed);
        QFETCH(int, decimals);
        QFETCH(QString, refusal);
        // Passing the typed text selects the overload that counts decimals in the text itself,
        // while decimalsRefusal() above hands over a Decimal.
        QCOMPARE(jxc::decimalsRefusal(QStringLiteral("数量"), typed, decimals), refusal);
    }

    // A figure typed or imported fits when it has at most twelve whole digits and
    // fifteen digits in all; it is judged whole, never cut to what fits.
    void figureRefusal_data()
    {
        QTest::addColumn<QString>("text");
        // The flag says whether a minus is allowed; a maxLength of 0 sets no limit on the
        // characters.
        QTest::addColumn<bool>("negative");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("refusal");
        const QString range = QStringLiteral("数值超出范围：金额最多只能输入12位整数，连同小数最多15位数字，请重新输入！");
        QTest::newRow("largest amount") << "999999999999.99" << true << 0 << "";
        QTest::newRow("negative largest amount") << "-999999999999.99" << true << 0 << "";
        QTest::newRow("thirteen whole digits") << "1234567890123.45" << true << 0 << range;
        // Nine whole digits and six decimals make exactly fifteen, the most that is accepted.
        QTest::newRow("largest cost") << "999999999.999999" << true << 0 << "";
        // Ten whole digits are within twelve, but with six decimals there are sixteen in all, so
        // the second limit refuses it.
        QTest::newRow("sixteen digits") << "1000000000.000001" << true << 0 << range;
        // This figure meets both limits at once: twelve whole digits, and 12 + 3 = 15 in all.
        QTest::newRow("fifteen digits") << "123456789012.123" << true << 0 << "";
        // Twenty digits must be reported as out of range, not as something that is no number.
        QTest::newRow("beyond what a figure holds") << "99999999999999999999" << true << 0 << range;
        // A comma between digits is read as grouping and does not make the entry invalid.
        QTest::newRow("grouped") << "1,234.5" << true << 0 << "";
        QTest::newRow("within its length") << "123456789" << false << 9 << "";
        // The length counts characters, not digits: seven digits, the point and two decimals make
        // ten, one more than the nine allowed.
        QTest::newRow("longer than its field") << "1234567.89" << false << 9
                                               << "数值超出范围：金额最多只能输入9个字符，请重新输入！";
        QTest::newRow("minus where none") << "-5" << false << 0 << "金额不能为负数，请重新输入！";
        QTest::newRow("letters") << "12a3" << true << 0 << "金额不是数字，请重新输入！";
        QTest::newRow("two points") << "1.2.3" << true << 0 << "金额不是数字，请重新输入！";
        // As a finished entry a lone minus is refused, yet while typing it may still become a
        // number, so the tip for it is empty.
        QTest::newRow("a minus alone") << "-" << true << 0 << "金额不是数字，请重新输入！";
        QTest::newRow("empty reads as 0") << "" << true << 0 << "";
    }
    void figureRefusal()
    {
        QFETCH(QString, text);
        QFETCH(bool, negative);
        QFETCH(int, maxLength);
        QFETCH(QString, refusal);
        QCOMPARE(jxc::figureRefusal(QStringLiteral("金额"), text, {negative, maxLength}), refusal);
        // The tip at the field gives the reason alone; what is on its way to a figure has none.
        QString tip = refusal;
        // Takes the field name and the closing request out of the full message, which leaves what
        // figureRefusal() must return when it gets no field name.
        tip.remove(QStringLiteral("金额")).remove(QStringLiteral("，请重新输入！"));
        QCOMPARE(jxc::figureRefusal(QString(), text, {negative, maxLength}), text == "-" ? QString() : tip);
        // Imports refuse what a field refuses beyond the limits, as out of range.
        Decimal parsed;
        // The import functions take neither the minus flag nor a length, so only rows without
        // those restrictions can be compared with them.
        if (!negative || maxLength > 0)
            return;
        // The range message is the one that mentions the twelve whole digits, so that piece of
        // text tells it from the message for a non-number.
        QCOMPARE(jxc::figureOutOfRange(text), refusal.contains(QStringLiteral("12位整数")));
        // Empty text is the one case where the two differ: a field accepts it as 0, but
        // parseFigure() returns false because there is no figure to hand over.
        QCOMPARE(jxc::parseFigure(text, &parsed), refusal.isEmpty() && !text.isEmpty());
    }

    void rmbDx_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        // An amount that ends in fen gets no closing 整.
        QTest::newRow("thousands with fen") << "1234.56" << "壹仟贰佰叁拾肆元伍角陆分";
        // The three zeros between the 1 and the 5 are read as a single 零.
        QTest::newRow("zero inside wan") << "10005" << "壹万零伍元整";
        // Here 零 stands for the missing 角 between 元 and 分.
        QTest::newRow("zero before fen") << "100.01" << "壹佰元零壹分";
        QTest::newRow("one million") << "1000000" << "壹佰万元整";
        QTest::newRow("one yi") << "100000000" << "壹亿元整";
        // The last zero is left silent, and an amount ending in 角 gets no 整 either.
        QTest::newRow("negative") << "-12.50" << "负壹拾贰元伍角";
        QTest::newRow("fen from the text") << "2.10" << "贰元壹角";
        QTest::newRow("below one yuan") << "0.50" << "伍角";
        QTest::newRow("leading point") << ".05" << "伍分";
        // The third decimal is cut, not rounded: 1.349 is read as 1.34, where rounding would give
        // 1.35.
        QTest::newRow("extra decimals dropped") << "1.349" << "壹元叁角肆分";
        QTest::newRow("one decimal") << "7.5" << "柒元伍角";
        // Digits are read in groups of four, 1001 and 0000. The zeros inside the first group give
        // one 零, and the empty second group adds nothing.
        QTest::newRow("wan group zero") << "10010000.00" << "壹仟零壹万元整";
        // The groups are 1, 2000 and 3000. No 零 stands between the last two, because the lower
        // group starts with a digit other than zero.
        QTest::newRow("yi and wan") << "120003000" << "壹亿贰仟万叁仟元整";
        // An amount of zero gives empty text, the same answer as text that is no amount.
        QTest::newRow("zero") << ".00" << "";
        QTest::newRow("negative zero") << "-0.00" << "";
        QTest::newRow("not an amount") << "abc" << "";
        // Grouping commas are not accepted here, unlike in figureRefusal(), so an amount must be
        // passed in without them.
        QTest::newRow("thousands separator") << "1,000.00" << "";
        QTest::newRow("two points") << "1.2.3" << "";
        QTest::newRow("empty") << "" << "";
    }
    void rmbDx()
    {
        QFETCH(QString, amount);
        QFETCH(QString, expected);
        QCOMPARE(getRmbDx(amount), expected);
    }

    void pyjm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("chinese, letter, digit") << "中国A1" << "ZGA1";
        QTest::newRow("blank skipped, lower case raised") << "a b" << "AB";
        QTest::newRow("full-width parentheses dropped") << "（大）" << "D";
        QTest::newRow("company") << "晨溪信息技术有限公司" << "CXXXJSYXGS";
        QTest::newRow("class names") << "所有类别" << "SYLB";
        QTest::newRow("range edges") << "啊座" << "AZ"; // first and last first-level characters
        // A character without an initial is skipped and does not stop the reading; the x after it
        // still counts.
        QTest::newRow("second level has no initial") << "龘x" << "X";
        // The emoji takes two UTF-16 units in a QString, and both must disappear without leaving a
        // character.
        QTest::newRow("outside GBK") << "😀7" << "7";
        // Of the ASCII characters, letters and digits stay, while the hyphen, the point and the
        // parentheses go.
        QTest::newRow("punctuation") << "A-B.(1)" << "AB1";
        QTest::newRow("empty") << "" << "";
    }
    void pyjm()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(getPyjm(text), expected);
    }

    void pyjmChar_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        // The code is the first byte times 256 plus the second. 45252 and 45253 below are
        // neighbours on the border between A and B.
        QTest::newRow("first A") << 45217 << "A";
        QTest::newRow("last A") << 45252 << "A";
        QTest::newRow("first B") << 45253 << "B";
        QTest::newRow("last of O") << 50621 << "O";
        QTest::newRow("last Z") << 55289 << "Z";
        QTest::newRow("below the table") << 45216 << "";
        QTest::newRow("above the table") << 55290 << "";
    }
    void pyjmChar()
    {
        QFETCH(int, code);
        QFETCH(QString, expected);
        // Splits the code back into its two bytes: 45217 gives 176 and 161, since 176 × 256 + 161
        // = 45217.
        QCOMPARE(getPyjmChar(uchar(code / 256), uchar(code % 256)), expected);
    }

    void sanitizers_data()
    {
        QTest::addColumn<QString>("input");
        // Both functions are expected to give the same result in every row; a name that is stored
        // and a key that is searched have to be changed alike.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("parentheses and minus kept")
            << "A-B (1)" << "A-B (1)" << "A-B (1)";
        QTest::newRow("plus and slash kept") << "a+b/c" << "a+b/c" << "a+b/c";
        // Each of these characters becomes exactly one other, so the length of the text stays the
        // same.
        QTest::newRow("every replaced character")
            << "'?.%!$&,@~\"" << "‘？．％！￥＆，＠～“" << "‘？．％！￥＆，＠～“";
        // These two are dropped without a substitute, so the result is shorter than the input.
        QTest::newRow("caret and backtick removed") << "a^b`c" << "abc" << "abc";
        QTest::newRow("star and hash kept") << "*#_" << "*#_" << "*#_";
        QTest::newRow("chinese untouched") << "晨溪 商贸" << "晨溪 商贸" << "晨溪 商贸";
    }
    void sanitizers()
    {
        QFETCH(QString, input);
        QFETCH(QString, name);
        QFETCH(QString, text);
        QCOMPARE(safeSqlName(input), name);
        QCOMPARE(safeSqlText(input), text);
    }

    void formatNumber_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // A pattern holds the form for positive values and, after the semicolon, the form for
        // negative ones; the comma asks for grouping by thousands.
        QTest::newRow("amount") << "1234.5" << "￥,0.00;-￥,0.00" << "￥1,234.50";
        QTest::newRow("amount negative") << "-1234567.891" << "￥,0.00;-￥,0.00" << "-￥1,234,567.89";
        QTest::newRow("amount zero") << "0" << "￥,0.00;-￥,0.00" << "￥0.00";
        QTest::newRow("amount rounds half away") << "2.345" << "￥,0.00;-￥,0.00" << "￥2.35";
        // The value is rounded before a section is chosen: -0.004 becomes 0 and is shown without a
        // minus.
        QTest::newRow("negative rounds to zero") << "-0.004" << "￥,0.00;-￥,0.00" << "￥0.00";
        // 999.5 becomes 1000 first and is grouped afterwards, which is why a comma appears.
        QTest::newRow("amount no decimals") << "999.5" << "￥,0;-￥,0" << "￥1,000";
        QTest::newRow("amount three decimals") << "1.5" << "￥,0.000;-￥,0.000" << "￥1.500";
        QTest::newRow("sum") << "12.5" << "#.00;-#.00" << "12.50";
        // A # before the point shows no digit for a whole part of zero; the 0 in the amount
        // pattern does.
        QTest::newRow("sum below one") << "0.5" << "#.00;-#.00" << ".50";
        QTest::newRow("sum negative") << "-3" << "#.00;-#.00" << "-3.00";
        // With # alone, zero has no digit to show and the text is empty.
        QTest::newRow("quantity zero shows nothing") << "0" << "#;-#" << "";
        QTest::newRow("quantity whole") << "-7" << "#;-#" << "-7";
        QTest::newRow("quantity decimals") << "0.5" << "#0.00;-#.00" << "0.50";
        // The sections are independent: the negative one lacks the 0 before the point, so this
        // gives -.50 where the row above gives 0.50.
        QTest::newRow("quantity negative decimals") << "-0.5" << "#0.00;-#.00" << "-.50";
        // Without a negative section the minus is put in front of the only section.
        QTest::newRow("one section negative") << "-2" << "0.0" << "-2.0";
        // Places marked # after the point are filled only when needed, and for a whole number the
        // point goes too.
        QTest::newRow("optional decimals") << "2.5" << "0.##" << "2.5";
        QTest::newRow("optional decimals whole") << "2" << "0.##" << "2";
    }
    void formatNumber()
    {
        QFETCH(QString, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(jxc::formatNumber(Decimal::fromString(value), pattern), expected);
    }

    void formatPatterns_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("je");
        QTest::addColumn<QString>("jeSum");
        QTest::addColumn<QString>("sl");
        QTest::newRow("0") << 0 << "￥,0;-￥,0" << "#;-#" << "#;-#";
        QTest::newRow("2") << 2 << "￥,0.00;-￥,0.00" << "#.00;-#.00" << "#0.00;-#.00";
        QTest::newRow("3") << 3 << "￥,0.000;-￥,0.000" << "#.000;-#.000" << "#0.000;-#.000";
        QTest::newRow("6") << 6 << "￥,0.000000;-￥,0.000000" << "#.000000;-#.000000" << "#0.000000;-#.000000";
        // Null text stands for "no pattern", so a caller has to test for it before setting a
        // format.
        QTest::newRow("7 leaves the control") << 7 << QString() << QString() << QString();
        QTest::newRow("-1 leaves the control") << -1 << QString() << QString() << QString();
    }
    void formatPatterns()
    {
        QFETCH(int, n);
        QFETCH(QString, je);
        QFETCH(QString, jeSum);
        QFETCH(QString, sl);
        QCOMPARE(jeDisplayFormat(n), je);
        QCOMPARE(jeSumFormat(n), jeSum);
        QCOMPARE(slDisplayFormat(n), sl);
        // Quantities and their sums share one pattern, while amounts use two different ones.
        QCOMPARE(slSumFormat(n), sl);
        // QString compares null and empty as equal, so the null that marks "leave the control"
        // needs a check of its own.
        QCOMPARE(jeDisplayFormat(n).isNull(), je.isNull());
        // The length is n plus 13 even for the two values outside the range: 7 gives 20 and -1
        // gives 12.
        QCOMPARE(editMaxLength(n), n + 13);
    }

    // The spreadsheet form of a display pattern shows what the pattern shows: grouping,
    // required and optional digits, literal text quoted, the negative section kept.
    void spreadsheetFormats_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("decimals");
        // The single comma of the display pattern becomes #,##0, and the minus is quoted together
        // with the currency sign.
        QTest::newRow("amount") << "￥,0.00;-￥,0.00" << "\"￥\"#,##0.00;\"-￥\"#,##0.00" << 2;
        QTest::newRow("amount whole") << "￥,0;-￥,0" << "\"￥\"#,##0;\"-￥\"#,##0" << 0;
        QTest::newRow("sum") << "#.00;-#.00" << "#.00;\"-\"#.00" << 2;
        // In #0.000 the leading # adds nothing to the 0 and is left out; in the negative section
        // it stands alone and is kept.
        QTest::newRow("quantity") << "#0.000;-#.000" << "0.000;\"-\"#.000" << 3;
        QTest::newRow("optional decimals") << "0.##" << "0.##" << 2;
        QTest::newRow("suffix") << "0.0元" << "0.0\"元\"" << 1;
    }
    void spreadsheetFormats()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, format);
        QFETCH(int, decimals);
        QCOMPARE(spreadsheetNumberFormat(pattern), format);
        // Required and optional places count alike, so 0.## has two decimals although a whole
        // number shows none.
        QCOMPARE(patternDecimals(pattern), decimals);
    }

    void passwordHashVerifies()
    {
        const QString stored = hashPassword(QStringLiteral("秘密‘1"));
        QVERIFY(isHashedPassword(stored));
        QVERIFY(!stored.contains(QStringLiteral("秘密")));
        // Whatever is added to the hash form must leave it within 100 characters.
        QVERIFY(stored.size() <= 100);
        QVERIFY(verifyPassword(QStringLiteral("秘密‘1"), stored));
        QVERIFY(!verifyPassword(QStringLiteral("秘密‘2"), stored));
        QVERIFY(!verifyPassword(QString(), stored));
        QVERIFY(!passwordIsEmpty(stored));
        // A fresh salt every time: the same password never stores the same value.
        QVERIFY(hashPassword(QStringLiteral("秘密‘1")) != stored);
    }

    void passwordRule_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("verifies");
        QTest::addColumn<bool>("empty");
        // The last column depends on the stored value alone, so it is the same in the three rows
        // with an empty one.
        QTest::newRow("built-in empty, empty entry") << "" << "" << true << true;
        QTest::newRow("built-in empty, blanks entered") << "" << "   " << true << true;
        QTest::newRow("built-in empty, wrong entry") << "" << "x" << false << true;
        // passwordText() trims the entry before the comparison, and upper and lower case stay
        // distinct, as the next row shows.
        QTest::newRow("old plain value") << "abc" << " abc " << true << false;
        QTest::newRow("old plain value, case differs") << "abc" << "ABC" << false << false;
        // passwordText() changes the typed quote and comma into the full-width forms that the
        // stored value holds, so the two match.
        QTest::newRow("old plain value with sanitized quote") << "a‘b，c" << "a'b,c" << true << false;
        // A value in the form of a hash must not be compared as plain text; when it cannot be
        // checked, it neither verifies nor counts as empty.
        QTest::newRow("damaged hash never verifies") << "$pbkdf2-sha256$100000$xx$yy" << "" << false << false;
    }
    void passwordRule()
    {
        QFETCH(QString, stored);
        QFETCH(QString, entry);
        QFETCH(bool, verifies);
        QFETCH(bool, empty);
        QCOMPARE(verifyPassword(passwordText(entry), stored), verifies);
        QCOMPARE(passwordIsEmpty(stored), empty);
    }

    void hashedEmptyPasswordCountsAsEmpty()
    {
        // The blanks are trimmed away, so this is the hash of an empty password. The stored text
        // itself is not empty, and passwordIsEmpty() has to look into the hash to tell.
        const QString stored = hashPassword(passwordText(QStringLiteral("  ")));
        QVERIFY(passwordIsEmpty(stored));
        QVERIFY(verifyPassword(passwordText(QString()), stored));
    }

    void parameterReadings_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("on");
        QTest::newRow("empty counts as on") << "" << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("0") << "0" << false;
    }
    void parameterReadings()
    {
        QFETCH(QString, value);
        QFETCH(bool, on);
        LoginState s;
        // The value is set without the para_ prefix but can be read with it or without it.
        s.setPara(QStringLiteral("cs_tx"), value);
        QCOMPARE(s.paraOn(QStringLiteral("para_cs_tx")), on);
        QCOMPARE(s.paraOn(QStringLiteral("cs_tx")), on);
        QCOMPARE(s.para(QStringLiteral("para_cs_tx")), value);
        QVERIFY(s.paraOn(QStringLiteral("cs_unknown"))); // never loaded: empty, so on
    }
};

QTEST_GUILESS_MAIN(TstComm)
#include "tst_comm.moc"
