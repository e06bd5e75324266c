#pragma once
// The other copy of the program on the same account set, for the two-copy tests: the
// process copyWorker (tests/documents/copyWorker.cpp), told one command a line.
#include <QProcess>
#include <QString>

namespace jxc::test {

// The other copy of the program, working on the same set.
class OtherCopy {
public:
    explicit OtherCopy(const QString &file)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(JXC_COPY_WORKER), {file, QString()});
        m_started = m_process.waitForStarted(-1) && answer() == QLatin1String("ready");
    }
    ~OtherCopy()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
    }
    bool started() const { return m_started; }
    // Sends one command; its answer is read with answer().
    void send(const QString &command)
    {
        m_process.write(command.toUtf8() + '\n');
        m_process.waitForBytesWritten(-1);
    }
    QString answer()
    {
        while (!m_process.canReadLine() && m_process.state() == QProcess::Running)
            m_process.waitForReadyRead(-1);
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    QString ask(const QString &command)
    {
        send(command);
        return answer();
    }
    // Ends the copy as a crash or a kill would: nothing of it runs afterwards.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(-1);
    }

private:
    QProcess m_process;
    bool m_started = false;
};

} // namespace jxc::test
