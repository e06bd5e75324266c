#pragma once
// The line import window: step one opens a workbook and stages its rows in
// the operator's scratch list, each with a status and a message; step two
// lists them and imports the good ones into the document being entered (or
// the kit being edited). One window class configured per member
// (core/import/lineImportLogic.h); the members are registered under their
// class names (TF_Cgjh_Import, TF_Spxs_Import, TF_Kcpd_Import,
// TF_Spxxgl_PlImport). The opener hands over the provisional number of its
// document (or the kit's owner code) as the window's argument.
#include "core/QueryModel.h"
#include "core/import/lineImportLogic.h"
#include "core/widgets/formBase.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace jxc {

class ListGrid;
class TF_DataModule;
class TemplateLink;
class WindowRegistry;

class TF_LineImport : public TF_Form {
    Q_OBJECT
public:
    TF_LineImport(LineImportKind kind, TF_DataModule &dm, QWidget *parent = nullptr);

    const LineImportSpec &spec() const { return m_spec; }
    // The document number (or kit owner) the lines go to.
    QString target() const { return m_target; }
    void setTarget(const QString &target) { m_target = target; }
    StageCounts counts() const { return m_counts; }

    QStackedWidget *pages = nullptr;
    QGroupBox *grpStep1 = nullptr, *grpStep2 = nullptr;
    TemplateLink *urlExcel = nullptr;
    QLabel *lblFile = nullptr;
    QPushButton *btnOpen = nullptr, *btnNext3 = nullptr, *btnExit3 = nullptr;
    QPushButton *btnPrev4 = nullptr, *btnImport = nullptr, *btnExit4 = nullptr;
    ListGrid *grid = nullptr;
    QueryModel Q_JhImport; // the staged rows

public Q_SLOTS:
    void FormActivate() override;
    void btnOpenClick();
    // Stages the rows of a workbook (the file chosen by 打开文件).
    void stageFile(const QString &path);
    void btnNext3Click();
    void btnPrev4Click();
    void btnImportClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The steps the constructor builds the window in.
    QWidget *buildFilePage();
    QWidget *buildRowsPage();
    void buildGridColumns();
    void connectSignals();

    void showStep(int step);
    void resetCounts();

    const LineImportSpec &m_spec;
    TF_DataModule &m_dm;
    QString m_target;
    StageCounts m_counts;
};

// Registers the four members under their class names.
void registerImportWindows(WindowRegistry &registry, TF_DataModule &dm);

} // namespace jxc
