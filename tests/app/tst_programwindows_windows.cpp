// Every window the main window's panels and shortcuts open is registered by the
// program, and a registered window can be created.
#include "app/programWindows.h"
#include "core/dataModule.h"
#include "core/menuRights.h"
#include "core/widgets/windowRegistry.h"
#include "tests/support/programFixture.h"
#include "tests/support/testSupport.h"

#include <QApplication>
#include <QDialog>
#include <QSet>
#include <QtTest>

using namespace jxc;

namespace {

// Windows the main window names that the program does not have yet: pressing
// their buttons says "该功能尚未提供".
QStringList menuWindowClasses()
{
    QStringList classes;
    for (const MenuFunction &fn : menuFunctions())
        if (!fn.windowClass.isEmpty() && !classes.contains(fn.windowClass))
            classes << fn.windowClass;
    return classes;
}

} // namespace

class TestProgramWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_set = std::make_unique<test::AccountSet>();
        registerProgramWindows(m_registry, m_set->dm);
    }

    void menuWindow_data()
    {
        QTest::addColumn<QString>("windowClass");
        for (const QString &c : menuWindowClasses())
            QTest::newRow(qPrintable(c)) << c;
    }
    void menuWindow()
    {
        QFETCH(QString, windowClass);
        QVERIFY2(m_registry.contains(windowClass), "not registered");
        QWidget owner;
        std::unique_ptr<QDialog> w(m_registry.create(windowClass, &owner));
        QVERIFY(w);
        w->setParent(nullptr);
    }

    // Through the main window with a real operator's rights: the button of a
    // granted right opens its window, another is refused with its text.
    void openedByRights()
    {
        test::Program program;
        program.addRole(QStringLiteral("100002"), {{QStringLiteral("qtcz"), QStringLiteral("001")}});
        program.addOperator(QStringLiteral("李四"), QStringLiteral("100002"));
        program.loginAs(QStringLiteral("李四"));
        program.open<QDialog>(QStringLiteral("btn_Menu6_Btn3"), [](QDialog *win) {
            QCOMPARE(QString::fromLatin1(win->metaObject()->className()), QStringLiteral("jxc::TF_Khgl"));
        });
        QTest::mouseClick(program.w->button(QStringLiteral("btn_Menu6_Btn1")), Qt::LeftButton);
        QCOMPARE(program.box.informations().value(0), QStringLiteral("您没有权限进行商品信息管理！"));
    }

private:
    WindowRegistry m_registry;
    std::unique_ptr<test::AccountSet> m_set;
};

QTEST_MAIN(TestProgramWindows)
#include "tst_programwindows_windows.moc"
