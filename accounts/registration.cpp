/*
 * Lists the registrations of one kind for a period and party, and adds, changes or deletes them
 * through a modal dialog. The kind's traits supply captions, party side and amount column, so the
 * same two windows serve different kinds. The search fills Q_Yskdj, which feeds the grid and,
 * through the grid, the printed report. Before each run of the dialog the list calls prepareAdd or
 * prepareModify; the dialog loads its fields on activation, writes on OK, and the list is then
 * read again. Hiding the dialog clears its mode, so a prepare call cannot be left out.
 */
#include "accounts/registration.h"

#include "accounts/accountsUi.h"
#include "core/widgets/displayFormats.h"

#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/dataModule.h"
#include "core/ledgers.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/editRules.h"
#include "core/widgets/msgBox.h"
#include "core/report/report.h"
#include "core/report/reportBuilder.h"
#include "core/report/reportPreview.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

namespace {

QLabel *rightLabel(const QString &text)
{
    auto *l = new QLabel(text);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// ---------------------------------------------------------------------------
// Dialog

TF_RegistrationEdit::TF_RegistrationEdit(RegistrationKind kind, TF_DataModule &dm, QWidget *parent)
    : TF_Form(parent), m_kind(kind), m_dm(dm)
{
    const RegistrationTraits &t = registrationTraits(kind);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(14, 12, 14, 14);
    lay->setSpacing(10);
    auto *form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(8);

    tKhName = named(new QLineEdit, "tKhName");
    // The party is fixed by the list window or by the stored row and cannot be changed here.
    tKhName->setReadOnly(true);
    lblBalanceCaption = named(new QLabel(t.balanceCaption), "lblBalanceCaption");
    lblBalance = named(new QLabel, "lblBalance");
    lblBalance->setStyleSheet(QStringLiteral("color: #c0392b;"));
    lblBalance->setMinimumWidth(110);
    gldjh = named(new QLineEdit, "gldjh");
    gldjh->setReadOnly(true);
    dateCg = named(new QDateEdit, "dateCg");
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    tgsj = named(new QLineEdit, "tgsj");
    tgsj->setAlignment(Qt::AlignRight);
    figureField(tgsj);
    tnote = named(new QLineEdit, "tnote");
    tnote->setMaxLength(200);

    form->addWidget(rightLabel(t.partyTraits().word + QStringLiteral("名称：")), 0, 0);
    form->addWidget(tKhName, 0, 1, 1, 2);
    form->addWidget(lblBalanceCaption, 0, 3);
    form->addWidget(lblBalance, 0, 4);
    form->addWidget(rightLabel(QStringLiteral("单据编号：")), 1, 0);
    form->addWidget(gldjh, 1, 1, 1, 2);
    form->addWidget(rightLabel(QStringLiteral("开单日期：")), 1, 3);
    form->addWidget(dateCg, 1, 4);
    form->addWidget(rightLabel(t.amountCaption + QStringLiteral("：")), 2, 0);
    form->addWidget(tgsj, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("元")), 2, 2);
    form->addWidget(rightLabel(QStringLiteral("备注：")), 3, 0);
    form->addWidget(tnote, 3, 1, 1, 4);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(4, 1);
    lay->addLayout(form);

    btnOK = commandButton(QStringLiteral("确定(F5)"), "btnOK");
    btnCancel = commandButton(QStringLiteral("退出(Esc)"), "btnCancel");
    lay->addLayout(dialogButtonRow({btnOK, btnCancel}));
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connectGuarded(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    onKey(this, QKeySequence(Qt::Key_F5), [this] { btnOKClick(); });
    // Qt raises the height of 0 to the layout's minimum, so the dialog opens as low as its fields
    // allow.
    resize(560, 0);
}

void TF_RegistrationEdit::prepareAdd(const QString &partySn)
{
    m_openMode = QStringLiteral("add");
    m_partySn = partySn;
    // Adding has no row yet; the id is read only in "modi" mode.
    m_id = 0;
}

void TF_RegistrationEdit::prepareModify(qint64 id)
{
    m_openMode = QStringLiteral("modi");
    m_id = id;
    // Left empty until FormActivate takes the party from the stored row, so the party picked in
    // the list window cannot slip into a changed row.
    m_partySn.clear();
}

void TF_RegistrationEdit::showParty(const QString &partySn)
{
    const PartyKind party = registrationTraits(m_kind).party;
    tKhName->setText(partyName(m_dm.ADOConn(), party, partySn));
    const std::optional<Decimal> balance = latestBalance(m_dm.ADOConn(), party, partySn);
    // A party without any balance shows a blank label, which keeps it apart from one whose balance
    // is 0.
    lblBalance->setText(balance ? jeText(QVariant::fromValue(*balance)) : QString());
}

void TF_RegistrationEdit::FormActivate()
{
    const RegistrationTraits &t = registrationTraits(m_kind);
    Database &db = m_dm.ADOConn();
    // Any mode other than "modi" is handled as adding, here and in btnOKClick.
    if (m_openMode == QLatin1String("modi")) {
        setWindowTitle(t.modiCaption);
        RegistrationRow row;
        // The row is read afresh by id, since it may have been deleted after the list was loaded.
        // The exception stops activation before any field is filled.
        if (!readRegistration(db, m_kind, m_id, &row))
            throw DbError(QStringLiteral("该记录已不存在"));
        m_partySn = row.partySn;
        showParty(row.partySn);
        gldjh->setText(row.djh);
        // A row without a valid date opens with today's, as the date box cannot show an empty one.
        dateCg->setDate(row.date.isValid() ? row.date : clockNow().date());
        tnote->setText(row.note);
        tgsj->setText(row.amount.toString());
    } else {
        setWindowTitle(t.addCaption);
        // The dialog shows the party the row will be written for.
        showParty(m_partySn);
        tnote->clear();
        tgsj->setText(QStringLiteral("0"));
        // This number is for display until the row is saved. addRegistration returns the number
        // actually given, and btnOKClick puts that one in the box.
        gldjh->setText(getNewDjhByDate(db, QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), t.djlx,
                                       clockNow().date()));
        dateCg->setDate(clockNow().date());
    }
    tgsj->setFocus();
    // With the amount selected, the first digit typed replaces the "0" or the old amount.
    tgsj->selectAll();
}

void TF_RegistrationEdit::btnOKClick()
{
    // Runs before the text is turned into a Decimal, so the conversion below sees only an amount
    // that passed the check for the set's decimals.
    if (!acceptTypedDecimals(this, {{tgsj, registrationTraits(m_kind).amountCaption, loginState().jeDecimals}}))
        return;
    const Decimal amount = Decimal::fromString(tgsj->text());
    // The kind's own rule on the amount; a refusal keeps the dialog open with everything typed
    // still in place.
    if (const QString refusal = registrationRefusal(m_kind, amount); !refusal.isEmpty()) {
        msg::info(this, refusal);
        tgsj->setFocus();
        return;
    }
    const RegistrationEntry entry{m_partySn, dateCg->date(), amount, tnote->text()};
    // A year's settlement folds its account rows into opening rows, so an entry must not be dated
    // into a settled year. Only the new date is tested here; when modifying, btn_ModiClick has
    // already put the existing row through its own check.
    if (const QString refusal = settledYearRefusal(m_dm.ADOConn(), entry.date.toString(QStringLiteral("yyyy-MM-dd")));
        !refusal.isEmpty()) {
        msg::info(this, refusal);
        dateCg->setFocus();
        return;
    }
    if (m_openMode == QLatin1String("modi"))
        modifyRegistration(m_dm.ADOConn(), m_kind, m_id, entry, loginState().czyName);
    else
        gldjh->setText(addRegistration(m_dm.ADOConn(), m_kind, entry, loginState().czyName, clockNow().date()));
    // Reached only when the write succeeded; an exception leaves the dialog open.
    accept();
}

void TF_RegistrationEdit::btnCancelClick()
{
    reject();
}

void TF_RegistrationEdit::hideEvent(QHideEvent *event)
{
    // The dialog object is reused, so the mode must not survive into the next run. The fields are
    // kept, because the caller still reads gldjh after exec returns.
    m_openMode.clear();
    TF_Form::hideEvent(event);
}

// ---------------------------------------------------------------------------
// List window

TF_Registration::TF_Registration(RegistrationKind kind, TF_DataModule &dm, QWidget *parent)
    : TF_PartyPeriodForm(registrationTraits(kind).party, dm, parent), m_kind(kind)
{
    const RegistrationTraits &t = registrationTraits(kind);
    const PartyTraits &p = t.partyTraits();
    setWindowTitle(t.caption);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 10, 12, 12);
    lay->setSpacing(8);

    auto *bar = new QHBoxLayout;
    btn_Add = commandButton(QStringLiteral("增加"), "btn_Add");
    btn_Modi = commandButton(QStringLiteral("修改"), "btn_Modi");
    btn_Dele = commandButton(QStringLiteral("删除"), "btn_Dele");
    btn_Prin = commandButton(QStringLiteral("打印"), "btn_Prin");
    btn_Export = commandButton(QStringLiteral("导出"), "btn_Export");
    btn_Exit = commandButton(QStringLiteral("退出"), "btn_Exit");
    for (QPushButton *b : {btn_Add, btn_Modi, btn_Dele, btn_Prin, btn_Export, btn_Exit})
        bar->addWidget(b);
    bar->addStretch(1);
    lay->addLayout(bar);
    // Creates the date and party boxes that resetFilters and the search use, so it has to run in
    // the constructor, before the first activation.
    lay->addLayout(buildFilterRow());
    // The panel sits between the filter row and the grid, and takes up room only while it is
    // shown.
    lay->addWidget(picker);

    grid = named(new ListGrid, "grid");
    grid->setModel(&Q_Yskdj);
    grid->setKeyField(QStringLiteral("id"));
    QStringList shown{QStringLiteral("gl_djh"), QStringLiteral("k_rq"), p.field("name"), t.amountField()};
    // Kinds with an empty fkfsCaption have no such column: it is left out here and in listReport,
    // so both must test the same caption.
    if (!t.fkfsCaption.isEmpty())
        shown << QStringLiteral("k_fkfs");
    shown << QStringLiteral("a_name") << QStringLiteral("k_note");
    grid->setVisibleColumns(shown);
    grid->setColumn(QStringLiteral("gl_djh"), QStringLiteral("单据编号"), 140);
    grid->setColumn(QStringLiteral("k_rq"), QStringLiteral("开单日期"), 90);
    grid->setColumn(p.field("name"), p.word + QStringLiteral("名称"), 180);
    grid->setColumn(t.amountField(), t.amountCaption, 110);
    grid->setColumn(QStringLiteral("k_fkfs"), t.fkfsCaption, 90);
    grid->setColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 80);
    grid->setColumn(QStringLiteral("k_note"), QStringLiteral("备注"), 160);
    grid->setFooterCount(QStringLiteral("gl_djh"), QStringLiteral("记录数："));
    grid->view()->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(grid, 1);
    resize(960, 560);

    connectGuarded(btn_Add, &QPushButton::clicked, this, [this] { btn_AddClick(); });
    connectGuarded(btn_Modi, &QPushButton::clicked, this, [this] { btn_ModiClick(); });
    connectGuarded(btn_Dele, &QPushButton::clicked, this, [this] { btn_DeleClick(); });
    connectGuarded(btn_Prin, &QPushButton::clicked, this, [this] { btn_PrinClick(); });
    connectGuarded(btn_Export, &QPushButton::clicked, this, [this] { btn_ExportClick(); });
    connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    connectGuarded(grid, &ListGrid::rowDoubleClicked, this, [this] { btn_ModiClick(); });
}

void TF_Registration::FormActivate()
{
    // Must come before the search, which reads the dates and the party. Each activation therefore
    // starts with this month so far and every party.
    resetFilters();
    // The amount formats follow the account set's decimals.
    const QString amount = registrationTraits(m_kind).amountField();
    setColumnJeFormat(grid, amount);
    setColumnJeSumFormat(grid, amount);
    btnSearch1Click();
}

void TF_Registration::hideEvent(QHideEvent *event)
{
    // The rows are released while the window is hidden; FormActivate loads both lists again.
    Q_Yskdj.close();
    closeQueries();
    TF_PartyPeriodForm::hideEvent(event);
}

void TF_Registration::btnSearch1Click()
{
    // Null and empty differ here: null leaves the party condition out and lists every party, while
    // an empty text keeps it and matches no party. Testing isEmpty instead would list everyone
    // when an unknown name is typed.
    const QString party = partyFilter();
    Q_Yskdj.setQuerySql(registrationListSql(m_kind, !party.isNull()),
                        registrationListParams(m_kind, tdate11->date(), tdate12->date(), party));
    Q_Yskdj.open(m_dm.ADOConn());
    setButtons();
}

void TF_Registration::setButtons()
{
    // Only changing and deleting need a row. Adding stays enabled on an empty list, because it
    // depends on the picked party alone.
    const bool rows = Q_Yskdj.rowCount() > 0;
    for (QPushButton *b : {btn_Modi, btn_Dele})
        b->setEnabled(rows);
}

TF_RegistrationEdit *TF_Registration::openDialog()
{
    // Created on first use and then kept, so a prepare call has to precede every exec.
    if (!m_dialog)
        m_dialog = createDialog();
    return m_dialog;
}

void TF_Registration::btn_AddClick()
{
    // Asks for the party picked last, not the one the list is narrowed to. After picking K1 and
    // emptying the box the list shows every party, yet a new row is still written for K1.
    if (currentPartySn().isEmpty()) {
        msg::info(this, registrationTraits(m_kind).noPartyRefusal);
        return;
    }
    TF_RegistrationEdit *d = openDialog();
    d->prepareAdd(currentPartySn());
    if (d->exec() == QDialog::Accepted) {
        Q_Yskdj.reopen();
        setButtons();
        // The new row is in the list only if its date and party fit the last search; an entry
        // dated outside the period is saved but not shown.
        grid->locate(QStringLiteral("gl_djh"), d->gldjh->text());
    }
}

void TF_Registration::btn_ModiClick()
{
    const int row = grid->currentRow();
    // The disabled button does not cover every way in: a double click on the grid also ends here,
    // and rows may exist with none focused.
    if (Q_Yskdj.rowCount() == 0 || row < 0)
        return;
    const qint64 id = Q_Yskdj.value(row, QStringLiteral("id")).toLongLong();
    // Asked of the database just before opening, so a row that may not be changed is refused
    // before anything is typed. Deleting applies the same check.
    if (const QString refusal = registrationRowRefusal(m_dm.ADOConn(), id); !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    TF_RegistrationEdit *d = openDialog();
    d->prepareModify(id);
    if (d->exec() == QDialog::Accepted) {
        Q_Yskdj.reopen();
        setButtons();
    }
}

void TF_Registration::btn_DeleClick()
{
    const int row = grid->currentRow();
    if (Q_Yskdj.rowCount() == 0 || row < 0)
        return;
    const qint64 id = Q_Yskdj.value(row, QStringLiteral("id")).toLongLong();
    // Checked before the question, so the operator is not asked to confirm a deletion that would
    // then be refused.
    if (const QString refusal = registrationRowRefusal(m_dm.ADOConn(), id); !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    if (msg::ask(this, registrationTraits(m_kind).deleteQuestion) == MsgBox::No)
        return;
    deleteRegistration(m_dm.ADOConn(), id);
    Q_Yskdj.reopen();
    // Deleting the last row leaves an empty list, and the two row buttons are then disabled.
    setButtons();
}

Report TF_Registration::listReport() const
{
    const RegistrationTraits &t = registrationTraits(m_kind);
    const PartyTraits &p = t.partyTraits();
    const QString date = QStringLiteral("yyyy-MM-dd");
    ListReportBuilder b;
    b.setTitle(t.printTitle);
    b.addHeaderLine(QStringLiteral("统计日期：%1 至 %2").arg(tdate11->date().toString(date), tdate12->date().toString(date)),
                    QStringLiteral("打印时间：") + clockNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // Print uses two decimals whatever the account set's setting: 1234.5 prints as 1,234.50.
    const QString amountFormat = QStringLiteral("#,##0.00");
    ListColumn first{QStringLiteral("发生日期"), QStringLiteral("k_rq"), 22};
    // The label for the total stands under the first column, while the sum itself is printed under
    // the amount column.
    first.footer = ListColumn::Text;
    first.footerText = QStringLiteral("金额合计：");
    b.addColumn(first);
    b.addColumn({QStringLiteral("单据编号"), QStringLiteral("gl_djh"), 32});
    b.addColumn({t.amountCaption, t.amountField(), 26, ReportHAlign::Right, amountFormat, ListColumn::Sum});
    if (!t.fkfsCaption.isEmpty())
        b.addColumn({t.fkfsCaption, QStringLiteral("k_fkfs"), 20});
    b.addColumn({QStringLiteral("备注"), QStringLiteral("k_note"), 40});
    b.addColumn({p.word + QStringLiteral("名称"), p.field("name"), 40});
    b.addColumn({QStringLiteral("操作员"), QStringLiteral("a_name"), 18});
    b.setPageFooter(kPageNumberFooter);
    Report r;
    // Template and data must come from the same builder: the data is registered under the dataset
    // name the template's columns refer to.
    r.setTemplate(b.build());
    // Takes the rows as the grid shows them instead of running the query again, so print and
    // screen agree.
    r.setDataset(b.dataset(), grid->visibleResult());
    return r;
}

void TF_Registration::btn_PrinClick()
{
    previewReport(listReport(), this);
}

void TF_Registration::btn_ExportClick()
{
    grid->exportWithDialog();
}

} // namespace jxc
