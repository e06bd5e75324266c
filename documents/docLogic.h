#pragma once
// The life of a business document, for every member of the kinds table
// (docKinds.h): numbers, the lines of an entry (kept under the window's entry
// key, core/entryKeys.h, until the save gives them their number), the goods
// picker's scratch list, save, changes of a pending document, delete, and
// approval and un-approval of one document or of a batch.
//
// Every routine takes the account-set connection and plain values and returns
// its result or throws DbError with the database's message; none shows a
// message. Every routine that writes more than one statement runs in one
// Transaction: on an error nothing it wrote stays. Refusals that the operator
// reads are returned as texts, never thrown.
//
// Approval and un-approval are the pattern's, driven by the member's row of
// the kinds table and the values the member registers (DocHooks):
//   approve:   check pending -> the operator's approval right -> the
//              document's date in no settled year -> the
//              document's party and goods still exist -> refusal hook
//              (default: canCheckDj at the document date) -> settlement,
//              header, account row, movement rows, goods counters, the
//              member's further step, log -> one stock recomputation per goods
//              of the document's movement rows from the document date
//   unapprove: check approved and that the number is this member's -> the
//              operator's approval right -> the document's date in no
//              settled year -> refusal hook (default:
//              canUnCheckDj) -> goods counters, header, account rows, log ->
//              the document's movement rows deleted -> one stock
//              recomputation per goods the deleted rows touched
// The recomputation (core/ledgers.h recomputeStockLedger) sets the goods'
// stock, average cost and stock value; members never compute them.
#include "core/Database.h"
#include "core/Decimal.h"
#include "core/entryKeys.h"
#include "documents/docKinds.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace jxc {

// ---------------------------------------------------------------------------
// Numbers

// The provisional number of a new document dated `date`: the member's prefix,
// yymmdd and the next daily counter among the saved headers (not reserved).
QString provisionalNumber(Database &db, DocKind kind, const QDate &date = QDate::currentDate());

// An entry left by a copy of the program that ended (crash, kill) is offered
// again to its operator: when entry `entry` has no lines yet, the lines of the
// oldest entry of this member that operator `czyName` left are taken over by
// it, together with the rows a line import of that entry had staged, in one
// transaction. Entries of copies still running are never taken. Returns
// whether lines were taken over.
bool takeUpLeftEntry(Database &db, DocKind kind, const QString &entry, const QString &czyName);

// ---------------------------------------------------------------------------
// Lines

// What a line holds. `extra` carries the member's further line columns
// (DocKindInfo::lExtra); any other key throws DbError.
struct LineValues {
    Decimal price;
    Decimal quantity;
    Decimal amount;
    QString note;
    QVariantMap extra;
};

// Only an entry takes entry lines: the routines below that add, change or
// replace lines take an entry key (core/entryKeys.h) and throw DbError with
// notAnEntryRefusal's text (core/entryKeys.h) for anything else, writing
// nothing. A saved document's lines change only through the pending routines
// further down, which need the approval right.

// Appends a line of goods `goodsSn` to entry `entry` entered by `czyName`; the
// member's line-kind value is written too. Returns the line id. The note is
// trimmed (and sanitized for members that sanitize).
qint64 addLine(Database &db, DocKind kind, const QString &entry, const QString &goodsSn,
               const LineValues &values, const QString &czyName);
// Rewrites price, quantity, amount, note and extras of line `lineId` of entry
// `entry`; throws DbError when the entry has no such line (nothing written).
void modifyLine(Database &db, DocKind kind, const QString &entry, qint64 lineId, const LineValues &values);
// Deletes line `lineId` of entry `entry`; for members whose deletion takes the
// goods, every other line of the same goods on the entry too, in one
// transaction. Throws DbError when the entry has no such line.
void deleteLine(Database &db, DocKind kind, const QString &entry, qint64 lineId);
// Deletes the lines of entry `entry` (close without saving). Lines kept under
// a number rather than an entry key go only while no document holds the number.
void deleteEntryLines(Database &db, DocKind kind, const QString &entry);

// The amount due of the entry tab: the sum of the amounts of the lines of
// `number` (an entry's key: its own lines), without discount-goods lines for
// members whose due leaves them out. 0 for members without an amount column.
Decimal entryDue(Database &db, DocKind kind, const QString &number);
// The sum of line column `column` (the member's quantity, amount, one of its
// extra columns or a column its line query derives) over every line of
// `number`; throws DbError for any other column.
Decimal lineTotal(Database &db, DocKind kind, const QString &number, const QString &column);
// Number of lines of `entry` (an entry key, or a document's number).
int entryLineCount(Database &db, DocKind kind, const QString &entry);
// Whether `number` (entry or document) has a line of goods `goodsSn`.
bool hasLineOfGoods(Database &db, DocKind kind, const QString &number, const QString &goodsSn);

// The line-dialog check, or empty text when the values can be written:
// members with their own zero-quantity text: that text for a quantity not
// above 0, and their stock-limit text for a quantity above `stockLimit` (the
// stock the dialog shows; absent: no limit);
// return members (amountSign -1): "数量必须大于0！" for a quantity below 0;
// the stock-taking: "数量不能为负数！" for a counted quantity below 0;
// every other member (and a return's zero): "数量不能为0！" for a zero quantity.
QString lineRefusal(DocKind kind, const LineValues &values, std::optional<Decimal> stockLimit = std::nullopt);

// Barcode entry on entry `number` (an entry key, else DbError): the trimmed
// text must be the number of a goods that is not the discount goods and not
// disabled (unless the member accepts disabled goods), else
// "没有找到与该条码匹配的商品，请检查！"; a goods already on the document gives
// "该商品已加入，不能重复加入！". Otherwise one line is appended: quantity 1, price from the member's barcode price column (or
// the member's barcode-price hook), the amount from it at the amount decimals
// of the settings, rate 1 and an empty gift mark for members with them, the
// operator's name.
struct BarcodeResult {
    QString refusal;   // empty when a line was added
    qint64 lineId = 0;
    QString goodsSn;
};
BarcodeResult barcodeEntry(Database &db, DocKind kind, const QString &number, const QString &text,
                           const QString &czyName, const QString &partySn = QString());

// ---------------------------------------------------------------------------
// Scratch list of the goods picker (jxc_tempspxf): each picker's rows are its
// own, kept under its scratch key (ts_key, an entry key of core/entryKeys.h);
// a_name records the operator who picked them.

// Whether the picker's scratch list holds the goods already.
bool scratchHasGoods(Database &db, const QString &scratchKey, const QString &goodsSn);
// Appends a pick: ts_dj price, ts_sl quantity, ts_zje amount, ts_dzl 1, t_ph note.
// "该商品已加入，不能重复加入！" when the list holds the goods (nothing written);
// else empty text. `rowId` receives the new row's id.
QString addScratch(Database &db, const QString &scratchKey, const QString &czyName, const QString &goodsSn,
                   const LineValues &values, qint64 *rowId = nullptr);
void modifyScratch(Database &db, qint64 rowId, const LineValues &values);
void deleteScratch(Database &db, qint64 rowId);
// Copies the picks of `scratchKey`, in pick order, as lines of entry `number`
// (an entry key, else DbError; a pending document takes picks through
// copyScratchToPending), skipping goods it already has unless the member
// takes repeated goods (picksRepeatGoods), then clears the picks; one
// transaction. Returns the number of lines added.
int copyScratchToDocument(Database &db, DocKind kind, const QString &number, const QString &scratchKey);

// ---------------------------------------------------------------------------
// Save

struct SaveInput {
    QString number;        // the provisional number
    // The entry key whose lines are saved (the window's). Empty: the lines kept
    // under `number` itself, which is then refused when a document has it.
    QString entry;
    QDate date;            // document date
    QString partySn;       // the party chosen from the picker (or the default)
    QString partyText;     // what the party field shows (trimmed by the check)
    int settlement = 1;    // settlement item index (members with settlement)
    // Amount paid as the operator left it; absent: the amount due.
    std::optional<Decimal> paid;
    // A typed document total (production receipts); absent: the lines' sum.
    std::optional<Decimal> total;
    QString note;
    QString czyName;
    QString xsjgts;        // parameter cs_xsjgts of the payment-difference rule
};

// The refusal that stops a save before the question, or empty text:
// no lines in the entry (the member's text); a party member whose party
// field is empty, or names another party than `partySn` (typed but not taken
// from the picker), or whose `partySn` is no party: the member's
// "请选择…！" text; a date in a settled year (settledYearRefusal); then the
// member's own save check (save hook).
QString saveRefusal(Database &db, DocKind kind, const SaveInput &input);

struct SaveResult {
    QString refusal;   // non-empty: nothing was written
    QString number;    // the saved document's number
    int lineCount = 0; // the operator's lines, as the log counts them
    Decimal due;       // the amount due stored before the payment-difference rule
};
// Saves the entry's lines as a pending document in one transaction: the header
// (amounts with the member's sign, from the entry's own lines; the amount paid
// is the due unless SaveInput::paid gives one), the payment-difference rule
// of settlement mode 0 when the amount paid differs from the due (once, here),
// and the log. Repeats saveRefusal first and writes nothing when it refuses.
// When a document under the provisional number was saved meanwhile (another
// copy of the program), the entry's lines are saved under nextFreeNumber
// instead: SaveResult::number is the number saved. Only the entry's lines
// move; a saved document's lines never do.
SaveResult saveDocument(Database &db, DocKind kind, const SaveInput &input);
// The next number of `date` that no saved document and no entry's lines use.
QString nextFreeNumber(Database &db, DocKind kind, const QDate &date);

// ---------------------------------------------------------------------------
// Pending documents

// Rewrites the header amounts of pending document `number` from its lines
// (updateCheckShdjYfje; the member's totals hook when it has one).
void updatePendingTotals(Database &db, DocKind kind, const QString &number);

// Changing a pending document needs the member's approval right of the
// operator's role `roleSn`: without it each routine below throws DbError with
// approvalRightRefusal's text and writes nothing, whatever window calls it.

// Deletes a line of a pending document; when it was the last line the header
// goes too, else the header amounts follow the lines. One transaction.
// Returns true when the document itself was deleted. Throws DbError when the
// document is not pending.
bool deletePendingLine(Database &db, DocKind kind, const QString &number, qint64 lineId, const QString &roleSn);
// Changes a line of a pending document and updates its amounts; one transaction.
void modifyPendingLine(Database &db, DocKind kind, const QString &number, qint64 lineId,
                       const LineValues &values, const QString &roleSn);
// Adds the picks of `scratchKey` to a pending document and, unless told not
// to (gift lines, amount 0), updates its amounts; one transaction.
int copyScratchToPending(Database &db, DocKind kind, const QString &number, const QString &scratchKey,
                         const QString &roleSn, bool updateTotals = true);

// Deletes a pending document: header and every line, one transaction.
// Returns false (nothing deleted) when the document is not pending.
bool deletePendingDocument(Database &db, DocKind kind, const QString &number, const QString &roleSn);

// ---------------------------------------------------------------------------
// Approval and un-approval

struct ApprovalDialogValues {
    Decimal paid;
    int settlement = 0;
    QString note;
};

struct ApproveOptions {
    QString czyName;
    // The operator's role: approving and un-approving need the member's
    // approval right of this role (checkRight); without it every document is
    // refused with "您没有权限进行" + the right's name + "！".
    QString roleSn;
    QDate today = QDate::currentDate();
    QString xsjgts;       // cs_xsjgts of the payment-difference rule
    // Values of the approval dialog; absent for "审核数据" and the like.
    std::optional<ApprovalDialogValues> dialog;
    // The documents as the window showed them, by number: their versions
    // (documentVersion). A document listed here that another copy of the
    // program or another window changed since is refused, nothing written
    // (ActionResult::changed), so an action books only what was shown.
    QHash<QString, QString> shown;
};

// The refusal of approving or un-approving documents of `kind` by an operator
// of role `roleSn`: "您没有权限进行" + the member's approval right (its caption
// and "审核", as the rights tree names it) + "！"; empty when the role has the
// right (checkRight of the member's rights group and approval position).
QString approvalRightRefusal(Database &db, DocKind kind, const QString &roleSn);

// One document's outcome. `refusal` is the text the operator reads (guard,
// wrong member, not pending); empty when done.
struct ActionResult {
    bool done = false;
    QString refusal;
    // Refused because the document is no longer the version the window showed
    // (ApproveOptions::shown): the window shows it anew.
    bool changed = false;
};


// Approves pending document `number` in one transaction. Refused, with
// nothing written: an operator without the member's approval right
// ("您没有权限进行采购入库审核！"), a document changed since the window showed
// it ("单据‘…’已被其他操作员修改，请重新审核！", see ApproveOptions::shown),
// a document without lines
// ("单据‘…’中没有商品，不能审核！"), a document dated in a settled year
// (settledYearRefusal, naming the year), a document whose supplier or
// customer or one of whose goods no longer exists, and the member's guards. A database error
// rolls back and throws DbError.
ActionResult approveDocument(Database &db, DocKind kind, const QString &number, const ApproveOptions &options);
// Un-approves approved document `number` in one transaction; refused like
// approval for a missing right, a settled year or a document changed since it
// was shown ("单据‘…’已被其他操作员修改，请重新取消审核！"). A number of
// another member (a return's row in a receipt window) is refused with
// "单据‘…’是…单据，请在…窗口中取消审核！".
ActionResult unapproveDocument(Database &db, DocKind kind, const QString &number, const ApproveOptions &options);

// A batch: one transaction per document, in the given order (the member's
// batch order when it has one); refusals, database errors and figures that
// overflow (DecimalOverflow) are collected with their texts, each naming its
// document, and the batch goes on. An operator without the member's
// approval right has every document refused and nothing is tried.
struct BatchResult {
    QStringList done;                      // numbers approved / un-approved
    QList<QPair<QString, QString>> failed; // number and its text
    // The texts of `failed`, one after another (a text repeated for several
    // documents, such as a missing right, once), for one "系统提示" box.
    QString message() const;
};
BatchResult approveDocuments(Database &db, DocKind kind, const QStringList &numbers, const ApproveOptions &options);
BatchResult unapproveDocuments(Database &db, DocKind kind, const QStringList &numbers, const ApproveOptions &options);

// ---------------------------------------------------------------------------
// Member hooks

// The header of a document as the hooks read it.
struct DocHeader {
    QString number;
    QString date;
    QString partySn;
    QString partyName;
    Decimal due;      // as stored (negative for returns)
    Decimal paid;     // as stored
    Decimal discount; // as stored; 0 for members without a discount column
    int settlement = 0;
    QString note;
    QString aName;    // the operator who saved it
    int status = 0;
};
// Reads the header of `number`; false when there is none.
bool readHeader(Database &db, DocKind kind, const QString &number, DocHeader *out);

// The version of document `number` of `kind`: a digest of its header, its
// lines and, once approved, of which movement rows its approval wrote. Any
// change of the document (a line changed, added or deleted, its amounts, an
// approval or un-approval in between) gives another version; empty text when
// there is no such document.
QString documentVersion(Database &db, DocKind kind, const QString &number);
// Reads the header of `number` and its version in one read of the set, for a
// window that shows the document and acts on it later; false when there is none.
bool readShownHeader(Database &db, DocKind kind, const QString &number, DocHeader *out, QString *version);
// For a window that lists documents and acts on them later (a batch, or the
// focused row): runs `read`, which reads the list and returns the numbers of
// the documents it shows, and reads their versions in the same read of the
// set, so each version is that of the document as listed. Returns them by
// number (a number without such a document has none).
QHash<QString, QString> readListedVersions(Database &db, DocKind kind, const std::function<QStringList()> &read);

struct HookContext {
    const DocKindInfo &info;
    const DocHeader &header;
    const ApproveOptions &options;
};

// What a member hands the pattern's approval: values, and the few rules that
// are its own. Approval runs, for every member, in one transaction:
//   settlement (members with a settlement mode: the approval dialog's amount
//   paid, mode and note, the payment-difference rule, and under mode 0 the
//   amount due := amount paid with the difference kept as the discount)
//   -> header approved -> account row (members with one, from the kinds table)
//   -> movement rows (one per line; the member's own rows for the
//   stock-taking) -> goods counters -> the member's further step -> log.
// Un-approval: goods counters taken back (when the member takes them back)
// -> header pending -> account rows deleted -> log; the pattern then deletes
// the movement rows.
struct DocHooks {
    // Approval guard; default canCheckDj(number, header date).
    std::function<QString(Database &, const HookContext &)> approvalRefusal;
    // Un-approval guard; default canUnCheckDj(number).
    std::function<QString(Database &, const HookContext &)> unapprovalRefusal;

    // k_djtxt of the account row: approved as listed, and through the approval dialog.
    QString accountText;
    QString dialogAccountText;
    // The log of an approval: %1 the number, %2 the line count; through the
    // approval dialog (empty: the same text); and the log of an un-approval,
    // followed by the number.
    QString approvedLog;
    QString dialogApprovedLog;
    QString unapprovedLog;
    // The line count of the approval log leaves the discount-goods lines out.
    bool logLeavesOutDiscountGoods = false;

    // Movement rows carry the line's gross profit and its serial numbers g_xlh.
    bool movementProfit = false;
    bool movementSerials = false;

    // Goods counter raised by one per line other than the discount goods
    // (g_cgpl, g_jgpl, g_xspl); empty for none. Un-approval lowers it again
    // when `counterTakenBack`.
    QString counter;
    bool counterTakenBack = false;
    // Each goods keeps the line's price as its last receipt price (g_scjj),
    // and the document's supplier as its supplier (ghs_sn).
    bool keepsLastPrice = false;
    bool keepsSupplier = false;

    // Optional: the member's own movement rows instead of the pattern's (the
    // stock-taking books counted minus book quantity).
    std::function<void(Database &, const HookContext &)> movementRows;
    // Optional: a further approval step after the goods counters (the sale
    // remembers the customer's prices).
    std::function<void(Database &, const HookContext &)> afterApproval;
    // Optional: the order a batch approves the given numbers in (the
    // stock-taking: oldest first).
    std::function<QStringList(Database &, const QStringList &)> batchOrder;

    // Optional: header totals of a pending document after a line change.
    std::function<void(Database &, const DocKindInfo &, const QString &number)> pendingTotals;
    // Optional: a further save refusal (stock-taking dates).
    std::function<QString(Database &, const DocKindInfo &, const SaveInput &)> saveRefusal;
    // Optional: adjusts the header values the save writes.
    std::function<void(Database &, const DocKindInfo &, const SaveInput &, QVariantMap &)> saveHeader;
    // Optional: the price of a barcode line (sales: customer and level prices).
    std::function<Decimal(Database &, const DocKindInfo &, const QString &goodsSn, const QString &partySn)>
        barcodePrice;
};

// Registers a member's hooks (replacing earlier ones). Members without hooks
// cannot be approved: approveDocument throws DbError.
void registerDocHooks(DocKind kind, DocHooks hooks);
const DocHooks *docHooks(DocKind kind);

// Helpers for the members.

// The approval guard of the return members: canCheckDj at the document date,
// then every line's quantity must be above 0
// ("单据‘…’中有数量不大于0的商品，不能审核！"); kGuardOk when neither refuses.
QString returnApprovalRefusal(Database &db, const HookContext &ctx);

// The condition that keeps a header row to its member: the number prefix, and
// the kind column where two members share a table (`alias`.column when given).
// Written from code only.
QString memberCondition(const DocKindInfo &k, const QString &alias = QString());

// The number of the document's lines of goods other than the discount goods.
int goodsLineCount(Database &db, DocKind kind, const QString &number);

// ---------------------------------------------------------------------------
// Kit lines (kit issue and kit requisition)

// A component whose stock does not cover what issuing a kit needs of it.
struct KitShortage {
    QString goodsSn;
    QString goodsName;
    Decimal stock;
    Decimal need;   // the component's quantity over the whole kit x kit count
};
// The components of kit `kitSn` whose stock is below their total need for
// `kitCount` kits (a component named on several rows of the kit counts once,
// with the sum of its rows), in the kit's row order.
QList<KitShortage> kitShortages(Database &db, const QString &kitSn, Decimal kitCount);

// The question asked once before a kit issue with shortages.
inline const QString kKitShortageQuestion =
    QStringLiteral("配料库存数量小于出库数量，出库后将产生负库存，继续出库吗?");

} // namespace jxc
