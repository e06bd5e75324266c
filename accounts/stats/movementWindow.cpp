/*
 * Runs a window that lists goods movements by period, category, key and the chkBq box, while the
 * derived class supplies the SQL, the columns and the print layout through virtual functions.
 * FormActivate() puts the filters back to their start and searches. Each search reads the filter
 * widgets through filter() and fills m_query, the model behind the grid. Printing first reads that
 * model to its end, and hiding the window closes it, so the next activation has to search again.
 */
#include "accounts/stats/movementWindow.h"

#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/listGrid.h"
#include "masterdata/goodsClassTree.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

// The widgets are built here but no search runs: query() is still pure virtual during this
// constructor, so the first search waits for FormActivate().
TF_MovementWindow::TF_MovementWindow(TF_DataModule &dm, const QString &objectName, const QString &caption,
                                     const QString &searchCaption, bool copyMenu, QWidget *parent)
    : TF_StatsForm(dm, searchCaption, QStringLiteral("商品相关信息："), copyMenu, parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    tKey->setObjectName(QStringLiteral("tkey"));
    lblClass = named(new QLabel(QStringLiteral("商品类别：")), "lblClass");
    tsplb = named(new QLineEdit, "tsplb");
    tsplb->setReadOnly(true);
    tsplb->setMinimumWidth(120);
    tsplb->setCursor(Qt::PointingHandCursor);
    // A QLineEdit has no clicked signal, so eventFilter() watches this one for mouse releases.
    tsplb->installEventFilter(this);
    filterRow()->addWidget(lblClass);
    filterRow()->addWidget(tsplb);
    filterRow()->addSpacing(10);
    addKeyAndSearch();
    chkBq = named(new QCheckBox(QStringLiteral("统计本期")), "chkBq");
    filterRow()->addWidget(chkBq);

    for (QPushButton *b : {btn_Export, btn_Exit, btn_Prin})
        buttonRow()->addWidget(b);
    buttonRow()->addStretch(1);

    m_query.setPageSize(kStatsPageRows);
    grid->setModel(&m_query);

    // The panel joins no layout, so it floats over the list; showBelow() sets its place and size
    // at each opening.
    RzPanel_GClass = named(new QFrame(this), "RzPanel_GClass");
    RzPanel_GClass->setFrameShape(QFrame::StyledPanel);
    RzPanel_GClass->setAutoFillBackground(true);
    auto *pl = new QVBoxLayout(RzPanel_GClass);
    pl->setContentsMargins(6, 6, 6, 6);
    DBTreeView = new GoodsClassTree(dm.ADOConn(), RzPanel_GClass);
    DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
    DBTreeView->setReadOnly(true);
    pl->addWidget(DBTreeView, 1);
    btnClassOK = button(QStringLiteral("确定"), "btnClassOK");
    btnClassExit = button(QStringLiteral("退出"), "btnClassExit");
    pl->addLayout(dialogButtonRow({btnClassOK, btnClassExit}));
    RzPanel_GClass->hide();
    // The chosen category is drawn bold (as the tree draws its focused node) and red on the
    // tree's ground, whatever the skin gives a selection; the others in black.
    DBTreeView->setStyleSheet(
        QStringLiteral("QTreeView { selection-background-color: transparent; selection-color: red; }"));

    // clicked, unlike toggled, stays silent on setChecked(), so FormActivate() can tick the box
    // without starting a second search.
    connectGuarded(chkBq, &QCheckBox::clicked, this, [this] { search(); });
    connectGuarded(btnClassOK, &QPushButton::clicked, this, [this] { btnClassOKClick(); });
    connectGuarded(btnClassExit, &QPushButton::clicked, this, [this] { btnClassExitClick(); });
    connectGuarded(DBTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { btnClassOKClick(); });
    connectGuarded(btn_Prin, &QPushButton::clicked, this, [this] { btn_PrinClick(); });
}

bool TF_MovementWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tsplb && event->type() == QEvent::MouseButtonRelease)
        guard(this, [this] { tsplbClick(); });
    return TF_StatsForm::eventFilter(watched, event);
}

void TF_MovementWindow::FormActivate()
{
    tsplb->clear();
    tKey->clear();
    resetPeriod();
    RzPanel_GClass->hide();
    DBTreeView->reload();
    // The first category without sub-categories is opened, then the root chosen:
    // searches start over all categories.
    for (QTreeWidgetItemIterator it(DBTreeView); *it; ++it)
        if ((*it)->childCount() == 0) {
            DBTreeView->focusItem(*it);
            break;
        }
    DBTreeView->focusItem(DBTreeView->topLevelItem(0));
    chkBq->setChecked(true);
    // Refreshes the right before costRight() is asked below; otherwise the print button would
    // follow the previous activation.
    readRights();
    search();
    setColumns();
    grid->setColumnHidden(QStringLiteral("t_ph"), !loginState().paraOn(QStringLiteral("cs_possk")));
    btn_Prin->setEnabled(costRight());
}

MovementFilter TF_MovementWindow::filter() const
{
    return {period(), DBTreeView->focusedSn(), tKey->text(), chkBq->isChecked()};
}

void TF_MovementWindow::search()
{
    const MovementFilter f = filter();
    const StatsQuery t = totalsQuery(f);
    // A derived class that leaves pagedQuery() alone gets no parts here and falls through to
    // query().
    if (const QueryModel::PagedQuery paged = pagedQuery(f); !paged.parts.isEmpty()) {
        m_dm.openQuery(m_query, paged, t.sql, t.params);
        return;
    }
    const StatsQuery q = query(f);
    m_dm.openQuery(m_query, q.sql, q.params, t.sql, t.params);
}

void TF_MovementWindow::tsplbClick()
{
    showBelow(RzPanel_GClass, tsplb, 280, 320);
}

void TF_MovementWindow::btnClassOKClick()
{
    if (!DBTreeView->currentItem())
        return;
    tsplb->setText(DBTreeView->focusedName());
    RzPanel_GClass->hide();
    search();
}

void TF_MovementWindow::btnClassExitClick()
{
    RzPanel_GClass->hide();
}

Report TF_MovementWindow::listReport()
{
    // Without this a paged search prints just the pages read so far: of 4500 rows, the first 2000
    // right after searching.
    m_query.fetchAll();
    return printOf(grid->visibleResult());
}

void TF_MovementWindow::btn_PrinClick()
{
    // The slot is public and can be called without the button, so it checks the button's state
    // itself.
    if (!btn_Prin->isEnabled() || grid->rowCount() == 0)
        return;
    // The report is built first, because preview() ends in FormActivate(), which searches again
    // and replaces the rows.
    preview(listReport());
}

void TF_MovementWindow::hideEvent(QHideEvent *event)
{
    m_query.close();
    TF_StatsForm::hideEvent(event);
}

} // namespace jxc
