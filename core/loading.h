#pragma once
// The loading window: a splash picture with three texts, one a second, closing on the third tick.
#include <QDialog>

class QLabel;
class QTimer;

namespace jxc {

class TF_Loading : public QDialog {
    Q_OBJECT
public:
    explicit TF_Loading(QWidget *parent = nullptr);

    // Milliseconds between steps (1000 by default); tests may shorten it.
    void setStepInterval(int ms);
    int step() const { return m_step; }
    QString message() const;
    QLabel *lMsg = nullptr;
    QTimer *Timer1 = nullptr;

public Q_SLOTS:
    void FormActivate();
    void Timer1Timer();

Q_SIGNALS:
    // Each text as it is shown, in order.
    void messageShown(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showMessage(const QString &text);
    int m_step = 0;
    int m_interval = 1000;
    bool m_activated = false;
};

// Checks that the database engine works (opens an in-memory database);
// returns an empty text when it does, else the engine's message.
QString checkDatabaseEngine();

} // namespace jxc
