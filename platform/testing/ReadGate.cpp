#include "testing/ReadGate.h"

#include "testing/ReadGateShim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>

#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace {
QList<ReadGate::Hold> AtTheMiddle(const QStringList& files)
{
    QList<ReadGate::Hold> holds;
    for (const QString& file : files)
        holds.append({file, QFileInfo(file).size() / 2});
    return holds;
}
} // namespace

ReadGate::ReadGate(QList<Hold> holds)
    : holds_(std::move(holds))
    , folder_(QDir::tempPath() + "/gate-XXXXXX") // a short path: a socket's name has room for 107 bytes
    , socketPath_(folder_.filePath("socket"))
{
    const QByteArray path = QFile::encodeName(socketPath_);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    Q_ASSERT(size_t(path.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 4) != 0)
        qFatal("ReadGate: no socket at %s: %s", path.constData(), std::strerror(errno));
    listening_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
    connect(listening_.get(), &QSocketNotifier::activated, this, &ReadGate::accept);
}

ReadGate::ReadGate(const QStringList& files)
    : ReadGate(AtTheMiddle(files))
{
}

QString ReadGate::holdLines() const
{
    QString lines;
    for (const Hold& hold : holds_)
        lines += QString::number(hold.offset) + ' ' + QFileInfo(hold.file).absoluteFilePath() + '\n';
    return lines;
}

ReadGate::~ReadGate()
{
    open();
    listening_.reset();
    ::close(listener_);
}

void ReadGate::arm()
{
    armedHere_ = true;
    read_gate_arm(QFile::encodeName(holdLines()).constData(), QFile::encodeName(socketPath_).constData());
}

QProcessEnvironment ReadGate::environment(QProcessEnvironment base) const
{
    const QString preload = base.value("LD_PRELOAD");
    base.insert("LD_PRELOAD", preload.isEmpty() ? READ_GATE_SHIM : preload + ' ' + READ_GATE_SHIM);
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer's run-time comes after the preloaded gate, which passes every call on to it.
    const QString options = base.value("ASAN_OPTIONS");
    base.insert("ASAN_OPTIONS", (options.isEmpty() ? "" : options + ':') + "verify_asan_link_order=0");
#endif
    base.insert("READ_GATE_FILES", holdLines());
    base.insert("READ_GATE_SOCKET", socketPath_);
    return base;
}

bool ReadGate::waitUntilHeld(int timeoutMs)
{
    return QTest::qWaitFor([this] { return held_; }, timeoutMs);
}

void ReadGate::grant()
{
    if (!held_)
        return;
    held_ = false;
    const char granted = 'G';
    [[maybe_unused]] const auto sent = ::send(connection_, &granted, 1, MSG_NOSIGNAL);
}

void ReadGate::stepThrough(const std::function<void()>& work)
{
    if (connection_ < 0) {
        work();
        return;
    }
    reading_->setEnabled(false);
    const bool heldNow = held_;
    std::thread granter([fd = connection_, heldNow] {
        const char granted = 'G';
        if (heldNow)
            ::send(fd, &granted, 1, MSG_NOSIGNAL);
        char waiting;
        while (::recv(fd, &waiting, 1, 0) == 1)
            ::send(fd, &granted, 1, MSG_NOSIGNAL);
    });
    work();
    ::shutdown(connection_, SHUT_RDWR); // the granter's wait ends; a read still held goes on
    granter.join();
    dropConnection();
}

void ReadGate::open()
{
    if (armedHere_)
        read_gate_disarm();
    dropConnection();
}

void ReadGate::dropConnection()
{
    held_ = false;
    reading_.reset();
    if (connection_ >= 0)
        ::close(connection_);
    connection_ = -1;
}

void ReadGate::accept()
{
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
        return;
    dropConnection();
    connection_ = connection;
    reading_ = std::make_unique<QSocketNotifier>(connection_, QSocketNotifier::Read);
    connect(reading_.get(), &QSocketNotifier::activated, this, &ReadGate::take);
}

void ReadGate::take()
{
    char bytes[16];
    const auto n = ::recv(connection_, bytes, sizeof bytes, 0);
    if (n <= 0) { // the program let go of the gate (it ended)
        reading_.reset();
        held_ = false;
        return;
    }
    held_ = true;
    emit held();
}

bool SignalWhenHeld(QProcess& program, ReadGate& gate, const std::vector<int>& sent)
{
    if (!gate.waitUntilHeld())
        return false;
    for (const int signal : sent)
        ::kill(pid_t(program.processId()), signal);
    bool ended = false;
    gate.stepThrough(
        [&] { ended = QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 60000); });
    return ended;
}
