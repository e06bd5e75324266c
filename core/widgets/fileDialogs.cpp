/*
 * Sends the program's file questions through one replaceable object: current() gives the installed
 * one or a Qt default, and askXlsSaveFile adds the extension to whatever that object answers.
 */
#include "core/widgets/fileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace jxc {

namespace {

class QtFileDialogs : public FileDialogs {
public:
    QString saveFileName(QWidget *parent, const QString &caption, const QString &fileName,
                         const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, fileName, filter);
    }
    QString openFileName(QWidget *parent, const QString &caption, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    }
};

FileDialogs *g_installed = nullptr;

} // namespace

QString FileDialogs::folderName(QWidget *parent, const QString &caption)
{
    return QFileDialog::getExistingDirectory(parent, caption);
}

FileDialogs &FileDialogs::current()
{
    static QtFileDialogs qtDialogs;
    return g_installed ? *g_installed : qtDialogs;
}

// Only the pointer is kept, so the caller still owns the object and must keep it alive while
// installed; installing the returned pointer again restores the earlier state.
FileDialogs *FileDialogs::install(FileDialogs *dialogs)
{
    FileDialogs *before = g_installed;
    g_installed = dialogs;
    return before;
}

QString askXlsSaveFile(QWidget *parent, const QString &caption, const QString &filter)
{
    QString path = FileDialogs::current().saveFileName(
        parent, caption.isEmpty() ? QStringLiteral("导出Excel表") : caption, QString(), filter);
    // "stock" becomes "stock.xls" and "stock.csv" stays; a cancelled dialog's empty path must not
    // turn into ".xls".
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".xls");
    return path;
}

} // namespace jxc
