#pragma once
// The tip of the day window: one tip of jxc_mryt, paging, and whether the tips
// show after a login.
#include "core/widgets/formBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace jxc {

class TF_DataModule;

class TF_Mryt : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Mryt(TF_DataModule &dm, QWidget *parent = nullptr);

    QGroupBox *groupBox = nullptr;
    QLabel *lMsg = nullptr;
    QCheckBox *chkDisp = nullptr;
    QPushButton *btnPrev = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnExit = nullptr;
    // The id of the tip on screen; 0 before one is chosen.
    qint64 curMrytId() const { return m_curMrytId; }

public Q_SLOTS:
    void FormActivate() override;
    void btnPrevClick();
    void btnNextClick();
    void btnExitClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void showTip(qint64 id, const QString &text);
    TF_DataModule &m_dm;
    qint64 m_curMrytId = 0;
};

} // namespace jxc
