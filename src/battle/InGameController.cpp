// The battle round: choose the opponent, build the arena, spawn and release the tops, decide, pay, record.
#include "battle/InGameController.h"
#include "platform/store/KeyValueStore.h"
#include "battle/AppReviewPrompt.h"
#include "battle/BattleTutorial.h"
#include "platform/physics/Collider.h"
#include "tops/Hit.h"
#include "battle/BattleEffects.h"
#include "battle/CameraMovement.h"
#include "battle/BonusRound.h"
#include "battle/EndlessRound.h"
#include "common/Global.h"
#include "common/InGameSoundManager.h"
#include "common/GameObjectManager.h"
#include "common/HandleVibrations.h"
#include "common/LevelController.h"
#include "battle/MapController.h"
#include "common/ResourcesLoader.h"
#include "battle/UICanvasInGame.h"
#include "battle/UIResult.h"
#include "battle/UISpecialButton.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/core/Services.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/fracture/MeshFracture.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "services/ThirdPartySDK.h"
#include "state/Config.h"
#include "common/GamePlayModeController.h"
#include "state/Data.h"
#include "state/MissionCounters.h"
#include "state/DataConfig.h"
#include "state/Localization.h"
#include "common/SkinSelection.h"
#include "tops/BladeTemplates.h"
#include "tops/BotMovement.h"
#include "tops/EnemyRoster.h"
#include "tops/PlayerMovement.h"
#include "tops/SparkEffectController.h"
#include <algorithm>
#include <memory>

using engine::GameObject;
using engine::Services;
using engine::Time;

namespace {
// World height below which a top counts as fallen. The player test uses < and the bot tests use
// >=, so a top at exactly -1.0 is still in play for both sides.
constexpr float kFallHeight = -1.0f;
constexpr double kLookAtTimeout = 3.0;  // game seconds
constexpr float kBreakLift = 0.9f;      // how far above the table surface a beaten bot breaks
// Length of the pop-up in LiftIntoView, in game seconds.
constexpr float kLiftSeconds = 0.35f;
constexpr float kBreakSlowMotion = 0.35f;
constexpr double kBreakSlowSeconds = 1.0;  // game seconds of slow motion: about 2.9 s of real time
using Moments = InGameSoundManager::Moments;
// A missing object reads as height 0, which is above kFallHeight, so a null top is never taken for
// a fallen one.
float Height(GameObject* g) { return g ? g->transform().position().y : 0.0f; }
}  // namespace

// Turns table milliseconds into seconds with a floor of 0.1 s: 0, 100 and negative values give
// 0.1, 101 gives 0.101, 350 gives 0.35. Waits and tweens fed from the table therefore never get a
// zero length.
float InGameController::TableSeconds(int ms) { return ms < 101 ? 0.1f : static_cast<float>(ms) / 1000.0f; }

// Without a table manager the caller gets a default-built detail, and TableSeconds still puts its
// floor under the times taken from it.
ReadyFightTableData::ReadyFightDetail InGameController::readyFightData() const {
    if (readyFightTableManager) return readyFightTableManager->GetReadyFightDataDetail();
    return ReadyFightTableData::ReadyFightDetail{};
}

// Plain pointers to the bots that still exist, in spawn order. Emptied references are left out, so
// a position in this list need not match the slot in spinnerBots_; use IndexOfBot for a stable
// number.
std::vector<BotMovement*> InGameController::SpinnerBots() const {
    std::vector<BotMovement*> out;
    out.reserve(spinnerBots_.size());
    for (const auto& b : spinnerBots_)
        if (b) out.push_back(b.get());
    return out;
}

// The slot in spinnerBots_, counting slots whose bot is gone. With three bots and the second one
// gone, the third still gets 2, although SpinnerBots() now lists it at position 1. The bot number
// in the top_fell events relies on this. A bot that is not in the list gives -1.
int InGameController::IndexOfBot(const BotMovement* bot) const {
    for (size_t i = 0; i < spinnerBots_.size(); ++i)
        if (spinnerBots_[i].get() == bot) return static_cast<int>(i);
    return -1;
}

// Empty entries are dropped, so an index into the result can differ from the index in the stage's
// own list. Without a stage the list is empty.
std::vector<GameObject*> InGameController::EnemyTargetPositions() const {
    std::vector<GameObject*> out;
    if (stage_)
        for (engine::Transform* t : stage_->enemyTargetPositions)
            if (t) out.push_back(&t->gameObject());
    return out;
}

bool InGameController::IsFinalBattle() const {
    if (!levelTable) return false;
    return levelTable->IsFinalBattle(Quorvane::DataConfig::Get_LevelTableId(), Data::CurrentLevel(), Data::CurrentSubLevel());
}

// World radius of the table: the collider's radius times the arena's x scale, so a radius of 4
// under a scale of 1.5 gives 6. Only x is read, which assumes the arena is scaled evenly across
// the table. Without a stage or a cylinder collider the answer is 0.
float InGameController::TableRadius() const {
    // The on-table volume is as wide as the table.
    const auto* volume = stage_ ? stage_->GetComponent<engine::CylinderCollider>() : nullptr;
    // The bonus stage scales its arena up; the collider's radius is in the arena's own units.
    return volume ? volume->radius() * stage_->transform().lossyScale().x : 0.0f;
}

glm::vec3 InGameController::TableCentre() const { return stage_ ? stage_->transform().position() : glm::vec3(0.0f); }

void InGameController::Awake() {
    if (!Services::Find<ThirdPartySDK>()) {
        // Opened without the start-up scene: nothing here may run before the services exist.
        engine::SceneManager::LoadScene("LoadingScene");
        // Nothing is bound on this path. Start makes the same test and leaves started_ false,
        // which in turn keeps Update idle until the other scene takes over.
        return;
    }
    // Bound three times, once as itself and once for each interface, so that callers can look up
    // just the part they need. OnDestroy must undo the same three.
    Services::Bind(this);
    Services::Bind<BattleHost>(this);
    Services::Bind<BattleFlow>(this);
}

void InGameController::OnDestroy() {
    Services::Unbind(this);
    Services::Unbind<BattleHost>(this);
    Services::Unbind<BattleFlow>(this);
    // BreakThenShowResult slows the clock after a win and sets it back itself. If the scene is
    // left during the slow motion that line may not be reached, and the next scene would inherit
    // the slowed clock.
    if (Time::timeScale != 1.0f && isEnded()) Time::timeScale = 1.0f;
}

// The order matters. SetupData_NormalMode picks the bot level that the actors are built from, the
// stage must stand before bots can be put on its spawn points, the effects need the player, and
// the Ready step comes last because it freezes tops that must already exist.
void InGameController::Start() {
    if (!Services::Find<ThirdPartySDK>()) return;
    // Lets Update run. Before the bots are spawned, IsWinNormalMode would find an empty list and
    // report a win.
    started_ = true;
    coinReward = 0;
    gamePlayMode_ = GamePlayModeController::Current();
    if (gamePlayMode_ == GamePlayMode::ENDLESS) {
        if (Services::Find<EndlessRound>()) {
            StartEndless();
            return;
        }
        engine::LogError("endless mode is not in this battle scene; playing a league battle");
        gamePlayMode_ = GamePlayMode::NORMAL;
    }
    SetupData_NormalMode();
    if (GameObject* r = GameObjectManager::UIResult()) uiResult_ = r->GetComponent<UIResult>();
    if (Data::IsBonusStageAccepted) {
        SetupStage_BonusStage();
        SetupActors_Common();
        // No bots: the stage's objects stand where the ring-out checks would look for them.
        if (auto* round = Services::Require<BonusRound>()) round->SetupActors();
        ShowBonusCounter();
    } else {
        SetupStage();
        SetupActors_Common();
        SetupActors_NormalMode();
    }
    SetupVFX(player_.get());
    Ready_NormalMode();
}

// The endless counterpart of the rest of Start. It skips SetupData_NormalMode and
// Ready_NormalMode: the arena and props come from the endless fields in Data, with Stage1 when no
// arena is set, and the opponents come from EndlessRound. SetupActors_Common has to run first
// because it empties the lists and creates the player.
void InGameController::StartEndless() {
    if (GameObject* r = GameObjectManager::UIResult()) uiResult_ = r->GetComponent<UIResult>();
    const std::string arena = Data::endlessModeMapStage ? *Data::endlessModeMapStage : std::string("Stage1");
    stage_ = MapController::LoadMap(arena, Data::endlessModePropsID);
    SetupActors_Common();
    Services::Require<EndlessRound>()->SetupActors();
    SetupVFX(player_.get());
    currentLevel_ = Data::CurrentLevel() + 1;
    currentSubLevel_ = Data::CurrentSubLevel() + 1;
    ShowReady();
    if (auto* sdk = Services::Find<ThirdPartySDK>()) sdk->AnalyticsEndlessModeStart(Data::CurrentLevelEndlessMode);
    engine::EventLog::Emit("battle_start", {{"mode", "endless"}, {"battleNumber", Data::CurrentLevelEndlessMode},
                                            {"arena", arena}});
}

// Ends the run without going through Decide, so no coins are paid, no score is saved and no result
// screen is opened here. Once the battle has ended, a second call does nothing.
void InGameController::EndEndlessRun() {
    if (isEnded()) return;
    phase_ = BattlePhase::Lost;
    OnEndAction();
    Global::PlaySound(Moments::Lose);
    if (player_)
        if (auto* pm = player_->GetComponent<PlayerMovement>()) pm->speed = 0.0f;
}

// Draws the opponent only when IsNewGame is set and then clears the flag, so later visits keep the
// stored bot and wing until a new game is flagged.
void InGameController::SetupData_NormalMode() {
    // The bot and wing chosen for this battle and the flag that says they are chosen belong together: a kill
    // between them would bring the rematch of a battle nobody fought. One transaction, one disk sync.
    engine::KeyValueStore::Transaction save;
    // A change of the blade setting forces a new draw, because the stored opponent was picked
    // under the other scheme.
    bool bladeParam = Quorvane::DataConfig::Get_Quorvane_Enable_BladeTypeEnemy();
    if (Data::enableBladeTypeEnemy() != bladeParam) {
        Data::enableBladeTypeEnemy(bladeParam);
        Data::IsNewGame(true);
    }
    if (!Data::IsNewGame()) return;  // a rematch meets the same bot and wing
    Data::IsNewGame(false);
    // With blades on, only the bot level is drawn and the stored wing level stays as it was;
    // BotSetup picks the blade itself.
    if (bladeParam) {
        Data::CurrentBotLevel(engine::Random::Range(1, 6));
        return;
    }
    // The upper bound of Range is exclusive, so an ordinary battle draws bot level 1 to 5 and
    // level 6 is kept for the final game. Wings are drawn from 1 to 25 in the same way, while the
    // first battle uses 0.
    if (Data::IsFirstBattle()) Data::CurrentBotLevel(1);
    else if (Data::IsFinalGame()) Data::CurrentBotLevel(6);
    else Data::CurrentBotLevel(engine::Random::Range(1, 6));
    Data::CurrentWingLevel(Data::IsFirstBattle() ? 0 : engine::Random::Range(1, 26));
}

// Looks up the row for the current level and sub-level and keeps it in subLevelData_, which
// SetupActors_NormalMode later reads for its enemy list. Without a level table neither the row nor
// the stage is set.
void InGameController::SetupStage() {
    if (!levelTable) {
        engine::LogError("battle scene has no level table");
        return;
    }
    subLevelData_ = levelTable->GetSubLevel(Quorvane::DataConfig::Get_LevelTableId(), Data::CurrentLevel(),
                                            Data::CurrentSubLevel());
    std::string arena = subLevelData_ ? subLevelData_->stage : std::string();
    // Past the ladder's end the menu drew an arena for this visit; the battle fights where the preview showed.
    if (Quorvane::DataConfig::Get_Quorvane_Enable_InfiniteLeague() && Data::CurrentLevel() >= Quorvane::Config::maxLevel &&
        Data::randomMapStage && !Data::randomMapStage->empty())
        arena = *Data::randomMapStage;
    stage_ = MapController::LoadMap(arena, Data::CurrentLevel());
}

// The chest arena is the default. Only the "rock" setting replaces it, with a random pick from the
// rock arenas; if there are none, the error is logged and the chest arena stays.
void InGameController::SetupStage_BonusStage() {
    std::string arena = ResourcesLoader::LoadChestBonusStageLevel();
    if (Quorvane::DataConfig::Get_Quorvane_BonusStage_Object() == "rock") {
        const std::vector<std::string> rocks = ResourcesLoader::LoadBonusStageLevels();
        // The empty test has to come first, since a draw from an empty list would still be used as
        // an index.
        if (!rocks.empty()) arena = rocks[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(rocks.size())))];
        else engine::LogError("no rock bonus arenas under Prefabs/Levels/BonusStages/");
    }
    stage_ = MapController::LoadMap(arena, Data::CurrentLevel());
}

// The three Add methods register what the player has to clear in the bonus stage. These lists are
// what the counter shows and what ends the round, so an object that was never added earns nothing
// when it is destroyed.
void InGameController::AddRock(GameObject* rock) {
    if (rock) rockBots_.emplace_back(rock);
}
void InGameController::AddChest(GameObject* chest) {
    if (chest) chestBots_.emplace_back(chest);
}
void InGameController::AddCoinInBonusStage(GameObject* coin) {
    if (coin) coinsInBonusStage_.emplace_back(coin);
}

namespace {
// Takes obj out of the list; false when it was not in it.
bool TakeOut(std::vector<engine::Ref<GameObject>>& list, GameObject* obj) {
    auto it = std::find_if(list.begin(), list.end(), [obj](const engine::Ref<GameObject>& r) { return r.get() == obj; });
    // A null obj is refused even when the search found something, because an emptied reference in
    // the list compares equal to null.
    if (!obj || it == list.end()) return false;
    list.erase(it);
    return true;
}
}  // namespace

// The bonus object setting decides whether rocks or chests are counted. Call it after the list has
// changed, or the old number stays on screen.
void InGameController::ShowBonusCounter() {
    if (!canvasInGame) return;
    const bool rock = Quorvane::DataConfig::Get_Quorvane_BonusStage_Object() == "rock";
    canvasInGame->setTextRockCount(rock ? Tr("bonus.rocksLeft", RocksLeft()) : Tr("bonus.chestsLeft", ChestsLeft()));
}

// The rock leaves the list at once, though its object lives on for 2 s. A second report for the
// same rock in that time finds nothing to take out, so its reward is paid once. The last rock wins
// the round.
void InGameController::DestroyRock(GameObject* rock, int reward) {
    if (isEnded() || !TakeOut(rockBots_, rock)) return;
    ShowBonusCounter();
    GameObject::Destroy(rock, 2.0f);
    // Added before Decide runs, because PayCoins takes the bonus payment from this sum.
    coinReward += reward;
    engine::EventLog::Emit("bonus_gathered", {{"what", "rock"}, {"coins", reward}, {"gathered", coinReward}, {"rocksLeft", RocksLeft()}});
    if (rockBots_.empty()) Decide(BattlePhase::Won);
}

// Chests and loose coins share one ending: the round is won only when both lists are empty. If the
// last chest breaks while two coins are still listed, the round goes on until
// DestroyCoinInBonusStage has taken both. Coins that should keep the round open must be registered
// before this call.
void InGameController::DestroyChestCoins(GameObject* chest, int reward) {
    if (isEnded() || !TakeOut(chestBots_, chest)) return;
    coinReward += reward;
    ShowBonusCounter();
    GameObject::Destroy(chest, 3.0f);
    engine::EventLog::Emit("bonus_gathered", {{"what", "chest"}, {"coins", reward}, {"gathered", coinReward},
                                              {"chestsLeft", ChestsLeft()}, {"coinsLeft", CoinsLeft()}});
    if (chestBots_.empty() && coinsInBonusStage_.empty()) Decide(BattlePhase::Won);
}

void InGameController::DestroyCoinInBonusStage(GameObject* coin, int reward) {
    if (isEnded() || !TakeOut(coinsInBonusStage_, coin)) return;
    coinReward += reward;
    GameObject::Destroy(coin);
    engine::EventLog::Emit("bonus_gathered", {{"what", "coin"}, {"coins", reward}, {"gathered", coinReward},
                                              {"chestsLeft", ChestsLeft()}, {"coinsLeft", CoinsLeft()}});
    if (chestBots_.empty() && coinsInBonusStage_.empty()) Decide(BattlePhase::Won);
}

// Empties every list before anything is spawned. It must run before the mode's own actor setup,
// since clearing afterwards would drop the bots, rocks or chests just registered.
void InGameController::SetupActors_Common() {
    spinnerBots_.clear();
    rockBots_.clear();
    chestBots_.clear();
    coinsInBonusStage_.clear();
    sparkEffects_.clear();
    player_ = engine::Instantiate(ResourcesLoader::LoadTopSelected());
}

// Builds the bots from the sub-level row. A row without a custom enemy list gives one bot of the
// drawn level, placed by its own template. A custom list gives one bot per entry, each at its
// spawn point, with the default bot wherever the entry names none.
void InGameController::SetupActors_NormalMode() {
    std::string defaultBot = ResourcesLoader::LoadBot(Data::CurrentBotLevel());
    // The VIP battle is fought against the offered challenger itself, wherever the table leaves the bot open.
    if (Data::IsVipChallengerAccepted) {
        const std::string vip = EnemyRoster::Bot(EnemyStatus::EnemyStatusDetail{});
        // The challenger's template is checked before use, so an unknown name falls back to the
        // level's bot and the battle still has an opponent.
        if (engine::Templates::Exists(vip)) defaultBot = vip;
        else engine::LogError("VIP battle: no challenger template '" + vip + "'; the level's bot fights instead");
    }
    const EnemyStatus* status = subLevelData_ ? &subLevelData_->status : nullptr;
    if (!status || !status->IsCustom()) {
        if (GameObject* b = engine::Instantiate(defaultBot)) BotSetup(b);
        return;
    }
    for (const auto& detail : status->enemies) {
        engine::Transform* parent = stage_ ? stage_->GetEnemySpawnPoint(detail.spawnPointIndex) : nullptr;
        GameObject* b = engine::Instantiate(detail.bot.empty() ? defaultBot : EnemyRoster::Bot(detail), parent);
        if (!b) continue;
        // Puts the bot exactly on its spawn point and drops any offset its template carries.
        if (parent) b->transform().setLocalPosition({0, 0, 0});
        BotSetup(b);
    }
}

// Registers a spawned bot with the battle. Only a bot with a BotMovement enters spinnerBots_, and
// the freeze, fall and win checks all go through that list.
void InGameController::BotSetup(GameObject* b) {
    if (auto* bm = b->GetComponent<BotMovement>()) spinnerBots_.emplace_back(bm);
    if (auto* spark = b->GetComponentInChildren<SparkEffectController>(true)) {
        // Kept quiet during the Ready banner; ShowFight starts the sparks again through
        // sparkEffects_.
        spark->StopSparkEF();
        sparkEffects_.emplace_back(spark);
    }
    if (Data::enableBladeTypeEnemy()) {
        // One blade is drawn per battle and shared by all its bots: the first bot sets bladeId_
        // and the later ones find it no longer -1. At level 0, sub-level 0 the sum is 0, so
        // nothing is drawn and -1 is passed on; at level 0, sub-level 1 a blade from 1 to
        // kBladeCount is drawn.
        if (Data::CurrentLevel() + Data::CurrentSubLevel() > 0 && bladeId_ == -1) bladeId_ = engine::Random::Range(1, BladeTemplates::kBladeCount + 1);
        // A fixed blade replaces the drawn wing.
        BladeTemplates::FitBlade(b, bladeId_);
    } else {
        BladeTemplates::KeepVariant(b, bladeId_);
    }
}

// Hangs both aura effects on the top, slightly below its centre, so they travel with it. They
// would also take over its spin, which is why Update sets their rotation every frame.
void InGameController::SetupVFX(GameObject* top) {
    if (!top) return;
    for (GameObject* vfx : {VFXAura.get(), VFXAuraFollow.get()}) {
        if (!vfx) continue;
        vfx->transform().SetParent(&top->transform(), false);
        vfx->transform().setLocalPosition({0, -0.131f, 0});
    }
}

// Levels in Data count from 0, while the numbers kept here count from 1, so level 0, sub-level 2
// is reported as league 1, battle 3. The copies also keep naming the battle being fought after a
// win has moved the position in Data on.
void InGameController::Ready_NormalMode() {
    currentLevel_ = Data::CurrentLevel() + 1;
    currentSubLevel_ = Data::CurrentSubLevel() + 1;
    ShowReady();
    if (Data::IsChallengeStage) {
        if (auto* sdk = Services::Find<ThirdPartySDK>())
            sdk->AnalyticsChallengeStart(Data::CurrentChallengeLevel,
                                         levelTable ? levelTable->GetChallengePlayCount(Data::CurrentChallengeLevel) : 0);
    } else {
        const SkinSelection* skins = Services::Find<SkinSelection>();
        StartRoutine(LevelStartAnalytics(currentLevel_, currentSubLevel_, skins ? skins->SelectedTopId() : std::string()));
    }
    const char* mode = Data::IsBonusStageAccepted ? "bonus" : Data::IsChallengeStage ? "challenge" : "league";
    engine::EventLog::Emit("battle_start", {{"mode", mode}, {"league", currentLevel_}, {"battle", currentSubLevel_},
                                            {"bots", spinnerBots_.size()}, {"arena", subLevelData_ ? subLevelData_->stage : std::string()},
                                            {"botLevel", Data::CurrentBotLevel()}, {"wingLevel", Data::CurrentWingLevel()}});
}

// The top's name is taken by value because the routine goes on after the caller's temporary string
// is gone. The SDK is looked up after the wait, so no pointer to it is held across those 2 s.
engine::Routine InGameController::LevelStartAnalytics(int level, int subLevel, std::string topName) {
    co_await engine::Wait(2.0);
    if (auto* sdk = Services::Find<ThirdPartySDK>())
        sdk->AnalyticsLevelStart(level, subLevel, levelTable ? levelTable->GetStagePlayCount(level, subLevel) : 0,
                                 Data::CurrentBrushName(), topName);
}

// Freezing holds only the position, so a frozen top can still spin in place. Releasing clears
// every constraint on the body, including any it had before.
void InGameController::SetFrozen(GameObject* top, bool frozen) {
    if (!top) return;
    if (auto* rb = top->GetComponent<engine::Rigidbody>())
        rb->setConstraints(frozen ? engine::RigidbodyConstraints::FreezePosition : engine::RigidbodyConstraints::None);
}

void InGameController::FreezeAll(bool frozen) {
    SetFrozen(player_.get(), frozen);
    for (BotMovement* b : SpinnerBots()) SetFrozen(&b->gameObject(), frozen);
    // Endless bots are handled by the round itself, so it has to be told separately.
    if (IsEndlessMode())
        if (auto* round = Services::Find<EndlessRound>()) round->FreezeBots(frozen);
}

// Opens the battle: tops are held and the Ready text slides in from one screen width to the right.
// At a width of 1080 with its home at x = 0, it starts at 1080 and reaches 0 in half a second.
void InGameController::ShowReady() {
    phase_ = BattlePhase::Ready;
    FreezeAll(true);
    Global::PlaySound(Moments::Ready);
    if (canvasInGame) canvasInGame->ShowReady();
    if (textReady) {
        textReady->SetActive(true);
        glm::vec3 home = textReady->transform().localPosition();
        glm::vec3 off = home + glm::vec3(static_cast<float>(engine::Screen::width), 0, 0);
        textReady->transform().setLocalPosition(off);
        engine::Tween::LocalMove(textReady->transform(), home, 0.5f);
    }
    // The battle camera calls ShowFight when its flight ends; without one the Ready time stands in.
    if (!CameraMovement::instance) StartRoutine(ShowFightAfter(TableSeconds(readyFightData().ready)));
}

engine::Routine InGameController::ShowFightAfter(float seconds) {
    co_await engine::Wait(seconds);
    ShowFight();
}

// Starts two timers that run side by side. ReleaseAfter lets the tops go after 1 s, while
// FightSequence plays the banner and only then makes the battle Live. With table times of 500, 400
// and 300 ms, Live comes after about 1.2 s, so the tops can already be moving before it.
void InGameController::ShowFight() {
    if (phase_ != BattlePhase::Ready) return;  // the flight may report twice; the banner plays once
    phase_ = BattlePhase::Fight;
    Global::PlaySound(Moments::Fight);
    // The first battle's tutorial holds the tops until the player swipes; otherwise they go after 1 s.
    if (auto* tutorial = engine::Services::Find<BattleTutorial>()) tutorial->StartDrawFont();
    else StartRoutine(ReleaseAfter(1.0f));
    if (textReady) textReady->SetActive(false);
    for (const auto& s : sparkEffects_)
        if (s) s->PlaySparkEF();
    StartRoutine(FightSequence());
}

engine::Routine InGameController::ReleaseAfter(float seconds) {
    co_await engine::Wait(seconds);
    FreezeAll(false);
}

// Plays the Fight banner: it shrinks from three times its size, lands with a shake, rests, then
// leaves to the left by one screen width. Each wait matches the tween before it, so a changed
// table time moves the whole sequence along, the start of play included.
engine::Routine InGameController::FightSequence() {
    auto rf = readyFightData();
    float scaleTime = TableSeconds(rf.fightScale);
    float moveTime = TableSeconds(rf.fightMove);
    float moveDelay = TableSeconds(rf.fightDelay);
    if (textFight) {
        textFight->SetActive(true);
        textFight->transform().setLocalScale({3, 3, 3});
        engine::Tween::Scale(textFight->transform(), {1, 1, 1}, scaleTime);
    }
    co_await engine::Wait(scaleTime);
    // The banner lands.
    Global::ShakeCamera(0.7f);
    HandleVibrations::StartVibration(0.08f, 0.5f);
    co_await engine::Wait(moveDelay);
    if (textFight) {
        glm::vec3 p = textFight->transform().localPosition();
        engine::Tween::LocalMove(textFight->transform(), p - glm::vec3(static_cast<float>(engine::Screen::width), 0, 0), moveTime);
    }
    co_await engine::Wait(moveTime);
    if (textFight) textFight->SetActive(false);
    // A top can fall while the banner is still showing, and Update would decide the battle then.
    // The test keeps this late step from turning a finished battle Live again.
    if (phase_ == BattlePhase::Fight) phase_ = BattlePhase::Live;
    // With the first battle's tutorial the gauge waits until the tutorial is done; the bonus stage has no
    // bot to hit, so nothing could fill it.
    if (specialButton && !Services::Find<BattleTutorial>() && !Data::IsBonusStageAccepted) specialButton->Show();
    if (canvasInGame) canvasInGame->GameStart();
    OnStartAction();
}

void InGameController::Update() {
    if (!started_) return;
    // Runs before the outcome checks, so the log shows a fall ahead of the battle_end it causes.
    ReportFalls();
    if (IsEndlessMode()) {
        if (auto* round = Services::Find<EndlessRound>()) round->UpdateRound();
    } else {
        // The fall checks do not wait for Live, and Decide keeps only the first outcome, so they
        // are harmless to repeat every frame once the battle has ended.
        if (player_ && Height(player_.get()) < kFallHeight) Decide(BattlePhase::Lost);
        if (IsWinNormalMode()) Decide(BattlePhase::Won);
    }
    // glm::quat takes w first, so this is the identity rotation: the aura stays level while the
    // top it hangs on spins.
    if (VFXAura && VFXAura->activeSelf()) VFXAura->transform().setRotation(glm::quat(1, 0, 0, 0));
    if (VFXAuraFollow && VFXAuraFollow->activeSelf()) VFXAuraFollow->transform().setEulerAngles({0, 0, 180});
    // Counts only from the end of the banner to the decision, in scaled game time. This is the
    // time used for the analytics, the missions and the challenge record.
    if (phase_ == BattlePhase::Live) playTime_ += Time::deltaTime;
}

void InGameController::ReportFalls() {
    // Balance runs tell a ring-out from a top that drove off the table on its own: one that never
    // touched another top fell untouched.
    auto report = [this](GameObject* top, int bot) {
        if (!top || Height(top) >= kFallHeight) return;
        // A fallen top stays below the limit frame after frame, so each one is remembered and
        // logged once.
        if (std::find(reportedFalls_.begin(), reportedFalls_.end(), top) != reportedFalls_.end()) return;
        reportedFalls_.push_back(top);
        const Hit* hit = top->GetComponent<Hit>();
        engine::EventLog::Emit("top_fell", {{"tag", top->tag}, {"bot", bot}, {"playTime", playTime_},
                                            {"touched", hit && (hit->touchedTop || hit->lastTimeAttack > 0.0f)}});
    };
    report(player_.get(), -1);
    for (BotMovement* b : SpinnerBots()) report(&b->gameObject(), IndexOfBot(b));
}

// Won when no remaining bot is at or above the fall height: bots at -1.4 and -0.2 mean not yet. An
// empty list also counts as won, which is why the bonus stage, which has no bots, must be ruled
// out first.
bool InGameController::IsWinNormalMode() const {
    if (Data::IsBonusStageAccepted) return false;
    for (BotMovement* b : SpinnerBots())
        if (Height(&b->gameObject()) >= kFallHeight) return false;
    return true;
}

// Takes the highest bot as the last one to go over: with one at -6 and one at -1.2, the second is
// chosen, as it has had less time to fall. On a tie the earlier spawn wins, and with no bots the
// result is null.
GameObject* InGameController::GetLastLoseBot() const {
    GameObject* best = nullptr;
    for (BotMovement* b : SpinnerBots())
        if (!best || Height(&b->gameObject()) > Height(best)) best = &b->gameObject();
    return best;
}

// The challenge flag is tested first, so it decides the kind of payment if the bonus flag is set
// as well.
coin_rules::BattleKind InGameController::Kind() const {
    if (Data::IsChallengeStage) return coin_rules::BattleKind::Challenge;
    if (Data::IsBonusStageAccepted) return coin_rules::BattleKind::BonusStage;
    return coin_rules::BattleKind::League;
}

// Must run after PayCoins, because it logs the coins from Data, and before Decide clears
// revengeMatch.
void InGameController::EmitBattleEnd(bool win) {
    engine::EventLog::Emit("battle_end", {{"win", win}, {"coins", Data::CoinWin}, {"playTime", playTime_},
                                          {"league", currentLevel_}, {"battle", currentSubLevel_},
                                          {"revengeMatch", revengeMatch}});
}

// The single way out of a battle, apart from an endless run. The phase changes first, so a further
// call made from an OnEndAction handler returns at once. The result is recorded before the
// payment, since a first challenge clear is left for PayCoins to save, and the position moves on
// only in FinishWin, after everything that describes the battle just fought.
void InGameController::Decide(BattlePhase outcome) {
    if (isEnded()) return;  // the loss is checked first, so a fall in the same frame as the last bot's loses
    phase_ = outcome;
    // Every outcome other than Won, TimeOver included, takes the loss path from here on.
    const bool win = outcome == BattlePhase::Won;
    // The result, the coins, the next battle and the missions are one save: a kill mid-way keeps none or all,
    // and the disk is synced once instead of once a key.
    engine::KeyValueStore::Transaction save;
    OnEndAction();
    RecordResult(win);
    PayCoins(win);
    EmitBattleEnd(win);
    revengeMatch = false;
    for (const auto& s : sparkEffects_)
        if (win && s) s->StopSparkEF();
    if (win) FinishWin();
    else FinishLoss();
    if (player_)
        if (auto* pm = player_->GetComponent<PlayerMovement>()) pm->speed = 0.0f;
    for (BotMovement* b : SpinnerBots()) b->SetTarget(nullptr, true);
    if (win && GamePlayModeController::Current() != GamePlayMode::ENDLESS) MissionCounters::CountWin(playTime_);
}

// Challenge stages and ordinary battles keep separate scores, so a challenge returns before the
// stage score is touched.
void InGameController::RecordResult(bool win) {
    if (Data::IsChallengeStage) {
        const ChallengeScore::ChallengeStageScore* entry = Data::ChallengeScore().Find(Data::CurrentChallengeLevel);
        // A stage cleared before counts this clear now; a first clear is saved with its payment.
        if (!win || (entry && entry->isGetInitialReward)) SaveChallengeResult(win);
        if (auto* sdk = Services::Find<ThirdPartySDK>())
            sdk->AnalyticsChallengeEnd(Data::CurrentChallengeLevel,
                                       levelTable ? levelTable->GetChallengePlayCount(Data::CurrentChallengeLevel) : 0, win);
        MissionCounters::CountChallengeTry();
        return;
    }
    SaveStageResult();
    if (auto* sdk = Services::Find<ThirdPartySDK>())
        sdk->AnalyticsLevelEnd(currentLevel_, currentSubLevel_, win, win ? 3 : 0, revengeMatch,
                               levelTable ? levelTable->GetStagePlayCount(currentLevel_, currentSubLevel_) : 0, playTime_);
}

// Sets Data::CoinWin, which EmitBattleEnd reads next. After a loss, coin_rules may return no
// amount, and CoinWin then keeps its earlier value.
void InGameController::PayCoins(bool win) {
    const coin_rules::BattleKind kind = Kind();
    if (!win) {
        if (auto coins = coin_rules::ForLoss(kind, coinReward)) Data::CoinWin = *coins;
        return;
    }
    bool taken = false;
    const ChallengeStageLevelData::InitialReward* reward = nullptr;
    if (kind == coin_rules::BattleKind::Challenge) {
        // Read before this clear is saved, so that taken still tells whether the initial reward
        // was collected on an earlier try.
        const ChallengeScore::ChallengeStageScore* entry = Data::ChallengeScore().Find(Data::CurrentChallengeLevel);
        taken = entry && entry->isGetInitialReward;
        const ChallengeStageLevelData* table = levelTable ? levelTable->ChallengeLevel() : nullptr;
        // Challenge levels count from 1 and the table from 0, so stage 1 reads entry 0. Without a
        // table or an entry the reward stays null.
        if (const auto* level = table ? table->GetChallengeLevel(Data::CurrentChallengeLevel - 1) : nullptr)
            reward = &level->initialReward;
    }
    const coin_rules::Pay pay = coin_rules::ForWin(kind, coinReward, taken, reward, Quorvane::Config::coinWin,
                                                   Quorvane::Config::challengeCoinWin);
    Data::CoinWin = pay.coins;
    if (pay.saveChallengeResult) SaveChallengeResult(true);
}

void InGameController::FinishLoss() {
    Global::PlaySound(Moments::Lose);
    LevelController::RestartLeague(false);
    StartRoutine(LossCamera());
    StartRoutine(ShowResult());
}

engine::Routine InGameController::LossCamera() {
    // Held as a reference, not a plain pointer, because the camera can be destroyed during the
    // wait; hence the second test after it.
    engine::Ref<CameraMovement> cam(CameraMovement::instance);
    if (!cam) co_return;
    cam->speed = 1.0f;
    co_await engine::Wait(1.0);
    if (!cam) co_return;
    // Follow a bot still on the table, so the loss shows who won.
    for (BotMovement* b : SpinnerBots()) {
        // Stricter than the fall limit: a bot at -0.5 has not lost, but it is already sinking past
        // the rim, so the camera picks one at 0 or higher. If there is none, the target stays as
        // it was.
        if (Height(&b->gameObject()) >= 0.0f) {
            cam->target = &b->transform();
            cam->speed = 0.5f;
            break;
        }
    }
}

// Two endings. With the break skipped, or after a bonus stage, the result opens directly and any
// bots are hidden 2 s later. Otherwise the last bot to fall is broken on camera first, and
// BreakThenShowResult opens the result when it is done.
void InGameController::FinishWin() {
    if (!Data::IsEnableUpgrade()) Data::IsEnableUpgrade(true);
    if (Quorvane::DataConfig::Get_Quorvane_Skip_EnemyBreakProcess() || Data::IsBonusStageAccepted) {
        // The result reads the battle just won, so it opens before the position moves on.
        StartRoutine(ShowResult());
        StartRoutine(HideBotsAfter(2.0f));
        LevelController::NextSubLevel(false);
        return;
    }
    LevelController::NextSubLevel(false);
    if (GameObject* last = GetLastLoseBot()) StartRoutine(BreakThenShowResult(last));
    else StartRoutine(ShowResult());
}

engine::Routine InGameController::HideBotsAfter(float seconds) {
    co_await engine::Wait(seconds);
    for (BotMovement* b : SpinnerBots()) b->gameObject().SetActive(false);
}

// Picks the result card. The order of the tests matters: a loss comes first, then the bonus stage,
// then an ordinary win. A VIP battle counts as ordinary even for a champion, so the celebration is
// left for the champion's other wins.
engine::Routine InGameController::ShowResult() {
    if (!Won()) {
        co_await engine::NextFrame();
        if (uiResult_) uiResult_->ShowLose();
        co_return;
    }
    if (Data::IsBonusStageAccepted) {
        co_await engine::Wait(1.0);
        Global::PlaySound(Moments::Win);
        if (uiResult_) uiResult_->ShowPerfect();
        co_return;
    }
    if (!Data::IsChampion() || Data::IsVipChallengerAccepted) {
        co_await engine::NextFrame();
        Global::PlaySound(Moments::Win);
        if (uiResult_) uiResult_->ShowWin();
        co_return;
    }
    Global::PlaySound(Moments::ChampionFanfare);
    if (VFXChampion) {
        // Where the camera looks (the break beside the rim), so the whole celebration is in frame
        // wherever the champion's own top has wandered.
        glm::vec3 at = player_ ? player_->transform().position() : glm::vec3(0.0f);
        if (CameraMovement* camera = CameraMovement::instance)
            at = camera->transform().position() + camera->transform().forward() * kChampionEffectDistance;
        VFXChampion->transform().setPosition(at);
        VFXChampion->SetActive(true);
    }
    // Long enough to see the confetti round the champion before the card covers the table.
    co_await engine::Wait(kChampionShowSeconds);
    if (uiResult_) uiResult_->ShowChampion();
    co_await engine::Wait(3.5);
    // Read after FinishWin has called NextSubLevel, so these zero-based numbers are the position
    // as that call left it, not the battle just fought.
    if (Data::CurrentLevel() == 2 && Data::CurrentSubLevel() == 3) {
        engine::EventLog::Emit("app_review_prompt", nlohmann::json::object());
        if (auto* prompt = engine::Services::Find<AppReviewPrompt>()) prompt->Open();
    }
}

// Finds where the beaten bot should break: same direction from the table centre, pulled in to the
// reach if it lies farther out, and kBreakLift above the centre's height. With the centre at the
// origin and a reach of 5, a bot at (6, -3, 8) is 10 away, is scaled by 0.5 and breaks at (3, 0.9,
// 4). A bot within reach keeps its x and z.
glm::vec3 InGameController::BreakPoint(const glm::vec3& at, const glm::vec3& tableCentre, float tableRadius) {
    glm::vec3 flat(at.x - tableCentre.x, 0.0f, at.z - tableCentre.z);
    const float reach = tableRadius + kBreakOutside;
    const float len = glm::length(flat);
    if (len > reach) flat *= reach / len;
    return tableCentre + flat + glm::vec3(0.0f, kBreakLift, 0.0f);
}

engine::Routine InGameController::LiftIntoView(engine::Ref<GameObject> target) {
    if (!target) co_return;
    // Takes the bot away from physics before moving it. The speeds are cleared while the body is
    // still dynamic; once it is kinematic, the loop below alone sets its position, where gravity
    // would otherwise pull against it.
    if (auto* rb = target->GetComponent<engine::Rigidbody>()) {
        rb->setVelocity({0, 0, 0});
        rb->setAngularVelocity({0, 0, 0});
        rb->setConstraints(engine::RigidbodyConstraints::FreezeAll);
        rb->setIsKinematic(true);
    }
    glm::vec3 centre(0.0f);
    float radius = 4.5f;
    if (stage_) {
        centre = stage_->transform().position();
        // The table's x scale serves as its diameter, so a scale of 9 gives the same 4.5 that is
        // used without a stage.
        if (stage_->TableTransform) radius = 0.5f * stage_->TableTransform->lossyScale().x;
    }
    const glm::vec3 from = target->transform().position();
    const glm::vec3 to = BreakPoint(from, centre, radius);
    for (float t = 0.0f; t < kLiftSeconds && target;) {
        // The last step is cut to the exact end: with frames of 0.1 s, t runs 0.1, 0.2, 0.3, 0.35.
        // OutBack passes 1 on the way and returns to 1 at the end, so the bot overshoots a little
        // and then settles exactly on its goal.
        t = std::min(kLiftSeconds, t + Time::deltaTime);
        const float k = engine::Evaluate(engine::Ease::OutBack, t / kLiftSeconds);
        target->transform().setPosition(from + (to - from) * k);
        co_await engine::NextFrame();
    }
}

// Plays the break and then the result. The target can vanish during any wait, so it is tested
// again after each one before use; whatever happens to it, the routine still reaches ShowResult.
engine::Routine InGameController::BreakThenShowResult(engine::Ref<GameObject> target) {
    if (GameObject* panel = GameObjectManager::DrawLine()) panel->SetActive(false);
    // The beaten bot is caught where it went over and popped up beside the rim, so it breaks where the
    // player can see it rather than deep under the table.
    StartRoutine(LiftIntoView(target));
    // Shared: the camera may report after this routine has given up waiting and ended.
    auto arrived = std::make_shared<bool>(false);
    if (CameraMovement* camera = CameraMovement::instance)
        camera->lookAtObject(&target->transform(), [arrived] { *arrived = true; });
    else *arrived = true;
    // The camera reports arrival once; should it never come (a target it cannot reach), the break
    // must still happen, or the win screen would never open.
    const double giveUpAt = Time::time + kLookAtTimeout;
    // Only trivially destructible captures inside a co_await operand: this compiler destroys such
    // temporaries twice when they own something.
    const bool* hasArrived = arrived.get();
    // Both pointers stay valid through the wait, because arrived and target live in this routine's
    // own frame.
    const engine::Ref<GameObject>* targetRef = &target;
    // Goes on at whichever comes first: the camera's arrival, the loss of the target, or the time
    // limit.
    co_await engine::Until([hasArrived, targetRef, giveUpAt] { return *hasArrived || !*targetRef || Time::time >= giveUpAt; });
    if (target) {
        GameObject* broken = GameObject::Create("Broken", &target->transform());
        engine::Ref<GameObject> brokenRef(broken);
        auto* fracture = target->GetComponentInChildren<engine::MeshFracture>(true);
        // A bot without its own fracture component gets one on a new child object, so any bot can
        // be broken.
        if (!fracture) fracture = GameObject::Create("Fracture", &target->transform())->AddComponent<engine::MeshFracture>();
        // Pieces thrown wide enough to be seen flying apart in the slow motion.
        fracture->burstSpeed = std::max(fracture->burstSpeed, 7.0f);
        fracture->Fracture(&broken->transform());
        // The pieces may appear some frames after the call, and the effects should start together
        // with them. The count stops the wait after 600 frames, about 10 s at 60 frames a second,
        // if none ever come.
        for (int frames = 0; frames < 600 && brokenRef && brokenRef->transform().childCount() == 0; ++frames)
            co_await engine::NextFrame();
        if (target) {
            // The wings are separate children and would otherwise be left hanging whole among the
            // pieces.
            for (const char* wing : {"Wing Right", "Wing Left"})
                if (engine::Transform* w = target->transform().Find(wing)) w->gameObject().SetActive(false);
            battle_effects::BotBreak(target->transform().position());
        }
        Global::PlaySound(Moments::BotBreak);
        Global::ShakeCamera(1.0f);
        HandleVibrations::StartVibration(0.125f, 0.375f);
        engine::EventLog::Emit("bot_broken", {{"bot", target ? target->name : std::string()}});
        Time::timeScale = kBreakSlowMotion;
        co_await engine::Wait(kBreakSlowSeconds);
        Time::timeScale = 1.0f;
    }
    // ShowResult begins with its own wait, so the win screen opens as it always does.
    co_await ShowResult();
}

// Counts one more play of this battle, won or lost, and adds its entry on the first play.
void InGameController::SaveStageResult() {
    ::StageScore& score = Data::StageScore();
    StageScore::StageDetailScore* entry = nullptr;
    for (auto& s : score.stageScores)
        if (s.league == currentLevel_ && s.battle == currentSubLevel_) entry = &s;
    if (!entry) {
        score.stageScores.push_back({currentLevel_, currentSubLevel_, 0});
        // Taken only after push_back, which can move the whole vector and would leave an earlier
        // pointer dangling.
        entry = &score.stageScores.back();
    }
    entry->playCount += 1;
    Data::StageScore(score);
}

void InGameController::SaveChallengeResult(bool win) {
    ::ChallengeScore& score = Data::ChallengeScore();
    const ChallengeScore::ChallengeStageScore* before = score.Find(Data::CurrentChallengeLevel);
    // Copied out before RecordTry changes the score, since the old entry may be overwritten or
    // moved by it; that is also why the entry is looked up again below. A best time of -1 in the
    // event means there was none.
    const float previousBest = before ? before->bestTime : -1.0f;
    const bool firstClear = win && !(before && before->isGetInitialReward);
    score.RecordTry(Data::CurrentChallengeLevel, win, playTime_);
    Data::ChallengeScore(score);
    // Where a finished challenge try is on record (the daily missions count it in RecordResult).
    const ChallengeScore::ChallengeStageScore* entry = score.Find(Data::CurrentChallengeLevel);
    engine::EventLog::Emit("challenge_result", {{"stage", Data::CurrentChallengeLevel}, {"win", win}, {"playTime", playTime_},
                                                {"previousBest", previousBest}, {"bestTime", entry ? entry->bestTime : -1.0f},
                                                {"playCount", entry ? entry->playCount : 0}, {"firstClear", firstClear}});
}

// Running out of time goes through Decide like any other ending, so it is ignored if the battle is
// already over and otherwise counts as a loss.
void InGameController::TimeUp() { Decide(BattlePhase::TimeOver); }

// Shows the gauge that FightSequence holds back while a BattleTutorial is present.
void InGameController::Tut_DrawFontDone() {
    if (specialButton) specialButton->Show();
}

void InGameController::SetActiveVFXAura(bool active) {
    if (VFXAura) VFXAura->SetActive(active);
    if (VFXAuraFollow) VFXAuraFollow->SetActive(active);
}

void InGameController::BackToTop() { engine::SceneManager::LoadScene("TopScene"); }
void InGameController::Continue() { engine::SceneManager::LoadScene("InGame"); }

// Sets up a rematch: the position goes back to the previous sub-level, and with IsNewGame cleared
// SetupData_NormalMode keeps the stored bot and wing unless the blade setting has changed. Decide
// passes revengeMatch on to the records and then clears it.
void InGameController::RevertBattle() {
    revengeMatch = true;
    if (specialButton) specialButton->RevertBattle(1.0f, true);
    Data::CurrentSubLevel(Data::PreviousSubLevel);
    Data::IsNewGame(false);
}
