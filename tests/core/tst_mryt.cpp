// The tip of the day: which tip shows at the start and when paging, and the
// setting that shows tips at the start.
#include "core/dbObjects.h"
#include "core/topbar/mrytLogic.h"

#include <QtTest>

using namespace jxc;

namespace {

// A new account set in memory.
void newAccountSet(Database &db)
{
    db.openMemory();
    initDatabase(db);
}

qint64 shownId(const std::optional<Tip> &tip)
{
    return tip ? tip->id : -1;
}

} // namespace

class TstMryt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tipsOnANewAccountSet()
    {
        Database db;
        newAccountSet(db);
        const QDate today(2014, 7, 6);
        // The first tip keeps its old date, so the showings alternate after it.
        QCOMPARE(shownId(startTip(db, today)), 2);
        QCOMPARE(shownId(startTip(db, today)), 3);
        QCOMPARE(shownId(startTip(db, today)), 2);
        QCOMPARE(db.scalar("SELECT mr_rq FROM jxc_mryt WHERE id=1").toString(), QStringLiteral("2011-1-1"));
        QCOMPARE(db.scalar("SELECT group_concat(id) FROM jxc_mryt WHERE mr_state='1'").toString(), QStringLiteral("2"));
        QCOMPARE(db.scalar("SELECT mr_rq FROM jxc_mryt WHERE id=2").toString(), QStringLiteral("2014-07-06"));
        const std::optional<Tip> t = startTip(db, today);
        QCOMPARE(t->text, db.scalar("SELECT mr_ts FROM jxc_mryt WHERE id=?", {t->id}).toString());
    }

    void pagingWrapsRoundAndMarksTheTip()
    {
        Database db;
        newAccountSet(db);
        const QDate today(2014, 7, 6);
        qint64 id = shownId(startTip(db, today));
        QCOMPARE(id, 2);
        QList<qint64> seen;
        for (int i = 0; i < 3; ++i)
            seen << (id = shownId(prevTip(db, id, today)));
        QCOMPARE(seen, QList<qint64>({1, 6, 5}));
        seen.clear();
        for (int i = 0; i < 3; ++i)
            seen << (id = shownId(nextTip(db, id, today)));
        QCOMPARE(seen, QList<qint64>({6, 1, 2}));
        QCOMPARE(db.scalar("SELECT group_concat(id) FROM jxc_mryt WHERE mr_state='1'").toString(), QStringLiteral("2"));
        // Paged to the first tip: the next opening that day shows the lowest
        // waiting tip, which was shown today.
        QCOMPARE(shownId(prevTip(db, 2, today)), 1);
        QCOMPARE(shownId(startTip(db, today)), 2);
        // A tip dated today comes first; on a later day the one after it.
        QCOMPARE(shownId(startTip(db, today.addDays(1))), 3);
    }

    void tipsWithFewRows()
    {
        Database db;
        newAccountSet(db);
        const QDate today(2014, 7, 6);
        db.exec("DELETE FROM jxc_mryt WHERE id>1");
        QCOMPARE(shownId(startTip(db, today)), 1); // no second tip: the smallest id
        QCOMPARE(shownId(nextTip(db, 1, today)), 1);
        db.exec("DELETE FROM jxc_mryt");
        QVERIFY(!startTip(db, today));
        QVERIFY(!nextTip(db, 0, today));
    }

    void showTipsAtStartIsStored()
    {
        Database db;
        newAccountSet(db);
        storeShowTipsAtStart(db, false);
        QCOMPARE(db.scalar("SELECT cs_mryt FROM jxc_xtcs").toInt(), 0);
        storeShowTipsAtStart(db, true);
        QCOMPARE(db.scalar("SELECT cs_mryt FROM jxc_xtcs").toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TstMryt)
#include "tst_mryt.moc"
