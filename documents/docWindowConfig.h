#pragma once
// What a document window shows differently per member, beyond the kinds table
// of the logic (documents/docKinds.h, which holds the tables, rights, texts,
// templates and optional features): tab captions, the party field's
// behaviour, the captions of the line columns, the picker and line dialog
// texts and the titles of the list reports. A member fills in only what
// differs from the defaults, which are those of the purchase receipt.
#include "documents/docKinds.h"
#include "documents/docLogic.h"

#include <QList>
#include <QPair>
#include <QString>

namespace jxc {

// How a grid column's value is shown, and which switches hide it.
enum class ColumnValue {
    Text,
    Price,    // amount format; hidden with the prices (right qtcz 13 where the member asks for it)
    // Amount format with a footer sum; hidden with the prices: a line's amount, and a
    // document's amounts, which are sums of its lines' prices.
    Amount,
    Quantity, // quantity format with a footer sum
    Stock,    // quantity format, no sum
    Color,    // hidden unless parameter cs_ys is on
    Note,     // line note: hidden unless parameter cs_possk is on
    Count,    // first column: the footer counts the rows after "记录数："
    Rate,     // a discount rate, "0.0000"
    Percent,  // a ratio in per cent, "0.00"
};

// What an item of the pending list's context menu does.
enum class PendingItem { Approve, View, Delete, Export, Print };

struct DocColumn {
    QString field;
    QString caption;
    int width = 90;
    ColumnValue value = ColumnValue::Text;
    // Hidden until the operator shows it from the menu of the column heads.
    bool optional = false;
};

// A member's own columns of a list or print: the fields in order, each with its
// caption (empty: the pattern's caption of that field). An empty list keeps
// the pattern's columns.
struct ColumnPick {
    QString field;
    QString caption;
};
using ColumnPicks = QList<ColumnPick>;

// A column of a list report kept in the window.
struct DocReportColumn {
    QString caption;
    QString field;
    double width = 20; // mm, scaled to the paper
    ColumnValue value = ColumnValue::Text;
};

struct DocWindowConfig {
    DocKind kind = DocKind::Cgjh;

    // Tabs and the entry tab's texts.
    QString entryTab, pendingTab, queryTab;
    QString entryTitle;                      // heading over the entry fields: "采购入库单"
    QString dateCaption = QStringLiteral("开单日期：");
    QString addGoodsCaption = QStringLiteral("老商品添加(F2)");
    QString importCaption = QStringLiteral("单据导入"); // the line import button (members with one)
    QString dueCaption = QStringLiteral("应付金额：");
    QString paidCaption = QStringLiteral("实付金额：");
    // The captions of the amounts in the pending and query lists and their
    // prints; empty: the entry tab's captions without the colon.
    QString listDueCaption, listPaidCaption;
    QString listedDue() const { return listDueCaption.isEmpty() ? dueCaption.chopped(1) : listDueCaption; }
    QString listedPaid() const { return listPaidCaption.isEmpty() ? paidCaption.chopped(1) : listPaidCaption; }
    // Members without a settlement box show this fixed text in its place
    // (where the rest of the amount goes); empty: nothing.
    QString settlementText;
    // The kit button of the entry tab (F3), for members with kit lines; a member
    // with its own kit step overrides DocumentWindow::btnKitClick.
    QString kitCaption = QStringLiteral("材料套料出库(F3)");
    // Read-only quantity totals under the entry grid, in place of the amounts:
    // caption and the summed line column (stock-taking: book and counted).
    QList<QPair<QString, QString>> entryTotals;
    // The question before a line of the entry is deleted.
    QString deleteLineQuestion = QStringLiteral("您确定要删除当前选中的商品吗！");
    // The amount field holds a document total the operator may overwrite (the
    // amount due is not shown); the save stores it as the total.
    bool typedTotal = false;
    // The amount due reads as a plain label: "0", without its "￥" sign, while
    // the entry has no lines.
    bool dueLabel = false;

    // The party field of the entry tab and its picker panel.
    bool typingOpensPartyPicker = true;      // typing in the field shows and filters the panel
    bool partyPickerAdds = true;             // the panel's "添加…(F8)"
    bool partyFixedByLines = false;          // the party cannot change while the entry has lines
    bool addGoodsNeedsParty = false;         // adding goods asks for a party first
    bool partyChooser = true;                // chooser panel over the pending and query tabs
    // Department members choose the department from a box with this caption;
    // its last item opens the department list.
    QString departmentCaption = QStringLiteral("部门：");

    // Prices and amounts of lines are hidden from operators without right qtcz 13.
    bool pricesNeedRight = true;
    // The query period starts on the first day of the month this many months back.
    int queryMonthsBack = 0;
    QString pendingPartyCaption = QStringLiteral("供货商名称：");
    QString pendingDocCaption = QStringLiteral("请输入单据相关信息进行查询：");
    QString queryPartyCaption = QStringLiteral("供货商名称：");
    // The items of the pending list's context menu, in order: approving the
    // focused document (through the approval dialog for members with one, else
    // directly after a question), previewing, deleting it, exporting and
    // printing the list.
    QList<QPair<PendingItem, QString>> pendingMenu = {
        {PendingItem::Approve, QStringLiteral("单据审核(&W)")},
        {PendingItem::View, QStringLiteral("查看单据(&X)")},
        {PendingItem::Delete, QStringLiteral("删除单据(&Y)")},
        {PendingItem::Export, QStringLiteral("导出Excel表(&E)")},
        {PendingItem::Print, QStringLiteral("打印(&Z)")},
    };
    // The two-item menu of the members that approve after a question.
    static QList<QPair<PendingItem, QString>> viewAndApproveMenu(const QString &approve = QStringLiteral("审核单据(&Z)"))
    {
        return {{PendingItem::View, QStringLiteral("查看单据(&Y)")}, {PendingItem::Approve, approve}};
    }
    // The party column of the pending list and of its print; empty: the party word.
    QString pendingPartyColumnCaption, pendingReportPartyCaption;
    // The pending list's print shows the unpaid amount.
    bool pendingReportUnpaid = true;
    // The captions of the pending lines' quantity and amount; empty: those of the entry.
    QString pendingQuantityCaption, pendingAmountCaption;
    // The query tab's key field beside the period: document number in the
    // document view, goods number, name or initials in the others.
    bool queryKeyField = false;
    // The query tab's party key takes every character as typed (the other key
    // fields refuse ! " # $ % & ' , ? @).
    bool queryPartyKeyTakesAll = false;

    // The header date's caption in the pending list, and in the approved
    // documents' list.
    QString listDateCaption = QStringLiteral("开单日期");
    QString documentDateCaption = QStringLiteral("日期");
    QString documentOperatorCaption = QStringLiteral("操作员");
    // The member's own columns of the pending lines, the approved documents and
    // the rows under them, the goods summary and the rows behind a summary row,
    // and the movement detail; empty: the pattern's.
    ColumnPicks pendingLinePicks, documentPicks, documentRowPicks, summaryPicks, summaryRowPicks, detailPicks;
    // The fixed explanation under the pending tab's buttons; empty: none.
    QString pendingExplanation;
    // Header totals shown after the date in the pending and approved document
    // lists (the stock-taking's counted, book and difference quantities).
    QList<DocColumn> headerTotalColumns;
    // Columns the pending document's lines show after the line columns (the
    // stock-taking's difference, the goods' cost and the difference's value).
    QList<DocColumn> pendingLineExtraColumns;
    // The query tab offers the goods summary view ("汇总表").
    bool summaryView = true;
    // The summary's department column (department members).
    QString summaryDepartmentCaption = QStringLiteral("部门");

    // Line columns of the entry grid (after the goods' own columns); empty:
    // price, quantity, amount and note of the kind with these captions.
    QList<DocColumn> lineColumns;
    QString priceCaption = QStringLiteral("单价");
    QString quantityCaption = QStringLiteral("数量");
    QString amountCaption = QStringLiteral("总金额");
    // The entry grid leads with the goods number.
    bool entryGoodsNumber = false;
    // Columns the query tab's movement rows show before their quantity (in the
    // document lines, the detail view and its print): the stock-taking's counted
    // and book quantities.
    QList<DocColumn> movementColumns;

    // Goods picker and line dialog.
    QString pickerCaption;                   // "增加商品(采购进货)"
    // Keys over the tabs: F2 opens the goods picker for the document being
    // entered whichever tab shows (else it searches the pending and query
    // tabs); the keys F2 and Esc act on the entry tab only.
    bool f2AddsOnEveryTab = false;
    bool keysOnEntryTabOnly = false;
    // Asked when the picker closes with picks not yet taken over.
    QString pickerCloseQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    QString lineCaption;                     // "商品信息(采购进货)"
    QString linePriceCaption = QStringLiteral("参考进价：");
    QString pickPriceCaption = QStringLiteral("进价");   // the picks' price column
    QString pickerPriceField = QStringLiteral("g_jj");  // the goods lists' price column
    QString pickerPriceCaption = QStringLiteral("参考进价");
    QString pickerCountCaption = QStringLiteral("合计："); // before the count under the goods list
    bool pickerGiftsOnly = false;            // the gift picker: goods marked as gifts only
    // Picks added to a pending document rewrite its amounts from the lines;
    // the gift picker's lines carry amount 0 and leave the amounts as saved.
    bool pickerUpdatesPendingTotals = true;
    bool lineHasAmount = true;               // the line dialog's amount field
    bool lineShowsLastPrice = true;          // ... and the last purchase price beside it
    QString historyCaption = QStringLiteral("最近十次采购记录："); // over the line dialog's last lines
    bool pickerPartyFilter = true;           // "只显示当前供货商的商品信息"
    bool pickerAddsGoods = true;             // the picker's "添加新商品"
    bool lineShowsLastPurchases = true;      // the line dialog's last ten purchases
    bool linePriceIsCost = false;            // the line's price starts at the goods' moving-average cost
    bool linePriceReadOnly = false;          // ... and cannot be changed
    // Stock-taking: the line has no price; the quantity counted starts at the
    // goods' stock, which the line keeps as its book quantity.
    bool lineCountsStock = false;
    // The picker offers only goods received from the document's supplier when
    // this parameter is on (empty: never).
    QString pickerReceivedOnlyParam;
    // Picks of goods without stock are allowed when this parameter is on.
    QString pickerZeroStockParam;

    // List reports kept in the window.
    // The summary and detail prints are headed "打印时间：" with the date and
    // time (else "打印日期：" with the date), and every list print numbers its rows.
    bool listPrintTime = false;
    bool listPrintRowNumbers = false;
    // The caption of the period over the document view's print.
    QString documentReportPeriodCaption = QStringLiteral("统计日期：");
    // The member's own columns of the summary and detail prints; empty: the pattern's.
    ColumnPicks summaryReportPicks, detailReportPicks;
    QString pendingReportTitle;              // "采购审核单据清单"
    QString documentReportTitle;             // "供货商采购业务单据表"
    // The document report is titled after the party key ("<key>销售单据"), or
    // this text when the key is empty; empty: the fixed title above.
    QString documentReportAllParties;
    QString documentTypeCaption = QStringLiteral("类型");
    // Footer lines of the document report: caption and the summed field.
    QList<QPair<QString, QString>> documentReportSums = {
        {QStringLiteral("应付合计金额："), QStringLiteral("yfje")},
        {QStringLiteral("实付合计金额："), QStringLiteral("sfje")},
        {QStringLiteral("欠款合计金额："), QStringLiteral("wfje")},
    };
    QString summaryReportTitle;              // "商品采购进货汇总表"
    QString detailReportTitle;               // "商品采购进货明细表"
    QString detailNumberCaption = QStringLiteral("进货单号");
    // The detail print shows the goods number (and, for department members,
    // the department and the operator).
    bool detailReportGoodsNumber = false;
    // The detail print names the party of each row after its spec.
    bool detailReportParty = false;
    // The summary and detail prints add the goods' colour.
    bool reportColor = false;
    // The detail print adds the approval date, operator and approver of each row.
    bool detailReportApproval = false;
    // The detail view offers each movement row's profit (gl_lr) and profit
    // rate, hidden until the operator shows them.
    bool detailProfit = false;
};

} // namespace jxc
