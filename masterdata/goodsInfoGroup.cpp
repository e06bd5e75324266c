/*
 * Lays out captioned labels in a grid and fills them from one goods row. The object name of each
 * label is also the name of the column it shows, so showGoods needs no separate mapping; a label
 * given another name would read another column.
 */
#include "masterdata/goodsInfoGroup.h"

#include "core/Comm.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/displayFormats.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace jxc {

GoodsInfoGroup::GoodsInfoGroup(QWidget *parent) : QGroupBox(QStringLiteral("商品信息"), parent)
{
    setObjectName(QStringLiteral("grpGoods"));
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    auto field = [](const char *name) {
        auto *l = named(new QLabel, name);
        l->setMinimumWidth(150);
        l->setFrameShape(QFrame::StyledPanel);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    g_sn = field("g_sn");
    g_name = field("g_name");
    dw_name = field("dw_name");
    gg_name = field("gg_name");
    g_sccs = field("g_sccs");
    color_name = field("color_name");
    g_kc = field("g_kc");
    g_bz = field("g_bz");
    const std::pair<const char *, QLabel *> fields[] = {
        {"商品编号：", g_sn}, {"商品名称：", g_name},     {"单        位：", dw_name}, {"规格型号：", gg_name},
        {"生产厂商：", g_sccs}, {"颜        色：", color_name}, {"当前库存：", g_kc},     {"备        注：", g_bz},
    };
    int i = 0;
    // Two fields share a row, each taking a caption column and a value column. The colour has i =
    // 5, so it lands in row 2 with its caption in column 2 and its label in column 3.
    for (const auto &[caption, label] : fields) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption)), i / 2, (i % 2) * 2, Qt::AlignRight);
        grid->addWidget(label, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
}

ResultSet GoodsInfoGroup::showGoods(Database &db, const QString &gSn)
{
    // If several rows had the same code, the one with the lowest id would be shown.
    const ResultSet g = db.query(QStringLiteral("SELECT * FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1"), {gSn});
    // The stock is left out of this loop because it needs the quantity format and is set below.
    for (QLabel *l : {g_sn, g_name, dw_name, gg_name, g_sccs, color_name, g_bz})
        l->setText(g.isEmpty() ? QString() : g.text(0, l->objectName()));
    g_kc->setText(slText(g.isEmpty() ? QVariant() : g.value(0, QStringLiteral("g_kc"))));
    return g;
}

} // namespace jxc
