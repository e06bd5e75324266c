#include "documents/docLogic.h"

#include "core/Comm.h"
#include "core/ledgers.h"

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

void recompute(Database &db, const std::map<QString, QString> &goods, int jeDecimals)
{
    for (const auto &[sn, date] : goods)
        if (sn != kDiscountGoodsSn)
            recomputeStockLedger(db, sn, date, jeDecimals);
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

QString renumberEntry(Database &db, DocKind kind, const QString &oldNumber, const QDate &date)
{
    const DocKindInfo &k = docKind(kind);
    try {
        Transaction tx(db);
        const QString number = provisionalNumber(db, kind, date);
        db.exec(QStringLiteral("UPDATE %1 SET gl_djh = ? WHERE gl_djh = ?").arg(k.lineTable), {number, oldNumber});
        tx.commit();
        return number;
    } catch (const DbError &) {
        return oldNumber;
    }
}

// ---------------------------------------------------------------------------
// Lines

qint64 addLine(Database &db, DocKind kind, const QString &number, const QString &goodsSn,
               const LineValues &values, const QString &czyName)
{
    const DocKindInfo &k = docKind(kind);
    Columns c;
    c.add(QStringLiteral("gl_djh"), number);
    c.add(QStringLiteral("g_sn"), goodsSn);
    addLineValues(c, k, values);
    c.add(QStringLiteral("a_name"), czyName);
    if (!k.lKindColumn.isEmpty())
        c.add(k.lKindColumn, k.lKindValue);
    c.insertInto(db, k.lineTable);
    return db.lastInsertId();
}

void modifyLine(Database &db, DocKind kind, qint64 lineId, const LineValues &values)
{
    const DocKindInfo &k = docKind(kind);
    Columns c;
    addLineValues(c, k, values);
    c.update(db, k.lineTable, QStringLiteral("id = ?"), {lineId});
}

void deleteLine(Database &db, DocKind kind, qint64 lineId)
{
    const DocKindInfo &k = docKind(kind);
    if (!k.deleteTakesGoods) {
        db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(k.lineTable), {lineId});
        return;
    }
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE id <> ? AND EXISTS (SELECT 1 FROM %1 d WHERE d.id = ?"
                           " AND d.gl_djh = %1.gl_djh AND d.g_sn = %1.g_sn)")
                .arg(k.lineTable),
            {lineId, lineId});
    db.exec(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(k.lineTable), {lineId});
    tx.commit();
}

void deleteEntryLines(Database &db, DocKind kind, const QString &number, const QString &czyName)
{
    db.exec(QStringLiteral("DELETE FROM %1 WHERE gl_djh = ? AND a_name = ?").arg(docKind(kind).lineTable),
            {number, czyName});
}

namespace {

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
    if (column != k.lQuantity && column != k.lAmount && !k.lExtra.contains(column))
        throw DbError(QStringLiteral("%1没有合计列‘%2’").arg(k.caption, column));
    return Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT sum(%1) FROM %2 WHERE gl_djh = ?").arg(column, k.lineTable), {number}));
}

int entryLineCount(Database &db, DocKind kind, const QString &number, const QString &czyName)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE gl_djh = ? AND a_name = ?").arg(docKind(kind).lineTable),
                     {number, czyName})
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
    if (k.amountSign < 0)
        return values.quantity > Decimal(0) ? QString() : QStringLiteral("数量必须大于0！");
    if (kind == DocKind::Kcpd)
        return values.quantity.isNegative() ? QStringLiteral("数量不能为负数！") : QString();
    return values.quantity.isZero() ? QStringLiteral("数量不能为0！") : QString();
}

BarcodeResult barcodeEntry(Database &db, DocKind kind, const QString &number, const QString &text,
                           const QString &czyName, const QString &partySn)
{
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
    line.amount = price;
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

bool scratchHasGoods(Database &db, const QString &czyName, const QString &goodsSn)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM jxc_tempspxf WHERE a_name = ? AND g_sn = ? LIMIT 1"), {czyName, goodsSn})
        .isValid();
}

QString addScratch(Database &db, const QString &czyName, const QString &goodsSn, const LineValues &values,
                   qint64 *rowId)
{
    if (scratchHasGoods(db, czyName, goodsSn))
        return QStringLiteral("该商品已加入，不能重复加入！");
    Columns c;
    c.add(QStringLiteral("g_sn"), goodsSn);
    c.add(QStringLiteral("ts_dzl"), 1);
    addScratchValues(c, values);
    c.add(QStringLiteral("a_name"), czyName);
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

int copyScratchToDocument(Database &db, DocKind kind, const QString &number, const QString &czyName)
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
    Params params{number, czyName};
    QString notOnDocument;
    if (!k.picksRepeatGoods) {
        notOnDocument = QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 l WHERE l.gl_djh = ? AND l.g_sn = s.g_sn)")
                            .arg(k.lineTable);
        params.positional << number;
    }
    const int added = db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM jxc_tempspxf s WHERE s.a_name = ?%4"
                                             " ORDER BY s.id")
                                  .arg(k.lineTable, to.join(QLatin1Char(',')), from.join(QLatin1Char(',')), notOnDocument),
                              params);
    clearTempspxf(db, czyName);
    tx.commit();
    return added;
}

// ---------------------------------------------------------------------------
// Save

QString saveRefusal(Database &db, DocKind kind, const SaveInput &input)
{
    const DocKindInfo &k = docKind(kind);
    if (entryLineCount(db, kind, input.number, input.czyName) == 0)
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
    if (const DocHooks *hooks = docHooks(kind); hooks && hooks->saveRefusal)
        return hooks->saveRefusal(db, k, input);
    return {};
}

SaveResult saveDocument(Database &db, DocKind kind, const SaveInput &input)
{
    const DocKindInfo &k = docKind(kind);
    SaveResult result;
    Transaction tx(db);
    result.refusal = saveRefusal(db, kind, input);
    if (!result.refusal.isEmpty())
        return result;

    const Decimal due = entryDue(db, kind, input.number);
    result.lineCount = entryLineCount(db, kind, input.number, input.czyName);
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
    if (settles && paid != due) {
        if (kind == DocKind::Spxs)
            balanceXsJe(db, input.number, due, paid, input.xsjgts, input.czyName);
        else
            balanceCgJe(db, input.number, due, paid, input.xsjgts, input.czyName);
    }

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

bool deletePendingLine(Database &db, DocKind kind, const QString &number, qint64 lineId)
{
    const DocKindInfo &k = docKind(kind);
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

void modifyPendingLine(Database &db, DocKind kind, const QString &number, qint64 lineId, const LineValues &values)
{
    const DocKindInfo &k = docKind(kind);
    Transaction tx(db);
    requirePending(db, k, number);
    if (!db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE id = ? AND gl_djh = ?").arg(k.lineTable), {lineId, number})
             .isValid())
        throw DbError(QStringLiteral("单据‘%1’没有这一行商品！").arg(number));
    modifyLine(db, kind, lineId, values);
    updatePendingTotals(db, kind, number);
    tx.commit();
}

int copyScratchToPending(Database &db, DocKind kind, const QString &number, const QString &czyName,
                         bool updateTotals)
{
    const DocKindInfo &k = docKind(kind);
    Transaction tx(db);
    requirePending(db, k, number);
    const int added = copyScratchToDocument(db, kind, number, czyName);
    if (updateTotals)
        updatePendingTotals(db, kind, number);
    tx.commit();
    return added;
}

bool deletePendingDocument(Database &db, DocKind kind, const QString &number)
{
    const DocKindInfo &k = docKind(kind);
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

bool readHeader(Database &db, DocKind kind, const QString &number, DocHeader *out)
{
    const DocKindInfo &k = docKind(kind);
    const auto col = [](const QString &c) { return c.isEmpty() ? QStringLiteral("NULL") : c; };
    const ResultSet rs = db.query(
        QStringLiteral("SELECT gl_djh, %1, %2, %3, %4, %5, %6, a_name, %7 FROM %8 WHERE gl_djh = ? AND %9"
                       " ORDER BY id LIMIT 1")
            .arg(k.hDate, col(k.hParty), col(k.hDue), col(k.hPaid), col(k.hSettlement), k.hNote, k.hStatus,
                 k.headerTable, memberCondition(k)),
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
    if (k.hasParty() && !h.partySn.isEmpty())
        h.partyName = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY id LIMIT 1")
                                    .arg(k.partyNameColumn, k.partyTable, k.partySnColumn),
                                {h.partySn})
                          .toString();
    *out = h;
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

// Approval (approving true) or un-approval of one document in one transaction:
// the checks every member shares, the member's guard and hook, and one stock
// recomputation per goods whose movement rows the action wrote or deleted.
ActionResult runAction(Database &db, DocKind kind, const QString &number, const ApproveOptions &options,
                       bool approving)
{
    const DocKindInfo &k = docKind(kind);
    const DocHooks *hooks = docHooks(kind);
    const QString action = approving ? QStringLiteral("审核") : QStringLiteral("取消审核");
    if (!hooks || !(approving ? hooks->approve : hooks->unapprove))
        throw DbError(QStringLiteral("%1单据的%2尚未提供").arg(k.caption, action));
    ActionResult result;
    result.refusal = ownerRefusal(k, number, action);
    if (!result.refusal.isEmpty())
        return result;

    Transaction tx(db);
    DocHeader header;
    if (!readHeader(db, kind, number, &header))
        result.refusal = QStringLiteral("单据‘%1’不存在！").arg(number);
    else if (header.status != (approving ? 0 : 1))
        result.refusal = (approving ? QStringLiteral("单据‘%1’已审核！") : QStringLiteral("单据‘%1’尚未审核！")).arg(number);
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
    if (approving) {
        hooks->approve(db, ctx);
        recompute(db, movedGoods(db, number), options.jeDecimals);
    } else {
        const std::map<QString, QString> touched = movedGoods(db, number);
        hooks->unapprove(db, ctx);
        db.exec(QStringLiteral("DELETE FROM jxc_goodslist WHERE gl_djh = ?"), {number});
        recompute(db, touched, options.jeDecimals);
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
        texts << f.second.trimmed();
    return texts.join(QStringLiteral("\n\n"));
}

namespace {

BatchResult runBatch(Database &db, DocKind kind, const QStringList &numbers, const ApproveOptions &options,
                     ActionResult (*action)(Database &, DocKind, const QString &, const ApproveOptions &))
{
    BatchResult batch;
    for (const QString &number : numbers) {
        try {
            const ActionResult r = action(db, kind, number, options);
            if (r.done)
                batch.done << number;
            else
                batch.failed << qMakePair(number, r.refusal);
        } catch (const DbError &e) {
            batch.failed << qMakePair(number, QStringLiteral("单据‘%1’：%2").arg(number, e.message()));
        }
    }
    return batch;
}

} // namespace

BatchResult approveDocuments(Database &db, DocKind kind, const QStringList &numbers, const ApproveOptions &options)
{
    return runBatch(db, kind, numbers, options, approveDocument);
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
// Helpers for the hooks

void writeMovementRows(Database &db, const HookContext &ctx, const MovementSpec &movement)
{
    const DocKindInfo &k = ctx.info;
    const QString number = ctx.header.number;
    // A line whose goods was deleted meanwhile stops the approval (and rolls it back).
    const ResultSet missing = db.query(QStringLiteral("SELECT l.g_sn FROM %1 l WHERE l.gl_djh = ? AND NOT EXISTS"
                                                      " (SELECT 1 FROM jxc_goods g WHERE g.g_sn = l.g_sn)"
                                                      " ORDER BY l.id LIMIT 1")
                                           .arg(k.lineTable),
                                       {number});
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("单据‘%1’中的商品‘%2’已不存在，不能审核！").arg(number, missing.text(0, QStringLiteral("g_sn"))));

    const auto col = [](const QString &c, const char *fallback) {
        return c.isEmpty() ? QString::fromLatin1(fallback) : QStringLiteral("l.") + c;
    };
    const QString qty = col(k.lQuantity, "0");
    const QString name = movement.nameSuffixColumn.isEmpty()
                             ? QStringLiteral("g.g_name")
                             : QStringLiteral("coalesce(g.g_name, '') || coalesce(l.%1, '')").arg(movement.nameSuffixColumn);
    const QString serial = movement.serialColumn.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("l.") + movement.serialColumn;
    const QString profit = movement.profit ? QStringLiteral("coalesce(%1, 0) * :sign - coalesce(%2, 0) * :sign * coalesce(g.g_pjjj, 0)")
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
                        {QStringLiteral("sign"), movement.sign},
                        {QStringLiteral("party"), movement.partySn},
                        {QStringLiteral("partyName"), movement.partyName},
                        {QStringLiteral("note"), movement.note},
                        {QStringLiteral("checker"), ctx.options.czyName},
                        {QStringLiteral("today"), dateText(ctx.options.today)},
                        {QStringLiteral("number"), number}});
}

void writeAccountRow(Database &db, const HookContext &ctx, const AccountRowSpec &row)
{
    const DocKindInfo &k = ctx.info;
    const DocHeader &h = ctx.header;
    const Decimal before = Decimal::fromString(getLjje(db, h.partySn, k.accountType, QStringLiteral("0"), h.date));
    Columns c;
    c.add(QStringLiteral("k_ghskh"), h.partySn);
    c.add(QStringLiteral("a_name"), h.aName);
    c.add(QStringLiteral("u_sn"), row.uSn);
    c.add(QStringLiteral("k_fkfs"), QString(QLatin1String("")));
    c.add(QStringLiteral("k_sfje"), row.paid);
    c.add(QStringLiteral("k_yhje"), 0);
    c.add(QStringLiteral("k_qcje"), 0);
    c.add(QStringLiteral("k_ljje"), before + row.balanceChange);
    c.add(QStringLiteral("k_yfje"), row.due);
    c.add(QStringLiteral("k_type"), k.accountType);
    c.add(QStringLiteral("k_djlx"), k.accountRowKind);
    c.add(QStringLiteral("k_djtxt"), row.text);
    c.add(QStringLiteral("k_note"), row.note);
    c.add(QStringLiteral("k_flag"), 1);
    c.add(QStringLiteral("k_rq"), h.date);
    c.add(QStringLiteral("gl_djh"), h.number);
    c.insertInto(db, QStringLiteral("jxc_ysyfk"));
    updateLjje(db, h.partySn, k.accountType, h.date);
}

void deleteAccountRows(Database &db, const HookContext &ctx)
{
    const DocKindInfo &k = ctx.info;
    db.exec(QStringLiteral("DELETE FROM jxc_ysyfk WHERE gl_djh = ? AND k_type = ?"), {ctx.header.number, k.accountType});
    updateLjje(db, ctx.header.partySn, k.accountType, ctx.header.date);
}

void setHeaderApproved(Database &db, const HookContext &ctx, bool approved)
{
    const DocKindInfo &k = ctx.info;
    Columns c;
    c.add(k.hStatus, approved ? 1 : 0);
    c.add(k.hChecker, approved ? ctx.options.czyName : QString(QLatin1String("")));
    c.add(k.hCheckDate, approved ? dateText(ctx.options.today) : QString(QLatin1String("")));
    c.update(db, k.headerTable, QStringLiteral("gl_djh = ? AND ") + memberCondition(k), {ctx.header.number});
}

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
