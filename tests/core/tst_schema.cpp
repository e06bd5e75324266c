/*
 * Checks the account-set database from its creation to its lookups by comparing hand-written
 * columns and rows with what a new file holds. The tests make a temporary program folder first and
 * a TF_DataModule second, which builds the file there, so they share no data. One layout table
 * feeds both the creation-order test and the column test. Text snapshots of the whole database
 * show whether starting again restores the fresh state and whether a failed start changes nothing.
 * The expectations are independent of the program's definitions, so a changed table must be
 * changed here too.
 */
#include "core/Database.h"
#include "core/Decimal.h"
#include "core/dataModule.h"
#include "core/dbObjects.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

namespace {

// The columns of every account-set table after `id`, in creation order.
// Each column is name:type, where tN is text of at most N characters, dN date
// text of at most N characters ('' when not given), l unbounded text,
// i integer, b yes/no, m money or quantity.
// Widened on purpose: jxc_admin.a_pwd holds a salted hash (255),
// jxc_goodslist.ghs_name a supplier or customer name (128), and
// jxc_xsthsp.a_name an operator name (32).
struct Layout {
    // Also serves as the name of the table's row in tableLayout, so a failure names the table.
    const char *table;
    // Entries are separated by spaces, and their order is the order the database must report.
    const char *columns;
};

// The order of the entries is checked against accountSetTables(), so a new table goes where the
// program creates it. Neighbouring string literals join without a gap: a line that is continued
// needs its closing space, or the last column of one line and the first of the next become a
// single token.
const Layout kLayout[] = {
    {"jxc_skin",
     "skin_name:t64 a_name:t32"},
    {"jxc_goodsclass",
     "gc_sn:t16 gc_name:t64 gc_jm:t32 gc_pid:i gc_cid:i"},
    {"jxc_goods",
     "g_sn:t32 g_name:t64 g_jm:t32 g_jj:m g_sj:m g_sj1:m g_sj2:m g_sj3:m g_sj4:m g_sj5:m g_zdkc:i "
     "g_tjsp:b g_sccs:t64 g_bz:t64 g_kc:m g_scjj:m g_cbj:m g_cgpl:i g_xspl:i g_jgpl:i g_plpl:i g_jy:b "
     "bl:i g_sptm:t64 g_pjjj:m g_zbq:t64 g_dzll:m g_hyj:m g_tj:m g_tjqx:b g_ks:t32 g_js:t32 g_dxdz:b "
     "g_updatepos:t64 g_iszp:b g_zpjf:m g_zpck:t8 g_clxs:m g_yjlx:t64 g_tym:t64 g_sy:b g_tcje:m "
     "g_bzq:m g_tclb:i g_tc:m g_tssp:b g_tsjf:m gc_cid:i gc_sn:t16 dw_name:t64 gg_name:t64 "
     "color_name:t64 gg_jm:t64 color_jm:t64 hj_name:t64 ghs_sn:t8"},
    {"jxc_color",
     "color_sn:t8 color_name:t64 color_jm:t64 color_date:d32 color_click:i"},
    {"jxc_dw",
     "dw_sn:t8 dw_name:t64"},
    {"jxc_ggxh",
     "gg_sn:t8 gg_name:t64"},
    {"jxc_ghsxx",
     "ghs_sn:t8 ghs_name:t128 ghs_jm:t128 ghs_lxr:t32 ghs_tele:t64 ghs_address:t128 ghs_note:l "
     "ghs_lwje:m ghs_default:b ghs_pl:i ghs_forbid:b ghs_lwje2:m gt_name:t32 z_name:t32"},
    {"jxc_import",
     "i_fieldid:t32 i_fieldname:t32 i_tablename:t32"},
    {"jxc_importchk",
     "i_fieldid:t32 i_excelfield:t64 i_sele:b i_image:i"},
    {"jxc_importdata",
     "id_exceldata:t128 id_status:t64 id_sele:b id_image:i"},
    {"jxc_ghstype",
     "gt_sn:t8 gt_name:t32 gt_default:b"},
    {"jxc_zone",
     "z_sn:t8 z_name:t32 z_default:b"},
    {"jxc_khxx",
     "kh_sn:t8 kh_name:t128 kh_jm:t128 kh_lxr:t32 kh_tele:t64 kh_address:t128 kh_note:l kh_lwje:m "
     "kh_default:b kh_pl:i kh_forbid:b kt_sn:t8 kt_name:t32 z_name:t32"},
    {"jxc_khtype",
     "kt_sn:t8 kt_name:t32 kt_default:b"},
    {"jxc_admin",
     "a_sn:t8 a_name:t32 r_sn:t8 a_zreoje:m a_pwd:t255 a_fdmc:t64"},
    {"jxc_company",
     "c_sn:t8 c_name:t32 c_jc:t32 c_tele:t32 c_address:t128"},
    {"jxc_goodslist",
     "gl_flag:t8 gl_djh:t16 gl_kdrq:d32 g_sn:t32 g_name:t64 g_jm:t32 dw_name:t64 gl_dj:m gl_sl:m "
     "gl_dzl:m gl_zje:m gl_lr:m gl_kc:m gl_pjjj:m gl_kczje:m gl_sqsl:m gl_sqje:m gl_checker:t32 "
     "gl_chkrq:d16 u_name:t32 a_name:t32 ck_sn:t8 ck_name:t64 ghs_sn:t8 ghs_name:t128 gg_name:t64 "
     "color_name:t64 gl_sysl:m gl_fdmc:t64 gl_note:t200 gl_dqkc:m t_ph:t64 t_zp:t8 t_scrq:d16 g_xlh:l"},
    {"jxc_jhsp",
     "gl_djh:t16 jh_dj:m jh_sl:m jh_zje:m g_sn:t32 a_name:t32 t_ph:t64 t_scrq:d16 g_xlh:l"},
    {"jxc_jhd",
     "gl_djh:t16 ghs_sn:t8 ck_sn:t8 j_jhrq:d16 j_yfje:m j_sfje:m u_sn:t8 j_note:t200 a_name:t32 "
     "j_status:i j_checker:t32 j_chkrq:d16 j_yhje:m j_th:i j_jsfs:i"},
    {"jxc_tempspxf",
     "g_sn:t32 ts_dj:m ts_sl:m ts_zje:m a_name:t32 ts_dzl:m ts_zhdj:m ts_note:t200 ghs_sn:t8 t_ph:t64 "
     "t_zp:t8 t_scrq:d16 hy_sn:t8 g_xlh:l ts_key:t32"},
    {"jxc_thd",
     "gl_djh:t16 ghs_sn:t8 ck_sn:t8 th_thrq:d16 th_yfje:m th_sfje:m u_sn:t8 th_note:t200 th_status:i "
     "th_checker:t32 th_chkrq:d16 th_jsfs:i a_name:t32 th_qk:b"},
    {"jxc_thsp",
     "gl_djh:t16 g_sn:t32 th_dj:m th_sl:m th_zje:m a_name:t32 t_ph:t64 t_scrq:d16 g_xlh:l"},
    {"jxc_log",
     "log_time:d32 a_name:t32 log_note:t200"},
    {"jxc_lsxssp",
     "gl_djh:t16 g_sn:t32 ls_dj:m ls_sl:m ls_zje:m a_name:t32 ls_dzl:m ls_zhje:m ls_dhdj:m ls_dhbz:i "
     "ghs_sn:t8 gl_djh2:t16 t_ph:t64 t_zp:t8 t_scrq:d16 ls_ygmc:t64 g_xlh:l"},
    {"jxc_lsxsd",
     "gl_djh:t16 kh_sn:t8 ck_sn:t8 ls_xsrq:d32 ls_yfje:m ls_sfje:m u_sn:t8 ls_note:t200 ls_status:i "
     "ls_checker:t32 ls_chkrq:d16 ls_jsfs:i a_name:t32 gl_djh2:t16 ls_yhje:m ls_th:i ls_qk:b "
     "ls_fdmc:t32"},
    {"jxc_xsthsp",
     "gl_djh:t16 g_sn:t32 th_dj:m th_sl:m th_zje:m a_name:t32 th_dzl:m th_zhje:m t_ph:t64 t_scrq:d16 "
     "g_xlh:l"},
    {"jxc_xsthd",
     "gl_djh:t16 kh_sn:t8 ck_sn:t8 th_xsrq:d32 th_yfje:m th_sfje:m u_sn:t8 th_note:t200 th_status:i "
     "th_checker:t32 th_chkrq:d16 th_jsfs:i a_name:t32 th_qk:b th_zt:t32 th_fdmc:t50 th_lr:m"},
    {"jxc_backup",
     "back_auto:b back_sj:i back_path:t200 back_exit:b"},
    {"jxc_nj",
     "nj_jsrq:d16 nj_year:t4 nj_xm:t32 nj_ds:i nj_sl:m nj_je:m"},
    {"jxc_role",
     "r_sn:t8 r_name:t32 cggl:t64 xsgl:t64 kcgl:t64 wlzk:t64 tjgl:t64 rcgl:t64 qtcz:t64"},
    {"jxc_mryt",
     "mr_ts:t200 mr_state:t1 mr_rq:d16"},
    {"jxc_xtcs",
     "cs_cgdj:i cs_xsdj:i cs_xgdj:b cs_kc:b cs_ysdh:b cs_spbh:b cs_ct:b cs_xt:b cs_cgyh:i cs_xsyh:i "
     "cs_shdj:b cs_shtc:b cs_xjyh:b cs_cbjs:i cs_xsws:i cs_pyjm:b cs_zjbj:b cs_ys:b cs_huojia:b "
     "cs_chandi:b cs_ts:t64 cs_tx:b cs_mryt:b cs_posfkws:i cs_posblur:b cs_poshooktoday:b cs_barcode:b "
     "cs_barunique:b cs_zerocost:b cs_possk:b cs_xsjgts:i cs_djsh:i cs_employdate:d20 cs_activatets:i "
     "cs_djzddy:b cs_djzddysl:i cs_tmzdsc:b cs_tmtype:i cs_tmscff:i cs_posrq:b"},
    {"jxc_dept",
     "de_sn:t8 de_name:t16"},
    {"jxc_ysyfk",
     "gl_djh:t16 k_rq:d32 k_fkfs:t32 k_yfje:m k_sfje:m k_qcje:m k_yhje:m k_ljje:m k_flag:i k_type:t4 "
     "k_djlx:t4 k_djtxt:t16 k_note:t200 u_sn:t8 a_name:t32 k_ghskh:t8"},
    {"jxc_plxx",
     "g_sn:t32 pl_gsn:t32 pl_sl:m pl_note:t200 a_name:t32"},
    {"jxc_hjxx",
     "hj_sn:t8 hj_name:t64 hj_wz:t32 hj_flag:t1"},
    {"jxc_scrkd",
     "gl_djh:t16 ghs_sn:t8 de_sn:t8 ck_sn:t8 sc_rq:d16 sc_yfje:m sc_sfje:m sc_status:i sc_checker:t32 "
     "sc_chkrq:d16 sc_flag:i u_sn:t8 sc_note:t200 a_name:t32 sc_sn2:t16 sc_yhje:m"},
    {"jxc_scrksp",
     "gl_djh:t16 sc_dj:m sc_sl:m sc_zje:m sc_flag:i g_sn:t32 a_name:t32 t_ph:t64 t_scrq:d16 g_xlh:l"},
    {"jxc_bmlyd",
     "gl_djh:t16 ck_sn:t8 de_sn:t8 ly_rq:d20 ly_sl:m ly_zje:m ly_checker:t32 ly_chkrq:d16 ly_status:i "
     "u_sn:t8 ly_note:t200 a_name:t32"},
    {"jxc_bmlysp",
     "gl_djh:t16 g_sn:t32 ly_sl:m ly_dj:m ly_zje:m ly_flag:i a_name:t32 t_ph:t64 t_scrq:d16 g_xlh:l"},
    {"jxc_kcpd",
     "gl_djh:t16 pd_sl:m kc_sl:m pd_rq:d16 pd_status:i pd_note:t200 pd_checker:t32 pd_chkrq:d16 "
     "a_name:t32"},
    {"jxc_kcpdsp",
     "gl_djh:t16 g_sn:t32 pd_sl:m kc_sl:m a_name:t32"},
    {"jxc_jxchz",
     "g_sn:t32 hz_kc:m hz_kczje:m hz_rksl:m hz_rkzje:m hz_cksl:m hz_ckzje:m hz_glkc:m hz_glkczje:m "
     "a_name:t32"},
    {"jxc_khbj",
     "g_sn:t32 kh_sn:t8 kb_dj:m kb_date:d16 kb_note:t32 a_name:t32"},
};

// One column of a Layout, split up for comparison with what SQLite reports.
struct ExpectedColumn {
    QString name;
    // The type letter: t, d, l, i, b or m.
    QChar kind;
    // Greatest length in characters; stays 0 for the letters that carry no number.
    int width = 0;
};

// Turns "gc_sn:t16 gc_pid:i" into {gc_sn, t, 16} and {gc_pid, i, 0}. The 0 comes from toInt() on
// the empty rest after the letter. Each token needs a colon and a type letter, because type.at(0)
// is read without a test.
QList<ExpectedColumn> parseColumns(const char *text)
{
    QList<ExpectedColumn> cols;
    const QStringList tokens = QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        const QString name = token.section(QLatin1Char(':'), 0, 0);
        const QString type = token.section(QLatin1Char(':'), 1, 1);
        cols << ExpectedColumn{name, type.at(0), type.mid(1).toInt()};
    }
    return cols;
}

// A value as stored, with its storage class: "i:2", "r:1.5", "t:abc", "null".
QString storedText(const QVariant &v)
{
    // An SQL null arrives as an invalid QVariant, and an empty text as a valid one, which keeps
    // "null" and "t:" apart.
    if (!v.isValid())
        return QStringLiteral("null");
    // Naming the storage class tells 2 stored as an integer from 2.0 stored as a real and from the
    // text "2", which a comparison by value could take for equal.
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
        return QStringLiteral("i:") + v.toString();
    case QMetaType::Double:
        // Seventeen digits are enough to tell any two different doubles apart, so a small change
        // in a stored amount can't be rounded away.
        return QStringLiteral("r:") + QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return QStringLiteral("b:") + QString::fromLatin1(v.toByteArray().toHex());
    default:
        // Meant for text as read from the database. A Bool or Int variant built in a test would
        // also land here and be marked "t:", which is why defaultRows converts those two itself.
        return QStringLiteral("t:") + v.toString();
    }
}

// The whole file: every schema object's definition, then every row of every
// table and view (sqlite_sequence included, so restarted ids show).
QStringList snapshot(Database &db)
{
    // Sorted by type and name, so the result doesn't depend on the order in which the objects were
    // created. That lets a file whose tables were dropped and built again equal a fresh one.
    QStringList out;
    const ResultSet objects =
        db.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    QStringList relations;
    for (const auto &row : objects.rows) {
        // The SQL text is part of the line, so a changed column, CHECK or index definition shows
        // even in an empty table.
        out << QStringLiteral("%1 %2: %3").arg(row.at(0).toString(), row.at(1).toString(), row.at(2).toString());
        // Indexes are listed with their definition but have no rows of their own to read.
        if (row.at(0).toString() == QLatin1String("table") || row.at(0).toString() == QLatin1String("view"))
            relations << row.at(1).toString();
    }
    for (const QString &name : relations) {
        // Column 1 is id in the account-set tables, so rows come in a fixed order. The quotes keep
        // the name a plain identifier in the statement.
        const ResultSet rs = db.query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(name));
        for (const auto &row : rs.rows) {
            QStringList fields;
            for (const QVariant &v : row)
                fields << storedText(v);
            // A department row reads "jxc_dept | i:1 | t:100001 | t:生产部".
            out << name + QStringLiteral(" | ") + fields.join(QStringLiteral(" | "));
        }
    }
    return out;
}

// Runs one statement; returns the database's message when it fails, else empty.
QString execError(Database &db, const QString &sql, const Params &params)
{
    // An empty result must mean success, so a DbError without a message is reported as "error".
    // Exceptions of other types pass through.
    try {
        db.exec(sql, params);
        return QString();
    } catch (const DbError &e) {
        return e.message().isEmpty() ? QStringLiteral("error") : e.message();
    }
}

// Rows that a used account set gains: master data, documents, ledgers, settings.
void addBusinessRows(Database &db)
{
    // Besides adding rows, this changes default rows and deletes some of them, so a start that
    // merely cleared the added rows would still differ from a fresh file. The tables must hold
    // their default rows when it is called.
    db.exec("INSERT INTO jxc_goods (g_sn, g_name, g_kc, g_pjjj) VALUES ('100001', '杯子', 10, 2.5)");
    db.exec("INSERT INTO jxc_khxx (kh_sn, kh_name) VALUES ('100002', '岚桥商贸')");
    db.exec("INSERT INTO jxc_jhd (gl_djh, ghs_sn, j_jhrq, j_status) VALUES ('CJ250105010001', '100001', '2025-01-05', 1)");
    db.exec("INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl) "
            "VALUES ('cj', 'CJ250105010001', '2025-01-05', '100001', 10)");
    db.exec("INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_type, k_ghskh, k_yfje) "
            "VALUES ('CJ250105010001', '2025-01-05', 'ghs', '100001', 25)");
    db.exec("INSERT INTO jxc_log (log_time, a_name, log_note) VALUES ('2025-01-05 09:00:00', 'admin', '登录系统')");
    db.exec("INSERT INTO jxc_backup (back_auto, back_sj, back_path, back_exit) VALUES (1, 2, '/srv/backup', 1)");
    db.exec("UPDATE jxc_admin SET a_pwd = 'hashed', a_name = 'boss'");
    db.exec("UPDATE jxc_xtcs SET cs_employdate = '2013-12-15', cs_xsws = 4");
    // Three of the four default departments go; oneTableByName relies on that to see them come
    // back.
    db.exec("DELETE FROM jxc_dept WHERE de_sn <> '100001'");
}

// Yes/no values in the expectations.
const QVariant Yes(true);
const QVariant No(false);
const QVariant Null;

using Rows = QList<QVariantMap>;

} // namespace

// Lets a row list travel through addColumn and QFETCH. The macro specialises a Qt template and so
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Rows)

class TstSchema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tablesAreCreatedInOrder()
    {
        // Used twice: first in creation order against the program's list, then sorted against the
        // names in the file.
        QStringList expected;
        for (const Layout &l : kLayout)
            expected << QString::fromLatin1(l.table);
        QCOMPARE(accountSetTables(), expected);

        // Must come before the data module, which builds its file in the program folder it finds
        // when it is constructed.
        test::TempProgramDir dir;
        TF_DataModule dm; // a fresh program folder builds data/jxc.mdb
        // sqlite_sequence is left out because SQLite makes it for itself, to remember the last
        // automatic ids.
        const ResultSet rs = dm.ADOConn().query(
            "SELECT name FROM sqlite_master WHERE type='table' AND name <> 'sqlite_sequence' ORDER BY name");
        QStringList actual;
        for (const auto &row : rs.rows)
            actual << row.at(0).toString();
        // The query sorts by name, so the expected list has to follow. The names are plain ASCII,
        // for which Qt and SQLite sort alike.
        expected.sort();
        QCOMPARE(actual, expected);
    }

    void tableLayout_data()
    {
        // One test row per table: a wrong column in one table leaves the checks of the others
        // running.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        for (const Layout &l : kLayout)
            QTest::newRow(l.table) << QString::fromLatin1(l.table) << QString::fromLatin1(l.columns);
    }
    // Names, order and types of the columns as the database reports them, and
    // every text width enforced in characters (not bytes).
    void tableLayout()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        test::TempProgramDir dir;
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        // The temporary byte array lives until the end of this statement, and parseColumns copies
        // what it needs, so no pointer into it is left.
        const QList<ExpectedColumn> expectedColumns = parseColumns(columns.toLatin1().constData());

        const ResultSet info = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        // One more than the layout lists, because id is not written there.
        QCOMPARE(info.rowCount(), expectedColumns.size() + 1);
        QStringList names{QStringLiteral("id")};
        for (const ExpectedColumn &c : expectedColumns)
            names << c.name;
        QCOMPARE(db.columnNames(table), names);
        QCOMPARE(info.text(0, "name"), QStringLiteral("id"));
        QCOMPARE(info.text(0, "type"), QStringLiteral("INTEGER"));
        QCOMPARE(info.value(0, "pk").toInt(), 1);
        for (int i = 0; i < expectedColumns.size(); ++i) {
            const ExpectedColumn &c = expectedColumns.at(i);
            const QString where = table + QLatin1Char('.') + c.name;
            QCOMPARE(info.text(i + 1, "name"), c.name);
            const char kind = c.kind.toLatin1();
            // Yes/no values share INTEGER with whole numbers, and the three text letters share
            // TEXT; their differences lie in the default and the width, checked further down.
            const QString type = (kind == 'i' || kind == 'b') ? QStringLiteral("INTEGER")
                                 : kind == 'm'                ? QStringLiteral("NUMERIC(19,6)")
                                                              : QStringLiteral("TEXT");
            // SQLite keeps the declared type as written, so NUMERIC(19,6) is compared letter for
            // letter.
            QVERIFY2(info.text(i + 1, "type") == type, qPrintable(where + " is " + info.text(i + 1, "type")));
            const QVariant dflt = info.value(i + 1, "dflt_value");
            if (kind == 'd')
                QVERIFY2(dflt.toString() == QLatin1String("''"), qPrintable(where + " has no empty default"));
            else
                QVERIFY2(!dflt.isValid(), qPrintable(where + " has a default"));
        }

        // Widths: n characters fit, n + 1 fail with the CHECK; long text is unbounded.
        Transaction tx(db); // rolled back at the end
        // Each insert names a single column, so it also needs the others to accept null or their
        // default. A refused insert undoes itself alone and leaves the transaction open for the
        // next column.
        for (const ExpectedColumn &c : expectedColumns) {
            const QString where = table + QLatin1Char('.') + c.name;
            const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, c.name);
            if (c.kind == QLatin1Char('l')) {
                // 5000 characters are far beyond the widest limited column, a_pwd with 255.
                const QString err = execError(db, insert, {QString(5000, QChar(0x8d27))});
                QVERIFY2(err.isEmpty(), qPrintable(where + ": " + err));
                continue;
            }
            // Numbers and yes/no columns have no width to try.
            if (c.kind != QLatin1Char('t') && c.kind != QLatin1Char('d'))
                continue;
            // "货" is three bytes in UTF-8: the width counts characters.
            const QString fits = execError(db, insert, {QString(c.width, QChar(0x8d27))});
            QVERIFY2(fits.isEmpty(), qPrintable(where + ": " + fits));
            // For the same width this is 9 characters in 9 bytes: fewer bytes than the text just
            // accepted, yet it must fail.
            const QString overlong = execError(db, insert, {QString(c.width + 1, QLatin1Char('x'))});
            // Asks for the CHECK message, so a failure for another reason doesn't pass as a
            // working width limit.
            QVERIFY2(overlong.contains(QLatin1String("CHECK constraint failed")),
                     qPrintable(where + " took an overlong text: " + overlong));
        }
    }

    void defaultRows_data()
    {
        // The order of the maps in a row list is the expected id order, starting at 1.
        QTest::addColumn<QString>("table");
        QTest::addColumn<Rows>("rows");
        // Every column not named in a row must be null.
        const QString ones(32, QLatin1Char('1'));
        QTest::newRow("jxc_company") << "jxc_company" << Rows{
            {{"c_sn", "100001"}, {"c_name", "晨溪信息技术有限公司"}, {"c_jc", "晨溪公司"}, {"c_tele", ""}}};
        // One settings row, with a value expected for each of its columns.
        QTest::newRow("jxc_xtcs") << "jxc_xtcs" << Rows{{
            {"cs_cgdj", 0}, {"cs_xsdj", 1}, {"cs_xgdj", Yes}, {"cs_kc", Yes}, {"cs_ysdh", No}, {"cs_spbh", Yes},
            {"cs_ct", Yes}, {"cs_xt", Yes}, {"cs_cgyh", 0}, {"cs_xsyh", 0}, {"cs_shdj", No}, {"cs_shtc", No},
            {"cs_xjyh", No}, {"cs_cbjs", 0}, {"cs_xsws", 2}, {"cs_pyjm", No}, {"cs_zjbj", Yes}, {"cs_ys", No},
            {"cs_huojia", No}, {"cs_chandi", No}, {"cs_ts", ""}, {"cs_tx", Yes}, {"cs_mryt", Yes},
            {"cs_posfkws", 0}, {"cs_posblur", No}, {"cs_poshooktoday", No}, {"cs_barcode", No},
            {"cs_barunique", No}, {"cs_zerocost", No}, {"cs_possk", Yes}, {"cs_xsjgts", 1}, {"cs_djsh", 0},
            {"cs_employdate", ""}, {"cs_activatets", 1}, {"cs_djzddy", No}, {"cs_djzddysl", 0},
            {"cs_tmzdsc", No}, {"cs_tmtype", 0}, {"cs_tmscff", 0}, {"cs_posrq", No}}};
        // An empty list means that the table exists and has no rows.
        QTest::newRow("jxc_backup") << "jxc_backup" << Rows{};
        QTest::newRow("jxc_admin") << "jxc_admin" << Rows{
            {{"a_sn", "100001"}, {"a_name", "admin"}, {"r_sn", "100001"}, {"a_pwd", ""}, {"a_zreoje", 0}}};
        // The built-in role gets 32 ones in each rights column, whatever the number of rights in
        // the group.
        QTest::newRow("jxc_role") << "jxc_role" << Rows{
            {{"r_sn", "100001"}, {"r_name", "系统管理员"}, {"cggl", ones}, {"xsgl", ones}, {"kcgl", ones},
             {"wlzk", ones}, {"tjgl", ones}, {"rcgl", ones}, {"qtcz", ones}}};
        QTest::newRow("jxc_skin") << "jxc_skin" << Rows{{{"skin_name", "iMaginary"}, {"a_name", "admin"}}};
        // Collected in a loop because the six rows differ in the text alone; their order here
        // gives ids 1 to 6.
        Rows tips;
        for (const char *tip : {
                 "同一个操作员不可以同时在不同的机器上登录，因为系统要记录下一些操作的操作员。单据的单号中也有操作员的编号，如果同时登录可能会造成单据号的重复。",
                 "商品的自动编号规则：例如商品编号5400012，其中54是该商品的类别号，00012是该类商品的序号，由00001开始向后排。",
                 "普通供货商是指那些零散的，或者是因为某种原因不能记录下具体信息的商品供应商，统称为普通供货商。",
                 "普通客户是指那些零散的，或者是因为某种原因不能记录下具体信息的客户,统称为普通客户。",
                 "系统中默认采用小单位，即以销售时的最小销售单位为准；采购进货时的进货单位也是以最小单位为准。",
                 "系统对商品成本价，采用加权平均算法! "})
            tips << QVariantMap{{"mr_ts", QString::fromUtf8(tip)}, {"mr_state", "0"}, {"mr_rq", "2011-1-1"}};
        QTest::newRow("jxc_mryt") << "jxc_mryt" << tips;
        // The two rows form a tree: the second has gc_pid 1, which is the gc_cid of the first.
        QTest::newRow("jxc_goodsclass") << "jxc_goodsclass" << Rows{
            {{"gc_name", "所有类别"}, {"gc_pid", 0}, {"gc_cid", 1}, {"gc_sn", ""}, {"gc_jm", "SYLB"}},
            {{"gc_name", "默认类别"}, {"gc_pid", 1}, {"gc_cid", 2}, {"gc_sn", "1000"}, {"gc_jm", "MRLB"}}};
        // gc_cid 2 points to the default category and ghs_sn 100001 to the default supplier, so
        // those rows have to agree with this one. Columns such as g_ks and g_sy aren't listed and
        // so must be null.
        QTest::newRow("jxc_goods") << "jxc_goods" << Rows{{
            {"g_sn", "00000000"}, {"g_name", "优惠商品"}, {"g_jm", "YHSP"},
            {"g_bz", "在销售或进货有优惠时,平衡商品总额!"}, {"g_jy", Yes}, {"ghs_sn", "100001"},
            {"gc_cid", 2}, {"g_dzll", 1}, {"g_jj", 0}, {"g_sj", 0}, {"g_zdkc", 0}, {"g_kc", 0},
            {"g_scjj", 0}, {"g_cbj", 0}, {"g_cgpl", 0}, {"g_xspl", 0}, {"g_pjjj", 0}, {"g_hyj", 0},
            {"g_tj", 0}, {"g_zpjf", 0}, {"g_sj1", 0}, {"g_sj2", 0}, {"g_sj3", 0}, {"g_sj4", 0}, {"g_sj5", 0},
            {"g_tjsp", No}, {"g_tjqx", No}, {"g_dxdz", No}, {"g_iszp", No}, {"g_sccs", ""}, {"g_sptm", ""},
            {"gc_sn", ""}, {"dw_name", ""}, {"gg_name", ""}, {"color_name", ""}, {"hj_name", ""}}};
        QTest::newRow("jxc_color") << "jxc_color" << Rows{
            {{"color_sn", "100001"}, {"color_name", "红色"}, {"color_jm", "FXG"}, {"color_date", "2012-01-01"},
             {"color_click", 0}},
            {{"color_sn", "100002"}, {"color_name", "蓝色"}, {"color_jm", "MKE B"}, {"color_date", "2012-01-01"},
             {"color_click", 0}}};
        QTest::newRow("jxc_dw") << "jxc_dw" << Rows{{{"dw_sn", "100001"}, {"dw_name", "台"}},
                                                   {{"dw_sn", "100002"}, {"dw_name", "套"}}};
        QTest::newRow("jxc_ggxh") << "jxc_ggxh" << Rows{{{"gg_sn", "100001"}, {"gg_name", "华硕"}},
                                                       {{"gg_sn", "100002"}, {"gg_name", "捷波"}}};
        QTest::newRow("jxc_hjxx") << "jxc_hjxx" << Rows{
            {{"hj_sn", "100001"}, {"hj_name", "默认货架"}, {"hj_wz", "默认位置"}, {"hj_flag", "1"}}};
        QTest::newRow("jxc_dept") << "jxc_dept" << Rows{
            {{"de_sn", "100001"}, {"de_name", "生产部"}}, {{"de_sn", "100002"}, {"de_name", "设备部"}},
            {{"de_sn", "100003"}, {"de_name", "工程部"}}, {{"de_sn", "100004"}, {"de_name", "其他部门"}}};
        QTest::newRow("jxc_ghsxx") << "jxc_ghsxx" << Rows{{
            {"ghs_sn", "100001"}, {"ghs_name", "普通供货商"}, {"ghs_jm", "PTGHS"}, {"ghs_lxr", ""},
            {"ghs_tele", ""}, {"ghs_address", ""}, {"gt_name", ""}, {"z_name", ""},
            {"ghs_note", "普通供货商为一些零碎的,不固定的商品供货商"}, {"ghs_lwje", 0}, {"ghs_default", Yes},
            {"ghs_pl", 0}, {"ghs_forbid", No}, {"ghs_lwje2", 0}}};
        QTest::newRow("jxc_ghstype") << "jxc_ghstype" << Rows{
            {{"gt_sn", "100001"}, {"gt_name", "A级供货商"}, {"gt_default", No}},
            {{"gt_sn", "100002"}, {"gt_name", "B级供货商"}, {"gt_default", No}},
            {{"gt_sn", "100003"}, {"gt_name", "C级供货商"}, {"gt_default", No}}};
        QTest::newRow("jxc_zone") << "jxc_zone" << Rows{
            {{"z_sn", "100001"}, {"z_name", "省会地区"}, {"z_default", No}},
            {{"z_sn", "100002"}, {"z_name", "地市区域"}, {"z_default", No}},
            {{"z_sn", "100003"}, {"z_name", "其他区域"}, {"z_default", No}}};
        // kt_sn 1000 is the number of the first customer level, expected in jxc_khtype, while
        // kt_name stays empty.
        QTest::newRow("jxc_khxx") << "jxc_khxx" << Rows{{
            {"kh_sn", "100001"}, {"kh_name", "普通客户"}, {"kh_jm", "PTKH"}, {"kh_lxr", ""}, {"kh_tele", ""},
            {"kh_address", ""}, {"kh_note", ""}, {"kt_name", ""}, {"z_name", ""}, {"kh_lwje", 0},
            {"kh_default", Yes}, {"kh_pl", 0}, {"kh_forbid", No}, {"kt_sn", "1000"}}};
        // Numbers run from 1000 to 1005 (1000 + i), unlike the six-digit numbers of the other
        // master tables.
        Rows levels;
        const char *levelNames[] = {"零级(零售客户)", "一级", "二级", "三级", "四级", "五级"};
        for (int i = 0; i < 6; ++i)
            levels << QVariantMap{{"kt_sn", QString::number(1000 + i)}, {"kt_name", QString::fromUtf8(levelNames[i])},
                                  {"kt_default", No}};
        QTest::newRow("jxc_khtype") << "jxc_khtype" << levels;
        // Each entry holds the field name, its caption and its table. The same field may occur
        // under two tables, as z_name does for suppliers and customers, so the name alone doesn't
        // identify a row.
        const char *import[][3] = {
            {"g_sn", "商品编号", "jxc_goods"},        {"g_name", "商品名称", "jxc_goods"},
            {"dw_name", "单位", "jxc_goods"},         {"gg_name", "规格型号", "jxc_goods"},
            {"color_name", "颜色", "jxc_goods"},      {"g_jj", "预设进价", "jxc_goods"},
            {"g_sj", "预设售价", "jxc_goods"},        {"g_pjjj", "成本均价", "jxc_goods"},
            {"g_hyj", "成本总额", "jxc_goods"},       {"g_kc", "期初库存", "jxc_goods"},
            {"g_zdkc", "最低库存", "jxc_goods"},      {"g_sccs", "生产厂商", "jxc_goods"},
            {"g_bz", "备注", "jxc_goods"},            {"ghs_name", "供货商名称", "jxc_ghsxx"},
            {"ghs_lxr", "联系人", "jxc_ghsxx"},       {"ghs_tele", "联系电话", "jxc_ghsxx"},
            {"gt_name", "供货商类型", "jxc_ghsxx"},   {"z_name", "所属地区", "jxc_ghsxx"},
            {"ghs_address", "联系地址", "jxc_ghsxx"}, {"ghs_note", "备注", "jxc_ghsxx"},
            {"kh_name", "客户名称", "jxc_khxx"},      {"kh_lxr", "联系人", "jxc_khxx"},
            {"kh_tele", "联系电话", "jxc_khxx"},      {"kt_name", "客户类型", "jxc_khxx"},
            {"z_name", "所属地区", "jxc_khxx"},       {"kh_address", "联系地址", "jxc_khxx"},
            {"kh_note", "备注", "jxc_khxx"}};
        Rows imports;
        for (const auto &r : import)
            imports << QVariantMap{{"i_fieldid", r[0]}, {"i_fieldname", QString::fromUtf8(r[1])}, {"i_tablename", r[2]}};
        // Guards the list above against a lost or doubled entry; a failure here also ends the data
        // function before the remaining tables are added.
        QCOMPARE(imports.size(), 27);
        QTest::newRow("jxc_import") << "jxc_import" << imports;
        // The document, ledger and work tables start empty.
        for (const char *empty : {"jxc_plxx", "jxc_khbj", "jxc_importchk", "jxc_importdata", "jxc_goodslist",
                                  "jxc_jhd", "jxc_jhsp", "jxc_thd", "jxc_thsp", "jxc_lsxsd", "jxc_lsxssp",
                                  "jxc_xsthd", "jxc_xsthsp", "jxc_scrkd", "jxc_scrksp", "jxc_bmlyd", "jxc_bmlysp",
                                  "jxc_kcpd", "jxc_kcpdsp", "jxc_ysyfk", "jxc_tempspxf", "jxc_log", "jxc_jxchz",
                                  "jxc_nj"})
            QTest::newRow(empty) << empty << Rows{};
    }
    // Read back exactly as stored: yes/no as integer 0/1, whole money as an
    // integer, empty text as '' and unset columns as null; ids from 1.
    void defaultRows()
    {
        QFETCH(QString, table);
        QFETCH(Rows, rows);
        test::TempProgramDir dir;
        TF_DataModule dm;
        // Sorted by id so that row r can be held against entry r of the expected list.
        const ResultSet rs = dm.ADOConn().query(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table));
        // Has to come first, because the loop reads a stored row for each expected one.
        QCOMPARE(rs.rowCount(), rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            QVariantMap expected = rows.at(r);
            // Starting at 1 for the first row, so ids with a gap or a later start fail even when
            // the other values are right.
            expected.insert(QStringLiteral("id"), r + 1);
            for (int c = 0; c < rs.columnCount(); ++c) {
                const QString column = rs.columns.at(c);
                // Takes the value out of the map. A column that isn't listed gives an invalid
                // variant, which storedText writes as "null", so a value the test doesn't expect
                // is caught.
                const QVariant want = expected.take(column);
                QString wantText = storedText(want);
                // Expectations use bool and int, while the database returns 64-bit integers: Yes
                // becomes "i:1", No and 0 become "i:0". An amount stored as the real 0.0 would
                // read "r:0" and fail.
                if (want.metaType().id() == QMetaType::Bool || want.metaType().id() == QMetaType::Int)
                    wantText = QStringLiteral("i:%1").arg(want.toInt());
                const QString got = storedText(rs.value(r, c));
                QVERIFY2(got == wantText, qPrintable(QStringLiteral("row %1 %2: %3, expected %4")
                                                         .arg(r + 1).arg(column, got, wantText)));
            }
            // Names still in the map matched no column, so a misspelt column in the expectations
            // fails too.
            QVERIFY2(expected.isEmpty(), qPrintable("no such columns: " + expected.keys().join(' ')));
        }
    }

    void reinitialisingLeavesOnlyTheDefaultRows()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        // Taken before anything is changed; it is the state that the second start has to reach.
        const QStringList fresh = snapshot(db);
        addBusinessRows(db);
        db.exec("DROP TABLE jxc_nj"); // a table missing from an old file is created
        db.exec("ALTER TABLE jxc_khbj ADD COLUMN stray TEXT"); // a changed layout is replaced
        // Makes sure the snapshot notices the changes, since otherwise the final comparison would
        // prove nothing.
        QVERIFY(snapshot(db) != fresh);

        initDatabase(db);
        // No transaction may be left open, or later writes would hang on a commit that doesn't
        // come.
        QCOMPARE(db.transactionDepth(), 0);
        QCOMPARE(snapshot(db), fresh); // same definitions, same rows, ids from 1 again
    }

    void failureLeavesThePreviousFileWhole_data()
    {
        // The name of the table to obstruct; an empty name selects the read-only case.
        QTest::addColumn<QString>("blocked");
        // A view under a table's name makes that table's drop fail.
        QTest::newRow("in the middle") << "jxc_log";
        // The last entry of kLayout, so in creation order the other tables come before it and
        // their rebuilding has to be undone.
        QTest::newRow("at the last table") << "jxc_khbj";
        QTest::newRow("read-only connection") << "";
    }
    void failureLeavesThePreviousFileWhole()
    {
        QFETCH(QString, blocked);
        test::TempProgramDir dir;
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        addBusinessRows(db);
        // The table must go first, because a table and a view can't share a name. The view then
        // takes part in the snapshot and must still be there after the failure.
        if (!blocked.isEmpty()) {
            db.exec(QStringLiteral("DROP TABLE %1").arg(blocked));
            db.exec(QStringLiteral("CREATE VIEW %1 AS SELECT 1 AS id").arg(blocked));
        }
        // Taken after the obstruction is in place, so the comparison covers the failed start
        // alone.
        const QStringList before = snapshot(db);

        // With query_only on, SQLite refuses writes on this connection but still allows reads.
        if (blocked.isEmpty())
            db.exec("PRAGMA query_only = 1");
        // The failure has to reach the caller as a DbError; a start that swallowed it would fail
        // this line.
        QVERIFY_THROWS_EXCEPTION(DbError, initDatabase(db));
        // Runs in all three cases; where the setting wasn't turned on, it changes nothing.
        db.exec("PRAGMA query_only = 0");
        // Zero depth shows that the transaction was ended on the way out through the exception.
        QCOMPARE(db.transactionDepth(), 0);
        QCOMPARE(snapshot(db), before);

        // And so it is on disk, as another connection sees it.
        Database other;
        // A second connection sees committed data, so it shows what the file holds and not what
        // the first connection has pending.
        other.open(db.path());
        QCOMPARE(snapshot(other), before);
        // Names one row outright, so the test doesn't rest on two equal snapshots alone.
        QCOMPARE(other.scalar("SELECT g_name FROM jxc_goods WHERE g_sn = '100001'").toString(), QStringLiteral("杯子"));
    }

    void oneTableByName()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        addBusinessRows(db);
        const QStringList before = snapshot(db);
        // An unknown name, an empty one, a known name followed by a second statement, and a table
        // of SQLite's own: each must return false, and the snapshot below must be unchanged after
        // all four.
        for (const char *name : {"jxc_nosuch", "", "jxc_dept; DROP TABLE jxc_goods", "sqlite_master"})
            QVERIFY2(!createTableByName(db, QString::fromUtf8(name)), name);
        QCOMPARE(snapshot(db), before);

        // Only 100001 was left in the table, so four departments afterwards show that it was built
        // again with its default rows.
        QVERIFY(createTableByName(db, "jxc_dept"));
        QCOMPARE(db.scalar("SELECT group_concat(de_sn) FROM jxc_dept").toString(),
                 QStringLiteral("100001,100002,100003,100004"));
        // Two goods: the default 00000000 and the added 100001.
        QCOMPARE(db.scalar("SELECT count(*) FROM jxc_goods").toLongLong(), 2); // others untouched
        // The changed setting survives, so the other tables weren't reset along with this one.
        QCOMPARE(db.scalar("SELECT cs_employdate FROM jxc_xtcs").toString(), QStringLiteral("2013-12-15"));
    }

    void widenedColumnsTakeWhatTheyReceive()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        // As wide as ghs_name and kh_name allow, in characters of three bytes each.
        const QString longName(128, QChar(0x540d)); // the widest supplier or customer name
        const QString operatorName(32, QLatin1Char('o'));
        // Shorter than the 255 characters of a_pwd; the value has to come back uncut.
        const QString passwordHash(200, QLatin1Char('h'));
        // The order matters: the first three statements store the supplier, the customer and the
        // operator that the last three copy from.
        const struct {
            const char *sql;
            QVariantList values;
        } steps[] = {
            {"INSERT INTO jxc_ghsxx (ghs_sn, ghs_name) VALUES ('100002', ?)", {longName}},
            {"INSERT INTO jxc_khxx (kh_sn, kh_name) VALUES ('100002', ?)", {longName}},
            {"INSERT INTO jxc_admin (a_sn, a_name, a_pwd) VALUES ('100002', ?, ?)", {operatorName, passwordHash}},
            // Approval copies the party name into the movement ledger ...
            {"INSERT INTO jxc_goodslist (gl_flag, ghs_sn, ghs_name) "
             "SELECT 'cj', ghs_sn, ghs_name FROM jxc_ghsxx WHERE ghs_sn = '100002'", {}},
            {"INSERT INTO jxc_goodslist (gl_flag, ghs_sn, ghs_name) "
             "SELECT 'xs', kh_sn, kh_name FROM jxc_khxx WHERE kh_sn = '100002'", {}},
            // ... and a sales return line records the operator.
            {"INSERT INTO jxc_xsthsp (gl_djh, a_name) "
             "SELECT 'XT250105010001', a_name FROM jxc_admin WHERE a_sn = '100002'", {}},
        };
        for (const auto &step : steps) {
            // execError turns a refused insert into a message, so the failure shows which
            // statement was refused and why.
            const QString err = execError(db, QString::fromLatin1(step.sql), Params(step.values));
            QVERIFY2(err.isEmpty(), qPrintable(QString::fromLatin1(step.sql) + ": " + err));
        }
        // One copy came from the supplier and one from the customer. Comparing with the full name
        // also shows that neither was cut.
        QCOMPARE(db.scalar("SELECT count(*) FROM jxc_goodslist WHERE ghs_name = ?", {longName}).toLongLong(), 2);
        QCOMPARE(db.scalar("SELECT a_name FROM jxc_xsthsp").toString(), operatorName);
        QCOMPARE(db.scalar("SELECT a_pwd FROM jxc_admin WHERE a_sn = '100002'").toString(), passwordHash);
        // One character more than an operator name is still refused there.
        QVERIFY(execError(db, "INSERT INTO jxc_xsthsp (a_name) VALUES (?)", {operatorName + QLatin1Char('o')})
                    .contains(QLatin1String("CHECK constraint failed")));
    }

    // Money keeps exact values, dates are '' when not given, text compares without case.
    void valuesAsStored()
    {
        test::TempProgramDir dir;
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        // Three kinds of amount: six decimals, a whole number and a negative fraction. The
        // document number is stored in small letters and looked up below in capitals.
        db.exec("INSERT INTO jxc_jhd (gl_djh, j_yfje, j_sfje, j_yhje) VALUES ('cj250105010001', ?, ?, ?)",
                {Decimal::fromString("12.345678"), Decimal(300), Decimal::fromString("-0.5")});
        const ResultSet rs = db.query("SELECT typeof(j_yfje), typeof(j_sfje), j_yfje, j_sfje, j_yhje, "
                                      "j_jhrq, j_chkrq, j_status FROM jxc_jhd WHERE gl_djh = 'CJ250105010001'");
        // Finding the row at all is the check that the comparison ignores case.
        QCOMPARE(rs.rowCount(), 1);
        // NUMERIC affinity keeps the fraction as a real but turns the whole amount 300 into an
        // integer. A reader must therefore expect both storage classes in the same column.
        QCOMPARE(rs.value(0, 0).toString(), QStringLiteral("real"));
        QCOMPARE(rs.value(0, 1).toString(), QStringLiteral("integer"));
        // Goes through Decimal on both sides, so the six decimals must come back as the same
        // decimal value although the column holds a binary real.
        QCOMPARE(Decimal::fromVariant(rs.value(0, 2)), Decimal::fromString("12.345678"));
        QCOMPARE(Decimal::fromVariant(rs.value(0, 3)), Decimal(300));
        QCOMPARE(Decimal::fromVariant(rs.value(0, 4)), Decimal::fromString("-0.5"));
        // Neither date was given in the insert, so both hold their default, an empty text. The
        // status has no default and is null.
        QCOMPARE(storedText(rs.value(0, 5)), QStringLiteral("t:"));
        QCOMPARE(storedText(rs.value(0, 6)), QStringLiteral("t:"));
        QCOMPARE(storedText(rs.value(0, 7)), QStringLiteral("null"));
        // Text written as a number keeps NUMERIC affinity: "2.50" is the number 2.5.
        db.exec("UPDATE jxc_jhd SET j_yfje = '2.50'");
        QCOMPARE(storedText(db.scalar("SELECT j_yfje FROM jxc_jhd")), QStringLiteral("r:2.5"));
    }

    void lookupsUseAnIndex_data()
    {
        QTest::addColumn<QString>("sql");
        // The statements are planned and not run, so the empty tables of a new file are enough.
        QTest::newRow("goods by number") << "SELECT * FROM jxc_goods WHERE g_sn = ?";
        QTest::newRow("goods of a category") << "SELECT * FROM jxc_goods WHERE gc_sn = ?";
        QTest::newRow("ledger walk of one goods")
            << "SELECT * FROM jxc_goodslist WHERE g_sn = ? AND gl_kdrq >= ? ORDER BY gl_kdrq, id";
        QTest::newRow("movements of a document") << "SELECT * FROM jxc_goodslist WHERE gl_djh = ?";
        QTest::newRow("movements of a period") << "SELECT * FROM jxc_goodslist WHERE gl_kdrq BETWEEN ? AND ?";
        QTest::newRow("account rows of a party")
            << "SELECT * FROM jxc_ysyfk WHERE k_ghskh = ? AND k_type = ? AND k_rq >= ? ORDER BY k_rq, id";
        QTest::newRow("account rows of a document") << "SELECT * FROM jxc_ysyfk WHERE gl_djh = ?";
        QTest::newRow("scratch list of a picker") << "SELECT * FROM jxc_tempspxf WHERE ts_key = ?";
        QTest::newRow("customer price") << "SELECT * FROM jxc_khbj WHERE kh_sn = ? AND g_sn = ?";
        QTest::newRow("bill of materials") << "SELECT * FROM jxc_plxx WHERE g_sn = ?";
        QTest::newRow("customer") << "SELECT * FROM jxc_khxx WHERE kh_sn = ?";
        QTest::newRow("supplier") << "SELECT * FROM jxc_ghsxx WHERE ghs_sn = ?";
        // id is the table's integer primary key and so the rowid, which SQLite keeps at the end of
        // each index entry. An index on g_sn can therefore be read backwards to give this order.
        QTest::newRow("purchase lines of a goods") << "SELECT * FROM jxc_jhsp WHERE g_sn = ? ORDER BY id DESC";
        // The document tables, heads and lines alike, are looked up by gl_djh, so each gets the
        // same statement.
        for (const char *t : {"jxc_jhd", "jxc_jhsp", "jxc_thd", "jxc_thsp", "jxc_lsxsd", "jxc_lsxssp", "jxc_xsthd",
                              "jxc_xsthsp", "jxc_scrkd", "jxc_scrksp", "jxc_bmlyd", "jxc_bmlysp", "jxc_kcpd",
                              "jxc_kcpdsp"})
            QTest::newRow(t) << QStringLiteral("SELECT * FROM %1 WHERE gl_djh = ?").arg(QString::fromLatin1(t));
    }
    void lookupsUseAnIndex()
    {
        QFETCH(QString, sql);
        test::TempProgramDir dir;
        TF_DataModule dm;
        // One null per question mark, since the plan is made without real values: the ledger walk
        // has two marks and gets two nulls.
        QVariantList unbound;
        for (int i = 0; i < sql.count(QLatin1Char('?')); ++i)
            unbound << QVariant();
        // EXPLAIN QUERY PLAN returns SQLite's chosen steps in place of data rows.
        const ResultSet plan = dm.ADOConn().query("EXPLAIN QUERY PLAN " + sql, Params(unbound));
        QStringList steps;
        // The last column holds the readable description of the step.
        for (const auto &row : plan.rows)
            steps << row.last().toString();
        // Both spellings are needed, because the covering form puts a word between USING and
        // INDEX. A full scan, or a search by the primary key, contains neither text.
        QVERIFY2(steps.join(' ').contains(QLatin1String("USING INDEX")) ||
                     steps.join(' ').contains(QLatin1String("USING COVERING INDEX")),
                 qPrintable(steps.join(" / ")));
        // SQLite reports a temporary B-tree when it has to sort the rows itself. Its absence shows
        // that the index delivers the rows in the ORDER BY order, as with gl_kdrq, id for one
        // goods.
        QVERIFY2(!steps.join(' ').contains(QLatin1String("TEMP B-TREE")), qPrintable(steps.join(" / ")));
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
