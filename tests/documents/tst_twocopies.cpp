// Two copies of the program on one account set: the second copy is a process of its own
// (copyWorker) that enters, picks, saves, approves, deletes and locks the set when told.
// Each window's entry and picks are its own, whatever the operator's name; documents never
// share a number and carry their own lines; an entry left by a copy that ended comes back to
// its operator; a copy that meets the other one writing waits for it, and a set that stays
// busy or a full disk is refused with a message that says what to do; nothing is written then.
#include "core/Comm.h"
#include "core/entryKeys.h"
#include "core/import/lineImportLogic.h"
#include "core/loginLogic.h"
#include "documents/docQueries.h"
#include "documents/invariants.h"
#include "tests/support/booksWriter.h"
#include "tests/support/fullDisk.h"
#include "tests/support/testSupport.h"

#include <QProcess>
#include <QtTest>

using namespace jxc;

namespace {

const QDate kDay(2024, 3, 6);
const QString kDayText = QStringLiteral("2024-03-06");
const QString kBusy = QStringLiteral("帐套正被其他操作员使用，请稍后再试");
const QString kFull = QStringLiteral("磁盘空间已满");

// The other copy of the program, working on the same set.
class OtherCopy {
public:
    explicit OtherCopy(const QString &file)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(JXC_COPY_WORKER), {file, QString()});
        m_started = m_process.waitForStarted(-1) && answer() == QLatin1String("ready");
    }
    ~OtherCopy()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
    }
    bool started() const { return m_started; }
    // Sends one command; its answer is read with answer().
    void send(const QString &command)
    {
        m_process.write(command.toUtf8() + '\n');
        m_process.waitForBytesWritten(-1);
    }
    QString answer()
    {
        while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(-1);
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    QString ask(const QString &command)
    {
        send(command);
        return answer();
    }
    // Ends the copy as a crash or a kill would: nothing of it runs afterwards.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(-1);
    }

private:
    QProcess m_process;
    bool m_started = false;
};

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
        const QStringList broken = checkInvariants(set.db());
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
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
        addLine(set.db(), DocKind::Cgjh, left, QStringLiteral("A2"), {Decimal(4), Decimal(1), Decimal(4), {}, {}},
                QStringLiteral("admin"));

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
        const QString staged = provisionalNumber(set.db(), DocKind::Cgjh, kDay);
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
