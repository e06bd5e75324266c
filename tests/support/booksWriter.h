#pragma once
// Books written through the program's own routines on any open account set: goods,
// suppliers and customers, documents of every kind entered, saved (with the payment-
// difference rule), approved and un-approved, stock-takings and hand registrations.
// Used by the tests that check the books' rules and by the crash worker.
#include "accounts/nzjsLogic.h"
#include "accounts/registrationLogic.h"
#include "core/Decimal.h"
#include "core/entryKeys.h"
#include "documents/docLogic.h"
#include "tests/support/testSupport.h"
#include "app/documentMembers.h"

#include <QDate>
#include <QStringList>

namespace jxc::test {

struct BooksWriter {
    Database &db;
    QString clerk = QStringLiteral("admin");

    explicit BooksWriter(Database &database) : db(database) { registerDocumentLogic(); }

    ApproveOptions options(const QDate &today, const QString &xsjgts = QStringLiteral("1")) const
    {
        ApproveOptions o;
        o.czyName = clerk;
        o.roleSn = kAdminRole;
        o.today = today;
        o.xsjgts = xsjgts;
        return o;
    }

    // A goods with opening stock `kc` at cost `cost`, as a new goods gets them.
    void addGoods(const QString &sn, Decimal kc, Decimal cost)
    {
        const Decimal value = kc * cost;
        db.exec(QStringLiteral("INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_kc, g_pjjj,"
                               " g_hyj, g_jj, g_scjj, g_jy, g_cgpl, g_xspl, ghs_sn, gc_sn, g_sptm)"
                               " VALUES (?, ?, ?, '个', '', '', ?, ?, ?, ?, 0, 0, 0, 0, '100001', '', ?)"),
                {sn, QStringLiteral("商品") + sn, sn, kc, cost, value, cost, QStringLiteral("TM") + sn});
        db.exec(QStringLiteral("INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, gl_sl, gl_zje,"
                               " gl_kc, gl_pjjj, gl_kczje, gl_sqsl, gl_sqje, gl_note, ghs_sn)"
                               " VALUES ('qc', '', '', ?, ?, ?, ?, ?, ?, ?, 0, 0, '期初数', '100001')"),
                {sn, QStringLiteral("商品") + sn, kc, value, kc, cost, value});
    }

    void addSupplier(const QString &sn)
    {
        db.exec(QStringLiteral("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lxr, ghs_tele, ghs_address,"
                               " ghs_lwje, ghs_default, ghs_forbid) VALUES (?, ?, ?, '', '', '', 0, 0, 0)"),
                {sn, QStringLiteral("供货商") + sn, sn});
    }

    void addCustomer(const QString &sn)
    {
        db.exec(QStringLiteral("INSERT INTO jxc_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_lwje,"
                               " kh_default, kh_forbid, kt_sn) VALUES (?, ?, ?, '', '', '', 0, 0, 0, '1000')"),
                {sn, QStringLiteral("客户") + sn, sn});
    }

    // Lines "goods qty price" (stock-taking: "goods counted book") saved as a pending
    // document of `party` (the kind's own party table; ignored by the stock-taking).
    // `paid` absent: paid as due; otherwise, under settlement mode 0 (the default when
    // paid is given), the payment-difference rule `xsjgts` applies, and under mode 1
    // the remainder stays on the party's account.
    // Returns the number, or "!" and the refusal.
    QString save(DocKind kind, const QDate &date, const QStringList &lines, const QString &party = QStringLiteral("100001"),
                 std::optional<Decimal> paid = std::nullopt, const QString &xsjgts = QStringLiteral("1"),
                 std::optional<int> settlement = std::nullopt)
    {
        const DocKindInfo &k = docKind(kind);
        // Entered as a window enters: under the window's entry key, saved under the
        // number the window proposes.
        const QString entry = newEntryKey(db);
        for (const QString &line : lines) {
            const QStringList w = line.split(QLatin1Char(' '));
            LineValues v;
            v.quantity = Decimal::fromString(w.value(1));
            if (kind == DocKind::Kcpd) {
                v.extra.insert(QStringLiteral("kc_sl"), Decimal::fromString(w.value(2)).toVariant());
            } else {
                v.price = Decimal::fromString(w.value(2));
                v.amount = v.quantity * v.price;
            }
            addLine(db, kind, entry, w.value(0), v, clerk);
        }
        SaveInput in;
        in.number = provisionalNumber(db, kind, date);
        in.entry = entry;
        in.date = date;
        if (k.hasParty()) {
            in.partySn = party;
            in.partyText = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                         .arg(k.partyNameColumn, k.partyTable, k.partySnColumn),
                                     {party})
                               .toString();
        }
        in.settlement = settlement.value_or(paid ? 0 : 1);
        in.paid = paid;
        in.czyName = clerk;
        in.xsjgts = xsjgts;
        const SaveResult r = saveDocument(db, kind, in);
        if (!r.refusal.isEmpty()) {
            deleteEntryLines(db, kind, entry);
            return QLatin1Char('!') + r.refusal;
        }
        return r.number;
    }

    QString registration(RegistrationKind kind, const QString &party, const QDate &date, Decimal amount)
    {
        RegistrationEntry e;
        e.partySn = party;
        e.date = date;
        e.amount = amount;
        e.note = QStringLiteral("登记");
        return addRegistration(db, kind, e, clerk, date);
    }

    // Deletes the pending documents dated in `year` or earlier, as an operator
    // must before settling that year.
    void deletePendingUpTo(int year)
    {
        for (const QString &number : pendingDocumentsOfSettledYears(db, year))
            for (const DocKindInfo *k : docKinds())
                if (number.startsWith(k->prefix))
                    deletePendingDocument(db, k->kind, number, kAdminRole);
    }

    // A set with documents of every kind in March 2024, some approved and some pending,
    // registrations of all four kinds, and sales paid short under both rules.
    void writeSample()
    {
        for (const char *g : {"A1", "A2", "A3"})
            addGoods(QString::fromLatin1(g), Decimal(10), Decimal(5));
        addSupplier(QStringLiteral("200001"));
        addCustomer(QStringLiteral("300001"));
        const auto day = [](int d) { return QDate(2024, 3, d); };
        const ApproveOptions o = options(day(28));
        const auto approve = [&](DocKind kind, const QString &number) { approveDocument(db, kind, number, o); };

        approve(DocKind::Cgjh, save(DocKind::Cgjh, day(1), {"A1 20 6", "A2 30 4"}, QStringLiteral("200001")));
        approve(DocKind::Cgjh, save(DocKind::Cgjh, day(2), {"A3 15 7"}, QStringLiteral("200001"), Decimal(100), "0"));
        approve(DocKind::Cgth, save(DocKind::Cgth, day(3), {"A1 2 6"}, QStringLiteral("200001")));
        approve(DocKind::Scrk, save(DocKind::Scrk, day(4), {"A2 5 3"}));
        approve(DocKind::Sctk, save(DocKind::Sctk, day(5), {"A2 1 3"}));
        approve(DocKind::Spxs, save(DocKind::Spxs, day(6), {"A1 5 12", "A3 2 15"}, QStringLiteral("300001"), Decimal(80), "1"));
        approve(DocKind::Spxs, save(DocKind::Spxs, day(7), {"A2 4 9"}, QStringLiteral("300001"), Decimal(30), "0"));
        approve(DocKind::Xsth, save(DocKind::Xsth, day(8), {"A1 1 12"}, QStringLiteral("300001")));
        approve(DocKind::Bmly, save(DocKind::Bmly, day(9), {"A3 3 7"}));
        approve(DocKind::Bmth, save(DocKind::Bmth, day(10), {"A3 1 7"}));
        approve(DocKind::Kcpd, save(DocKind::Kcpd, day(11), {"A1 30 0"}));
        // One approved and taken back, and one left pending, of each kind with a party.
        const QString back = save(DocKind::Cgjh, day(12), {"A1 3 6"}, QStringLiteral("200001"));
        approve(DocKind::Cgjh, back);
        unapproveDocument(db, DocKind::Cgjh, back, o);
        save(DocKind::Cgjh, day(13), {"A2 2 4"}, QStringLiteral("200001"));
        save(DocKind::Spxs, day(13), {"A2 1 9"}, QStringLiteral("300001"));
        save(DocKind::Bmly, day(13), {"A2 1 4"});
        registration(RegistrationKind::Payable, QStringLiteral("200001"), day(14), Decimal(50));
        registration(RegistrationKind::Payment, QStringLiteral("200001"), day(15), Decimal(20));
        registration(RegistrationKind::Receivable, QStringLiteral("300001"), day(14), Decimal(40));
        registration(RegistrationKind::Receipt, QStringLiteral("300001"), day(15), Decimal(25));
    }
};

} // namespace jxc::test
