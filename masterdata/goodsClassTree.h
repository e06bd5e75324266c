#pragma once
// The goods category tree: the rows of jxc_goodsclass as a tree (key gc_cid,
// parent gc_pid, text gc_name), branches and leaves with different icons, the
// focused node bold, and the tree menu 创建类别 / 重命名 / 删除类别 that writes
// the category table. The goods dialogs and the goods list window share it.
#include <QTreeWidget>

class QAction;
class QMenu;

namespace jxc {

class Database;

class GoodsClassTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit GoodsClassTree(Database &db, QWidget *parent = nullptr);

    // Reloads the rows ("select * from jxc_goodsclass order by id"); returns their count.
    int reload();
    int classCount() const { return m_count; }

    // The focused category; cid 0 and empty texts when none is focused.
    qint64 focusedCid() const;
    qint64 focusedPid() const;
    QString focusedSn() const;
    QString focusedName() const;
    bool rootFocused() const;
    QTreeWidgetItem *itemOfCid(qint64 cid) const;
    bool focusCid(qint64 cid);
    // Focuses and expands the node; nullptr focuses nothing.
    void focusItem(QTreeWidgetItem *item);
    // A tree to choose from only: no menu, no renaming. Takes effect at the next reload.
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    QMenu *menu() const { return m_menu; }
    QAction *actCreate = nullptr; // 创建类别(&X)
    QAction *actRename = nullptr; // 重命名(&Y)
    QAction *actDelete = nullptr; // 删除类别(&Z)

    // The menu commands (guarded by the caller's connections).
    void createClass();
    void renameFocused();
    void deleteFocused();
    // Sets the menu items' enabled state for the focused node.
    void updateMenu();

Q_SIGNALS:
    // A category was created, renamed or deleted.
    void classesChanged();
    void classRenamed();
    // The focused category was deleted; the tree now focuses its parent.
    void classDeleted();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void storeRename(QTreeWidgetItem *item);
    void showStoredName(qint64 cid);
    Database &m_db;
    QMenu *m_menu = nullptr;
    int m_count = 0;
    bool m_loading = false;
    bool m_readOnly = false;
};

} // namespace jxc
