// Stored wing shapes: JSON texts of strokes, read by level or by name from "Data/Wings/" and "Data/Wings2/".
#pragma once
#include "state/Data.h"
#include <optional>
#include <string>
#include <vector>

// A list of strokes; element 0 of each is the direction marker, the rest panel-unit points.
using WingStrokes = std::vector<Data::Stroke>;

class WingData {
public:
    WingStrokes listPoints;

    // {"listPoints": [[{"x":..,"y":..,"z":..}, ...], ...]}; a text that is not that logs and gives none.
    static std::optional<WingData> ParseJson(const std::string& json);
    std::string ToJson() const;

    static std::optional<WingData> LoadData(int level);                     // "Data/Wings/wing_" + level
    static std::optional<WingData> LoadDataByName(const std::string& name);   // "Data/Wings/" + name
    static std::optional<WingData> LoadDataByName_2(const std::string& name); // "Data/Wings2/" + name
    // Every shape of a folder that parses, in the order the folder lists them (by name).
    static std::vector<WingData> LoadAllData();
    static std::vector<WingData> LoadAllData_2();
};
