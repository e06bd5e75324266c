#include "masterdata/masterImportLogic.h"

#include "core/Comm.h"
#include "core/Decimal.h"
#include "core/amounts.h"
#include "masterdata/partyLogic.h"
#include "masterdata/spxxglLogic.h"

#include <QSet>

#include <optional>

namespace jxc {

namespace {

MasterImportSpec makeSpec(MasterImportKind kind, const char *cls, const char *caption, const char *table,
                          const char *nameField, const char *word, const char *listColumn, const char *templateFile)
{
    MasterImportSpec s{kind};
    s.className = QString::fromLatin1(cls);
    s.caption = QString::fromUtf8(caption);
    s.table = QString::fromLatin1(table);
    s.nameField = QString::fromLatin1(nameField);
    s.word = QString::fromUtf8(word);
    s.listWord = s.word + QStringLiteral("资料");
    s.listColumn = QString::fromUtf8(listColumn);
    s.templateFile = QString::fromUtf8(templateFile);
    return s;
}

// Widths of the dialogs' fields (or, for the texts chosen from a list, of the
// columns): an imported text longer than its field refuses its row, never cut.
constexpr int kGoodsNameWidth = 32;
constexpr int kGoodsCodeWidth = 20;
constexpr int kGoodsTextWidth = 32;
constexpr int kCodeNameWidth = 64;
constexpr int kPartyNameWidth = 64;
constexpr int kPartyLxrWidth = 16;
constexpr int kPartyTeleWidth = 32;
constexpr int kPartyAddressWidth = 64;
constexpr int kPartyTypeWidth = 32;

QVector<MasterColumn> goodsColumns()
{
    const auto figure = [](const char *field) { return MasterColumn{QString::fromLatin1(field), XlsCellUse::Figure}; };
    const auto text = [](const char *field, int limit, bool trimmed = true) {
        return MasterColumn{QString::fromLatin1(field), XlsCellUse::Text, limit, trimmed};
    };
    // The number's width is checked with its own message; unit, model and colour are kept as read.
    return {{QStringLiteral("g_sn"), XlsCellUse::NeededText},
            {QStringLiteral("g_name"), XlsCellUse::NeededText, kGoodsNameWidth},
            text("dw_name", kCodeNameWidth, false),
            text("gg_name", kGoodsTextWidth, false),
            text("color_name", kCodeNameWidth, false),
            figure("g_jj"),
            figure("g_sj"),
            figure("g_pjjj"),
            figure("g_hyj"),
            figure("g_kc"),
            figure("g_zdkc"),
            text("g_sccs", kGoodsTextWidth),
            text("g_bz", kGoodsTextWidth)};
}

QVector<MasterColumn> partyColumns(PartyKind kind)
{
    const PartyTraits &t = partyTraits(kind);
    const auto text = [&t](const char *name, int limit) { return MasterColumn{t.field(name), XlsCellUse::Text, limit}; };
    QVector<MasterColumn> columns{{t.field("name"), XlsCellUse::NeededText, kPartyNameWidth},
                                  text("lxr", kPartyLxrWidth),
                                  text("tele", kPartyTeleWidth),
                                  text("address", kPartyAddressWidth),
                                  text("note", t.noteLimit),
                                  // The region is kept as read.
                                  {QStringLiteral("z_name"), XlsCellUse::Text, kPartyTypeWidth, false}};
    // A supplier keeps its type's name; a customer's names a price level, which it is compared with.
    columns << MasterColumn{t.typeNameField, XlsCellUse::Text, kind == PartyKind::Supplier ? kPartyTypeWidth : 0};
    return columns;
}

// Adds a name to a small code table (units, models, colours, regions,
// supplier types) when it is not there yet.
void ensureCodeRow(Database &db, const QString &table, const QString &snField, const QString &nameField,
                   const QString &name, const QString &defaultField = QString())
{
    if (name.isEmpty())
        return;
    if (db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(table, nameField), {name}).isValid())
        return;
    const QString sn = getNewSn(db, table, snField);
    if (defaultField.isEmpty())
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, snField, nameField), {sn, name});
    else
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, 0)").arg(table, snField, nameField, defaultField),
                {sn, name});
}

// A text as the goods table's text columns compare it: ASCII letters in any case are equal.
QString nocaseKey(const QString &text)
{
    QString key = text;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t c = key.at(i).unicode();
        if (c >= u'A' && c <= u'Z')
            key[i] = QChar(char16_t(c + (u'a' - u'A')));
    }
    return key;
}

// The goods numbers (and names, when `withNames`) in use, keyed by nocaseKey.
void readGoodsInUse(Database &db, bool withNames, QSet<QString> &codes, QSet<QString> &names)
{
    PreparedStatement all(db, withNames ? QStringLiteral("SELECT g_sn, g_name FROM jxc_goods")
                                        : QStringLiteral("SELECT g_sn FROM jxc_goods"));
    all.start();
    while (all.next()) {
        if (!all.isNull(0))
            codes.insert(nocaseKey(QString::fromUtf8(all.utf8At(0))));
        if (withNames && !all.isNull(1))
            names.insert(nocaseKey(QString::fromUtf8(all.utf8At(1))));
    }
}

// The next goods number after `code`, of the same width where it can keep it.
QString nextCode(const QString &code)
{
    bool ok = false;
    const qint64 n = code.toLongLong(&ok);
    if (!ok)
        return QString();
    return QString::number(n + 1).rightJustified(code.size(), QLatin1Char('0'));
}

} // namespace

const MasterImportSpec &masterImportSpec(MasterImportKind kind)
{
    static const MasterImportSpec goods = [] {
        MasterImportSpec s = makeSpec(MasterImportKind::Goods, "TF_Spxxgl_Import", "导入商品信息", "jxc_goods",
                                      "g_name", "商品", "商品编号", "商品信息模板.xls");
        s.codeField = QStringLiteral("g_sn");
        s.columns = goodsColumns();
        return s;
    }();
    static const MasterImportSpec customer = [] {
        MasterImportSpec s = makeSpec(MasterImportKind::Customer, "TF_Khgl_Import", "导入客户数据", "jxc_khxx",
                                      "kh_name", "客户", "客户名称", "客户模板.xls");
        s.columns = partyColumns(PartyKind::Customer);
        return s;
    }();
    static const MasterImportSpec supplier = [] {
        MasterImportSpec s = makeSpec(MasterImportKind::Supplier, "TF_Ghsgl_Import", "导入供货商信息", "jxc_ghsxx",
                                      "ghs_name", "供货商", "供货商名称", "供货商模板.xls");
        s.columns = partyColumns(PartyKind::Supplier);
        return s;
    }();
    switch (kind) {
    case MasterImportKind::Goods:
        return goods;
    case MasterImportKind::Customer:
        return customer;
    case MasterImportKind::Supplier:
        break;
    }
    return supplier;
}

MasterColumn MasterImportSpec::column(const QString &field) const
{
    for (const MasterColumn &c : columns)
        if (c.field == field)
            return c;
    return MasterColumn{field, XlsCellUse::Text};
}

QString MasterImportResult::message() const
{
    return QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条\r\n\r\n取消导入%4条")
        .arg(read)
        .arg(imported)
        .arg(failed)
        .arg(cancelled);
}

MasterImport::MasterImport(MasterImportKind kind) : m_spec(masterImportSpec(kind)) {}

QVector<QPair<QString, QString>> MasterImport::dictionary(Database &db) const
{
    QVector<QPair<QString, QString>> out;
    const ResultSet rs = db.query(
        QStringLiteral("SELECT i_fieldname, i_fieldid FROM jxc_import WHERE i_tablename = ? ORDER BY id"), {m_spec.table});
    for (int r = 0; r < rs.rowCount(); ++r)
        out.append({rs.text(r, QStringLiteral("i_fieldname")), rs.text(r, QStringLiteral("i_fieldid"))});
    return out;
}

QString MasterImport::captionOf(Database &db, const QString &fieldId) const
{
    for (const auto &d : dictionary(db))
        if (d.second == fieldId)
            return d.first;
    return {};
}

void MasterImport::clear()
{
    m_sheet = {};
    m_hasSheet = false;
    m_fields.clear();
    m_rows.clear();
}

void MasterImport::openSheet(Database &db, const XlsSheet &sheet)
{
    clear();
    m_sheet = sheet;
    m_hasSheet = true;
    for (const QString &caption : sheet.captions) {
        FieldMapRow f;
        f.excelField = caption.trimmed();
        f.fieldId = getImportFieldId(db, f.excelField, m_spec.table);
        f.sele = !f.fieldId.isEmpty();
        m_fields << f;
    }
}

void MasterImport::setFieldSelected(int row, bool sele)
{
    FieldMapRow &f = m_fields[row];
    f.sele = sele;
    if (!sele)
        f.fieldId.clear();
}

void MasterImport::setFieldId(int row, const QString &fieldId)
{
    FieldMapRow &f = m_fields[row];
    f.fieldId = fieldId;
    if (!fieldId.isEmpty())
        f.sele = true;
}

int MasterImport::columnOf(const QString &fieldId) const
{
    int column = -1;
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).sele && m_fields.at(i).fieldId == fieldId)
            column = i;
    return column;
}

QString MasterImport::mapRefusal(Database &db, const MasterImportOptions &options) const
{
    QStringList needed{m_spec.nameField};
    if (m_spec.kind == MasterImportKind::Goods && !options.autoNumber)
        needed << m_spec.codeField;
    for (const QString &field : needed)
        if (columnOf(field) < 0)
            return QStringLiteral("导入文件第1行中没有与“%1”对应的列，不能进行导入操作！\r\n\r\n"
                                  "请检查Excel文件的标题，或在“数据库的字段”中指定它对应的列。")
                .arg(captionOf(db, field));
    if (m_spec.kind == MasterImportKind::Goods && options.gcCid.isEmpty())
        return QStringLiteral("类别名称必须填写！");
    return {};
}

void MasterImport::setRowSelected(int row, bool sele)
{
    m_rows[row].sele = sele;
}

void MasterImport::list(Database &db, const MasterImportOptions &options, const MasterImportContext &context)
{
    if (const QString refusal = mapRefusal(db, options); !refusal.isEmpty())
        throw DbError(refusal);
    m_rows.clear();
    const int nameCol = columnOf(m_spec.nameField);
    const int codeCol = m_spec.codeField.isEmpty() ? -1 : columnOf(m_spec.codeField);
    const bool goods = m_spec.kind == MasterImportKind::Goods;
    // Every row that holds anything is listed, and gets its status: a row without a
    // name (or code) is refused as such, never left out without a word.
    for (int r = 0; r < m_sheet.rows.size(); ++r) {
        if (!m_sheet.rowHoldsAnything(r))
            continue;
        const QStringList &cells = m_sheet.rows.at(r);
        const QString name = cells.value(nameCol);
        MasterListRow row;
        row.sheetRow = r;
        row.sele = options.selectAll;
        row.text = goods ? QStringLiteral("[%1]%2").arg(options.autoNumber ? QString() : cells.value(codeCol).trimmed(),
                                                        name.trimmed())
                         : name;
        m_rows << row;
    }
    recheck(db, options, context);
}

void MasterImport::recheck(Database &db, const MasterImportOptions &options, const MasterImportContext &context)
{
    // What an import would do now, checked without writing anything.
    QVector<MasterListRow> probe = m_rows;
    walk(db, options, context, probe, false);
    for (int i = 0; i < m_rows.size(); ++i) {
        MasterListRow &row = m_rows[i];
        if (row.image == RowImported)
            continue;
        row.image = RowListed;
        if (!row.sele) {
            row.status = QStringLiteral("取消导入");
            continue;
        }
        row.text = probe.at(i).text;
        if (probe.at(i).image == RowFailed) {
            row.image = RowFailed;
            row.status = probe.at(i).status;
        } else {
            row.status = QStringLiteral("可顺利导入");
        }
    }
}

MasterImportResult MasterImport::import(Database &db, const MasterImportOptions &options,
                                        const MasterImportContext &context)
{
    if (m_rows.isEmpty())
        throw DbError(QStringLiteral("模板中没有数据，不能进行导入操作！"));
    QVector<MasterListRow> rows = m_rows;
    Transaction tx(db);
    const MasterImportResult result = walk(db, options, context, rows, true);
    tx.commit();
    m_rows = rows;
    return result;
}

MasterImportResult MasterImport::walk(Database &db, const MasterImportOptions &options,
                                      const MasterImportContext &context, QVector<MasterListRow> &rows, bool write)
{
    MasterImportResult result;
    result.read = int(rows.size());
    const bool goods = m_spec.kind == MasterImportKind::Goods;
    const QString word = m_spec.word;
    QString code = goods && options.autoNumber ? getNewGoodsSn(db, options.gcCid) : QString();
    // Goods: the numbers and names in use, read once, with those of the rows taken
    // so far in this walk (written or not). Parties: the names taken in this walk.
    QSet<QString> takenCodes, takenNames;
    if (goods)
        readGoodsInUse(db, options.uniqueNames, takenCodes, takenNames);
    // Code table rows made sure of in this walk.
    QSet<QString> codeRows;
    const auto ensureCode = [&](const QString &table, const QString &snField, const QString &nameField,
                                const QString &name, const QString &defaultField = QString()) {
        // A name of spaces only names nothing.
        if (!name.trimmed().isEmpty() && !codeRows.contains(table + QLatin1Char('\n') + name)) {
            ensureCodeRow(db, table, snField, nameField, name, defaultField);
            codeRows.insert(table + QLatin1Char('\n') + name);
        }
    };
    bool entryChecked = false; // a goods row passed the writer's checks
    std::optional<GoodsWriter> writer;
    if (goods && write)
        writer.emplace(db, GoodsAddMode{}, context.czyName, context.jeDecimals);
    const auto goodsExists = [&](const QString &sn) { return takenCodes.contains(nocaseKey(sn)); };

    for (int i = 0; i < rows.size(); ++i) {
        MasterListRow &row = rows[i];
        if (context.progress)
            context.progress(i + 1, int(rows.size()));
        if (!row.sele) {
            ++result.cancelled;
            continue;
        }
        const QStringList &cells = m_sheet.rows.at(row.sheetRow);
        const auto text = [&](const char *field) {
            const int c = columnOf(QString::fromLatin1(field));
            return c < 0 ? QString() : cells.value(c).trimmed();
        };
        // A text as the record keeps it: trimmed, or as read where the column says so.
        const auto stored = [&](const QString &field) {
            const int c = columnOf(field);
            const QString t = c < 0 ? QString() : cells.value(c);
            return m_spec.column(field).trimmed ? t.trimmed() : t;
        };
        QString failure;
        const auto refuseCell = [&](int column, const QString &why) {
            if (failure.isEmpty() && !why.isEmpty())
                failure = QStringLiteral("导入失败,第%1行“%2”列%3!").arg(row.sheetRow + 2).arg(m_sheet.captions.value(column), why);
        };
        // Each mapped cell as its column takes it: a truth or error value, or a formula
        // without a readable result, is no figure, code or name.
        for (int c = 0; c < m_fields.size(); ++c) {
            const FieldMapRow &f = m_fields.at(c);
            if (!f.sele || f.fieldId.isEmpty())
                continue;
            XlsCellUse use = m_spec.column(f.fieldId).use;
            if (f.fieldId == m_spec.codeField && options.autoNumber)
                use = XlsCellUse::Text; // numbered: the sheet's number is not used
            refuseCell(c, m_sheet.refusal(row.sheetRow, c, use));
        }
        // A text longer than its field keeps refuses the row: it is never cut.
        for (const MasterColumn &column : m_spec.columns)
            if (column.limit > 0 && stored(column.field).size() > column.limit)
                refuseCell(columnOf(column.field), QStringLiteral("不能超过%1个字符").arg(column.limit));
        if (goods && failure.isEmpty()) {
            if (text("g_name").isEmpty())
                failure = QStringLiteral("导入失败,商品名称不能为空!");
            else if (!options.autoNumber && text("g_sn").isEmpty())
                failure = QStringLiteral("导入失败,商品编号不能为空!");
        }
        const auto refuseFigure = [&](int column) {
            if (failure.isEmpty())
                failure = QStringLiteral("导入失败,第%1行“%2”列的数值超出范围!")
                              .arg(row.sheetRow + 2)
                              .arg(m_sheet.captions.value(column));
        };
        // A figure of the row and the sheet column it comes from (-1: none).
        struct Figure {
            Decimal value;
            int column = -1;
        };
        const auto number = [&](const char *field, Figure *out) {
            const int c = columnOf(QString::fromLatin1(field));
            const QString t = c < 0 ? QString() : cells.value(c).trimmed();
            *out = Figure{Decimal(), c};
            if (t.isEmpty() || parseFigure(t, &out->value))
                return;
            // Digits beyond what an amount holds are a number out of range, not text.
            if (figureOutOfRange(t))
                refuseFigure(c);
            else if (failure.isEmpty())
                failure = QStringLiteral("导入失败,第%1行“%2”列不是数字!").arg(row.sheetRow + 2).arg(m_sheet.captions.value(c));
        };
        // The figure to `places` decimals, or the row refused naming its column when that is out of range.
        const auto rounded = [&](const Figure &f, int places) {
            try {
                return Figure{f.value.round(places), f.column};
            } catch (const DecimalOverflow &) {
                refuseFigure(f.column);
                return Figure{};
            }
        };
        // a × b, or the row refused naming the column of the larger figure when it is out of range.
        const auto product = [&](const Figure &a, const Figure &b) {
            try {
                return Figure{a.value * b.value, a.value.abs() >= b.value.abs() ? a.column : b.column};
            } catch (const DecimalOverflow &) {
                refuseFigure(a.value.abs() >= b.value.abs() ? a.column : b.column);
                return Figure{};
            }
        };

        if (goods) {
            // Automatic numbers pass over numbers in use; a failed row uses none up.
            bool unused = false; // the number is known to be free
            if (options.autoNumber) {
                while (!code.isEmpty() && goodsExists(code))
                    code = nextCode(code);
                unused = !code.isEmpty();
                if (code.isEmpty())
                    code = getNewGoodsSn(db, options.gcCid);
            }
            const QString sn = options.autoNumber ? code : text("g_sn");
            const QString name = text("g_name");
            row.text = QStringLiteral("[%1]%2").arg(sn, name);
            Figure jj, sj, avg, total, kc, zdkc;
            number("g_jj", &jj);
            number("g_sj", &sj);
            number("g_pjjj", &avg);
            number("g_hyj", &total);
            number("g_kc", &kc);
            number("g_zdkc", &zdkc);
            // A figure with more decimals than its field keeps is refused as the dialog refuses it,
            // never cut: prices and costs to the amount decimals, the stock to the quantity
            // decimals, the minimum stock a whole number.
            const auto places = [&](const Figure &f, int decimals) {
                if (!failure.isEmpty() || f.column < 0)
                    return;
                try {
                    if (!decimalsRefusal(QString(), f.value, decimals).isEmpty())
                        failure = QStringLiteral("导入失败,第%1行“%2”列最多只能输入%3位小数!")
                                      .arg(row.sheetRow + 2)
                                      .arg(m_sheet.captions.value(f.column))
                                      .arg(decimals);
                } catch (const DecimalOverflow &) {
                    refuseFigure(f.column);
                }
            };
            places(jj, context.jeDecimals);
            places(sj, context.jeDecimals);
            places(avg, context.jeDecimals);
            places(total, context.jeDecimals);
            places(kc, context.slDecimals);
            places(zdkc, 0);
            if (failure.isEmpty()) {
                // Costs as the add dialog couples them: a total over a stock gives the
                // average; a missing price and average stand in for each other.
                if (!total.value.isZero() && !kc.value.isZero()) {
                    try {
                        avg.value = (total.value / kc.value).round(context.jeDecimals);
                        avg.column = total.column;
                    } catch (const DecimalOverflow &) {
                        refuseFigure(total.column);
                    }
                }
                if (avg.value.isZero())
                    avg = jj;
                if (jj.value.isZero())
                    jj = avg;
                if (total.value.isZero() && !avg.value.isZero() && !kc.value.isZero())
                    total = product(kc, avg);
                // The opening stock row's amount and value.
                product(jj, kc);
                product(rounded(avg, context.jeDecimals), kc);
                // The level prices are kept to two decimals.
                rounded(sj, 2);
            }
            // A cell that is no number or out of range speaks first.
            if (failure.isEmpty() && sn.size() > kGoodsCodeWidth)
                failure = QStringLiteral("导入失败,商品编号不能超过%1个字符!").arg(kGoodsCodeWidth);
            else if (failure.isEmpty() && !unused && goodsExists(sn))
                failure = QStringLiteral("导入失败,商品编号已经存在!");
            else if (failure.isEmpty() && options.uniqueNames && takenNames.contains(nocaseKey(name)))
                failure = QStringLiteral("导入失败,商品名称已经存在!");
            if (!failure.isEmpty()) {
                row.image = RowFailed;
                row.status = failure;
                continue;
            }

            GoodsEntry e;
            e.gcCid = options.gcCid;
            e.gcSn = options.gcSn;
            e.gcName = options.gcName;
            e.gSn = sn;
            e.gName = name;
            e.ggName = stored(QStringLiteral("gg_name"));
            e.dwName = stored(QStringLiteral("dw_name"));
            e.colorName = stored(QStringLiteral("color_name"));
            e.hjName = QStringLiteral("默认货架");
            e.sccs = stored(QStringLiteral("g_sccs"));
            e.bz = stored(QStringLiteral("g_bz"));
            e.jj = jj.value;
            e.kc = kc.value;
            e.pjjj = avg.value;
            e.hyj = total.value;
            e.sj = sj.value;
            e.sj1 = e.sj2 = e.sj3 = e.sj4 = e.sj5 = sj.value;
            e.zdkc = zdkc.value.toInt64();
            e.asRead = true;
            if (writer) {
                try {
                    writer->add(e);
                } catch (const DecimalOverflow &) {
                    // A figure of the goods' own rules beyond the range: the writer refuses
                    // it before writing anything of the row, the others go on.
                    refuseFigure(kc.column >= 0 ? kc.column : jj.column);
                    row.image = RowFailed;
                    row.status = failure;
                    continue;
                }
                ensureCode(QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"), QStringLiteral("dw_name"), e.dwName);
                ensureCode(QStringLiteral("jxc_ggxh"), QStringLiteral("gg_sn"), QStringLiteral("gg_name"), e.ggName);
                ensureCode(QStringLiteral("jxc_color"), QStringLiteral("color_sn"), QStringLiteral("color_name"),
                           e.colorName);
            } else if (!entryChecked || sn.isEmpty()) {
                // What writing the row would refuse for the whole import: the category and
                // the texts every row has (the number is checked above).
                if (const QString refusal = goodsEntryRefusal(db, e); !refusal.isEmpty())
                    throw DbError(refusal);
                entryChecked = true;
            }
            takenCodes.insert(nocaseKey(sn));
            if (options.uniqueNames)
                takenNames.insert(nocaseKey(name));
            if (options.autoNumber)
                code = nextCode(code);
        } else {
            const PartyKind kind = m_spec.kind == MasterImportKind::Customer ? PartyKind::Customer : PartyKind::Supplier;
            const PartyTraits &t = partyTraits(kind);
            const auto field = [&](const char *name) { return stored(t.field(name)); };
            PartyFields f;
            f.asRead = true;
            f.name = field("name");
            f.lxr = field("lxr");
            f.tele = field("tele");
            f.address = field("address");
            f.note = field("note");
            f.zoneName = stored(QStringLiteral("z_name"));
            const QString type = stored(t.typeNameField);
            if (kind == PartyKind::Customer) {
                // A price level the sheet names, else the first one; no level is created.
                const ResultSet level = db.query(
                    QStringLiteral("SELECT kt_sn, kt_name FROM jxc_khtype WHERE kt_name = ? ORDER BY id LIMIT 1"), {type});
                const ResultSet first = db.query(
                    QStringLiteral("SELECT kt_sn, kt_name FROM jxc_khtype WHERE kt_sn = ? ORDER BY id LIMIT 1"),
                    {kFirstPriceLevel});
                const ResultSet &use = !type.isEmpty() && !level.isEmpty() ? level : first;
                f.typeSn = use.isEmpty() ? kFirstPriceLevel : use.text(0, QStringLiteral("kt_sn"));
                f.typeName = use.isEmpty() ? QString() : use.text(0, QStringLiteral("kt_name"));
            } else {
                f.typeName = type;
            }
            // Names compare as the party tables compare them, ASCII letters in any case alike.
            const QString nameKey = nocaseKey(f.name);
            if (failure.isEmpty() && f.name.isEmpty())
                failure = QStringLiteral("导入失败,%1名称不能为空!").arg(word);
            else if (failure.isEmpty()
                     && (takenNames.contains(nameKey) || !partySaveRefusal(db, kind, f, true).isEmpty()))
                failure = QStringLiteral("导入失败,%1已经存在!").arg(word);
            if (!failure.isEmpty()) {
                row.image = RowFailed;
                row.status = failure;
                continue;
            }
            if (write) {
                addParty(db, kind, f, context.czyName, context.today);
                if (kind == PartyKind::Supplier)
                    ensureCode(QStringLiteral("jxc_ghstype"), QStringLiteral("gt_sn"), QStringLiteral("gt_name"),
                               f.typeName, QStringLiteral("gt_default"));
                ensureCode(QStringLiteral("jxc_zone"), QStringLiteral("z_sn"), QStringLiteral("z_name"), f.zoneName,
                           QStringLiteral("z_default"));
            }
            takenNames.insert(nameKey);
        }
        row.image = RowImported;
        row.status = QStringLiteral("导入成功");
        ++result.imported;
    }
    result.failed = result.read - result.imported - result.cancelled;
    return result;
}

} // namespace jxc
