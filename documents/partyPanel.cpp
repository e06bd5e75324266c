/*
 * Builds a framed panel over a list of parties held in a model the caller supplies, in one of two
 * roles that differ in columns and buttons. The constructor assembles the search row, grid and
 * buttons and leaves the panel hidden until showAt() places it. Typing in the picker's search row
 * narrows the grid. The OK button and a double click both emit taken() without hiding the panel,
 * and focusedSn() and focusedName() then tell which party was meant.
 */
#include "documents/partyPanel.h"

#include "core/QueryModel.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/editRules.h"
#include "core/widgets/listGrid.h"
#include "documents/docQueries.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

namespace {

QPushButton *panelButton(const QString &text, const char *name)
{
    return button(text, name, 88);
}

} // namespace

// `info` is kept by reference and must outlive the panel.
PartyPanel::PartyPanel(Role role, const DocKindInfo &info, QueryModel *parties, bool canAdd, QWidget *parent)
    : QFrame(parent), m_role(role), m_info(info), m_filterColumns(partyFilterColumns(info.kind))
{
    setObjectName(role == Role::Picker ? QStringLiteral("pnlParty") : QStringLiteral("pnlChooser"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    // The selector is the panel's own object name, so the border does not spread to the labels and
    // buttons inside. The name has to be set before this line reads it.
    setStyleSheet(QStringLiteral("#%1 { border: 1px solid #6b8fc7; background: palette(window); }").arg(objectName()));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(8, 8, 8, 8);
    lay->setSpacing(6);

    if (role == Role::Picker)
        lay->addLayout(buildKeyRow());
    buildGrid(parties);
    lay->addWidget(grid, 1);
    lay->addLayout(buildButtons(canAdd));
    resize(role == Role::Picker ? 660 : 640, 300);
    // An explicit hide keeps this child widget from appearing together with its parent.
    hide();
}

// The picker's search row (F2).
QHBoxLayout *PartyPanel::buildKeyRow()
{
    auto *keyRow = new QHBoxLayout;
    lblKey = new QLabel(QStringLiteral("查找%1(F2)：").arg(m_info.partyWord));
    tKey = named(new QLineEdit, "tPartyKey");
    refuseSpecialChars(tKey);
    keyRow->addWidget(lblKey);
    keyRow->addWidget(tKey, 1);
    // textEdited reports typing only; a text set by setText() does not filter, so code that sets
    // one has to call filter() itself.
    connect(tKey, &QLineEdit::textEdited, this, [this](const QString &text) { filter(text); });
    return keyRow;
}

void PartyPanel::buildGrid(QueryModel *parties)
{
    grid = named(new ListGrid, m_role == Role::Picker ? "gridParty" : "gridChooser");
    grid->setModel(parties);
    grid->setKeyField(m_info.partySnColumn);
    // The contact columns share the number column's prefix up to its first underscore: a number
    // column ab_sn would give ab_, hence ab_lxr, ab_tele and ab_address.
    const QString p = m_info.partySnColumn.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_');
    const QString typeName = m_info.party == PartyType::Customer ? QStringLiteral("kt_name") : QStringLiteral("gt_name");
    QStringList fields;
    // The picker leaves the number out of view, though it stays the key field and is what
    // focusedSn() reads.
    if (m_role == Role::Chooser)
        fields << m_info.partySnColumn;
    fields << m_info.partyNameColumn << p + QStringLiteral("lxr") << p + QStringLiteral("tele")
           << p + QStringLiteral("address");
    if (m_role == Role::Picker)
        fields << typeName;
    // The customers' picker names their region too.
    const bool region = m_role == Role::Picker && m_info.party == PartyType::Customer;
    if (region)
        fields << QStringLiteral("z_name");
    grid->setVisibleColumns(fields);
    grid->setColumn(m_info.partySnColumn, QStringLiteral("编号"), 70);
    grid->setColumn(m_info.partyNameColumn, m_info.partyWord + QStringLiteral("名称"), 160);
    grid->setColumn(p + QStringLiteral("lxr"), QStringLiteral("联系人"), 70);
    grid->setColumn(p + QStringLiteral("tele"), QStringLiteral("联系电话"), 110);
    grid->setColumn(p + QStringLiteral("address"), QStringLiteral("联系地址"), 170);
    grid->setColumn(typeName, m_info.partyWord + QStringLiteral("类型"), 90);
    if (region)
        grid->setColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 90);
    grid->setFooterCount(m_info.partyNameColumn, QStringLiteral("记录数："));
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    connect(grid, &ListGrid::rowDoubleClicked, this, [this] { Q_EMIT taken(); });
}

// Buttons the role does not get stay null, so users of the public members must test them or know
// the role. Only OK and exit are connected here.
QHBoxLayout *PartyPanel::buildButtons(bool canAdd)
{
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    if (m_role == Role::Chooser) {
        btnAll = panelButton(QStringLiteral("查询全部%1").arg(m_info.partyWord), "btnChooseAll");
        btnListed = panelButton(QStringLiteral("查询当前列表中的%1").arg(m_info.partyWord), "btnChooseListed");
        buttons->addWidget(btnAll);
        buttons->addWidget(btnListed);
    }
    buttons->addStretch(1);
    btnOK = panelButton(QStringLiteral("确定(F5)"), m_role == Role::Picker ? "btnPartyOK" : "btnChooserOK");
    buttons->addWidget(btnOK);
    if (m_role == Role::Picker) {
        if (canAdd) {
            btnAdd = panelButton(QStringLiteral("添加%1(F8)").arg(m_info.partyWord), "btnPartyAdd");
            buttons->addWidget(btnAdd);
        }
        btnModi = panelButton(QStringLiteral("修改(F9)"), "btnPartyModi");
        buttons->addWidget(btnModi);
    }
    btnExit = panelButton(QStringLiteral("退出(Esc)"), m_role == Role::Picker ? "btnPartyExit" : "btnChooserExit");
    buttons->addWidget(btnExit);
    connect(btnOK, &QPushButton::clicked, this, [this] { Q_EMIT taken(); });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::hide);
    return buttons;
}

void PartyPanel::filter(const QString &text)
{
    grid->setFilter(text.trimmed(), m_filterColumns);
}

QString PartyPanel::focusedSn() const
{
    return grid->currentRow() < 0 ? QString() : grid->currentValue(m_info.partySnColumn).toString();
}

QString PartyPanel::focusedName() const
{
    return grid->currentRow() < 0 ? QString() : grid->currentValue(m_info.partyNameColumn).toString();
}

void PartyPanel::showAt(const QPoint &pos)
{
    move(pos);
    show();
    // Sibling widgets created later would otherwise lie over the panel.
    raise();
}

} // namespace jxc
