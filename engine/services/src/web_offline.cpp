// The web client of a build without one (the browser's): every download fails the ordinary way,
// so callers fall back as they do without a network.
#include "engine/services/web.h"

namespace yb {

WebResult download(std::string_view, double, std::size_t) {
    return {false, 0, {}, "this build has no web client"};
}

} // namespace yb
