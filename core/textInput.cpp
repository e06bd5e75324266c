/*
 * Blocks characters in line edits by answering Invalid for any text that holds one, on which
 * QLineEdit rejects the whole edit: a paste containing a single refused character inserts nothing.
 */
#include "core/textInput.h"

#include <QLineEdit>

namespace jxc {

RefuseCharsValidator::RefuseCharsValidator(const QString &refused, QObject *parent)
    : QValidator(parent), m_refused(refused)
{
}

QValidator::State RefuseCharsValidator::validate(QString &input, int &) const
{
    for (const QChar c : input)
        if (m_refused.contains(c))
            return Invalid;
    return Acceptable;
}

QString refusedNameChars()
{
    return QStringLiteral("!\"#$%&',?@");
}

void refuseNameChars(QLineEdit *edit)
{
    edit->setValidator(new RefuseCharsValidator(refusedNameChars(), edit));
}

} // namespace jxc
