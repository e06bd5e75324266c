#pragma once
// The panel of parties a document window lays over itself: the party picker
// beside the entry tab's party field (key field, list, 确定 / 添加 / 修改 / 退出)
// and the party chooser over the pending and query tabs (list, 查询全部 /
// 查询当前列表中的 / 确定 / 退出). One panel, configured by the buttons it shows;
// the list filters in memory as the operator types.
#include "documents/docKinds.h"

#include <QFrame>
#include <QStringList>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc {

class ListGrid;
class QueryModel;

class PartyPanel : public QFrame {
    Q_OBJECT
public:
    enum class Role { Picker, Chooser };

    // A panel over the parties of the member `info` held by `parties`.
    PartyPanel(Role role, const DocKindInfo &info, QueryModel *parties, bool canAdd, QWidget *parent);

    Role role() const { return m_role; }
    QLabel *lblKey = nullptr;      // picker only
    QLineEdit *tKey = nullptr;     // picker only
    ListGrid *grid = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnAdd = nullptr;    // picker with adding only
    QPushButton *btnModi = nullptr;   // picker only
    QPushButton *btnAll = nullptr;    // chooser only
    QPushButton *btnListed = nullptr; // chooser only
    QPushButton *btnExit = nullptr;

    // Filters the list with the trimmed text (an empty text shows every party).
    void filter(const QString &text);
    // The focused party's number and name; empty when the list shows none.
    QString focusedSn() const;
    QString focusedName() const;

    // Shows the panel with its top left corner at `pos` (in the parent's coordinates).
    void showAt(const QPoint &pos);

Q_SIGNALS:
    // 确定 or a double click on a party.
    void taken();

private:
    // The steps the constructor builds the panel in.
    QHBoxLayout *buildKeyRow();
    void buildGrid(QueryModel *parties);
    QHBoxLayout *buildButtons(bool canAdd);

    Role m_role;
    const DocKindInfo &m_info;
    QStringList m_filterColumns;
};

} // namespace jxc
