#pragma once
// The seven members of the statistics window (statsWindow.h), each its row of
// the members' table in statsLogic: stock in, stock-in returns, stock out,
// stock-out returns, the receiving and delivery statements, sales gross profit.
#include "accounts/stats/statsWindow.h"

namespace jxc {

class TF_Rktj : public TF_StatsWindow {
    Q_OBJECT
public:
    TF_Rktj(TF_DataModule &dm, QWidget *parent = nullptr);
};

class TF_Rkthtj : public TF_StatsWindow {
    Q_OBJECT
public:
    TF_Rkthtj(TF_DataModule &dm, QWidget *parent = nullptr);
};

class TF_Cktj : public TF_StatsWindow {
    Q_OBJECT
public:
    TF_Cktj(TF_DataModule &dm, QWidget *parent = nullptr);
};

class TF_Cktktj : public TF_StatsWindow {
    Q_OBJECT
public:
    TF_Cktktj(TF_DataModule &dm, QWidget *parent = nullptr);
};

class TF_Shdzd : public TF_StatsWindow {
    Q_OBJECT
public:
    TF_Shdzd(TF_DataModule &dm, QWidget *parent = nullptr);
};

// One window for 发货对帐单 and 发货成本统计: the opener sets its caption.
class TF_Fhdzd : public TF_StatsWindow {
    Q_OBJECT
public:
    TF_Fhdzd(TF_DataModule &dm, QWidget *parent = nullptr);
};

class TF_Xsmltj : public TF_StatsWindow {
    Q_OBJECT
public:
    TF_Xsmltj(TF_DataModule &dm, QWidget *parent = nullptr);
};

} // namespace jxc
