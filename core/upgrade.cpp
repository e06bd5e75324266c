// Dated schema upgrades and the data clearings of an account set.
#include "core/Comm.h"

#include "core/commDetail.h"
#include "core/dbObjects.h"

#include <QDir>
#include <QHash>

namespace jxc {

using detail::text;

namespace {

bool hasColumn(Database &db, const QString &table, const QString &column)
{
    return db.columnNames(table).contains(column, Qt::CaseInsensitive);
}

// Adds a column unless the table already has it.
void addColumn(Database &db, const QString &table, const QString &column, const QString &declaration)
{
    if (!hasColumn(db, table, column))
        db.exec(QStringLiteral("alter table %1 add column %2 %3").arg(table, column, declaration));
}

QString textColumn(const QString &column, int width)
{
    return QStringLiteral("TEXT COLLATE NOCASE CHECK(length(%1) <= %2)").arg(column).arg(width);
}

void recreate(Database &db, const QString &table)
{
    if (!createTableByName(db, table))
        throw DbError(QStringLiteral("数据表不存在：%1").arg(table));
}

void writeStamp(Database &db, const QString &stamp)
{
    db.exec(QStringLiteral("update jxc_xtcs set cs_employdate = ?"), {stamp});
}

// Gift marks on sales lines, the stock ledger and the scratch list.
void upgrade20131030(Database &db)
{
    writeStamp(db, QStringLiteral("2013-10-30"));
    createTable_jxc_nj(db);
    if (hasColumn(db, QStringLiteral("jxc_lsxssp"), QStringLiteral("t_zp")))
        return;
    for (const QString &table : {QStringLiteral("jxc_lsxssp"), QStringLiteral("jxc_goodslist"), QStringLiteral("jxc_tempspxf")}) {
        addColumn(db, table, QStringLiteral("t_zp"), textColumn(QStringLiteral("t_zp"), 8));
        db.exec(QStringLiteral("update %1 set t_zp = ''").arg(table));
    }
    db.exec(QStringLiteral("update jxc_goods set g_iszp = 0"));
}

// Skins per operator, the payment-difference and settlement defaults, class numbers.
void upgrade20131208(Database &db)
{
    writeStamp(db, QStringLiteral("2013-12-08"));
    if (hasColumn(db, QStringLiteral("jxc_skin"), QStringLiteral("a_name")))
        return;
    addColumn(db, QStringLiteral("jxc_skin"), QStringLiteral("a_name"), textColumn(QStringLiteral("a_name"), 32));
    db.exec(QStringLiteral("update jxc_skin set a_name = 'admin'"));
    db.exec(QStringLiteral("update jxc_xtcs set cs_xsjgts = 1, cs_activatets = 0"));
    db.exec(QStringLiteral("update jxc_goodsclass set gc_sn = '', gc_jm = '' where gc_sn is null"));
}

// Price levels: the customer types, each customer's level and the level prices of goods.
void upgrade20131215(Database &db)
{
    writeStamp(db, QStringLiteral("2013-12-15"));
    if (hasColumn(db, QStringLiteral("jxc_goods"), QStringLiteral("g_sj1")))
        return;
    createTable_jxc_import(db);
    createTable_jxc_khtype(db);
    addColumn(db, QStringLiteral("jxc_khxx"), QStringLiteral("kt_sn"), textColumn(QStringLiteral("kt_sn"), 8));
    db.exec(QStringLiteral("update jxc_khxx set kt_sn = '1000', kt_name = ?"), {QStringLiteral("零级(零售客户)")});
    for (int level = 1; level <= 5; ++level) {
        const QString column = QStringLiteral("g_sj%1").arg(level);
        addColumn(db, QStringLiteral("jxc_goods"), column, QStringLiteral("NUMERIC(19,6)"));
        db.exec(QStringLiteral("update jxc_goods set %1 = g_sj").arg(column));
    }
}

// Sales lines stored without a discount rate or gift mark (barcode lines of
// earlier versions) were sold at their full price and are no gifts: they get
// rate 1 and an empty mark, as every line written now has. Lines with a rate
// or a mark keep theirs.
void repairSaleLines(Database &db)
{
    const QString lines = QStringLiteral("jxc_lsxssp");
    if (!db.tableExists(lines))
        return;
    Transaction tx(db);
    if (hasColumn(db, lines, QStringLiteral("ls_dzl")))
        db.exec(QStringLiteral("update jxc_lsxssp set ls_dzl = 1 where ls_dzl is null"));
    if (hasColumn(db, lines, QStringLiteral("t_zp")))
        db.exec(QStringLiteral("update jxc_lsxssp set t_zp = '' where t_zp is null"));
    tx.commit();
}

// Entries are kept under entry keys (core/entryKeys.h). A set written before
// kept an entry's lines under the provisional number and the scratch list
// under the operator's name: the scratch list gets its key column, and lines
// under a number no document holds (an entry a copy left when it ended) go,
// one entry per number and operator, under a key of no running copy, so the
// operator is offered them again in that document's window.
void keyEntries(Database &db)
{
    const QString scratch = QStringLiteral("jxc_tempspxf");
    Transaction tx(db);
    // Once: a set with the key column has its entries keyed already.
    if (!db.tableExists(scratch) || hasColumn(db, scratch, QStringLiteral("ts_key")))
        return;
    addColumn(db, scratch, QStringLiteral("ts_key"), textColumn(QStringLiteral("ts_key"), 32));
    db.exec(QStringLiteral("update jxc_tempspxf set ts_key = ''"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_jxc_tempspxf_ts_key ON jxc_tempspxf (ts_key)"));
    db.exec(QStringLiteral("DROP INDEX IF EXISTS ix_jxc_tempspxf_a_name"));
    static const char *const kLinesAndHeaders[][2] = {
        {"jxc_jhsp", "jxc_jhd"},     {"jxc_thsp", "jxc_thd"},     {"jxc_lsxssp", "jxc_lsxsd"},
        {"jxc_xsthsp", "jxc_xsthd"}, {"jxc_scrksp", "jxc_scrkd"}, {"jxc_bmlysp", "jxc_bmlyd"},
        {"jxc_kcpdsp", "jxc_kcpd"},
    };
    int left = 0;
    for (const auto &[lines, headers] : kLinesAndHeaders) {
        const QString l = QString::fromLatin1(lines);
        const QString h = QString::fromLatin1(headers);
        if (!db.tableExists(l) || !db.tableExists(h))
            continue;
        const ResultSet entries = db.query(QStringLiteral("select distinct l.gl_djh, l.a_name from %1 l where"
                                                          " coalesce(l.gl_djh, '') not like '~%' and not exists"
                                                          " (select 1 from %2 h where h.gl_djh = l.gl_djh)")
                                               .arg(l, h));
        for (const auto &row : entries.rows) {
            // Copy number 0 is never a running copy's; a key an earlier upgrade gave is not reused.
            QString key;
            do
                key = QStringLiteral("~0000000000-%1").arg(++left, 0, 36);
            while (db.scalar(QStringLiteral("select 1 from %1 where gl_djh = ? limit 1").arg(l), {key}).isValid());
            db.exec(QStringLiteral("update %1 set gl_djh = ? where gl_djh is ? and a_name is ?").arg(l),
                    {key, row.at(0), row.at(1)});
        }
    }
    tx.commit();
}

// The columns of every table this version makes, by table name in lower case.
const QHash<QString, QStringList> &knownColumns()
{
    static const QHash<QString, QStringList> known = [] {
        QHash<QString, QStringList> columns;
        Database layout;
        layout.openMemory();
        initDatabase(layout);
        const ResultSet tables = layout.query(QStringLiteral("select name from sqlite_master where type = 'table'"));
        for (const auto &row : tables.rows) {
            const QString table = row.at(0).toString();
            columns.insert(table.toLower(), layout.columnNames(table));
        }
        return columns;
    }();
    return known;
}

} // namespace

QString newerLayoutReason(Database &db)
{
    const QString file = QDir::toNativeSeparators(db.path());
    const QString refused = QStringLiteral("本程序不能使用该帐套，以免损坏其中的数据。请用较新版本的程序打开它。");
    QString stamp;
    try {
        stamp = text(db.scalar(QStringLiteral("select cs_employdate from jxc_xtcs order by id limit 1")));
    } catch (const DbError &) {
        // A layout without the stamp is older than the stamps.
    }
    if (stamp > QLatin1String(kCurrentSchemaStamp))
        return QStringLiteral("帐套文件“%1”已被较新版本的程序升级（升级标记%2，本程序只认识到%3）。")
                   .arg(file, stamp, QLatin1String(kCurrentSchemaStamp))
               + refused;
    const ResultSet tables = db.query(QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
    for (const auto &row : tables.rows) {
        const QString table = row.at(0).toString();
        const auto known = knownColumns().constFind(table.toLower());
        // A table this version does not make is none of its business.
        if (known == knownColumns().cend())
            continue;
        for (const QString &column : db.columnNames(table))
            if (!known->contains(column, Qt::CaseInsensitive))
                return QStringLiteral("帐套文件“%1”由较新版本的程序建立或升级（数据表%2中有本程序不认识的列%3）。")
                           .arg(file, table, column)
                       + refused;
    }
    return QString();
}

QStringList upgradeDatabase(Database &db)
{
    const QString stamp = text(db.scalar(QStringLiteral("select cs_employdate from jxc_xtcs order by id limit 1")));
    const struct {
        const char *date;
        void (*run)(Database &);
    } steps[] = {
        {"2013-10-30", upgrade20131030},
        {"2013-12-08", upgrade20131208},
        {"2013-12-15", upgrade20131215},
    };
    // Every step whose date lies after the stamp read at the start runs, in
    // order; a step and its stamp are written together or not at all.
    for (const auto &step : steps) {
        if (!(stamp < QLatin1String(step.date)))
            continue;
        Transaction tx(db);
        step.run(db);
        tx.commit();
    }
    repairSaleLines(db);
    keyEntries(db);
    // Indexes the lookups by category, movement code and party name need, and
    // those from which the movement summary reads a goods' rows, the goods and
    // its category without the tables' rows; account sets made before them get
    // them here (named as new sets name them). Each entry: table, leading
    // column, the index's columns, and the older indexes it begins with and
    // replaces (dropped once it is made).
    static const char *const kIndexes[][4] = {
        {"jxc_goods", "gc_cid", "gc_cid", nullptr},
        {"jxc_goodslist", "gl_flag", "gl_flag, gl_kdrq", nullptr},
        {"jxc_goodslist", "ghs_name", "ghs_name", nullptr},
        {"jxc_goodslist", "gl_kczje", "g_sn, gl_kdrq, id, gl_flag, gl_sl, gl_sqje, gl_kczje, gl_zje",
         "ix_jxc_goodslist_g_sn_gl_kdrq ix_jxc_goodslist_g_sn_gl_kdrq_id_gl_flag_gl_sl_gl_sqje_gl_kczje"},
        {"jxc_goods", "color_name", "g_sn, gc_sn, g_name, dw_name, gg_name, color_name", "ix_jxc_goods_g_sn"},
        {"jxc_goodsclass", "gc_name", "gc_sn, gc_name", nullptr},
    };
    for (const auto &[table, column, columns, replaces] : kIndexes) {
        if (db.tableExists(QString::fromLatin1(table)) && hasColumn(db, QString::fromLatin1(table), QString::fromLatin1(column))) {
            const QString cols = QString::fromLatin1(columns);
            QString suffix = cols;
            suffix.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('_'));
            db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ix_%1_%2 ON %1 (%3)")
                        .arg(QString::fromLatin1(table), suffix, cols));
            if (replaces)
                for (const QString &older : QString::fromLatin1(replaces).split(QLatin1Char(' ')))
                    db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(older));
        }
    }
    return uniqueDocumentNumbers(db);
}

QStringList uniqueDocumentNumbers(Database &db)
{
    // Each document's number is unique in its header table. A set written before this rule
    // may hold two documents under one number; their lines, movement rows and account rows
    // are joined by that number alone and cannot be told apart, so no renumbering can split
    // them safely. Such a table keeps its rows as they are and gets the rule once its
    // numbers are unique again; the numbers are returned for the operator to check.
    QStringList duplicates;
    for (const char *name : {"jxc_jhd", "jxc_thd", "jxc_lsxsd", "jxc_xsthd", "jxc_scrkd", "jxc_bmlyd", "jxc_kcpd"}) {
        const QString table = QString::fromLatin1(name);
        if (!db.tableExists(table) || !hasColumn(db, table, QStringLiteral("gl_djh")))
            continue;
        const ResultSet twice = db.query(QStringLiteral("SELECT min(gl_djh) FROM %1 WHERE gl_djh IS NOT NULL"
                                                        " GROUP BY gl_djh COLLATE NOCASE HAVING count(*) > 1"
                                                        " ORDER BY 1")
                                             .arg(table));
        if (!twice.isEmpty()) {
            for (const auto &row : twice.rows)
                duplicates << row.at(0).toString();
            continue;
        }
        Transaction tx(db);
        db.exec(QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS ux_%1_gl_djh ON %1 (gl_djh)").arg(table));
        db.exec(QStringLiteral("DROP INDEX IF EXISTS ix_%1_gl_djh").arg(table));
        tx.commit();
    }
    return duplicates;
}

QStringList businessTables()
{
    return {QStringLiteral("jxc_importchk"), QStringLiteral("jxc_importdata"), QStringLiteral("jxc_goodslist"),
            QStringLiteral("jxc_jhsp"),      QStringLiteral("jxc_jhd"),        QStringLiteral("jxc_tempspxf"),
            QStringLiteral("jxc_thd"),       QStringLiteral("jxc_thsp"),       QStringLiteral("jxc_log"),
            QStringLiteral("jxc_lsxssp"),    QStringLiteral("jxc_lsxsd"),      QStringLiteral("jxc_xsthsp"),
            QStringLiteral("jxc_xsthd"),     QStringLiteral("jxc_dept"),       QStringLiteral("jxc_ysyfk"),
            QStringLiteral("jxc_plxx"),      QStringLiteral("jxc_hjxx"),       QStringLiteral("jxc_scrkd"),
            QStringLiteral("jxc_scrksp"),    QStringLiteral("jxc_bmlyd"),      QStringLiteral("jxc_bmlysp"),
            QStringLiteral("jxc_kcpd"),      QStringLiteral("jxc_kcpdsp"),     QStringLiteral("jxc_jxchz"),
            QStringLiteral("jxc_khbj")};
}

QStringList partnerTables()
{
    return {QStringLiteral("jxc_ghsxx"), QStringLiteral("jxc_ghstype"), QStringLiteral("jxc_zone"),
            QStringLiteral("jxc_khxx"), QStringLiteral("jxc_khtype")};
}

void initDatabaseKeepBasic(Database &db)
{
    Transaction tx(db);
    // The ledgers go empty, so what they set goes to nothing with them: stock and its
    // value, and what each customer and supplier owes or is owed.
    db.exec(QStringLiteral("update jxc_goods set g_kc = 0, g_hyj = 0"));
    db.exec(QStringLiteral("update jxc_khxx set kh_lwje = 0"));
    db.exec(QStringLiteral("update jxc_ghsxx set ghs_lwje = 0"));
    for (const QString &table : businessTables())
        recreate(db, table);
    tx.commit();
}

void initDatabaseKeepGoods(Database &db)
{
    Transaction tx(db);
    db.exec(QStringLiteral("update jxc_goods set g_kc = 0"));
    initDatabaseKeepBasic(db);
    for (const QString &table : partnerTables())
        recreate(db, table);
    tx.commit();
}

} // namespace jxc
