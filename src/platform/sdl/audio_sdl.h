// The SDL2_mixer session shared by the sound-effect device and the module player.
#pragma once

#include <cstdint>

namespace trevox {

// Opens the mixer on first use (44100 Hz, 16-bit stereo, 101 channels); every successful call needs one
// ReleaseMixer. With an output file set, the mix goes to that .wav instead of a sound card.
bool AcquireMixer();
void ReleaseMixer();
// False when an output file was asked for and its recording could not be written in full (a full disk, a
// file that is not ours in its place); the run then fails.
bool AudioOutputWritten();
// The sound device failed to open this session: sound stays off, and is said to be off once.
bool SoundDeviceMissing();

}  // namespace trevox
