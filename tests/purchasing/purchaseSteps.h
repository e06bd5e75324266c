#pragma once
// What the purchase window tests share: the day's document numbers, the line
// dialog and goods picker filled as a clerk fills them, and the texts of a
// preview.
#include "core/report/reportPreview.h"
#include "documents/goodsPicker.h"
#include "documents/lineDialog.h"
#include "tests/documents/documentProgram.h"

#include <QDate>

#include <functional>

namespace jxc::purchasetest {

using test::click;
using test::whenModal;

inline QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }
inline QString number(const QString &prefix, int counter)
{
    return prefix + QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QString::number(10000 + counter).rightJustified(6, QLatin1Char('0'));
}

// Fills the line dialog shown now and confirms it.
inline void fillLine(const QString &price, const QString &quantity, const QString &note = QString())
{
    auto *d = test::modal<LineDialog>();
    QVERIFY(d);
    if (!price.isEmpty())
        d->tgpjjj->setText(price);
    d->tsl->setText(quantity);
    if (!note.isEmpty())
        d->tnote->setText(note);
    click(d->btnOK);
}

// Picks a goods in the picker shown now, through the line dialog.
inline void pickGoods(GoodsPicker *p, const QString &goodsSn, const QString &price, const QString &quantity)
{
    QVERIFY(p->gridGoods->locate(QStringLiteral("g_sn"), goodsSn));
    whenModal([=] { fillLine(price, quantity); });
    click(p->btnSele);
}

inline QStringList previewTexts(const test::TempProgramDir &dir, const QString &picture, const std::function<void()> &open)
{
    QStringList texts;
    whenModal([&] {
        auto *pv = test::modal<ReportPreview>();
        QVERIFY(pv);
        texts = pv->report().texts();
        test::keepScreenshot(pv, picture, dir);
    });
    open();
    return texts;
}

} // namespace jxc::purchasetest
