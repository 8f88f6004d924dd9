// Stored wing shapes: parsing the JSON texts and loading them through the resource loader.
#include "tops/WingData.h"
#include "common/ResourcesLoader.h"
#include "platform/core/Log.h"
#include "state/JsonFields.h"
#include <cmath>
#include <nlohmann/json.hpp>

namespace {
// Converts wing shapes between JSON text and lists of strokes, each a list of 3D points. The load
// methods differ only in which resource call they use and the path named in an error; all of them
// end in ParseJson. A shape is accepted whole or not at all, so callers never get a partly read
// wing.
bool ReadPoint(const nlohmann::json& p, glm::vec3& out) {
    if (!p.is_object()) return false;
    for (const char* k : {"x", "y", "z"})
        if (!p.contains(k) || !p[k].is_number()) return false;
    out = {p["x"].get<float>(), p["y"].get<float>(), p["z"].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

// Passes a missing text on quietly and logs only text that was found but rejected, so one failure
// is not reported twice here.
std::optional<WingData> FromText(const std::optional<std::string>& text, const std::string& what) {
    if (!text) return std::nullopt;  // the loader has already reported the missing resource
    auto data = WingData::ParseJson(*text);
    if (!data) engine::LogError("wing shape " + what + " does not parse");
    return data;
}

std::vector<WingData> AllFrom(const ResourcesLoader::Texts& texts, const std::string& folder) {
    std::vector<WingData> out;
    // A shape that fails to parse is logged and left out, so the result can be shorter than the
    // set of texts and its indexes need not match theirs.
    for (auto& [name, text] : texts)
        if (auto d = FromText(text, folder + name)) out.push_back(std::move(*d));
    return out;
}
}  // namespace

std::optional<WingData> WingData::ParseJson(const std::string& json) {
    // The false argument makes bad JSON come back as a discarded value instead of an exception, so
    // the checks below handle it.
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("listPoints") || !doc["listPoints"].is_array())
        return std::nullopt;
    WingData data;
    for (auto& stroke : doc["listPoints"]) {
        if (!stroke.is_array()) return std::nullopt;
        Data::Stroke s;
        s.reserve(stroke.size());
        for (auto& p : stroke) {
            glm::vec3 v;
            // One bad point rejects the whole shape, including a number such as 1e300 that is
            // valid JSON but too large for a float. Empty strokes and an empty listPoints are
            // accepted.
            if (!ReadPoint(p, v)) return std::nullopt;
            s.push_back(v);
        }
        data.listPoints.push_back(std::move(s));
    }
    return data;
}

std::string WingData::ToJson() const {
    nlohmann::json strokes = nlohmann::json::array();
    for (auto& s : listPoints) {
        nlohmann::json js = nlohmann::json::array();
        // Three pairs that start with a string become one JSON object, giving the x, y and z
        // fields ReadPoint asks for.
        for (auto& p : s) js.push_back({{"x", p.x}, {"y", p.y}, {"z", p.z}});
        strokes.push_back(std::move(js));
    }
    return JsonText::Dump(nlohmann::json{{"listPoints", strokes}});
}

std::optional<WingData> WingData::LoadData(int level) {
    return FromText(ResourcesLoader::LoadWingData(level), "Data/Wings/wing_" + std::to_string(level));
}

std::optional<WingData> WingData::LoadDataByName(const std::string& name) {
    return FromText(ResourcesLoader::LoadWingDataByName(name), "Data/Wings/" + name);
}

std::optional<WingData> WingData::LoadDataByName_2(const std::string& name) {
    return FromText(ResourcesLoader::LoadWingDataByName_2(name), "Data/Wings2/" + name);
}

std::vector<WingData> WingData::LoadAllData() { return AllFrom(ResourcesLoader::LoadAllWingsData(), "Data/Wings/"); }

std::vector<WingData> WingData::LoadAllData_2() {
    return AllFrom(ResourcesLoader::LoadAllWingsData2(), "Data/Wings2/");
}
