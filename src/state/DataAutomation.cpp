// Data by property name for the automation: the dump, and `set NAME VALUE` through the setters.
#include "state/Data.h"
#include "state/JsonFields.h"
#include "state/StageString.h"
#include "state/TextParse.h"
#include <functional>

namespace {

using Json = nlohmann::json;
using Setter = std::function<bool(const std::string& text, std::string& error)>;

// Reads and writes the properties of Data by name, through one table that is built on first use. A
// row pairs a getter yielding JSON with a setter that parses text, and a read-only row leaves the
// setter empty. Helper functions build the rows for each kind of value, and the macros supply the
// name and the calls into Data. Persistent rows go through Data's own setters, so whatever those
// do to a value applies here too, while run-time rows assign the variable directly. DumpJson calls
// every getter, and SetByName runs the setter of the one row that matches.
struct Prop {
    std::string name;
    std::function<Json()> get;
    Setter set;  // empty: read-only
};

// The constant false result lets a setter fill in the message and refuse in one statement. For
// CurrentCoin and the text abc, IntProp reports: property 'CurrentCoin' takes a whole number, not
// 'abc'.
bool Bad(std::string& error, const std::string& name, const std::string& text, const char* what) {
    error = "property '" + name + "' takes " + what + ", not '" + text + "'";
    return false;
}

// Text that does not parse never reaches Data. A true result means the text was accepted: the void
// function type drops whatever the Data setter itself returns.
Prop IntProp(std::string name, std::function<int()> get, std::function<void(int)> set) {
    // The name is needed twice, once in the row and once inside the setter for its error message.
    auto n = name;
    return {name, [get] { return Json(get()); }, [n, set](const std::string& t, std::string& e) {
                auto v = TextParse::Int(t);
                if (!v) return Bad(e, n, t, "a whole number");
                set(*v);
                return true;
            }};
}

Prop BoolProp(std::string name, std::function<bool()> get, std::function<void(bool)> set) {
    auto n = name;
    return {name, [get] { return Json(get()); }, [n, set](const std::string& t, std::string& e) {
                auto v = TextParse::Flag(t);
                if (!v) {
                    auto i = TextParse::Int(t);
                    // Digits are tried only after the flag words fail. 0 and 1 become false and
                    // true, but a number such as 2 leaves v empty instead of counting as true.
                    if (i && (*i == 0 || *i == 1)) v = *i == 1;
                }
                if (!v) return Bad(e, n, t, "true or false");
                set(*v);
                return true;
            }};
}

Prop FloatProp(std::string name, std::function<float()> get, std::function<void(float)> set) {
    auto n = name;
    return {name, [get] { return Json(get()); }, [n, set](const std::string& t, std::string& e) {
                auto v = TextParse::Float(t);
                if (!v) return Bad(e, n, t, "a number");
                set(*v);
                return true;
            }};
}

// Any text is valid here, including empty text, so this setter cannot fail and leaves the error
// untouched.
Prop TextProp(std::string name, std::function<std::string()> get, std::function<void(const std::string&)> set) {
    return {name, [get] { return Json(get()); }, [set](const std::string& t, std::string&) {
                set(t);
                return true;
            }};
}

// The debug overrides ignore text that is not a number; from outside that is a mistake to report.
Prop DebugTextProp(std::string name, std::function<std::string()> get, std::function<void(const std::string&)> set) {
    auto n = name;
    return {name, [get] { return Json(get()); }, [n, set](const std::string& t, std::string& e) {
                // Empty text is let through to the Data setter as well as whole numbers. What is
                // passed on is the original text, not the parsed number.
                if (!t.empty() && !TextParse::Int(t)) return Bad(e, n, t, "a whole number or empty text");
                set(t);
                return true;
            }};
}

template <class R> Prop RecordProp(std::string name, std::function<R&()> get, std::function<void(const R&)> set) {
    // The record is written as text and parsed again so that the dump nests it as a JSON value
    // instead of showing one long quoted string.
    return {name, [get] { return Json::parse(RecordJson::Write(get())); },
            [set](const std::string& t, std::string& e) {
                // Parsing goes into a separate record, so the cached one that the getter hands out
                // by reference is not disturbed by unreadable text.
                auto r = RecordJson::TryRead<R>(t, e);
                if (!r) {
                    e = "not a readable record: " + e;
                    return false;
                }
                set(*r);
                return true;
            }};
}

// The empty setter is what SetByName tests to refuse the assignment.
Prop ReadOnly(std::string name, std::function<Json()> get) { return {name, get, {}}; }

// The keys must stay the same as the names in BrushProp, so that a dumped object can be set again.
Json BrushJson(const BrushConfig& b) {
    return {{"speed", b.speed}, {"power", b.power}, {"turnSpeed", b.turnSpeed}, {"ink", b.ink},
            {"lineThickness", b.lineThickness}, {"sphereSize", b.sphereSize}, {"attackPoint", b.attackPoint}};
}

// The row keeps a reference to the target, which must therefore live as long as the static table.
// The static members of Data do.
Prop BrushProp(std::string name, BrushConfig& target) {
    return {name, [&target] { return BrushJson(target); }, [&target](const std::string& t, std::string& e) {
                // With exceptions switched off, malformed text gives a discarded value that is
                // neither array nor object, so it ends in the last branch with a message.
                auto j = Json::parse(t, nullptr, false);
                // All edits go to a copy, and the target is replaced only at the end. A wrong
                // fifth factor thus leaves the first four unchanged as well.
                BrushConfig b = target;
                // The two arrays run in parallel, and their order is also the order of the array
                // form: the first number is the speed, the seventh the attackPoint. A new factor
                // needs an entry in both, and the count 7 raised in each place.
                int* fields[] = {&b.speed, &b.power, &b.turnSpeed, &b.ink, &b.lineThickness, &b.sphereSize, &b.attackPoint};
                const char* names[] = {"speed", "power", "turnSpeed", "ink", "lineThickness", "sphereSize", "attackPoint"};
                if (j.is_array() && j.size() == 7) {
                    for (size_t i = 0; i < 7; ++i) {
                        if (!j[i].is_number_integer()) return (e = "brush factors are whole numbers", false);
                        *fields[i] = *JsonNumber::ToInt(j[i], names[i]);
                    }
                } else if (j.is_object()) {
                    for (size_t i = 0; i < 7; ++i) {
                        // An object may name just some of the factors: {"speed": 150} changes the
                        // speed and keeps the other six. Unknown keys are ignored.
                        if (!j.contains(names[i])) continue;
                        if (!j[names[i]].is_number_integer()) return (e = "brush factors are whole numbers", false);
                        *fields[i] = *JsonNumber::ToInt(j[names[i]], names[i]);
                    }
                } else {
                    e = "a brush configuration is a JSON array of 7 whole numbers or an object of them";
                    return false;
                }
                target = b;
                return true;
            }};
}

Json WingJson() {
    // No wing dumps as null, while a wing without strokes dumps as an empty array. SetWing keeps
    // the same distinction.
    if (!Data::WingPoints) return nullptr;
    Json strokes = Json::array();
    for (const auto& s : *Data::WingPoints) {
        Json pts = Json::array();
        // The braces build one nested array, so each point stays a group of three numbers inside
        // its stroke.
        for (const auto& p : s) pts.push_back({p.x, p.y, p.z});
        strokes.push_back(pts);
    }
    return strokes;
}

bool SetWing(const std::string& t, std::string& e) {
    auto j = Json::parse(t, nullptr, false);
    // Only the JSON text null clears the wing. Malformed text is discarded, not null, and fails
    // the array test below.
    if (j.is_null()) {
        Data::WingPoints.reset();
        return true;
    }
    if (!j.is_array()) return (e = "wing points are null or a JSON array of strokes of [x, y, z] points", false);
    // Strokes are gathered here and moved into Data after the last point has passed, so a refused
    // text keeps the previous wing.
    std::vector<Data::Stroke> strokes;
    for (const auto& s : j) {
        if (!s.is_array()) return (e = "a stroke is an array of [x, y, z] points", false);
        Data::Stroke stroke;
        for (const auto& p : s) {
            // The size must be tested before the elements are read, because indexing past the end
            // of a const JSON array is undefined.
            if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
                return (e = "a point is [x, y, z]", false);
            stroke.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
        }
        strokes.push_back(std::move(stroke));
    }
    Data::WingPoints = std::move(strokes);
    return true;
}

bool SetAdStartStage(const std::string& t, std::string& e) {
    // The stage form is tried first, so 2-3 stores league 2 and battle 3. The JSON form [2, 3] is
    // the fallback and gives the same pair.
    if (auto pos = Quorvane::ParseStage(t)) {
        Data::AdStartStage = {pos->league, pos->battle};
        return true;
    }
    auto j = Json::parse(t, nullptr, false);
    if (j.is_array() && j.size() == 2 && j[0].is_number_integer() && j[1].is_number_integer()) {
        Data::AdStartStage = {*JsonNumber::ToInt(j[0], "league"), *JsonNumber::ToInt(j[1], "battle")};
        return true;
    }
    e = "AdStartStage takes \"league-battle\" or [league, battle]";
    return false;
}

// Getter and setter share one name in Data, so the lambdas are needed to pick the overload by its
// arguments. The macro also turns that name into the property's text.
#define QV_INT(N) IntProp(#N, [] { return Data::N(); }, [](int v) { Data::N(v); })
#define QV_BOOL(N) BoolProp(#N, [] { return Data::N(); }, [](bool v) { Data::N(v); })
#define QV_TEXT(N) TextProp(#N, [] { return Data::N(); }, [](const std::string& v) { Data::N(v); })
// The explicit reference return is required: a plain lambda would return a copy of the record,
// which does not fit the getter type of RecordProp.
#define QV_RECORD(N) RecordProp<::N>(#N, []() -> ::N& { return Data::N(); }, [](const ::N& v) { Data::N(v); })
// The run-time variants have no parentheses after the name because they read and assign a
// variable, with no setter in between.
#define QV_RT_INT(N) IntProp(#N, [] { return Data::N; }, [](int v) { Data::N = v; })
#define QV_RT_BOOL(N) BoolProp(#N, [] { return Data::N; }, [](bool v) { Data::N = v; })
#define QV_RT_FLOAT(N) FloatProp(#N, [] { return Data::N; }, [](float v) { Data::N = v; })

const std::vector<Prop>& Props() {
    // Built once, on the first call. Names must be unique, since SetByName would stop at the first
    // of two equal rows while DumpJson would keep the value of the last.
    static const std::vector<Prop> props = {
        // persistent, in key-table order
        QV_INT(CurrentLevel), QV_INT(CurrentSubLevel), QV_INT(CurrentCoin),
        QV_INT(UpgradeSpeedLevel), QV_INT(UpgradePowerLevel), QV_INT(UpgradeInkLevel),
        QV_INT(CurrentBotLevel), QV_INT(CurrentWingLevel), QV_BOOL(IsNewGame), QV_BOOL(enableBladeTypeEnemy),
        QV_INT(NumRewards), QV_INT(MaxNumRewards), QV_INT(BrushUsagesCount),
        QV_BOOL(IsEnableUpgrade), QV_BOOL(IsTutorialEnded), QV_BOOL(IsShowStageProp),
        QV_BOOL(IsSoundOn), QV_BOOL(IsVibrationOn), QV_TEXT(CurrentBrushName),
        QV_RECORD(StageScore), QV_RECORD(ChallengeScore), QV_INT(ReleasedChallengeStageNo),
        QV_RECORD(Brush_Data), QV_RECORD(SpecialBladeEvent), QV_RECORD(DailyMissionScore),
        QV_INT(DailyMissionDay), QV_INT(CheckDailyMissionDay), QV_TEXT(LastChangeSkin), IntProp("_SetSystemLanguage", [] { return Data::StoredSystemLanguage(); },
                [](int v) { Data::StoredSystemLanguage(v); }),
        QV_BOOL(IsPopupEndlessModeReleasedShown), QV_INT(EndlessModeFreePlayCount),
        QV_TEXT(EndlessModeLastPlayTimeStamp), QV_BOOL(IsNeedPopupEndlessModeFree), QV_INT(EndlessModeHighScore),
        IntProp("MysteryBonus", [] { return Data::MysteryBonusPercent(); }, [](int v) { Data::MysteryBonusPercent(v); }),
        QV_INT(levelPlayCount), QV_INT(countTimeUnlockMysteryItem),
        DebugTextProp("EnemySpeedDebug", [] { return Data::EnemySpeedDebug(); }, [](const std::string& v) { Data::EnemySpeedDebug(v); }),
        DebugTextProp("EnemyPowerDebug", [] { return Data::EnemyPowerDebug(); }, [](const std::string& v) { Data::EnemyPowerDebug(v); }),
        // derived
        ReadOnly("IsFirstBattle", [] { return Json(Data::IsFirstBattle()); }),
        ReadOnly("IsFinalGame", [] { return Json(Data::IsFinalGame()); }),
        ReadOnly("IsChampion", [] { return Json(Data::IsChampion()); }),
        ReadOnly("SetSystemLanguage", [] { return Json(Data::SetSystemLanguage()); }),
        // run-time
        Prop{"WingPoints", WingJson, SetWing},
        QV_RT_FLOAT(MaxInk), QV_RT_FLOAT(CurrInk), QV_RT_BOOL(InkUpgradeChanged), QV_RT_INT(CoinWin),
        QV_RT_INT(PreviousSubLevel), QV_RT_INT(CurrentUICoin), QV_RT_INT(Quorvane_FOV),
        QV_RT_BOOL(IsChallengeStage), QV_RT_INT(CurrentChallengeLevel),
        QV_RT_BOOL(CanCheckShowVipChallenger), QV_RT_BOOL(CanCheckShowBonusStage),
        QV_RT_BOOL(IsVipChallengerAccepted), QV_RT_BOOL(IsBonusStageAccepted), QV_RT_BOOL(IsSpecialBlade),
        BrushProp("DefaultBrushConfig", Data::DefaultBrushConfig), BrushProp("CurrBrushConfig", Data::CurrBrushConfig),
        Prop{"AdStartStage", [] { return Json{Data::AdStartStage[0], Data::AdStartStage[1]}; }, SetAdStartStage},
        ReadOnly("randomMapStage", [] { return Data::randomMapStage ? Json("set") : Json(nullptr); }),
        ReadOnly("endlessModeMapStage", [] { return Data::endlessModeMapStage ? Json(*Data::endlessModeMapStage) : Json(nullptr); }),
        QV_RT_INT(endlessModePropsID), QV_RT_INT(CurrentLevelEndlessMode),
    };
    return props;
}

}  // namespace

nlohmann::json Data::DumpJson() {
    nlohmann::json out = nlohmann::json::object();
    // The JSON object sorts its keys, so the output is alphabetical and does not follow the table.
    for (const auto& p : Props()) out[p.name] = p.get();
    return out;
}

bool Data::SetByName(const std::string& name, const std::string& valueText, std::string& error) {
    for (const auto& p : Props()) {
        if (p.name != name) continue;
        if (!p.set) {
            error = "property '" + name + "' cannot be set";
            return false;
        }
        // The row's setter decides the result and writes the message. On success the error text is
        // left as the caller passed it.
        return p.set(valueText, error);
    }
    error = "unknown Data property '" + name + "'";
    return false;
}
