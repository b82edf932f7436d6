#pragma once
// The tag texts of a wave input (title, artist, album, year, comment, track, genre), which a run
// carries over into its output.

#include <QByteArrayView>
#include <QString>

struct TagTexts {
    QString title, artist, album, year, comment, track, genre;
    bool IsEmpty() const
    {
        return title.isEmpty() && artist.isEmpty() && album.isEmpty() && year.isEmpty() && comment.isEmpty()
            && track.isEmpty() && genre.isEmpty();
    }
};

// A text as a file holds it, up to its first zero byte: UTF-8 when the bytes are valid UTF-8,
// else Latin-1 (which every byte is).
QString TagTextFromBytes(QByteArrayView bytes);
