#include "core/system/bbsjLogic.h"

#include "core/Comm.h"

namespace jxc {

const QVector<DesignTemplate> &designTemplates()
{
    static const QVector<DesignTemplate> templates{
        {QStringLiteral("btnCgjh"), QStringLiteral("采购入库单"), QStringLiteral("cgjh.fr3"), QStringLiteral("cgjh2.fr3")},
        {QStringLiteral("btnCgth"), QStringLiteral("采购退货单"), QStringLiteral("cgth.fr3"), QStringLiteral("cgth2.fr3")},
        {QStringLiteral("btnScrkd"), QStringLiteral("生产入库单"), QStringLiteral("scrkd.fr3"), {}},
        {QStringLiteral("btnSctkd"), QStringLiteral("次品返工单"), QStringLiteral("sctkd.fr3"), {}},
        {QStringLiteral("btnSpxs"), QStringLiteral("商品销售单"), QStringLiteral("spxs.fr3"), {}},
        {QStringLiteral("btnXsth"), QStringLiteral("顾客退货单"), QStringLiteral("xsth.fr3"), {}},
        {QStringLiteral("btnBmthd"), QStringLiteral("部门退回单"), QStringLiteral("bmthd.fr3"), {}},
        {QStringLiteral("btnKcpdd"), QStringLiteral("库存盘点单"), QStringLiteral("kcpdd.fr3"), {}},
        {QStringLiteral("btnBmlyd"), QStringLiteral("部门领用单"), QStringLiteral("bmlyd.fr3"), {}},
        {QStringLiteral("btnYskmxb"), QStringLiteral("应收款明细表"), QStringLiteral("yskmxb.fr3"), {}},
        {QStringLiteral("btnYfkmxb"), QStringLiteral("应付款明细表"), QStringLiteral("yfkmxb.fr3"), {}},
    };
    return templates;
}

QString designTemplateFile(Database &db, const QString &roleSn, const QString &button)
{
    for (const DesignTemplate &t : designTemplates()) {
        if (t.button != button)
            continue;
        if (t.fileWithoutCost.isEmpty() || checkRight(db, roleSn, QStringLiteral("qtcz"), 13))
            return t.file;
        return t.fileWithoutCost;
    }
    return {};
}

} // namespace jxc
