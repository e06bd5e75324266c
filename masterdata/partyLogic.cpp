/*
 * Builds and runs the SQL behind the customer and supplier windows, taking table, column prefix,
 * ledger type and wording from partyTraits so that one function serves both kinds. A save is
 * expected to pass partySaveRefusal first, since addParty and modifyParty do not repeat that
 * check; both then use storedFields to bring the input into its stored form. A new party gets an
 * opening row in the ledger jxc_ysyfk within the same transaction, and deleteParty removes it
 * again. Refusals are returned as text for the user, with an empty string meaning that the action
 * may go on.
 */
#include "masterdata/partyLogic.h"

#include "core/Comm.h"
#include "core/ledgers.h"

namespace jxc {

namespace {

// Written to k_djtxt of each opening row and used by partyDeleteRefusal to tell such rows from
// business. If the text changed, opening rows already stored would count as business and block the
// deletion of their parties.
const QString kOpeningText = QStringLiteral("期初金额");
// Customers' and suppliers' opening rows carry the same note.
const QString kOpeningNote = QStringLiteral("期初应付金额");

} // namespace

QString PartyTraits::field(const char *name) const
{
    // Builds a column name from the prefix: field("name") gives kh_name for customers and ghs_name
    // for suppliers. The result goes into SQL as text, so it is meant for fixed names and not for
    // input.
    return prefix + QLatin1Char('_') + QLatin1String(name);
}

const PartyTraits &partyTraits(PartyKind kind)
{
    // The values are given by position and must follow the order of the members in PartyTraits.
    // Being static, the objects are built once and the returned reference stays valid between
    // calls.
    static const PartyTraits customer{PartyKind::Customer,
                                      QStringLiteral("jxc_khxx"),
                                      QStringLiteral("kh"),
                                      QStringLiteral("kh"),
                                      QStringLiteral("YS"),
                                      QStringLiteral("客户"),
                                      QStringLiteral("kt_name"),
                                      QStringLiteral("kh_lwje"),
                                      200,
                                      200,
                                      {QStringLiteral("jxc_lsxsd"), QStringLiteral("jxc_xsthd")}};
    static const PartyTraits supplier{PartyKind::Supplier,
                                      QStringLiteral("jxc_ghsxx"),
                                      QStringLiteral("ghs"),
                                      QStringLiteral("ghs"),
                                      QStringLiteral("YF"),
                                      QStringLiteral("供货商"),
                                      QStringLiteral("gt_name"),
                                      QStringLiteral("ghs_lwje2"),
                                      64,
                                      255,
                                      {QStringLiteral("jxc_jhd"), QStringLiteral("jxc_thd")}};
    return kind == PartyKind::Customer ? customer : supplier;
}

bool readParty(Database &db, PartyKind kind, const QString &sn, PartyRecord *out)
{
    const PartyTraits &t = partyTraits(kind);
    // On a number that is not found the function returns false and leaves *out as it was.
    const ResultSet rs = db.query(QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(t.table, t.field("sn")), {sn});
    if (rs.isEmpty())
        return false;
    out->sn = sn;
    out->name = rs.text(0, t.field("name"));
    out->lxr = rs.text(0, t.field("lxr"));
    out->tele = rs.text(0, t.field("tele"));
    out->address = rs.text(0, t.field("address"));
    out->note = rs.text(0, t.field("note"));
    out->isDefault = rs.value(0, t.field("default")).toInt() != 0;
    out->forbid = rs.value(0, t.field("forbid")).toInt() != 0;
    // The type number is read for customers only; for suppliers it stays empty, and their type is
    // known by name.
    out->typeSn = kind == PartyKind::Customer ? rs.text(0, QStringLiteral("kt_sn")) : QString();
    out->typeName = rs.text(0, t.typeNameField);
    out->zoneName = rs.text(0, QStringLiteral("z_name"));
    out->amount = Decimal::fromVariant(rs.value(0, t.amountField));
    return true;
}

QString partySaveRefusal(Database &db, PartyKind kind, const PartyFields &fields, bool adding)
{
    const PartyTraits &t = partyTraits(kind);
    const QString name = fields.name.trimmed();
    if (name.isEmpty())
        return t.word + QStringLiteral("名称必须填写！");
    // The name is compared in the form in which storedFields writes it; otherwise a name altered
    // by safeSqlName would not match its own stored copy. The check is limited to adding, because
    // when modifying the party's own row would count as a match.
    if (adding
        && db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2=?").arg(t.table, t.field("name")),
                     {fields.asRead ? name : safeSqlName(name)})
                   .toInt()
               > 0)
        return t.word + QStringLiteral("已经存在！");
    if (kind == PartyKind::Customer && fields.typeSn.isEmpty())
        return QStringLiteral("客户类型必须选择！");
    return {};
}

namespace {

// The stored form of the typed fields, keyed by column.
QVariantMap storedFields(const PartyTraits &t, const PartyFields &f)
{
    QVariantMap v;
    // Text marked asRead is stored unchanged, other text goes through safeSqlName. The duplicate
    // check in partySaveRefusal makes the same distinction, and the two must stay alike.
    const auto stored = [&f](const QString &text) { return f.asRead ? text : safeSqlName(text); };
    v.insert(t.field("name"), stored(f.name.trimmed()));
    // Derived from the name at every save, so it follows a rename. The key filter of the list
    // searches this column too.
    v.insert(t.field("jm"), stored(getPyjm(f.name.trimmed())));
    v.insert(t.field("lxr"), stored(f.lxr.trimmed()));
    v.insert(t.field("tele"), stored(f.tele.trimmed()));
    v.insert(t.field("address"), stored(f.address.trimmed()));
    v.insert(t.field("note"), stored(cutText(f.note.trimmed(), t.noteLimit)));
    v.insert(t.field("default"), f.isDefault ? 1 : 0);
    v.insert(t.field("forbid"), f.forbid ? 1 : 0);
    if (t.kind == PartyKind::Customer)
        v.insert(QStringLiteral("kt_sn"), f.typeSn);
    v.insert(t.typeNameField, f.typeName);
    v.insert(QStringLiteral("z_name"), f.zoneName);
    return v;
}

void clearDefaults(Database &db, const PartyTraits &t)
{
    // Resets the flag in the whole table so that a kind has at most one default party. It must run
    // before the row with the new default is written, or it would clear that one too, and inside
    // the same transaction as that write.
    db.exec(QStringLiteral("UPDATE %1 SET %2=0").arg(t.table, t.field("default")));
}

} // namespace

QString addParty(Database &db, PartyKind kind, const PartyFields &fields, const QString &czyName, const QDate &today)
{
    const PartyTraits &t = partyTraits(kind);
    // The party, its opening row and the reset of the defaults belong together, so they share one
    // transaction that is committed as the last step.
    Transaction tx(db);
    if (fields.isDefault)
        clearDefaults(db, t);
    const QString sn = getNewSn(db, t.table, t.field("sn"));
    QVariantMap v = storedFields(t, fields);
    v.insert(t.field("sn"), sn);
    // A new party starts with zero in these columns. Suppliers have a second amount column, the
    // one shown in the list.
    v.insert(t.field("lwje"), 0);
    v.insert(t.field("pl"), 0);
    if (kind == PartyKind::Supplier)
        v.insert(QStringLiteral("ghs_lwje2"), 0);
    QStringList names, marks;
    // Column names and placeholders come from the same loop over the map, so they cannot get out
    // of step: kh_name is paired with :kh_name, and the map supplies the value under that key. A
    // column added to the map is thus inserted without further change.
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        names << it.key();
        marks << QLatin1Char(':') + it.key();
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t.table, names.join(','), marks.join(',')), v);

    const QString date = today.toString(QStringLiteral("yyyy-MM-dd"));
    const QString djh = getNewDjhByDate(db, QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), t.openingPrefix,
                                        today);
    // The opening row carries no amounts yet, which is why it does not stop a deletion in
    // partyDeleteRefusal.
    db.exec(QStringLiteral("INSERT INTO jxc_ysyfk (gl_djh, k_rq, k_ghskh, k_type, k_djlx, k_djtxt, k_note, "
                           "k_qcje, k_ljje, k_yfje, k_sfje, k_yhje, k_flag, k_fkfs, u_sn, a_name) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 1, '', '', ?)"),
            {djh, date, sn, t.ledgerType, t.openingPrefix, kOpeningText, kOpeningNote, czyName});
    // Runs after the row has been inserted, starting from its date, and before the commit.
    updateLjje(db, sn, t.ledgerType, date);
    tx.commit();
    return sn;
}

void modifyParty(Database &db, PartyKind kind, const QString &sn, const PartyFields &fields)
{
    const PartyTraits &t = partyTraits(kind);
    Transaction tx(db);
    if (fields.isDefault)
        clearDefaults(db, t);
    // Read before the UPDATE, because afterwards the old name is gone and the rows in
    // jxc_goodslist that use it could not be found.
    const QString oldName =
        db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3=?").arg(t.field("name"), t.table, t.field("sn")), {sn})
            .toString();
    PartyFields f = fields;
    if (kind == PartyKind::Customer && sn == kBuiltinPartySn) {
        // The built-in customer's price level never changes; its name is the level's current one.
        const ResultSet level = db.query(QStringLiteral("SELECT t.kt_sn, t.kt_name FROM jxc_khxx k JOIN jxc_khtype t"
                                                        " ON t.kt_sn = COALESCE(NULLIF(k.kt_sn, ''), ?)"
                                                        " WHERE k.kh_sn=? ORDER BY t.id LIMIT 1"),
                                         {kFirstPriceLevel, sn});
        // The query treats an empty or NULL kt_sn as kFirstPriceLevel: NULLIF turns '' into NULL
        // and COALESCE then takes the parameter. If several types share the number, the one with
        // the lowest id is used. If none matches, the type passed in is kept.
        if (!level.isEmpty()) {
            f.typeSn = level.text(0, QStringLiteral("kt_sn"));
            f.typeName = level.text(0, QStringLiteral("kt_name"));
        }
    }
    QVariantMap v = storedFields(t, f);
    QStringList sets;
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        sets << it.key() + QStringLiteral("=:") + it.key();
    // Added only after the SET list is built; in the loop above it would become
    // party_sn=:party_sn, an assignment to a column that is not meant. The separate name also
    // keeps the key of the WHERE part apart from the assigned columns.
    v.insert(QStringLiteral("party_sn"), sn);
    db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3=:party_sn").arg(t.table, sets.join(','), t.field("sn")), v);
    const QString newName = v.value(t.field("name")).toString();
    // jxc_goodslist holds the name itself, so a rename has to be carried over. Both names are in
    // stored form: the new one is taken from the map, not from the input, so a difference made by
    // the sanitizer alone is not taken for a rename.
    if (newName != oldName)
        db.exec(QStringLiteral("UPDATE jxc_goodslist SET ghs_name=? WHERE ghs_name=?"), {newName, oldName});
    tx.commit();
}

QString partyDeleteRefusal(Database &db, PartyKind kind, const QString &sn)
{
    const PartyTraits &t = partyTraits(kind);
    // COALESCE makes a row with a NULL text count as business; a plain comparison with NULL would
    // leave it out.
    const int business = db.scalar(QStringLiteral("SELECT count(*) FROM jxc_ysyfk WHERE k_type=? AND k_ghskh=? "
                                                  "AND COALESCE(k_djtxt, '')<>?"),
                                   {t.ledgerType, sn, kOpeningText})
                             .toInt();
    // An opening row given an amount is business too, as long as the party still owes or is owed.
    const bool openingAmount =
        db.scalar(QStringLiteral("SELECT 1 FROM jxc_ysyfk WHERE k_type=? AND k_ghskh=? AND (COALESCE(k_qcje, 0)<>0 "
                                 "OR COALESCE(k_yfje, 0)<>0 OR COALESCE(k_sfje, 0)<>0) LIMIT 1"),
                  {t.ledgerType, sn})
            .isValid();
    // The current balance is the running total of the latest ledger row, by date and then by id
    // for rows of the same day.
    const Decimal balance = Decimal::fromVariant(
        db.scalar(QStringLiteral("SELECT k_ljje FROM jxc_ysyfk WHERE k_type=? AND k_ghskh=? "
                                 "ORDER BY k_rq DESC, id DESC LIMIT 1"),
                  {t.ledgerType, sn}));
    // An opening amount of 500 with a balance of 500 is refused here, while the same amount with a
    // balance of 0 goes on to the next checks.
    if (business > 0 || (openingAmount && !balance.isZero()))
        return QStringLiteral("该%1已发生过业务，不能删除！").arg(t.word);
    QStringList named;
    for (const QString &table : t.documents)
        named << QStringLiteral("SELECT gl_djh FROM %1 WHERE %2 = :sn").arg(table, t.field("sn"));
    // One SELECT for each document table is joined into a single statement. All of them share the
    // named :sn, and the ORDER BY sorts the combined result.
    const ResultSet docs = db.query(named.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY gl_djh"),
                                    QVariantMap{{QStringLiteral("sn"), sn}});
    if (!docs.isEmpty()) {
        constexpr int kNamed = 5;
        QStringList numbers;
        // At most five numbers are named. With seven documents the text lists five and adds the
        // total of 7; with exactly five it lists them all and adds nothing.
        for (int r = 0; r < docs.rowCount() && r < kNamed; ++r)
            numbers << docs.value(r, 0).toString();
        QString names = numbers.join(QStringLiteral("、"));
        if (docs.rowCount() > kNamed)
            names += QStringLiteral(" 等%1张单据").arg(docs.rowCount());
        return QStringLiteral("该%1已被单据使用（%2），不能删除！").arg(t.word, names);
    }
    // Tested last, so a built-in party that is also in use is reported with its business or its
    // documents first.
    if (sn == kBuiltinPartySn)
        return QStringLiteral("该%1为系统内置%1，不能删除！").arg(t.word);
    return {};
}

QString partyDeleteQuestion(PartyKind kind)
{
    return QStringLiteral("您确定要删除当前%1吗！").arg(partyTraits(kind).word);
}

void deleteParty(Database &db, PartyKind kind, const QString &sn)
{
    const PartyTraits &t = partyTraits(kind);
    Transaction tx(db);
    // Checked again inside the transaction, as documents may have been added since the caller
    // asked. The exception leaves before anything is deleted.
    if (const QString refusal = partyDeleteRefusal(db, kind, sn); !refusal.isEmpty())
        throw DbError(refusal);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2=?").arg(t.table, t.field("sn")), {sn});
    // After the check above, the ledger rows left for the party are its opening rows. k_type is
    // part of the condition because customers and suppliers share this ledger and are numbered in
    // separate tables.
    db.exec(QStringLiteral("DELETE FROM jxc_ysyfk WHERE k_type=? AND k_ghskh=?"), {t.ledgerType, sn});
    tx.commit();
}

void setPartyForbid(Database &db, PartyKind kind, const QString &sn, bool forbid)
{
    const PartyTraits &t = partyTraits(kind);
    db.exec(QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?").arg(t.table, t.field("forbid"), t.field("sn")),
            {forbid ? 1 : 0, sn});
}

void preparePartyList(Database &db, PartyKind kind)
{
    // Brings the amount column shown for suppliers up to date in every row, so it has to run
    // before the list is queried. Customers show kh_lwje directly and need no such step.
    if (kind == PartyKind::Supplier)
        db.exec(QStringLiteral("UPDATE jxc_ghsxx SET ghs_lwje2=ghs_lwje"));
}

QString partyListColumns(PartyKind kind)
{
    // The shown columns first, in the order the list shows them.
    const PartyTraits &t = partyTraits(kind);
    QStringList columns{t.field("name"), t.field("lxr"), t.field("tele"), t.typeNameField, QStringLiteral("z_name"),
                        t.amountField, t.field("address"), t.field("default"), t.field("forbid"), t.field("note"),
                        t.field("sn"), t.field("jm"), t.field("lwje"), t.field("pl"), QStringLiteral("id")};
    if (kind == PartyKind::Customer)
        columns << QStringLiteral("kt_sn");
    // For customers the amount column is kh_lwje, the same as field("lwje"), and would be selected
    // twice; for suppliers ghs_lwje2 and ghs_lwje are different columns. The first occurrence is
    // kept, so the order of the shown columns holds.
    columns.removeDuplicates();
    return columns.join(QStringLiteral(", "));
}

QString partyListSql(PartyKind kind, const QString &where)
{
    // An empty condition leaves two spaces before ORDER BY, which are reduced to one. The list
    // window compares this text with the SQL it has open, so the same arguments must give the same
    // text.
    return QStringLiteral("SELECT %1 FROM %2 %3 ORDER BY id")
        .arg(partyListColumns(kind), partyTraits(kind).table, where)
        .replace(QStringLiteral("  "), QStringLiteral(" "));
}

QStringList partyKeyFields(PartyKind kind)
{
    const PartyTraits &t = partyTraits(kind);
    // The number and the jm column are searched although the grid does not show them, so a row can
    // match a key that is not visible in it.
    return {t.field("sn"), t.field("name"), t.field("jm"), t.field("lxr"), t.field("tele"), t.field("address")};
}

QString partySearchWhere(PartyKind kind, const QStringList &values, Params *params)
{
    const PartyTraits &t = partyTraits(kind);
    const QStringList fields{t.field("name"), t.field("lxr"), t.field("tele"), t.field("address")};
    QStringList terms;
    // Emptied first, so that the positions match the terms built below even if the caller passes
    // params that were used before.
    params->positional.clear();
    for (int i = 0; i < fields.size() && i < values.size(); ++i) {
        // The stored names, contacts and addresses went through the sanitizer,
        // so the typed value is compared in that form too.
        const QString value = safeSqlText(values.at(i).trimmed());
        if (value.isEmpty())
            continue;
        // Term and value are added together, which keeps each ? in line with its parameter. Values
        // of "", "", "138", "" give a single kh_tele term for customers with one parameter. The
        // ESCAPE clause makes the backslash the sign that marks a % or _ in the pattern as an
        // ordinary character.
        terms << fields.at(i) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        params->positional << QVariant(likeContains(value));
    }
    // All filled fields must match. With none filled the result is empty, which the list window
    // takes as a request to show everything.
    return terms.isEmpty() ? QString() : QStringLiteral("WHERE ") + terms.join(QStringLiteral(" AND "));
}

} // namespace jxc
