/*
 * Shows the category rows as a tree and writes the user's changes to the database. Creating and
 * deleting change the table first, then reload() builds every node anew and the focus is found
 * again by cid, since item pointers do not survive a reload. A rename starts in the item editor
 * and arrives in storeRename through itemChanged. Changes made by the code raise the same signal,
 * so m_loading is set around them to keep them from being stored as renames.
 */
#include "masterdata/goodsClassTree.h"

#include "core/Comm.h"
#include "core/widgets/msgBox.h"
#include "masterdata/spxxglLogic.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHash>
#include <QHeaderView>
#include <QMenu>
#include <QStyle>

#include <utility>

namespace jxc {

namespace {

// NameRole keeps the name last read from the table beside the visible text, so an edit can be
// recognised by comparing the two.
enum Role { CidRole = Qt::UserRole + 1, PidRole, SnRole, NameRole };

} // namespace

GoodsClassTree::GoodsClassTree(Database &db, QWidget *parent) : QTreeWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("tvClass"));
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_menu = new QMenu(this);
    actCreate = m_menu->addAction(QStringLiteral("创建类别(&X)"));
    actRename = m_menu->addAction(QStringLiteral("重命名(&Y)"));
    actDelete = m_menu->addAction(QStringLiteral("删除类别(&Z)"));
    connectGuarded(actCreate, &QAction::triggered, this, [this] { createClass(); });
    connectGuarded(actRename, &QAction::triggered, this, [this] { renameFocused(); });
    connectGuarded(actDelete, &QAction::triggered, this, [this] { deleteFocused(); });
    connect(m_menu, &QMenu::aboutToShow, this, &GoodsClassTree::updateMenu);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *now, QTreeWidgetItem *before) {
        // Drawing the focused node bold changes the item, which is no rename.
        const bool loading = std::exchange(m_loading, true);
        for (auto [item, bold] : {std::pair{before, false}, std::pair{now, true}}) {
            if (!item)
                continue;
            QFont f = item->font(0);
            f.setBold(bold);
            item->setFont(0, f);
        }
        m_loading = loading;
    });
    connectGuarded(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) { storeRename(item); });
}

int GoodsClassTree::reload()
{
    // Taken before clear(), which deletes the items; a cid can be looked up again, a pointer
    // cannot.
    const qint64 keep = focusedCid();
    m_loading = true;
    clear();
    const ResultSet rs = m_db.query(QStringLiteral("select * from jxc_goodsclass order by id"));
    QHash<qint64, QTreeWidgetItem *> byCid;
    QVector<QTreeWidgetItem *> items;
    for (int r = 0; r < rs.rowCount(); ++r) {
        auto *item = new QTreeWidgetItem(QStringList{rs.text(r, QStringLiteral("gc_name"))});
        item->setData(0, CidRole, rs.value(r, QStringLiteral("gc_cid")).toLongLong());
        item->setData(0, PidRole, rs.value(r, QStringLiteral("gc_pid")).toLongLong());
        item->setData(0, SnRole, rs.text(r, QStringLiteral("gc_sn")));
        item->setData(0, NameRole, rs.text(r, QStringLiteral("gc_name"))); // the name as stored
        // The flag only permits editing. With NoEditTriggers set, clicks and keys open no editor;
        // renameFocused does it through editItem.
        if (!m_readOnly)
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        // If two rows share a gc_cid, the later one receives the children, but both still appear
        // in the tree.
        byCid.insert(item->data(0, CidRole).toLongLong(), item);
        items << item;
    }
    // Linking needs a second pass, because a child may have a lower id than its parent and be read
    // first.
    for (QTreeWidgetItem *item : items) {
        QTreeWidgetItem *parent = byCid.value(item->data(0, PidRole).toLongLong());
        // A row whose parent is not in the table, or that names itself as parent, goes to the top
        // level. Otherwise it would belong to no tree and never be shown.
        if (parent && parent != item)
            parent->addChild(item);
        else
            addTopLevelItem(item);
    }
    // Icons wait until the nodes are linked, since childCount() is 0 for every item before that.
    const QIcon branch = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon leaf = style()->standardIcon(QStyle::SP_FileIcon);
    for (QTreeWidgetItem *item : items)
        item->setIcon(0, item->childCount() ? branch : leaf);
    m_count = int(items.size());
    m_loading = false;
    // If the category focused before no longer exists, nothing is focused here.
    if (QTreeWidgetItem *again = itemOfCid(keep))
        focusItem(again);
    return m_count;
}

qint64 GoodsClassTree::focusedCid() const
{
    return currentItem() ? currentItem()->data(0, CidRole).toLongLong() : 0;
}

qint64 GoodsClassTree::focusedPid() const
{
    return currentItem() ? currentItem()->data(0, PidRole).toLongLong() : 0;
}

QString GoodsClassTree::focusedSn() const
{
    return currentItem() ? currentItem()->data(0, SnRole).toString() : QString();
}

QString GoodsClassTree::focusedName() const
{
    return currentItem() ? currentItem()->text(0) : QString();
}

bool GoodsClassTree::rootFocused() const
{
    // A root is known by its parent key 0, not by its position: a top-level node whose parent is
    // missing is no root. The test for a current item is needed because focusedPid() also returns
    // 0 when nothing is focused.
    return currentItem() && focusedPid() == 0;
}

QTreeWidgetItem *GoodsClassTree::itemOfCid(qint64 cid) const
{
    for (QTreeWidgetItemIterator it(const_cast<GoodsClassTree *>(this)); *it; ++it)
        if ((*it)->data(0, CidRole).toLongLong() == cid)
            return *it;
    return nullptr;
}

// Returns false and leaves the focus where it was when no node has this cid.
bool GoodsClassTree::focusCid(qint64 cid)
{
    QTreeWidgetItem *item = itemOfCid(cid);
    focusItem(item);
    return item;
}

void GoodsClassTree::focusItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    for (QTreeWidgetItem *p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    item->setExpanded(true);
    setCurrentItem(item);
    scrollToItem(item);
}

void GoodsClassTree::updateMenu()
{
    const bool focused = currentItem() != nullptr;
    actCreate->setEnabled(true);
    // The commands test the same limits again, as they are public and can be called without the
    // menu.
    actRename->setEnabled(focused && !rootFocused());
    actDelete->setEnabled(focused && !rootFocused() && focusedCid() != kDefaultClassId);
}

void GoodsClassTree::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_readOnly)
        return;
    // The node under the pointer is focused first, so the commands act on the node that was
    // clicked; a click on empty space keeps the present focus. itemAt expects viewport
    // coordinates, hence the mapping.
    if (QTreeWidgetItem *item = itemAt(viewport()->mapFromGlobal(event->globalPos())))
        setCurrentItem(item);
    m_menu->popup(event->globalPos());
}

void GoodsClassTree::createClass()
{
    if (!currentItem())
        return;
    // The focused category is passed as the parent. The new node exists only after the reload, so
    // it is focused by the returned cid.
    const qint64 cid = createGoodsClass(m_db, focusedCid());
    reload();
    focusCid(cid);
    emit classesChanged();
}

void GoodsClassTree::renameFocused()
{
    if (!currentItem() || rootFocused())
        return;
    // Only opens the editor; the new name is stored later by storeRename.
    editItem(currentItem(), 0);
}

void GoodsClassTree::storeRename(QTreeWidgetItem *item)
{
    // Lets through only a real edit: changes made under the guard and those that leave the stored
    // name as it is, such as a new font or icon, end here.
    if (m_loading || !item || item->text(0) == item->data(0, NameRole).toString())
        return;
    // The queued call below gets the cid and not the item, which a reload could delete before the
    // call runs.
    const qint64 cid = item->data(0, CidRole).toLongLong();
    const QString refusal = goodsClassNameRefusal(item->text(0));
    if (refusal.isEmpty())
        renameGoodsClass(m_db, cid, item->text(0));
    // The node shows the name as stored (sanitized, or the old one when refused);
    // set once the item has finished announcing its change.
    QMetaObject::invokeMethod(this, [this, cid] { showStoredName(cid); }, Qt::QueuedConnection);
    if (!refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    emit classRenamed();
    emit classesChanged();
}

void GoodsClassTree::showStoredName(qint64 cid)
{
    QTreeWidgetItem *item = itemOfCid(cid);
    const ResultSet rs = m_db.query(QStringLiteral("select gc_name from jxc_goodsclass where gc_cid = ?"), {cid});
    // By the time the queued call runs, the node or its row may be gone.
    if (!item || rs.isEmpty())
        return;
    // setText raises itemChanged while NameRole still holds the old name, so without the guard
    // this would be taken for another rename.
    const bool loading = std::exchange(m_loading, true);
    item->setText(0, rs.text(0, QStringLiteral("gc_name")));
    item->setData(0, NameRole, item->text(0));
    m_loading = loading;
}

void GoodsClassTree::deleteFocused()
{
    if (!currentItem() || rootFocused() || focusedCid() == kDefaultClassId)
        return;
    // Goods are looked for before the question, so the user is not asked about a deletion that
    // cannot happen.
    if (goodsClassHasGoods(m_db, focusedSn())) {
        msg::info(this, QStringLiteral("该类别下有商品信息，不能删除！"));
        return;
    }
    if (msg::ask(this, QStringLiteral("您确定要删除当前类别吗?")) == MsgBox::No)
        return;
    // The parent's key is read now, because the reload deletes both items.
    QTreeWidgetItem *parent = currentItem()->parent();
    const qint64 parentCid = parent ? parent->data(0, CidRole).toLongLong() : 0;
    deleteGoodsClass(m_db, focusedCid());
    reload();
    focusCid(parentCid);
    emit classDeleted();
    emit classesChanged();
}

} // namespace jxc
