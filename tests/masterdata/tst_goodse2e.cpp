// The goods windows as a clerk uses them, opened from the main window: a kit of
// three components made in the add dialog, one quantity changed to 1.5 in the
// modify dialog, the kit copied into a new goods, the kit's code changed, and
// price tags and the goods list printed to the preview and to a PDF file.
#include "core/entryKeys.h"
#include "core/files/xlsWriter.h"
#include "core/import/lineImportLogic.h"
#include "core/import/lineImport.h"
#include "core/ledgers.h"
#include "core/QueryModel.h"
#include "core/widgets/listGrid.h"
#include "core/report/reportPreview.h"
#include "core/widgets/amountEdit.h"
#include "masterdata/goodsClassTree.h"
#include "masterdata/goodsInfoGroup.h"
#include "masterdata/goodsPicture.h"
#include "masterdata/kitSection.h"
#include "masterdata/spxxgl.h"
#include "masterdata/spxxglModi.h"
#include "tests/support/programFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QtTest>

using namespace jxc;
using test::modal;
using test::whenModal;

namespace {

const QString kGoodsButton = QStringLiteral("btn_Menu6_Btn1");

void click(QPushButton *b)
{
    QVERIFY2(b && b->isVisible() && b->isEnabled(), b ? qPrintable(b->objectName()) : "no button");
    QTest::mouseClick(b, Qt::LeftButton);
}

// A goods of the default category, straight through the logic.
void goods(test::Program &p, const QString &sn, const QString &name)
{
    GoodsEntry e;
    e.gcCid = QStringLiteral("2");
    e.gcSn = QStringLiteral("1000");
    e.gcName = QStringLiteral("默认类别");
    e.gSn = sn;
    e.gName = name;
    e.dwName = QStringLiteral("个");
    e.sj = Decimal::fromString("12.5");
    addGoods(p.db(), e, {}, QStringLiteral("admin"), 2);
}

// In the goods dialog shown now: picks `sn` in the kit section's goods panel and
// stores it with quantity `qty` through the component dialog.
void addComponent(TF_GoodsDialog *d, const QString &sn, const QString &qty)
{
    KitSection *kit = d->grpKit;
    click(kit->btnAdd);
    QVERIFY(kit->pnlGoods->isVisible());
    QVERIFY(kit->gridGoods->locate("g_sn", sn));
    whenModal([sn, qty] {
        auto *sele = modal<TF_Spxxgl_Sele>();
        QVERIFY(sele);
        QCOMPARE(sele->windowTitle(), QStringLiteral("添加配料"));
        QCOMPARE(sele->info->g_sn->text(), sn);
        QCOMPARE(sele->pl_sl->value(), Decimal(1));
        sele->pl_sl->setText(qty);
        emit sele->pl_sl->textEdited(qty);
        click(sele->btnOK);
        QVERIFY(!sele->isVisible());
    });
    click(kit->btnGoodsOK);
}

QStringList kitLines(KitSection *kit)
{
    QStringList out;
    for (int r : kit->grid->visibleRows())
        out << kit->Q_Plxx.text(r, "pl_gsn") + ":" + kit->Q_Plxx.text(r, "pl_sl");
    return out;
}

// Whether the footer under a column of the grid is drawn in red.
bool footerIsRed(ListGrid *grid, const QString &field)
{
    QTableView *view = grid->view();
    const int col = grid->model()->column(field);
    const int left = view->frameWidth() + view->horizontalHeader()->sectionViewportPosition(col);
    const int right = left + view->horizontalHeader()->sectionSize(col);
    const QImage shot = grid->grab().toImage();
    for (int y = view->geometry().bottom() + 1; y < shot.height(); ++y)
        for (int x = qMax(0, left); x < qMin(right, shot.width()); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    return false;
}

// A window of another engineer's: notes the argument it was opened with and closes.
class ArgumentWindow : public QDialog {
public:
    ArgumentWindow(QString cls, QStringList *opened, QWidget *parent)
        : QDialog(parent), m_cls(std::move(cls)), m_opened(opened)
    {
    }

protected:
    void showEvent(QShowEvent *e) override
    {
        QDialog::showEvent(e);
        *m_opened << m_cls + ":" + programWindowArgument(m_cls).toString();
        QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
    }

private:
    QString m_cls;
    QStringList *m_opened;
};

QByteArray head(const QString &path, int n)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

} // namespace

class TstGoodsE2e : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A goods with business shows the ledger's cost and value unchangeable and keeps
    // them whatever the fields hold; a goods without business has its opening
    // stock rewritten and its value follow the opening row.
    void goodsCostIsTheLedgers()
    {
        test::Program p;
        p.addRole(QStringLiteral("200"), {{"qtcz", "1000000000001"}});
        p.addOperator(QStringLiteral("clerk"), QStringLiteral("200"));
        p.db().exec("update jxc_xtcs set cs_spbh=0, cs_pyjm=0, cs_xsws=2, cs_cbjs=2");
        GoodsEntry e;
        e.gcCid = QStringLiteral("2");
        e.gcSn = QStringLiteral("1000");
        e.gcName = QStringLiteral("默认类别");
        e.dwName = QStringLiteral("个");
        for (const char *sn : {"G1", "G2"}) {
            e.gSn = QString::fromLatin1(sn);
            e.gName = QStringLiteral("商品") + e.gSn;
            e.jj = Decimal(5);
            e.kc = Decimal(10);
            addGoods(p.db(), e, {}, QStringLiteral("admin"), 2);
        }
        // G1 has been received once more: 11 worth 56.
        p.db().exec("insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, gl_sl, gl_zje)"
                    " values ('cj', 'CJ1', '2026-12-01', 'G1', 1, 6)");
        recomputeStockLedger(p.db(), QStringLiteral("G1"), QString());
        const QString g1 = QStringLiteral("select g_kc||'|'||g_pjjj||'|'||g_hyj from jxc_goods where g_sn='G1'");
        QCOMPARE(p.value(g1), QStringLiteral("11|5.090909|56"));
        p.loginAs(QStringLiteral("clerk"));

        p.open<TF_Spxxgl>(kGoodsButton, [&](TF_Spxxgl *list) {
            QVERIFY(list->grid->locate("g_sn", "G1"));
            whenModal([&] {
                auto *d = modal<TF_Spxxgl_Modi>();
                QVERIFY(d);
                QVERIFY(!d->g_kc->isEnabled() && !d->g_pjjj->isEnabled() && !d->tcbze->isEnabled());
                QCOMPARE(d->g_pjjj->value(), Decimal::fromString("5.090909"));
                QCOMPARE(d->tcbze->value(), Decimal(56));
                test::keepScreenshot(d, "spxxgl_modi_ledger_cost.png", p.dir);
                d->g_name->setText(QStringLiteral("改名"));
                // Whatever the fields came to hold, the ledger's figures stand.
                d->g_pjjj->setText("7");
                emit d->g_pjjj->textEdited("7");
                d->tcbze->setText("77");
                emit d->tcbze->textEdited("77");
                test::activate(d);
                QTest::keyClick(d, Qt::Key_F5);
                QVERIFY(!d->isVisible());
            });
            click(list->btnModi);
            QCOMPARE(p.value(g1), QStringLiteral("11|5.090909|56"));
            QCOMPARE(p.value("select g_name from jxc_goods where g_sn='G1'"), QStringLiteral("改名"));

            // G2 has no business yet: its opening stock and cost are the fields'.
            QVERIFY(list->grid->locate("g_sn", "G2"));
            whenModal([&] {
                auto *d = modal<TF_Spxxgl_Modi>();
                QVERIFY(d);
                QVERIFY(d->g_kc->isEnabled() && d->g_pjjj->isEnabled() && d->tcbze->isEnabled());
                QCOMPARE(d->tcbze->value(), Decimal(50));
                d->g_kc->setText("12");
                emit d->g_kc->textEdited("12");
                d->g_pjjj->setText("6");
                emit d->g_pjjj->textEdited("6");
                QCOMPARE(d->tcbze->value(), Decimal(72));
                test::activate(d);
                QTest::keyClick(d, Qt::Key_F5);
                QVERIFY(!d->isVisible());
            });
            click(list->btnModi);
            QCOMPARE(p.value("select g_kc||'|'||g_pjjj||'|'||g_hyj from jxc_goods where g_sn='G2'"),
                     QStringLiteral("12|6|72"));
            QCOMPARE(p.value("select gl_kc||'|'||gl_pjjj||'|'||gl_kczje from jxc_goodslist where g_sn='G2'"),
                     QStringLiteral("12|6|72"));
        });
    }

    // Components read from a sheet: the staged rows as read (an empty quantity
    // stays empty), numbered in their indicator; the section's quantity sum in red.
    void kitImportAndItsFooter()
    {
        test::Program p;
        p.addRole(QStringLiteral("200"), {{"qtcz", "1"}});
        p.addOperator(QStringLiteral("clerk"), QStringLiteral("200"));
        goods(p, "A1", QStringLiteral("螺丝"));
        goods(p, "B1", QStringLiteral("螺母"));
        goods(p, "C1", QStringLiteral("垫片"));
        p.loginAs(QStringLiteral("clerk"));
        const QString sheet = p.dir.file(QStringLiteral("配料.xls"));
        writeXls(sheet, {XlsOutSheet{QStringLiteral("配料"),
                                     {{"配料编号", "数量"}, {"A1", 2}, {"B1", QVariant()}, {"C1", 4}}}});
        test::OpenFrom file(sheet);

        p.open<TF_Spxxgl>(kGoodsButton, [&](TF_Spxxgl *list) {
            whenModal([&] {
                auto *d = modal<TF_GoodsAdd>();
                QVERIFY(d);
                d->chkTssp->setChecked(true);
                KitSection *kit = d->grpKit;
                whenModal([&] {
                    auto *w = modal<TF_LineImport>();
                    QVERIFY(w);
                    click(w->btnOpen);
                    click(w->btnNext3);
                    QStringList rows;
                    for (int r : w->grid->visibleRows())
                        rows << w->grid->displayText(r, "g_sn") + "|" + w->grid->displayText(r, "ts_sl") + "|"
                                    + w->grid->displayText(r, "ts_note");
                    QCOMPARE(rows, (QStringList{"A1|2|可顺利导入", "B1||数量不能为空", "C1|4|可顺利导入"}));
                    test::keepScreenshot(w, "kit_import_rows.png", p.dir);
                    click(w->btnImport);
                });
                click(kit->btnImport);
                QCOMPARE(kitLines(kit), (QStringList{"A1:2", "C1:4"}));
                QVERIFY(footerIsRed(kit->grid, "pl_sl"));
                QVERIFY(!footerIsRed(kit->grid, "g_name"));
                test::keepScreenshot(kit, "kit_footer.png", p.dir);
                click(d->btnExit);
            });
            click(list->btnAdd);
        });
    }

    void kitModifyCodeAndPrint()
    {
        test::Program p;
        // A clerk with the goods list (其它操作 right 1) and its purchase prices (13).
        p.addRole(QStringLiteral("200"), {{"qtcz", "1000000000001"}});
        p.addOperator(QStringLiteral("clerk"), QStringLiteral("200"));
        p.db().exec("update jxc_xtcs set cs_spbh=0, cs_pyjm=0, cs_xsws=2, cs_cbjs=2");
        p.db().exec("update jxc_company set c_jc='晨光商行'");
        goods(p, "A1", QStringLiteral("螺丝"));
        goods(p, "B1", QStringLiteral("螺母"));
        goods(p, "C1", QStringLiteral("垫片"));
        p.loginAs(QStringLiteral("clerk"));

        p.open<TF_Spxxgl>(kGoodsButton, [&](TF_Spxxgl *list) {

            // 1. A kit of three components, made in the add dialog.
            whenModal([&] {
                auto *d = modal<TF_GoodsAdd>();
                QVERIFY(d && !d->isQuick());
                click(d->btnClass);
                click(d->btnClassOK);
                d->g_sn->setText("KIT1");
                d->g_name->setText(QStringLiteral("五金套装"));
                d->chkTssp->setChecked(true);
                QVERIFY(d->grpKit->isVisible());
                addComponent(d, "A1", "2");
                addComponent(d, "B1", "1");
                addComponent(d, "C1", "4");
                QCOMPARE(kitLines(d->grpKit), (QStringList{"A1:2", "B1:1", "C1:4"}));
                QCOMPARE(d->grpKit->grid->footerText("g_name"), QStringLiteral("3"));
                click(d->btnSave);
                // The list behind shows the new goods at once.
                QVERIFY(list->grid->locate("g_sn", "KIT1"));
                click(d->btnExit);
            });
            click(list->btnAdd);
            QCOMPARE(p.value("select group_concat(pl_gsn||':'||pl_sl||':'||a_name) from jxc_plxx where g_sn='KIT1'"),
                     QStringLiteral("A1:2:clerk,B1:1:clerk,C1:4:clerk"));

            // 2. One component's quantity becomes 1.5 in the modify dialog.
            QVERIFY(list->grid->locate("g_sn", "KIT1"));
            whenModal([&] {
                auto *d = modal<TF_Spxxgl_Modi>();
                QVERIFY(d);
                QCOMPARE(d->windowTitle(), QStringLiteral("修改商品"));
                QCOMPARE(d->g_sn->text(), QStringLiteral("KIT1"));
                QVERIFY(d->chkTssp->isChecked() && d->grpKit->isVisible());
                KitSection *kit = d->grpKit;
                QCOMPARE(kitLines(kit), (QStringList{"A1:2", "B1:1", "C1:4"}));
                QVERIFY(kit->grid->locate("pl_gsn", "B1"));
                whenModal([] {
                    auto *sele = modal<TF_Spxxgl_Sele>();
                    QVERIFY(sele);
                    QCOMPARE(sele->windowTitle(), QStringLiteral("修改配料"));
                    sele->pl_sl->setText("1.5");
                    emit sele->pl_sl->textEdited("1.5");
                    click(sele->btnOK);
                });
                click(kit->btnModi);
                QCOMPARE(kitLines(kit), (QStringList{"A1:2", "B1:1.5", "C1:4"}));
                // Opened again, the component dialog shows the fraction.
                QVERIFY(kit->grid->locate("pl_gsn", "B1"));
                whenModal([&p] {
                    auto *sele = modal<TF_Spxxgl_Sele>();
                    QVERIFY(sele);
                    QCOMPARE(sele->pl_sl->value(), Decimal::fromString("1.5"));
                    test::keepScreenshot(sele, "spxxgl_sele.png", p.dir);
                    click(sele->btnExit);
                });
                click(kit->btnModi);
                click(kit->btnAdd); // the goods panel beside the components, for the picture
                test::keepScreenshot(d, "spxxgl_modi_kit.png", p.dir);
                click(kit->btnGoodsExit);
                click(d->btnExit);
            });
            click(list->btnModi);
            QCOMPARE(p.value("select pl_sl from jxc_plxx where g_sn='KIT1' and pl_gsn='B1'"), QStringLiteral("1.5"));

            // 3. The kit copied into a new goods.
            whenModal([&] {
                auto *d = modal<TF_GoodsAdd>();
                QVERIFY(d);
                QCOMPARE(d->gc_name->text(), QStringLiteral("默认类别")); // remembered
                d->g_sn->setText("KIT2");
                d->g_name->setText(QStringLiteral("五金套装二"));
                d->chkTssp->setChecked(true);
                QVERIFY(kitLines(d->grpKit).isEmpty());
                click(d->grpKit->btnCopy);
                QVERIFY(!d->grpKit->gridGoods->locate("g_sn", "A1")); // kits only
                QVERIFY(d->grpKit->gridGoods->locate("g_sn", "KIT1"));
                click(d->grpKit->btnGoodsOK);
                QCOMPARE(kitLines(d->grpKit), (QStringList{"A1:2", "B1:1.5", "C1:4"}));
                click(d->btnSave);
                click(d->btnExit);
            });
            click(list->btnAdd);
            QCOMPARE(p.value("select group_concat(pl_gsn||':'||pl_sl) from jxc_plxx where g_sn='KIT2'"),
                     QStringLiteral("A1:2,B1:1.5,C1:4"));

            // 4. The kit's code changes; its rows and the kit that was copied stay whole.
            QVERIFY(list->grid->locate("g_sn", "KIT1"));
            whenModal([&] {
                auto *d = modal<TF_Spxxgl_Modi>();
                QVERIFY(d);
                d->g_sn->setText("KIT9");
                test::activate(d);
                QTest::keyClick(d, Qt::Key_F5);
                QVERIFY(!d->isVisible());
            });
            click(list->btnModi);
            QCOMPARE(list->grid->currentValue("g_sn").toString(), QStringLiteral("KIT9"));
            QCOMPARE(p.value("select count(*) from jxc_plxx where g_sn='KIT1'"), QStringLiteral("0"));
            QCOMPARE(p.value("select group_concat(pl_gsn||':'||pl_sl) from jxc_plxx where g_sn='KIT9'"),
                     QStringLiteral("A1:2,B1:1.5,C1:4"));
            QCOMPARE(p.value("select g_sn from jxc_goodslist where gl_flag='qc' and g_name=?", {QStringLiteral("五金套装")}),
                     QStringLiteral("KIT9"));

            // 5. Price tags of every goods to the preview and a PDF file.
            const QString pdf = test::artifactFile(p.dir, "price_tags.pdf");
            whenModal([&] {
                auto *preview = modal<ReportPreview>();
                QVERIFY(preview);
                const QStringList texts = preview->report().texts();
                QVERIFY(texts.contains(QStringLiteral("标价签")));
                QVERIFY(texts.contains(QStringLiteral("KIT9")));
                QVERIFY(texts.contains(QStringLiteral("晨光商行")));
                QVERIFY(texts.contains(QStringLiteral("12.50")));
                QVERIFY(texts.contains(QStringLiteral("优惠商品"))); // every goods, the discount goods too
                QString error;
                QVERIFY2(preview->exportTo(ReportPreview::Format::Pdf, pdf, &error), qPrintable(error));
                test::keepScreenshot(preview, "price_tags_preview.png", p.dir);
                preview->reject();
            });
            list->actTagAll->trigger();
            QCOMPARE(head(pdf, 4), QByteArray("%PDF"));

            // The focused goods alone, and the goods list as the grid shows it.
            QVERIFY(list->grid->locate("g_sn", "B1"));
            whenModal([] {
                auto *preview = modal<ReportPreview>();
                QVERIFY(preview);
                QCOMPARE(preview->report().texts().count(QStringLiteral("标价签")), 1);
                QVERIFY(preview->report().texts().contains(QStringLiteral("螺母")));
                preview->reject();
            });
            list->actTagOne->trigger();
            list->edtKey->setText("KIT");
            whenModal([] {
                auto *preview = modal<ReportPreview>();
                QVERIFY(preview);
                const QStringList texts = preview->report().texts();
                QVERIFY(texts.contains(QStringLiteral("配件基本信息")));
                QVERIFY(texts.contains(QStringLiteral("KIT9")) && texts.contains(QStringLiteral("KIT2")));
                QVERIFY(!texts.contains(QStringLiteral("A1")));
                preview->reject();
            });
            click(list->btnPrint);
            click(list->btnExit);
        });
        QCOMPARE(p.box.errors(), QStringList());
    }

    // The short-code dialog opened from the list inside the main window finds its goods.
    void shortCodeThroughTheMainWindow()
    {
        test::Program p;
        goods(p, "A1", QStringLiteral("螺丝"));
        p.loginAs();
        p.open<TF_Spxxgl>(kGoodsButton, [&](TF_Spxxgl *list) {
            QVERIFY(list->grid->locate("g_sn", "A1"));
            whenModal([] {
                auto *d = modal<TF_Spxxgl_JmModi>();
                QVERIFY(d);
                QCOMPARE(d->lblName->text(), QStringLiteral("螺丝"));
                QCOMPARE(d->g_jm->text(), QStringLiteral("LS"));
                d->g_jm->setText("ls2");
                click(d->btnSave);
            });
            list->actJmModi->trigger();
            QCOMPARE(list->grid->currentValue("g_jm").toString(), QStringLiteral("LS2"));
            click(list->btnExit);
        });
        QCOMPARE(p.value("select g_jm from jxc_goods where g_sn='A1'"), QStringLiteral("LS2"));
    }

    // 导入 and the kit import open their windows by class name; the kit import is
    // handed the owner of the kit rows it writes: for a goods being entered, the entry
    // key of its add dialog.
    void importsGoByClassName()
    {
        test::Program p;
        p.loginAs();
        QStringList opened;
        for (const QString &cls : {QStringLiteral("TF_Spxxgl_Import"), QStringLiteral("TF_Spxxgl_PlImport")})
            WindowRegistry::instance().add(cls, [&opened, cls](QWidget *parent) {
                return new ArgumentWindow(cls, &opened, parent);
            });
        QString entry;
        p.open<TF_Spxxgl>(kGoodsButton, [&](TF_Spxxgl *list) {
            click(list->btnImport);
            whenModal([&] {
                auto *d = modal<TF_GoodsAdd>();
                QVERIFY(d);
                entry = d->grpKit->owner();
                d->chkTssp->setChecked(true);
                click(d->grpKit->btnImport);
                click(d->btnExit);
            });
            click(list->btnAdd);
            click(list->btnExit);
        });
        WindowRegistry::instance().remove(QStringLiteral("TF_Spxxgl_Import"));
        WindowRegistry::instance().remove(QStringLiteral("TF_Spxxgl_PlImport"));
        QVERIFY2(isEntryKey(entry), qPrintable(entry));
        QCOMPARE(opened, (QStringList{"TF_Spxxgl_Import:", "TF_Spxxgl_PlImport:" + entry}));
        QCOMPARE(p.box.informations(), QStringList());
    }

    // Components imported for a goods being entered wait under its add dialog's entry key,
    // not under the operator's name: a second add dialog of the same operator (in another
    // copy of the program, or the quick one of a document window) neither lists them nor
    // takes them when it saves its own goods.
    void importedComponentsKeepToTheirDialog()
    {
        test::Program p;
        p.loginAs();
        for (const char *sn : {"A1", "A2", "A3"})
            goods(p, QString::fromLatin1(sn), QStringLiteral("配件") + QString::fromLatin1(sn));
        const auto import = [&](const QString &entry, const QList<QStringList> &rows) {
            XlsSheet sheet;
            sheet.name = QStringLiteral("Sheet1");
            sheet.captions = QStringList{QStringLiteral("配料编号"), QStringLiteral("数量")};
            sheet.rows = rows;
            const StageCounts c = stageLines(p.db(), LineImportKind::Kit, sheet, entry, QStringLiteral("admin"));
            importStagedLines(p.db(), LineImportKind::Kit, entry, QStringLiteral("admin"), c);
        };
        const QString other = newEntryKey(p.db()); // the other dialog, under the same operator
        import(other, {{"A1", "5"}});
        p.open<TF_Spxxgl>(kGoodsButton, [&](TF_Spxxgl *list) {
            whenModal([&] {
                auto *d = modal<TF_GoodsAdd>();
                QVERIFY(d);
                click(d->btnClass);
                click(d->btnClassOK);
                d->chkTssp->setChecked(true);
                import(d->grpKit->owner(), {{"A1", "2"}, {"A2", "1"}});
                d->grpKit->reload();
                QCOMPARE(d->grpKit->lineCount(), 2);
                d->g_sn->setText(QStringLiteral("K100"));
                d->g_name->setText(QStringLiteral("组合装"));
                click(d->btnSave);
                click(d->btnExit);
            });
            click(list->btnAdd);
            click(list->btnExit);
        });
        QCOMPARE(p.value("select group_concat(pl_gsn || ':' || pl_sl, ',') from jxc_plxx where g_sn = 'K100'"),
                 QStringLiteral("A1:2,A2:1"));
        QCOMPARE(p.value("select group_concat(pl_gsn || ':' || pl_sl, ',') from jxc_plxx where g_sn = ?", {other}),
                 QStringLiteral("A1:5"));
        QCOMPARE(p.box.informations(), QStringList());
    }
};

QTEST_MAIN(TstGoodsE2e)
#include "tst_goodse2e.moc"
