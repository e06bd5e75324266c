#pragma once
// Shared business routines: the login state with the system parameters, rights,
// operation log, default partners, customer prices, text sanitizers, amounts in
// Chinese capitals, display formats of amounts and quantities, the operator
// password rule, numbering, pinyin initials, and the schema upgrades and clearings.
//
// Every routine takes the database and plain values and returns its result or
// throws DbError with a clear text; none shows a message.
#include "core/Database.h"
#include "core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace jxc {

class TF_DataModule;

// ---------------------------------------------------------------------------
// Login state

// Who is logged in, to which account set, with which company details and
// parameters. Filled by the login window and by loadSysPara.
class LoginState {
public:
    QString czyName;   // operator name (jxc_admin.a_name)
    QString roleSn;    // the operator's role (jxc_role.r_sn)
    QString ztDbName;  // file name of the account set chosen at login
    QString ztName;    // name of that account set
    QString companyName, companyTele, companyAddress, companyJc;
    QString helpUrl;
    int jeDecimals = 0; // cs_xsws: decimals of amounts
    int slDecimals = 0; // cs_cbjs: decimals of quantities
    // Backup settings: back_auto and back_exit as text ("True" becomes "1"),
    // back_sj in hours.
    QString para_back_auto, para_back_exit;
    int para_back_sj = 0;
    // Set when the account set's data was replaced under the logged-in operator
    // (a data clearing, a restore of the current set): the operator may be gone
    // or have another password, so the program asks for a new login before it
    // goes on. Cleared by the next login.
    bool loginLost = false;

    // A parameter of jxc_xtcs as text, by column name with or without the
    // "para_" prefix ("cs_xsjgts" or "para_cs_xsjgts"). Yes/no columns read
    // "True"/"False"; a null value or an unknown key gives empty text.
    QString para(const QString &key) const;
    // The yes/no reading of a parameter: off only when "0" or "False".
    bool paraOn(const QString &key) const { return isOn(para(key)); }
    void setPara(const QString &key, const QString &value);

    bool backAuto() const { return para_back_auto == QLatin1String("1"); }
    bool backExit() const { return para_back_exit == QLatin1String("1"); }

    // Off only when the text is "0" or "False"; anything else, empty text too, is on.
    static bool isOn(const QString &text);

    void clear() { *this = LoginState(); }

private:
    friend void loadSysPara(Database &db, LoginState &state);
    QHash<QString, QString> m_params; // keyed by column name, lower case
};

// The one login state of the running program.
LoginState &loginState();

// Loads helpUrl (installation setting), the company details, the parameters
// and the backup settings of the account set into `state`.
void loadSysPara(Database &db, LoginState &state);

// ---------------------------------------------------------------------------
// Rights, log, scratch list, partners, customer prices

// True when character n (1-based) of the rights string in `column` (cggl,
// xsgl, kcgl, wlzk, tjgl or qtcz) of role `roleSn` is "1". A missing role, a
// null or short string, or n < 1 gives false. Another column name is a
// programming error and throws DbError.
bool checkRight(Database &db, const QString &roleSn, const QString &column, int n);

// Appends one operation log row (time "yyyy-MM-dd HH:mm:ss", operator, note;
// the note is cut to the 200 characters the column holds).
void writeLog(Database &db, const QString &czyName, const QString &note,
              const QDateTime &when = QDateTime::currentDateTime());

// Deletes the rows of the scratch list jxc_tempspxf kept under `scratchKey`
// (one picker's or one import's rows; core/entryKeys.h).
void clearTempspxf(Database &db, const QString &scratchKey);

// The default supplier: the first (by id) supplier marked default and not
// disabled; otherwise the first not disabled; empty text when none.
QString getDefaultGhsSn(Database &db);
QString getDefaultGhsName(Database &db);
// The same for customers.
QString getDefaultKhSn(Database &db);
QString getDefaultKhName(Database &db);

// The customer's price of a goods as text (first such row), empty when none.
QString getKhbjDj(Database &db, const QString &khSn, const QString &gSn);
// The customer's price level; "1000" when none is set.
QString getKtSn(Database &db, const QString &khSn);

// ---------------------------------------------------------------------------
// Combo box contents (the windows put them into their boxes, core/comboFill.h)

struct ComboItem {
    QString text;
    QString code;       // the item's code (TMyObject::comboS)
    bool coded = false; // whether the item carries a code
};

// Items of "select * from table order by orderBy". `table`, the fields and the
// order-by list come from code; they are checked against the database.
// fillCombo: a blank item when `blank`, then `extraItem` when not empty, then
// the trimmed field of each row; no codes.
QList<ComboItem> fillComboItems(Database &db, const QString &table, const QString &field,
                                const QString &orderBy, bool blank, const QString &extraItem);
// fillCxCombo: `firstItem` when not empty, then a blank item when `blank`,
// then the trimmed field of each row; no codes.
QList<ComboItem> fillCxComboItems(Database &db, const QString &table, const QString &field,
                                  const QString &orderBy, bool blank, const QString &firstItem);
// fillCxComboCode (and fillCxComboZT on the catalogue with no leading item):
// `leadingItem` with code "-1" when not empty, then one item per row showing
// the display field untrimmed with the code field as its code.
QList<ComboItem> fillCxComboCodeItems(Database &db, const QString &table, const QString &displayField,
                                      const QString &codeField, const QString &orderBy,
                                      const QString &leadingItem = QString());
// fillCxComboCodeWhere: the coded items of the rows passing `where` (an SQL
// condition written in code, starting with "where", its values bound through
// `params`); then `lastItem` with code "-1" when both it and `where` are not empty.
QList<ComboItem> fillCxComboCodeWhereItems(Database &db, const QString &table, const QString &displayField,
                                           const QString &codeField, const QString &orderBy,
                                           const QString &where, const Params &params,
                                           const QString &lastItem);
// Settlement modes: "按实付款结算" (code "1"), then "余款记入应付帐" for kind
// "cg" or "余款记入应收帐" for kind "xs" (code "2").
QList<ComboItem> fillJsfsComboItems(const QString &kind);

// ---------------------------------------------------------------------------
// Text sanitizers

// Replace ASCII punctuation by its full-width form (and drop ^ and `), for
// stored names, notes and passwords. ( ) + - / stay as they are.
QString safeSqlName(const QString &text);
// The same replacements for search keys and texts compared with stored values,
// so that a key finds what safeSqlName stored.
QString safeSqlText(const QString &text);
// `text` cut to at most `width` UTF-16 units without splitting a surrogate pair
// (an emoji across the width is left out whole).
QString cutText(const QString &text, qsizetype width);
// The LIKE pattern (used with ESCAPE '\') that finds `text` anywhere in a value:
// "%" + text + "%", with \, % and _ in the text matched as plain characters.
QString likeContains(const QString &text);
// "(a LIKE :param ESCAPE '\' OR b LIKE ...)" over `columns` (written in code), for a
// pattern made by likeContains bound to :param.
QString anyContainsCondition(const QStringList &columns, const QString &param);

// ---------------------------------------------------------------------------
// Amounts in Chinese capitals

// "1234.56" gives 壹仟贰佰叁拾肆元伍角陆分. Fen come from the text (further
// decimals dropped); zero and texts that are not an amount give empty text.
QString getRmbDx(const QString &amount);
// "0".."9" to 零..玖; anything else gives empty text.
QString getRmbDxDigit(const QString &digit);
// Unit of a digit position counted from the right (1 分, 2 角, 3 none, 4 拾, ...).
QString getRmbDxUnit(int position);

// ---------------------------------------------------------------------------
// Display formats of amounts and quantities

// Formats a value with a pattern "positive;negative" (negative optional) of
// digit placeholders 0 and #, one decimal point, "," for thousands groups and
// literal text (such as ￥ and -). The value is rounded, halves away from
// zero, to the pattern's decimals; a value that rounds to zero uses the
// first section.
QString formatNumber(Decimal value, const QString &pattern);

// The decimals a pattern rounds to (those of its first section).
int patternDecimals(const QString &pattern);
// The spreadsheet number format that shows numbers as the pattern does:
// "￥,0.00;-￥,0.00" gives "\"￥\"#,##0.00;-\"￥\"#,##0.00".
QString spreadsheetNumberFormat(const QString &pattern);

// Patterns built from a number of decimals n (jeDecimals or slDecimals).
// Each gives a null QString when n is outside 0..6 (the control keeps its own).
// Amount edits and columns: "￥,0;-￥,0", "￥,0.00;-￥,0.00", ...
QString jeDisplayFormat(int n);
// Amount column footers: "#;-#", "#.00;-#.00", ...
QString jeSumFormat(int n);
// Quantity edits, columns and footers: "#;-#", "#0.00;-#.00", ...
QString slDisplayFormat(int n);
inline QString slSumFormat(int n) { return slDisplayFormat(n); }
// Maximum length of an amount or quantity edit with n decimals.
inline int editMaxLength(int n) { return n + 13; }

// ---------------------------------------------------------------------------
// Operator password rule

// The password text of an entry: blanks trimmed at both ends, then safeSqlName.
QString passwordText(const QString &entry);
// The protected form of a password text: a marker, a random salt and the
// PBKDF2-HMAC-SHA256 of the salt and the text. Needs at most 100 characters.
QString hashPassword(const QString &password);
// Whether `password` matches the stored value: a protected value is checked by
// its hash; a value without the marker (older files, the built-in operator)
// is compared directly. Comparisons take the same time whatever matches.
bool verifyPassword(const QString &password, const QString &stored);
// An operator's password counts as empty when the stored value is empty text
// or verifies against empty text.
bool passwordIsEmpty(const QString &stored);
// Whether a stored value is in the protected form.
bool isHashedPassword(const QString &stored);

// ---------------------------------------------------------------------------
// Numbering

// Next six-digit serial code of a column: the largest six-digit code plus one,
// "100001" for the first. Codes of another form are passed over. Throws
// DbError when every six-digit code is used.
QString getNewSn(Database &db, const QString &table, const QString &column);
// The same on the catalogue (jxc_xtzt.zt_sn).
QString getNewSnZT(TF_DataModule &dm, const QString &table, const QString &column);

// Next document number of a date: prefix + yymmdd + a counter of at least six
// digits starting at "010001". Never one that exists.
QString getNewDjh(Database &db, const QString &table, const QString &column, const QString &prefix);
QString getNewDjhByDate(Database &db, const QString &table, const QString &column, const QString &prefix,
                        const QDate &date);
// The date as text "yyyy-MM-dd"; throws DbError for another text.
QString getNewDjhByDate(Database &db, const QString &table, const QString &column, const QString &prefix,
                        const QString &date);

// Next numeric goods number for goods class `classId` (gc_cid); never one in use.
QString getNewGoodsSn(Database &db, const QString &classId);
// The class number gc_sn the class `classId` (already stored with its parent)
// should get. Throws DbError when the class or its parent is missing, or the
// parent has no free number left.
QString getNewClassSn(Database &db, const QString &classId);
// Sets gc_sn and gc_jm (pinyin initials of gc_name) of a newly stored class;
// returns the class number.
QString saveNewClass(Database &db, const QString &classId);
// Renames a class and sets its pinyin initials.
void renameClass(Database &db, const QString &classId, const QString &name);

// i_fieldid of the jxc_import row mapping a spreadsheet caption to a column of
// `table`; empty text when there is none.
QString getImportFieldId(Database &db, const QString &caption, const QString &table);

// ---------------------------------------------------------------------------
// Pinyin initials

// One upper-case letter per first-level GB2312 character, digits kept, ASCII
// letters upper-cased, everything else dropped: "中国A1" gives "ZGA1".
QString getPyjm(const QString &text);
// The initial of one GB2312 double-byte code, or empty text.
QString getPyjmChar(unsigned char b1, unsigned char b2);

// ---------------------------------------------------------------------------
// The built-in discount goods ("优惠商品"): it balances a document total, takes
// movement rows but no stock, and is left out of goods lists and goods totals.
inline const QString kDiscountGoodsSn = QStringLiteral("00000000");

// ---------------------------------------------------------------------------
// Schema upgrades and clearings

// The newest upgrade stamp (jxc_xtcs.cs_employdate of a current file).
inline constexpr const char *kCurrentSchemaStamp = "2013-12-15";

// Why the open account set was written by a newer version of the program and may not be
// used by this one (a stamp after kCurrentSchemaStamp, or a column this version does not
// make in one of its tables), naming the file and what is newer; empty text otherwise.
// Only reads.
QString newerLayoutReason(Database &db);

// Brings an account set of an older layout up to date. Each dated step writes
// its stamp together with its changes in one transaction, so a failed step is
// run again next time. Then, every time, sales lines stored without a rate or
// gift mark get rate 1 and an empty mark. Returns the document numbers that two
// documents share (see uniqueDocumentNumbers).
QStringList upgradeDatabase(Database &db);
// Gives every document header table its rule that a number is used once. A
// table where two documents already share a number is left as it is (nothing
// is renumbered: what belongs to which cannot be told apart) and gets the rule
// at a later call, once its numbers are unique; returns those shared numbers.
QStringList uniqueDocumentNumbers(Database &db);
// Clears the business data and keeps the master data; every goods' stock and
// stock value and every party's outstanding amount become 0. One transaction.
void initDatabaseKeepBasic(Database &db);
// As initDatabaseKeepBasic, and the partners return to their default rows.
// One transaction.
void initDatabaseKeepGoods(Database &db);

// The business and work tables recreated by the clearings, in their order.
QStringList businessTables();
// The partner tables recreated by initDatabaseKeepGoods, in their order.
QStringList partnerTables();

} // namespace jxc
