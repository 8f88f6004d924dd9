// The brushes' authored table ("Data/BrushTable"): each brush's stat factors, attack points, hit sounds and price.
#pragma once
#include "state/Data.h"
#include <optional>
#include <string>
#include <vector>

// A brush's name is its member's name; every table and stored value uses that name.
enum class BrushType { Normal = 0, Thick = 1, Thin = 2, Rainbow = 3, Star = 4, Glass = 5 };
const char* BrushName(BrushType type);
std::optional<BrushType> BrushFromName(const std::string& name);

struct BrushData {
    struct BrushDetail {
        std::string name;
        int speed = 100, power = 100, turnSpeed = 100, ink = 100, lineThickness = 100, sphereSize = 100;
        int attackPoint = 1;
        std::vector<std::string> soundEffect;  // clips under Sounds/ played on hits
        BrushConfig Config() const { return {speed, power, turnSpeed, ink, lineThickness, sphereSize, attackPoint}; }
    };
    std::string brushId = "0";
    std::vector<BrushDetail> brushes;
    const BrushDetail* GetBrushDataDetail(const std::string& brushName) const;
};

struct BrushPrice {
    struct BrushDetail {
        std::string brushName;
        int price = 0;
    };
    std::string brushPriceId = "0";
    std::vector<BrushDetail> brushes;
    const BrushDetail* GetBrushPriceDetail(const std::string& brushName) const;
};

class BrushTable {
public:
    std::vector<BrushData> brushDataList;
    std::vector<BrushPrice> brushPriceList;

    // The shipped table, read once; a missing or damaged asset leaves both lists empty with an error line.
    static const BrushTable& Shipped();
    static BrushTable Parse(const std::string& json);

    // The active set's row ("Quorvane_BrushId"; an unknown id falls back to the first set and is
    // stored as the local value); none when that set has no such brush. With no sets at all every
    // brush gets the default row.
    std::optional<BrushData::BrushDetail> GetBrushDataDetail(const std::string& brushName) const;
    // Likewise with "Quorvane_BrushPriceId"; no set or no row costs 0.
    int GetBrushPrice(const std::string& brushName) const;
};
