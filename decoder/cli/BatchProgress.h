#pragma once
// The one progress line of a command line run on a terminal: files done of all, the percentage
// weighted by the files' sizes, the speed as a multiple of real time and the time left.

#include <QString>
#include <vector>

class BatchProgress {
public:
    // A file of the run, by its position in it: its size in bytes and its play time in seconds.
    void AddFile(qint64 bytes, double seconds);
    // How far the file's decoding is (0 to 1).
    void SetFraction(int file, double fraction);
    // The file has ended: decoded in full, or left out (skipped, failed), when it no longer counts
    // towards the bytes to decode.
    void FileEnded(int file, bool decoded);

    double Fraction() const;
    // "Files 3 of 10 done, 42%, 18.5x real time, 0:07 left" after `elapsed` seconds of the run.
    QString Line(double elapsed) const;

private:
    struct File {
        qint64 bytes = 0;
        double seconds = 0;
        double fraction = 0;
        bool ended = false;
        bool counted = true; // towards the bytes to decode
    };
    std::vector<File> files_;
};
