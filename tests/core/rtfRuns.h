#pragma once
// Runs of formatted text as the RTF reader and writer hand them over, with a
// short way to write a format and readable QCOMPARE failures.
#include "core/files/rtf.h"

#include <QList>
#include <QMetaType>
#include <QStringList>
#include <QtTest>

#include <cstring>

using Runs = QList<jxc::rtf::Run>;

namespace jxc::rtf {
// Readable failures of QCOMPARE on runs.
inline char *toString(const QList<Run> &runs)
{
    QStringList parts;
    for (const Run &r : runs) {
        const CharFormat &f = r.format;
        parts << QStringLiteral("[%1|%2 %3 #%4%5%6%7]")
                     .arg(r.text, f.family)
                     .arg(f.halfPoints)
                     .arg(f.rgb, 6, 16, QLatin1Char('0'))
                     .arg(f.bold ? " b" : "", f.italic ? " i" : "", f.underline ? " u" : "");
    }
    return qstrdup(parts.join(QLatin1Char(' ')).toUtf8().constData());
}
} // namespace jxc::rtf

Q_DECLARE_METATYPE(Runs)

namespace jxc::test {

// A character format: family, size in half points, colour and style letters (b, i, u).
inline rtf::CharFormat fmt(const QString &family, int halfPoints = 24, quint32 rgb = 0, const char *style = "")
{
    rtf::CharFormat f;
    f.family = family;
    f.halfPoints = halfPoints;
    f.rgb = rgb;
    f.bold = std::strchr(style, 'b') != nullptr;
    f.italic = std::strchr(style, 'i') != nullptr;
    f.underline = std::strchr(style, 'u') != nullptr;
    return f;
}

// The format of text that names none.
inline const rtf::CharFormat kBase = fmt(QStringLiteral("Base Face"));

} // namespace jxc::test
