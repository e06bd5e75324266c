#pragma once
// The line import pattern: the rows of a workbook's first sheet are staged in
// the scratch list (jxc_tempspxf) under the target, each with a status and a
// message, and the good ones become lines of the document being entered (or
// components of the kit being edited). A member is one row of the table below:
// which cells it reads, which checks it runs, and where its lines go.
//
// Staged row: g_sn the goods number, ts_sl the quantity text, ts_dj the price
// (the stock-taking: the goods' sale price), ts_dzl the discount rate,
// ts_zje the amount (the stock-taking: the book quantity), ts_note the
// message, ghs_sn the status ("0" importable, "1" questionable, "2" refused),
// a_name the operator, ts_key the target (the entry's key of a document being
// entered), so two windows' imports never meet.
#include "core/Database.h"
#include "core/files/xlsReader.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace jxc {

enum class LineImportKind { Cgjh, Spxs, Kcpd, Kit };

// Status of a staged row.
enum LineStatus { LineOk = 0, LineQuestionable = 1, LineRefused = 2 };

struct LineImportSpec {
    LineImportKind kind;
    QString className;    // registry name: "TF_Cgjh_Import"
    QString caption;      // "采购单据导入"
    QString templateFile; // under 模板文件/
    QString listCaption;  // group of the second step
    QString legendQuestionable; // words of the status-1 symbol

    // Cell positions (0-based); -1 when the member reads no such cell.
    int colGoods = 0;
    int colName = -1;
    int colPrice = -1;
    int colRate = -1;
    int colQuantity = -1;

    // A goods whose name differs from the sheet's: the status that row gets
    // (-1: names are not compared).
    int nameMismatchStatus = -1;
    bool priceRequired = false;       // an empty or non-positive price refuses the row
    bool zeroQuantityAllowed = false; // a counted quantity of 0 is a count
    bool goodsOncePerSheet = true;    // a goods on a second row is refused there
    bool bookQuantity = false;        // ts_zje := the goods' stock, ts_dj := its sale price
    QString missingGoodsMessage;      // "商品不存在"
    QString badQuantityMessage;       // "数量不能为零或负数"
    QString onTargetMessage;          // the goods is already on the document / kit
    bool summaryNotesDuplicates = false; // the closing message ends with "重复的商品不能导入！"

    // Where the lines go.
    QString lineTable;      // jxc_jhsp, jxc_plxx
    QString ownerColumn;    // gl_djh, g_sn (the kit)
    QString goodsColumn;    // g_sn, pl_gsn
    // Line columns filled from the staged row, as "line_column=scratch_column".
    QStringList lineFromScratch;
    // The target's rows of owner "-1" belong to their operator (a goods still being entered).
    bool ownerPerOperator = false;
};

const LineImportSpec &lineImportSpec(LineImportKind kind);
// The member registered under a window class name; nullptr when none.
const LineImportSpec *lineImportSpecByClass(const QString &className);

// What staging read: the sheet's data rows and those that cannot be imported.
struct StageCounts {
    int total = 0;
    int failed = 0;
};

// A sheet too narrow for the member's cells: the message naming the missing
// column; empty when every cell the member reads has a column.
QString lineSheetRefusal(LineImportKind kind, const XlsSheet &sheet);

// Empties the operator's scratch list and stages every data row of `sheet`
// for document (or kit) `target`, in sheet order, in one transaction.
// `progress` (when set) hears the number of rows staged so far. Throws
// DbError with lineSheetRefusal's text for a sheet too narrow.
StageCounts stageLines(Database &db, LineImportKind kind, const XlsSheet &sheet, const QString &target,
                       const QString &czyName, const std::function<void(int done, int total)> &progress = {});

// The statement of the second step's list: the rows staged for the target in
// staging order with the goods' name, unit, model and colour (bound: the target).
QString stagedLinesSql();

struct LineImportResult {
    int total = 0;
    int added = 0;
    int failed = 0;
    QString message; // the closing "导入完毕…" text
};

// Writes every staged row of status 0 whose goods is not yet on the target as
// a line of `target` entered by `czyName`, in staging order, and empties the
// target's staged rows; one transaction. Returns what happened with the closing message.
// Throws DbError for "模板中没有数据，不能进行导入操作！" when `counts` is empty,
// and, writing nothing, with notAnEntryRefusal's text (core/entryKeys.h) when
// the target of document lines is not an entry key of this copy of the program
// (a saved document's number, another copy's entry).
LineImportResult importStagedLines(Database &db, LineImportKind kind, const QString &target, const QString &czyName,
                                   const StageCounts &counts);

// The message of an import started with nothing staged.
QString emptySheetMessage();

// Column letter of a 0-based position: 0 "A", 25 "Z", 26 "AA".
QString sheetColumnName(int position);

} // namespace jxc
