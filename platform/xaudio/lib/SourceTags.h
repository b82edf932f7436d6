#pragma once
// The tag texts of an MPEG audio file that a WAVE file carries on, in UTF-8: from its ID3v2 tag
// when it has one, else from its ID3v1 tag.

#include <string>

struct mpg123_handle_struct;

struct SourceTags {
    std::string title, artist, album, year, comment, track, genre;
    bool empty() const
    {
        return title.empty() && artist.empty() && album.empty() && year.empty() && comment.empty() && track.empty()
            && genre.empty();
    }
};

// What libmpg123 has read of the stream's tags so far (after its first frame: the ID3v2 tag at the
// start and, in a seekable file, the ID3v1 tag at the end). ID3v2 texts come converted from the
// encoding the tag gives; ID3v1 bytes are taken as ISO-8859-1.
SourceTags readSourceTags(mpg123_handle_struct* handle);

// A genre as ID3 tags give it ("17", "(17)", "(17)Rock", "Rock") as its name.
std::string genreText(const std::string& genre);
