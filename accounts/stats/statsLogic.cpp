#include "accounts/stats/statsLogic.h"

#include "core/Comm.h"
#include "core/Decimal.h"
#include "accounts/registrationLogic.h"
#include "documents/docKinds.h"
#include "documents/docQueries.h"

#include <stdexcept>

namespace jxc {

namespace {

QString t(const char *text)
{
    return QString::fromUtf8(text);
}

using F = ListColumn;

// The list columns of stock in and out, with the member's date caption.
QVector<StatsColumn> movementColumns(const char *dateCaption)
{
    return {{"gl_djh", t("单据号")},    {"gl_kdrq", t(dateCaption)}, {"ghs_name", t("相关单位")},
            {"g_sn", t("商品编号")},    {"g_name", t("商品名称")},   {"gl_dj", t("单价")},
            {"gl_sl", t("数量")},       {"gl_zje", t("总金额")},     {"dw_name", t("单位")},
            {"gg_name", t("规格型号")}, {"color_name", t("颜色")},   {"t_ph", t("备注")}};
}

// The list print of stock in and out: A4 portrait.
QVector<ListColumn> movementPrintColumns(const char *dateCaption)
{
    return {statsPrintColumn(t("单据号"), "gl_djh", 30, F::Text),
            statsPrintColumn(t(dateCaption), "gl_kdrq", 20, F::Count),
            statsPrintColumn(t("相关单位"), "ghs_name", 30, F::Dash),
            statsPrintColumn(t("商品编号"), "g_sn", 22, F::Dash),
            statsPrintColumn(t("商品名称"), "g_name", 36, F::Dash),
            statsPrintColumn(t("单价"), "gl_dj", 16, F::Dash, true),
            statsPrintColumn(t("数量"), "gl_sl", 16, F::Sum, true),
            statsPrintColumn(t("总金额"), "gl_zje", 20, F::Sum, true)};
}

QVector<StatsFilterItem> filterItems(const char *all,
                                     std::initializer_list<std::pair<const char *, const char *>> items)
{
    QVector<StatsFilterItem> out{{t(all), QString()}};
    for (const auto &[caption, flag] : items)
        out.append({t(caption), QString::fromLatin1(flag)});
    return out;
}

StatsMember member(const char *windowClass, const char *caption, StatsParties parties, QStringList partyFlags,
                   QStringList deptFlags, QVector<StatsColumn> columns, QVector<StatsFilterItem> filters,
                   QVector<ListColumn> printColumns)
{
    StatsMember m;
    m.windowClass = QString::fromLatin1(windowClass);
    m.caption = t(caption);
    m.parties = parties;
    m.partyLabel = parties == StatsParties::SuppliersAndDepartments ? t("供货商/部门：") : t("客户/部门：");
    m.partyFlags = std::move(partyFlags);
    m.deptFlags = std::move(deptFlags);
    m.columns = std::move(columns);
    m.filters = std::move(filters);
    m.printColumns = std::move(printColumns);
    return m;
}

QVector<StatsMember> buildMembers()
{
    using P = StatsParties;
    QVector<StatsMember> out;
    out << member("TF_Rktj", "入库统计表", P::SuppliersAndDepartments, {"cj"}, {"sc"}, movementColumns("入库日期"),
                  filterItems("所有单据(&X)", {{"采购入库单(&Y)", "cj"}, {"生产入库单(&Z)", "sc"}}),
                  movementPrintColumns("入库日期"));
    out << member("TF_Rkthtj", "退货统计表", P::SuppliersAndDepartments, {"ct"}, {"st"}, movementColumns("退货日期"),
                  filterItems("所有单据(&X)", {{"采购退单(&Y)", "ct"}, {"次品返工单(&Z)", "st"}}),
                  movementPrintColumns("退货日期"));
    out << member("TF_Cktj", "出库统计表", P::CustomersAndDepartments, {"xs"}, {"ly"}, movementColumns("出库日期"),
                  filterItems("所有单据(&X)", {{"销售出库单(&Y)", "xs"}, {"部门领用单(&Z)", "ly"}}),
                  movementPrintColumns("出库日期"));
    out << member("TF_Cktktj", "退库统计表", P::CustomersAndDepartments, {"xt"}, {"lt"}, movementColumns("退库日期"),
                  filterItems("所有单据(&X)", {{"顾客退货单(&Y)", "xt"}, {"部门退回单(&Z)", "lt"}}),
                  movementPrintColumns("退库日期"));

    // The receiving statement puts unit and model before the price.
    StatsMember shdzd = member(
        "TF_Shdzd", "收货对帐单", P::SuppliersAndDepartments, {"cj", "ct"}, {"sc", "st"},
        {{"gl_djh", t("单据号")}, {"gl_kdrq", t("开单日期")}, {"ghs_name", t("相关单位")}, {"g_sn", t("商品编号")},
         {"g_name", t("商品名称")}, {"dw_name", t("单位")}, {"gg_name", t("规格型号")}, {"gl_dj", t("单价")},
         {"gl_sl", t("数量")}, {"gl_zje", t("总金额")}, {"color_name", t("颜色")}, {"t_ph", t("备注")}},
        filterItems("所有单据(&V)", {{"采购入库单(&W)", "cj"}, {"采购退货单(&X)", "ct"}, {"生产入库单(&Y)", "sc"},
                                      {"次品返工单(&Z)", "st"}}),
        movementPrintColumns("入库日期"));
    shdzd.printTitle = shdzd.caption;
    out << shdzd;
    // The delivery statement prints under the caption its opener gave it.
    out << member("TF_Fhdzd", "发货对帐单", P::CustomersAndDepartments, {"xs", "xt"}, {"ly", "lt"},
                  movementColumns("出库日期"),
                  filterItems("所有单据(&V)", {{"销售出库单(&W)", "xs"}, {"顾客退货单(&X)", "xt"},
                                                {"部门领用单(&Y)", "ly"}, {"部门退回单(&Z)", "lt"}}),
                  movementPrintColumns("出库日期"));

    StatsMember xsmltj = member(
        "TF_Xsmltj", "销售毛利统计表", P::Customers, {"xs", "xt"}, {},
        {{"gl_djh", t("单据号")}, {"ghs_name", t("客户名称")}, {"g_sn", t("商品编号")}, {"g_name", t("商品名称")},
         {"gl_sl", t("数量")}, {"gl_pjjj", t("成本价")}, {"glcbj", t("成本额")}, {"gl_dj", t("销售价")},
         {"gl_zje", t("销售额")}, {"xslr", t("毛利")}, {"gl_kdrq", t("销售日期")}, {"dw_name", t("单位")},
         {"gg_name", t("规格型号")}, {"color_name", t("颜色")}, {"t_ph", t("备注")}},
        filterItems("所有单据(&X)", {{"销售出库单(&Y)", "xs"}, {"顾客退货单(&Z)", "xt"}}),
        {statsPrintColumn(t("单据号"), "gl_djh", 30, F::Text),
         statsPrintColumn(t("客户名称"), "ghs_name", 32, F::Count),
         statsPrintColumn(t("商品编号"), "g_sn", 24, F::Dash),
         statsPrintColumn(t("商品名称"), "g_name", 40, F::Dash),
         statsPrintColumn(t("数量"), "gl_sl", 18, F::Sum, true),
         statsPrintColumn(t("成本价"), "gl_pjjj", 22, F::Dash, true),
         statsPrintColumn(t("成本额"), "glcbj", 26, F::Sum, true),
         statsPrintColumn(t("销售单价"), "gl_dj", 22, F::Dash, true),
         statsPrintColumn(t("销售额"), "gl_zje", 26, F::Sum, true),
         statsPrintColumn(t("毛利"), "xslr", 26, F::Sum, true)});
    xsmltj.printLandscape = true;
    xsmltj.printTitle = xsmltj.caption;
    xsmltj.profit = true;
    out << xsmltj;
    return out;
}

// Named parameters :f0, :f1 ... for a list of movement codes.
QString flagList(const QStringList &flags, QVariantMap *params)
{
    QStringList marks;
    for (int i = 0; i < flags.size(); ++i) {
        const QString name = QStringLiteral("f%1").arg(i);
        marks << QLatin1Char(':') + name;
        params->insert(name, flags.at(i));
    }
    return QStringLiteral("gl_flag IN (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

QString StatsPeriod::d1() const
{
    return from.toString(QStringLiteral("yyyy-MM-dd"));
}

QString StatsPeriod::d2() const
{
    return to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}

const QVector<StatsMember> &statsMembers()
{
    static const QVector<StatsMember> members = buildMembers();
    return members;
}

const StatsMember &statsMember(const QString &windowClass)
{
    for (const StatsMember &m : statsMembers())
        if (m.windowClass == windowClass)
            return m;
    throw std::invalid_argument("no statistics window " + windowClass.toStdString());
}

namespace {

// The member's rows of the period: "FROM ... WHERE ..." for a select list, with its values.
// Over a short period the period's rows of the member's codes are found in the index of codes
// and dates alone; over a long one most of the ledger is the period's: the table is read
// straight, with no index between.
QString statsRowsSource(const StatsMember &member, const StatsPeriod &period, const QString &partySn,
                        const QString &key, QVariantMap *params)
{
    params->insert(QStringLiteral("d1"), period.d1());
    params->insert(QStringLiteral("d2"), period.d2());
    QString flags;
    QString outer = QStringLiteral("gl_djh <> ''");
    const QString party = partySn.trimmed();
    if (party.isEmpty()) {
        flags = flagList(member.flags(), params);
    } else if (member.hasDepartments() && party.startsWith(kDepartmentMark)) {
        flags = flagList(member.deptFlags, params);
        outer += QStringLiteral(" AND ghs_sn = :party");
        params->insert(QStringLiteral("party"), party.mid(kDepartmentMark.size()));
    } else {
        flags = flagList(member.partyFlags, params);
        outer += QStringLiteral(" AND ghs_sn = :party");
        params->insert(QStringLiteral("party"), party);
    }
    const QString k = safeSqlText(key.trimmed());
    if (!k.isEmpty()) {
        outer += QStringLiteral(" AND ")
            + anyContainsCondition({QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm")},
                                   QStringLiteral("key"));
        params->insert(QStringLiteral("key"), likeContains(k));
    }
    return period.from.daysTo(period.to) < kStatsIndexedDays
        ? QStringLiteral("FROM jxc_goodslist WHERE id IN (SELECT id FROM jxc_goodslist"
                         " WHERE gl_kdrq >= :d1 AND gl_kdrq <= :d2 AND %1) AND %2")
              .arg(flags, outer)
        : QStringLiteral("FROM jxc_goodslist NOT INDEXED WHERE gl_kdrq >= :d1 AND gl_kdrq <= :d2 AND %1 AND %2")
              .arg(flags, outer);
}

const char kCostAmount[] = "coalesce(gl_pjjj, 0) * coalesce(gl_sl, 0)";

} // namespace

QueryModel::PagedQuery statsRowsPaged(const StatsMember &member, const StatsPeriod &period, const QString &partySn,
                                      const QString &key)
{
    // The columns the window lists, the key and the code its filter menu reads, and on the
    // gross-profit list the profit recorded at approval (a hidden column); nothing more, since
    // every cell costs its conversion in the window.
    QStringList columns{QStringLiteral("id"), QStringLiteral("gl_flag")};
    for (const StatsColumn &c : member.columns) {
        if (c.field == QLatin1String("glcbj"))
            columns << QStringLiteral("round(%1, 6) AS glcbj").arg(QLatin1String(kCostAmount));
        else if (c.field == QLatin1String("xslr"))
            columns << QStringLiteral("round(coalesce(gl_zje, 0) - %1, 6) AS xslr").arg(QLatin1String(kCostAmount));
        else
            columns << c.field;
    }
    if (member.profit)
        columns << QStringLiteral("gl_lr");
    QVariantMap params;
    const QString sql = QStringLiteral("SELECT %1 %2").arg(columns.join(QStringLiteral(", ")),
                                                          statsRowsSource(member, period, partySn, key, &params));
    // Newest first: the ids of the period's rows kept in order, or the table read backwards, so
    // that whole rows are never sorted, the first rows come at once and a page goes on from the
    // id where the last ended.
    QueryModel::PagedQuery q;
    q.parts = {{sql, QString()}};
    q.params = Params(params);
    q.order = {{QStringLiteral("id"), true}};
    q.key = QStringLiteral("id");
    return q;
}

StatsQuery statsRowsQuery(const StatsMember &member, const StatsPeriod &period, const QString &partySn,
                          const QString &key)
{
    const QueryModel::PagedQuery q = statsRowsPaged(member, period, partySn, key);
    return {q.parts.first().sql + QStringLiteral(" ORDER BY id DESC"), q.params};
}

StatsQuery statsTotalsQuery(const StatsMember &member, const StatsPeriod &period, const QString &partySn,
                            const QString &key)
{
    QStringList columns{QStringLiteral("count(*) AS \"rows\""), QStringLiteral("jxc_sum(gl_sl) AS gl_sl"),
                        QStringLiteral("jxc_sum(gl_zje) AS gl_zje")};
    if (member.profit) {
        // Each row's cost and profit as its cells show them: rounded to the millionth by the same
        // expression, so that the footer is the sum of the listed figures to the last digit.
        columns << QStringLiteral("jxc_sum(round(%1, 6)) AS glcbj").arg(QLatin1String(kCostAmount))
                << QStringLiteral("jxc_sum(round(coalesce(gl_zje, 0) - %1, 6)) AS xslr").arg(QLatin1String(kCostAmount))
                << QStringLiteral("jxc_sum(gl_lr) AS gl_lr");
    }
    QVariantMap params;
    const QString sql = QStringLiteral("SELECT %1 %2").arg(columns.join(QStringLiteral(", ")),
                                                          statsRowsSource(member, period, partySn, key, &params));
    return {sql, Params(params)};
}

ListColumn statsPrintColumn(const QString &caption, const char *field, double width, ListColumn::Footer footer,
                            bool number, const QString &group)
{
    ListColumn c;
    c.caption = caption;
    c.field = QString::fromLatin1(field);
    c.width = width;
    c.footer = footer;
    c.group = group;
    if (footer == ListColumn::Text)
        c.footerText = QStringLiteral("合计");
    if (number) {
        c.align = ReportHAlign::Right;
        // Quantities print with the quantity decimals of the settings.
        c.format = caption == QStringLiteral("数量") ? reportQuantityFormat(loginState().slDecimals)
                                                     : QStringLiteral("#,##0.00");
    }
    return c;
}

Report statsPrint(ListReportBuilder &b, const QString &title, bool landscape, const StatsPeriod &period,
                  const ResultSet &rows, const QDateTime &printedAt)
{
    b.setTitle(title);
    b.setPaper(landscape ? ReportOrientation::Landscape : ReportOrientation::Portrait, 10);
    b.addHeaderLine(QStringLiteral("统计日期：%1至%2").arg(period.from.toString(QStringLiteral("yyyy-MM-dd")),
                                                          period.to.toString(QStringLiteral("yyyy-MM-dd"))),
                    QStringLiteral("打印时间：") + printedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    b.setPageFooter(kPageNumberFooter);
    Report r;
    r.setTemplate(b.build());
    r.setDataset(b.dataset(), rows);
    return r;
}

Report statsListReport(const StatsMember &member, const QString &title, const StatsPeriod &period,
                       const ResultSet &rows, const QDateTime &printedAt)
{
    ListReportBuilder b(QStringLiteral("frxDBDataset2"));
    for (ListColumn c : member.printColumns) {
        // The quantity decimals as the settings have them now.
        if (c.caption == QStringLiteral("数量"))
            c.format = reportQuantityFormat(loginState().slDecimals);
        b.addColumn(c);
    }
    return statsPrint(b, member.printTitle.isEmpty() ? title : member.printTitle, member.printLandscape, period, rows,
                      printedAt);
}

// ---------------------------------------------------------------------------
// Source documents

std::optional<StatsDocument> statsDocument(Database &db, const StatsMember &member, const QString &djh,
                                           bool costRight, const StatsCompany &company)
{
    const DocKindInfo *kind = docKindByNumber(djh);
    if (!kind || !member.flags().contains(kind->movementFlag))
        return std::nullopt;
    StatsDocument doc;
    doc.templateFile = costRight ? kind->printTemplate : kind->printTemplateNoPrice;
    // The saved document's print lines: a sale's lines with a rate above 0, a
    // line without a stored rate counting as sold at full price.
    const SqlQuery lines = savedPrintLinesQuery(kind->kind, djh);
    doc.lines = db.query(lines.sql, lines.params);
    doc.variables = savedDocumentVariables(db, kind->kind, djh);
    // Without the right an operator reads no cost, whatever the template prints.
    if (!costRight && pricesNeedCostRight(kind->kind))
        blankPrintCosts(kind->kind, doc.lines, doc.variables);
    doc.variables.insert(QStringLiteral("comName"), company.name);
    doc.variables.insert(QStringLiteral("comTele"), company.tele);
    doc.variables.insert(QStringLiteral("comAddress"), company.address);
    return doc;
}

} // namespace jxc
