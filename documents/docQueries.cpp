/*
 * Builds the SELECT statements and print data behind the document screens: entry, pending, query
 * and detail lists, printing and the goods picker. docKind(kind) supplies each member's tables,
 * columns, signs and options, and that text is spliced into the SQL, while keys, numbers and dates
 * from the caller travel as bound parameters. The functions returning SqlQuery run nothing; the
 * ones taking a Database read at once, and nothing here writes to it. For printing, a lines query
 * is run first, savedDocumentVariables supplies a saved document's header values, and
 * preparePrintData then adjusts both before output.
 */
#include "documents/docQueries.h"

#include "core/Comm.h"

namespace jxc {

namespace {

// Lower bound of a date range, compared as text. A bare date sorts before the same date with a
// time, so 2024-03-05 takes in the whole of that day whether or not a time is stored.
QString fromText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Upper bound of a date range, inclusive. Without the time suffix a row stored as 2024-03-05
// 10:00:00 would sort after 2024-03-05 and drop out of its own last day.
QString toText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}

// The header condition of a member (number prefix, kind column), written from code.
QString memberCondition(const DocKindInfo &k, const QString &alias)
{
    // The marker is followed by a literal per cent sign, so a prefix AB gives LIKE 'AB%'. The
    // prefix goes in unquoted and unescaped, so it must stay a constant from the member table and
    // not come from input.
    QString c = QStringLiteral("%1.gl_djh LIKE '%2%'").arg(alias, k.prefix);
    // Members whose documents share a header table and prefix are told apart by the kind column;
    // where it is empty the prefix alone decides.
    if (!k.hKindColumn.isEmpty())
        c += QStringLiteral(" AND %1.%2 = %3").arg(alias, k.hKindColumn).arg(k.hKindValue);
    return c;
}

// Short names of the party table's contact columns ("ghs", "kh"); empty for
// departments and none.
QString partyPrefix(const DocKindInfo &k)
{
    // The result is also the stem of column names (ghs_name, kh_tele) and of print variables
    // (ghsName), so callers test it for empty before building names from it.
    switch (k.party) {
    case PartyType::Supplier:
        return QStringLiteral("ghs");
    case PartyType::Customer:
        return QStringLiteral("kh");
    default:
        return {};
    }
}

// The party table's initials column, empty for departments.
QString partyInitials(const DocKindInfo &k)
{
    const QString p = partyPrefix(k);
    return p.isEmpty() ? QString() : p + QStringLiteral("_jm");
}

// The join of a header `h` to its party `p`, or empty text.
QString partyJoin(const DocKindInfo &k)
{
    // A LEFT JOIN keeps documents whose party row is missing; their party columns come back null.
    // Any query whose select list or condition names the alias p has to include this text.
    if (!k.hasParty())
        return {};
    return QStringLiteral(" LEFT JOIN %1 p ON p.%2 = h.%3").arg(k.partyTable, k.partySnColumn, k.hParty);
}

// Which tab's party key is matched: the query tab's finds a document by its
// number too where the member says so.
enum class KeyTab { Pending, Query };

// Party key over a joined party `p`: its name, initials or number (on the
// query tab of the returns: the document's number, the party's name or
// initials). Members with a department box pass the department's code, which
// is matched whole ("-1", all departments, matches any).
void addPartyKey(const DocKindInfo &k, const QString &partyKey, QString *where, QVariantMap *params,
                 KeyTab tab = KeyTab::Query)
{
    // An empty key, which is also what searchKey makes of the placeholder entries, adds no
    // condition and no parameter, so the list stays unfiltered.
    const QString key = searchKey(partyKey);
    if (key.isEmpty() || !k.hasParty())
        return;
    if (k.party == PartyType::Department) {
        if (key == kAllDepartmentsCode)
            return;
        *where += QStringLiteral(" AND h.%1 = :psn").arg(k.hParty);
        params->insert(QStringLiteral("psn"), key);
        return;
    }
    // Only one number column is searched: the document's own on the query tab of members with
    // queryKeyFindsNumber, otherwise the party's. On the pending tab the party's number is used
    // for every member.
    const bool number = tab == KeyTab::Query && k.queryKeyFindsNumber;
    QStringList cols{QStringLiteral("p.") + k.partyNameColumn,
                     number ? QStringLiteral("h.gl_djh") : QStringLiteral("h.") + k.hParty};
    if (const QString jm = partyInitials(k); !jm.isEmpty())
        cols.insert(1, QStringLiteral("p.") + jm);
    *where += QStringLiteral(" AND ") + anyContainsCondition(cols, QStringLiteral("pkey"));
    // Bound under the same name that anyContainsCondition was given. The two must change together,
    // or the statement refers to a parameter without a value.
    params->insert(QStringLiteral("pkey"), likeContains(key));
}

// Party key over movement rows: the party's name or number stored on the row
// (the returns: the document's number, the party's name or its initials, as
// their documents are found); a department's code matched whole.
void addMovementPartyKey(const DocKindInfo &k, const QString &partyKey, QString *where, QVariantMap *params)
{
    // Unlike addPartyKey this needs no joined party, because the movement row carries its own
    // ghs_name and ghs_sn. The columns are named without an alias, so it fits only queries that
    // read jxc_goodslist alone.
    const QString key = searchKey(partyKey);
    if (key.isEmpty())
        return;
    if (k.party == PartyType::Department) {
        if (key == kAllDepartmentsCode)
            return;
        *where += QStringLiteral(" AND ghs_sn = :psn");
        params->insert(QStringLiteral("psn"), key);
        return;
    }
    QStringList cols{QStringLiteral("ghs_name"),
                     k.queryKeyFindsNumber ? QStringLiteral("gl_djh") : QStringLiteral("ghs_sn")};
    // Initials are not among the columns searched on the row, so they are looked up in the party
    // table by a subquery. It reuses :pkey, so one bound value serves every comparison. A member
    // with queryKeyFindsNumber must therefore have a party table with an initials column. The
    // outer parentheses keep this OR from escaping the AND conditions before it.
    QString initials;
    if (k.queryKeyFindsNumber)
        initials = QStringLiteral(" OR ghs_sn IN (SELECT p.%1 FROM %2 p WHERE p.%3 LIKE :pkey ESCAPE '\\')")
                       .arg(k.partySnColumn, k.partyTable, partyInitials(k));
    *where += QStringLiteral(" AND (") + anyContainsCondition(cols, QStringLiteral("pkey")) + initials
        + QLatin1Char(')');
    params->insert(QStringLiteral("pkey"), likeContains(key));
}

// Goods key over the goods number column `snColumn`: number, name or initials
// of the goods containing it.
void addGoodsKey(const QString &snColumn, const QString &goodsKey, QString *where, QVariantMap *params)
{
    // The goods are matched in a subquery rather than a join, so the outer rows are not multiplied
    // and the filter works on document lines and movement rows alike. The alias gk keeps it apart
    // from the g of the outer queries.
    const QString key = searchKey(goodsKey);
    if (key.isEmpty())
        return;
    *where += QStringLiteral(" AND %1 IN (SELECT gk.g_sn FROM jxc_goods gk WHERE ").arg(snColumn)
        + anyContainsCondition({QStringLiteral("gk.g_sn"), QStringLiteral("gk.g_name"), QStringLiteral("gk.g_jm")},
                               QStringLiteral("gkey"))
        + QLatin1Char(')');
    params->insert(QStringLiteral("gkey"), likeContains(key));
}

// Turns flags into the inside of an IN list: ct and xt become 'ct','xt'. Quotes within a flag are
// not escaped, so the flags must be constants from code.
QString quoted(const QStringList &flags)
{
    QStringList q;
    for (const QString &f : flags)
        q << QLatin1Char('\'') + f + QLatin1Char('\'');
    return q.join(QLatin1Char(','));
}

// sl and zje of a movement row as the lists show them: the returns of
// suppliers and customers turned positive; rework and department returns keep
// their minus sign.
const QString kShownAmounts = QStringLiteral(
    "CASE WHEN gl_flag IN ('ct','xt') THEN -gl_sl ELSE gl_sl END AS sl,"
    " CASE WHEN gl_flag IN ('ct','xt') THEN -gl_zje ELSE gl_zje END AS zje");

// A movement row's gross profit and its share of the row's amount in per cent
// (0 for a row of amount 0, such as a gift).
const QString kProfit = QStringLiteral(
    "gl_lr AS lr, CASE WHEN coalesce(gl_zje, 0) = 0 THEN 0 ELSE coalesce(gl_lr, 0) * 100.0 / gl_zje END AS lrl");

// linesWithGoods searches this text for g.g_name and replaces it with an expression for members
// with a name suffix. Keep that spelling, and keep it occurring once, or the suffix is lost or
// applied twice.
const QString kGoodsColumns = QStringLiteral(
    "g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz, g.g_sptm");

// Lets one statement serve members that lack an amount column: the literal 0 takes the column's
// place and the arithmetic around it still holds.
QString orZero(const QString &column, const QString &alias)
{
    return column.isEmpty() ? QStringLiteral("0") : alias + QLatin1Char('.') + column;
}

} // namespace

QString searchKey(const QString &typed)
{
    // Trimming comes first, so a placeholder entry with blanks around it is still recognised and a
    // key of blanks counts as no key. Callers read an empty result as "do not filter".
    const QString t = typed.trimmed();
    if (t == kAllPartiesKey || t == kListedPartiesKey)
        return {};
    return safeSqlText(t);
}

// ---------------------------------------------------------------------------
// Entry tab

namespace {

// A document's lines with their goods' columns, in line order (newest first
// for the members that list a saved document so); `condition` (from code)
// narrows them.
SqlQuery linesWithGoods(DocKind kind, const QString &number, const QString &condition = QString(),
                        bool saved = false)
{
    // The goods are joined with a LEFT JOIN, so a line whose goods number is blank or unknown
    // still appears, with null goods columns. Callers that don't want blank lines pass a
    // condition.
    const DocKindInfo &k = docKind(kind);
    QString goods = kGoodsColumns;
    if (!k.lNameSuffix.isEmpty())
        goods.replace(QStringLiteral("g.g_name"),
                      QStringLiteral("coalesce(g.g_name, '') || coalesce(l.%1, '') AS g_name").arg(k.lNameSuffix));
    // Derives the price after the rate as sj: a price of 80 at a rate of 0.9 gives 72.
    // blankPrintCosts looks for this name when prices must not be printed.
    if (!k.lRate.isEmpty())
        goods += QStringLiteral(", l.%1 * l.%2 AS sj").arg(k.lPrice, k.lRate);
    if (!k.lDerived.isEmpty())
        goods += QStringLiteral(", ") + k.lDerived;
    // The condition lands directly after the number's placeholder, so it must begin with " AND" or
    // be empty. All four texts go in through one arg call, which does not search the inserted text
    // for further markers as chained calls would.
    return {QStringLiteral("SELECT l.*, %1 FROM %2 l LEFT JOIN jxc_goods g ON g.g_sn = l.g_sn"
                           " WHERE l.gl_djh = ?%3 ORDER BY l.id%4")
                .arg(goods, k.lineTable, condition,
                     saved && k.savedLinesNewestFirst ? QStringLiteral(" DESC") : QString()),
            {number}};
}

} // namespace


// Lines being entered sit in the member's line table under the entry key in gl_djh, where a saved
// document has its number. They are listed in the order they were added, also for members that
// show saved lines newest first.
SqlQuery entryLinesQuery(DocKind kind, const QString &entry)
{
    return linesWithGoods(kind, entry);
}

SqlQuery partyListQuery(DocKind kind)
{
    // Members without a party throw here instead of returning an empty list, so a caller has to
    // know that the kind has one before asking.
    const DocKindInfo &k = docKind(kind);
    if (!k.hasParty())
        throw DbError(QStringLiteral("%1没有往来单位").arg(k.caption));
    // Where the party table has a forbid column, only parties with 0 or null in it are offered;
    // without such a column the whole table is listed.
    if (k.partyForbidColumn.isEmpty())
        return {QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(k.partyTable), {}};
    return {QStringLiteral("SELECT * FROM %1 WHERE coalesce(%2, 0) = 0 ORDER BY id").arg(k.partyTable, k.partyForbidColumn),
            {}};
}

// Supplier and customer tables are filtered by name, initials, number, telephone and address.
// Departments have no prefix and fall back to name and number; a member without a party gets an
// empty list.
QStringList partyFilterColumns(DocKind kind)
{
    const DocKindInfo &k = docKind(kind);
    const QString p = partyPrefix(k);
    if (p.isEmpty())
        return k.hasParty() ? QStringList{k.partyNameColumn, k.partySnColumn} : QStringList{};
    return {p + QStringLiteral("_name"), p + QStringLiteral("_jm"), p + QStringLiteral("_sn"),
            p + QStringLiteral("_tele"), p + QStringLiteral("_address")};
}

// Should a number occur twice in the party table, the row with the lowest id wins, so repeated
// calls agree. An unknown number, or a member without a party, gives an empty name.
QString partyName(Database &db, DocKind kind, const QString &sn)
{
    const DocKindInfo &k = docKind(kind);
    if (!k.hasParty())
        return {};
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY id LIMIT 1")
                         .arg(k.partyNameColumn, k.partyTable, k.partySnColumn),
                     {sn})
        .toString();
}

// ---------------------------------------------------------------------------
// Pending tab

SqlQuery pendingListQuery(DocKind kind, const QString &partyKey, const QString &docKey)
{
    const DocKindInfo &k = docKind(kind);
    QVariantMap params;
    QString select = QStringLiteral("SELECT h.*");
    if (k.hasParty()) {
        select += QStringLiteral(", p.%1 AS %1").arg(k.partyNameColumn);
        if (const QString jm = partyInitials(k); !jm.isEmpty())
            select += QStringLiteral(", p.%1 AS %1").arg(jm);
    }
    // The open amount is offered only if the header has both columns; nulls count as 0. With 100
    // due and 30 paid, wfje is 70. It keeps the header's stored sign, unlike the approved list.
    if (!k.hDue.isEmpty() && !k.hPaid.isEmpty())
        select += QStringLiteral(", coalesce(h.%1, 0) - coalesce(h.%2, 0) AS wfje").arg(k.hDue, k.hPaid);
    if (!k.hDerived.isEmpty())
        select += QStringLiteral(", ") + k.hDerived;
    // Status 0 selects the waiting documents, where the query tab asks for 1. The text starts the
    // WHERE clause, so every filter added after it can simply begin with AND.
    QString where = QStringLiteral(" WHERE h.%1 = 0 AND ").arg(k.hStatus) + memberCondition(k, QStringLiteral("h"));
    addPartyKey(k, partyKey, &where, &params, KeyTab::Pending);
    // The document key is compared with the note in the form the member stores
    // it: sanitized notes take a sanitized key, notes kept as typed the key as typed
    // (document numbers hold no character the sanitizer changes).
    if (const QString key = k.noteSanitized ? searchKey(docKey) : docKey.trimmed(); !key.isEmpty()) {
        where += QStringLiteral(" AND ")
            + anyContainsCondition({QStringLiteral("h.gl_djh"), QStringLiteral("h.") + k.hNote}, QStringLiteral("dkey"));
        params.insert(QStringLiteral("dkey"), likeContains(key));
    }
    // The pieces have a fixed order: the joined party must come before the WHERE text, because the
    // party filter may refer to p.
    return {select + QStringLiteral(" FROM %1 h").arg(k.headerTable) + partyJoin(k) + where
                + (k.pendingOldestFirst ? QStringLiteral(" ORDER BY h.id") : QStringLiteral(" ORDER BY h.id DESC")),
            params};
}

// Shows a saved document's lines, so the member's savedLinesNewestFirst setting applies here, as
// it does in the saved print query.
SqlQuery documentLinesQuery(DocKind kind, const QString &number)
{
    return linesWithGoods(kind, number, QString(), true);
}

// ---------------------------------------------------------------------------
// Query tab

SqlQuery approvedDocumentsQuery(DocKind kind, const QDate &from, const QDate &to, const QString &partyKey,
                                const QString &docKey)
{
    const DocKindInfo &k = docKind(kind);
    // Members whose documents mix signs (listsSigned) keep them by multiplying by 1; the others
    // multiply by amountSign, so a return stored as -100 with sign -1 is listed as 100.
    QVariantMap params{{QStringLiteral("from"), fromText(from)},
                       {QStringLiteral("to"), toText(to)},
                       {QStringLiteral("type"), k.queryTypeText},
                       {QStringLiteral("sign"), k.listsSigned ? 1 : k.amountSign}};
    const QString due = orZero(k.hDue, QStringLiteral("h"));
    const QString paid = orZero(k.hPaid, QStringLiteral("h"));
    const QString discount = orZero(k.hDiscount, QStringLiteral("h"));
    // Only the listed due amount adds the discount back; the open amount is still worked out from
    // the stored due. With 90 due, a discount of 10 and 50 paid, yfje shows 100, sfje 50 and wfje
    // 40.
    const QString listedDue = k.queryDueBeforeDiscount
                                  ? QStringLiteral("(coalesce(%1, 0) + coalesce(%2, 0))").arg(due, discount)
                                  : QStringLiteral("coalesce(%1, 0)").arg(due);
    // The expressions go in through a single arg call, so their order must match the markers %1 to
    // %8. The column aliases are the same for every member, which lets one list show them all. The
    // discount is not multiplied by the sign.
    QString select = QStringLiteral(
                         "SELECT h.gl_djh AS djh, h.%1 AS rq, %8 * :sign AS yfje,"
                         " coalesce(%3, 0) * :sign AS sfje, (coalesce(%2, 0) - coalesce(%3, 0)) * :sign AS wfje,"
                         " coalesce(%4, 0) AS yhje, :type AS zflx, h.%5 AS dnote, h.a_name, '1' AS dsort,"
                         " h.%6, h.%7")
                         .arg(k.hDate, due, paid, discount, k.hNote, k.hChecker, k.hCheckDate, listedDue);
    for (const QString &t : k.hTotals)
        select += QStringLiteral(", h.%1").arg(t);
    if (!k.hDerived.isEmpty())
        select += QStringLiteral(", ") + k.hDerived;
    // Department documents list their quantity, signed as their lines.
    if (k.party == PartyType::Department)
        select += QStringLiteral(", (SELECT sum(coalesce(l.%1, 0)%2) FROM %3 l WHERE l.gl_djh = h.gl_djh) AS zsl")
                      .arg(k.lQuantity,
                           k.lKindColumn.isEmpty() ? QString() : QStringLiteral(" * coalesce(l.%1, 1)").arg(k.lKindColumn),
                           k.lineTable);
    // The party number is taken from the header and renamed to the party table's column, so it is
    // there even when the joined party row is missing and only the name is null.
    if (k.hasParty()) {
        select += QStringLiteral(", h.%1 AS %2, p.%3 AS %3").arg(k.hParty, k.partySnColumn, k.partyNameColumn);
        if (const QString jm = partyInitials(k); !jm.isEmpty())
            select += QStringLiteral(", p.%1 AS %1").arg(jm);
    }
    QString where = QStringLiteral(" WHERE h.%1 = 1 AND %2 AND h.%3 >= :from AND h.%3 <= :to")
                        .arg(k.hStatus, memberCondition(k, QStringLiteral("h")), k.hDate);
    addPartyKey(k, partyKey, &where, &params);
    // Here the document key looks at the number alone; the pending list searches the note as well.
    if (const QString key = searchKey(docKey); !key.isEmpty()) {
        where += QStringLiteral(" AND ") + anyContainsCondition({QStringLiteral("h.gl_djh")}, QStringLiteral("dkey"));
        params.insert(QStringLiteral("dkey"), likeContains(key));
    }
    // Newest date first; the document number settles the order of documents with the same date
    // value.
    return {select + QStringLiteral(" FROM %1 h").arg(k.headerTable) + partyJoin(k) + where
                + QStringLiteral(" ORDER BY h.%1 DESC, h.gl_djh DESC").arg(k.hDate),
            params};
}

namespace {

// Carries its own leading comma, so it can follow the last select column directly and vanishes
// when the member derives nothing.
QString movementDerived(const DocKindInfo &k)
{
    return k.movementDerived.isEmpty() ? QString() : QStringLiteral(", ") + k.movementDerived;
}

} // namespace

// Reads the movement rows booked under the document's number instead of its own lines, with sl and
// zje added beside the stored columns in the sign the lists show.
SqlQuery documentMovementsQuery(DocKind kind, const QString &number)
{
    const DocKindInfo &k = docKind(kind);
    return {QStringLiteral("SELECT *, %1%2 FROM jxc_goodslist WHERE gl_djh = ? ORDER BY id%3")
                .arg(kShownAmounts, movementDerived(k), k.savedLinesNewestFirst ? QStringLiteral(" DESC") : QString()),
            {number}};
}

SqlQuery goodsSummaryQuery(DocKind kind, const QDate &from, const QDate &to, const QString &partyKey,
                           const QString &goodsKey)
{
    // Works in two stages: the inner select adds up approved lines per goods number, and the outer
    // one attaches the goods' descriptions. Two lines of 5 and 2 of the same goods thus give one
    // row with sl 7. Goods no longer in jxc_goods drop out, because the outer join is an inner
    // one.
    const DocKindInfo &k = docKind(kind);
    QVariantMap params{{QStringLiteral("from"), fromText(from)}, {QStringLiteral("to"), toText(to)}};
    QString where = QStringLiteral(" WHERE h.%1 = 1 AND %2 AND h.%3 >= :from AND h.%3 <= :to")
                        .arg(k.hStatus, memberCondition(k, QStringLiteral("h")), k.hDate);
    addPartyKey(k, partyKey, &where, &params);
    addGoodsKey(QStringLiteral("l.g_sn"), goodsKey, &where, &params);
    // Rework and department returns sum with their lines' sign.
    const QString sign = k.listsSigned && !k.lKindColumn.isEmpty()
                             ? QStringLiteral(" * coalesce(l.%1, 1)").arg(k.lKindColumn)
                             : QString();
    // Department documents sum per department and goods, ordered by department.
    const bool byDepartment = k.party == PartyType::Department;
    // The query groups by the department's number, not its name, so the name has to pass through
    // an aggregate; max simply picks it. The trailing comma lets the text stand before the first
    // fixed column.
    const QString department = byDepartment ? QStringLiteral("h.%1 AS psn, max(p.%2) AS %2, ").arg(k.hParty, k.partyNameColumn)
                                            : QString();
    const QString sums = QStringLiteral(
                             "SELECT %6l.g_sn, sum(coalesce(l.%1, 0)%5) AS sl, sum(coalesce(%2, 0)%5) AS zje"
                             " FROM %3 l JOIN %4 h ON h.gl_djh = l.gl_djh")
                             .arg(k.lQuantity, orZero(k.lAmount, QStringLiteral("l")), k.lineTable, k.headerTable, sign,
                                  department)
        + partyJoin(k) + where + (byDepartment ? QStringLiteral(" GROUP BY h.%1, l.g_sn").arg(k.hParty)
                                               : QStringLiteral(" GROUP BY l.g_sn"));
    // The department columns are added to both the select list and the ordering, so that the goods
    // of one department stay together.
    return {QStringLiteral("SELECT %2g.g_sn, g.g_name, g.dw_name, g.g_kc, g.gg_name, g.color_name, g.g_sccs, g.g_bz,"
                           " s.sl, s.zje FROM (%1) s JOIN jxc_goods g ON g.g_sn = s.g_sn ORDER BY %3g.g_sn")
                .arg(sums, byDepartment ? QStringLiteral("s.psn, s.%1, ").arg(k.partyNameColumn) : QString(),
                     byDepartment ? QStringLiteral("s.psn, ") : QString()),
            params};
}

SqlQuery goodsMovementsQuery(DocKind kind, const QString &goodsSn, const QDate &from, const QDate &to,
                             const QString &partyKey)
{
    const DocKindInfo &k = docKind(kind);
    QVariantMap params{{QStringLiteral("g"), goodsSn},
                       {QStringLiteral("from"), fromText(from)},
                       {QStringLiteral("to"), toText(to)}};
    // The range is over the movement row's gl_kdrq, not the header's date column that
    // goodsSummaryQuery uses. The goods number is matched whole, as it comes from a chosen summary
    // row and not from a typed key.
    QString where = QStringLiteral(" WHERE g_sn = :g AND gl_flag IN (%1) AND gl_kdrq >= :from AND gl_kdrq <= :to")
                        .arg(quoted(k.summaryMovementFlags));
    addMovementPartyKey(k, partyKey, &where, &params);
    // The rows sum to the summary's row: a list of its own returns shows them positive, as
    // its documents do; returns beside receipts keep the ledger's minus sign.
    const QString amounts = k.summaryMovementFlags == QStringList{k.movementFlag}
                                ? kShownAmounts
                                : QStringLiteral("gl_sl AS sl, gl_zje AS zje");
    return {QStringLiteral("SELECT *, %1 FROM jxc_goodslist").arg(amounts) + where + QStringLiteral(" ORDER BY id"),
            params};
}

SqlQuery detailQuery(DocKind kind, const QDate &from, const QDate &to, const QString &partyKey,
                     const QString &goodsKey)
{
    const DocKindInfo &k = docKind(kind);
    QVariantMap params{{QStringLiteral("from"), fromText(from)}, {QStringLiteral("to"), toText(to)}};
    // Rows without a document number are left out: an empty one fails the comparison, and so does
    // a null, since comparing null is not true in SQL.
    QString where = QStringLiteral(" WHERE gl_flag = '%1' AND gl_djh <> '' AND gl_kdrq >= :from AND gl_kdrq <= :to")
                        .arg(k.movementFlag);
    addMovementPartyKey(k, partyKey, &where, &params);
    addGoodsKey(QStringLiteral("g_sn"), goodsKey, &where, &params);
    // Sorting by number takes precedence over newest first when a member sets both. Within one
    // document the rows then stay in id order.
    const QString order = k.detailByNumber      ? QStringLiteral(" ORDER BY gl_djh DESC, id")
                          : k.detailNewestFirst ? QStringLiteral(" ORDER BY id DESC")
                                                : QStringLiteral(" ORDER BY id");
    // Adds the shown amounts and the profit share to the stored columns: a profit of 20 on an
    // amount of 80 gives lrl 25. The share divides by the stored amount, before any sign is
    // turned.
    return {QStringLiteral("SELECT *, %1, %2%3 FROM jxc_goodslist").arg(kShownAmounts, kProfit, movementDerived(k)) + where
                + order,
            params};
}

// ---------------------------------------------------------------------------
// Printing

SqlQuery savedPrintLinesQuery(DocKind kind, const QString &number)
{
    // Lines without goods are not printed, and neither are lines with a rate of 0 or below. A null
    // rate counts as 1 and passes.
    const DocKindInfo &k = docKind(kind);
    QString condition = QStringLiteral(" AND coalesce(l.g_sn, '') <> ''");
    // A line without a rate sells at its full price (rate 1).
    if (!k.lRate.isEmpty())
        condition += QStringLiteral(" AND coalesce(l.%1, 1) > 0").arg(k.lRate);
    return linesWithGoods(kind, number, condition, true);
}

// Prints lines still under entry, without the filters savedPrintLinesQuery applies. Their gl_djh
// holds the entry key, which setPrintedNumber can replace once the lines are loaded.
SqlQuery entryPrintLinesQuery(DocKind kind, const QString &entry)
{
    return linesWithGoods(kind, entry);
}

// Overwrites the number in every loaded row, in memory only. A result without a gl_djh column is
// left as it is.
void setPrintedNumber(ResultSet &lines, const QString &number)
{
    const int column = lines.column(QStringLiteral("gl_djh"));
    if (column < 0)
        return;
    for (auto &row : lines.rows)
        row[column] = number;
}

PartyContact partyContact(Database &db, DocKind kind, const QString &sn)
{
    const DocKindInfo &k = docKind(kind);
    PartyContact c;
    if (!k.hasParty())
        return c;
    const QString p = partyPrefix(k);
    // Departments have no contact columns under a known prefix, so only the name is filled and the
    // other fields stay empty.
    if (p.isEmpty()) {
        c.name = partyName(db, kind, sn);
        return c;
    }
    // The prefix fills every %1, giving for example ghs_name and ghs_tele. The reads below go by
    // position, so the select order has to stay name, lxr, telephone, address.
    const ResultSet rs = db.query(QStringLiteral("SELECT %1_name, %1_lxr, %1_tele, %1_address FROM %2 WHERE %1_sn = ?"
                                                 " ORDER BY id LIMIT 1")
                                      .arg(p, k.partyTable),
                                  {sn});
    if (!rs.isEmpty()) {
        c.name = rs.value(0, 0).toString();
        c.lxr = rs.value(0, 1).toString();
        c.tele = rs.value(0, 2).toString();
        c.address = rs.value(0, 3).toString();
    }
    return c;
}

QVariantMap savedDocumentVariables(Database &db, DocKind kind, const QString &number)
{
    const DocKindInfo &k = docKind(kind);
    // Columns a member lacks are selected as NULL so that the positions read below stay fixed: 0
    // date, 1 note, 2 due, 3 paid, 4 party, 5 checker. The alias h is needed because
    // memberCondition writes its columns with it.
    const ResultSet rs = db.query(
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %8 FROM %6 h WHERE gl_djh = ? AND %7 ORDER BY id LIMIT 1")
            .arg(k.hDate, k.hNote, k.hDue.isEmpty() ? QStringLiteral("NULL") : k.hDue,
                 k.hPaid.isEmpty() ? QStringLiteral("NULL") : k.hPaid, k.hParty.isEmpty() ? QStringLiteral("NULL") : k.hParty,
                 k.headerTable, memberCondition(k, QStringLiteral("h")), k.hChecker),
        {number});
    QVariantMap v;
    // An unknown number, or one belonging to another member, yields an empty map, which callers
    // can tell from a found document because that one has at least jhDate.
    if (rs.isEmpty())
        return v;
    v.insert(QStringLiteral("jhDate"), rs.value(0, 0).toString());
    v.insert(QStringLiteral("Note"), rs.value(0, 1).toString());
    // The approver of an approved document (empty while it waits).
    v.insert(QStringLiteral("Checker"), rs.value(0, 5).toString());
    // The capitals spell the amount as printed: rounded to the fen, and for
    // the members whose headers hold negated totals (returns) the amount to
    // refund, positive.
    const auto capitals = [&k](const QVariant &stored) {
        // With amountSign -1 a stored -120.5 is turned to 120.5 before it is spelled out; other
        // members keep the stored sign.
        const Decimal amount = Decimal::fromVariant(stored);
        return getRmbDx((k.amountSign < 0 ? -amount : amount).toString(2));
    };
    if (!k.hDue.isEmpty())
        v.insert(QStringLiteral("yf"), capitals(rs.value(0, 2)));
    if (!k.hPaid.isEmpty())
        v.insert(QStringLiteral("sf"), capitals(rs.value(0, 3)));
    if (k.hasParty()) {
        const PartyContact c = partyContact(db, kind, rs.value(0, 4).toString());
        // The variable names are built from the prefix: ghsName, ghsLxr and so on for suppliers,
        // khName and so on for customers. Departments supply deName alone.
        const QString p = partyPrefix(k);
        if (p.isEmpty()) {
            v.insert(QStringLiteral("deName"), c.name);
        } else {
            v.insert(p + QStringLiteral("Name"), c.name);
            v.insert(p + QStringLiteral("Lxr"), c.lxr);
            v.insert(p + QStringLiteral("Tele"), c.tele);
            v.insert(p + QStringLiteral("Address"), c.address);
        }
    }
    return v;
}

// Two kinds are exempt and all others answer true, so a kind added later needs the right unless it
// is named here.
bool pricesNeedCostRight(DocKind kind)
{
    return kind != DocKind::Spxs && kind != DocKind::Xsth;
}

void blankPrintCosts(DocKind kind, ResultSet &lines, QVariantMap &variables)
{
    const DocKindInfo &k = docKind(kind);
    // The line's price and amount; a stock-taking's cost and the value of its difference.
    for (const QString &name : {k.lPrice, k.lAmount, QStringLiteral("sj"), QStringLiteral("g_pjjj"), QStringLiteral("ykje")}) {
        // A member may have no price or amount column, so an empty name is skipped without a
        // lookup, and so is a column the result does not hold.
        const int c = name.isEmpty() ? -1 : lines.column(name);
        if (c < 0)
            continue;
        for (auto &row : lines.rows)
            row[c] = QVariant();
    }
    // The amounts in capitals would give away what the blanked columns hide. They are emptied
    // rather than removed, so the variable still exists, and a variable that was not set is not
    // introduced.
    for (const QString &name : {QStringLiteral("yf"), QStringLiteral("sf")})
        if (variables.contains(name))
            variables.insert(name, QString());
}

void preparePrintData(DocKind kind, ResultSet &lines, QVariantMap &variables, bool pricesShown)
{
    const DocKindInfo &k = docKind(kind);
    // Some members print the stock figure kept in a column of their own lines: it is copied over
    // kc_sl, and only when both columns are in the result.
    if (!k.printedBookFrom.isEmpty()) {
        const int from = lines.column(k.printedBookFrom);
        const int to = lines.column(QStringLiteral("kc_sl"));
        if (from >= 0 && to >= 0)
            for (auto &row : lines.rows)
                row[to] = row.at(from);
    }
    // Comes last, so the blanking acts on the rows in their final form.
    if (!pricesShown)
        blankPrintCosts(kind, lines, variables);
}

// ---------------------------------------------------------------------------
// Goods picker and line dialog

SqlQuery pickerGoodsQuery(DocKind kind, const PickerFilter &filter)
{
    QVariantMap params;
    QString where = QStringLiteral(" WHERE coalesce(g.g_jy, 0) = 0 AND g.g_sn <> '00000000'");
    // Without a chosen class this kind drops the g_jy condition, so goods flagged there can still
    // be picked; with a class the condition stays. It also offers only goods that have a line in
    // jxc_lsxssp.
    if (kind == DocKind::Xsth) {
        if (filter.classSn.isEmpty())
            where = QStringLiteral(" WHERE g.g_sn <> '00000000'");
        // receivedOnly narrows this to lines of the given party's documents, so onlyPartySn has to
        // be filled along with it. EXISTS lists a goods once however many lines it has, where a
        // join would repeat it.
        if (filter.receivedOnly) {
            where += QStringLiteral(" AND EXISTS (SELECT 1 FROM jxc_lsxssp l JOIN jxc_lsxsd h ON h.gl_djh = l.gl_djh"
                                    " WHERE l.g_sn = g.g_sn AND h.kh_sn = :party)");
            params.insert(QStringLiteral("party"), filter.onlyPartySn);
        } else {
            where += QStringLiteral(" AND EXISTS (SELECT 1 FROM jxc_lsxssp l WHERE l.g_sn = g.g_sn)");
        }
    } else if (filter.receivedOnly) {
        where += QStringLiteral(" AND EXISTS (SELECT 1 FROM jxc_jhsp l JOIN jxc_jhd h ON h.gl_djh = l.gl_djh"
                                " WHERE l.g_sn = g.g_sn AND h.ghs_sn = :party)");
        params.insert(QStringLiteral("party"), filter.onlyPartySn);
    } else if (!filter.onlyPartySn.isEmpty()) {
        where += QStringLiteral(" AND g.ghs_sn = :party");
        params.insert(QStringLiteral("party"), filter.onlyPartySn);
    }
    // Each parameter is added together with the condition that names it, so the map holds no value
    // the statement does not use.
    if (!filter.classSn.isEmpty()) {
        where += QStringLiteral(" AND g.gc_sn = :class");
        params.insert(QStringLiteral("class"), filter.classSn);
    }
    if (filter.giftsOnly)
        where += QStringLiteral(" AND coalesce(g.g_iszp, 0) <> 0");
    QString order = QStringLiteral(" ORDER BY g.g_cgpl DESC, g.id");
    // This test must come before the next one: Xsth without a class is listed by id, and only with
    // a class does it reach the branch that sorts by g_xspl.
    if ((kind == DocKind::Xsth || filter.receivedOnly) && filter.classSn.isEmpty())
        order = QStringLiteral(" ORDER BY g.id");
    else if (kind == DocKind::Kcpd || kind == DocKind::Spxs || kind == DocKind::Xsth)
        order = QStringLiteral(" ORDER BY g.g_xspl DESC, g.id");
    // The stock is repeated under the name kc_sl, the same column name preparePrintData works with
    // on document lines.
    return {QStringLiteral("SELECT g.*, g.g_kc AS kc_sl FROM jxc_goods g") + where + order, params};
}

// The goods picked so far under one scratch key, latest pick first. The LEFT JOIN keeps a pick
// visible even if its goods row is gone.
SqlQuery scratchQuery(const QString &scratchKey)
{
    return {QStringLiteral("SELECT s.*, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_kc FROM jxc_tempspxf s"
                           " LEFT JOIN jxc_goods g ON g.g_sn = s.g_sn WHERE s.ts_key = ? ORDER BY s.id DESC"),
            {scratchKey}};
}

// An empty answer means the goods may be added; otherwise it is the message to show. Nothing is
// inserted here, so the caller adds the row itself.
QString pickRefusal(Database &db, DocKind kind, const QString &scratchKey, const QString &goodsSn, bool allowZeroStock)
{
    const QString picked =
        db.scalar(QStringLiteral("SELECT 1 FROM jxc_tempspxf WHERE ts_key = ? AND g_sn = ? LIMIT 1"), {scratchKey, goodsSn})
                .isValid()
            ? QStringLiteral("该商品已加入，不能重复加入！")
            : QString();
    // The sales picker names a goods already picked before its stock; the
    // purchase return picker looks at the stock first.
    if (kind == DocKind::Spxs && !picked.isEmpty())
        return picked;
    // Only these two kinds look at the stock, and allowZeroStock switches off just this check, not
    // the one for duplicates. For a goods already picked with stock 0, Cgth reports the stock and
    // Spxs the duplicate.
    if ((kind == DocKind::Cgth || kind == DocKind::Spxs) && !allowZeroStock) {
        const Decimal stock =
            Decimal::fromVariant(db.scalar(QStringLiteral("SELECT g_kc FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1"),
                                           {goodsSn}));
        if (stock.toInt64() <= 0)
            return kind == DocKind::Cgth ? QStringLiteral("库存为零不能退货！") : QStringLiteral("库存为零不能销售！");
    }
    return picked;
}

// The ten latest purchase lines of a goods, by line id and not by date. The document's status is
// not checked, so waiting purchases count too.
SqlQuery lastPurchasesQuery(const QString &goodsSn)
{
    return {QStringLiteral("SELECT h.j_jhrq, l.gl_djh, l.jh_dj, l.jh_sl, l.jh_zje FROM jxc_jhsp l"
                           " JOIN jxc_jhd h ON h.gl_djh = l.gl_djh WHERE l.g_sn = ? ORDER BY l.id DESC LIMIT 10"),
            {goodsSn}};
}

// The map is written only when the goods is found; on false the caller's map keeps its earlier
// content. The pointer must not be null.
bool readGoods(Database &db, const QString &goodsSn, QVariantMap *out)
{
    const ResultSet rs = db.query(QStringLiteral("SELECT * FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1"), {goodsSn});
    if (rs.isEmpty())
        return false;
    QVariantMap m;
    // Values are stored by column name, so callers read whatever columns jxc_goods has without
    // depending on their order.
    for (int c = 0; c < rs.columnCount(); ++c)
        m.insert(rs.columns.at(c), rs.value(0, c));
    *out = m;
    return true;
}

Decimal proposedPurchasePrice(Database &db, const QString &goodsSn, const QString &cgdj)
{
    // The setting chooses the price column: "1" takes g_scjj, "2" takes g_pjjj, and anything else,
    // including an empty setting, takes g_jj. A column name cannot be bound as a parameter, so it
    // is picked from these fixed names and the setting itself stays out of the SQL.
    QString column = QStringLiteral("g_jj");
    if (cgdj == QLatin1String("1"))
        column = QStringLiteral("g_scjj");
    else if (cgdj == QLatin1String("2"))
        column = QStringLiteral("g_pjjj");
    return Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT %1 FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1").arg(column), {goodsSn}));
}

} // namespace jxc
