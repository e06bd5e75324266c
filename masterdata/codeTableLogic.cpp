/*
 * Serves seven small lookup tables with one set of functions: each table is described by a
 * CodeTableDef, and the SQL for listing, adding, changing and deleting is put together from the
 * names in it. A caller fetches the record with codeTableDef and passes it on. A typed name goes
 * through codeStoredName both when it is checked and when it is written, so the text measured is
 * the text stored. The refusal functions return a message, and the writing functions turn it into
 * a DbError. Customer types have a rename of their own, because customer rows hold a copy of the
 * type name.
 */
#include "masterdata/codeTableLogic.h"

namespace jxc {

namespace {

// Compared as text with a customer's kt_sn in khTypeRefillsCaller.
const QString kPriceLevelRetail = QStringLiteral("1000");

// The values below fill CodeTableDef by position, so a field added or moved in the struct must be
// added or moved here too. Only the title is worked out from the kind; the rest is passed through.
CodeTableDef def(CodeTableKind kind, const char *table, const char *sn, const char *name, const char *flag,
                 const char *order, int maxLength, bool asName, const char *emptyMessage, const char *question,
                 QStringList tags)
{
    return {kind,
            QString::fromUtf8(table),
            QString::fromUtf8(sn),
            QString::fromUtf8(name),
            QString::fromUtf8(flag),
            QString::fromUtf8(order),
            maxLength,
            asName,
            QString::fromUtf8(emptyMessage),
            QString::fromUtf8(question),
            // Regions and supplier types ask under the information title.
            kind == CodeTableKind::Zone || kind == CodeTableKind::GhsType ? QStringLiteral("系统提示")
                                                                          : QStringLiteral("信息提醒"),
            std::move(tags)};
}

const QStringList kGoodsTags{QStringLiteral("spxxgl_add"), QStringLiteral("spxxgl_modi"),
                             QStringLiteral("cgjh_goods_add")};

// The width of a name column, when the column is narrower than the name field.
int columnWidth(const CodeTableDef &d)
{
    // Departments are the one kind whose column is narrower than the input field: a department
    // name of 20 characters fits the field limit of 32 and is still refused, with 16 in the
    // message.
    return d.kind == CodeTableKind::Dept ? 16 : d.nameMaxLength;
}

} // namespace

const CodeTableDef &codeTableDef(CodeTableKind kind)
{
    // The rows must stand in the order of the enum, because the enum value is the index: Zone is 4
    // and picks the fifth row. A new kind needs its row at the matching position. The vector is
    // built on the first call and never changed, so returned references stay valid while the
    // program runs.
    static const QVector<CodeTableDef> defs{
        def(CodeTableKind::Color, "jxc_color", "color_sn", "color_name", "", "id DESC", 16, false,
            "颜色名称必须填写！", "您确定要删除该颜色信息吗！", kGoodsTags),
        def(CodeTableKind::Dw, "jxc_dw", "dw_sn", "dw_name", "", "id DESC", 32, false, "单位名称必须填写！",
            "您确定要删除该单位信息吗！", kGoodsTags),
        def(CodeTableKind::Hjxx, "jxc_hjxx", "hj_sn", "hj_name", "", "id", 16, false, "货架名称必须填写！",
            "您确定要删除该货架信息吗！", kGoodsTags),
        def(CodeTableKind::Dept, "jxc_dept", "de_sn", "de_name", "", "id", 32, false, "部门名称必须填写！",
            "您确定要删除该部门信息吗！",
            {QStringLiteral("scrk"), QStringLiteral("sctk"), QStringLiteral("bmly"), QStringLiteral("bmth")}),
        def(CodeTableKind::Zone, "jxc_zone", "z_sn", "z_name", "z_default", "id", 32, true, "地区名称必须填写！",
            "您确定要删除当前地区吗！",
            {QStringLiteral("ghsgl_add"), QStringLiteral("ghsgl_modi"), QStringLiteral("khgl_add"),
             QStringLiteral("khgl_modi")}),
        def(CodeTableKind::GhsType, "jxc_ghstype", "gt_sn", "gt_name", "gt_default", "id", 32, true,
            "供货商类型名称必须填写！", "您确定要删除当前类型吗！",
            {QStringLiteral("ghsgl_add"), QStringLiteral("ghsgl_modi")}),
        def(CodeTableKind::KhType, "jxc_khtype", "kt_sn", "kt_name", "", "id", 16, false, "级别名称必须填写！", "",
            {QStringLiteral("khgl_add"), QStringLiteral("khgl_modi")}),
    };
    return defs.at(int(kind));
}

QString codeListSql(const CodeTableDef &d)
{
    return QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(d.table, d.listOrder);
}

QString codeStoredName(const CodeTableDef &d, const QString &entry)
{
    const QString name = entry.trimmed();
    // Regions and supplier types take the first branch, the other five tables the second.
    return d.sanitizeAsName ? safeSqlName(name) : safeSqlText(name);
}

QString codeNameRefusal(const CodeTableDef &d, const QString &entry)
{
    const QString name = codeStoredName(d, entry);
    // The sanitized text is tested, not the raw entry, so an entry of blanks counts as empty, and
    // so does one of which the sanitizer leaves nothing.
    if (name.isEmpty())
        return d.emptyNameMessage;
    // A name of exactly the column width passes: for a colour 16 characters are accepted and 17
    // refused.
    if (name.size() > columnWidth(d))
        return QStringLiteral("名称不能超过%1个字符！").arg(columnWidth(d));
    return QString();
}

namespace {

// Runs before the callers open their transaction, so a refused name has not changed a row.
void requireName(const CodeTableDef &d, const QString &entry)
{
    if (const QString refusal = codeNameRefusal(d, entry); !refusal.isEmpty())
        throw DbError(refusal);
}

void clearDefaults(Database &db, const CodeTableDef &d, bool isDefault)
{
    // There is no WHERE, so the row being modified loses its flag as well and gets it back from
    // the caller's next statement. Saving a row as not default leaves the other flags alone, which
    // means a table may have no default row at all.
    if (isDefault && !d.defaultField.isEmpty())
        db.exec(QStringLiteral("UPDATE %1 SET %2=0").arg(d.table, d.defaultField));
}

} // namespace

QString addCodeEntry(Database &db, const CodeTableDef &d, const QString &entry, bool isDefault)
{
    requireName(d, entry);
    Transaction tx(db);
    clearDefaults(db, d, isDefault);
    // The number is drawn inside the transaction that also inserts it.
    const QString sn = getNewSn(db, d.table, d.snField);
    // Table and column names cannot be bound as parameters, so they come from the definition and
    // are placed in the text, while number, name and flag are bound. A table without a flag column
    // needs the shorter statement, since an empty column name would break the SQL.
    if (d.defaultField.isEmpty())
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(d.table, d.snField, d.nameField),
                {sn, codeStoredName(d, entry)});
    else
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                    .arg(d.table, d.snField, d.nameField, d.defaultField),
                {sn, codeStoredName(d, entry), isDefault ? 1 : 0});
    tx.commit();
    return sn;
}

void modifyCodeEntry(Database &db, const CodeTableDef &d, qint64 id, const QString &entry, bool isDefault)
{
    requireName(d, entry);
    Transaction tx(db);
    // Must come before the update of the row: run afterwards, it would wipe the flag just set.
    // Both statements share one transaction, so no other state is committed between them.
    clearDefaults(db, d, isDefault);
    if (d.defaultField.isEmpty())
        db.exec(QStringLiteral("UPDATE %1 SET %2=? WHERE id=?").arg(d.table, d.nameField),
                {codeStoredName(d, entry), id});
    else
        db.exec(QStringLiteral("UPDATE %1 SET %2=?, %3=? WHERE id=?").arg(d.table, d.nameField, d.defaultField),
                {codeStoredName(d, entry), isDefault ? 1 : 0, id});
    tx.commit();
}

QString codeDeleteRefusal(Database &db, const CodeTableDef &d, const QString &sn, const QString &name)
{
    const auto used = [&db](const QString &sql, const QString &value) {
        return !db.query(sql, {value}).isEmpty();
    };
    // Departments are referred to by number, regions and supplier types by name, which is why the
    // function takes both values.
    switch (d.kind) {
    case CodeTableKind::Hjxx:
        if (sn == QLatin1String("100001"))
            return QStringLiteral("默认货架不能删除！");
        break;
    case CodeTableKind::Dept:
        if (used(QStringLiteral("SELECT 1 FROM jxc_scrkd WHERE de_sn=? LIMIT 1"), sn)
            || used(QStringLiteral("SELECT 1 FROM jxc_bmlyd WHERE de_sn=? LIMIT 1"), sn))
            return QStringLiteral("该部门已经在使用，不能删除！");
        break;
    case CodeTableKind::Zone:
        if (used(QStringLiteral("SELECT 1 FROM jxc_ghsxx WHERE z_name=? LIMIT 1"), name)
            || used(QStringLiteral("SELECT 1 FROM jxc_khxx WHERE z_name=? LIMIT 1"), name))
            return QStringLiteral("该地区供货商在使用，不能删除！");
        break;
    case CodeTableKind::GhsType:
        if (used(QStringLiteral("SELECT 1 FROM jxc_ghsxx WHERE gt_name=? LIMIT 1"), name))
            return QStringLiteral("该类型供货商在使用，不能删除！");
        break;
    case CodeTableKind::KhType:
        // Refused whatever the row, used or not.
        return QStringLiteral("客户类型不能删除！");
    // Colours and units have no condition here, so their rows can be deleted even if goods still
    // show the name.
    default:
        break;
    }
    return QString();
}

void deleteCodeEntry(Database &db, const CodeTableDef &d, qint64 id)
{
    const ResultSet row =
        db.query(QStringLiteral("SELECT %1, %2 FROM %3 WHERE id=?").arg(d.snField, d.nameField, d.table), {id});
    // A row that no longer exists counts as deleted: no error is thrown.
    if (row.isEmpty())
        return;
    // Number and name are read from the stored row instead of being taken from the caller, so the
    // usage queries look for the values the table really holds.
    if (const QString refusal = codeDeleteRefusal(db, d, row.text(0, d.snField), row.text(0, d.nameField));
        !refusal.isEmpty())
        throw DbError(refusal);
    db.exec(QStringLiteral("DELETE FROM %1 WHERE id=?").arg(d.table), {id});
}

int renameKhType(Database &db, const QString &ktSn, const QString &entry)
{
    const CodeTableDef &d = codeTableDef(CodeTableKind::KhType);
    requireName(d, entry);
    // The old name has to be read before the update, because it is the only key by which the
    // customer rows are found.
    const ResultSet old = db.query(QStringLiteral("SELECT kt_name FROM jxc_khtype WHERE kt_sn=?"), {ktSn});
    if (old.isEmpty())
        return 0;
    const QString oldName = old.text(0, QStringLiteral("kt_name"));
    const QString newName = codeStoredName(d, entry);
    Transaction tx(db);
    db.exec(QStringLiteral("UPDATE jxc_khtype SET kt_name=? WHERE kt_sn=?"), {newName, ktSn});
    // Stays 0 when the name is stored unchanged, even if customers have this type. If three
    // customers show the old name and it changes, the result is 3.
    int changed = 0;
    // Names compare as stored, case included: a change of case alone is carried too.
    if (newName.compare(oldName, Qt::CaseSensitive) != 0)
        changed = db.exec(QStringLiteral("UPDATE jxc_khxx SET kt_name=? WHERE kt_name=?"), {newName, oldName});
    tx.commit();
    return changed;
}

QString codeAddNewItem(CodeTableKind kind)
{
    // Regions, supplier types and customer types fall to the default and get an empty text.
    switch (kind) {
    case CodeTableKind::Color: return QStringLiteral("增加新颜色...");
    case CodeTableKind::Dw: return QStringLiteral("增加新单位...");
    case CodeTableKind::Hjxx: return QStringLiteral("增加新货架...");
    case CodeTableKind::Dept: return QStringLiteral("添加新部门...");
    default: return QString();
    }
}

QList<ComboItem> codeCallerComboItems(Database &db, CodeTableKind kind)
{
    const CodeTableDef &d = codeTableDef(kind);
    switch (kind) {
    case CodeTableKind::Color:
    case CodeTableKind::Dw:
    case CodeTableKind::Hjxx:
        return fillComboItems(db, d.table, d.nameField, d.listOrder, false, codeAddNewItem(kind));
    case CodeTableKind::Dept: {
        QList<ComboItem> items = fillCxComboCodeItems(db, d.table, d.nameField, d.snField, QStringLiteral("id"));
        // The add-new item comes last and carries the text -1 where the department items carry
        // their number, so a window can tell it from a real department.
        items.append({codeAddNewItem(kind), QStringLiteral("-1"), true});
        return items;
    }
    case CodeTableKind::Zone:
    case CodeTableKind::GhsType:
        return fillCxComboItems(db, d.table, d.nameField, QStringLiteral("id"), true, QString());
    case CodeTableKind::KhType:
        return fillCxComboCodeItems(db, d.table, d.nameField, d.snField, QStringLiteral("id"));
    }
    return {};
}

bool khTypeRefillsCaller(Database &db, const QString &callerForm, const QString &curKhSn)
{
    // The customer is looked up only for khgl_modi; for other openers curKhSn is not used.
    if (callerForm != QLatin1String("khgl_modi"))
        return true;
    const ResultSet kh = db.query(QStringLiteral("SELECT kt_sn FROM jxc_khxx WHERE kh_sn=?"), {curKhSn});
    // A customer that is not found gives false, the same answer as one of the retail level.
    return !kh.isEmpty() && kh.text(0, QStringLiteral("kt_sn")) != kPriceLevelRetail;
}

} // namespace jxc
