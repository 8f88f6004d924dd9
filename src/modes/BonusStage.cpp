// Bonus stage: placing rocks, chests and coins on the grids, their hits, bursts and coin drops, and their templates.
#include "modes/BonusStage.h"
#include "battle/BattleScenes.h"
#include "battle/GridMap.h"
#include "battle/InGameController.h"
#include "battle/MapController.h"
#include "battle/MeshKit.h"
#include "battle/UICanvasInGame.h"
#include "common/Global.h"
#include "common/HandleVibrations.h"
#include "common/InGameSoundManager.h"
#include "modes/ModeScenes.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Services.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/fracture/MeshFracture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Ease.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Factory.h"
#include "state/Data.h"
#include "state/DataConfig.h"
#include <algorithm>
#include <cmath>

using engine::GameObject;
using engine::Services;
namespace ui = engine::ui;
using Quorvane::DataConfig;

namespace {

// Fills a bonus battle with things to break or collect and turns each of them into coins. The coin
// values are drawn first into static lists, SetupActors then hands them out by index to the
// objects it places and registers those with InGameController. From there rocks and chests wait
// for the player's contacts in BonusBreakable, loose coins fly to the player by themselves, and
// both report their reward to the battle when they are done. The templates have to be registered
// before SetupActors runs, since it creates its objects by template name.
constexpr const char* kRockTemplate = "Prefabs/BonusStage/Rock";  // + 1..kRockKinds
constexpr const char* kChestTemplate = "Prefabs/BonusStage/Chest";
constexpr const char* kCoinTemplate = "Prefabs/BonusStage/Coin";
// Also the lifetime of the object that holds a rock's pieces, so it has to stay above the
// pieceLifetime of 4 set in RockHit::Broke, or the pieces would vanish early.
constexpr float kEffectLifetime = 7.0f;
constexpr float kObjectScale = 1.4f;  // rocks and chests read at a glance on the bonus table
// Measured on the ground plane, like kCollectDistance.
constexpr float kHomingDistance = 2.0f;
constexpr float kCollectDistance = 0.1f;
BonusStage* g_current = nullptr;

bool RockVariant() { return DataConfig::Get_Quorvane_BonusStage_Object() == "rock"; }

InGameController* Battle() { return Services::Find<InGameController>(); }
// Gate for hits and coin collection: both count only between the battle's start and its end, and
// not at all without a battle.
bool Live() {
    const InGameController* b = Battle();
    return b && b->IsStart() && !b->isEnded();
}

void PlaySound(InGameSoundManager::SoundType type) {
    if (auto* sounds = Services::Find<InGameSoundManager>()) sounds->PlaySound(type);
}

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

// Looks at the touched object and its direct parent only. A collider two levels below the tagged
// object would not count as the player.
bool IsPlayer(const engine::Collision& c) {
    GameObject* g = c.gameObject;
    if (!g) return false;
    if (g->tag == "Player") return true;
    engine::Transform* parent = g->transform().parent();
    return parent && parent->gameObject().tag == "Player";
}

int Draw(int n) { return engine::Random::Range(0, n); }

}  // namespace

// Keeps the drawn lists in statics for SetupActors, so the ClearPay returned here and the coins
// found on the stage come from one draw. A second call replaces the lists.
int UIBonusStageRewards::Draw() {
    bonus_rules::RewardParams p;
    p.rockVariant = RockVariant();
    p.rockCount = DataConfig::Get_Quorvane_BonusStage_RockCount();
    p.minPerRock = DataConfig::Get_Quorvane_BonusStage_Min_CoinsPerRock();
    p.maxPerRock = DataConfig::Get_Quorvane_BonusStage_Max_CoinsPerRock();
    p.coinCount = DataConfig::Get_Quorvane_BonusStage_CoinCount();
    p.minCoinValue = DataConfig::Get_Quorvane_BonusStage_Min_CoinValue();
    p.maxCoinValue = DataConfig::Get_Quorvane_BonusStage_Max_CoinValue();
    // The :: is needed: inside this method a plain Draw would find the method itself and not the
    // random helper above.
    bonus_rules::Rewards r = bonus_rules::DrawRewards(p, ::Draw);
    CoinRewardRocks = r.rocks;
    CoinRewardCoins = r.coins;
    return r.ClearPay();
}

// ---- hits ----

void BonusBreakable::Start() { forceAttack = static_cast<float>(DataConfig::Get_Quorvane_ForceAttackToRock()) / 100.0f; }
void BonusBreakable::OnCollisionEnter(const engine::Collision& c) { Contact(c); }
// Stay repeats for as long as the top leans on the object, so Contact can count further hits
// without a new collision; clock_ and the fixed time let the rules decide which of them count.
void BonusBreakable::OnCollisionStay(const engine::Collision& c) { Contact(c); }

void BonusBreakable::Contact(const engine::Collision& c) {
    // An object with no hardness left takes no more contacts, so touching its remains cannot pay a
    // second time.
    if (hardness <= 0 || !Live() || !IsPlayer(c)) return;
    // The rules are told whether the collision has contact points, because front() below needs at
    // least one.
    const bonus_rules::HitOutcome hit = bonus_rules::Contact(clock_, hardness, static_cast<float>(engine::Time::fixedTime),
                                                             !c.contacts.empty(), Data::IsVibrationOn());
    if (!hit.counted) return;
    const glm::vec3 at = c.contacts.front().point;
    if (GameObject* fx = engine::Instantiate(hitEffect, at, glm::quat(1, 0, 0, 0))) GameObject::Destroy(fx, kEffectLifetime);
    if (auto* sounds = Services::Find<InGameSoundManager>()) sounds->PlaySound_TOP_HIT(Data::CurrentBrushName(), true);
    if (hit.vibrate) HandleVibrations::Onetime();
    if (hit.broke) {
        PlaySound(InGameSoundManager::SoundType::ExplosionRock);
        // It also drops out of the intact list in DumpJson, which is gathered by the "Brick" tag.
        gameObject().tag = "Untagged";  // nothing left here to go for
        engine::EventLog::Emit("bonus_broken", {{"what", root ? root->name : gameObject().name}, {"coins", coinReward}});
        Broke(at);
    } else {
        HitIntact();
    }
    // SetupActors sets cantAttack for an object on a reused grid point: it can be hit and broken
    // like the others but does not throw the player back. The breaking hit may push too.
    if (hit.push && !cantAttack) Push();
}

// Throws the player straight away from this object along the ground. With the player at (3, 1, 4)
// from the object and a forceAttack of 2.5, the direction is flattened to (3, 0, 4), normalized to
// (0.6, 0, 0.8), and the impulse is (1.5, 0, 2).
void BonusBreakable::Push() {
    InGameController* battle = Battle();
    GameObject* player = battle ? battle->Player() : nullptr;
    auto* body = player ? player->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) return;
    glm::vec3 d = body->position() - transform().position();
    d.y = 0.0f;
    // With the player exactly above the centre there is no direction, and normalizing a zero
    // vector would give NaN.
    if (glm::length(d) < 1e-4f) return;
    body->AddForce(glm::normalize(d) * forceAttack, engine::ForceMode::Impulse);
}

void RockHit::Broke(const glm::vec3& at) {
    const bonus_rules::PieceRange range = bonus_rules::Pieces(DataConfig::Get_Quorvane_BonusStage_Rock_Explosion());
    auto* fracture = GetComponentInChildren<engine::MeshFracture>(true);
    // BuildRock already adds a "Fracture" child; this covers a rock that was built without one.
    if (!fracture) fracture = GameObject::Create("Fracture", &transform())->AddComponent<engine::MeshFracture>();
    // At least one piece is asked for, whatever range the config leads to.
    fracture->maxPieces = std::max(1, engine::Random::Range(range.min, range.max));
    fracture->piecesPerMesh = fracture->maxPieces;
    fracture->pieceMass = 1.0f;  // the impulses below are meant per piece, not shared out
    // The fracture gives no speed of its own, as ThrowPieces does all the throwing.
    fracture->burstSpeed = 0.0f;
    fracture->pieceLifetime = 4.0f;
    // The pieces outlive the rock, which the controller removes 2 s after the break.
    GameObject* pieces = GameObject::Create("RockPieces");
    GameObject::Destroy(pieces, kEffectLifetime);
    fracture->Fracture(&pieces->transform());
    // The player should pass through the broken rock while it waits to be removed.
    if (auto* collider = GetComponent<engine::Collider>()) collider->setEnabled(false);
    StartRoutine(ThrowPieces(pieces));
    PlaySound(InGameSoundManager::SoundType::CoinDrop);
    if (InGameController* battle = Battle()) battle->DestroyRock(root.get(), coinReward);
    bonus_effects::CoinPop(at, coinReward);
}

// The pieces may appear some frames after the Fracture call, so this waits for the first child,
// for at most 600 frames. The root is held by Ref because its own timed destruction can come
// during the wait; the routine then ends without throwing.
engine::Routine RockHit::ThrowPieces(engine::Ref<GameObject> piecesRoot) {
    for (int frames = 0; frames < 600 && piecesRoot && piecesRoot->transform().childCount() == 0; ++frames)
        co_await engine::NextFrame();
    if (!piecesRoot) co_return;
    // Each piece goes up with the full strength and sideways with up to 35% of it on each axis. A
    // strength of 4 gives 4 upwards and between -1.4 and 1.4 along x and z; at mass 1 these are
    // also the changes in speed.
    const float b = bonus_rules::PieceStrength(DataConfig::Get_Quorvane_BonusStage_Rock_Explosion());
    for (engine::Transform* piece : piecesRoot->transform().children())
        if (auto* rb = piece->gameObject().GetComponent<engine::Rigidbody>())
            rb->AddForce({b * engine::Random::Range(-0.35f, 0.35f), b, b * engine::Random::Range(-0.35f, 0.35f)},
                         engine::ForceMode::Impulse);
}

void ChestCoins::HitIntact() {
    if (anim) anim->SetTrigger("Hit");
}

// The battle is told of the coins at once, while the sound, the pop and the fade follow in
// DropCoins. The reward therefore does not depend on the routine reaching its end.
void ChestCoins::Broke(const glm::vec3&) {
    if (anim) anim->SetTrigger("Open");
    if (auto* collider = GetComponent<engine::BoxCollider>()) collider->setEnabled(false);
    StartRoutine(DropCoins());
    if (InGameController* battle = Battle()) battle->DestroyChestCoins(root.get(), coinReward);
}

engine::Routine ChestCoins::DropCoins() {
    // A third of the 0.45 s "Open" clip, so the coins pop out while the lid is still swinging.
    co_await engine::Wait(0.15);
    PlaySound(InGameSoundManager::SoundType::CoinDrop);
    bonus_effects::CoinPop(transform().position() + glm::vec3(0, 0.6f, 0), coinReward);
    // Every part fades on its own copy of its paint, so the other chests stay solid.
    std::vector<std::shared_ptr<engine::Material>> paints;
    // Inactive children are included, so parts that are hidden at this moment fade as well.
    for (engine::MeshRenderer* r : GetComponentsInChildren<engine::MeshRenderer>(true))
        for (auto& m : r->materials) {
            m = m ? m->Clone() : m;
            if (m) {
                m->transparent = true;
                paints.push_back(m);
            }
        }
    for (float t = 0.0f; t < 1.0f;) {
        // The fade takes one second, and the cap makes the last pass land on exactly 1. With
        // frames of 0.3 s, t runs 0.3, 0.6, 0.9, 1.0 and alpha ends at 0 rather than below it.
        t = std::min(1.0f, t + engine::Time::deltaTime);
        for (auto& m : paints) m->color.a = 1.0f - t;
        co_await engine::NextFrame();
    }
}

// ---- loose coins ----

void Coin::Start() {
    // A target that is already set is kept. If no player is found, the coin just stays where it
    // is.
    if (!playerTransform)
        if (InGameController* battle = Battle()) playerTransform = battle->Player();
}

void Coin::Update() { transform().Rotate({0.0f, rotateSpeed, 0.0f}); }

void Coin::FixedUpdate() {
    if (!playerTransform || !Live()) return;
    const glm::vec3 here = transform().position();
    const glm::vec3 top = playerTransform->transform().position();
    // Height is left out, so a top whose centre is higher than the coin can still reach it.
    float distance = glm::length(Flat(top) - Flat(here));
    // Stays set once the player has come near: a top that speeds away again is still followed.
    if (distance <= kHomingDistance) moveToPlayer = true;
    // The lower limit also keeps the division by distance below away from zero.
    if (moveToPlayer && distance > kCollectDistance) {
        // Capped at the remaining distance so that a fast coin cannot fly past the player.
        const float step = std::min(distance, speedMove * engine::Time::deltaTime);
        const glm::vec2 dir = (Flat(top) - Flat(here)) / distance;
        transform().setPosition(here + glm::vec3(dir.x, 0.0f, dir.y) * step);
        // Lets the coin be collected in the step that brings it there: from 0.25 away, a step of
        // 0.2 leaves 0.05, which is within kCollectDistance.
        distance -= step;
    }
    if (distance > kCollectDistance) return;
    PlaySound(InGameSoundManager::SoundType::CoinDrop);
    bonus_effects::CoinPop(transform().position() + glm::vec3(0, 0.5f, 0), coinReward);
    // The next FixedUpdate stops at its first check, so the reward is not paid again if the coin
    // object lingers.
    playerTransform = nullptr;  // collected once
    if (InGameController* battle = Battle()) battle->DestroyCoinInBonusStage(&gameObject(), coinReward);
}

// ---- the coin pop ----

namespace {

// Moves the coin in the world and its number on the canvas in step, then removes both. The two are
// separate objects with different parents, so each has to be placed and destroyed on its own.
class CoinPopMotion : public engine::Component {
public:
    glm::vec3 from{0.0f};
    engine::Ref<ui::Text> label;
    float age = 0.0f;
    static constexpr float kLife = 1.1f;

    void Update() override {
        age += engine::Time::deltaTime;
        const float k = std::min(1.0f, age / kLife);
        // The ease starts fast and slows down near the top: halfway through its life the coin has
        // risen 0.875 of the way, 1.4 of 1.6 units.
        const float rise = engine::Evaluate(engine::Ease::OutCubic, k) * 1.6f;
        transform().setPosition(from + glm::vec3(0, rise, 0));
        transform().Rotate({0.0f, 540.0f * engine::Time::deltaTime, 0.0f});
        if (label) {
            engine::Camera* cam = engine::Camera::main();
            auto* canvas = label->gameObject().GetComponentInParent<ui::Canvas>();
            if (cam && canvas) {
                // The label is anchored to the canvas corner at (0, 0), so a screen point only has
                // to be divided by the canvas scale: 960 pixels at a scale of 2 become 480 canvas
                // units.
                const glm::vec3 s = cam->WorldToScreenPoint(transform().position() + glm::vec3(0, 0.5f, 0));
                if (auto* rt = label->gameObject().GetComponent<ui::RectTransform>())
                    rt->anchoredPosition = glm::vec2(s.x, s.y) / canvas->scaleFactor();
            }
            // Fully visible for the first 60% of the life, then fading evenly: at k = 0.8 half of
            // the alpha is left.
            label->color.a = 1.0f - std::max(0.0f, (k - 0.6f) / 0.4f);
        }
        if (age >= kLife) {
            if (label) GameObject::Destroy(&label->gameObject());
            GameObject::Destroy(&gameObject());
        }
    }
};

// Shared by the loose coins and the pop. Both parts are turned 90 degrees about x so that the coin
// stands on its edge and a spin about y shows its faces in turn.
GameObject* BuildCoinMesh(engine::Transform* parent, const std::string& name, float size) {
    GameObject* coin = GameObject::Create(name, parent);
    meshkit::Part(&coin->transform(), "Face", meshkit::Kind::Cylinder, ui::style::kCoin,
                  {{0, 0, 0}, {size, size * 0.14f, size}, {90, 0, 0}, "Lit", glm::vec3(0.25f, 0.18f, 0.0f)});
    meshkit::Part(&coin->transform(), "Edge", meshkit::Kind::Torus, ui::Hex(0xF08A1C),
                  {{0, 0, 0}, {size, 0.9f, size}, {90, 0, 0}});
    return coin;
}

}  // namespace

namespace bonus_effects {

// Only the show: it pays nothing, and the callers report the reward to the battle themselves.
// Without a canvas tagged "UICanvas" the coin still pops, but without its number.
void CoinPop(const glm::vec3& at, int coins) {
    GameObject* pop = BuildCoinMesh(nullptr, "CoinPop", 0.45f);
    auto* motion = pop->AddComponent<CoinPopMotion>();
    motion->from = at;
    pop->transform().setPosition(at);
    if (GameObject* canvas = GameObject::FindWithTag("UICanvas")) {
        // Starts far outside the canvas, because the right place is worked out only in the first
        // Update of CoinPopMotion.
        ui::Text* t = ui::MakeText(canvas, "textCoinPop", "+" + std::to_string(coins), ui::TextRole::Number,
                                   ui::Placing::At({0.0f, 0.0f}, {-1000, -1000}, {360, 120}), ui::style::kCoin);
        t->style.fontSize = 84.0f;
        t->style.outlineWidth = ui::style::kNumberOutline;
        motion->label = t;
    }
}

}  // namespace bonus_effects

// ---- the stage ----

void BonusStage::Awake() {
    g_current = this;
    Services::Bind<BonusRound>(this);
}

void BonusStage::OnDestroy() {
    // A newer stage may already have taken the slot in its Awake; the old one must not clear it.
    if (g_current == this) g_current = nullptr;
    Services::Unbind<BonusRound>(this);
}

BonusStage* BonusStage::Current() { return g_current; }

namespace {

// A missing grid is logged and gives null. Place accepts that and creates nothing, so the stage
// goes on without those objects.
GridMap* GridNamed(MapController* stage, const char* name) {
    engine::Transform* t = stage ? stage->transform().Find(name) : nullptr;
    GridMap* grid = t ? t->gameObject().GetComponent<GridMap>() : nullptr;
    if (!grid) engine::LogError(std::string("bonus arena has no ") + name);
    return grid;
}

// One object from its template on a free grid point (or a reused one, marked so), under the point's parent.
GameObject* Place(const std::string& templ, GridMap* grid, bool& reused) {
    auto [point, again] = grid ? grid->getRandomPos() : std::pair<GridPoint*, bool>{nullptr, true};
    reused = again;
    if (!point) return nullptr;
    GameObject* obj = engine::Instantiate(templ, point->transform().position(), glm::quat(1, 0, 0, 0));
    if (obj && point->parent) obj->transform().SetParent(point->parent.get(), true);
    return obj;
}

}  // namespace

// Places either rocks, or chests together with loose coins, depending on the config. Each object
// gets its hardness or coin value before the battle hears of it.
void BonusStage::SetupActors() {
    InGameController* battle = Battle();
    MapController* stage = battle ? battle->Stage() : nullptr;
    const int n = bonus_rules::ObjectCount(DataConfig::Get_Quorvane_BonusStage_RockCount());
    const int hardness = bonus_rules::Hardness(DataConfig::Get_Quorvane_BonusStage_RockHardness());
    // An offer that was never opened (a stage started by a script or the debug tools) draws now.
    if (UIBonusStageRewards::CoinRewardRocks.empty()) UIBonusStageRewards::Draw();
    // Prepares one rock or chest and returns false when there is nothing usable, so that a failed
    // placement is not registered. The breakable part sits below the root, hence the search in the
    // children; root is kept because the battle removes the whole object.
    auto breakable = [&](GameObject* obj, int i, bool reused) {
        auto* b = obj ? obj->GetComponentInChildren<BonusBreakable>(true) : nullptr;
        if (!b) return false;
        b->root = obj;
        b->cantAttack = reused;
        b->hardness = hardness;
        // Chests take their values from the rocks list too, which is why the test for an earlier
        // draw looks at that list alone.
        b->coinReward = bonus_rules::ValueAt(UIBonusStageRewards::CoinRewardRocks, i);
        return true;
    };
    if (RockVariant()) {
        GridMap* grid = stage ? stage->GetComponentInChildren<GridMap>(true) : nullptr;
        if (!grid) grid = GridMap::instance;
        for (int i = 0; i < n; ++i) {
            bool reused = false;
            // Templates are numbered from 1, so the bound is kRockKinds + 1 to let the last kind
            // be picked.
            const std::string templ = kRockTemplate + std::to_string(engine::Random::Range(1, kRockKinds + 1));
            GameObject* rock = Place(templ, grid, reused);
            // breakable() stands first in the condition so that the rock is set up even when there
            // is no battle to add it to.
            if (breakable(rock, i, reused) && battle) battle->AddRock(rock);
        }
    } else {
        GridMap* chests = GridNamed(stage, "GridMapChests");
        for (int i = 0; i < n; ++i) {
            bool reused = false;
            GameObject* chest = Place(kChestTemplate, chests, reused);
            if (breakable(chest, i, reused) && battle) battle->AddChest(chest);
        }
        // Loose coins have a grid of their own and do not use up the chests' points.
        GridMap* coins = GridNamed(stage, "GridMapCoins");
        const int m = bonus_rules::ObjectCount(DataConfig::Get_Quorvane_BonusStage_CoinCount());
        for (int i = 0; i < m; ++i) {
            bool reused = false;
            GameObject* coin = Place(kCoinTemplate, coins, reused);
            if (auto* c = coin ? coin->GetComponent<Coin>() : nullptr) {
                c->coinReward = bonus_rules::ValueAt(UIBonusStageRewards::CoinRewardCoins, i);
                if (battle) battle->AddCoinInBonusStage(coin);
            }
        }
    }
    // The drawn values belong to this one stage.
    UIBonusStageRewards::CoinRewardRocks.clear();
    UIBonusStageRewards::CoinRewardCoins.clear();
    // Sent after the placing, so the counts are what the battle really holds and not what the
    // config asked for.
    engine::EventLog::Emit("bonus_stage_setup", {{"object", RockVariant() ? "rock" : "chest"},
                                                 {"rocks", battle ? battle->RocksLeft() : 0},
                                                 {"chests", battle ? battle->ChestsLeft() : 0},
                                                 {"coins", battle ? battle->CoinsLeft() : 0}, {"hardness", hardness},
                                                 {"seconds", DataConfig::Get_Quorvane_BonusStage_Time()}});
}

// Without a battle only the object kind is reported, so readers must expect the other keys to be
// absent.
nlohmann::json BonusStage::DumpJson() const {
    const InGameController* battle = Battle();
    nlohmann::json out = {{"object", RockVariant() ? "rock" : "chest"}};
    if (!battle) return out;
    out["gathered"] = battle->coinReward;
    out["rocksLeft"] = battle->RocksLeft();
    out["chestsLeft"] = battle->ChestsLeft();
    out["coinsLeft"] = battle->CoinsLeft();
    out["timeOver"] = battle->IsTimeOver();
    if (battle->canvasInGame) out["clock"] = battle->canvasInGame->remainingTime;
    nlohmann::json intact = nlohmann::json::array();
    for (GameObject* g : GameObject::FindGameObjectsWithTag("Brick")) {
        const glm::vec3 p = g->transform().position();
        intact.push_back({p.x, p.y, p.z});
    }
    out["intact"] = intact;  // where the rocks and chests still standing are
    return out;
}

void BonusStage::AddToBattleScene() { GameObject::Create("BonusStage")->AddComponent<BonusStage>(); }

// ---- templates ----

namespace {

// A kinematic body the top bounces off, with the breakable part two levels below the root.
template <class Part>
Part* Breakable(GameObject*& root, const std::string& name, engine::Collider*& collider, bool box, glm::vec3 size) {
    // Builds root, "Model" and "Body", and puts tag, collider, rigidbody and breakable all on the
    // body. Contact relies on this: it clears the tag and the subclasses switch off the collider
    // on their own object. root and collider are handed back through the references.
    root = GameObject::Create(name);
    GameObject* model = GameObject::Create("Model", &root->transform());
    GameObject* body = GameObject::Create("Body", &model->transform());
    body->tag = "Brick";
    // The centre is raised by half the height so that the shape stands on the grid point: the
    // chest's height of 0.75 puts it at 0.375.
    if (box) collider = body->AddComponent<engine::BoxCollider>(glm::vec3(0, size.y * 0.5f, 0), size);
    else collider = body->AddComponent<engine::SphereCollider>(glm::vec3(0, size.y * 0.5f, 0), size.x * 0.5f);
    auto* rb = body->AddComponent<engine::Rigidbody>();
    rb->setIsKinematic(true);
    return body->AddComponent<Part>();
}

GameObject* BuildRock(int kind) {
    struct Look {
        glm::vec4 main, shade;
    };
    static const Look kLooks[] = {{ui::Hex(0x8E8A86), ui::Hex(0x6B6662)}, {ui::Hex(0xA0785A), ui::Hex(0x7A5A40)},
                                  {ui::Hex(0x7F8FA6), ui::Hex(0x5C6A80)}};
    // Kinds start at 1, so kinds 1 to 3 take looks 0 to 2, and a fourth would start again at look
    // 0.
    const Look& look = kLooks[(kind - 1) % 3];
    GameObject* root = nullptr;
    engine::Collider* collider = nullptr;
    auto* hit = Breakable<RockHit>(root, "Rock" + std::to_string(kind), collider, false, {0.9f, 0.8f, 0.9f});
    engine::Transform* body = &hit->transform();
    using meshkit::Kind;
    if (kind == 1) {
        meshkit::Part(body, "Stone", Kind::Octahedron, look.main, {{0, 0.4f, 0}, {0.95f, 0.8f, 0.85f}, {0, 20, 0}})->castShadows = true;
        meshkit::Part(body, "Chip", Kind::Octahedron, look.shade, {{0.28f, 0.22f, 0.2f}, {0.45f, 0.4f, 0.4f}, {0, 45, 15}});
    } else if (kind == 2) {
        meshkit::Part(body, "Stone", Kind::Sphere, look.main, {{-0.1f, 0.35f, 0}, {0.8f, 0.7f, 0.75f}})->castShadows = true;
        meshkit::Part(body, "Lump", Kind::Sphere, look.shade, {{0.25f, 0.3f, 0.15f}, {0.5f, 0.5f, 0.5f}});
        meshkit::Part(body, "Pebble", Kind::Sphere, look.shade, {{0.05f, 0.62f, -0.1f}, {0.35f, 0.3f, 0.35f}});
    } else {
        meshkit::Part(body, "Stone", Kind::Cone6, look.main, {{0, 0.42f, 0}, {0.9f, 0.85f, 0.9f}, {0, 10, 0}})->castShadows = true;
        meshkit::Part(body, "Base", Kind::Cylinder6, look.shade, {{0, 0.08f, 0}, {0.95f, 0.16f, 0.95f}, {0, 40, 0}});
    }
    // A gold glint says there are coins inside.
    meshkit::Part(body, "Glint", Kind::Octahedron, ui::style::kCoin, {{0.0f, 0.55f, 0.38f}, {0.18f, 0.18f, 0.1f}, {0, 0, 45}, "Lit",
                                                                      glm::vec3(0.5f, 0.35f, 0.0f)});
    GameObject::Create("Fracture", body)->AddComponent<engine::MeshFracture>();
    // Scaling the root enlarges the collider with the model: a rock body 0.9 wide becomes 1.26 in
    // the world.
    root->transform().setLocalScale(glm::vec3(kObjectScale));
    return root;
}

GameObject* BuildChest() {
    GameObject* root = nullptr;
    engine::Collider* collider = nullptr;
    const glm::vec3 size{1.0f, 0.75f, 0.7f};
    auto* chest = Breakable<ChestCoins>(root, "Chest", collider, true, size);
    engine::Transform* body = &chest->transform();
    using meshkit::Kind;
    const glm::vec4 wood = ui::Hex(0xA0612E), dark = ui::Hex(0x6E3E1A), gold = ui::style::kCoin;
    meshkit::Part(body, "Box", Kind::Cube, wood, {{0, 0.26f, 0}, {1.0f, 0.52f, 0.7f}})->castShadows = true;
    meshkit::Part(body, "BandL", Kind::Cube, gold, {{-0.36f, 0.26f, 0}, {0.08f, 0.54f, 0.72f}});
    meshkit::Part(body, "BandR", Kind::Cube, gold, {{0.36f, 0.26f, 0}, {0.08f, 0.54f, 0.72f}});
    // The lid turns about its back edge.
    GameObject* hinge = GameObject::Create("LidHinge", body);
    // The top back edge of the box: it is 0.52 high and 0.7 deep, so the edge lies at y 0.52 and z
    // -0.35. The lid is then moved 0.35 forward from the hinge to lie over the box.
    hinge->transform().setLocalPosition({0, 0.52f, -0.35f});
    meshkit::Part(&hinge->transform(), "Lid", Kind::Cube, dark, {{0, 0.1f, 0.35f}, {1.02f, 0.2f, 0.72f}});
    meshkit::Part(&hinge->transform(), "Lock", Kind::Cube, gold, {{0, 0.02f, 0.72f}, {0.18f, 0.2f, 0.06f}});
    GameObject* inside = GameObject::Create("Coins", body);
    // Hidden until the "Open" clip switches them on.
    inside->SetActive(false);
    for (int i = 0; i < 3; ++i)
        meshkit::Part(&inside->transform(), "Coin" + std::to_string(i), Kind::Cylinder, gold,
                      {{-0.2f + 0.2f * i, 0.55f, 0.02f * i}, {0.26f, 0.05f, 0.26f}, {0, 0, 0}, "Lit", glm::vec3(0.3f, 0.2f, 0.0f)});
    auto* anim = body->gameObject().AddComponent<ui::Animator>();
    // The clips outlive this function and may run late, so they hold Refs that they can test
    // before use.
    engine::Ref<GameObject> hingeRef(hinge), insideRef(inside);
    anim->AddClip({"Idle", 1.0f, true, [](GameObject&, float) {}});
    anim->AddClip({"Hit", 0.25f, false, [](GameObject& g, float t) {
                       // One half sine wave: at t = 0.5 the chest is 1.12 wide and 0.88 high, and
                       // at the end it is back to its normal size.
                       const float squash = std::sin(t * 3.14159f) * 0.12f;
                       g.transform().setLocalScale({1.0f + squash, 1.0f - squash, 1.0f + squash});
                   }});
    anim->AddClip({"Open", 0.45f, false, [hingeRef, insideRef](GameObject& g, float t) {
                       // The break can come while a "Hit" is still squashing the chest, so the
                       // scale is reset first.
                       g.transform().setLocalScale(glm::vec3(1.0f));
                       // OutBack swings a little past the target and settles at exactly -110
                       // degrees when t reaches 1.
                       if (hingeRef) hingeRef->transform().setLocalEulerAngles({-110.0f * engine::Evaluate(engine::Ease::OutBack, t), 0, 0});
                       if (insideRef) insideRef->SetActive(true);
                   }});
    // Does nothing on purpose: the lid keeps the pose that "Open" left it in.
    anim->AddClip({"Opened", 1.0f, true, [](GameObject&, float) {}});
    anim->SetDefaultClip("Idle");
    anim->AddTransition({"", "Hit", "Hit", true});
    anim->AddTransition({"Hit", "Idle", "", false});
    anim->AddTransition({"", "Open", "Open", true});
    anim->AddTransition({"Open", "Opened", "", false});
    chest->anim = anim;
    root->transform().setLocalScale(glm::vec3(kObjectScale));
    return root;
}

// The coin has no collider, as Coin::FixedUpdate collects it by distance. Only the model is
// lifted, so the root stays at the height of the grid point.
GameObject* BuildLooseCoin() {
    GameObject* root = GameObject::Create("Coin");
    GameObject* face = BuildCoinMesh(&root->transform(), "Model", 0.42f);
    face->transform().setLocalPosition({0, 0.32f, 0});
    root->AddComponent<Coin>();
    return root;
}

}  // namespace

void BonusStage::RegisterTemplates() {
    // k is captured by value because the builder runs long after this loop has ended.
    for (int k = 1; k <= kRockKinds; ++k)
        engine::Templates::Register(kRockTemplate + std::to_string(k), [k](engine::Transform*) { return BuildRock(k); });
    engine::Templates::Register(kChestTemplate, [](engine::Transform*) { return BuildChest(); });
    engine::Templates::Register(kCoinTemplate, [](engine::Transform*) { return BuildLooseCoin(); });
}

namespace modes {

void RegisterBonusStage() {
    BonusStage::RegisterTemplates();
    // Registering the templates may be repeated, but the battle hook must be added once, or each
    // bonus battle would get several BonusStage objects.
    static bool added = false;
    if (added) return;
    added = true;
    battle::AddToInGame([] {
        // Checked each time the hook runs and not at registration, so the choice made for the
        // current battle counts.
        if (Data::IsBonusStageAccepted) BonusStage::AddToBattleScene();
    });
}

}  // namespace modes
