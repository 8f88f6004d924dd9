// The JSON records of the progress store: plain fields, written in declaration order.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct StageScore {
    struct StageDetailScore {
        int league = 0;  // 1-based
        int battle = 0;  // 1-based
        int playCount = 0;
    };
    std::vector<StageDetailScore> stageScores;
};

struct ChallengeScore {
    struct ChallengeStageScore {
        int stageNo = 0;
        int playCount = 0;
        float bestTime = 0.0f;  // seconds
        bool isUnlock = false;
        bool isGetInitialReward = false;
        bool isShowAds = false;
        ChallengeStageScore() = default;
        ChallengeStageScore(int stage, int plays, float best) : stageNo(stage), playCount(plays), bestTime(best) {}
    };
    std::string lastLevelTableId;
    std::vector<ChallengeStageScore> stageScores;

    // The stage's score; null when it was never played or bought.
    const ChallengeStageScore* Find(int stageNo) const;
    ChallengeStageScore& FindOrAdd(int stageNo);  // a new one is (stageNo, 0 plays, no best time)
    // One finished try: counted; a win keeps the shorter time and takes the first-clear reward; the
    // advert's one try is used up either way.
    void RecordTry(int stageNo, bool win, float playTime);
};

struct DailyMissionScore {
    struct UpgradeCount {
        int Any = 0;
        int Speed = 0;
        int Power = 0;
        int Ink = 0;
    };
    struct DailyMissionDetailScore {
        int Index = 0;
        int MissionId = 0;
        bool IsClear = false;
        bool IsGet = false;
        bool IsPopupCheck = false;
    };
    DailyMissionScore();  // the mission day ends one day from now

    std::string LimitDateTime;  // date-time text
    int WinBattleCount = 0;
    int ClearMissionCount = 0;
    int UseSpecialAttackCount = 0;
    int TryChallengeCount = 0;
    int ClearLeagueCount = 0;
    float BestTime = 999.0f;
    int ChangeSkinCount = 0;
    std::string SkinName;
    UpgradeCount Upgrade;
    std::vector<DailyMissionDetailScore> Missions;
    bool IsTableMission = false;
};

struct Brush_Data {
    struct BrushDataDetail {
        std::string name;
        int num = 0;  // uses left
    };
    std::vector<BrushDataDetail> brushData;
};

struct SpecialBladeEvent {
    int TotalCount = 0;
    int FreeCount = 0;
    int RewardCount = 0;
};

namespace HyperCasualTemplate {
struct PlayDataDetail {
    int Level = 0;
    int PlayCount = 0;
};
struct PlayData {
    std::vector<PlayDataDetail> details;
};
}  // namespace HyperCasualTemplate

// Reading and writing records as text. A text that does not parse, or a member of the wrong
// type, yields a fresh record and a log line naming the key: one bad record never stops the game.
namespace RecordJson {
template <class R> std::string Write(const R& record);
template <class R> R Read(const std::string& text, const std::string& keyForLog);
// Strict form for outside input: none when the text is not a readable record.
template <class R> std::optional<R> TryRead(const std::string& text, std::string& error);
template <class R> nlohmann::ordered_json ToJson(const R& record);
}  // namespace RecordJson
