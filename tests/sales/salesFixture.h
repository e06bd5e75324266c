#pragma once
// The document fixture with what sales need: customers with a price level,
// goods with the six level prices, gift and kit goods, customer prices, and
// sales entered and saved through the document logic.
#include "sales/salesLogic.h"
#include "tests/support/documentFixture.h"

namespace jxc::test {

struct SalesFixture : DocumentFixture {
    // A customer of price level `level`; returns its number.
    QString addCustomer(const QString &sn, const QString &name, const QString &level = QStringLiteral("1000"))
    {
        db().exec(QStringLiteral("INSERT INTO jxc_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_lwje,"
                                 " kh_default, kh_forbid, kt_sn) VALUES (?, ?, ?, '', '', '', 0, 0, 0, ?)"),
                  {sn, name, sn, level});
        return sn;
    }

    // The level prices g_sj, g_sj1 ... g_sj5 of a goods: "10 11 12 13 14 15".
    void setPrices(const QString &goods, const QString &prices)
    {
        const QStringList p = prices.split(QLatin1Char(' '));
        db().exec(QStringLiteral("UPDATE jxc_goods SET g_sj = ?, g_sj1 = ?, g_sj2 = ?, g_sj3 = ?, g_sj4 = ?, g_sj5 = ?"
                                 " WHERE g_sn = ?"),
                  {p.value(0), p.value(1), p.value(2), p.value(3), p.value(4), p.value(5), goods});
    }

    void setCustomerPrice(const QString &customer, const QString &goods, Decimal price)
    {
        db().exec(QStringLiteral("INSERT INTO jxc_khbj (g_sn, kh_sn, kb_dj, kb_date, kb_note, a_name)"
                                 " VALUES (?, ?, ?, '2024-01-01', '报价', 'admin')"),
                  {goods, customer, price});
    }

    // A kit of components "goods perKit" ...
    void addKit(const QString &kit, const QStringList &components, Decimal stock = 0)
    {
        addGoods(kit, stock, 0);
        db().exec(QStringLiteral("UPDATE jxc_goods SET g_tssp = 1 WHERE g_sn = ?"), {kit});
        for (const QString &c : components) {
            const QStringList w = c.split(QLatin1Char(' '));
            db().exec(QStringLiteral("INSERT INTO jxc_plxx (g_sn, pl_gsn, pl_sl, pl_note, a_name) VALUES (?, ?, ?, '', 'admin')"),
                      {kit, w.value(0), w.value(1)});
        }
    }

    // Sales lines "goods qty price [rate]" or "goods qty gift" entered as the
    // window enters them (under a new entry key, entryOf); returns the
    // provisional number of `date` proposed for them.
    QString enterSale(const QDate &date, const QStringList &lines)
    {
        const QString number = provisionalNumber(db(), DocKind::Spxs, date);
        const QString entry = newEntryKey(db());
        entries.insert(number, entry);
        for (const QString &line : lines) {
            const QStringList w = line.split(QLatin1Char(' '));
            const Decimal qty = Decimal::fromString(w.value(1));
            const LineValues v = w.value(2) == QLatin1String("gift")
                                     ? giftLineValues(qty, QString())
                                     : saleLineValues(Decimal::fromString(w.value(2)),
                                                      w.size() > 3 ? Decimal::fromString(w.value(3)) : Decimal(1), qty,
                                                      QString());
            addLine(db(), DocKind::Spxs, entry, w.value(0), v, clerk);
        }
        return number;
    }

    SaveInput customerSave(DocKind kind, const QString &number, const QDate &date, const QString &customer)
    {
        SaveInput in = saveInput(kind, number, date);
        in.partySn = customer;
        in.partyText = db().scalar(QStringLiteral("SELECT kh_name FROM jxc_khxx WHERE kh_sn = ?"), {customer}).toString();
        return in;
    }

    // Saves entered lines of a customer document; `paid` empty: as due.
    QString saveFor(DocKind kind, const QString &number, const QDate &date, const QString &customer, int settlement = 1,
                    const QString &paid = QString(), const QString &xsjgts = QStringLiteral("1"))
    {
        SaveInput in = customerSave(kind, number, date, customer);
        in.settlement = settlement;
        if (!paid.isEmpty())
            in.paid = Decimal::fromString(paid);
        in.xsjgts = xsjgts;
        const SaveResult r = saveDocument(db(), kind, in);
        if (!r.refusal.isEmpty())
            throw DbError(r.refusal);
        return r.number;
    }

    QString balance(const QString &customer)
    {
        return text(QStringLiteral("SELECT kh_lwje FROM jxc_khxx WHERE kh_sn = ?"), {customer});
    }

    // Rows of a statement, cells joined by blanks, numbers as Decimal text.
    QStringList rows(const QString &sql, const Params &params = {})
    {
        QStringList out;
        for (const auto &r : db().query(sql, params).rows) {
            QStringList cells;
            for (const QVariant &v : r)
                cells << (isNumeric(v) ? Decimal::fromVariant(v).toString() : v.toString());
            out << cells.join(QLatin1Char(' '));
        }
        return out;
    }
};

} // namespace jxc::test
