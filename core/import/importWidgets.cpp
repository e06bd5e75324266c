/*
 * Holds the pieces that import windows share. One path opens a workbook through the data module,
 * copies one sheet out and closes the connection again. The template link resolves its file under
 * the resources folder and checks it on each click. ImportProgress lends a long-running routine a
 * callback that moves a dialog, and becomes a no-op for short sheets, so callers need no branch of
 * their own.
 */
#include "core/import/importWidgets.h"

#include "core/appPaths.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/icons.h"
#include "core/widgets/linkLabel.h"
#include "core/widgets/msgBox.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QProgressDialog>
#include <QUrl>
#include <QVBoxLayout>

namespace jxc {

// `out` is assigned only when the read succeeds; after a DbError it keeps what the caller had in
// it. Both outcomes close the connection before returning, and the failure path does so before the
// message box waits for the user.
bool readImportSheet(QWidget *parent, TF_DataModule &dm, const QString &path, ImportSheet which, XlsSheet *out)
{
    dm.setXlsConn(path);
    try {
        *out = which == ImportSheet::First ? dm.xls().sheet(0) : dm.xls().importSheet();
    } catch (const DbError &e) {
        dm.closeXlsConn();
        msg::info(parent, QStringLiteral("导入文件不是Excel文件，不能进行导入操作！\r\n\r\n") + e.message());
        return false;
    }
    dm.closeXlsConn();
    return true;
}

QString importTemplatePath(const QString &fileName)
{
    return AppPaths::resourcePath(QStringLiteral("模板文件/") + fileName);
}

TemplateLink::TemplateLink(const QString &templateFile, QWidget *parent) : LinkLabel(parent), m_file(templateFile)
{
    setObjectName(QStringLiteral("urlExcel"));
    setText(QStringLiteral("软件提供的Excel模板"));
    setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    setUrl(QUrl::fromLocalFile(importTemplatePath(templateFile)).toString());
    connect(this, &QLabel::linkActivated, this, [this] { guard(this, [this] { urlExcelClick(); }); });
}

void TemplateLink::urlExcelClick()
{
    // The path is built and tested at click time, so a template removed after the window opened is
    // still reported.
    const QString path = importTemplatePath(m_file);
    if (!QFileInfo::exists(path)) {
        msg::info(this, QStringLiteral("找不到模板文件“%1”！").arg(path));
        return;
    }
    openWithDesktop(this, QUrl::fromLocalFile(path));
}

void TemplateLink::enterEvent(QEnterEvent *event)
{
    LinkLabel::enterEvent(event);
    setStyleSheet(QStringLiteral("color: red; text-decoration: underline;"));
}

void TemplateLink::leaveEvent(QEvent *event)
{
    LinkLabel::leaveEvent(event);
    setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
}

ImportProgress::ImportProgress(QWidget *parent, const QString &text, int rows)
{
    // A sheet of 300 rows gets no dialog, one of 301 does. With m_dialog left null, step() returns
    // at once and callback() gives an empty function.
    if (rows <= kProgressRows)
        return;
    m_dialog = new QProgressDialog(text, QString(), 0, rows, parent);
    m_dialog->setObjectName(QStringLiteral("importProgress"));
    m_dialog->setWindowTitle(QStringLiteral("系统提示"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setMinimumDuration(0);
    m_dialog->setValue(0);
}

ImportProgress::~ImportProgress()
{
    delete m_dialog;
}

void ImportProgress::step(int done, int total)
{
    if (!m_dialog)
        return;
    // Redrawn every few rows: a bar moving a row at a time costs more than the rows.
    if (done == total || done % 50 == 0) {
        // With 420 rows the bar moves at 50, 100 and so on to 400, then at 420; the test against
        // `total` is what lets it reach the end.
        m_dialog->setMaximum(total);
        m_dialog->setValue(done);
    }
}

std::function<void(int, int)> ImportProgress::callback()
{
    if (!m_dialog)
        return {};
    // The function holds a bare `this`, so the ImportProgress must outlive every call made through
    // it.
    return [this](int done, int total) { step(done, total); };
}

QWidget *importPicture()
{
    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("imgImport"));
    picture->setPixmap(tilePixmap(Pictogram::ArrowIn, QColor(0x2f, 0x7f, 0xd6), 96));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picture->setMinimumWidth(110);
    return picture;
}

QWidget *importPage(QGroupBox *group, std::initializer_list<QPushButton *> buttons, QPushButton *enter)
{
    auto *page = new QWidget;
    auto *lay = new QVBoxLayout(page);
    lay->addWidget(group, 1);
    lay->addLayout(dialogButtonRow(buttons, enter));
    return page;
}

} // namespace jxc
