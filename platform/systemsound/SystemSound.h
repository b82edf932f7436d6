#pragma once
// The system sounds: a short sound of ours played through the audio output layer. Without a sound
// device, or without an application object, nothing is heard and nothing is said.

namespace systemsound {

// The message beep. Every type plays the default sound, the one sound we have (type 0 and type 1
// name it on the original platform; the icon types fall back to it there when they have none).
void MessageBeep(unsigned type);

} // namespace systemsound
