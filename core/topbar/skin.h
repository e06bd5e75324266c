#pragma once
// Skins on screen: applying a skin's style sheet to the whole program, and the
// skin window, where the operator previews and keeps a skin.
#include "core/widgets/formBase.h"
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;

namespace jxc {

class Database;
class TF_DataModule;

// Applies the skin's style sheet to every window of the program; a skin without
// a file gives the default look.
void ChangeSkin(const QString &name);
// The skin applied last.
QString currentSkin();
// Applies the logged-in operator's skin, giving the operator the default skin
// when none is stored.
void setAdminSkin(Database &db, const QString &czyName);

class TF_Skin : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Skin(TF_DataModule &dm, QWidget *parent = nullptr);

    QComboBox *comSkin = nullptr;
    QPushButton *btnOK = nullptr;

public Q_SLOTS:
    void FormActivate() override;
    void comSkinPropertiesChange();
    void btnOKClick();

private:
    TF_DataModule &m_dm;
};

} // namespace jxc
