#pragma once
// Lets a world's resources load sound files: "AudioClip" resources from .ogg and .wav files.
namespace yb {

class Resources;

// Adds the clip loader to `resources`; call once per world, before the first scene loads.
void addClipLoader(Resources& resources);

} // namespace yb
