// Resource lookup under the assets folder.
#include "platform/content/Resources.h"
#include "platform/core/Log.h"
#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {
namespace {
// Maps resource paths to files under one process-wide root and reads those files whole. A lookup
// by path passes the path check first and then tries the extension list, and the text loaders
// build on that lookup; the folder listing uses the same check but walks the directory itself.
// Nothing is cached here, so a new root applies from the next call.
std::filesystem::path g_root = "assets";
// Order matters: the empty entry lets a path that already names its extension match first, and "a"
// prefers a.json over a.csv.
const char* kExtensions[] = {"", ".json", ".csv", ".txt", ".bytes"};

std::optional<std::string> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

void Resources::SetRoot(const std::filesystem::path& root) { g_root = root; }
const std::filesystem::path& Resources::Root() { return g_root; }

bool Resources::IsSafePath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return false;
    std::filesystem::path p(path);
    if (p.is_absolute() || path[0] == '/' || path[0] == '\\') return false;
    // Whole parts are compared, so "a..b" passes while "a/../b" is refused even though it would
    // end up inside the root.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::filesystem::path> Resources::Resolve(const std::string& path) {
    if (!IsSafePath(path)) return std::nullopt;
    for (const char* ext : kExtensions) {
        std::filesystem::path candidate = g_root / (path + ext);
        // With an error code, a failed lookup counts as no match instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::TryLoadText(const std::string& path) {
    auto file = Resolve(path);
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto text = TryLoadText(path);
    if (!text) LogError("missing resource '" + path + "'");
    return text;
}

std::vector<std::pair<std::string, std::string>> Resources::LoadAllTexts(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> out;
    // An empty folder, which IsSafePath refuses, means the root itself here.
    if (!folder.empty() && !IsSafePath(folder)) return out;
    std::error_code ec;
    std::filesystem::path dir = g_root / folder;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        auto ext = entry.path().extension().string();
        if (ext != ".json" && ext != ".csv" && ext != ".txt" && ext != ".bytes") continue;
        if (auto text = ReadFile(entry.path())) out.emplace_back(entry.path().stem().string(), *text);
    }
    // Directory iteration has no specified order.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace engine
