/*
 * Checks the message boxes from two sides. While a ScriptedMsgBox lives, the msg calls and guard
 * go to it, so a test can read back the texts and give the answers without a window. The tests
 * further down make none and open the real QMessageBox. As that call blocks in its own event loop,
 * they set a zero timer first, whose function finds the active modal box, notes what it shows and
 * presses a button. The noted values are compared only after the call has returned.
 */
#include "core/Database.h"
#include "core/widgets/msgBox.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <stdexcept>

using namespace jxc;
using test::ScriptedMsgBox;

// The test table holds its columns by meta type, so the handler type has to be declared to be one
// of them.
Q_DECLARE_METATYPE(std::function<void()>)

class TstMsgBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Two different answers are queued before the questions, so an answer given out of turn fails
    // one of the two compares.
    void scriptedQuestionsAnswerInOrder()
    {
        test::TempProgramDir dir;
        ScriptedMsgBox box;
        box.answer(MsgBox::Yes).answer(MsgBox::No);
        QCOMPARE(msg::ask(nullptr, QStringLiteral("您确定要删除当前选中的商品吗！")), MsgBox::Yes);
        QCOMPARE(msg::ask(nullptr, QStringLiteral("您确定要删除“待审核”单据吗！")), MsgBox::No);
        // The questions are kept with their texts in the order asked, quotation marks included.
        QCOMPARE(box.questions(),
                 QStringList({"您确定要删除当前选中的商品吗！", "您确定要删除“待审核”单据吗！"}));
    }

    // With no answer queued, the ask has to fail a check, return No at once and still record its
    // question.
    void unscriptedQuestionFailsInsteadOfBlocking()
    {
        test::TempProgramDir dir;
        ScriptedMsgBox box;
        // Has to stand before the ask, since it covers the next check made, which is the one
        // failing inside the ask. Continue lets the checks below still run. If the ask failed
        // nothing, the mark would fall on the compare with No, and its unexpected pass would fail
        // the test.
        QEXPECT_FAIL("", "a question nobody scripted fails the test", Continue);
        const MsgBox::Answer a = msg::ask(nullptr, QStringLiteral("确认吗？"));
        QCOMPARE(a, MsgBox::No);
        QCOMPARE(box.questions(), QStringList({"确认吗？"}));
    }

    // The caller gives only the function's name and noRight puts the sentence in front of it. The
    // refusal is an information, so the error list stays empty.
    void refusalNamesTheFunction()
    {
        test::TempProgramDir dir;
        ScriptedMsgBox box;
        msg::noRight(nullptr, QStringLiteral("采购入库"));
        QCOMPARE(box.informations(), QStringList({"您没有权限进行采购入库"}));
        QVERIFY(box.errors().isEmpty());
    }

    void guardShowsTheErrorAndGoesOn_data()
    {
        QTest::addColumn<std::function<void()>>("handler");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<bool>("finished");
        // The set is opened without making any tables, so the query throws, and the engine's own
        // message is expected unchanged.
        QTest::newRow("database error") << std::function<void()>([] {
            Database db;
            db.openMemory();
            db.query("select * from jxc_nosuch");
        }) << QStringList({"no such table: jxc_nosuch"}) << false;
        // The text of what() must come out as the same Chinese characters.
        QTest::newRow("plain exception") << std::function<void()>([] { throw std::runtime_error("磁盘已满"); })
                                         << QStringList({"磁盘已满"}) << false;
        // An int carries no message, so guard has to fall back on a fixed text.
        QTest::newRow("anything else") << std::function<void()>([] { throw 42; })
                                       << QStringList({"发生了未知错误"}) << false;
        QTest::newRow("no error") << std::function<void()>([] {}) << QStringList() << true;
    }
    // guard returns true only for the handler that ran to its end. For the three that throw it
    // returns false after showing one error, and an exception that got past it would fail the
    // test.
    void guardShowsTheErrorAndGoesOn()
    {
        QFETCH(std::function<void()>, handler);
        QFETCH(QStringList, errors);
        QFETCH(bool, finished);
        test::TempProgramDir dir;
        ScriptedMsgBox box;
        QCOMPARE(guard(nullptr, handler), finished);
        QCOMPARE(box.errors(), errors);
    }

    // A click whose handler fails shows the error; the button keeps working.
    void guardedSignalsKeepExceptionsOutOfTheEventLoop()
    {
        test::TempProgramDir dir;
        ScriptedMsgBox box;
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("审核数据"), &window);
        auto *spin = new QSpinBox(&window);
        int clicks = 0;
        // The spin box cannot give -1, as its default range is 0 to 99, so a 7 at the end shows
        // that the signal's argument reached the handler.
        int lastValue = -1;
        // The count goes up before the throw, so it shows that the handler ran, whatever happens
        // to the exception.
        connectGuarded(button, &QPushButton::clicked, &window, [&] {
            ++clicks;
            throw DbError(QStringLiteral("database is locked"));
        });
        connectGuarded(spin, &QSpinBox::valueChanged, &window, [&](int v) { lastValue = v; });
        QTest::mouseClick(button, Qt::LeftButton);
        // The second click shows that the connection outlived the first exception: two clicks, two
        // errors.
        QTest::mouseClick(button, Qt::LeftButton);
        spin->setValue(7);
        QCOMPARE(clicks, 2);
        QCOMPARE(box.errors(), QStringList({"database is locked", "database is locked"}));
        QCOMPARE(lastValue, 7);
    }

    // The Qt boxes themselves: titles, icons and the answer given by the button pressed.
    void qtBoxesCarryTheTitles_data()
    {
        // Icons and buttons are held as int so that plain columns can carry them. An answer of -1
        // marks the boxes that return none.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("information") << "info" << "系统提示" << int(QMessageBox::Information) << int(QMessageBox::Ok)
                                     << -1;
        QTest::newRow("error") << "error" << "系统提示" << int(QMessageBox::Critical) << int(QMessageBox::Ok) << -1;
        QTest::newRow("question yes") << "ask" << "信息提醒" << int(QMessageBox::Question) << int(QMessageBox::Yes)
                                      << int(MsgBox::Yes);
        QTest::newRow("question no") << "ask" << "信息提醒" << int(QMessageBox::Question) << int(QMessageBox::No)
                                     << int(MsgBox::No);
        QTest::newRow("question, information icon") << "askInformation" << "信息提醒" << int(QMessageBox::Information)
                                                    << int(QMessageBox::No) << int(MsgBox::No);
    }
    void qtBoxesCarryTheTitles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QFETCH(int, press);
        QFETCH(int, answer);
        test::TempProgramDir dir;
        // The timer's function writes to these by reference. They outlive it because the msg call
        // below does not return until the box is closed.
        QString seenTitle, seenText;
        int seenIcon = -1;
        // Runs once the box's own event loop is going; answers it by its button.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            seenTitle = box->windowTitle();
            seenText = box->text();
            seenIcon = int(box->icon());
            // The picture and the readings have to be taken before the click, which closes the
            // box.
            box->grab().save(test::artifactFile(dir, QStringLiteral("msgbox_%1.png").arg(kind)));
            // The click ends the box's loop with this button, and ask turns it into MsgBox::Yes or
            // MsgBox::No.
            box->button(QMessageBox::StandardButton(press))->click();
        });
        // Stays -1 for info and error, which give nothing back, and so matches their rows.
        int got = -1;
        if (kind == "info")
            msg::info(nullptr, QStringLiteral("保存成功！"));
        else if (kind == "error")
            msg::error(nullptr, QStringLiteral("保存成功！"));
        else if (kind == "askInformation")
            got = int(msg::ask(nullptr, QStringLiteral("保存成功！"), MsgBox::Icon::Information));
        else
            got = int(msg::ask(nullptr, QStringLiteral("保存成功！")));
        QCOMPARE(seenTitle, title);
        QCOMPARE(seenText, QStringLiteral("保存成功！"));
        QCOMPARE(seenIcon, icon);
        QCOMPARE(got, answer);
    }

    // A short message still leaves the title bar room for its whole title
    // beside the window manager's icon and buttons (about 150 pixels).
    void titlesFitTheirBox_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("information") << "info";
        QTest::newRow("question") << "ask";
        QTest::newRow("error") << "error";
    }
    // The messages are one or two characters long, so the text cannot be what makes the box wide
    // enough.
    void titlesFitTheirBox()
    {
        QFETCH(QString, kind);
        test::TempProgramDir dir;
        // Below the limit from the start, so the test also fails when the timer finds no box.
        int room = -1;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            QFont bold = box->font();
            bold.setBold(true);
            // The title is measured in bold, as a title bar may draw it. A box 300 wide with a
            // title of 90 leaves 210 and passes; at 220 wide it leaves 130 and fails.
            room = box->width() - QFontMetrics(bold).horizontalAdvance(box->windowTitle());
            box->button(kind == "ask" ? QMessageBox::No : QMessageBox::Ok)->click();
        });
        if (kind == "info")
            msg::info(nullptr, QStringLiteral("好！"));
        else if (kind == "error")
            msg::error(nullptr, QStringLiteral("错"));
        else
            msg::ask(nullptr, QStringLiteral("删？"));
        QVERIFY2(room >= 150, qPrintable(QString::number(room)));
    }

    // A box stands centred on the window it belongs to, also on a window
    // without a frame (the screen lock) away from the middle of the screen.
    void boxesAreCentredOnTheirWindow_data()
    {
        QTest::addColumn<bool>("frameless");
        QTest::newRow("frameless window") << true;
        QTest::newRow("framed window") << false;
    }
    void boxesAreCentredOnTheirWindow()
    {
        QFETCH(bool, frameless);
        test::TempProgramDir dir;
        QDialog owner;
        if (frameless)
            owner.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
        // The owner's centre lies near 270,180, so a box centred on a larger screen instead would
        // be far off.
        owner.setGeometry(60, 50, 420, 260);
        owner.show();
        // Waits until the window is really on the screen, so that its place and frame are settled
        // before the box is centred on it.
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        QPoint boxCentre;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxCentre = box->frameGeometry().center();
            box->button(QMessageBox::Ok)->click();
        });
        msg::info(&owner, QStringLiteral("用户密码错误，请重新输入！"));
        // Frame centres are compared on both sides, so title bars count. The limit is the sum of
        // both distances, which leaves room for rounding: 1,1 gives 2 and passes, 2,1 gives 3 and
        // fails.
        const QPoint offset = boxCentre - owner.frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
    }

    // The refusals of a batch, as the batch lists them: a long list scrolls inside a box that
    // fits the screen, with its OK button on the screen; a short one shows as it is.
    void longListsScrollInABoxThatFitsTheScreen_data()
    {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<bool>("scrolls");
        // The refusals are joined by blank lines, so 26 of them make at least 51 lines, 200 make
        // 399 and 3 make only 5.
        QTest::newRow("26 refusals") << 26 << true;
        QTest::newRow("200 refusals") << 200 << true;
        QTest::newRow("3 refusals") << 3 << false;
    }
    void longListsScrollInABoxThatFitsTheScreen()
    {
        QFETCH(int, refusals);
        QFETCH(bool, scrolls);
        test::TempProgramDir dir;
        QStringList lines;
        for (int i = 1; i <= refusals; ++i)
            lines << QStringLiteral("单据‘CJ2403060%1’中有数量不大于0的商品，不能审核！").arg(10000 + i);
        const QString text = lines.join(QStringLiteral("\n\n"));
        QRect screen, frame, okButton;
        bool scrolled = false;
        QString seenText;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The available area leaves out what the desktop keeps for itself, such as a task bar.
            screen = box->screen()->availableGeometry();
            frame = box->frameGeometry();
            QAbstractButton *ok = box->button(QMessageBox::Ok);
            // A button's own position is relative to its parent, so it is mapped to the screen
            // before it is compared with it.
            okButton = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            scrolled = box->findChild<QScrollArea *>() != nullptr;
            seenText = box->text();
            box->grab().save(test::artifactFile(dir, QStringLiteral("msgbox_%1_refusals.png").arg(refusals)));
            ok->click();
        });
        msg::info(nullptr, text);
        // The box's text() must still give the whole message when a scroll area shows it.
        QCOMPARE(seenText, text);
        QCOMPARE(scrolled, scrolls);
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("box %1,%2 %3x%4 on a screen of %5x%6")
                                                         .arg(frame.x()).arg(frame.y()).arg(frame.width())
                                                         .arg(frame.height()).arg(screen.width()).arg(screen.height())));
        // Checked apart from the frame, because a button could be pushed beyond the edge of a box
        // that itself fits.
        QVERIFY(screen.contains(okButton));
    }
};

// Widgets need a full QApplication, which this main creates.
QTEST_MAIN(TstMsgBox)
#include "tst_msgbox_windows.moc"
