/*
 * Runs text commands against a table of open wave audio devices. mciSendString hands the string to
 * the one Devices object of the process, which splits it into words, picks a handler by the first
 * word and looks the device up by name. The table owns the devices: opening adds one, closing
 * erases it and so stops its playback. One mutex is held while a command is carried out, so
 * commands from several threads run one after another.
 */
#include "mci/Mci.h"

#include "mci/WaveAudioDevice.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <map>
#include <mutex>

namespace {

// The words of a command; a part in double quotes is one word, without its quotes.
QStringList wordsOf(const QString& command)
{
    // The quoted form is tried first, so a path with spaces stays whole: open "a b.wav" alias x
    // gives four words. A quote that is never closed fails that form and is taken as part of an
    // ordinary word.
    static const QRegularExpression word(QStringLiteral(R"re("([^"]*)"|(\S+))re"));
    QStringList words;
    for (auto it = word.globalMatch(command); it.hasNext();) {
        const auto match = it.next();
        words.append(match.hasCaptured(1) ? match.captured(1) : match.captured(2));
    }
    return words;
}

bool is(const QString& word, const char* keyword)
{
    return word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
}

class Devices {
public:
    MciResult send(const QString& command, QString* returned)
    {
        const QStringList words = wordsOf(command);
        if (words.isEmpty())
            return MciResult::UnrecognizedCommand;
        const QString& verb = words[0];
        // Held for the private methods too, which take no lock themselves; calling mciSendString
        // from inside one would deadlock.
        std::lock_guard lock(mutex_);
        if (is(verb, "open"))
            return open(words);
        if (is(verb, "seek"))
            return seek(words);
        // Comes before the lookup by name, so a device whose alias is "all" can't be closed alone.
        if (is(verb, "close") && words.size() == 2 && is(words[1], "all")) {
            devices_.clear();
            return MciResult::Ok;
        }
        if (is(verb, "play") || is(verb, "stop") || is(verb, "close") || is(verb, "status")) {
            if (words.size() < 2)
                return MciResult::MissingParameter;
            const auto found = devices_.find(words[1].toLower());
            if (found == devices_.end())
                return MciResult::InvalidDeviceName;
            WaveAudioDevice& device = *found->second;
            if (is(verb, "play"))
                return device.play();
            if (is(verb, "stop"))
                device.stop();
            else if (is(verb, "close"))
                devices_.erase(found);
            else
                return status(device, words, returned);
            return MciResult::Ok;
        }
        return MciResult::UnrecognizedCommand;
    }

private:
    MciResult open(const QStringList& words)
    {
        if (words.size() < 2)
            return MciResult::MissingParameter;
        const QString& path = words[1];
        QString name = path;
        // Three words ending in alias lack the name (MissingParameter); other extra words are an
        // UnrecognizedKeyword.
        if (words.size() == 4 && is(words[2], "alias"))
            name = words[3];
        else if (words.size() != 2)
            return words.size() == 3 && is(words[2], "alias") ? MciResult::MissingParameter
                                                              : MciResult::UnrecognizedKeyword;
        // Without this check the emplace below would keep the old device and drop the new one, yet
        // the command would return Ok.
        if (devices_.contains(name.toLower()))
            return MciResult::DuplicateAlias;
        if (QFileInfo(path).suffix().compare(QLatin1String("wav"), Qt::CaseInsensitive) != 0)
            return MciResult::ExtensionNotFound;
        std::unique_ptr<WaveAudioDevice> device;
        const MciResult result = WaveAudioDevice::open(path, device);
        if (result == MciResult::Ok) {
            devices_.emplace(name.toLower(), std::move(device));
            // Devices still open go with the application object, while the audio layer is there.
            static const bool closedAtExit = [] {
                // Registered once, by the first open that succeeds; it runs when the application
                // object is destroyed, not here under the lock.
                qAddPostRoutine([] { mciSendString(QStringLiteral("close all")); });
                return true;
            }();
            Q_UNUSED(closedAtExit);
        }
        return result;
    }

    // "seek to start NAME" and "seek NAME to start".
    MciResult seek(const QStringList& words)
    {
        if (words.size() != 4)
            return MciResult::MissingParameter;
        // Both forms are four words long, so the places of "to" and "start" tell them apart; "seek
        // to to start" means a device named "to".
        const bool toFirst = is(words[1], "to") && is(words[2], "start");
        if (!toFirst && !(is(words[2], "to") && is(words[3], "start")))
            return MciResult::UnrecognizedKeyword;
        const auto found = devices_.find((toFirst ? words[3] : words[1]).toLower());
        if (found == devices_.end())
            return MciResult::InvalidDeviceName;
        found->second->seekToStart();
        return MciResult::Ok;
    }

    static MciResult status(const WaveAudioDevice& device, const QStringList& words, QString* returned)
    {
        if (words.size() != 3)
            return MciResult::MissingParameter;
        QString text;
        if (is(words[2], "mode"))
            text = device.isPlaying() ? QStringLiteral("playing") : QStringLiteral("stopped");
        else if (is(words[2], "position"))
            text = QString::number(device.positionMs());
        else
            return MciResult::UnrecognizedKeyword;
        // `returned` is left untouched when the command fails.
        if (returned)
            *returned = text;
        return MciResult::Ok;
    }

    std::mutex mutex_;
    std::map<QString, std::unique_ptr<WaveAudioDevice>> devices_; // by name in lower case
};

} // namespace

MciResult mciSendString(const QString& command, QString* returned)
{
    static Devices devices;
    return devices.send(command, returned);
}
