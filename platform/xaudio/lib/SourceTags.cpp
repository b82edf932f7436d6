/*
 * Turns the ID3 tags that libmpg123 has parsed into SourceTags, with genre codes replaced by
 * names. readSourceTags() tries the ID3v2 tag first and goes on to ID3v1 when the former is absent
 * or yields no text at all; the two are not merged field by field. Texts are copied into the
 * result, which therefore holds no pointer into the handle.
 */
#include "xaudio/lib/SourceTags.h"

#include "id3/Id3Genres.h"

#include <mpg123.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// A text frame may hold several strings, separated by zero bytes: the first is taken.
std::string firstString(const mpg123_string* text)
{
    if (!text || !text->p || text->fill == 0)
        return {};
    // The fill count includes the closing zero byte; strnlen drops it and also stops at the first
    // separator.
    return std::string(text->p, strnlen(text->p, text->fill));
}

std::string trimmed(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    const auto start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string latin1ToUtf8(const char* bytes, std::size_t size)
{
    std::string utf8;
    // An ID3v1 field has a fixed width and no closing zero when it is full, so the loop needs the
    // size as a bound too.
    for (std::size_t i = 0; i < size && bytes[i] != '\0'; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else {
            // ISO-8859-1 codes equal the Unicode ones and need at most two bytes here: 0xE9
            // becomes 0xC3 0xA9.
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return trimmed(utf8);
}

bool allDigits(const std::string& text)
{
    // Three digits at most keep std::stoi in the callers within range; a longer number such as
    // "1980" counts as plain text.
    return !text.empty() && text.size() <= 3
        && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string genreName(unsigned code)
{
    return code < Id3GenreNames.size() ? Id3GenreNames[code] : std::string();
}

SourceTags fromId3v2(const mpg123_id3v2& tag)
{
    SourceTags tags;
    tags.title = trimmed(firstString(tag.title));
    tags.artist = trimmed(firstString(tag.artist));
    tags.album = trimmed(firstString(tag.album));
    tags.year = trimmed(firstString(tag.year));
    tags.comment = trimmed(firstString(tag.comment));
    tags.genre = genreText(trimmed(firstString(tag.genre)));
    // Frame ids are four bytes without a closing zero, hence memcmp. Of several track frames the
    // last one wins, and a text like "3/12" is kept whole.
    for (std::size_t i = 0; i < tag.texts; ++i)
        if (std::memcmp(tag.text[i].id, "TRCK", 4) == 0)
            tags.track = trimmed(firstString(&tag.text[i].text));
    return tags;
}

SourceTags fromId3v1(const mpg123_id3v1& tag)
{
    SourceTags tags;
    tags.title = latin1ToUtf8(tag.title, sizeof tag.title);
    tags.artist = latin1ToUtf8(tag.artist, sizeof tag.artist);
    tags.album = latin1ToUtf8(tag.album, sizeof tag.album);
    tags.year = latin1ToUtf8(tag.year, sizeof tag.year);
    // ID3v1.1: a zero byte before the comment's last one makes that byte the track.
    const bool hasTrack = tag.comment[28] == '\0' && tag.comment[29] != '\0';
    tags.comment = latin1ToUtf8(tag.comment, hasTrack ? 28 : sizeof tag.comment);
    if (hasTrack)
        tags.track = std::to_string(static_cast<unsigned char>(tag.comment[29]));
    tags.genre = genreName(tag.genre);
    return tags;
}

} // namespace

std::string genreText(const std::string& genre)
{
    if (allDigits(genre))
        return genreName(static_cast<unsigned>(std::stoi(genre)));
    // "(17)" refers to a code; a text after it refines it and is taken instead.
    if (genre.size() > 2 && genre[0] == '(') {
        const auto close = genre.find(')');
        // For "(17)Rock" the bracket closes at index 3, the code is "17" and the rest is "Rock".
        // Brackets around anything but a code, as in "(Live)", leave the text unchanged.
        if (close != std::string::npos && allDigits(genre.substr(1, close - 1))) {
            const std::string rest = genre.substr(close + 1);
            return rest.empty() ? genreName(static_cast<unsigned>(std::stoi(genre.substr(1, close - 1)))) : rest;
        }
    }
    return genre;
}

SourceTags readSourceTags(mpg123_handle_struct* handle)
{
    mpg123_id3v1* v1 = nullptr;
    mpg123_id3v2* v2 = nullptr;
    if (!(mpg123_meta_check(handle) & MPG123_ID3) || mpg123_id3(handle, &v1, &v2) != MPG123_OK)
        return {};
    if (v2) {
        SourceTags tags = fromId3v2(*v2);
        if (!tags.empty())
            return tags;
    }
    return v1 ? fromId3v1(*v1) : SourceTags{};
}
