// The login rule: who may log in with which typed password, and what a login
// writes (the log row, the schema upgrades) or leaves alone.
#include "core/Comm.h"
#include "core/loginLogic.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

// Each data row gets an account set of its own, so log rows from one login cannot be counted in
// the next.
class TestLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void login_data()
    {
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("role");
        // This operator is not inserted by the test; the new account set already has it, with an
        // empty password and role 100001.
        QTest::newRow("built-in admin, empty password") << "admin" << "" << true << "100001";
        QTest::newRow("blanks around an empty password") << "admin" << "   " << true << "100001";
        QTest::newRow("admin with a password typed") << "admin" << "x" << false << "";
        QTest::newRow("hashed password, right") << "张三" << "s3cret" << true << "100002";
        QTest::newRow("hashed password, blanks trimmed") << "张三" << " s3cret " << true << "100002";
        // Only the case of the first letter differs: blanks around a password are forgiven, case
        // is not.
        QTest::newRow("hashed password, wrong") << "张三" << "S3cret" << false << "";
        QTest::newRow("unknown operator") << "nobody" << "" << false << "";
    }
    void login()
    {
        QFETCH(QString, operatorName);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QString, role);
        test::AccountSet set;
        // The column takes the result of hashPassword, not the typed text.
        set.db().exec(QStringLiteral("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd) VALUES ('100002', ?, '100002', ?)"),
                      {QStringLiteral("张三"), hashPassword(QStringLiteral("s3cret"))});
        // The time is passed in, so the log row's time can be compared exactly.
        const QDateTime now(QDate(2026, 12, 1), QTime(8, 30));
        const auto login = loginOperator(set.db(), operatorName, typed, now);
        QCOMPARE(login.has_value(), ok);
        // A refused login must leave no row in the log.
        const QString logged = set.value(QStringLiteral("SELECT count(*) FROM jxc_log WHERE log_note='登录系统'"));
        QCOMPARE(logged, ok ? QStringLiteral("1") : QStringLiteral("0"));
        // The result holds a value only after a successful login, so it is read only here.
        if (ok) {
            QCOMPARE(login->czyName, operatorName);
            QCOMPARE(login->roleSn, role);
            QCOMPARE(set.value(QStringLiteral("SELECT a_name FROM jxc_log")), operatorName);
            QCOMPARE(set.value(QStringLiteral("SELECT log_time FROM jxc_log")), QStringLiteral("2026-12-01 08:30:00"));
        }
    }

    void emptyPasswordNotice()
    {
        test::AccountSet set;
        set.db().exec(QStringLiteral("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd) VALUES ('100002', 'b', '100001', ?)"),
                      {hashPassword(QStringLiteral("pw"))});
        QVERIFY(operatorHasEmptyPassword(set.db(), QStringLiteral("admin")));
        QVERIFY(!operatorHasEmptyPassword(set.db(), QStringLiteral("b")));
        // An unknown name answers false, like an operator with a password, and is not an error.
        QVERIFY(!operatorHasEmptyPassword(set.db(), QStringLiteral("nobody")));
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
