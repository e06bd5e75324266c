#include "documents/docLogic.h"

#include "core/amounts.h"
#include "core/Comm.h"
#include "core/entryKeys.h"
#include "core/ledgers.h"
#include "documents/docQueries.h"

#include <QCryptographicHash>
#include <QHash>

#include <map>

namespace jxc {

namespace {

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString cleanNote(const QString &note, bool sanitize)
{
    const QString t = note.trimmed();
    return sanitize ? safeSqlText(t) : t;
}

// Column and value pairs in a fixed order, turned into INSERT or UPDATE text.
struct Columns {
    QStringList names;
    QVariantList values;
    void add(const QString &name, const QVariant &value)
    {
        if (name.isEmpty())
            return;
        const int at = int(names.indexOf(name));
        if (at >= 0) {
            values[at] = value;
            return;
        }
        names << name;
        values << value;
    }
    void insertInto(Database &db, const QString &table) const
    {
        QStringList marks;
        for (int i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                Params(values));
    }
    // UPDATE ... SET ... WHERE <where>, with the where clause's own values after these.
    int update(Database &db, const QString &table, const QString &where, const QVariantList &whereValues) const
    {
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral(" = ?");
        return db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, sets.join(QLatin1Char(',')), where),
                       Params(values + whereValues));
    }
};

// The line columns of `values` for kind `k`; the extras must be the member's own.
void addLineValues(Columns &c, const DocKindInfo &k, const LineValues &values)
{
    c.add(k.lPrice, values.price);
    c.add(k.lQuantity, values.quantity);
    c.add(k.lAmount, values.amount);
    if (!k.lNote.isEmpty())
        c.add(k.lNote, cleanNote(values.note, true));
    for (auto it = values.extra.cbegin(); it != values.extra.cend(); ++it) {
        if (!k.lExtra.contains(it.key()))
            throw DbError(QStringLiteral("%1没有明细列%2").arg(k.caption, it.key()));
        c.add(it.key(), it.value());
    }
}

int headerStatus(Database &db, const DocKindInfo &k, const QString &number, bool *exists)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE gl_djh = ? AND %3 ORDER BY id LIMIT 1")
                                     .arg(k.hStatus, k.headerTable, memberCondition(k)),
                                 {number});
    *exists = v.isValid();
    return v.toInt();
}

void requirePending(Database &db, const DocKindInfo &k, const QString &number)
{
    bool exists = false;
    const int status = headerStatus(db, k, number, &exists);
    if (!exists)
        throw DbError(QStringLiteral("单据‘%1’不存在！").arg(number));
    if (status != 0)
        throw DbError(QStringLiteral("单据‘%1’已审核，不能修改！").arg(number));
}

// A pending document's lines are changed, added to or deleted, or the document
// deleted, only by an operator whose role holds the member's approval right.
void requirePendingRight(Database &db, DocKind kind, const QString &roleSn)
{
    if (const QString refusal = approvalRightRefusal(db, kind, roleSn); !refusal.isEmpty())
        throw DbError(refusal);
}

// Lines of an entry are its own: a line id reaches only a line of an entry.
QString entryLineCondition()
{
    return QStringLiteral("gl_djh LIKE '%1'").arg(QLatin1String(kEntryKeyLike));
}

QHash<int, DocHooks> &hookTable()
{
    static QHash<int, DocHooks> hooks;
    return hooks;
}

// The refusal for a number that belongs to another member, or empty text.
QString ownerRefusal(const DocKindInfo &k, const QString &number, const QString &action)
{
    const DocKindInfo *owner = docKindByNumber(number);
    if (owner == &k)
        return {};
    if (!owner)
        return QStringLiteral("单据‘%1’不是%2单据，不能在此%3！").arg(number, k.caption, action);
    return QStringLiteral("单据‘%1’是%2单据，请在%2窗口中%3！").arg(number, owner->caption, action);
}

QString rightRefusal(Database &db, DocKind kind, const ApproveOptions &options)
{
    return approvalRightRefusal(db, kind, options.roleSn);
}

// The goods of a document's movement rows with the earliest date of each.
std::map<QString, QString> movedGoods(Database &db, const QString &number)
{
    std::map<QString, QString> goods;
    for (const auto &row : db.query(QStringLiteral("SELECT g_sn, min(gl_kdrq) FROM jxc_goodslist WHERE gl_djh = ?"
                                                   " GROUP BY g_sn"),
                                    {number})
                               .rows)
        goods[row.at(0).toString()] = row.at(1).toString();
    return goods;
}

// Each goods' walk from its date, writing `also` of the goods into the walk's
// update of its row; a goods with no movement row gets `also` on its own.
void recompute(Database &db, const std::map<QString, QString> &goods,
               const std::map<QString, GoodsColumns> &also = {})
{
    static const GoodsColumns none;
    for (const auto &[sn, date] : goods) {
        if (sn == kDiscountGoodsSn)
            continue;
        const auto it = also.find(sn);
        recomputeStockLedger(db, sn, date, QString(), it == also.end() ? none : it->second);
    }
    for (const auto &[sn, columns] : also)
        if (!goods.count(sn))
            db.exec(QStringLiteral("UPDATE jxc_goods SET %1 WHERE g_sn = ?").arg(columns.sets.join(QStringLiteral(", "))),
                    columns.values + QVariantList{sn});
}

bool isOk(const QString &guard)
{
    return guard.isEmpty() || guard == kGuardOk;
}

} // namespace

// ---------------------------------------------------------------------------
// Numbers

QString provisionalNumber(Database &db, DocKind kind, const QDate &date)
{
    const DocKindInfo &k = docKind(kind);
    return getNewDjhByDate(db, k.headerTable, QStringLiteral("gl_djh"), k.prefix, date);
}

bool takeUpLeftEntry(Database &db, DocKind kind, const QString &entry, const QString &czyName)
{
    const DocKindInfo &k = docKind(kind);
    if (!isEntryKey(entry))
        return false;
    Transaction tx(db);
    if (db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE gl_djh = ? LIMIT 1").arg(k.lineTable), {entry}).isValid())
        return false;
    QString kindCondition;
    if (!k.lKindColumn.isEmpty())
        kindCondition = QStringLiteral(" AND %1 = %2").arg(k.lKindColumn).arg(k.lKindValue);
    const ResultSet left = db.query(QStringLiteral("SELECT gl_djh FROM %1 WHERE %2 AND a_name = ?%3"
                                                   " GROUP BY gl_djh ORDER BY min(id)")
                                        .arg(k.lineTable, entryLineCondition(), kindCondition),
                                    {czyName});
    for (const auto &row : left.rows) {
        const QString key = row.at(0).toString();
        if (key == entry || entryKeyIsLive(db, key))
            continue;
        db.exec(QStringLiteral("UPDATE %1 SET gl_djh = ? WHERE gl_djh = ?").arg(k.lineTable), {entry, key});
        // What a line import of that entry had staged comes back with its lines.
        db.exec(QStringLiteral("UPDATE jxc_tempspxf SET ts_key = ? WHERE ts_key = ?"), {entry, key});
        tx.commit();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Lines

qint64 addLine(Database &db, DocKind kind, const QString &entry, const QString &goodsSn,
               const LineValues &values, const QString &czyName)
{
    requireEntry(entry);
    const DocKindInfo &k = docKind(kind);
    Columns c;
    c.add(QStringLiteral("gl_djh"), entry);
    c.add(QStringLiteral("g_sn"), goodsSn);
    addLineValues(c, k, values);
    c.add(QStringLiteral("a_name"), czyName);
    if (!k.lKindColumn.isEmpty())
        c.add(k.lKindColumn, k.lKindValue);
    c.insertInto(db, k.lineTable);
    return db.lastInsertId();
}

namespace {

// Rewrites the values of line `lineId`, where `condition` (from code) holds for it.
// Returns the number of lines written (0 or 1).
int writeLine(Database &db, const DocKindInfo &k, qint64 lineId, const LineValues &values, const QString &condition,
              const QVariantList &conditionValues = {})
{
    Columns c;
    addLineValues(c, k, values);
    return c.update(db, k.lineTable, QStringLiteral("id = ? AND ") + condition, QVariantList{lineId} + conditionValues);
}

QString noSuchEntryLine()
{
    return QStringLiteral("当前单据中已没有这一行商品！");
}

// Deletes line `lineId` where `condition` (from code) holds for it, and for members
// whose deletion takes the goods every other line of its goods on its entry; one
// transaction. Returns the number of lines deleted.
int removeLine(Database &db, const DocKindInfo &k, qint64 lineId, const QString &condition,
               const QVariantList &conditionValues = {})
{
    Transaction tx(db);
    const ResultSet line = db.query(
        QStringLiteral("SELECT gl_djh, g_sn FROM %1 WHERE id = ? AND %2").arg(k.lineTable, condition),
        QVariantList{lineId} + conditionValues);
    if (line.isEmpty())
        return 0;
    const int deleted = k.deleteTakesGoods
                            ? db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ? OR (gl_djh = ? AND g_sn = ?)")
                                          .arg(k.lineTable),
                                      {lineId, line.value(0, 0), line.value(0, 1)})
                            : db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(k.lineTable), {lineId});
    tx.commit();
    return deleted;
}

} // namespace

void modifyLine(Database &db, DocKind kind, const QString &entry, qint64 lineId, const LineValues &values)
{
    requireEntry(entry);
    if (writeLine(db, docKind(kind), lineId, values, QStringLiteral("gl_djh = ?"), {entry}) == 0)
        throw DbError(noSuchEntryLine());
}

void deleteLine(Database &db, DocKind kind, const QString &entry, qint64 lineId)
{
    requireEntry(entry);
    if (removeLine(db, docKind(kind), lineId, QStringLiteral("gl_djh = ?"), {entry}) == 0)
        throw DbError(noSuchEntryLine());
}

void deleteEntryLines(Database &db, DocKind kind, const QString &entry)
{
    const DocKindInfo &k = docKind(kind);
    if (isEntryKey(entry)) {
        db.exec(QStringLiteral("DELETE FROM %1 WHERE gl_djh = ?").arg(k.lineTable), {entry});
        return;
    }
    db.exec(QStringLiteral("DELETE FROM %1 WHERE gl_djh = ? AND NOT EXISTS (SELECT 1 FROM %2 WHERE gl_djh = ?)")
                .arg(k.lineTable, k.headerTable),
            {entry, entry});
}

namespace {

// The payment-difference rule of the member's lines (sales, or purchase receipts).
void balancePayment(Database &db, DocKind kind, const QString &number, Decimal due, Decimal paid,
                    const QString &xsjgts, const QString &czyName)
{
    if (kind == DocKind::Spxs)
        balanceXsJe(db, number, due, paid, xsjgts, czyName);
    else
        balanceCgJe(db, number, due, paid, xsjgts, czyName);
}

Decimal lineSum(Database &db, const DocKindInfo &k, const QString &number, bool withoutDiscountGoods)
{
    if (k.lAmount.isEmpty())
        return {};
    QString sql = QStringLiteral("SELECT sum(%1) FROM %2 WHERE gl_djh = ?").arg(k.lAmount, k.lineTable);
    if (withoutDiscountGoods)
        sql += QStringLiteral(" AND g_sn <> '00000000'");
    return Decimal::fromVariant(db.scalar(sql, {number}));
}

} // namespace

Decimal entryDue(Database &db, DocKind kind, const QString &number)
{
    const DocKindInfo &k = docKind(kind);
    return lineSum(db, k, number, k.dueExcludesDiscountGoods);
}

Decimal lineTotal(Database &db, DocKind kind, const QString &number, const QString &column)
{
    const DocKindInfo &k = docKind(kind);
    if (column == k.lQuantity || column == k.lAmount || k.lExtra.contains(column))
        return Decimal::fromVariant(
            db.scalar(QStringLiteral("SELECT sum(%1) FROM %2 WHERE gl_djh = ?").arg(column, k.lineTable), {number}));
    // A column the member's line query derives (such as a stock-taking's book quantity).
    if (!k.lDerived.contains(QStringLiteral(" AS ") + column))
        throw DbError(QStringLiteral("%1没有合计列‘%2’").arg(k.caption, column));
    const SqlQuery lines = documentLinesQuery(kind, number);
    return Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT sum(x.%1) FROM (%2) x").arg(column, lines.sql), lines.params));
}

int entryLineCount(Database &db, DocKind kind, const QString &entry)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE gl_djh = ?").arg(docKind(kind).lineTable), {entry})
        .toInt();
}

bool hasLineOfGoods(Database &db, DocKind kind, const QString &number, const QString &goodsSn)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE gl_djh = ? AND g_sn = ? LIMIT 1").arg(docKind(kind).lineTable),
                     {number, goodsSn})
        .isValid();
}

QString lineRefusal(DocKind kind, const LineValues &values, std::optional<Decimal> stockLimit)
{
    const DocKindInfo &k = docKind(kind);
    if (!k.stockLimitMessage.isEmpty() && stockLimit && values.quantity > *stockLimit)
        return k.stockLimitMessage;
    if (!k.zeroQuantityMessage.isEmpty())
        return values.quantity > Decimal(0) ? QString() : k.zeroQuantityMessage;
    if (k.amountSign < 0 && values.quantity.isNegative())
        return QStringLiteral("数量必须大于0！");
    if (kind == DocKind::Kcpd)
        return values.quantity.isNegative() ? QStringLiteral("数量不能为负数！") : QString();
    return values.quantity.isZero() ? QStringLiteral("数量不能为0！") : QString();
}

BarcodeResult barcodeEntry(Database &db, DocKind kind, const QString &number, const QString &text,
                           const QString &czyName, const QString &partySn)
{
    requireEntry(number);
    const DocKindInfo &k = docKind(kind);
    BarcodeResult result;
    const QString sn = text.trimmed();
    const QString notFound = QStringLiteral("没有找到与该条码匹配的商品，请检查！");
    const QString priceColumn = k.barcodePriceColumn.isEmpty() ? QStringLiteral("g_jj") : k.barcodePriceColumn;
    const ResultSet goods = db.query(
        QStringLiteral("SELECT g_sn, g_jy, %1 FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1").arg(priceColumn), {sn});
    if (sn.isEmpty() || goods.isEmpty() || sn == kDiscountGoodsSn
        || (!k.barcodeAcceptsDisabled && goods.value(0, 1).toInt() != 0)) {
        result.refusal = notFound;
        return result;
    }
    result.goodsSn = goods.text(0, QStringLiteral("g_sn"));
    if (hasLineOfGoods(db, kind, number, result.goodsSn)) {
        result.refusal = QStringLiteral("该商品已加入，不能重复加入！");
        return result;
    }
    const DocHooks *hooks = docHooks(kind);
    const Decimal price = hooks && hooks->barcodePrice ? hooks->barcodePrice(db, k, result.goodsSn, partySn)
                                                       : Decimal::fromVariant(goods.value(0, 2));
    LineValues line;
    line.price = price;
    line.quantity = 1;
    line.amount = amountFromPrice(price, line.quantity, amountDecimals(db));
    // A member with a discount rate sells the line at its full price, and the
    // gift mark of a line sold is empty.
    if (!k.lRate.isEmpty())
        line.extra.insert(k.lRate, 1);
    if (!k.lNameSuffix.isEmpty())
        line.extra.insert(k.lNameSuffix, QString(QLatin1String("")));
    result.lineId = addLine(db, kind, number, result.goodsSn, line, czyName);
    return result;
}

// ---------------------------------------------------------------------------
// Scratch list

namespace {

const QStringList &scratchExtraColumns()
{
    static const QStringList columns{QStringLiteral("ts_dzl"), QStringLiteral("ts_zhdj"), QStringLiteral("t_zp")};
    return columns;
}

void addScratchValues(Columns &c, const LineValues &values)
{
    c.add(QStringLiteral("ts_dj"), values.price);
    c.add(QStringLiteral("ts_sl"), values.quantity);
    c.add(QStringLiteral("ts_zje"), values.amount);
    c.add(QStringLiteral("t_ph"), cleanNote(values.note, true));
    for (auto it = values.extra.cbegin(); it != values.extra.cend(); ++it) {
        if (!scratchExtraColumns().contains(it.key()))
            throw DbError(QStringLiteral("选择清单没有列%1").arg(it.key()));
        c.add(it.key(), it.value());
    }
}

} // namespace

bool scratchHasGoods(Database &db, const QString &scratchKey, const QString &goodsSn)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM jxc_tempspxf WHERE ts_key = ? AND g_sn = ? LIMIT 1"),
                     {scratchKey, goodsSn})
        .isValid();
}

QString addScratch(Database &db, const QString &scratchKey, const QString &czyName, const QString &goodsSn,
                   const LineValues &values, qint64 *rowId)
{
    if (scratchHasGoods(db, scratchKey, goodsSn))
        return QStringLiteral("该商品已加入，不能重复加入！");
    Columns c;
    c.add(QStringLiteral("g_sn"), goodsSn);
    c.add(QStringLiteral("ts_dzl"), 1);
    addScratchValues(c, values);
    c.add(QStringLiteral("a_name"), czyName);
    c.add(QStringLiteral("ts_key"), scratchKey);
    c.insertInto(db, QStringLiteral("jxc_tempspxf"));
    if (rowId)
        *rowId = db.lastInsertId();
    return {};
}

void modifyScratch(Database &db, qint64 rowId, const LineValues &values)
{
    Columns c;
    addScratchValues(c, values);
    c.update(db, QStringLiteral("jxc_tempspxf"), QStringLiteral("id = ?"), {rowId});
}

void deleteScratch(Database &db, qint64 rowId)
{
    db.exec(QStringLiteral("DELETE FROM jxc_tempspxf WHERE id = ?"), {rowId});
}

namespace {

// Copies the picks of `scratchKey` to the lines of `number` (an entry, or a pending
// document whose caller holds the right), then clears them; one transaction.
int copyPicks(Database &db, DocKind kind, const QString &number, const QString &scratchKey)
{
    const DocKindInfo &k = docKind(kind);
    QStringList to{QStringLiteral("gl_djh"), QStringLiteral("g_sn"), QStringLiteral("a_name")};
    QStringList from{QStringLiteral("?"), QStringLiteral("s.g_sn"), QStringLiteral("s.a_name")};
    const auto map = [&](const QString &target, const QString &source) {
        if (!target.isEmpty()) {
            to << target;
            from << source;
        }
    };
    map(k.scratchPriceTo, QStringLiteral("s.ts_dj"));
    map(k.lQuantity, QStringLiteral("s.ts_sl"));
    map(k.lAmount, QStringLiteral("s.ts_zje"));
    map(k.lNote, QStringLiteral("s.t_ph"));
    map(k.lKindColumn, QString::number(k.lKindValue));
    for (const QString &pair : k.scratchExtraTo) {
        const QStringList p = pair.split(QLatin1Char('='));
        map(p.value(1), QStringLiteral("s.") + p.value(0));
    }
    Transaction tx(db);
    Params params{number, scratchKey};
    QString notOnDocument;
    if (!k.picksRepeatGoods) {
        notOnDocument = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 l WHERE l.gl_djh = ? AND l.g_sn = s.g_sn)")
                            .arg(k.lineTable);
        params.positional << number;
    }
    const int added = db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM jxc_tempspxf s WHERE s.ts_key = ?%4"
                                             " ORDER BY s.id")
                                  .arg(k.lineTable, to.join(QLatin1Char(',')), from.join(QLatin1Char(',')), notOnDocument),
                              params);
    clearTempspxf(db, scratchKey);
    tx.commit();
    return added;
}

} // namespace

int copyScratchToDocument(Database &db, DocKind kind, const QString &number, const QString &scratchKey)
{
    requireEntry(number);
    return copyPicks(db, kind, number, scratchKey);
}

// ---------------------------------------------------------------------------
// Save

QString saveRefusal(Database &db, DocKind kind, const SaveInput &input)
{
    const DocKindInfo &k = docKind(kind);
    if (entryLineCount(db, kind, input.entry.isEmpty() ? input.number : input.entry) == 0)
        return k.noLinesMessage;
    if (k.hasParty()) {
        // The field must name the party taken from the picker (or the default):
        // a name typed over it is no choice of a party.
        const QString text = input.partyText.trimmed();
        const QVariant name =
            input.partySn.isEmpty()
                ? QVariant()
                : db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY id LIMIT 1")
                                .arg(k.partyNameColumn, k.partyTable, k.partySnColumn),
                            {input.partySn});
        if (text.isEmpty() || !name.isValid() || name.toString().trimmed() != text)
            return k.partyMissingMessage;
    }
    // A document dated in a settled year could never be approved.
    if (const QString settled = settledYearRefusal(db, input.date.toString(QStringLiteral("yyyy-MM-dd")));
        !settled.isEmpty())
        return settled;
    if (const DocHooks *hooks = docHooks(kind); hooks && hooks->saveRefusal)
        return hooks->saveRefusal(db, k, input);
    return {};
}

QString nextFreeNumber(Database &db, DocKind kind, const QDate &date)
{
    const DocKindInfo &k = docKind(kind);
    const QString column = QStringLiteral("gl_djh");
    const QString afterHeaders = getNewDjhByDate(db, k.headerTable, column, k.prefix, date);
    const QString afterLines = getNewDjhByDate(db, k.lineTable, column, k.prefix, date);
    // Same prefix and day: the longer counter, or the larger of two of one length.
    const auto later = [](const QString &a, const QString &b) {
        return a.size() != b.size() ? a.size() > b.size() : a > b;
    };
    return later(afterLines, afterHeaders) ? afterLines : afterHeaders;
}

SaveResult saveDocument(Database &db, DocKind kind, const SaveInput &entry)
{
    const DocKindInfo &k = docKind(kind);
    SaveResult result;
    Transaction tx(db);
    result.refusal = saveRefusal(db, kind, entry);
    if (!result.refusal.isEmpty())
        return result;

    // The provisional number is not reserved: another copy of the program may have saved a
    // document under it meanwhile. The entry's lines then go to the next free number, inside
    // this transaction, so two documents never share a number. Only the entry's own lines
    // move; a saved document's lines never do.
    SaveInput input = entry;
    const auto numberTaken = [&](const QString &number) {
        return number.isEmpty() || isEntryKey(number)
               || db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE gl_djh = ? LIMIT 1").arg(k.headerTable), {number})
                      .isValid();
    };
    if (input.entry.isEmpty()) {
        // Lines kept under the number itself (no entry key): they cannot be told from the
        // lines of a document saved under it, so such a number is refused, never shared.
        if (numberTaken(input.number)) {
            result.refusal = QStringLiteral("单据号%1已被其他单据使用，请重新录入！").arg(input.number);
            return result;
        }
    } else {
        if (numberTaken(input.number)
            || db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE gl_djh = ? LIMIT 1").arg(k.lineTable), {input.number})
                   .isValid())
            input.number = nextFreeNumber(db, kind, entry.date);
        db.exec(QStringLiteral("UPDATE %1 SET gl_djh = ? WHERE gl_djh = ?").arg(k.lineTable),
                {input.number, input.entry});
    }

    const Decimal due = entryDue(db, kind, input.number);
    result.lineCount = entryLineCount(db, kind, input.number);
    const Decimal total = input.total.value_or(due);
    const Decimal paid = input.paid.value_or(total);
    const Decimal sign(k.amountSign);
    const bool settles = k.features.settlement && input.settlement == 0;

    Columns h;
    h.add(QStringLiteral("gl_djh"), input.number);
    h.add(k.hParty, input.partySn);
    h.add(k.hDate, dateText(input.date));
    h.add(k.hDue, (settles && input.xsjgts == QLatin1String("0") ? paid : total) * sign);
    h.add(k.hPaid, paid * sign);
    h.add(k.hNote, cleanNote(input.note, k.noteSanitized));
    h.add(QStringLiteral("a_name"), input.czyName);
    h.add(k.hStatus, 0);
    h.add(k.hChecker, QString(QLatin1String("")));
    if (k.features.settlement)
        h.add(k.hSettlement, input.settlement);
    if (!k.hKindColumn.isEmpty())
        h.add(k.hKindColumn, k.hKindValue);
    for (const QString &constant : k.hSaveConstants) {
        const int eq = int(constant.indexOf(QLatin1Char('=')));
        const QString value = constant.mid(eq + 1);
        bool isInt = false;
        const int n = value.toInt(&isInt);
        h.add(constant.left(eq), isInt ? QVariant(n) : QVariant(value));
    }
    QVariantMap extra;
    if (const DocHooks *hooks = docHooks(kind); hooks && hooks->saveHeader) {
        hooks->saveHeader(db, k, input, extra);
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            h.add(it.key(), it.value());
    }
    h.insertInto(db, k.headerTable);

    // The payment-difference rule runs here, once: the approval only balances
    // what the lines do not balance already.
    if (settles && paid != due)
        balancePayment(db, kind, input.number, due, paid, input.xsjgts, input.czyName);

    result.number = input.number;
    result.due = due;
    writeLog(db, input.czyName,
             k.saveLogPrefix + input.number + QStringLiteral("，共") + QString::number(result.lineCount)
                 + QStringLiteral("种商品"));
    tx.commit();
    return result;
}

// ---------------------------------------------------------------------------
// Pending documents

void updatePendingTotals(Database &db, DocKind kind, const QString &number)
{
    const DocKindInfo &k = docKind(kind);
    if (const DocHooks *hooks = docHooks(kind); hooks && hooks->pendingTotals) {
        hooks->pendingTotals(db, k, number);
        return;
    }
    if (k.hDue.isEmpty())
        return;
    const Decimal sum = lineSum(db, k, number, k.pendingDueExcludesDiscountGoods) * Decimal(k.amountSign);
    Columns c;
    c.add(k.hDue, sum);
    if (k.pendingChangeSetsPaid)
        c.add(k.hPaid, sum);
    c.update(db, k.headerTable, QStringLiteral("gl_djh = ? AND ") + memberCondition(k), {number});
}

bool deletePendingLine(Database &db, DocKind kind, const QString &number, qint64 lineId, const QString &roleSn)
{
    const DocKindInfo &k = docKind(kind);
    requirePendingRight(db, kind, roleSn);
    Transaction tx(db);
    requirePending(db, k, number);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ? AND gl_djh = ?").arg(k.lineTable), {lineId, number});
    const bool empty =
        !db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE gl_djh = ? LIMIT 1").arg(k.lineTable), {number}).isValid();
    if (empty)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE gl_djh = ? AND ").arg(k.headerTable) + memberCondition(k), {number});
    else
        updatePendingTotals(db, kind, number);
    tx.commit();
    return empty;
}

void modifyPendingLine(Database &db, DocKind kind, const QString &number, qint64 lineId, const LineValues &values,
                       const QString &roleSn)
{
    const DocKindInfo &k = docKind(kind);
    requirePendingRight(db, kind, roleSn);
    Transaction tx(db);
    requirePending(db, k, number);
    if (!db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE id = ? AND gl_djh = ?").arg(k.lineTable), {lineId, number})
             .isValid())
        throw DbError(QStringLiteral("单据‘%1’没有这一行商品！").arg(number));
    writeLine(db, k, lineId, values, QStringLiteral("gl_djh = ?"), {number});
    updatePendingTotals(db, kind, number);
    tx.commit();
}

int copyScratchToPending(Database &db, DocKind kind, const QString &number, const QString &scratchKey,
                         const QString &roleSn, bool updateTotals)
{
    const DocKindInfo &k = docKind(kind);
    requirePendingRight(db, kind, roleSn);
    Transaction tx(db);
    requirePending(db, k, number);
    const int added = copyPicks(db, kind, number, scratchKey);
    if (updateTotals)
        updatePendingTotals(db, kind, number);
    tx.commit();
    return added;
}

bool deletePendingDocument(Database &db, DocKind kind, const QString &number, const QString &roleSn)
{
    const DocKindInfo &k = docKind(kind);
    requirePendingRight(db, kind, roleSn);
    Transaction tx(db);
    bool exists = false;
    if (headerStatus(db, k, number, &exists) != 0 || !exists)
        return false;
    db.exec(QStringLiteral("DELETE FROM %1 WHERE gl_djh = ?").arg(k.lineTable), {number});
    db.exec(QStringLiteral("DELETE FROM %1 WHERE gl_djh = ? AND ").arg(k.headerTable) + memberCondition(k), {number});
    tx.commit();
    return true;
}

// ---------------------------------------------------------------------------
// Approval and un-approval

QString approvalRightRefusal(Database &db, DocKind kind, const QString &roleSn)
{
    const DocKindInfo &k = docKind(kind);
    if (checkRight(db, roleSn, k.rightsGroup, k.approveRight))
        return {};
    return QStringLiteral("您没有权限进行%1审核！").arg(k.caption);
}

bool readHeader(Database &db, DocKind kind, const QString &number, DocHeader *out)
{
    const DocKindInfo &k = docKind(kind);
    const auto col = [](const QString &c) { return c.isEmpty() ? QStringLiteral("NULL") : c; };
    const ResultSet rs = db.query(
        QStringLiteral("SELECT gl_djh, %1, %2, %3, %4, %5, %6, a_name, %7, %8 FROM %9 WHERE gl_djh = ? AND %10"
                       " ORDER BY id LIMIT 1")
            .arg(k.hDate, col(k.hParty), col(k.hDue), col(k.hPaid), col(k.hSettlement), k.hNote, k.hStatus,
                 col(k.hDiscount), k.headerTable, memberCondition(k)),
        {number});
    if (rs.isEmpty())
        return false;
    const auto &r = rs.rows.first();
    DocHeader h;
    h.number = r.at(0).toString();
    h.date = r.at(1).toString();
    h.partySn = r.at(2).toString();
    h.due = Decimal::fromVariant(r.at(3));
    h.paid = Decimal::fromVariant(r.at(4));
    h.settlement = r.at(5).toInt();
    h.note = r.at(6).toString();
    h.aName = r.at(7).toString();
    h.status = r.at(8).toInt();
    h.discount = Decimal::fromVariant(r.at(9));
    if (k.hasParty() && !h.partySn.isEmpty())
        h.partyName = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY id LIMIT 1")
                                    .arg(k.partyNameColumn, k.partyTable, k.partySnColumn),
                                {h.partySn})
                          .toString();
    *out = h;
    return true;
}

namespace {

// The versions of documents `numbers` of kind `k` by number (see documentVersion), read in
// chunks of numbers the engine binds at once; a number without a header has none.
QHash<QString, QString> readVersions(Database &db, const DocKindInfo &k, const QStringList &numbers)
{
    QStringList distinct = numbers;
    distinct.removeDuplicates();
    distinct.removeAll(QString());
    // Each document's rows as bytes: the type goes in with each value (5 and '5' are two
    // values, NULL and '' too), each row ends its line, each part its section. Only a
    // number with a header is a document: its lines and movement rows follow it.
    QHash<QString, QByteArray> texts;
    const auto add = [&texts](const ResultSet &rs, bool headers) {
        const int numberColumn = rs.column(QStringLiteral("gl_djh"));
        for (const auto &row : rs.rows) {
            const QString number = row.at(numberColumn).toString();
            if (!headers && !texts.contains(number))
                continue;
            QByteArray &t = texts[number];
            for (const QVariant &v : row) {
                t += QByteArray::number(v.isNull() ? -1 : int(v.typeId())) + ':';
                t += v.toString().toUtf8();
                t += '\0';
            }
            t += '\n';
        }
    };
    const auto endSection = [&texts](const QStringList &of) {
        for (const QString &number : of)
            if (const auto it = texts.find(number); it != texts.end())
                *it += '\x1e';
    };
    constexpr qsizetype kChunk = 500;
    // One read of the set, whatever writes another copy makes meanwhile.
    ReadTransaction tx(db);
    for (qsizetype at = 0; at < distinct.size(); at += kChunk) {
        const QStringList chunk = distinct.mid(at, kChunk);
        const QVariantList values(chunk.cbegin(), chunk.cend());
        const QString in = QStringLiteral("gl_djh IN (%1)").arg(QStringList(chunk.size(), QStringLiteral("?")).join(u','));
        add(db.query(QStringLiteral("SELECT * FROM %1 WHERE %2 AND %3 ORDER BY id").arg(k.headerTable, in, memberCondition(k)),
                     Params(values)),
            true);
        endSection(chunk);
        add(db.query(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY id").arg(k.lineTable, in), Params(values)), false);
        endSection(chunk);
        // An approval writes new movement rows: an approval and un-approval in between shows.
        add(db.query(QStringLiteral("SELECT gl_djh, min(id), count(*) FROM jxc_goodslist WHERE %1 GROUP BY gl_djh").arg(in),
                     Params(values)),
            false);
    }
    tx.end();
    QHash<QString, QString> versions;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        versions.insert(it.key(), QString::fromLatin1(QCryptographicHash::hash(*it, QCryptographicHash::Sha1).toHex()));
    return versions;
}

} // namespace

QString documentVersion(Database &db, DocKind kind, const QString &number)
{
    return readVersions(db, docKind(kind), {number}).value(number);
}

QHash<QString, QString> readListedVersions(Database &db, DocKind kind, const std::function<QStringList()> &read)
{
    ReadTransaction tx(db);
    const QStringList numbers = read();
    QHash<QString, QString> versions = readVersions(db, docKind(kind), numbers);
    tx.end();
    return versions;
}

bool readShownHeader(Database &db, DocKind kind, const QString &number, DocHeader *out, QString *version)
{
    ReadTransaction tx(db);
    if (!readHeader(db, kind, number, out))
        return false;
    *version = documentVersion(db, kind, number);
    tx.end();
    return true;
}

void registerDocHooks(DocKind kind, DocHooks hooks)
{
    hookTable().insert(int(kind), std::move(hooks));
}

const DocHooks *docHooks(DocKind kind)
{
    const auto it = hookTable().constFind(int(kind));
    return it == hookTable().cend() ? nullptr : &it.value();
}

namespace {

// What approval books: the header's amounts, mode and note, or those of the
// approval dialog.
struct Settlement {
    Decimal due;
    Decimal paid;
    int mode = 0;
    QString note;
    QString uSn;
    bool dialog = false;
};

void updateHeader(Database &db, const HookContext &ctx, const Columns &c)
{
    c.update(db, ctx.info.headerTable, QStringLiteral("gl_djh = ? AND ") + memberCondition(ctx.info),
             {ctx.header.number});
}

// Members with a settlement mode: the approval dialog's amount paid, mode and
// note are stored and the payment-difference rule balances what the lines do
// not balance already (a document balanced at its save is not balanced a
// second time); under mode 0 the amount due becomes the amount paid and the
// difference is added to the discount.
Settlement settle(Database &db, const HookContext &ctx)
{
    const DocKindInfo &k = ctx.info;
    const DocHeader &h = ctx.header;
    const ApproveOptions &o = ctx.options;
    Settlement s{h.due, h.paid, h.settlement, h.note};
    if (!k.features.settlement)
        return s;
    if (o.dialog) {
        s.dialog = true;
        s.paid = o.dialog->paid;
        s.mode = o.dialog->settlement;
        s.note = cutText(safeSqlName(o.dialog->note.trimmed()), 100);
        s.uSn = db.scalar(QStringLiteral("SELECT u_sn FROM %1 WHERE gl_djh = ? AND %2 ORDER BY id LIMIT 1")
                              .arg(k.headerTable, memberCondition(k)),
                          {h.number})
                    .toString();
        Columns c;
        c.add(k.hPaid, s.paid);
        c.add(k.hDiscount, 0);
        c.add(k.hSettlement, s.mode);
        c.add(k.hNote, s.note);
        updateHeader(db, ctx, c);
        if (s.mode == 0) {
            const Decimal lines = lineSum(db, k, h.number, false);
            if (s.paid != lines)
                balancePayment(db, k.kind, h.number, lines, s.paid, o.xsjgts, o.czyName);
        }
    }
    if (s.mode == 0) {
        // The discount granted at an earlier approval stays: un-approval
        // leaves the amount due at the amount paid, so a second approval
        // adds only what is still owed beyond the amount paid.
        Columns c;
        c.add(k.hDue, s.paid);
        c.add(k.hDiscount, h.discount + s.due - s.paid);
        updateHeader(db, ctx, c);
    }
    return s;
}

// Sets the header approved (status 1, approver, today) or pending (0, empty).
void setHeaderApproved(Database &db, const HookContext &ctx, bool approved)
{
    const DocKindInfo &k = ctx.info;
    Columns c;
    c.add(k.hStatus, approved ? 1 : 0);
    c.add(k.hChecker, approved ? ctx.options.czyName : QString(QLatin1String("")));
    c.add(k.hCheckDate, approved ? dateText(ctx.options.today) : QString(QLatin1String("")));
    updateHeader(db, ctx, c);
}

// The account ledger row of an approved party document: under settlement
// mode 0 the amount due is the amount paid and the balance stays; otherwise
// the balance at the document date grows by due - paid. The party's balances
// are recomputed from the document date (getLjje / updateLjje).
void writeAccountRow(Database &db, const HookContext &ctx, const DocHooks &m, const Settlement &s)
{
    const DocKindInfo &k = ctx.info;
    const DocHeader &h = ctx.header;
    const Decimal before = Decimal::fromString(getLjje(db, h.partySn, k.accountType, QStringLiteral("0"), h.date));
    Columns c;
    c.add(QStringLiteral("k_ghskh"), h.partySn);
    c.add(QStringLiteral("a_name"), h.aName);
    c.add(QStringLiteral("u_sn"), s.uSn);
    c.add(QStringLiteral("k_fkfs"), QString(QLatin1String("")));
    c.add(QStringLiteral("k_sfje"), s.paid);
    c.add(QStringLiteral("k_yhje"), 0);
    c.add(QStringLiteral("k_qcje"), 0);
    c.add(QStringLiteral("k_ljje"), s.mode == 0 ? before : before + s.due - s.paid);
    c.add(QStringLiteral("k_yfje"), s.mode == 0 ? s.paid : s.due);
    c.add(QStringLiteral("k_type"), k.accountType);
    c.add(QStringLiteral("k_djlx"), k.accountRowKind);
    c.add(QStringLiteral("k_djtxt"), s.dialog && !m.dialogAccountText.isEmpty() ? m.dialogAccountText : m.accountText);
    c.add(QStringLiteral("k_note"), s.note);
    c.add(QStringLiteral("k_flag"), 1);
    c.add(QStringLiteral("k_rq"), h.date);
    c.add(QStringLiteral("gl_djh"), h.number);
    c.insertInto(db, QStringLiteral("jxc_ysyfk"));
    updateLjje(db, h.partySn, k.accountType, h.date);
}

// Deletes the document's account rows and recomputes the party's balances.
void deleteAccountRows(Database &db, const HookContext &ctx)
{
    const DocKindInfo &k = ctx.info;
    db.exec(QStringLiteral("DELETE FROM jxc_ysyfk WHERE gl_djh = ? AND k_type = ?"), {ctx.header.number, k.accountType});
    updateLjje(db, ctx.header.partySn, k.accountType, ctx.header.date);
}

// One stock movement row per line of the document, in line id order, built
// from the line, its goods and the header: gl_flag the member's movement flag;
// gl_sl and gl_zje the line's quantity and amount with the member's sign;
// gl_sysl the line's quantity; gl_dj the price; the party's number and name;
// gl_note the settlement's note; gl_checker, gl_chkrq the approver and today;
// gl_pjjj the goods' current cost; running columns 0 (the recomputation fills
// them); the gift mark after the goods name, and for members that keep them
// the serial numbers and the line's gross profit
// (gl_zje - gl_sl x the goods' current cost).
void writeMovementRows(Database &db, const HookContext &ctx, const DocHooks &m, const Settlement &s)
{
    const DocKindInfo &k = ctx.info;
    const auto col = [](const QString &c, const char *fallback) {
        return c.isEmpty() ? QString::fromLatin1(fallback) : QStringLiteral("l.") + c;
    };
    const QString qty = col(k.lQuantity, "0");
    const QString name = k.lNameSuffix.isEmpty()
                             ? QStringLiteral("g.g_name")
                             : QStringLiteral("coalesce(g.g_name, '') || coalesce(l.%1, '')").arg(k.lNameSuffix);
    const QString serial = m.movementSerials ? QStringLiteral("l.g_xlh") : QStringLiteral("NULL");
    const QString profit = m.movementProfit
                               ? QStringLiteral("coalesce(%1, 0) * :sign - coalesce(%2, 0) * :sign * coalesce(g.g_pjjj, 0)")
                                     .arg(col(k.lAmount, "0"), qty)
                               : QStringLiteral("0");
    db.exec(QStringLiteral(
                "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name,"
                " gl_dj, gl_sl, gl_zje, gl_lr, a_name, ghs_sn, ghs_name, gl_sysl, gl_fdmc, gl_dqkc, gl_note,"
                " gl_kc, gl_pjjj, gl_kczje, gl_checker, gl_chkrq, gl_sqsl, gl_sqje, t_ph, g_xlh)"
                " SELECT :flag, l.gl_djh, :date, l.g_sn, %6, g.g_jm, g.dw_name, g.gg_name, g.color_name,"
                " %1, %2 * :sign, %3 * :sign, %7, l.a_name, :party, :partyName, %2, '', 0, :note,"
                " 0, coalesce(g.g_pjjj, 0), 0, :checker, :today, 0, 0, %4, %8"
                " FROM %5 l JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = :number ORDER BY l.id")
                .arg(col(k.lPrice, "0"), qty, col(k.lAmount, "0"), col(k.lNote, "''"), k.lineTable, name, profit,
                     serial),
            QVariantMap{{QStringLiteral("flag"), k.movementFlag},
                        {QStringLiteral("date"), ctx.header.date},
                        {QStringLiteral("sign"), k.amountSign},
                        {QStringLiteral("party"), ctx.header.partySn},
                        {QStringLiteral("partyName"), ctx.header.partyName},
                        {QStringLiteral("note"), s.note},
                        {QStringLiteral("checker"), ctx.options.czyName},
                        {QStringLiteral("today"), dateText(ctx.options.today)},
                        {QStringLiteral("number"), ctx.header.number}});
}

// The member's goods counter of each line other than the discount goods, in
// line order, moved by `step`; on approval also the last receipt price and the
// supplier the member keeps. Returned per goods, for the stock walk's one
// update of the goods row.
std::map<QString, GoodsColumns> countGoods(Database &db, const HookContext &ctx, const DocHooks &m, int step)
{
    const DocKindInfo &k = ctx.info;
    const bool counts = !m.counter.isEmpty() && (step > 0 || m.counterTakenBack);
    const bool price = step > 0 && m.keepsLastPrice;
    const bool party = step > 0 && m.keepsSupplier;
    std::map<QString, GoodsColumns> goods;
    if (!counts && !price && !party)
        return goods;
    struct Seen {
        int lines = 0;
        QVariant lastPrice;
    };
    std::map<QString, Seen> seen;
    for (const auto &line : db.query(QStringLiteral("SELECT g_sn, %1 FROM %2 WHERE gl_djh = ? AND g_sn <> '00000000'"
                                                    " ORDER BY id")
                                         .arg(k.lPrice.isEmpty() ? QStringLiteral("0") : k.lPrice, k.lineTable),
                                     {ctx.header.number})
                                .rows) {
        Seen &s = seen[line.at(0).toString()];
        ++s.lines;
        s.lastPrice = line.at(1);
    }
    for (const auto &[sn, s] : seen) {
        GoodsColumns &c = goods[sn];
        if (counts) {
            c.sets << QStringLiteral("%1 = coalesce(%1, 0) + ?").arg(m.counter);
            c.values << step * s.lines;
        }
        if (price) {
            c.sets << QStringLiteral("g_scjj = ?");
            c.values << s.lastPrice;
        }
        if (party) {
            c.sets << QStringLiteral("ghs_sn = ?");
            c.values << ctx.header.partySn;
        }
    }
    return goods;
}

int lineCount(Database &db, const DocKindInfo &k, const QString &number)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE gl_djh = ?").arg(k.lineTable), {number}).toInt();
}

void approveSteps(Database &db, const HookContext &ctx, const DocHooks &m, std::map<QString, GoodsColumns> *counted)
{
    const DocKindInfo &k = ctx.info;
    const Settlement s = settle(db, ctx);
    setHeaderApproved(db, ctx, true);
    if (k.hasAccountRow())
        writeAccountRow(db, ctx, m, s);
    if (m.movementRows)
        m.movementRows(db, ctx);
    else
        writeMovementRows(db, ctx, m, s);
    *counted = countGoods(db, ctx, m, 1);
    if (m.afterApproval)
        m.afterApproval(db, ctx);
    const int lines = m.logLeavesOutDiscountGoods ? goodsLineCount(db, k.kind, ctx.header.number)
                                                  : lineCount(db, k, ctx.header.number);
    const QString log = s.dialog && !m.dialogApprovedLog.isEmpty() ? m.dialogApprovedLog : m.approvedLog;
    writeLog(db, ctx.options.czyName, log.arg(ctx.header.number, QString::number(lines)));
}

void unapproveSteps(Database &db, const HookContext &ctx, const DocHooks &m, std::map<QString, GoodsColumns> *counted)
{
    *counted = countGoods(db, ctx, m, -1);
    setHeaderApproved(db, ctx, false);
    if (ctx.info.hasAccountRow())
        deleteAccountRows(db, ctx);
    writeLog(db, ctx.options.czyName, m.unapprovedLog + ctx.header.number);
}

// The refusal of a document that names a goods that no longer exists.
QString missingGoodsRefusal(Database &db, const DocKindInfo &k, const QString &number)
{
    const ResultSet missing = db.query(QStringLiteral("SELECT l.g_sn FROM %1 l WHERE l.gl_djh = ? AND NOT EXISTS"
                                                      " (SELECT 1 FROM jxc_goods g WHERE g.g_sn = l.g_sn)"
                                                      " ORDER BY l.id LIMIT 1")
                                           .arg(k.lineTable),
                                       {number});
    if (missing.isEmpty())
        return {};
    return QStringLiteral("单据‘%1’中的商品‘%2’已不存在，不能审核！").arg(number, missing.text(0, QStringLiteral("g_sn")));
}

// The refusal of a party document whose supplier or customer no longer exists.
QString missingPartyRefusal(Database &db, const DocKindInfo &k, const DocHeader &h)
{
    if (!k.hasAccountRow())
        return {};
    if (db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(k.partyTable, k.partySnColumn), {h.partySn})
            .isValid())
        return {};
    return QStringLiteral("单据‘%1’的%2‘%3’已不存在，不能审核！").arg(h.number, k.partyWord, h.partySn);
}

// Approval (approving true) or un-approval of one document in one transaction:
// the checks every member shares, the member's guard, the pattern's steps
// with the member's values, and one stock recomputation per goods whose
// movement rows the action wrote or deleted.
ActionResult runAction(Database &db, DocKind kind, const QString &number, const ApproveOptions &options,
                       bool approving)
{
    const DocKindInfo &k = docKind(kind);
    const DocHooks *hooks = docHooks(kind);
    const QString action = approving ? QStringLiteral("审核") : QStringLiteral("取消审核");
    if (!hooks)
        throw DbError(QStringLiteral("%1单据的%2尚未提供").arg(k.caption, action));
    ActionResult result;
    result.refusal = rightRefusal(db, kind, options);
    if (!result.refusal.isEmpty())
        return result;
    result.refusal = ownerRefusal(k, number, action);
    if (!result.refusal.isEmpty())
        return result;

    // Every failure inside ends the action whole: the ledger walks need no savepoints of their own.
    Transaction tx(db, Transaction::Whole);
    DocHeader header;
    if (!readHeader(db, kind, number, &header))
        result.refusal = QStringLiteral("单据‘%1’不存在！").arg(number);
    else if (header.status != (approving ? 0 : 1))
        result.refusal = (approving ? QStringLiteral("单据‘%1’已审核！") : QStringLiteral("单据‘%1’尚未审核！")).arg(number);
    else if (const auto shown = options.shown.constFind(number);
             shown != options.shown.cend() && documentVersion(db, kind, number) != shown.value()) {
        // Another copy or window changed the document since it was shown: nothing is booked
        // that the operator did not see.
        result.refusal = QStringLiteral("单据‘%1’已被其他操作员修改，请重新%2！").arg(number, action);
        result.changed = true;
    } else {
        result.refusal = settledYearRefusal(db, header.date);
    }
    if (result.refusal.isEmpty() && approving)
        result.refusal = missingPartyRefusal(db, k, header);
    if (result.refusal.isEmpty() && approving && lineCount(db, k, number) == 0)
        result.refusal = QStringLiteral("单据‘%1’中没有商品，不能审核！").arg(number);
    if (result.refusal.isEmpty() && approving)
        result.refusal = missingGoodsRefusal(db, k, number);
    if (!result.refusal.isEmpty())
        return result;
    const HookContext ctx{k, header, options};
    const auto &guardHook = approving ? hooks->approvalRefusal : hooks->unapprovalRefusal;
    const QString guard = guardHook ? guardHook(db, ctx)
                                    : approving ? canCheckDj(db, number, header.date) : canUnCheckDj(db, number);
    if (!isOk(guard)) {
        result.refusal = guard;
        return result;
    }
    std::map<QString, GoodsColumns> counted;
    if (approving) {
        approveSteps(db, ctx, *hooks, &counted);
        recompute(db, movedGoods(db, number), counted);
    } else {
        const std::map<QString, QString> touched = movedGoods(db, number);
        unapproveSteps(db, ctx, *hooks, &counted);
        db.exec(QStringLiteral("DELETE FROM jxc_goodslist WHERE gl_djh = ?"), {number});
        recompute(db, touched, counted);
    }
    tx.commit();
    result.done = true;
    return result;
}

} // namespace

ActionResult approveDocument(Database &db, DocKind kind, const QString &number, const ApproveOptions &options)
{
    return runAction(db, kind, number, options, true);
}

ActionResult unapproveDocument(Database &db, DocKind kind, const QString &number, const ApproveOptions &options)
{
    return runAction(db, kind, number, options, false);
}

QString BatchResult::message() const
{
    QStringList texts;
    for (const auto &f : failed)
        if (!texts.contains(f.second.trimmed()))
            texts << f.second.trimmed();
    return texts.join(QStringLiteral("\n\n"));
}

namespace {

BatchResult runBatch(Database &db, DocKind kind, const QStringList &numbers, const ApproveOptions &options,
                     ActionResult (*action)(Database &, DocKind, const QString &, const ApproveOptions &))
{
    BatchResult batch;
    if (const QString refusal = rightRefusal(db, kind, options); !refusal.isEmpty()) {
        for (const QString &number : numbers)
            batch.failed << qMakePair(number, refusal);
        return batch;
    }
    for (const QString &number : numbers) {
        try {
            const ActionResult r = action(db, kind, number, options);
            if (r.done)
                batch.done << number;
            else
                batch.failed << qMakePair(number, r.refusal);
        } catch (const DbError &e) {
            batch.failed << qMakePair(number, QStringLiteral("单据‘%1’：%2").arg(number, e.message()));
        } catch (const DecimalOverflow &e) {
            // Figures beyond what can be kept: this document is rolled back, the batch goes on.
            batch.failed << qMakePair(number, QStringLiteral("单据‘%1’：%2").arg(number, QString::fromUtf8(e.what())));
        }
    }
    return batch;
}

} // namespace

BatchResult approveDocuments(Database &db, DocKind kind, const QStringList &numbers, const ApproveOptions &options)
{
    const DocHooks *hooks = docHooks(kind);
    return runBatch(db, kind, hooks && hooks->batchOrder ? hooks->batchOrder(db, numbers) : numbers, options,
                    approveDocument);
}

BatchResult unapproveDocuments(Database &db, DocKind kind, const QStringList &numbers, const ApproveOptions &options)
{
    return runBatch(db, kind, numbers, options, unapproveDocument);
}

QString memberCondition(const DocKindInfo &k, const QString &alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    QString c = QStringLiteral("%1gl_djh LIKE '%2%'").arg(a, k.prefix);
    if (!k.hKindColumn.isEmpty())
        c += QStringLiteral(" AND %1%2 = %3").arg(a, k.hKindColumn).arg(k.hKindValue);
    return c;
}

// ---------------------------------------------------------------------------
// Helpers for the members

QString returnApprovalRefusal(Database &db, const HookContext &ctx)
{
    const QString guard = canCheckDj(db, ctx.header.number, ctx.header.date);
    if (!isOk(guard))
        return guard;
    if (db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE gl_djh = ? AND NOT (%2 > 0) LIMIT 1")
                      .arg(ctx.info.lineTable, ctx.info.lQuantity),
                  {ctx.header.number})
            .isValid())
        return QStringLiteral("单据‘%1’中有数量不大于0的商品，不能审核！").arg(ctx.header.number);
    return kGuardOk;
}

int goodsLineCount(Database &db, DocKind kind, const QString &number)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE gl_djh = ? AND g_sn <> '00000000'")
                         .arg(docKind(kind).lineTable),
                     {number})
        .toInt();
}

// ---------------------------------------------------------------------------
// Kit lines

QList<KitShortage> kitShortages(Database &db, const QString &kitSn, Decimal kitCount)
{
    QList<KitShortage> out;
    const ResultSet rows = db.query(
        QStringLiteral("SELECT p.pl_gsn, max(g.g_name), max(g.g_kc), sum(p.pl_sl) FROM jxc_plxx p"
                       " JOIN jxc_goods g ON g.g_sn = p.pl_gsn WHERE p.g_sn = ? GROUP BY p.pl_gsn ORDER BY min(p.id)"),
        {kitSn});
    for (const auto &r : rows.rows) {
        KitShortage s;
        s.goodsSn = r.at(0).toString();
        s.goodsName = r.at(1).toString();
        s.stock = Decimal::fromVariant(r.at(2));
        s.need = Decimal::fromVariant(r.at(3)) * kitCount;
        if (s.stock < s.need)
            out << s;
    }
    return out;
}

} // namespace jxc
