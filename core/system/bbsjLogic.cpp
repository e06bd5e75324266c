/*
 * Holds the table of print templates and answers the design window's questions from it. A button
 * name leads to the template file the role may use and to the field names offered in the designer.
 * The table also bounds the search for saved copies: a file not listed in it is not offered for
 * restoring. A saved copy counts as one only while a separate shipped file stands behind it, and
 * both the listing and the deletion go by that same test.
 */
#include "core/system/bbsjLogic.h"

#include "core/Comm.h"
#include "core/appPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace jxc {

namespace {

// The goods columns joined to every document line of the print data.
QStringList goodsFields(const QStringList &more = {})
{
    // The extra names follow the four common ones: goodsFields({barcode}) gives g_name, dw_name,
    // gg_name, color_name, g_sptm.
    return QStringList{QStringLiteral("g_name"), QStringLiteral("dw_name"), QStringLiteral("gg_name"),
                       QStringLiteral("color_name")}
        + more;
}

// The rows of an account detail: the ledger rows with the party's name.
QStringList ledgerFields(const QString &partyName)
{
    // The two account details differ in the party column alone, kh_name or ghs_name. They name no
    // print table, so this list is all that designPrintFields returns for them.
    return {QStringLiteral("id"),     QStringLiteral("k_ghskh"), QStringLiteral("a_name"),  QStringLiteral("u_sn"),
            QStringLiteral("k_fkfs"), QStringLiteral("k_sfje"),  QStringLiteral("k_yhje"),  QStringLiteral("k_qcje"),
            QStringLiteral("k_ljje"), QStringLiteral("k_yfje"),  QStringLiteral("k_type"),  QStringLiteral("k_djlx"),
            QStringLiteral("k_djtxt"), QStringLiteral("k_note"), QStringLiteral("k_flag"),  QStringLiteral("k_rq"),
            QStringLiteral("gl_djh"), partyName,                 QStringLiteral("dsort")};
}

} // namespace

// Built at the first call and kept, so references into it stay valid while the program runs. Its
// order is the order of the buttons and of the restore menu. Lookups stop at the first match, so
// button names must be unique; print tables need not be, as btnBmthd and btnBmlyd both use
// jxc_bmlysp.
const QVector<DesignTemplate> &designTemplates()
{
    const QString barcode = QStringLiteral("g_sptm");
    static const QVector<DesignTemplate> templates{
        {QStringLiteral("btnCgjh"), QStringLiteral("采购入库单"), QStringLiteral("cgjh.fr3"), QStringLiteral("cgjh2.fr3"),
         QStringLiteral("jxc_jhsp"), goodsFields({barcode})},
        {QStringLiteral("btnCgth"), QStringLiteral("采购退货单"), QStringLiteral("cgth.fr3"), QStringLiteral("cgth2.fr3"),
         QStringLiteral("jxc_thsp"), goodsFields({barcode})},
        {QStringLiteral("btnScrkd"), QStringLiteral("生产入库单"), QStringLiteral("scrkd.fr3"), {},
         QStringLiteral("jxc_scrksp"), goodsFields()},
        {QStringLiteral("btnSctkd"), QStringLiteral("次品返工单"), QStringLiteral("sctkd.fr3"), {},
         QStringLiteral("jxc_scrksp"), goodsFields()},
        {QStringLiteral("btnSpxs"), QStringLiteral("商品销售单"), QStringLiteral("spxs.fr3"), {},
         QStringLiteral("jxc_lsxssp"), goodsFields({barcode, QStringLiteral("sj")})},
        {QStringLiteral("btnXsth"), QStringLiteral("顾客退货单"), QStringLiteral("xsth.fr3"), {},
         QStringLiteral("jxc_xsthsp"), goodsFields({barcode})},
        {QStringLiteral("btnBmthd"), QStringLiteral("部门退回单"), QStringLiteral("bmthd.fr3"), {},
         QStringLiteral("jxc_bmlysp"), goodsFields()},
        {QStringLiteral("btnKcpdd"), QStringLiteral("库存盘点单"), QStringLiteral("kcpdd.fr3"), {},
         QStringLiteral("jxc_kcpdsp"), goodsFields({QStringLiteral("cysl")})},
        {QStringLiteral("btnBmlyd"), QStringLiteral("部门领用单"), QStringLiteral("bmlyd.fr3"), {},
         QStringLiteral("jxc_bmlysp"), goodsFields()},
        {QStringLiteral("btnYskmxb"), QStringLiteral("应收款明细表"), QStringLiteral("yskmxb.fr3"), {}, {},
         ledgerFields(QStringLiteral("kh_name"))},
        {QStringLiteral("btnYfkmxb"), QStringLiteral("应付款明细表"), QStringLiteral("yfkmxb.fr3"), {}, {},
         ledgerFields(QStringLiteral("ghs_name"))},
    };
    return templates;
}

QStringList designPrintFields(Database &db, const QString &button)
{
    for (const DesignTemplate &t : designTemplates()) {
        if (t.button != button)
            continue;
        QStringList fields = t.printTable.isEmpty() ? QStringList() : db.columnNames(t.printTable);
        // The table's own columns come first and the joined ones are added after them. A name the
        // table already has is skipped whatever its case, so a column CYSL would keep cysl from
        // being listed twice.
        for (const QString &f : t.printFields)
            if (!fields.contains(f, Qt::CaseInsensitive))
                fields << f;
        return fields;
    }
    return {};
}

QString designTemplateFile(Database &db, const QString &roleSn, const QString &button)
{
    for (const DesignTemplate &t : designTemplates()) {
        if (t.button != button)
            continue;
        // The right is asked for only where a second file exists. Without it btnCgth gives
        // cgth2.fr3 instead of cgth.fr3, while btnScrkd gives scrkd.fr3 to any role.
        if (t.fileWithoutCost.isEmpty() || checkRight(db, roleSn, QStringLiteral("qtcz"), 13))
            return t.file;
        return t.fileWithoutCost;
    }
    return {};
}

namespace {
QString savedCopy(const QString &file)
{
    return AppPaths::path(QStringLiteral("report/") + file);
}

// Goes by the files' presence and not their content, so a copy saved without changes counts too.
// Canonical paths are compared because links could make one file look like two, and deleting it
// would then remove the only template.
bool hasSavedCopy(const QString &file)
{
    const QString saved = savedCopy(file);
    const QString shipped = AppPaths::shippedPath(QStringLiteral("report/") + file);
    // In a build or a portable copy both are one file: there is nothing behind it.
    return QFileInfo(saved).isFile() && QFileInfo(shipped).isFile()
           && QFileInfo(saved).canonicalFilePath() != QFileInfo(shipped).canonicalFilePath();
}
} // namespace

QVector<SavedTemplate> savedTemplates()
{
    QVector<SavedTemplate> out;
    // Both variants of a template are looked at whatever the role, so one template can give two
    // entries with the same caption.
    for (const DesignTemplate &t : designTemplates())
        for (const QString &file : {t.file, t.fileWithoutCost})
            if (!file.isEmpty() && hasSavedCopy(file))
                out.append({t.caption, file});
    return out;
}

bool restoreShippedTemplate(const QString &file)
{
    // Tested again right before deleting, since the files may have changed after the list was
    // made. It also keeps the shipped template from being removed where both paths lead to one
    // file.
    if (!hasSavedCopy(file))
        return false;
    return QFile::remove(savedCopy(file));
}

} // namespace jxc
