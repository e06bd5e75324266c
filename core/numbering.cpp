// Serial codes, document numbers, goods numbers and class numbers.
//
// Each number is the largest existing number of its kind plus one. Only
// numbers of the kind's own form (all digits, the right length) count, so a
// hand-typed code of another form neither stops the numbering nor leads to a
// number that is already in use.
#include "core/Comm.h"

#include "core/commDetail.h"
#include "core/dataModule.h"

#include <QRegularExpression>

#include <limits>

namespace jxc {

using detail::text;

namespace {

// SQL condition: the expression is a non-empty string of digits.
QString allDigits(const QString &expr)
{
    return QStringLiteral("(%1 <> '' and %1 not glob '*[^0-9]*')").arg(expr);
}

qint64 toNumber(const QString &digits, bool *ok)
{
    return digits.toLongLong(ok);
}

} // namespace

QString getNewSn(Database &db, const QString &table, const QString &column)
{
    detail::requireColumn(db, table, column);
    const QString largest = text(db.scalar(
        QStringLiteral("select max(%1) from %2 where length(%1) = 6 and %3").arg(column, table, allDigits(column))));
    qint64 next = 100001;
    if (!largest.isEmpty()) {
        bool ok = false;
        next = qMax<qint64>(toNumber(largest, &ok) + 1, 100001);
    }
    if (next > 999999)
        throw DbError(QStringLiteral("%1的编号已用完").arg(table));
    return QString::number(next);
}

QString getNewSnZT(TF_DataModule &dm, const QString &table, const QString &column)
{
    if (!dm.ADOConnZT().isOpen())
        dm.connectZT();
    return getNewSn(dm.ADOConnZT(), table, column);
}

QString getNewDjhByDate(Database &db, const QString &table, const QString &column, const QString &prefix,
                        const QDate &date)
{
    detail::requireColumn(db, table, column);
    static const QRegularExpression prefixRe(QStringLiteral("^[A-Z]{2}$"));
    if (!prefixRe.match(prefix).hasMatch())
        throw DbError(QStringLiteral("单据前缀无效：%1").arg(prefix));
    if (!date.isValid())
        throw DbError(QStringLiteral("单据日期无效"));
    const QString head = prefix + date.toString(QStringLiteral("yyMMdd"));
    const int tailStart = int(head.size()) + 1;
    // The counter is everything after prefix and date: "010001" to "999999",
    // and longer should a day ever need more.
    const QString tail = QStringLiteral("substr(%1, %2)").arg(column).arg(tailStart);
    const QVariant largest = db.scalar(
        // The range lets an index on the number column serve the look-up; the
        // substr test keeps it exact.
        QStringLiteral("select max(cast(%1 as integer)) from %2 where %3 >= ? and %3 < ? and"
                       " substr(%3, 1, %4) = ? collate nocase and %5")
            .arg(tail, table, column)
            .arg(head.size())
            .arg(allDigits(tail)),
        {head, head + QLatin1Char('~'), head});
    qint64 counter = 10001;
    if (largest.isValid() && !largest.isNull()) {
        const qint64 m = largest.toLongLong();
        if (m == std::numeric_limits<qint64>::max())
            throw DbError(QStringLiteral("%1的单据编号已用完").arg(head));
        counter = qMax<qint64>(m + 1, 10001);
    }
    return head + QString::number(counter).rightJustified(6, QLatin1Char('0'));
}

QString getNewDjhByDate(Database &db, const QString &table, const QString &column, const QString &prefix,
                        const QString &date)
{
    const QString t = date.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyy-M-d"));
    if (!d.isValid())
        throw DbError(QStringLiteral("日期格式不正确：%1").arg(date));
    return getNewDjhByDate(db, table, column, prefix, d);
}

QString getNewDjh(Database &db, const QString &table, const QString &column, const QString &prefix)
{
    return getNewDjhByDate(db, table, column, prefix, QDate::currentDate());
}

// ---------------------------------------------------------------------------
// Goods numbers

namespace {

bool goodsSnExists(Database &db, const QString &sn)
{
    return db.scalar(QStringLiteral("select 1 from jxc_goods where g_sn = ? limit 1"), {sn}).isValid();
}

// The first number of a class: the class identifier times 1,000,000, its
// first seven digits, then "1" (class 2 gives 20000001, class 54 gives 54000001).
QString firstGoodsSn(qint64 classId)
{
    return QString::number(classId * 1000000).left(7) + QLatin1Char('1');
}

} // namespace

QString getNewGoodsSn(Database &db, const QString &classId)
{
    bool ok = false;
    const qint64 c = classId.trimmed().toLongLong(&ok);
    if (!ok || c < 0 || c > 999999999)
        throw DbError(QStringLiteral("商品类别无效：%1").arg(classId));
    const QString first = firstGoodsSn(c);

    QString candidate = first;
    const QString newest = text(db.scalar(
        QStringLiteral("select g_sn from jxc_goods where gc_cid = ? and %1 order by id desc limit 1")
            .arg(allDigits(QStringLiteral("g_sn"))),
        {c}));
    QString largest;
    if (!newest.isEmpty()) {
        largest = text(db.scalar(
            QStringLiteral("select max(g_sn) from jxc_goods where length(g_sn) = ? and %1").arg(allDigits(QStringLiteral("g_sn"))),
            {newest.size()}));
    } else {
        const QString digits = QString::number(c);
        largest = text(db.scalar(
            QStringLiteral("select max(g_sn) from jxc_goods where length(g_sn) = 8 and substr(g_sn, 1, ?) = ? and %1")
                .arg(allDigits(QStringLiteral("g_sn"))),
            {digits.size(), digits}));
    }
    if (!largest.isEmpty()) {
        const qint64 n = largest.toLongLong(&ok);
        // Numbers beyond a 32-bit integer (barcodes used as goods numbers) are
        // not counted on; the class's first number is used instead.
        if (ok && n > 0 && n <= std::numeric_limits<qint32>::max())
            candidate = QString::number(n + 1);
    }

    // Never hand out a number in use: move past the numbers of the same width.
    while (goodsSnExists(db, candidate)) {
        const QString above = text(db.scalar(
            QStringLiteral("select max(g_sn) from jxc_goods where length(g_sn) = ? and g_sn >= ? and %1")
                .arg(allDigits(QStringLiteral("g_sn"))),
            {candidate.size(), candidate}));
        const qint64 n = above.toLongLong(&ok);
        if (!ok || n == std::numeric_limits<qint64>::max())
            throw DbError(QStringLiteral("无法生成新的商品编号"));
        candidate = QString::number(n + 1).rightJustified(candidate.size(), QLatin1Char('0'));
    }
    return candidate;
}

// ---------------------------------------------------------------------------
// Class numbers

QString getNewClassSn(Database &db, const QString &classId)
{
    const ResultSet self = db.query(
        QStringLiteral("select gc_pid from jxc_goodsclass where gc_cid = ? order by id limit 1"), {classId});
    if (self.isEmpty())
        throw DbError(QStringLiteral("商品类别不存在：%1").arg(classId));
    const QString parent = text(self.value(0, 0));

    if (parent == QLatin1String("1")) {
        const QString largest = text(db.scalar(
            QStringLiteral("select max(gc_sn) from jxc_goodsclass where length(gc_sn) = 4 and %1")
                .arg(allDigits(QStringLiteral("gc_sn")))));
        const qint64 next = largest.isEmpty() ? 1000 : qMax<qint64>(largest.toLongLong() + 1, 1000);
        if (next > 9999)
            throw DbError(QStringLiteral("一级类别已满，不能再增加"));
        return QString::number(next);
    }

    const ResultSet up = db.query(
        QStringLiteral("select gc_sn from jxc_goodsclass where gc_cid = ? order by id limit 1"), {parent});
    if (up.isEmpty())
        throw DbError(QStringLiteral("上级类别不存在"));
    // A parent whose code is empty (as the upgrade of 2013-12-08 leaves old
    // classes) numbers its children from "100" on, like any other parent.
    const QString parentSn = text(up.value(0, 0));
    const int len = int(parentSn.size());
    const QString tail = QStringLiteral("substr(gc_sn, %1)").arg(len + 1);
    const QString largest = text(db.scalar(
        QStringLiteral("select max(%1) from jxc_goodsclass where length(gc_sn) = ? and substr(gc_sn, 1, ?) = ? and %2")
            .arg(tail, allDigits(tail)),
        {len + 3, len, parentSn}));
    if (largest.isEmpty())
        return parentSn + QStringLiteral("100");
    const qint64 next = qMax<qint64>(largest.toLongLong() + 1, 100);
    // A fourth digit would make the number read as a grandchild of a sibling.
    if (next > 999)
        throw DbError(QStringLiteral("该类别下的子类别已满，不能再增加"));
    return parentSn + QString::number(next);
}

QString saveNewClass(Database &db, const QString &classId)
{
    Transaction tx(db);
    const QString sn = getNewClassSn(db, classId);
    const QString name = text(db.scalar(
        QStringLiteral("select gc_name from jxc_goodsclass where gc_cid = ? order by id limit 1"), {classId}));
    db.exec(QStringLiteral("update jxc_goodsclass set gc_sn = ?, gc_jm = ? where gc_cid = ?"),
            {sn, cutText(getPyjm(name), 32), classId});
    tx.commit();
    return sn;
}

void renameClass(Database &db, const QString &classId, const QString &name)
{
    const int changed = db.exec(QStringLiteral("update jxc_goodsclass set gc_name = ?, gc_jm = ? where gc_cid = ?"),
                                {name, cutText(getPyjm(name), 32), classId});
    if (changed == 0)
        throw DbError(QStringLiteral("商品类别不存在：%1").arg(classId));
}

QString getImportFieldId(Database &db, const QString &caption, const QString &table)
{
    return text(db.scalar(QStringLiteral("select i_fieldid from jxc_import where i_tablename = ? and i_fieldname = ?"
                                         " order by id limit 1"),
                          {table, caption}));
}

} // namespace jxc
