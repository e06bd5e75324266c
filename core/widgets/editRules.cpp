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

} // namespace jxc
