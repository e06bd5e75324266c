#pragma once
// The report design window: one button per print template; a button loads its
// template into the window's report and opens the report designer, which saves
// the template back to report/ in the program folder.
#include "core/report/report.h"

#include <QDialog>
#include <QHash>

class QMenu;
class QPushButton;

namespace jxc {

class TF_DataModule;

class TF_Bbsj : public QDialog {
    Q_OBJECT
public:
    explicit TF_Bbsj(TF_DataModule &dm, QWidget *parent = nullptr);

    // The template buttons by control name ("btnCgjh", ... see designTemplates()).
    QPushButton *button(const QString &name) const { return m_buttons.value(name); }
    // 恢复默认: its menu lists the templates saved from the designer; an item
    // deletes that saved copy after a question, so the shipped one prints again.
    QPushButton *btnRestore = nullptr;
    QMenu *restoreMenu = nullptr;
    // The report the last template was loaded into.
    Report frxReport1;

public Q_SLOTS:
    // Loads the button's template and opens the designer, modal.
    void templateButtonClick(const QString &button);
    void restoreTemplate(const QString &caption, const QString &file);

private:
    void fillRestoreMenu();

    TF_DataModule &m_dm;
    QHash<QString, QPushButton *> m_buttons;
};

} // namespace jxc
