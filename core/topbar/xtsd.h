#pragma once
// The screen lock: blocks the program until the logged-in operator's password
// is entered.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc {

class TF_DataModule;

class TF_Xtsd : public QDialog {
    Q_OBJECT
public:
    explicit TF_Xtsd(TF_DataModule &dm, QWidget *parent = nullptr);

    QLabel *lAdmin = nullptr;
    QLineEdit *tpwd = nullptr;
    QPushButton *btnOK = nullptr;

public Q_SLOTS:
    void FormActivate();
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Only the right password closes the lock: Esc and the system's close do nothing.
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    TF_DataModule &m_dm;
    bool m_unlocked = false;
};

} // namespace jxc
