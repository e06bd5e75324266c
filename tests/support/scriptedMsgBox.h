#pragma once
// Message boxes for tests: records every box and answers questions from a script, so no modal
// box ever blocks a test. A question without a scripted answer fails the test and answers No.
#include "core/widgets/msgBox.h"

#include <QStringList>
#include <QTest>

#include <deque>

namespace jxc::test {

class ScriptedMsgBox : public MsgBox {
public:
    struct Shown {
        enum Kind { Information, Question, Error } kind;
        QString text;
        QString title; // the box's title
        Icon icon = Icon::Question; // a question's icon
    };

    ScriptedMsgBox() : m_before(MsgBox::install(this)) {}
    ~ScriptedMsgBox() override
    {
        MsgBox::install(m_before);
        if (!m_answers.empty())
            QTest::qFail("scripted answers were left unused", __FILE__, __LINE__);
    }
    ScriptedMsgBox(const ScriptedMsgBox &) = delete;
    ScriptedMsgBox &operator=(const ScriptedMsgBox &) = delete;

    // The answer to the next question.
    ScriptedMsgBox &answer(Answer a)
    {
        m_answers.push_back(a);
        return *this;
    }

    void information(QWidget *, const QString &text) override
    {
        m_shown.push_back({Shown::Information, text, QStringLiteral("系统提示")});
    }
    Answer question(QWidget *parent, const QString &text) override
    {
        return questionTitled(parent, text, QStringLiteral("信息提醒"));
    }
    Answer questionTitled(QWidget *parent, const QString &text, const QString &title) override
    {
        return ask(parent, text, title, Icon::Question);
    }
    Answer questionWithIcon(QWidget *parent, const QString &text, Icon icon) override
    {
        return ask(parent, text, QStringLiteral("信息提醒"), icon);
    }
    void error(QWidget *, const QString &text) override
    {
        m_shown.push_back({Shown::Error, text, QStringLiteral("系统提示")});
    }

    const std::vector<Shown> &shown() const { return m_shown; }
    // The texts of the boxes of one kind, in the order shown.
    QStringList texts(Shown::Kind kind) const
    {
        QStringList out;
        for (const Shown &s : m_shown)
            if (s.kind == kind)
                out << s.text;
        return out;
    }
    QStringList informations() const { return texts(Shown::Information); }
    QStringList questions() const { return texts(Shown::Question); }
    QStringList errors() const { return texts(Shown::Error); }
    void clear() { m_shown.clear(); }

private:
    Answer ask(QWidget *, const QString &text, const QString &title, Icon icon)
    {
        m_shown.push_back({Shown::Question, text, title, icon});
        if (m_answers.empty()) {
            QTest::qFail(qPrintable(QStringLiteral("unscripted question: ") + text), __FILE__, __LINE__);
            return No;
        }
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }

    MsgBox *m_before;
    std::deque<Answer> m_answers;
    std::vector<Shown> m_shown;
};

} // namespace jxc::test
