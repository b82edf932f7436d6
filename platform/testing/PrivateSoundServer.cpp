/*
 * Runs a sound server as a child process and steers this process's PulseAudio clients to it
 * through environment variables. start() sets them, launches the script and polls until a client
 * gets an answer; holdUp() then freezes and resumes that child by signals, and the destructor ends
 * it.
 */
#include "testing/PrivateSoundServer.h"

#include <QDeadlineTimer>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>

PrivateSoundServer::~PrivateSoundServer()
{
    // SIGCONT goes first because a stopped process acts on SIGTERM only once it is continued.
    if (server_.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(server_.processId()), SIGCONT);
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished(3000);
        }
    }
}

bool PrivateSoundServer::start()
{
    if (!dir_.isValid())
        return false;
    const QString run = dir_.filePath(QStringLiteral("run"));
    // Set before the launch, so that the script and the pactl probes below inherit both values.
    qputenv("PULSE_SERVER", ("unix:" + run + "/pulse/native").toUtf8());
    qputenv("XDG_RUNTIME_DIR", run.toUtf8());
    server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    server_.setProcessChannelMode(QProcess::ForwardedChannels);
    server_.start(QStringLiteral(AUDIO_TEST_SERVER_SCRIPT),
                  {QStringLiteral("serve"), dir_.path(), QStringLiteral("private_null_sink")});
    if (!server_.waitForStarted(5000))
        return false;
    const QDeadlineTimer deadline(10000);
    // A running script is not yet a server that answers, so pactl is tried until it exits with 0.
    while (!deadline.hasExpired() && server_.state() == QProcess::Running) {
        QProcess info;
        info.setStandardOutputFile(QProcess::nullDevice());
        info.setStandardErrorFile(QProcess::nullDevice());
        info.start(QStringLiteral("pactl"), {QStringLiteral("info")});
        if (info.waitForFinished(5000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0)
            return true;
        QTest::qWait(100);
    }
    return false;
}

void PrivateSoundServer::holdUp(int milliseconds)
{
    const auto pid = static_cast<pid_t>(server_.processId());
    ::kill(pid, SIGSTOP);
    QTest::qWait(milliseconds);
    ::kill(pid, SIGCONT);
}
