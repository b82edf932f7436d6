#pragma once
// Ids of the program's private notifications, numbered as window messages are.

inline constexpr unsigned FirstPrivateMessage = 0x0400;
inline constexpr unsigned WM_ENCODE_FINISHED = FirstPrivateMessage + 42;
