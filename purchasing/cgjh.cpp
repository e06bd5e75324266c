/*
 * Supplies the captions and report titles that make the shared document window, goods picker, line
 * dialog and approval dialog serve purchase receipts.
 */
#include "purchasing/cgjh.h"

namespace jxc {

const DocWindowConfig &cgjhWindowConfig()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid; unassigned fields keep the defaults of DocWindowConfig.
    static const DocWindowConfig config = [] {
        DocWindowConfig c;
        c.kind = DocKind::Cgjh;
        c.entryTab = QStringLiteral("采购入库");
        c.pendingTab = QStringLiteral("待审核采购单");
        c.queryTab = QStringLiteral("采购入库查询");
        c.entryTitle = QStringLiteral("采购入库单");
        c.pickerCaption = QStringLiteral("增加商品(采购进货)");
        c.lineCaption = QStringLiteral("商品信息(采购进货)");
        c.pendingReportTitle = QStringLiteral("采购审核单据清单");
        c.documentReportTitle = QStringLiteral("供货商采购业务单据表");
        c.summaryReportTitle = QStringLiteral("商品采购进货汇总表");
        c.detailReportTitle = QStringLiteral("商品采购进货明细表");
        return c;
    }();
    return config;
}

} // namespace jxc
