#pragma once
// The file dialogs of the program behind one small interface, so tests can answer them.
#include <QString>

class QWidget;

namespace jxc {

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen file, or an empty text when the operator cancels. `filter` as Qt writes it,
    // such as "Excel文件 (*.xls)".
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &fileName,
                                 const QString &filter) = 0;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &filter) = 0;
    // The chosen folder, or an empty text when the operator cancels.
    virtual QString folderName(QWidget *parent, const QString &caption);

    // The dialogs in use: Qt's unless a test put others in place.
    static FileDialogs &current();
    // Puts dialogs in place (nullptr: Qt's again); returns the ones before.
    static FileDialogs *install(FileDialogs *dialogs);
};

// The file-type filter of the workbook save dialog.
inline constexpr char kXlsFileFilter[] = "Excel文件 (*.xls)";

// Asks where to save a workbook (the file name field starts empty), offering the file types
// of `filter` (none when empty); adds ".xls" when the operator typed no extension. Empty when
// cancelled.
QString askXlsSaveFile(QWidget *parent, const QString &caption = QString(),
                       const QString &filter = QString::fromUtf8(kXlsFileFilter));

} // namespace jxc
