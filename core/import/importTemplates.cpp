/*
 * Builds a fixed set of two-row example workbooks in memory and writes them to a folder. The table
 * in importTemplates is assembled once by make and then shared, and writeImportTemplates hands
 * each entry to writeXls. Narrow literals are decoded as UTF-8, so the compiler must store them in
 * that encoding.
 */
#include "core/import/importTemplates.h"

#include "core/Database.h"

#include <QDir>

namespace jxc {

namespace {

// The file name must end in a four-character extension: "客户模板.xls" gives the sheet name "客户模板".
ImportTemplate make(const char *file, const QStringList &captions, const QVariantList &example)
{
    ImportTemplate t;
    t.fileName = QString::fromUtf8(file);
    // The sheet is named like the file, so the master imports find it by name.
    t.sheet.name = t.fileName.chopped(4);
    QVector<QVariant> head;
    for (const QString &c : captions)
        head << c;
    // Captions and example values pair up by position, so both lists must keep the same order. The
    // single caption row matches the default headRows of 1.
    t.sheet.rows << head << QVector<QVariant>(example.cbegin(), example.cend());
    return t;
}

QStringList list(std::initializer_list<const char *> texts)
{
    QStringList out;
    for (const char *t : texts)
        out << QString::fromUtf8(t);
    return out;
}

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

const QVector<ImportTemplate> &importTemplates()
{
    // Built on the first call; later calls return the same list. Codes go through s() to become
    // text cells, while bare values such as 450 or 0.95 become number cells.
    static const QVector<ImportTemplate> all{
        // Master data: captions as the import dictionary (jxc_import) knows them.
        make("商品信息模板.xls",
             list({"商品编号", "商品名称", "单位", "规格型号", "颜色", "预设进价", "预设售价", "成本均价", "成本总额",
                   "期初库存", "最低库存", "生产厂商", "备注"}),
             {s("10010001"), s("华硕主板P8H61"), s("块"), s("P8H61-M"), s("黑色"), 450, 520, 450, 4500, 10, 2,
              s("华硕电脑"), s("示例数据，导入前请删除")}),
        make("客户模板.xls", list({"客户名称", "联系人", "联系电话", "客户类型", "所属地区", "联系地址", "备注"}),
             {s("华联超市"), s("张三"), s("0571-88886666"), s("一级"), s("省会地区"), s("杭州市西湖区文三路1号"),
              s("示例数据，导入前请删除")}),
        make("供货商模板.xls",
             list({"供货商名称", "联系人", "联系电话", "供货商类型", "所属地区", "联系地址", "备注"}),
             {s("宏达五金"), s("李四"), s("0571-86661234"), s("A级供货商"), s("地市区域"), s("宁波市江北区人民路8号"),
              s("示例数据，导入前请删除")}),
        // Document lines: read by position, so the columns keep their places.
        make("采购进货单模板.xls", list({"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "数量"}),
             {s("10010001"), s("华硕主板P8H61"), s("块"), s("P8H61-M"), s("黑色"), 450, 10}),
        make("商品销售单模板.xls",
             list({"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "折扣", "数量"}),
             {s("10010001"), s("华硕主板P8H61"), s("块"), s("P8H61-M"), s("黑色"), 520, 0.95, 2}),
        make("库存盘点模板.xls", list({"盘点数量", "商品编号", "商品名称"}), {8, s("10010001"), s("华硕主板P8H61")}),
        make("配料模板.xls", list({"配料编号", "数量", "配料名称"}), {s("10010001"), 1, s("华硕主板P8H61")}),
    };
    return all;
}

void writeImportTemplates(const QString &folder)
{
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw DbError(QStringLiteral("无法创建文件夹“%1”").arg(folder));
    // An exception from writeXls ends the loop, leaving the files written before it in place.
    for (const ImportTemplate &t : importTemplates())
        writeXls(folder + QLatin1Char('/') + t.fileName, {t.sheet});
}

} // namespace jxc
