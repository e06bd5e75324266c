/*
 * Turns plain values and database rows into checked names, display texts, combo box items and
 * password checks for the rest of the program. Table and column names are tested against the
 * database before they are joined into SQL, while values go in as bound parameters. Cells pass
 * through one text conversion, so null always arrives as empty text. loadSysPara fills the shared
 * login state for an account set, and the parameter getters read what it left there. Passwords are
 * meant to go through passwordText first, then hashPassword to store or verifyPassword to compare.
 */
#include "core/Comm.h"

#include "core/Decimal.h"
#include "core/appPaths.h"
#include "core/commDetail.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

namespace jxc {

// ---------------------------------------------------------------------------
// Identifier checks

namespace detail {

static bool isIdentifier(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// SQL cannot bind a table name as a parameter, so callers run this before they join the name into
// a statement. The pattern test comes first, so a malformed name never reaches the database
// lookup.
void requireTable(Database &db, const QString &table)
{
    if (!isIdentifier(table) || !db.tableExists(table))
        throw DbError(QStringLiteral("数据表不存在：%1").arg(table));
}

void requireColumn(Database &db, const QString &table, const QString &column)
{
    requireTable(db, table);
    if (!isIdentifier(column) || !db.columnNames(table).contains(column, Qt::CaseInsensitive))
        throw DbError(QStringLiteral("数据表%1没有字段：%2").arg(table, column));
}

// Accepts a comma list of columns, each with an optional direction: "gc_sn DESC, id" passes if
// both columns exist. Expressions, table prefixes and a second word other than asc or desc throw.
// An empty list or a trailing comma also throws, because it yields an item without words.
void requireOrderBy(Database &db, const QString &table, const QString &orderBy)
{
    const QStringList items = orderBy.split(QLatin1Char(','));
    for (const QString &item : items) {
        // simplified() folds tabs and repeated blanks into single spaces, so the word count does
        // not depend on spacing.
        const QStringList words = item.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool direction = words.size() == 2
            && (words.at(1).compare(QLatin1String("asc"), Qt::CaseInsensitive) == 0
                || words.at(1).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0);
        if (words.isEmpty() || words.size() > 2 || (words.size() == 2 && !direction))
            throw DbError(QStringLiteral("排序字段无效：%1").arg(orderBy));
        requireColumn(db, table, words.at(0));
    }
}

// The common cell conversion here: null and invalid both become empty text, so callers test
// isEmpty() and cannot tell null from a stored empty string.
QString text(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    // Doubles go through Decimal, since QVariant's own conversion can give exponent notation for
    // very large or small values.
    if (v.metaType().id() == QMetaType::Double)
        return Decimal::textOfDouble(v.toDouble());
    return v.toString();
}

} // namespace detail

using detail::text;

// ---------------------------------------------------------------------------
// Login state

namespace {

// The yes/no columns of jxc_xtcs; they read "True" or "False".
const QSet<QString> &yesNoParams()
{
    // Names must be lower case, because loadSysPara looks up the lower-cased column name. A column
    // left out of this set keeps its raw text, such as "1" in place of "True".
    static const QSet<QString> names = {
        QStringLiteral("cs_xgdj"),   QStringLiteral("cs_kc"),          QStringLiteral("cs_ysdh"),
        QStringLiteral("cs_spbh"),   QStringLiteral("cs_ct"),          QStringLiteral("cs_xt"),
        QStringLiteral("cs_shdj"),   QStringLiteral("cs_shtc"),        QStringLiteral("cs_xjyh"),
        QStringLiteral("cs_pyjm"),   QStringLiteral("cs_zjbj"),        QStringLiteral("cs_ys"),
        QStringLiteral("cs_huojia"), QStringLiteral("cs_chandi"),      QStringLiteral("cs_tx"),
        QStringLiteral("cs_mryt"),   QStringLiteral("cs_posblur"),     QStringLiteral("cs_poshooktoday"),
        QStringLiteral("cs_barcode"), QStringLiteral("cs_barunique"),  QStringLiteral("cs_zerocost"),
        QStringLiteral("cs_possk"),  QStringLiteral("cs_djzddy"),      QStringLiteral("cs_tmzdsc"),
        QStringLiteral("cs_posrq"),
    };
    return names;
}

// A yes/no value as text: "True", "False", or empty for null.
QString yesNoText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("True");
        if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("False");
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok)
            return s;
        return d != 0 ? QStringLiteral("True") : QStringLiteral("False");
    }
    // Booleans and integers arrive here as well as doubles; any nonzero value counts as yes.
    return v.toDouble() != 0 ? QStringLiteral("True") : QStringLiteral("False");
}

// Brings both spellings to the key form of m_params: "PARA_CS_KC" and "cs_kc" both give "cs_kc".
// Getter and setter share it, so a value set under one spelling is found under the other.
QString paramKey(const QString &key)
{
    QString k = key.toLower();
    if (k.startsWith(QLatin1String("para_")))
        k.remove(0, 5);
    return k;
}

} // namespace

QString LoginState::para(const QString &key) const
{
    return m_params.value(paramKey(key));
}

void LoginState::setPara(const QString &key, const QString &value)
{
    m_params.insert(paramKey(key), value);
}

bool LoginState::isOn(const QString &text)
{
    return text != QLatin1String("0") && text != QLatin1String("False");
}

LoginState &loginState()
{
    static LoginState state;
    return state;
}

// Replaces the settings of the account set and leaves operator, role and account set names alone.
// It can be called again on a filled state: each part it loads is reset when its row is missing.
void loadSysPara(Database &db, LoginState &state)
{
    state.helpUrl = InstallSettings::load().helpUrl;

    const ResultSet company = db.query(QStringLiteral(
        "select c_name, c_tele, c_address, c_jc from jxc_company order by id limit 1"));
    const bool hasCompany = !company.isEmpty();
    state.companyName = hasCompany ? text(company.value(0, 0)) : QString();
    state.companyTele = hasCompany ? text(company.value(0, 1)) : QString();
    state.companyAddress = hasCompany ? text(company.value(0, 2)) : QString();
    state.companyJc = hasCompany ? text(company.value(0, 3)) : QString();

    // Without this, a parameter of the previous account set would survive when the new one lacks
    // that column or has no row.
    state.m_params.clear();
    const ResultSet xtcs = db.query(QStringLiteral("select * from jxc_xtcs order by id limit 1"));
    if (!xtcs.isEmpty()) {
        for (int c = 0; c < xtcs.columnCount(); ++c) {
            const QString column = xtcs.columns.at(c).toLower();
            if (column == QLatin1String("id"))
                continue;
            const QVariant v = xtcs.value(0, c);
            state.m_params.insert(column, yesNoParams().contains(column) ? yesNoText(v) : text(v));
        }
    }
    // These read back through para(), so they must follow the loop above. Empty or non-numeric
    // text gives 0 decimals.
    state.jeDecimals = state.para(QStringLiteral("cs_xsws")).toInt();
    state.slDecimals = state.para(QStringLiteral("cs_cbjs")).toInt();

    const ResultSet backup = db.query(QStringLiteral(
        "select back_auto, back_sj, back_exit from jxc_backup order by id limit 1"));
    // backAuto() and backExit() compare with "1", so only "True" is translated. Null stays empty
    // and therefore reads as off, the opposite of how isOn treats empty text.
    auto flag = [](const QVariant &v) {
        const QString t = yesNoText(v);
        return t == QLatin1String("True") ? QStringLiteral("1") : t;
    };
    if (backup.isEmpty()) {
        state.para_back_auto.clear();
        state.para_back_exit.clear();
        state.para_back_sj = 0;
    } else {
        state.para_back_auto = flag(backup.value(0, 0));
        state.para_back_sj = text(backup.value(0, 1)).toInt();
        state.para_back_exit = flag(backup.value(0, 2));
    }
}

// ---------------------------------------------------------------------------
// Rights, log, scratch list, partners, customer prices

bool checkRight(Database &db, const QString &roleSn, const QString &column, int n)
{
    // The column name is inserted into the statement below, so it has to be one of these fixed
    // names. The comparison uses the lower-cased form.
    static const QStringList groups = {QStringLiteral("cggl"), QStringLiteral("xsgl"), QStringLiteral("kcgl"),
                                       QStringLiteral("wlzk"), QStringLiteral("tjgl"), QStringLiteral("qtcz")};
    const QString group = column.toLower();
    if (!groups.contains(group))
        throw DbError(QStringLiteral("未知的权限组：%1").arg(column));
    if (n < 1)
        return false;
    const QString rights = text(db.scalar(
        QStringLiteral("select %1 from jxc_role where r_sn = ? order by id limit 1").arg(group), {roleSn}));
    // The length test guards the index. With rights "110", n = 2 reads position 1 and gives true,
    // n = 3 reads "0" and n = 4 is past the end; both give false.
    return rights.size() >= n && rights.at(n - 1) == QLatin1Char('1');
}

void writeLog(Database &db, const QString &czyName, const QString &note, const QDateTime &when)
{
    db.exec(QStringLiteral("insert into jxc_log (log_time, a_name, log_note) values (?, ?, ?)"),
            {when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), czyName, cutText(note, 200)});
}

void clearTempspxf(Database &db, const QString &scratchKey)
{
    db.exec(QStringLiteral("delete from jxc_tempspxf where ts_key = ?"), {scratchKey});
}

namespace {

// (number, name) of the default partner of a table.
QPair<QString, QString> defaultPartner(Database &db, const QString &table, const QString &p)
{
    const QString base = QStringLiteral("select %1_sn, %1_name from %2 where ").arg(p, table);
    ResultSet rs = db.query(base + QStringLiteral("%1_default <> 0 and %1_forbid = 0 order by id limit 1").arg(p));
    // A default row with an empty number is passed over too, and the first enabled partner by id
    // takes its place.
    if (rs.isEmpty() || text(rs.value(0, 0)).isEmpty())
        rs = db.query(base + QStringLiteral("%1_forbid = 0 order by id limit 1").arg(p));
    if (rs.isEmpty())
        return {};
    return {text(rs.value(0, 0)), text(rs.value(0, 1))};
}

} // namespace

// Number and name come from separate lookups, so a change to the partners between two calls can
// pair the number of one with the name of another.
QString getDefaultGhsSn(Database &db) { return defaultPartner(db, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs")).first; }
QString getDefaultGhsName(Database &db) { return defaultPartner(db, QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs")).second; }
QString getDefaultKhSn(Database &db) { return defaultPartner(db, QStringLiteral("jxc_khxx"), QStringLiteral("kh")).first; }
QString getDefaultKhName(Database &db) { return defaultPartner(db, QStringLiteral("jxc_khxx"), QStringLiteral("kh")).second; }

QString getKhbjDj(Database &db, const QString &khSn, const QString &gSn)
{
    return text(db.scalar(QStringLiteral("select kb_dj from jxc_khbj where kh_sn = ? and g_sn = ? order by id limit 1"),
                          {khSn, gSn}));
}

QString getKtSn(Database &db, const QString &khSn)
{
    const QString kt = text(db.scalar(QStringLiteral("select kt_sn from jxc_khxx where kh_sn = ? order by id limit 1"),
                                      {khSn}));
    // An unknown customer ends here as well as one whose level is null or empty.
    return kt.isEmpty() ? QStringLiteral("1000") : kt;
}

// ---------------------------------------------------------------------------
// Combo box contents

namespace {

// Names are checked before they are joined into the statement. `where` is appended as it stands,
// so it must be text written in code, with its variable values passed in `params`.
ResultSet comboRows(Database &db, const QString &table, const QStringList &fields, const QString &orderBy,
                    const QString &where = QString(), const Params &params = {})
{
    for (const QString &f : fields)
        detail::requireColumn(db, table, f);
    detail::requireOrderBy(db, table, orderBy);
    QString sql = QStringLiteral("select %1 from %2").arg(fields.join(QLatin1String(", ")), table);
    if (!where.isEmpty())
        sql += QLatin1Char(' ') + where;
    sql += QStringLiteral(" order by ") + orderBy;
    return db.query(sql, params);
}

// Trims the text for display; codedItems keeps its columns untrimmed, so a code still equals the
// stored value exactly.
QList<ComboItem> plainItems(const ResultSet &rs)
{
    QList<ComboItem> items;
    for (int r = 0; r < rs.rowCount(); ++r)
        items.append({text(rs.value(r, 0)).trimmed(), QString(), false});
    return items;
}

QList<ComboItem> codedItems(const ResultSet &rs)
{
    QList<ComboItem> items;
    for (int r = 0; r < rs.rowCount(); ++r)
        items.append({text(rs.value(r, 0)), text(rs.value(r, 1)), true});
    return items;
}

} // namespace

// The blank item precedes the extra one here, whereas fillCxComboItems puts its first item before
// the blank. Callers that select by index depend on this order.
QList<ComboItem> fillComboItems(Database &db, const QString &table, const QString &field, const QString &orderBy,
                                bool blank, const QString &extraItem)
{
    QList<ComboItem> items;
    if (blank)
        items.append(ComboItem{});
    if (!extraItem.isEmpty())
        items.append({extraItem, QString(), false});
    return items + plainItems(comboRows(db, table, {field}, orderBy));
}

QList<ComboItem> fillCxComboItems(Database &db, const QString &table, const QString &field, const QString &orderBy,
                                  bool blank, const QString &firstItem)
{
    QList<ComboItem> items;
    if (!firstItem.isEmpty())
        items.append({firstItem, QString(), false});
    if (blank)
        items.append(ComboItem{});
    return items + plainItems(comboRows(db, table, {field}, orderBy));
}

QList<ComboItem> fillCxComboCodeItems(Database &db, const QString &table, const QString &displayField,
                                      const QString &codeField, const QString &orderBy, const QString &leadingItem)
{
    QList<ComboItem> items;
    if (!leadingItem.isEmpty())
        items.append({leadingItem, QStringLiteral("-1"), true});
    return items + codedItems(comboRows(db, table, {displayField, codeField}, orderBy));
}

QList<ComboItem> fillCxComboCodeWhereItems(Database &db, const QString &table, const QString &displayField,
                                           const QString &codeField, const QString &orderBy, const QString &where,
                                           const Params &params, const QString &lastItem)
{
    // comboRows adds only a space before the condition, so the keyword has to be part of it. An
    // empty condition is allowed and lists every row.
    if (!where.isEmpty() && !where.trimmed().startsWith(QLatin1String("where"), Qt::CaseInsensitive))
        throw DbError(QStringLiteral("筛选条件无效：%1").arg(where));
    QList<ComboItem> items = codedItems(comboRows(db, table, {displayField, codeField}, orderBy, where, params));
    if (!where.isEmpty() && !lastItem.isEmpty())
        items.append({lastItem, QStringLiteral("-1"), true});
    return items;
}

// Any kind other than "cg" and "xs" leaves just the first mode.
QList<ComboItem> fillJsfsComboItems(const QString &kind)
{
    QList<ComboItem> items;
    items.append({QStringLiteral("按实付款结算"), QStringLiteral("1"), true});
    if (kind == QLatin1String("cg"))
        items.append({QStringLiteral("余款记入应付帐"), QStringLiteral("2"), true});
    else if (kind == QLatin1String("xs"))
        items.append({QStringLiteral("余款记入应收帐"), QStringLiteral("2"), true});
    return items;
}

// ---------------------------------------------------------------------------
// Text sanitizers

QString safeSqlName(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '\'': out += QChar(0x2018); break;
        case '?': out += QChar(0xFF1F); break;
        case '.': out += QChar(0xFF0E); break;
        case '%': out += QChar(0xFF05); break;
        case '!': out += QChar(0xFF01); break;
        case '$': out += QChar(0xFFE5); break;
        case '&': out += QChar(0xFF06); break;
        case ',': out += QChar(0xFF0C); break;
        case '@': out += QChar(0xFF20); break;
        case '~': out += QChar(0xFF5E); break;
        case '"': out += QChar(0x201C); break;
        case '^':
        case '`': break;
        default: out += ch;
        }
    }
    return out;
}

QString safeSqlText(const QString &text)
{
    // A search key must read like the stored names it is compared with, so it
    // gets exactly the replacements of safeSqlName.
    return safeSqlName(text);
}

QString cutText(const QString &text, qsizetype width)
{
    if (text.size() <= width)
        return text;
    if (width <= 0)
        return QString();
    // If the last unit kept would be the first half of a surrogate pair, one unit less is taken:
    // width 5 with a pair at positions 4 and 5 gives 4 units.
    return text.left(text.at(width - 1).isHighSurrogate() ? width - 1 : width);
}

QString likeContains(const QString &text)
{
    QString escaped = text;
    // The backslash must be doubled first; done later, it would also double the backslashes added
    // for % and _. "5%_a" becomes "%5\%\_a%".
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// All columns share one named parameter, so the pattern is bound once. At least one column is
// needed, as an empty list would leave bare parentheses.
QString anyContainsCondition(const QStringList &columns, const QString &param)
{
    QStringList parts;
    for (const QString &c : columns)
        parts << QStringLiteral("%1 LIKE :%2 ESCAPE '\\'").arg(c, param);
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// ---------------------------------------------------------------------------
// Operator password rule

namespace {

const QLatin1String kPwdMarker("$pbkdf2-sha256$");
// Written into every stored value, so changing it affects new passwords while existing ones are
// still checked with their own count.
constexpr int kPwdIterations = 100000;
constexpr int kPwdSaltBytes = 16;
// verifyPassword demands exactly this length, so a change here makes it refuse every value stored
// before.
constexpr int kPwdHashBytes = 32;
constexpr auto kB64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kPwdHashBytes);
}

// Runs over the longer input without leaving early and gathers differences in `diff`. Unequal
// lengths set `diff` at the start, so a missing byte read as 0 cannot pass for a real zero byte.
bool equalConstantTime(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = qMax(a.size(), b.size());
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? uchar(a.at(i)) : 0;
        const unsigned char y = i < b.size() ? uchar(b.at(i)) : 0;
        diff |= unsigned(x ^ y);
    }
    return diff == 0;
}

} // namespace

// hashPassword and verifyPassword do not apply this themselves. An entry must go through it both
// when stored and when checked, or a password with punctuation or outer blanks will not match.
QString passwordText(const QString &entry)
{
    return safeSqlName(entry.trimmed());
}

QString hashPassword(const QString &password)
{
    QByteArray salt(kPwdSaltBytes, Qt::Uninitialized);
    // Fills whole 32-bit words, 4 of them for 16 bytes. The salt size must stay a multiple of 4,
    // or its last bytes would be left uninitialized.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), kPwdSaltBytes / 4);
    const QByteArray hash = derive(password, salt, kPwdIterations);
    // The length is 15 for the marker, 6 for the count, 22 for the salt, 43 for the hash and 2
    // separators: 88 characters. Base64 does not use "$", so the fields can be split on it again.
    return kPwdMarker + QString::number(kPwdIterations) + QLatin1Char('$') + QString::fromLatin1(salt.toBase64(kB64))
        + QLatin1Char('$') + QString::fromLatin1(hash.toBase64(kB64));
}

// Text from passwordText contains no "$", so an unprotected password that went through it cannot
// be taken for the protected form.
bool isHashedPassword(const QString &stored)
{
    return stored.startsWith(kPwdMarker);
}

bool verifyPassword(const QString &password, const QString &stored)
{
    if (!isHashedPassword(stored))
        return equalConstantTime(password.toUtf8(), stored.toUtf8());
    const QStringList parts = stored.mid(kPwdMarker.size()).split(QLatin1Char('$'));
    if (parts.size() != 3)
        return false;
    bool ok = false;
    const int iterations = parts.at(0).toInt(&ok);
    // The upper bound limits how much work a damaged stored value can demand from the derivation.
    if (!ok || iterations < 1 || iterations > 10000000)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(1).toLatin1(), kB64 | QByteArray::AbortOnBase64DecodingErrors);
    const auto hash = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), kB64 | QByteArray::AbortOnBase64DecodingErrors);
    // A malformed value counts as a mismatch and does not throw.
    if (!salt || !hash || salt.decoded.isEmpty() || hash.decoded.size() != kPwdHashBytes)
        return false;
    return equalConstantTime(derive(password, salt.decoded, iterations), hash.decoded);
}

// For a protected value this runs a full key derivation, so calling it over many operators takes
// noticeable time.
bool passwordIsEmpty(const QString &stored)
{
    return stored.isEmpty() || verifyPassword(QString(), stored);
}

} // namespace jxc
