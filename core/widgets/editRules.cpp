#include "core/widgets/editRules.h"

#include "core/amounts.h"
#include "core/widgets/amountEdit.h"
#include "core/widgets/msgBox.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace jxc {

namespace {

// Refuses a text holding one of the characters. It looks at the characters
// themselves: a paste cut at the field's width inside an emoji leaves a lone
// surrogate for keepWholeCharacters to drop, and is not refused for it.
class RefusedCharacters : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        static const QString refused = QStringLiteral("!\"#$%&',?@");
        for (const QChar c : input)
            if (refused.contains(c))
                return Invalid;
        return Acceptable;
    }
};

} // namespace

bool acceptTypedDecimals(QWidget *parent, const QList<TypedNumber> &fields)
{
    for (const TypedNumber &f : fields) {
        QString refusal;
        if (const auto *amount = qobject_cast<const AmountEdit *>(f.edit))
            refusal = amount->decimalsRefusal(f.what);
        else if (f.edit->isModified())
            refusal = decimalsRefusal(f.what, Decimal::fromString(f.edit->text()), f.decimals);
        if (!refusal.isEmpty()) {
            msg::info(parent, refusal);
            f.edit->setFocus();
            f.edit->selectAll();
            return false;
        }
    }
    return true;
}

void refuseSpecialChars(QLineEdit *edit)
{
    edit->setValidator(new RefusedCharacters(edit));
}

namespace {

// Applies `rule` once to each field of type Edit in the window, marking it with `mark`.
template <class Edit, class Rule>
void onceForEach(QWidget *window, const char *mark, Rule rule)
{
    for (Edit *edit : window->findChildren<Edit *>()) {
        if (edit->property(mark).toBool())
            continue;
        edit->setProperty(mark, true);
        rule(edit);
    }
}

} // namespace

void keepWholeCharacters(QWidget *window)
{
    onceForEach<QLineEdit>(window, "jxcWholeCharacters", [](QLineEdit *edit) {
        QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString &text) {
            if (text.size() < edit->maxLength() || text.isEmpty() || !text.back().isHighSurrogate())
                return;
            const int cursor = edit->cursorPosition();
            edit->setText(text.chopped(1));
            edit->setCursorPosition(qMin(cursor, int(edit->text().size())));
        });
    });
}

namespace {

// Typing into a date field: digits typed over the whole text start at the
// first section; a date field moves on by itself once a section is full, so
// the separator typed right after is one step too many and is dropped.
class WholeTypedDate : public QObject {
public:
    explicit WholeTypedDate(QDateTimeEdit *edit) : QObject(edit), m_edit(edit) { edit->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress)
            return false;
        const QString text = static_cast<QKeyEvent *>(event)->text();
        const bool advanced = m_advanced;
        m_advanced = false;
        if (text.size() != 1)
            return false;
        if (text.at(0).isDigit()) {
            const QLineEdit *line = m_edit->findChild<QLineEdit *>();
            if (line && !line->text().isEmpty() && line->selectedText() == line->text())
                m_edit->setSelectedSection(m_edit->sectionAt(0));
            const int section = m_edit->currentSectionIndex();
            m_edit->event(event);
            m_advanced = m_edit->currentSectionIndex() != section;
            return true;
        }
        return advanced && !text.at(0).isLetterOrNumber() && !text.at(0).isSpace();
    }

private:
    QDateTimeEdit *m_edit;
    bool m_advanced = false; // the last digit filled its section and moved on
};

} // namespace

void takeWholeTypedDates(QWidget *window)
{
    onceForEach<QDateTimeEdit>(window, "jxcWholeTypedDate", [](QDateTimeEdit *edit) { new WholeTypedDate(edit); });
}

} // namespace jxc
