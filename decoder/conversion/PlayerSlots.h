#pragma once
// The players of a run and the file each one is on: which player is free for the next file, and
// which file an event of a player belongs to. A player is busy from its file's start to that file's
// end of input (or failure); a file whose output is closing to be checked no longer holds its
// player, which takes the next file meanwhile. An event counts only for the file whose token it
// carries: a late event of a file that has ended never reaches the next file on its player.

#include "conversion/ConversionPlayer.h"

#include <cstdint>
#include <vector>

class PlayerSlots {
public:
    struct File {
        int32_t index = -1; // in the run list; -1: none
        quint32 token = 0;  // ConversionPlayer::BeginFile's
        quint64 frames = 0; // what the library decoded of it
        quint32 blockAlign = 0;
    };
    struct Slot {
        ConversionPlayer* player = nullptr;
        File file;            // the one it converts, or converted last
        bool running = false; // between the file's start and its end of input (or failure)
        bool inputOpened = false;
        File checking;        // the file before, whose output is closing to be checked
        bool closing = false; // the run's close asked it to close its output
        quint32 closeToken = 0;
    };

    explicit PlayerSlots(const std::vector<ConversionPlayer*>& players);

    int Count() const { return int(Slots.size()); }
    Slot& operator[](int player) { return Slots[size_t(player)]; }
    // The player's slot, null for an index that isn't one.
    Slot* At(int player);
    // The player's slot while `file` is the token of the file it runs; null otherwise.
    Slot* Running(int player, quint32 file);
    // The player now runs the entry at `index`, as file `token`.
    void Begin(Slot& slot, int32_t index, quint32 token);

    bool AnyRunning() const;
    bool AllIdle() const; // nothing runs, nothing is being checked
    bool AnyClosing() const;
    bool IsChecking(int32_t index) const;

private:
    std::vector<Slot> Slots;
};
