// Member lists of the records and their text form; missing members keep the constructor's values.
#include "state/Records.h"
#include <algorithm>
#include "state/DateTimeText.h"
#include "platform/core/DateTime.h"
#include "state/JsonFields.h"
#include "platform/core/Log.h"

// Converts the progress records to and from JSON text and keeps the challenge scores. The
// QV_JSON_RECORD lines supply the per-type conversions that ToJson and TryRead call; Write and
// Read build on those two, with Read replacing unreadable text by a fresh record. A
// DailyMissionScore takes its limit 24 hours from the moment of construction, so one read from
// text without LimitDateTime gets such a limit too.
DailyMissionScore::DailyMissionScore()
    : LimitDateTime(DateTimeText::Format(engine::DateTime::Now() + std::chrono::hours(24))) {}

QV_JSON_RECORD(StageScore::StageDetailScore, league, battle, playCount)
QV_JSON_RECORD(StageScore, stageScores)
QV_JSON_RECORD(ChallengeScore::ChallengeStageScore, stageNo, playCount, bestTime, isUnlock, isGetInitialReward, isShowAds)
QV_JSON_RECORD(ChallengeScore, lastLevelTableId, stageScores)
QV_JSON_RECORD(DailyMissionScore::UpgradeCount, Any, Speed, Power, Ink)
QV_JSON_RECORD(DailyMissionScore::DailyMissionDetailScore, Index, MissionId, IsClear, IsGet, IsPopupCheck)
QV_JSON_RECORD(DailyMissionScore, LimitDateTime, WinBattleCount, ClearMissionCount, UseSpecialAttackCount,
               TryChallengeCount, ClearLeagueCount, BestTime, ChangeSkinCount, SkinName, Upgrade, Missions, IsTableMission)
QV_JSON_RECORD(Brush_Data::BrushDataDetail, name, num)
QV_JSON_RECORD(Brush_Data, brushData)
QV_JSON_RECORD(SpecialBladeEvent, TotalCount, FreeCount, RewardCount)
namespace HyperCasualTemplate {
// These two stand inside the types' own namespace so that the unqualified to_json and from_json
// calls in RecordJson find them by argument-dependent lookup.
QV_JSON_RECORD(PlayDataDetail, Level, PlayCount)
QV_JSON_RECORD(PlayData, details)
}  // namespace HyperCasualTemplate

namespace RecordJson {

template <class R> nlohmann::ordered_json ToJson(const R& record) {
    nlohmann::ordered_json j;
    to_json(j, record);
    return j;
}

template <class R> std::string Write(const R& record) { return JsonText::Dump(ToJson(record)); }

// The error text is written only on failure. Bad syntax shows up through is_discarded instead of
// an exception, so the catch is there for members of the wrong type.
template <class R> std::optional<R> TryRead(const std::string& text, std::string& error) {
    auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    try {
        R record;
        from_json(j, record);
        return record;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return std::nullopt;
    }
}

template <class R> R Read(const std::string& text, const std::string& keyForLog) {
    // Empty text gives a fresh record without a log line, unlike text that fails to parse.
    if (text.empty()) return R{};
    std::string error;
    if (auto r = TryRead<R>(text, error)) return std::move(*r);
    engine::Log("store: record '" + keyForLog + "' is unreadable (" + error + "); using a fresh one");
    return R{};
}

// The templates are defined in this .cpp, so a new record type needs its own line below or callers
// elsewhere fail to link.
#define QV_RECORD_INSTANCES(R)                                          \
    template nlohmann::ordered_json ToJson<R>(const R&);                \
    template std::string Write<R>(const R&);                            \
    template R Read<R>(const std::string&, const std::string&);       \
    template std::optional<R> TryRead<R>(const std::string&, std::string&);
QV_RECORD_INSTANCES(StageScore)
QV_RECORD_INSTANCES(ChallengeScore)
QV_RECORD_INSTANCES(DailyMissionScore)
QV_RECORD_INSTANCES(Brush_Data)
QV_RECORD_INSTANCES(SpecialBladeEvent)
QV_RECORD_INSTANCES(HyperCasualTemplate::PlayData)

}  // namespace RecordJson

const ChallengeScore::ChallengeStageScore* ChallengeScore::Find(int stageNo) const {
    for (const auto& s : stageScores)
        if (s.stageNo == stageNo) return &s;
    return nullptr;
}

// The returned reference points into stageScores, so adding another stage may invalidate it.
ChallengeScore::ChallengeStageScore& ChallengeScore::FindOrAdd(int stageNo) {
    for (auto& s : stageScores)
        if (s.stageNo == stageNo) return s;
    stageScores.emplace_back(stageNo, 0, -1.0f);
    return stageScores.back();
}

void ChallengeScore::RecordTry(int stageNo, bool win, float playTime) {
    ChallengeStageScore& entry = FindOrAdd(stageNo);
    entry.playCount += 1;
    if (win) {
        // -1 marks "no best time", and min alone would keep it forever. A first win in 42 s turns
        // -1 into 42; a later one in 50 s leaves 42.
        entry.bestTime = entry.bestTime == -1.0f ? playTime : std::min(entry.bestTime, playTime);
        entry.isGetInitialReward = true;
    }
    entry.isShowAds = false;
}
