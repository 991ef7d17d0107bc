/*
 * Teaches the resource system to load .ogg and .wav files through loadClip, which logs the
 * detailed reason for a failure, while the request gets a short error under its label.
 */
#include "engine/audio/clip_loader.h"

#include "engine/audio/clip.h"
#include "engine/data/resources.h"

namespace yb {

void addClipLoader(Resources& resources) {
    resources.addLoader({typeid(AudioClip), "AudioClip", {".ogg", ".wav"},
                         [](const LoadRequest& request, std::string& error) -> std::shared_ptr<Resource> {
                             auto clip = loadClip(request.file.string());
                             if (!clip) error = request.label + ": not a playable sound";
                             return clip;
                         }});
}

} // namespace yb
