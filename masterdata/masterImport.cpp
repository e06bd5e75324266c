/*
 * Runs a wizard that reads an Excel sheet, maps its columns to database fields, lists its rows and
 * imports the ticked ones as goods, customers or suppliers. The window holds the widgets and the
 * chosen category, while m_import holds the sheet, the field map and the row statuses, so the
 * grids are redrawn from it after each step. Goods pass through instructions, category, fields and
 * rows; the other two kinds start at the fields. A workbook must be read before rows can be
 * listed, and rows must be listed before an import. m_filling marks the times when the code itself
 * fills a grid, so that those changes are not taken for the user's.
 */
#include "masterdata/masterImport.h"

#include "core/Comm.h"
#include "core/appTimer.h"
#include "core/dataModule.h"
#include "core/import/importWidgets.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/fileDialogs.h"
#include "core/widgets/windowRegistry.h"
#include "masterdata/goodsClassTree.h"
#include "masterdata/goodsEvents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace jxc {

namespace {

// A row that is neither imported nor failed gets the hollow circle, whether it is ticked or not;
// its status text tells the two apart.
QString imageSymbol(int image)
{
    switch (image) {
    case RowImported:
        return QStringLiteral("√");
    case RowFailed:
        return QStringLiteral("×");
    default:
        return QStringLiteral("○");
    }
}

// Both grids share this layout: column 0 holds the tick and column 1 the status picture, so both
// are narrow. Turning the edit triggers off locks the texts but not the ticks, which Qt toggles
// through the item's own checkable flag.
QTableWidget *makeGrid(const QStringList &captions, const char *name)
{
    auto *g = named(new QTableWidget(0, int(captions.size())), name);
    g->setHorizontalHeaderLabels(captions);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setColumnWidth(0, 36);
    g->setColumnWidth(1, 36);
    return g;
}

} // namespace

// All four pages are built for every kind, even those a party import does not visit. That keeps
// the widget pointers valid, so options() and forgetFile() can use them without asking which kind
// is running.
TF_MasterImport::TF_MasterImport(MasterImportKind kind, TF_DataModule &dm, QWidget *parent)
    : TF_Form(parent), m_spec(masterImportSpec(kind)), m_dm(dm), m_import(kind)
{
    // The class name without its first three characters gets a new prefix: TF_Spxxgl_Import
    // becomes F_Spxxgl_Import.
    setObjectName(QStringLiteral("F_") + m_spec.className.mid(3));
    setWindowTitle(m_spec.caption);
    resize(680, 480);
    const bool goods = kind == MasterImportKind::Goods;

    auto *outer = new QHBoxLayout(this);
    outer->addWidget(importPicture());
    pages = named(new QStackedWidget, "pages");
    outer->addWidget(pages, 1);
    // Created before the pages because one of them takes it into its layout: the instructions page
    // for goods, the field page for the other kinds. A widget has one parent, so it must not be
    // added to both.
    urlExcel = new TemplateLink(m_spec.templateFile);

    // The pages must be added in the order of the Panel enum, since panel() and showPanel() use
    // its values directly as page indexes.
    pages->addWidget(buildIntroPage(goods));
    pages->addWidget(buildClassPage());
    pages->addWidget(buildFieldPage(goods));
    pages->addWidget(buildRowPage(goods));

    connectSignals();
}

// The instructions (goods only).
QWidget *TF_MasterImport::buildIntroPage(bool goods)
{
    auto *group = named(new QGroupBox(QStringLiteral("商品信息导入功能使用说明")), "grpIntro");
    auto *g = new QVBoxLayout(group);
    g->addWidget(new QLabel(QStringLiteral("使用方法：")));
    for (const char *line :
         {"1、按照软件提供的Excel模板的格式准备商品信息，第一行为标题，每一行为一种商品。",
          "2、选择要导入的商品类别，每次只能导入一个类别的商品。",
          "3、打开Excel文件，核对Excel文件的字段与数据库的字段的对应关系。",
          "4、选择要导入的商品，点击“导入”，查看每一行的导入状态。"}) {
        auto *l = new QLabel(QString::fromUtf8(line));
        l->setWordWrap(true);
        g->addWidget(l);
    }
    if (goods) {
        auto *linkRow = new QHBoxLayout;
        linkRow->addWidget(new QLabel(QStringLiteral("模板文件：")));
        linkRow->addWidget(urlExcel);
        linkRow->addStretch();
        g->addLayout(linkRow);
    }
    g->addWidget(new QLabel(QStringLiteral("说明：该功能一般用于刚开始用软件时，快速导入商品基本信息，已解决手工")));
    g->addWidget(new QLabel(QStringLiteral("输入速度慢，效率低的问题。")));
    g->addStretch();
    btnStart = button(QStringLiteral("准备开始"), "btnStart");
    btnCancel1 = button(QStringLiteral("取消"), "btnCancel1");
    return importPage(group, {btnStart, btnCancel1});
}

// The category the goods go into (goods only).
QWidget *TF_MasterImport::buildClassPage()
{
    auto *group = named(new QGroupBox(QStringLiteral("第一步：选择导入类别")), "grpClass");
    auto *g = new QVBoxLayout(group);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("所选类别：")));
    lblClass = named(new QLabel, "lblClass");
    lblClass->setStyleSheet(QStringLiteral("color: blue;"));
    row->addWidget(lblClass, 1);
    g->addLayout(row);
    tvClass = new GoodsClassTree(m_dm.ADOConn());
    tvClass->setObjectName(QStringLiteral("tvClass"));
    // The tree serves here for choosing alone, so its context menu and in-place renaming are
    // turned off.
    tvClass->setContextMenuPolicy(Qt::NoContextMenu);
    tvClass->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->addWidget(tvClass, 1);
    g->addWidget(new QLabel(QStringLiteral("说明：每次只能导入一个类别的商品。")));
    btnPrev2 = button(QStringLiteral("上一步"), "btnPrev2");
    btnCancel2 = button(QStringLiteral("取消"), "btnCancel2");
    btnNext2 = button(QStringLiteral("下一步"), "btnNext2");
    return importPage(group, {btnPrev2, btnCancel2, btnNext2}, btnNext2);
}

// The workbook and its fields.
QWidget *TF_MasterImport::buildFieldPage(bool goods)
{
    // forgetFile() sets these same two titles again, and openFile() replaces them with one that
    // carries the column count. Change the wording in all three places together.
    grpFields = named(new QGroupBox(goods ? QStringLiteral("第二步：请选择要导入的字段")
                                          : QStringLiteral("请选择要导入的字段")),
                      "grpFields");
    auto *g = new QVBoxLayout(grpFields);
    gridFields = makeGrid({QString(), QString(), QStringLiteral("Excel文件的字段"), QStringLiteral("数据库的字段")},
                          "gridFields");
    gridFields->setColumnWidth(2, 180);
    gridFields->setColumnHidden(1, true); // a field has no status picture
    g->addWidget(gridFields, 1);
    auto *row = new QHBoxLayout;
    chkAutoSn = named(new QCheckBox(QStringLiteral("自动编号")), "chkAutoSn");
    // Stays ticked when it is hidden for customers and suppliers, which is why options() also
    // checks the kind before it reports automatic numbering.
    chkAutoSn->setChecked(true);
    chkAutoSn->setVisible(goods);
    row->addWidget(chkAutoSn);
    row->addStretch();
    if (!goods) {
        row->addWidget(new QLabel(QStringLiteral("Excel表格的第一行为标题信息,即导入数据的项目名称")));
        row->addWidget(urlExcel);
    }
    g->addLayout(row);
    btnOpen = button(QStringLiteral("打开文件"), "btnOpen");
    btnPrev3 = button(QStringLiteral("上一步"), "btnPrev3");
    btnNext3 = button(QStringLiteral("下一步"), "btnNext3");
    btnCancel3 = button(QStringLiteral("取消"), "btnCancel3");
    // Without a category page there is nothing to go back to, so the field page is the first one
    // for customers and suppliers.
    btnPrev3->setVisible(goods);
    return importPage(grpFields, {btnOpen, btnPrev3, btnNext3, btnCancel3});
}

// The rows to import.
QWidget *TF_MasterImport::buildRowPage(bool goods)
{
    grpRows = named(new QGroupBox(QStringLiteral("选择要导入的 ") + m_spec.listWord), "grpRows");
    auto *g = new QVBoxLayout(grpRows);
    gridRows = makeGrid({QString(), QString(), m_spec.listColumn, QStringLiteral("导入状态")}, "gridRows");
    gridRows->setColumnWidth(2, 240);
    g->addWidget(gridRows, 1);
    auto *row = new QHBoxLayout;
    chkAll = named(new QCheckBox(QStringLiteral("全选")), "chkAll");
    // Read through options() when 下一步 lists the rows, where it gives each new row its first tick.
    chkAll->setChecked(true);
    row->addWidget(chkAll);
    chkUniqueName = named(new QCheckBox(QStringLiteral("商品名称不允许重复")), "chkUniqueName");
    // Hidden and left unticked for customers and suppliers, so options() reports uniqueNames as
    // false for them.
    chkUniqueName->setVisible(goods);
    row->addWidget(chkUniqueName);
    row->addStretch();
    if (!goods)
        row->addWidget(new QLabel(QStringLiteral("说明：不能导入重复的%1名称").arg(m_spec.word)));
    g->addLayout(row);
    btnPrev4 = button(QStringLiteral("上一步"), "btnPrev4");
    btnImport = button(QStringLiteral("导入"), "btnImport");
    btnCancel4 = button(QStringLiteral("取消"), "btnCancel4");
    return importPage(grpRows, {btnPrev4, btnImport, btnCancel4}, btnImport);
}

void TF_MasterImport::connectSignals()
{
    for (QPushButton *b : {btnCancel1, btnCancel2, btnCancel3, btnCancel4})
        connect(b, &QPushButton::clicked, this, &QDialog::reject);
    connectGuarded(btnStart, &QPushButton::clicked, this, [this] { btnStartClick(); });
    connectGuarded(btnPrev2, &QPushButton::clicked, this, [this] { showPanel(IntroPanel); });
    connectGuarded(tvClass, &QTreeWidget::itemClicked, this, [this] { tvClassClick(); });
    connectGuarded(btnNext2, &QPushButton::clicked, this, [this] { btnNext2Click(); });
    connectGuarded(btnOpen, &QPushButton::clicked, this, [this] { btnOpenClick(); });
    connectGuarded(btnPrev3, &QPushButton::clicked, this, [this] { showPanel(ClassPanel); });
    connectGuarded(btnNext3, &QPushButton::clicked, this, [this] { btnNext3Click(); });
    connectGuarded(btnPrev4, &QPushButton::clicked, this, [this] { showPanel(FieldPanel); });
    connectGuarded(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    // itemChanged also fires when code sets an item, so fills are skipped through m_filling and
    // columns other than the tick are ignored.
    connectGuarded(gridFields, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_filling || item->column() != 0)
            return;
        const bool on = item->checkState() == Qt::Checked;
        // Unticking also clears the field chosen for the column. Resetting the combo to its blank
        // entry below then calls setFieldId with an empty id, which does not tick the field again.
        m_import.setFieldSelected(item->row(), on);
        auto *combo = qobject_cast<QComboBox *>(gridFields->cellWidget(item->row(), 3));
        if (combo) {
            combo->setEnabled(on);
            if (on)
                combo->setFocus();
            else
                combo->setCurrentIndex(0);
        }
    });
    // One tick can change the status of other rows, so the whole list is checked again. With typed
    // numbers, if two ticked rows both have A1, the second is refused as a duplicate; untick the
    // first and the second becomes importable.
    connectGuarded(gridRows, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_filling || item->column() != 0)
            return;
        m_import.setRowSelected(item->row(), item->checkState() == Qt::Checked);
        recheckRows();
    });
    // The statuses follow the option and the ticks: each says what 导入 would do now.
    connectGuarded(chkUniqueName, &QCheckBox::toggled, this, [this] {
        if (!m_import.rows().isEmpty())
            recheckRows();
    });
}

TF_MasterImport::Panel TF_MasterImport::panel() const
{
    return Panel(pages->currentIndex());
}

void TF_MasterImport::showPanel(Panel p)
{
    pages->setCurrentIndex(p);
}

// Collects the choices of all pages afresh for each listing, check and import, so that each uses
// what the window shows at that moment. The category fields are empty for customers and suppliers.
MasterImportOptions TF_MasterImport::options() const
{
    MasterImportOptions o;
    o.gcCid = m_gcCid;
    o.gcSn = m_gcSn;
    o.gcName = m_gcName;
    o.autoNumber = m_spec.kind == MasterImportKind::Goods && chkAutoSn->isChecked();
    o.uniqueNames = chkUniqueName->isChecked();
    o.selectAll = chkAll->isChecked();
    return o;
}

// The state is cleared first because fillFieldGrid() draws from it: with no fields left, the grid
// ends up with no rows.
void TF_MasterImport::forgetFile()
{
    m_import.clear();
    fillFieldGrid();
    gridRows->setRowCount(0);
    btnNext3->setEnabled(false);
    grpFields->setTitle(m_spec.kind == MasterImportKind::Goods ? QStringLiteral("第二步：请选择要导入的字段")
                                                                : QStringLiteral("请选择要导入的字段"));
}

// Each activation starts the wizard over at the first page of its kind, dropping any workbook read
// before.
void TF_MasterImport::FormActivate()
{
    forgetFile();
    showPanel(m_spec.kind == MasterImportKind::Goods ? IntroPanel : FieldPanel);
}

void TF_MasterImport::btnStartClick()
{
    tvClass->reload();
    // The first category in tree order without sub-categories.
    QTreeWidgetItem *leaf = nullptr;
    // The iterator walks each branch depth first, and the parent test leaves out the top-level
    // root. With a root holding A (A1, A2) and B, the result is A1. If the root has no children,
    // leaf stays null and 下一步 stays disabled.
    for (QTreeWidgetItemIterator it(tvClass); *it && !leaf; ++it)
        if ((*it)->childCount() == 0 && (*it)->parent())
            leaf = *it;
    m_gcCid.clear();
    m_gcSn.clear();
    m_gcName.clear();
    lblClass->clear();
    btnNext2->setEnabled(false);
    if (leaf) {
        tvClass->focusItem(leaf);
        // Called directly because itemClicked comes from a mouse click, not from focusing an item
        // in code.
        tvClassClick();
    }
    showPanel(ClassPanel);
}

// Takes the focused category as the import target. A click on the root or on a category with
// children turns 下一步 off and leaves the category taken earlier, and its label, as they were.
void TF_MasterImport::tvClassClick()
{
    QTreeWidgetItem *item = tvClass->currentItem();
    // Only a category without sub-categories takes goods.
    if (!item || item->childCount() > 0 || tvClass->rootFocused()) {
        btnNext2->setEnabled(false);
        return;
    }
    m_gcCid = QString::number(tvClass->focusedCid());
    m_gcSn = tvClass->focusedSn();
    m_gcName = tvClass->focusedName();
    lblClass->setText(m_gcName);
    btnNext2->setEnabled(!m_gcSn.isEmpty());
}

// Going forward from the category page drops the workbook, so its file has to be opened again.
// Going back from the rows to the fields keeps it, because that button just switches the page.
void TF_MasterImport::btnNext2Click()
{
    forgetFile();
    showPanel(FieldPanel);
}

void TF_MasterImport::btnOpenClick()
{
    const QString path =
        FileDialogs::current().openFileName(this, QStringLiteral("打开"), QStringLiteral("Excel文件 (*.xls)"));
    // Cancelling the file dialog keeps the workbook already read, unlike a file that is refused.
    if (path.isEmpty())
        return;
    openFile(path);
}

void TF_MasterImport::openFile(const QString &path)
{
    XlsSheet sheet;
    // The sheet named like the file, else the first one. A refused file leaves
    // nothing of the one read before: no fields, no rows, no 下一步.
    if (!readImportSheet(this, m_dm, path, ImportSheet::NamedLikeFile, &sheet)) {
        forgetFile();
        return;
    }
    // Matches each caption to a database field and ticks those it recognises; the grid filled
    // below shows that first guess for the user to correct.
    m_import.openSheet(m_dm.ADOConn(), sheet);
    grpFields->setTitle(QStringLiteral("请选择要导入的字段（共%1个字段）").arg(sheet.captions.size()));
    fillFieldGrid();
    btnNext3->setEnabled(true);
}

// Rebuilds the grid from the field map, with one combo per Excel column offering the fields of the
// kind's table. m_filling stays set throughout, since setting ticks and items raises the same
// signals as the user's edits.
void TF_MasterImport::fillFieldGrid()
{
    m_filling = true;
    const auto &fields = m_import.fields();
    const auto dictionary = m_import.dictionary(m_dm.ADOConn());
    gridFields->setRowCount(int(fields.size()));
    for (int r = 0; r < fields.size(); ++r) {
        const FieldMapRow &f = fields.at(r);
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        check->setCheckState(f.sele ? Qt::Checked : Qt::Unchecked);
        gridFields->setItem(r, 0, check);
        gridFields->setItem(r, 1, new QTableWidgetItem);
        gridFields->setItem(r, 2, new QTableWidgetItem(f.excelField));
        auto *combo = new QComboBox;
        combo->addItem(QString(), QString());
        for (const auto &d : dictionary)
            combo->addItem(d.first, d.second);
        // Entry 0 is blank and means no field. An id that is not in the dictionary makes findData
        // return -1, which max turns into 0, so the blank entry is shown.
        combo->setCurrentIndex(std::max(0, combo->findData(f.fieldId)));
        combo->setEnabled(f.sele);
        // The captured row number stays right because rows are not sorted or moved, and a refill
        // replaces each combo with a new one.
        connectGuarded(combo, &QComboBox::currentIndexChanged, this, [this, combo, r] {
            if (!m_filling)
                m_import.setFieldId(r, combo->currentData().toString());
        });
        gridFields->setCellWidget(r, 3, combo);
    }
    m_filling = false;
}

// Built anew for each run, so the date and the decimal places are current. The progress callback
// is left for the caller to set, as its text and total differ.
MasterImportContext TF_MasterImport::context() const
{
    MasterImportContext context;
    context.czyName = loginState().czyName;
    context.jeDecimals = loginState().jeDecimals;
    context.slDecimals = loginState().slDecimals;
    context.today = clockNow().date();
    return context;
}

// Runs the import's checks without writing anything, then redraws the statuses. Rows already
// imported keep their status.
void TF_MasterImport::recheckRows()
{
    MasterImportContext c = context();
    ImportProgress progress(this, QStringLiteral("正在检查导入数据…"), int(m_import.rows().size()));
    c.progress = progress.callback();
    m_import.recheck(m_dm.ADOConn(), options(), c);
    m_filling = true;
    // The tick items are left in place: this can run inside the itemChanged signal of one of them,
    // and setItem would delete the item being handled.
    for (int r = 0; r < m_import.rows().size(); ++r)
        showRow(r, false);
    m_filling = false;
}

void TF_MasterImport::btnNext3Click()
{
    MasterImportContext context = this->context();
    ImportProgress progress(this, QStringLiteral("正在检查导入数据…"), int(m_import.sheet().rows.size()));
    context.progress = progress.callback();
    // Throws when no ticked column supplies the name, when goods are numbered by hand and no
    // column supplies the number, or when goods have no category. The lines below are then skipped
    // and the wizard stays on the field page.
    m_import.list(m_dm.ADOConn(), options(), context);
    fillRowGrid();
    grpRows->setTitle(QStringLiteral("选择要导入的 %1（共%2条记录）").arg(m_spec.listWord).arg(m_import.rows().size()));
    showPanel(RowPanel);
}

void TF_MasterImport::fillRowGrid()
{
    m_filling = true;
    // Painting is held back until all rows are in, which keeps a long sheet from redrawing for
    // each cell.
    gridRows->setUpdatesEnabled(false);
    gridRows->setRowCount(int(m_import.rows().size()));
    for (int r = 0; r < m_import.rows().size(); ++r)
        showRow(r);
    gridRows->setUpdatesEnabled(true);
    m_filling = false;
}

// Draws one row from m_import. The row must already exist in the grid, because setItem does
// nothing for a row beyond the row count.
void TF_MasterImport::showRow(int r, bool withCheck)
{
    const MasterListRow &row = m_import.rows().at(r);
    if (withCheck) {
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        check->setCheckState(row.sele ? Qt::Checked : Qt::Unchecked);
        gridRows->setItem(r, 0, check);
    }
    auto *image = new QTableWidgetItem(imageSymbol(row.image));
    image->setTextAlignment(Qt::AlignCenter);
    image->setForeground(row.image == RowFailed ? Qt::red : row.image == RowImported ? Qt::darkGreen : Qt::gray);
    gridRows->setItem(r, 1, image);
    gridRows->setItem(r, 2, new QTableWidgetItem(row.text));
    auto *status = new QTableWidgetItem(row.status);
    if (row.image == RowFailed)
        status->setForeground(Qt::red);
    gridRows->setItem(r, 3, status);
}

void TF_MasterImport::btnImportClick()
{
    // Checked here to show a plain message, since import() throws for an empty list.
    if (m_import.rows().isEmpty()) {
        msg::info(this, QStringLiteral("模板中没有数据，不能进行导入操作！"));
        return;
    }
    MasterImportContext context = this->context();
    ImportProgress progress(this, QStringLiteral("正在导入数据…"), int(m_import.rows().size()));
    context.progress = progress.callback();
    // A refused row does not stop the others, but an exception that leaves import() skips the
    // commit and the assignment of the new statuses, so the list keeps those it had.
    const MasterImportResult r = m_import.import(m_dm.ADOConn(), options(), context);
    fillRowGrid();
    // The goods list behind the wizard shows the new goods at once.
    if (m_spec.kind == MasterImportKind::Goods)
        emit GoodsEvents::instance().goodsChanged();
    // The counts add up to the listed rows: with 5 listed, 1 unticked and 1 refused, it reports 3
    // imported, 1 failed and 1 cancelled.
    msg::info(this, r.message());
}

// Each factory copies its kind but holds dm by reference, so dm must live as long as the registry
// can open these windows.
void registerMasterImportWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    for (const MasterImportKind kind : {MasterImportKind::Goods, MasterImportKind::Customer, MasterImportKind::Supplier})
        registry.add(masterImportSpec(kind).className,
                     [kind, &dm](QWidget *p) { return new TF_MasterImport(kind, dm, p); });
}

} // namespace jxc
