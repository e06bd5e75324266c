/*
 * Shows one tip at a time and keeps its id, from which the previous and next buttons page.
 * FormActivate resets that id, sets the checkbox from the login state and asks for the starting
 * tip; the functions called with the database and the current date choose the tip and record it as
 * shown. The checkbox is written back in btnExitClick, which both the exit button and Escape
 * reach.
 */
#include "core/topbar/mryt.h"

#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/dataModule.h"
#include "core/widgets/msgBox.h"
#include "core/topbar/mrytLogic.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

TF_Mryt::TF_Mryt(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Mryt"));
    setWindowTitle(QStringLiteral("每日一贴"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(16, 14, 16, 14);
    lay->setSpacing(10);

    groupBox = new QGroupBox(QStringLiteral("操作提示"));
    auto *gl = new QVBoxLayout(groupBox);
    gl->setContentsMargins(14, 18, 14, 14);
    lMsg = new QLabel;
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->setWordWrap(true);
    lMsg->setFixedWidth(290);
    lMsg->setMinimumHeight(110);
    lMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    gl->addWidget(lMsg);
    lay->addWidget(groupBox);

    auto *row = new QHBoxLayout;
    chkDisp = new QCheckBox(QStringLiteral("启动时显示"));
    chkDisp->setObjectName(QStringLiteral("chkDisp"));
    row->addWidget(chkDisp);
    row->addStretch(1);
    btnPrev = new QPushButton(QStringLiteral("上一贴"));
    btnNext = new QPushButton(QStringLiteral("下一贴"));
    btnExit = new QPushButton(QStringLiteral("退出"));
    btnPrev->setObjectName(QStringLiteral("btnPrev"));
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton *b : {btnPrev, btnNext, btnExit}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    lay->addLayout(row);
    // Taken once the last row is in the layout, so that the hint covers the whole content.
    setFixedSize(sizeHint());

    connectGuarded(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
    connectGuarded(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
}

void TF_Mryt::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own handling of Escape would reject the window without storing the checkbox. The
    // call needs guard because it writes to the database and does not come through connectGuarded.
    if (event->key() == Qt::Key_Escape) {
        guard(this, [this] { btnExitClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void TF_Mryt::showTip(qint64 id, const QString &text)
{
    m_curMrytId = id;
    lMsg->setText(text);
}

void TF_Mryt::FormActivate()
{
    // Cleared first, so an empty tip table leaves id 0 and a blank label rather than the tip of an
    // earlier activation.
    m_curMrytId = 0;
    lMsg->clear();
    chkDisp->setChecked(loginState().paraOn(QStringLiteral("cs_mryt")));
    if (const auto tip = startTip(m_dm.ADOConn(), clockNow().date()))
        showTip(tip->id, tip->text);
}

void TF_Mryt::btnNextClick()
{
    // Without a tip to show, the label and the id stay as they are.
    if (const auto tip = nextTip(m_dm.ADOConn(), m_curMrytId, clockNow().date()))
        showTip(tip->id, tip->text);
}

void TF_Mryt::btnPrevClick()
{
    if (const auto tip = prevTip(m_dm.ADOConn(), m_curMrytId, clockNow().date()))
        showTip(tip->id, tip->text);
}

void TF_Mryt::btnExitClick()
{
    // Stored before closing: if the write throws, accept is not reached and the window stays open.
    storeShowTipsAtStart(m_dm.ADOConn(), chkDisp->isChecked());
    accept();
}

} // namespace jxc
