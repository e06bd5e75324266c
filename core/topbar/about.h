#pragma once
// The about window: a picture with the link to the program's home page.
#include "core/widgets/formBase.h"

class QLabel;

namespace jxc {

class LinkLabel;

class TF_About : public TF_Form {
    Q_OBJECT
public:
    explicit TF_About(QWidget *parent = nullptr);

    QLabel *picture = nullptr;
    LinkLabel *homeUrl = nullptr;

public Q_SLOTS:
    void FormActivate() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace jxc
