#include "xaudio/XaudioPlayer.h"

#include "xaudio/xaudio.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {
const QString WindowsFileName = QStringLiteral("xaudio.dll");

QString platformFileName()
{
#if defined(Q_OS_WIN)
    return WindowsFileName;
#elif defined(Q_OS_MACOS)
    return QStringLiteral("libxaudio.dylib");
#else
    return QStringLiteral("libxaudio.so");
#endif
}

QString defaultLibraryPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(platformFileName());
}

// Why the library at `path` did not load, in the loader's words for that file alone: the toolkit's
// text names every variant of the name it tried and the loader's search paths.
QString loadFailureReason(const QString& path, const QString& loaderText)
{
    if (!QFileInfo::exists(path))
        return QStringLiteral("the file does not exist");
    // "Cannot load library PATH: (TRIED: REASON)"
    const qsizetype open = loaderText.indexOf(u'(');
    if (open < 0 || !loaderText.endsWith(u')'))
        return loaderText;
    const QString tried = loaderText.mid(open + 1, loaderText.size() - open - 2);
    const qsizetype first = tried.indexOf(QStringLiteral(": "));
    return first < 0 ? tried : tried.mid(first + 2);
}

// A relative path is looked up beside the executable, where the library is installed; the Windows
// name "xaudio.dll" stands for this platform's file name of the library.
QString resolvedPath(const QString& path)
{
    const QFileInfo info(path);
    QString resolved = path;
    // On Linux "codecs/XAUDIO.DLL" becomes "codecs/libxaudio.so", which the last line puts under
    // the executable's directory; an absolute path keeps its own directory.
    if (info.fileName().compare(WindowsFileName, Qt::CaseInsensitive) == 0)
        resolved = QDir(info.path()).filePath(platformFileName());
    if (QFileInfo(resolved).isAbsolute())
        return resolved;
    return QDir(QCoreApplication::applicationDirPath()).filePath(resolved);
}
} // namespace

struct TXaudioPlayer::Impl {
    QString path;
    int priority = 3;
    QLibrary library;
    xa_player* player = nullptr;
    QString unusable = QStringLiteral("the decoding library has not been initialised");
    quint32 raisedTag = 0; // of the notification being raised
    quint32 lastTag = 0;   // newNotificationTag's

    // Resolved before a player is created, so release can call deletePlayer whenever player is
    // set.
    decltype(&player_delete) deletePlayer = nullptr;
    decltype(&player_send_message) sendMessage = nullptr;

    // Deletes the player before letting go of the library whose code its thread runs. Both steps
    // check first, so calling it with nothing held does nothing.
    void release()
    {
        if (player)
            deletePlayer(player); // joins the player's thread: no notification comes after this
        player = nullptr;
        if (library.isLoaded())
            library.unload();
    }

    // F is the function's type as xaudio.h declares it, since the library gives a bare address. A
    // missing name throws, so callers needn't test for null.
    template <typename F>
    F resolve(const char* name)
    {
        auto function = reinterpret_cast<F>(library.resolve(name));
        if (!function)
            throw XaudioError(QStringLiteral("The decoding library \"%1\" lacks the entry point %2.")
                                  .arg(library.fileName(), QLatin1String(name))
                                  .toStdString());
        return function;
    }
};

TXaudioPlayer::TXaudioPlayer(QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Impl>())
{
    d->path = defaultLibraryPath();
}

TXaudioPlayer::~TXaudioPlayer()
{
    // With the player's thread joined, onNotification can't run on a dead object, and Qt discards
    // the calls still queued for it.
    d->release();
}

QString TXaudioPlayer::XaudioPath() const
{
    return d->path;
}
void TXaudioPlayer::setXaudioPath(const QString& path)
{
    d->path = path;
}
int TXaudioPlayer::Priority() const
{
    return d->priority;
}
void TXaudioPlayer::setPriority(int priority)
{
    d->priority = priority;
}

void TXaudioPlayer::Init()
{
    d->release();
    try {
        d->library.setFileName(resolvedPath(d->path));
        // Components share the loaded library (Qt keeps one handle per file), and one component's
        // unload would pull it from under the others: it stays loaded until the process ends.
        d->library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!d->library.load())
            throw XaudioError(
                QStringLiteral("Cannot load the decoding library \"%1\": %2.")
                    .arg(d->library.fileName(), loadFailureReason(d->library.fileName(), d->library.errorString()))
                    .toStdString());
        const auto getVersion = d->resolve<decltype(&xaudio_get_version)>("xaudio_get_version");
        const auto newPlayer = d->resolve<decltype(&player_new)>("player_new");
        const auto setPriority = d->resolve<decltype(&player_set_priority)>("player_set_priority");
        d->deletePlayer = d->resolve<decltype(&player_delete)>("player_delete");
        d->sendMessage = d->resolve<decltype(&player_send_message)>("player_send_message");

        int major = 0, minor = 0;
        if (getVersion(XA_API_PLAYER, &major, &minor) != XA_SUCCESS || major != 3 || minor != 8)
            throw XaudioError(QStringLiteral("The decoding library \"%1\" has player interface %2.%3; 3.8 is needed.")
                                  .arg(d->library.fileName())
                                  .arg(major)
                                  .arg(minor)
                                  .toStdString());

        const int created = newPlayer(&d->player, &TXaudioPlayer::onNotification, this);
        if (created != XA_SUCCESS || !d->player) {
            d->player = nullptr;
            throw XaudioError(QStringLiteral("The decoding library \"%1\" could not create a player (error %2).")
                                  .arg(d->library.fileName())
                                  .arg(created)
                                  .toStdString());
        }
        // Not being granted a priority leaves the player usable at the normal one.
        if (d->priority != 3)
            setPriority(d->player, d->priority);
        d->unusable.clear();
    } catch (const XaudioError& e) {
        d->release();
        d->unusable = QString::fromStdString(e.what());
        throw;
    }
}

// The control methods all end here. It throws both when there is no player and when the library
// refuses the message.
void TXaudioPlayer::send(int code, const QString& name, quint32 offset, quint32 range)
{
    if (!d->player)
        throw XaudioError(QStringLiteral("The decoding library can't be used: %1").arg(d->unusable).toStdString());
    // Held in a local because the message carries only a pointer into it, which has to stay valid
    // until sendMessage returns.
    const QByteArray utf8 = name.toUtf8();
    const xa_control_message message{code, utf8.constData(), offset, range};
    const int result = d->sendMessage(d->player, &message);
    if (result != XA_SUCCESS)
        throw XaudioError(QStringLiteral("The decoding library refused control message %1 (error %2).")
                              .arg(code)
                              .arg(result)
                              .toStdString());
}

void TXaudioPlayer::InputOpen(const QString& name)
{
    send(XA_MSG_INPUT_OPEN, name);
}
void TXaudioPlayer::InputClose()
{
    send(XA_MSG_INPUT_CLOSE);
}
void TXaudioPlayer::InputSeek(quint32 offset, quint32 range)
{
    send(XA_MSG_INPUT_SEEK, {}, offset, range);
}
void TXaudioPlayer::OutputOpen(const QString& name, bool tags, bool wholeOnly)
{
    send(XA_MSG_OUTPUT_OPEN, name, (tags ? 0 : XA_OUTPUT_NO_TAGS) | (wholeOnly ? XA_OUTPUT_WHOLE_ONLY : 0));
}
void TXaudioPlayer::OutputClose()
{
    send(XA_MSG_OUTPUT_CLOSE);
}
void TXaudioPlayer::OutputReset()
{
    send(XA_MSG_OUTPUT_RESET);
}
void TXaudioPlayer::Play()
{
    send(XA_MSG_PLAY);
}
void TXaudioPlayer::Pause()
{
    send(XA_MSG_PAUSE);
}
void TXaudioPlayer::Stop()
{
    send(XA_MSG_STOP);
}
quint32 TXaudioPlayer::newNotificationTag()
{
    const quint32 tag = d->lastTag + 1 == 0 ? 1 : d->lastTag + 1;
    send(XA_MSG_SET_TAG, {}, tag);
    d->lastTag = tag;
    return tag;
}
quint32 TXaudioPlayer::notificationTag() const
{
    return d->raisedTag;
}

// On the player's thread: the notification is copied and raised on the component's thread.
void TXaudioPlayer::onNotification(void* userData, const xa_notification* n)
{
    auto* self = static_cast<TXaudioPlayer*>(userData);
    // The queued call runs after this returns, when n and its text may no longer be valid. Copying
    // the structure copies only the text pointer, so the string is passed separately and raise
    // uses that one.
    const xa_notification copy = *n;
    const QString text = n->text ? QString::fromUtf8(n->text) : QString();
    QMetaObject::invokeMethod(
        self, [self, copy, text] { self->raise(copy, text); }, Qt::QueuedConnection);
}

void TXaudioPlayer::raise(const xa_notification& n, const QString& text)
{
    d->raisedTag = n.tag;
    switch (n.code) {
    case XA_NOTIFY_PLAYER_STATE: emit OnNotifyPlayerState(n.state); break;
    case XA_NOTIFY_INPUT_STATE: emit OnNotifyInputState(n.state); break;
    case XA_NOTIFY_INPUT_POSITION: emit OnNotifyInputPosition(n.offset, n.range); break;
    case XA_NOTIFY_OUTPUT_STATE: emit OnNotifyOutputState(n.state, n.samples, n.block, n.frequency, text); break;
    case XA_NOTIFY_INPUT_TIMECODE: emit OnNotifyInputTimecode(n.hours, n.minutes, n.seconds, n.fractions); break;
    case XA_NOTIFY_STREAM_DURATION: emit OnNotifyStreamDuration(n.duration); break;
    case XA_NOTIFY_STREAM_PARAMETERS: emit OnNotifyStreamParameters(n.frequency, n.bitrate, n.channels); break;
    case XA_NOTIFY_ERROR: emit OnNotifyError(text); break;
    case XA_NOTIFY_INPUT_DECODED: emit OnNotifyInputDecoded(n.samples, n.block); break;
    }
}
