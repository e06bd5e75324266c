#pragma once
// The goods picture dialog TF_Spxxgl_Pic (shows, replaces and deletes the picture
// of one goods code) and the short-code dialog TF_Spxxgl_JmModi (overwrites the
// initials of one goods, handed over by openGoodsJmModi).
#include "core/widgets/formBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace jxc {

class TF_DataModule;

// What saving a chosen file as a goods picture did.
enum class PictureSave {
    Written,      // the picture file was written (an existing one replaced)
    Skipped,      // a file of another extension: nothing written
    Unreadable,   // the chosen file is no picture of its extension: nothing written
    Failed,       // the code is no safe file name, or the file could not be written
};

// Saves the chosen file as the picture of the goods code, creating the picture
// folder when missing: a ".jpg" file is copied unchanged, a ".bmp" or ".gif" file
// is converted to JPEG (quality 90); any other extension writes nothing.
// `error` receives the reason of Unreadable and Failed.
PictureSave saveGoodsPicture(const QString &goodsSn, const QString &sourceFile, QString *error = nullptr);
// Opens the picture dialog by class name for the goods code `goodsSn`; the dialog
// knows the code only while it is shown.
void openGoodsPicture(QWidget *from, const QString &goodsSn);
// The goods code of the picture dialog being opened (empty outside openGoodsPicture).
QString pendingGoodsPictureSn();
// Opens the short-code dialog by class name for the goods `goodsId`.
void openGoodsJmModi(QWidget *from, qint64 goodsId);

class TF_Spxxgl_Pic : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pic(QWidget *parent = nullptr);

    QLabel *lblClear = nullptr; // 清除照片
    QScrollArea *scrollPic = nullptr;
    QLabel *imgPic = nullptr;
    QCheckBox *chkStretch = nullptr; // 平铺
    QPushButton *btnSave = nullptr, *btnSelect = nullptr, *btnExit = nullptr;

    QString goodsSn() const { return m_sn; }
    QString chosenFile() const { return m_chosenFile; }

public Q_SLOTS:
    void FormActivate() override;
    void chkStretchClick();
    void btnSelectClick();
    void btnSaveClick();
    void lblClearClick();

private:
    void showPicture(const QImage &image);

    QString m_sn;
    QString m_chosenFile; // the file chosen since the dialog opened
};

class TF_Spxxgl_JmModi : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Spxxgl_JmModi(TF_DataModule &dm, QWidget *parent = nullptr);

    QLabel *lblName = nullptr;
    QLineEdit *g_jm = nullptr;
    QPushButton *btnSave = nullptr, *btnExit = nullptr;

public Q_SLOTS:
    void FormActivate() override;
    void btnSaveClick();

private:
    TF_DataModule &m_dm;
    QVariant m_id;
};

} // namespace jxc
