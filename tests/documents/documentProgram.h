#pragma once
// The program as a clerk meets it, for the document window tests: the shared
// program fixture (main window, every window registered, login through the
// login window) with writers of suppliers, goods and pending documents, and
// readers of the stock, the movement ledger and a supplier's balance.
#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/entryKeys.h"
#include "core/report/reportPreview.h"
#include "core/widgets/listGrid.h"
#include "documents/docLogic.h"
#include "masterdata/partyLogic.h"
#include "masterdata/spxxglLogic.h"
#include "tests/support/programFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QtTest>

#include <functional>
#include <optional>

namespace jxc::test {

// Rights strings granting every right of a group.
inline const QString kAllRights = QStringLiteral("11111111111111111111");

struct DocumentProgram : Program {
    using Program::Program;

    // A role with these rights strings (made once), and an operator of it without a password.
    void addOperator(const QString &name, const QString &roleSn, const QString &cggl, const QString &qtcz)
    {
        if (value("SELECT count(*) FROM jxc_role WHERE r_sn=?", {roleSn}) == QLatin1String("0"))
            addRole(roleSn, {{"cggl", cggl}, {"qtcz", qtcz}});
        Program::addOperator(name, roleSn);
    }

    // The login state of `op` without the login window (windows opened alone by a test).
    void setOperator(const QString &op)
    {
        loadSysPara(db(), loginState());
        loginState().czyName = op;
        loginState().roleSn = value("SELECT r_sn FROM jxc_admin WHERE a_name=?", {op});
    }

    QString addSupplier(const QString &name)
    {
        PartyFields f;
        f.name = name;
        f.lxr = QStringLiteral("张经理");
        f.tele = QStringLiteral("0571-88886666");
        f.address = QStringLiteral("杭州市文三路1号");
        return addParty(db(), PartyKind::Supplier, f, QStringLiteral("admin"));
    }

    // A goods of the default category with an opening stock at a unit cost.
    QString addGoods(const QString &sn, const QString &name, int stock, const QString &cost,
                     const QString &presetPrice = QStringLiteral("0"))
    {
        GoodsEntry e;
        e.gcSn = QStringLiteral("1000");
        e.gcCid = value("SELECT gc_cid FROM jxc_goodsclass WHERE gc_sn=?", {e.gcSn});
        e.gcName = value("SELECT gc_name FROM jxc_goodsclass WHERE gc_sn=?", {e.gcSn});
        e.gSn = sn;
        e.gName = name;
        e.ggName = QStringLiteral("标准");
        e.dwName = QStringLiteral("个");
        e.kc = Decimal(stock);
        e.pjjj = Decimal::fromString(cost);
        e.hyj = e.kc * e.pjjj;
        e.jj = Decimal::fromString(presetPrice);
        return jxc::addGoods(db(), e, {}, QStringLiteral("admin"), 2);
    }

    // A kit goods (its components are the rows of jxc_plxx the test adds), without stock.
    QString addKit(const QString &sn, const QString &name)
    {
        const QString kit = addGoods(sn, name, 0, QStringLiteral("0"));
        db().exec("UPDATE jxc_goods SET g_tssp = 1 WHERE g_sn = ?", {kit});
        return kit;
    }

    // A pending document of `kind` for the supplier, saved by `op` with these
    // lines (goods and values); the amount paid as given, else the amount due.
    QString savePending(DocKind kind, const QString &supplierSn, const QList<QPair<QString, LineValues>> &lines,
                        const QString &op, std::optional<Decimal> paid = {})
    {
        // Entered as the window enters: under an entry key, saved under the proposed number.
        const QString entry = newEntryKey(db());
        for (const auto &[goods, values] : lines)
            addLine(db(), kind, entry, goods, values, op);
        SaveInput in;
        in.number = provisionalNumber(db(), kind, clockNow().date());
        in.entry = entry;
        in.date = clockNow().date();
        in.partySn = supplierSn;
        in.partyText = value("SELECT ghs_name FROM jxc_ghsxx WHERE ghs_sn=?", {supplierSn});
        in.paid = paid;
        in.czyName = op;
        const SaveResult r = saveDocument(db(), kind, in);
        if (!r.refusal.isEmpty())
            QTest::qFail(qPrintable(QStringLiteral("save refused: ") + r.refusal), __FILE__, __LINE__);
        return r.number;
    }
    bool approve(DocKind kind, const QString &number, const QString &op)
    {
        ApproveOptions o;
        o.czyName = op;
        o.roleSn = value("SELECT r_sn FROM jxc_admin WHERE a_name=?", {op});
        o.today = clockNow().date();
        return approveDocument(db(), kind, number, o).done;
    }

    // Stock, average cost and stock value of a goods: "stock|cost|value".
    QString stock(const QString &sn)
    {
        return value("SELECT g_kc||'|'||g_pjjj||'|'||g_hyj FROM jxc_goods WHERE g_sn=?", {sn});
    }
    // The movement rows of a goods in ledger order: "flag number qty amount stock cost value" each.
    QStringList ledger(const QString &sn)
    {
        const ResultSet rs = db().query(
            "SELECT gl_flag||' '||gl_djh||' '||gl_sl||' '||gl_zje||' '||gl_kc||' '||gl_pjjj||' '||gl_kczje"
            " FROM jxc_goodslist WHERE g_sn=? ORDER BY gl_kdrq, id",
            {sn});
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r)
            out << rs.value(r, 0).toString();
        return out;
    }
    // The supplier's outstanding amount.
    QString balance(const QString &supplierSn)
    {
        return value("SELECT ghs_lwje FROM jxc_ghsxx WHERE ghs_sn=?", {supplierSn});
    }
};

inline void click(QAbstractButton *b)
{
    QVERIFY2(b && b->isVisible() && b->isEnabled(), b ? qPrintable(b->objectName()) : "no button");
    QTest::mouseClick(b, Qt::LeftButton);
}

// The texts of the print preview that `open` shows; its picture is kept
// under $JXC_TEST_ARTIFACTS when that is set.
inline QStringList previewTexts(const std::function<void()> &open)
{
    static int shots = 0;
    QStringList texts;
    whenModal([&] {
        auto *pv = modal<ReportPreview>();
        QVERIFY(pv);
        texts = pv->report().texts();
        const QString folder = qEnvironmentVariable("JXC_TEST_ARTIFACTS");
        if (!folder.isEmpty() && QDir().mkpath(folder))
            pv->grab().save(QStringLiteral("%1/preview_%2_%3.png")
                                .arg(folder, QString::fromUtf8(QTest::currentTestFunction()))
                                .arg(++shots));
    });
    open();
    return texts;
}

// Types a text as an input method hands it over: at once, as an edit.
inline void type(QLineEdit *e, const QString &text)
{
    e->setText(text);
    Q_EMIT e->textEdited(text);
}

// The values of one field over the rows a grid shows.
inline QStringList column(ListGrid *grid, const QString &field)
{
    QStringList out;
    for (int r : grid->visibleRows())
        out << grid->model()->text(r, field);
    return out;
}

} // namespace jxc::test
