// Authored content by resource path under the assets folder ("Data/Wings/wing_1"; no extension).
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Resources {
public:
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();
    // The file behind a resource path: the path itself, or with one of the known text extensions.
    // Paths that climb out of the root (".." or absolute) resolve to nothing.
    static std::optional<std::filesystem::path> Resolve(const std::string& path);
    // Text of a resource; a missing one logs an error event and yields nullopt.
    static std::optional<std::string> LoadText(const std::string& path);
    // Same without the error: for callers whose fall-back is the normal case.
    static std::optional<std::string> TryLoadText(const std::string& path);
    // Every text resource directly in a folder, as (name without extension, text), sorted by name.
    static std::vector<std::pair<std::string, std::string>> LoadAllTexts(const std::string& folder);
    // True when the path stays inside the resources folder (no "..", not absolute, not empty).
    static bool IsSafePath(const std::string& path);
};

}  // namespace engine
