// Two copies of the program on one account set: the second copy is a process of its own
// (copyWorker) that enters, picks, saves, approves, deletes and locks the set when told.
// Each window's entry and picks are its own, whatever the operator's name; documents never
// share a number and carry their own lines; an entry left by a copy that ended comes back to
// its operator; a copy that meets the other one writing waits for it, and a set that stays
// busy or a full disk is refused with a message that says what to do; nothing is written then.
// An approval or un-approval, of one document or a listed batch, books only what was shown,
// and a line import writes only into an entry of this copy's own.
#include "core/Comm.h"
#include "core/entryKeys.h"
#include "core/import/lineImportLogic.h"
#include "core/loginLogic.h"
#include "documents/docQueries.h"
#include "documents/invariants.h"
#include "sales/salesLogic.h"
#include "stock/stockLogic.h"
#include "tests/documents/otherCopy.h"
#include "tests/support/booksWriter.h"
#include "tests/support/fullDisk.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;
using test::OtherCopy;

namespace {

const QDate kDay(2024, 3, 6);
const QString kDayText = QStringLiteral("2024-03-06");
const QString kBusy = QStringLiteral("帐套正被其他操作员使用，请稍后再试");
const QString kFull = QStringLiteral("磁盘空间已满");

struct Set {
    test::TempProgramDir dir;
    struct Files {
        explicit Files(const test::TempProgramDir &d) { test::copyBuiltInFiles(d); }
    } files{dir};
    TF_DataModule dm;
    test::BooksWriter books{dm.ADOConn()};
    Set()
    {
        books.addGoods(QStringLiteral("A1"), Decimal(10), Decimal(5));
        books.addGoods(QStringLiteral("A2"), Decimal(10), Decimal(5));
    }
    Database &db() { return dm.ADOConn(); }
    QString file() const { return TF_DataModule::accountSetFile(QStringLiteral("jxc.mdb")); }
    QString value(const QString &sql, const Params &p = {}) { return dm.getSqlValue(sql, p); }

    // This copy's window of each kind: its entry's key.
    QHash<int, QString> entries;
    QString entry(DocKind kind)
    {
        QString &key = entries[int(kind)];
        if (key.isEmpty())
            key = newEntryKey(db());
        return key;
    }
    // A line of 2 x 5 entered in this copy's window, as the window makes it; returns the
    // number the window proposes.
    QString enter(DocKind kind, const QString &czyName, const QString &goods)
    {
        addLine(db(), kind, entry(kind), goods, {Decimal(5), Decimal(2), Decimal(10), {}, {}}, czyName);
        return provisionalNumber(db(), kind, kDay);
    }
    // Saves this copy's entry of the kind; the window then starts a new entry.
    SaveResult save(DocKind kind, const QString &number, const QString &czyName)
    {
        const DocKindInfo &k = docKind(kind);
        SaveInput in;
        in.number = number;
        in.entry = entry(kind);
        in.date = kDay;
        in.partySn = QStringLiteral("100001");
        in.partyText = db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                       .arg(k.partyNameColumn, k.partyTable, k.partySnColumn),
                                   {in.partySn})
                           .toString();
        in.czyName = czyName;
        in.xsjgts = QStringLiteral("1");
        const SaveResult r = saveDocument(db(), kind, in);
        if (r.refusal.isEmpty())
            entries.remove(int(kind));
        return r;
    }
    // "goods quantity" of each line of this copy's entry, as its window shows them.
    QStringList shown(DocKind kind)
    {
        const SqlQuery q = entryLinesQuery(kind, entry(kind));
        const ResultSet rs = db().query(q.sql, q.params);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.text(r, QStringLiteral("g_sn"));
        return out;
    }
    // Documents whose header amounts are not those of their lines (due, and paid as
    // nothing else was typed), with the amounts.
    QStringList amountsUnlikeLines(DocKind kind)
    {
        const DocKindInfo &k = docKind(kind);
        QStringList out;
        if (k.hDue.isEmpty())
            return out;
        const ResultSet rs = db().query(
            QStringLiteral("SELECT h.gl_djh, h.%1, %2, (SELECT coalesce(sum(l.%3), 0) * %4 FROM %5 l WHERE l.gl_djh = h.gl_djh)"
                           " FROM %6 h ORDER BY h.gl_djh")
                .arg(k.hDue, k.hPaid.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("h.") + k.hPaid, k.lAmount)
                .arg(k.amountSign)
                .arg(k.lineTable, k.headerTable));
        for (const auto &r : rs.rows)
            if (Decimal::fromVariant(r.at(1)) != Decimal::fromVariant(r.at(3))
                || (!k.hPaid.isEmpty() && Decimal::fromVariant(r.at(2)) != Decimal::fromVariant(r.at(3))))
                out << QStringList{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString()}.join(' ');
        return out;
    }
    // "goods" of each line of document `number`, in line order.
    QStringList linesOf(DocKind kind, const QString &number)
    {
        QStringList out;
        for (const auto &r : db().query(QStringLiteral("SELECT g_sn FROM %1 WHERE gl_djh = ? ORDER BY id")
                                            .arg(docKind(kind).lineTable),
                                        {number})
                 .rows)
            out << r.at(0).toString();
        return out;
    }
    // Lines "goods quantity price" entered in this copy's window of the kind and saved;
    // returns the number saved.
    QString saveLines(DocKind kind, const QStringList &lines)
    {
        for (const QString &line : lines) {
            const QStringList w = line.split(QLatin1Char(' '));
            const Decimal quantity = Decimal::fromString(w.value(1));
            const Decimal price = Decimal::fromString(w.value(2));
            addLine(db(), kind, entry(kind), w.value(0), {price, quantity, quantity * price, {}, {}},
                    QStringLiteral("admin"));
        }
        const SaveResult r = save(kind, provisionalNumber(db(), kind, kDay), QStringLiteral("admin"));
        if (!r.refusal.isEmpty())
            QTest::qFail(qPrintable(r.refusal), __FILE__, __LINE__);
        return r.number;
    }
    // Whether the books keep every rule (checkInvariants); what broke is printed.
    bool booksWhole()
    {
        const QStringList broken = checkInvariants(db());
        for (const QString &b : broken)
            qWarning("%s", qPrintable(b));
        return broken.isEmpty();
    }
    // Every row of the kind's header and line tables.
    QString documents(DocKind kind)
    {
        QStringList out;
        for (const QString &table : {docKind(kind).headerTable, docKind(kind).lineTable})
            for (const auto &row : db().query(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table)).rows) {
                QStringList cells;
                for (const QVariant &v : row)
                    cells << v.toString();
                out << table + QLatin1Char(':') + cells.join(QLatin1Char('|'));
            }
        return out.join(QLatin1Char('\n'));
    }
    int headers(DocKind kind, const QString &number)
    {
        return value(QStringLiteral("SELECT count(*) FROM %1 WHERE gl_djh = ?").arg(docKind(kind).headerTable), {number})
            .toInt();
    }
};

// The counter after the one of `number`, as the next number of its day.
QString after(const QString &number)
{
    return number.left(8) + QString::number(number.mid(8).toInt() + 1).rightJustified(6, QLatin1Char('0'));
}

} // namespace

class TstTwoCopies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Database::setBusyTimeout(5000); }
    void cleanup() { Database::setBusyTimeout(5000); }

    // Both copies propose the same number; the other copy saves under it before this copy
    // enters its line. This copy's document goes to the next free number with only its own
    // lines, and says which.
    void aNumberSavedMeanwhileGoesToTheNextFree_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("purchase receipt") << int(DocKind::Cgjh);
        QTest::newRow("sale") << int(DocKind::Spxs);
        QTest::newRow("department return (shared table)") << int(DocKind::Bmth);
    }
    void aNumberSavedMeanwhileGoesToTheNextFree()
    {
        QFETCH(int, kind);
        const DocKind k = DocKind(kind);
        Set set;
        OtherCopy other(set.file());
        QVERIFY(other.started());

        const QString mine = provisionalNumber(set.db(), k, kDay);
        const QString theirs = other.ask(QStringLiteral("entry %1 %2 乙 A2 3 4").arg(kind).arg(kDayText));
        QCOMPARE(theirs, mine);
        QCOMPARE(other.ask(QStringLiteral("save %1 %2 %3 乙").arg(kind).arg(theirs, kDayText)), theirs);
        set.enter(k, QStringLiteral("甲"), QStringLiteral("A1"));

        const SaveResult r = set.save(k, mine, QStringLiteral("甲"));
        QCOMPARE(r.refusal, QString());
        QCOMPARE(r.number, after(mine));
        QCOMPARE(set.headers(k, mine), 1);
        QCOMPARE(set.headers(k, r.number), 1);
        QCOMPARE(set.linesOf(k, mine), QStringList{"A2"});
        QCOMPARE(set.linesOf(k, r.number), QStringList{"A1"});
        QCOMPARE(set.value(QStringLiteral("SELECT log_note FROM jxc_log WHERE log_note LIKE ? ORDER BY id DESC LIMIT 1"),
                           {QStringLiteral("%") + r.number + QStringLiteral("%")})
                     .contains(r.number),
                 true);
    }

    // Both copies propose the same number with lines entered: the first to save takes it with
    // its own lines only; the other copy's lines stay in its entry and go to the next number.
    void anotherEntryUnderTheNumberKeepsItsLines()
    {
        Set set;
        OtherCopy other(set.file());
        QVERIFY(other.started());
        const QString mine = set.enter(DocKind::Cgjh, QStringLiteral("甲"), QStringLiteral("A1"));
        QCOMPARE(other.ask(QStringLiteral("entry 0 %1 乙 A2 3 4").arg(kDayText)), mine);

        const SaveResult r = set.save(DocKind::Cgjh, mine, QStringLiteral("甲"));
        QCOMPARE(r.number, mine);
        QCOMPARE(set.linesOf(DocKind::Cgjh, mine), QStringList{"A1"});
        QCOMPARE(other.ask(QStringLiteral("save 0 %1 %2 乙").arg(mine, kDayText)), after(mine));
        QCOMPARE(set.linesOf(DocKind::Cgjh, mine), QStringList{"A1"});
        QCOMPARE(set.linesOf(DocKind::Cgjh, after(mine)), QStringList{"A2"});
    }

    // Both copies as one operator enter, pick, save, approve and delete at once: what one
    // copy enters or picks is never shown in, taken, moved or deleted by the other; each
    // document carries its own lines and its amounts are theirs; the books stay whole.
    void twoCopiesAsOneOperator_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("purchase receipt") << int(DocKind::Cgjh);
        QTest::newRow("sale") << int(DocKind::Spxs);
        QTest::newRow("department return (shared table)") << int(DocKind::Bmth);
    }
    void twoCopiesAsOneOperator()
    {
        QFETCH(int, kind);
        const DocKind k = DocKind(kind);
        const QString admin = QStringLiteral("admin");
        Set set;
        OtherCopy other(set.file());
        QVERIFY(other.started());
        // %1 the kind, %2 the day.
        const auto ask = [&](const QString &command) {
            return other.ask(command.contains(QLatin1String("%2")) ? command.arg(kind).arg(kDayText) : command.arg(kind));
        };

        // This copy scans two goods, the other one: both propose one number, each shows its own.
        const QString number = set.enter(k, admin, QStringLiteral("A1"));
        set.enter(k, admin, QStringLiteral("A2"));
        QCOMPARE(ask(QStringLiteral("entry %1 %2 admin A1 1 5")), number);
        QCOMPARE(set.shown(k), (QStringList{"A1", "A2"}));
        QCOMPARE(entryDue(set.db(), k, set.entry(k)), Decimal(20));

        // The other copy picks; this copy opens its own picker, which empties only its list.
        QCOMPARE(ask(QStringLiteral("pick %1 admin A2 1 4")), QStringLiteral("ok"));
        const QString picks = newEntryKey(set.db());
        clearTempspxf(set.db(), picks);
        QCOMPARE(addScratch(set.db(), picks, admin, QStringLiteral("A2"), {Decimal(4), Decimal(1), Decimal(4), {}, {}}),
                 QString());
        QCOMPARE(ask(QStringLiteral("copy %1")), QStringLiteral("1"));
        QCOMPARE(set.shown(k), (QStringList{"A1", "A2"}));

        // The other copy saves first under the number; this copy's save goes to the next one,
        // with only its own lines, and the other's document keeps its lines.
        QCOMPARE(other.ask(QStringLiteral("save %1 %2 %3 admin").arg(kind).arg(number, kDayText)), number);
        const SaveResult r = set.save(k, number, admin);
        QCOMPARE(r.refusal, QString());
        QCOMPARE(r.number, after(number));
        QCOMPARE(set.linesOf(k, number), (QStringList{"A1", "A2"}));
        QCOMPARE(set.linesOf(k, r.number), (QStringList{"A1", "A2"}));
        QCOMPARE(set.value(QStringLiteral("SELECT group_concat(%1) FROM %2 WHERE gl_djh = ?")
                               .arg(docKind(k).lQuantity, docKind(k).lineTable),
                           {number}),
                 QStringLiteral("1,1"));
        QCOMPARE(set.amountsUnlikeLines(k), QStringList());

        // Each copy approves the other's document; then both enter again, and the other copy
        // closes its entry unsaved and deletes a pending document of its own.
        QCOMPARE(ask(QStringLiteral("approve %1 ") + r.number), QStringLiteral("done"));
        QVERIFY(approveDocument(set.db(), k, number, set.books.options(QDate(2024, 3, 20))).done);
        const QString next = set.enter(k, admin, QStringLiteral("A1"));
        QCOMPARE(ask(QStringLiteral("entry %1 %2 admin A2 1 5")), next);
        QCOMPARE(ask(QStringLiteral("close %1")), QStringLiteral("ok"));
        QCOMPARE(set.shown(k), QStringList{"A1"});
        QCOMPARE(ask(QStringLiteral("entry %1 %2 admin A2 1 5")), next);
        QCOMPARE(other.ask(QStringLiteral("save %1 %2 %3 admin").arg(kind).arg(next, kDayText)), next);
        QCOMPARE(other.ask(QStringLiteral("delete %1 %2").arg(kind).arg(next)), QStringLiteral("1"));
        QCOMPARE(set.shown(k), QStringList{"A1"});
        QCOMPARE(set.save(k, next, admin).number, next);
        QCOMPARE(set.linesOf(k, next), QStringList{"A1"});

        QCOMPARE(set.amountsUnlikeLines(k), QStringList());
        QVERIFY(set.booksWhole());
    }

    // An entry left by a copy that ended (killed) comes back to its operator in the window
    // of its member; an entry of a copy still running, or of another operator, does not.
    void aLeftEntryComesBackToItsOperator_data()
    {
        QTest::addColumn<QString>("theirName");
        QTest::addColumn<bool>("killed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("same operator, copy killed") << "admin" << true << true;
        QTest::newRow("same operator, copy running") << "admin" << false << false;
        QTest::newRow("another operator, copy killed") << "乙" << true << false;
    }
    void aLeftEntryComesBackToItsOperator()
    {
        QFETCH(QString, theirName);
        QFETCH(bool, killed);
        QFETCH(bool, taken);
        Set set;
        OtherCopy other(set.file());
        QVERIFY(other.started());
        const QString number = other.ask(QStringLiteral("entry 0 %1 %2 A2 3 4").arg(kDayText, theirName));
        QVERIFY(number.startsWith(QLatin1String("CJ")));
        if (killed)
            other.kill();
        // A receipt window opens in this copy: a return window never takes a receipt's lines.
        QVERIFY(!takeUpLeftEntry(set.db(), DocKind::Cgth, set.entry(DocKind::Cgth), QStringLiteral("admin")));
        QCOMPARE(takeUpLeftEntry(set.db(), DocKind::Cgjh, set.entry(DocKind::Cgjh), QStringLiteral("admin")), taken);
        QCOMPARE(set.shown(DocKind::Cgjh), taken ? QStringList{"A2"} : QStringList{});
        if (taken) {
            QCOMPARE(set.save(DocKind::Cgjh, number, QStringLiteral("admin")).number, number);
            QCOMPARE(set.linesOf(DocKind::Cgjh, number), QStringList{"A2"});
        }
    }

    // A set written before entries had keys: the picker's list gets its key column, and an
    // entry's lines left under a number no document holds come back to their operator; a
    // saved document's lines stay where they are.
    void olderSetsKeyTheirEntries()
    {
        Set set;
        const QString saved = set.enter(DocKind::Cgjh, QStringLiteral("admin"), QStringLiteral("A1"));
        QCOMPARE(set.save(DocKind::Cgjh, saved, QStringLiteral("admin")).number, saved);
        // The picker's list as such a set has it: no key column.
        set.db().exec(QStringLiteral("ALTER TABLE jxc_tempspxf RENAME TO keyed"));
        set.db().exec(QStringLiteral("CREATE TABLE jxc_tempspxf AS SELECT id, g_sn, ts_dj, ts_sl, ts_zje, a_name, ts_dzl,"
                                     " ts_zhdj, ts_note, ghs_sn, t_ph, t_zp, t_scrq, hy_sn, g_xlh FROM keyed"));
        set.db().exec(QStringLiteral("DROP TABLE keyed"));
        set.db().exec(QStringLiteral("INSERT INTO jxc_tempspxf (g_sn, a_name) VALUES ('A1', 'admin')"));
        const QString left = after(saved);
        set.db().exec(QStringLiteral("INSERT INTO jxc_jhsp (gl_djh, g_sn, jh_dj, jh_sl, jh_zje, a_name)"
                                     " VALUES (?, 'A2', 4, 1, 4, 'admin')"),
                      {left});

        upgradeDatabase(set.db());
        QVERIFY(set.db().columnNames(QStringLiteral("jxc_tempspxf")).contains(QStringLiteral("ts_key")));
        QCOMPARE(set.linesOf(DocKind::Cgjh, saved), QStringList{"A1"});
        QCOMPARE(set.linesOf(DocKind::Cgjh, left), QStringList());
        QVERIFY(takeUpLeftEntry(set.db(), DocKind::Cgjh, set.entry(DocKind::Cgjh), QStringLiteral("admin")));
        QCOMPARE(set.shown(DocKind::Cgjh), QStringList{"A2"});
        // A second login changes nothing.
        upgradeDatabase(set.db());
        QCOMPARE(set.shown(DocKind::Cgjh), QStringList{"A2"});
    }

    // A second header under a number is refused by the set itself.
    void theSetRefusesASecondDocumentUnderANumber()
    {
        Set set;
        const QString number = set.enter(DocKind::Cgjh, QStringLiteral("甲"), QStringLiteral("A1"));
        QCOMPARE(set.save(DocKind::Cgjh, number, QStringLiteral("甲")).number, number);
        QVERIFY_THROWS_EXCEPTION(DbError, set.db().exec(QStringLiteral("INSERT INTO jxc_jhd (gl_djh, j_status) VALUES (?, 0)"),
                                                        {number.toLower()}));
    }

    // A set written before the rule: where two documents share a number nothing is changed
    // and the number is reported; once the numbers are unique the rule comes in.
    void oldSetsGetTheRuleWithoutLosingDocuments()
    {
        Set set;
        const QString number = set.enter(DocKind::Cgjh, QStringLiteral("甲"), QStringLiteral("A1"));
        QCOMPARE(set.save(DocKind::Cgjh, number, QStringLiteral("甲")).number, number);
        set.db().exec(QStringLiteral("DROP INDEX ux_jxc_jhd_gl_djh"));
        set.db().exec(QStringLiteral("CREATE INDEX ix_jxc_jhd_gl_djh ON jxc_jhd (gl_djh)"));
        set.db().exec(QStringLiteral("INSERT INTO jxc_jhd (gl_djh, j_status, ghs_sn) VALUES (?, 0, '100001')"), {number});

        QCOMPARE(upgradeDatabase(set.db()), QStringList{number});
        QCOMPARE(set.headers(DocKind::Cgjh, number), 2);
        QCOMPARE(set.linesOf(DocKind::Cgjh, number), QStringList{"A1"});
        // The login tells the operator.
        const auto login = loginOperator(set.db(), QStringLiteral("admin"), QString(), QDateTime(kDay, QTime(9, 0)));
        QVERIFY(login.has_value());
        QCOMPARE(login->sharedNumbers, QStringList{number});

        set.db().exec(QStringLiteral("DELETE FROM jxc_jhd WHERE id = (SELECT max(id) FROM jxc_jhd)"));
        QCOMPARE(upgradeDatabase(set.db()), QStringList());
        QCOMPARE(set.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'ux_jxc_jhd_gl_djh'")),
                 QStringLiteral("1"));
        QCOMPARE(set.value(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'ix_jxc_jhd_gl_djh'")),
                 QStringLiteral("0"));
    }

    // The other copy writes for a moment: this copy waits for it, whether it is opening the
    // set (the other copy holds it whole) or saving (the other copy holds the write lock).
    void aCopyWaitsForTheOtherWriting_data()
    {
        QTest::addColumn<QString>("lock");
        QTest::addColumn<bool>("opening");
        QTest::newRow("saving") << "immediate" << false;
        QTest::newRow("opening the set") << "exclusive" << true;
    }
    void aCopyWaitsForTheOtherWriting()
    {
        QFETCH(QString, lock);
        QFETCH(bool, opening);
        Set set;
        const QString number = set.enter(DocKind::Cgjh, QStringLiteral("甲"), QStringLiteral("A1"));
        OtherCopy other(set.file());
        QVERIFY(other.started());
        // Well inside the wait of 5 seconds.
        QCOMPARE(other.ask(QStringLiteral("lockfor %1 300").arg(lock)), QStringLiteral("held"));
        if (opening) {
            Database second;
            second.open(set.file());
            QCOMPARE(second.scalar(QStringLiteral("SELECT count(*) FROM jxc_log WHERE a_name = 'copy'")).toInt(), 1);
        } else {
            QCOMPARE(set.save(DocKind::Cgjh, number, QStringLiteral("甲")).number, number);
        }
        QCOMPARE(other.answer(), QStringLiteral("released"));
        if (!opening)
            QCOMPARE(set.headers(DocKind::Cgjh, number), 1);
    }

    // The other copy keeps the set busy past the wait: login, approval and import are refused
    // with a message that says what happened and what to do, the engine's text after it, and
    // write nothing.
    void aBusySetIsRefusedInWords_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("login") << "login";
        QTest::newRow("approval") << "approval";
        QTest::newRow("batch approval") << "batch";
        QTest::newRow("import") << "import";
    }
    void aBusySetIsRefusedInWords()
    {
        QFETCH(QString, action);
        Set set;
        const QString number = set.enter(DocKind::Cgjh, QStringLiteral("甲"), QStringLiteral("A1"));
        QCOMPARE(set.save(DocKind::Cgjh, number, QStringLiteral("甲")).number, number);
        const QString staged = set.entry(DocKind::Cgjh);
        const StageCounts counts = stageLines(set.db(), LineImportKind::Cgjh, importSheet(), staged, QStringLiteral("甲"));
        const QString before = digest(set);

        // This copy's connection gives up after a short wait.
        Database::setBusyTimeout(100);
        Database mine;
        mine.open(set.file());
        OtherCopy other(set.file());
        QVERIFY(other.started());
        QCOMPARE(other.ask(QStringLiteral("lock immediate")), QStringLiteral("held"));

        QString error;
        try {
            if (action == QLatin1String("login")) {
                loginOperator(mine, QStringLiteral("admin"), QString(), QDateTime(kDay, QTime(9, 0)));
            } else if (action == QLatin1String("approval")) {
                approveDocument(mine, DocKind::Cgjh, number, set.books.options(kDay));
            } else if (action == QLatin1String("batch")) {
                const BatchResult b = approveDocuments(mine, DocKind::Cgjh, {number}, set.books.options(kDay));
                QCOMPARE(b.failed.size(), 1);
                error = b.message();
            } else {
                importStagedLines(mine, LineImportKind::Cgjh, staged, QStringLiteral("甲"), counts);
            }
        } catch (const DbError &e) {
            error = e.message();
        }
        QVERIFY2(error.contains(kBusy), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("database is locked")), qPrintable(error));
        QCOMPARE(other.ask(QStringLiteral("release")), QStringLiteral("released"));
        QCOMPARE(digest(set), before);
    }

    // Reading what a window shows (a list with its documents' versions, or a document
    // for its approval dialog) takes no write lock: another copy's long write does not
    // hold it up, and what it reads is the books before that write.
    void showingADocumentDoesNotWaitForAWriter()
    {
        Set set;
        const QString number = set.enter(DocKind::Cgjh, QStringLiteral("甲"), QStringLiteral("A1"));
        QCOMPARE(set.save(DocKind::Cgjh, number, QStringLiteral("甲")).number, number);
        const QString version = documentVersion(set.db(), DocKind::Cgjh, number);
        QVERIFY(!version.isEmpty());

        Database::setBusyTimeout(100);
        Database mine;
        mine.open(set.file());
        OtherCopy other(set.file());
        QVERIFY(other.started());
        QCOMPARE(other.ask(QStringLiteral("lock immediate")), QStringLiteral("held"));

        const QHash<QString, QString> listed = readListedVersions(mine, DocKind::Cgjh, [&] { return QStringList{number}; });
        QCOMPARE(listed.value(number), version);
        DocHeader header;
        QString shown;
        QVERIFY(readShownHeader(mine, DocKind::Cgjh, number, &header, &shown));
        QCOMPARE(shown, version);
        QCOMPARE(other.ask(QStringLiteral("release")), QStringLiteral("released"));
    }

    // A full disk during an approval: the message says so and what to do, nothing is written.
    void aFullDiskIsRefusedInWords()
    {
        Set set;
        const QString number = set.enter(DocKind::Cgjh, QStringLiteral("甲"), QStringLiteral("A1"));
        QCOMPARE(set.save(DocKind::Cgjh, number, QStringLiteral("甲")).number, number);
        const QString before = digest(set);
        QString error;
        {
            test::FullDisk disk(set.dir.path(), 0);
            Database mine;
            mine.open(set.file());
            try {
                approveDocument(mine, DocKind::Cgjh, number, set.books.options(kDay));
            } catch (const DbError &e) {
                error = e.message();
            }
            QVERIFY(disk.refused() > 0);
        }
        QVERIFY2(error.contains(kFull), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("database or disk is full")), qPrintable(error));
        QCOMPARE(digest(set), before);
    }


    // This copy shows a pending receipt or sale (due 89.24: GA 5 x 10 and GB 3 x 13.08) in
    // its approval dialog, or an approved one on its query tab; the other copy, as one
    // operator, changes it on its pending tab or acts on it. This copy's approval with what
    // it showed (按实付款结算, the 89.24 shown) then books nothing and says why, and so does
    // its un-approval; shown anew, the document is booked as then shown.
    void anActionBooksOnlyWhatWasShown_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("approving");
        QTest::addColumn<QStringList>("theirs"); // the other copy's steps: %1 the kind, %2 the number
        QTest::addColumn<QString>("refusal");    // %1 the number
        QTest::addColumn<bool>("changed");
        const QString again = QStringLiteral("单据‘%1’已被其他操作员修改，请重新审核！");
        const int cgjh = int(DocKind::Cgjh);
        QTest::newRow("receipt, a line changed") << cgjh << true << QStringList{"modify %1 %2 GA 6"} << again << true;
        QTest::newRow("sale, a line changed")
            << int(DocKind::Spxs) << true << QStringList{"modify %1 %2 GA 6"} << again << true;
        QTest::newRow("receipt, a line deleted") << cgjh << true << QStringList{"deleteline %1 %2 GB"} << again << true;
        QTest::newRow("receipt, approved meanwhile")
            << cgjh << true << QStringList{"approve %1 %2"} << QStringLiteral("单据‘%1’已审核！") << false;
        QTest::newRow("receipt, deleted meanwhile")
            << cgjh << true << QStringList{"delete %1 %2"} << QStringLiteral("单据‘%1’不存在！") << false;
        QTest::newRow("receipt, nothing changed") << cgjh << true << QStringList{} << QString() << false;
        QTest::newRow("un-approval, un-approved meanwhile")
            << cgjh << false << QStringList{"unapprove %1 %2"} << QStringLiteral("单据‘%1’尚未审核！") << false;
        QTest::newRow("un-approval, changed and approved again meanwhile")
            << cgjh << false << QStringList{"unapprove %1 %2", "modify %1 %2 GA 6", "approve %1 %2"}
            << QStringLiteral("单据‘%1’已被其他操作员修改，请重新取消审核！") << true;
    }
    void anActionBooksOnlyWhatWasShown()
    {
        QFETCH(int, kind);
        QFETCH(bool, approving);
        QFETCH(QStringList, theirs);
        QFETCH(QString, refusal);
        QFETCH(bool, changed);
        const DocKind k = DocKind(kind);
        Set set;
        set.books.addGoods(QStringLiteral("GA"), Decimal(20), Decimal(8));
        set.books.addGoods(QStringLiteral("GB"), Decimal(20), Decimal(9));
        OtherCopy other(set.file());
        QVERIFY(other.started());
        const QString number = set.saveLines(k, {"GA 5 10", "GB 3 13.08"});
        ApproveOptions o = set.books.options(QDate(2024, 3, 20));
        if (!approving)
            QVERIFY(approveDocument(set.db(), k, number, o).done);

        // What this copy shows.
        DocHeader shown;
        QString version;
        QVERIFY(readShownHeader(set.db(), k, number, &shown, &version));
        QCOMPARE(shown.due, Decimal::fromString(QStringLiteral("89.24")));
        for (const QString &step : theirs) {
            const QString answer = other.ask(step.arg(kind).arg(number));
            QVERIFY2(!answer.startsWith(QLatin1String("error")) && !answer.startsWith(QLatin1Char('!')),
                     qPrintable(step + QStringLiteral(": ") + answer));
        }

        const QString before = digest(set) + set.documents(k);
        o.shown.insert(number, version);
        if (approving)
            o.dialog = ApprovalDialogValues{shown.paid, 0, shown.note};
        const ActionResult r = approving ? approveDocument(set.db(), k, number, o) : unapproveDocument(set.db(), k, number, o);
        QCOMPARE(r.refusal, refusal.isEmpty() ? QString() : refusal.arg(number));
        QCOMPARE(r.done, refusal.isEmpty());
        QCOMPARE(r.changed, changed);
        if (!r.done)
            QCOMPARE(digest(set) + set.documents(k), before);

        if (changed) {
            // Shown anew, the document as the other copy left it is what the action books.
            QVERIFY(readShownHeader(set.db(), k, number, &shown, &version));
            o.shown.insert(number, version);
            if (approving)
                o.dialog = ApprovalDialogValues{shown.paid, 0, shown.note};
            const ActionResult again = approving ? approveDocument(set.db(), k, number, o)
                                                 : unapproveDocument(set.db(), k, number, o);
            QVERIFY2(again.done, qPrintable(again.refusal));
            if (approving) {
                // Under 按实付款结算 the lines booked come to the amount paid that was shown.
                QCOMPARE(Decimal::fromVariant(set.db().scalar(
                             QStringLiteral("SELECT sum(gl_zje) FROM jxc_goodslist WHERE gl_djh = ?"), {number})),
                         shown.paid);
                if (theirs.first().startsWith(QLatin1String("modify")))
                    QCOMPARE(set.value(QStringLiteral("SELECT gl_sl FROM jxc_goodslist WHERE gl_djh = ? AND g_sn = 'GA'"),
                                       {number}),
                             QStringLiteral("6"));
            }
        }
        QVERIFY(set.booksWhole());
    }

    // This copy lists three documents (GA 5 x 10, GB 3 x 13.08 each) on its pending tab, or
    // approved ones on its query tab, and reads their versions with the list; the other
    // copy, as one operator, then changes the middle one. The batch from the list books
    // the other two, each in its own transaction, and refuses that one in the logic's
    // words, writing nothing of it.
    void aBatchBooksOnlyWhatTheListShowed_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("approving");
        QTest::addColumn<QStringList>("theirs"); // the other copy's steps: %1 the kind, %2 the middle number
        const int cgjh = int(DocKind::Cgjh);
        QTest::newRow("receipts approved, a line changed") << cgjh << true << QStringList{"modify %1 %2 GA 6"};
        QTest::newRow("sales approved, a line deleted") << int(DocKind::Spxs) << true << QStringList{"deleteline %1 %2 GB"};
        QTest::newRow("receipts approved, nothing changed") << cgjh << true << QStringList{};
        QTest::newRow("receipts un-approved, changed and approved again")
            << cgjh << false << QStringList{"unapprove %1 %2", "modify %1 %2 GA 6", "approve %1 %2"};
    }
    void aBatchBooksOnlyWhatTheListShowed()
    {
        QFETCH(int, kind);
        QFETCH(bool, approving);
        QFETCH(QStringList, theirs);
        const DocKind k = DocKind(kind);
        Set set;
        set.books.addGoods(QStringLiteral("GA"), Decimal(20), Decimal(8));
        set.books.addGoods(QStringLiteral("GB"), Decimal(20), Decimal(9));
        OtherCopy other(set.file());
        QVERIFY(other.started());
        QStringList saved;
        for (int i = 0; i < 3; ++i)
            saved << set.saveLines(k, {"GA 5 10", "GB 3 13.08"});
        ApproveOptions o = set.books.options(QDate(2024, 3, 20));
        if (!approving)
            for (const QString &n : saved)
                QVERIFY(approveDocument(set.db(), k, n, o).done);

        // The list as the window reads it, with the versions of what it shows.
        const SqlQuery list = approving ? pendingListQuery(k, QString(), QString())
                                        : approvedDocumentsQuery(k, kDay, kDay, QString());
        QStringList listed;
        const QHash<QString, QString> versions = readListedVersions(set.db(), k, [&] {
            const ResultSet rs = set.db().query(list.sql, list.params);
            for (int r = 0; r < rs.rowCount(); ++r)
                listed << rs.text(r, approving ? QStringLiteral("gl_djh") : QStringLiteral("djh"));
            return listed + QStringList{set.entry(k)}; // an entry is no document: it has no version
        });
        QCOMPARE(versions.size(), 3);
        for (const QString &n : saved)
            QCOMPARE(versions.value(n), documentVersion(set.db(), k, n));

        const QString middle = saved.at(1);
        for (const QString &step : theirs) {
            const QString answer = other.ask(step.arg(kind).arg(middle));
            QVERIFY2(!answer.startsWith(QLatin1String("error")) && !answer.startsWith(QLatin1Char('!')),
                     qPrintable(step + QStringLiteral(": ") + answer));
        }
        const QString middleNow = documentVersion(set.db(), k, middle);
        for (const QString &n : listed)
            o.shown.insert(n, versions.value(n));
        const BatchResult b = approving ? approveDocuments(set.db(), k, listed, o) : unapproveDocuments(set.db(), k, listed, o);

        QStringList done = listed;
        if (!theirs.isEmpty()) {
            done.removeAll(middle);
            QCOMPARE(b.failed.size(), 1);
            QCOMPARE(b.failed.first().first, middle);
            QCOMPARE(b.message(), QStringLiteral("单据‘%1’已被其他操作员修改，请重新%2！")
                                      .arg(middle, approving ? QStringLiteral("审核") : QStringLiteral("取消审核")));
            // Nothing of it written: as the other copy left it.
            QCOMPARE(documentVersion(set.db(), k, middle), middleNow);
        }
        QCOMPARE(b.done, done);
        for (const QString &n : done)
            QCOMPARE(set.value(QStringLiteral("SELECT %1 FROM %2 WHERE gl_djh = ?").arg(docKind(k).hStatus, docKind(k).headerTable),
                               {n}),
                     approving ? QStringLiteral("1") : QStringLiteral("0"));
        QVERIFY(set.booksWhole());
    }

    // A line import writes only into an entry of this copy's own. A saved document's number
    // (pending or approved) or an entry of the other copy (running, or ended) as its
    // target is refused in the words of the entry routines, and nothing is written: no
    // line anywhere, and the staged rows stay where they were.
    void anImportGoesOnlyIntoThisCopysEntry_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("this copy's entry") << "mine";
        QTest::newRow("a pending document") << "pending";
        QTest::newRow("an approved document") << "approved";
        QTest::newRow("the other copy's entry") << "theirs";
        QTest::newRow("the entry of a copy that ended") << "ended";
    }
    void anImportGoesOnlyIntoThisCopysEntry()
    {
        QFETCH(QString, target);
        Set set;
        OtherCopy other(set.file());
        QVERIFY(other.started());
        const QString saved = set.saveLines(DocKind::Cgjh, {"A1 2 5"});
        if (target == QLatin1String("approved"))
            QVERIFY(approveDocument(set.db(), DocKind::Cgjh, saved, set.books.options(QDate(2024, 3, 20))).done);
        QString into;
        StageCounts counts;
        if (target == QLatin1String("theirs") || target == QLatin1String("ended")) {
            // The other copy's window has a line and a staged row of A2 in its entry.
            QVERIFY(other.ask(QStringLiteral("entry 0 %1 admin A1 1 5").arg(kDayText)).startsWith(QLatin1String("CJ")));
            QCOMPARE(other.ask(QStringLiteral("stage 0 admin A2")), QStringLiteral("1"));
            into = other.ask(QStringLiteral("key 0"));
            QVERIFY(isEntryKey(into));
            counts.total = 1;
            if (target == QLatin1String("ended"))
                other.kill();
        } else {
            into = target == QLatin1String("mine") ? set.entry(DocKind::Cgjh) : saved;
            counts = stageLines(set.db(), LineImportKind::Cgjh, importSheet(), into, QStringLiteral("admin"));
        }
        const auto books = [&set] {
            return digest(set) + set.documents(DocKind::Cgjh)
                   + set.value(QStringLiteral("SELECT group_concat(ts_key || ':' || g_sn, ',') FROM jxc_tempspxf"));
        };
        const QString before = books();

        QString error;
        int added = 0;
        try {
            added = importStagedLines(set.db(), LineImportKind::Cgjh, into, QStringLiteral("admin"), counts).added;
        } catch (const DbError &e) {
            error = e.message();
        }
        if (target == QLatin1String("mine")) {
            QCOMPARE(error, QString());
            QCOMPARE(added, 1);
            QCOMPARE(set.shown(DocKind::Cgjh), QStringList{"A2"});
        } else {
            QCOMPARE(error, notAnEntryRefusal(into));
            QCOMPARE(books(), before);
        }
        QVERIFY(set.booksWhole());
    }

    // The pending tab's line changes against a document the other copy approved or deleted
    // meanwhile are refused, and write nothing.
    void pendingChangesRefuseWhatTheOtherCopyTook_data()
    {
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("refusal");
        for (const char *mine : {"change a line", "delete a line", "add picks"}) {
            QTest::addRow("approved, %s", mine) << "approve 0 %1" << mine << "单据‘%1’已审核，不能修改！";
            QTest::addRow("deleted, %s", mine) << "delete 0 %1" << mine << "单据‘%1’不存在！";
        }
    }
    void pendingChangesRefuseWhatTheOtherCopyTook()
    {
        QFETCH(QString, theirs);
        QFETCH(QString, mine);
        QFETCH(QString, refusal);
        Set set;
        OtherCopy other(set.file());
        QVERIFY(other.started());
        const QString number = set.saveLines(DocKind::Cgjh, {"A1 5 10", "A2 3 4"});
        const qint64 line =
            set.value(QStringLiteral("SELECT id FROM jxc_jhsp WHERE gl_djh = ? AND g_sn = 'A1'"), {number}).toLongLong();
        const QString picks = newEntryKey(set.db());
        QCOMPARE(addScratch(set.db(), picks, QStringLiteral("admin"), QStringLiteral("A1"), {Decimal(4), Decimal(1), Decimal(4), {}, {}}),
                 QString());
        const QString answer = other.ask(theirs.arg(number));
        QVERIFY2(answer == QLatin1String("done") || answer == QLatin1String("1"), qPrintable(answer));

        const QString before = digest(set) + set.documents(DocKind::Cgjh);
        QString error;
        try {
            if (mine == QLatin1String("change a line"))
                modifyPendingLine(set.db(), DocKind::Cgjh, number, line, {Decimal(10), Decimal(6), Decimal(60), {}, {}},
                                  test::kAdminRole);
            else if (mine == QLatin1String("delete a line"))
                deletePendingLine(set.db(), DocKind::Cgjh, number, line, test::kAdminRole);
            else
                copyScratchToPending(set.db(), DocKind::Cgjh, number, picks, test::kAdminRole);
        } catch (const DbError &e) {
            error = e.message();
        }
        QCOMPARE(error, refusal.arg(number));
        QCOMPARE(digest(set) + set.documents(DocKind::Cgjh), before);
    }

    // Only an entry takes entry lines: adding, scanning, copying picks, a kit issue or a kit
    // requisition under a saved document's number, and changing or deleting a saved line or
    // another entry's line as this entry's, are refused and write nothing; the books stay whole.
    void onlyAnEntryTakesEntryLines_data()
    {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<QString>("target"); // "approved", "pending", "another entry"
        QTest::addColumn<QString>("refusal"); // %1 the number
        const QString notEntry = QStringLiteral("单据‘%1’不是正在录入的单据，不能在此增加或修改商品！");
        for (const char *routine : {"add a line", "scan a barcode", "copy picks", "issue a kit", "requisition a kit",
                                    "change a line", "delete a line"})
            for (const char *target : {"approved", "pending"})
                QTest::addRow("%s, %s document", routine, target) << routine << target << notEntry;
        for (const char *routine : {"change a line", "delete a line"})
            QTest::addRow("%s of another entry", routine) << routine << "another entry"
                                                           << QStringLiteral("当前单据中已没有这一行商品！");
    }
    void onlyAnEntryTakesEntryLines()
    {
        QFETCH(QString, routine);
        QFETCH(QString, target);
        QFETCH(QString, refusal);
        const DocKind k = routine == QLatin1String("issue a kit")         ? DocKind::Spxs
                          : routine == QLatin1String("requisition a kit") ? DocKind::Bmly
                                                                          : DocKind::Cgjh;
        Set set;
        set.books.addGoods(QStringLiteral("K"), Decimal(5), Decimal(1));
        set.db().exec(QStringLiteral("UPDATE jxc_goods SET g_tssp = 1 WHERE g_sn = 'K'"));
        set.db().exec(QStringLiteral("INSERT INTO jxc_plxx (g_sn, pl_gsn, pl_sl, a_name) VALUES ('K', 'A2', 2, 'admin')"));
        QString number = set.saveLines(k, {"A1 2 5"});
        if (target == QLatin1String("approved"))
            QVERIFY(approveDocument(set.db(), k, number, set.books.options(QDate(2024, 3, 20))).done);
        const DocKindInfo &info = docKind(k);
        qint64 line = set.value(QStringLiteral("SELECT id FROM %1 WHERE gl_djh = ?").arg(info.lineTable), {number}).toLongLong();
        if (target == QLatin1String("another entry")) {
            // Another window's entry line, changed or deleted as this window's.
            line = addLine(set.db(), k, newEntryKey(set.db()), QStringLiteral("A2"), {Decimal(5), Decimal(1), Decimal(5), {}, {}},
                           QStringLiteral("admin"));
            number = set.entry(k);
        }
        const QString picks = newEntryKey(set.db());
        addScratch(set.db(), picks, QStringLiteral("admin"), QStringLiteral("A2"), {Decimal(4), Decimal(1), Decimal(4), {}, {}});

        const QString before = digest(set) + set.documents(k);
        const LineValues values{Decimal(5), Decimal(9), Decimal(45), {}, {}};
        QString error;
        try {
            if (routine == QLatin1String("add a line"))
                addLine(set.db(), k, number, QStringLiteral("A2"), values, QStringLiteral("admin"));
            else if (routine == QLatin1String("scan a barcode"))
                barcodeEntry(set.db(), k, number, QStringLiteral("A2"), QStringLiteral("admin"), QStringLiteral("100001"));
            else if (routine == QLatin1String("copy picks"))
                copyScratchToDocument(set.db(), k, number, picks);
            else if (routine == QLatin1String("issue a kit"))
                issueKit(set.db(), number, QStringLiteral("K"), Decimal(1), QStringLiteral("admin"));
            else if (routine == QLatin1String("requisition a kit"))
                kitRequisition(set.db(), number, QStringLiteral("K"), Decimal(1), QStringLiteral("admin"));
            else if (routine == QLatin1String("change a line"))
                modifyLine(set.db(), k, number, line, values);
            else
                deleteLine(set.db(), k, number, line);
        } catch (const DbError &e) {
            error = e.message();
        }
        QCOMPARE(error, refusal.contains(QLatin1String("%1")) ? refusal.arg(number) : refusal);
        QCOMPARE(digest(set) + set.documents(k), before);
        QVERIFY(set.booksWhole());
    }

    // A copy killed with its picker's picks and a line import's staged rows: the next
    // start-up deletes what can never come back (the picks, and staged rows of an entry
    // without lines), and the staged rows of an entry with lines come back with its lines to
    // its operator. Nothing of a copy still running is touched.
    void aKilledCopysScratchRows_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::addColumn<bool>("withLines");
        QTest::addColumn<int>("leftAfterStart"); // scratch rows of the other copy after the start-up
        QTest::addColumn<int>("takenUp");        // staged rows that came back with the entry
        QTest::newRow("killed, entry with lines") << true << true << 2 << 2;
        QTest::newRow("killed, entry without lines") << true << false << 0 << 0;
        QTest::newRow("still running, entry with lines") << false << true << 3 << 0;
        QTest::newRow("still running, entry without lines") << false << false << 3 << 0;
    }
    void aKilledCopysScratchRows()
    {
        QFETCH(bool, killed);
        QFETCH(bool, withLines);
        QFETCH(int, leftAfterStart);
        QFETCH(int, takenUp);
        Set set;
        OtherCopy other(set.file());
        QVERIFY(other.started());
        if (withLines)
            QVERIFY(other.ask(QStringLiteral("entry 0 %1 admin A1 1 5").arg(kDayText)).startsWith(QLatin1String("CJ")));
        QCOMPARE(other.ask(QStringLiteral("stage 0 admin A1 A2")), QStringLiteral("2"));
        QCOMPARE(other.ask(QStringLiteral("pick 0 admin A2 1 4")), QStringLiteral("ok"));
        if (killed)
            other.kill();

        // This copy starts: the login tidies.
        QVERIFY(loginOperator(set.db(), QStringLiteral("admin"), QString(), QDateTime(kDay, QTime(9, 0))).has_value());
        const QString mine = set.entry(DocKind::Cgjh);
        QCOMPARE(set.value(QStringLiteral("SELECT count(*) FROM jxc_tempspxf WHERE ts_key <> ?"), {mine}).toInt(),
                 leftAfterStart);
        QCOMPARE(takeUpLeftEntry(set.db(), DocKind::Cgjh, mine, QStringLiteral("admin")), killed && withLines);
        QCOMPARE(set.value(QStringLiteral("SELECT count(*) FROM jxc_tempspxf WHERE ts_key = ?"), {mine}).toInt(), takenUp);
        // They are this entry's now: its next import starts afresh from them.
        if (takenUp > 0) {
            clearTempspxf(set.db(), mine);
            QCOMPARE(set.value(QStringLiteral("SELECT count(*) FROM jxc_tempspxf")).toInt(), 0);
        }
    }

private:
    static XlsSheet importSheet()
    {
        XlsSheet s;
        s.name = QStringLiteral("Sheet1");
        for (int i = 0; i < 8; ++i)
            s.captions << QStringLiteral("列%1").arg(i + 1);
        s.rows << QStringList{QStringLiteral("A2"), QStringLiteral("商品A2"), {}, {}, {}, QStringLiteral("5"),
                              QStringLiteral("2"), {}};
        return s;
    }
    // What the books hold: documents, lines, ledgers and the log.
    static QString digest(Set &set)
    {
        QStringList parts;
        for (const char *sql : {"SELECT group_concat(gl_djh || ':' || j_status, ',') FROM jxc_jhd",
                                "SELECT group_concat(gl_djh || ':' || g_sn, ',') FROM jxc_jhsp",
                                "SELECT count(*) FROM jxc_goodslist", "SELECT count(*) FROM jxc_ysyfk",
                                "SELECT group_concat(g_sn || ':' || g_kc, ',') FROM jxc_goods",
                                "SELECT count(*) FROM jxc_log WHERE a_name <> 'copy'"})
            parts << set.value(QString::fromLatin1(sql));
        return parts.join(QLatin1Char('|'));
    }
};

QTEST_MAIN(TstTwoCopies)
#include "tst_twocopies.moc"
