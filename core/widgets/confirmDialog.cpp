/*
 * Wires a dialog's two buttons and its keys: the first button and F5 share btnOKClick, and Esc
 * goes through escapePressed.
 */
#include "core/widgets/confirmDialog.h"

#include "core/widgets/dialogParts.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace jxc {

void ConfirmDialog::addButtons(QBoxLayout *layout, const QString &exitText)
{
    btnOK = named(new QPushButton(QStringLiteral("确定(F5)")), "btnOK");
    btnExit = named(new QPushButton(exitText), "btnExit");
    layout->addLayout(dialogButtonRow({btnOK, btnExit}));
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Goes straight to reject(), so an override of escapePressed does not see this button.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    onKey(this, Qt::Key_F5, [this] { btnOKClick(); });
}

void ConfirmDialog::keyPressEvent(QKeyEvent *event)
{
    // Caught before QDialog, which would reject without calling escapePressed.
    if (event->key() == Qt::Key_Escape) {
        escapePressed();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace jxc
