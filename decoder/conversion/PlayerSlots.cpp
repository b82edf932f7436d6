#include "conversion/PlayerSlots.h"

#include <algorithm>

PlayerSlots::PlayerSlots(const std::vector<ConversionPlayer*>& players)
{
    for (ConversionPlayer* player : players)
        Slots.push_back(Slot{player, {}, false, false, {}, false, 0});
}

PlayerSlots::Slot* PlayerSlots::At(int player)
{
    return player >= 0 && player < Count() ? &Slots[size_t(player)] : nullptr;
}

PlayerSlots::Slot* PlayerSlots::Running(int player, quint32 file)
{
    Slot* slot = At(player);
    return slot && slot->running && slot->file.token == file ? slot : nullptr;
}

void PlayerSlots::Begin(Slot& slot, int32_t index, quint32 token)
{
    slot.file = File{index, token};
    slot.running = true;
    slot.inputOpened = false;
}

bool PlayerSlots::AnyRunning() const
{
    return std::any_of(Slots.begin(), Slots.end(), [](const Slot& slot) { return slot.running; });
}

bool PlayerSlots::AllIdle() const
{
    return std::none_of(Slots.begin(), Slots.end(),
                        [](const Slot& slot) { return slot.running || slot.checking.index >= 0; });
}

bool PlayerSlots::AnyClosing() const
{
    return std::any_of(Slots.begin(), Slots.end(), [](const Slot& slot) { return slot.closing; });
}

bool PlayerSlots::IsChecking(int32_t index) const
{
    return std::any_of(Slots.begin(), Slots.end(), [index](const Slot& slot) { return slot.checking.index == index; });
}
