// The read gate's side in the process under test: a shared library that stands in front of the C
// library's read() and fread(). While armed, a read that would hand out the byte at the gate's offset
// of one file (known by its device and inode) first waits for the test's grant on a local socket:
// it connects, sends 'H' (held) and reads one byte. 'G' lets this read through and moves the offset
// to where it ended, so that the next read of the file waits again; the socket's end (the test let
// go, or went) disarms the gate. Every other read goes straight through.
//
// Armed by read_gate_arm() in a test that links this library, or, in a program started with it in
// LD_PRELOAD, from READ_GATE_FILES and READ_GATE_SOCKET when it is loaded. Never
// part of a program as shipped.

#include "testing/ReadGateShim.h"

#include <dlfcn.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct HeldFile {
    dev_t device = 0;
    ino_t inode = 0;
    long long offset = 0;
};

struct Gate {
    std::vector<HeldFile> files;
    std::string socketPath;
    bool exemptThreadSet = false;
    pthread_t exemptThread{}; // the test's own thread, which holding would leave waiting for itself
};

std::atomic<bool> armed{false};
std::mutex gateMutex; // the gate's fields

// Made at its first use: the gate may be armed while the program is loaded, before this file's
// objects have been constructed.
Gate& gate()
{
    static Gate theGate;
    return theGate;
}

std::mutex holdMutex; // one held read at a time talks to the test
int connection = -1;

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

using ReadFunction = ssize_t (*)(int, void*, size_t);
using FreadFunction = size_t (*)(void*, size_t, size_t, FILE*);

ReadFunction realRead()
{
    static const auto function = next<ReadFunction>("read");
    return function;
}

FreadFunction realFread()
{
    static const auto function = next<FreadFunction>("fread");
    return function;
}

// `holds`: a line "OFFSET PATH" a file.
void arm(const char* holds, const char* socketPath, bool exemptCaller)
{
    if (!holds || !socketPath)
        return;
    Gate armedGate{{}, socketPath, exemptCaller, exemptCaller ? pthread_self() : pthread_t{}};
    std::istringstream lines(holds);
    for (std::string line; std::getline(lines, line);) {
        const auto space = line.find(' ');
        struct stat info {};
        if (space != std::string::npos && ::stat(line.c_str() + space + 1, &info) == 0)
            armedGate.files.push_back({info.st_dev, info.st_ino, std::atoll(line.c_str())});
    }
    std::lock_guard lock(gateMutex);
    gate() = std::move(armedGate);
    armed = !gate().files.empty();
}

// The file of `fd` when a read of `count` bytes at `position` must wait; the gate as it was then in `seen`.
HeldFile* mustWait(int fd, long long position, size_t count, Gate& seen)
{
    if (position < 0)
        return nullptr;
    {
        std::lock_guard lock(gateMutex);
        seen = gate();
    }
    if (seen.exemptThreadSet && pthread_equal(seen.exemptThread, pthread_self()))
        return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return nullptr;
    for (HeldFile& file : seen.files)
        if (info.st_dev == file.device && info.st_ino == file.inode)
            return position <= file.offset && file.offset < position + static_cast<long long>(count) ? &file : nullptr;
    return nullptr;
}

void disarm()
{
    armed = false;
    if (connection >= 0)
        ::close(connection);
    connection = -1;
}

bool connectToTest(const std::string& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connection >= 0 && ::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return true;
    disarm();
    return false;
}

// Tells the test that a read waits and waits for its answer; true when granted.
bool waitForGrant(const Gate& seen)
{
    if (!armed || (connection < 0 && !connectToTest(seen.socketPath)))
        return false;
    const char held = 'H';
    if (::send(connection, &held, 1, MSG_NOSIGNAL) != 1) {
        disarm();
        return false;
    }
    char answer = 0;
    ssize_t got;
    do
        got = ::recv(connection, &answer, 1, 0);
    while (got < 0 && errno == EINTR);
    if (got == 1 && answer == 'G')
        return true;
    disarm();
    return false;
}

// After a granted read, the next byte of the file is where the gate waits.
void moveGate(const HeldFile& file, long long position)
{
    std::lock_guard lock(gateMutex);
    for (HeldFile& held : gate().files)
        if (held.device == file.device && held.inode == file.inode)
            held.offset = position;
}

__attribute__((constructor)) void armFromEnvironment()
{
    arm(std::getenv("READ_GATE_FILES"), std::getenv("READ_GATE_SOCKET"), false);
    // Programs that this one starts read freely.
    ::unsetenv("READ_GATE_FILES");
    ::unsetenv("READ_GATE_SOCKET");
}

} // namespace

extern "C" {

void read_gate_arm(const char* holds, const char* socketPath)
{
    arm(holds, socketPath, true);
}

void read_gate_disarm()
{
    armed = false;
}

ssize_t read(int fd, void* buffer, size_t count)
{
    Gate seen;
    const HeldFile* file = nullptr;
    if (!armed.load(std::memory_order_acquire) || !(file = mustWait(fd, ::lseek(fd, 0, SEEK_CUR), count, seen)))
        return realRead()(fd, buffer, count);
    std::lock_guard lock(holdMutex);
    const bool granted = waitForGrant(seen);
    const ssize_t got = realRead()(fd, buffer, count);
    if (granted && got > 0)
        moveGate(*file, ::lseek(fd, 0, SEEK_CUR));
    return got;
}

ssize_t __read_chk(int fd, void* buffer, size_t count, size_t /*bufferSize*/) // NOLINT(readability-identifier-naming): the C library's name
{
    return read(fd, buffer, count);
}

size_t fread(void* buffer, size_t size, size_t count, FILE* stream)
{
    Gate seen;
    const HeldFile* file = nullptr;
    if (!armed.load(std::memory_order_acquire) || ::fileno(stream) < 0
        || !(file = mustWait(::fileno(stream), ::ftello(stream), size * count, seen)))
        return realFread()(buffer, size, count, stream);
    std::lock_guard lock(holdMutex);
    const bool granted = waitForGrant(seen);
    const size_t got = realFread()(buffer, size, count, stream);
    if (granted && got > 0)
        moveGate(*file, ::ftello(stream));
    return got;
}

size_t __fread_chk(void* buffer, size_t /*bufferSize*/, size_t size, size_t count, FILE* stream) // NOLINT(readability-identifier-naming): the C library's name
{
    return fread(buffer, size, count, stream);
}

} // extern "C"
