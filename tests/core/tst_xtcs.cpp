// System settings: loading, checking and storing the company details and the
// parameter row.
#include "core/Comm.h"
#include "core/system/xtcsLogic.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

// Each test works on an account set of its own, so what one stores cannot reach another. Results
// are checked with set.value, which gives the answer of a query as text, rather than by loading
// the settings again.
class TstXtcs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void loadsTheBuiltInSettings()
    {
        test::AccountSet set;
        const XtcsSettings s = loadXtcsSettings(set.db());
        QCOMPARE(s.company.name, QStringLiteral("晨溪信息技术有限公司"));
        QCOMPARE(s.company.jc, QStringLiteral("晨溪公司"));
        QCOMPARE(s.company.address, QString());
        QVERIFY(s.params.xgdj && s.params.spbh && !s.params.pyjm && s.params.zjbj && !s.params.ys);
        QCOMPARE(s.params.xsws, 2);
        QCOMPARE(s.params.cbjs, 0);
        QCOMPARE(s.params.xsjgts, 1);
        QCOMPARE(s.params.activatets, 1);
    }

    // Every shown parameter is stored; the other columns of the row keep their values,
    // so a later login runs no dated upgrade again and the purchase price source stays.
    void savingStoresTheShownParametersAndKeepsTheRest()
    {
        test::AccountSet set;
        upgradeDatabase(set.db());
        // Marks two columns that the test does not set through XtcsSettings. A save that replaced
        // the whole row instead of updating it would lose both marks.
        set.db().exec("update jxc_xtcs set cs_cgdj = 2, cs_ts = 'keep'");
        const QString stamp = set.value("select cs_employdate from jxc_xtcs");
        QCOMPARE(stamp, QString::fromLatin1(kCurrentSchemaStamp));

        XtcsSettings s = loadXtcsSettings(set.db());
        // The input is untidy on purpose: outer blanks must go, the inner one stays, and the comma
        // is stored as the full-width ，, so the name ends up as 新公司， 有限.
        s.company = {QStringLiteral("  新公司, 有限  "), QStringLiteral(" 新公司 "), QStringLiteral("010-1234"),
                     QStringLiteral("北京路1号")};
        s.params.xgdj = false;
        s.params.spbh = false;
        s.params.pyjm = true;
        s.params.ys = true;
        s.params.xsws = 0;
        s.params.cbjs = 3;
        s.params.xsjgts = 0;
        s.params.activatets = 0;
        saveXtcsSettings(set.db(), s);

        QCOMPARE(set.value("select count(*) from jxc_xtcs"), QStringLiteral("1"));
        // Joins the flags in the order of the query: xgdj 0, spbh 0, pyjm 1, ys 1, and zjbj 1,
        // which the test left as loaded.
        QCOMPARE(set.value("select cs_xgdj || cs_spbh || cs_pyjm || cs_ys || cs_zjbj from jxc_xtcs"),
                 QStringLiteral("00111"));
        QCOMPARE(set.value("select cs_xsws || '/' || cs_cbjs || '/' || cs_xsjgts || '/' || cs_activatets "
                           "from jxc_xtcs"),
                 QStringLiteral("0/3/0/0"));
        QCOMPARE(set.value("select cs_cgdj || cs_ts from jxc_xtcs"), QStringLiteral("2keep"));
        QCOMPARE(set.value("select c_name || '|' || c_jc || '|' || c_tele from jxc_company"),
                 QStringLiteral("新公司， 有限|新公司|010-1234"));

        // The upgrade runs a second time, now over saved settings; the stamp and the two zeros
        // checked next show that it resets nothing.
        upgradeDatabase(set.db());
        QCOMPARE(set.value("select cs_employdate from jxc_xtcs"), stamp);
        QCOMPARE(set.value("select cs_xsjgts || cs_activatets from jxc_xtcs"), QStringLiteral("00"));

        LoginState state;
        loadSysPara(set.db(), state);
        // Follows the saved values to where a login uses them: xsws 0 becomes jeDecimals and cbjs
        // 3 becomes slDecimals, while the stored 1 of cs_pyjm reads as the text True.
        QCOMPARE(state.jeDecimals, 0);
        QCOMPARE(state.slDecimals, 3);
        QCOMPARE(state.para("cs_pyjm"), QStringLiteral("True"));
        QCOMPARE(state.companyJc, QStringLiteral("新公司"));
    }

    void companyNamesAreRequired_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("jc");
        QTest::addColumn<bool>("refused");
        QTest::newRow("full name empty") << "" << "简名" << true;
        QTest::newRow("short name blanks") << "全名" << "   " << true;
        QTest::newRow("both given") << "全名" << "简名" << false;
    }
    void companyNamesAreRequired()
    {
        QFETCH(QString, name);
        QFETCH(QString, jc);
        QFETCH(bool, refused);
        test::AccountSet set;
        XtcsSettings s = loadXtcsSettings(set.db());
        s.company.name = name;
        s.company.jc = jc;
        // Differs from the built-in 2, so a refused save can be shown to have left the parameters
        // alone as well as the company.
        s.params.xsws = 4;
        QCOMPARE(checkXtcsSettings(s), refused ? QStringLiteral("公司信息必须填写！") : QString());
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(DbError, saveXtcsSettings(set.db(), s));
            QCOMPARE(set.value("select cs_xsws from jxc_xtcs"), QStringLiteral("2"));
        } else {
            saveXtcsSettings(set.db(), s);
            QCOMPARE(set.value("select c_name from jxc_company"), name);
        }
    }

    // A failure while storing the parameters leaves the company details as they were.
    void aFailedSaveStoresNothing()
    {
        test::AccountSet set;
        // The trigger makes any update of the parameter row fail inside the database, after the
        // settings themselves have passed the check. The company name may then not change either,
        // so the two writes have to succeed or fail together.
        set.db().exec("create trigger refuse before update on jxc_xtcs begin select raise(abort, 'refused'); end");
        XtcsSettings s = loadXtcsSettings(set.db());
        s.company.name = QStringLiteral("另一家公司");
        QVERIFY_THROWS_EXCEPTION(DbError, saveXtcsSettings(set.db(), s));
        QCOMPARE(set.value("select c_name from jxc_company"), QStringLiteral("晨溪信息技术有限公司"));
    }

    // A set without company or parameter rows gets one of each instead of losing the entry.
    void emptyTablesReceiveTheirRow()
    {
        test::AccountSet set;
        set.db().exec("delete from jxc_company");
        set.db().exec("delete from jxc_xtcs");
        // Loading must cope with the missing rows and give an empty name instead of throwing.
        XtcsSettings s = loadXtcsSettings(set.db());
        QCOMPARE(s.company.name, QString());
        s.company = {QStringLiteral("公司"), QStringLiteral("简"), QString(), QString()};
        s.params.xsws = 3;
        saveXtcsSettings(set.db(), s);
        QCOMPARE(set.value("select count(*) || c_name from jxc_company"), QStringLiteral("1公司"));
        // The texts are joined, not added: 13 means one row with cs_xsws 3, just as 1公司 means one
        // row with that name.
        QCOMPARE(set.value("select count(*) || cs_xsws from jxc_xtcs"), QStringLiteral("13"));
    }
};

QTEST_MAIN(TstXtcs)
#include "tst_xtcs.moc"
