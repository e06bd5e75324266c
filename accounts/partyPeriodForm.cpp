/*
 * Keeps a period, a party box and an inline party panel in step for the windows built on them.
 * Keys typed in the box open and filter the panel; taking a row emits its number and name, which
 * are stored as the party in force before the window's own search runs. Leaving the box or closing
 * the panel without a pick puts the stored name back. A window must call buildFilterRow before
 * resetFilters or partyFilter, since that call creates the box, the dates and the stored party.
 */
#include "accounts/partyPeriodForm.h"

#include "accounts/registrationLogic.h"

#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/dataModule.h"
#include "core/widgets/datePeriodMenu.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/listGrid.h"

#include <QApplication>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

// ---------------------------------------------------------------------------
// Party picker panel

PartyPicker::PartyPicker(PartyKind kind, QWidget *parent) : QFrame(parent), m_kind(kind)
{
    setObjectName(QStringLiteral("pnlParty"));
    setFrameShape(QFrame::StyledPanel);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->setSpacing(6);
    const PartyTraits &p = partyTraits(kind);
    grid = named(new ListGrid, "gridParty");
    grid->setModel(&m_query);
    grid->setKeyField(QStringLiteral("id"));
    grid->setVisibleColumns({p.field("sn"), p.field("name"), p.field("lxr"), p.field("tele"), p.field("address")});
    grid->setColumn(p.field("sn"), QStringLiteral("编号"), 70);
    grid->setColumn(p.field("name"), p.word + QStringLiteral("名称"), 180);
    grid->setColumn(p.field("lxr"), QStringLiteral("联系人"), 80);
    grid->setColumn(p.field("tele"), QStringLiteral("联系电话"), 110);
    grid->setColumn(p.field("address"), QStringLiteral("联系地址"), 180);
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(grid, 1);
    btnOK = named(new QPushButton(QStringLiteral("确定(F5)")), "btnPartyOK");
    btnExit = named(new QPushButton(QStringLiteral("退出(Esc)")), "btnPartyExit");
    // An auto-default button in a dialog would also be clicked by Enter, which the party box uses
    // to start the search.
    for (QPushButton *b : {btnOK, btnExit})
        b->setAutoDefault(false);
    lay->addLayout(dialogButtonRow({btnOK, btnExit}));
    fitRows();
    // Hidden explicitly, so the panel stays closed when its window is shown and opens only on
    // demand.
    hide();

    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { take(); });
    connectGuarded(grid, &ListGrid::rowDoubleClicked, this, [this] { take(); });
    connect(btnExit, &QPushButton::clicked, this, &QWidget::hide);
}

void PartyPicker::fitRows()
{
    // Eight parties at least under the head, with room for a horizontal scroll bar,
    // in the rows' height as the grid's style draws them.
    QTableView *view = grid->view();
    // The first row's real height is used once there are rows; an empty list falls back on the
    // header's default height. showEvent measures again because the constructor runs before
    // anything is loaded.
    const int row = view->model() && view->model()->rowCount() > 0 ? view->rowHeight(0)
                                                                     : view->verticalHeader()->defaultSectionSize();
    // With rows of 24, a head of 26, a frame of 1 and a scroll bar of 16 this gives 8 * 24 + 26 +
    // 2 + 16 = 236.
    grid->setMinimumHeight(8 * row + view->horizontalHeader()->sizeHint().height() + 2 * view->frameWidth()
                           + style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // Must follow the grid's new minimum: the panel's own hint comes from its layout, which adds
    // the buttons and margins to it.
    setFixedHeight(minimumSizeHint().height());
}

void PartyPicker::showEvent(QShowEvent *event)
{
    fitRows();
    QFrame::showEvent(event);
}

void PartyPicker::load(Database &db)
{
    // The departments flag is read only here, so setDepartments has to be called before load to
    // have an effect.
    m_query.setQuerySql(pickablePartiesSql(m_kind, m_departments));
    m_query.open(db);
}

void PartyPicker::filter(const QString &text)
{
    grid->setFilter(text.trimmed(), partyFilterFields(m_kind));
}

void PartyPicker::close()
{
    m_query.close();
}

void PartyPicker::take()
{
    const int row = grid->currentRow();
    // With no row focused, F5 and the OK button do nothing and the panel stays open.
    if (row < 0)
        return;
    const PartyTraits &p = partyTraits(m_kind);
    const QString sn = m_query.text(row, p.field("sn"));
    const QString name = m_query.text(row, p.field("name"));
    // Hiding comes first: PickedParty answers the Hide event by restoring the old name, and the
    // signal then replaces it with the new one. Both texts were read beforehand.
    hide();
    Q_EMIT picked(sn, name);
}

// ---------------------------------------------------------------------------
// The picked party of a party box

PickedParty::PickedParty(QLineEdit *box, QWidget *panel) : QObject(box), m_box(box), m_panel(panel)
{
    // The object is a child of the box and is destroyed with it. The panel may be null; then only
    // loss of focus restores the name.
    box->installEventFilter(this);
    if (panel)
        panel->installEventFilter(this);
}

void PickedParty::showPickedName()
{
    // A null number means nothing was picked, so typed text is left alone. With a picked name "AB"
    // and "x" typed, the box returns to "AB"; an emptied box stays empty.
    if (!m_sn.isNull() && !m_box->text().trimmed().isEmpty() && m_box->text() != m_name)
        m_box->setText(m_name);
}

void PickedParty::pick(const QString &sn, const QString &name)
{
    m_sn = sn;
    m_name = name;
    m_box->setText(name);
}

void PickedParty::clear()
{
    // QString::clear leaves a null text, not merely an empty one, and sn() relies on that to
    // report that no party is picked.
    m_sn.clear();
    m_name.clear();
}

bool PickedParty::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::FocusOut) {
        // Focus going into the panel is part of picking: the typed text keeps filtering it.
        const QWidget *to = QApplication::focusWidget();
        // Qt has already moved the focus when FocusOut arrives, so this is the new holder; null
        // counts as leaving the panel too.
        if (!(to && m_panel && (to == m_panel || m_panel->isAncestorOf(to))))
            showPickedName();
    } else if (watched == m_panel && event->type() == QEvent::Hide && !m_box->hasFocus()) {
        // The panel closed without a pick (a pick sets the name after this).
        showPickedName();
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Windows with a period and a party

TF_PartyPeriodForm::TF_PartyPeriodForm(PartyKind kind, TF_DataModule &dm, QWidget *parent)
    : TF_Form(parent), m_dm(dm), m_kind(kind)
{
    picker = new PartyPicker(kind, this);
    connectGuarded(picker, &PartyPicker::picked, this,
                   [this](const QString &sn, const QString &name) { partyPicked(sn, name); });
}

QHBoxLayout *TF_PartyPeriodForm::buildFilterRow()
{
    const bool customer = m_kind == PartyKind::Customer;
    auto *row = new QHBoxLayout;
    row->setSpacing(6);
    const auto dateEdit = [](const char *name) {
        auto *e = named(new QDateEdit, name);
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
        e->setMinimumWidth(116);
        return e;
    };
    tdate11 = dateEdit("tdate11");
    tdate12 = dateEdit("tdate12");
    btnMenu1 = named(new QToolButton, "btnMenu1");
    btnMenu1->setText(QStringLiteral("▼"));
    btnMenu1->setToolTip(QStringLiteral("选择日期范围"));
    lblParty = named(new QLabel(customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称：")), "lblParty");
    partyBox = named(new QLineEdit, customer ? "tKhName1" : "tkey");
    partyBox->setPlaceholderText(QStringLiteral("回车键开始查询"));
    partyBox->setToolTip(QStringLiteral("回车键开始查询"));
    partyBox->setMaxLength(64);
    partyBox->installEventFilter(this);
    btnGhsSele = named(new QPushButton(QStringLiteral("...")), "btnGhsSele");
    btnGhsSele->setFixedWidth(40);
    btnSearch1 = named(new QPushButton(QStringLiteral("查询(F2)")), "btnSearch1");
    for (QPushButton *b : {btnGhsSele, btnSearch1})
        b->setAutoDefault(false);

    row->addWidget(new QLabel(QStringLiteral("开单日期：")));
    row->addWidget(tdate11);
    row->addWidget(new QLabel(QStringLiteral("至")));
    row->addWidget(tdate12);
    row->addWidget(btnMenu1);
    row->addSpacing(12);
    row->addWidget(lblParty);
    row->addWidget(partyBox, 1);
    row->addWidget(btnGhsSele);
    row->addWidget(btnSearch1);

    // The menu gets a plain callback instead of a guarded connection, so the callback brings its
    // own guard.
    periodMenu = new DatePeriodMenu(btnMenu1, tdate11, tdate12, [this] { guard(this, [this] { btnSearch1Click(); }); });
    connectGuarded(btnSearch1, &QPushButton::clicked, this, [this] { btnSearch1Click(); });
    connectGuarded(partyBox, &QLineEdit::returnPressed, this, [this] { btnSearch1Click(); });
    connectGuarded(btnGhsSele, &QPushButton::clicked, this, [this] { btnGhsSeleClick(); });
    // Needs both the box and the picker; the picker exists since the constructor.
    m_party = new PickedParty(partyBox, picker);
    return row;
}

QString TF_PartyPeriodForm::partyFilter() const
{
    if (partyBox->text().trimmed().isEmpty())
        return QString();
    const QString sn = m_party->sn();
    // Empty but not null, which narrows the list to no party. An empty box gives null (every
    // party), "abc" without a pick gives "", and "abc" after picking K1 gives "K1".
    return sn.isNull() ? QStringLiteral("") : sn;
}

void TF_PartyPeriodForm::resetFilters()
{
    // Forgotten before the panel hides, otherwise the Hide event could write the old party's name
    // back into the box.
    m_party->clear();
    picker->hide();
    const QDate today = clockNow().date();
    // On 17 May the period runs from 1 May to 17 May.
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    partyBox->clear();
    picker->load(m_dm.ADOConn());
    picker->filter(QString());
}

void TF_PartyPeriodForm::closeQueries()
{
    picker->close();
}

void TF_PartyPeriodForm::btnGhsSeleClick()
{
    picker->show();
    picker->grid->setFocus();
}

void TF_PartyPeriodForm::partyBoxKeyUp()
{
    picker->show();
    picker->filter(partyBox->text());
}

void TF_PartyPeriodForm::partyPicked(const QString &sn, const QString &name)
{
    // Stored before searching, because the search reads the party through partyFilter.
    m_party->pick(sn, name);
    btnSearch1Click();
}

void TF_PartyPeriodForm::keyPressEvent(QKeyEvent *event)
{
    // An open panel takes Esc and F5 before the window does, so Esc closes the panel and not the
    // window. F2 searches only while the panel is closed.
    if (picker->isVisible()) {
        if (event->key() == Qt::Key_Escape) {
            picker->hide();
            return;
        }
        if (event->key() == Qt::Key_F5) {
            guard(this, [this] { picker->take(); });
            return;
        }
    } else if (event->key() == Qt::Key_F2) {
        guard(this, [this] { btnSearch1Click(); });
        return;
    }
    TF_Form::keyPressEvent(event);
}

bool TF_PartyPeriodForm::eventFilter(QObject *watched, QEvent *event)
{
    // Key releases are watched instead of text changes, so setting the picked name by code does
    // not reopen the panel.
    if (watched == partyBox && event->type() == QEvent::KeyRelease) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Escape:
        case Qt::Key_F2:
        case Qt::Key_F5:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            // These keys close, take, search or move the focus. Their release may reach the box
            // after the press was handled, and would open the panel again.
            break;
        default:
            guard(this, [this] { partyBoxKeyUp(); });
        }
    }
    return TF_Form::eventFilter(watched, event);
}

} // namespace jxc
