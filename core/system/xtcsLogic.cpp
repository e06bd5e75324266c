/*
 * Moves the settings between the tables jxc_company and jxc_xtcs and the XtcsSettings struct. Two
 * arrays pairing a column name with a member pointer drive the parameter part: loading, the column
 * list and the value list walk them in the same order. Saving checks the company fields first,
 * then writes both tables under one transaction that is committed at the very end.
 */
#include "core/system/xtcsLogic.h"

#include "core/Comm.h"

#include <QStringList>

namespace jxc {

namespace {

struct BoolParam {
    const char *column;
    bool SystemParams::*member;
};
struct IntParam {
    const char *column;
    int SystemParams::*member;
};

// A new flag needs a member in SystemParams and one entry here; the select, insert and update
// texts then follow by themselves. The column names are joined into the SQL text unescaped, so
// they must stay fixed names from the code.
constexpr BoolParam kBoolParams[] = {
    {"cs_xgdj", &SystemParams::xgdj},   {"cs_kc", &SystemParams::kc},       {"cs_spbh", &SystemParams::spbh},
    {"cs_pyjm", &SystemParams::pyjm},   {"cs_ct", &SystemParams::ct},       {"cs_xt", &SystemParams::xt},
    {"cs_tx", &SystemParams::tx},       {"cs_mryt", &SystemParams::mryt},   {"cs_zjbj", &SystemParams::zjbj},
    {"cs_possk", &SystemParams::possk}, {"cs_ys", &SystemParams::ys},       {"cs_huojia", &SystemParams::huojia},
    {"cs_chandi", &SystemParams::chandi},
};
constexpr IntParam kIntParams[] = {
    {"cs_xsws", &SystemParams::xsws},
    {"cs_cbjs", &SystemParams::cbjs},
    {"cs_xsjgts", &SystemParams::xsjgts},
    {"cs_activatets", &SystemParams::activatets},
};

// Gives the 13 flags first and the 4 numbers after them, so cs_xsws stands at index 13.
// paramValues must keep this order, because the SQL binds values to columns by position alone.
QStringList paramColumns()
{
    QStringList columns;
    for (const BoolParam &p : kBoolParams)
        columns << QString::fromLatin1(p.column);
    for (const IntParam &p : kIntParams)
        columns << QString::fromLatin1(p.column);
    return columns;
}

QVariantList paramValues(const SystemParams &params)
{
    QVariantList values;
    for (const BoolParam &p : kBoolParams)
        values << (params.*p.member ? 1 : 0);
    for (const IntParam &p : kIntParams)
        values << params.*p.member;
    return values;
}

QString stored(const QString &field)
{
    return safeSqlName(field.trimmed());
}

} // namespace

XtcsSettings loadXtcsSettings(Database &db)
{
    XtcsSettings s;
    const ResultSet company = db.query(QStringLiteral(
        "select c_name, c_jc, c_tele, c_address from jxc_company order by id limit 1"));
    if (!company.isEmpty()) {
        s.company.name = company.text(0, QStringLiteral("c_name"));
        s.company.jc = company.text(0, QStringLiteral("c_jc"));
        s.company.tele = company.text(0, QStringLiteral("c_tele"));
        s.company.address = company.text(0, QStringLiteral("c_address"));
    }
    const ResultSet xtcs = db.query(
        QStringLiteral("select %1 from jxc_xtcs order by id limit 1").arg(paramColumns().join(QLatin1Char(','))));
    if (!xtcs.isEmpty()) {
        for (const BoolParam &p : kBoolParams)
            s.params.*p.member = xtcs.value(0, QString::fromLatin1(p.column)).toBool();
        for (const IntParam &p : kIntParams)
            s.params.*p.member = xtcs.value(0, QString::fromLatin1(p.column)).toInt();
    }
    return s;
}

QString checkXtcsSettings(const XtcsSettings &settings)
{
    if (settings.company.name.trimmed().isEmpty() || settings.company.jc.trimmed().isEmpty())
        return QStringLiteral("公司信息必须填写！");
    return QString();
}

void saveXtcsSettings(Database &db, const XtcsSettings &settings)
{
    // Checked before the transaction starts, so a refusal reaches neither table.
    if (const QString refusal = checkXtcsSettings(settings); !refusal.isEmpty())
        throw DbError(refusal);
    const CompanySettings &c = settings.company;
    const QVariantList company = {stored(c.name), stored(c.jc), stored(c.tele), stored(c.address)};

    Transaction tx(db);
    // The update has no where clause, so a count of 0 is taken to mean an empty table, and only
    // then is a row inserted. Both statements use the same four values in the same order.
    if (db.exec(QStringLiteral("update jxc_company set c_name=?, c_jc=?, c_tele=?, c_address=?"), company) == 0)
        db.exec(QStringLiteral("insert into jxc_company (c_sn, c_name, c_jc, c_tele, c_address) values ('100001',?,?,?,?)"),
                company);

    const QStringList columns = paramColumns();
    QVariantList values = paramValues(settings.params);
    const QVariant firstId = db.scalar(QStringLiteral("select min(id) from jxc_xtcs"));
    // An aggregate over an empty table still yields one row holding null, so a null minimum means
    // there is no row to update.
    if (firstId.isNull() || !firstId.isValid()) {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        db.exec(QStringLiteral("insert into jxc_xtcs (%1) values (%2)")
                    .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                values);
    } else {
        QStringList assignments;
        for (const QString &column : columns)
            assignments << column + QStringLiteral("=?");
        // The id goes last because its placeholder follows the 17 assignments. The smallest id is
        // also the row that loadXtcsSettings reads, so saving and loading meet on the same row.
        values << firstId;
        db.exec(QStringLiteral("update jxc_xtcs set %1 where id=?").arg(assignments.join(QLatin1Char(','))), values);
    }
    tx.commit();
}

} // namespace jxc
