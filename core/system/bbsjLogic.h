#pragma once
// The print templates of the report design window: one button per template,
// and which file a button opens for the operator's role.
#include "core/Database.h"

#include <QString>
#include <QVector>

namespace jxc {

struct DesignTemplate {
    QString button;           // control name, such as "btnCgjh"
    QString caption;          // the button's text
    QString file;             // file under report/
    QString fileWithoutCost;  // the file for a role without right qtcz 13; empty: the same file
    // The print data the printing windows give the template as frxDBDataset1:
    // every column of `printTable` (when set) followed by `printFields`.
    QString printTable;
    QStringList printFields;
};

// The templates in button order.
const QVector<DesignTemplate> &designTemplates();

// The file under report/ that a button opens. The two purchase templates show
// cost prices, so a role without right qtcz 13 (显示商品成本价) gets their
// price-less twin; the right is read from the database at each call. An
// unknown button gives empty text.
QString designTemplateFile(Database &db, const QString &roleSn, const QString &button);

// The fields of the print data frxDBDataset1 of a button's template, which
// the designer offers for placing; empty for an unknown button.
QStringList designPrintFields(Database &db, const QString &button);

// Templates saved from the designer lie in report/ of the data folder and win
// over the shipped ones of the same name (AppPaths::resourcePath).
struct SavedTemplate {
    QString caption; // the button's text
    QString file;    // file under report/
};
// The templates with a saved copy that a shipped one stands behind, in button order.
QVector<SavedTemplate> savedTemplates();
// Deletes the saved copy of `file`, so that prints use the shipped template
// again; false when there is none or it could not be deleted.
bool restoreShippedTemplate(const QString &file);

} // namespace jxc
