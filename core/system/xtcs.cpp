/*
 * Edits the company details and system parameters of the open account set in a two-tab dialog.
 * FormActivate loads the stored settings and setComValue spreads them over the controls; on 确定
 * getComValue gathers them again, checkXtcsSettings may refuse them, and saveXtcsSettings stores
 * them. The parameters in the login state are then reloaded, so the running program follows the
 * new values. Values the controls cannot show are remembered between loading and saving.
 */
#include "core/system/xtcs.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/msgBox.h"
#include "core/system/xtcsLogic.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jxc {

namespace {

// One digit, 0 to 9, typed or stepped by key because the arrows are hidden. QSpinBox clamps what
// setValue gets, so a stored 12 would show, and be saved, as 9.
QSpinBox *digitBox(const char *name)
{
    auto *box = named(new QSpinBox, name);
    box->setRange(0, 9);
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(48);
    return box;
}

} // namespace

TF_Xtcs::TF_Xtcs(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Xtcs"));
    setWindowTitle(QStringLiteral("系统设置"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(14, 14, 14, 12);
    lay->setSpacing(12);

    PageControl1 = named(new QTabWidget, "PageControl1");
    PageControl1->setUsesScrollButtons(false);
    // The tabs are built before connectSignals and before any FormActivate, as setComValue writes
    // to the controls of both without checking for null.
    PageControl1->addTab(buildCompanyTab(), QStringLiteral("公司信息"));
    PageControl1->addTab(buildParametersTab(), QStringLiteral("系统参数"));
    lay->addWidget(PageControl1, 1);
    buildButtons(lay);
    connectSignals();
}

// The company details tab.
QWidget *TF_Xtcs::buildCompanyTab()
{
    TabSheet1 = named(new QWidget, "TabSheet1");
    auto *company = new QGridLayout(TabSheet1);
    company->setContentsMargins(28, 26, 28, 20);
    company->setHorizontalSpacing(10);
    company->setVerticalSpacing(14);
    tname = named(new QLineEdit, "tname");
    tjc = named(new QLineEdit, "tjc");
    ttele = named(new QLineEdit, "ttele");
    taddress = named(new QLineEdit, "taddress");
    // The limits hold for typing and for setText alike: a longer stored text is cut to the limit
    // when shown.
    tname->setMaxLength(kCompanyNameMax);
    tjc->setMaxLength(kCompanyJcMax);
    ttele->setMaxLength(kCompanyTeleMax);
    taddress->setMaxLength(kCompanyAddressMax);
    const std::pair<const char *, QLineEdit *> fields[] = {
        {"公司全名：", tname}, {"公司简名：", tjc}, {"联系电话：", ttele}, {"联系地址：", taddress}};
    int row = 0;
    for (const auto &[label, edit] : fields) {
        company->addWidget(new QLabel(QString::fromUtf8(label)), row, 0);
        company->addWidget(edit, row++, 1);
    }
    company->setColumnStretch(1, 1);
    // After the loop row is 4, the first row below the four fields; giving it the stretch keeps
    // the fields together at the top.
    company->setRowStretch(row, 1);
    return TabSheet1;
}

// The system parameters tab: the switches, then the decimals and the two choices.
QWidget *TF_Xtcs::buildParametersTab()
{
    TabSheet2 = named(new QWidget, "TabSheet2");
    auto *page = new QVBoxLayout(TabSheet2);
    page->setContentsMargins(12, 10, 12, 12);
    GroupBox1 = named(new QGroupBox(QStringLiteral("参数设置")), "GroupBox1");
    auto *grid = new QGridLayout(GroupBox1);
    grid->setContentsMargins(16, 18, 16, 14);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(9);
    buildParameterSwitches(grid);
    buildParameterChoices(grid);
    page->addWidget(GroupBox1);
    page->addStretch(1);
    return TabSheet2;
}

// The two columns of switches in the first six rows of `grid`.
void TF_Xtcs::buildParameterSwitches(QGridLayout *grid)
{
    chkXgdj = named(new QCheckBox(QStringLiteral("销售时允许修改销售单价")), "chkXgdj");
    chkKc = named(new QCheckBox(QStringLiteral("库存为零时允许采购退货、销售")), "chkKc");
    chkSpbh = named(new QRadioButton(QStringLiteral("增加商品基本信息时按流水自动编号")), "chkSpbh");
    chkPyjm = named(new QRadioButton(QStringLiteral("增加商品基本信息时按拼音简码编号")), "chkPyjm");
    chkCt = named(new QCheckBox(QStringLiteral("采购退货时只能退该供货商供应的商品")), "chkCt");
    chkXt = named(new QCheckBox(QStringLiteral("销售退货时只能退向该客户销售过的商品")), "chkXt");
    chkTx = named(new QCheckBox(QStringLiteral("程序启动时弹出提醒窗口")), "chkTx");
    chkMryt = named(new QCheckBox(QStringLiteral("程序启动时显示每日一贴")), "chkMryt");
    // This switch is hidden and not placed in the grid, so it gets the window as parent to be
    // owned. setComValue and getComValue still use it, which carries the stored setting through a
    // save unchanged.
    chkZjbj = named(new QCheckBox(QStringLiteral("销售时使用客户的最近报价"), this), "chkZjbj");
    chkZjbj->setVisible(false);
    chkPossk = named(new QCheckBox(QStringLiteral("出入库时显示商品备注信息")), "chkPossk");
    chkYs = named(new QCheckBox(QStringLiteral("在商品信息中加入颜色信息")), "chkYs");
    chkHuojia = named(new QCheckBox(QStringLiteral("在商品信息中加入货架信息")), "chkHuojia");
    chkChandi = named(new QCheckBox(QStringLiteral("在商品信息中加入产地信息")), "chkChandi");
    // The group makes the two numbering choices exclusive, and setComValue reaches it through
    // chkSpbh->group(), so both buttons must stay in it.
    auto *numbering = new QButtonGroup(this);
    numbering->addButton(chkSpbh);
    numbering->addButton(chkPyjm);
    QWidget *const left[] = {chkXgdj, chkKc, chkSpbh, chkPyjm, chkCt, chkXt};
    QWidget *const right[] = {chkTx, chkMryt, chkPossk, chkYs, chkHuojia, chkChandi};
    // Both arrays need six entries, filling rows 0 to 5. buildParameterChoices starts at row 6
    // with fixed row numbers, so a seventh switch in a column means moving those rows down.
    for (int r = 0; r < 6; ++r) {
        grid->addWidget(left[r], r, 0);
        grid->addWidget(right[r], r, 1);
    }
}

// Under the switches: the decimals, the balancing method and the default payment.
void TF_Xtcs::buildParameterChoices(QGridLayout *grid)
{
    auto *sep = new QFrame;
    sep->setProperty("jxcRole", "sectionLine");
    sep->setFrameShape(QFrame::HLine);
    grid->addWidget(sep, 6, 0, 1, 2);

    tXsws = digitBox("tXsws");
    tCbjs = digitBox("tCbjs");
    auto *decimals = new QHBoxLayout;
    decimals->setSpacing(8);
    decimals->addWidget(new QLabel(QStringLiteral("系统金额小数位数：")));
    decimals->addWidget(tXsws);
    decimals->addSpacing(36);
    decimals->addWidget(new QLabel(QStringLiteral("系统数量小数位数：")));
    decimals->addWidget(tCbjs);
    decimals->addStretch(1);
    grid->addLayout(decimals, 7, 0, 1, 2);

    comXsjgts = named(new QComboBox, "comXsjgts");
    // The position in the list is the stored value: 0 for 平摊法, 1 for 优惠商品. Reordering the entries
    // would change the meaning of settings already saved, so new ones belong at the end. The same
    // holds for comActivatets below.
    comXsjgts->addItems({QStringLiteral("平摊法"), QStringLiteral("优惠商品")});
    auto *balance = new QHBoxLayout;
    balance->setSpacing(8);
    balance->addWidget(new QLabel(QStringLiteral("应收应付与实收实付之间的差额用")));
    balance->addWidget(comXsjgts);
    balance->addWidget(new QLabel(QStringLiteral("平衡")));
    balance->addStretch(1);
    grid->addLayout(balance, 8, 0, 1, 2);

    comActivatets = named(new QComboBox, "comActivatets");
    comActivatets->addItems({QStringLiteral("实付结算"), QStringLiteral("余额记帐")});
    auto *settle = new QHBoxLayout;
    settle->setSpacing(8);
    settle->addWidget(new QLabel(QStringLiteral("支付方式默认为")));
    settle->addWidget(comActivatets);
    settle->addStretch(1);
    grid->addLayout(settle, 9, 0, 1, 2);
    for (QComboBox *c : {comXsjgts, comActivatets})
        c->setMinimumWidth(110);
}

// 确定(F5) and 取消(Esc) under the tabs.
void TF_Xtcs::buildButtons(QVBoxLayout *lay)
{
    btnOK = named(new QPushButton(QStringLiteral("确定(F5)")), "btnOK");
    btnCancel = named(new QPushButton(QStringLiteral("取消(Esc)")), "btnCancel");
    lay->addLayout(dialogButtonRow({btnOK, btnCancel}));
    // The size follows the layout, also when another skin changes the controls' sizes.
    lay->setSizeConstraint(QLayout::SetFixedSize);
}

void TF_Xtcs::connectSignals()
{
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connectGuarded(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    onKey(this, Qt::Key_F5, [this] { btnOKClick(); });
}

TF_Xtcs::~TF_Xtcs() = default;

// Reads the database anew on each activation, so edits left behind by a cancel do not reappear,
// and the company tab comes first.
void TF_Xtcs::FormActivate()
{
    PageControl1->setCurrentWidget(TabSheet1);
    setComValue(loadXtcsSettings(m_dm.ADOConn()));
}

void TF_Xtcs::setComValue(const XtcsSettings &s)
{
    tname->setText(s.company.name);
    tjc->setText(s.company.jc);
    ttele->setText(s.company.tele);
    taddress->setText(s.company.address);

    const SystemParams &p = s.params;
    // These buttons stand alone and can be set in any order; the two numbering choices are left
    // out because their group restricts them.
    const std::pair<QAbstractButton *, bool> states[] = {
        {chkXgdj, p.xgdj}, {chkKc, p.kc},       {chkCt, p.ct},       {chkXt, p.xt},
        {chkTx, p.tx},     {chkMryt, p.mryt},   {chkZjbj, p.zjbj},   {chkPossk, p.possk},
        {chkYs, p.ys},     {chkHuojia, p.huojia}, {chkChandi, p.chandi},
    };
    for (const auto &[button, on] : states)
        button->setChecked(on);
    // The two numbering choices may both be off in a file: the group lets go meanwhile.
    QButtonGroup *numbering = chkSpbh->group();
    numbering->setExclusive(false);
    // An exclusive group ignores setChecked(false) on its checked button. If 流水 was checked and
    // both stored values are false, it would stay checked and be saved as true. Making the group
    // exclusive again leaves both off until the operator picks one.
    chkSpbh->setChecked(p.spbh);
    chkPyjm->setChecked(p.pyjm);
    numbering->setExclusive(true);

    tXsws->setValue(p.xsws);
    tCbjs->setValue(p.cbjs);
    // Kept before the boxes are set, because a box can hold only an index it offers.
    m_loadedXsjgts = p.xsjgts;
    m_loadedActivatets = p.activatets;
    // With two entries, 0 and 1 are selected as they are, while a stored 5 gives -1 and an empty
    // box. getComValue sees the -1 and returns the remembered 5, so saving other settings does not
    // alter it. Once the operator picks an entry, its index wins.
    comXsjgts->setCurrentIndex(p.xsjgts >= 0 && p.xsjgts < comXsjgts->count() ? p.xsjgts : -1);
    comActivatets->setCurrentIndex(p.activatets >= 0 && p.activatets < comActivatets->count() ? p.activatets : -1);
}

// The counterpart of setComValue: a new parameter needs a line in both, otherwise a save would
// write the default of SystemParams over the stored value.
XtcsSettings TF_Xtcs::getComValue() const
{
    XtcsSettings s;
    // Filled by position in the order name, jc, tele, address, with the texts exactly as typed,
    // spaces included.
    s.company = {tname->text(), tjc->text(), ttele->text(), taddress->text()};
    SystemParams &p = s.params;
    p.xgdj = chkXgdj->isChecked();
    p.kc = chkKc->isChecked();
    p.spbh = chkSpbh->isChecked();
    p.pyjm = chkPyjm->isChecked();
    p.ct = chkCt->isChecked();
    p.xt = chkXt->isChecked();
    p.tx = chkTx->isChecked();
    p.mryt = chkMryt->isChecked();
    p.zjbj = chkZjbj->isChecked();
    p.possk = chkPossk->isChecked();
    p.ys = chkYs->isChecked();
    p.huojia = chkHuojia->isChecked();
    p.chandi = chkChandi->isChecked();
    p.xsws = tXsws->value();
    p.cbjs = tCbjs->value();
    // A stored choice the box does not offer stays as it was.
    p.xsjgts = comXsjgts->currentIndex() >= 0 ? comXsjgts->currentIndex() : m_loadedXsjgts;
    p.activatets = comActivatets->currentIndex() >= 0 ? comActivatets->currentIndex() : m_loadedActivatets;
    return s;
}

void TF_Xtcs::btnOKClick()
{
    // The whole entry is gathered once, so the values checked are the values saved.
    const XtcsSettings s = getComValue();
    // A refusal leaves the window open with the entries intact and nothing written.
    if (const QString refusal = checkXtcsSettings(s); !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    Database &db = m_dm.ADOConn();
    saveXtcsSettings(db, s);
    // Must follow the save, since it reads the parameters back from the database into the shared
    // login state. Without it the program would go on with the old values. If the save throws,
    // neither this nor accept is reached.
    loadSysPara(db, loginState());
    accept();
}

// Nothing needs undoing: the controls hold the edits, and the database and login state are changed
// only by btnOKClick.
void TF_Xtcs::btnCancelClick()
{
    reject();
}

} // namespace jxc
