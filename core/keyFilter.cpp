/*
 * Attaches to a line edit a validator that checks the whole text against one shared character
 * list.
 */
#include "core/keyFilter.h"

#include <QLineEdit>
#include <QString>
#include <QValidator>

namespace jxc {

namespace {

class RefusedCharsValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        for (const QChar c : input)
            if (refusedKeyChars().contains(c))
                return Invalid;
        // Empty text gets here too, so the field can be cleared.
        return Acceptable;
    }
};

} // namespace

const QString &refusedKeyChars()
{
    static const QString chars = QStringLiteral("!\"#$%&',?@");
    return chars;
}

void refuseKeyChars(QLineEdit *edit)
{
    // setValidator takes no ownership, so the edit is made parent to delete it.
    edit->setValidator(new RefusedCharsValidator(edit));
}

} // namespace jxc
