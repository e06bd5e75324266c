#pragma once
// The operators fixture shared by the rule and window tests of the operator settings.
#include "core/Comm.h"
#include "core/system/adminLogic.h"
#include "tests/support/testSupport.h"

#include <QtTest>

namespace jxc::test {

// The operator logged in while the logic is called.
const QString kLoggedIn = QStringLiteral("admin");

// A fresh account set with a second role and the operator 张三 (password "pw", role 业务员).
struct Operators {
    test::AccountSet set;
    Operators()
    {
        db().exec("insert into jxc_role (r_sn, r_name, qtcz) values ('100002', '业务员', '0')");
        QCOMPARE(addOperator(db(), {QStringLiteral("张三"), QStringLiteral("100002"), QStringLiteral("pw"),
                                    QStringLiteral("pw")}),
                 QString());
    }
    Database &db() { return set.db(); }
    QString value(const QString &sql, const Params &params = {}) { return set.value(sql, params); }
    qint64 id(const QString &name)
    {
        return db().scalar("select id from jxc_admin where a_name = ?", {name}).toLongLong();
    }
    QString pwd(const QString &name) { return value("select a_pwd from jxc_admin where a_name = ?", {name}); }
    // Whether `entry`, typed at the login, opens the operator's account.
    bool logsIn(const QString &name, const QString &entry) { return verifyPassword(passwordText(entry), pwd(name)); }
    QString count() { return value("select count(*) from jxc_admin"); }
};

} // namespace jxc::test
