#pragma once
// The notepad: one rich-text note kept in note.rtf beside the program.
#include "core/widgets/formBase.h"

class QComboBox;
class QFontComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

namespace jxc {

class TF_Bqjl : public TF_Form {
    Q_OBJECT
public:
    explicit TF_Bqjl(QWidget *parent = nullptr);

    QTextEdit *bqNote = nullptr;
    QFontComboBox *fontName = nullptr;
    QComboBox *fontSize = nullptr;
    QComboBox *fontColor = nullptr;
    QToolButton *btnJc = nullptr;
    QToolButton *btnXt = nullptr;
    QToolButton *btnXhx = nullptr;
    QToolButton *btnClock = nullptr;
    QLineEdit *tword = nullptr;
    QPushButton *btnSearch = nullptr;

    // The family typed in by default (the CJK Song face).
    static QString defaultFamily();

public Q_SLOTS:
    // Empties the note, sets the typing format and loads note.rtf.
    void FormActivate() override;
    // Saves the whole note to note.rtf.
    void FormClose();
    void btnJcClick();
    void btnXtClick();
    void btnXhxClick();
    void fontNameChange();
    void fontSizeChange();
    void fontColorChange();
    void btnClockClick();
    void btnSearchClick();

protected:
    // Every way of closing saves the note first; when it cannot be saved the
    // window stays open unless the operator chooses to close without saving.
    void done(int result) override;

private:
    QHBoxLayout *buildToolbar();
    QHBoxLayout *buildSearchRow();
    void connectSignals();
    void applyFormat(const QTextCharFormat &format);
    void showFormat(const QTextCharFormat &format);
};

} // namespace jxc
