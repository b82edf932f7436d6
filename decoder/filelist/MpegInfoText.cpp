#include "filelist/MpegInfoText.h"

#include "filelist/FileParam.h"

#include <string>

namespace {

// Tag bytes as ISO-8859-1. A zero byte (the Year is kept as stored) ends the text, as a text box
// shows it.
QString TagText(const std::string& bytes)
{
    // Passing the pointer instead of the string is what makes the text stop at the first zero
    // byte.
    return QString::fromLatin1(bytes.c_str());
}

// The frame length is one frame's size in bytes; for a Xing stream it is the average size.
QString BitRateLine(const TMPEGAudioInfo& info)
{
    // A BitRate of -1 marks a variable rate; MpegInfoJson tests for the same value.
    if (info.BitRate == -1)
        return QStringLiteral("VBR, about %1 bytes/frame").arg(info.FrameLength);
    return QStringLiteral("%1kbit, %2 bytes/frame").arg(info.BitRate).arg(info.FrameLength);
}

// Codes are two-bit header fields, so they always index the tables.
template <size_t N>
QString NameOf(const std::array<const char*, N>& names, unsigned code)
{
    // Should a code ever pass the end of its table, at() throws std::out_of_range instead of
    // reading beyond it.
    return QString::fromLatin1(names.at(code));
}

} // namespace

QString YesNo(bool flag)
{
    return flag ? QStringLiteral("Yes") : QStringLiteral("No");
}

QStringList MpegInfoLines(const TFileParam& entry)
{
    const TMPEGAudioInfo& info = entry.Info;
    QStringList lines;
    // The other lines follow for an unreadable entry too, so each of them then sits one place
    // lower.
    if (entry.Status != 0)
        lines << QStringLiteral("Unknow");
    // Each tag text is the last argument put into its own string, so a title that contains "%1"
    // appears unchanged.
    lines << QStringLiteral("Size: %1 bytes").arg(info.FileLength)
          << QStringLiteral("Duration: %1 seconds").arg(info.Duration)
          << QStringLiteral("MPEG: %1 layer %2")
                 .arg(NameOf(MPEGVersionNames, info.Version), NameOf(MPEGLayerNames, info.Layer))
          << BitRateLine(info) << QStringLiteral("Sample rate: %1Hz").arg(info.SampleRate)
          << NameOf(ChannelModeNames, info.Mode) << QStringLiteral("CRCs: %1").arg(YesNo(info.ErrorProtection))
          << QStringLiteral("Copyrighted: %1").arg(YesNo(info.Copyright))
          << QStringLiteral("Original: %1").arg(YesNo(info.Original))
          << QStringLiteral("Padding: %1").arg(info.Padding ? 1 : 0)
          << QStringLiteral("Title: %1").arg(TagText(info.Title))
          << QStringLiteral("Artist: %1").arg(TagText(info.Artist))
          << QStringLiteral("Album: %1").arg(TagText(info.Album)) << QStringLiteral("Year: %1").arg(TagText(info.Year))
          << QStringLiteral("Genre: %1").arg(GenreName(info.Genre))
          << QStringLiteral("Comment: %1").arg(TagText(info.Comment));
    return lines;
}

QJsonObject MpegInfoJson(const QString& path, const TFileParam& entry)
{
    const TMPEGAudioInfo& info = entry.Info;
    const bool vbr = info.BitRate == -1;
    // The keys are the same for each entry, readable or not, so "mpegAudio" has to be looked at
    // before the rest is used. With a variable rate "bitRate" is null rather than -1. The size
    // goes in as qint64 so that a file over 2 GiB keeps its length.
    return QJsonObject{
        {"path", path},
        {"mpegAudio", entry.Status == 0},
        {"size", qint64(info.FileLength)},
        {"duration", int(info.Duration)},
        {"version", NameOf(MPEGVersionNames, info.Version)},
        {"layer", NameOf(MPEGLayerNames, info.Layer)},
        {"bitRate", vbr ? QJsonValue(QJsonValue::Null) : QJsonValue(int(info.BitRate))},
        {"vbr", vbr},
        {"frameLength", int(info.FrameLength)},
        {"sampleRate", int(info.SampleRate)},
        {"channelMode", NameOf(ChannelModeNames, info.Mode)},
        {"crcs", info.ErrorProtection},
        {"copyrighted", info.Copyright},
        {"original", info.Original},
        {"padding", info.Padding},
        {"title", TagText(info.Title)},
        {"artist", TagText(info.Artist)},
        {"album", TagText(info.Album)},
        {"year", TagText(info.Year)},
        {"genre", GenreName(info.Genre)},
        {"comment", TagText(info.Comment)},
    };
}
