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
    Answer questionTitled(QWidget *, const QString &text, const QString &title) override
    {
        m_shown.push_back({Shown::Question, text, title});
        if (m_answers.empty()) {
            QTest::qFail(qPrintable(QStringLiteral("unscripted question: ") + text), __FILE__, __LINE__);
            return No;
        }
        const Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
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
    MsgBox *m_before;
    std::deque<Answer> m_answers;
    std::vector<Shown> m_shown;
};

} // namespace jxc::test
