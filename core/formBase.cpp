/*
 * Runs FormActivate through guard on every show event, after QDialog's own handling.
 */
#include "core/formBase.h"

#include "core/msgBox.h"

namespace jxc {

void TF_Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    guard(this, [this] { FormActivate(); });
}

} // namespace jxc
