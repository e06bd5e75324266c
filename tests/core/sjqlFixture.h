#pragma once
// An account set in use, shared by the rule and window tests of data clearing.
#include "core/Comm.h"
#include "core/system/roleLogic.h"
#include "tests/support/testSupport.h"

#include <QDateTime>
#include <QStringList>

namespace jxc::test {

const QDateTime kNow(QDate(2024, 3, 5), QTime(7, 8, 9));

// An account set in use: master data, an operator with a password, a
// document, a log line and changed company details.
struct InUse : test::AccountSet {
    InUse()
    {
        Database &d = db();
        d.exec("INSERT INTO jxc_goods (g_sn, g_name, g_kc, gc_sn) VALUES ('10000001', '螺丝', 5, '1000')");
        d.exec("INSERT INTO jxc_color (color_sn, color_name) VALUES ('100003', '黑色')");
        d.exec("INSERT INTO jxc_khxx (kh_sn, kh_name) VALUES ('100002', '东方商场')");
        d.exec("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name) VALUES ('100002', '西城五金')");
        const QString role = addRole(d, "仓管", {});
        d.exec("INSERT INTO jxc_admin (a_sn, a_name, r_sn, a_pwd) VALUES ('100002', '张三', ?, ?)",
               {role, "123"});
        d.exec("INSERT INTO jxc_jhd (gl_djh, ghs_sn, j_jhrq) VALUES ('CJ240305010001', '100002', '2024-03-05')");
        // A password as older files store it (no hash): quick to set up.
        d.exec("UPDATE jxc_admin SET a_pwd='secret' WHERE a_name='admin'");
        d.exec("UPDATE jxc_company SET c_name='东风贸易有限公司'");
        writeLog(d, "admin", "登录系统");
    }
    int count(const QString &table) { return value("SELECT count(*) FROM " + table).toInt(); }
    // goods, stock, customers, suppliers, operators, roles, colours, documents, log, company
    QString summary()
    {
        return QStringList{value("SELECT count(*) FROM jxc_goods"), value("SELECT total(g_kc) FROM jxc_goods"),
                           value("SELECT count(*) FROM jxc_khxx"),  value("SELECT count(*) FROM jxc_ghsxx"),
                           value("SELECT count(*) FROM jxc_admin"), value("SELECT count(*) FROM jxc_role"),
                           value("SELECT count(*) FROM jxc_color"), value("SELECT count(*) FROM jxc_jhd"),
                           value("SELECT count(*) FROM jxc_log"),   value("SELECT c_name FROM jxc_company")}
            .join(' ');
    }
};

const QString kUntouched = "2 5 2 2 2 2 3 1 1 东风贸易有限公司";
const QString kKeepBasic = "2 0 2 2 2 2 3 0 0 东风贸易有限公司";
const QString kKeepGoods = "2 0 1 1 2 2 3 0 0 东风贸易有限公司";
const QString kKeepPartners = "1 0 2 2 2 2 2 0 0 东风贸易有限公司";
const QString kBlank = "1 0 1 1 1 1 2 0 0 晨溪信息技术有限公司";

} // namespace jxc::test
