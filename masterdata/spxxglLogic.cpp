/*
 * Holds the database rules behind the goods dialogs and the goods list, without any widgets. New
 * goods pass entryRefusal and are written by GoodsWriter, which inserts the goods row and its
 * opening stock rows through two prepared statements and takes over waiting kit lines; addGoods
 * wraps this in one transaction. The category functions create, rename, search and delete tree
 * nodes, and the last part builds the list query and decides whether goods may be deleted.
 * Functions ending in Refusal return a message, empty when all is well, and the writing functions
 * throw that message as DbError.
 */
#include "masterdata/spxxglLogic.h"

#include "core/Comm.h"
#include "core/entryKeys.h"
#include "masterdata/goodsPictureLogic.h"

#include <span>

namespace jxc {

namespace {

// The literals are UTF-8, so they go through fromUtf8 to keep the Chinese text intact.
QString t(const char *text)
{
    return QString::fromUtf8(text);
}

// Inserts one row of the named columns (from code) with their bound values.
void insertValues(Database &db, const QString &table, const QVariantMap &values)
{
    QStringList cols, marks;
    Params p;
    // Column, mark and value are added in the same pass, so the n-th mark belongs to the n-th
    // column whatever order the map yields.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        p.positional << it.value();
    }
    db.exec(QStringLiteral("insert into %1 (%2) values (%3)")
                .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            p);
}

} // namespace

QString goodsClassGoneMessage()
{
    return t("所选商品类别已不存在，请重新选择！");
}

// Id and code must belong to the same row. A row with gc_pid 0 is the top of the tree and does not
// count as a category for goods. A cid that is not a number is looked up as 0.
bool goodsClassUsable(Database &db, const QString &gcCid, const QString &gcSn)
{
    return db.scalar(QStringLiteral("select 1 from jxc_goodsclass where gc_cid = ? and gc_sn = ? and gc_pid <> 0"
                                    " limit 1"),
                     {gcCid.toLongLong(), gcSn})
        .isValid();
}

namespace {

// goodsEntryRefusal, the category's check left out when `checkClass` is false
// (the writer of many goods checks each category once).
QString entryRefusal(Database &db, const GoodsEntry &entry, bool checkClass)
{
    // The checks run from the category to the code to the name, and the first failure is the one
    // reported. The texts are also compared in TF_GoodsDialog::refuse.
    if (entry.gcName.trimmed().isEmpty())
        return t("类别名称必须填写！");
    // A category chosen earlier and deleted since would hide the goods from every list.
    if (checkClass && !goodsClassUsable(db, entry.gcCid, entry.gcSn))
        return goodsClassGoneMessage();
    // Compared in trimmed form because GoodsWriter::add stores it trimmed; otherwise a code with a
    // trailing blank would pass as new.
    const QString sn = entry.gSn.trimmed();
    if (sn.isEmpty())
        return t("商品编号必须填写！");
    if (entry.gName.trimmed().isEmpty())
        return t("商品名称必须填写！");
    if (db.scalar(QStringLiteral("select 1 from jxc_goods where g_sn = ? limit 1"), {sn}).isValid())
        return t("商品编号已经存在，请重新输入！");
    return {};
}

} // namespace

// Reads only and returns an empty string when the goods may be saved. The answer holds for the
// moment of the call, so GoodsWriter::add asks again before it writes.
QString goodsEntryRefusal(Database &db, const GoodsEntry &entry)
{
    return entryRefusal(db, entry, true);
}

Decimal goodsCostTotal(Decimal avg, Decimal kc)
{
    return avg * kc;
}

// Returns false and leaves *avg untouched when either figure is zero: without stock there is
// nothing to divide by, and a zero total is treated as not given.
bool goodsAvgCost(Decimal total, Decimal kc, Decimal *avg)
{
    if (total.isZero() || kc.isZero())
        return false;
    *avg = total / kc;
    return true;
}

// Decides which stock value is stored. With stock 3, total 100, cost 33.33 and two decimals, 100 /
// 3 rounds to 33.33 and agrees, so the typed 100 is kept instead of 99.99. With cost 40 it does
// not agree, and the value becomes 40 x 3 = 120.
OpeningStock openingStockOf(const GoodsEntry &e, Decimal cost, int jeDecimals)
{
    OpeningStock o{e.kc, cost, Decimal()};
    // Without stock the value stays zero, even if a total was typed, and the cost is passed
    // through for the goods row.
    if (e.kc.isZero())
        return o;
    // Compared at the decimals of amounts, since a cost shown rounded never equals an endless
    // quotient exactly.
    const bool totalAgrees = !e.hyj.isZero() && (e.hyj / e.kc).round(jeDecimals) == cost.round(jeDecimals);
    o.value = totalAgrees ? e.hyj : cost * e.kc;
    // Derived from the chosen value, not from the rounded cost, so that cost and value belong
    // together.
    o.cost = o.value / e.kc;
    return o;
}

namespace {

// The columns of a new goods row and of its opening stock row: a column with a
// value holds that SQL literal in every row, the others are bound per row in
// the order listed.
struct InsertColumn {
    const char *name;
    const char *value = nullptr;
};
// The columns without a literal must keep the order in which GoodsWriter::add streams its values:
// moving one here alone would put values into the wrong columns. Columns with a literal bind
// nothing and may stand anywhere.
const InsertColumn kGoodsColumns[] = {
    {"g_sn"}, {"g_name"}, {"g_jm"}, {"gc_cid"}, {"gc_sn"}, {"dw_name"}, {"gg_name"}, {"color_name"}, {"hj_name"},
    {"g_sccs"}, {"g_bz"}, {"g_jj"}, {"g_scjj"}, {"g_cbj"}, {"g_pjjj"}, {"g_hyj"}, {"g_kc"}, {"g_zdkc"}, {"g_sj"},
    {"g_iszp"}, {"g_tssp"}, {"ghs_sn"}, {"g_tjsp", "0"}, {"g_jy", "0"}, {"g_cgpl", "0"}, {"g_xspl", "0"},
    {"g_jgpl", "0"}, {"g_plpl", "0"}, {"g_clxs", "0"}, {"g_tjqx", "0"}, {"g_dxdz", "0"}, {"g_tj", "0"},
    {"g_dzll", "1"}, {"g_sptm", "''"}, {"g_tym", "''"}, {"g_yjlx", "''"}};
// Follows the goods columns in the statement, so its five values are bound after the supplier
// code.
const InsertColumn kLevelPriceColumns[] = {{"g_sj1"}, {"g_sj2"}, {"g_sj3"}, {"g_sj4"}, {"g_sj5"}};
// The empty gl_djh matters beyond this insert: goodsHasBusiness counts rows with a non-empty one,
// so an opening row alone does not prevent deletion.
const InsertColumn kOpeningColumns[] = {
    {"gl_flag", "'qc'"}, {"gl_djh", "''"}, {"gl_kdrq", "''"}, {"gl_dj"}, {"gl_sl"}, {"gl_sysl"}, {"gl_kc"},
    {"gl_zje"}, {"gl_lr", "0"}, {"u_name", "''"}, {"ck_sn", "''"}, {"ck_name", "''"}, {"gl_fdmc", "''"},
    {"g_xlh", "''"}, {"gl_checker", "''"}, {"gl_chkrq", "''"}, {"a_name"}, {"gl_dqkc", "0"}, {"gl_sqsl", "0"},
    {"gl_sqje", "0"}, {"gl_note", "'期初数'"}, {"gl_pjjj"}, {"gl_kczje"}, {"g_sn"}, {"g_name"}, {"g_jm"},
    {"dw_name"}, {"gg_name"}, {"color_name"}, {"ghs_sn"}, {"ghs_name"}};
// A literal column, so the row is bound in the same way with or without it.
const InsertColumn kTphColumn[] = {{"t_ph", "''"}};

// An insert of the given groups of columns.
QString insertSql(const QString &table, std::initializer_list<std::span<const InsertColumn>> groups)
{
    // For the columns g_sn and g_tjsp the result reads "(g_sn,g_tjsp) values (?,0)": a mark where
    // a value is bound, the literal where it is fixed.
    QStringList cols, values;
    for (const auto &group : groups)
        for (const InsertColumn &c : group) {
            cols << QString::fromLatin1(c.name);
            values << (c.value ? QString::fromUtf8(c.value) : QStringLiteral("?"));
        }
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(table, cols.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
}

} // namespace

// Writes one goods with its opening rows and kit lines as a unit; if add throws, the commit is not
// reached. Returns the trimmed code, which may differ from the typed one.
QString addGoods(Database &db, const GoodsEntry &e, const GoodsAddMode &mode, const QString &czyName,
                 int jeDecimals)
{
    Transaction tx(db);
    GoodsWriter writer(db, mode, czyName, jeDecimals);
    const QString sn = writer.add(e);
    tx.commit();
    return sn;
}

namespace {

// Binds a row's values to a prepared insert in the order of its columns.
class RowBinder {
public:
    explicit RowBinder(PreparedStatement &s) : m_s(s) {}
    RowBinder &operator<<(const QString &v)
    {
        // Raised before use, so the first value is bound at position 1. A new binder is needed for
        // each row to start again from there.
        m_s.bind(++m_index, v);
        return *this;
    }
    RowBinder &operator<<(Decimal v)
    {
        m_s.bind(++m_index, v);
        return *this;
    }
    RowBinder &operator<<(qint64 v)
    {
        m_s.bind(++m_index, v);
        return *this;
    }
    // Without this overload an int would fit several of the others, and the call would be
    // ambiguous.
    RowBinder &operator<<(int v) { return *this << qint64(v); }
    RowBinder &operator<<(bool v) { return *this << qint64(v ? 1 : 0); }

private:
    PreparedStatement &m_s;
    int m_index = 0;
};

} // namespace

// Does the work that is the same for every goods once: the default supplier, its names and both
// statements. The mode shapes the statements, so one writer serves one mode.
GoodsWriter::GoodsWriter(Database &db, const GoodsAddMode &mode, const QString &czyName, int jeDecimals)
    : m_db(db), m_mode(mode), m_czyName(czyName), m_jeDecimals(jeDecimals)
{
    m_ghsSn = getDefaultGhsSn(db);
    // The opening stock row names the supplier as the goods' row joined with it does.
    const ResultSet rs =
        db.query(QStringLiteral("select ghs_name from jxc_ghsxx where ghs_sn = ? order by id"), {m_ghsSn});
    // Each supplier row with this code later gives one opening row. If none has it, the list stays
    // empty and add writes no opening row.
    for (int r = 0; r < rs.rowCount(); ++r)
        m_ghsNames << rs.text(r, QStringLiteral("ghs_name"));
    // An empty group adds no columns when the mode leaves an option off.
    const std::span<const InsertColumn> none;
    m_goodsRow = std::make_unique<PreparedStatement>(
        db, insertSql(QStringLiteral("jxc_goods"), {kGoodsColumns, mode.levelPrices ? kLevelPriceColumns : none}));
    m_openingRow = std::make_unique<PreparedStatement>(
        db, insertSql(QStringLiteral("jxc_goodslist"), {kOpeningColumns, mode.writeTph ? kTphColumn : none}));
}

GoodsWriter::~GoodsWriter() = default;

// Opens no transaction itself, so the caller must hold one, as addGoods does: the goods row, the
// kit lines and the opening rows belong together.
QString GoodsWriter::add(const GoodsEntry &e)
{
    Database &db = m_db;
    // The category is looked up again only when it differs from the one that passed last, which
    // saves a query per goods when many of one category are written.
    const bool checkClass = !m_classUsable || e.gcCid != m_usableCid || e.gcSn != m_usableSn;
    if (const QString refusal = entryRefusal(db, e, checkClass); !refusal.isEmpty())
        throw DbError(refusal);
    // Remembered only after the check has passed, so a refused category is never taken as usable.
    m_classUsable = true;
    m_usableCid = e.gcCid;
    m_usableSn = e.gcSn;
    const QString sn = e.gSn.trimmed();
    // The name goes through the sanitizer unless the entry is marked as read; goodsKeyTerms relies
    // on the sanitized form when it searches.
    const QString name = e.asRead ? e.gName.trimmed() : safeSqlName(e.gName.trimmed());
    Decimal jj = e.jj;
    // A purchase price left empty takes the average: price 0 and average 12.5 give 12.5. A price
    // that was typed is kept.
    if (m_mode.copyAvgToJj && jj.isZero() && !e.pjjj.isZero())
        jj = e.pjjj;
    // The goods' cost and value are its opening row's.
    const OpeningStock opening = openingStockOf(e, e.pjjj.isZero() ? jj : e.pjjj.round(m_jeDecimals), m_jeDecimals);
    const Decimal pjjj = opening.cost;
    // The initials come from the stored name, not from the typed one, and are cut to 32
    // characters.
    const QString jm = cutText(getPyjm(name), 32);
    // A workbook's model is kept as read, like its unit and colour.
    const QString ggName = e.asRead ? e.ggName : e.ggName.trimmed();
    // Every figure first: a figure beyond the range throws before anything is written.
    const Decimal openingAmount = jj * e.kc;
    // Differs from openingAmount, which uses the purchase price. With price 10, average 9 and
    // stock 5, the amount is 50 and the value 45.
    const Decimal openingValue = opening.value;
    Decimal levels[5];
    if (m_mode.levelPrices) {
        const Decimal typed[5] = {e.sj1, e.sj2, e.sj3, e.sj4, e.sj5};
        for (int i = 0; i < 5; ++i)
            levels[i] = typed[i].round(2);
    }

    RowBinder goods(*m_goodsRow);
    // Same order as the unvalued entries of kGoodsColumns. The purchase price goes in three times,
    // for g_jj, g_scjj and g_cbj.
    goods << sn << name << jm << e.gcCid.toLongLong() << e.gcSn << e.dwName << ggName << e.colorName << e.hjName
          << e.sccs.trimmed() << e.bz.trimmed() << jj << jj << jj << pjjj << opening.value << opening.kc << e.zdkc
          << e.sj << e.iszp << e.tssp << m_ghsSn;
    if (m_mode.levelPrices)
        for (const Decimal &level : levels)
            goods << level;
    m_goodsRow->run();

    // Kit lines entered while the goods had no code yet: the goods' own when it is a kit.
    if (!e.kitEntry.isEmpty()) {
        // A kit takes over the lines by exchanging the entry key for its code. For other goods
        // they are deleted, so that lines entered before the box was unticked do not stay behind.
        if (e.tssp)
            db.exec(QStringLiteral("update jxc_plxx set g_sn = ? where g_sn = ?"), {sn, e.kitEntry});
        else
            db.exec(QStringLiteral("delete from jxc_plxx where g_sn = ?"), {e.kitEntry});
    }

    // The opening stock row, as insertOpeningStockRow writes it from the stored goods.
    for (const QString &ghsName : m_ghsNames) {
        // Same order as the unvalued entries of kOpeningColumns; the stock goes in three times,
        // for gl_sl, gl_sysl and gl_kc.
        RowBinder row(*m_openingRow);
        row << jj << e.kc << e.kc << e.kc << openingAmount << m_czyName << pjjj << openingValue << sn << name << jm
            << e.dwName << ggName << e.colorName << m_ghsSn << ghsName;
        m_openingRow->run();
    }
    return sn;
}

// Works from the stored goods, where GoodsWriter::add works from the entry. The join yields one
// row for each supplier with the goods' supplier code, and none when that supplier is missing.
// Columns, literals and figures have to stay in step with kOpeningColumns and add.
void insertOpeningStockRow(Database &db, const QString &gSn, const QString &czyName, bool writeTph)
{
    const ResultSet rs = db.query(
        QStringLiteral("select g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_jj, g.g_kc,"
                       " g.g_pjjj, g.g_hyj, g.ghs_sn, h.ghs_name from jxc_goods g join jxc_ghsxx h on h.ghs_sn = g.ghs_sn"
                       " where g.g_sn = ? order by g.id, h.id"),
        {gSn});
    for (int r = 0; r < rs.rowCount(); ++r) {
        const Decimal jj = Decimal::fromVariant(rs.value(r, QStringLiteral("g_jj")));
        const Decimal kc = Decimal::fromVariant(rs.value(r, QStringLiteral("g_kc")));
        const Decimal pjjj = Decimal::fromVariant(rs.value(r, QStringLiteral("g_pjjj")));
        // The goods' stock value (a goods stored without one: its cost x stock).
        const Decimal hyj = Decimal::fromVariant(rs.value(r, QStringLiteral("g_hyj")));
        // With stock 4, cost 2.5 and no stored value this gives 10; a stored value of 10.02 is
        // taken as it is; without stock the result is zero.
        const Decimal value = kc.isZero() ? Decimal() : hyj.isZero() ? pjjj * kc : hyj;
        QVariantMap g{
            {QStringLiteral("gl_flag"), QStringLiteral("qc")},
            {QStringLiteral("gl_djh"), QString()},
            {QStringLiteral("gl_kdrq"), QString()},
            {QStringLiteral("gl_dj"), jj.toVariant()},
            {QStringLiteral("gl_sl"), kc.toVariant()},
            {QStringLiteral("gl_sysl"), kc.toVariant()},
            {QStringLiteral("gl_kc"), kc.toVariant()},
            {QStringLiteral("gl_zje"), (jj * kc).toVariant()},
            {QStringLiteral("gl_lr"), 0},
            {QStringLiteral("u_name"), QString()},
            {QStringLiteral("ck_sn"), QString()},
            {QStringLiteral("ck_name"), QString()},
            {QStringLiteral("gl_fdmc"), QString()},
            {QStringLiteral("g_xlh"), QString()},
            {QStringLiteral("gl_checker"), QString()},
            {QStringLiteral("gl_chkrq"), QString()},
            {QStringLiteral("a_name"), czyName},
            {QStringLiteral("gl_dqkc"), 0},
            {QStringLiteral("gl_sqsl"), 0},
            {QStringLiteral("gl_sqje"), 0},
            {QStringLiteral("gl_note"), t("期初数")},
            {QStringLiteral("gl_pjjj"), pjjj.toVariant()},
            {QStringLiteral("gl_kczje"), value.toVariant()},
        };
        for (const char *c : {"g_sn", "g_name", "g_jm", "dw_name", "gg_name", "color_name", "ghs_sn", "ghs_name"})
            g.insert(QString::fromLatin1(c), rs.value(r, QString::fromLatin1(c)));
        // insertValues names just the columns in the map, so leaving t_ph out keeps it out of the
        // statement altogether.
        if (writeTph)
            g.insert(QStringLiteral("t_ph"), QString());
        insertValues(db, QStringLiteral("jxc_goodslist"), g);
    }
}

// Removes kit lines that wait for goods that were never saved: those of this entry, those under
// the fixed owner, and those of entries that have ended. Lines of other live entries stay.
void clearWaitingKitLines(Database &db, const QString &entry)
{
    Transaction tx(db);
    db.exec(QStringLiteral("delete from jxc_plxx where g_sn in (?, ?)"), {entry, QString::fromLatin1(kNewGoodsKitOwner)});
    const ResultSet waiting = db.query(QStringLiteral("select distinct g_sn from jxc_plxx where g_sn like ?"),
                                       {QString::fromLatin1(kEntryKeyLike)});
    for (const auto &row : waiting.rows) {
        const QString key = row.at(0).toString();
        // Another dialog may still be collecting lines under its key, so a key is cleared only
        // once it is no longer live.
        if (!entryKeyIsLive(db, key))
            db.exec(QStringLiteral("delete from jxc_plxx where g_sn = ?"), {key});
    }
    tx.commit();
}

// ---------------------------------------------------------------------------
// Category tree

qint64 createGoodsClass(Database &db, qint64 parentCid)
{
    // Check, numbering and insert share one transaction, so a failure on the way leaves no
    // half-made category.
    Transaction tx(db);
    if (!db.scalar(QStringLiteral("select 1 from jxc_goodsclass where gc_cid = ?"), {parentCid}).isValid())
        throw DbError(t("商品类别不存在：%1").arg(parentCid));
    // One above the highest id in use: after 17 comes 18. Gaps left by deleted categories below it
    // are not filled.
    const qint64 cid = db.scalar(QStringLiteral("select coalesce(max(gc_cid), 0) + 1 from jxc_goodsclass")).toLongLong();
    db.exec(QStringLiteral("insert into jxc_goodsclass (gc_cid, gc_pid, gc_name, gc_sn, gc_jm) values (?, ?, ?, '', '')"),
            {cid, parentCid, t("新类别")});
    // Called before the commit, so the row inserted with empty gc_sn and gc_jm is not committed
    // unless this step succeeds.
    saveNewClass(db, QString::number(cid));
    tx.commit();
    return cid;
}

// Tests the name in the form renameGoodsClass stores, after trimming and sanitizing, so a name
// that the sanitizer empties is refused too. A name of exactly kGoodsClassNameLength characters
// passes.
QString goodsClassNameRefusal(const QString &name)
{
    const QString stored = safeSqlName(name.trimmed());
    if (stored.isEmpty())
        return t("类别名称不能为空！");
    if (stored.size() > kGoodsClassNameLength)
        return t("类别名称不能超过%1个字符！").arg(kGoodsClassNameLength);
    return {};
}

// Both refusals are thrown before anything is written; the root keeps its name.
void renameGoodsClass(Database &db, qint64 cid, const QString &name)
{
    if (const QString refusal = goodsClassNameRefusal(name); !refusal.isEmpty())
        throw DbError(refusal);
    if (cid == kRootClassId)
        throw DbError(t("该类别不能重命名！"));
    renameClass(db, QString::number(cid), safeSqlName(name.trimmed()));
}

// Returns the name of the first category, by id, whose initials or name begin with the text, or an
// empty string if there is none. An empty search text is a prefix of everything and so finds the
// first category.
QString findGoodsClassName(Database &db, const QString &text, bool withRoot)
{
    // Initials and names are matched as stored: the typed text goes through the
    // names' sanitizer, letter case is ignored.
    const QString key = safeSqlName(text);
    // The prefix is compared with substr and not with like, so that % and _ in the typed text
    // count as ordinary characters.
    const ResultSet rs = db.query(
        QStringLiteral("select gc_name from jxc_goodsclass where (? or gc_pid <> 0)"
                       " and (substr(gc_jm, 1, length(?)) = ? collate nocase"
                       " or substr(gc_name, 1, length(?)) = ? collate nocase)"
                       " order by id limit 1"),
        {withRoot ? 1 : 0, key, key, key, key});
    return rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("gc_name"));
}

// Compares the beginning of the code, so subcategories count as well: "01" also finds goods filed
// under "0102".
bool goodsClassHasGoods(Database &db, const QString &gcSn)
{
    return db.scalar(QStringLiteral("select 1 from jxc_goods where substr(gc_sn, 1, length(?)) = ? limit 1"),
                     {gcSn, gcSn})
        .isValid();
}

// Deletes the category with everything below it, except that the root and the default category are
// refused. Whether goods are still filed there is not asked here; goodsClassHasGoods answers that.
void deleteGoodsClass(Database &db, qint64 cid)
{
    if (cid == kRootClassId || cid == kDefaultClassId)
        throw DbError(t("该类别不能删除！"));
    Transaction tx(db);
    // The recursion starts at cid and adds the children of each id found. `union` drops ids
    // already collected, so it ends even if parents were to form a loop.
    db.exec(QStringLiteral("with recursive sub(cid) as (select ? union select c.gc_cid from jxc_goodsclass c"
                           " join sub on c.gc_pid = sub.cid)"
                           " delete from jxc_goodsclass where gc_cid in (select cid from sub)"),
            {cid});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Goods list

QString goodsListSql(GoodsView view)
{
    // The inner join on gc_sn leaves out goods whose category row is gone, which is why
    // entryRefusal insists on an existing category.
    QString where;
    switch (view) {
    // The enabled goods without the one coded 00000000.
    case GoodsView::Opening:
        where = QStringLiteral("g.g_jy = 0 and g.g_sn <> '00000000'");
        break;
    case GoodsView::Disabled:
        where = QStringLiteral("g.g_jy <> 0");
        break;
    case GoodsView::Enabled:
        where = QStringLiteral("g.g_jy = 0");
        break;
    }
    // The shown columns in the list's order, then the ones the window works with.
    return QStringLiteral("select g.g_sn, g.g_name, g.hj_name, c.gc_name, g.dw_name, g.gg_name, g.g_zdkc, g.g_kc,"
                          " g.g_iszp, g.g_jy, g.g_jj, g.g_sj, g.g_clxs, g.g_dzll, g.g_tcje, g.g_sj1, g.g_sj2,"
                          " g.g_sj3, g.g_sj4, g.g_sj5, g.color_name, g.g_sccs, g.g_bz, g.id, g.g_jm, g.gc_sn,"
                          " g.gc_cid, g.g_pjjj, g.g_hyj, g.g_sptm, g.ghs_sn, g.g_tssp"
                          " from jxc_goods g join jxc_goodsclass c on c.gc_sn = g.gc_sn where %1 order by g.id")
        .arg(where);
}

// Pairs of column and search text. Initials and names get the sanitizer because they are stored
// that way; code and model are only trimmed on saving, so here too.
QVector<QPair<QString, QString>> goodsKeyTerms(const QString &key)
{
    const QString typed = key.trimmed();
    const QString asName = safeSqlName(typed);
    return {{QStringLiteral("g_jm"), asName},
            {QStringLiteral("g_name"), asName},
            {QStringLiteral("g_sn"), typed},
            {QStringLiteral("gg_name"), typed}};
}

// goodsDeleteRefusal looks for the goods in each of these tables by g_sn. A new table of document
// lines has to be listed here to protect its goods from deletion.
QStringList goodsLineTables()
{
    return {QStringLiteral("jxc_jhsp"),   QStringLiteral("jxc_thsp"),   QStringLiteral("jxc_lsxssp"),
            QStringLiteral("jxc_xsthsp"), QStringLiteral("jxc_scrksp"), QStringLiteral("jxc_bmlysp"),
            QStringLiteral("jxc_kcpdsp")};
}

bool goodsHasBusiness(Database &db, const QString &gSn)
{
    return db.scalar(QStringLiteral("select 1 from jxc_goodslist where g_sn = ? and gl_djh <> '' limit 1"), {gSn})
        .isValid();
}

// Returns the first reason against deletion, or an empty string. It only reads, so deleteGoods
// repeats it for callers that did not ask.
QString goodsDeleteRefusal(Database &db, const QString &gSn)
{
    // Documents balance their totals with the built-in discount goods.
    if (gSn == kDiscountGoodsSn)
        return t("优惠商品为系统内置商品，不能删除！");
    if (goodsHasBusiness(db, gSn))
        return t("该商品已发生过业务，不能删除！");
    // Rows that would point at nothing once the goods is gone.
    for (const QString &table : goodsLineTables())
        if (db.scalar(QStringLiteral("select 1 from %1 where g_sn = ? limit 1").arg(table), {gSn}).isValid())
            return t("该商品已在单据中使用，不能删除！");
    // pl_gsn is the ingredient and g_sn the kit it belongs to. The goods' own kit lines do not
    // count, since deleteGoods removes them.
    if (db.scalar(QStringLiteral("select 1 from jxc_plxx where pl_gsn = ? and g_sn <> ? limit 1"), {gSn, gSn})
            .isValid())
        return t("该商品是其他商品的配料，不能删除！");
    if (db.scalar(QStringLiteral("select 1 from jxc_khbj where g_sn = ? limit 1"), {gSn}).isValid())
        return t("该商品已设置客户报价，不能删除！");
    return {};
}

void deleteGoods(Database &db, const QString &gSn)
{
    if (const QString refusal = goodsDeleteRefusal(db, gSn); !refusal.isEmpty())
        throw DbError(refusal);
    Transaction tx(db);
    for (const char *table : {"jxc_plxx", "jxc_goodslist", "jxc_tempspxf", "jxc_jxchz", "jxc_goods"})
        db.exec(QStringLiteral("delete from %1 where g_sn = ?").arg(QString::fromLatin1(table)), {gSn});
    // The picture goes with the goods, so that a later goods of this code does not inherit it.
    QString error;
    // Done before the commit: if the picture cannot be removed, the exception leaves the deletions
    // uncommitted and the goods stays.
    if (!removeGoodsPicture(gSn, &error))
        throw DbError(error);
    tx.commit();
}

// Hides or restores goods without deleting them: goodsListSql sorts goods into its views by g_jy.
// An id that matches no row changes nothing and raises no error here.
void setGoodsDisabled(Database &db, qint64 id, bool disabled)
{
    db.exec(QStringLiteral("update jxc_goods set g_jy = ? where id = ?"), {disabled ? 1 : 0, id});
}

} // namespace jxc
