// The operator's password change and the check the screen lock asks for.
#include "core/Comm.h"
#include "core/dbObjects.h"
#include "core/topbar/pwdModiLogic.h"

#include <QtTest>

using namespace jxc;

// Lets the result be a column of the test table.
Q_DECLARE_METATYPE(PasswordChange)

namespace {

// The built-in account set in memory with two operators besides admin.
struct Operators {
    Database db;
    // Both operators get the same stored value, so a change that reached the wrong row would show.
    // The tables must exist before the inserts, hence initDatabase first.
    Operators(const QString &stored)
    {
        db.openMemory();
        initDatabase(db);
        db.exec("INSERT INTO jxc_admin(a_sn,a_name,r_sn,a_pwd,a_zreoje) VALUES('100002','张三','100001',?,0)", {stored});
        db.exec("INSERT INTO jxc_admin(a_sn,a_name,r_sn,a_pwd,a_zreoje) VALUES('100003','李四','100001',?,0)", {stored});
    }
    // Reads the column as it stands, without checking it against an entry.
    QString stored(const QString &name)
    {
        return db.scalar("SELECT a_pwd FROM jxc_admin WHERE a_name=?", {name}).toString();
    }
};

} // namespace

// Each test run builds its own Operators, so a changed password never carries over to the next
// row.
class TstPwdModi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void changePassword_data()
    {
        QTest::addColumn<QString>("stored");  // 张三's stored value
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPwd");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<PasswordChange>("result");
        QTest::addColumn<QString>("nowOk"); // an entry that verifies afterwards
        // Made in two steps, passwordText on the entry and then the hash, so entries have to go
        // through passwordText as well to match.
        const QString old = hashPassword(passwordText("old"));
        QTest::newRow("changed") << old << "old" << "new1" << "new1" << PasswordChange::Changed << "new1";
        QTest::newRow("blanks trimmed") << old << " old " << " new1 " << "new1  " << PasswordChange::Changed << "new1";
        QTest::newRow("sanitized like the login")
            << old << "old" << "a'b,c" << "a'b,c" << PasswordChange::Changed << "a'b,c";
        QTest::newRow("from empty") << QString() << "" << "pw" << "pw" << PasswordChange::Changed << "pw";
        // A value stored without hashing still counts as the current password, and the change
        // replaces it with a hash.
        QTest::newRow("older plain value") << "old" << "old" << "pw" << "pw" << PasswordChange::Changed << "pw";
        // The blank confirmation is trimmed, so it equals the empty new password.
        QTest::newRow("to empty") << old << "old" << "" << " " << PasswordChange::Changed << "";
        QTest::newRow("mismatch") << old << "old" << "new1" << "new2" << PasswordChange::Mismatch << "old";
        QTest::newRow("case counts") << old << "old" << "abc" << "ABC" << PasswordChange::Mismatch << "old";
        // Both the current password and the confirmation are wrong here; Mismatch shows that the
        // two new entries are compared first.
        QTest::newRow("mismatch before current")
            << old << "wrong" << "new1" << "new2" << PasswordChange::Mismatch << "old";
        QTest::newRow("wrong current") << old << "ol" << "new1" << "new1" << PasswordChange::WrongCurrent << "old";
        QTest::newRow("empty current for a set password")
            << old << "" << "new1" << "new1" << PasswordChange::WrongCurrent << "old";
    }

    void changePassword()
    {
        QFETCH(QString, stored);
        QFETCH(QString, current);
        QFETCH(QString, newPwd);
        QFETCH(QString, confirm);
        QFETCH(PasswordChange, result);
        QFETCH(QString, nowOk);
        Operators ops(stored);
        QCOMPARE(changeOperatorPassword(ops.db, "张三", current, newPwd, confirm), result);
        QVERIFY(operatorPasswordOk(ops.db, "张三", nowOk));
        if (result == PasswordChange::Changed) {
            // Holds for the row that changes to empty as well: an empty new password is also
            // stored as a hash.
            QVERIFY(isHashedPassword(ops.stored("张三")));
            // An entry equal to the new password would rightly go on verifying, so the old one is
            // tried only when they differ.
            if (passwordText(current) != passwordText(newPwd))
                QVERIFY(!operatorPasswordOk(ops.db, "张三", current));
        } else {
            // A refused change leaves the stored value exactly as it was.
            QCOMPARE(ops.stored("张三"), stored);
        }
        QCOMPARE(ops.stored("李四"), stored); // only the operator's own row
        QCOMPARE(ops.stored("admin"), QString());
    }

    // Entry and stored values are all empty, yet a name without a row must give WrongCurrent and
    // not pass as an empty password.
    void changeForAMissingOperator()
    {
        // With round brackets this line would declare a function instead of an object.
        Operators ops{QString()};
        QCOMPARE(changeOperatorPassword(ops.db, "王五", "", "x", "x"), PasswordChange::WrongCurrent);
        // No password was set at the start, so a count of 0 shows that nothing was written to any
        // row.
        QCOMPARE(ops.db.scalar("SELECT count(*) FROM jxc_admin WHERE a_pwd<>''").toInt(), 0);
    }

    void passwordCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("ok");
        // A new account set gives admin no password, so the empty entry passes, and so do blanks
        // once trimmed.
        QTest::newRow("admin with the empty field") << "admin" << "" << true;
        QTest::newRow("admin with blanks") << "admin" << "   " << true;
        QTest::newRow("admin with a password") << "admin" << "x" << false;
        QTest::newRow("set password") << "张三" << " secret " << true;
        QTest::newRow("wrong case") << "张三" << "Secret" << false;
        QTest::newRow("empty for a set password") << "张三" << "" << false;
        // The empty entry passes for admin but must fail for a name that has no row.
        QTest::newRow("no such operator") << "王五" << "" << false;
    }

    void passwordCheck()
    {
        QFETCH(QString, name);
        QFETCH(QString, entry);
        QFETCH(bool, ok);
        Operators ops(hashPassword(passwordText("secret")));
        QCOMPARE(operatorPasswordOk(ops.db, name, entry), ok);
    }
};

// Only logic and the database are used here, so no GUI application is started.
QTEST_GUILESS_MAIN(TstPwdModi)
#include "tst_pwdmodi.moc"
