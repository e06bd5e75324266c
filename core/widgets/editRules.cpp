#include "core/widgets/editRules.h"

#include "core/amounts.h"
#include "core/widgets/amountEdit.h"
#include "core/widgets/msgBox.h"

#include <QLineEdit>
#include <QValidator>

namespace jxc {

namespace {

// Refuses a text holding one of the characters. It looks at the characters
// themselves: a paste cut at the field's width inside an emoji leaves a lone
// surrogate for keepWholeCharacters to drop, and is not refused for it.
class RefusedCharacters : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        static const QString refused = QStringLiteral("!\"#$%&',?@");
        for (const QChar c : input)
            if (refused.contains(c))
                return Invalid;
        return Acceptable;
    }
};

} // namespace

bool acceptTypedDecimals(QWidget *parent, const QList<TypedNumber> &fields)
{
    for (const TypedNumber &f : fields) {
        QString refusal;
        if (const auto *amount = qobject_cast<const AmountEdit *>(f.edit))
            refusal = amount->decimalsRefusal(f.what);
        else if (f.edit->isModified())
            refusal = decimalsRefusal(f.what, Decimal::fromString(f.edit->text()), f.decimals);
        if (!refusal.isEmpty()) {
            msg::info(parent, refusal);
            f.edit->setFocus();
            f.edit->selectAll();
            return false;
        }
    }
    return true;
}

void refuseSpecialChars(QLineEdit *edit)
{
    edit->setValidator(new RefusedCharacters(edit));
}

void keepWholeCharacters(QWidget *window)
{
    static const char *const kDone = "jxcWholeCharacters";
    for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        if (edit->property(kDone).toBool())
            continue;
        edit->setProperty(kDone, true);
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
            if (text.size() < edit->maxLength() || text.isEmpty() || !text.back().isHighSurrogate())
                return;
            const int cursor = edit->cursorPosition();
            edit->setText(text.chopped(1));
            edit->setCursorPosition(qMin(cursor, int(edit->text().size())));
        });
    }
}

} // namespace jxc
