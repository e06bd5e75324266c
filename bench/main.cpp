// jxc-bench: the program's speed on a generated account set, each operation
// timed beside its floor (the same work done with the bare libraries) in the
// same run, so that the ratio means the same on any machine.
//
//   jxc-bench [--rows N] [--keep FOLDER] [--check] [--only LIST] [--windows LIST]
//
// The floors talk to SQLite, FreeXL, libgsf and QPainter directly on purpose:
// they are what the program's own routines are measured against, and no floor
// calls the program's code for the work it times. Each does the same work as
// its operation (the same rows read and written, in the same transactions, the
// same bytes) and says beside it what it leaves out.
//
// Program and floor take turns run by run (the median of each), so that the
// machine's load falls on both alike; the table gives the load as it ran.
//
// Every goal is stated for a set size (see Goals) and --check fails only when
// a goal is missed on a set of that size; a smaller set checks the books.
#include "bench/generator.h"

#include "accounts/stats/movementLogic.h"
#include "accounts/stats/movementWindow.h"
#include "accounts/stats/statsForm.h"
#include "accounts/stats/statsWindow.h"
#include "accounts/stats/statsLogic.h"
#include "app/programWindows.h"
#include "core/widgets/windowRegistry.h"

#include "core/Comm.h"
#include "core/QueryModel.h"
#include "core/appTimer.h"
#include "core/appPaths.h"
#include "core/dataModule.h"
#include "core/ledgers.h"
#include "core/files/xlsReader.h"
#include "core/files/xlsWriter.h"
#include "core/report/report.h"
#include "core/report/reportBuilder.h"
#include "core/report/reportExport.h"
#include "core/report/reportRender.h"
#include "core/system/backupLogic.h"
#include "core/widgets/listGrid.h"
#include "documents/docLogic.h"
#include "documents/invariants.h"
#include "masterdata/masterImportLogic.h"
#include "masterdata/spxxgl.h"
#include "masterdata/spxxglLogic.h"
#include "app/documentMembers.h"
#include "sales/salesLogic.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QDateTime>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QHash>
#include <QRegularExpression>
#include <QTextLayout>
#include <QtEndian>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <freexl.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <malloc.h>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

using namespace jxc;
using namespace jxc::bench;

namespace {

// ---------------------------------------------------------------------------
// Goals: every limit the benchmark checks, in one place, each with the set
// size it is stated for. A smaller set (the smoke test's) times every
// operation but checks no goal: its floors take a few milliseconds, where a
// ratio says nothing.

// The benchmark's own set (its default size) and the size the lists are meant for.
constexpr int kFullRows = 100000;
constexpr int kStatsRows = 200000;

struct Goal {
    double maxRatio = 0;  // 0: no ratio limit
    double maxMs = 0;     // 0: no time limit
    int fromRows = 0;     // checked on sets of at least this many movement rows asked
    QString text() const
    {
        QStringList parts;
        if (maxRatio > 0)
            parts << QStringLiteral("≤ %1× floor").arg(maxRatio);
        if (maxMs > 0)
            parts << QStringLiteral("< %1 ms").arg(maxMs);
        if (parts.isEmpty())
            return QStringLiteral("—");
        return parts.join(QStringLiteral(", ")) + QStringLiteral(" from %L1 rows").arg(fromRows);
    }
};
const Goal kApprovalGoal{1.5, 0, kFullRows};
const Goal kBackDatedGoal{2.0, 0, kFullRows};
// Statistics and lists: the first screen within 3× its bare statements (the first page and the
// footer's totals) plus the window's fixed opening cost, and within a second; any later page
// within 100 ms; a sort on a column and 数据过滤 within a second to their first screen; the
// process within 300 MB through scrolling a list to its end, sorting and filtering it.
const Goal kListGoal{3.0, 1000, kStatsRows};
const Goal kPageGoal{0, 100, kStatsRows};
const Goal kSortGoal{0, 1000, kStatsRows};
const Goal kFilterGoal{0, 1000, kStatsRows};
constexpr double kListMemoryMb = 300;
const Goal kGoodsListGoal{3.0, 1000, kFullRows}; // the goods list: 20,000 goods on the full set
const Goal kKeystrokeGoal{0, 50, kFullRows};     // one keystroke of the goods filter, at 20,000 goods
const Goal kImportGoal{3.0, 1000, kFullRows};    // 5,000 goods rows from a workbook
const Goal kXlsGoal{2.0, 0, kFullRows};          // 65,000 rows to .xls
const Goal kPdfGoal{1.5, 0, kFullRows};          // a 2,000-row list report to PDF
const Goal kBackupGoal{1.5, 0, kFullRows};
const Goal kNoGoal{};

struct Row {
    QString op;
    qint64 size = 0;
    std::optional<double> programMs;
    std::optional<double> floorMs;
    // A window's fixed opening cost (the same window over an empty period), allowed on top of the ratio.
    std::optional<double> fixedMs;
    Goal goal;
    int setRows = 0; // movement rows asked of the set the operation ran on
    QString note;
    // Another time held to the goal's time limit (the slowest page of a list read to its end).
    std::optional<double> alsoMs;
    // A check of what the operation showed failed (--check fails with it).
    bool wrong = false;

    bool checked() const { return goal.fromRows > 0 && setRows >= goal.fromRows; }
    // The program's time less its fixed opening cost, over the floor.
    std::optional<double> ratio() const
    {
        if (!programMs || !floorMs || *floorMs <= 0)
            return std::nullopt;
        return (*programMs - fixedMs.value_or(0)) / *floorMs;
    }
    bool met() const
    {
        if (wrong)
            return false;
        if (!programMs || !checked())
            return true;
        if (goal.maxMs > 0 && (*programMs >= goal.maxMs || (alsoMs && *alsoMs >= goal.maxMs)))
            return false;
        const auto r = ratio();
        return !(goal.maxRatio > 0 && r && *r > goal.maxRatio);
    }
};

double median(QVector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// One side of a timed comparison: `step` timed, `prepare` before and `undo` after it untimed.
struct Side {
    std::function<void()> step;
    std::function<void()> undo = {};
    std::function<void()> prepare = {};
};

// Runs every side `runs` times, the sides taking turns in each round, so that the
// machine's load falls on them alike; the median ms of each side.
QVector<double> timeInterleaved(int runs, const QVector<Side> &sides)
{
    QVector<QVector<double>> ms(sides.size());
    for (int i = 0; i < runs; ++i) {
        for (int s = 0; s < sides.size(); ++s) {
            const Side &side = sides.at(s);
            if (side.prepare)
                side.prepare();
            QElapsedTimer t;
            t.start();
            side.step();
            ms[s] << t.nsecsElapsed() / 1e6;
            if (side.undo)
                side.undo();
        }
    }
    QVector<double> out;
    for (const auto &m : ms)
        out << median(m);
    return out;
}

// The machine's load (1, 5 and 15 minutes) as /proc/loadavg gives it.
QString machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(f.readAll()).section(QLatin1Char(' '), 0, 2);
}

// ---------------------------------------------------------------------------
// Floors: bare SQLite through its C API.

class Stmt {
public:
    Stmt(sqlite3 *db, const QString &sql)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db)));
    }
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt &bind(int i, const QString &v)
    {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(m_stmt, i, b.constData(), b.size(), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt &bind(int i, double v) { sqlite3_bind_double(m_stmt, i, v); return *this; }
    Stmt &bind(int i, qint64 v) { sqlite3_bind_int64(m_stmt, i, v); return *this; }
    Stmt &null(int i) { sqlite3_bind_null(m_stmt, i); return *this; }
    // An amount in millionths as the books bind it: whole as an integer, else a real.
    Stmt &money(int i, qint64 units)
    {
        if (units % Decimal::kOne == 0)
            return bind(i, qint64(units / Decimal::kOne));
        return bind(i, double(units) / double(Decimal::kOne));
    }
    // The values of a program query, positional or named, bound as the program binds them.
    Stmt &bind(const Params &p)
    {
        const auto one = [this](int i, const QVariant &v) {
            switch (v.metaType().id()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Bool:
                bind(i, qint64(v.toLongLong()));
                break;
            case QMetaType::Double:
                bind(i, v.toDouble());
                break;
            default:
                if (v.isNull())
                    sqlite3_bind_null(m_stmt, i);
                else
                    bind(i, v.toString());
            }
        };
        int positional = 0;
        for (int i = 1; i <= sqlite3_bind_parameter_count(m_stmt); ++i) {
            const char *name = sqlite3_bind_parameter_name(m_stmt, i);
            if (name && name[0] != '?')
                one(i, p.named.value(QString::fromUtf8(name + 1)));
            else
                one(i, p.positional.value(positional++));
        }
        return *this;
    }
    // Steps through every row reading every column; returns the number of rows.
    qint64 readAll(const std::function<void(sqlite3_stmt *)> &row = {})
    {
        qint64 n = 0;
        const int cols = sqlite3_column_count(m_stmt);
        while (sqlite3_step(m_stmt) == SQLITE_ROW) {
            for (int c = 0; c < cols; ++c) {
                if (sqlite3_column_type(m_stmt, c) == SQLITE_TEXT)
                    (void)sqlite3_column_text(m_stmt, c);
                else
                    (void)sqlite3_column_double(m_stmt, c);
            }
            if (row)
                row(m_stmt);
            ++n;
        }
        sqlite3_reset(m_stmt);
        return n;
    }
    void run()
    {
        sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

void rawExec(sqlite3 *db, const char *sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The rows of `sql` as text, row after row, for comparing what two runs leave.
QString dump(sqlite3 *db, const QString &sql, const QStringList &params = {})
{
    Stmt st(db, sql);
    for (int i = 0; i < params.size(); ++i)
        st.bind(i + 1, params.at(i));
    QString out;
    st.readAll([&](sqlite3_stmt *s) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            const char *t = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
            out += (t ? QString::fromUtf8(t) : QStringLiteral("<null>")) + QLatin1Char('|');
        }
        out += QLatin1Char('\n');
    });
    return out;
}

// ---------------------------------------------------------------------------
// Floor 1: approving and un-approving a purchase receipt with bare SQLite.

// n / d rounded to a whole number, halves away from zero.
__int128 roundedQuotient(__int128 n, __int128 d)
{
    const bool neg = (n < 0) != (d < 0);
    const __int128 an = n < 0 ? -n : n, ad = d < 0 ? -d : d;
    __int128 q = an / ad;
    if ((an % ad) * 2 >= ad)
        ++q;
    return neg ? -q : q;
}

// Amounts in millionths, as the books keep them.
qint64 units(sqlite3_stmt *s, int c)
{
    switch (sqlite3_column_type(s, c)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(s, c) * Decimal::kOne;
    case SQLITE_FLOAT:
        return Decimal::fromDouble(sqlite3_column_double(s, c)).units();
    default:
        return Decimal::fromString(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)))).units();
    }
}
qint64 mulDivUnits(qint64 a, qint64 b, qint64 c)
{
    return qint64(roundedQuotient(__int128(a) * b, c));
}
qint64 divUnits(qint64 a, qint64 b)
{
    return qint64(roundedQuotient(__int128(a) * Decimal::kOne, b));
}

// What approving and un-approving a purchase receipt read and write, each
// once, with prepared statements in one transaction per action: the checks
// (the operator's right, the header and its state, the settled years, the
// supplier and the goods still there, the stock-takings after the date), the
// header's state and settlement, the account row with the supplier's running
// balances and outstanding amount, one movement row per line, each goods'
// running figures walked from the date with its counter, last price and
// supplier in one write of its row, and the log.
// It leaves out the approval dialog's settlement (the benchmark approves
// without it), the payment-difference rule (a receipt saved balanced needs
// none), and the movement codes other than those on the benchmark's set.
class ApprovalFloor {
public:
    ApprovalFloor(sqlite3 *db, const QString &number, const QString &checker, const QDate &today)
        : m_db(db), m_number(number), m_checker(checker), m_today(today.toString(Qt::ISODate))
    {
    }

    void approve()
    {
        rawExec(m_db, "BEGIN IMMEDIATE");
        checks(true);
        // The header: settled in mode 0 (due = paid, the difference a discount), approved.
        st(QStringLiteral("UPDATE jxc_jhd SET j_status = 1, j_checker = ?, j_chkrq = ?,"
                                  " j_yfje = CASE WHEN j_jsfs = 0 THEN j_sfje ELSE j_yfje END,"
                                  " j_yhje = CASE WHEN j_jsfs = 0 THEN coalesce(j_yhje, 0) + j_yfje - j_sfje"
                                  " ELSE j_yhje END WHERE gl_djh = ? AND gl_djh LIKE 'CJ%'"))
            .bind(1, m_checker).bind(2, m_today).bind(3, m_number).run();
        // The account row at the balance before it, then the balances from the date on.
        qint64 before = 0;
        st(QStringLiteral("SELECT k_ljje FROM jxc_ysyfk WHERE k_type = 'ghs' AND k_ghskh = ? AND k_rq <= ?"
                                  " ORDER BY k_rq DESC, id DESC LIMIT 1"))
            .bind(1, m_party).bind(2, m_date).readAll([&](sqlite3_stmt *s) { before = units(s, 0); });
        const qint64 due = m_mode == 0 ? m_paid : m_due;
        st(QStringLiteral("INSERT INTO jxc_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje,"
                                  " k_yfje, k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh)"
                                  " VALUES (?, ?, '', '', ?, 0, 0, ?, ?, 'ghs', 'CJ', '采购进货单', ?, 1, ?, ?)"))
            .bind(1, m_party).bind(2, m_aName).money(3, (m_paid))
            .money(4, (m_mode == 0 ? before : before + m_due - m_paid)).money(5, (due))
            .bind(6, m_note).bind(7, m_date).bind(8, m_number).run();
        balances();
        // One movement row per line.
        st(QStringLiteral(
                 "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, color_name,"
                 " gl_dj, gl_sl, gl_zje, gl_lr, a_name, ghs_sn, ghs_name, gl_sysl, gl_fdmc, gl_dqkc, gl_note,"
                 " gl_kc, gl_pjjj, gl_kczje, gl_checker, gl_chkrq, gl_sqsl, gl_sqje, t_ph, g_xlh)"
                 " SELECT 'cj', l.gl_djh, ?1, l.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name,"
                 " l.jh_dj, l.jh_sl, l.jh_zje, 0, l.a_name, ?2, ?3, l.jh_sl, '', 0, ?4,"
                 " 0, coalesce(g.g_pjjj, 0), 0, ?5, ?6, 0, 0, l.t_ph, NULL"
                 " FROM jxc_jhsp l JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.gl_djh = ?7 ORDER BY l.id"))
            .bind(1, m_date).bind(2, m_party).bind(3, m_partyName).bind(4, m_note).bind(5, m_checker)
            .bind(6, m_today).bind(7, m_number).run();
        // The goods: lines counted, the last price kept, each walked once.
        QMap<QString, QPair<int, qint64>> goods;
        st(QStringLiteral("SELECT g_sn, jh_dj FROM jxc_jhsp WHERE gl_djh = ? AND g_sn <> '00000000' ORDER BY id"))
            .bind(1, m_number).readAll([&](sqlite3_stmt *s) {
                auto &g = goods[text(s, 0)];
                ++g.first;
                g.second = units(s, 1);
            });
        Stmt &update = st(QStringLiteral("UPDATE jxc_goods SET g_kc = ?, g_pjjj = ?, g_hyj = ?,"
                                         " g_cgpl = coalesce(g_cgpl, 0) + ?, g_scjj = ?, ghs_sn = ? WHERE g_sn = ?"));
        for (auto it = goods.cbegin(); it != goods.cend(); ++it) {
            const Position p = walk(it.key());
            update.money(1, (p.stock)).money(2, (p.cost)).money(3, (p.value))
                .bind(4, qint64(it->first)).money(5, it->second).bind(6, m_party)
                .bind(7, it.key()).run();
        }
        log(QStringLiteral("进货单%1通过审核，共%2种商品").arg(m_number).arg(m_goodsLines));
        rawExec(m_db, "COMMIT");
    }

    void unapprove()
    {
        rawExec(m_db, "BEGIN IMMEDIATE");
        checks(false);
        st(QStringLiteral("UPDATE jxc_jhd SET j_status = 0, j_checker = '', j_chkrq = ''"
                                  " WHERE gl_djh = ? AND gl_djh LIKE 'CJ%'"))
            .bind(1, m_number).run();
        st(QStringLiteral("DELETE FROM jxc_ysyfk WHERE gl_djh = ? AND k_type = 'ghs'")).bind(1, m_number).run();
        balances();
        QMap<QString, int> goods;
        st(QStringLiteral("SELECT g_sn FROM jxc_jhsp WHERE gl_djh = ? AND g_sn <> '00000000' ORDER BY id"))
            .bind(1, m_number).readAll([&](sqlite3_stmt *s) { ++goods[text(s, 0)]; });
        st(QStringLiteral("DELETE FROM jxc_goodslist WHERE gl_djh = ?")).bind(1, m_number).run();
        Stmt &update = st(QStringLiteral("UPDATE jxc_goods SET g_kc = ?, g_pjjj = ?, g_hyj = ?,"
                                         " g_cgpl = coalesce(g_cgpl, 0) - ? WHERE g_sn = ?"));
        for (auto it = goods.cbegin(); it != goods.cend(); ++it) {
            const Position p = walk(it.key());
            update.money(1, (p.stock)).money(2, (p.cost)).money(3, (p.value))
                .bind(4, qint64(*it)).bind(5, it.key()).run();
        }
        log(QStringLiteral("取消审核采购入库单：") + m_number);
        rawExec(m_db, "COMMIT");
    }

private:
    // Each statement prepared once and kept, as a program keeps its statements.
    Stmt &st(const QString &sql)
    {
        auto &kept = m_statements[sql];
        if (!kept)
            kept = std::make_unique<Stmt>(m_db, sql);
        return *kept;
    }

    struct Position {
        qint64 stock = 0, value = 0, cost = 0;
    };

    static QString text(sqlite3_stmt *s, int c)
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)));
    }

    // The reads every action starts with; a refusal would end the floor.
    void checks(bool approving)
    {
        QString rights;
        st(QStringLiteral("SELECT cggl FROM jxc_role WHERE r_sn = '100001' ORDER BY id LIMIT 1"))
            .readAll([&](sqlite3_stmt *s) { rights = text(s, 0); });
        int status = -1;
        st(QStringLiteral("SELECT gl_djh, j_jhrq, ghs_sn, j_yfje, j_sfje, j_jsfs, j_note, a_name, j_status,"
                                  " j_yhje FROM jxc_jhd WHERE gl_djh = ? AND gl_djh LIKE 'CJ%' ORDER BY id LIMIT 1"))
            .bind(1, m_number).readAll([&](sqlite3_stmt *s) {
                m_date = text(s, 1);
                m_party = text(s, 2);
                m_due = units(s, 3);
                m_paid = units(s, 4);
                m_mode = sqlite3_column_int(s, 5);
                m_note = text(s, 6);
                m_aName = text(s, 7);
                status = sqlite3_column_int(s, 8);
            });
        st(QStringLiteral("SELECT ghs_name FROM jxc_ghsxx WHERE ghs_sn = ? ORDER BY id LIMIT 1"))
            .bind(1, m_party).readAll([&](sqlite3_stmt *s) { m_partyName = text(s, 0); });
        int settled = 0;
        st(QStringLiteral("SELECT max(CAST(nj_year AS INTEGER)) FROM jxc_nj"))
            .readAll([&](sqlite3_stmt *s) { settled = sqlite3_column_int(s, 0); });
        bool blocked = false;
        if (approving) {
            st(QStringLiteral("SELECT 1 FROM jxc_ghsxx WHERE ghs_sn = ? LIMIT 1")).bind(1, m_party).readAll();
            blocked = st(QStringLiteral("SELECT l.g_sn FROM jxc_jhsp l WHERE l.gl_djh = ? AND NOT EXISTS"
                                                " (SELECT 1 FROM jxc_goods g WHERE g.g_sn = l.g_sn) ORDER BY l.id LIMIT 1"))
                          .bind(1, m_number).readAll() > 0;
            blocked = blocked || st(QStringLiteral("SELECT 1 FROM jxc_kcpd WHERE pd_status = 0 AND pd_rq > ? LIMIT 1"))
                                         .bind(1, m_date).readAll() > 0;
            blocked = blocked || st(QStringLiteral("SELECT 1 FROM jxc_kcpd WHERE pd_rq > ? LIMIT 1"))
                                         .bind(1, m_date).readAll() > 0;
            m_goodsLines = 0;
            st(QStringLiteral("SELECT count(*) FROM jxc_jhsp WHERE gl_djh = ? AND g_sn <> '00000000'"))
                .bind(1, m_number).readAll([&](sqlite3_stmt *s) { m_goodsLines = sqlite3_column_int(s, 0); });
        } else {
            qint64 lastId = 0;
            QString lastDate;
            st(QStringLiteral("SELECT id, gl_kdrq FROM jxc_goodslist WHERE gl_djh = ? ORDER BY id DESC LIMIT 1"))
                .bind(1, m_number).readAll([&](sqlite3_stmt *s) {
                    lastId = sqlite3_column_int64(s, 0);
                    lastDate = text(s, 1);
                });
            blocked = st(QStringLiteral("SELECT 1 FROM jxc_goodslist WHERE gl_flag = 'pd' AND gl_kdrq >= ?"
                                                " AND id > ? LIMIT 1"))
                          .bind(1, lastDate).bind(2, lastId).readAll() > 0;
        }
        if (rights.size() < 2 || rights.at(1) != QLatin1Char('1') || status != (approving ? 0 : 1) || blocked
            || settled >= m_date.left(4).toInt())
            throw DbError(approving ? QStringLiteral("the floor cannot approve its document") : QStringLiteral("the floor cannot un-approve its document"));
    }

    // The supplier's running balances from the document's date on, and its outstanding amount.
    void balances()
    {
        qint64 balance = 0;
        st(QStringLiteral("SELECT k_ljje FROM jxc_ysyfk WHERE k_type = 'ghs' AND k_ghskh = ? AND k_rq < ?"
                                  " ORDER BY k_rq DESC, id DESC LIMIT 1"))
            .bind(1, m_party).bind(2, m_date).readAll([&](sqlite3_stmt *s) { balance = units(s, 0); });
        struct Row {
            qint64 id, change;
            std::optional<qint64> stored;
        };
        QVector<Row> rows;
        st(QStringLiteral("SELECT id, k_qcje, k_yfje, k_sfje, k_ljje FROM jxc_ysyfk"
                                  " WHERE k_type = 'ghs' AND k_ghskh = ? AND k_rq >= ? ORDER BY k_rq, id"))
            .bind(1, m_party).bind(2, m_date).readAll([&](sqlite3_stmt *s) {
                rows.append({sqlite3_column_int64(s, 0), units(s, 1) + units(s, 2) - units(s, 3),
                             sqlite3_column_type(s, 4) == SQLITE_NULL ? std::nullopt
                                                                       : std::optional<qint64>(units(s, 4))});
            });
        Stmt &update = st(QStringLiteral("UPDATE jxc_ysyfk SET k_ljje = ? WHERE id = ?"));
        for (const Row &r : std::as_const(rows)) {
            balance += r.change;
            if (r.stored != balance)
                update.money(1, (balance)).bind(2, r.id).run();
        }
        st(QStringLiteral("UPDATE jxc_ghsxx SET ghs_lwje = ? WHERE ghs_sn = ?"))
            .money(1, (balance)).bind(2, m_party).run();
    }

    // One goods' running figures from the document's date on (average cost: a
    // receipt onto stock adds its amount; every other row moves the value at
    // the running cost); the figures after its last row.
    Position walk(const QString &goods)
    {
        Position p;
        st(QStringLiteral("SELECT gl_kc, gl_kczje, gl_pjjj FROM jxc_goodslist WHERE g_sn = ? AND gl_kdrq < ?"
                                  " ORDER BY gl_kdrq DESC, id DESC LIMIT 1"))
            .bind(1, goods).bind(2, m_date).readAll([&](sqlite3_stmt *s) {
                p = {units(s, 0), units(s, 1), units(s, 2)};
            });
        struct Row {
            qint64 id;
            QByteArray flag;
            qint64 qty, amount;
            qint64 stored[6];
            bool null[6];
        };
        QVector<Row> rows;
        st(QStringLiteral("SELECT id, gl_flag, gl_sl, gl_zje, gl_sqsl, gl_sqje, gl_kc, gl_pjjj, gl_kczje, gl_lr"
                                  " FROM jxc_goodslist WHERE g_sn = ? AND gl_kdrq >= ? ORDER BY gl_kdrq, id"))
            .bind(1, goods).bind(2, m_date).readAll([&](sqlite3_stmt *s) {
                Row r{sqlite3_column_int64(s, 0), QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, 1))).trimmed().toLower(),
                      units(s, 2), units(s, 3), {}, {}};
                for (int c = 0; c < 6; ++c) {
                    r.null[c] = sqlite3_column_type(s, 4 + c) == SQLITE_NULL;
                    r.stored[c] = r.null[c] ? 0 : units(s, 4 + c);
                }
                rows.append(r);
            });
        Stmt &update = st(QStringLiteral("UPDATE jxc_goodslist SET gl_sqsl = ?, gl_sqje = ?, gl_kc = ?, gl_pjjj = ?,"
                                         " gl_kczje = ?, gl_lr = coalesce(?, gl_lr) WHERE id = ?"));
        for (const Row &r : std::as_const(rows)) {
            const Position b = p;
            const bool in = r.flag == "cj" || r.flag == "sc" || r.flag == "pd" || r.flag == "ct" || r.flag == "st";
            const bool out = r.flag == "xs" || r.flag == "ly" || r.flag == "xt" || r.flag == "lt";
            const bool receipt = r.flag == "cj" || r.flag == "sc";
            const bool profitRow = r.flag == "xs" || r.flag == "xt";
            const qint64 change = in ? r.qty : out ? -r.qty : 0;
            p.stock = b.stock + change;
            if (receipt && b.stock > 0) {
                p.value = b.value + r.amount;
                p.cost = p.stock == 0 ? b.cost : divUnits(p.value, p.stock);
            } else if (receipt && r.qty != 0) {
                p.value = mulDivUnits(p.stock, r.amount, r.qty);
                p.cost = p.stock == 0 ? divUnits(r.amount, r.qty) : divUnits(p.value, p.stock);
            } else {
                const qint64 moved = p.stock == 0 ? -b.value
                                     : b.stock == 0 ? qint64(roundedQuotient(__int128(change) * b.cost, Decimal::kOne))
                                                    : mulDivUnits(b.value, change, b.stock);
                p.value = b.value + moved;
                if (p.stock != 0)
                    p.cost = divUnits(p.value, p.stock);
            }
            const qint64 profit = r.amount - (b.value - p.value);
            const qint64 computed[] = {b.stock, b.value, p.stock, p.cost, p.value, profit};
            bool same = true;
            for (int c = 0; c < (profitRow ? 6 : 5) && same; ++c)
                same = !r.null[c] && r.stored[c] == computed[c];
            if (same)
                continue;
            for (int c = 0; c < 5; ++c)
                update.money(c + 1, (computed[c]));
            if (profitRow)
                update.money(6, (profit));
            else
                update.null(6);
            update.bind(7, r.id).run();
        }
        return p;
    }

    void log(const QString &note)
    {
        st(QStringLiteral("INSERT INTO jxc_log (log_time, a_name, log_note) VALUES (?, ?, ?)"))
            .bind(1, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
            .bind(2, m_checker).bind(3, note).run();
    }

    sqlite3 *m_db;
    std::map<QString, std::unique_ptr<Stmt>> m_statements;
    QString m_number, m_checker, m_today;
    QString m_date, m_party, m_partyName, m_note, m_aName;
    qint64 m_due = 0, m_paid = 0;
    int m_mode = 0;
    int m_goodsLines = 0;
};

// ---------------------------------------------------------------------------
// Floor 5b: a lean .xls writer of the benchmark's own, over typed columns.

// Little-endian bytes appended in place.
class Out {
public:
    Out &u8(unsigned v) { m_b.append(char(v)); return *this; }
    Out &u16(unsigned v) { put<quint16>(quint16(v)); return *this; }
    Out &u32(quint32 v) { put<quint32>(v); return *this; }
    Out &f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        put<quint64>(bits);
        return *this;
    }
    Out &raw(const char *p, qsizetype n) { m_b.append(p, n); return *this; }
    // A record: its type, then the payload written by `body`.
    template <typename F>
    Out &rec(unsigned type, F body)
    {
        u16(type);
        const qsizetype len = m_b.size();
        u16(0);
        body(*this);
        qToLittleEndian<quint16>(quint16(m_b.size() - len - 2), m_b.data() + len);
        return *this;
    }
    qsizetype size() const { return m_b.size(); }
    QByteArray &bytes() { return m_b; }

private:
    template <typename T>
    void put(T v)
    {
        const qsizetype at = m_b.size();
        m_b.resize(at + qsizetype(sizeof(T)));
        qToLittleEndian<T>(v, m_b.data() + at);
    }
    QByteArray m_b;
};

bool latin1Only(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

void chars(Out &o, const QString &s, bool compressed)
{
    for (QChar c : s) {
        o.u8(c.unicode() & 0xFF);
        if (!compressed)
            o.u8(c.unicode() >> 8);
    }
}

void shortString(Out &o, const QString &s)
{
    const bool c = latin1Only(s);
    o.u8(quint8(s.size())).u8(c ? 0 : 1);
    chars(o, s, c);
}

bool rkOf(double v, quint32 *rk)
{
    constexpr double limit = 536870912.0;
    if (v == std::floor(v) && std::fabs(v) < limit) {
        *rk = (quint32(qint32(v)) << 2) | 0x2;
        return true;
    }
    const double scaled = std::round(v * 100.0);
    if (std::fabs(scaled) < limit && scaled / 100.0 == v) {
        *rk = (quint32(qint32(scaled)) << 2) | 0x3;
        return true;
    }
    return false;
}

// Writes one sheet of at most 65,536 rows: the captions, then the rows of `cells`;
// the columns `formatted` as numbers in `format` (a missing value as 0), the other
// number columns as they are, texts as texts (an empty one as no cell). The
// workbook the program's export writes for such a list, byte for byte, in the same
// container. It leaves out every other kind of value (dates, a grid's own
// formatters, band captions), continuation sheets and cut texts: the benchmark's
// list has none of them.
void leanXls(const QString &path, const QString &sheetName, const ResultSet &cells, const QSet<int> &formatted,
             const QString &format)
{
    const int cols = cells.columnCount();
    const int rows = cells.rowCount() + 1;
    enum Kind : quint8 { None, Text, Number };
    struct C {
        Kind kind;
        quint16 xf;
        quint32 sst;
        double number;
    };
    QVector<C> grid;
    grid.reserve(qsizetype(rows) * cols);
    QHash<QString, quint32> index;
    QVector<QString> strings;
    quint32 total = 0;
    QVector<int> width(cols, 0);
    const auto text = [&](const QString &s, int c) {
        ++total;
        auto it = index.constFind(s);
        if (it == index.constEnd()) {
            it = index.insert(s, quint32(strings.size()));
            strings << s;
        }
        int n = 0;
        for (QChar ch : s)
            n += ch.unicode() >= 0x2E80 ? 2 : 1;
        width[c] = qMax(width[c], n);
        grid.append({Text, 15, *it, 0});
    };
    for (int c = 0; c < cols; ++c)
        text(cells.columns.at(c), c);
    for (const auto &row : cells.rows) {
        for (int c = 0; c < cols; ++c) {
            const QVariant &v = row.at(c);
            const int type = v.metaType().id();
            if (type == QMetaType::QString) {
                const QString s = v.toString();
                if (s.isEmpty())
                    grid.append({None, 15, 0, 0});
                else
                    text(s, c);
                continue;
            }
            if (v.isNull() && !formatted.contains(c)) {
                grid.append({None, 15, 0, 0});
                continue;
            }
            double d = v.isNull() ? 0.0 : v.toDouble();
            if (formatted.contains(c))
                d = double(std::llround(d * 1e6)) / 1e6;
            const double a = std::fabs(d);
            const int digits = a < 10 ? 1 : int(std::floor(std::log10(a))) + 1;
            // Room for the format's two decimals; a column without a format has none.
            width[c] = qMax(width[c], digits + (digits - 1) / 3 + (formatted.contains(c) ? 2 : 0) + 3);
            grid.append({Number, quint16(formatted.contains(c) ? 16 : 15), 0, d});
        }
    }

    Out o;
    o.bytes().reserve(qsizetype(rows) * cols * 14 + strings.size() * 24 + 65536);
    // The workbook's globals.
    o.rec(0x0809, [](Out &b) { b.u16(0x0600).u16(0x0005).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06); });
    o.rec(0x00E1, [](Out &b) { b.u16(0x04B0); });
    o.rec(0x00C1, [](Out &b) { b.u16(0); });
    o.rec(0x00E2, [](Out &) {});
    o.rec(0x0042, [](Out &b) { b.u16(0x04B0); });
    o.rec(0x0161, [](Out &b) { b.u16(0); });
    o.rec(0x013D, [](Out &b) { b.u16(1); });
    o.rec(0x009C, [](Out &b) { b.u16(0x000E); });
    for (unsigned t : {0x0019u, 0x0012u, 0x0013u, 0x01AFu, 0x01BCu, 0x0040u, 0x008Du})
        o.rec(t, [](Out &b) { b.u16(0); });
    o.rec(0x003D, [](Out &b) { b.u16(0).u16(0).u16(0x25BC).u16(0x1572).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258); });
    o.rec(0x0022, [](Out &b) { b.u16(0); });
    o.rec(0x000E, [](Out &b) { b.u16(1); });
    o.rec(0x01B7, [](Out &b) { b.u16(0); });
    o.rec(0x00DA, [](Out &b) { b.u16(0); });
    for (int i = 0; i < 5; ++i)
        o.rec(0x0031, [](Out &b) {
            b.u16(240).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0x86).u8(0);
            shortString(b, QStringLiteral("宋体"));
        });
    o.rec(0x041E, [&](Out &b) {
        const bool c = latin1Only(format);
        b.u16(164).u16(quint16(format.size())).u8(c ? 0 : 1);
        chars(b, format, c);
    });
    const auto xf = [&o](unsigned font, unsigned fmt, unsigned typeProt, unsigned used) {
        o.rec(0x00E0, [&](Out &b) { b.u16(font).u16(fmt).u16(typeProt).u8(0x20).u8(0).u8(0).u8(used).u32(0).u32(0).u16(0x20C0); });
    };
    xf(0, 0, 0xFFF5, 0x00);
    for (unsigned i = 1; i <= 14; ++i)
        xf(i <= 2 ? 1 : i <= 4 ? 2 : 0, 0, 0xFFF5, 0xF4);
    xf(0, 0, 0x0001, 0x00);
    xf(0, 164, 0x0001, 0x04);
    o.rec(0x0293, [](Out &b) { b.u16(0x8000).u8(0).u8(0xFF); });
    o.rec(0x0160, [](Out &b) { b.u16(1); });
    const qsizetype sheetPos = o.size() + 4;
    o.rec(0x0085, [&](Out &b) {
        b.u32(0).u8(0).u8(0);
        shortString(b, sheetName);
    });
    o.rec(0x008C, [](Out &b) { b.u16(86).u16(86); });
    // The shared strings in records of at most 8,224 bytes; a string starts a new
    // record when its head would part from its first character, or when it would
    // otherwise run over more than two records.
    {
        const int perBucket = qMax(8, int((strings.size() + 127) / 128));
        Out ext;
        ext.u16(quint16(perBucket));
        unsigned type = 0x00FC;
        Out rec;
        rec.u32(total).u32(quint32(strings.size()));
        qsizetype recStart = o.size();
        const auto flush = [&] {
            o.u16(type).u16(quint16(rec.size())).raw(rec.bytes().constData(), rec.size());
            type = 0x003C;
            recStart = o.size();
            rec = Out();
        };
        for (int i = 0; i < strings.size(); ++i) {
            const QString &s = strings.at(i);
            const bool compressed = latin1Only(s);
            const int unit = compressed ? 1 : 2;
            const int bytes = int(s.size()) * unit;
            const int need = 3 + bytes;
            const int here = 8224 - int(rec.size());
            if (here < 3 + unit || (need > here && need - here > 8223 && rec.size() > 0))
                flush();
            if (i % perBucket == 0)
                ext.u32(quint32(recStart + 4 + rec.size())).u16(quint16(4 + rec.size())).u16(0);
            rec.u16(quint16(s.size())).u8(compressed ? 0 : 1);
            int done = 0; // characters written
            while (done < s.size()) {
                int room = (8224 - int(rec.size())) / unit;
                if (room == 0) {
                    flush();
                    rec.u8(compressed ? 0 : 1);
                    room = (8224 - int(rec.size())) / unit;
                }
                const int n = qMin(room, int(s.size()) - done);
                chars(rec, s.mid(done, n), compressed);
                done += n;
            }
        }
        flush();
        o.u16(0x00FF).u16(quint16(ext.size())).raw(ext.bytes().constData(), ext.size());
    }
    o.rec(0x000A, [](Out &) {});
    qToLittleEndian<quint32>(quint32(o.size()), o.bytes().data() + sheetPos);

    // The sheet.
    o.rec(0x0809, [](Out &b) { b.u16(0x0600).u16(0x0010).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06); });
    o.rec(0x000D, [](Out &b) { b.u16(1); });
    o.rec(0x000C, [](Out &b) { b.u16(100); });
    o.rec(0x000F, [](Out &b) { b.u16(1); });
    o.rec(0x0011, [](Out &b) { b.u16(0); });
    o.rec(0x0010, [](Out &b) { b.f64(0.001); });
    o.rec(0x005F, [](Out &b) { b.u16(1); });
    o.rec(0x0080, [](Out &b) { b.u16(0).u16(0).u16(0).u16(0); });
    o.rec(0x0225, [](Out &b) { b.u16(0).u16(0x00FF); });
    o.rec(0x0081, [](Out &b) { b.u16(0x04C1); });
    o.rec(0x0055, [](Out &b) { b.u16(8); });
    for (int c = 0; c < cols; ++c)
        if (width.at(c) + 1 > 8)
            o.rec(0x007D, [&](Out &b) { b.u16(c).u16(c).u16(qMin(width.at(c) + 1, 80) * 256).u16(15).u16(0).u16(0); });
    o.rec(0x0200, [&](Out &b) { b.u32(0).u32(quint32(rows)).u16(0).u16(cols).u16(0); });
    for (int block = 0; block < rows; block += 32) {
        const int end = qMin(rows, block + 32);
        for (int r = block; r < end; ++r) {
            int lo = -1, hi = -1;
            for (int c = 0; c < cols; ++c)
                if (grid.at(r * cols + c).kind != None) {
                    if (lo < 0)
                        lo = c;
                    hi = c;
                }
            if (lo >= 0)
                o.rec(0x0208, [&](Out &b) { b.u16(r).u16(lo).u16(hi + 1).u16(0x00FF).u16(0).u16(0).u16(0x0100).u16(15); });
        }
        for (int r = block; r < end; ++r) {
            for (int c = 0; c < cols; ++c) {
                const C &cell = grid.at(r * cols + c);
                if (cell.kind == Text) {
                    o.u16(0x00FD).u16(10).u16(r).u16(c).u16(15).u32(cell.sst);
                } else if (cell.kind == Number) {
                    quint32 rk;
                    if (rkOf(cell.number, &rk))
                        o.u16(0x027E).u16(10).u16(r).u16(c).u16(cell.xf).u32(rk);
                    else
                        o.u16(0x0203).u16(14).u16(r).u16(c).u16(cell.xf).f64(cell.number);
                }
            }
        }
    }
    o.rec(0x023E, [](Out &b) { b.u16(0x06B6).u16(0).u16(0).u32(0x40).u16(0).u16(0).u32(0); });
    o.rec(0x000A, [](Out &) {});

    // The compound file around the workbook stream.
    GError *err = nullptr;
    GsfOutput *file = gsf_output_stdio_new(QFile::encodeName(path).constData(), &err);
    if (!file)
        throw DbError(QStringLiteral("the floor cannot write %1").arg(path));
    GsfOutfile *ole = gsf_outfile_msole_new(file);
    GsfOutput *stream = gsf_outfile_new_child(ole, "Workbook", FALSE);
    gsf_output_write(stream, gsize(o.size()), reinterpret_cast<const guint8 *>(o.bytes().constData()));
    gsf_output_close(stream);
    g_object_unref(stream);
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    if (!gsf_output_is_closed(file))
        gsf_output_close(file);
    g_object_unref(file);
}

// ---------------------------------------------------------------------------
// Floors of the statistics windows: their statements run bare, written here from the statement
// of the window's rows (without its order) and the order it names.

QString quotedField(QString field)
{
    return QLatin1Char('"') + field.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString orderText(const QVector<QueryModel::OrderTerm> &order)
{
    QStringList terms;
    for (const QueryModel::OrderTerm &t : order)
        terms << quotedField(t.field) + (t.descending ? QStringLiteral(" DESC") : QString());
    return terms.join(QStringLiteral(", "));
}

// The first page: the statement's first `rows` rows in its order.
QString firstPageSql(const QueryModel::PagedQuery &q, int rows)
{
    return QStringLiteral("SELECT * FROM (%1) ORDER BY %2 LIMIT %3").arg(q.parts.first().sql, orderText(q.order)).arg(rows);
}

// A later page: the `rows` rows after the row whose order values are bound as :a0, :a1 ... (none
// null): later in the first term, or equal in it and later in the next; the first term also as a
// range of its own, where an index on it starts.
QString afterSql(const QueryModel::PagedQuery &q, int rows)
{
    QString tail;
    for (int i = int(q.order.size()) - 1; i >= 0; --i) {
        const QueryModel::OrderTerm &t = q.order.at(i);
        const QString f = quotedField(t.field);
        const QString later = QStringLiteral("%1 %2 :a%3").arg(f, t.descending ? QStringLiteral("<") : QStringLiteral(">")).arg(i);
        tail = tail.isEmpty() ? later : QStringLiteral("(%1 OR (%2 = :a%3 AND %4))").arg(later, f).arg(i).arg(tail);
    }
    const QueryModel::OrderTerm &first = q.order.first();
    return QStringLiteral("SELECT * FROM (%1) WHERE %2 %3 :a0 AND %4 ORDER BY %5 LIMIT %6")
        .arg(q.parts.first().sql, quotedField(first.field), first.descending ? QStringLiteral("<=") : QStringLiteral(">="),
             tail, orderText(q.order))
        .arg(rows);
}

Params afterParams(const QueryModel::PagedQuery &q, const QVariantList &after)
{
    Params p = q.params;
    for (int i = 0; i < after.size(); ++i)
        p.named.insert(QStringLiteral("a%1").arg(i), after.at(i));
    return p;
}

// The first page sorted on `field`, then in the statement's own order: the page's keys found by
// the sort (the statement read for another order where it gives one), then its rows read by key.
void bareSortedPage(sqlite3 *db, const QueryModel::PagedQuery &q, const QString &field, int rows)
{
    const QueryModel::Part &part = q.parts.first();
    QStringList keys;
    Stmt(db, QStringLiteral("SELECT %1 FROM (%2) ORDER BY %3, %4 LIMIT %5")
                 .arg(quotedField(q.key), part.sortSql.isEmpty() ? part.sql : part.sortSql, quotedField(field),
                      orderText(q.order))
                 .arg(rows))
        .bind(q.params)
        .readAll([&](sqlite3_stmt *s) { keys << QString::number(sqlite3_column_int64(s, 0)); });
    Stmt(db, QStringLiteral("SELECT * FROM (%1) WHERE %2 IN (%3)").arg(part.sql, quotedField(q.key), keys.join(QLatin1Char(','))))
        .bind(q.params)
        .readAll();
}

// The first page of the rows of one movement code (bound as :qf), and their count and sums.
QString filteredSql(const QueryModel::PagedQuery &q, int rows)
{
    return QStringLiteral("SELECT * FROM (%1) WHERE gl_flag = :qf ORDER BY %2 LIMIT %3")
        .arg(q.parts.first().sql, orderText(q.order))
        .arg(rows);
}
QString filteredTotalsSql(const QueryModel::PagedQuery &q, const QStringList &sums)
{
    QStringList columns{QStringLiteral("count(*)")};
    for (const QString &f : sums)
        columns << QStringLiteral("jxc_sum(%1)").arg(quotedField(f));
    return QStringLiteral("SELECT %1 FROM (%2) WHERE gl_flag = :qf").arg(columns.join(QStringLiteral(", ")), q.parts.first().sql);
}
Params withFlag(Params p, const QString &flag)
{
    p.named.insert(QStringLiteral("qf"), flag);
    return p;
}

// Every row of a statement counted, and `fields` summed exactly in millionths, as the books keep
// them: what a window's footer must show.
struct BareSums {
    qint64 rows = 0;
    QHash<QString, qint64> sums;
};
BareSums bareSums(sqlite3 *db, const StatsQuery &q, const QStringList &fields)
{
    BareSums out;
    QHash<QString, __int128> sums;
    QVector<int> columns;
    Stmt st(db, q.sql);
    st.bind(q.params);
    out.rows = st.readAll([&](sqlite3_stmt *s) {
        if (columns.isEmpty())
            for (const QString &f : fields)
                for (int c = 0; c < sqlite3_column_count(s); ++c)
                    if (f.compare(QString::fromUtf8(sqlite3_column_name(s, c)), Qt::CaseInsensitive) == 0)
                        columns << c;
        for (int i = 0; i < columns.size(); ++i)
            sums[fields.at(i)] += units(s, columns.at(i));
    });
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
        out.sums.insert(it.key(), qint64(it.value()));
    return out;
}

// The process's memory as the kernel counts it: resident now, and at its peak since the peak
// was last set back (after the heap gave back what it holds free).
qint64 statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    return 0;
}
qint64 residentKb() { return statusKb("VmRSS:"); }
qint64 peakResidentKb() { return statusKb("VmHWM:"); }
void resetPeakMemory()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A paged list's memory: the process before it opened and at its peak through scrolling it to
// its end, sorting and filtering it.
struct ListMemory {
    QString list;
    qint64 rows = 0;
    double beforeMb = 0;
    double peakMb = 0;
    int setRows = 0;
};

// The print and export of every row of a list.
struct EveryRow {
    QString list;
    qint64 rows = 0;
    double printMs = 0;
    int pages = 0;
    double exportMs = 0;
};

// ---------------------------------------------------------------------------
// The account set: generated once per size and generator version, then copied.

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        if (!QFile::copy(file, target))
            throw DbError(QStringLiteral("cannot copy %1 to %2").arg(file, target));
    }
}

QString cacheFolder(const SetSize &size)
{
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.cache");
    return QStringLiteral("%1/jxc-bench/rows%2-v%3").arg(base).arg(size.rows).arg(kGeneratorVersion);
}

// The folder of the cached set of `size`, generated first when there is none.
QString cachedSet(const SetSize &size, const QDate &today)
{
    const QString cache = cacheFolder(size);
    if (QFile::exists(cache + QStringLiteral("/complete"))) {
        std::fprintf(stderr, "using the cached account set %s\n", qPrintable(cache));
        return cache;
    }
    QTemporaryDir gen;
    AppPaths::setProgramDir(gen.path());
    GeneratedSet set;
    {
        TF_DataModule dm;
        QElapsedTimer t;
        t.start();
        set = generate(dm, size, today);
        std::fprintf(stderr, "generated in %.1f s\n", t.elapsed() / 1000.0);
    }
    QDir(cache).removeRecursively();
    copyFolder(gen.path(), cache);
    QFile notes(cache + QStringLiteral("/complete"));
    if (notes.open(QIODevice::WriteOnly))
        notes.write(set.notes.join(QLatin1Char('\n')).toUtf8());
    return cache;
}

QString fmt(std::optional<double> v, int places = 1)
{
    return v ? QString::number(*v, 'f', places) : QStringLiteral("—");
}


} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral("Times the program's operations beside their floors."));
    cl.addHelpOption();
    cl.addOption({QStringLiteral("rows"), QStringLiteral("Stock movement rows of the account set."),
                  QStringLiteral("N"), QStringLiteral("100000")});
    cl.addOption({QStringLiteral("keep"), QStringLiteral("Leave the generated program folder in FOLDER."),
                  QStringLiteral("FOLDER")});
    cl.addOption({QStringLiteral("check"), QStringLiteral("Check the books of the generated set first, and exit non-zero "
                                                          "when they break a rule or a ratio misses its goal.")});
    cl.addOption({QStringLiteral("only"), QStringLiteral("Run only the operations listed (\"1,5\"), for profiling."),
                  QStringLiteral("LIST")});
    cl.addOption({QStringLiteral("windows"),
                  QStringLiteral("Time only the statistics windows listed (\"TF_Jxcmx,TF_Jxchz\"), for profiling."),
                  QStringLiteral("LIST")});
    cl.process(app);
    const SetSize size = SetSize::forRows(cl.value(QStringLiteral("rows")).toInt());
    const QDate today = QDate::currentDate();
    const QStringList only = cl.value(QStringLiteral("only")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto wanted = [&only](int op) { return only.isEmpty() || only.contains(QString::number(op)); };
    const QStringList onlyWindows = cl.value(QStringLiteral("windows")).split(QLatin1Char(','), Qt::SkipEmptyParts);

    try {
        // Generate or take the cached set.
        const QString cache = cachedSet(size, today);
        GeneratedSet set;
        QStringList notes;
        {
            QFile f(cache + QStringLiteral("/complete"));
            if (f.open(QIODevice::ReadOnly))
                notes = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        if (cl.isSet(QStringLiteral("keep")))
            copyFolder(cache, cl.value(QStringLiteral("keep")));

        QTemporaryDir work;
        copyFolder(cache, work.path());
        AppPaths::setProgramDir(work.path());
        TF_DataModule dm;
        Database &db = dm.ADOConn();
        // The program brings an account set up to date when an operator logs in.
        upgradeDatabase(db);
        sqlite3 *raw = db.handle();
        set = readSet(dm, size);
        registerDocumentLogic();
        const qint64 movementRows = db.scalar(QStringLiteral("SELECT count(*) FROM jxc_goodslist")).toLongLong();
        if (cl.isSet(QStringLiteral("check"))) {
            // The generated books must keep their rules, or the timings measure a wrong set.
            QElapsedTimer t;
            t.start();
            const QStringList broken = checkInvariants(db);
            std::fprintf(stderr, "books checked in %.1f s: %s\n", t.elapsed() / 1000.0,
                         broken.isEmpty() ? "sound" : "broken");
            for (const QString &b : broken.mid(0, 20))
                std::fprintf(stderr, "  %s\n", qPrintable(b));
            if (!broken.isEmpty())
                return 3;
        }
        const QString loadBefore = machineLoad();
        QVector<Row> rows;
        ApproveOptions options;
        options.czyName = QStringLiteral("admin");
        options.roleSn = QStringLiteral("100001"); // the built-in role: every right
        options.xsjgts = QStringLiteral("1");
        options.today = today;

        auto saveDoc = [&](DocKind kind, const QDate &date, const QStringList &goods, int i) {
            QVector<EnteredLine> lines;
            for (const QString &g : goods) {
                EnteredLine l{g, {}};
                if (kind == DocKind::Spxs) {
                    l.values = saleLineValues(Decimal(10), Decimal(1), Decimal(1), QString());
                } else {
                    l.values.quantity = Decimal(1);
                    l.values.price = Decimal(10);
                    l.values.amount = Decimal(10);
                }
                lines << l;
            }
            return enterDocument(db, kind, date, lines, partyFor(dm, kind, set, i), options.czyName);
        };
        auto mustDo = [](const ActionResult &r) {
            if (!r.done)
                throw DbError(r.refusal);
        };

        // 1. Approve and un-approve a 200-line purchase receipt dated today.
        if (wanted(1)) {
            std::fprintf(stderr, "1. approval\n");
            const QStringList goods = set.goods.mid(0, std::min<int>(200, set.goods.size()));
            const QString number = saveDoc(DocKind::Cgjh, today, goods, 0);
            Row r{QStringLiteral("1. approve + un-approve a purchase receipt"), goods.size()};
            ApprovalFloor floor(raw, number, options.czyName, today);
            // What an approval leaves, but the log's clock and the rows' own numbers.
            const QString goodsList = QLatin1Char('\'') + goods.join(QStringLiteral("','")) + QLatin1Char('\'');
            const auto state = [&] {
                return dump(raw, QStringLiteral("SELECT * FROM jxc_jhd WHERE gl_djh = ?"), {number})
                       + dump(raw, QStringLiteral("SELECT k_ghskh, a_name, u_sn, k_fkfs, k_sfje, k_yhje, k_qcje, k_ljje,"
                                                  " k_yfje, k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh"
                                                  " FROM jxc_ysyfk WHERE k_type = 'ghs' ORDER BY k_rq, id"))
                       + dump(raw, QStringLiteral("SELECT * FROM jxc_ghsxx ORDER BY id"))
                       + dump(raw, QStringLiteral("SELECT gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name,"
                                                  " color_name, gl_dj, gl_sl, gl_zje, gl_lr, a_name, ghs_sn, ghs_name,"
                                                  " gl_sysl, gl_fdmc, gl_dqkc, gl_note, gl_kc, gl_pjjj, gl_kczje, gl_checker,"
                                                  " gl_chkrq, gl_sqsl, gl_sqje, t_ph, g_xlh FROM jxc_goodslist"
                                                  " WHERE g_sn IN (%1) AND gl_kdrq >= ? ORDER BY g_sn, gl_kdrq, id")
                                       .arg(goodsList),
                              {today.toString(Qt::ISODate)})
                       + dump(raw, QStringLiteral("SELECT * FROM jxc_goods WHERE g_sn IN (%1) ORDER BY id").arg(goodsList))
                       + dump(raw, QStringLiteral("SELECT a_name, log_note FROM jxc_log ORDER BY id DESC LIMIT 1"));
            };
            // The floor must leave the rows the program leaves, approved and un-approved.
            mustDo(approveDocument(db, DocKind::Cgjh, number, options));
            const QString programApproved = state();
            mustDo(unapproveDocument(db, DocKind::Cgjh, number, options));
            const QString programBack = state();
            floor.approve();
            const QString floorApproved = state();
            floor.unapprove();
            const QString floorBack = state();
            if (floorApproved != programApproved || floorBack != programBack) {
                const bool approved = floorApproved != programApproved;
                r.note = QStringLiteral("the floor leaves other rows than the program (%1)")
                             .arg(approved ? QStringLiteral("approved") : QStringLiteral("un-approved"));
                const QStringList a = (approved ? programApproved : programBack).split(QLatin1Char('\n'));
                const QStringList b = (approved ? floorApproved : floorBack).split(QLatin1Char('\n'));
                for (int i = 0; i < qMax(a.size(), b.size()); ++i)
                    if (a.value(i) != b.value(i)) {
                        std::fprintf(stderr, "  program: %s\n  floor:   %s\n", qPrintable(a.value(i)), qPrintable(b.value(i)));
                        break;
                    }
            }
            const QVector<double> ms = timeInterleaved(
                7, {Side{[&] {
                        mustDo(approveDocument(db, DocKind::Cgjh, number, options));
                        mustDo(unapproveDocument(db, DocKind::Cgjh, number, options));
                    }},
                    Side{[&] {
                        floor.approve();
                        floor.unapprove();
                    }}});
            r.programMs = ms.at(0);
            r.floorMs = ms.at(1);
            r.goal = kApprovalGoal;
            rows << r;
            deletePendingDocument(db, DocKind::Cgjh, number, options.roleSn);
        }

        // 2. Approve a back-dated document of goods with many later movement rows.
        if (wanted(2)) {
            std::fprintf(stderr, "2. back-dated approval\n");
            const DocKind kind = DocKind::Spxs;
            const QDate back = today.addDays(-365);
            const QString number = saveDoc(kind, back, set.hotGoods, 0);
            qint64 later = 0;
            for (const QString &g : set.hotGoods)
                later += db.scalar(QStringLiteral("SELECT count(*) FROM jxc_goodslist WHERE g_sn = ? AND gl_kdrq >= ?"),
                                   {g, back.toString(Qt::ISODate)})
                             .toLongLong();
            Row r{QStringLiteral("2. approve a sale dated a year back"), later};
            // The floor walks each hot goods' rows from the document's date and rewrites their
            // running figures, with prepared statements in one transaction. It leaves out writing
            // the document's own rows and checks (as floor 1 has them) and the costing rule's
            // rounding: the walk over the later rows is the work that grows with the books.
            // The floor commits its writes, as the approval does: the pages it
            // changed go to the journal and the file. Its running values are
            // rough, so the program's own recomputation puts them right again
            // between runs (untimed).
            const auto floorWalk = [&] {
                rawExec(raw, "BEGIN");
                Stmt sel(raw, QStringLiteral("SELECT id, gl_sl, gl_zje FROM jxc_goodslist WHERE g_sn = ? AND gl_kdrq >= ?"
                                             " ORDER BY gl_kdrq, id"));
                Stmt upd(raw, QStringLiteral("UPDATE jxc_goodslist SET gl_sqsl = ?, gl_sqje = ?, gl_kc = ?, gl_pjjj = ?,"
                                             " gl_kczje = ? WHERE id = ?"));
                for (const QString &g : set.hotGoods) {
                    double kc = 1000, value = 10000;
                    QVector<std::tuple<qint64, double, double>> walk;
                    sel.bind(1, g).bind(2, back.toString(Qt::ISODate)).readAll([&](sqlite3_stmt *s) {
                        walk.append({sqlite3_column_int64(s, 0), sqlite3_column_double(s, 1),
                                     sqlite3_column_double(s, 2)});
                    });
                    for (const auto &[id, sl, zje] : walk) {
                        const double cost = kc > 0 ? value / kc : 0;
                        upd.bind(1, kc).bind(2, value);
                        kc += sl;
                        value += zje;
                        upd.bind(3, kc).bind(4, cost).bind(5, value).bind(6, id).run();
                    }
                }
                rawExec(raw, "COMMIT");
            };
            const QVector<double> ms = timeInterleaved(
                5, {Side{[&] { mustDo(approveDocument(db, kind, number, options)); },
                         [&] { mustDo(unapproveDocument(db, kind, number, options)); }},
                    Side{floorWalk, [&] {
                             for (const QString &g : set.hotGoods)
                                 recomputeStockLedger(db, g, back.toString(Qt::ISODate));
                         }}});
            r.programMs = ms.at(0);
            r.floorMs = ms.at(1);
            r.goal = kBackDatedGoal;
            rows << r;
            deletePendingDocument(db, kind, number, options.roleSn);
        }

        // 3. Each statistics window over the whole two years and a half: its first screen, a page
        // deep in its list, a sort on a column and 数据过滤, each beside the same work done by its
        // bare statements; the process's memory through all of them; and the print and export of
        // every row. They run on a set of 200,000 movement rows unless --rows asks for a size.
        QVector<ListMemory> memory;
        QVector<EveryRow> everyRow;
        if (wanted(3)) {
            std::fprintf(stderr, "3. statistics\n");
            const SetSize statsSize = cl.isSet(QStringLiteral("rows")) ? size : SetSize::forRows(kStatsRows);
            std::optional<QTemporaryDir> statsWork;
            std::unique_ptr<TF_DataModule> statsDm;
            TF_DataModule *sdm = &dm;
            if (statsSize.rows != size.rows) {
                const QString statsCache = cachedSet(statsSize, today);
                statsWork.emplace();
                copyFolder(statsCache, statsWork->path());
                AppPaths::setProgramDir(statsWork->path());
                statsDm = std::make_unique<TF_DataModule>();
                upgradeDatabase(statsDm->ADOConn());
                sdm = statsDm.get();
            }
            sqlite3 *statsRaw = sdm->ADOConn().handle();
            const qint64 statsRows =
                sdm->ADOConn().scalar(QStringLiteral("SELECT count(*) FROM jxc_goodslist")).toLongLong();
            registerProgramWindows(WindowRegistry::instance(), *sdm);
            const StatsPeriod period{today.addDays(-900), today};
            MovementFilter filter;
            filter.period = period;
            // A period before any business: the window does all it does but list rows.
            const StatsPeriod empty{QDate(1990, 1, 1), QDate(1990, 1, 1)};
            MovementFilter emptyFilter;
            emptyFilter.period = empty;
            // The program's clock stands on a day without business while the windows run, so
            // that the search a window opens with (this month's) finds nothing: every timing
            // holds the search over the period alone.
            setClock([] { return QDateTime(QDate(1990, 1, 15), QTime(10, 0)); });
            struct Window {
                QString cls;
                QString caption;
                bool paged = true;
                QueryModel::PagedQuery rows, emptyRows; // a paged window's statement
                StatsQuery whole, emptyWhole;           // every row at once in the list's order
                StatsQuery totals, emptyTotals;         // the footer's statement
                QStringList sums;                       // the footer's summed fields
                QString filterFlag;                     // the first code of its 数据过滤, if any
            };
            QVector<Window> windows;
            for (const StatsMember &m : statsMembers()) {
                Window w{m.windowClass, m.caption};
                w.rows = statsRowsPaged(m, period, QString(), QString());
                w.emptyRows = statsRowsPaged(m, empty, QString(), QString());
                w.whole = statsRowsQuery(m, period, QString(), QString());
                w.totals = statsTotalsQuery(m, period, QString(), QString());
                w.emptyTotals = statsTotalsQuery(m, empty, QString(), QString());
                w.sums = m.profit ? QStringList{"gl_sl", "gl_zje", "glcbj", "xslr", "gl_lr"} : QStringList{"gl_sl", "gl_zje"};
                w.filterFlag = m.filters.at(1).flag;
                windows << w;
            }
            {
                Window w{QStringLiteral("TF_Jxcmx"), QStringLiteral("进销存明细表")};
                w.rows = movementDetailPaged(filter);
                w.emptyRows = movementDetailPaged(emptyFilter);
                w.whole = movementDetailQuery(filter);
                w.totals = movementDetailSums(filter);
                w.emptyTotals = movementDetailSums(emptyFilter);
                w.sums = {"rksl", "rkje", "cksl", "ckje"};
                windows << w;
            }
            {
                Window w{QStringLiteral("TF_Jxchz"), QStringLiteral("进销存汇总表")};
                w.paged = false;
                w.whole = movementSummaryQuery(filter);
                w.emptyWhole = movementSummaryQuery(emptyFilter);
                w.sums = {"gl_kc", "gl_kczje", "rksl", "rkzje", "cksl", "ckzje", "glkc", "glkczje"};
                windows << w;
            }
            Row all{QStringLiteral("3. all nine statistics windows: first screen"), statsRows};
            all.programMs = 0;
            all.floorMs = 0;
            all.fixedMs = 0;
            // The first window made pays for what every later one finds ready (styles, fonts):
            // made once before the clock starts.
            if (!windows.isEmpty())
                std::unique_ptr<QDialog>(WindowRegistry::instance().create(windows.first().cls, nullptr))->show();
            for (const Window &win : windows) {
                if (!onlyWindows.isEmpty() && !onlyWindows.contains(win.cls))
                    continue;
                std::fprintf(stderr, "   %s\n", qPrintable(win.cls));
                // The program keeps a window once made: its teardown is no part of opening it.
                std::unique_ptr<QDialog> w;
                TF_StatsForm *form = nullptr;
                const auto make = [&](const StatsPeriod &p) {
                    w.reset(WindowRegistry::instance().create(win.cls, nullptr));
                    form = qobject_cast<TF_StatsForm *>(w.get());
                    if (!form)
                        throw DbError(QStringLiteral("no statistics window %1").arg(win.cls));
                    form->show();
                    form->setPeriod(p.from, p.to);
                    form->search();
                    QCoreApplication::processEvents();
                };
                const auto listOf = [&]() -> QueryModel & { return *form->grid->model(); };

                // 3a. The first screen: the window made and shown, the search over the period, its
                // first rows and its footer painted. The floor is the window's statements run bare,
                // every column of every row they give read: the first page of its rows (all of
                // them for the summary, which reads its goods at once) and the footer's totals
                // statement. It leaves out turning the cells into the grid's columns and painting.
                Row r{QStringLiteral("3. %1 (%2): first screen").arg(win.caption, win.cls), 0};
                const auto open = [&](const StatsPeriod &p) { return Side{[&, p] { make(p); }, [&] { w.reset(); }}; };
                const auto bareFirst = [&](const Window &x, bool overEmpty) {
                    return Side{[&, overEmpty] {
                        if (x.paged) {
                            const QueryModel::PagedQuery &q = overEmpty ? x.emptyRows : x.rows;
                            Stmt(statsRaw, firstPageSql(q, kStatsPageRows)).bind(q.params).readAll();
                            const StatsQuery &t = overEmpty ? x.emptyTotals : x.totals;
                            Stmt(statsRaw, t.sql).bind(t.params).readAll();
                        } else {
                            const StatsQuery &q = overEmpty ? x.emptyWhole : x.whole;
                            Stmt(statsRaw, q.sql).bind(q.params).readAll();
                        }
                    }};
                };
                const QVector<double> ms =
                    timeInterleaved(3, {open(empty), bareFirst(win, true), open(period), bareFirst(win, false)});
                // The fixed opening cost: making, showing and painting the window, the program's
                // work around its searches, over a period without business, less its statements
                // over that period: no query work.
                r.fixedMs = ms.at(0) - ms.at(1);
                r.programMs = ms.at(2);
                r.floorMs = ms.at(3);
                r.size = Stmt(statsRaw, win.whole.sql).bind(win.whole.params).readAll();
                r.goal = kListGoal;
                r.setRows = statsSize.rows;
                // What the window shows is checked against the bare statements: its first rows,
                // and its footer's count and sums against an exact sum of every row.
                make(period);
                const qint64 shown = form->grid->rowCount();
                const qint64 wantShown = win.paged ? qMin<qint64>(r.size, kStatsPageRows) : r.size;
                if (shown != wantShown) {
                    r.note = QStringLiteral("the window listed %1 rows, not %2").arg(shown).arg(wantShown);
                    r.wrong = true;
                }
                const QueryModel::Totals &footer = listOf().totals(win.sums);
                const BareSums bare = bareSums(statsRaw, win.whole, win.sums);
                QStringList differ;
                if (footer.failed() || footer.rows != bare.rows)
                    differ << QStringLiteral("count %1 (bare %2)").arg(footer.failed() ? footer.error : QString::number(footer.rows)).arg(bare.rows);
                for (const QString &f : win.sums)
                    if (footer.sums.value(f).units() != bare.sums.value(f))
                        differ << QStringLiteral("%1 %2 (bare %3)")
                                      .arg(f, footer.sums.value(f).toString(), Decimal::fromUnits(bare.sums.value(f)).toString());
                if (!differ.isEmpty()) {
                    r.note += (r.note.isEmpty() ? QString() : QStringLiteral("; ")) + QStringLiteral("the footer differs: ") + differ.join(QStringLiteral(", "));
                    r.wrong = true;
                }
                w.reset();
                *all.programMs += *r.programMs;
                *all.floorMs += *r.floorMs;
                *all.fixedMs += *r.fixedMs;
                rows << r;
                if (!win.paged)
                    continue;

                // 3b. A page deep in the list: the list read to its end page by page, as it
                // scrolls, each page timed (the page read, added to the grid and painted). The
                // floor is the deepest full page's statement run bare: the window's statement
                // from the row before the page on, in its order, the page's rows read. The
                // process's peak memory is taken through the first run, its sort and its filter.
                const QueryModel::PagedQuery &q = win.rows;
                const QString sortField = QStringLiteral("g_name");
                Row page{QString(), 0};
                QVector<double> deepMs, slowestMs, floorMs;
                QVariantList deepAfter;
                int deepFirst = 0, pages = 0;
                qint64 baseKb = 0, peakKb = 0;
                for (int run = 0; run < 3; ++run) {
                    resetPeakMemory();
                    if (run == 0)
                        baseKb = residentKb();
                    make(period);
                    QueryModel &list = listOf();
                    double slowest = 0, deepest = 0;
                    pages = 1;
                    while (list.canFetchMore()) {
                        const int before = list.rowCount();
                        QVariantList after;
                        for (const QueryModel::OrderTerm &t : q.order)
                            after << list.value(before - 1, t.field);
                        QElapsedTimer t;
                        t.start();
                        list.fetchMore();
                        QCoreApplication::processEvents();
                        const double pageMs = t.nsecsElapsed() / 1e6;
                        ++pages;
                        slowest = qMax(slowest, pageMs);
                        if (list.rowCount() - before == kStatsPageRows) {
                            deepest = pageMs;
                            deepFirst = before;
                            deepAfter = after;
                        }
                    }
                    deepMs << deepest;
                    slowestMs << slowest;
                    if (run == 0) {
                        // Then sorted and filtered, as an operator does.
                        QHeaderView *head = form->grid->view()->horizontalHeader();
                        Q_EMIT head->sectionClicked(list.column(sortField));
                        QCoreApplication::processEvents();
                        if (auto *stats = qobject_cast<TF_StatsWindow *>(form)) {
                            stats->PopupMenu_Filter->actions().at(1)->trigger();
                            QCoreApplication::processEvents();
                        }
                        peakKb = peakResidentKb();
                    }
                    w.reset();
                    QElapsedTimer t;
                    t.start();
                    if (!deepAfter.isEmpty())
                        Stmt(statsRaw, afterSql(q, kStatsPageRows)).bind(afterParams(q, deepAfter)).readAll();
                    floorMs << t.nsecsElapsed() / 1e6;
                }
                page.op = QStringLiteral("3. %1: a page deep in the list (rows %L2–%L3)")
                              .arg(win.caption)
                              .arg(deepFirst + 1)
                              .arg(qMin<qint64>(deepFirst + kStatsPageRows, r.size));
                page.size = r.size;
                if (!deepAfter.isEmpty()) {
                    page.programMs = median(deepMs);
                    page.floorMs = median(floorMs);
                    page.alsoMs = median(slowestMs);
                    page.note = QStringLiteral("%1 pages read to the end; the slowest page %2 ms (median of the runs)")
                                    .arg(pages)
                                    .arg(fmt(page.alsoMs));
                } else {
                    page.note = QStringLiteral("the list has no full page after its first");
                }
                page.goal = kPageGoal;
                page.setRows = statsSize.rows;
                rows << page;
                memory << ListMemory{win.caption, r.size, baseKb / 1024.0, peakKb / 1024.0, statsSize.rows};

                // 3c. A sort on a column: a click on the head of 商品名称 (a text column, no index
                // of the ledger in its order: every row of the period read), its first rows
                // painted; the footer stands. The floor is the window's statement ordered by that
                // column, then the window's own order: the first page's keys, then its rows by key.
                Row sort{QStringLiteral("3. %1: sort by 商品名称").arg(win.caption), r.size};
                make(period);
                const QVector<double> sortMs = timeInterleaved(
                    3, {Side{[&] {
                                 Q_EMIT form->grid->view()->horizontalHeader()->sectionClicked(listOf().column(sortField));
                                 QCoreApplication::processEvents();
                             },
                             {},
                             [&] {
                                 listOf().setSort(QString());
                                 form->search();
                                 QCoreApplication::processEvents();
                             }},
                        Side{[&] { bareSortedPage(statsRaw, q, sortField, kStatsPageRows); }}});
                sort.programMs = sortMs.at(0);
                sort.floorMs = sortMs.at(1);
                sort.goal = kSortGoal;
                sort.setRows = statsSize.rows;
                if (listOf().sortField() != sortField) {
                    sort.note = QStringLiteral("the list is not sorted by %1").arg(sortField);
                    sort.wrong = true;
                }
                rows << sort;

                // 3d. 数据过滤: the menu's first kind, its first rows and the footer over them
                // painted. The floor is the window's statement narrowed to that kind, its first
                // page read, and the footer's count and sums over it, run bare.
                if (!win.filterFlag.isEmpty()) {
                    auto *stats = qobject_cast<TF_StatsWindow *>(form);
                    Row filt{QStringLiteral("3. %1: 数据过滤 %2").arg(win.caption, stats->PopupMenu_Filter->actions().at(1)->text()),
                             0};
                    filt.size = Stmt(statsRaw, QStringLiteral("SELECT 1 FROM (%1) WHERE gl_flag = :qf").arg(q.parts.first().sql))
                                    .bind(withFlag(q.params, win.filterFlag))
                                    .readAll();
                    const QVector<double> filterMs = timeInterleaved(
                        3, {Side{[&] {
                                     stats->PopupMenu_Filter->actions().at(1)->trigger();
                                     QCoreApplication::processEvents();
                                 },
                                 {},
                                 [&] {
                                     listOf().setSort(QString());
                                     form->search();
                                     QCoreApplication::processEvents();
                                 }},
                            Side{[&] {
                                const Params p = withFlag(q.params, win.filterFlag);
                                Stmt(statsRaw, filteredSql(q, kStatsPageRows)).bind(p).readAll();
                                Stmt(statsRaw, filteredTotalsSql(q, win.sums)).bind(p).readAll();
                            }}});
                    filt.programMs = filterMs.at(0);
                    filt.floorMs = filterMs.at(1);
                    filt.goal = kFilterGoal;
                    filt.setRows = statsSize.rows;
                    const QueryModel::Totals &t = listOf().totals(win.sums);
                    if (t.failed() || t.rows != filt.size) {
                        filt.note = QStringLiteral("the footer counts %1, the bare statement %2")
                                        .arg(t.failed() ? t.error : QString::number(t.rows))
                                        .arg(filt.size);
                        filt.wrong = true;
                    }
                    rows << filt;
                }

                // 3e. Print and export of every row, once each, on the largest lists: the print
                // reads its rows and lays out its pages (what the preview shows first), the export
                // reads every row of the list and writes the workbook.
                if (win.cls == QLatin1String("TF_Shdzd") || win.cls == QLatin1String("TF_Jxcmx")) {
                    EveryRow e{win.caption, r.size};
                    make(period);
                    QElapsedTimer t;
                    t.start();
                    Report report;
                    if (auto *stats = qobject_cast<TF_StatsWindow *>(form))
                        report = stats->listReport();
                    else
                        report = qobject_cast<TF_MovementWindow *>(form)->listReport();
                    const PreparedReport prepared = report.prepare();
                    e.printMs = t.nsecsElapsed() / 1e6;
                    e.pages = int(prepared.pages.size());
                    w.reset();
                    make(period);
                    const QString xls = work.filePath(QStringLiteral("every-row.xls"));
                    t.start();
                    form->grid->model()->fetchAll();
                    form->grid->exportXls(xls);
                    e.exportMs = t.nsecsElapsed() / 1e6;
                    QFile::remove(xls);
                    everyRow << e;
                }
                w.reset();
            }
            all.goal = kNoGoal;
            all.note = QStringLiteral("the first screens above together, on a set of %1 movement rows").arg(statsRows);
            rows << all;
            setClock({});
            // The windows of the registry work on the main set again.
            registerProgramWindows(WindowRegistry::instance(), dm);
            AppPaths::setProgramDir(work.path());
            // The heap the print and export of every row grew is given back, so that the
            // operations after these start as they would alone.
            malloc_trim(0);
        }

        // 4. The goods list: open, and one keystroke of its filter.
        if (wanted(4)) {
            std::fprintf(stderr, "4. goods list\n");
            const qint64 goodsCount = db.scalar(QStringLiteral("SELECT count(*) FROM jxc_goods")).toLongLong();
            Row open{QStringLiteral("4a. goods list: open"), goodsCount};
            // The floor is the list's statement run bare, every column of every row read; it
            // leaves out making the window, turning the cells into the grid's columns and
            // painting them.
            const QVector<double> openMs = timeInterleaved(5, {Side{[&] {
                                                                     TF_Spxxgl w(dm);
                                                                     w.show();
                                                                     QCoreApplication::processEvents();
                                                                 }},
                                                                 Side{[&] {
                                                                     Stmt(raw, goodsListSql(GoodsView::Opening)).readAll();
                                                                 }}});
            open.programMs = openMs.at(0);
            open.floorMs = openMs.at(1);
            open.goal = kGoodsListGoal;
            rows << open;

            Row key{QStringLiteral("4b. goods list: one filter keystroke"), goodsCount};
            TF_Spxxgl w(dm);
            w.show();
            QCoreApplication::processEvents();

            // The floor is the same in-memory filter over the same rows: the goods list's
            // rows read beforehand into columns as the grid holds them, and each row's
            // searched texts matched against the key, ignoring case. It leaves out
            // rebuilding and painting the grid's visible rows, which no filter needs.
            const ColumnResult goodsRows = db.queryColumns(goodsListSql(GoodsView::Opening));
            QVector<QPair<int, QString>> terms;
            for (const auto &[field, text] : goodsKeyTerms(QStringLiteral("1")))
                if (const int c = goodsRows.column(field); c >= 0 && !text.isEmpty())
                    terms.append({c, text});
            qint64 matched = 0;
            const auto floorFilter = [&] {
                QVector<int> shown;
                shown.reserve(goodsRows.rowCount());
                for (int row = 0; row < goodsRows.rowCount(); ++row) {
                    for (const auto &[c, text] : terms) {
                        if (goodsRows.cells.at(c).text(row).contains(text, Qt::CaseInsensitive)) {
                            shown << row;
                            break;
                        }
                    }
                }
                matched = shown.size();
            };
            const QVector<double> keyMs = timeInterleaved(5, {Side{[&] {
                                                                    w.edtKey->setText(QStringLiteral("1"));
                                                                    QCoreApplication::processEvents();
                                                                },
                                                                [&] { w.edtKey->clear(); }},
                                                               Side{floorFilter}});
            key.programMs = keyMs.at(0);
            key.floorMs = keyMs.at(1);
            w.edtKey->setText(QStringLiteral("1"));
            QCoreApplication::processEvents();
            if (matched != w.grid->rowCount())
                key.note = QStringLiteral("the window showed %1 goods, the floor's filter %2")
                               .arg(w.grid->rowCount())
                               .arg(matched);
            key.goal = kKeystrokeGoal;
            rows << key;
        }

        // 5. Import 5,000 goods rows from a workbook; export a 65,000-row list to .xls.
        if (wanted(5)) {
            std::fprintf(stderr, "5. spreadsheets\n");
            const int importRows = 5000;
            XlsOutSheet sheet{QStringLiteral("goods"), {}};
            sheet.rows << QVector<QVariant>{QStringLiteral("商品名称"), QStringLiteral("单位"),
                                            QStringLiteral("规格型号"), QStringLiteral("预设进价"),
                                            QStringLiteral("预设售价")};
            for (int i = 0; i < importRows; ++i)
                sheet.rows << QVector<QVariant>{QStringLiteral("导入商品%1").arg(i), QStringLiteral("个"),
                                                QStringLiteral("G%1").arg(i % 50), 10.5 + i % 7, 15.25 + i % 9};
            const QString book = work.filePath(QStringLiteral("import.xls"));
            writeXls(book, {sheet});
            const qint64 goodsMax = db.scalar(QStringLiteral("SELECT max(id) FROM jxc_goods")).toLongLong();
            const qint64 glMax = db.scalar(QStringLiteral("SELECT max(id) FROM jxc_goodslist")).toLongLong();
            Row imp{QStringLiteral("5a. import goods from a workbook"), importRows};
            int imported = 0;
            const Side importProgram{
                [&] {
                    MasterImport mi(MasterImportKind::Goods);
                    mi.openSheet(db, XlsWorkbook::open(book).sheet(0));
                    MasterImportOptions o;
                    o.gcCid = QString::number(kDefaultClassId);
                    o.gcSn = QStringLiteral("1000");
                    o.gcName = QStringLiteral("默认类别");
                    MasterImportContext c;
                    c.czyName = options.czyName;
                    mi.list(db, o, c);
                    imported = mi.import(db, o, c).imported;
                },
                [&] {
                    db.exec(QStringLiteral("DELETE FROM jxc_goods WHERE id > ?"), {goodsMax});
                    db.exec(QStringLiteral("DELETE FROM jxc_goodslist WHERE id > ?"), {glMax});
                }};
            // The floor reads the same workbook with the bare library and writes the same
            // rows with prepared statements in one transaction: per row a look-up of its
            // number (the rule that a number in use is passed over), the goods row and its
            // opening stock row; the unit and model rows looked up once per name. It leaves
            // out the wizard's listing step (each row's status shown before the operator
            // chooses) and the text form of the cells the wizard's grids show. The first
            // number and the supplier are read before the clock starts (one query each), and
            // the initials come from the program's own routine: no bare library has them.
            const QString firstCode = getNewGoodsSn(db, QString::number(kDefaultClassId));
            const QString ghsSn = getDefaultGhsSn(db);
            const QString ghsName = getDefaultGhsName(db);
            const Side importFloor{
                [&] {
                    const void *h = nullptr;
                    if (freexl_open(book.toLocal8Bit().constData(), &h) != FREEXL_OK)
                        throw DbError(QStringLiteral("freexl cannot open the workbook"));
                    freexl_select_active_worksheet(h, 0);
                    unsigned int nr = 0;
                    unsigned short nc = 0;
                    freexl_worksheet_dimensions(h, &nr, &nc);
                    const auto textAt = [&](unsigned int r, unsigned short c) {
                        FreeXL_CellValue cell;
                        freexl_get_cell_value(h, r, c, &cell);
                        return cell.type == FREEXL_CELL_TEXT || cell.type == FREEXL_CELL_SST_TEXT
                                   ? QString::fromUtf8(cell.value.text_value)
                                   : QString();
                    };
                    const auto numberAt = [&](unsigned int r, unsigned short c) {
                        FreeXL_CellValue cell;
                        freexl_get_cell_value(h, r, c, &cell);
                        return cell.type == FREEXL_CELL_DOUBLE ? cell.value.double_value
                               : cell.type == FREEXL_CELL_INT  ? double(cell.value.int_value)
                                                               : 0.0;
                    };
                    rawExec(raw, "BEGIN");
                    Stmt exists(raw, QStringLiteral("SELECT 1 FROM jxc_goods WHERE g_sn = ? LIMIT 1"));
                    Stmt goodsRow(raw, QStringLiteral(
                        "INSERT INTO jxc_goods (g_sn, g_name, g_jm, gc_cid, gc_sn, dw_name, gg_name, color_name, hj_name,"
                        " g_sccs, g_bz, g_jj, g_scjj, g_cbj, g_pjjj, g_hyj, g_kc, g_zdkc, g_sj, g_iszp, g_tssp, ghs_sn,"
                        " g_tjsp, g_jy, g_cgpl, g_xspl, g_jgpl, g_plpl, g_clxs, g_tjqx, g_dxdz, g_tj, g_dzll, g_sptm,"
                        " g_tym, g_yjlx, g_sj1, g_sj2, g_sj3, g_sj4, g_sj5) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, '',"
                        " '默认货架', '', '', ?8, ?8, ?8, ?8, 0, 0, 0, ?9, 0, 0, ?10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1,"
                        " '', '', '', ?9, ?9, ?9, ?9, ?9)"));
                    Stmt openingRow(raw, QStringLiteral(
                        "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, gl_dj, gl_sl, gl_sysl, gl_kc, gl_zje,"
                        " gl_lr, u_name, ck_sn, ck_name, gl_fdmc, g_xlh, gl_checker, gl_chkrq, a_name, gl_dqkc, gl_sqsl,"
                        " gl_sqje, gl_note, gl_pjjj, gl_kczje, g_sn, g_name, g_jm, dw_name, gg_name, color_name, ghs_sn,"
                        " ghs_name, t_ph) VALUES ('qc', '', '', ?1, 0, 0, 0, 0, 0, '', '', '', '', '', '', '', ?2, 0, 0,"
                        " 0, '期初数', ?1, 0, ?3, ?4, ?5, ?6, ?7, '', ?8, ?9, '')"));
                    Stmt unit(raw, QStringLiteral("SELECT 1 FROM jxc_dw WHERE dw_name = ? LIMIT 1"));
                    Stmt model(raw, QStringLiteral("SELECT 1 FROM jxc_ggxh WHERE gg_name = ? LIMIT 1"));
                    QSet<QString> units, models;
                    qint64 code = firstCode.toLongLong();
                    for (unsigned int rr = 1; rr < nr; ++rr) {
                        const QString name = textAt(rr, 0);
                        const QString dw = textAt(rr, 1);
                        const QString gg = textAt(rr, 2);
                        const double jj = numberAt(rr, 3);
                        const double sj = numberAt(rr, 4);
                        QString sn = QString::number(code);
                        while (exists.bind(1, sn).readAll() > 0)
                            sn = QString::number(++code);
                        ++code;
                        const QString jm = getPyjm(name);
                        goodsRow.bind(1, sn).bind(2, name).bind(3, jm).bind(4, qint64(kDefaultClassId))
                            .bind(5, QStringLiteral("1000")).bind(6, dw).bind(7, gg).bind(8, jj).bind(9, sj)
                            .bind(10, ghsSn).run();
                        openingRow.bind(1, jj).bind(2, options.czyName).bind(3, sn).bind(4, name).bind(5, jm)
                            .bind(6, dw).bind(7, gg).bind(8, ghsSn).bind(9, ghsName).run();
                        if (!units.contains(dw)) {
                            unit.bind(1, dw).readAll();
                            units.insert(dw);
                        }
                        if (!models.contains(gg)) {
                            model.bind(1, gg).readAll();
                            models.insert(gg);
                        }
                    }
                    rawExec(raw, "COMMIT");
                    freexl_close(h);
                },
                [&] {
                    db.exec(QStringLiteral("DELETE FROM jxc_goods WHERE id > ?"), {goodsMax});
                    db.exec(QStringLiteral("DELETE FROM jxc_goodslist WHERE id > ?"), {glMax});
                }};
            const QVector<double> importMs = timeInterleaved(3, {importProgram, importFloor});
            imp.programMs = importMs.at(0);
            imp.floorMs = importMs.at(1);
            if (imported != importRows)
                imp.note = QStringLiteral("only %1 rows imported").arg(imported);
            imp.goal = kImportGoal;
            rows << imp;

            const QString listSql = QStringLiteral(
                "SELECT gl_djh, gl_kdrq, g_sn, g_name, gl_dj, gl_sl, gl_zje, gl_kc, gl_pjjj FROM jxc_goodslist"
                " ORDER BY id LIMIT 65000");
            QueryModel model;
            model.setQuerySql(listSql);
            model.open(db);
            ListGrid grid;
            grid.setModel(&model);
            for (const char *f : {"gl_dj", "gl_zje", "gl_pjjj"})
                grid.setNumberFormat(QString::fromLatin1(f), QStringLiteral("#,##0.00"));
            Row exp{QStringLiteral("5b. export a list to .xls"), model.rowCount()};
            const QString out = work.filePath(QStringLiteral("export.xls"));
            const QString floorOut = work.filePath(QStringLiteral("floor/export.xls"));
            QDir().mkpath(QFileInfo(floorOut).path());
            // The floor writes the same workbook from the list's rows read beforehand as
            // typed values, with a lean writer of its own (leanXls says what it leaves out).
            const ResultSet cells = model.result().toResultSet();
            const QSet<int> formatted{4, 6, 8};
            const QVector<double> exportMs = timeInterleaved(
                5, {Side{[&] { grid.exportXls(out); }},
                    Side{[&] { leanXls(floorOut, QStringLiteral("export"), cells, formatted, QStringLiteral("#,##0.00")); }}});
            exp.programMs = exportMs.at(0);
            exp.floorMs = exportMs.at(1);
            QFile a(out), b(floorOut);
            const QByteArray programBytes = a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
            const QByteArray floorBytes = b.open(QIODevice::ReadOnly) ? b.readAll() : QByteArray();
            if (programBytes != floorBytes || programBytes.isEmpty()) {
                qsizetype at = 0;
                while (at < programBytes.size() && at < floorBytes.size() && programBytes.at(at) == floorBytes.at(at))
                    ++at;
                exp.note = QStringLiteral("the floor's file differs from the program's from byte %1 (%2 and %3 bytes)")
                               .arg(at)
                               .arg(programBytes.size())
                               .arg(floorBytes.size());
            } else {
                exp.note = QStringLiteral("the floor writes the program's %1 bytes").arg(programBytes.size());
            }
            exp.goal = kXlsGoal;
            rows << exp;
        }

        // 6. Prepare and export a 2,000-row list report to PDF.
        if (wanted(6)) {
            std::fprintf(stderr, "6. report\n");
            const ResultSet data = db.query(QStringLiteral(
                "SELECT gl_djh, gl_kdrq, g_name, gl_sl, gl_dj, gl_zje FROM jxc_goodslist ORDER BY id LIMIT 2000"));
            ListReportBuilder b;
            b.setTitle(QStringLiteral("商品流水"));
            const char *const caps[] = {"单据号", "日期", "商品名称", "数量", "单价", "金额"};
            for (int c = 0; c < data.columnCount(); ++c) {
                ListColumn col;
                col.caption = QString::fromUtf8(caps[c]);
                col.field = data.columns.at(c);
                col.width = c == 2 ? 50 : 25;
                if (c >= 3) {
                    col.align = ReportHAlign::Right;
                    col.format = QStringLiteral("#,##0.00");
                    col.footer = ListColumn::Sum;
                }
                b.addColumn(col);
            }
            b.setPageFooter(QStringLiteral("第[PAGE#]页"));
            const QString pdf = work.filePath(QStringLiteral("report.pdf"));
            Row r{QStringLiteral("6. list report to PDF"), data.rowCount()};
            int programPages = 0, floorPages = 0;
            const auto programReport = [&] {
                Report rep;
                rep.setTemplate(b.build());
                rep.setDataset(b.dataset(), data);
                const PreparedReport prepared = rep.prepare();
                programPages = int(prepared.pages.size());
                if (!exportReportPdf(prepared, pdf))
                    throw DbError(QStringLiteral("PDF export failed"));
            };
            const QString floorPdf = work.filePath(QStringLiteral("floor/report.pdf"));
            QDir().mkpath(QFileInfo(floorPdf).path());
            // The face the program paints Chinese report texts in where it is installed.
            const QString face = QFontDatabase::hasFamily(QStringLiteral("WenQuanYi Micro Hei"))
                                     ? QStringLiteral("WenQuanYi Micro Hei")
                                     : QStringLiteral("Noto Sans CJK SC");
            // The floor draws the same pages with QPainter: the same paper, resolution and
            // fonts, the title on the first page, the column heads on every page, each row's
            // texts in their columns with the numbers formatted as the columns ask, the grid,
            // the totals under the last row and the page number in every page's footer. It
            // draws each grid line once across the page where the program frames every cell
            // (the page looks the same), and it lays out this one table by hand where the
            // program lays out any report's bands and evaluates its fields and totals. It
            // paints in the program's face and lays each distinct text out once per font
            // (a one-line text layout), as the program keeps its laid-out lines; it leaves out the
            // program's check that a text fits its box (the benchmark's texts all do).
            const auto floorReport = [&] {
                QPdfWriter w(floorPdf);
                w.setResolution(300);
                w.setTitle(QStringLiteral("商品流水"));
                w.setCreator(QStringLiteral("jxc"));
                w.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                            QPageLayout::Millimeter));
                const double mm = w.resolution() / 25.4;
                QPainter p(&w);
                p.setRenderHint(QPainter::Antialiasing);
                p.setRenderHint(QPainter::TextAntialiasing);
                const auto font = [&](double points, bool bold) {
                    QFont f(face);
                    f.setPixelSize(qMax(1, qRound(points * 25.4 / 72.0 * mm)));
                    f.setBold(bold);
                    f.setStyleStrategy(QFont::PreferAntialias);
                    return f;
                };
                // Each text laid out once for its font (one line), then drawn where its box and
                // alignment put it.
                std::unordered_map<QString, std::unique_ptr<QTextLayout>> laidOut[3];
                const auto draw = [&](int fontIndex, const QRectF &box, int flags, const QString &text) {
                    auto &cache = laidOut[fontIndex];
                    auto it = cache.find(text);
                    if (it == cache.end()) {
                        auto layout = std::make_unique<QTextLayout>(text, p.font(), p.device());
                        layout->setCacheEnabled(true);
                        layout->beginLayout();
                        QTextLine line = layout->createLine();
                        line.setLineWidth(0x01000000);
                        layout->endLayout();
                        it = cache.emplace(text, std::move(layout)).first;
                    }
                    const QTextLine line = it->second->lineAt(0);
                    const double width = line.horizontalAdvance();
                    const double height = line.ascent() + line.descent();
                    const double x = flags & Qt::AlignRight     ? box.right() - width
                                     : flags & Qt::AlignHCenter ? box.left() + (box.width() - width) / 2
                                                                : box.left();
                    line.draw(&p, QPointF(x, box.top() + (box.height() - height) / 2));
                };
                const QFont titleFont = font(16, true), headFont = font(9, true), cellFont = font(9, false);
                QPen pen(Qt::black, qMax(1.0, 0.2 * mm));
                pen.setCapStyle(Qt::SquareCap);
                const QLocale numbers(QLocale::English, QLocale::UnitedStates);
                const double widths[] = {25, 25, 50, 25, 25, 25};
                QVector<double> xs{10};
                for (double cw : widths)
                    xs << xs.last() + cw * 190.0 / 175.0;
                const double rowH = 6, headH = 7, bottom = 297 - 10 - 8, pad = 0.6;
                const auto cellRect = [&](int c, double y, double h) {
                    return QRectF((xs.at(c) + pad) * mm, y * mm, (xs.at(c + 1) - xs.at(c) - 2 * pad) * mm, h * mm);
                };
                // The grid of a block of rows: its horizontal lines and the column lines.
                const auto grid = [&](double top, const QVector<double> &lines) {
                    p.setPen(pen);
                    for (double y : lines)
                        p.drawLine(QPointF(xs.first() * mm, y * mm), QPointF(xs.last() * mm, y * mm));
                    for (double x : xs)
                        p.drawLine(QPointF(x * mm, top * mm), QPointF(x * mm, lines.last() * mm));
                };
                double sums[6] = {};
                int i = 0;
                for (int page = 1; i <= data.rowCount(); ++page) {
                    floorPages = page;
                    if (page > 1)
                        w.newPage();
                    double y = 10;
                    if (page == 1) {
                        p.setFont(titleFont);
                        p.setPen(Qt::black);
                        draw(0, QRectF(10 * mm, y * mm, 190 * mm, 12 * mm), Qt::AlignCenter, QStringLiteral("商品流水"));
                        y += 14;
                    }
                    p.setFont(headFont);
                    p.setPen(Qt::black);
                    for (int c = 0; c < 6; ++c)
                        draw(1, cellRect(c, y, headH), Qt::AlignCenter, QString::fromUtf8(caps[c]));
                    const double top = y;
                    QVector<double> lines{y, y + headH};
                    y += headH;
                    p.setFont(cellFont);
                    p.setPen(Qt::black);
                    for (; i < data.rowCount() && y + rowH <= bottom; ++i, y += rowH) {
                        for (int c = 0; c < 6; ++c) {
                            if (c < 3) {
                                draw(2, cellRect(c, y, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                                     data.value(i, c).toString());
                            } else {
                                const double v = data.value(i, c).toDouble();
                                sums[c] += v;
                                draw(2, cellRect(c, y, rowH), Qt::AlignRight | Qt::AlignVCenter,
                                     numbers.toString(v, 'f', 2));
                            }
                        }
                        lines << y + rowH;
                    }
                    if (i == data.rowCount() && y + rowH + 1 <= bottom) {
                        for (int c = 3; c < 6; ++c)
                            draw(2, cellRect(c, y, rowH), Qt::AlignRight | Qt::AlignVCenter,
                                 numbers.toString(sums[c], 'f', 2));
                        lines << y + rowH;
                        ++i; // the totals are drawn
                    }
                    grid(top, lines);
                    p.setFont(cellFont);
                    p.setPen(Qt::black);
                    draw(2, QRectF(10 * mm, (bottom + 2) * mm, 190 * mm, 6 * mm), Qt::AlignCenter,
                         QStringLiteral("第%1页").arg(page));
                }
            };
            const QVector<double> pdfMs = timeInterleaved(5, {Side{programReport}, Side{floorReport}});
            r.programMs = pdfMs.at(0);
            r.floorMs = pdfMs.at(1);
            if (floorPages != programPages)
                r.note = QStringLiteral("the program printed %1 pages, the floor %2").arg(programPages).arg(floorPages);
            r.goal = kPdfGoal;
            rows << r;
        }

        // 7. Back up the account set.
        if (wanted(7)) {
            std::fprintf(stderr, "7. backup\n");
            const QString file = work.filePath(QStringLiteral("backup.bak"));
            Row r{QStringLiteral("7. back up the account set"), movementRows};
            const Side programBackup{[&] {
                                         const BackupResult b = backupToFile(db, file);
                                         (void)b;
                                     },
                                     [&] { QFile::remove(file); }};
            // The floor is SQLite's online backup of the same set into a new file under the
            // same key, written under another name and moved into place, as the program does.
            // It leaves out the program's check that the copy opens (reading its schema).
            const QByteArray key = dm.dbPassword().toUtf8();
            const Side floorBackup{[&] {
                const QString part = file + QStringLiteral(".part");
                sqlite3 *copy = nullptr;
                if (sqlite3_open_v2(part.toUtf8().constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                    nullptr) != SQLITE_OK)
                    throw DbError(QStringLiteral("cannot open %1").arg(part));
                if (!key.isEmpty())
                    sqlite3_key(copy, key.constData(), int(key.size()));
                sqlite3_backup *b = sqlite3_backup_init(copy, "main", raw, "main");
                const int rc = b ? sqlite3_backup_step(b, -1) : SQLITE_ERROR;
                sqlite3_backup_finish(b);
                sqlite3_close(copy);
                if (rc != SQLITE_DONE || !QFile::rename(part, file))
                    throw DbError(QStringLiteral("the floor's backup failed"));
            }, [&] { QFile::remove(file); }};
            const QVector<double> backupMs = timeInterleaved(5, {programBackup, floorBackup});
            r.programMs = backupMs.at(0);
            r.floorMs = backupMs.at(1);
            r.goal = kBackupGoal;
            rows << r;
        }

        // The table.
        // The ratio is the program's time less its fixed opening cost (where it has one) over the floor.
        std::printf("Machine load (1, 5, 15 min): %s before the run, %s after it.\n\n", qPrintable(loadBefore),
                    qPrintable(machineLoad()));
        std::printf("| operation | size | program ms | fixed ms | floor ms | ratio | goal |\n"
                    "|---|---:|---:|---:|---:|---:|---|\n");
        bool allMet = true;
        for (Row &r : rows) {
            if (r.setRows == 0)
                r.setRows = size.rows;
            const bool met = r.met();
            allMet = allMet && met;
            QString goal = r.goal.text();
            if (r.goal.fromRows > 0 && !r.checked())
                goal += QStringLiteral(" (not checked here)");
            else if (!met)
                goal += QStringLiteral(" **missed**");
            std::printf("| %s | %lld | %s | %s | %s | %s | %s |\n", qPrintable(r.op), (long long)r.size,
                        qPrintable(fmt(r.programMs)), qPrintable(fmt(r.fixedMs)), qPrintable(fmt(r.floorMs)),
                        qPrintable(r.ratio() ? fmt(r.ratio(), 2) + QStringLiteral("×") : QStringLiteral("—")),
                        qPrintable(goal));
        }
        std::printf("\nAccount set: %d goods, %d customers, %d suppliers, %lld movement rows.\n", size.goods,
                    size.customers, size.suppliers, (long long)movementRows);
        for (const Row &r : rows)
            if (!r.note.isEmpty())
                std::printf("- %s: %s\n", qPrintable(r.op), qPrintable(r.note));
        for (const QString &n : notes)
            std::printf("- %s\n", qPrintable(n));
        if (!memory.isEmpty()) {
            std::printf("\nThe process's memory through each paged list read to its end page by page, then sorted "
                        "and filtered (before: with the heap given back, as the list opened):\n\n"
                        "| list | rows | before MB | peak MB | goal |\n|---|---:|---:|---:|---|\n");
            for (const ListMemory &m : memory) {
                const bool checked = m.setRows >= kStatsRows;
                const bool met = !checked || m.peakMb < kListMemoryMb;
                allMet = allMet && met;
                std::printf("| %s | %lld | %.0f | %.0f | < %.0f MB from %s rows%s |\n", qPrintable(m.list),
                            (long long)m.rows, m.beforeMb, m.peakMb, kListMemoryMb,
                            qPrintable(QStringLiteral("%L1").arg(kStatsRows)),
                            !checked ? " (not checked here)" : met ? "" : " **missed**");
            }
        }
        if (!everyRow.isEmpty()) {
            std::printf("\nPrint (every row read and its pages laid out, as the preview shows them) and export "
                        "(every row read and written to .xls) of a whole list, once each:\n\n"
                        "| list | rows | print ms | print ms per 100,000 rows | pages | export ms | export ms per 100,000 rows |\n"
                        "|---|---:|---:|---:|---:|---:|---:|\n");
            for (const EveryRow &e : everyRow)
                std::printf("| %s | %lld | %.0f | %.0f | %d | %.0f | %.0f |\n", qPrintable(e.list), (long long)e.rows,
                            e.printMs, e.rows ? e.printMs * 100000.0 / e.rows : 0.0, e.pages, e.exportMs,
                            e.rows ? e.exportMs * 100000.0 / e.rows : 0.0);
        }
        if (cl.isSet(QStringLiteral("check"))) {
            // The operations and their floors leave the books as sound as they found them.
            const QStringList broken = checkInvariants(db);
            std::printf("- The books after the run: %s.\n", broken.isEmpty() ? "sound" : "broken");
            for (const QString &b : broken.mid(0, 20))
                std::fprintf(stderr, "  %s\n", qPrintable(b));
            if (!broken.isEmpty())
                return 3;
        }
        if (cl.isSet(QStringLiteral("check")) && !allMet)
            return 1;
    } catch (const DbError &e) {
        std::fprintf(stderr, "jxc-bench: %s\n", qPrintable(e.message()));
        return 2;
    }
    return 0;
}
