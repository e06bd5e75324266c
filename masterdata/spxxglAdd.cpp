#include "masterdata/spxxglAdd.h"

#include "core/Comm.h"
#include "core/widgets/comboFill.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/msgBox.h"
#include "core/widgets/windowRegistry.h"
#include "masterdata/codeTable.h"
#include "masterdata/goodsClassTree.h"
#include "masterdata/goodsPicture.h"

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
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace jxc {

namespace {

const char *const kAddColor = "增加新颜色...";
const char *const kAddDw = "增加新单位...";
const char *const kAddHj = "增加新货架...";

QLineEdit *numberEdit(const char *name, bool whole = false)
{
    auto *e = named(new QLineEdit, name);
    e->setAlignment(Qt::AlignRight);
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(whole ? QStringLiteral("\\d{0,6}") : QStringLiteral("-?\\d{0,12}(\\.\\d{0,6})?")), e));
    return e;
}

QLineEdit *textEdit(const char *name, int maxLength)
{
    auto *e = named(new QLineEdit, name);
    e->setMaxLength(maxLength);
    return e;
}

Decimal number(const QLineEdit *e)
{
    Decimal d;
    return Decimal::parse(e->text().trimmed(), &d) ? d : Decimal();
}

} // namespace

TF_GoodsAdd::TF_GoodsAdd(bool quick, TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm), m_quick(quick)
{
    setObjectName(quick ? QStringLiteral("F_Cgjh_Goods_Add") : QStringLiteral("F_Spxxgl_Add"));
    setWindowTitle(QStringLiteral("增加商品"));

    grpGoods = named(new QGroupBox(QStringLiteral("商品信息")), "grpGoods");
    auto *grid = new QGridLayout(grpGoods);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    gc_name = named(new QLineEdit, "gc_name");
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

    g_sn = textEdit("g_sn", 20);
    gg_name = textEdit("gg_name", 32);
    g_name = textEdit("g_name", 32);
    ComDw = named(new QComboBox, "ComDw");
    g_jj = numberEdit("g_jj");
    g_kc = numberEdit("g_kc");
    g_pjjj = numberEdit("g_pjjj");
    tcbze = numberEdit("tcbze");
    g_zdkc = numberEdit("g_zdkc", true);
    g_bz = textEdit("g_bz", 32);
    g_sccs = textEdit("g_sccs", 32);
    comColor = named(new QComboBox, "comColor");
    comHjxx = named(new QComboBox, "comHjxx");
    chkZp = named(new QCheckBox(QStringLiteral("该商品可作为赠品")), "chkZp");
    g_sj = numberEdit("g_sj");

    auto label = [](const char *text) { return new QLabel(QString::fromUtf8(text)); };
    int row = 0;
    auto pair = [&](QLabel *l, QWidget *w, int col) {
        grid->addWidget(l, row, col * 2, Qt::AlignRight);
        grid->addWidget(w, row, col * 2 + 1);
    };
    grid->addWidget(label("所属类别："), row, 0, Qt::AlignRight);
    grid->addLayout(classRow, row, 1);
    pair(label("商品编号："), g_sn, 1);
    ++row;
    pair(label("商品名称："), g_name, 0);
    pair(label("规格型号："), gg_name, 1);
    ++row;
    pair(label("单        位："), ComDw, 0);
    pair(label("预设进价："), g_jj, 1);
    ++row;
    pair(label("期初库存："), g_kc, 0);
    pair(label("商品均价："), g_pjjj, 1);
    ++row;
    pair(label("成本总额："), tcbze, 0);
    pair(label("库存下限："), g_zdkc, 1);
    ++row;
    pair(label("预设售价："), g_sj, 0);
    pair(label("备        注："), g_bz, 1);
    ++row;
    pair(lblSccs = label("产品产地："), g_sccs, 0);
    pair(lblColor = label("商品颜色："), comColor, 1);
    ++row;
    pair(lblHjxx = label("所在货架："), comHjxx, 0);
    grid->addWidget(chkZp, row, 3);
    if (!quick) {
        static const char *const captions[] = {"一级批发价：", "二级批发价：", "三级批发价：", "四级批发价：",
                                               "五级批发价："};
        static const char *const names[] = {"g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5"};
        for (int i = 0; i < 5; ++i) {
            if (i % 2 == 0)
                ++row;
            g_sjN[i] = numberEdit(names[i]);
            g_sjN[i]->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,12}(\\.\\d{0,2})?")), g_sjN[i]));
            pair(label(captions[i]), g_sjN[i], i % 2);
        }
    }
    grid->setColumnMinimumWidth(1, 190);
    grid->setColumnMinimumWidth(3, 190);

    chkTssp = named(new QCheckBox(QStringLiteral("该商品由其他配料组成")), "chkTssp");
    grpKit = named(new QGroupBox(QStringLiteral("配料信息")), "grpKit");
    auto *kitRow = new QHBoxLayout(grpKit);
    btnKitAdd = button(QStringLiteral("添加"), "btnKitAdd");
    btnKitImport = button(QStringLiteral("导入"), "btnKitImport");
    kitRow->addWidget(btnKitAdd);
    kitRow->addWidget(btnKitImport);
    kitRow->addStretch(1);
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

    pnlClass = named(new QFrame, "pnlClass");
    pnlClass->setFrameShape(QFrame::StyledPanel);
    auto *pl = new QVBoxLayout(pnlClass);
    tvClass = new GoodsClassTree(dm.ADOConn(), pnlClass);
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

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(12, 10, 12, 12);
    outer->addLayout(left, 1);
    outer->addWidget(pnlClass);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connectGuarded(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    connectGuarded(btnClass, &QPushButton::clicked, this, [this] { btnClassClick(); });
    connectGuarded(btnClassOK, &QPushButton::clicked, this, [this] { chooseClass(); });
    connectGuarded(btnClassExit, &QPushButton::clicked, this, [this] { pnlClass->hide(); });
    connectGuarded(btnClassMenu, &QPushButton::clicked, this, [this] {
        tvClass->updateMenu();
        tvClass->menu()->popup(btnClassMenu->mapToGlobal(QPoint(0, btnClassMenu->height())));
    });
    connectGuarded(tvClass, &QTreeWidget::itemDoubleClicked, this, [this] { chooseClass(); });
    connectGuarded(btnPic, &QPushButton::clicked, this, [this] { btnPicClick(); });
    connectGuarded(btnKitAdd, &QPushButton::clicked, this,
                   [this] { openProgramWindow(this, QStringLiteral("TF_Spxxgl_Sele")); });
    connectGuarded(btnKitImport, &QPushButton::clicked, this,
                   [this] { openProgramWindow(this, QStringLiteral("TF_Spxxgl_PlImport")); });
    connect(chkTssp, &QCheckBox::toggled, grpKit, &QWidget::setVisible);
    for (QComboBox *box : {ComDw, comColor, comHjxx})
        connectGuarded(box, &QComboBox::activated, this, [this, box](int index) {
            if (index == 0)
                comboAddNew(box);
        });

    // Average cost and total cost follow each other as they are typed.
    auto total = [this] { tcbze->setText(goodsCostTotal(number(g_pjjj), number(g_kc)).toString()); };
    connect(g_kc, &QLineEdit::textEdited, this, total);
    connect(g_pjjj, &QLineEdit::textEdited, this, total);
    connect(tcbze, &QLineEdit::textEdited, this, [this] {
        Decimal avg;
        if (goodsAvgCost(number(tcbze), number(g_kc), &avg))
            g_pjjj->setText(avg.toString());
    });
    connectGuarded(g_name, &QLineEdit::textChanged, this, [this] {
        if (loginState().paraOn(QStringLiteral("cs_pyjm")))
            g_sn->setText(getPyjm(g_name->text().trimmed()));
    });
    onKey(this, QKeySequence(Qt::Key_F5), [this] { btnSaveClick(); });
}

QString TF_GoodsAdd::callerForm() const
{
    return m_quick ? QStringLiteral("cgjh_goods_add") : QStringLiteral("spxxgl_add");
}

void TF_GoodsAdd::FormActivate()
{
    m_newGoodsSn.clear();
    pnlClass->hide();
    chkZp->setChecked(false);
    if (tvClass->reload() == 0) {
        msg::info(this, QStringLiteral("请添加商品类别！"));
        return;
    }
    Database &db = m_dm.ADOConn();
    fillCombo(comHjxx, db, QStringLiteral("jxc_hjxx"), QStringLiteral("hj_name"), QStringLiteral("id"), false,
              QString::fromUtf8(kAddHj));
    comHjxx->setCurrentIndex(comHjxx->count() > 1 ? 1 : -1);
    fillCombo(comColor, db, QStringLiteral("jxc_color"), QStringLiteral("color_name"), QStringLiteral("id desc"),
              false, QString::fromUtf8(kAddColor));
    comColor->setCurrentIndex(-1);
    fillCombo(ComDw, db, QStringLiteral("jxc_dw"), QStringLiteral("dw_name"), QStringLiteral("id desc"), false,
              QString::fromUtf8(kAddDw));
    ComDw->setCurrentIndex(-1);
    QTreeWidgetItem *root = tvClass->topLevelItem(0);
    tvClass->focusItem(tvClass->classCount() >= 2 && root && root->childCount() ? root->child(0) : root);
    resetFields();
    g_name->setFocus();
}

void TF_GoodsAdd::applyParameters()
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
    const int je = ls.jeDecimals, sl = ls.slDecimals;
    for (QLineEdit *e : {g_jj, g_sj, g_pjjj, tcbze})
        e->setMaxLength(editMaxLength(je));
    g_kc->setMaxLength(editMaxLength(sl));
}

void TF_GoodsAdd::resetFields()
{
    for (QLineEdit *e : {g_sn, g_name, gg_name, g_sccs, g_bz})
        e->clear();
    for (QLineEdit *e : {g_zdkc, g_jj, g_sj, g_kc, g_pjjj, tcbze})
        e->setText(QStringLiteral("0"));
    for (QLineEdit *e : g_sjN)
        if (e)
            e->setText(QStringLiteral("0"));
    chkTssp->setChecked(false);
    grpKit->hide();
    if (m_quick)
        chkZp->setChecked(false);
    applyParameters();
    clearWaitingKitLines(m_dm.ADOConn());
}

GoodsEntry TF_GoodsAdd::collect() const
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
    e.jj = number(g_jj);
    e.kc = number(g_kc);
    e.pjjj = number(g_pjjj);
    e.hyj = number(tcbze);
    e.sj = number(g_sj);
    Decimal *levels[] = {&e.sj1, &e.sj2, &e.sj3, &e.sj4, &e.sj5};
    for (int i = 0; i < 5; ++i)
        if (g_sjN[i])
            *levels[i] = number(g_sjN[i]);
    e.zdkc = g_zdkc->text().toLongLong();
    e.iszp = chkZp->isChecked();
    e.tssp = chkTssp->isChecked();
    return e;
}

void TF_GoodsAdd::btnSaveClick()
{
    Database &db = m_dm.ADOConn();
    const GoodsEntry e = collect();
    if (const QString refusal = goodsEntryRefusal(db, e); !refusal.isEmpty()) {
        msg::info(this, refusal);
        QWidget *field = g_sn;
        if (e.gcName.trimmed().isEmpty())
            field = btnClass;
        else if (!e.gSn.trimmed().isEmpty() && e.gName.trimmed().isEmpty())
            field = g_name;
        field->setFocus();
        return;
    }
    const GoodsAddMode mode = m_quick ? GoodsAddMode{false, false, false} : GoodsAddMode{};
    const QString sn = addGoods(db, e, mode, loginState().czyName, loginState().jeDecimals);
    if (m_quick) {
        m_newGoodsSn = sn;
        emit goodsSaved(sn);
        accept();
        return;
    }
    resetFields();
    chooseClass();
    emit goodsSaved(sn);
    g_name->setFocus();
}

void TF_GoodsAdd::btnClassClick()
{
    if (tvClass->reload() == 0) {
        msg::info(this, QStringLiteral("请添加商品类别！"));
        return;
    }
    pnlClass->show();
    tvClass->setFocus();
}

void TF_GoodsAdd::chooseClass()
{
    if (!tvClass->currentItem() || tvClass->rootFocused())
        return;
    gc_name->setText(tvClass->focusedName());
    m_sn = tvClass->focusedSn();
    m_cid = QString::number(tvClass->focusedCid());
    if (loginState().paraOn(QStringLiteral("cs_spbh")))
        g_sn->setText(getNewGoodsSn(m_dm.ADOConn(), m_cid));
    pnlClass->hide();
}

void TF_GoodsAdd::btnPicClick()
{
    if (g_sn->text().trimmed().isEmpty()) {
        msg::info(this, QStringLiteral("请输入商品编号！"));
        return;
    }
    openGoodsPicture(this, g_sn->text());
}

void TF_GoodsAdd::comboAddNew(QComboBox *box)
{
    box->setCurrentIndex(-1);
    const QString window = box == comColor ? QStringLiteral("TF_Color")
                           : box == ComDw  ? QStringLiteral("TF_Dwgl")
                                           : QStringLiteral("TF_HJxx");
    openCodeTable(this, window, callerForm(), box);
}

void TF_GoodsAdd::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !m_quick && !qobject_cast<QPushButton *>(focusWidget()) && focusWidget() != tvClass) {
        focusNextChild();
        return;
    }
    TF_Form::keyPressEvent(event);
}

bool TF_GoodsAdd::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == gc_name && event->type() == QEvent::MouseButtonRelease)
        guard(this, [this] { btnClassClick(); });
    return TF_Form::eventFilter(watched, event);
}

void TF_GoodsAdd::hideEvent(QHideEvent *event)
{
    pnlClass->hide();
    TF_Form::hideEvent(event);
}

} // namespace jxc
