#pragma once
// What the stock document tests share: a fresh account set per test
// (DocumentFixture), pending department documents and stock-takings saved
// through the document routines, sales as their approval leaves them in the
// ledger, and readers of movement rows, ledgers and statements.
#include "core/ledgers.h"
#include "documents/docLogic.h"
#include "documents/docQueries.h"
#include "tests/support/documentFixture.h"

#include <QObject>
#include <QtTest>

#include <memory>

namespace jxc::stocktest {

using test::DocumentFixture;

class StockTest : public QObject {
protected:
    std::unique_ptr<DocumentFixture> f;

    Database &db() { return f->db(); }
    static QDate day(int d) { return DocumentFixture::day(d); }

    ActionResult approve(DocKind kind, const QString &number)
    {
        return approveDocument(db(), kind, number, f->options());
    }
    ActionResult unapprove(DocKind kind, const QString &number)
    {
        return unapproveDocument(db(), kind, number, f->options());
    }

    // Saves lines "goods qty price" as a pending document of department `dept`.
    QString saveDept(DocKind kind, int d, const QStringList &lines, const QString &dept = "100001")
    {
        const QString number = f->enter(kind, day(d), lines);
        SaveInput in;
        in.number = number;
        in.entry = f->entryOf(number);
        in.date = day(d);
        in.partySn = dept;
        in.partyText = f->text("SELECT de_name FROM jxc_dept WHERE de_sn = ?", {dept});
        in.czyName = f->clerk;
        const SaveResult r = saveDocument(db(), kind, in);
        if (!r.refusal.isEmpty())
            throw DbError(r.refusal);
        return r.number;
    }

    // Enters lines "goods counted book" of a stock-taking dated `d` and saves
    // it; returns the number, or the refusal text prefixed with "!".
    QString saveTaking(int d, const QStringList &lines)
    {
        const QString number = provisionalNumber(db(), DocKind::Kcpd, day(d));
        const QString entry = newEntryKey(db());
        for (const QString &line : lines) {
            const QStringList w = line.split(' ');
            LineValues v;
            v.quantity = Decimal::fromString(w.value(1));
            v.extra.insert("kc_sl", Decimal::fromString(w.value(2)).toVariant());
            addLine(db(), DocKind::Kcpd, entry, w.value(0), v, f->clerk);
        }
        SaveInput in;
        in.number = number;
        in.entry = entry;
        in.date = day(d);
        in.czyName = f->clerk;
        const SaveResult r = saveDocument(db(), DocKind::Kcpd, in);
        return r.refusal.isEmpty() ? r.number : QLatin1Char('!') + r.refusal;
    }

    // An approved sale of `qty` dated `d`, as the sales approval leaves it in the ledger.
    void sale(const QString &goods, const QString &qty, int d)
    {
        db().exec("INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_zje, gl_kc, gl_pjjj, gl_kczje,"
                  " gl_sqsl, gl_sqje) VALUES ('xs', ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)",
                  {QStringLiteral("XS%1").arg(d), day(d).toString("yyyy-MM-dd"), goods, qty});
        recomputeStockLedger(db(), goods, day(d).toString("yyyy-MM-dd"));
    }

    // "flag qty amount party" of a document's movement rows.
    QStringList movements(const QString &number)
    {
        QStringList out;
        for (const auto &r :
             db().query("SELECT gl_flag, gl_sl, gl_zje, ghs_name FROM jxc_goodslist WHERE gl_djh = ? ORDER BY id", {number})
                 .rows)
            out << QStringList{r.at(0).toString(), Decimal::fromVariant(r.at(1)).toString(),
                               Decimal::fromVariant(r.at(2)).toString(), r.at(3).toString()}
                       .join(' ');
        return out;
    }

    QString lastLog() { return f->text("SELECT log_note FROM jxc_log ORDER BY id DESC LIMIT 1"); }

    // The goods' stock is the last running stock of its ledger, and the ledger
    // recomputed from scratch is the ledger as it stands.
    void verifyLedger(const QString &goods)
    {
        const QString before = f->snapshot({"jxc_goodslist", "jxc_goods"});
        const QString last = f->text("SELECT gl_kc FROM jxc_goodslist WHERE g_sn = ? ORDER BY gl_kdrq DESC, id DESC"
                                     " LIMIT 1",
                                     {goods});
        QCOMPARE(f->goods(goods).section(' ', 0, 0), last);
        recomputeStockLedger(db(), goods, QString());
        QCOMPARE(f->snapshot({"jxc_goodslist", "jxc_goods"}), before);
    }

    QString allState()
    {
        return f->snapshot({"jxc_scrkd", "jxc_scrksp", "jxc_bmlyd", "jxc_bmlysp", "jxc_kcpd", "jxc_kcpdsp",
                            "jxc_goods", "jxc_goodslist", "jxc_log"});
    }

    QStringList column(const SqlQuery &q, const QString &name)
    {
        QStringList out;
        const ResultSet rs = db().query(q.sql, q.params);
        for (int i = 0; i < rs.rowCount(); ++i) {
            const QVariant v = rs.value(i, name);
            out << (isNumeric(v) ? Decimal::fromVariant(v).toString() : v.toString());
        }
        return out;
    }
};

} // namespace jxc::stocktest
