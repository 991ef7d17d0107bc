#pragma once

namespace yb {

// Makes the audio components known to scene files by type name ("AudioSource").
void registerAudioComponents();

} // namespace yb
