// The report design window and the report designer, offscreen: which template
// a button opens, editing a template with mouse, keys and the property panel,
// saving it so the next print shows the change, the sample preview, closing
// with changes, missing and unreadable files, and screenshots.
#include "core/Comm.h"
#include "core/appPaths.h"
#include "core/system/bbsj.h"
#include "core/system/bbsjLogic.h"
#include "core/coreWindows.h"
#include "core/report/reportDesigner.h"
#include "core/report/reportPreview.h"
#include "core/topbar/skin.h"
#include "core/widgets/windowRegistry.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QAction>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace jxc;

namespace {

// Runs `step` on the next modal dialog once its event loop runs; a dialog the
// step leaves open (a failed check) is closed, so no test waits for ever.
void whenModal(std::function<void(QDialog *)> step)
{
    // The zero timer fires inside the dialog's own event loop, so whenModal has to be called
    // before the click that opens the dialog. That click returns once the dialog is closed, which
    // is why steps may capture the test's local variables by reference.
    QTimer::singleShot(0, qApp, [step = std::move(step)] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!d) {
            QTest::qFail("no modal dialog", __FILE__, __LINE__);
            return;
        }
        // A failed QVERIFY inside the step returns from the step alone. The test function carries
        // on after its click with the failure already recorded.
        step(d);
        // The qualified call skips overrides of done, so closing a leftover dialog cannot raise a
        // question of its own.
        if (d->isVisible())
            d->QDialog::done(QDialog::Rejected);
    });
}

// Gives the band and text index of the first field with this name. With no match it returns a
// default DesignRef, whose isText() is false; the tests use that to show that a field was deleted.
DesignRef findText(const ReportTemplate &t, const QString &name)
{
    for (int b = 0; b < t.bands.size(); ++b)
        for (int i = 0; i < t.bands.at(b).texts.size(); ++i)
            if (t.bands.at(b).texts.at(i).name == name)
                return {b, i};
    return {};
}

// The reference points into the template's own lists, so it must not be kept across adding or
// deleting fields or bands; the tests look the field up again by name instead. An unknown name
// ends the program, as there is no field to refer to.
const ReportText &textNamed(const ReportTemplate &t, const QString &name)
{
    const DesignRef ref = findText(t, name);
    if (!ref.isText())
        qFatal("no field %s", qPrintable(name));
    return t.bands.at(ref.band).texts.at(ref.text);
}

// Sends the event straight to the widget and returns when it has been handled. As in Qt's own
// events, a move names no button of its own and the held buttons go in the separate argument.
void mouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Goes through the middle point so that the widget sees two moves before the release. The release
// passes NoButton because the left button is no longer held by then.
void drag(QWidget *w, const QPoint &from, const QPoint &to)
{
    mouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    mouse(w, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void click(QWidget *w, const QPoint &at)
{
    mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

// Screen pixels of a length in millimetres on the designer's sheet.
int px(double mm)
{
    // Rounded because mouse positions are whole pixels.
    return qRound(mm * DesignSheet::kDotsPerMm);
}

// A missing file gives an empty array, so comparing with non-empty content also proves that the
// file exists.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void keepPicture(const QImage &image, const test::TempProgramDir &dir, const QString &name)
{
    // Without the variable the picture goes into the test's own program folder.
    const QString keep = qEnvironmentVariable("JXC_TEST_ARTIFACTS");
    const QString path = keep.isEmpty() ? dir.file(name) : keep + QLatin1Char('/') + name;
    // On a failed save this returns from the helper alone, but the calling test is still marked as
    // failed.
    QVERIFY2(image.save(path), qPrintable(path));
}

// An open account set with the built-in administrator's role logged in.
struct Fixture {
    test::AccountSet set;
    // Stands in for the message boxes: tests queue their answers before the action that asks, and
    // afterwards read back which questions and errors came up.
    test::ScriptedMsgBox box;

    // The login state is shared by the whole process, so it is cleared here and again in the
    // destructor; otherwise one test's role would still be logged in during the next.
    Fixture()
    {
        loginState().clear();
        loginState().roleSn = QStringLiteral("100001");
    }
    ~Fixture() { loginState().clear(); }
    // Right qtcz 13 (显示商品成本价) of the logged-in role.
    void setCostRight(bool granted)
    {
        // The string grants all 32 rights. Right 13 counts from 1 and therefore sits at index 12.
        QString rights(32, QLatin1Char('1'));
        rights[12] = granted ? QLatin1Char('1') : QLatin1Char('0');
        set.db().exec("UPDATE jxc_role SET qtcz=? WHERE r_sn='100001'", {rights});
    }
    // The account set's report folder, where the design window saves its templates; a copy here is
    // preferred to the shipped one.
    QString reportFile(const QString &name) { return set.dir.file(QStringLiteral("report/") + name); }
    // The shipped purchase template as the designer gets it from the window.
    Report shippedCgjh()
    {
        Report r;
        // templatePath leads to the shipped file as long as no saved copy exists, so call this
        // before a test saves cgjh.fr3.
        if (!r.loadFromFile(Report::templatePath(QStringLiteral("cgjh.fr3"))))
            qFatal("%s", qPrintable(r.loadError()));
        return r;
    }
};

} // namespace

// Every test function builds its own Fixture, so saved templates, rights and queued answers do not
// carry over and the functions can run singly.
class TstBbsjWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void templateByRight_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("costRight");
        QTest::addColumn<QString>("file");
        // The purchase templates come in pairs, and without the cost right the file ending in 2 is
        // opened. Sales has one template, so its row expects spxs.fr3 even with the right
        // withheld.
        QTest::newRow("purchase receipt with cost prices") << "btnCgjh" << true << "cgjh.fr3";
        QTest::newRow("purchase receipt without") << "btnCgjh" << false << "cgjh2.fr3";
        QTest::newRow("purchase return with cost prices") << "btnCgth" << true << "cgth.fr3";
        QTest::newRow("purchase return without") << "btnCgth" << false << "cgth2.fr3";
        QTest::newRow("sales: one template") << "btnSpxs" << false << "spxs.fr3";
        QTest::newRow("payables detail") << "btnYfkmxb" << true << "yfkmxb.fr3";
    }
    void templateByRight()
    {
        QFETCH(QString, button);
        QFETCH(bool, costRight);
        QFETCH(QString, file);
        Fixture f;
        f.setCostRight(costRight);
        TF_Bbsj w(f.set.dm);
        w.show();
        QString opened;
        bool notice = false;
        whenModal([&](QDialog *d) {
            auto *designer = qobject_cast<ReportDesigner *>(d);
            QVERIFY(designer);
            opened = designer->savePath();
            // Has to be read before reject, since a label in a closed dialog is no longer visible.
            notice = designer->lblNotice->isVisible();
            designer->reject();
        });
        QTest::mouseClick(w.button(button), Qt::LeftButton);
        // The path to save to is in the account set's report folder even though the template
        // itself came from the shipped files. The comparison waits until the click has returned,
        // when the step has filled in the variables.
        QCOMPARE(opened, f.reportFile(file));
        // Every template ships, so none says its file is missing.
        QVERIFY(!notice);
        // Closing an unchanged designer asks nothing.
        QVERIFY(f.box.shown().empty());
    }

    // Open the purchase receipt, change it with the mouse, the keys and the
    // property panel, save, and print it again.
    void designSaveAndPrint()
    {
        Fixture f;
        f.setCostRight(true);
        TF_Bbsj w(f.set.dm);
        w.show();
        whenModal([&](QDialog *d) {
            auto *designer = qobject_cast<ReportDesigner *>(d);
            QVERIFY(designer);
            DesignSheet *sheet = designer->sheet;
            // A reference to the template being edited, so the checks below see each change
            // without fetching it again.
            const ReportTemplate &t = designer->reportTemplate();
            QCOMPARE(t.name, QStringLiteral("采购入库单"));

            // Move the title 10 mm right, then size it from its corner by 5 x 2 mm.
            const DesignRef title = findText(t, "Title");
            QRect r = sheet->textRect(title);
            // Grabbing the middle moves the field, while grabbing the corner further down sizes
            // it.
            drag(sheet, r.center(), r.center() + QPoint(px(10), 0));
            QCOMPARE(sheet->selectedText(), title);
            // The field has moved, so its rectangle is fetched again; the old corner would now be
            // 10 mm off.
            r = sheet->textRect(title);
            drag(sheet, r.bottomRight(), r.bottomRight() + QPoint(px(5), px(2)));
            const ReportText &moved = textNamed(t, "Title");
            // The left edge goes from 55 to 65 mm by the move, and the 5 x 2 mm drag takes the
            // size from 80 x 11 to 85 x 13.
            QCOMPARE(QRectF(moved.x, moved.y, moved.width, moved.height), QRectF(65, 15, 85, 13));
            // The property panel follows changes made with the mouse.
            QCOMPARE(designer->spLeft->value(), 65.0);
            QVERIFY(designer->isModified());
            // One grid step right; Shift+Down makes it one step taller.
            QTest::keyClick(sheet, Qt::Key_Right);
            QTest::keyClick(sheet, Qt::Key_Down, Qt::ShiftModifier);
            QCOMPARE(textNamed(t, "Title").x, 65.5);
            QCOMPARE(textNamed(t, "Title").height, 13.5);

            // Text, font, alignment and frame from the property panel.
            designer->edText->setPlainText("入库单");
            designer->cbFont->setCurrentText("黑体");
            designer->spFontSize->setValue(18);
            designer->chkItalic->setChecked(true);
            designer->cbHAlign->setCurrentIndex(2);
            designer->chkFrameTop->setChecked(true);
            designer->spFrameWidth->setValue(0.3);

            // The summary band can be dragged no higher than its lowest field (35 mm).
            const int summary = 3;
            // Confirms that index 3 is the summary band before the drag relies on it.
            QCOMPARE(t.bands.at(summary).type, ReportBandType::Summary);
            const QRect body = sheet->bandBodyRect(summary);
            // QRect::bottom() is one pixel less than top plus height, so the edge is worked out
            // from the height to land on the band's border.
            const QPoint edge(body.center().x(), body.top() + body.height());
            // Pulls 20 mm upwards, more than the band can give, so the height stops at the limit.
            drag(sheet, edge, edge - QPoint(0, px(20)));
            QCOMPARE(t.bands.at(summary).height, 35.0);

            // A new field where the operator clicked in the summary.
            click(sheet, sheet->toPixels(summary, 80, 22));
            QCOMPARE(sheet->selectedBand(), summary);
            QTest::mouseClick(designer->btnAddText, Qt::LeftButton);
            QCOMPARE(textNamed(t, "Text1").x, 80.0);
            // The new field is selected as soon as it is added, so this text goes to it and not to
            // the title.
            designer->edText->setPlainText("审核：[Checker]");

            // Delete a field with the Delete key.
            sheet->selectText(findText(t, "TotalBlank"));
            // The key goes to the sheet, which deletes its selected field; in the text box the
            // same key would edit the text.
            QTest::keyClick(sheet, Qt::Key_Delete);
            QVERIFY(!findText(t, "TotalBlank").isText());

            QTest::mouseClick(designer->btnSave, Qt::LeftButton);
            QVERIFY(!designer->isModified());
            // Nothing is unsaved any more, so closing raises no question. One that did come up
            // would show in the check of the message boxes after the click.
            designer->reject();
        });
        QTest::mouseClick(w.button("btnCgjh"), Qt::LeftButton);
        QVERIFY2(f.box.shown().empty(), qPrintable(f.box.errors().join('\n')));

        ReportTemplate saved;
        // Loads into a separate template, so the checks below see what is on disk and not what the
        // designer held in memory.
        QVERIFY(saved.load(f.reportFile("cgjh.fr3")));
        const ReportText &title = textNamed(saved, "Title");
        QCOMPARE(title.text, QStringLiteral("入库单"));
        // The test ticked italic alone; the other style flag that is set comes from the shipped
        // title.
        QCOMPARE(title.font, (ReportFont{QStringLiteral("黑体"), 18, true, true, false}));
        QCOMPARE(title.hAlign, ReportHAlign::Right);
        // The top line was added in the panel, and the bottom one was already in the shipped
        // title.
        QCOMPARE(title.frames, FrameTop | FrameBottom);
        QCOMPARE(title.frameWidth, 0.3);
        QCOMPARE(QRectF(title.x, title.y, title.width, title.height), QRectF(65.5, 15, 85, 13.5));
        QCOMPARE(textNamed(saved, "Text1").text, QStringLiteral("审核：[Checker]"));
        QVERIFY(!findText(saved, "TotalBlank").isText());

        // The next print of a purchase receipt reads the changed file.
        Report print;
        // Since the save, the lookup finds the copy in the report folder before the shipped file.
        QCOMPARE(Report::templatePath("cgjh.fr3"), f.reportFile("cgjh.fr3"));
        QVERIFY(print.loadFromFile(Report::templatePath("cgjh.fr3")));
        // Fills the [Checker] placeholder typed into the new field.
        print.setVariable("Checker", "张三");
        ResultSet rows;
        rows.columns = {"gl_djh", "g_name", "jh_sl", "jh_zje"};
        rows.rows = {{"CJ240105010001", "铅笔", 2, 3.5}};
        // The name has to be the one the template's band refers to, or the rows would not reach
        // it.
        print.setDataset("frxDBDataset1", rows);
        const QStringList texts = print.prepare().texts();
        QVERIFY(texts.contains("入库单"));
        QVERIFY(texts.contains("审核：张三"));
        // The list is searched for a whole text, so this proves that no field prints the old title
        // by itself.
        QVERIFY(!texts.contains("采购入库单"));
    }

    // A template saved from the designer wins over the shipped one until 恢复默认
    // deletes the saved copy (after a question); the menu lists only saved copies.
    void restoreBringsTheShippedTemplateBack()
    {
        Fixture f;
        TF_Bbsj w(f.set.dm);
        w.show();
        // The menu is filled when it is about to show. Emitting the signal by hand refills it
        // without opening a popup, and a disabled entry is reported as "-".
        const auto items = [&w] {
            Q_EMIT w.restoreMenu->aboutToShow();
            QStringList out;
            for (QAction *a : w.restoreMenu->actions())
                out << (a->isEnabled() ? a->text() : QStringLiteral("-"));
            return out;
        };
        // With no saved copy the menu holds one disabled entry.
        QCOMPARE(items(), QStringList{"-"});
        const QString shipped = Report::templatePath(QStringLiteral("spxs.fr3"));
        QVERIFY(!shipped.startsWith(f.set.dir.path()));
        // QFile::copy does not create folders, so the target folder must exist first.
        QDir().mkpath(f.set.dir.file("report"));
        for (const char *name : {"spxs.fr3", "cgjh2.fr3"})
            QVERIFY(QFile::copy(Report::templatePath(QString::fromLatin1(name)), f.reportFile(QString::fromLatin1(name))));
        QCOMPARE(Report::templatePath(QStringLiteral("spxs.fr3")), f.reportFile("spxs.fr3"));
        // The purchase entry comes first although its file was copied second, so position 1 below
        // is the sales template.
        QCOMPARE(items(), (QStringList{"采购入库单（report/cgjh2.fr3）", "商品销售单（report/spxs.fr3）"}));

        // A No must leave the saved copy in place; the same entry is then triggered again with a
        // Yes.
        f.box.answer(MsgBox::No);
        w.restoreMenu->actions().at(1)->trigger();
        QVERIFY(QFile::exists(f.reportFile("spxs.fr3")));
        f.box.answer(MsgBox::Yes);
        w.restoreMenu->actions().at(1)->trigger();
        QCOMPARE(f.box.questions().last(), QStringLiteral("您确定要将商品销售单的模板（report/spxs.fr3）恢复为默认吗？"));
        QVERIFY(!QFile::exists(f.reportFile("spxs.fr3")));
        // With the saved copy gone, the lookup falls back to the path remembered at the start.
        QCOMPARE(Report::templatePath(QStringLiteral("spxs.fr3")), shipped);
        QCOMPARE(items(), QStringList{"采购入库单（report/cgjh2.fr3）"});
        QVERIFY(f.box.errors().isEmpty());
    }

    // The preview shows the template as it stands, unsaved changes included,
    // over sample data.
    void previewWithSampleData()
    {
        Fixture f;
        ReportDesigner designer(f.shippedCgjh(), f.reportFile("cgjh.fr3"));
        designer.show();
        designer.sheet->selectText(findText(designer.reportTemplate(), "Title"));
        designer.edText->setPlainText("入库单（样张）");
        QStringList texts;
        QString title;
        whenModal([&](QDialog *d) {
            auto *preview = qobject_cast<ReportPreview *>(d);
            QVERIFY(preview);
            // Copied out while the preview is still open, for checking after the click has
            // returned.
            texts = preview->report().texts();
            title = preview->windowTitle();
            preview->reject();
        });
        QTest::mouseClick(designer.btnPreview, Qt::LeftButton);
        // The window title uses the template's name, which stays the same when the text of the
        // Title field is edited.
        QCOMPARE(title, QStringLiteral("打印预览 - 采购入库单"));
        // In the sample data a variable prints its own name, as comName does, and a dataset field
        // prints its name with a row number, as in gl_djh1 and g_name3.
        for (const char *want : {"入库单（样张）", "comName", "单号：gl_djh1", "g_name3", "63.00"})
            QVERIFY2(texts.contains(QString::fromUtf8(want)), want);
        QVERIFY(!QFile::exists(f.reportFile("cgjh.fr3")));   // a preview saves nothing
        // The edited title is still unsaved, so closing asks; No lets the designer close without
        // writing the file.
        f.box.answer(MsgBox::No);
        designer.reject();
    }

    void closeWithChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("save") << int(MsgBox::Yes);
        QTest::newRow("discard") << int(MsgBox::No);
    }
    void closeWithChanges()
    {
        QFETCH(int, answer);
        Fixture f;
        ReportDesigner designer(f.shippedCgjh(), f.reportFile("cgjh.fr3"));
        designer.show();
        designer.sheet->selectText(findText(designer.reportTemplate(), "Note"));
        designer.edText->setPlainText("说明：[Note]");
        f.box.answer(MsgBox::Answer(answer));
        designer.reject();
        QCOMPARE(f.box.questions(), QStringList{"模板已修改，是否保存？"});
        QVERIFY(!designer.isVisible());
        ReportTemplate saved;
        // The report folder starts without this file, so loading succeeds after a Yes and has to
        // fail after a No.
        QCOMPARE(saved.load(f.reportFile("cgjh.fr3")), answer == MsgBox::Yes);
        if (answer == MsgBox::Yes)
            QCOMPARE(textNamed(saved, "Note").text, QStringLiteral("说明：[Note]"));
    }

    // A missing file opens the starter template and is created on save; an
    // unreadable one is kept as .bak before it is replaced.
    void missingAndUnreadableFiles()
    {
        Fixture f;
        // No shipped templates to fall back on: spxs.fr3 is missing.
        const QByteArray shippedDir = qgetenv("JXC_RESOURCES_DIR");
        QTemporaryDir noTemplates;
        // templatePath would otherwise find the shipped spxs.fr3, and the missing-file case could
        // not arise.
        qputenv("JXC_RESOURCES_DIR", noTemplates.path().toUtf8());
        // The destructor puts the variable back even when a failed check leaves the function
        // early. Being declared after the temporary folder, it runs before that folder is removed.
        struct Restore {
            QByteArray dir;
            ~Restore() { qputenv("JXC_RESOURCES_DIR", dir); }
        } restore{shippedDir};
        QDir().mkpath(f.set.dir.file("report"));
        {
            QFile bad(f.reportFile("xsth.fr3"));
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("not a template");
        }
        TF_Bbsj w(f.set.dm);
        w.show();
        struct Case { QString button, file, notice; };
        // The first file does not exist and the second holds text that is no template. Both open
        // the same five-band starter, with different notices.
        for (const Case &c : {Case{"btnSpxs", "spxs.fr3", "打印模板文件不存在"},
                              Case{"btnXsth", "xsth.fr3", "打印模板文件无法读取"}}) {
            whenModal([&](QDialog *d) {
                auto *designer = qobject_cast<ReportDesigner *>(d);
                QVERIFY(designer);
                QVERIFY2(designer->lblNotice->text().startsWith(c.notice), qPrintable(designer->lblNotice->text()));
                QCOMPARE(designer->reportTemplate().bands.size(), 5);
                // A new field goes into the selected band, so one is chosen first.
                designer->sheet->selectBand(0);
                QTest::mouseClick(designer->btnAddText, Qt::LeftButton);
                designer->edText->setPlainText("[comName]");
                QTest::mouseClick(designer->btnSave, Qt::LeftButton);
                // Saving turns the file into a readable template, and the notice goes away.
                QVERIFY(designer->lblNotice->isHidden());
                designer->reject();
            });
            QTest::mouseClick(w.button(c.button), Qt::LeftButton);
            ReportTemplate saved;
            QString error;
            QVERIFY2(saved.load(f.reportFile(c.file), &error), qPrintable(error));
            // The starter template is named after its file, so spxs.fr3 gives spxs.
            QCOMPARE(saved.name, QFileInfo(c.file).completeBaseName());
            QCOMPARE(textNamed(saved, "Text1").text, QStringLiteral("[comName]"));
        }
        // There was no earlier file to keep, so saving over the missing one leaves no backup.
        QVERIFY(!QFile::exists(f.reportFile("spxs.fr3.bak")));
        QCOMPARE(fileBytes(f.reportFile("xsth.fr3.bak")), QByteArray("not a template"));
        QVERIFY(f.box.shown().empty());
    }

    // A save that fails says so and keeps the changes; closing then asks again
    // and stays open while the save keeps failing.
    void saveFailureKeepsChanges()
    {
        Fixture f;
        // An ordinary file stands where the path needs a folder, so nothing can be created below
        // it whatever the user's permissions are.
        QFile blocker(f.set.dir.file("blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        ReportDesigner designer(f.shippedCgjh(), f.set.dir.file("blocker/cgjh.fr3"));
        designer.show();
        designer.sheet->selectBand(0);
        QTest::mouseClick(designer.btnAddText, Qt::LeftButton);
        QTest::mouseClick(designer.btnSave, Qt::LeftButton);
        QCOMPARE(f.box.errors().size(), 1);
        QVERIFY(f.box.errors().first().startsWith("模板保存失败：" + f.set.dir.file("blocker/cgjh.fr3")));
        QVERIFY(designer.isModified());

        // Yes makes closing try the save again. It fails a second time, so a second error is shown
        // and the designer stays open with its changes.
        f.box.answer(MsgBox::Yes);
        designer.reject();
        QVERIFY(designer.isVisible());
        QCOMPARE(f.box.errors().size(), 2);
        // No gives up the changes, which is the way out while the file cannot be written.
        f.box.answer(MsgBox::No);
        designer.reject();
        QVERIFY(!designer.isVisible());
    }

    void deleteBandAsksWhenItHoldsFields()
    {
        Fixture f;
        ReportDesigner designer(f.shippedCgjh(), f.reportFile("cgjh.fr3"));
        designer.show();
        const ReportTemplate &t = designer.reportTemplate();
        designer.sheet->selectBand(4);
        // The answers are used up in the order queued: No for the first press, Yes for the second.
        f.box.answer(MsgBox::No).answer(MsgBox::Yes);
        QTest::mouseClick(designer.btnDeleteBand, Qt::LeftButton);
        // The count goes through a reference to the live template, so it shows whether the press
        // removed the band.
        QCOMPARE(t.bands.size(), 5);
        QTest::mouseClick(designer.btnDeleteBand, Qt::LeftButton);
        QCOMPARE(t.bands.size(), 4);
        QVERIFY(!t.band(ReportBandType::PageFooter));
        // Both presses ask the same question, which names the band and the number of fields that
        // would go with it.
        QCOMPARE(f.box.questions(), QStringList(2, "确定删除“页脚”栏及其中的 1 个文本框吗？"));
        // An empty band goes without a question.
        designer.addBandClick(ReportBandType::ReportTitle);
        QCOMPARE(t.bands.at(designer.sheet->selectedBand()).type, ReportBandType::ReportTitle);
        QTest::mouseClick(designer.btnDeleteBand, Qt::LeftButton);
        QVERIFY(!t.band(ReportBandType::ReportTitle));
        QCOMPARE(f.box.questions().size(), 2);
        // The page footer is gone and not saved, so closing asks once more.
        f.box.answer(MsgBox::No);
        designer.reject();
    }

    void screenshots()
    {
        Fixture f;
        f.setCostRight(true);
        // The skin applies to the whole program and is set back to the empty name at the end of
        // the test.
        ChangeSkin(QStringLiteral("iMaginary"));
        registerCoreWindows(WindowRegistry::instance(), f.set.dm);
        // Creates the window by name through the registry, which also proves that
        // registerCoreWindows knows it. The pointer is declared after the fixture, so the window
        // is destroyed before the account set it uses.
        std::unique_ptr<QDialog> window(WindowRegistry::instance().create("TF_Bbsj", nullptr));
        auto *w = qobject_cast<TF_Bbsj *>(window.get());
        QVERIFY(w);
        w->show();
        // The picture is taken once the window is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        keepPicture(w->grab().toImage(), f.set.dir, "bbsj.png");
        whenModal([&](QDialog *d) {
            auto *designer = qobject_cast<ReportDesigner *>(d);
            QVERIFY(designer);
            designer->sheet->selectText(findText(designer->reportTemplate(), "Title"));
            QCoreApplication::processEvents();   // the layout settles before the picture
            keepPicture(designer->grab().toImage(), f.set.dir, "reportdesigner.png");
            designer->reject();
        });
        QTest::mouseClick(w->button("btnCgjh"), Qt::LeftButton);
        ChangeSkin(QString());
        QVERIFY(f.box.shown().empty());
    }
};

QTEST_MAIN(TstBbsjWindows)
#include "tst_bbsj_windows.moc"
