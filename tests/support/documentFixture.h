#pragma once
// A fresh account set with goods, suppliers and documents entered through the
// document logic, for the tests of the document pattern and its members.
#include "core/Decimal.h"
#include "core/entryKeys.h"
#include "documents/docLogic.h"
#include "tests/support/testSupport.h"

#include <QDate>
#include <QHash>
#include <QStringList>

namespace jxc::test {

struct DocumentFixture {
    AccountSet set;
    QString clerk = QStringLiteral("admin");
    QHash<QString, QString> entries; // the entry key of each number enter() proposed

    Database &db() { return set.db(); }

    // A date of March 2024.
    static QDate day(int d) { return QDate(2024, 3, d); }

    // A goods with stock `kc` at cost `cost` and its opening-stock row, as a
    // new goods gets them; preset purchase price `jj`.
    void addGoods(const QString &sn, Decimal kc = 0, Decimal cost = 0, Decimal jj = 0, bool disabled = false)
    {
        const Decimal value = kc * cost;
        db().exec(QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_kc,"
                                 " g_pjjj, g_hyj, g_jj, g_scjj, g_jy, g_cgpl, g_xspl, ghs_sn, gc_sn, g_sptm)"
                                 " VALUES (?, ?, ?, '个', '', '', ?, ?, ?, ?, 0, ?, 0, 0, '100001', '', ?)"),
                  {sn, QStringLiteral("商品") + sn, sn, kc, cost, value, jj, disabled ? 1 : 0,
                   QStringLiteral("TM") + sn});
        db().exec(QStringLiteral("INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_sl, gl_zje,"
                                 " gl_kc, gl_pjjj, gl_kczje, gl_sqsl, gl_sqje, gl_note, ghs_sn)"
                                 " VALUES ('qc', '', '', ?, ?, ?, ?, ?, ?, ?, 0, 0, '期初数', '100001')"),
                  {sn, QStringLiteral("商品") + sn, kc, value, kc, cost, value});
    }

    // A supplier; returns its number.
    QString addSupplier(const QString &sn, const QString &name)
    {
        db().exec(QStringLiteral("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address,"
                                 " ghs_lwje, ghs_default, ghs_forbid) VALUES (?, ?, ?, '', '', '', 0, 0, 0)"),
                  {sn, name, sn});
        return sn;
    }

    // Lines "goods qty price" (amount = qty x price) entered as a window enters
    // them: under a new entry key (entryOf), with the provisional number of
    // `date` the window proposes; returns that number.
    QString enter(DocKind kind, const QDate &date, const QStringList &lines, const QString &who = QString())
    {
        const QString number = provisionalNumber(db(), kind, date);
        entries.insert(number, enterInto(kind, newEntryKey(db()), lines, who));
        return number;
    }
    // The entry key whose lines enter() proposed `number` for.
    QString entryOf(const QString &number) const { return entries.value(number); }
    // The same lines entered under entry key `number`; returns it.
    QString enterInto(DocKind kind, const QString &number, const QStringList &lines, const QString &who = QString())
    {
        for (const QString &line : lines) {
            const QStringList w = line.split(QLatin1Char(' '));
            LineValues v;
            v.quantity = Decimal::fromString(w.value(1));
            v.price = Decimal::fromString(w.value(2));
            v.amount = v.quantity * v.price;
            addLine(db(), kind, number, w.value(0), v, who.isEmpty() ? clerk : who);
        }
        return number;
    }

    SaveInput saveInput(DocKind kind, const QString &number, const QDate &date, const QString &supplier = "100001")
    {
        SaveInput in;
        in.number = number;
        in.entry = entryOf(number);
        in.date = date;
        in.partySn = supplier;
        in.partyText = db().scalar(QStringLiteral("SELECT ghs_name FROM jxc_ghsxx WHERE ghs_sn = ?"), {supplier})
                           .toString();
        in.czyName = clerk;
        in.xsjgts = QStringLiteral("1");
        (void)kind;
        return in;
    }

    // Enters and saves a document of one supplier; returns its number.
    QString saved(DocKind kind, const QDate &date, const QStringList &lines, const QString &supplier = "100001",
                  int settlement = 1)
    {
        const QString number = enter(kind, date, lines);
        SaveInput in = saveInput(kind, number, date, supplier);
        in.settlement = settlement;
        const SaveResult r = saveDocument(db(), kind, in);
        if (!r.refusal.isEmpty())
            throw DbError(r.refusal);
        return r.number;
    }

    ApproveOptions options(int today = 20) const
    {
        ApproveOptions o;
        o.czyName = QStringLiteral("checker");
        o.roleSn = kAdminRole;
        o.today = day(today);
        o.xsjgts = QStringLiteral("1");
        return o;
    }

    // "kc pjjj hyj" of a goods.
    QString goods(const QString &sn)
    {
        const ResultSet rs = db().query(QStringLiteral("SELECT g_kc, g_pjjj, g_hyj FROM jxc_goods WHERE g_sn = ?"), {sn});
        QStringList parts;
        for (const QVariant &v : rs.rows.value(0))
            parts << Decimal::fromVariant(v).toString();
        return parts.join(QLatin1Char(' '));
    }

    QString text(const QString &sql, const Params &params = {})
    {
        const QVariant v = db().scalar(sql, params);
        return isNumeric(v) ? Decimal::fromVariant(v).toString() : v.toString();
    }

    // Every row of the tables, to compare before and after.
    QString snapshot(const QStringList &tables)
    {
        QStringList out;
        for (const QString &t : tables) {
            for (const auto &row : db().query(QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" ORDER BY id")).rows) {
                QStringList cells;
                for (const QVariant &v : row)
                    cells << v.toString();
                out << t + QLatin1Char(':') + cells.join(QLatin1Char('|'));
            }
        }
        return out.join(QLatin1Char('\n'));
    }
};

} // namespace jxc::test
