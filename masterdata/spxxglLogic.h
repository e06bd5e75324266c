#pragma once
// Goods records: the checks and writes of a new goods with its opening stock
// row, the category tree's writes, and the goods list's statements, deletion
// and disabling. No widgets; every multi-statement write is one transaction.
#include "core/Database.h"
#include "core/Decimal.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace jxc {

// A statement with its bound values, for a grid's query.
struct BoundSql {
    QString sql;
    Params params;
};

// What the add dialogs collect for a new goods (texts as typed; the routines trim).
struct GoodsEntry {
    QString gcCid, gcSn, gcName; // the chosen category
    QString gSn, gName, ggName;
    QString dwName, colorName, hjName; // combo box texts, stored as they are
    QString sccs, bz;
    Decimal jj, kc, pjjj, hyj, sj;
    Decimal sj1, sj2, sj3, sj4, sj5;
    qint64 zdkc = 0;
    bool iszp = false;
    bool tssp = false;
    // The entry key under which the kit lines of the goods wait while it is entered (the add
    // dialog's); empty: the goods has none.
    QString kitEntry;
    // The texts are stored as given (a workbook's cells), without the name sanitizer,
    // the model not trimmed.
    bool asRead = false;
};

// How a dialog stores its entry: the full add dialog writes the level prices,
// copies the average cost into a zero purchase price and writes the line
// remark of the opening stock row; the quick dialog does none of these.
struct GoodsAddMode {
    bool levelPrices = true;
    bool copyAvgToJj = true;
    bool writeTph = true;
};

// The owner code under which earlier versions kept the kit lines of a goods being entered,
// per operator. Kit lines of a goods being entered now wait under the entry key of its add
// dialog (core/entryKeys.h), so that two dialogs, in one copy or in two copies under one
// operator's name, never see or take each other's lines.
inline constexpr const char *kNewGoodsKitOwner = "-1";

// The refusal of the entry ("类别名称必须填写！", a category deleted meanwhile,
// "商品编号必须填写！", "商品名称必须填写！", "商品编号已经存在，请重新输入！"),
// empty when it may be saved.
QString goodsEntryRefusal(Database &db, const GoodsEntry &entry);
// Whether the category (gc_cid and gc_sn) exists and may hold goods (not the root).
bool goodsClassUsable(Database &db, const QString &gcCid, const QString &gcSn);
// The refusal of a category that is gone: "所选商品类别已不存在，请重新选择！".
QString goodsClassGoneMessage();

// A goods' opening stock as its opening row holds it: the stock, its value and
// its cost. `cost` is the average cost as the goods stores it when typed (else
// its purchase price). The value is the total cost field when the goods has
// stock and the total over the stock gives `cost` at `jeDecimals` decimals (the
// two fields agree, as the dialog couples them), else `cost` x stock; no stock
// holds no value. The cost is value / stock (six decimals) when there is
// stock, else `cost`.
struct OpeningStock {
    Decimal kc;
    Decimal cost;
    Decimal value;
};
OpeningStock openingStockOf(const GoodsEntry &entry, Decimal cost, int jeDecimals);

// Writes the opening stock row of the stored goods `gSn` from its goods row
// joined with its supplier (no row when the supplier does not exist): its
// stock g_kc, cost g_pjjj and value g_hyj.
// `writeTph`: the line remark column t_ph is written (empty) too.
void insertOpeningStockRow(Database &db, const QString &gSn, const QString &czyName, bool writeTph);

// Stores the goods, settles its waiting kit lines (kept under its code when it
// is a kit, else deleted) and writes its opening stock row, in one transaction.
// Returns the trimmed goods code. Throws DbError on a refusal or a database error,
// DecimalOverflow when its figures are beyond what an amount can hold.
QString addGoods(Database &db, const GoodsEntry &entry, const GoodsAddMode &mode, const QString &czyName,
                 int jeDecimals);

// addGoods for many goods in a row (the import), inside the caller's
// transaction: the default supplier is read once, a category checked once, the
// waiting kit lines settled with the first goods, and each goods' rows are
// written with the same two prepared statements, the opening stock row from
// the figures just stored rather than read back.
class GoodsWriter {
public:
    GoodsWriter(Database &db, const GoodsAddMode &mode, const QString &czyName, int jeDecimals);
    ~GoodsWriter();
    GoodsWriter(const GoodsWriter &) = delete;
    GoodsWriter &operator=(const GoodsWriter &) = delete;
    // As addGoods, in the caller's transaction. A refusal (DbError) or a figure
    // beyond the range (DecimalOverflow) is thrown before anything of the goods
    // is written; a database error part-way leaves the caller to roll back.
    QString add(const GoodsEntry &entry);

private:
    Database &m_db;
    GoodsAddMode m_mode;
    QString m_czyName;
    int m_jeDecimals;
    QString m_ghsSn;
    QStringList m_ghsNames; // the default supplier's rows: one opening stock row each
    std::unique_ptr<PreparedStatement> m_goodsRow;
    std::unique_ptr<PreparedStatement> m_openingRow;
    bool m_classUsable = false;      // a category was found usable: this one
    QString m_usableCid, m_usableSn;
};

// Average cost and total cost coupled at entry: total := average × stock;
// average := total ÷ stock when both are not zero (false: leave it as it is).
Decimal goodsCostTotal(Decimal avg, Decimal kc);
bool goodsAvgCost(Decimal total, Decimal kc, Decimal *avg);

// Deletes the kit lines waiting under the entry key `entry` (an add dialog starting anew),
// those of add dialogs of copies that have ended (their keys no longer live), and those
// earlier versions left under kNewGoodsKitOwner. A running copy's dialog keeps its lines.
void clearWaitingKitLines(Database &db, const QString &entry);

// ---------------------------------------------------------------------------
// Category tree

// The built-in root and default category.
inline constexpr int kRootClassId = 1;
inline constexpr int kDefaultClassId = 2;
// What the category name column holds.
inline constexpr int kGoodsClassNameLength = 64;

// Adds the child "新类别" under `parentCid`: gc_cid one above the largest, its
// code and initials by saveNewClass. Returns the new gc_cid.
qint64 createGoodsClass(Database &db, qint64 parentCid);
// Whether a goods belongs to the category of code `gcSn` or one below it.
bool goodsClassHasGoods(Database &db, const QString &gcSn);
// Deletes the category and every category below it. Refuses (DbError) the root
// and the default category; the goods check is the caller's (see above).
void deleteGoodsClass(Database &db, qint64 cid);
// Why a category cannot take the name (empty, longer than its column), or empty text.
QString goodsClassNameRefusal(const QString &name);
// Renames the category: the name trimmed and sanitized, with new initials.
// Throws DbError with the refusal text when the name is refused.
void renameGoodsClass(Database &db, qint64 cid, const QString &name);
// The first category (the root only when `withRoot`) whose initials or name
// begin with `text`, ignoring letter case; empty text when none.
QString findGoodsClassName(Database &db, const QString &text, bool withRoot);

// ---------------------------------------------------------------------------
// Goods list

enum class GoodsView { Opening, Disabled, Enabled };
// The goods list statement of a view: goods joined with their category, by id.
QString goodsListSql(GoodsView view);

// The key search of the goods list: one (column, text) pair per searched column,
// the key in the form that column stores it (names and initials sanitized,
// codes and models as typed). A goods matches when any column contains its text.
QVector<QPair<QString, QString>> goodsKeyTerms(const QString &key);

// Whether the goods has been moved by an approved document.
bool goodsHasBusiness(Database &db, const QString &gSn);
// The refusal of deleting the goods, else empty: the discount goods, moved by an approved document
// ("该商品已发生过业务，不能删除！"), on lines of documents, a component of
// another kit, or priced for a customer.
QString goodsDeleteRefusal(Database &db, const QString &gSn);
// Deletes the goods with its own kit rows, its opening stock row, its rows in
// the scratch lists and its picture, in one transaction.
void deleteGoods(Database &db, const QString &gSn);
void setGoodsDisabled(Database &db, qint64 id, bool disabled);

// The document line tables: every table whose rows carry a goods code on a line.
QStringList goodsLineTables();

} // namespace jxc
