/*
 * Works out the style sheet text of a skin and keeps each operator's choice in jxc_skin.
 * skinStyleSheet tries a file first, then fills the built-in template from the skin's palette, and
 * ends with empty text for an unknown name. fillTemplate derives its many roles from six colours
 * by mixing them. skinNames and findSkin read the same table, so a row added to kSkins is both
 * listed and found. The database functions store and return names without looking them up in that
 * table.
 */
#include "core/topbar/skinLogic.h"

#include "core/appPaths.h"

#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <QRegularExpression>

// The skin template is compiled into this library.
static void initSkinResources()
{
    // The macro declares a function of its own and cannot be used inside a namespace, which is why
    // this helper stands outside jxc.
    Q_INIT_RESOURCE(skins);
}

namespace jxc {

namespace {

// A skin's own colours; every other colour of its style sheet follows from them.
struct SkinPalette {
    // Serves as the list entry, the value kept in jxc_skin and the key of findSkin, so renaming a
    // skin cuts off the operators who have it stored. The colours must be written as # and six hex
    // digits, the form Rgb::parse reads.
    const char *name;
    const char *window; // window and dialog background
    const char *base;   // edits, lists, cards
    const char *text;
    const char *accent; // selection, the chosen module, focus
    const char *top1;   // the top bar, from its top ...
    const char *top2;   // ... to its bottom
};

// The skins offered, in the order the skin window lists them.
constexpr SkinPalette kSkins[] = {
    {"Black", "#2b2b2b", "#3a3a3a", "#e6e6e6", "#f0a030", "#3c3c3c", "#1c1c1c"},
    {"Blue", "#eaf1fa", "#ffffff", "#1f2d3d", "#1e63c0", "#1e5fb3", "#0f3f82"},
    {"Blueprint", "#1d3557", "#24426b", "#e8f0fb", "#8ecae6", "#16304f", "#0d2137"},
    {"Caramel", "#f7efe2", "#fffaf2", "#4a3320", "#c07a2c", "#d49a55", "#b07432"},
    {"Coffee", "#f6f0e8", "#fffdf9", "#3b2a1e", "#8a5a3a", "#7a5236", "#5a3a25"},
    {"Darkroom", "#1e1e1e", "#2a2a2a", "#dcdcdc", "#c0392b", "#2c2c2c", "#141414"},
    {"DarkSide", "#2a2f36", "#343a42", "#e1e6ec", "#5fa8d3", "#3a414a", "#22272d"},
    {"DevExpressDarkStyle", "#2d2d30", "#3c3c3f", "#e8e8e8", "#3f8ede", "#404044", "#28282b"},
    {"DevExpressStyle", "#f2f2f2", "#ffffff", "#262626", "#3f8ede", "#fafafa", "#e4e4e4"},
    {"Foggy", "#eef0f2", "#fbfcfc", "#37404a", "#7d8fa3", "#c9d1da", "#aeb9c6"},
    {"GlassOceans", "#e6f3f5", "#ffffff", "#14343c", "#1a8a9c", "#2aa6b8", "#137180"},
    {"HighContrast", "#000000", "#0a0a0a", "#ffffff", "#ffd600", "#000000", "#000000"},
    {"iMaginary", "#f4f7fb", "#ffffff", "#1f2d3d", "#2f7fd6", "#3a86d4", "#2563ad"},
    {"Lilian", "#f5f0fa", "#ffffff", "#3a2d4a", "#9b6fc6", "#b58fd9", "#8d62b8"},
    {"LiquidSky", "#eaf6fd", "#ffffff", "#1d3b52", "#2a9ad8", "#5cc0f0", "#2a8fcc"},
    {"LondonLiquidSky", "#e9eef3", "#ffffff", "#26323e", "#4a7fa8", "#6c8fab", "#45687f"},
    {"McSkin", "#ececec", "#ffffff", "#2b2b2b", "#3b82f7", "#f0f0f0", "#d2d2d2"},
    {"Metropolis", "#ffffff", "#ffffff", "#262626", "#00a2b8", "#ffffff", "#f0f0f0"},
    {"MetropolisDark", "#1f1f1f", "#2b2b2b", "#f0f0f0", "#00a2b8", "#1f1f1f", "#141414"},
    {"MoneyTwins", "#eaf4f1", "#ffffff", "#1e3a34", "#2f9a7e", "#4fb596", "#2c8a6f"},
    {"Office2007Black", "#3b3d40", "#4a4c50", "#ececec", "#f2a43a", "#55585c", "#2a2c2f"},
    {"Office2007Blue", "#dfe9f5", "#ffffff", "#15428b", "#3d7bd2", "#c4daf3", "#a5c4ea"},
    {"Office2007Green", "#e4efe1", "#ffffff", "#1f4a1a", "#4f9a3e", "#c8e0c0", "#a4ca98"},
    {"Office2007Pink", "#f8e8ef", "#ffffff", "#5a1f3a", "#d05a8c", "#f2c6d8", "#e59cbb"},
    {"Office2007Silver", "#e9ebee", "#ffffff", "#2c3440", "#6f86a3", "#eef0f3", "#cfd4db"},
    {"Office2010Black", "#444444", "#525252", "#f0f0f0", "#f5c64c", "#5c5c5c", "#3a3a3a"},
    {"Office2010Blue", "#e3ecf7", "#ffffff", "#1f2d3d", "#f4c35c", "#dbe7f5", "#c2d6ee"},
    {"Office2010Silver", "#eceef2", "#ffffff", "#2b3440", "#f0b94d", "#f4f5f7", "#d9dde3"},
    {"Office2013DarkGray", "#d4d4d4", "#f2f2f2", "#262626", "#2b579a", "#b9b9b9", "#a6a6a6"},
    {"Office2013LightGray", "#f3f3f3", "#ffffff", "#262626", "#2b579a", "#e1e1e1", "#d4d4d4"},
    {"Office2013White", "#ffffff", "#ffffff", "#1f2d3d", "#2b79d0", "#ffffff", "#ffffff"},
    {"Pumpkin", "#fff4e8", "#ffffff", "#3d2410", "#e8731c", "#f28b2e", "#c95d12"},
    {"Seven", "#e8f0f8", "#ffffff", "#1e2f45", "#3a8ee6", "#9cc7f0", "#5e9bd8"},
    {"SevenClassic", "#d4d0c8", "#ffffff", "#000000", "#0a246a", "#0a246a", "#a6caf0"},
    {"Sharp", "#3a3f44", "#474d53", "#eef1f4", "#e05a47", "#4b5157", "#2f3338"},
    {"SharpPlus", "#2e3237", "#3b4046", "#f2f4f6", "#4fc1e9", "#40454c", "#25282c"},
    {"Silver", "#e6e7e9", "#fbfbfb", "#2a2d31", "#7b8794", "#f4f4f5", "#c7cacf"},
    {"Springtime", "#f2f8ef", "#ffffff", "#1f2d3d", "#4c9a3f", "#5aa54a", "#3c8a35"},
    {"Stardust", "#24213a", "#2f2b4a", "#ebe7ff", "#b48cf2", "#37325a", "#1b1830"},
    {"Summer2008", "#fbf6e4", "#fffdf3", "#3f3515", "#e0a81e", "#f6d36b", "#e7b83c"},
    {"TheAsphaltWorld", "#33373b", "#40454a", "#e4e6e8", "#8fb339", "#4a4f55", "#2a2d31"},
    {"Valentine", "#fdeef1", "#ffffff", "#4a1424", "#d6345a", "#ee6a88", "#c43456"},
    {"VS2010", "#d6dbe9", "#ffffff", "#1e1e1e", "#e5c365", "#3b4f81", "#293955"},
    {"Whiteprint", "#fafafa", "#ffffff", "#333333", "#5b5b5b", "#ffffff", "#ededed"},
    {"Xmas2008Blue", "#e4eef8", "#ffffff", "#13304f", "#c0392b", "#3f6fa8", "#21497c"},
};

// A colour as the style sheet writes it.
struct Rgb {
    // Parts are kept as fractions so that repeated mixing loses nothing; rounding waits until
    // hex().
    double r = 0, g = 0, b = 0;
    static Rgb parse(const char *hex)
    {
        // Skips the # and splits the number by bytes: "#2f7fd6" gives 47, 127 and 214. Text that
        // is not hex gives 0, which is black.
        const uint v = QByteArray(hex + 1).toUInt(nullptr, 16);
        return {double((v >> 16) & 0xff), double((v >> 8) & 0xff), double(v & 0xff)};
    }
    // Perceived brightness, 0 to 255.
    double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
    // The weights add up to 1, so a grey has its own value as brightness: "#3a3a3a" gives 58 and
    // is dark.
    bool isDark() const { return luma() < 128; }
    QString hex() const
    {
        // Rounds to the nearest whole number and holds it within 0 to 255, so each part fits two
        // hex digits; 10 is padded to "0a".
        const auto c = [](double v) { return qBound(0, int(v + 0.5), 255); };
        return QStringLiteral("#%1%2%3")
            .arg(c(r), 2, 16, QLatin1Char('0'))
            .arg(c(g), 2, 16, QLatin1Char('0'))
            .arg(c(b), 2, 16, QLatin1Char('0'));
    }
};

// `a` moved the share `t` (0..1) of the way to `b`.
Rgb mix(Rgb a, Rgb b, double t)
{
    // Mixing "#ffffff" with "#1f2d3d" at 0.1 gives 232.6, 234 and 235.6, written as "#e9eaec".
    // With t at 0 the result is a, at 1 it is b.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

const Rgb kWhite{255, 255, 255};
const Rgb kBlack{0, 0, 0};
// Its brightness is about 43, well under the 128 that fillTemplate uses to tell it from white.
const Rgb kInk = Rgb::parse("#1f2d3d");

// Text that reads well on `back`.
Rgb textOn(Rgb back)
{
    // The limit lies above the middle, so medium backgrounds get white text. The accent "#2f7fd6"
    // has a brightness of about 113 and takes white; "#ffd600" has about 202 and takes kInk.
    return back.luma() > 150 ? kInk : kWhite;
}

// The match is case-sensitive. The pointer leads into the constant table, so it stays valid and
// must not be freed; null means no such skin.
const SkinPalette *findSkin(const QString &name)
{
    for (const SkinPalette &p : kSkins)
        if (name == QLatin1String(p.name))
            return &p;
    return nullptr;
}

QString skinTemplate()
{
    // Registers the resources once, at the first call, and must come before the ":/" path is
    // opened. The comma expression is there just to give the static a value.
    static const bool ready = (initSkinResources(), true);
    Q_UNUSED(ready);
    QFile f(QStringLiteral(":/skins/skinTemplate.qss"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// The template with the palette's colours in place of its @role@ names.
QString fillTemplate(const SkinPalette &p)
{
    const Rgb window = Rgb::parse(p.window), base = Rgb::parse(p.base), text = Rgb::parse(p.text),
              accent = Rgb::parse(p.accent), top1 = Rgb::parse(p.top1), top2 = Rgb::parse(p.top2);
    // The brightness of base, not of window, decides which way the mixes below go: dark skins are
    // mostly lightened towards white where light skins are darkened.
    const bool dark = base.isDark();
    // The top bar runs from top1 to top2, so its text is chosen for the midpoint. In SevenClassic,
    // "#0a246a" and "#a6caf0" meet at 88, 119, 173, a brightness of about 116, which gives white
    // text.
    const Rgb topText = textOn(mix(top1, top2, 0.5));
    // textOn returns either white or kInk, so this tells which one was picked; the hover and
    // pressed overlays must suit the same bar.
    const bool lightOnTop = topText.luma() > 128;
    // Halfway in a dark skin: in Black, "#3a3a3a" and "#2b2b2b" give "#333333".
    const Rgb card = dark ? mix(base, window, 0.5) : base;
    // Darker than the accent in light skins only. iMaginary's "#2f7fd6" becomes "#215996", while
    // HighContrast's "#ffd600" is lightened to "#ffe040" to stand out from its black background.
    const Rgb accentDark = dark ? mix(accent, kWhite, 0.25) : mix(accent, kBlack, 0.3);
    // Each key must match an @role@ name in the template; a name used there without an entry here
    // would stay in the sheet as it is.
    const QHash<QString, QString> roles = {
        {"text", text.hex()},
        {"window", window.hex()},
        {"base", base.hex()},
        {"accent", accent.hex()},
        {"accentDark", accentDark.hex()},
        {"accentText", textOn(accent).hex()},
        {"top1", top1.hex()},
        {"top2", top2.hex()},
        {"topBorder", mix(top2, kBlack, 0.25).hex()},
        {"topText", topText.hex()},
        {"topSub", mix(topText, top2, 0.25).hex()},
        {"topHover", lightOnTop ? "rgba(255,255,255,40)" : "rgba(0,0,0,22)"},
        {"topHoverBorder", lightOnTop ? "rgba(255,255,255,90)" : "rgba(0,0,0,45)"},
        {"topPressed", lightOnTop ? "rgba(0,0,0,45)" : "rgba(0,0,0,35)"},
        {"left1", base.hex()},
        {"left2", mix(window, text, 0.03).hex()},
        {"moduleText", mix(text, accent, 0.15).hex()},
        {"hover", mix(base, accent, 0.12).hex()},
        {"hoverBorder", mix(base, accent, 0.35).hex()},
        {"pressed", mix(base, accent, 0.22).hex()},
        {"muted", mix(text, window, 0.42).hex()},
        {"panelBack", dark ? mix(window, kBlack, 0.1).hex() : QStringLiteral("transparent")},
        {"card", card.hex()},
        {"panelTitle", mix(text, accent, 0.35).hex()},
        {"sectionTitle", (dark ? mix(accent, kWhite, 0.2) : accentDark).hex()},
        {"border", mix(window, text, 0.14).hex()},
        {"controlBorder", mix(base, text, 0.28).hex()},
        {"status", mix(window, text, 0.04).hex()},
        {"statusText", mix(text, window, 0.2).hex()},
        {"button1", (dark ? mix(base, kWhite, 0.08) : base).hex()},
        {"button2", (dark ? base : mix(base, text, 0.06)).hex()},
        {"alternate", mix(base, accent, 0.04).hex()},
        {"gridLine", mix(base, text, 0.1).hex()},
        {"header", mix(window, text, 0.04).hex()},
        {"tab", mix(window, text, 0.05).hex()},
        {"disabledText", mix(text, base, 0.55).hex()},
        {"disabledBack", mix(window, text, 0.06).hex()},
        {"arrow", dark ? "light" : "dark"},
    };
    // If the template cannot be read, the result is this comment line alone, which styles nothing.
    QString sheet = QStringLiteral("/* %1 */\n").arg(QLatin1String(p.name)) + skinTemplate();
    // The hash has no fixed order, and none is needed: the @ on both sides keeps "text" from
    // matching inside "accentText", and no value contains an @ that a later pass could pick up.
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        sheet.replace(QLatin1Char('@') + it.key() + QLatin1Char('@'), it.value());
    return sheet;
}

} // namespace

const QStringList &skinNames()
{
    // Built once and kept for the life of the program, so the returned reference stays valid. The
    // skin window uses positions in this list as positions in its box.
    static const QStringList names = [] {
        QStringList out;
        for (const SkinPalette &p : kSkins)
            out << QLatin1String(p.name);
        return out;
    }();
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
    // Dots and slashes are not among the allowed characters, so a name such as "../x" gives empty
    // text before any path is built.
    if (!plain.match(name).hasMatch())
        return QString();
    const QString file = AppPaths::resourcePath(QStringLiteral("skinfiles/") + name + QStringLiteral(".qss"));
    // isFile() is false for a folder as well as for a missing path.
    return QFileInfo(file).isFile() ? file : QString();
}

QString skinStyleSheet(const QString &name)
{
    const QString file = skinFile(name);
    if (!file.isEmpty()) {
        QFile f(file);
        // A file that exists but cannot be opened is passed over, and the palette is tried next.
        if (f.open(QIODevice::ReadOnly))
            return QString::fromUtf8(f.readAll());
    }
    if (const SkinPalette *p = findSkin(name))
        return fillTemplate(*p);
    return QString();
}

QString firstSkinName(Database &db)
{
    return db.scalar(QStringLiteral("SELECT skin_name FROM jxc_skin ORDER BY id LIMIT 1")).toString();
}

QString operatorSkin(Database &db, const QString &czyName)
{
    // With several rows for one operator, the one with the smallest id counts.
    const QVariant v = db.scalar(QStringLiteral("SELECT skin_name FROM jxc_skin WHERE a_name=? ORDER BY id LIMIT 1"),
                                 {czyName});
    // An invalid value is taken to mean that the operator has no row; any other value is returned
    // unchecked, even if it names no known skin.
    if (v.isValid())
        return v.toString();
    // Reading can therefore write: the first call for an operator adds the row that later calls
    // read and storeOperatorSkin updates.
    db.exec(QStringLiteral("INSERT INTO jxc_skin(skin_name,a_name) VALUES(?,?)"), {defaultSkinName(), czyName});
    return defaultSkinName();
}

void storeOperatorSkin(Database &db, const QString &czyName, const QString &skinName)
{
    // The update and the insert that may follow it belong to one transaction, ended by the commit
    // below.
    Transaction tx(db);
    // Changes every row of the operator, so operatorSkin reads the new name whichever row comes
    // first. A count of 0 means there was nothing to update, and a row is added.
    if (db.exec(QStringLiteral("UPDATE jxc_skin SET skin_name=? WHERE a_name=?"), {skinName, czyName}) == 0)
        db.exec(QStringLiteral("INSERT INTO jxc_skin(skin_name,a_name) VALUES(?,?)"), {skinName, czyName});
    tx.commit();
}

} // namespace jxc
