// Goods pictures and short codes on screen: chosen BMP/GIF/JPEG files are saved
// as JPEG, the picture
// dialog's choose/save/clear/exit paths, and the short-code dialog with its
// character filter and the list's key search by the new code.
#include "core/Comm.h"
#include "core/appPaths.h"
#include "core/widgets/fileDialogs.h"
#include "core/widgets/listGrid.h"
#include "core/widgets/windowRegistry.h"
#include "masterdata/goodsPicture.h"
#include "masterdata/goodsPictureLogic.h"
#include "masterdata/masterdataWindows.h"
#include "masterdata/spxxgl.h"
#include "masterdata/spxxglLogic.h"
#include "tests/support/scriptedMsgBox.h"
#include "tests/support/testSupport.h"
#include "tests/support/windowTests.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace jxc;
using test::OpenFrom;
using test::whenModal;

namespace {

// A 40x30 picture: red left half, blue right half, the top-left corner transparent.
QImage sample()
{
    // The format needs an alpha channel, or the transparent corner could not be held.
    QImage img(40, 30, QImage::Format_ARGB32);
    img.fill(Qt::red);
    // Columns 0 to 19 stay red and 20 to 39 turn blue. The colour checks later read x=10 and x=30,
    // the middle of each half, far from the edge that JPEG blurs.
    for (int y = 0; y < 30; ++y)
        for (int x = 20; x < 40; ++x)
            img.setPixel(x, y, qRgb(0, 0, 255));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            img.setPixel(x, y, qRgba(0, 0, 0, 0));
    return img;
}

// The sample picture written as `name` in `format`; a GIF (which Qt reads but
// does not write) is copied from the fixture of the same picture.
QString writeSample(const QString &dir, const QString &name, const char *format)
{
    const QString file = dir + QLatin1Char('/') + name;
    // QFile::copy does not overwrite, so an existing target gives the empty string, which callers
    // take as failure.
    if (qstrcmp(format, "GIF") == 0)
        return QFile::copy(test::sourceFile(QStringLiteral("tests/fixtures/goods_sample.gif")), file) ? file : QString();
    QImage img = sample();
    // Drops the alpha channel before writing these two formats; a PNG keeps it.
    if (qstrcmp(format, "BMP") == 0 || qstrcmp(format, "JPEG") == 0)
        img = img.convertToFormat(QImage::Format_RGB32);
    // The format argument picks the encoder, not the extension. That is how the row with "a.jpg"
    // and "PNG" gets PNG data behind a .jpg name.
    if (!img.save(file, format))
        return {};
    return file;
}

// A file that cannot be opened reads as an empty array, just like an empty file.
QByteArray bytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY leaves only this helper: the failure is recorded, but the calling test goes on
// with its next step.
void click(QPushButton *b)
{
    QVERIFY(b && b->isVisible() && b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

// The dialogs are modal, so the call that opens one returns only after it closes. Each test
// therefore hands its steps to whenModal first and opens the dialog afterwards; pictures go to a
// temporary program directory.
class TstGoodsPictureWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savesChosenFileAsJpeg_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format"); // how the chosen file is written
        // The enum travels as an int, which spares it a metatype declaration.
        QTest::addColumn<int>("result");
        QTest::newRow("bmp") << "a.bmp" << "BMP" << int(PictureSave::Written);
        QTest::newRow("gif") << "a.gif" << "GIF" << int(PictureSave::Written);
        QTest::newRow("jpg") << "a.jpg" << "JPEG" << int(PictureSave::Written);
        QTest::newRow("upper-case extension") << "A.BMP" << "BMP" << int(PictureSave::Written);
        // A perfectly readable PNG is skipped for its extension alone, while the next row passes
        // the extension check and fails on its content.
        QTest::newRow("other extension") << "a.png" << "PNG" << int(PictureSave::Skipped);
        QTest::newRow("other format behind .jpg") << "a.jpg" << "PNG" << int(PictureSave::Unreadable);
        // The empty format tells the test body to write junk bytes instead of a sample picture.
        QTest::newRow("damaged bmp") << "a.bmp" << "" << int(PictureSave::Unreadable);
    }
    void savesChosenFileAsJpeg()
    {
        QFETCH(QString, name);
        QFETCH(QString, format);
        QFETCH(int, result);
        test::TempProgramDir dir;
        QString src = dir.path() + QLatin1Char('/') + name;
        if (format.isEmpty()) {
            QFile f(src);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The text starts with the BM signature of a bitmap but has no valid header behind it,
            // so a check of the first two bytes would not be enough. The file is flushed and
            // closed when f leaves this block, before the save reads it.
            f.write("BM not really a bitmap");
        } else {
            src = writeSample(dir.path(), name, format.toLatin1().constData());
            QVERIFY(!src.isEmpty());
        }
        // An earlier picture of the code is replaced only by a readable file.
        const QString target = goodsPicturePath(QStringLiteral("G1"));
        // Opening a file for writing does not create its folder, so the folder has to come first.
        QVERIFY(QDir().mkpath(goodsPictureDir()));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        // Closing flushes the bytes to disk, and leaves no open handle in the way when the save
        // replaces the file.
        old.close();

        QString error;
        QCOMPARE(int(saveGoodsPicture(QStringLiteral("G1"), src, &error)), result);
        if (result != int(PictureSave::Written)) {
            QCOMPARE(bytes(target), QByteArray("old"));
            // A skipped file is passed over without a message; an unreadable one must explain
            // itself.
            QCOMPARE(error.isEmpty(), result == int(PictureSave::Skipped));
            return;
        }
        QImageReader reader(target);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage saved = reader.read();
        QCOMPARE(saved.size(), QSize(40, 30));
        // JPEG is lossy, so the colours are held to ranges instead of the exact 255 and 0.
        QVERIFY(qRed(saved.pixel(10, 15)) > 200 && qBlue(saved.pixel(10, 15)) < 60);
        QVERIFY(qBlue(saved.pixel(30, 15)) > 200 && qRed(saved.pixel(30, 15)) < 60);
        if (format == "JPEG")
            QCOMPARE(bytes(target), bytes(src)); // a JPEG file is kept as it is
        else if (format == "GIF")
            QVERIFY(qGray(saved.pixel(1, 1)) > 200); // transparency drawn on white
    }

    void savingCreatesTheFolderAndRefusesUnsafeCodes()
    {
        test::TempProgramDir dir;
        const QString src = writeSample(dir.path(), "a.bmp", "BMP");
        // Makes sure the folder is really absent, otherwise the save below would not prove that it
        // creates it.
        QVERIFY(!QDir(goodsPictureDir()).exists());
        QCOMPARE(saveGoodsPicture(QStringLiteral("G1"), src), PictureSave::Written);
        QVERIFY(QFile::exists(dir.path() + "/picture/G1.jpg"));

        QString error;
        // Taken literally from the picture folder, this code would end at outside.jpg in the
        // program directory, the file looked for below.
        QCOMPARE(saveGoodsPicture(QStringLiteral("../outside"), src, &error), PictureSave::Failed);
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(dir.path() + "/outside.jpg"));
        // Followed as a path, this code would lead back to the existing G1.jpg. The refusal
        // therefore comes from the code itself and not from a missing file.
        QVERIFY(!deleteGoodsPicture(QStringLiteral("../picture/G1")));
        QVERIFY(QFile::exists(dir.path() + "/picture/G1.jpg"));
        QVERIFY(deleteGoodsPicture(QStringLiteral("G1")));
        QVERIFY(!QFile::exists(dir.path() + "/picture/G1.jpg"));
        // Nothing is left to delete, and that is reported as false.
        QVERIFY(!deleteGoodsPicture(QStringLiteral("G1")));
    }

    void shortCodeFieldRefusesCharacters()
    {
        for (QChar c : QStringLiteral("!#$%&',?\"@"))
            QVERIFY2(!goodsJmCharAllowed(c), qPrintable(QString(c)));
        // Lower-case letters and blanks may be typed; upper-casing and trimming are left to
        // normalizeGoodsJm.
        for (QChar c : QStringLiteral("aZ09-_.* "))
            QVERIFY2(goodsJmCharAllowed(c), qPrintable(QString(c)));
    }

    // The four openings build on each other: the first writes G7.jpg, the second needs it to show
    // a picture, the third asks for a code without one, and the last deletes it.
    void pictureDialogChoosesSavesShowsAndClears()
    {
        test::AccountSet set;
        test::ScriptedMsgBox box;
        registerMasterdataWindows(WindowRegistry::instance(), set.dm);
        const QString bmp = writeSample(set.dir.path(), "photo.bmp", "BMP");
        const QString target = set.dir.path() + "/picture/G7.jpg";
        QDialog opener;
        // Answers the file chooser with this bitmap, so that the click on btnSelect does not wait
        // for a user.
        OpenFrom files(bmp);

        // Open: empty box, stretched; choose a bitmap and save it.
        bool ran = false;
        // A QVERIFY that fails in here leaves only the lambda. The flag is set at the very end, so
        // checking it afterwards shows that all steps were reached.
        whenModal([&] {
            auto *d = qobject_cast<TF_Spxxgl_Pic *>(QApplication::activeModalWidget());
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("采集照片"));
            QCOMPARE(d->goodsSn(), QStringLiteral("G7"));
            QVERIFY(d->chkStretch->isChecked());
            QVERIFY(d->imgPic->pixmap().isNull());
            click(d->btnSelect);
            // The pixmap keeps the size of the picture even while stretching is on; only its
            // display is scaled.
            QCOMPARE(d->imgPic->pixmap().size(), QSize(40, 30));
            click(d->btnSave);
            QVERIFY(!d->isVisible());
            ran = true;
        });
        openGoodsPicture(&opener, QStringLiteral("G7"));
        QVERIFY(ran);
        QVERIFY(QFile::exists(target));
        // No code may stay pending once the dialog has closed, or it could leak into a later
        // opening.
        QVERIFY(pendingGoodsPictureSn().isEmpty());

        // Reopen: the saved picture shows; saving without a choice leaves the file alone.
        const QByteArray saved = bytes(target);
        // Without this reset the flag from the first opening would hide steps that never ran.
        ran = false;
        whenModal([&] {
            auto *d = qobject_cast<TF_Spxxgl_Pic *>(QApplication::activeModalWidget());
            QVERIFY(d);
            QVERIFY(d->chosenFile().isEmpty());
            QCOMPARE(d->imgPic->pixmap().size(), QSize(40, 30));
            d->chkStretch->setChecked(false);
            // With stretching off the label takes the picture's own size.
            QCOMPARE(d->imgPic->size(), QSize(40, 30));
            d->chkStretch->setChecked(true);
            test::keepScreenshot(d, "spxxgl_pic.png", set.dir);
            click(d->btnSave);
            ran = true;
        });
        openGoodsPicture(&opener, QStringLiteral("G7"));
        QVERIFY(ran);
        // Comparing bytes also catches a needless second JPEG encoding, which would still look
        // right on screen.
        QCOMPARE(bytes(target), saved);

        // Another code shows no picture; clearing deletes at once and 退出 does not bring it back.
        ran = false;
        whenModal([&] {
            auto *d = qobject_cast<TF_Spxxgl_Pic *>(QApplication::activeModalWidget());
            QVERIFY(d);
            QVERIFY(d->imgPic->pixmap().isNull());
            ran = true;
        });
        openGoodsPicture(&opener, QStringLiteral("G8"));
        QVERIFY(ran);
        ran = false;
        whenModal([&] {
            auto *d = qobject_cast<TF_Spxxgl_Pic *>(QApplication::activeModalWidget());
            QVERIFY(d);
            // The clear link is text inside a label, so its signal is emitted directly instead of
            // aiming a mouse click at it.
            emit d->lblClear->linkActivated(QStringLiteral("clear"));
            // Checked while the dialog is still open, which shows that the deletion does not wait
            // for a save.
            QVERIFY(!QFile::exists(target));
            QVERIFY(d->imgPic->pixmap().isNull());
            click(d->btnExit);
            ran = true;
        });
        openGoodsPicture(&opener, QStringLiteral("G7"));
        QVERIFY(ran);
        QVERIFY(!QFile::exists(target));
        QVERIFY(box.errors().isEmpty());
    }

    // The refused file must not linger as the chosen one: the save that follows then has nothing
    // to write and adds no second message, so exactly one error is expected in the end.
    void pictureDialogRefusesAnUnreadableFile()
    {
        test::AccountSet set;
        test::ScriptedMsgBox box;
        registerMasterdataWindows(WindowRegistry::instance(), set.dm);
        const QString fake = set.dir.path() + "/fake.jpg";
        QFile f(fake);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        // Puts the text on disk before the dialog tries to read it as a picture.
        f.close();
        QDialog opener;
        OpenFrom files(fake);
        whenModal([&] {
            auto *d = qobject_cast<TF_Spxxgl_Pic *>(QApplication::activeModalWidget());
            QVERIFY(d);
            click(d->btnSelect);
            QVERIFY(d->chosenFile().isEmpty());
            click(d->btnSave);
        });
        openGoodsPicture(&opener, QStringLiteral("G1"));
        QCOMPARE(box.errors().size(), 1);
        QVERIFY(!QFile::exists(set.dir.path() + "/picture/G1.jpg"));
    }

    // Three openings on the same goods: save a new code, leave without saving, then save an empty
    // one. Each is checked in the database, because the dialog shows the code as typed and not as
    // stored.
    void shortCodeDialogFromTheGoodsList()
    {
        test::AccountSet set;
        test::ScriptedMsgBox box;
        // loginState is shared by the whole process, so it is filled here and cleared at the end
        // of the test.
        loadSysPara(set.db(), loginState());
        loginState().czyName = QStringLiteral("admin");
        loginState().roleSn = QStringLiteral("100001");
        registerMasterdataWindows(WindowRegistry::instance(), set.dm);
        for (const auto &[sn, name] : {std::pair{"A1", QStringLiteral("苹果")}, std::pair{"B1", QStringLiteral("香蕉")}}) {
            GoodsEntry e;
            e.gcCid = set.value("select gc_cid from jxc_goodsclass where gc_sn='1000'");
            e.gcSn = QStringLiteral("1000");
            e.gcName = QStringLiteral("x");
            e.gSn = QString::fromLatin1(sn);
            e.gName = name;
            // The entry carries no short code, yet the goods get one from the initials of their
            // names: PG for 苹果 and XJ for 香蕉, as checked below.
            addGoods(set.db(), e, {}, QStringLiteral("admin"), 2);
        }
        TF_Spxxgl list(set.dm);
        list.show();
        // The action works on the current row, so B1 has to be selected before it is triggered.
        QVERIFY(list.grid->locate("g_sn", "B1"));

        bool ran = false;
        whenModal([&] {
            auto *d = qobject_cast<TF_Spxxgl_JmModi *>(QApplication::activeModalWidget());
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), QStringLiteral("简码修改"));
            QCOMPARE(d->lblName->text(), QStringLiteral("香蕉"));
            QCOMPARE(d->g_jm->text(), QStringLiteral("XJ"));
            d->g_jm->clear();
            // Typed key by key so that the input passes the character filter: of the eight
            // characters only b, a, n and a get through. Their case is left alone until the code
            // is stored.
            QTest::keyClicks(d->g_jm, "b!a@n'a#");
            QCOMPARE(d->g_jm->text(), QStringLiteral("bana"));
            test::keepScreenshot(d, "spxxgl_jmmodi.png", set.dir);
            click(d->btnSave);
            QVERIFY(!d->isVisible());
            ran = true;
        });
        list.actJmModi->trigger();
        QVERIFY(ran);
        QCOMPARE(set.value("select g_jm from jxc_goods where g_sn='B1'"), QStringLiteral("BANA"));
        // The other goods must keep its code, which shows that the update is limited to the
        // selected row.
        QCOMPARE(set.value("select g_jm from jxc_goods where g_sn='A1'"), QStringLiteral("PG"));
        // The list stays on the edited goods after the change; the later openings rely on that.
        QCOMPARE(list.grid->currentValue("g_sn").toString(), QStringLiteral("B1"));
        // One key is the whole code in lower case, the other only its beginning in upper case, so
        // the search must ignore case and accept a part. It also shows that the open list already
        // knows the new code.
        for (const char *key : {"bana", "BAN"}) {
            list.edtKey->setText(QString::fromLatin1(key));
            QCOMPARE(list.grid->visibleRows().size(), 1);
            QCOMPARE(list.grid->model()->text(list.grid->visibleRows().first(), "g_sn"), QStringLiteral("B1"));
        }
        // Lifts the filter, so that the remaining steps work on the full list.
        list.edtKey->clear();

        // 退出 writes nothing; an empty code clears it.
        whenModal([&] {
            auto *d = qobject_cast<TF_Spxxgl_JmModi *>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->g_jm->setText("ZZ");
            click(d->btnExit);
        });
        list.actJmModi->trigger();
        QCOMPARE(set.value("select g_jm from jxc_goods where g_sn='B1'"), QStringLiteral("BANA"));
        whenModal([&] {
            auto *d = qobject_cast<TF_Spxxgl_JmModi *>(QApplication::activeModalWidget());
            QVERIFY(d);
            // The field shows the stored upper-case code, with no trace of the abandoned ZZ.
            QCOMPARE(d->g_jm->text(), QStringLiteral("BANA"));
            d->g_jm->clear();
            // Keyboard shortcuts reach only an active window, so the dialog is activated before
            // F5, which saves here in place of the button.
            test::activate(d);
            QTest::keyClick(d, Qt::Key_F5);
        });
        list.actJmModi->trigger();
        // A null QString equals an empty one, so this holds whether the column comes back as null
        // or as empty text.
        QCOMPARE(set.value("select g_jm from jxc_goods where g_sn='B1'"), QString());
        QVERIFY(box.errors().isEmpty());
        loginState().clear();
    }
};

// Widgets need a full QApplication, so the guiless main would not do here.
QTEST_MAIN(TstGoodsPictureWindows)
#include "tst_goodspicture_windows.moc"
