/*
 * Checks sheet rows against the goods table and the target, stages each with a status and note in
 * jxc_tempspxf, and later copies the accepted ones into the target's line table. The four kinds of
 * import share this code and differ by their LineImportSpec, which gives column positions, rules,
 * messages and the target's SQL names. Staging and importing are separate transactions joined by
 * the target, stored as ts_key, so stageLines() has to run before importStagedLines() with the
 * same target. Refused rows are staged too, so that the list can show why they were left out.
 */
#include "core/import/lineImportLogic.h"

#include "core/Comm.h"
#include "core/amounts.h"
#include "core/Decimal.h"
#include "core/entryKeys.h"

#include <QSet>

namespace jxc {

namespace {

// The position in this list must match the numeric value of the kind, because lineImportSpec()
// indexes by it. Column positions count from 0, so 5 is column F. Each lineFromScratch entry reads
// "target column=source expression", where `s` is the scratch table.
QList<LineImportSpec> buildSpecs()
{
    QList<LineImportSpec> all;
    {
        LineImportSpec s{LineImportKind::Cgjh};
        s.className = QStringLiteral("TF_Cgjh_Import");
        s.caption = QStringLiteral("采购单据导入");
        s.templateFile = QStringLiteral("采购进货单模板.xls");
        s.listCaption = QStringLiteral("选择要导入的 商品");
        s.legendQuestionable = QStringLiteral("表示名称与编号不一致，不可导入");
        s.colGoods = 0;
        s.colName = 1;
        s.colPrice = 5;
        s.colQuantity = 6;
        // Makes a differing name keep the row out: only rows with status 0 are imported.
        s.nameMismatchStatus = LineQuestionable;
        s.missingGoodsMessage = QStringLiteral("商品不存在");
        s.badQuantityMessage = QStringLiteral("数量不能为零或负数");
        s.onTargetMessage = QStringLiteral("该商品已在单据中");
        s.summaryNotesDuplicates = true;
        s.lineTable = QStringLiteral("jxc_jhsp");
        s.ownerColumn = QStringLiteral("gl_djh");
        s.goodsColumn = QStringLiteral("g_sn");
        s.lineFromScratch = {QStringLiteral("jh_dj=s.ts_dj"), QStringLiteral("jh_sl=s.ts_sl"),
                             QStringLiteral("jh_zje=s.ts_zje")};
        all << s;
    }
    {
        LineImportSpec s{LineImportKind::Spxs};
        s.className = QStringLiteral("TF_Spxs_Import");
        s.caption = QStringLiteral("销售单数据导入");
        s.templateFile = QStringLiteral("商品销售单模板.xls");
        s.listCaption = QStringLiteral("选择要导入的 商品");
        s.legendQuestionable = QStringLiteral("表示数据存在问题，但可导入");
        s.colGoods = 0;
        s.colName = 1;
        s.colPrice = 5;
        s.colRate = 6;
        s.colQuantity = 7;
        // A name that differs is told, and the row still goes in.
        s.nameMismatchStatus = LineOk;
        s.priceRequired = true;
        s.missingGoodsMessage = QStringLiteral("商品不存在");
        s.badQuantityMessage = QStringLiteral("数量不能为零或负数");
        s.onTargetMessage = QStringLiteral("该商品已在单据中");
        s.summaryNotesDuplicates = true;
        s.lineTable = QStringLiteral("jxc_lsxssp");
        s.ownerColumn = QStringLiteral("gl_djh");
        s.goodsColumn = QStringLiteral("g_sn");
        s.lineFromScratch = {QStringLiteral("ls_dj=s.ts_dj"),   QStringLiteral("ls_sl=s.ts_sl"),
                             QStringLiteral("ls_zje=s.ts_zje"), QStringLiteral("ls_dzl=s.ts_dzl"),
                             QStringLiteral("ls_zhje=s.ts_zhdj"), QStringLiteral("t_zp=''")};
        all << s;
    }
    {
        LineImportSpec s{LineImportKind::Kcpd};
        s.className = QStringLiteral("TF_Kcpd_Import");
        s.caption = QStringLiteral("盘点数据导入");
        s.templateFile = QStringLiteral("库存盘点模板.xls");
        s.listCaption = QStringLiteral("选择要导入的 数据");
        s.legendQuestionable = QStringLiteral("表示数据存在问题，但可导入");
        s.colQuantity = 0;
        s.colGoods = 1;
        s.zeroQuantityAllowed = true;
        s.bookQuantity = true;
        s.missingGoodsMessage = QStringLiteral("商品编号不正确");
        s.badQuantityMessage = QStringLiteral("数量不能为负数");
        s.onTargetMessage = QStringLiteral("该商品已在盘点单中");
        s.lineTable = QStringLiteral("jxc_kcpdsp");
        s.ownerColumn = QStringLiteral("gl_djh");
        s.goodsColumn = QStringLiteral("g_sn");
        // The book stock travels in ts_zje, a column that holds the line amount for purchases and
        // sales. stageLines() puts g_kc there, and this pair brings it to kc_sl.
        s.lineFromScratch = {QStringLiteral("pd_sl=s.ts_sl"), QStringLiteral("kc_sl=s.ts_zje")};
        all << s;
    }
    {
        LineImportSpec s{LineImportKind::Kit};
        s.className = QStringLiteral("TF_Spxxgl_PlImport");
        s.caption = QStringLiteral("采购单据导入");
        s.templateFile = QStringLiteral("配料模板.xls");
        s.listCaption = QStringLiteral("选择要导入的 商品");
        s.legendQuestionable = QStringLiteral("表示数据存在问题，但可导入");
        s.colGoods = 0;
        s.colQuantity = 1;
        // A kit may name one component on two rows: both rows go in.
        s.goodsOncePerSheet = false;
        s.missingGoodsMessage = QStringLiteral("商品不存在");
        s.badQuantityMessage = QStringLiteral("数量不能为零或负数");
        s.onTargetMessage = QStringLiteral("该配料已存在");
        s.lineTable = QStringLiteral("jxc_plxx");
        s.ownerColumn = QStringLiteral("g_sn");
        s.goodsColumn = QStringLiteral("pl_gsn");
        s.lineFromScratch = {QStringLiteral("pl_sl=s.ts_sl")};
        // Lets the owner "-1" be looked up together with the operator's name, see
        // isNewGoodsOwner().
        s.ownerPerOperator = true;
        all << s;
    }
    return all;
}

const QList<LineImportSpec> &specs()
{
    // Built on first use and then kept for the life of the program, so references and pointers to
    // single specs may be held by callers.
    static const QList<LineImportSpec> all = buildSpecs();
    return all;
}

// The kit owner of a goods still being entered.
bool isNewGoodsOwner(const LineImportSpec &s, const QString &target)
{
    // Several operators may have rows under "-1", so the lookup for it also filters by a_name, and
    // no containment check is prepared.
    return s.ownerPerOperator && target == QLatin1String("-1");
}

// Table and column names come from the spec, while the values are bound. The caller must bind the
// owner, then the goods code and, with `perOperator`, the operator's name.
QString targetHasGoodsSql(const LineImportSpec &s, bool perOperator)
{
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? AND %3 = ?").arg(s.lineTable, s.ownerColumn, s.goodsColumn);
    if (perOperator)
        sql += QStringLiteral(" AND a_name = ?");
    return sql + QStringLiteral(" LIMIT 1");
}

// What is wrong with a figure's cell: no number, or a number too large to keep.
QString notNumber(int sheetRow, int column, const QString &what, const QString &text = QString())
{
    // For sheet row 3 and position 6 the plain case reads 第3行G列（数量）不是数字.
    if (figureOutOfRange(text))
        return QStringLiteral("第%1行%2列（%3）的数值超出范围").arg(sheetRow).arg(sheetColumnName(column), what);
    return QStringLiteral("第%1行%2列（%3）不是数字").arg(sheetRow).arg(sheetColumnName(column), what);
}

// The cells a member reads, with the words that name them and how each is taken.
struct ReadCell {
    int position;
    // UTF-8 text, turned into a QString where a message needs it.
    const char *what;
    XlsCellUse use;
};
// The order decides which cell is named when several are at fault, since both users of the list
// stop at the first hit. Positions below zero stay in the list and are passed over by those users.
QVector<ReadCell> readCells(const LineImportSpec &s)
{
    return {{s.colGoods, "商品编号", XlsCellUse::NeededText},
            {s.colName, "商品名称", XlsCellUse::NeededText},
            {s.colPrice, "单价", XlsCellUse::Figure},
            {s.colRate, "折扣", XlsCellUse::Figure},
            {s.colQuantity, "数量", XlsCellUse::Figure}};
}

// The quantity decimals of the account set (cs_cbjs), as the login state reads them.
int quantityDecimals(Database &db)
{
    // Text that is no number becomes 0 through toInt(), which leaves no decimals for quantities.
    return db.scalar(QStringLiteral("SELECT cs_cbjs FROM jxc_xtcs ORDER BY id LIMIT 1")).toString().toInt();
}

// Whether `value` has more decimals than its field keeps (as the line dialog refuses it).
bool moreDecimalsThan(Decimal value, int decimals)
{
    try {
        // Only whether a refusal comes back matters here, so the figure's name is left empty;
        // tooManyDecimals() words the message.
        return !decimalsRefusal(QString(), value, decimals).isEmpty();
    } catch (const DecimalOverflow &) {
        return false; // beyond the range: refused as such where the figure is used
    }
}

QString tooManyDecimals(int sheetRow, int column, const QString &what, int decimals)
{
    return QStringLiteral("第%1行%2列（%3）最多只能输入%4位小数").arg(sheetRow).arg(sheetColumnName(column), what).arg(decimals);
}

// One row's cells, trimmed; a position the member does not read gives empty text.
QString cell(const QStringList &row, int position)
{
    // QStringList::value() gives empty text beyond the end, so a row shorter than the captions
    // reads as having empty cells.
    return position < 0 ? QString() : row.value(position).trimmed();
}

} // namespace

const LineImportSpec &lineImportSpec(LineImportKind kind)
{
    return specs().at(int(kind));
}

// Gives null for a class name that no spec carries; the pointer otherwise leads into the static
// list.
const LineImportSpec *lineImportSpecByClass(const QString &className)
{
    for (const LineImportSpec &s : specs())
        if (s.className == className)
            return &s;
    return nullptr;
}

// Counts in letters without a zero digit, which is why 1 is taken off before each division.
// Position 27 starts with n = 28: 27 % 26 gives B, n becomes 1 and gives A in front, so the name
// is AB. Position 25 gives Z and 26 gives AA.
QString sheetColumnName(int position)
{
    QString name;
    for (int n = position + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QString emptySheetMessage()
{
    return QStringLiteral("模板中没有数据，不能进行导入操作！");
}

// Looks only at the number of captions, not at their wording. A sales sheet with 7 captions has
// price (5) and rate (6), but its quantity at position 7 is missing, so column H is named. Empty
// text means the layout is accepted.
QString lineSheetRefusal(LineImportKind kind, const XlsSheet &sheet)
{
    const LineImportSpec &s = lineImportSpec(kind);
    const int width = int(sheet.captions.size());
    for (const ReadCell &n : readCells(s))
        if (n.position >= width)
            return QStringLiteral("导入文件的格式与模板不一致：缺少第%1列（%2），不能进行导入操作！")
                .arg(sheetColumnName(n.position), QString::fromUtf8(n.what));
    return {};
}

// Replaces all rows staged for `target` with those of `sheet`. A bad row is recorded and counted
// rather than thrown; a wrong layout throws DbError before the scratch table is touched. Clearing
// and inserting share one transaction with a single commit after the last row.
StageCounts stageLines(Database &db, LineImportKind kind, const XlsSheet &sheet, const QString &target,
                       const QString &czyName, const std::function<void(int, int)> &progress)
{
    const LineImportSpec &s = lineImportSpec(kind);
    if (const QString refusal = lineSheetRefusal(kind, sheet); !refusal.isEmpty())
        throw DbError(refusal);

    const int decimals = amountDecimals(db);
    const int qtyDecimals = quantityDecimals(db);
    Transaction tx(db);
    // The staged rows are kept under the target (an entry's key, or a document's or kit's
    // number), so imports of two windows never meet.
    clearTempspxf(db, target);
    // Should a code occur on more than one goods record, the one with the lowest id is used.
    PreparedStatement goodsOf(db, QStringLiteral("SELECT g_name, g_kc, g_sj, g_jy FROM jxc_goods WHERE g_sn = ? "
                                                 "ORDER BY id LIMIT 1"));
    const bool perOperator = isNewGoodsOwner(s, target);
    PreparedStatement onTarget(db, targetHasGoodsSql(s, perOperator));
    PreparedStatement insert(db, QStringLiteral("INSERT INTO jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, ts_zhdj,"
                                                " ts_note, ghs_sn, a_name, ts_key) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Whether a kit would contain itself with this component (the component is
    // the kit, or holds it at some depth).
    std::unique_ptr<PreparedStatement> cycle;
    // The recursion starts with the component and adds the parts of each part found. If kit K is
    // to take A, A holds B and B holds K, the set grows to A, B, K and the row is refused. Because
    // the start is in the set, K as its own component is caught as well. UNION drops repeats, so
    // the search ends even if stored kits already form a loop.
    if (kind == LineImportKind::Kit && !perOperator)
        cycle = std::make_unique<PreparedStatement>(
            db, QStringLiteral("WITH RECURSIVE parts(sn) AS (SELECT ? UNION SELECT p.pl_gsn FROM jxc_plxx p "
                               "JOIN parts ON p.g_sn = parts.sn) SELECT 1 FROM parts WHERE sn = ? LIMIT 1"));

    StageCounts counts;
    counts.total = int(sheet.rows.size());
    QSet<QString> staged;
    for (int i = 0; i < counts.total; ++i) {
        const QStringList &row = sheet.rows.at(i);
        const int sheetRow = i + 2; // the captions are row 1
        const QString goods = cell(row, s.colGoods);
        const QString name = cell(row, s.colName);
        const QString qtyText = cell(row, s.colQuantity);
        const QString priceText = cell(row, s.colPrice);
        const QString rateText = cell(row, s.colRate);

        int status = LineOk;
        QString message = QStringLiteral("可顺利导入");
        // Overwrites status and message together, so the order of the checks below decides which
        // reason the user reads.
        const auto fail = [&](int st, const QString &m) {
            status = st;
            message = m;
        };

        const ResultSet g = goodsOf.query({goods});
        const bool exists = !g.isEmpty();

        Decimal qty;
        bool qtyValid = false;
        const auto checkQuantity = [&] {
            if (qtyText.isEmpty()) {
                fail(LineRefused, QStringLiteral("数量不能为空"));
            } else if (!parseFigure(qtyText, &qty)) {
                fail(LineRefused, notNumber(sheetRow, s.colQuantity, QStringLiteral("数量"), qtyText));
            } else {
                // Set before the sign and decimals are judged: a refused -3 is still a number and
                // is staged as one. A count of 0 passes where zeroQuantityAllowed is set and is
                // refused elsewhere.
                qtyValid = true;
                if (s.zeroQuantityAllowed ? qty.isNegative() : (qty.isNegative() || qty.isZero()))
                    fail(LineRefused, s.badQuantityMessage);
                else if (moreDecimalsThan(qty, qtyDecimals))
                    fail(LineRefused, tooManyDecimals(sheetRow, s.colQuantity, QStringLiteral("数量"), qtyDecimals));
            }
        };
        const auto checkGoods = [&] {
            if (kind == LineImportKind::Kit) {
                // The number of values must match the placeholders that targetHasGoodsSql() wrote
                // for the same perOperator.
                const Params p = perOperator ? Params{target, goods, czyName} : Params{target, goods};
                if (!onTarget.query(p).isEmpty())
                    fail(LineRefused, s.onTargetMessage);
            }
            if (s.nameMismatchStatus >= 0 && exists && g.text(0, QStringLiteral("g_name")).trimmed() != name) {
                // With LineOk only the note changes, so the row is still imported and the
                // difference is merely told. Otherwise the status changes too. Either way the
                // stronger refusals below come later and replace the note.
                if (s.nameMismatchStatus == LineOk)
                    message = QStringLiteral("商品名称和编号不一致");
                else
                    fail(s.nameMismatchStatus, QStringLiteral("商品名称和编号不一致"));
            }
            // A missing goods has to be ruled out first, because the g_jy test reads row 0 of the
            // result. `cycle` is null except for a kit that already has its own code.
            if (!exists)
                fail(LineRefused, s.missingGoodsMessage);
            else if (goods == kDiscountGoodsSn)
                fail(LineRefused, QStringLiteral("优惠商品不能导入"));
            else if (g.value(0, QStringLiteral("g_jy")).toInt() != 0)
                fail(LineRefused, QStringLiteral("该商品已禁用，不能导入"));
            else if (cycle && !cycle->query({goods, target}).isEmpty())
                fail(LineRefused, goods == target ? QStringLiteral("该配料信息不能加入！")
                                                  : QStringLiteral("该配料中包含当前商品，不能加入！"));
        };
        // The stock-taking reads its count first and then looks for the goods;
        // the other members the other way round. The last failing check speaks.
        if (s.bookQuantity) {
            checkQuantity();
            checkGoods();
        } else {
            checkGoods();
            checkQuantity();
        }

        Decimal price;
        if (s.colPrice >= 0) {
            // An empty price is refused only where the spec requires one; elsewhere `price` keeps
            // its default value and the row can go on.
            if (priceText.isEmpty()) {
                if (s.priceRequired)
                    fail(LineRefused, QStringLiteral("单价不能为空"));
            } else if (!parseFigure(priceText, &price)) {
                fail(LineRefused, notNumber(sheetRow, s.colPrice, QStringLiteral("单价"), priceText));
            } else if (s.priceRequired && (price.isNegative() || price.isZero())) {
                fail(LineRefused, QStringLiteral("单价不能为零或负数"));
            } else if (moreDecimalsThan(price, decimals)) {
                fail(LineRefused, tooManyDecimals(sheetRow, s.colPrice, QStringLiteral("单价"), decimals));
            }
        }
        // A rate of 1 leaves the price as it is, which is what an empty or unreadable rate cell
        // amounts to.
        Decimal rate = 1;
        if (s.colRate >= 0 && !rateText.isEmpty()) {
            Decimal r;
            // A rate that is no number counts as no discount; one too large to keep is refused.
            if (parseFigure(rateText, &r)) {
                rate = r;
                if (r.isNegative() || r.isZero())
                    fail(LineRefused, QStringLiteral("折扣不能为零或负数"));
            } else if (figureOutOfRange(rateText)) {
                fail(LineRefused, notNumber(sheetRow, s.colRate, QStringLiteral("折扣"), rateText));
            }
        }
        // Kit rows had this check in checkGoods(). An unknown goods is passed over so that its own
        // message stays.
        if (kind != LineImportKind::Kit && exists) {
            if (!onTarget.query({target, goods}).isEmpty())
                fail(LineRefused, s.onTargetMessage);
        }
        // `staged` takes in every code, also those of refused rows: if rows 2 and 5 name the same
        // goods, row 5 is refused even when row 2 was refused itself. Empty codes are left out, so
        // they keep their own message.
        if (s.goodsOncePerSheet && !goods.isEmpty() && staged.contains(goods))
            fail(LineRefused, QStringLiteral("该商品已存在"));
        staged.insert(goods);

        // Numbers as numbers; a cell that is no number is kept as typed so the list shows it.
        // An empty count or component quantity stays empty; the others read it as 0.
        const bool emptyStaysEmpty = s.bookQuantity || kind == LineImportKind::Kit;
        const QVariant qtyValue = qtyValid ? qty.toVariant()
                                  : qtyText.isEmpty() ? (emptyStaysEmpty ? QVariant() : QVariant(0))
                                                      : QVariant(qtyText);
        QVariant priceValue = price.toVariant();
        // `amount` stays a null value when the member has neither book stock nor a price column.
        QVariant amount, ratedPrice = Decimal().toVariant();
        if (s.bookQuantity) {
            // For a stock-taking the price and amount fields carry the goods record's g_sj and
            // g_kc, or 0 for an unknown goods.
            priceValue = exists ? Decimal::fromVariant(g.value(0, QStringLiteral("g_sj"))).toVariant() : QVariant(0);
            amount = exists ? Decimal::fromVariant(g.value(0, QStringLiteral("g_kc"))).toVariant() : QVariant(0);
        } else if (s.colPrice >= 0) {
            try {
                // A price of 50 at rate 0.8 gives a rated price of 40. An unreadable quantity
                // enters the amount as a default Decimal, so the row can still be staged and
                // listed.
                ratedPrice = (price * rate).toVariant();
                amount = amountFromPrice(price, qtyValid ? qty : Decimal(), rate, decimals).toVariant();
            } catch (const DecimalOverflow &) {
                // Figures whose amount is beyond the range: this row is refused, naming the larger figure.
                const bool byQuantity = qtyValid && qty.abs() >= price.abs();
                fail(LineRefused, QStringLiteral("第%1行%2列（%3）的数值超出范围")
                                      .arg(sheetRow)
                                      .arg(sheetColumnName(byQuantity ? s.colQuantity : s.colPrice),
                                           byQuantity ? QStringLiteral("数量") : QStringLiteral("单价")));
                amount = QVariant(0);
            }
        }
        // A cell that is not what its text seems (a formula without a readable result, a
        // truth or error value where a figure, code or name is read): the row is refused naming the cell.
        for (const ReadCell &c : readCells(s))
            if (const QString why = c.position >= 0 ? sheet.refusal(i, c.position, c.use) : QString(); !why.isEmpty()) {
                fail(LineRefused, QStringLiteral("第%1行%2列（%3）%4")
                                      .arg(sheetRow)
                                      .arg(sheetColumnName(c.position), QString::fromUtf8(c.what), why));
                // One cell is enough, and since this check comes last its message replaces those
                // of all earlier ones.
                break;
            }

        // Questionable rows count as failed too, in line with the import, which takes status 0
        // only.
        if (status != LineOk)
            ++counts.failed;
        // The status goes into ghs_sn as text and the target into ts_key; stagedLinesSql() and
        // importStagedLines() read them back from there. The values must stay in the order of the
        // column list in `insert`.
        insert.exec({goods, priceValue, qtyValue, amount, rate.toVariant(), ratedPrice, message,
                     QString::number(status), czyName, target});
        if (progress)
            progress(i + 1, counts.total);
    }
    tx.commit();
    return counts;
}

// The left join keeps rows whose code matches no goods, with the goods columns empty. Ordering by
// id follows the order of insertion, which is that of the sheet.
QString stagedLinesSql()
{
    return QStringLiteral("SELECT s.id, s.ghs_sn AS status, s.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name,"
                          " s.ts_dj, s.ts_dzl, s.ts_sl, s.ts_note"
                          " FROM jxc_tempspxf s LEFT JOIN jxc_goods g ON g.g_sn = s.g_sn"
                          " WHERE s.ts_key = ? ORDER BY s.id");
}

// Copies the accepted rows in one INSERT ... SELECT. `counts` must come from the staging of the
// same target: its total is the base of the reported figures, while the rows themselves are read
// from the scratch table.
LineImportResult importStagedLines(Database &db, LineImportKind kind, const QString &target, const QString &czyName,
                                   const StageCounts &counts)
{
    const LineImportSpec &s = lineImportSpec(kind);
    if (counts.total == 0)
        throw DbError(emptySheetMessage());
    if (target.trimmed().isEmpty())
        throw DbError(QStringLiteral("没有正在录入的单据，不能进行导入操作！"));
    // Document lines go only into an entry of this copy's own: never into a saved
    // document, nor into another window's entry of another copy.
    if (kind != LineImportKind::Kit && !isOwnEntryKey(target))
        throw DbError(notAnEntryRefusal(target));

    // `to` and `from` grow in step, one source for each column. A purchase ends up as INSERT INTO
    // jxc_jhsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zje) SELECT ?,s.g_sn,?,s.ts_dj,s.ts_sl,s.ts_zje.
    QStringList to{s.ownerColumn, s.goodsColumn, QStringLiteral("a_name")};
    QStringList from{QStringLiteral("?"), QStringLiteral("s.g_sn"), QStringLiteral("?")};
    for (const QString &pair : s.lineFromScratch) {
        const int eq = pair.indexOf(QLatin1Char('='));
        to << pair.left(eq);
        from << pair.mid(eq + 1);
    }
    QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM jxc_tempspxf s WHERE s.ts_key = ? AND s.ghs_sn = '0'")
                      .arg(s.lineTable, to.join(QLatin1Char(',')), from.join(QLatin1Char(',')));
    // Bound by position: the owner and the operator in the select list, then the scratch key. The
    // NOT EXISTS clause below comes last in the text, so its value is appended last.
    Params params{target, czyName, target};
    // A goods goes on a document once; the kit's rows were checked against the kit when staged.
    if (kind != LineImportKind::Kit) {
        // Repeats the check made while staging, because the document may have gained lines in the
        // meantime.
        sql += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 l WHERE l.%2 = ? AND l.%3 = s.g_sn)")
                   .arg(s.lineTable, s.ownerColumn, s.goodsColumn);
        params.positional << target;
    }
    sql += QStringLiteral(" ORDER BY s.id");

    Transaction tx(db);
    LineImportResult r;
    r.total = counts.total;
    r.added = db.exec(sql, params);
    // Covers rows refused while staging and rows dropped by the NOT EXISTS clause. Of 10 rows with
    // 2 refused and 1 by now on the document, 7 are added and 3 reported as failed.
    r.failed = r.total - r.added;
    // Committed together with the insert, so rows that went into the target do not remain staged
    // for a second import.
    clearTempspxf(db, target);
    tx.commit();

    r.message = QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条").arg(r.total).arg(r.added).arg(r.failed);
    if (s.summaryNotesDuplicates)
        r.message += QStringLiteral("\r\n\r\n重复的商品不能导入！");
    return r;
}

} // namespace jxc
