#pragma once

namespace sound {

// Whether this machine may have somewhere to play sound: a sound server's
// socket (PulseAudio, PipeWire), a sound card's device, or an OpenAL
// configuration of the player's own (which may name a file to write to).
// Loading OpenAL and asking it to look costs its libraries and the sound
// system's configuration, some 5 MiB, even where there is nothing to find;
// a machine with none of these is told apart first.
bool sound_system_present();

} // namespace sound
