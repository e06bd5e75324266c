/*
 * Keeps hand-entered rows of the ledger table jxc_ysyfk and supplies the SQL and parameters that
 * list them and the parties they belong to. A kind is first resolved to its traits, which decide
 * the amount column, the ledger type, the codes and the messages. The writing routines then share
 * one path: open a transaction, refuse dates in a settled year, write the row, let updateLjje
 * recompute the running balances from the earliest affected date, and commit last. A refusal is
 * thrown as DbError before anything has been written.
 */
#include "accounts/registrationLogic.h"

#include "core/Comm.h"
#include "core/ledgers.h"

namespace jxc {

namespace {

// Year first and zero-padded, so comparing these dates as text gives date order. The qMin in
// modifyRegistration and the period bounds of the list depend on that.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// The values are positional and must follow the field order of RegistrationTraits. Most neighbours
// are QStrings, so two swapped texts would still compile and only show up as a wrong caption or a
// wrong code in the ledger.
RegistrationTraits makeTraits(RegistrationKind kind)
{
    switch (kind) {
    case RegistrationKind::Receivable:
        return {kind,
                QStringLiteral("TF_Yskdj"),
                QStringLiteral("应收款登记"),
                QStringLiteral("增加应收款"),
                QStringLiteral("修改应收款"),
                PartyKind::Customer,
                QStringLiteral("YS"),
                QStringLiteral("增加应收款"),
                true,
                1,
                QStringLiteral("应收款"),
                false,
                QStringLiteral("应收款不能为0！"),
                QStringLiteral("您确定要删除该应收款信息吗！"),
                QStringLiteral("请选择客户！"),
                QStringLiteral("应收金额"),
                QString(),
                QStringLiteral("应收款登记表"),
                QStringLiteral("应收金额：")};
    case RegistrationKind::Receipt:
        // A lowering kind: the amount goes to k_sfje with flag -1, and k_fkfs is empty both when
        // the row is added and after a change.
        return {kind,
                QStringLiteral("TF_Ysksk"),
                QStringLiteral("收款登记"),
                QStringLiteral("增加收款"),
                QStringLiteral("修改收款"),
                PartyKind::Customer,
                QStringLiteral("SK"),
                QStringLiteral("收款"),
                false,
                -1,
                QString(),
                true,
                QStringLiteral("收款不能为0！"),
                QStringLiteral("您确定要删除该应收款信息吗！"),
                QStringLiteral("请选择客户！"),
                QStringLiteral("收款金额"),
                QStringLiteral("收款方式"),
                QStringLiteral("收款登记表"),
                QStringLiteral("应收金额：")};
    case RegistrationKind::Payable:
        return {kind,
                QStringLiteral("TF_Yfkdj"),
                QStringLiteral("应付款登记"),
                QStringLiteral("增加应付款"),
                QStringLiteral("修改应付款"),
                PartyKind::Supplier,
                QStringLiteral("YF"),
                QStringLiteral("增加应付款"),
                true,
                1,
                QStringLiteral("应付款"),
                false,
                QStringLiteral("应付款不能为0！"),
                QStringLiteral("您确定要删除该应付款信息吗！"),
                QStringLiteral("请选择供货商！"),
                QStringLiteral("应付金额"),
                QString(),
                QStringLiteral("应付款登记表"),
                QStringLiteral("应付金额：")};
    case RegistrationKind::Payment:
        // Leaves the switch for the return below, so every path through the function returns a
        // value.
        break;
    }
    return {RegistrationKind::Payment,
            QStringLiteral("TF_Yfkfk"),
            QStringLiteral("付款登记"),
            QStringLiteral("增加付款"),
            QStringLiteral("修改付款"),
            PartyKind::Supplier,
            QStringLiteral("FK"),
            QStringLiteral("付款"),
            false,
            -1,
            QString(),
            true,
            QStringLiteral("付款不能为0！"),
            QStringLiteral("您确定要删除该付款信息吗！"),
            QStringLiteral("请选择供货商！"),
            QStringLiteral("付款金额"),
            QStringLiteral("付款方式"),
            QStringLiteral("付款登记表"),
            QStringLiteral("应付金额：")};
}

QString dateText(const QDate &date)
{
    return date.toString(kDateFormat);
}

} // namespace

// Reading and updating both take the column name from here, so an amount is read back from the
// column it was written to. The name is pasted into SQL text, which is why it comes from fixed
// literals.
QString RegistrationTraits::amountField() const
{
    return raises ? QStringLiteral("k_yfje") : QStringLiteral("k_sfje");
}

const RegistrationTraits &registrationTraits(RegistrationKind kind)
{
    // Built at the first call and kept for the life of the program, so callers may hold the
    // returned reference. The entries must stand in enum order because the kind is the index:
    // Payable is 2 and picks the third entry.
    static const RegistrationTraits traits[] = {
        makeTraits(RegistrationKind::Receivable), makeTraits(RegistrationKind::Receipt),
        makeTraits(RegistrationKind::Payable), makeTraits(RegistrationKind::Payment)};
    return traits[int(kind)];
}

// Refuses only an exact zero; a negative amount gets empty text. The add and modify routines do
// not call this, so the caller asks first.
QString registrationRefusal(RegistrationKind kind, Decimal amount)
{
    return amount.isZero() ? registrationTraits(kind).zeroRefusal : QString();
}

QString addRegistration(Database &db, RegistrationKind kind, const RegistrationEntry &entry, const QString &czyName,
                        const QDate &today)
{
    const RegistrationTraits &t = registrationTraits(kind);
    if (entry.partySn.isEmpty())
        throw DbError(t.noPartyRefusal);
    if (!entry.date.isValid())
        throw DbError(QStringLiteral("开单日期无效"));
    const QString type = t.partyTraits().ledgerType;
    const QString date = dateText(entry.date);
    if (const QString refusal = settledYearRefusal(db, date); !refusal.isEmpty())
        throw DbError(refusal);
    Transaction tx(db);
    // Read before the insert, so the balance does not yet hold the new amount; the INSERT adds it.
    // With a balance of 100, a receipt of 30 stores 100 + 0 - 30 = 70, and a receivable of 30
    // stores 130.
    const Decimal balance = Decimal::fromString(getLjje(db, entry.partySn, type, QStringLiteral("0"), date));
    // The number follows the day of entry, even when entry.date lies earlier.
    const QString djh = getNewDjhByDate(db, QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), t.djlx, today);
    const Decimal raised = t.raises ? entry.amount : Decimal();
    const Decimal lowered = t.raises ? Decimal() : entry.amount;
    db.exec(QStringLiteral("INSERT INTO jxc_ysyfk (k_ghskh, a_name, u_sn, k_fkfs, k_yfje, k_sfje, k_yhje, k_qcje, "
                           "k_ljje, k_type, k_djlx, k_djtxt, k_note, k_flag, k_rq, gl_djh) "
                           "VALUES (?, ?, '', ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {entry.partySn, czyName, t.fkfsAtAdd, raised, lowered, balance + raised - lowered, type, t.djlx, t.djtxt,
             entry.note.trimmed(), t.flag, date, djh});
    // A back-dated row shifts the balance of the party's later rows, which the INSERT alone leaves
    // as they were.
    updateLjje(db, entry.partySn, type, date);
    tx.commit();
    return djh;
}

// The kind must be that of the stored row: it picks the amount column, while the UPDATE finds the
// row by id alone. entry.partySn is not read; party and ledger type come from the row.
void modifyRegistration(Database &db, RegistrationKind kind, qint64 id, const RegistrationEntry &entry,
                        const QString &czyName)
{
    const RegistrationTraits &t = registrationTraits(kind);
    if (!entry.date.isValid())
        throw DbError(QStringLiteral("开单日期无效"));
    Transaction tx(db);
    const ResultSet row = db.query(QStringLiteral("SELECT k_ghskh, k_type, k_rq FROM jxc_ysyfk WHERE id = ?"), {id});
    if (row.isEmpty())
        throw DbError(QStringLiteral("该记录已不存在"));
    const QString partySn = row.text(0, QStringLiteral("k_ghskh"));
    const QString type = row.text(0, QStringLiteral("k_type"));
    const QString oldDate = row.text(0, QStringLiteral("k_rq"));
    const QString newDate = dateText(entry.date);
    // Both dates are checked because moving a row changes the year it leaves as well as the year
    // it enters. With 2023 settled, a move from 2023-12-30 to 2024-01-05 is refused on the old
    // date.
    for (const QString &date : {oldDate, newDate})
        if (const QString refusal = settledYearRefusal(db, date); !refusal.isEmpty())
            throw DbError(refusal);
    // A column name cannot be bound as a parameter, so it is inserted into the text; the values
    // stay bound.
    QString sql = QStringLiteral("UPDATE jxc_ysyfk SET a_name = ?, u_sn = '', %1 = ?, k_note = ?, k_rq = ?")
                      .arg(t.amountField());
    if (t.clearsFkfs)
        sql += QStringLiteral(", k_fkfs = ''");
    db.exec(sql + QStringLiteral(" WHERE id = ?"), {czyName, entry.amount, entry.note.trimmed(), newDate, id});
    // Starts at the earlier date because rows between the two change too. Moving a row from
    // 2024-03-02 to 2024-03-10 takes its amount out of the balances in between, so the recompute
    // starts at 2024-03-02.
    updateLjje(db, partySn, type, qMin(oldDate, newDate));
    tx.commit();
}

// A row that is already gone counts as deleted and returns quietly, whereas modifyRegistration
// throws. Party, type and date are read first because the recompute needs them after the row has
// been removed.
void deleteRegistration(Database &db, qint64 id)
{
    Transaction tx(db);
    const ResultSet row = db.query(QStringLiteral("SELECT k_ghskh, k_type, k_rq FROM jxc_ysyfk WHERE id = ?"), {id});
    if (row.isEmpty())
        return;
    if (const QString refusal = settledYearRefusal(db, row.text(0, QStringLiteral("k_rq"))); !refusal.isEmpty())
        throw DbError(refusal);
    db.exec(QStringLiteral("DELETE FROM jxc_ysyfk WHERE id = ?"), {id});
    updateLjje(db, row.text(0, QStringLiteral("k_ghskh")), row.text(0, QStringLiteral("k_type")),
               row.text(0, QStringLiteral("k_rq")));
    tx.commit();
}

QString registrationRowRefusal(Database &db, qint64 id)
{
    return settledYearRefusal(db, db.scalar(QStringLiteral("SELECT k_rq FROM jxc_ysyfk WHERE id = ?"), {id}).toString());
}

// Returns false and leaves *out untouched when the id is not found. The kind must match the row,
// since it decides which amount column is read.
bool readRegistration(Database &db, RegistrationKind kind, qint64 id, RegistrationRow *out)
{
    const RegistrationTraits &t = registrationTraits(kind);
    const ResultSet rs = db.query(
        QStringLiteral("SELECT gl_djh, k_ghskh, k_rq, %1, k_note FROM jxc_ysyfk WHERE id = ?").arg(t.amountField()),
        {id});
    if (rs.isEmpty())
        return false;
    out->id = id;
    out->djh = rs.text(0, QStringLiteral("gl_djh"));
    out->partySn = rs.text(0, QStringLiteral("k_ghskh"));
    // Cuts off a time part, as in "2024-03-10 08:15:00"; with it, the text would not match the
    // format and the date would be invalid.
    out->date = QDate::fromString(rs.text(0, QStringLiteral("k_rq")).left(10), kDateFormat);
    out->amount = Decimal::fromVariant(rs.value(0, t.amountField()));
    out->note = rs.text(0, QStringLiteral("k_note"));
    return true;
}

// No value means the party has no ledger row, which differs from a balance of 0. The filter on
// k_type is needed because customers and suppliers share the column k_ghskh.
std::optional<Decimal> latestBalance(Database &db, PartyKind party, const QString &partySn)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT k_ljje FROM jxc_ysyfk WHERE k_type = ? AND k_ghskh = ? "
                                                "ORDER BY k_rq DESC, id DESC LIMIT 1"),
                                 {partyTraits(party).ledgerType, partySn});
    if (!v.isValid())
        return std::nullopt;
    return Decimal::fromVariant(v);
}

QString partyName(Database &db, PartyKind party, const QString &partySn)
{
    const PartyTraits &p = partyTraits(party);
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(p.field("name"), p.table, p.field("sn")),
                     {partySn})
        .toString();
}

QString registrationListSql(RegistrationKind kind, bool onePartyOnly)
{
    // The inner join drops ledger rows whose party is missing from the party table. Rows are
    // ordered by id, thus by entry and not by k_rq.
    const PartyTraits &p = registrationTraits(kind).partyTraits();
    // A row the year-end carried over holds its amount as an opening amount (k_qcje): the raising
    // lists show it in their amount column, the lowering lists never list such a row.
    QString sql = QStringLiteral("SELECT y.gl_djh, y.k_rq, p.%1, coalesce(y.k_yfje, 0) + coalesce(y.k_qcje, 0) AS k_yfje, "
                                 "y.k_sfje, y.k_fkfs, y.a_name, y.k_note, "
                                 "y.id, y.k_ghskh, y.k_type, y.k_djlx, y.k_djtxt, y.k_qcje, y.k_ljje, y.k_flag "
                                 "FROM jxc_ysyfk y JOIN %2 p ON p.%3 = y.k_ghskh "
                                 "WHERE y.k_djlx = :djlx AND y.k_type = :type AND y.k_rq >= :d1 AND y.k_rq <= :d2")
                      .arg(p.field("name"), p.table, p.field("sn"));
    // Must agree with registrationListParams: pass true exactly when its partySn is not null, so
    // that :party stands in the text and among the values together.
    if (onePartyOnly)
        sql += QStringLiteral(" AND y.k_ghskh = :party");
    return sql + QStringLiteral(" ORDER BY y.id DESC");
}

Params registrationListParams(RegistrationKind kind, const QDate &from, const QDate &to, const QString &partySn)
{
    const RegistrationTraits &t = registrationTraits(kind);
    QVariantMap v{{QStringLiteral("djlx"), t.djlx},
                  {QStringLiteral("type"), t.partyTraits().ledgerType},
                  {QStringLiteral("d1"), periodStart(from)},
                  {QStringLiteral("d2"), periodEnd(to)}};
    // Tests for null, not for empty: QString() lists all parties, while an empty non-null text
    // still binds :party.
    if (!partySn.isNull())
        v.insert(QStringLiteral("party"), partySn);
    return Params(v);
}

QString pickablePartiesSql(PartyKind party, bool departments)
{
    const PartyTraits &p = partyTraits(party);
    QString sql = QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, id FROM %7 WHERE %8 = 0")
                      .arg(p.field("sn"), p.field("name"), p.field("lxr"), p.field("tele"), p.field("address"),
                           p.field("jm"), p.table, p.field("forbid"));
    if (!departments)
        return sql + QStringLiteral(" ORDER BY id");
    // Both halves of the UNION must have seven columns, hence the blanks and the NULL id. The mark
    // turns de_sn "03" into "d03", and ORDER BY 1 sorts the combined rows by that first column.
    return sql + QStringLiteral(" UNION ALL SELECT '%1' || de_sn, de_name, '', '', '', '', NULL FROM jxc_dept ORDER BY 1")
                     .arg(kDepartmentMark);
}

QStringList partyFilterFields(PartyKind party)
{
    const PartyTraits &p = partyTraits(party);
    QStringList fields{p.field("name"), p.field("jm")};
    if (party == PartyKind::Supplier)
        fields << p.field("sn");
    return fields;
}

QString periodStart(const QDate &from)
{
    return dateText(from);
}

// The time suffix keeps rows of the last day that carry a time: "2024-03-10 08:00:00" sorts after
// the bare "2024-03-10" but before "2024-03-10 23:59:59". The lower bound needs none, as a bare
// date sorts before any time on that day.
QString periodEnd(const QDate &to)
{
    return dateText(to) + QStringLiteral(" 23:59:59");
}

} // namespace jxc
