/*
 * Builds the dialog for entering or changing goods and runs its two add forms. The base class
 * creates the widgets, couples average and total cost and holds the chosen category, whose id,
 * code and shown name setClass changes together. FormActivate sets the kit section's owner, loads
 * categories and combo boxes and clears the fields. Saving runs from typedFiguresAccepted through
 * collect and goodsEntryRefusal to addGoods; then the quick form closes and the full one clears
 * itself for the next goods. Clearing comes before proposing a code, since it empties the code
 * field.
 */
#include "masterdata/spxxglAdd.h"

#include "core/Comm.h"
#include "core/widgets/comboFill.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/msgBox.h"
#include "core/widgets/windowRegistry.h"
#include "core/widgets/amountEdit.h"
#include "core/widgets/displayFormats.h"
#include "core/widgets/editRules.h"
#include "masterdata/codeTable.h"
#include "masterdata/goodsClassTree.h"
#include "masterdata/goodsEvents.h"
#include "masterdata/goodsPicture.h"
#include "masterdata/kitSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// Captions of item 0 in the three combo boxes. connectSignals recognises that item by its index,
// not by its text.
const char *const kAddColor = "增加新颜色...";
const char *const kAddDw = "增加新单位...";
const char *const kAddHj = "增加新货架...";

// A field of figures that are never negative: a whole number of up to six digits, or a price.
QLineEdit *numberEdit(const char *name, bool whole = false)
{
    auto *e = named(new QLineEdit, name);
    e->setAlignment(Qt::AlignRight);
    figureField(e, {false, whole ? 6 : 0});
    return e;
}

QLineEdit *textEdit(const char *name, int maxLength)
{
    auto *e = named(new QLineEdit, name);
    e->setMaxLength(maxLength);
    return e;
}

// Text that does not parse becomes a default Decimal without any message, so typedFiguresAccepted
// has to run before collect reads the level prices through here.
Decimal number(const QLineEdit *e)
{
    Decimal d;
    return Decimal::parse(e->text().trimmed(), &d) ? d : Decimal();
}

// What differs between the members.
struct GoodsDialogTraits {
    // Plain ASCII, because the constructor reads it with fromLatin1; the caption below is read as
    // UTF-8.
    const char *objectName;
    const char *caption;
    const char *callerForm;
    bool levelPrices;     // 一级批发价 to 五级批发价
    bool enterMovesFocus; // Enter goes to the next field
};

// Returns a reference to a static, so it stays valid for the whole run. Any kind other than Add
// and Quick gets the traits of the modify dialog.
const GoodsDialogTraits &traits(GoodsDialogKind kind)
{
    static const GoodsDialogTraits add{"F_Spxxgl_Add", "增加商品", "spxxgl_add", true, true};
    static const GoodsDialogTraits quick{"F_Cgjh_Goods_Add", "增加商品", "cgjh_goods_add", false, false};
    static const GoodsDialogTraits modi{"F_Spxxgl_Modi", "修改商品", "spxxgl_modi", true, true};
    return kind == GoodsDialogKind::Add ? add : kind == GoodsDialogKind::Quick ? quick : modi;
}

} // namespace

// The order of the build steps matters: the fields must exist before layoutGoodsFields places
// them, grpGoods before buildLeftColumn puts it in the column, and every widget before
// connectSignals uses its pointer.
TF_GoodsDialog::TF_GoodsDialog(GoodsDialogKind kind, TF_DataModule &dm, QWidget *parent)
    : TF_Form(parent), m_dm(dm), m_kind(kind)
{
    const GoodsDialogTraits &tr = traits(kind);
    setObjectName(QString::fromLatin1(tr.objectName));
    setWindowTitle(QString::fromUtf8(tr.caption));

    grpGoods = named(new QGroupBox(QStringLiteral("商品信息")), "grpGoods");
    auto *grid = new QGridLayout(grpGoods);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    auto *classRow = buildClassField();
    createGoodsFields();
    layoutGoodsFields(grid, classRow, tr.levelPrices);
    QVBoxLayout *left = buildLeftColumn();
    buildClassPanel();

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 12);
    outer->addLayout(left, 1);
    outer->addWidget(pnlClass);
    // The window follows its size hint, so it grows and shrinks by itself when the kit section or
    // the category panel is shown or hidden; resizeEvent then keeps it on the screen.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connectSignals();
}

QHBoxLayout *TF_GoodsDialog::buildClassField()
{
    gc_name = named(new QLineEdit, "gc_name");
    // Read-only, so that the user cannot type a name that differs from the category held in m_cid
    // and m_sn. A click on the field opens the panel instead, through eventFilter.
    gc_name->setReadOnly(true);
    gc_name->setPlaceholderText(QStringLiteral("请点击红色按钮,选择商品分类!"));
    gc_name->setToolTip(gc_name->placeholderText());
    gc_name->installEventFilter(this);
    btnClass = button(QStringLiteral("…"), "btnClass");
    btnClass->setFixedWidth(28);
    btnClass->setStyleSheet(QStringLiteral("QPushButton { background: #d9302c; color: white; font-weight: bold; }"));
    auto *classRow = new QHBoxLayout;
    classRow->setSpacing(2);
    classRow->addWidget(gc_name, 1);
    classRow->addWidget(btnClass);
    return classRow;
}

void TF_GoodsDialog::createGoodsFields()
{
    const auto amount = [](const char *name, AmountEdit::Kind k = AmountEdit::Kind::Amount) {
        return named(new AmountEdit(k), name);
    };
    g_sn = textEdit("g_sn", 20);
    gg_name = textEdit("gg_name", 32);
    g_name = textEdit("g_name", 32);
    ComDw = named(new QComboBox, "ComDw");
    g_jj = amount("g_jj");
    g_kc = amount("g_kc", AmountEdit::Kind::Quantity);
    g_pjjj = amount("g_pjjj");
    tcbze = amount("tcbze");
    g_zdkc = numberEdit("g_zdkc", true);
    g_bz = textEdit("g_bz", 32);
    g_sccs = textEdit("g_sccs", 32);
    comColor = named(new QComboBox, "comColor");
    comHjxx = named(new QComboBox, "comHjxx");
    chkZp = named(new QCheckBox(QStringLiteral("该商品可作为赠品")), "chkZp");
    g_sj = amount("g_sj");
}

void TF_GoodsDialog::layoutGoodsFields(QGridLayout *grid, QHBoxLayout *classRow, bool levelPrices)
{
    // Three fields to a row, in reading order, so that the dialog with its kit
    // section keeps its buttons on a 1366×768 screen.
    auto label = [](const char *text) { return new QLabel(QString::fromUtf8(text)); };
    // Running number of the next cell, counted over labelled and unlabelled fields alike. The
    // order of the place calls below is therefore the order on the screen.
    int at = 0;
    auto place = [&](QLabel *l, QWidget *w, QLayout *inner = nullptr) {
        // Each field takes two grid columns, label and input. The eighth field has at = 7, so it
        // goes to row 2 with its label in column 2 and its input in column 3.
        const int row = at / 3, col = at % 3 * 2;
        if (l)
            grid->addWidget(l, row, col, Qt::AlignRight);
        // A layout passed as `inner` takes the input cell in place of `w`, which may then be null,
        // as for the category row.
        if (inner)
            grid->addLayout(inner, row, col + 1);
        else
            grid->addWidget(w, row, col + 1);
        ++at;
    };
    place(label("所属类别："), nullptr, classRow);
    place(label("商品编号："), g_sn);
    place(label("商品名称："), g_name);
    place(label("规格型号："), gg_name);
    place(label("单        位："), ComDw);
    place(lblJj = label("预设进价："), g_jj);
    place(label("期初库存："), g_kc);
    place(lblPjjj = label("商品均价："), g_pjjj);
    place(lblCbze = label("成本总额："), tcbze);
    place(label("库存下限："), g_zdkc);
    place(label("预设售价："), g_sj);
    place(label("备        注："), g_bz);
    place(lblSccs = label("产品产地："), g_sccs);
    place(lblColor = label("商品颜色："), comColor);
    place(lblHjxx = label("所在货架："), comHjxx);
    if (levelPrices) {
        static const char *const captions[] = {"一级批发价：", "二级批发价：", "三级批发价：", "四级批发价：",
                                               "五级批发价："};
        static const char *const names[] = {"g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5"};
        // The quick dialog skips this loop and leaves g_sjN null, so code that walks the array has
        // to test each pointer.
        for (int i = 0; i < 5; ++i) {
            g_sjN[i] = numberEdit(names[i]);
            place(label(captions[i]), g_sjN[i]);
        }
    }
    // Without a label the label cell stays empty and the check box lines up with the inputs. It
    // lands in row 6 when the level prices are there, otherwise in row 5.
    place(nullptr, chkZp);
    grid->setColumnMinimumWidth(1, 200); // the category's hint whole
    for (int col : {3, 5})
        grid->setColumnMinimumWidth(col, 170);
}

QVBoxLayout *TF_GoodsDialog::buildLeftColumn()
{
    chkTssp = named(new QCheckBox(QStringLiteral("该商品由其他配料组成")), "chkTssp");
    grpKit = new KitSection(m_dm);
    // Hidden to match the unticked chkTssp; from then on the toggled signal shows and hides it.
    grpKit->hide();
    btnPic = button(QStringLiteral("点击查看或上传照片"), "btnPic");
    btnSave = named(new QPushButton(QStringLiteral("保存(F5)")), "btnSave");
    btnExit = named(new QPushButton(QStringLiteral("退出(Esc)")), "btnExit");

    auto *left = new QVBoxLayout;
    left->addWidget(grpGoods);
    auto *under = new QHBoxLayout;
    under->addWidget(chkTssp);
    under->addStretch(1);
    under->addWidget(btnPic);
    left->addLayout(under);
    left->addWidget(grpKit);
    left->addStretch(1);
    left->addLayout(dialogButtonRow({btnSave, btnExit}));
    return left;
}

void TF_GoodsDialog::buildClassPanel()
{
    pnlClass = named(new QFrame, "pnlClass");
    pnlClass->setFrameShape(QFrame::StyledPanel);
    auto *pl = new QVBoxLayout(pnlClass);
    tvClass = new GoodsClassTree(m_dm.ADOConn(), pnlClass);
    tvClass->setMinimumWidth(200);
    pl->addWidget(tvClass, 1);
    auto *pb = new QHBoxLayout;
    btnClassMenu = button(QStringLiteral("操作"), "btnClassMenu");
    btnClassOK = button(QStringLiteral("确认"), "btnClassOK");
    btnClassExit = button(QStringLiteral("退出"), "btnClassExit");
    for (QPushButton *b : {btnClassMenu, btnClassOK, btnClassExit})
        pb->addWidget(b);
    pl->addLayout(pb);
    pnlClass->hide();
}

// Runs once, at the end of the constructor. The lambdas call virtual methods such as btnSaveClick
// and chooseClass, so a click reaches the derived dialog's version.
void TF_GoodsDialog::connectSignals()
{
    connectGuarded(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    connectGuarded(btnClass, &QPushButton::clicked, this, [this] { btnClassClick(); });
    connectGuarded(btnClassOK, &QPushButton::clicked, this, [this] { chooseClass(); });
    // Leaving the panel changes nothing: the category chosen before stays.
    connectGuarded(btnClassExit, &QPushButton::clicked, this, [this] { pnlClass->hide(); });
    connectGuarded(btnClassMenu, &QPushButton::clicked, this, [this] {
        tvClass->updateMenu();
        tvClass->menu()->popup(btnClassMenu->mapToGlobal(QPoint(0, btnClassMenu->height())));
    });
    connectGuarded(tvClass, &QTreeWidget::itemDoubleClicked, this, [this] { chooseClass(); });
    connectGuarded(btnPic, &QPushButton::clicked, this, [this] { btnPicClick(); });
    connect(chkTssp, &QCheckBox::toggled, grpKit, &QWidget::setVisible);
    // `activated` is emitted only when the user picks an item, so the setCurrentIndex calls in
    // fillCombos and comboAddNew do not open a code table.
    for (QComboBox *box : {ComDw, comColor, comHjxx})
        connectGuarded(box, &QComboBox::activated, this, [this, box](int index) {
            if (index == 0)
                comboAddNew(box);
        });

    // Average cost and total cost follow each other as they are typed; a product
    // beyond what the columns hold is refused with its message.
    const auto total = [this] { tcbze->setValue(goodsCostTotal(g_pjjj->value(), g_kc->value())); };
    // With stock 4 and average 2.5 the total becomes 10. A change of the stock recomputes the
    // total and keeps the average.
    connectGuarded(g_kc, &AmountEdit::valueEdited, this, total);
    connectGuarded(g_pjjj, &AmountEdit::valueEdited, this, total);
    // The way back: with stock 4, a typed total of 12 gives an average of 3. When total or stock
    // is zero, goodsAvgCost returns false and the average stays as it was.
    connectGuarded(tcbze, &AmountEdit::valueEdited, this, [this] {
        Decimal avg;
        if (goodsAvgCost(tcbze->value(), g_kc->value(), &avg))
            g_pjjj->setValue(avg);
    });
    onKey(this, QKeySequence(Qt::Key_F5), [this] { btnSaveClick(); });
}

QString TF_GoodsDialog::callerForm() const
{
    return QString::fromLatin1(traits(m_kind).callerForm);
}

// Clears any earlier choice. The add-new caption takes index 0, which is why the first stored
// shelf is index 1.
void TF_GoodsDialog::fillCombos()
{
    Database &db = m_dm.ADOConn();
    fillCombo(comHjxx, db, QStringLiteral("jxc_hjxx"), QStringLiteral("hj_name"), QStringLiteral("id"), false,
              QString::fromUtf8(kAddHj));
    // A count of 1 means that the box holds just the add-new item; then nothing is selected, so
    // that its caption is not taken for a shelf.
    comHjxx->setCurrentIndex(comHjxx->count() > 1 ? 1 : -1);
    fillCombo(comColor, db, QStringLiteral("jxc_color"), QStringLiteral("color_name"), QStringLiteral("id desc"),
              false, QString::fromUtf8(kAddColor));
    comColor->setCurrentIndex(-1);
    fillCombo(ComDw, db, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("id desc"), false,
              QString::fromUtf8(kAddDw));
    ComDw->setCurrentIndex(-1);
}

// Hiding a field does not keep it out of the record: collect reads hidden fields too, so the shelf
// preselected by fillCombos is stored even while cs_huojia is off.
void TF_GoodsDialog::applyParameters()
{
    const LoginState &ls = loginState();
    const bool chandi = ls.paraOn(QStringLiteral("cs_chandi"));
    const bool ys = ls.paraOn(QStringLiteral("cs_ys"));
    const bool huojia = ls.paraOn(QStringLiteral("cs_huojia"));
    lblSccs->setVisible(chandi);
    g_sccs->setVisible(chandi);
    lblColor->setVisible(ys);
    comColor->setVisible(ys);
    lblHjxx->setVisible(huojia);
    comHjxx->setVisible(huojia);
    for (AmountEdit *e : {g_jj, g_sj, g_pjjj, tcbze})
        setEditJeFormat(e);
    setEditSlFormat(g_kc);
}

void TF_GoodsDialog::dropGoneClass()
{
    // An empty m_cid means that no category is chosen, and the database is not asked. Id and code
    // must both still match a stored row.
    if (!m_cid.isEmpty() && !goodsClassUsable(m_dm.ADOConn(), m_cid, m_sn))
        setClass(QString(), QString(), QString());
}

void TF_GoodsDialog::setClass(const QString &cid, const QString &sn, const QString &name)
{
    m_cid = cid;
    m_sn = sn;
    gc_name->setText(name);
}

// Copies the fields as they stand, untrimmed; the checks and the writer trim what they need.
// kitEntry is not filled here, the add dialog sets it after the call.
GoodsEntry TF_GoodsDialog::collect() const
{
    GoodsEntry e;
    e.gcCid = m_cid;
    e.gcSn = m_sn;
    e.gcName = gc_name->text();
    e.gSn = g_sn->text();
    e.gName = g_name->text();
    e.ggName = gg_name->text();
    e.dwName = ComDw->currentText();
    e.colorName = comColor->currentText();
    e.hjName = comHjxx->currentText();
    e.sccs = g_sccs->text();
    e.bz = g_bz->text();
    e.jj = g_jj->value();
    e.kc = g_kc->value();
    e.pjjj = g_pjjj->value();
    e.hyj = tcbze->value();
    e.sj = g_sj->value();
    Decimal *levels[] = {&e.sj1, &e.sj2, &e.sj3, &e.sj4, &e.sj5};
    // In the quick dialog the pointers are null and the level prices keep the values that
    // GoodsEntry starts with.
    for (int i = 0; i < 5; ++i)
        if (g_sjN[i])
            *levels[i] = number(g_sjN[i]);
    // toLongLong gives 0 for text that is not a whole number, an empty field included.
    e.zdkc = g_zdkc->text().toLongLong();
    e.iszp = chkZp->isChecked();
    e.tssp = chkTssp->isChecked();
    return e;
}

// Has to pass before collect, which turns unreadable level prices and limits into zero. The third
// value of an entry is its number of decimals: 0 for the stock limit, 2 for the level prices.
bool TF_GoodsDialog::typedFiguresAccepted()
{
    QList<TypedNumber> fields{{g_jj, QStringLiteral("预设进价")},  {g_kc, QStringLiteral("期初库存")},
                              {g_pjjj, QStringLiteral("商品均价")}, {tcbze, QStringLiteral("成本总额")},
                              {g_sj, QStringLiteral("预设售价")},   {g_zdkc, QStringLiteral("库存下限"), 0}};
    // The level prices keep two decimals.
    static const char *const levelCaptions[] = {"一级批发价", "二级批发价", "三级批发价", "四级批发价", "五级批发价"};
    for (int i = 0; i < 5; ++i)
        if (g_sjN[i])
            fields.append({g_sjN[i], QString::fromUtf8(levelCaptions[i]), 2});
    return acceptTypedDecimals(this, fields);
}

// The field is found by comparing the whole message with the texts that entryRefusal returns. A
// message reworded there must be reworded here too, or the focus falls back to the goods code.
void TF_GoodsDialog::refuse(const QString &refusal)
{
    msg::info(this, refusal);
    QWidget *field = g_sn;
    if (refusal == QStringLiteral("类别名称必须填写！") || refusal == goodsClassGoneMessage())
        field = btnClass;
    else if (refusal == QStringLiteral("商品名称必须填写！"))
        field = g_name;
    field->setFocus();
}

void TF_GoodsDialog::btnClassClick()
{
    // The modify dialog shows the panel whatever the table holds.
    if (tvClass->reload() == 0 && m_kind != GoodsDialogKind::Modify) {
        msg::info(this, QStringLiteral("请添加商品类别！"));
        return;
    }
    pnlClass->show();
    tvClass->setFocus();
}

// Serves both the confirm button and a double click. With no item or the root focused it does
// nothing and the panel stays open.
void TF_GoodsDialog::chooseClass()
{
    if (!tvClass->currentItem() || tvClass->rootFocused())
        return;
    setClass(QString::number(tvClass->focusedCid()), tvClass->focusedSn(), tvClass->focusedName());
    pnlClass->hide();
}

void TF_GoodsDialog::btnPicClick()
{
    // The picture is opened by the goods code, so a code has to be there first.
    if (g_sn->text().trimmed().isEmpty()) {
        msg::info(this, QStringLiteral("请输入商品编号！"));
        return;
    }
    openGoodsPicture(this, g_sn->text());
}

void TF_GoodsDialog::comboAddNew(QComboBox *box)
{
    // Deselects the add-new item before the list opens; otherwise its caption would stay as
    // currentText and collect would store it as a colour, unit or shelf.
    box->setCurrentIndex(-1);
    const QString window = box == comColor ? QStringLiteral("TF_Color")
                           : box == ComDw  ? QStringLiteral("TF_Dwgl")
                                           : QStringLiteral("TF_HJxx");
    openCodeTable(this, window, callerForm(), box);
}

void TF_GoodsDialog::keyPressEvent(QKeyEvent *event)
{
    // Return is the main key, Enter the one on the keypad; Qt reports them separately.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Buttons and the category tree keep Enter for themselves. In the other fields of the full
    // dialogs it moves on and the event ends here, so the form's own handling never sees it.
    if (enter && traits(m_kind).enterMovesFocus && !qobject_cast<QPushButton *>(focusWidget())
        && focusWidget() != tvClass) {
        focusNextChild();
        return;
    }
    TF_Form::keyPressEvent(event);
}

bool TF_GoodsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The event is still passed on below, so the field also handles the click itself. guard stands
    // in for connectGuarded, as no signal is involved.
    if (watched == gc_name && event->type() == QEvent::MouseButtonRelease)
        guard(this, [this] { btnClassClick(); });
    return TF_Form::eventFilter(watched, event);
}

void TF_GoodsDialog::resizeEvent(QResizeEvent *event)
{
    TF_Form::resizeEvent(event);
    keepOnScreen(this);
}

// Closes the panel along with the dialog, so that the next opening does not start with it showing.
void TF_GoodsDialog::hideEvent(QHideEvent *event)
{
    pnlClass->hide();
    grpKit->resetPanel();
    TF_Form::hideEvent(event);
}

// ---------------------------------------------------------------------------
// Add dialogs

TF_GoodsAdd::TF_GoodsAdd(bool quick, TF_DataModule &dm, QWidget *parent)
    : TF_GoodsDialog(quick ? GoodsDialogKind::Quick : GoodsDialogKind::Add, dm, parent)
{
    // textChanged also fires when code changes the text. With cs_pyjm on, each change of the name
    // replaces the goods code, and clearing the name in resetFields does so too.
    connectGuarded(g_name, &QLineEdit::textChanged, this, [this] {
        if (loginState().paraOn(QStringLiteral("cs_pyjm")))
            g_sn->setText(getPyjm(g_name->text().trimmed()));
    });
}

// The kit owner is set before resetFields, which deletes and reloads the lines under that owner.
// dropGoneClass comes before proposeSn, so that no code is proposed for a deleted category.
void TF_GoodsAdd::FormActivate()
{
    // Cleared at each opening, so that formPara2 does not return the code of an earlier one when
    // the dialog closes without saving.
    m_newGoodsSn.clear();
    // The kit lines of the goods being entered wait under this dialog's own entry key.
    grpKit->setOwner(m_kitEntry.of(m_dm.ADOConn()));
    pnlClass->hide();
    chkZp->setChecked(false);
    grpKit->resetPanel();
    if (tvClass->reload() == 0) {
        msg::info(this, QStringLiteral("请添加商品类别！"));
        return;
    }
    fillCombos();
    QTreeWidgetItem *root = tvClass->topLevelItem(0);
    // With at least two categories the first one below the root is focused, otherwise the root,
    // which chooseClass ignores.
    tvClass->focusItem(tvClass->classCount() >= 2 && root && root->childCount() ? root->child(0) : root);
    // The category is remembered for the whole run, unless it was deleted meanwhile.
    dropGoneClass();
    resetFields();
    proposeSn();
    g_name->setFocus();
}

// The combo boxes are left alone: unit, colour and shelf carry over from one saved goods to the
// next until FormActivate fills them again.
void TF_GoodsAdd::resetFields()
{
    for (QLineEdit *e : {g_sn, g_name, gg_name, g_sccs, g_bz})
        e->clear();
    g_zdkc->setText(QStringLiteral("0"));
    for (AmountEdit *e : {g_jj, g_sj, g_kc, g_pjjj, tcbze})
        e->setValue(Decimal());
    for (QLineEdit *e : g_sjN)
        if (e)
            e->setText(QStringLiteral("0"));
    chkTssp->setChecked(false);
    // Needed besides the line above: an already unticked box emits no toggled signal.
    grpKit->hide();
    chkZp->setChecked(false);
    applyParameters();
    // Deletes the leftover lines before reload reads the section again, so the next goods starts
    // with an empty kit.
    clearWaitingKitLines(m_dm.ADOConn(), grpKit->owner());
    grpKit->resetPanel();
    grpKit->reload();
}

void TF_GoodsAdd::btnSaveClick()
{
    if (!typedFiguresAccepted())
        return;
    Database &db = m_dm.ADOConn();
    GoodsEntry e = collect();
    e.kitEntry = grpKit->owner();
    // Asked before writing so that the user gets a message and the focus on the right field.
    // addGoods checks again inside its transaction and throws if the answer has changed.
    if (const QString refusal = goodsEntryRefusal(db, e); !refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    // The quick dialog has no level prices and turns the writer's optional steps off; the full one
    // uses the defaults of GoodsAddMode.
    const GoodsAddMode mode = isQuick() ? GoodsAddMode{false, false, false} : GoodsAddMode{};
    const QString sn = addGoods(db, e, mode, loginState().czyName, loginState().jeDecimals);
    // Emitted after addGoods has committed, so listeners that reload their lists find the new
    // goods.
    emit goodsSaved(sn);
    emit GoodsEvents::instance().goodsChanged();
    if (isQuick()) {
        m_newGoodsSn = sn;
        accept();
        return;
    }
    // resetFields empties the code, so chooseClass follows it: it takes the category focused in
    // the tree again and proposes the next code, unless the tree stands on its root.
    resetFields();
    chooseClass();
    g_name->setFocus();
}

void TF_GoodsAdd::chooseClass()
{
    if (!tvClass->currentItem() || tvClass->rootFocused())
        return;
    TF_GoodsDialog::chooseClass();
    proposeSn();
}

void TF_GoodsAdd::proposeSn()
{
    // With running numbers on, the chosen category proposes its next code,
    // whether it was just picked or remembered from the last opening.
    if (!chosenCid().isEmpty() && loginState().paraOn(QStringLiteral("cs_spbh")))
        g_sn->setText(getNewGoodsSn(m_dm.ADOConn(), chosenCid()));
}

} // namespace jxc
