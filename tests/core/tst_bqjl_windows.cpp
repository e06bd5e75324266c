// The notepad of the main window's top bar, offscreen: the note kept with its
// formatting, the style buttons, the clock stamp, the word search, and a note
// that cannot be saved.
#include "core/appTimer.h"
#include "core/topbar/bqjl.h"
#include "core/topbar/skin.h"
#include "tests/core/topbarFixture.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace jxc;

namespace {

using Program = test::TopbarProgram;

// The format of the character at `pos`.
QTextCharFormat formatAt(QTextEdit *edit, int pos)
{
    // A cursor reports the format of the character before it, so reading the one at `pos` needs
    // position pos + 1. For pos 0 the cursor stands at 1.
    QTextCursor c(edit->document());
    c.setPosition(pos + 1);
    return c.charFormat();
}

void select(QTextEdit *edit, int from, int to)
{
    // textCursor() hands out a copy, so the selection takes effect only once it is set back. The
    // first setPosition moves the anchor too and the second leaves it there; `to` is exclusive, so
    // 0 and 3 select characters 0 to 2.
    QTextCursor c = edit->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
}

using FormatTest = std::function<bool(const QTextCharFormat &)>;

} // namespace

// Lets the predicate travel through the test table as a column. The macro has to stand at global
// scope, outside the unnamed namespace, and before the class that uses it.
Q_DECLARE_METATYPE(FormatTest)

class TstBqjlWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::startWindowTests(); }

    // Runs after each test and each data row, even one that failed early, so the clock fixed by
    // the stamp test does not leak into the next.
    void cleanup() { setClock({}); }

    void notepadKeepsTheNoteWithItsFormatting()
    {
        Program p;
        // These checks are handed over first and run once the click below has opened the window.
        p.whileOpen<TF_Bqjl>("TF_Bqjl", [&](TF_Bqjl *n) {
            QCOMPARE(n->windowTitle(), QStringLiteral("便签记录"));
            QVERIFY(n->bqNote->toPlainText().isEmpty()); // no note.rtf yet
            QCOMPARE(n->fontSize->currentText(), QStringLiteral("12"));
            QCOMPARE(n->fontName->currentFont().family(), TF_Bqjl::defaultFamily());
            QCOMPARE(n->fontColor->currentText(), QStringLiteral("黑色"));
            QTest::keyClicks(n->bqNote, "hello world");
            // Selects "world" only. The changes that follow must leave "hello" with the defaults,
            // so the second opening can tell the two formats apart.
            select(n->bqNote, 6, 11);
            QTest::mouseClick(n->btnJc, Qt::LeftButton);
            n->fontSize->setCurrentText(QStringLiteral("20"));
            n->fontColor->setCurrentText(QStringLiteral("红色"));
            n->fontName->setCurrentFont(QFont(QStringLiteral("Noto Sans CJK SC")));
            // Typed only so that the next opening can show that the search entry is not kept with
            // the note.
            n->tword->setText("hello");
            QTest::keyClick(n, Qt::Key_Escape);
            QVERIFY(!n->isVisible());
        });
        QTest::mouseClick(p.w->btn_Bqjl, Qt::LeftButton);
        QVERIFY(QFile::exists(p.dir.file("note.rtf")));

        p.whileOpen<TF_Bqjl>("TF_Bqjl", [&](TF_Bqjl *n) {
            QCOMPARE(n->bqNote->toPlainText(), QStringLiteral("hello world"));
            QVERIFY(n->tword->text().isEmpty());
            const QTextCharFormat hello = formatAt(n->bqNote, 0);
            QCOMPARE(hello.fontWeight(), int(QFont::Normal));
            QCOMPARE(hello.fontPointSize(), 12.0);
            QCOMPARE(hello.foreground().color(), QColor(Qt::black));
            QCOMPARE(hello.fontFamilies().toStringList().value(0), TF_Bqjl::defaultFamily());
            // Index 8 is the "r" of "world", well inside the styled part.
            const QTextCharFormat world = formatAt(n->bqNote, 8);
            QCOMPARE(world.fontWeight(), int(QFont::Bold));
            QCOMPARE(world.fontPointSize(), 20.0);
            QCOMPARE(world.foreground().color(), QColor(Qt::red));
            QCOMPARE(world.fontFamilies().toStringList().value(0), QStringLiteral("Noto Sans CJK SC"));
        });
        QTest::mouseClick(p.w->btn_Bqjl, Qt::LeftButton);
        QCOMPARE(p.box.errors(), QStringList());
    }

    void notepadStyleButtonsToggle_data()
    {
        // The button goes by object name because the table is built before any notepad exists; the
        // test looks it up with findChild.
        QTest::addColumn<QString>("button");
        QTest::addColumn<FormatTest>("has");
        QTest::newRow("B") << "btnJc" << FormatTest([](const QTextCharFormat &f) { return f.fontWeight() > QFont::Normal; });
        QTest::newRow("I") << "btnXt" << FormatTest([](const QTextCharFormat &f) { return f.fontItalic(); });
        QTest::newRow("U") << "btnXhx" << FormatTest([](const QTextCharFormat &f) { return f.fontUnderline(); });
    }

    void notepadStyleButtonsToggle()
    {
        QFETCH(QString, button);
        QFETCH(FormatTest, has);
        test::TempProgramDir dir;
        TF_Bqjl n;
        n.show();
        auto *b = n.findChild<QToolButton *>(button);
        QVERIFY(b);
        QTest::keyClicks(n.bqNote, "abc def");
        // Gives one digit per character from `from` up to but not including `to`, 1 where the
        // style is set. "abc def" with only "abc" styled reads 1110000.
        const auto styled = [&](int from, int to) {
            QString marks;
            for (int i = from; i < to; ++i)
                marks += has(formatAt(n.bqNote, i)) ? QLatin1Char('1') : QLatin1Char('0');
            return marks;
        };
        select(n.bqNote, 0, 3);
        QTest::mouseClick(b, Qt::LeftButton); // on: the selection does not have it
        QCOMPARE(styled(0, 7), QStringLiteral("1110000"));
        QVERIFY(b->isChecked());
        QTest::mouseClick(b, Qt::LeftButton); // off: the selection has it
        QCOMPARE(styled(0, 7), QStringLiteral("0000000"));
        QVERIFY(!b->isChecked());
        // Styles "abc" again, as the start for the mixed selection below.
        QTest::mouseClick(b, Qt::LeftButton);
        // Covers "bc de": b and c have the style, the space, d and e do not. A mixed selection is
        // switched on, and with the "a" outside it still styled the result is 1111110.
        select(n.bqNote, 1, 6); // partly styled: on for all of it
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(styled(0, 7), QStringLiteral("1111110"));
        // Without a selection the button sets what is typed next.
        n.bqNote->moveCursor(QTextCursor::End);
        // The cursor stands after the unstyled "f", so this click switches the style on. Only "x"
        // and "y", at 7 and 8, take it, while "f" at 6 stays 0.
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::keyClicks(n.bqNote, "xy");
        QCOMPARE(styled(0, 9), QStringLiteral("111111011"));
        // The qualified name calls QDialog's own done(), passing by any override in the notepad.
        n.QDialog::done(QDialog::Rejected);
    }

    void notepadClockStampsThePlainNote()
    {
        test::TempProgramDir dir;
        // The 30 seconds are there to show that the stamp stops at minutes: 09:05.
        setClock([] { return QDateTime(QDate(2014, 7, 6), QTime(9, 5, 30)); });
        TF_Bqjl n;
        n.show();
        QTest::keyClicks(n.bqNote, "abc");
        QTest::keyClick(n.bqNote, Qt::Key_Return);
        QTest::keyClicks(n.bqNote, "def");
        // The line break counts as one character, so 0 to 7 takes in both paragraphs. Bold,
        // underline and size 36 then cover the whole note, giving the stamp something to reset.
        select(n.bqNote, 0, 7);
        QTest::mouseClick(n.btnJc, Qt::LeftButton);
        QTest::mouseClick(n.btnXhx, Qt::LeftButton);
        n.fontSize->setCurrentText(QStringLiteral("36"));
        QTest::mouseClick(n.btnClock, Qt::LeftButton);
        // The stamp goes in front of the note, with nothing between it and the text, although the
        // cursor was at the end of the selection.
        QCOMPARE(n.bqNote->toPlainText(), QStringLiteral("2014-07-06 09:05abc\ndef"));
        for (QTextBlock b = n.bqNote->document()->begin(); b.isValid(); b = b.next()) {
            // A fragment is a stretch of text in one format, so walking them all in each paragraph
            // finds any style left over, in the stamp or in the old text.
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                QCOMPARE(f.fontWeight(), int(QFont::Normal));
                QVERIFY(!f.fontUnderline());
                QCOMPARE(f.fontPointSize(), 12.0);
            }
        }
        n.QDialog::done(QDialog::Rejected);
    }

    void notepadSearch_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<int>("from"); // the selection afterwards; -1 for none
        QTest::addColumn<int>("to");
        QTest::newRow("later occurrence") << "apple pie apple" << "apple" << false << 10 << 15;
        // The leading space is trimmed before the search, so the match is "pie" alone, 6 to 9.
        QTest::newRow("F5") << "apple pie apple" << " pie" << true << 6 << 9;
        QTest::newRow("first word only: no match") << "apple pie" << "apple" << true << -1 << -1;
        QTest::newRow("ignoring case") << "Red red" << "RED" << false << 4 << 7;
        QTest::newRow("ideographs") << "今天买苹果了" << "苹果" << false << 3 << 5;
        // Here 0 and 1 are the selection the test makes beforehand, which must survive.
        QTest::newRow("blank entry: nothing happens") << "abc abc" << "  " << false << 0 << 1;
    }

    void notepadSearch()
    {
        QFETCH(QString, note);
        QFETCH(QString, entry);
        QFETCH(bool, byKey);
        QFETCH(int, from);
        QFETCH(int, to);
        Program p;
        p.whileOpen<TF_Bqjl>("TF_Bqjl", [&](TF_Bqjl *n) {
            n->bqNote->setPlainText(note);
            // A selection to start from tells the outcomes apart: a match moves it, a search
            // without a match clears it, and a blank entry leaves it alone.
            select(n->bqNote, 0, 1);
            n->tword->setText(entry);
            if (byKey)
                QTest::keyClick(n->tword, Qt::Key_F5);
            else
                QTest::mouseClick(n->btnSearch, Qt::LeftButton);
            const QTextCursor c = n->bqNote->textCursor();
            QCOMPARE(c.hasSelection(), from >= 0);
            if (from >= 0) {
                QCOMPARE(c.selectionStart(), from);
                QCOMPARE(c.selectionEnd(), to);
            }
        });
        QTest::mouseClick(p.w->btn_Bqjl, Qt::LeftButton);
    }

    void notepadStaysOpenWhenTheNoteCannotBeSaved()
    {
        test::TempProgramDir dir;
        test::ScriptedMsgBox box;
        TF_Bqjl n;
        n.show();
        QTest::keyClicks(n.bqNote, "keep me");
        QVERIFY(QDir().mkpath(dir.file("note.rtf"))); // a folder in the note's place
        // Queued before close(), because the question comes up while close() is still running.
        box.answer(MsgBox::No); // do not close without saving
        n.close();
        QVERIFY(n.isVisible());
        QCOMPARE(box.questions().size(), 1);
        QVERIFY(box.questions().first().contains(QStringLiteral("note.rtf")));
        // With the folder gone the same path can be written, so the second close saves without
        // asking and the count of questions stays at 1.
        QVERIFY(QDir(dir.file("note.rtf")).removeRecursively());
        n.close();
        QVERIFY(!n.isVisible());
        n.show(); // the next opening loads the saved note
        QCOMPARE(n.bqNote->toPlainText(), QStringLiteral("keep me"));
        QCOMPARE(box.questions().size(), 1);
        n.QDialog::done(QDialog::Rejected);
    }

    // Opened from the main window: when note.rtf cannot be written the
    // operator may still close the notepad, by choosing to lose the note.
    void notepadClosesWithoutSavingWhenChosen()
    {
        Program p;
        // Set inside the callback and checked outside it. If the callback never runs, or a failed
        // check leaves it early, this stays false and the test fails.
        bool closed = false;
        p.whileOpen<TF_Bqjl>("TF_Bqjl", [&](TF_Bqjl *n) {
            QTest::keyClicks(n->bqNote, "draft");
            QVERIFY(QDir().mkpath(p.dir.file("note.rtf"))); // a folder in the note's place
            // The answers are used in order, one for each Escape.
            p.box.answer(MsgBox::No).answer(MsgBox::Yes);
            QTest::keyClick(n, Qt::Key_Escape);
            QVERIFY(n->isVisible()); // No: the note stays
            QCOMPARE(n->bqNote->toPlainText(), QStringLiteral("draft"));
            QTest::keyClick(n, Qt::Key_Escape);
            closed = !n->isVisible(); // Yes: closed without saving
        });
        QTest::mouseClick(p.w->btn_Bqjl, Qt::LeftButton);
        QVERIFY(closed);
        QCOMPARE(p.box.questions().size(), 2);
        // The folder is still there, so closing without saving did not replace what stood in the
        // note's place.
        QVERIFY(QFileInfo(p.dir.file("note.rtf")).isDir());
    }

    // The window in the default skin, kept as a picture.
    void screenshot()
    {
        Program p;
        ChangeSkin(QStringLiteral("iMaginary"));
        p.whileOpen<TF_Bqjl>("TF_Bqjl", [&](TF_Bqjl *n) {
            n->bqNote->insertPlainText(QStringLiteral("今天的便签：联系供货商，核对采购进货单。"));
            // The first five characters, 今天的便签, turn bold, so the picture shows both weights.
            select(n->bqNote, 0, 5);
            QTest::mouseClick(n->btnJc, Qt::LeftButton);
            n->tword->setText(QStringLiteral("供货商"));
            // Has to happen in here, while the window is still open.
            test::keepScreenshot(n, "bqjl.png", p.dir);
        });
        QTest::mouseClick(p.w->btn_Bqjl, Qt::LeftButton);
        ChangeSkin(QString());
    }
};

// The windows need a full QApplication, which this macro creates; the guiless one would not do.
QTEST_MAIN(TstBqjlWindows)
#include "tst_bqjl_windows.moc"
