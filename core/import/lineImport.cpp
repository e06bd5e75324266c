/*
 * Runs a two-page import dialog whose texts, columns and target table come from one
 * LineImportSpec. Choosing a file clears the target's scratch rows, reads the first sheet, has its
 * layout checked and stages its rows; the second page then queries those rows back from the
 * database, and importing moves the good ones on. m_target ties the steps together as the key of
 * the staged rows, and m_counts tells whether there is anything to import. Both the buttons and
 * the keyboard lead to the same click handlers, so the handlers test the state themselves.
 */
#include "core/import/lineImport.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/import/importWidgets.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/fileDialogs.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/windowRegistry.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

// The symbols of the three statuses, in the list and in its legend.
QString lineStatusSymbol(const QVariant &status)
{
    // The status is stored as text, hence the way through toString(). A number that is neither
    // LineOk nor LineQuestionable shows the refusal sign.
    switch (status.toString().toInt()) {
    case LineOk:
        return QStringLiteral("√");
    case LineQuestionable:
        return QStringLiteral("！");
    default:
        return QStringLiteral("×");
    }
}

// The order of the steps matters: the pages are added as index 0 and 1, which showStep() relies
// on, buildGridColumns() needs the grid made by buildRowsPage(), and connectSignals() needs the
// buttons of both pages. m_spec is a reference into the static list of specs, so it stays valid
// for the life of the window.
TF_LineImport::TF_LineImport(LineImportKind kind, TF_DataModule &dm, QWidget *parent)
    : TF_Form(parent), m_spec(lineImportSpec(kind)), m_dm(dm)
{
    // Dropping three characters and adding a prefix turns TF_Cgjh_Import into F_Cgjh_Import.
    setObjectName(QStringLiteral("F_") + m_spec.className.mid(3));
    setWindowTitle(m_spec.caption);
    resize(940, 500);

    auto *outer = new QHBoxLayout(this);
    outer->addWidget(importPicture());
    pages = named(new QStackedWidget, "pages");
    outer->addWidget(pages, 1);

    pages->addWidget(buildFilePage());
    pages->addWidget(buildRowsPage());
    buildGridColumns();

    connectSignals();
}

// Step one: the instructions and the file.
QWidget *TF_LineImport::buildFilePage()
{
    grpStep1 = named(new QGroupBox(QStringLiteral("第一步：准备导入数据")), "grpStep1");
    auto *g1 = new QVBoxLayout(grpStep1);
    g1->addWidget(new QLabel(QStringLiteral("操作说明：")));
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(new QLabel(QStringLiteral("1、编辑处理您要导入的Excel文件。格式必须和")));
    urlExcel = new TemplateLink(m_spec.templateFile);
    linkRow->addWidget(urlExcel);
    linkRow->addWidget(new QLabel(QStringLiteral("中的数据格式一致。")));
    linkRow->addStretch();
    g1->addLayout(linkRow);
    g1->addWidget(new QLabel(QStringLiteral("    否则，会导致导入操作失败。")));
    g1->addWidget(new QLabel(QStringLiteral("2、点击“打开文件(F2)”，选择要导入的Excel文件（读取文件的第一个工作表）。")));
    g1->addWidget(new QLabel(QStringLiteral("3、点击“下一步(N)”，查看每一行数据的检查结果。")));
    g1->addWidget(new QLabel(QStringLiteral("注：只能导入商品编号准确的信息")));
    lblFile = named(new QLabel, "lblFile");
    lblFile->setWordWrap(true);
    g1->addWidget(lblFile);
    g1->addStretch();
    btnOpen = button(QStringLiteral("打开文件(F2)"), "btnOpen");
    btnNext3 = button(QStringLiteral("下一步(&N)"), "btnNext3");
    btnExit3 = button(QStringLiteral("取消(Esc)"), "btnExit3");
    return importPage(grpStep1, {btnOpen, btnNext3, btnExit3});
}

// Step two: the staged rows.
QWidget *TF_LineImport::buildRowsPage()
{
    grpStep2 = named(new QGroupBox(m_spec.listCaption), "grpStep2");
    auto *g2 = new QVBoxLayout(grpStep2);
    // The signs come from lineStatusSymbol(), the same function that formats the status column, so
    // legend and list cannot drift apart.
    auto *legend = named(new QLabel(QStringLiteral("符号：%1表示数据正确　%2%3　%4表示不可导入　“提示信息”列有详细说明")
                                        .arg(lineStatusSymbol(0), lineStatusSymbol(1), m_spec.legendQuestionable,
                                             lineStatusSymbol(2))),
                         "lblLegend");
    g2->addWidget(legend);
    grid = named(new ListGrid, "grid");
    grid->setModel(&Q_JhImport);
    g2->addWidget(grid, 1);
    btnPrev4 = button(QStringLiteral("上一步(&P)"), "btnPrev4");
    btnImport = button(QStringLiteral("导入(F5)"), "btnImport");
    btnExit4 = button(QStringLiteral("取消(Esc)"), "btnExit4");
    return importPage(grpStep2, {btnPrev4, btnImport, btnExit4}, btnImport);
}

void TF_LineImport::buildGridColumns()
{
    // The query has no target yet; btnNext3Click() sets it again with the target bound and only
    // then opens it.
    Q_JhImport.setQuerySql(stagedLinesSql());
    QStringList shown{QStringLiteral("status"), QStringLiteral("g_sn"), QStringLiteral("g_name"),
                      QStringLiteral("dw_name"), QStringLiteral("gg_name")};
    // A member with bookQuantity shows a price although it is not taken from the sheet:
    // stageLines() fills ts_dj from the goods record.
    if (m_spec.colPrice >= 0 || m_spec.bookQuantity)
        shown << QStringLiteral("ts_dj");
    if (m_spec.colRate >= 0)
        shown << QStringLiteral("ts_dzl");
    shown << QStringLiteral("ts_sl") << QStringLiteral("ts_note");
    grid->setVisibleColumns(shown);
    grid->setColumn(QStringLiteral("status"), QStringLiteral("状态"), 40);
    grid->setColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100);
    grid->setColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    grid->setColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    grid->setColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    grid->setColumn(QStringLiteral("ts_dj"), QStringLiteral("单价"), 70);
    grid->setColumn(QStringLiteral("ts_dzl"), QStringLiteral("折扣"), 50);
    grid->setColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 70);
    grid->setColumn(QStringLiteral("ts_note"), QStringLiteral("提示信息"), 200);
    grid->setFormatter(QStringLiteral("status"), [](const QVariant &v) { return lineStatusSymbol(v); });
    // Only status 2 is drawn red; a questionable row, status 1, differs by its sign and its note.
    // Comparing text works because stageLines() writes the status with QString::number().
    grid->setRedRows([this](int row) { return Q_JhImport.text(row, QStringLiteral("status")) == QLatin1String("2"); });
    // Each row carries its number, from 1, in the row indicator at its left.
    grid->view()->verticalHeader()->show();
}

void TF_LineImport::connectSignals()
{
    connectGuarded(btnOpen, &QPushButton::clicked, this, [this] { btnOpenClick(); });
    connectGuarded(btnNext3, &QPushButton::clicked, this, [this] { btnNext3Click(); });
    connectGuarded(btnPrev4, &QPushButton::clicked, this, [this] { btnPrev4Click(); });
    connectGuarded(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connect(btnExit3, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnExit4, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_LineImport::resetCounts()
{
    m_counts = {};
}

void TF_LineImport::showStep(int step)
{
    pages->setCurrentIndex(step - 1);
}

// Puts the window back to an empty step one. A target set earlier survives when no argument was
// handed over. The scratch rows are not deleted here; stageFile() does that when the next file is
// chosen.
void TF_LineImport::FormActivate()
{
    const QVariant argument = programWindowArgument(m_spec.className);
    if (argument.isValid())
        m_target = argument.toString();
    resetCounts();
    Q_JhImport.close();
    lblFile->clear();
    showStep(1);
    btnNext3->setEnabled(false);
}

void TF_LineImport::btnOpenClick()
{
    const QString path =
        FileDialogs::current().openFileName(this, QStringLiteral("打开"), QStringLiteral("Excel文件 (*.xls)"));
    if (path.isEmpty())
        return;
    stageFile(path);
}

// The window is reset before anything can fail, so each early return leaves step one showing, the
// next button off and the counts empty. The same holds if stageLines() throws, since m_counts is
// assigned only from its result.
void TF_LineImport::stageFile(const QString &path)
{
    showStep(1);
    btnNext3->setEnabled(false);
    resetCounts();
    // What was read before goes, whether this file can be read or not.
    lblFile->clear();
    clearTempspxf(m_dm.ADOConn(), m_target);
    XlsSheet sheet;
    // The workbook's first sheet, whatever its name.
    if (!readImportSheet(this, m_dm, path, ImportSheet::First, &sheet))
        return;
    // stageLines() makes the same check but throws; asking first lets a wrong layout be told in a
    // plain message box.
    if (const QString refusal = lineSheetRefusal(m_spec.kind, sheet); !refusal.isEmpty()) {
        msg::info(this, refusal);
        return;
    }
    // A local of this function, so it outlives the callback given to stageLines() and takes its
    // dialog away on return.
    ImportProgress progress(this, QStringLiteral("正在检查导入数据…"), int(sheet.rows.size()));
    m_counts = stageLines(m_dm.ADOConn(), m_spec.kind, sheet, m_target, loginState().czyName, progress.callback());
    lblFile->setText(QStringLiteral("已读取：%1（共%2条记录，%3条不可导入）")
                         .arg(path)
                         .arg(m_counts.total)
                         .arg(m_counts.failed));
    // Enabled even when the sheet had no rows or every row was refused, so the user can look at
    // the list; btnImportClick() answers the empty case.
    btnNext3->setEnabled(true);
}

void TF_LineImport::btnNext3Click()
{
    // The N key calls this handler directly and so passes by the disabled button; without the test
    // it could open step two before a file was staged.
    if (!btnNext3->isEnabled())
        return;
    Q_JhImport.setQuerySql(stagedLinesSql(), {m_target});
    Q_JhImport.open(m_dm.ADOConn());
    showStep(2);
}

void TF_LineImport::btnPrev4Click()
{
    // Going back is a full restart: the counts and the list are dropped, and a file has to be
    // chosen again before step two can be reached.
    FormActivate();
}

void TF_LineImport::btnImportClick()
{
    // F5 arrives here from step one as well, where possibly no file has been staged.
    if (m_counts.total == 0) {
        msg::info(this, emptySheetMessage());
        return;
    }
    const LineImportResult r =
        importStagedLines(m_dm.ADOConn(), m_spec.kind, m_target, loginState().czyName, m_counts);
    // importStagedLines() has already cleared the scratch rows, so the counts and the open list
    // are dropped before the message box appears. If it throws, none of this runs and the window
    // stays open with its counts.
    resetCounts();
    Q_JhImport.close();
    msg::info(this, r.message);
    accept();
}

// F2 and F5 work on both pages. N and P act only on their own page but are swallowed on the other
// one too; the remaining keys go to the base form.
void TF_LineImport::keyPressEvent(QKeyEvent *event)
{
    const int step = pages->currentIndex() + 1;
    const auto run = [this](auto handler) { guard(this, handler); };
    switch (event->key()) {
    case Qt::Key_F2:
        run([this] { btnOpenClick(); });
        return;
    case Qt::Key_F5:
        run([this] { btnImportClick(); });
        return;
    case Qt::Key_N:
        if (step == 1)
            run([this] { btnNext3Click(); });
        return;
    case Qt::Key_P:
        if (step == 2)
            run([this] { btnPrev4Click(); });
        return;
    default:
        TF_Form::keyPressEvent(event);
    }
}

// Each factory copies `kind`, because the loop variable is gone by the time a window is made, but
// keeps a reference to `dm`, which therefore has to outlive the registry's use of it.
void registerImportWindows(WindowRegistry &registry, TF_DataModule &dm)
{
    for (const LineImportKind kind :
         {LineImportKind::Cgjh, LineImportKind::Spxs, LineImportKind::Kcpd, LineImportKind::Kit})
        registry.add(lineImportSpec(kind).className,
                     [kind, &dm](QWidget *p) { return new TF_LineImport(kind, dm, p); });
}

} // namespace jxc
