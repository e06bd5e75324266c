#pragma once
// The base of the program's windows: each time a window is shown it sets itself
// up in FormActivate, inside the slot guard, so a database error shows its
// message instead of leaving a half-filled window.
#include <QDialog>

namespace jxc {

class TF_Form : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

public Q_SLOTS:
    virtual void FormActivate() {}

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace jxc
