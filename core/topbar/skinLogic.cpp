#include "core/topbar/skinLogic.h"

#include "core/appPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace jxc {

const QStringList &skinNames()
{
    static const QStringList names = {
        "Black", "Blue", "Blueprint", "Caramel", "Coffee", "Darkroom", "DarkSide",
        "DevExpressDarkStyle", "DevExpressStyle", "Foggy", "GlassOceans", "HighContrast",
        "iMaginary", "Lilian", "LiquidSky", "LondonLiquidSky", "McSkin", "Metropolis",
        "MetropolisDark", "MoneyTwins", "Office2007Black", "Office2007Blue", "Office2007Green",
        "Office2007Pink", "Office2007Silver", "Office2010Black", "Office2010Blue",
        "Office2010Silver", "Office2013DarkGray", "Office2013LightGray", "Office2013White",
        "Pumpkin", "Seven", "SevenClassic", "Sharp", "SharpPlus", "Silver", "Springtime",
        "Stardust", "Summer2008", "TheAsphaltWorld", "Valentine", "VS2010", "Whiteprint",
        "Xmas2008Blue"};
    return names;
}

QString defaultSkinName()
{
    return QStringLiteral("iMaginary");
}

QString skinFile(const QString &name)
{
    // The name comes from the database: only a plain file name may become a path.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_ -]+$"));
    if (!plain.match(name).hasMatch())
        return QString();
    const QString file = AppPaths::resourcePath(QStringLiteral("skinfiles/") + name + QStringLiteral(".qss"));
    return QFileInfo(file).isFile() ? file : QString();
}

QString skinStyleSheet(const QString &name)
{
    const QString file = skinFile(name);
    if (file.isEmpty())
        return QString();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QString firstSkinName(Database &db)
{
    return db.scalar(QStringLiteral("SELECT skin_name FROM jxc_skin ORDER BY id LIMIT 1")).toString();
}

QString operatorSkin(Database &db, const QString &czyName)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT skin_name FROM jxc_skin WHERE a_name=? ORDER BY id LIMIT 1"),
                                 {czyName});
    if (v.isValid())
        return v.toString();
    db.exec(QStringLiteral("INSERT INTO jxc_skin(skin_name,a_name) VALUES(?,?)"), {defaultSkinName(), czyName});
    return defaultSkinName();
}

void storeOperatorSkin(Database &db, const QString &czyName, const QString &skinName)
{
    Transaction tx(db);
    if (db.exec(QStringLiteral("UPDATE jxc_skin SET skin_name=? WHERE a_name=?"), {skinName, czyName}) == 0)
        db.exec(QStringLiteral("INSERT INTO jxc_skin(skin_name,a_name) VALUES(?,?)"), {skinName, czyName});
    tx.commit();
}

} // namespace jxc
