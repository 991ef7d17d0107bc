/*
 * Finds resource files under a list of data roots, loads them by type and caches the results. A
 * request goes from load to tryLoad, which checks the name, the cache and the set of loads in
 * progress, and then to readFirst, which picks a file and runs the loader registered for the type.
 * Loaders turn file bytes into a resource or an error text. Cached resources stay until
 * unloadUnused drops those that nothing else holds.
 */
#include "engine/data/resources.h"

#include "engine/data/picture.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/scene_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace yb {

namespace fs = std::filesystem;

std::optional<std::string> readFileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // An empty file sets a fail state on `out`, not on `in`, so it comes back as an empty string,
    // not as nullopt.
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

namespace {

// Names come from scene files and the command line: one that is absolute or climbs out with ".."
// would read any file on the machine.
std::optional<std::string> outsideTheDataFolders(std::string_view name) {
    const fs::path path(name);
    // Compares whole path parts: "a..b" passes, while "levels/../a" is refused even though it
    // stays inside.
    const bool climbs = std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
    if (!path.is_absolute() && !climbs) return std::nullopt;
    return fmt::format("'{}' is refused: names are relative to the data folders, without '..'", name);
}

// Wraps a loader that works on the file's bytes.
template <class Decode>
LoadFn fromBytes(Decode decode) {
    return [decode](const LoadRequest& req, std::string& error) -> std::shared_ptr<Resource> {
        auto bytes = readFileBytes(req.file);
        if (!bytes) {
            error = fmt::format("{}: cannot be read", req.label);
            return nullptr;
        }
        auto r = decode(*bytes, req, error);
        // Without a text from the decoder the error stays empty, and readFirst puts in a general
        // one.
        if (!r && !error.empty()) error = fmt::format("{}: {}", req.label, error);
        return r;
    };
}

} // namespace

Resources::Resources(World& world) : m_world(world), m_roots(defaultRoots()) {
    addLoader({typeid(TextResource), "TextResource", {".txt"},
               fromBytes([](std::string& bytes, const LoadRequest&, std::string&) {
                   auto t = std::make_shared<TextResource>();
                   t->text = std::move(bytes);
                   return t;
               })});
    addLoader({typeid(Picture), "Picture", {".png"},
               fromBytes([](std::string& bytes, const LoadRequest& req, std::string& error) {
                   return decodePictureLater(std::move(bytes), req.label, error);
               })});
    addLoader({typeid(Template), "Template", {".json"},
               fromBytes([this](std::string& bytes, const LoadRequest& req, std::string& error) {
                   return buildTemplate(m_world, req.label, bytes, error);
               }),
               "templates"});
}

std::vector<fs::path> Resources::defaultRoots() { return {YB_SOURCE_DATA_DIR, YB_BUILD_DATA_DIR}; }

void Resources::addLoader(ResourceLoader loader) { m_loaders.push_back(std::move(loader)); }

std::optional<fs::path> Resources::findFile(std::string_view folder, std::string_view name,
                                            std::string_view extension) const {
    if (auto refusal = outsideTheDataFolders(name)) {
        logError(*refusal);
        return std::nullopt;
    }
    for (const fs::path& root : m_roots) {
        fs::path file = root / folder / (std::string(name) + std::string(extension));
        // With an error code, a root that cannot be examined counts as not having the file instead
        // of throwing.
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::string Resources::labelOf(const fs::path& file) const {
    for (const fs::path& root : m_roots) {
        // Works on the path text alone: /data/levels/a.json under /data gives levels/a.json; a
        // file elsewhere gives a path starting with "..", so the next root is tried.
        fs::path rel = file.lexically_relative(root);
        if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    }
    return file.string();
}

std::shared_ptr<Resource> Resources::load(std::type_index type, std::string_view path) {
    std::string error;
    auto r = tryLoad(type, path, error);
    if (!r) logError(error);
    return r;
}

std::shared_ptr<Resource> Resources::tryLoad(std::type_index type, std::string_view path, std::string& error) {
    if (auto refusal = outsideTheDataFolders(path)) {
        error = std::move(*refusal);
        return nullptr;
    }
    Key key{type, std::string(path)};
    if (auto it = m_cache.find(key); it != m_cache.end()) return it->second;
    // A loader may ask for other resources while it runs. If that leads back to a key still
    // loading, the insert fails and the cycle ends as an error instead of endless recursion.
    if (!m_loading.insert(key).second) {
        error = fmt::format("'{}' contains itself", path);
        return nullptr;
    }
    auto r = readFirst(type, key.second, error);
    // Removed on failure too; failures are not cached, so a later request tries the file again.
    m_loading.erase(key);
    if (!r) return nullptr;
    r->setPath(key.second);
    m_cache.emplace(std::move(key), r);
    return r;
}

std::shared_ptr<Resource> Resources::readFirst(std::type_index type, const std::string& path, std::string& error) {
    std::string typeName, folders;
    // Roots are the outer loop, so a file in an earlier root wins over one in a later root. The
    // first file found decides: if its loader fails, no other is tried.
    for (const fs::path& root : m_roots)
        for (const ResourceLoader& l : m_loaders) {
            if (l.type != type) continue;
            typeName = l.typeName;
            for (const std::string& ext : l.extensions) {
                fs::path file = root / l.folder / (path + ext);
                std::error_code ec;
                if (!fs::is_regular_file(file, ec)) continue;
                LoadRequest req{file, labelOf(file), path};
                auto r = l.load(req, error);
                if (!r && error.empty()) error = fmt::format("{}: could not be loaded", req.label);
                return r;
            }
            if (folders.find(l.folder) == std::string::npos) folders += (folders.empty() ? "" : ", ") + l.folder + "/";
        }
    if (typeName.empty()) error = fmt::format("no loader for the kind of resource '{}'", path);
    else error = fmt::format("{} '{}' not found in {} of any data root", typeName, path, folders);
    return nullptr;
}

std::size_t Resources::unloadUnused() {
    std::size_t dropped = 0;
    // Dropping one resource can release the last outside hold on another already passed in this
    // sweep, so sweeps repeat until one drops nothing. With B held only by A, B may survive the
    // first sweep (count 2) and go in the second.
    for (bool again = true; again;) {
        again = false;
        for (auto it = m_cache.begin(); it != m_cache.end();) {
            if (it->second.use_count() == 1) {
                it = m_cache.erase(it);
                ++dropped;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return dropped;
}

} // namespace yb
