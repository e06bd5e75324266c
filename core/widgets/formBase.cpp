/*
 * FormActivate runs before the field rules, so edits it creates are covered by them too.
 */
#include "core/widgets/formBase.h"

#include "core/widgets/editRules.h"
#include "core/widgets/msgBox.h"

namespace jxc {

void TF_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    guard(this, [this] { FormActivate(); });
    keepWholeCharacters(this);
    takeWholeTypedDates(this);
}

} // namespace jxc
