// The rules behind the notepad: its note file and the word search.
#include "core/topbar/bqjlLogic.h"
#include "tests/core/rtfRuns.h"
#include "tests/support/testSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace jxc;
using test::fmt;
using test::kBase;

// Checks note storage and the word search with no window involved. The storage test saves and
// loads notes through files in a temporary program folder, from a missing file to a path that
// cannot be written. The search test runs on a table whose rows give a note, an entry and the
// expected index, with -1 for no match.
class TstBqjl : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void noteFileKeepsTheNote()
    {
        test::TempProgramDir dir;
        QCOMPARE(noteFile(), dir.file("note.rtf"));
        QVERIFY(!loadNote(noteFile(), kBase)); // none yet

        // The second run starts with a line break and holds Chinese text, so the round trip covers
        // both as well as a change of format.
        const Runs long_{{"a longer first note", fmt("Arial", 24, 0, "b")}, {"\n第二段", kBase}};
        saveNote(noteFile(), long_);
        QCOMPARE(*loadNote(noteFile(), kBase), long_);
        const Runs short_{{"short", kBase}};
        saveNote(noteFile(), short_); // replaces the file whole
        QCOMPARE(*loadNote(noteFile(), kBase), short_);
        // An empty note still counts as a note: loading it gives empty runs, not the empty result
        // a missing file gives.
        saveNote(noteFile(), {});
        QCOMPARE(*loadNote(noteFile(), kBase), Runs{});

        // A note that cannot be written leaves the file before it and says so.
        saveNote(noteFile(), short_);
        const QString blocked = dir.file("blocked/note.rtf");
        QVERIFY(QDir().mkpath(blocked)); // a folder where the file should be
        QVERIFY_THROWS_EXCEPTION(DbError, saveNote(blocked, short_));
        QVERIFY(QFileInfo(blocked).isDir());
        // Something that exists but cannot be read throws, unlike a missing file.
        QVERIFY_THROWS_EXCEPTION(DbError, loadNote(blocked, kBase));
        QCOMPARE(*loadNote(noteFile(), kBase), short_);
    }

    void findInNote_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("at");
        QTest::newRow("first word is passed over") << "apple pie apple" << "apple" << 10;
        QTest::newRow("only the first word") << "apple pie" << "apple" << -1;
        QTest::newRow("second character on") << "a a" << "a" << 2;
        QTest::newRow("ignoring case") << "The Cat sat" << "cAT" << 4;
        QTest::newRow("not inside a word") << "concat cats cat" << "cat" << 12;
        // "cat1" at 2 and "1cat" at 7 are longer words, so the match is the one at 12.
        QTest::newRow("digits join") << "x cat1 1cat cat" << "cat" << 12;
        QTest::newRow("underscore joins") << "x a_cat cat" << "cat" << 8;
        QTest::newRow("punctuation parts") << "x,cat." << "cat" << 2;
        QTest::newRow("on the next line") << "first\ncat" << "cat" << 6;
        QTest::newRow("ideographs are words of their own") << "今天买苹果了" << "苹果" << 3;
        QTest::newRow("latin word between ideographs") << "买apple了" << "APPLE" << 1;
        QTest::newRow("entry trimmed") << "a pie" << "  pie " << 2;
        QTest::newRow("several words") << "x big red box" << "red box" << 6;
        QTest::newRow("blank entry") << "a b c" << "   " << -1;
        QTest::newRow("no match") << "abc def" << "xyz" << -1;
        QTest::newRow("empty note") << "" << "a" << -1;
    }

    void findInNote()
    {
        QFETCH(QString, note);
        QFETCH(QString, entry);
        QFETCH(int, at);
        QCOMPARE(jxc::findInNote(note, entry), at);
    }
};

QTEST_GUILESS_MAIN(TstBqjl)
#include "tst_bqjl.moc"
