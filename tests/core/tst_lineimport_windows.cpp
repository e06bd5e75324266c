// The line import window as an operator meets it, offscreen, opened from the
// purchase receipt window: what it refuses (nothing staged, a file that is no
// workbook, a sheet without the template's columns) and that a refusal adds
// no lines.
#include "core/import/lineImport.h"
#include "core/widgets/windowRegistry.h"
#include "documents/docLogic.h"
#include "tests/core/importFixture.h"

#include <QFile>
#include <QPushButton>
#include <QtTest>

using namespace jxc;
using test::modal;
using test::OpenFrom;
using test::whenModal;

namespace {

using test::workbook;
using Session = test::ImportSession;

} // namespace

class TstLineImportWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineImportRefusals()
    {
        Session p;
        const QString number = provisionalNumber(p.db(), DocKind::Cgjh);
        const QString bad = p.dir.file(QStringLiteral("不是表格.xls"));
        {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("plain text, no workbook");
        }
        OpenFrom file(bad);
        whenModal([&] {
            auto *w = modal<TF_LineImport>();
            QVERIFY(w);
            // Nothing staged yet: nothing to import.
            test::activate(w);
            QTest::keyClick(w, Qt::Key_F5);
            QCOMPARE(p.box.informations().last(), QStringLiteral("模板中没有数据，不能进行导入操作！"));
            // A file that is no workbook: said with the reader's reason; nothing staged.
            QTest::keyClick(w, Qt::Key_F2);
            QVERIFY(p.box.informations().last().startsWith(QStringLiteral("导入文件不是Excel文件，不能进行导入操作！")));
            QVERIFY(p.box.informations().last().contains(QStringLiteral("不是表格.xls")));
            QVERIFY(!w->btnNext3->isEnabled());
            // A sheet without the quantity column.
            file.path = workbook(p.dir, QStringLiteral("窄表"), {{"商品编号", "商品名称"}, {"1", "x"}});
            w->btnOpen->click();
            QCOMPARE(p.box.informations().last(),
                     QStringLiteral("导入文件的格式与模板不一致：缺少第F列（单价），不能进行导入操作！"));
            QVERIFY(!w->btnNext3->isEnabled());
            w->reject();
        });
        openProgramWindow(p.w.get(), QStringLiteral("TF_Cgjh_Import"), number);
        QCOMPARE(p.value("SELECT count(*) FROM jxc_jhsp"), QStringLiteral("0"));
    }
};

QTEST_MAIN(TstLineImportWindows)
#include "tst_lineimport_windows.moc"
