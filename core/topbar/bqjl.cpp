/*
 * Edits one rich-text note, converting between the QTextDocument on screen and the rtf::Run list
 * that loadNote and saveNote work with. FormActivate fills the editor from the file and done calls
 * FormClose to write it back. Toolbar and text follow each other: a chooser or button merges one
 * property into the text through applyFormat, and a change of the current format comes back
 * through showFormat, which blocks the choosers' signals so that the two do not feed each other.
 */
#include "core/topbar/bqjl.h"

#include "core/appTimer.h"
#include "core/topbar/bqjlLogic.h"
#include "core/widgets/msgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace jxc {

namespace {

// The colour is plain 0xRRGGBB. QColor(QRgb) ignores the alpha byte and gives an opaque colour, so
// the missing alpha does not make entries transparent.
struct NamedColor {
    const char *name;
    QRgb rgb;
};

// The colours of the colour list.
constexpr NamedColor kColors[] = {
    {"黑色", 0x000000}, {"褐红", 0x800000}, {"绿色", 0x008000}, {"橄榄", 0x808000},
    {"深蓝", 0x000080}, {"紫色", 0x800080}, {"蓝绿", 0x008080}, {"灰色", 0x808080},
    {"银色", 0xC0C0C0}, {"红色", 0xFF0000}, {"亮绿", 0x00FF00}, {"黄色", 0xFFFF00},
    {"蓝色", 0x0000FF}, {"紫红", 0xFF00FF}, {"青色", 0x00FFFF}, {"白色", 0xFFFFFF},
};

QIcon swatch(QRgb rgb)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(QColor(rgb));
    p.drawRect(0, 0, 13, 13);
    return QIcon(pm);
}

// 24 half-points are 12 pt, matching the default document font set in FormActivate and the size
// first chosen in the toolbar.
rtf::CharFormat defaultNoteFormat()
{
    rtf::CharFormat f;
    f.family = TF_Bqjl::defaultFamily();
    f.halfPoints = 24;
    f.rgb = 0x000000;
    return f;
}

QTextCharFormat toTextFormat(const rtf::CharFormat &f)
{
    QTextCharFormat t;
    t.setFontFamilies(QStringList{f.family});
    // Sizes are held in half-points, so 21 becomes 10.5 pt; dividing by 2.0 rather than 2 keeps
    // the half.
    t.setFontPointSize(f.halfPoints / 2.0);
    t.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    t.setFontItalic(f.italic);
    t.setFontUnderline(f.underline);
    t.setForeground(QColor(QRgb(f.rgb)));
    return t;
}

rtf::CharFormat toRtfFormat(const QTextCharFormat &t, const QFont &documentFont)
{
    // A fragment's format holds just the properties set on it. Resolving against the document font
    // fills in the others, so text without its own family or size is saved with the ones it is
    // displayed in.
    const QFont font = t.font().resolve(documentFont);
    rtf::CharFormat f;
    f.family = font.family();
    // Doubling before rounding keeps half sizes: 10.5 pt gives 21. A font sized in pixels reports
    // a point size of -1 and is taken as 12 pt.
    f.halfPoints = qRound((font.pointSizeF() > 0 ? font.pointSizeF() : 12.0) * 2);
    f.bold = font.weight() > QFont::Normal;
    f.italic = font.italic();
    f.underline = font.underline();
    // No brush means that no colour was set, which counts as black. The mask drops the alpha byte,
    // turning 0xFF800000 into 0x800000, the form used in kColors.
    f.rgb = t.foreground().style() == Qt::NoBrush ? 0x000000 : (t.foreground().color().rgb() & 0xFFFFFF);
    return f;
}

// The note as runs of formatted text.
QList<rtf::Run> noteRuns(const QTextDocument &doc)
{
    QList<rtf::Run> runs;
    // Extends the last run while the format stays equal, so neighbouring fragments that differ in
    // nothing stored here end up as one run.
    const auto add = [&](const QString &text, const QTextCharFormat &format) {
        const rtf::CharFormat f = toRtfFormat(format, doc.defaultFont());
        if (!runs.isEmpty() && runs.last().format == f)
            runs.last().text += text;
        else
            runs.append({text, f});
    };
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The newline goes before each block but the first, so paragraphs "a" and "b" give "a\nb"
        // with nothing trailing, and an empty last paragraph survives as a final newline.
        if (b != doc.begin())
            add(QStringLiteral("\n"), b.charFormat());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QString text = it.fragment().text();
            // A line break inside a paragraph (Shift+Enter) is U+2028 in the document; it is
            // stored as a newline, just like a paragraph break.
            text.replace(QChar::LineSeparator, QLatin1Char('\n'));
            add(text, it.fragment().charFormat());
        }
    }
    return runs;
}

// Replaces the whole content; clear() also empties the undo history. One cursor inserts the runs
// in order, each with its own format, and insertText starts a new block at every newline. Moving
// to the start brings the top of the note into view.
void setNoteRuns(QTextEdit *edit, const QList<rtf::Run> &runs)
{
    edit->clear();
    QTextCursor c(edit->document());
    for (const rtf::Run &r : runs)
        c.insertText(r.text, toTextFormat(r.format));
    edit->moveCursor(QTextCursor::Start);
}

// Whether every character of the selection, or the typing format when nothing
// is selected, passes `test`.
bool selectionHas(QTextEdit *edit, const std::function<bool(const QTextCharFormat &)> &test)
{
    const QTextCursor c = edit->textCursor();
    if (!c.hasSelection())
        return test(edit->currentCharFormat());
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    for (QTextBlock b = edit->document()->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // The first and last block can hold fragments outside the selection. For a selection
            // from 3 to 6, a fragment at 0 with length 3 ends where the selection starts and is
            // skipped.
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            if (!test(f.charFormat()))
                return false;
        }
    }
    // Also reached when the selection holds no fragment, for example just a paragraph break; that
    // counts as passing.
    return true;
}

QToolButton *styleButton(const QString &name, const QString &text, const std::function<void(QFont &)> &look)
{
    auto *b = new QToolButton;
    b->setObjectName(name);
    b->setText(text);
    b->setCheckable(true);
    // Without focus of its own, the button leaves the keyboard in the note, so typing goes on in
    // the new style right after a click.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(28, 26);
    QFont f = b->font();
    look(f);
    b->setFont(f);
    return b;
}

} // namespace

QString TF_Bqjl::defaultFamily()
{
    // Looked up at the first call and kept, so that call has to come after the QApplication
    // exists. Without the Song face the application's own family is used.
    static const QString family = [] {
        const QString song = QStringLiteral("Noto Serif CJK SC");
        return QFontDatabase::families().contains(song) ? song : QApplication::font().family();
    }();
    return family;
}

TF_Bqjl::TF_Bqjl(QWidget *parent) : TF_Form(parent)
{
    setObjectName(QStringLiteral("F_Bqjl"));
    setWindowTitle(QStringLiteral("便签记录"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(12, 10, 12, 12);
    lay->setSpacing(8);

    lay->addLayout(buildToolbar());

    bqNote = new QTextEdit;
    bqNote->setObjectName(QStringLiteral("bqNote"));
    bqNote->setAcceptRichText(true);
    lay->addWidget(bqNote, 1);

    lay->addLayout(buildSearchRow());
    resize(720, 500);

    // Comes last because the slots use bqNote, which does not exist yet while the toolbar fills
    // its lists and selects size 12.
    connectSignals();
}

// The font, size and colour choosers, bold, italic, underline and the time stamp.
QHBoxLayout *TF_Bqjl::buildToolbar()
{
    auto *tools = new QHBoxLayout;
    tools->setSpacing(6);
    fontName = new QFontComboBox;
    fontName->setObjectName(QStringLiteral("fontName"));
    fontName->setMinimumWidth(170);
    fontSize = new QComboBox;
    fontSize->setObjectName(QStringLiteral("fontSize"));
    for (const int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36})
        fontSize->addItem(QString::number(size), size);
    fontSize->setCurrentText(QStringLiteral("12"));
    fontColor = new QComboBox;
    fontColor->setObjectName(QStringLiteral("fontColor"));
    for (const NamedColor &c : kColors)
        fontColor->addItem(swatch(c.rgb), QString::fromUtf8(c.name), QColor(c.rgb));
    btnJc = styleButton(QStringLiteral("btnJc"), QStringLiteral("B"), [](QFont &f) { f.setBold(true); });
    btnXt = styleButton(QStringLiteral("btnXt"), QStringLiteral("I"), [](QFont &f) { f.setItalic(true); });
    btnXhx = styleButton(QStringLiteral("btnXhx"), QStringLiteral("U"), [](QFont &f) { f.setUnderline(true); });
    btnClock = new QToolButton;
    btnClock->setObjectName(QStringLiteral("btnClock"));
    btnClock->setText(QStringLiteral("时间"));
    btnClock->setToolTip(QStringLiteral("在便签前加上当前时间"));
    btnClock->setFocusPolicy(Qt::NoFocus);
    btnClock->setFixedHeight(26);
    tools->addWidget(new QLabel(QStringLiteral("字体")));
    tools->addWidget(fontName);
    tools->addSpacing(6);
    tools->addWidget(new QLabel(QStringLiteral("大小")));
    tools->addWidget(fontSize);
    tools->addSpacing(6);
    tools->addWidget(fontColor);
    tools->addSpacing(6);
    for (QToolButton *b : {btnJc, btnXt, btnXhx})
        tools->addWidget(b);
    tools->addSpacing(6);
    tools->addWidget(btnClock);
    tools->addStretch(1);
    return tools;
}

// The search row under the note: the text and 查找(F5).
QHBoxLayout *TF_Bqjl::buildSearchRow()
{
    auto *search = new QHBoxLayout;
    search->setSpacing(6);
    tword = new QLineEdit;
    tword->setObjectName(QStringLiteral("tword"));
    btnSearch = new QPushButton(QStringLiteral("查找(F5)"));
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    // Keeps Enter in the dialog from pressing this button.
    btnSearch->setAutoDefault(false);
    search->addWidget(new QLabel(QStringLiteral("请输入要查找的文字信息：")));
    search->addWidget(tword, 1);
    search->addWidget(btnSearch);
    return search;
}

void TF_Bqjl::connectSignals()
{
    connectGuarded(btnJc, &QToolButton::clicked, this, [this] { btnJcClick(); });
    connectGuarded(btnXt, &QToolButton::clicked, this, [this] { btnXtClick(); });
    connectGuarded(btnXhx, &QToolButton::clicked, this, [this] { btnXhxClick(); });
    connectGuarded(btnClock, &QToolButton::clicked, this, [this] { btnClockClick(); });
    connectGuarded(btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    connectGuarded(new QShortcut(QKeySequence(Qt::Key_F5), this), &QShortcut::activated, this,
                   [this] { btnSearchClick(); });
    connectGuarded(fontName, &QFontComboBox::currentFontChanged, this, [this] { fontNameChange(); });
    connectGuarded(fontSize, &QComboBox::currentIndexChanged, this, [this] { fontSizeChange(); });
    connectGuarded(fontColor, &QComboBox::currentIndexChanged, this, [this] { fontColorChange(); });
    connect(bqNote, &QTextEdit::currentCharFormatChanged, this, &TF_Bqjl::showFormat);
}

void TF_Bqjl::done(int result)
{
    try {
        FormClose();
    } catch (const DbError &e) {
        // The note stays on screen unless the operator gives it up knowingly.
        if (msg::ask(this, e.message() + QStringLiteral("\n\n便签没有保存，是否不保存直接关闭？")) != MsgBox::Yes)
            return;
    }
    // This call is what ends the dialog, so the return above leaves the window and its unsaved
    // text in place.
    QDialog::done(result);
}

void TF_Bqjl::FormActivate()
{
    const rtf::CharFormat base = defaultNoteFormat();
    bqNote->clear();
    // Set before loading, since showFormat and toRtfFormat take the properties a piece of text
    // lacks from this font.
    bqNote->document()->setDefaultFont(QFont(base.family, 12));
    tword->clear();
    if (const auto note = loadNote(noteFile(), base))
        setNoteRuns(bqNote, *note);
    // With no text there is no character to take a format from, so the typing format is set
    // explicitly. A loaded note keeps the formats of its runs.
    if (bqNote->document()->isEmpty())
        bqNote->setCurrentCharFormat(toTextFormat(base));
    showFormat(bqNote->currentCharFormat());
    bqNote->setFocus();
}

void TF_Bqjl::FormClose()
{
    saveNote(noteFile(), noteRuns(*bqNote->document()));
}

// Merging changes just the properties set in `format`, on the selection or, without one, on the
// text typed next. Making mixed text bold therefore keeps its fonts and colours. The toolbar is
// refreshed directly, without relying on the editor to signal a change.
void TF_Bqjl::applyFormat(const QTextCharFormat &format)
{
    bqNote->mergeCurrentCharFormat(format);
    showFormat(bqNote->currentCharFormat());
}

void TF_Bqjl::showFormat(const QTextCharFormat &format)
{
    const QFont font = format.font().resolve(bqNote->document()->defaultFont());
    // Without the blockers, setting a chooser would run its change slot and write the format at
    // the cursor over the whole selection. The style buttons need none, as setChecked does not
    // emit clicked.
    const QSignalBlocker b1(fontName), b2(fontSize), b3(fontColor);
    fontName->setCurrentFont(font);
    // The size is rounded to match the whole numbers in the list: 10.5 pt shows as 11. A size that
    // is not listed, such as 13, gives -1 and leaves the chooser blank, as an unlisted colour does
    // below.
    fontSize->setCurrentIndex(font.pointSizeF() > 0 ? fontSize->findData(qRound(font.pointSizeF())) : -1);
    const QRgb rgb = format.foreground().style() == Qt::NoBrush ? 0 : (format.foreground().color().rgb() & 0xFFFFFF);
    fontColor->setCurrentIndex(fontColor->findData(QColor(rgb)));
    btnJc->setChecked(font.weight() > QFont::Normal);
    btnXt->setChecked(font.italic());
    btnXhx->setChecked(font.underline());
}

// The new state comes from the text, not from the button's own toggle. A selection that is bold
// throughout becomes normal; a mixed one becomes bold throughout. applyFormat then sets the button
// to the result.
void TF_Bqjl::btnJcClick()
{
    const bool has = selectionHas(bqNote, [](const QTextCharFormat &f) { return f.fontWeight() > QFont::Normal; });
    QTextCharFormat f;
    f.setFontWeight(has ? QFont::Normal : QFont::Bold);
    applyFormat(f);
}

// Decides as btnJcClick does: one upright character in the selection is enough to make all of it
// italic.
void TF_Bqjl::btnXtClick()
{
    const bool has = selectionHas(bqNote, [](const QTextCharFormat &f) { return f.fontItalic(); });
    QTextCharFormat f;
    f.setFontItalic(!has);
    applyFormat(f);
}

void TF_Bqjl::btnXhxClick()
{
    const bool has = selectionHas(bqNote, [](const QTextCharFormat &f) { return f.fontUnderline(); });
    QTextCharFormat f;
    f.setFontUnderline(!has);
    applyFormat(f);
}

void TF_Bqjl::fontNameChange()
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{fontName->currentFont().family()});
    applyFormat(f);
}

void TF_Bqjl::fontSizeChange()
{
    // Index -1 carries no data and would be read as size 0.
    if (fontSize->currentIndex() < 0)
        return;
    QTextCharFormat f;
    f.setFontPointSize(fontSize->currentData().toInt());
    applyFormat(f);
}

void TF_Bqjl::fontColorChange()
{
    // With no entry chosen there is no valid colour to apply.
    if (fontColor->currentIndex() < 0)
        return;
    QTextCharFormat f;
    f.setForeground(fontColor->currentData().value<QColor>());
    applyFormat(f);
}

// Works on the plain text and puts it back as a single run in the default format, so fonts,
// colours and styles set before are dropped. Each click adds another stamp in front of the earlier
// ones.
void TF_Bqjl::btnClockClick()
{
    const QString stamped = stampNote(clockNow(), bqNote->toPlainText());
    setNoteRuns(bqNote, {rtf::Run{stamped, defaultNoteFormat()}});
}

void TF_Bqjl::btnSearchClick()
{
    if (tword->text().trimmed().isEmpty())
        return;
    // toPlainText has one character for each paragraph break, so the index found is also a cursor
    // position. The search does not start at the cursor: pressing F5 again selects the same match.
    const int at = findInNote(bqNote->toPlainText(), tword->text());
    QTextCursor c = bqNote->textCursor();
    if (at < 0) {
        // A miss drops the selection, so an earlier match is not taken for a new one, and leaves
        // the cursor where it was.
        c.clearSelection();
        bqNote->setTextCursor(c);
        return;
    }
    c.setPosition(at);
    // findInNote searches for the trimmed entry, so the length must be the trimmed one too: " ab "
    // selects two characters.
    c.setPosition(at + int(tword->text().trimmed().size()), QTextCursor::KeepAnchor);
    bqNote->setTextCursor(c);
    bqNote->setFocus();
}

} // namespace jxc
