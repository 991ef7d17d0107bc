#pragma once
// The resource cache, a world service: world.service<Resources>().
//
// Resources are named by path without extension ("games_thumbnail/Tetris") and looked up in a
// folder ("resources", or "templates" for templates) of each search root in order; the first
// file with an extension some loader of the requested type reads wins. One instance per type and
// path is shared while anything holds it; unloadUnused() drops what only the cache still holds.
// A missing or unreadable resource is an error line and an empty result, never a crash. Names are
// relative to the folders: an absolute name or one with a ".." part is refused (an error line).
#include "engine/core/resource.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace yb {

class World;

// What a loader is asked to read.
struct LoadRequest {
    std::filesystem::path file; // the file found
    std::string label;          // the file relative to its root ("templates/whack_good.json"), for error lines
    std::string path;           // the resource path asked for ("whack_good")
};

// Reads one file into a resource; on failure returns nullptr and sets `error` to a reason.
using LoadFn = std::function<std::shared_ptr<Resource>(const LoadRequest&, std::string& error)>;

struct ResourceLoader {
    std::type_index type;                // the resource class it makes
    std::string typeName;                // for error lines ("Picture")
    std::vector<std::string> extensions; // with the dot (".png"), tried in this order
    LoadFn load;
    std::string folder = "resources";    // the folder of each root it reads from
};

class Resources {
public:
    // Registers the built-in loaders (text, pictures, templates) and the default roots.
    explicit Resources(World& world);
    static std::unique_ptr<Resources> makeService(World& world) { return std::make_unique<Resources>(world); }

    // The source data folder of the checkout, then the build's generated data folder.
    static std::vector<std::filesystem::path> defaultRoots();
    // Folders that hold resources/, templates/ and scenes/; searched first to last.
    void setRoots(std::vector<std::filesystem::path> roots) { m_roots = std::move(roots); }
    const std::vector<std::filesystem::path>& roots() const { return m_roots; }

    // Other modules add theirs (audio clips, fonts). A type may have several loaders; for each
    // root they are tried in registration order.
    void addLoader(ResourceLoader loader);

    // The shared instance for `path`, loading it on first use; empty (and an error line) if it is
    // missing or broken.
    template <class T>
    Res<T> load(std::string_view path) {
        return Res<T>(std::static_pointer_cast<T>(load(std::type_index(typeid(T)), path)));
    }
    std::shared_ptr<Resource> load(std::type_index type, std::string_view path);
    // As load(), but a failure is returned in `error` instead of logged (the scene loader puts it
    // in its own error line).
    std::shared_ptr<Resource> tryLoad(std::type_index type, std::string_view path, std::string& error);

    // The first `<root>/<folder>/<name><extension>` that exists; a refused name is an error line.
    std::optional<std::filesystem::path> findFile(std::string_view folder, std::string_view name,
                                                  std::string_view extension) const;
    // `file` relative to the root it lies in, for error lines; the full path if under none.
    std::string labelOf(const std::filesystem::path& file) const;

    // Drops every cached resource nothing outside the cache holds, repeating while dropping one
    // frees others (a template holding a picture). Returns how many were dropped.
    std::size_t unloadUnused();
    std::size_t cachedCount() const { return m_cache.size(); }
    World& world() const { return m_world; }

private:
    using Key = std::pair<std::type_index, std::string>;
    std::shared_ptr<Resource> readFirst(std::type_index type, const std::string& path, std::string& error);

    World& m_world;
    std::vector<std::filesystem::path> m_roots;
    std::vector<ResourceLoader> m_loaders;
    std::map<Key, std::shared_ptr<Resource>> m_cache;
    std::set<Key> m_loading; // a template that (indirectly) contains itself is refused
};

// Reads a whole file byte for byte; nullopt if it cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path& file);

} // namespace yb
