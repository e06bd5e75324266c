// Works on an account set without end, the way the windows do, so that the crash test can
// cut it off at any moment: documents saved (paid short or over under both payment-
// difference rules), approved and un-approved, stock-takings, hand registrations, goods
// code changes, a goods import from a workbook, backups, year-end settlements and data
// clearings, each through the routine its window calls.
//
// crashWorker <set file> <key or ""> <seed> <folder for backups and workbooks>
// Prints "ready" once the set is open; never ends by itself.
#include "accounts/nzjsLogic.h"
#include "core/Comm.h"
#include "core/files/xlsReader.h"
#include "core/files/xlsWriter.h"
#include "core/system/backupLogic.h"
#include "core/system/sjqlLogic.h"
#include "masterdata/goodsModiLogic.h"
#include "masterdata/masterImportLogic.h"
#include "tests/support/booksWriter.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <random>

using namespace jxc;

namespace {

// Each call of step() draws one action from rng and runs it through db or books. State passes from
// one step to the next only through the account set itself and the two files in folder, so a step
// has to cope with whatever earlier steps, or a run killed before this one, left behind.
struct Worker {
    Database &db;
    test::BooksWriter books;
    QString folder;
    std::mt19937 rng;

    Worker(Database &database, const QString &dir, unsigned seed) : db(database), books(database), folder(dir), rng(seed) {}

    // Gives 0 to n - 1. n must be at least 1, since the remainder by zero is undefined; document()
    // therefore returns early when there are no goods.
    int pick(int n) { return int(rng() % unsigned(n)); }

    // The day after everything the set holds, so every document may be approved.
    QDate nextDay()
    {
        // The outer max skips the NULL of an empty table. left(10) drops a time of day, so
        // 2024-03-05 gives a day from 2024-03-06 to 2024-03-09. A set with no dates at all yields
        // an invalid date and starts at 2024-03-01.
        const QString last = db.scalar(QStringLiteral(
            "SELECT max(d) FROM (SELECT max(gl_kdrq) AS d FROM jxc_goodslist UNION ALL SELECT max(k_rq) FROM jxc_ysyfk"
            " UNION ALL SELECT max(pd_rq) FROM jxc_kcpd UNION ALL SELECT max(j_jhrq) FROM jxc_jhd"
            " UNION ALL SELECT max(ls_xsrq) FROM jxc_lsxsd)")).toString();
        const QDate d = QDate::fromString(last.left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? d.addDays(1 + pick(4)) : QDate(2024, 3, 1);
    }

    QStringList goods()
    {
        QStringList out;
        // The fixed order makes a drawn index mean the same goods when the same seed runs on the
        // same set.
        for (const auto &r : db.query(QStringLiteral("SELECT g_sn FROM jxc_goods WHERE g_sn <> '00000000' ORDER BY g_sn")).rows)
            out << r.at(0).toString();
        return out;
    }

    QString firstParty(const char *table, const char *column)
    {
        // The highest id comes first, so this is the party added last, or an empty string when
        // there is none. Table and column go into the SQL as plain text, so pass only literals.
        return db.scalar(QStringLiteral("SELECT %1 FROM %2 ORDER BY id DESC LIMIT 1")
                             .arg(QLatin1String(column), QLatin1String(table)))
            .toString();
    }

    void document(DocKind kind, const QDate &day)
    {
        const QStringList all = goods();
        if (all.isEmpty())
            return;
        QStringList lines;
        // One to three lines; n is drawn once, before the loop. The same goods may turn up on
        // several lines.
        for (int i = 0, n = 1 + pick(3); i < n; ++i) {
            const QString g = all.at(pick(int(all.size())));
            // A Kcpd line may carry the quantity 0 and has a fixed 0 behind it, while other kinds
            // get 1 to 9 and 1 to 20.
            lines << (kind == DocKind::Kcpd ? QStringLiteral("%1 %2 0").arg(g).arg(pick(40))
                                            : QStringLiteral("%1 %2 %3").arg(g).arg(1 + pick(9)).arg(1 + pick(20)));
        }
        const DocKindInfo &k = docKind(kind);
        // Stays in use for kinds whose party is neither a supplier nor a customer.
        QString party = QStringLiteral("100001");
        if (k.party == PartyType::Supplier)
            party = firstParty("jxc_ghsxx", "ghs_sn");
        else if (k.party == PartyType::Customer)
            party = firstParty("jxc_khxx", "kh_sn");
        // Stays empty for kinds without settlement and for about half of the others. Otherwise it
        // is 0 to 59, drawn without regard to the lines' total, so it can fall on either side of
        // it.
        std::optional<Decimal> paid;
        if (k.features.settlement && pick(2) == 0)
            paid = Decimal(pick(60));
        const QString number = books.save(kind, day, lines, party, paid, pick(2) ? QStringLiteral("1") : QStringLiteral("0"));
        // A result starting with '!' is a refusal, not a number. One saved document in four stays
        // pending, which gives deletePendingUpTo() in settleOrClear() something to remove.
        if (!number.startsWith(QLatin1Char('!')) && pick(4) != 0)
            approveDocument(db, kind, number, books.options(day));
    }

    void unapproveLast()
    {
        const DocKindInfo *k = docKinds().at(pick(int(docKinds().size())));
        // Takes the approved document with the highest id, which need not have the latest date.
        const QString number = db.scalar(QStringLiteral("SELECT gl_djh FROM %1 h WHERE %2 = 1 AND %3 ORDER BY id DESC LIMIT 1")
                                             .arg(k->headerTable, k->hStatus, memberCondition(*k, QStringLiteral("h"))))
                                   .toString();
        if (!number.isEmpty())
            unapproveDocument(db, k->kind, number, books.options(QDate(2030, 1, 1)));
    }

    void changeCode()
    {
        // This random() is the database's own, not rng, so a repeated seed need not pick the same
        // goods.
        const ResultSet rs = db.query(QStringLiteral("SELECT id FROM jxc_goods WHERE g_sn <> '00000000' ORDER BY random() LIMIT 1"));
        if (rs.isEmpty())
            return;
        GoodsRecord r;
        if (!readGoods(db, rs.value(0, 0).toLongLong(), &r))
            return;
        // The new code may already be taken, so the refusal is asked for before anything is
        // modified.
        r.entry.gSn = QStringLiteral("G%1").arg(rng() % 1000000u);
        r.entry.gName = r.entry.gName + QStringLiteral("改");
        if (goodsModifyRefusal(db, r.id, r.entry).isEmpty())
            modifyGoods(db, r.id, r.entry, books.clerk, 2);
    }

    void importGoods(const QDate &day)
    {
        // The same workbook is written anew each time and must be complete before the import opens
        // it.
        const QString file = folder + QStringLiteral("/goods.xls");
        XlsOutSheet sheet;
        sheet.name = QStringLiteral("goods");
        sheet.rows << QVector<QVariant>{QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("成本均价"),
                                        QStringLiteral("期初库存")};
        for (int i = 0; i < 3; ++i)
            sheet.rows << QVector<QVariant>{QStringLiteral("导入%1").arg(rng() % 1000000u), QStringLiteral("个"),
                                            double(1 + pick(9)), double(pick(30))};
        writeXls(file, {sheet});
        MasterImport import(MasterImportKind::Goods);
        import.openSheet(db, XlsWorkbook::open(file).sheet(0));
        MasterImportOptions options;
        options.gcCid = QStringLiteral("2");
        // Read from the set rather than fixed, unlike the class id and name beside it.
        options.gcSn = db.scalar(QStringLiteral("SELECT gc_sn FROM jxc_goodsclass WHERE gc_cid = 2")).toString();
        options.gcName = QStringLiteral("默认类别");
        MasterImportContext context;
        context.czyName = books.clerk;
        context.today = day;
        import.list(db, options, context);
        import.import(db, options, context);
    }

    void settleOrClear(const QDate &day)
    {
        // Rarely: a clearing empties the books the other steps build up.
        if (pick(8) == 0) {
            clearAccountSet(db, pick(2) ? ClearMode::KeepBasic : ClearMode::KeepPartners);
            return;
        }
        // A day in 2025 settles 2024. Pending documents up to that year are deleted first, and
        // stay deleted even if the settlement is then refused.
        const int year = day.year() - 1;
        books.deletePendingUpTo(year);
        if (settlementRefusal(db, year).isEmpty())
            settleYear(db, year, books.clerk, day);
    }

    void registration(const QDate &day)
    {
        // The cast covers the values 0 to 3, so a kind added to the enum is not drawn until this
        // bound grows.
        const auto kind = RegistrationKind(pick(4));
        const bool customer = kind == RegistrationKind::Receivable || kind == RegistrationKind::Receipt;
        const QString party = customer ? firstParty("jxc_khxx", "kh_sn") : firstParty("jxc_ghsxx", "ghs_sn");
        books.registration(kind, party, day, Decimal(1 + pick(50)));
    }

    void step()
    {
        const QDate day = nextDay();
        // Out of 20 draws, 5 go to Cgjh, 3 to Spxs, 3 to a random kind, 2 to un-approving, 1 each
        // to the next five and 2 to settleOrClear(). With its own one in eight, a clearing comes
        // about once in 80 steps.
        const int what = pick(20);
        if (what < 5)
            document(DocKind::Cgjh, day);
        else if (what < 8)
            document(DocKind::Spxs, day);
        else if (what < 11)
            document(docKinds().at(pick(int(docKinds().size())))->kind, day);
        else if (what < 13)
            unapproveLast();
        else if (what == 13)
            document(DocKind::Kcpd, day);
        else if (what == 14)
            registration(day);
        else if (what == 15)
            changeCode();
        else if (what == 16)
            importGoods(day);
        else if (what == 17)
            backupToFile(db, folder + QStringLiteral("/crash.DAT"));
        else
            settleOrClear(day);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Five counts the program name. An unencrypted set still needs its empty key argument, or the
    // later ones would shift.
    if (args.size() != 5) {
        std::fprintf(stderr, "crashWorker <set file> <key> <seed> <folder>\n");
        return 2;
    }
    Database db;
    try {
        db.open(args.at(1), args.at(2));
    } catch (const DbError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    // Text that is not a number gives seed 0.
    Worker worker(db, args.at(4), args.at(3).toUInt());
    std::printf("ready\n");
    // Output to a pipe is buffered, and the crash test waits for this line before it times its
    // kill; without the flush it would wait on.
    std::fflush(stdout);
    // JXC_CRASH_VERBOSE: every step's failure on stderr, to see what the worker gets done.
    const bool verbose = qEnvironmentVariableIsSet("JXC_CRASH_VERBOSE");
    for (long n = 1;; ++n) {
        if (verbose)
            std::fprintf(stderr, "step %ld\n", n);
        // Caught inside the loop, so a failed step leads to the next one. The crash test counts a
        // worker that ends by itself as a failure.
        try {
            worker.step();
        } catch (const DbError &e) {
            // A refusal or a guard: the step wrote nothing; the loop goes on.
            if (verbose)
                std::fprintf(stderr, "%ld: %s\n", n, qPrintable(e.message()));
        } catch (const std::exception &e) {
            if (verbose)
                std::fprintf(stderr, "%ld: %s\n", n, e.what());
        }
    }
}
