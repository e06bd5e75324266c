#pragma once
// The statistics windows over the stock movement ledger: stock in and out with
// their returns, the receiving and delivery statements and the sales gross
// profit are one pattern configured per member. This unit holds the members'
// table, the queries of their lists and party panels, the list prints and the
// preview of a row's source document. It only reads; every value is bound.
#include "core/Database.h"
#include "core/QueryModel.h"
#include "core/report/report.h"
#include "core/report/reportBuilder.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace jxc {

// A period of the statistics windows: from its first day to the end of its
// last day. Dates are stored as "yyyy-MM-dd" and compared as text.
struct StatsPeriod {
    QDate from;
    QDate to;
    // "yyyy-MM-dd" of the first day.
    QString d1() const;
    // "yyyy-MM-dd 23:59:59" of the last day.
    QString d2() const;
};

// A statement with its bound values, ready for a grid's query.
struct StatsQuery {
    QString sql;
    Params params;
};

// Who a member's party panel lists.
enum class StatsParties { SuppliersAndDepartments, CustomersAndDepartments, Customers };

struct StatsColumn {
    QString field;
    QString caption;
};

// An item of the 数据过滤 menu; an empty flag shows every loaded row.
struct StatsFilterItem {
    QString caption;
    QString flag;
};

// One member of the statistics pattern: everything in which the members differ.
struct StatsMember {
    QString windowClass;           // TF_Rktj
    QString caption;               // 入库统计表
    StatsParties parties;
    QString partyLabel;            // 供货商/部门：
    QStringList partyFlags;        // movement codes whose party is a supplier or customer
    QStringList deptFlags;         // movement codes whose party is a department
    QVector<StatsColumn> columns;  // the visible list columns, in order
    QVector<StatsFilterItem> filters;
    QVector<ListColumn> printColumns;
    bool printLandscape = false;
    QString printTitle;            // empty: the window's caption at print time
    // Gross profit: the rows carry their cost amount glcbj and profit xslr; with
    // right 13 of qtcz missing the cost and profit columns are hidden and sales
    // prices stay. Without it the members hide prices and amounts altogether.
    bool profit = false;

    QStringList flags() const { return partyFlags + deptFlags; }
    bool supplierSide() const { return parties == StatsParties::SuppliersAndDepartments; }
    bool hasDepartments() const { return parties != StatsParties::Customers; }
};

// The seven members in the order of the menus.
const QVector<StatsMember> &statsMembers();
// The member of a window class; throws std::invalid_argument for another name.
const StatsMember &statsMember(const QString &windowClass);

// Periods of fewer days than this find their rows through the index of codes and dates; longer
// ones read the ledger straight.
inline constexpr qint64 kStatsIndexedDays = 92;

// The member's movement rows of the period, newest first, with the columns its
// list shows, id, gl_flag, and on the gross-profit list gl_lr. `partySn` is the
// number chosen in the party panel (empty for none; a department's begins with
// kDepartmentMark, accounts/registrationLogic.h); `key` is the goods key as
// typed: it is trimmed and sanitized like stored names and found literally in
// the goods number, name or initials.
StatsQuery statsRowsQuery(const StatsMember &member, const StatsPeriod &period, const QString &partySn,
                          const QString &key);
// The same rows as a statement read in pages (newest first by id), for the window's list.
QueryModel::PagedQuery statsRowsPaged(const StatsMember &member, const StatsPeriod &period, const QString &partySn,
                                      const QString &key);
// The footer's totals of those rows in one row: "rows" their number, and the sums of gl_sl and
// gl_zje, on the gross-profit list also of glcbj, xslr and gl_lr.
StatsQuery statsTotalsQuery(const StatsMember &member, const StatsPeriod &period, const QString &partySn,
                            const QString &key);

// A column of a statistics print: a Text footer reads "合计"; numbers are
// right-aligned, amounts with two decimals, quantities (caption "数量") with
// the quantity decimals of the settings; `group` heads neighbouring columns.
ListColumn statsPrintColumn(const QString &caption, const char *field, double width,
                            ListColumn::Footer footer = ListColumn::Blank, bool number = false,
                            const QString &group = QString());
// Finishes a statistics print on A4 with 10 mm margins: the title, the line
// "统计日期：" first "至" last day with the print time on the right, page numbers,
// and the rows.
Report statsPrint(ListReportBuilder &builder, const QString &title, bool landscape, const StatsPeriod &period,
                  const ResultSet &rows, const QDateTime &printedAt);

// The list print of the rows given (every row of the search), with the period and the print time.
Report statsListReport(const StatsMember &member, const QString &title, const StatsPeriod &period,
                       const ResultSet &rows, const QDateTime &printedAt);

// The preview of a row's source document: the template file under report/,
// its variables and its lines (dataset frxDBDataset1).
struct StatsDocument {
    QString templateFile;
    QVariantMap variables;
    ResultSet lines;
};

// Company details the document prints show.
struct StatsCompany {
    QString name, tele, address;
};

// The document of number `djh` as the member previews it; nothing for a number
// whose kind the member does not list. `costRight` is right 13 of qtcz (purchase
// documents then print with prices). A document whose header or lines are gone
// gives no lines and empty header variables.
std::optional<StatsDocument> statsDocument(Database &db, const StatsMember &member, const QString &djh,
                                           bool costRight, const StatsCompany &company);

} // namespace jxc
