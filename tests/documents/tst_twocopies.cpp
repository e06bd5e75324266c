// Two copies of the program on one account set: the second copy is a process of its own
// (copyWorker) that enters, saves and locks the set when told. Documents never share a
// number, a copy that meets the other one writing waits for it, and a set that stays busy
// or a full disk is refused with a message that says what to do; nothing is written then.
#include "core/Comm.h"
#include "core/import/lineImportLogic.h"
#include "core/loginLogic.h"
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

    // An entry of one line as the window makes it: provisional number, then the line.
    QString enter(DocKind kind, const QString &czyName, const QString &goods)
    {
        const QString number = provisionalNumber(db(), kind, kDay);
        addLine(db(), kind, number, goods, {Decimal(5), Decimal(2), Decimal(10), {}, {}}, czyName);
        return number;
    }
    SaveResult save(DocKind kind, const QString &number, const QString &czyName)
    {
        const DocKindInfo &k = docKind(kind);
        SaveInput in;
        in.number = number;
        in.date = kDay;
        in.partySn = QStringLiteral("100001");
        in.partyText = db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                       .arg(k.partyNameColumn, k.partyTable, k.partySnColumn),
                                   {in.partySn})
                           .toString();
        in.czyName = czyName;
        in.xsjgts = QStringLiteral("1");
        return saveDocument(db(), kind, in);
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
        addLine(set.db(), k, mine, QStringLiteral("A1"), {Decimal(5), Decimal(2), Decimal(10), {}, {}},
                QStringLiteral("甲"));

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

    // Both copies hold entry lines under the same number: the first to save takes the next
    // free number with its own lines only; the other copy's lines stay under their number for
    // it to save there.
    void anotherEntryUnderTheNumberKeepsItsLines()
    {
        Set set;
        OtherCopy other(set.file());
        QVERIFY(other.started());
        const QString mine = set.enter(DocKind::Cgjh, QStringLiteral("甲"), QStringLiteral("A1"));
        QCOMPARE(other.ask(QStringLiteral("entry 0 %1 乙 A2 3 4").arg(kDayText)), mine);

        const SaveResult r = set.save(DocKind::Cgjh, mine, QStringLiteral("甲"));
        QCOMPARE(r.number, after(mine));
        QCOMPARE(set.linesOf(DocKind::Cgjh, r.number), QStringList{"A1"});
        QCOMPARE(set.headers(DocKind::Cgjh, mine), 0);
        QCOMPARE(other.ask(QStringLiteral("save 0 %1 %2 乙").arg(mine, kDayText)), mine);
        QCOMPARE(set.linesOf(DocKind::Cgjh, mine), QStringList{"A2"});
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
