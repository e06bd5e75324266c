/*
 * Applies a skin by setting one style sheet on the application object, and remembers its name in a
 * single variable shared by the whole program. In the skin window a new selection goes straight to
 * ChangeSkin as a preview, while btnOKClick is what writes the choice to the database.
 * FormActivate selects the stored skin without setting off that preview.
 */
#include "core/topbar/skin.h"

#include "core/Comm.h"
#include "core/dataModule.h"
#include "core/widgets/msgBox.h"
#include "core/topbar/skinLogic.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace jxc {

namespace {
// A static inside the function is built at its first use, so the name is ready however early it is
// asked for.
QString &appliedSkin()
{
    static QString name;
    return name;
}
} // namespace

void ChangeSkin(const QString &name)
{
    appliedSkin() = name;
    // The cast gives null when there is no QApplication, as in a program without windows; the name
    // is then recorded but nothing is styled.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        app->setStyleSheet(skinStyleSheet(name));
}

QString currentSkin()
{
    return appliedSkin();
}

void setAdminSkin(Database &db, const QString &czyName)
{
    ChangeSkin(operatorSkin(db, czyName));
}

TF_Skin::TF_Skin(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Skin"));
    setWindowTitle(QStringLiteral("更换皮肤"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 18, 20, 16);
    lay->setSpacing(12);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("请选择皮肤：")));
    comSkin = new QComboBox;
    comSkin->setObjectName(QStringLiteral("comSkin"));
    comSkin->addItems(skinNames());
    // Twenty rows dropped down, the rest behind a scroll bar: a list shown in
    // place of the box (as some styles show it) would take the whole list.
    comSkin->setStyleSheet(QStringLiteral("combobox-popup: 0;"));
    comSkin->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    comSkin->setMaxVisibleItems(20);
    comSkin->setMinimumWidth(200);
    row->addWidget(comSkin, 1);
    lay->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定更换"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    buttons->addWidget(btnOK);
    lay->addLayout(buttons);

    // Connected after addItems, which makes the first item current: connected earlier, it would
    // apply "Black" to the whole program while the window is being built.
    connectGuarded(comSkin, &QComboBox::currentIndexChanged, this, [this] { comSkinPropertiesChange(); });
    connectGuarded(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TF_Skin::FormActivate()
{
    const QString skin = operatorSkin(m_dm.ADOConn(), loginState().czyName);
    const QSignalBlocker quiet(comSkin); // selecting the stored skin is no preview
    // A stored name that is not in the list gives -1, which leaves the box without a selection;
    // both handlers below then skip their work.
    comSkin->setCurrentIndex(skinNames().indexOf(skin));
}

void TF_Skin::comSkinPropertiesChange()
{
    if (comSkin->currentIndex() >= 0)
        ChangeSkin(comSkin->currentText());
}

void TF_Skin::btnOKClick()
{
    if (comSkin->currentIndex() >= 0)
        storeOperatorSkin(m_dm.ADOConn(), loginState().czyName, comSkin->currentText());
    accept();
}

} // namespace jxc
