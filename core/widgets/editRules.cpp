#include "core/widgets/editRules.h"

#include "core/amounts.h"
#include "core/widgets/amountEdit.h"
#include "core/widgets/msgBox.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QValidator>

#include <algorithm>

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


// What a figure field takes, kept on the field.
constexpr const char *kFigureField = "jxcFigureField";
constexpr const char *kFigureNegative = "jxcFigureNegative";
constexpr const char *kFigureLength = "jxcFigureLength";

FigureRule figureRuleOf(const QLineEdit *edit)
{
    FigureRule rule;
    const QVariant negative = edit->property(kFigureNegative);
    rule.negative = !negative.isValid() || negative.toBool();
    rule.maxLength = edit->property(kFigureLength).toInt();
    return rule;
}

// The tip of a figure field: the reason its text is no figure it takes, at the field.
void showFigureTip(QLineEdit *edit, const QString &text)
{
    const QString tip = figureRefusal(QString(), text, figureRuleOf(edit));
    if (tip == edit->toolTip())
        return;
    edit->setToolTip(tip);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), tip, edit);
}

} // namespace

bool acceptTypedDecimals(QWidget *parent, const QList<TypedNumber> &fields)
{
    for (const TypedNumber &f : fields) {
        QString refusal;
        if (const auto *amount = qobject_cast<const AmountEdit *>(f.edit)) {
            refusal = amount->typedRefusal(f.what);
        } else if (f.edit->isModified()) {
            refusal = figureRefusal(f.what, f.edit->text(), figureRuleOf(f.edit));
            if (refusal.isEmpty())
                refusal = decimalsRefusal(f.what, f.edit->text(), f.decimals);
        }
        if (!refusal.isEmpty()) {
            msg::info(parent, refusal);
            f.edit->setFocus();
            f.edit->selectAll();
            return false;
        }
    }
    return true;
}

void setFigureLength(QLineEdit *edit, int maxLength)
{
    edit->setProperty(kFigureLength, maxLength);
}

void figureField(QLineEdit *edit, const FigureRule &rule)
{
    edit->setValidator(nullptr);
    edit->setMaxLength(32767); // QLineEdit's own: no length cuts a figure
    edit->setProperty(kFigureNegative, rule.negative);
    edit->setProperty(kFigureLength, rule.maxLength);
    if (edit->property(kFigureField).toBool())
        return;
    edit->setProperty(kFigureField, true);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) { showFigureTip(edit, text); });
    // A figure the window sets has no tip.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
        if (!edit->isModified())
            showFigureTip(edit, QString());
    });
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

// Typing into a date field of year, month and day. A run of typing starts with a digit and
// goes on while digits and separators follow; the filter keeps what the run typed and lets
// the field take each key from the section the run started in (the field then moves on by
// itself once a section is full, so a separator typed right after is one step too many and
// is dropped). It reads the run itself as the date the operator means: more digits than the
// month or day the run started in takes make it a whole date typed from the year; once the
// day is complete, or the run is confirmed (Enter, Tab, a shortcut, the field left), the
// field takes that date, or refuses one that does not exist and goes back to the date before
// the run. Another key or a click into the field leaves the run to the field.
class WholeTypedDate : public QObject {
public:
    explicit WholeTypedDate(QDateTimeEdit *edit) : QObject(edit), m_edit(edit)
    {
        edit->installEventFilter(this);
        if (QLineEdit *line = edit->findChild<QLineEdit *>())
            line->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return watched == m_edit && keyPress(static_cast<QKeyEvent *>(event));
        case QEvent::ShortcutOverride: {
            // A shortcut (F5, Ctrl or Alt with a key) confirms the run first; a refused date
            // keeps it from acting. Every other key asks here too before it is typed.
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool shortcut = (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F35)
                                  || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
            if (shortcut && m_running && !confirmRun()) {
                event->accept();
                return true;
            }
            return false;
        }
        case QEvent::FocusOut:
            confirmRun();
            return false;
        case QEvent::MouseButtonPress:
            m_running = false;
            return false;
        default:
            return false;
        }
    }

private:
    static bool isSeparator(QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char('.'); }
    static bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
    // A year takes four digits, a month and a day two.
    static int width(int section) { return section == 0 ? 4 : 2; }

    // The date the run means, over the date before it.
    struct Reading {
        int parts[3] = {0, 0, 0};
        bool typed = false;    // the run gave a section
        bool complete = false; // the day has both its digits
        bool tooLong = false;  // digits beyond the day
    };
    Reading read() const
    {
        Reading r;
        r.parts[0] = m_before.year();
        r.parts[1] = m_before.month();
        r.parts[2] = m_before.day();
        int section = m_start;
        QString digits;
        const auto take = [&] {
            if (section > 2) {
                r.tooLong = true;
                return;
            }
            // A year of fewer than four digits is no year.
            r.parts[section] = section == 0 && digits.size() < width(0) ? 0 : digits.toInt();
            r.typed = true;
            r.complete = section == 2 && digits.size() == width(2);
            ++section;
            digits.clear();
        };
        for (const QChar c : m_run) {
            if (isDigit(c)) {
                digits += c;
                if (digits.size() == width(std::min(section, 2)))
                    take();
            } else if (!digits.isEmpty()) {
                take();
            }
        }
        if (!digits.isEmpty())
            take();
        return r;
    }

    // A run begun in the month or the day whose first digits that section cannot take (a
    // third digit of a day; a third of a month whose first two are no month): a whole date.
    bool wholeDateFromLaterSection() const
    {
        int digits = 0;
        while (digits < m_run.size() && isDigit(m_run.at(digits)))
            ++digits;
        if (m_start == 0 || digits <= width(m_start))
            return false;
        const int month = m_run.left(2).toInt();
        return m_start == 2 || month < 1 || month > 12;
    }
    // A day typed alone may still be the beginning of a year.
    bool dayMayGrow() const
    {
        return m_start == 2 && std::all_of(m_run.begin(), m_run.end(), isDigit);
    }

    // Lets the field take a key of the run.
    void feed(QChar c)
    {
        if (isSeparator(c) && m_advanced) {
            m_advanced = false;
            return;
        }
        const Qt::Key key = isDigit(c)                  ? Qt::Key(Qt::Key_0 + c.digitValue())
                            : c == QLatin1Char('/')      ? Qt::Key_Slash
                            : c == QLatin1Char('.')      ? Qt::Key_Period
                                                         : Qt::Key_Minus;
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        const int section = m_edit->currentSectionIndex();
        m_edit->event(&event);
        m_advanced = isDigit(c) && m_edit->currentSectionIndex() != section;
    }

    bool keyPress(QKeyEvent *event)
    {
        const QString text = event->text();
        const QChar c = text.size() == 1 ? text.at(0) : QChar();
        if (!isDigit(c) && !(m_running && isSeparator(c))) {
            const int key = event->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                if (!confirmRun())
                    return true; // the refused date is not confirmed
            } else {
                m_running = false;
            }
            // A separator right after a section filled itself is one step too many.
            const bool dropped = m_advanced && isSeparator(c);
            m_advanced = false;
            return dropped;
        }
        if (!m_running && !startRun())
            return false;
        m_run += c;
        if (wholeDateFromLaterSection()) {
            // Typed from the year after all: again from the date before, at the year.
            const QString typed = m_run;
            m_start = 0;
            m_edit->setDate(m_before);
            m_edit->setSelectedSection(m_edit->sectionAt(0));
            m_advanced = false;
            for (const QChar t : typed.chopped(1))
                feed(t);
        }
        const Reading r = read();
        if (r.tooLong || (r.complete && !dayMayGrow())) {
            finish(r); // the date is whole: the field takes it or refuses it
            return true;
        }
        feed(c);
        return true;
    }

    bool startRun()
    {
        if (m_edit->sectionCount() != 3 || m_edit->sectionAt(0) != QDateTimeEdit::YearSection
            || m_edit->sectionAt(1) != QDateTimeEdit::MonthSection || m_edit->sectionAt(2) != QDateTimeEdit::DaySection)
            return false;
        m_running = true;
        m_run.clear();
        m_before = m_edit->date();
        // Typing replaces the section under the caret; over the whole text it starts at the year.
        const QLineEdit *line = m_edit->findChild<QLineEdit *>();
        const bool all = line && !line->text().isEmpty() && line->selectedText() == line->text();
        m_start = all ? 0 : std::clamp(m_edit->currentSectionIndex(), 0, 2);
        m_edit->setSelectedSection(m_edit->sectionAt(m_start));
        m_advanced = false;
        return true;
    }

    // The run confirmed before its day was complete; false when its date was refused.
    bool confirmRun()
    {
        if (!m_running)
            return true;
        const Reading r = read();
        if (r.typed)
            return finish(r);
        m_running = false;
        return true;
    }

    bool finish(const Reading &r)
    {
        m_running = false;
        m_advanced = false;
        const QDate date(r.parts[0], r.parts[1], r.parts[2]);
        if (!r.tooLong && date.isValid() && date >= m_edit->minimumDate() && date <= m_edit->maximumDate()) {
            m_edit->setDate(date);
            return true;
        }
        m_edit->setDate(m_before);
        m_edit->setSelectedSection(m_edit->sectionAt(0));
        msg::info(m_edit->window(), QStringLiteral("“%1”不是正确的日期，请重新输入！").arg(m_run));
        return false;
    }

    QDateTimeEdit *m_edit;
    bool m_running = false;  // a run of typing is on
    QString m_run;           // what it typed
    QDate m_before;          // the date before it
    int m_start = 0;         // the section it began in
    bool m_advanced = false; // the last digit filled its section and moved on
};

} // namespace

void takeWholeTypedDates(QWidget *window)
{
    onceForEach<QDateTimeEdit>(window, "jxcWholeTypedDate", [](QDateTimeEdit *edit) { new WholeTypedDate(edit); });
}

} // namespace jxc
