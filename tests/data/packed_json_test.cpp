// The scene and template files the game ships are the checked-in ones without their whitespace
// and comments: each reads as the same JSON, and none is missing or left over.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

nlohmann::json read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false, true);
}

std::set<std::string> names(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json") out.insert(entry.path().filename().string());
    return out;
}

TEST(PackedJson, EveryFileReadsAsItsSource) {
    for (const char* folder : {"scenes", "templates"}) {
        const fs::path source = fs::path(YB_SOURCE_DATA) / folder, packed = fs::path(YB_PACKED_DATA) / folder;
        ASSERT_EQ(names(source), names(packed)) << folder;
        for (const std::string& name : names(source)) {
            nlohmann::json expected = read(source / name), actual = read(packed / name);
            EXPECT_FALSE(expected.is_discarded()) << folder << "/" << name;
            EXPECT_EQ(actual, expected) << folder << "/" << name;
            EXPECT_LT(fs::file_size(packed / name), fs::file_size(source / name)) << folder << "/" << name;
        }
    }
}

} // namespace
