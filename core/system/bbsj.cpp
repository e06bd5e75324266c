/*
 * Lets the user pick a print template, edit it in the report designer and drop the edited copy
 * again. The buttons are built from designTemplates(), and a button's name is the key by which a
 * click finds its file and its print fields in bbsjLogic. Clicks share one report object, which is
 * loaded afresh before the modal designer opens. The restore menu is filled from the files on disk
 * as it opens, and choosing an item deletes that saved copy after a question.
 */
#include "core/system/bbsj.h"

#include "core/Comm.h"
#include "core/appPaths.h"
#include "core/system/bbsjLogic.h"
#include "core/dataModule.h"
#include "core/widgets/icons.h"
#include "core/widgets/msgBox.h"
#include "core/report/reportDesigner.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

TF_Bbsj::TF_Bbsj(TF_DataModule &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Bbsj"));
    setWindowTitle(QStringLiteral("报表设计"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(16, 14, 16, 16);
    lay->setSpacing(10);

    auto *head = new QHBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(tilePixmap(Pictogram::Design, QColor(0x2f, 0x7f, 0xd6), 40));
    head->addWidget(icon);
    auto *hint = new QLabel(QStringLiteral("选择要设计的打印模板，在报表设计器中修改其格式并保存；\n"
                                           "此后打印该类单据时使用修改后的模板。"));
    head->addWidget(hint, 1);
    lay->addLayout(head);

    // Documents first, then the two account details.
    auto *docs = new QGroupBox(QStringLiteral("单据模板"));
    auto *docGrid = new QGridLayout(docs);
    docGrid->setContentsMargins(12, 18, 12, 12);
    docGrid->setSpacing(8);
    auto *details = new QGroupBox(QStringLiteral("明细表模板"));
    auto *detailGrid = new QGridLayout(details);
    detailGrid->setContentsMargins(12, 18, 12, 12);
    detailGrid->setSpacing(8);
    // Each group counts its own buttons, three to a row: the fifth document has docCount 4 and
    // lands in row 4 / 3 = 1, column 4 % 3 = 1.
    int docCount = 0, detailCount = 0;
    for (const DesignTemplate &t : designTemplates()) {
        auto *b = new QPushButton(t.caption);
        b->setObjectName(t.button);
        b->setAutoDefault(false);
        b->setMinimumSize(128, 34);
        b->setToolTip(QStringLiteral("report/%1").arg(t.file));
        m_buttons.insert(t.button, b);
        // The end of the file name alone decides the group: yskmxb.fr3 and yfkmxb.fr3 go to the
        // details. A new detail template must be named the same way or it lands among the
        // documents.
        const bool detail = t.file.endsWith(QLatin1String("mxb.fr3"));
        if (detail) {
            detailGrid->addWidget(b, detailCount / 3, detailCount % 3);
            ++detailCount;
        } else {
            docGrid->addWidget(b, docCount / 3, docCount % 3);
            ++docCount;
        }
        // The click carries the button name and not a file, because which file it means depends on
        // the role's rights and is looked up at the click.
        connectGuarded(b, &QPushButton::clicked, this, [this, name = t.button] { templateButtonClick(name); });
    }
    // The two detail buttons fill columns 0 and 1; the stretch gives the spare width to the empty
    // third column, which keeps them at the left.
    detailGrid->setColumnStretch(2, 1);
    lay->addWidget(docs);
    lay->addWidget(details);
    btnRestore = new QPushButton(QStringLiteral("恢复默认"));
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnRestore->setAutoDefault(false);
    btnRestore->setToolTip(QStringLiteral("删除修改过的模板，恢复为程序自带的模板"));
    restoreMenu = new QMenu(btnRestore);
    btnRestore->setMenu(restoreMenu);
    // Filled at every opening, so a template saved in the designer a moment ago is already listed.
    connectGuarded(restoreMenu, &QMenu::aboutToShow, this, [this] { fillRestoreMenu(); });
    auto *restoreRow = new QHBoxLayout;
    restoreRow->addStretch(1);
    restoreRow->addWidget(btnRestore);
    lay->addLayout(restoreRow);
    // Comes last, since the size hint is complete only when all the rows are in the layout.
    setFixedSize(sizeHint());
}

// A name that is not in designTemplates() yields no file, and nothing opens.
void TF_Bbsj::templateButtonClick(const QString &button)
{
    const QString file = designTemplateFile(m_dm.ADOConn(), loginState().roleSn, button);
    if (file.isEmpty())
        return;
    // The designer reads the saved copy, else the shipped template, and saves into
    // report/ of the data folder, which the printing windows read first.
    frxReport1.loadFromFile(Report::templatePath(file));
    ReportDesigner designer(frxReport1, AppPaths::path(QStringLiteral("report/") + file), this,
                            designPrintFields(m_dm.ADOConn(), button));
    designer.exec();
}

void TF_Bbsj::fillRestoreMenu()
{
    // clear() also deletes the old items, which belong to the menu, and their connections go with
    // them.
    restoreMenu->clear();
    const QVector<SavedTemplate> saved = savedTemplates();
    if (saved.isEmpty()) {
        restoreMenu->addAction(QStringLiteral("（没有修改过的模板）"))->setEnabled(false);
        return;
    }
    // The item keeps its own copy of t, since `saved` is gone by the time it is clicked. The file
    // name is in the text because two entries can share a caption: cgjh.fr3 and cgjh2.fr3 both
    // read 采购入库单.
    for (const SavedTemplate &t : saved)
        connectGuarded(restoreMenu->addAction(QStringLiteral("%1（report/%2）").arg(t.caption, t.file)), &QAction::triggered,
                       this, [this, t] { restoreTemplate(t.caption, t.file); });
}

void TF_Bbsj::restoreTemplate(const QString &caption, const QString &file)
{
    if (msg::ask(this, QStringLiteral("您确定要将%1的模板（report/%2）恢复为默认吗？").arg(caption, file)) != MsgBox::Yes)
        return;
    // False also comes back when the saved copy has vanished since the menu was filled, so the
    // message appears then as well.
    if (!restoreShippedTemplate(file))
        msg::error(this, QStringLiteral("无法删除修改过的模板：%1").arg(AppPaths::path(QStringLiteral("report/") + file)));
}

} // namespace jxc
