#include "core/widgets/editRules.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace jxc {

void refuseSpecialChars(QLineEdit *edit)
{
    static const QRegularExpression allowed(QStringLiteral("[^!\"#$%&',?@]*"));
    edit->setValidator(new QRegularExpressionValidator(allowed, edit));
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
