#pragma once
// Resources are loaded by path without extension ("games_thumbnail/Tetris") and shared. A field
// holding a Res<T> keeps its resource loaded; the resource cache unloads what nothing holds.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace yb {

class Resource {
public:
    virtual ~Resource() = default;
    const std::string& path() const { return m_path; }
    void setPath(std::string path) { m_path = std::move(path); }

private:
    std::string m_path;
};

template <class T>
class Res {
public:
    Res() = default;
    Res(std::shared_ptr<T> p) : m_ptr(std::move(p)) {}
    T* get() const { return static_cast<T*>(m_ptr.get()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return m_ptr != nullptr; }

    std::shared_ptr<Resource>& erased() { return m_ptr; }
    const std::shared_ptr<Resource>& erased() const { return m_ptr; }

private:
    std::shared_ptr<Resource> m_ptr;
};

// A plain text resource (the day table, the tutorial table). Kept byte for byte: CR LF stays.
class TextResource : public Resource {
public:
    std::string text;
};

// A picture in memory: 8-bit RGBA, rows from the top. The data layer decodes files into it; the
// renderer uploads it and re-uploads when `revision` changes.
class Picture : public Resource {
public:
    int width = 0;
    int height = 0;
    // width * height * 4 bytes. Whoever makes a picture writes them here; readers ask pixels().
    // Mutable because a picture from a file fills them when first read.
    mutable std::vector<std::uint8_t> rgba;
    std::uint32_t revision = 0;

    // A picture from a file decodes its pixels when they are first wanted: a run that never draws
    // it, as a headless one, never spends the time or the memory.
    const std::vector<std::uint8_t>& pixels() const {
        if (m_decode) std::exchange(m_decode, {})(rgba);
        return rgba;
    }
    void decodeLater(std::function<void(std::vector<std::uint8_t>&)> decode) { m_decode = std::move(decode); }

private:
    mutable std::function<void(std::vector<std::uint8_t>&)> m_decode;
};

} // namespace yb
