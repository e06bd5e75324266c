/*
 * Loads one stored goods into the fields inherited from the shared goods dialog and writes the
 * edited entry back. open() hands the goods id over as the window's argument, FormActivate()
 * fetches it and fills the fields, and btnSaveClick() collects, checks and stores them. The two
 * slots share m_id, where zero means that no goods is loaded.
 */
#include "masterdata/spxxglModi.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/widgets/msgBox.h"
#include "core/widgets/windowRegistry.h"
#include "core/widgets/amountEdit.h"
#include "masterdata/goodsClassTree.h"
#include "masterdata/goodsEvents.h"
#include "masterdata/goodsModiLogic.h"
#include "masterdata/kitSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace jxc {

namespace {

// open() and FormActivate() must use this same key, or the id passed by one is not found by the
// other.
const QString kModiClass = QStringLiteral("TF_Spxxgl_Modi");

// Matches the whole text without regard to letter case. A text missing from the list gives index
// -1, the same cleared selection as an empty text.
void selectText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(text.isEmpty() ? -1 : box->findText(text, Qt::MatchFixedString));
}

} // namespace

void TF_Spxxgl_Modi::open(QWidget *from, qint64 id)
{
    openProgramWindow(from, kModiClass, id);
}

TF_Spxxgl_Modi::TF_Spxxgl_Modi(TF_DataModule &dm, QWidget *parent) : TF_GoodsDialog(GoodsDialogKind::Modify, dm, parent)
{
}

void TF_Spxxgl_Modi::FormActivate()
{
    grpKit->resetPanel();
    pnlClass->hide();
    chkTssp->setChecked(false);
    // The lists must be filled before selectText() below searches them for the stored texts.
    fillCombos();
    tvClass->reload();
    if (QTreeWidgetItem *root = tvClass->topLevelItem(0))
        tvClass->focusItem(root->childCount() ? root->child(0) : root);

    m_id = programWindowArgument(kModiClass).toLongLong();
    GoodsRecord r;
    if (!readGoods(m_dm.ADOConn(), m_id, &r)) {
        msg::info(this, QStringLiteral("该商品不存在！"));
        // Makes a later save close the dialog as rejected instead of writing.
        m_id = 0;
        return;
    }
    const GoodsEntry &e = r.entry;
    setClass(e.gcCid, e.gcSn, e.gcName);
    g_sn->setText(e.gSn);
    g_name->setText(e.gName);
    gg_name->setText(e.ggName);
    g_zdkc->setText(QString::number(e.zdkc));
    g_sccs->setText(e.sccs);
    g_bz->setText(e.bz);
    applyParameters();
    g_jj->setValue(e.jj);
    g_sj->setValue(e.sj);
    g_kc->setValue(e.kc);
    g_pjjj->setValue(e.pjjj);
    tcbze->setValue(e.hyj);
    // Costs only for an operator with the right to see them; the fields keep their values,
    // so saving leaves the costs as they are.
    const bool costs = checkRight(m_dm.ADOConn(), loginState().roleSn, QStringLiteral("qtcz"), 13);
    for (QWidget *w : std::initializer_list<QWidget *>{lblJj, g_jj, lblPjjj, g_pjjj, lblCbze, tcbze})
        w->setVisible(costs);
    const Decimal levels[] = {e.sj1, e.sj2, e.sj3, e.sj4, e.sj5};
    for (int i = 0; i < 5; ++i)
        g_sjN[i]->setText(levels[i].toString());
    selectText(ComDw, e.dwName);
    selectText(comColor, e.colorName);
    selectText(comHjxx, e.hjName);
    chkTssp->setChecked(e.tssp);
    chkZp->setChecked(e.iszp);
    // Kept apart from the editable g_sn field, so the kit rows are still looked up under the
    // stored code.
    m_oldSn = e.gSn;
    // Once an approved document has moved the goods, its stock, cost and value are the ledger's.
    for (AmountEdit *e : {g_kc, g_pjjj, tcbze})
        e->setEnabled(!r.stockLocked);
    grpKit->setOwner(m_oldSn.trimmed());
    grpKit->reload();
    grpKit->setVisible(e.tssp);
    g_name->setFocus();
}

void TF_Spxxgl_Modi::btnSaveClick()
{
    if (m_id == 0)
        return reject();
    // Stops before collect(), so an entry is built only from accepted figures; the dialog stays
    // open.
    if (!typedFiguresAccepted())
        return;
    Database &db = m_dm.ADOConn();
    const GoodsEntry e = collect();
    if (const QString refusal = goodsModifyRefusal(db, m_id, e); !refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    // The signal follows the write so that listeners rereading the goods find the new values; an
    // exception here skips both the signal and accept().
    modifyGoods(db, m_id, e, loginState().czyName, loginState().jeDecimals);
    emit GoodsEvents::instance().goodsChanged();
    accept();
}

} // namespace jxc
