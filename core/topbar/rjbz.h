#pragma once
// The help window: the local help page, the online help address, the tip of
// the day and the about window.
#include "core/widgets/formBase.h"

class QPushButton;
class QTabWidget;
class QTextBrowser;

namespace jxc {

class TF_About;
class TF_DataModule;
class TF_Mryt;

class TF_Rjbz : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Rjbz(TF_DataModule &dm, QWidget *parent = nullptr);

    QPushButton *btnJszc = nullptr; // 技术支持
    QPushButton *btnRjbz = nullptr; // 软件帮助
    QPushButton *btnMryt = nullptr; // 每日一贴
    QPushButton *btnAbout = nullptr; // 关于软件
    QPushButton *btnExit = nullptr; // 退出
    QTabWidget *pageControl = nullptr;
    QTextBrowser *Web1 = nullptr; // tab 在线帮助: the local page readme.htm
    QTextBrowser *Web2 = nullptr; // tab 软件帮助: the online help address

    // The tip of the day and about windows, once opened.
    TF_Mryt *F_Mryt() const { return m_mryt; }
    TF_About *F_About() const { return m_about; }

public Q_SLOTS:
    void FormActivate() override;
    void btnJszcClick();
    void btnRjbzClick();
    void btnMrytClick();
    void btnAboutClick();
    void btnExitClick();

private:
    TF_DataModule &m_dm;
    TF_Mryt *m_mryt = nullptr;
    TF_About *m_about = nullptr;
};

} // namespace jxc
