// jxc-bench: the program's speed on a generated account set, each operation
// timed beside its floor (the same work done with the bare libraries) in the
// same run, so that the ratio means the same on any machine.
//
//   jxc-bench [--rows N] [--keep FOLDER] [--check] [--only LIST]
//
// The floors talk to SQLite, FreeXL and QPainter directly on purpose: they
// are what the program's own routines are measured against. Each does the same
// work as its operation (the same rows read and written, in the same
// transactions, the same formats) and says beside it what it leaves out.
//
// Every goal is stated for a set size (see Goals) and --check fails only when
// a goal is missed on a set of that size; a smaller set checks the books.
#include "bench/generator.h"

#include "accounts/stats/movementLogic.h"
#include "accounts/stats/statsForm.h"
#include "accounts/stats/statsLogic.h"
#include "app/programWindows.h"
#include "core/widgets/windowRegistry.h"

#include "core/Comm.h"
#include "core/QueryModel.h"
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
#include <QElapsedTimer>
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
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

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
        return parts.join(QStringLiteral(", ")) + QStringLiteral(" at %L1 rows").arg(fromRows);
    }
};
const Goal kApprovalGoal{2.0, 0, kFullRows};
// Statistics and lists: within 3× the bare query plus the window's fixed opening cost.
const Goal kListGoal{3.0, 1000, kStatsRows};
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

    bool checked() const { return goal.fromRows > 0 && setRows >= goal.fromRows; }
    // The program's time less its fixed opening cost, over the floor.
    std::optional<double> ratio() const
    {
        if (!programMs || !floorMs || *floorMs <= 0)
            return std::nullopt;
        return std::max(0.0, *programMs - fixedMs.value_or(0)) / *floorMs;
    }
    bool met() const
    {
        if (!programMs || !checked())
            return true;
        if (goal.maxMs > 0 && *programMs >= goal.maxMs)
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

// Runs `prepare` (untimed), `step` (timed) and `undo` (untimed) `runs` times; the median ms.
double timeMedian(int runs, const std::function<void()> &step, const std::function<void()> &undo = {},
                  const std::function<void()> &prepare = {})
{
    QVector<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer t;
        t.start();
        step();
        ms << t.nsecsElapsed() / 1e6;
        if (undo)
            undo();
    }
    return median(ms);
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
    cl.process(app);
    const SetSize size = SetSize::forRows(cl.value(QStringLiteral("rows")).toInt());
    const QDate today = QDate::currentDate();
    const QStringList only = cl.value(QStringLiteral("only")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto wanted = [&only](int op) { return only.isEmpty() || only.contains(QString::number(op)); };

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
            r.programMs = timeMedian(5, [&] {
                mustDo(approveDocument(db, DocKind::Cgjh, number, options));
                mustDo(unapproveDocument(db, DocKind::Cgjh, number, options));
            });
            // The floor writes what approving and un-approving write, with prepared statements in
            // one transaction each: the document's state, its account row, one movement row and
            // one goods update per line, and back. It leaves out reading the document's lines and
            // the goods' running figures (it writes fixed ones) and the approval's checks (the
            // operator's right, the document's state, the stock): reads of a few rows each.
            r.floorMs = timeMedian(5, [&] {
                const QString flo = QStringLiteral("FLOOR");
                rawExec(raw, "BEGIN");
                Stmt(raw, QStringLiteral("UPDATE jxc_jhd SET j_status = 1, j_checker = ?, j_chkrq = ? WHERE gl_djh = ?"))
                    .bind(1, options.czyName).bind(2, today.toString(Qt::ISODate)).bind(3, flo).run();
                Stmt(raw, QStringLiteral("INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_ljje, k_type, k_djlx,"
                                         " k_ghskh) VALUES (?, ?, 2000, 0, 2000, 'ghs', 'CJ', '100001')"))
                    .bind(1, flo).bind(2, today.toString(Qt::ISODate)).run();
                Stmt ins(raw, QStringLiteral("INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_dj,"
                                             " gl_sl, gl_zje, gl_kc, gl_pjjj, gl_kczje, gl_sqsl, gl_sqje)"
                                             " VALUES ('cj', ?, ?, ?, ?, 10, 1, 10, 1001, 10, 10010, 1000, 10000)"));
                Stmt upd(raw, QStringLiteral("UPDATE jxc_goods SET g_kc = ?, g_pjjj = 10, g_hyj = ?,"
                                             " g_cgpl = g_cgpl + 1 WHERE g_sn = ?"));
                for (const QString &g : goods) {
                    ins.bind(1, flo).bind(2, today.toString(Qt::ISODate)).bind(3, g).bind(4, g).run();
                    upd.bind(1, 1001.0).bind(2, 10010.0).bind(3, g).run();
                }
                rawExec(raw, "COMMIT");
                rawExec(raw, "BEGIN");
                Stmt(raw, QStringLiteral("DELETE FROM jxc_goodslist WHERE gl_djh = ?")).bind(1, flo).run();
                Stmt(raw, QStringLiteral("DELETE FROM jxc_ysyfk WHERE gl_djh = ?")).bind(1, flo).run();
                Stmt back(raw, QStringLiteral("UPDATE jxc_goods SET g_kc = ?, g_pjjj = 10, g_hyj = ?,"
                                              " g_cgpl = g_cgpl - 1 WHERE g_sn = ?"));
                for (const QString &g : goods)
                    back.bind(1, 1000.0).bind(2, 10000.0).bind(3, g).run();
                Stmt(raw, QStringLiteral("UPDATE jxc_jhd SET j_status = 0, j_checker = '' WHERE gl_djh = ?"))
                    .bind(1, flo).run();
                rawExec(raw, "COMMIT");
            });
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
            r.programMs = timeMedian(
                5, [&] { mustDo(approveDocument(db, kind, number, options)); },
                [&] { mustDo(unapproveDocument(db, kind, number, options)); });
            // The floor walks each hot goods' rows from the document's date and rewrites their
            // running figures, with prepared statements in one transaction. It leaves out writing
            // the document's own rows and checks (as floor 1 has them) and the costing rule's
            // rounding: the walk over the later rows is the work that grows with the books.
            // The floor commits its writes, as the approval does: the pages it
            // changed go to the journal and the file. Its running values are
            // rough, so the program's own recomputation puts them right again
            // between runs (untimed).
            r.floorMs = timeMedian(5, [&] {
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
            }, [&] {
                for (const QString &g : set.hotGoods)
                    recomputeStockLedger(db, g, back.toString(Qt::ISODate));
            });
            r.goal = kApprovalGoal;
            rows << r;
            deletePendingDocument(db, kind, number, options.roleSn);
        }

        // 3. Each statistics window, the movement detail and the summary over the whole two years, each
        // beside its bare query. They run on a set of 200,000 movement rows unless --rows asks for a size.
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
            struct Window {
                QString cls;
                QString caption;
                StatsQuery query;
            };
            QVector<Window> windows;
            for (const StatsMember &m : statsMembers())
                windows.append({m.windowClass, m.caption, statsRowsQuery(m, period, QString(), QString())});
            windows.append({QStringLiteral("TF_Jxcmx"), QStringLiteral("进销存明细表"), movementDetailQuery(filter)});
            windows.append({QStringLiteral("TF_Jxchz"), QStringLiteral("进销存汇总表"), movementSummaryQuery(filter)});
            Row all{QStringLiteral("3. all nine statistics windows"), statsRows};
            all.programMs = 0;
            all.floorMs = 0;
            all.fixedMs = 0;
            // A period before any business: the window does all it does but list rows.
            const StatsPeriod empty{QDate(1990, 1, 1), QDate(1990, 1, 1)};
            // The first window made pays for what every later one finds ready (styles, fonts):
            // made once before the clock starts.
            if (!windows.isEmpty())
                std::unique_ptr<QDialog>(WindowRegistry::instance().create(windows.first().cls, nullptr))->show();
            for (const Window &win : windows) {
                Row r{QStringLiteral("3. %1 (%2)").arg(win.caption, win.cls), 0};
                qint64 shown = 0;
                // The program keeps a window once made: its teardown is no part of opening it.
                std::unique_ptr<QDialog> w;
                const auto open = [&](const StatsPeriod &p) {
                    return timeMedian(
                        3,
                        [&] {
                            w.reset(WindowRegistry::instance().create(win.cls, nullptr));
                            auto *form = qobject_cast<TF_StatsForm *>(w.get());
                            if (!form)
                                throw DbError(QStringLiteral("no statistics window %1").arg(win.cls));
                            form->show();
                            form->setPeriod(p.from, p.to);
                            form->search();
                            QCoreApplication::processEvents();
                            shown = form->grid->rowCount();
                        },
                        [&] { w.reset(); });
                };
                // The fixed opening cost: making, painting and this month's first search of
                // the window, which no bare query of the period's rows does.
                r.fixedMs = open(empty);
                r.programMs = open(period);
                // The floor is the window's own statement, run bare and every column of
                // every row read: it leaves out turning the cells into the grid's columns
                // and painting them, which is the program's own work on top of the query.
                r.floorMs = timeMedian(3, [&] { r.size = Stmt(statsRaw, win.query.sql).bind(win.query.params).readAll(); });
                if (shown != r.size)
                    r.note = QStringLiteral("the window listed %1 rows, its bare query %2").arg(shown).arg(r.size);
                r.goal = kListGoal;
                r.setRows = statsSize.rows;
                *all.programMs += *r.programMs;
                *all.floorMs += *r.floorMs;
                *all.fixedMs += *r.fixedMs;
                rows << r;
            }
            all.goal = kNoGoal;
            all.note = QStringLiteral("the rows above together, on a set of %1 movement rows").arg(statsRows);
            rows << all;
            // The windows of the registry work on the main set again.
            registerProgramWindows(WindowRegistry::instance(), dm);
            AppPaths::setProgramDir(work.path());
        }

        // 4. The goods list: open, and one keystroke of its filter.
        if (wanted(4)) {
            std::fprintf(stderr, "4. goods list\n");
            const qint64 goodsCount = db.scalar(QStringLiteral("SELECT count(*) FROM jxc_goods")).toLongLong();
            Row open{QStringLiteral("4a. goods list: open"), goodsCount};
            open.programMs = timeMedian(5, [&] {
                TF_Spxxgl w(dm);
                w.show();
                QCoreApplication::processEvents();
            });
            open.floorMs = timeMedian(5, [&] { Stmt(raw, goodsListSql(GoodsView::Opening)).readAll(); });
            open.goal = kGoodsListGoal;
            rows << open;

            Row key{QStringLiteral("4b. goods list: one filter keystroke"), goodsCount};
            TF_Spxxgl w(dm);
            w.show();
            QCoreApplication::processEvents();
            key.programMs = timeMedian(
                5,
                [&] {
                    w.edtKey->setText(QStringLiteral("1"));
                    QCoreApplication::processEvents();
                },
                [&] { w.edtKey->clear(); });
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
            key.floorMs = timeMedian(5, [&] {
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
            });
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
            imp.programMs = timeMedian(
                3,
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
                });
            if (imported != importRows)
                imp.note = QStringLiteral("only %1 rows imported").arg(imported);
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
            imp.floorMs = timeMedian(
                3,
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
                });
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
            exp.programMs = timeMedian(3, [&] { grid.exportXls(out); });
            // The floor writes the same cells, read beforehand.
            const ResultSet cells = model.result().toResultSet();
            exp.floorMs = timeMedian(3, [&] {
                XlsOutSheet s{QStringLiteral("export"), {}};
                s.rows.reserve(model.rowCount() + 1);
                s.rows << QVector<QVariant>(9, QStringLiteral("caption"));
                for (const auto &row : cells.rows)
                    s.rows << row;
                writeXls(out, {s});
            });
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
            r.programMs = timeMedian(3, [&] {
                Report rep;
                rep.setTemplate(b.build());
                rep.setDataset(b.dataset(), data);
                const PreparedReport prepared = rep.prepare();
                programPages = int(prepared.pages.size());
                if (!exportReportPdf(prepared, pdf))
                    throw DbError(QStringLiteral("PDF export failed"));
            });
            // The floor draws the same pages with QPainter: the same paper, resolution and
            // fonts, the title on the first page, the column heads on every page, each row's
            // texts in their columns with the numbers formatted as the columns ask, the grid,
            // the totals under the last row and the page number in every page's footer. It
            // draws each grid line once across the page where the program frames every cell
            // (the page looks the same), and it lays out this one table by hand where the
            // program lays out any report's bands and evaluates its fields and totals.
            r.floorMs = timeMedian(3, [&] {
                QPdfWriter w(pdf);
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
                    QFont f(reportFontFamily(ReportFont().family));
                    f.setPixelSize(qMax(1, qRound(points * 25.4 / 72.0 * mm)));
                    f.setBold(bold);
                    return f;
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
                        p.drawText(QRectF(10 * mm, y * mm, 190 * mm, 12 * mm), Qt::AlignCenter,
                                   QStringLiteral("商品流水"));
                        y += 14;
                    }
                    p.setFont(headFont);
                    p.setPen(Qt::black);
                    for (int c = 0; c < 6; ++c)
                        p.drawText(cellRect(c, y, headH), Qt::AlignCenter, QString::fromUtf8(caps[c]));
                    const double top = y;
                    QVector<double> lines{y, y + headH};
                    y += headH;
                    p.setFont(cellFont);
                    p.setPen(Qt::black);
                    for (; i < data.rowCount() && y + rowH <= bottom; ++i, y += rowH) {
                        for (int c = 0; c < 6; ++c) {
                            if (c < 3) {
                                p.drawText(cellRect(c, y, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                                           data.value(i, c).toString());
                            } else {
                                const double v = data.value(i, c).toDouble();
                                sums[c] += v;
                                p.drawText(cellRect(c, y, rowH), Qt::AlignRight | Qt::AlignVCenter,
                                           numbers.toString(v, 'f', 2));
                            }
                        }
                        lines << y + rowH;
                    }
                    if (i == data.rowCount() && y + rowH + 1 <= bottom) {
                        for (int c = 3; c < 6; ++c)
                            p.drawText(cellRect(c, y, rowH), Qt::AlignRight | Qt::AlignVCenter,
                                       numbers.toString(sums[c], 'f', 2));
                        lines << y + rowH;
                        ++i; // the totals are drawn
                    }
                    grid(top, lines);
                    p.setFont(cellFont);
                    p.setPen(Qt::black);
                    p.drawText(QRectF(10 * mm, (bottom + 2) * mm, 190 * mm, 6 * mm), Qt::AlignCenter,
                               QStringLiteral("第%1页").arg(page));
                }
            });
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
            r.programMs = timeMedian(3, [&] {
                const BackupResult b = backupToFile(db, file);
                (void)b;
            }, [&] { QFile::remove(file); });
            // The floor is SQLite's online backup of the same set into a new file under the
            // same key, written under another name and moved into place, as the program does.
            // It leaves out the program's check that the copy opens (reading its schema).
            const QByteArray key = dm.dbPassword().toUtf8();
            r.floorMs = timeMedian(3, [&] {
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
            }, [&] { QFile::remove(file); });
            r.goal = kBackupGoal;
            rows << r;
        }

        // The table.
        // The ratio is the program's time less its fixed opening cost (where it has one) over the floor.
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
        if (cl.isSet(QStringLiteral("check")) && !allMet)
            return 1;
    } catch (const DbError &e) {
        std::fprintf(stderr, "jxc-bench: %s\n", qPrintable(e.message()));
        return 2;
    }
    return 0;
}
