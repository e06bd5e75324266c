// Report design: which template a design button opens under the logged-in
// role's rights.
#include "core/Comm.h"
#include "core/system/bbsjLogic.h"
#include "tests/support/testSupport.h"

#include <QtTest>

using namespace jxc;

namespace {

// Right qtcz 13 (显示商品成本价) of the built-in administrator's role.
void setCostRight(test::AccountSet &set, bool granted)
{
    QString rights(32, QLatin1Char('1'));
    rights[12] = granted ? QLatin1Char('1') : QLatin1Char('0');
    set.db().exec("UPDATE jxc_role SET qtcz=? WHERE r_sn='100001'", {rights});
}

} // namespace

class TstBbsj : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The right is read at each press, not once per window.
    void rightReadAtEachPress()
    {
        test::AccountSet set;
        setCostRight(set, true);
        QCOMPARE(designTemplateFile(set.db(), "100001", "btnCgjh"), QStringLiteral("cgjh.fr3"));
        setCostRight(set, false);
        QCOMPARE(designTemplateFile(set.db(), "100001", "btnCgjh"), QStringLiteral("cgjh2.fr3"));
        QCOMPARE(designTemplateFile(set.db(), "100009", "btnCgth"), QStringLiteral("cgth2.fr3"));
        QCOMPARE(designTemplateFile(set.db(), "100001", "btnNone"), QString());
    }
};

QTEST_MAIN(TstBbsj)
#include "tst_bbsj.moc"
