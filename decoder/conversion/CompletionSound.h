#pragma once
// The sound at the end of a conversion run: "done.wav", looked up by its bare name beside the
// executable, played asynchronously. Without an audio device or the file, nothing is heard and
// nothing is said.

#include <QString>

QString CompletionSoundPath();
void PlayCompletionSound();
