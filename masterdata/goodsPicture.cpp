/*
 * Stores a chosen image file as the picture of a goods code, and runs two small dialogs: one for
 * that picture, one for the goods' short code. An opener passes a single argument with the class
 * name, and the dialog reads it back in FormActivate(). In the picture dialog a chosen file is
 * just previewed and remembered; saveGoodsPicture() touches the disk when btnSave is pressed,
 * whereas clearing deletes at once. The short-code dialog writes to the goods row and then emits
 * goodsChanged().
 */
#include "masterdata/goodsPicture.h"

#include "core/appPaths.h"
#include "core/dataModule.h"
#include "core/widgets/dialogParts.h"
#include "core/widgets/fileDialogs.h"
#include "core/widgets/msgBox.h"
#include "core/widgets/windowRegistry.h"
#include "masterdata/goodsEvents.h"
#include "masterdata/goodsPictureLogic.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QValidator>
#include <QVBoxLayout>

namespace jxc {

namespace {

// Fills the optional `error` and hands `result` back, so that a failing branch reports and returns
// in one statement; with a null `error` the text is dropped.
PictureSave fail(QString *error, PictureSave result, const QString &text)
{
    if (error)
        *error = text;
    return result;
}

// The same constant opens a window and fetches its argument, so opener and dialog must go on
// sharing it.
const QString kPicClass = QStringLiteral("TF_Spxxgl_Pic");
const QString kJmModiClass = QStringLiteral("TF_Spxxgl_JmModi");

// Refuses the characters the short code may not hold as they are typed.
class JmValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid, unlike Intermediate, makes the line edit undo the input, so one forbidden character
    // refuses a whole pasted text. An empty text passes the loop and is Acceptable, which lets the
    // user clear the short code.
    State validate(QString &input, int &) const override
    {
        for (const QChar c : input)
            if (!goodsJmCharAllowed(c))
                return Invalid;
        return Acceptable;
    }
};

} // namespace

// Works through its checks before the target is touched: the extension, then the code as a file
// name, then a full decode of the source. The folder is made after them, so a refused file leaves
// no trace on disk.
PictureSave saveGoodsPicture(const QString &goodsSn, const QString &sourceFile, QString *error)
{
    const char *format = goodsPictureFormat(sourceFile);
    if (!format)
        return PictureSave::Skipped;
    const QString target = goodsPicturePath(goodsSn);
    if (target.isEmpty())
        return fail(error, PictureSave::Failed, QStringLiteral("商品编号不能用作照片文件名：%1").arg(goodsSn));

    // The decoder follows the extension and not the content: a PNG renamed to photo.jpg goes to
    // the JPEG decoder, fails there and ends as Unreadable instead of being stored under a .jpg
    // name.
    QImageReader reader(sourceFile, format);
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull())
        return fail(error, PictureSave::Unreadable,
                    QStringLiteral("无法读取图片文件 %1：%2").arg(sourceFile, reader.errorString()));

    if (!makePrivateDir(goodsPictureDir()))
        return fail(error, PictureSave::Failed, QStringLiteral("无法建立文件夹 %1").arg(goodsPictureDir()));
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return fail(error, PictureSave::Failed, QStringLiteral("无法写入 %1：%2").arg(target, out.errorString()));
    bool ok = false;
    // For a JPEG the decoded image served as a check; the bytes themselves are copied, so no
    // second compression costs quality. Comparing the count written with the file size catches a
    // short read as well as a short write.
    if (qstrcmp(format, "jpeg") == 0) {
        QFile in(sourceFile);
        ok = in.open(QIODevice::ReadOnly) && out.write(in.readAll()) == in.size();
    } else {
        // GIF and BMP pictures may carry transparency or a palette: draw them on white in colour.
        QImage rgb(image.size(), QImage::Format_RGB32);
        rgb.fill(Qt::white);
        // A new QImage has a default resolution, so the source's is carried over to keep the
        // picture's physical size.
        rgb.setDotsPerMeterX(image.dotsPerMeterX());
        rgb.setDotsPerMeterY(image.dotsPerMeterY());
        {
            // The loop reads scan lines as QRgb, so a source of another depth, such as an 8-bit
            // palette image, must first become 32 bits. Premultiplied alpha also makes the blend a
            // plain addition.
            const QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < src.height(); ++y) {
                const QRgb *s = reinterpret_cast<const QRgb *>(src.constScanLine(y));
                QRgb *d = reinterpret_cast<QRgb *>(rgb.scanLine(y));
                for (int x = 0; x < src.width(); ++x) {
                    const int a = qAlpha(s[x]);
                    // Premultiplied colour over white is colour + 255 - alpha. Half-transparent
                    // red, stored as (128, 0, 0) with alpha 128, becomes (255, 127, 127); a fully
                    // transparent pixel becomes white and an opaque one is unchanged. A
                    // premultiplied channel never exceeds its alpha, so the sum stays within 255.
                    d[x] = qRgb(qRed(s[x]) + 255 - a, qGreen(s[x]) + 255 - a, qBlue(s[x]) + 255 - a);
                }
            }
        }
        ok = rgb.save(&out, "JPEG", 90);
    }
    // QSaveFile writes to a temporary file that takes the target's place at commit(). After a
    // failed write commit() is not reached, so the temporary file is dropped and an existing
    // picture survives.
    if (!ok || !out.commit())
        return fail(error, PictureSave::Failed, QStringLiteral("无法写入 %1：%2").arg(target, out.errorString()));
    // Has to follow commit(), as the target name refers to the new file only from then on.
    makePrivateFile(target);
    return PictureSave::Written;
}

void openGoodsPicture(QWidget *from, const QString &goodsSn)
{
    openProgramWindow(from, kPicClass, goodsSn);
}

QString pendingGoodsPictureSn()
{
    return programWindowArgument(kPicClass).toString();
}

void openGoodsJmModi(QWidget *from, qint64 goodsId)
{
    openProgramWindow(from, kJmModiClass, goodsId);
}

// ---------------------------------------------------------------------------
// Picture

TF_Spxxgl_Pic::TF_Spxxgl_Pic(QWidget *parent) : TF_Form(parent)
{
    setObjectName(QStringLiteral("F_Spxxgl_Pic"));
    setWindowTitle(QStringLiteral("采集照片"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 10, 12, 12);
    lay->setSpacing(8);

    lblClear = named(new QLabel(QStringLiteral("<a href=\"clear\">清除照片</a>")), "lblClear");
    // Mouse only: the link takes no keyboard focus, so Tab and Enter cannot set off the deletion,
    // which asks no question.
    lblClear->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(lblClear);
    lay->addLayout(top);

    imgPic = named(new QLabel, "imgPic");
    imgPic->setAlignment(Qt::AlignCenter);
    imgPic->setContextMenuPolicy(Qt::NoContextMenu);
    scrollPic = named(new QScrollArea, "scrollPic");
    scrollPic->setWidget(imgPic);
    scrollPic->setAlignment(Qt::AlignCenter);
    scrollPic->setMinimumSize(360, 300);
    lay->addWidget(scrollPic, 1);

    chkStretch = named(new QCheckBox(QStringLiteral("平铺")), "chkStretch");
    btnSave = button(QStringLiteral("保存"), "btnSave");
    btnSelect = button(QStringLiteral("选择"), "btnSelect");
    btnExit = button(QStringLiteral("退出"), "btnExit");
    auto *row = new QHBoxLayout;
    row->addWidget(chkStretch);
    row->addStretch(1);
    for (QPushButton *b : {btnSave, btnSelect, btnExit}) {
        b->setMinimumWidth(80);
        row->addWidget(b);
    }
    lay->addLayout(row);
    resize(420, 400);

    connectGuarded(lblClear, &QLabel::linkActivated, this, [this] { lblClearClick(); });
    connectGuarded(chkStretch, &QCheckBox::toggled, this, [this] { chkStretchClick(); });
    connectGuarded(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(); });
    connectGuarded(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

// Resets what an earlier showing left behind, then loads the stored picture if the code has one.
// The code is kept in m_sn because the later clicks need it.
void TF_Spxxgl_Pic::FormActivate()
{
    m_sn = pendingGoodsPictureSn();
    m_chosenFile.clear();
    chkStretch->setChecked(true);
    // Called by hand because setChecked(true) emits no toggled signal when the box is already
    // ticked.
    chkStretchClick();
    showPicture(QImage());
    const QString file = goodsPicturePath(m_sn);
    if (!file.isEmpty() && QFile::exists(file)) {
        QImageReader reader(file);
        const QImage image = reader.read();
        if (image.isNull())
            msg::error(this, QStringLiteral("无法读取图片文件 %1：%2").arg(file, reader.errorString()));
        showPicture(image);
    }
}

// A null image empties the label, which also covers a stored file that could not be read. Without
// stretching the scroll area leaves the label's size alone, so the label must fit itself to the
// new pixmap or keep the size of the former one.
void TF_Spxxgl_Pic::showPicture(const QImage &image)
{
    imgPic->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    if (!chkStretch->isChecked())
        imgPic->adjustSize();
}

// The two settings belong together: the scroll area makes the label fill the view, and the label
// makes the pixmap fill itself, without keeping its proportions. With both off the picture has its
// own size and the scroll bars reach the rest.
void TF_Spxxgl_Pic::chkStretchClick()
{
    const bool stretch = chkStretch->isChecked();
    imgPic->setScaledContents(stretch);
    scrollPic->setWidgetResizable(stretch);
    if (!stretch)
        imgPic->adjustSize();
}

// Decodes the file before taking it over, so an unreadable one leaves the earlier choice and the
// shown picture as they were.
void TF_Spxxgl_Pic::btnSelectClick()
{
    const QString file = FileDialogs::current().openFileName(
        this, QStringLiteral("选择照片"), QStringLiteral("图片文件 (*.bmp *.jpg *.gif)"));
    if (file.isEmpty())
        return;
    QImageReader reader(file, goodsPictureFormat(file));
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        msg::error(this, QStringLiteral("无法读取图片文件 %1：%2").arg(file, reader.errorString()));
        return;
    }
    // Just the path is kept; saveGoodsPicture() reads the file again, so it must still exist when
    // the user saves.
    m_chosenFile = file;
    chkStretchClick();
    showPicture(image);
}

void TF_Spxxgl_Pic::btnSaveClick()
{
    if (!m_chosenFile.isEmpty()) {
        QString error;
        const PictureSave result = saveGoodsPicture(m_sn, m_chosenFile, &error);
        // These two results keep the dialog open, so that the user can choose another file or try
        // again.
        if (result == PictureSave::Unreadable || result == PictureSave::Failed) {
            msg::error(this, error);
            return;
        }
    }
    accept();
}

// Deletes the file right away, so leaving with btnExit does not bring the picture back.
void TF_Spxxgl_Pic::lblClearClick()
{
    showPicture(QImage());
    deleteGoodsPicture(m_sn);
}

// ---------------------------------------------------------------------------
// Short code

TF_Spxxgl_JmModi::TF_Spxxgl_JmModi(TF_DataModule &dm, QWidget *parent) : TF_Form(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("F_Spxxgl_JmModi"));
    setWindowTitle(QStringLiteral("简码修改"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(18, 18, 18, 14);
    lay->setSpacing(12);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(12);
    lblName = named(new QLabel, "lblName");
    g_jm = named(new QLineEdit, "g_jm");
    g_jm->setMaxLength(20);
    g_jm->setMinimumWidth(220);
    g_jm->setValidator(new JmValidator(g_jm));
    grid->addWidget(new QLabel(QStringLiteral("商品名称：")), 0, 0);
    grid->addWidget(lblName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("简        码：")), 1, 0);
    grid->addWidget(g_jm, 1, 1);
    lay->addLayout(grid);
    btnSave = named(new QPushButton(QStringLiteral("保存(F5)")), "btnSave");
    btnExit = named(new QPushButton(QStringLiteral("退出(Esc)")), "btnExit");
    lay->addLayout(dialogButtonRow({btnSave, btnExit}));
    // The zero height leaves the hint's own height in force: a hint of 300 x 150 gives 380 x 150.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));

    connectGuarded(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connectGuarded(btnExit, &QPushButton::clicked, this, [this] { reject(); });
    onKey(this, QKeySequence(Qt::Key_F5), [this] { btnSaveClick(); });
}

// Both fields are emptied first, so a missing id or a goods deleted meanwhile shows a blank form
// and not the values of an earlier opening.
void TF_Spxxgl_JmModi::FormActivate()
{
    m_id = programWindowArgument(kJmModiClass);
    lblName->clear();
    g_jm->clear();
    if (m_id.isValid()) {
        const ResultSet rs = m_dm.ADOConn().query(
            QStringLiteral("select g_name, g_jm from jxc_goods where id = ?"), {m_id});
        if (!rs.isEmpty()) {
            lblName->setText(rs.text(0, QStringLiteral("g_name")));
            g_jm->setText(rs.text(0, QStringLiteral("g_jm")));
        }
    }
    g_jm->setFocus();
    g_jm->selectAll();
}

// The row is stored before the signal goes out, so a listener that reads the goods again finds the
// new code. If the update throws, neither the signal nor accept() is reached. Without an id there
// is no row to change, and the dialog ends as if cancelled.
void TF_Spxxgl_JmModi::btnSaveClick()
{
    if (!m_id.isValid())
        return reject();
    setGoodsJm(m_dm.ADOConn(), m_id.toLongLong(), g_jm->text());
    emit GoodsEvents::instance().goodsChanged();
    accept();
}

} // namespace jxc
