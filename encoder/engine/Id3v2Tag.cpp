#include "engine/Id3v2Tag.h"

#include <taglib/commentsframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>

#include <memory>

namespace {

TagLib::String Utf8Text(const QString& text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

void AddText(TagLib::ID3v2::Tag& tag, const char* id, const QString& text)
{
    if (text.isEmpty())
        return;
    auto frame = std::make_unique<TagLib::ID3v2::TextIdentificationFrame>(TagLib::ByteVector(id, 4),
                                                                          TagLib::String::UTF8);
    frame->setText(Utf8Text(text));
    tag.addFrame(frame.release()); // the tag owns its frames
}

void AddComment(TagLib::ID3v2::Tag& tag, const QString& text)
{
    if (text.isEmpty())
        return;
    auto frame = std::make_unique<TagLib::ID3v2::CommentsFrame>(TagLib::String::UTF8);
    frame->setLanguage("eng");
    frame->setText(Utf8Text(text));
    tag.addFrame(frame.release());
}

} // namespace

QByteArray Id3v2Tag(const TagTexts& tags)
{
    if (tags.IsEmpty())
        return {};
    TagLib::ID3v2::Tag tag;
    AddText(tag, "TIT2", tags.title);
    AddText(tag, "TPE1", tags.artist);
    AddText(tag, "TALB", tags.album);
    AddText(tag, "TDRC", tags.year);
    AddComment(tag, tags.comment);
    AddText(tag, "TRCK", tags.track);
    AddText(tag, "TCON", tags.genre);
    const TagLib::ByteVector rendered = tag.render(TagLib::ID3v2::v4);
    return QByteArray(rendered.data(), static_cast<qsizetype>(rendered.size()));
}
