#include "documents/docKinds.h"

namespace jxc {

namespace {

const QString kNoLines = QStringLiteral("单据中没有业务发生，不能保存！");
const QString kPendingQuestion = QStringLiteral(
    "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的单据，可以在“待审核\r\n\r\n单据”面板中，进行修改及审核操作！");

// The party columns of the three party kinds.
void setParty(DocKindInfo &k, PartyType type)
{
    k.party = type;
    switch (type) {
    case PartyType::Supplier:
        k.partyTable = QStringLiteral("jxc_ghsxx");
        k.partySnColumn = QStringLiteral("ghs_sn");
        k.partyNameColumn = QStringLiteral("ghs_name");
        k.partyForbidColumn = QStringLiteral("ghs_forbid");
        k.partyWord = QStringLiteral("供货商");
        k.partyMissingMessage = QStringLiteral("请选择供货商！");
        k.accountType = QStringLiteral("ghs");
        break;
    case PartyType::Customer:
        k.partyTable = QStringLiteral("jxc_khxx");
        k.partySnColumn = QStringLiteral("kh_sn");
        k.partyNameColumn = QStringLiteral("kh_name");
        k.partyForbidColumn = QStringLiteral("kh_forbid");
        k.partyWord = QStringLiteral("客户");
        k.partyMissingMessage = QStringLiteral("请选择客户！");
        k.accountType = QStringLiteral("kh");
        break;
    case PartyType::Department:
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
    const QString pre = QString::fromLatin1(p);
    k.headerTable = QString::fromLatin1(table);
    k.hDate = QString::fromLatin1(date);
    k.hStatus = pre + QStringLiteral("_status");
    k.hChecker = pre + QStringLiteral("_checker");
    k.hCheckDate = pre + QStringLiteral("_chkrq");
    k.hNote = pre + QStringLiteral("_note");
}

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

QList<DocKindInfo> buildKinds()
{
    QList<DocKindInfo> all;

    {
        DocKindInfo k{DocKind::Cgjh};
        k.className = QStringLiteral("TF_Cgjh");
        k.caption = QStringLiteral("采购入库");
        k.prefix = QStringLiteral("CJ");
        k.movementFlag = QStringLiteral("cj");
        k.pickerClass = QStringLiteral("TF_Cgjh_Add");
        k.lineDialogClass = QStringLiteral("TF_Cgjh_Sele");
        setHeader(k, "jxc_jhd", "j", "j_jhrq");
        k.hStatus = QStringLiteral("j_status");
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
        k.rightsGroup = QStringLiteral("cggl");
        k.entryRight = 1;
        k.approveRight = 2;
        k.noLinesMessage = kNoLines;
        k.saveQuestion = QStringLiteral(
            "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的采购单，可以在“待审核采\r\n\r\n购单”面板中，进行修改及审核操作！");
        k.saveLogPrefix = QStringLiteral("增加未审核进货单");
        k.queryTypeText = QStringLiteral("采购入库");
        k.printTemplate = QStringLiteral("cgjh.fr3");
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
        DocKindInfo k{DocKind::Cgth};
        k.className = QStringLiteral("TF_Cgth");
        k.caption = QStringLiteral("采购退货");
        k.prefix = QStringLiteral("CT");
        k.movementFlag = QStringLiteral("ct");
        k.pickerClass = QStringLiteral("TF_Cgth_Add");
        k.lineDialogClass = QStringLiteral("TF_Cgth_Sele");
        setHeader(k, "jxc_thd", "th", "th_thrq");
        k.hParty = QStringLiteral("ghs_sn");
        k.hDue = QStringLiteral("th_yfje");
        k.hPaid = QStringLiteral("th_sfje");
        k.hSettlement = QStringLiteral("th_jsfs");
        k.amountSign = -1;
        k.hSaveConstants = {QStringLiteral("ck_sn="), QStringLiteral("u_sn="), QStringLiteral("th_qk=0")};
        setLines(k, "jxc_thsp", "th");
        setParty(k, PartyType::Supplier);
        k.accountRowKind = QStringLiteral("CT");
        k.rightsGroup = QStringLiteral("cggl");
        k.entryRight = 3;
        k.approveRight = 4;
        k.noLinesMessage = QStringLiteral("没有可保存的商品！");
        k.saveQuestion = kPendingQuestion;
        k.saveLogPrefix = QStringLiteral("增加未审核退货单");
        k.queryTypeText = QStringLiteral("采购退货");
        k.printTemplate = QStringLiteral("cgth.fr3");
        k.printTemplateNoPrice = QStringLiteral("cgth2.fr3");
        k.dueExcludesDiscountGoods = false;
        k.pendingChangeSetsPaid = true;
        all << k;
    }
    for (const bool rework : {false, true}) {
        DocKindInfo k{rework ? DocKind::Sctk : DocKind::Scrk};
        k.className = rework ? QStringLiteral("TF_Sctk") : QStringLiteral("TF_Scrk");
        k.caption = rework ? QStringLiteral("次品返工") : QStringLiteral("生产入库");
        k.prefix = rework ? QStringLiteral("ST") : QStringLiteral("SC");
        k.movementFlag = rework ? QStringLiteral("st") : QStringLiteral("sc");
        k.pickerClass = QStringLiteral("TF_Scrk_Add");
        k.lineDialogClass = QStringLiteral("TF_Scrk_Sele");
        setHeader(k, "jxc_scrkd", "sc", "sc_rq");
        k.hParty = QStringLiteral("de_sn");
        k.hDue = QStringLiteral("sc_yfje");
        k.hPaid = QStringLiteral("sc_sfje");
        k.hKindColumn = QStringLiteral("sc_flag");
        k.hKindValue = rework ? -1 : 1;
        k.amountSign = rework ? -1 : 1;
        k.hSaveConstants = {QStringLiteral("ck_sn="), QStringLiteral("u_sn=")};
        if (rework)
            k.hSaveConstants << QStringLiteral("ghs_sn=");
        setLines(k, "jxc_scrksp", "sc");
        k.lKindColumn = QStringLiteral("sc_flag");
        k.lKindValue = rework ? -1 : 1;
        setParty(k, PartyType::Department);
        k.partyMissingMessage = QStringLiteral("请选择生产部门！");
        k.rightsGroup = QStringLiteral("cggl");
        k.entryRight = rework ? 7 : 5;
        k.approveRight = rework ? 8 : 6;
        k.noLinesMessage = kNoLines;
        k.saveQuestion = kPendingQuestion;
        k.saveLogPrefix = rework ? QStringLiteral("增加次品返工商品") : QStringLiteral("增加未审核生产入库单");
        k.queryTypeText = rework ? QStringLiteral("退库单") : QStringLiteral("入库单");
        k.printTemplate = rework ? QStringLiteral("sctkd.fr3") : QStringLiteral("scrkd.fr3");
        k.printTemplateNoPrice = k.printTemplate;
        k.noteSanitized = true;
        k.pendingChangeSetsPaid = true;
        k.barcodePriceColumn = QStringLiteral("g_pjjj");
        k.features.barcode = !rework;
        all << k;
    }
    {
        DocKindInfo k{DocKind::Spxs};
        k.className = QStringLiteral("TF_Spxs");
        k.caption = QStringLiteral("商品销售");
        k.prefix = QStringLiteral("XS");
        k.movementFlag = QStringLiteral("xs");
        k.pickerClass = QStringLiteral("TF_Spxs_Add");
        k.lineDialogClass = QStringLiteral("TF_Spxs_Sele");
        setHeader(k, "jxc_lsxsd", "ls", "ls_xsrq");
        k.hParty = QStringLiteral("kh_sn");
        k.hDue = QStringLiteral("ls_yfje");
        k.hPaid = QStringLiteral("ls_sfje");
        k.hSettlement = QStringLiteral("ls_jsfs");
        k.hDiscount = QStringLiteral("ls_yhje");
        k.hSaveConstants = {QStringLiteral("ck_sn="), QStringLiteral("u_sn="), QStringLiteral("ls_yhje=0"),
                            QStringLiteral("ls_th=0")};
        setLines(k, "jxc_lsxssp", "ls");
        k.lExtra = {QStringLiteral("ls_dzl"), QStringLiteral("ls_zhje"), QStringLiteral("t_zp")};
        setParty(k, PartyType::Customer);
        k.accountRowKind = QStringLiteral("XS");
        k.rightsGroup = QStringLiteral("xsgl");
        k.entryRight = 1;
        k.approveRight = 2;
        k.noLinesMessage = kNoLines;
        k.saveQuestion = kPendingQuestion;
        k.saveLogPrefix = QStringLiteral("增加未审核销售单");
        k.queryTypeText = QStringLiteral("商品销售付款");
        k.printTemplate = QStringLiteral("spxs.fr3");
        k.printTemplateNoPrice = k.printTemplate;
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
        DocKindInfo k{DocKind::Xsth};
        k.className = QStringLiteral("TF_Xsth");
        k.caption = QStringLiteral("顾客退货");
        k.prefix = QStringLiteral("XT");
        k.movementFlag = QStringLiteral("xt");
        k.pickerClass = QStringLiteral("TF_Xsth_Add");
        k.lineDialogClass = QStringLiteral("TF_Xsth_Sele");
        setHeader(k, "jxc_xsthd", "th", "th_xsrq");
        k.hParty = QStringLiteral("kh_sn");
        k.hDue = QStringLiteral("th_yfje");
        k.hPaid = QStringLiteral("th_sfje");
        k.hSettlement = QStringLiteral("th_jsfs");
        k.amountSign = -1;
        k.hSaveConstants = {QStringLiteral("ck_sn="), QStringLiteral("u_sn="), QStringLiteral("th_qk=0")};
        setLines(k, "jxc_xsthsp", "th");
        k.lExtra = {QStringLiteral("th_dzl"), QStringLiteral("th_zhje")};
        setParty(k, PartyType::Customer);
        k.accountRowKind = QStringLiteral("XT");
        k.rightsGroup = QStringLiteral("xsgl");
        k.entryRight = 3;
        k.approveRight = 4;
        k.noLinesMessage = QStringLiteral("单据中没有发生业务，不能保存！");
        k.saveQuestion = kPendingQuestion;
        k.saveLogPrefix = QStringLiteral("增加未审核顾客退货单");
        k.queryTypeText = QStringLiteral("顾客退货");
        k.printTemplate = QStringLiteral("xsth.fr3");
        k.printTemplateNoPrice = k.printTemplate;
        k.dueExcludesDiscountGoods = false;
        k.pendingChangeSetsPaid = true;
        all << k;
    }
    for (const bool back : {false, true}) {
        DocKindInfo k{back ? DocKind::Bmth : DocKind::Bmly};
        k.className = back ? QStringLiteral("TF_Bmth") : QStringLiteral("TF_Bmly");
        k.caption = back ? QStringLiteral("部门退回") : QStringLiteral("部门领用");
        k.prefix = back ? QStringLiteral("LT") : QStringLiteral("LY");
        k.movementFlag = back ? QStringLiteral("lt") : QStringLiteral("ly");
        k.pickerClass = QStringLiteral("TF_Bmly_Add");
        k.lineDialogClass = QStringLiteral("TF_Bmly_Sele");
        setHeader(k, "jxc_bmlyd", "ly", "ly_rq");
        k.hParty = QStringLiteral("de_sn");
        k.hDue = QStringLiteral("ly_zje");
        k.amountSign = back ? -1 : 1;
        k.hSaveConstants = {QStringLiteral("ck_sn="), QStringLiteral("u_sn=")};
        setLines(k, "jxc_bmlysp", "ly");
        k.lKindColumn = QStringLiteral("ly_flag");
        k.lKindValue = back ? -1 : 1;
        setParty(k, PartyType::Department);
        k.partyMissingMessage = QStringLiteral("请选择领用部门！");
        k.rightsGroup = QStringLiteral("xsgl");
        k.entryRight = back ? 7 : 5;
        k.approveRight = back ? 8 : 6;
        k.noLinesMessage = kNoLines;
        k.saveQuestion = kPendingQuestion;
        k.saveLogPrefix = back ? QStringLiteral("增加未审核部门退回单") : QStringLiteral("增加未审核部门领用单");
        k.queryTypeText = k.caption;
        k.printTemplate = back ? QStringLiteral("bmthd.fr3") : QStringLiteral("bmlyd.fr3");
        k.printTemplateNoPrice = k.printTemplate;
        k.noteSanitized = true;
        k.barcodePriceColumn = QStringLiteral("g_pjjj");
        k.features.barcode = !back;
        k.features.kitLines = !back;
        all << k;
    }
    {
        DocKindInfo k{DocKind::Kcpd};
        k.className = QStringLiteral("TF_Kcpd");
        k.caption = QStringLiteral("库存盘点");
        k.prefix = QStringLiteral("PD");
        k.movementFlag = QStringLiteral("pd");
        k.pickerClass = QStringLiteral("TF_Kcpd_Add");
        k.lineDialogClass = QStringLiteral("TF_Kcpd_Sele");
        setHeader(k, "jxc_kcpd", "pd", "pd_rq");
        k.lineTable = QStringLiteral("jxc_kcpdsp");
        k.lQuantity = QStringLiteral("pd_sl");
        k.lExtra = {QStringLiteral("kc_sl")};
        k.scratchPriceTo = QStringLiteral("kc_sl");
        setParty(k, PartyType::None);
        k.rightsGroup = QStringLiteral("kcgl");
        k.entryRight = 1;
        k.approveRight = 2;
        k.noLinesMessage = kNoLines;
        k.saveQuestion = kPendingQuestion;
        k.saveLogPrefix = QStringLiteral("增加库存盘点单");
        k.queryTypeText = k.caption;
        k.printTemplate = QStringLiteral("kcpdd.fr3");
        k.printTemplateNoPrice = k.printTemplate;
        k.noteSanitized = true;
        k.features.lineImport = true;
        all << k;
    }
    return all;
}

const QList<DocKindInfo> &table()
{
    static const QList<DocKindInfo> kinds = buildKinds();
    return kinds;
}

} // namespace

const DocKindInfo &docKind(DocKind kind)
{
    return table().at(int(kind));
}

const QList<const DocKindInfo *> &docKinds()
{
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
    for (const DocKindInfo *k : docKinds())
        if (k->className == className)
            return k;
    return nullptr;
}

const DocKindInfo *docKindByNumber(const QString &number)
{
    const QString prefix = number.left(2).toUpper();
    for (const DocKindInfo *k : docKinds())
        if (k->prefix == prefix)
            return k;
    return nullptr;
}

} // namespace jxc
