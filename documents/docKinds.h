#pragma once
// The kinds of business document: one row per member of the document pattern
// (purchase receipt, purchase return, production receipt, defective rework,
// sale, sales return, department requisition, department return,
// stock-taking). A row says everything in which the members differ: tables and
// columns, number prefix, party, rights, texts, templates and optional
// features. The document life (docLogic.h) and the list queries
// (docQueries.h) work from this table; approval is the pattern's, driven by
// this row and the values a member registers (docLogic.h, DocHooks).
//
// Column names are identifiers written here in code, never taken from input.
// An empty column name means the member has no such column.
#include <QList>
#include <QString>
#include <QStringList>

namespace jxc {

enum class DocKind { Cgjh, Cgth, Scrk, Sctk, Spxs, Xsth, Bmly, Bmth, Kcpd };

// Who a document is made out to, and where the party is chosen.
enum class PartyType {
    Supplier,   // jxc_ghsxx, party picker panel
    Customer,   // jxc_khxx, party picker panel
    Department, // jxc_dept, department combo box
    None,       // stock-taking
};

// The optional parts of a document window.
struct DocFeatures {
    bool settlement = false;     // settlement-mode combo box with an editable amount paid
    bool lineImport = false;     // "单据导入": lines from a spreadsheet
    bool barcode = false;        // barcode entry panel
    bool quickNewGoods = false;  // "新商品添加(F9)": create a goods and add it
    bool kitLines = false;       // kit issue / kit requisition (F3)
    bool giftLines = false;      // gift picker and gift lines
    bool approvalDialog = false; // single-document approval dialog with paid amount, mode and note
};

struct DocKindInfo {
    DocKind kind;
    QString className;     // "TF_Cgjh": the window's class (registry name)
    QString caption;       // "采购入库"
    QString prefix;        // document number prefix "CJ"
    QString movementFlag;  // gl_flag of the movement rows approval writes: "cj"
    // Movement codes listed behind a row of the query tab's goods summary
    // (purchase receipts: "cj" and "ct").
    QStringList summaryMovementFlags;
    QString pickerClass;   // "TF_Cgjh_Add"
    QString lineDialogClass; // "TF_Cgjh_Sele"

    // Header table and its columns.
    QString headerTable;   // "jxc_jhd"
    QString hDate;         // j_jhrq
    QString hParty;        // ghs_sn, kh_sn, de_sn; empty for none
    QString hDue;          // amount due (production: document amount); empty for none
    QString hPaid;         // amount paid; empty for none
    QString hStatus;       // 0 pending, 1 approved
    QString hChecker;
    QString hCheckDate;
    QString hNote;
    QString hSettlement;   // settlement mode column; empty for none
    QString hDiscount;     // discount column (j_yhje); empty for none
    // The approved documents list the amount due before the discount (amount
    // due + discount), with the discount before the debt (sales).
    bool queryDueBeforeDiscount = false;
    // Members that share their header table with another member are told
    // apart by this column and value (sc_flag 1 / -1); empty when the number
    // prefix alone tells them apart.
    QString hKindColumn;
    int hKindValue = 0;
    // Header amounts are stored with this sign: -1 for returns and rework,
    // whose headers hold negated totals.
    int amountSign = 1;
    // The document lists show the amounts with the stored minus sign (rework,
    // department returns); otherwise a return's amounts are listed positive.
    bool listsSigned = false;
    // List orders: the pending documents oldest first (else newest first), the
    // query tab's movement rows newest first (else in id order).
    bool pendingOldestFirst = false;
    bool detailNewestFirst = false;
    // The detail view by document number descending, then in row order.
    bool detailByNumber = false;
    // A saved document's lines (pending lines, its print, its rows on the query
    // tab) newest first.
    bool savedLinesNewestFirst = false;
    // The query tab's one key finds a document by its number as well as by its
    // party's name or initials (the returns' "…/单据号：").
    bool queryKeyFindsNumber = false;
    // Quantity totals the header keeps over its lines (the stock-taking's
    // counted and book quantities), listed with the approved documents.
    QStringList hTotals;
    // Computed header columns the document lists add, as "expression AS
    // name" over the header alias h (the stock-taking's difference).
    QString hDerived;
    // Fixed values the save writes besides the life columns, as "column=value"
    // ("ck_sn=", "j_th=0"); integers are written as numbers.
    QStringList hSaveConstants;

    // Line table and its columns.
    QString lineTable;     // "jxc_jhsp"
    QString lPrice;        // jh_dj; empty for none (stock-taking)
    QString lQuantity;     // jh_sl
    QString lAmount;       // jh_zje; empty for none
    QString lNote;         // t_ph; empty for none
    QString lKindColumn;   // sc_flag, ly_flag; empty for none
    int lKindValue = 0;
    // Further line columns a member writes (discount rate, gift mark, book
    // quantity); only these may appear in LineValues::extra.
    QStringList lExtra;
    // A line column shown right after the goods name wherever the line is
    // listed, printed or moved (the gift mark t_zp); empty for none.
    QString lNameSuffix;
    // The line's discount rate; the lists show the net price (price x rate)
    // as column sj. Empty for none.
    QString lRate;
    // Computed line columns the line queries add (written here in code), as
    // "expression AS name" over the line alias l: the stock-taking's difference.
    QString lDerived;
    // The derived line column a print shows in the stored book quantity's place
    // (the stock-taking's "zmsl" for "kc_sl"), so that paper and window agree.
    QString printedBookFrom;
    // Computed columns the movement rows of the query tab add, as "expression AS
    // name" over jxc_goodslist: the stock-taking's counted and book quantities.
    QString movementDerived;
    // Where the scratch row's ts_dj goes: the price column, or for the
    // stock-taking the book quantity kc_sl.
    QString scratchPriceTo;
    // Further scratch columns copied to line columns, as "ts_dzl=ls_dzl".
    QStringList scratchExtraTo;

    // The party.
    PartyType party = PartyType::None;
    QString partyTable;     // jxc_ghsxx, jxc_khxx, jxc_dept
    QString partySnColumn;  // ghs_sn, kh_sn, de_sn
    QString partyNameColumn; // ghs_name, kh_name, de_name
    QString partyForbidColumn; // ghs_forbid, kh_forbid; empty for none
    QString partyWord;      // "供货商", "客户", "部门"
    QString accountType;    // k_type of the account ledger: "ghs", "kh"; empty when no account row
    QString accountRowKind; // k_djlx: "CJ", "CT", "XS", "XT"; empty when none

    // Rights: the window opens with right `entryRight` or `approveRight` of
    // `rightsGroup`; the pending tab and un-approval need `approveRight`.
    QString rightsGroup;   // "cggl"
    int entryRight = 0;
    int approveRight = 0;

    // Texts.
    QString noLinesMessage;       // "单据中没有业务发生，不能保存！"
    QString partyMissingMessage;  // "请选择供货商！"; empty for no party
    QString saveQuestion;         // asked before the save
    QString saveLogPrefix;        // "增加未审核进货单": + number + "，共" + n + "种商品"
    QString queryTypeText;        // the document view's type column: "采购入库"

    // Print templates under report/: with prices, and for operators without
    // right qtcz 13 (same as `printTemplate` when the member has no such variant).
    QString printTemplate;        // "cgjh.fr3"
    QString printTemplateNoPrice; // "cgjh2.fr3"

    // Note texts pass the text sanitizer before they are stored.
    bool noteSanitized = false;
    // The amount due of the entry tab and of a pending document leaves the
    // discount-goods lines out.
    bool dueExcludesDiscountGoods = true;
    // A line change of a pending document rewrites the amount paid too (to the
    // new amount due); otherwise only the amount due follows the lines.
    bool pendingChangeSetsPaid = false;
    // The amount due a line change of a pending document writes leaves the
    // discount-goods lines out.
    bool pendingDueExcludesDiscountGoods = false;
    // Picks of goods the document already has become further lines (sales:
    // a goods sold and given as a gift); otherwise they are left out.
    bool picksRepeatGoods = false;
    // Deleting a line of the document being entered deletes every line of the
    // same goods on it (members whose kit or barcode steps may repeat a goods).
    bool deleteTakesGoods = false;
    // The line dialog's refusal of a quantity not above 0, when the member has
    // its own text (department documents); empty: the pattern's texts.
    QString zeroQuantityMessage;
    // The line dialog's refusal of a quantity above the stock the dialog
    // shows, for members that issue from stock; empty: no stock limit.
    QString stockLimitMessage;
    // Barcode entry takes the goods' price from this goods column.
    QString barcodePriceColumn;   // g_jj, g_pjjj
    // Barcode entry accepts disabled goods (the discount goods never).
    bool barcodeAcceptsDisabled = false;

    DocFeatures features;

    bool hasParty() const { return party != PartyType::None; }
    bool hasAccountRow() const { return !accountRowKind.isEmpty(); }
};

// The row of a kind.
const DocKindInfo &docKind(DocKind kind);
// All nine rows, in the order of DocKind.
const QList<const DocKindInfo *> &docKinds();
// The row registered under a window class name ("TF_Cgjh"); nullptr when none.
const DocKindInfo *docKindByClass(const QString &className);
// The member whose documents carry the number's prefix ("CT..." gives the
// purchase return); nullptr when no member has it.
const DocKindInfo *docKindByNumber(const QString &number);

} // namespace jxc
