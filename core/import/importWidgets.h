#pragma once
// Parts both import patterns are built from: the link that opens an import
// template with the desktop's program, the progress shown while a long sheet
// is staged or imported, and the side picture of the import windows.
#include "core/widgets/linkLabel.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

class QGroupBox;
class QProgressDialog;
class QPushButton;
class QWidget;

namespace jxc {

struct XlsSheet;
class TF_DataModule;

// Which sheet of a workbook an import reads.
enum class ImportSheet { First, NamedLikeFile };

// Reads the import's sheet of workbook `path` through the data module's
// spreadsheet connection. A file that is no readable workbook is said in a box
// (with the reader's reason) and gives false.
bool readImportSheet(QWidget *parent, TF_DataModule &dm, const QString &path, ImportSheet which, XlsSheet *out);

// Full path of an import template shipped in 模板文件/.
QString importTemplatePath(const QString &fileName);

// The link "软件提供的Excel模板": opens the template with the desktop's default
// program; a missing file is said in a box instead.
class TemplateLink : public LinkLabel {
    Q_OBJECT
public:
    TemplateLink(const QString &templateFile, QWidget *parent = nullptr);
    QString templateFile() const { return m_file; }

public Q_SLOTS:
    void urlExcelClick();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_file;
};

// A progress bar over `parent` for sheets of more than kProgressRows rows;
// nothing for shorter ones. Call it with the rows done so far.
class ImportProgress {
public:
    static constexpr int kProgressRows = 300;
    ImportProgress(QWidget *parent, const QString &text, int rows);
    ~ImportProgress();
    void step(int done, int total);
    // The callback the logic routines take.
    std::function<void(int, int)> callback();
    bool shown() const { return m_dialog != nullptr; }

private:
    QProgressDialog *m_dialog = nullptr;
};

// The picture on the left of the import windows.
QWidget *importPicture();

// One page of an import window: `group` over the row of `buttons`, back before
// forward; `enter` (else the first) is the default button.
QWidget *importPage(QGroupBox *group, std::initializer_list<QPushButton *> buttons, QPushButton *enter = nullptr);

} // namespace jxc
