#pragma once
// A conversion run's face: the conversion window, or the terminal for the command line. It shows
// and asks; the run decides.

#include "filelist/FileParam.h"

#include <QString>
#include <vector>

struct OverwriteReply {
    int answer = 0;               // Yes 6, Yes to All 10, No 7, No to All 9, Cancel 2
    bool alwaysOverwrite = false; // "Always overwrite" was ticked when the question closed
};

class ConversionView {
public:
    virtual ~ConversionView() = default;
    // The run's entries in order, before the first is considered.
    virtual void RunStarting(const std::vector<TFileParam*>& /*entries*/) {}
    // The entry about to be considered, `number` of `count`; the progress goes back to 0.
    virtual void ShowFile(const TFileParam& entry, int number, int count) = 0;
    virtual void ShowProgress(quint32 offset, quint32 range) = 0;
    // Progress of one of the files being converted (a run of one player: ShowProgress).
    virtual void ShowFileProgress(const TFileParam&, quint32 offset, quint32 range) { ShowProgress(offset, range); }
    virtual void ShowPlayerState(const QString& text) = 0;
    virtual OverwriteReply AskOverwrite(const QString& waveFile) = 0;
    // The abort question: Yes (delete this run's wave files), No (keep them) or Cancel (go on).
    virtual int AskAbort() = 0;
    // An abort changed the entry's state; its row shows it at once.
    virtual void ShowEntryState(const TFileParam& entry) = 0;
    // The run is over; the face closes shortly (the window after 200 ms).
    virtual void ScheduleClose() = 0;
    // The entry's part in the run is over (done, failed, skipped or aborted), told in row order;
    // `number` of `count` as in ShowFile; `seconds` of audio in its wave file when the run checked it
    // (else 0). Entries the run never came to are not told.
    virtual void EntrySettled(const TFileParam&, int /*number*/, int /*count*/, double /*seconds*/) {}
};
