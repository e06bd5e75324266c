/*
 * Builds the tables of an account set in an SQLite database and fills them with their built-in
 * rows. Each creator describes its table as a list of columns and index texts; the shared helpers
 * turn that into a drop, a create, the indexes and the seed inserts, inside one transaction. The
 * creators are listed in one array, which serves to create the whole set, to create a single table
 * by name and to list the table names. Running a creator on an existing table discards its rows,
 * so these routines build or reset and do not upgrade. Tables refer to each other by matching
 * numbers or names, with no foreign keys declared, so the code that writes the rows has to keep
 * them consistent.
 */
#include "core/dbObjects.h"

#include <initializer_list>
#include <iterator>
#include <utility>

namespace jxc {

namespace {

// What a column may hold; columnSql turns it into the SQL type. Integer and YesNo give the same
// SQL, so YesNo documents the 0 or 1 without the database enforcing it.
enum class Kind {
    Text,    // TEXT of at most `width` characters
    Date,    // date text of at most `width` characters, '' when empty
    Memo,    // unbounded TEXT
    Integer, // INTEGER
    YesNo,   // INTEGER 0 or 1
    Money,   // NUMERIC(19,6): amounts, prices and quantities
};

// These short names let the column lists below read like a schema, as in {"c_sn", Text, 8},
// without the enum's scope on each line.
constexpr Kind Text = Kind::Text;
constexpr Kind Date = Kind::Date;
constexpr Kind Memo = Kind::Memo;
constexpr Kind Integer = Kind::Integer;
constexpr Kind YesNo = Kind::YesNo;
constexpr Kind Money = Kind::Money;

// One column of a makeTable list. The fields are filled by position, so their order here is the
// order used in the lists below.
struct Column {
    const char *name;
    Kind kind;
    // Read for Text and Date only. A Text or Date column needs it given: with the default 0 the
    // length check would refuse any text of one character or more.
    int width = 0;
};

// Several columns that one index covers, as in "g_sn, gl_kdrq".
using IndexList = std::initializer_list<const char *>;

// Gives the definition of one column for CREATE TABLE. {"c_sn", Text, 8} becomes "c_sn TEXT
// COLLATE NOCASE CHECK(length(c_sn) <= 8)".
QString columnSql(const Column &c)
{
    const QString name = QString::fromLatin1(c.name);
    // SQLite does not enforce a length written in a type such as VARCHAR(8), so the limit is a
    // CHECK. length() counts characters, not bytes: 32 Chinese characters fit a width of 32. A
    // null passes, because a CHECK fails only on a false result. Text that is too long makes the
    // insert or update fail; it is not cut.
    const QString width = QStringLiteral(" CHECK(length(%1) <= %2)").arg(name).arg(c.width);
    switch (c.kind) {
    case Kind::Text:
        // NOCASE makes comparisons, sorting and the indexes on the column ignore the case of ASCII
        // letters: 'ab1' equals 'AB1'. In a unique index, two such values therefore collide.
        return name + QStringLiteral(" TEXT COLLATE NOCASE") + width;
    case Kind::Date:
        // The default applies when an insert leaves the column out; an explicit null stays null.
        // Dates compare as text, so their order is by time only when zero-padded: '2012-01-09'
        // sorts before '2012-01-10', but '2012-1-9' sorts after '2012-1-10'.
        return name + QStringLiteral(" TEXT COLLATE NOCASE DEFAULT ''") + width;
    case Kind::Memo:
        return name + QStringLiteral(" TEXT COLLATE NOCASE");
    case Kind::Integer:
    case Kind::YesNo:
        // In SQLite this is an affinity and not a strict type: the text '12' is stored as the
        // number 12, while 2.5 would be kept as it is and not refused.
        return name + QStringLiteral(" INTEGER");
    case Kind::Money:
        // SQLite takes the numeric affinity from this and ignores the 19 and the 6, so nothing is
        // rounded on storing. Code that needs a fixed number of decimals has to round the value
        // before it writes it.
        return name + QStringLiteral(" NUMERIC(19,6)");
    }
    // Reached only for a value outside the enumerators; the column would then have no declared
    // type.
    return name;
}

// Drops the table when it exists and creates it with `id` and the given columns,
// then the indexes named ix_<table>_<columns>.
void makeTable(Database &db, const char *table, std::initializer_list<Column> columns, IndexList indexes = {})
{
    // Table, column and index names cannot be bound as parameters, so they are put into the SQL
    // text. They come from the literals in this source.
    const QString name = QString::fromLatin1(table);
    // Dropping a table also drops its rows and its indexes, so the CREATE INDEX statements below
    // do not meet their old names on a second run.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + name);
    // AUTOINCREMENT keeps SQLite from giving a deleted row's id to a later row. Dropping the table
    // also forgets its counter, so a table made anew numbers from 1 again.
    QStringList defs{QStringLiteral("id INTEGER PRIMARY KEY AUTOINCREMENT")};
    for (const Column &c : columns)
        defs << columnSql(c);
    db.exec(QStringLiteral("CREATE TABLE %1 (\n  %2)").arg(name, defs.join(QStringLiteral(",\n  "))));
    for (const char *index : indexes) {
        QString cols = QString::fromLatin1(index);
        // "unique gl_djh": no two rows may hold the same value (a document's number).
        const bool unique = cols.startsWith(QLatin1String("unique "));
        // The prefix is a marker of this helper and not part of the column list, so its 7
        // characters, the space included, are cut off before the text is used as SQL.
        if (unique)
            cols = cols.mid(7);
        QString suffix = cols;
        // Turns the column list into a part of the index name: "g_sn, gl_kdrq" becomes
        // "g_sn_gl_kdrq".
        suffix.remove(QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char('_'));
        // "unique gl_djh" on jxc_jhd gives "CREATE UNIQUE INDEX ux_jxc_jhd_gl_djh ON jxc_jhd
        // (gl_djh)". The table name belongs in it because index names share one namespace in an
        // SQLite database, and gl_djh is indexed in many tables. A unique index still admits
        // several nulls.
        db.exec(QStringLiteral("CREATE %4INDEX %5_%1_%2 ON %1 (%3)")
                    .arg(name, suffix, cols, unique ? QStringLiteral("UNIQUE ") : QString(),
                         unique ? QStringLiteral("ux") : QStringLiteral("ix")));
    }
}

// Inserts rows, each with one value per named column, in the given order.
void insertRows(Database &db, const char *table, std::initializer_list<const char *> columns,
                std::initializer_list<QVariantList> rows)
{
    QStringList names;
    QStringList marks;
    for (const char *c : columns) {
        names << QString::fromLatin1(c);
        marks << QStringLiteral("?");
    }
    // One statement text serves all rows; for jxc_dw it is "INSERT INTO jxc_dw (dw_sn,dw_name)
    // VALUES (?,?)". The values are bound in the order of the column list, which need not be the
    // order in the table.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(QString::fromLatin1(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    for (const QVariantList &row : rows) {
        // Checked in debug builds only, since Q_ASSERT is compiled out of release builds. When a
        // column is added to a list, each of its rows needs a value at the same position.
        Q_ASSERT(row.size() == names.size());
        db.exec(sql, Params(row));
    }
}

// Inserts one row given as column and value pairs; the other columns stay null.
void insertRow(Database &db, const char *table, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    // The three lists grow together, so the nth mark, the nth name and the nth bound value belong
    // to the same column. Pairing them suits wide tables, where counting positions would be
    // error-prone.
    QStringList names;
    QStringList marks;
    QVariantList bound;
    for (const auto &[column, value] : values) {
        names << QString::fromLatin1(column);
        marks << QStringLiteral("?");
        bound << value;
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(QString::fromLatin1(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            Params(bound));
}

} // namespace

// ---------------------------------------------------------------------------
// System tables

void createTable_jxc_company(Database &db)
{
    // The creators below share this pattern: commit() is reached only when the drop, the create,
    // the indexes and any seed rows went through without an exception, so a table is not committed
    // half-built.
    Transaction tx(db);
    makeTable(db, "jxc_company", {
        {"c_sn", Text, 8},
        {"c_name", Text, 32},      // company name
        {"c_jc", Text, 32},        // short name
        {"c_tele", Text, 32},      // telephone
        {"c_address", Text, 128},  // address
    });
    // The last value is an invalid QVariant, Qt's way to give null, so code reading c_address has
    // to expect a null from a new set.
    insertRows(db, "jxc_company", {"c_sn", "c_name", "c_jc", "c_tele", "c_address"}, {
        {"100001", "晨溪信息技术有限公司", "晨溪公司", "", QVariant()},
    });
    tx.commit();
}

// Makes the program's options as a table of one row with a column per option. The settings are
// read from that row, so the table is of use only with its row present.
void createTable_jxc_xtcs(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_xtcs", {
        {"cs_cgdj", Integer},     // default purchase price: 0 preset, 1 last purchase, 2 average cost
        {"cs_xsdj", Integer},
        {"cs_xgdj", YesNo},       // sale price may be changed
        {"cs_kc", YesNo},         // goods without stock may be returned and sold
        {"cs_ysdh", YesNo},
        {"cs_spbh", YesNo},       // new goods numbered by running number
        {"cs_ct", YesNo},         // purchase returns only of the supplier's goods
        {"cs_xt", YesNo},         // sales returns only of goods sold to the customer
        {"cs_cgyh", Integer},
        {"cs_xsyh", Integer},
        {"cs_shdj", YesNo},
        {"cs_shtc", YesNo},
        {"cs_xjyh", YesNo},
        {"cs_cbjs", Integer},     // decimals of quantities
        {"cs_xsws", Integer},     // decimals of amounts
        {"cs_pyjm", YesNo},       // new goods numbered by pinyin initials
        {"cs_zjbj", YesNo},
        {"cs_ys", YesNo},         // colour fields shown
        {"cs_huojia", YesNo},     // shelf fields shown
        {"cs_chandi", YesNo},     // origin fields shown
        {"cs_ts", Text, 64},
        {"cs_tx", YesNo},         // stock alarm after login
        {"cs_mryt", YesNo},       // tip of the day after login
        {"cs_posfkws", Integer},
        {"cs_posblur", YesNo},
        {"cs_poshooktoday", YesNo},
        {"cs_barcode", YesNo},
        {"cs_barunique", YesNo},
        {"cs_zerocost", YesNo},
        {"cs_possk", YesNo},      // line remark column shown
        {"cs_xsjgts", Integer},   // payment difference: 0 spread over lines, 1 discount goods line
        {"cs_djsh", Integer},
        {"cs_employdate", Date, 20}, // schema-upgrade stamp
        {"cs_activatets", Integer},  // default settlement mode of new documents
        {"cs_djzddy", YesNo},
        {"cs_djzddysl", Integer},
        {"cs_tmzdsc", YesNo},
        {"cs_tmtype", Integer},
        {"cs_tmscff", Integer},
        {"cs_posrq", YesNo},
    });
    // Names all 40 columns, so no option starts as null; a column added above needs its start
    // value here as well. A new set shows quantities with 0 decimals and amounts with 2, takes the
    // preset purchase price (cs_cgdj 0), and puts a payment difference on the discount goods line
    // (cs_xsjgts 1), which relies on the built-in goods "00000000" of jxc_goods.
    insertRow(db, "jxc_xtcs", {
        {"cs_cgdj", 0}, {"cs_xsdj", 1}, {"cs_xgdj", true}, {"cs_kc", true}, {"cs_ysdh", false},
        {"cs_spbh", true}, {"cs_ct", true}, {"cs_xt", true}, {"cs_cgyh", 0}, {"cs_xsyh", 0},
        {"cs_shdj", false}, {"cs_shtc", false}, {"cs_xjyh", false}, {"cs_cbjs", 0}, {"cs_xsws", 2},
        {"cs_pyjm", false}, {"cs_zjbj", true}, {"cs_ys", false}, {"cs_huojia", false}, {"cs_chandi", false},
        {"cs_ts", ""}, {"cs_tx", true}, {"cs_mryt", true}, {"cs_posfkws", 0}, {"cs_posblur", false},
        {"cs_poshooktoday", false}, {"cs_barcode", false}, {"cs_barunique", false}, {"cs_zerocost", false},
        {"cs_possk", true}, {"cs_xsjgts", 1}, {"cs_djsh", 0}, {"cs_employdate", ""}, {"cs_activatets", 1},
        {"cs_djzddy", false}, {"cs_djzddysl", 0}, {"cs_tmzdsc", false}, {"cs_tmtype", 0}, {"cs_tmscff", 0},
        {"cs_posrq", false},
    });
    tx.commit();
}

// Makes the backup settings without a row, so a reader meets an empty table until settings are
// first stored, and storing them the first time takes an insert and not an update.
void createTable_jxc_backup(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_backup", {
        {"back_auto", YesNo},       // timed backup on
        {"back_sj", Integer},       // hours between timed backups
        {"back_path", Text, 200},   // backup folder
        {"back_exit", YesNo},       // backup when the program ends
    });
    tx.commit();
}

// Makes the operators with the built-in "admin". Its r_sn "100001" is the number of the role that
// createTable_jxc_role inserts; resetting one of the two tables alone keeps the link, as both
// seeds use the same number.
void createTable_jxc_admin(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_admin", {
        {"a_sn", Text, 8},
        {"a_name", Text, 32},       // login name
        {"r_sn", Text, 8},          // role number
        {"a_zreoje", Money},        // largest rounding-off amount
        {"a_pwd", Text, 255},       // salted password hash with its marker and salt
        {"a_fdmc", Text, 64},
    });
    // The values follow this column list, in which a_pwd comes before a_zreoje, the reverse of the
    // table's order. a_fdmc is left out and stays null.
    insertRows(db, "jxc_admin", {"a_sn", "a_name", "r_sn", "a_pwd", "a_zreoje"}, {
        {"100001", "admin", "100001", "", 0},
    });
    tx.commit();
}

// Makes the roles. Each of the seven columns from cggl to qtcz holds the rights of one group as a
// string, where a right is found by its position, so inserting a right in the middle would shift
// the meaning of the stored strings.
void createTable_jxc_role(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_role", {
        {"r_sn", Text, 8},
        {"r_name", Text, 32},
        {"cggl", Text, 64},   // rights strings, one "0"/"1" per right of the group
        {"xsgl", Text, 64},
        {"kcgl", Text, 64},
        {"wlzk", Text, 64},
        {"tjgl", Text, 64},
        {"rcgl", Text, 64},
        {"qtcz", Text, 64},
    });
    // 32 ones in columns that allow 64: the built-in role has the first 32 rights of each group. A
    // right at position 33 or later would have no digit in this row.
    const QString all(32, QLatin1Char('1'));
    insertRows(db, "jxc_role", {"r_sn", "r_name", "cggl", "xsgl", "kcgl", "wlzk", "tjgl", "rcgl", "qtcz"}, {
        {"100001", "系统管理员", all, all, all, all, all, all, all},
    });
    tx.commit();
}

// Ties a skin to an operator by login name and not by number, so a renamed operator no longer
// matches the row. The seed matches the "admin" of jxc_admin.
void createTable_jxc_skin(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_skin", {
        {"skin_name", Text, 64},
        {"a_name", Text, 32},
    });
    insertRows(db, "jxc_skin", {"skin_name", "a_name"}, {
        {"iMaginary", "admin"},
    });
    tx.commit();
}

// Makes the tips of the day with six built-in texts. New tips are held to 200 characters by the
// column's check.
void createTable_jxc_mryt(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_mryt", {
        {"mr_ts", Text, 200},   // tip text
        {"mr_state", Text, 1},
        {"mr_rq", Date, 16},    // date of the last showing
    });
    // Neighbouring literals are joined into one string, so the first two tips are one value each
    // although they span two lines. The dates are stored as the text given here, without zero
    // padding, which matters to code that compares them as text.
    insertRows(db, "jxc_mryt", {"mr_ts", "mr_state", "mr_rq"}, {
        {"同一个操作员不可以同时在不同的机器上登录，因为系统要记录下一些操作的操作员。"
         "单据的单号中也有操作员的编号，如果同时登录可能会造成单据号的重复。", "0", "2011-1-1"},
        {"商品的自动编号规则：例如商品编号5400012，其中54是该商品的类别号，"
         "00012是该类商品的序号，由00001开始向后排。", "0", "2011-1-1"},
        {"普通供货商是指那些零散的，或者是因为某种原因不能记录下具体信息的商品供应商，统称为普通供货商。", "0", "2011-1-1"},
        {"普通客户是指那些零散的，或者是因为某种原因不能记录下具体信息的客户,统称为普通客户。", "0", "2011-1-1"},
        {"系统中默认采用小单位，即以销售时的最小销售单位为准；采购进货时的进货单位也是以最小单位为准。", "0", "2011-1-1"},
        {"系统对商品成本价，采用加权平均算法! ", "0", "2011-1-1"},
    });
    tx.commit();
}

// ---------------------------------------------------------------------------
// Master data

void createTable_jxc_goodsclass(Database &db)
{
    Transaction tx(db);
    // The classes form a tree: gc_pid names the gc_cid of the parent and not its id. The two can
    // differ, as id is given by the database and gc_cid by the code that inserts the class.
    makeTable(db, "jxc_goodsclass", {
        {"gc_sn", Text, 16},     // class number, empty for the root
        {"gc_name", Text, 64},
        {"gc_jm", Text, 32},     // pinyin initials
        {"gc_pid", Integer},     // gc_cid of the parent, 0 for the root
        {"gc_cid", Integer},     // class identifier
    }, {"gc_sn, gc_name"});
    // The root has gc_cid 1 and parent 0; the default class has gc_cid 2 and parent 1. The
    // built-in goods of jxc_goods refers to gc_cid 2, so this number must not change alone.
    insertRows(db, "jxc_goodsclass", {"gc_name", "gc_pid", "gc_cid", "gc_sn", "gc_jm"}, {
        {"所有类别", 0, 1, "", "SYLB"},
        {"默认类别", 1, 2, "1000", "MRLB"},
    });
    tx.commit();
}

// Makes the goods master with one built-in row. Unit, model, colour and shelf are kept as names
// and not as numbers of their lists, while the class is kept as both gc_cid and gc_sn, which have
// to change together. The first index starts with g_sn and carries the further columns of a goods
// list, so SQLite can answer such a query from the index alone. It is a plain index, so the table
// itself accepts two rows with one goods number.
void createTable_jxc_goods(Database &db)
{
    // The built-in row below depends on the seeds of two other tables: class 2 of jxc_goodsclass
    // and supplier "100001" of jxc_ghsxx. Columns it does not name, such as g_jgpl and g_clxs,
    // stay null, and adding to a null in SQL gives null again.
    Transaction tx(db);
    makeTable(db, "jxc_goods", {
        {"g_sn", Text, 32},        // goods number
        {"g_name", Text, 64},
        {"g_jm", Text, 32},        // pinyin initials
        {"g_jj", Money},           // preset purchase price
        {"g_sj", Money},           // preset sale price
        {"g_sj1", Money},          // prices of levels 1 to 5
        {"g_sj2", Money},
        {"g_sj3", Money},
        {"g_sj4", Money},
        {"g_sj5", Money},
        {"g_zdkc", Integer},       // minimum stock
        {"g_tjsp", YesNo},         // special offer
        {"g_sccs", Text, 64},      // manufacturer or origin
        {"g_bz", Text, 64},        // remark
        {"g_kc", Money},           // current stock
        {"g_scjj", Money},         // last purchase price
        {"g_cbj", Money},          // cost price
        {"g_cgpl", Integer},       // approved purchase lines
        {"g_xspl", Integer},       // approved sales lines
        {"g_jgpl", Integer},       // approved rework lines
        {"g_plpl", Integer},
        {"g_jy", YesNo},           // disabled
        {"bl", Integer},
        {"g_sptm", Text, 64},      // barcode
        {"g_pjjj", Money},         // moving-average cost
        {"g_zbq", Text, 64},
        {"g_dzll", Money},         // discount rate
        {"g_hyj", Money},          // stock value
        {"g_tj", Money},
        {"g_tjqx", YesNo},
        {"g_ks", Text, 32},
        {"g_js", Text, 32},
        {"g_dxdz", YesNo},
        {"g_updatepos", Text, 64},
        {"g_iszp", YesNo},         // gift goods
        {"g_zpjf", Money},
        {"g_zpck", Text, 8},
        {"g_clxs", Money},         // split factor
        {"g_yjlx", Text, 64},      // dosage form
        {"g_tym", Text, 64},       // common name
        {"g_sy", YesNo},
        {"g_tcje", Money},         // commission amount
        {"g_bzq", Money},          // shelf life
        {"g_tclb", Integer},
        {"g_tc", Money},
        {"g_tssp", YesNo},         // kit goods
        {"g_tsjf", Money},
        {"gc_cid", Integer},       // class identifier
        {"gc_sn", Text, 16},       // class number
        {"dw_name", Text, 64},     // unit
        {"gg_name", Text, 64},     // model and size (规格型号)
        {"color_name", Text, 64},
        {"gg_jm", Text, 64},
        {"color_jm", Text, 64},
        {"hj_name", Text, 64},     // shelf
        {"ghs_sn", Text, 8},       // usual supplier
    }, {"g_sn, gc_sn, g_name, dw_name, gg_name, color_name", "gc_sn", "gc_cid"});
    // The discount goods that balances a document total; disabled so pickers never offer it.
    insertRow(db, "jxc_goods", {
        {"g_sn", "00000000"}, {"g_name", "优惠商品"}, {"g_jm", "YHSP"},
        {"g_bz", "在销售或进货有优惠时,平衡商品总额!"}, {"g_jy", true}, {"ghs_sn", "100001"},
        {"gc_cid", 2}, {"g_dzll", 1},
        {"g_jj", 0}, {"g_sj", 0}, {"g_zdkc", 0}, {"g_kc", 0}, {"g_scjj", 0}, {"g_cbj", 0},
        {"g_cgpl", 0}, {"g_xspl", 0}, {"g_pjjj", 0}, {"g_hyj", 0}, {"g_tj", 0}, {"g_zpjf", 0},
        {"g_sj1", 0}, {"g_sj2", 0}, {"g_sj3", 0}, {"g_sj4", 0}, {"g_sj5", 0},
        {"g_tjsp", false}, {"g_tjqx", false}, {"g_dxdz", false}, {"g_iszp", false},
        {"g_sccs", ""}, {"g_sptm", ""}, {"gc_sn", ""}, {"dw_name", ""}, {"gg_name", ""},
        {"color_name", ""}, {"hj_name", ""},
    });
    tx.commit();
}

// Makes the colour list. Goods and ledger rows hold color_name itself, so renaming a colour here
// does not reach the rows that already use it.
void createTable_jxc_color(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_color", {
        {"color_sn", Text, 8},
        {"color_name", Text, 64},
        {"color_jm", Text, 64},
        {"color_date", Date, 32},
        {"color_click", Integer},
    });
    insertRows(db, "jxc_color", {"color_sn", "color_name", "color_jm", "color_date", "color_click"}, {
        {"100001", "红色", "FXG", "2012-01-01", 0},
        {"100002", "蓝色", "MKE B", "2012-01-01", 0},
    });
    tx.commit();
}

// Makes the list of units. dw_name is 64 wide here, in jxc_goods and in the ledger; widening only
// one of them would let a name through that the others refuse.
void createTable_jxc_dw(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_dw", {
        {"dw_sn", Text, 8},
        {"dw_name", Text, 64},
    });
    insertRows(db, "jxc_dw", {"dw_sn", "dw_name"}, {
        {"100001", "台"},
        {"100002", "套"},
    });
    tx.commit();
}

// Makes the list of models and sizes, linked to goods through the text of gg_name; gg_sn is not
// stored with the goods.
void createTable_jxc_ggxh(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_ggxh", {
        {"gg_sn", Text, 8},
        {"gg_name", Text, 64},
    });
    insertRows(db, "jxc_ggxh", {"gg_sn", "gg_name"}, {
        {"100001", "华硕"},
        {"100002", "捷波"},
    });
    tx.commit();
}

// Makes the shelf list with one default shelf. hj_flag is text of one character, so its value is
// the text "1" and not a number, unlike the yes/no columns elsewhere.
void createTable_jxc_hjxx(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_hjxx", {
        {"hj_sn", Text, 8},
        {"hj_name", Text, 64},
        {"hj_wz", Text, 32},    // position
        {"hj_flag", Text, 1},
    });
    insertRows(db, "jxc_hjxx", {"hj_sn", "hj_name", "hj_wz", "hj_flag"}, {
        {"100001", "默认货架", "默认位置", "1"},
    });
    tx.commit();
}

// Makes the departments. The heads of production documents (jxc_scrkd) and requisitions
// (jxc_bmlyd) refer to them by de_sn, so removing a department leaves those documents with a
// number that finds no name.
void createTable_jxc_dept(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_dept", {
        {"de_sn", Text, 8},
        {"de_name", Text, 16},
    });
    insertRows(db, "jxc_dept", {"de_sn", "de_name"}, {
        {"100001", "生产部"},
        {"100002", "设备部"},
        {"100003", "工程部"},
        {"100004", "其他部门"},
    });
    tx.commit();
}

// Makes the suppliers with the general one, "100001", for purchases without a recorded supplier.
// The built-in goods names it as usual supplier, and customers have a "100001" of their own, so a
// party number alone does not tell which of the two tables it belongs to.
void createTable_jxc_ghsxx(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_ghsxx", {
        {"ghs_sn", Text, 8},
        {"ghs_name", Text, 128},
        {"ghs_jm", Text, 128},       // pinyin initials
        {"ghs_lxr", Text, 32},       // contact
        {"ghs_tele", Text, 64},
        {"ghs_address", Text, 128},
        {"ghs_note", Memo},
        {"ghs_lwje", Money},         // outstanding payable
        {"ghs_default", YesNo},
        {"ghs_pl", Integer},
        {"ghs_forbid", YesNo},       // disabled
        {"ghs_lwje2", Money},        // our payable amount
        {"gt_name", Text, 32},       // supplier type
        {"z_name", Text, 32},        // region
    }, {"ghs_sn"});
    insertRow(db, "jxc_ghsxx", {
        {"ghs_sn", "100001"}, {"ghs_name", "普通供货商"}, {"ghs_jm", "PTGHS"},
        {"ghs_lxr", ""}, {"ghs_tele", ""}, {"ghs_address", ""}, {"gt_name", ""}, {"z_name", ""},
        {"ghs_note", "普通供货商为一些零碎的,不固定的商品供货商"},
        {"ghs_lwje", 0}, {"ghs_default", true}, {"ghs_pl", 0}, {"ghs_forbid", false}, {"ghs_lwje2", 0},
    });
    tx.commit();
}

// Makes the supplier types. jxc_ghsxx keeps only gt_name, so the type's number is not needed to
// show a supplier, but a renamed type no longer matches the suppliers that carry the old name.
void createTable_jxc_ghstype(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_ghstype", {
        {"gt_sn", Text, 8},
        {"gt_name", Text, 32},
        {"gt_default", YesNo},
    });
    insertRows(db, "jxc_ghstype", {"gt_sn", "gt_name", "gt_default"}, {
        {"100001", "A级供货商", false},
        {"100002", "B级供货商", false},
        {"100003", "C级供货商", false},
    });
    tx.commit();
}

// Makes the regions, one list for both suppliers and customers: each of the two tables has a
// z_name column of the same width. A rename or deletion here concerns both.
void createTable_jxc_zone(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_zone", {
        {"z_sn", Text, 8},
        {"z_name", Text, 32},
        {"z_default", YesNo},
    });
    insertRows(db, "jxc_zone", {"z_sn", "z_name", "z_default"}, {
        {"100001", "省会地区", false},
        {"100002", "地市区域", false},
        {"100003", "其他区域", false},
    });
    tx.commit();
}

// Makes the customers with the general one, "100001". Unlike a supplier's type, the customer's
// type is stored as number and name; kt_sn selects the price level, so the two columns have to be
// changed together.
void createTable_jxc_khxx(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_khxx", {
        {"kh_sn", Text, 8},
        {"kh_name", Text, 128},
        {"kh_jm", Text, 128},       // pinyin initials
        {"kh_lxr", Text, 32},       // contact
        {"kh_tele", Text, 64},
        {"kh_address", Text, 128},
        {"kh_note", Memo},
        {"kh_lwje", Money},         // outstanding receivable
        {"kh_default", YesNo},
        {"kh_pl", Integer},
        {"kh_forbid", YesNo},       // disabled
        {"kt_sn", Text, 8},         // price level "1000" to "1005"
        {"kt_name", Text, 32},
        {"z_name", Text, 32},       // region
    }, {"kh_sn"});
    // "1000" is the first row of jxc_khtype, the retail level, so the general customer has a valid
    // price level from the start.
    insertRow(db, "jxc_khxx", {
        {"kh_sn", "100001"}, {"kh_name", "普通客户"}, {"kh_jm", "PTKH"},
        {"kh_lxr", ""}, {"kh_tele", ""}, {"kh_address", ""}, {"kh_note", ""}, {"kt_name", ""}, {"z_name", ""},
        {"kh_lwje", 0}, {"kh_default", true}, {"kh_pl", 0}, {"kh_forbid", false}, {"kt_sn", "1000"},
    });
    tx.commit();
}

// Makes the six customer types. The last digit of kt_sn is the level: "1003" is level three, and
// jxc_goods has the prices g_sj1 to g_sj5 for levels 1 to 5. New numbers outside "1000" to "1005"
// would have no price column.
void createTable_jxc_khtype(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_khtype", {
        {"kt_sn", Text, 8},
        {"kt_name", Text, 32},
        {"kt_default", YesNo},
    });
    insertRows(db, "jxc_khtype", {"kt_sn", "kt_name", "kt_default"}, {
        {"1000", "零级(零售客户)", false},
        {"1001", "一级", false},
        {"1002", "二级", false},
        {"1003", "三级", false},
        {"1004", "四级", false},
        {"1005", "五级", false},
    });
    tx.commit();
}

// Makes the composition of kits, one row per component: a kit of three components has three rows
// with the same g_sn. Both g_sn and pl_gsn are goods numbers, hence as wide as g_sn in jxc_goods.
// The index finds the components of a kit; finding the kits that use a component reads the whole
// table.
void createTable_jxc_plxx(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_plxx", {
        {"g_sn", Text, 32},      // the kit
        {"pl_gsn", Text, 32},    // component goods
        {"pl_sl", Money},        // component quantity in one kit
        {"pl_note", Text, 200},
        {"a_name", Text, 32},
    }, {"g_sn"});
    tx.commit();
}

// Makes the prices agreed with single customers. The index starts with kh_sn, so it serves a
// lookup by customer and goods as well as a list of one customer's prices, but not a search by
// goods alone. It is not unique, so a writer that wants one price per pair has to update an
// existing row.
void createTable_jxc_khbj(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_khbj", {
        {"g_sn", Text, 32},
        {"kh_sn", Text, 8},
        {"kb_dj", Money},        // the customer's price
        {"kb_date", Date, 16},
        {"kb_note", Text, 32},
        {"a_name", Text, 32},
    }, {"kh_sn, g_sn"});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Spreadsheet import

void createTable_jxc_import(Database &db)
{
    Transaction tx(db);
    // Maps spreadsheet captions to columns of the table they are imported into. i_fieldid has to
    // be a real column name of i_tablename, so a column renamed in one of the three target tables
    // has to be renamed in the seed rows too.
    makeTable(db, "jxc_import", {
        {"i_fieldid", Text, 32},     // column of the target table
        {"i_fieldname", Text, 32},   // spreadsheet caption
        {"i_tablename", Text, 32},   // target table
    });
    // A caption is unique only within its table: "备注" stands for g_bz, ghs_note and kh_note. A
    // lookup therefore needs i_tablename as well as the caption. The same holds for i_fieldid,
    // since z_name occurs for suppliers and for customers.
    insertRows(db, "jxc_import", {"i_fieldid", "i_fieldname", "i_tablename"}, {
        {"g_sn", "商品编号", "jxc_goods"},
        {"g_name", "商品名称", "jxc_goods"},
        {"dw_name", "单位", "jxc_goods"},
        {"gg_name", "规格型号", "jxc_goods"},
        {"color_name", "颜色", "jxc_goods"},
        {"g_jj", "预设进价", "jxc_goods"},
        {"g_sj", "预设售价", "jxc_goods"},
        {"g_pjjj", "成本均价", "jxc_goods"},
        {"g_hyj", "成本总额", "jxc_goods"},
        {"g_kc", "期初库存", "jxc_goods"},
        {"g_zdkc", "最低库存", "jxc_goods"},
        {"g_sccs", "生产厂商", "jxc_goods"},
        {"g_bz", "备注", "jxc_goods"},
        {"ghs_name", "供货商名称", "jxc_ghsxx"},
        {"ghs_lxr", "联系人", "jxc_ghsxx"},
        {"ghs_tele", "联系电话", "jxc_ghsxx"},
        {"gt_name", "供货商类型", "jxc_ghsxx"},
        {"z_name", "所属地区", "jxc_ghsxx"},
        {"ghs_address", "联系地址", "jxc_ghsxx"},
        {"ghs_note", "备注", "jxc_ghsxx"},
        {"kh_name", "客户名称", "jxc_khxx"},
        {"kh_lxr", "联系人", "jxc_khxx"},
        {"kh_tele", "联系电话", "jxc_khxx"},
        {"kt_name", "客户类型", "jxc_khxx"},
        {"z_name", "所属地区", "jxc_khxx"},
        {"kh_address", "联系地址", "jxc_khxx"},
        {"kh_note", "备注", "jxc_khxx"},
    });
    tx.commit();
}

// Makes the working list of an import, pairing target columns with the chosen spreadsheet columns.
// It starts empty, as its content depends on the workbook.
void createTable_jxc_importchk(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_importchk", {
        {"i_fieldid", Text, 32},      // target column
        {"i_excelfield", Text, 64},   // spreadsheet column chosen for it
        {"i_sele", YesNo},
        {"i_image", Integer},
    });
    tx.commit();
}

// Makes the list of spreadsheet rows with the outcome of their import. A key text over 128
// characters fails the column's check, so the writer has to shorten it beforehand.
void createTable_jxc_importdata(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_importdata", {
        {"id_exceldata", Text, 128},  // key text of one spreadsheet row
        {"id_status", Text, 64},      // import status
        {"id_sele", YesNo},
        {"id_image", Integer},
    });
    tx.commit();
}

// ---------------------------------------------------------------------------
// Stock movement ledger

void createTable_jxc_goodslist(Database &db)
{
    Transaction tx(db);
    // Each row copies the names of goods, unit and party, so the ledger still shows what applied
    // at the time after a master record changes. The figures before and after a row form a chain:
    // stock 10 before a receipt of 5 leaves 15, which is where the goods' next row starts.
    // Changing or inserting an earlier row therefore means recomputing the later rows of that
    // goods. The first index follows this chain by goods, date and id, with id settling the order
    // within a day, and also carries the amounts. gl_djh is not unique, as a document has a row
    // per line.
    makeTable(db, "jxc_goodslist", {
        {"gl_flag", Text, 8},        // movement code
        {"gl_djh", Text, 16},        // document number, empty for opening stock
        {"gl_kdrq", Date, 32},       // document date, empty for opening stock
        {"g_sn", Text, 32},
        {"g_name", Text, 64},
        {"g_jm", Text, 32},
        {"dw_name", Text, 64},
        {"gl_dj", Money},            // unit price
        {"gl_sl", Money},            // quantity, negative for returns
        {"gl_dzl", Money},
        {"gl_zje", Money},           // amount, negative for returns
        {"gl_lr", Money},            // gross profit of a sales line
        {"gl_kc", Money},            // running stock after the row
        {"gl_pjjj", Money},          // average cost after the row
        {"gl_kczje", Money},         // stock value after the row
        {"gl_sqsl", Money},          // stock before the row
        {"gl_sqje", Money},          // stock value before the row
        {"gl_checker", Text, 32},
        {"gl_chkrq", Date, 16},
        {"u_name", Text, 32},
        {"a_name", Text, 32},
        {"ck_sn", Text, 8},
        {"ck_name", Text, 64},
        {"ghs_sn", Text, 8},         // party: supplier, customer or department
        {"ghs_name", Text, 128},     // party name, as wide as the party tables' names
        {"gg_name", Text, 64},
        {"color_name", Text, 64},
        {"gl_sysl", Money},
        {"gl_fdmc", Text, 64},
        {"gl_note", Text, 200},
        {"gl_dqkc", Money},
        {"t_ph", Text, 64},          // line remark
        {"t_zp", Text, 8},           // gift mark
        {"t_scrq", Date, 16},        // production date
        {"g_xlh", Memo},             // serial numbers
    }, {"g_sn, gl_kdrq, id, gl_flag, gl_sl, gl_sqje, gl_kczje, gl_zje", "gl_djh", "gl_kdrq", "gl_flag, gl_kdrq", "ghs_name"});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Purchase receipts

void createTable_jxc_jhd(Database &db)
{
    // Head of a purchase receipt; its lines are in jxc_jhsp under the same gl_djh. The number is
    // unique here, so a second document with a number already taken is refused by the database and
    // not mixed with the lines of the first.
    Transaction tx(db);
    makeTable(db, "jxc_jhd", {
        {"gl_djh", Text, 16},
        {"ghs_sn", Text, 8},
        {"ck_sn", Text, 8},
        {"j_jhrq", Date, 16},     // document date
        {"j_yfje", Money},        // amount due
        {"j_sfje", Money},        // amount paid
        {"u_sn", Text, 8},
        {"j_note", Text, 200},
        {"a_name", Text, 32},
        {"j_status", Integer},    // 0 pending, 1 approved
        {"j_checker", Text, 32},
        {"j_chkrq", Date, 16},
        {"j_yhje", Money},        // discount
        {"j_th", Integer},
        {"j_jsfs", Integer},      // settlement mode
    }, {"unique gl_djh"});
    tx.commit();
}

// Makes the lines of purchase receipts. gl_djh is indexed but not unique, since a receipt has
// several lines. The index on g_sn, which the other line tables do not have, finds the purchases
// of one goods. Deleting a head does not delete its lines; both have to go in the same
// transaction.
void createTable_jxc_jhsp(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_jhsp", {
        {"gl_djh", Text, 16},
        {"jh_dj", Money},
        {"jh_sl", Money},
        {"jh_zje", Money},
        {"g_sn", Text, 32},
        {"a_name", Text, 32},
        {"t_ph", Text, 64},
        {"t_scrq", Date, 16},
        {"g_xlh", Memo},
    }, {"gl_djh", "g_sn"});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Purchase returns

void createTable_jxc_thd(Database &db)
{
    // Head of a purchase return. Its amounts are stored negative, so they can be added to those of
    // the receipts without a change of sign: 100 due on a receipt and -30 on a return leave 70.
    Transaction tx(db);
    makeTable(db, "jxc_thd", {
        {"gl_djh", Text, 16},
        {"ghs_sn", Text, 8},
        {"ck_sn", Text, 8},
        {"th_thrq", Date, 16},    // document date
        {"th_yfje", Money},       // amount due, negative
        {"th_sfje", Money},       // amount paid, negative
        {"u_sn", Text, 8},
        {"th_note", Text, 200},
        {"th_status", Integer},
        {"th_checker", Text, 32},
        {"th_chkrq", Date, 16},
        {"th_jsfs", Integer},
        {"a_name", Text, 32},
        {"th_qk", YesNo},
    }, {"unique gl_djh"});
    tx.commit();
}

// Makes the lines of purchase returns, tied to jxc_thd by gl_djh. The th_ columns share their
// names with those of jxc_xsthsp, so a query over both line tables has to qualify them.
void createTable_jxc_thsp(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_thsp", {
        {"gl_djh", Text, 16},
        {"g_sn", Text, 32},
        {"th_dj", Money},
        {"th_sl", Money},
        {"th_zje", Money},
        {"a_name", Text, 32},
        {"t_ph", Text, 64},
        {"t_scrq", Date, 16},
        {"g_xlh", Memo},
    }, {"gl_djh"});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Sales

void createTable_jxc_lsxsd(Database &db)
{
    // Head of a sale. gl_djh is the document's own number and unique; gl_djh2 names the document
    // it came from and may repeat, so several sales can refer to one source.
    Transaction tx(db);
    makeTable(db, "jxc_lsxsd", {
        {"gl_djh", Text, 16},
        {"kh_sn", Text, 8},
        {"ck_sn", Text, 8},
        {"ls_xsrq", Date, 32},    // document date
        {"ls_yfje", Money},       // amount due
        {"ls_sfje", Money},       // amount received
        {"u_sn", Text, 8},
        {"ls_note", Text, 200},
        {"ls_status", Integer},
        {"ls_checker", Text, 32},
        {"ls_chkrq", Date, 16},
        {"ls_jsfs", Integer},
        {"a_name", Text, 32},
        {"gl_djh2", Text, 16},    // source document number
        {"ls_yhje", Money},
        {"ls_th", Integer},
        {"ls_qk", YesNo},
        {"ls_fdmc", Text, 32},
    }, {"unique gl_djh"});
    tx.commit();
}

// Makes the lines of sales. Beside the amount ls_zje a line keeps the price before the discount
// (ls_dj), the rate (ls_dzl) and the price after it (ls_zhje), so a change to one of them calls
// for the others to be brought in line. gl_djh2 exists here as well as on the head, so a line can
// carry its own source number.
void createTable_jxc_lsxssp(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_lsxssp", {
        {"gl_djh", Text, 16},
        {"g_sn", Text, 32},
        {"ls_dj", Money},
        {"ls_sl", Money},
        {"ls_zje", Money},
        {"a_name", Text, 32},
        {"ls_dzl", Money},        // discount rate
        {"ls_zhje", Money},       // price after discount
        {"ls_dhdj", Money},
        {"ls_dhbz", Integer},
        {"ghs_sn", Text, 8},
        {"gl_djh2", Text, 16},
        {"t_ph", Text, 64},
        {"t_zp", Text, 8},        // gift mark
        {"t_scrq", Date, 16},
        {"ls_ygmc", Text, 64},
        {"g_xlh", Memo},
    }, {"gl_djh"});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Sales returns

void createTable_jxc_xsthd(Database &db)
{
    // Head of a sales return, again with negative amounts. Many columns are named as in jxc_thd,
    // but the document date is th_xsrq here and th_thrq there, so SQL for one table does not fit
    // the other unchanged.
    Transaction tx(db);
    makeTable(db, "jxc_xsthd", {
        {"gl_djh", Text, 16},
        {"kh_sn", Text, 8},
        {"ck_sn", Text, 8},
        {"th_xsrq", Date, 32},    // document date
        {"th_yfje", Money},       // amount due, negative
        {"th_sfje", Money},       // amount paid back, negative
        {"u_sn", Text, 8},
        {"th_note", Text, 200},
        {"th_status", Integer},
        {"th_checker", Text, 32},
        {"th_chkrq", Date, 16},
        {"th_jsfs", Integer},
        {"a_name", Text, 32},
        {"th_qk", YesNo},
        {"th_zt", Text, 32},
        {"th_fdmc", Text, 50},
        {"th_lr", Money},
    }, {"unique gl_djh"});
    tx.commit();
}

// Makes the lines of sales returns: the columns of jxc_thsp plus the discount rate th_dzl and the
// price th_zhje, because a sale can be discounted and its return has to match it.
void createTable_jxc_xsthsp(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_xsthsp", {
        {"gl_djh", Text, 16},
        {"g_sn", Text, 32},
        {"th_dj", Money},
        {"th_sl", Money},
        {"th_zje", Money},
        {"a_name", Text, 32},     // operator, as wide as an operator name
        {"th_dzl", Money},
        {"th_zhje", Money},
        {"t_ph", Text, 64},
        {"t_scrq", Date, 16},
        {"g_xlh", Memo},
    }, {"gl_djh"});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Production receipts and defective rework

void createTable_jxc_scrkd(Database &db)
{
    // Holds two kinds of documents, told apart by sc_flag, so a list or total of one kind has to
    // filter on it. The unique index spans both kinds: a production receipt and a rework cannot
    // have the same number.
    Transaction tx(db);
    makeTable(db, "jxc_scrkd", {
        {"gl_djh", Text, 16},
        {"ghs_sn", Text, 8},
        {"de_sn", Text, 8},       // department
        {"ck_sn", Text, 8},
        {"sc_rq", Date, 16},      // document date
        {"sc_yfje", Money},
        {"sc_sfje", Money},
        {"sc_status", Integer},
        {"sc_checker", Text, 32},
        {"sc_chkrq", Date, 16},
        {"sc_flag", Integer},     // 1 production receipt, -1 defective rework
        {"u_sn", Text, 8},
        {"sc_note", Text, 200},
        {"a_name", Text, 32},
        {"sc_sn2", Text, 16},
        {"sc_yhje", Money},
    }, {"unique gl_djh"});
    tx.commit();
}

// Makes the lines of both kinds. sc_flag is repeated from the head, which lets lines be filtered
// without a join, but the two must agree for the same gl_djh.
void createTable_jxc_scrksp(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_scrksp", {
        {"gl_djh", Text, 16},
        {"sc_dj", Money},
        {"sc_sl", Money},
        {"sc_zje", Money},
        {"sc_flag", Integer},
        {"g_sn", Text, 32},
        {"a_name", Text, 32},
        {"t_ph", Text, 64},
        {"t_scrq", Date, 16},
        {"g_xlh", Memo},
    }, {"gl_djh"});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Department requisitions and returns

void createTable_jxc_bmlyd(Database &db)
{
    // Head of a requisition or return by a department. Unlike jxc_scrkd it has no direction
    // column; the direction stands on the lines in ly_flag, so telling the two apart takes a look
    // at jxc_bmlysp.
    Transaction tx(db);
    makeTable(db, "jxc_bmlyd", {
        {"gl_djh", Text, 16},
        {"ck_sn", Text, 8},
        {"de_sn", Text, 8},       // department
        {"ly_rq", Date, 20},      // document date
        {"ly_sl", Money},
        {"ly_zje", Money},
        {"ly_checker", Text, 32},
        {"ly_chkrq", Date, 16},
        {"ly_status", Integer},
        {"u_sn", Text, 8},
        {"ly_note", Text, 200},
        {"a_name", Text, 32},
    }, {"unique gl_djh"});
    tx.commit();
}

// Makes the lines of requisitions and returns. ly_flag gives the direction per line, so a sum over
// a department's lines has to take it into account and not just add up ly_sl.
void createTable_jxc_bmlysp(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_bmlysp", {
        {"gl_djh", Text, 16},
        {"g_sn", Text, 32},
        {"ly_sl", Money},
        {"ly_dj", Money},
        {"ly_zje", Money},
        {"ly_flag", Integer},     // 1 requisition line, -1 return line
        {"a_name", Text, 32},
        {"t_ph", Text, 64},
        {"t_scrq", Date, 16},
        {"g_xlh", Memo},
    }, {"gl_djh"});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Stock-takings

void createTable_jxc_kcpd(Database &db)
{
    // Head of a stock-taking with both totals: 98 counted against 100 in the books is a shortage
    // of 2. The totals repeat what the lines add up to, so a changed line means a changed head.
    Transaction tx(db);
    makeTable(db, "jxc_kcpd", {
        {"gl_djh", Text, 16},
        {"pd_sl", Money},         // counted quantity total
        {"kc_sl", Money},         // book quantity total
        {"pd_rq", Date, 16},
        {"pd_status", Integer},
        {"pd_note", Text, 200},
        {"pd_checker", Text, 32},
        {"pd_chkrq", Date, 16},
        {"a_name", Text, 32},
    }, {"unique gl_djh"});
    tx.commit();
}

// Makes the lines of stock-takings. The book quantity is stored beside the counted one, so the
// difference found stays readable after the stock in jxc_goods has moved on. The lines hold no
// price.
void createTable_jxc_kcpdsp(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_kcpdsp", {
        {"gl_djh", Text, 16},
        {"g_sn", Text, 32},
        {"pd_sl", Money},
        {"kc_sl", Money},
        {"a_name", Text, 32},
    }, {"gl_djh"});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Account ledger

void createTable_jxc_ysyfk(Database &db)
{
    Transaction tx(db);
    // Ledger of what customers and suppliers owe or are owed. k_ljje carries the balance on: 100
    // before the row, 50 in k_yfje and 30 in k_sfje leave 120, opening amount and discount aside,
    // so a row changed in the past alters the balances after it. k_type belongs in every lookup by
    // k_ghskh, because supplier and customer numbers overlap: both have a "100001". The first
    // index covers exactly party, type and date.
    makeTable(db, "jxc_ysyfk", {
        {"gl_djh", Text, 16},
        {"k_rq", Date, 32},       // date of the movement
        {"k_fkfs", Text, 32},     // payment method
        {"k_yfje", Money},        // raises the balance
        {"k_sfje", Money},        // lowers the balance
        {"k_qcje", Money},        // opening amount
        {"k_yhje", Money},
        {"k_ljje", Money},        // running balance after the row
        {"k_flag", Integer},
        {"k_type", Text, 4},      // "kh" customer, "ghs" supplier
        {"k_djlx", Text, 4},      // row kind
        {"k_djtxt", Text, 16},
        {"k_note", Text, 200},
        {"u_sn", Text, 8},
        {"a_name", Text, 32},
        {"k_ghskh", Text, 8},     // party number
    }, {"k_ghskh, k_type, k_rq", "gl_djh"});
    tx.commit();
}

// ---------------------------------------------------------------------------
// Work tables

void createTable_jxc_tempspxf(Database &db)
{
    // Working rows of several operators and windows lie side by side here. They are kept apart by
    // a_name and ts_key, so clearing up has to delete by these columns; emptying the table would
    // take away rows that someone else is working with.
    Transaction tx(db);
    makeTable(db, "jxc_tempspxf", {
        {"g_sn", Text, 32},
        {"ts_dj", Money},
        {"ts_sl", Money},
        {"ts_zje", Money},
        {"a_name", Text, 32},     // operator the row belongs to
        {"ts_dzl", Money},
        {"ts_zhdj", Money},
        {"ts_note", Text, 200},   // message of a staged spreadsheet row
        {"ghs_sn", Text, 8},
        {"t_ph", Text, 64},
        {"t_zp", Text, 8},
        {"t_scrq", Date, 16},
        {"hy_sn", Text, 8},
        {"g_xlh", Memo},
        {"ts_key", Text, 32},     // the picker or import the row belongs to
    }, {"ts_key"});
    tx.commit();
}

// Makes the operation log. A note over 200 characters is refused by the check and not cut, so a
// long text has to be shortened before the insert. There is no index, so a search by time or
// operator reads the whole table.
void createTable_jxc_log(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_log", {
        {"log_time", Date, 32},
        {"a_name", Text, 32},
        {"log_note", Text, 200},
    });
    tx.commit();
}

// Makes the work table of a stock summary, one set of rows per operator. The index starts with
// a_name, so replacing or reading one operator's rows does not touch those of others.
void createTable_jxc_jxchz(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_jxchz", {
        {"g_sn", Text, 32},
        {"hz_kc", Money},
        {"hz_kczje", Money},
        {"hz_rksl", Money},
        {"hz_rkzje", Money},
        {"hz_cksl", Money},
        {"hz_ckzje", Money},
        {"hz_glkc", Money},
        {"hz_glkczje", Money},
        {"a_name", Text, 32},     // operator the rows belong to
    }, {"a_name, g_sn"});
    tx.commit();
}

// Makes the record of year-end settlements, with a row per settled item and so several rows per
// year. nj_year is text of at most 4 characters, to be compared as text.
void createTable_jxc_nj(Database &db)
{
    Transaction tx(db);
    makeTable(db, "jxc_nj", {
        {"nj_jsrq", Date, 16},    // settlement date
        {"nj_year", Text, 4},
        {"nj_xm", Text, 32},      // settled item
        {"nj_ds", Integer},       // number of documents
        {"nj_sl", Money},
        {"nj_je", Money},
    });
    tx.commit();
}

// ---------------------------------------------------------------------------
// The whole account set

namespace {

// Pairs a table's name with the function that makes it. Plain pointers to literals and functions
// allow the array below to be constexpr.
struct Creator {
    const char *table;
    void (*create)(Database &);
};

// In creation order.
constexpr Creator kCreators[] = {
    {"jxc_skin", createTable_jxc_skin},
    {"jxc_goodsclass", createTable_jxc_goodsclass},
    {"jxc_goods", createTable_jxc_goods},
    {"jxc_color", createTable_jxc_color},
    {"jxc_dw", createTable_jxc_dw},
    {"jxc_ggxh", createTable_jxc_ggxh},
    {"jxc_ghsxx", createTable_jxc_ghsxx},
    {"jxc_import", createTable_jxc_import},
    {"jxc_importchk", createTable_jxc_importchk},
    {"jxc_importdata", createTable_jxc_importdata},
    {"jxc_ghstype", createTable_jxc_ghstype},
    {"jxc_zone", createTable_jxc_zone},
    {"jxc_khxx", createTable_jxc_khxx},
    {"jxc_khtype", createTable_jxc_khtype},
    {"jxc_admin", createTable_jxc_admin},
    {"jxc_company", createTable_jxc_company},
    {"jxc_goodslist", createTable_jxc_goodslist},
    {"jxc_jhsp", createTable_jxc_jhsp},
    {"jxc_jhd", createTable_jxc_jhd},
    {"jxc_tempspxf", createTable_jxc_tempspxf},
    {"jxc_thd", createTable_jxc_thd},
    {"jxc_thsp", createTable_jxc_thsp},
    {"jxc_log", createTable_jxc_log},
    {"jxc_lsxssp", createTable_jxc_lsxssp},
    {"jxc_lsxsd", createTable_jxc_lsxsd},
    {"jxc_xsthsp", createTable_jxc_xsthsp},
    {"jxc_xsthd", createTable_jxc_xsthd},
    {"jxc_backup", createTable_jxc_backup},
    {"jxc_nj", createTable_jxc_nj},
    {"jxc_role", createTable_jxc_role},
    {"jxc_mryt", createTable_jxc_mryt},
    {"jxc_xtcs", createTable_jxc_xtcs},
    {"jxc_dept", createTable_jxc_dept},
    {"jxc_ysyfk", createTable_jxc_ysyfk},
    {"jxc_plxx", createTable_jxc_plxx},
    {"jxc_hjxx", createTable_jxc_hjxx},
    {"jxc_scrkd", createTable_jxc_scrkd},
    {"jxc_scrksp", createTable_jxc_scrksp},
    {"jxc_bmlyd", createTable_jxc_bmlyd},
    {"jxc_bmlysp", createTable_jxc_bmlysp},
    {"jxc_kcpd", createTable_jxc_kcpd},
    {"jxc_kcpdsp", createTable_jxc_kcpdsp},
    {"jxc_jxchz", createTable_jxc_jxchz},
    {"jxc_khbj", createTable_jxc_khbj},
};

// Guards against an entry lost or added unnoticed: whoever changes the list has to change the
// number too. It does not notice a creator that was written but not listed, and such a table would
// be absent from new sets.
static_assert(std::size(kCreators) == 44);

} // namespace

// Gives the table names in creation order. The list comes from the same array as the creators, so
// it cannot differ from what initDatabase makes.
const QStringList &accountSetTables()
{
    // Built by the lambda on the first call and kept for the rest of the run, so the returned
    // reference stays valid and later calls cost nothing.
    static const QStringList names = [] {
        QStringList list;
        for (const Creator &c : kCreators)
            list << QString::fromLatin1(c.table);
        return list;
    }();
    return names;
}

// Makes one table anew with its built-in rows, whatever it held before. Returns false with the
// database untouched when the name is not in the list, so callers can tell an unknown table from a
// failure, which shows as an exception.
bool createTableByName(Database &db, const QString &table)
{
    for (const Creator &c : kCreators) {
        // The comparison is case-sensitive although SQLite's own table names are not: "JXC_GOODS"
        // finds nothing here.
        if (table == QLatin1String(c.table)) {
            c.create(db);
            return true;
        }
    }
    return false;
}

// Makes the whole account set, replacing any of its tables that exist; tables outside the list are
// left alone.
void initDatabase(Database &db)
{
    // The creators open their own Transaction while this one is open, so Transaction has to accept
    // nesting. The commit below is reached only after all 44 have returned without an exception.
    Transaction tx(db);
    // The order does not matter to SQLite, as no foreign keys are declared: jxc_goods is filled
    // before jxc_ghsxx, although its built-in row names a supplier of that table.
    for (const Creator &c : kCreators)
        c.create(db);
    tx.commit();
}

} // namespace jxc
