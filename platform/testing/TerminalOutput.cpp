#include "testing/TerminalOutput.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

TerminalOutput::TerminalOutput()
{
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
        follower_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
}

TerminalOutput::~TerminalOutput()
{
    readable_.reset();
    closeFollower();
    if (master_ >= 0)
        ::close(master_);
}

void TerminalOutput::attachTo(QProcess& process) const
{
    process.setChildProcessModifier([fd = follower_] { ::dup2(fd, 2); });
}

void TerminalOutput::closeFollower()
{
    if (follower_ >= 0)
        ::close(follower_);
    follower_ = -1;
}

QByteArray TerminalOutput::read()
{
    char buffer[4096];
    const auto n = ::read(master_, buffer, sizeof buffer);
    return n > 0 ? QByteArray(buffer, n) : QByteArray();
}

void TerminalOutput::collect()
{
    readable_ = std::make_unique<QSocketNotifier>(master_, QSocketNotifier::Read);
    QObject::connect(readable_.get(), &QSocketNotifier::activated, readable_.get(), [this] { take(); });
}

QByteArray TerminalOutput::all()
{
    while (take())
        ;
    readable_.reset();
    return taken_;
}

// False once the child has closed the terminal.
bool TerminalOutput::take()
{
    const QByteArray more = read();
    taken_ += more;
    if (more.isEmpty() && readable_)
        readable_->setEnabled(false);
    return !more.isEmpty();
}
