/*
 * Describes the nine kinds of business document as table rows that other code reads in place of
 * branching by kind. buildKinds() makes each row in the same way: member() fills the identity and
 * the common texts, setHeader(), setLines() and setParty() derive column names from a short
 * prefix, and the block then overrides whatever differs. Because of that, an override has to come
 * after the helper that sets the same field. table() builds the list once and keeps it for the
 * life of the program, and the four public lookups hand out references or pointers into it.
 * Stock-taking also gets SQL expressions, built as text by stockTakingSql().
 */
#include "documents/docKinds.h"

namespace jxc {

namespace {

// The columns a stock-taking line adds (LineColumns): book quantity zmsl, difference cysl, cost
// g_pjjj and value ykje. A pending document (or one without a header yet) is valued
// against the movement ledger's running stock, value and cost of the goods at its
// date as the ledger stands now (see stockCountOf in stock/stockLogic.h); an
// approved one shows what its approval booked.
enum class StockTakingSql { LineColumns, PendingBook };

// Returns SQL text for a query that has jxc_kcpdsp under the alias l. LineColumns gives four named
// columns for a select list; PendingBook gives one bare expression, which the header's derived
// columns wrap in sum().
QString stockTakingSql(StockTakingSql part)
{
    // Takes one column from the newest movement row of the goods up to the document's date, the
    // highest id winning within a date. IS NOT keeps rows whose gl_djh is NULL, which <> would
    // drop, while leaving out the document's own rows. Without a header or date the limit becomes
    // '9999', which sorts after ordinary year-first date text, so the latest row counts.
    const auto ledger = [](const char *column) {
        return QStringLiteral("(SELECT m.%1 FROM jxc_goodslist m WHERE m.g_sn = l.g_sn AND m.gl_djh IS NOT l.gl_djh"
                              " AND m.gl_kdrq <= coalesce((SELECT pdh.pd_rq FROM jxc_kcpd pdh WHERE pdh.gl_djh = l.gl_djh"
                              " ORDER BY pdh.id LIMIT 1), '9999') ORDER BY m.gl_kdrq DESC, m.id DESC LIMIT 1)")
            .arg(QLatin1String(column));
    };
    // Reads back what approval wrote for this line. Number and goods alone are ambiguous when a
    // goods is counted twice, so the row's quantity must also equal the line's difference: counted
    // 12 against a stored 10 looks for gl_sl = 2. The tolerance absorbs floating-point noise, and
    // no matching row gives 0.
    const auto booked = [](const char *column) {
        return QStringLiteral("coalesce((SELECT m.%1 FROM jxc_goodslist m WHERE m.gl_djh = l.gl_djh AND m.g_sn = l.g_sn"
                              " AND m.gl_flag = 'pd' AND abs(m.gl_sl - (coalesce(l.pd_sl, 0) - coalesce(l.kc_sl, 0)))"
                              " < 0.0000005 ORDER BY m.id LIMIT 1), 0)")
            .arg(QLatin1String(column));
    };
    // The ledger subquery is NULL for a goods without an earlier movement; coalesce makes that 0,
    // so the comparisons with 0 below still work.
    const QString stock = QStringLiteral("coalesce(%1, 0)").arg(ledger("gl_kc"));
    const QString value = QStringLiteral("coalesce(%1, 0)").arg(ledger("gl_kczje"));
    const QString storedCost = QStringLiteral("coalesce(%1, 0)").arg(ledger("gl_pjjj"));
    // A goods counted twice: the count of its line before.
    const QString earlier = QStringLiteral("(SELECT coalesce(e.pd_sl, 0) FROM jxc_kcpdsp e WHERE e.gl_djh = l.gl_djh"
                                           " AND e.g_sn = l.g_sn AND e.id < l.id ORDER BY e.id DESC LIMIT 1)");
    // The first header row by id decides, as it does for the date in the ledger lookup. A missing
    // header or a NULL status counts as 0, so the line is treated as pending.
    const QString approved = QStringLiteral("coalesce((SELECT pdh.pd_status FROM jxc_kcpd pdh WHERE pdh.gl_djh = l.gl_djh"
                                            " ORDER BY pdh.id LIMIT 1), 0) <> 0");
    // The subquery for the earlier line turns a NULL count into 0, so it is NULL only when there
    // is no earlier line, and only then does the ledger stock apply. With stock 10 and counts of 8
    // and then 9, the book quantities are 10 and 8 and the differences -2 and +1, which together
    // give the true change of -1.
    const QString book = QStringLiteral("coalesce(%1, %2)").arg(earlier, stock);
    if (part == StockTakingSql::PendingBook)
        return book;
    const QString counted = QStringLiteral("coalesce(l.pd_sl, 0)");
    // The factor 1.0 forces a fractional division where SQL would divide two integers as integers.
    // Stock 3 worth 10 gives 3.333333. At stock 0 the stored cost is used, which also avoids
    // dividing by zero.
    const QString cost = QStringLiteral("CASE WHEN %1 = 0 THEN %2 ELSE round(1.0 * %3 / %1, 6) END").arg(stock, storedCost, value);
    // The parentheses are part of the text because the expression is multiplied below; without
    // them only the book quantity would be multiplied.
    const QString diff = QStringLiteral("(%1 - %2)").arg(counted, book);
    // The value moved: all of it when nothing is left, else the difference at the
    // running cost (value / stock, the stored cost at no stock).
    const QString moved = QStringLiteral("CASE WHEN %1 IS NULL AND %2 = 0 THEN -%3"
                                         " WHEN %4 = 0 THEN round(%5 * %6, 6)"
                                         " WHEN %1 IS NULL THEN round(1.0 * %5 * %3 / %4, 6)"
                                         " ELSE round(%5 * (%7), 6) END")
                              .arg(earlier, counted, value, stock, diff, storedCost, cost);
    // The cysl column repeats the zmsl expression because a select list cannot refer to its own
    // aliases. For a pending line with stock 3 worth 10, a count of 1 moves -2 * 10 / 3 =
    // -6.666667, dividing last to keep precision. A count of 0 moves exactly -10, so no rounding
    // remainder stays in the ledger. A second line of the same goods multiplies its difference by
    // the already rounded cost.
    return QStringLiteral("CASE WHEN %1 THEN coalesce(l.kc_sl, 0) ELSE %2 END AS zmsl,"
                          " %3 - CASE WHEN %1 THEN coalesce(l.kc_sl, 0) ELSE %2 END AS cysl,"
                          " CASE WHEN %1 THEN %4 ELSE %5 END AS g_pjjj,"
                          " CASE WHEN %1 THEN %6 ELSE %7 END AS ykje")
        .arg(approved, book, counted, booked("gl_dj"), cost, booked("gl_zje"), moved);
}


// member() copies this text and the next into every row. They are namespace-scope objects, so the
// table must not be asked for from another file's static initializer, which may run before they
// are constructed.
const QString kNoLines = QStringLiteral("单据中没有业务发生，不能保存！");
const QString kPendingQuestion = QStringLiteral(
    "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的单据，可以在“待审核\r\n\r\n单据”面板中，进行修改及审核操作！");

// The party table's columns of a customer or supplier: "<p>_sn", "<p>_name", "<p>_forbid".
void setPartyTable(DocKindInfo &k, const char *table, const char *p, const QString &word)
{
    // One prefix yields the column names and the account type: "kh" gives kh_sn, kh_name,
    // kh_forbid and accountType "kh". Whether an account row applies is decided separately by
    // accountRowKind, which the caller sets.
    const QString pre = QString::fromLatin1(p);
    k.partyTable = QString::fromLatin1(table);
    k.partySnColumn = pre + QStringLiteral("_sn");
    k.partyNameColumn = pre + QStringLiteral("_name");
    k.partyForbidColumn = pre + QStringLiteral("_forbid");
    k.partyWord = word;
    k.partyMissingMessage = QStringLiteral("请选择") + word + QStringLiteral("！");
    k.accountType = pre;
}

// The party columns of the three party kinds.
void setParty(DocKindInfo &k, PartyType type)
{
    // Call this before setting a party text of the member's own, since it overwrites
    // partyMissingMessage for suppliers and customers.
    k.party = type;
    switch (type) {
    case PartyType::Supplier:
        setPartyTable(k, "jxc_ghsxx", "ghs", QStringLiteral("供货商"));
        break;
    case PartyType::Customer:
        setPartyTable(k, "jxc_khxx", "kh", QStringLiteral("客户"));
        break;
    case PartyType::Department:
        // Filled by hand because setPartyTable() would also name a forbid column and an account
        // type, which departments leave empty. partyMissingMessage stays empty too, so each
        // department member sets its own afterwards.
        k.partyTable = QStringLiteral("jxc_dept");
        k.partySnColumn = QStringLiteral("de_sn");
        k.partyNameColumn = QStringLiteral("de_name");
        k.partyWord = QStringLiteral("部门");
        break;
    case PartyType::None:
        break;
    }
}

// Header columns of the four header shapes.
void setHeader(DocKindInfo &k, const char *table, const char *p, const char *date)
{
    // The prefix "j" gives j_status, j_checker, j_chkrq and j_note. The date column is passed
    // whole because it does not follow from the prefix: both return tables use "th", but one has
    // th_thrq and the other th_xsrq. Party, amount and settlement columns are left to the caller.
    const QString pre = QString::fromLatin1(p);
    k.headerTable = QString::fromLatin1(table);
    k.hDate = QString::fromLatin1(date);
    k.hStatus = pre + QStringLiteral("_status");
    k.hChecker = pre + QStringLiteral("_checker");
    k.hCheckDate = pre + QStringLiteral("_chkrq");
    k.hNote = pre + QStringLiteral("_note");
}

// Derives the price, quantity and amount columns from the prefix, so "jh" gives jh_dj, jh_sl and
// jh_zje. The note column is t_ph whatever the prefix, and the scratch price goes to the price
// column. A member without a price must not use this helper, because an empty name is what marks a
// column as absent.
void setLines(DocKindInfo &k, const char *table, const char *p)
{
    const QString pre = QString::fromLatin1(p);
    k.lineTable = QString::fromLatin1(table);
    k.lPrice = pre + QStringLiteral("_dj");
    k.lQuantity = pre + QStringLiteral("_sl");
    k.lAmount = pre + QStringLiteral("_zje");
    k.lNote = QStringLiteral("t_ph");
    k.scratchPriceTo = k.lPrice;
}

// What every member names: window class, caption, number prefix, movement
// code, picker and line dialog, rights and print template; the common texts.
DocKindInfo member(DocKind kind, const char *cls, const char *caption, const char *prefix, const char *flag,
                   const char *picker, const char *lineDialog, const char *rights, int entry, int approve,
                   const char *printTemplate)
{
    // Only the kind is given here; the other fields start from the defaults in the struct, so a
    // row needs to state only what departs from them.
    DocKindInfo k{kind};
    k.className = QString::fromLatin1(cls);
    // The caption holds Chinese text and needs UTF-8 decoding; the other arguments are plain ASCII
    // identifiers and file names.
    k.caption = QString::fromUtf8(caption);
    k.prefix = QString::fromLatin1(prefix);
    k.movementFlag = QString::fromLatin1(flag);
    k.pickerClass = QString::fromLatin1(picker);
    k.lineDialogClass = QString::fromLatin1(lineDialog);
    k.rightsGroup = QString::fromLatin1(rights);
    k.entryRight = entry;
    k.approveRight = approve;
    k.printTemplate = QString::fromLatin1(printTemplate);
    // Defaults to the priced template, so a member without a second variant still has a usable
    // name. The assignments from here on are fallbacks that a block may replace.
    k.printTemplateNoPrice = k.printTemplate;
    k.noLinesMessage = kNoLines;
    k.saveQuestion = kPendingQuestion;
    k.queryTypeText = k.caption;
    return k;
}

// The order of the appends must match the order of DocKind, because docKind() uses the enum value
// as an index. A new kind needs its row at the same position as its enumerator.
QList<DocKindInfo> buildKinds()
{
    QList<DocKindInfo> all;

    {
        DocKindInfo k = member(DocKind::Cgjh, "TF_Cgjh", "采购入库", "CJ", "cj", "TF_Cgjh_Add", "TF_Cgjh_Sele", "cggl",
                               1, 2, "cgjh.fr3");
        // Set here because the goods summary of purchases also covers returns. Rows that leave
        // this list empty get their own movement code in table().
        k.summaryMovementFlags = {QStringLiteral("cj"), QStringLiteral("ct")};
        setHeader(k, "jxc_jhd", "j", "j_jhrq");
        k.hParty = QStringLiteral("ghs_sn");
        k.hDue = QStringLiteral("j_yfje");
        k.hPaid = QStringLiteral("j_sfje");
        k.hSettlement = QStringLiteral("j_jsfs");
        k.hDiscount = QStringLiteral("j_yhje");
        k.hSaveConstants = {QStringLiteral("ck_sn="), QStringLiteral("u_sn="), QStringLiteral("j_yhje=0"),
                            QStringLiteral("j_th=0")};
        setLines(k, "jxc_jhsp", "jh");
        setParty(k, PartyType::Supplier);
        k.accountRowKind = QStringLiteral("CJ");
        // Replaces the common question from member() with one that names the purchase order panel.
        k.saveQuestion = QStringLiteral(
            "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购单，可以在“待审核采\r\n\r\n购单”面板中，进行修改及审核操作！");
        k.saveLogPrefix = QStringLiteral("增加未审核进货单");
        k.printTemplateNoPrice = QStringLiteral("cgjh2.fr3");
        k.barcodePriceColumn = QStringLiteral("g_jj");
        k.features.settlement = true;
        k.features.lineImport = true;
        k.features.barcode = true;
        k.features.quickNewGoods = true;
        k.features.approvalDialog = true;
        all << k;
    }
    {
        DocKindInfo k = member(DocKind::Cgth, "TF_Cgth", "采购退货", "CT", "ct", "TF_Cgth_Add", "TF_Cgth_Sele", "cggl",
                               3, 4, "cgth.fr3");
        setHeader(k, "jxc_thd", "th", "th_thrq");
        k.hParty = QStringLiteral("ghs_sn");
        k.hDue = QStringLiteral("th_yfje");
        k.hPaid = QStringLiteral("th_sfje");
        k.hSettlement = QStringLiteral("th_jsfs");
        // A return of 100 is therefore held in the header as -100. As listsSigned stays false, the
        // lists show it as positive.
        k.amountSign = -1;
        // The settlement feature is off for this member, so there is no combo box to choose a
        // mode; the mode column gets its value from this fixed entry instead.
        k.hSaveConstants = {QStringLiteral("ck_sn="), QStringLiteral("u_sn="), QStringLiteral("th_qk=0"),
                            QStringLiteral("th_jsfs=1")};
        setLines(k, "jxc_thsp", "th");
        setParty(k, PartyType::Supplier);
        k.accountRowKind = QStringLiteral("CT");
        k.noLinesMessage = QStringLiteral("没有可保存的商品！");
        k.saveLogPrefix = QStringLiteral("增加未审核退货单");
        k.printTemplateNoPrice = QStringLiteral("cgth2.fr3");
        k.queryKeyFindsNumber = true;
        k.dueExcludesDiscountGoods = false;
        k.pendingChangeSetsPaid = true;
        all << k;
    }
    // Both kinds use the same header and line tables, so one body builds both rows. false comes
    // first because Scrk precedes Sctk in DocKind.
    for (const bool rework : {false, true}) {
        DocKindInfo k = rework ? member(DocKind::Sctk, "TF_Sctk", "次品返工", "ST", "st", "TF_Scrk_Add", "TF_Scrk_Sele",
                                        "cggl", 7, 8, "sctkd.fr3")
                               : member(DocKind::Scrk, "TF_Scrk", "生产入库", "SC", "sc", "TF_Scrk_Add", "TF_Scrk_Sele",
                                        "cggl", 5, 6, "scrkd.fr3");
        setHeader(k, "jxc_scrkd", "sc", "sc_rq");
        k.hParty = QStringLiteral("de_sn");
        k.hDue = QStringLiteral("sc_yfje");
        k.hPaid = QStringLiteral("sc_sfje");
        // Receipts carry 1 and rework -1 in sc_flag, on the header as well as on the lines. A
        // query on these shared tables has to filter by it or it mixes the two kinds.
        k.hKindColumn = QStringLiteral("sc_flag");
        k.hKindValue = rework ? -1 : 1;
        k.amountSign = rework ? -1 : 1;
        k.listsSigned = rework;
        k.pendingOldestFirst = true;
        k.detailNewestFirst = true;
        k.hSaveConstants = {QStringLiteral("ck_sn="), QStringLiteral("u_sn=")};
        if (rework)
            k.hSaveConstants << QStringLiteral("ghs_sn=");
        setLines(k, "jxc_scrksp", "sc");
        k.lKindColumn = QStringLiteral("sc_flag");
        k.lKindValue = rework ? -1 : 1;
        setParty(k, PartyType::Department);
        // Must follow setParty(), which leaves this text empty for a department.
        k.partyMissingMessage = QStringLiteral("请选择生产部门！");
        k.saveLogPrefix = rework ? QStringLiteral("增加次品返工商品") : QStringLiteral("增加未审核生产入库单");
        k.queryTypeText = rework ? QStringLiteral("退库单") : QStringLiteral("入库单");
        k.noteSanitized = true;
        k.pendingChangeSetsPaid = true;
        k.pendingDueExcludesDiscountGoods = true;
        k.barcodePriceColumn = QStringLiteral("g_pjjj");
        k.features.barcode = !rework;
        k.deleteTakesGoods = true;
        all << k;
    }
    {
        DocKindInfo k = member(DocKind::Spxs, "TF_Spxs", "商品销售", "XS", "xs", "TF_Spxs_Add", "TF_Spxs_Sele", "xsgl",
                               1, 2, "spxs.fr3");
        setHeader(k, "jxc_lsxsd", "ls", "ls_xsrq");
        k.hParty = QStringLiteral("kh_sn");
        k.hDue = QStringLiteral("ls_yfje");
        k.hPaid = QStringLiteral("ls_sfje");
        k.hSettlement = QStringLiteral("ls_jsfs");
        k.hDiscount = QStringLiteral("ls_yhje");
        // An amount due of 95 with a discount of 5 is listed as 100, followed by the discount.
        k.queryDueBeforeDiscount = true;
        k.hSaveConstants = {QStringLiteral("ck_sn="), QStringLiteral("u_sn="), QStringLiteral("ls_yhje=0"),
                            QStringLiteral("ls_th=0")};
        setLines(k, "jxc_lsxssp", "ls");
        // Lists the line columns that sales have beyond the common ones. The targets on the right
        // side of scratchExtraTo below are among them, so a new mapping needs its column added
        // here as well.
        k.lExtra = {QStringLiteral("ls_dzl"), QStringLiteral("ls_zhje"), QStringLiteral("t_zp")};
        k.lNameSuffix = QStringLiteral("t_zp");
        k.lRate = QStringLiteral("ls_dzl");
        // The same goods may be sold and also given as a gift on one document, so a repeated pick
        // has to become a line of its own.
        k.picksRepeatGoods = true;
        k.scratchExtraTo = {QStringLiteral("ts_dzl=ls_dzl"), QStringLiteral("ts_zhdj=ls_zhje"),
                            QStringLiteral("t_zp=t_zp")};
        setParty(k, PartyType::Customer);
        k.accountRowKind = QStringLiteral("XS");
        k.saveLogPrefix = QStringLiteral("增加未审核销售单");
        k.queryTypeText = QStringLiteral("商品销售付款");
        k.pendingChangeSetsPaid = true;
        k.barcodeAcceptsDisabled = true;
        k.features.settlement = true;
        k.features.lineImport = true;
        k.features.barcode = true;
        k.features.kitLines = true;
        k.features.giftLines = true;
        k.features.approvalDialog = true;
        all << k;
    }
    {
        DocKindInfo k = member(DocKind::Xsth, "TF_Xsth", "顾客退货", "XT", "xt", "TF_Xsth_Add", "TF_Xsth_Sele", "xsgl",
                               3, 4, "xsth.fr3");
        // The prefix is the same as for purchase returns, but table and date column differ, so the
        // two share column names and no rows.
        setHeader(k, "jxc_xsthd", "th", "th_xsrq");
        k.hParty = QStringLiteral("kh_sn");
        k.hDue = QStringLiteral("th_yfje");
        k.hPaid = QStringLiteral("th_sfje");
        k.hSettlement = QStringLiteral("th_jsfs");
        k.amountSign = -1;
        k.hSaveConstants = {QStringLiteral("ck_sn="), QStringLiteral("u_sn="), QStringLiteral("th_qk=0"),
                            QStringLiteral("th_jsfs=1")};
        setLines(k, "jxc_xsthsp", "th");
        k.lExtra = {QStringLiteral("th_dzl"), QStringLiteral("th_zhje")};
        k.scratchExtraTo = {QStringLiteral("ts_dzl=th_dzl")};
        setParty(k, PartyType::Customer);
        k.accountRowKind = QStringLiteral("XT");
        k.queryTypeText = QStringLiteral("销售退货");
        k.noLinesMessage = QStringLiteral("单据中没有发生业务，不能保存！");
        k.saveLogPrefix = QStringLiteral("增加未审核顾客退货单");
        k.queryKeyFindsNumber = true;
        k.dueExcludesDiscountGoods = false;
        k.pendingChangeSetsPaid = true;
        all << k;
    }
    // Requisition and return share their tables as the production pair does, and false again comes
    // first to keep the order of DocKind. No header kind column is set here: headers are told
    // apart by the number prefix, LY or LT, while the lines carry ly_flag as 1 or -1.
    for (const bool back : {false, true}) {
        DocKindInfo k = back ? member(DocKind::Bmth, "TF_Bmth", "部门退回", "LT", "lt", "TF_Bmly_Add", "TF_Bmly_Sele",
                                      "xsgl", 7, 8, "bmthd.fr3")
                             : member(DocKind::Bmly, "TF_Bmly", "部门领用", "LY", "ly", "TF_Bmly_Add", "TF_Bmly_Sele",
                                      "xsgl", 5, 6, "bmlyd.fr3");
        setHeader(k, "jxc_bmlyd", "ly", "ly_rq");
        k.hParty = QStringLiteral("de_sn");
        k.hDue = QStringLiteral("ly_zje");
        k.amountSign = back ? -1 : 1;
        k.listsSigned = back;
        k.pendingOldestFirst = true;
        k.detailNewestFirst = true;
        k.hSaveConstants = {QStringLiteral("ck_sn="), QStringLiteral("u_sn=")};
        setLines(k, "jxc_bmlysp", "ly");
        k.lKindColumn = QStringLiteral("ly_flag");
        k.lKindValue = back ? -1 : 1;
        setParty(k, PartyType::Department);
        k.partyMissingMessage = QStringLiteral("请选择领用部门！");
        k.saveLogPrefix = back ? QStringLiteral("增加未审核部门退回单") : QStringLiteral("增加未审核部门领用单");
        k.noteSanitized = true;
        k.zeroQuantityMessage = QStringLiteral("数量不能为0，重新输入！");
        // Only a requisition takes goods out of stock. For a return the text stays empty, which
        // means that no stock limit applies.
        if (!back)
            k.stockLimitMessage = QStringLiteral("领用数量不能大于库存数量，重新输入！");
        k.barcodePriceColumn = QStringLiteral("g_pjjj");
        k.features.barcode = !back;
        k.features.kitLines = !back;
        k.deleteTakesGoods = true;
        all << k;
    }
    {
        DocKindInfo k = member(DocKind::Kcpd, "TF_Kcpd", "库存盘点", "PD", "pd", "TF_Kcpd_Add", "TF_Kcpd_Sele", "kcgl",
                               1, 2, "kcpdd.fr3");
        setHeader(k, "jxc_kcpd", "pd", "pd_rq");
        // setLines() is not used because a stock-taking line has no price, amount or note column;
        // those names stay empty and the table and quantity are set directly.
        k.lineTable = QStringLiteral("jxc_kcpdsp");
        k.lQuantity = QStringLiteral("pd_sl");
        k.lExtra = {QStringLiteral("kc_sl")};
        // With no price column to fill, the scratch row's price slot carries the book quantity
        // into kc_sl.
        k.scratchPriceTo = QStringLiteral("kc_sl");
        // Book quantity (zmsl), difference, cost and value as approval books them: a
        // pending document against the movement ledger's stock, value and cost at its
        // date now (a goods counted twice: its second line from the first line's
        // count, at the same cost); an approved one as it was booked.
        k.lDerived = stockTakingSql(StockTakingSql::LineColumns);
        k.printedBookFrom = QStringLiteral("zmsl");
        // Approved documents read these stored totals; for a pending one the book total is worked
        // out again from the lines in hDerived below.
        k.hTotals = {QStringLiteral("pd_sl"), QStringLiteral("kc_sl")};
        // A movement row's counted and book quantities: those of the line it booked
        // (of a goods counted twice, the line whose difference it carries).
        const auto line = [](const char *column, const char *name) {
            // arg() replaces the lowest-numbered marker, so this call fills in the column and
            // leaves %2 open for the extra condition added below.
            const QString of = QStringLiteral("(SELECT coalesce(s.%1, 0) FROM jxc_kcpdsp s WHERE s.gl_djh = jxc_goodslist.gl_djh"
                                              " AND s.g_sn = jxc_goodslist.g_sn%2 ORDER BY s.id LIMIT 1)")
                                   .arg(QLatin1String(column));
            // Tries the line whose difference equals the movement first, then falls back to the
            // first line of the goods. With differences of -2 and +1 on two lines, a movement of
            // +1 finds the second. The inner coalesce makes a NULL quantity 0, so the fallback is
            // used only when no line matches.
            return QStringLiteral("coalesce(%1, %2) AS %3")
                .arg(of.arg(QStringLiteral(" AND abs(jxc_goodslist.gl_sl - (coalesce(s.pd_sl, 0) - coalesce(s.kc_sl, 0)))"
                                           " < 0.0000005")),
                     of.arg(QString()), QLatin1String(name));
        };
        // The stored kc_sl is returned under the name zmsl, the same name the line columns use for
        // the book quantity.
        k.movementDerived = line("pd_sl", "pd_sl") + QStringLiteral(", ") + line("kc_sl", "zmsl");
        // The header's book quantity and difference: a pending document's as its lines show them now.
        const QString book = QStringLiteral("CASE WHEN coalesce(h.pd_status, 0) <> 0 THEN coalesce(h.kc_sl, 0)"
                                            " ELSE (SELECT coalesce(sum(%1), 0) FROM jxc_kcpdsp l"
                                            " WHERE l.gl_djh = h.gl_djh) END")
                                 .arg(stockTakingSql(StockTakingSql::PendingBook));
        // The single argument replaces both markers, so the difference is taken from the same book
        // quantity that is shown. Pending lines with books of 10 and 8 and counts of 8 and 9 give
        // zmsl 18 and cysl 17 - 18 = -1, equal to the sum of the line differences.
        k.hDerived = QStringLiteral("%1 AS zmsl, coalesce(h.pd_sl, 0) - %1 AS cysl").arg(book);
        k.deleteTakesGoods = true;
        k.detailByNumber = true;
        k.savedLinesNewestFirst = true;
        setParty(k, PartyType::None);
        k.saveLogPrefix = QStringLiteral("增加库存盘点单");
        k.noteSanitized = true;
        k.features.lineImport = true;
        all << k;
    }
    return all;
}

const QList<DocKindInfo> &table()
{
    // Built on the first call and constant from then on. References and pointers to its rows stay
    // valid because nothing can append to the list or detach it later.
    static const QList<DocKindInfo> kinds = [] {
        QList<DocKindInfo> all = buildKinds();
        // Runs after all rows exist, so a row that named its own codes keeps them and the others
        // get a list of one, such as "xs" for sales.
        for (DocKindInfo &k : all)
            if (k.summaryMovementFlags.isEmpty())
                k.summaryMovementFlags = {k.movementFlag};
        return all;
    }();
    return kinds;
}

} // namespace

const DocKindInfo &docKind(DocKind kind)
{
    // Relies on the rows standing in enum order: Xsth has the value 5 and is the sixth row
    // appended. at() checks the bounds only by an assertion in debug builds.
    return table().at(int(kind));
}

const QList<const DocKindInfo *> &docKinds()
{
    // Stores addresses of the rows inside table(), not copies, so a pointer from here and a
    // reference from docKind() mean the same object.
    static const QList<const DocKindInfo *> pointers = [] {
        QList<const DocKindInfo *> list;
        for (const DocKindInfo &k : table())
            list << &k;
        return list;
    }();
    return pointers;
}

const DocKindInfo *docKindByClass(const QString &className)
{
    // An exact, case-sensitive comparison; an unknown or empty name runs through all rows and ends
    // in nullptr.
    for (const DocKindInfo *k : docKinds())
        if (k->className == className)
            return k;
    return nullptr;
}

const DocKindInfo *docKindByNumber(const QString &number)
{
    // Lower case is accepted, so "ct0001" finds the row with "CT". Every prefix in the table is
    // two capital letters and unique; one of another length would not be found here. An empty or
    // one-character number matches nothing.
    const QString prefix = number.left(2).toUpper();
    for (const DocKindInfo *k : docKinds())
        if (k->prefix == prefix)
            return k;
    return nullptr;
}

} // namespace jxc
