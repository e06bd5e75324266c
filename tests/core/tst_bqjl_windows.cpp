// The windows of the main window's top bar and keys, offscreen: notepad,
// password change, screen lock, help and about, with a picture of each.
#include "core/Comm.h"
#include "core/topbar/about.h"
#include "core/appTimer.h"
#include "core/topbar/bqjl.h"
#include "core/coreWindows.h"
#include "core/dataModule.h"
#include "core/mainForm.h"
#include "core/topbar/mryt.h"
#include "core/topbar/pwdModi.h"
#include "core/topbar/pwdModiLogic.h"
#include "core/topbar/rjbz.h"
#include "core/topbar/skin.h"
#include "core/topbar/skinLogic.h"
#include "core/widgets/windowRegistry.h"
#include "core/topbar/xtsd.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/programFixture.h"
#include "tests/support/windowTests.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFontComboBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace jxc;

namespace {

const QString kHelpUrl = QStringLiteral("http://help.example.com/jxc");

using test::whenModal;

// The program with admin taken as logged in, its main window not shown.
struct Program : test::Program {
    Program()
    {
        LoginState &state = loginState();
        state.czyName = QStringLiteral("admin");
        state.roleSn = QStringLiteral("100001");
        state.helpUrl = kHelpUrl;
    }
};

// The format of the character at `pos`.
QTextCharFormat formatAt(QTextEdit *edit, int pos)
{
    QTextCursor c(edit->document());
    c.setPosition(pos + 1);
    return c.charFormat();
}

void select(QTextEdit *edit, int from, int to)
{
    QTextCursor c = edit->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
}

// Takes the addresses the program asks the system to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }
    QStringList urls;
public Q_SLOTS:
    void open(const QUrl &u) { urls << u.toString(); }
};

using FormatTest = std::function<bool(const QTextCharFormat &)>;

} // namespace

Q_DECLARE_METATYPE(FormatTest)

class TstTopbar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppTimer::setManualMode(true);
        qApp->setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    }

    void cleanup() { setClock({}); }

    void notepadKeepsTheNoteWithItsFormatting()
    {
        Program p;
        p.whileOpen<TF_Bqjl>("TF_Bqjl", [&](TF_Bqjl *n) {
            QCOMPARE(n->windowTitle(), QStringLiteral("便签记录"));
            QVERIFY(n->bqNote->toPlainText().isEmpty()); // no note.rtf yet
            QCOMPARE(n->fontSize->currentText(), QStringLiteral("12"));
            QCOMPARE(n->fontName->currentFont().family(), TF_Bqjl::defaultFamily());
            QCOMPARE(n->fontColor->currentText(), QStringLiteral("黑色"));
            QTest::keyClicks(n->bqNote, "hello world");
            select(n->bqNote, 6, 11);
            QTest::mouseClick(n->btnJc, Qt::LeftButton);
            n->fontSize->setCurrentText(QStringLiteral("20"));
            n->fontColor->setCurrentText(QStringLiteral("红色"));
            n->fontName->setCurrentFont(QFont(QStringLiteral("Noto Sans CJK SC")));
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
        QTest::mouseClick(b, Qt::LeftButton);
        select(n.bqNote, 1, 6); // partly styled: on for all of it
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(styled(0, 7), QStringLiteral("1111110"));
        // Without a selection the button sets what is typed next.
        n.bqNote->moveCursor(QTextCursor::End);
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::keyClicks(n.bqNote, "xy");
        QCOMPARE(styled(0, 9), QStringLiteral("111111011"));
        n.QDialog::done(QDialog::Rejected);
    }

    void notepadClockStampsThePlainNote()
    {
        test::TempProgramDir dir;
        setClock([] { return QDateTime(QDate(2014, 7, 6), QTime(9, 5, 30)); });
        TF_Bqjl n;
        n.show();
        QTest::keyClicks(n.bqNote, "abc");
        QTest::keyClick(n.bqNote, Qt::Key_Return);
        QTest::keyClicks(n.bqNote, "def");
        select(n.bqNote, 0, 7);
        QTest::mouseClick(n.btnJc, Qt::LeftButton);
        QTest::mouseClick(n.btnXhx, Qt::LeftButton);
        n.fontSize->setCurrentText(QStringLiteral("36"));
        QTest::mouseClick(n.btnClock, Qt::LeftButton);
        QCOMPARE(n.bqNote->toPlainText(), QStringLiteral("2014-07-06 09:05abc\ndef"));
        for (QTextBlock b = n.bqNote->document()->begin(); b.isValid(); b = b.next()) {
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
        QTest::newRow("F5") << "apple pie apple" << " pie" << true << 6 << 9;
        QTest::newRow("first word only: no match") << "apple pie" << "apple" << true << -1 << -1;
        QTest::newRow("ignoring case") << "Red red" << "RED" << false << 4 << 7;
        QTest::newRow("ideographs") << "今天买苹果了" << "苹果" << false << 3 << 5;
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
        box.answer(MsgBox::No); // do not close without saving
        n.close();
        QVERIFY(n.isVisible());
        QCOMPARE(box.questions().size(), 1);
        QVERIFY(box.questions().first().contains(QStringLiteral("note.rtf")));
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
        bool closed = false;
        p.whileOpen<TF_Bqjl>("TF_Bqjl", [&](TF_Bqjl *n) {
            QTest::keyClicks(n->bqNote, "draft");
            QVERIFY(QDir().mkpath(p.dir.file("note.rtf"))); // a folder in the note's place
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
        QVERIFY(QFileInfo(p.dir.file("note.rtf")).isDir());
    }

    void passwordChange_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPwd");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("message");
        QTest::newRow("mismatch") << "" << "abc" << "abd" << false << "新密码和验证密码不一致，不能修改密码！";
        QTest::newRow("wrong current") << "x" << "abc" << "abc" << true << "当前密码错误，不能修改密码！";
        QTest::newRow("changed") << "" << "abc" << " abc" << false << "密码修改成功！";
        QTest::newRow("changed with F5") << " " << "abc " << "abc" << true << "密码修改成功！";
    }

    void passwordChange()
    {
        QFETCH(QString, current);
        QFETCH(QString, newPwd);
        QFETCH(QString, confirm);
        QFETCH(bool, byKey);
        QFETCH(QString, message);
        const bool changed = message == QStringLiteral("密码修改成功！");
        Program p;
        bool openAfter = true;
        p.whileOpen<TF_PwdModi>("TF_PwdModi", [&](TF_PwdModi *m) {
            QCOMPARE(m->windowTitle(), QStringLiteral("修改密码"));
            QCOMPARE(m->aname->text(), QStringLiteral("admin"));
            QTest::keyClicks(m->tOldPwd, current);
            QTest::keyClicks(m->tnewpwd, newPwd);
            QTest::keyClicks(m->tnewpwd2, confirm);
            if (byKey)
                QTest::keyClick(m, Qt::Key_F5);
            else
                QTest::mouseClick(m->btnOK, Qt::LeftButton);
            openAfter = m->isVisible();
        });
        QTest::mouseClick(p.w->btn_ModiPwd, Qt::LeftButton);
        QCOMPARE(p.box.informations(), QStringList{message});
        QCOMPARE(openAfter, !changed);
        // The next login needs the new password.
        QCOMPARE(operatorPasswordOk(p.db(), "admin", "abc"), changed);
        QCOMPARE(operatorPasswordOk(p.db(), "admin", ""), !changed);

        // The next opening starts empty; 退出(Esc) changes nothing.
        const QString stored = p.db().scalar("SELECT a_pwd FROM jxc_admin WHERE a_name='admin'").toString();
        p.whileOpen<TF_PwdModi>("TF_PwdModi", [&](TF_PwdModi *m) {
            for (QLineEdit *e : {m->tOldPwd, m->tnewpwd, m->tnewpwd2}) {
                QVERIFY(e->text().isEmpty());
                QCOMPARE(e->echoMode(), QLineEdit::Password);
            }
            QTest::keyClicks(m->tnewpwd, "zzz");
            QTest::keyClicks(m->tnewpwd2, "zzz");
            QTest::keyClick(m, Qt::Key_Escape);
            QVERIFY(!m->isVisible());
        });
        QTest::mouseClick(p.w->btn_ModiPwd, Qt::LeftButton);
        QCOMPARE(p.db().scalar("SELECT a_pwd FROM jxc_admin WHERE a_name='admin'").toString(), stored);
    }

    void passwordFieldsRefuseCharacters()
    {
        test::AccountSet set;
        TF_PwdModi m(set.dm);
        m.show();
        const QString typed = QStringLiteral("a!b\"c#d$e%f&g'h,i?j@k");
        for (QLineEdit *e : {m.tnewpwd, m.tnewpwd2}) {
            QTest::keyClicks(e, typed);
            QCOMPARE(e->text(), QStringLiteral("abcdefghijk"));
        }
        QTest::keyClicks(m.tOldPwd, typed); // the current password is taken as it is
        QCOMPARE(m.tOldPwd->text(), typed);
        m.reject();
    }

    void screenLock_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("wrong");
        QTest::addColumn<QString>("right");
        QTest::newRow("admin with the empty field") << "admin" << "x" << "";
        QTest::newRow("operator with a password") << "张三" << "Secret" << " secret ";
    }

    void screenLock()
    {
        QFETCH(QString, op);
        QFETCH(QString, wrong);
        QFETCH(QString, right);
        Program p;
        p.db().exec("INSERT INTO jxc_admin(a_sn,a_name,r_sn,a_pwd,a_zreoje) VALUES('100002','张三','100001',?,0)",
                    {hashPassword(passwordText("secret"))});
        loginState().czyName = op;
        bool unlocked = false;
        p.whileOpen<TF_Xtsd>("TF_Xtsd", [&](TF_Xtsd *x) {
            QVERIFY(x->windowFlags() & Qt::FramelessWindowHint);
            QCOMPARE(x->lAdmin->text(), op);
            QVERIFY(x->tpwd->text().isEmpty());
            QCOMPARE(QApplication::focusWidget(), x->tpwd);
            QCOMPARE(x->btnOK->text(), QStringLiteral("解    锁(F5)"));
            // Esc and closing do not unlock.
            QTest::keyClick(x, Qt::Key_Escape);
            x->close();
            QVERIFY(x->isVisible());
            QTest::keyClicks(x->tpwd, wrong);
            QTest::mouseClick(x->btnOK, Qt::LeftButton);
            QVERIFY(x->isVisible());
            QVERIFY(x->tpwd->text().isEmpty());
            QTest::keyClicks(x->tpwd, right);
            QTest::keyClick(x->tpwd, Qt::Key_F5);
            unlocked = !x->isVisible();
        });
        QTest::keyClick(p.w.get(), Qt::Key_F2);
        QVERIFY(unlocked);
        QCOMPARE(p.box.informations(), QStringList{"用户密码错误，请重新输入！"});
    }

    void helpWindow()
    {
        Program p;
        UrlCatcher catcher;
        p.whileOpen<TF_Rjbz>("TF_Rjbz", [&](TF_Rjbz *h) {
            QCOMPARE(h->windowTitle(), QStringLiteral("软件帮助"));
            QCOMPARE(h->pageControl->tabText(0), QStringLiteral("在线帮助"));
            QCOMPARE(h->pageControl->tabText(1), QStringLiteral("软件帮助"));
            QCOMPARE(h->pageControl->currentIndex(), 0);
            QVERIFY(!h->pageControl->isTabVisible(1));
            QVERIFY(h->Web1->source().toLocalFile().endsWith(QStringLiteral("/readme.htm")));
            QVERIFY(h->Web1->toPlainText().contains(QStringLiteral("晨溪岚桥管理系统")));

            QTest::mouseClick(h->btnRjbz, Qt::LeftButton);
            QVERIFY(h->pageControl->isTabVisible(1));
            QCOMPARE(h->pageControl->currentIndex(), 1);
            QVERIFY(h->Web2->toPlainText().contains(kHelpUrl));
            QTest::mouseClick(h->btnJszc, Qt::LeftButton);
            QCOMPARE(catcher.urls, QStringList({kHelpUrl, kHelpUrl}));

            bool tipShown = false;
            whenModal([&] {
                tipShown = h->F_Mryt() && h->F_Mryt()->isVisible();
                h->F_Mryt()->accept();
            });
            QTest::mouseClick(h->btnMryt, Qt::LeftButton);
            QVERIFY(tipShown);

            // About: the link opens the address; a click on the picture closes.
            whenModal([&] {
                TF_About *a = h->F_About();
                QVERIFY(a && a->isVisible());
                QVERIFY(a->windowFlags() & Qt::FramelessWindowHint);
                QCOMPARE(a->homeUrl->text(), kHelpUrl);
                QCOMPARE(a->homeUrl->url(), kHelpUrl);
                QTest::mouseClick(a->homeUrl, Qt::LeftButton);
                QVERIFY(a->isVisible());
                QCOMPARE(catcher.urls.size(), 3);
                QTest::mouseClick(a->picture, Qt::LeftButton, {}, QPoint(40, 40));
                if (a->isVisible())
                    a->reject();
            });
            QTest::mouseClick(h->btnAbout, Qt::LeftButton);
            // Esc closes it too.
            bool closedByEsc = false;
            whenModal([&] {
                QTest::keyClick(h->F_About(), Qt::Key_Escape);
                closedByEsc = !h->F_About()->isVisible();
                if (!closedByEsc)
                    h->F_About()->reject();
            });
            QTest::mouseClick(h->btnAbout, Qt::LeftButton);
            QVERIFY(closedByEsc);

            QTest::mouseClick(h->btnExit, Qt::LeftButton);
            QVERIFY(!h->isVisible());
        });
        QTest::mouseClick(p.w->btn_Rjbz, Qt::LeftButton);
        QCOMPARE(catcher.urls.size(), 3);

        // The next opening hides the online tab again; Esc closes.
        p.whileOpen<TF_Rjbz>("TF_Rjbz", [&](TF_Rjbz *h) {
            QVERIFY(!h->pageControl->isTabVisible(1));
            QCOMPARE(h->pageControl->currentIndex(), 0);
            QTest::keyClick(h, Qt::Key_Escape);
            QVERIFY(!h->isVisible());
        });
        QTest::mouseClick(p.w->btn_Rjbz, Qt::LeftButton);
        QCOMPARE(p.box.shown().size(), size_t(0));
    }

    // In every skin a disabled button and a disabled menu item look unlike
    // the same control enabled.
    void disabledControlsLookDisabled_data()
    {
        QTest::addColumn<QString>("skin");
        for (const QString &name : skinNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void disabledControlsLookDisabled()
    {
        QFETCH(QString, skin);
        test::TempProgramDir dir;
        ChangeSkin(skin);
        QWidget window;
        auto *lay = new QHBoxLayout(&window);
        auto *on = new QPushButton(QStringLiteral("审核单据"));
        auto *off = new QPushButton(QStringLiteral("审核单据"));
        off->setEnabled(false);
        lay->addWidget(on);
        lay->addWidget(off);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(on->size(), off->size());
        QVERIFY(on->grab().toImage() != off->grab().toImage());

        QMenu menu;
        QAction *enabled = menu.addAction(QStringLiteral("粘贴操作员(&Z)"));
        QAction *disabled = menu.addAction(QStringLiteral("粘贴操作员(&Z)"));
        disabled->setEnabled(false);
        menu.ensurePolished();
        menu.adjustSize();
        const QImage shot = menu.grab().toImage();
        const QRect a = menu.actionGeometry(enabled), b = menu.actionGeometry(disabled);
        QCOMPARE(a.size(), b.size());
        QVERIFY(shot.copy(a) != shot.copy(b));
        ChangeSkin(QString());
    }

    void screenshots()
    {
        Program p;
        ChangeSkin(QStringLiteral("iMaginary"));
        UrlCatcher catcher;
        p.whileOpen<TF_Bqjl>("TF_Bqjl", [&](TF_Bqjl *n) {
            n->bqNote->insertPlainText(QStringLiteral("今天的便签：联系供货商，核对采购进货单。"));
            select(n->bqNote, 0, 5);
            QTest::mouseClick(n->btnJc, Qt::LeftButton);
            n->tword->setText(QStringLiteral("供货商"));
            test::keepScreenshot(n, "bqjl.png", p.dir);
        });
        QTest::mouseClick(p.w->btn_Bqjl, Qt::LeftButton);
        p.whileOpen<TF_PwdModi>("TF_PwdModi", [&](TF_PwdModi *m) {
            QTest::keyClicks(m->tOldPwd, "old");
            test::keepScreenshot(m, "pwdmodi.png", p.dir);
        });
        QTest::mouseClick(p.w->btn_ModiPwd, Qt::LeftButton);
        p.whileOpen<TF_Xtsd>("TF_Xtsd", [&](TF_Xtsd *x) {
            test::keepScreenshot(x, "xtsd.png", p.dir);
            x->accept();
        });
        QTest::keyClick(p.w.get(), Qt::Key_F2);
        p.whileOpen<TF_Rjbz>("TF_Rjbz", [&](TF_Rjbz *h) {
            test::keepScreenshot(h, "rjbz.png", p.dir);
            whenModal([&] {
                test::keepScreenshot(h->F_About(), "about.png", p.dir);
                h->F_About()->reject();
            });
            QTest::mouseClick(h->btnAbout, Qt::LeftButton);
        });
        QTest::mouseClick(p.w->btn_Rjbz, Qt::LeftButton);
        ChangeSkin(QString());
    }
};

QTEST_MAIN(TstTopbar)
#include "tst_bqjl_windows.moc"
