#pragma once
// Media control strings: devices opened, played and closed by text commands, the device picked from
// the file's extension (".wav" a wave audio device). The commands:
//   open "PATH" [alias NAME]     (the path is the name without an alias)
//   seek to start NAME           (also seek NAME to start)
//   play NAME                    returns at once; the device plays in the background
//   stop NAME, close NAME        closing while playing stops at once; "close all" closes every device
//   status NAME mode|position    "playing" or "stopped"; milliseconds handed to the sound device
// Names and keywords ignore case. Callers may ignore the result; a command for a device that is not
// open does nothing. Every call may come from any thread; the process needs a QCoreApplication, and
// devices still open when it goes are closed.

#include <QString>

enum class MciResult {
    Ok,
    UnrecognizedCommand,
    MissingParameter,
    UnrecognizedKeyword,
    InvalidDeviceName, // no device is open under that name
    DuplicateAlias,
    ExtensionNotFound, // no device plays files of that extension
    FileNotFound,
    InvalidFile,       // not a file the device reads
    UnsupportedFormat, // the device can't play the file's format
    OutputUnavailable, // there is no sound device, or it failed
};

// `returned`, when given, receives the text a status command returns.
MciResult mciSendString(const QString& command, QString* returned = nullptr);
