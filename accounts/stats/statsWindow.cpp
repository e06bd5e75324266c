/*
 * Turns one row of the members' table into a working window: the constructor builds controls,
 * columns, filter menu and party panel from it once, and FormActivate() resets them for the
 * current login and runs the first search. search() is the one way rows reach the list: it
 * combines the period, the party held by m_party and the goods key into a paged row statement and
 * a totals statement for Q_Rktj. Printing reads the rows back through the same model, while the
 * document preview looks up the current row's number in the database again.
 */
#include "accounts/stats/statsWindow.h"

#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/listGrid.h"
#include "accounts/partyPeriodForm.h"
#include "core/report/report.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace jxc {

namespace {

// Column widths of the list by field.
int columnWidth(const QString &field)
{
    // Built on the first call and shared by every statistics window; a field without an entry gets
    // 80.
    static const QHash<QString, int> widths{
        {"gl_djh", 120}, {"gl_kdrq", 84},  {"ghs_name", 120}, {"g_sn", 84},    {"g_name", 130},
        {"gl_dj", 80},   {"gl_sl", 70},    {"gl_zje", 90},    {"dw_name", 50}, {"gg_name", 80},
        {"color_name", 60}, {"t_ph", 100}, {"gl_pjjj", 80},   {"glcbj", 90},   {"xslr", 90}};
    return widths.value(field, 80);
}

} // namespace

// m_member is a reference into the table behind statsMembers(), not a copy. An unknown class name
// makes statsMember() throw here, before any control exists.
TF_StatsWindow::TF_StatsWindow(const QString &windowClass, TF_DataModule &dm, QWidget *parent)
    : TF_StatsForm(dm, QStringLiteral("查询(F2)"), QStringLiteral("商品名称或编码："), true, parent),
      m_member(statsMember(windowClass))
{
    // mid(3) drops "TF_", so "TF_Rktj" gives the object name "F_Rktj".
    setObjectName(QStringLiteral("F_") + windowClass.mid(3));
    setWindowTitle(m_member.caption);
    const bool suppliers = m_member.supplierSide();

    lblGhs = named(new QLabel(m_member.partyLabel), "lblGhs");
    tGhsName = named(new QLineEdit, "tGhsName");
    tGhsName->setMaxLength(64);
    tGhsName->setMinimumWidth(140);
    btnGhsSele = named(new QToolButton, "btnGhsSele");
    btnGhsSele->setText(QStringLiteral("..."));
    filterRow()->addWidget(lblGhs);
    filterRow()->addWidget(tGhsName);
    filterRow()->addWidget(btnGhsSele);
    filterRow()->addSpacing(10);
    // Called after the party box has gone into the filter row, so that the goods key and the
    // search button follow it.
    addKeyAndSearch();

    btn_ChaKan = button(QStringLiteral("查看单据"), "btn_ChaKan", 72);
    btnFilter = named(new QToolButton, "btnFilter");
    btnFilter->setText(QStringLiteral("数据过滤"));
    btnFilter->setPopupMode(QToolButton::InstantPopup);
    btnFilter->setMinimumWidth(88);
    PopupMenu_Filter = named(new QMenu(this), "PopupMenu_Filter");
    for (const StatsFilterItem &item : m_member.filters) {
        // Each action captures its own copy of the flag, because the lambda runs long after this
        // loop has ended.
        const QString flag = item.flag;
        connectGuarded(PopupMenu_Filter->addAction(item.caption), &QAction::triggered, this,
                       [this, flag] { filterPopUpMenu(flag); });
    }
    btnFilter->setMenu(PopupMenu_Filter);
    for (QWidget *w : std::initializer_list<QWidget *>{btn_ChaKan, btnFilter, btn_Export, btn_Prin, btn_Exit})
        buttonRow()->addWidget(w);
    buttonRow()->addStretch(1);

    Q_Rktj.setPageSize(kStatsPageRows);
    grid->setModel(&Q_Rktj);
    grid->setKeyField(QStringLiteral("id"));
    // Collects the fields in table order while their captions and widths are set; this list then
    // decides which columns show and in what order.
    QStringList visible;
    for (const StatsColumn &c : m_member.columns) {
        visible << c.field;
        grid->setColumn(c.field, c.caption, columnWidth(c.field));
    }
    grid->setVisibleColumns(visible);
    grid->setColumn(QStringLiteral("gl_lr"), QStringLiteral("毛利"));
    // "记录数：" under the number and the count under the date beside it; where the date
    // stands further right, the count follows "记录数：" under the number.
    if (m_member.columns.at(1).field == QLatin1String("gl_kdrq")) {
        grid->setFooterText(m_member.columns.at(0).field, QStringLiteral("记录数："));
        grid->setFooterCount(m_member.columns.at(1).field);
    } else {
        grid->setFooterCount(m_member.columns.at(0).field, QStringLiteral("记录数："));
    }

    // The party panel lies over the list below the party box until a party is taken.
    partyPanel = new PartyPicker(suppliers ? PartyKind::Supplier : PartyKind::Customer, this);
    partyPanel->setObjectName(suppliers ? QStringLiteral("RzPanel_Ghs") : QStringLiteral("RzPanelKh"));
    partyPanel->setDepartments(m_member.hasDepartments());
    partyPanel->setAutoFillBackground(true);
    m_party = new PickedParty(tGhsName, partyPanel);

    // textEdited fires for the user's typing only. Clearing the box in FormActivate() or setting
    // its text from code therefore does not open the panel.
    connectGuarded(tGhsName, &QLineEdit::textEdited, this, [this] { tGhsNameEdited(); });
    connectGuarded(tGhsName, &QLineEdit::returnPressed, this, [this] { search(); });
    connectGuarded(btnGhsSele, &QToolButton::clicked, this, [this] { btnGhsSeleClick(); });
    connectGuarded(partyPanel, &PartyPicker::picked, this,
                   [this](const QString &sn, const QString &name) { partyPicked(sn, name); });
    connectGuarded(btn_ChaKan, &QPushButton::clicked, this, [this] { btn_ChaKanClick(); });
    connectGuarded(grid, &ListGrid::rowDoubleClicked, this, [this] { btn_ChaKanClick(); });
    connectGuarded(btn_Prin, &QPushButton::clicked, this, [this] { btn_PrinClick(); });
}

// The party is cleared before the first search, which so covers all parties, and readRights()
// comes before the costRight() calls that decide columns and printing. Columns are set here rather
// than in the constructor because they depend on the login's rights and parameters.
void TF_StatsWindow::FormActivate()
{
    resetPeriod();
    tGhsName->clear();
    partyPanel->hide();
    m_party->clear();
    readRights();
    partyPanel->load(m_dm.ADOConn());
    search();

    const LoginState &ls = loginState();
    grid->setColumnHidden(QStringLiteral("color_name"), !ls.paraOn(QStringLiteral("cs_ys")));
    grid->setColumnHidden(QStringLiteral("t_ph"), !ls.paraOn(QStringLiteral("cs_possk")));
    setNumberColumns(Figures::Quantities, {QStringLiteral("gl_sl")}, {QStringLiteral("gl_sl")});
    // costColumns are hidden without the cost right; amountSums are the fields given to
    // setNumberColumns() as amount totals and marked red. The lists differ on the gross-profit
    // window: gl_zje is summed there but stays visible.
    QStringList costColumns;
    QStringList amountSums;
    if (m_member.profit) {
        amountSums = {"gl_zje", "glcbj", "xslr", "gl_lr"};
        setNumberColumns(Figures::Amounts, {"gl_dj", "gl_zje", "gl_pjjj", "glcbj", "xslr", "gl_lr"}, amountSums);
        // Sales prices stay; what the goods cost and what they earned need the cost right.
        costColumns = {QStringLiteral("gl_pjjj"), QStringLiteral("glcbj"), QStringLiteral("xslr")};
    } else {
        amountSums = {QStringLiteral("gl_zje")};
        setNumberColumns(Figures::Amounts, {"gl_dj", "gl_zje"}, amountSums);
        costColumns = {QStringLiteral("gl_dj"), QStringLiteral("gl_zje")};
    }
    // The sums in the red footer style.
    for (const QString &f : amountSums + QStringList{QStringLiteral("gl_sl")})
        grid->setFooterRed(f);
    for (const QString &f : costColumns)
        grid->setColumnHidden(f, !costRight());
    // Without the cost right the list cannot be printed; a row's document can still be opened,
    // with the right passed on to statsDocument().
    btn_Prin->setEnabled(costRight());
}

// An emptied party box means no party, so the number taken earlier is dropped before the
// statements are built. Text that differs from the party taken does not change the search: after
// picking one party and typing part of another name, Enter still searches the first.
void TF_StatsWindow::search()
{
    partyPanel->hide();
    if (tGhsName->text().trimmed().isEmpty())
        m_party->clear();
    // The totals need a statement of their own because the rows arrive in pages. Both get the same
    // period, party and key, or the footer would count other rows than the list shows.
    const StatsQuery t = statsTotalsQuery(m_member, period(), m_party->sn(), tKey->text());
    m_dm.openQuery(Q_Rktj, statsRowsPaged(m_member, period(), m_party->sn(), tKey->text()), t.sql, t.params);
    // The search shows every row again (a new statement starts unfiltered).
    grid->clearFilter();
}

QString TF_StatsWindow::chosenParty() const
{
    return m_party->sn();
}

void TF_StatsWindow::showPartyPanel()
{
    showBelow(partyPanel, tGhsName, 600, partyPanel->height());
}

void TF_StatsWindow::tGhsNameEdited()
{
    // Typing filters the panel; the party taken last stays in force until another is.
    showPartyPanel();
    partyPanel->filter(tGhsName->text());
}

// Opens the panel without passing it the text of the box, unlike typing, which also filters it.
void TF_StatsWindow::btnGhsSeleClick()
{
    showPartyPanel();
}

// The pick must come before the search, which reads the party number from m_party and also hides
// the panel.
void TF_StatsWindow::partyPicked(const QString &sn, const QString &name)
{
    m_party->pick(sn, name);
    search();
}

// The flag is compared with the beginning of gl_flag, so one menu item can cover several movement
// codes that start alike.
void TF_StatsWindow::filterPopUpMenu(const QString &flag)
{
    grid->setFilter(flag, {QStringLiteral("gl_flag")}, ListGrid::Match::BeginsWith);
}

// Serves both the button and a double click. Nothing happens without a current row or when
// statsDocument() finds that the member does not list this kind of document.
void TF_StatsWindow::btn_ChaKanClick()
{
    const int row = grid->currentRow();
    if (row < 0)
        return;
    const LoginState &ls = loginState();
    const auto doc = statsDocument(m_dm.ADOConn(), m_member, Q_Rktj.text(row, QStringLiteral("gl_djh")), costRight(),
                                   {ls.companyName, ls.companyTele, ls.companyAddress});
    if (!doc)
        return;
    Report frxReport1;
    frxReport1.loadFromFile(Report::templatePath(doc->templateFile));
    // The template's variables are cleared before the document's are set, so none keeps a value
    // from the template file.
    frxReport1.clearVariables();
    for (auto it = doc->variables.constBegin(); it != doc->variables.constEnd(); ++it)
        frxReport1.setVariable(it.key(), it.value());
    frxReport1.setDataset(QStringLiteral("frxDBDataset1"), doc->lines);
    preview(frxReport1);
}

Report TF_StatsWindow::listReport()
{
    // Every row of the search in its order: 数据过滤 and a sorted column are the grid's view only.
    return statsListReport(m_member, windowTitle(), period(), Q_Rktj.statementRows(), clockNow());
}

void TF_StatsWindow::btn_PrinClick()
{
    // The slot is public and can be called without the button, so the right behind the button's
    // state is checked here as well.
    if (!btn_Prin->isEnabled())
        return;
    preview(listReport());
}

} // namespace jxc
