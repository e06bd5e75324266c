#pragma once
// A dialog confirmed with 确定(F5) and closed with Esc or its second button.
#include "core/widgets/formBase.h"

#include <QString>

class QBoxLayout;
class QKeyEvent;
class QPushButton;

namespace jxc {

// A dialog that sets itself up each time it is shown (FormActivate) and acts on 确定 or
// F5 (btnOKClick); Esc (escapePressed) and the second button close it.
class ConfirmDialog : public TF_Form {
    Q_OBJECT
public:
    explicit ConfirmDialog(QWidget *parent = nullptr) : TF_Form(parent) {}

    QPushButton *btnOK = nullptr;   // 确定(F5)
    QPushButton *btnExit = nullptr; // 退出(Esc) or 取消(Esc)

public Q_SLOTS:
    void FormActivate() override = 0;
    virtual void btnOKClick() = 0;

protected:
    // Adds the right-aligned row of 确定(F5) and the closing button to `layout`.
    void addButtons(QBoxLayout *layout, const QString &exitText);
    void keyPressEvent(QKeyEvent *event) override;
    // Esc: closes the dialog.
    virtual void escapePressed() { reject(); }
};

} // namespace jxc
