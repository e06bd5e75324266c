/*
 * Constructs seven statistics windows that differ here only in the name passed to TF_StatsWindow.
 * Each name equals a windowClass in the table of statsLogic, and the two must change together:
 * statsMember() compares them exactly and throws std::invalid_argument when no row matches.
 */
#include "accounts/stats/rktj.h"

namespace jxc {

// ---------------------------------------------------------------------------
// Members

TF_Rktj::TF_Rktj(TF_DataModule &dm, QWidget *parent) : TF_StatsWindow(QStringLiteral("TF_Rktj"), dm, parent) {}
TF_Rkthtj::TF_Rkthtj(TF_DataModule &dm, QWidget *parent) : TF_StatsWindow(QStringLiteral("TF_Rkthtj"), dm, parent) {}
TF_Cktj::TF_Cktj(TF_DataModule &dm, QWidget *parent) : TF_StatsWindow(QStringLiteral("TF_Cktj"), dm, parent) {}
TF_Cktktj::TF_Cktktj(TF_DataModule &dm, QWidget *parent) : TF_StatsWindow(QStringLiteral("TF_Cktktj"), dm, parent) {}
TF_Shdzd::TF_Shdzd(TF_DataModule &dm, QWidget *parent) : TF_StatsWindow(QStringLiteral("TF_Shdzd"), dm, parent) {}
TF_Fhdzd::TF_Fhdzd(TF_DataModule &dm, QWidget *parent) : TF_StatsWindow(QStringLiteral("TF_Fhdzd"), dm, parent) {}
TF_Xsmltj::TF_Xsmltj(TF_DataModule &dm, QWidget *parent) : TF_StatsWindow(QStringLiteral("TF_Xsmltj"), dm, parent) {}

} // namespace jxc
