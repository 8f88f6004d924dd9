// Builds a top's two wings from a drawing; the player's follow the drawing panel as it changes.
#include "tops/DrawWing.h"
#include "common/GamePlayModeController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "state/DataConfig.h"
#include "tops/Layers.h"
#include "tops/SpinnerGeneral.h"
#include "tops/WingController.h"
#include "tops/WingLayout.h"
#include "tops/WingMesh.h"
#include "tops/WingTemplates.h"

using engine::GameObject;

namespace {
constexpr float kPointSpacing = 0.05f;
constexpr float kOctahedronSpacing = 0.15f;

// Scenes without the holder still get the authored palette rather than uncoloured wings.
std::vector<std::shared_ptr<engine::Material>> Palette() {
    SpinnerGeneral* sg = SpinnerGeneral::instance;
    return sg && !sg->Wing_rainbow.empty() ? sg->Wing_rainbow : WingTemplates::RainbowPalette();
}

bool EndlessMode() {
    return GamePlayModeController::Current() == GamePlayMode::ENDLESS;
}

void Discard(engine::Ref<GameObject>& wing) {
    if (GameObject* w = wing.get()) {
        // Out of the hierarchy and the physics world now, so a rebuild in the same frame is clean.
        w->transform().SetParent(nullptr, false);
        w->SetActive(false);
        GameObject::Destroy(w);
    }
    wing.reset();
}
}  // namespace

DrawWing* DrawWing::AddTo(GameObject* top, const glm::vec3& attachPoint, float scale,
                          std::shared_ptr<engine::Material> pieceMaterial) {
    if (!top) return nullptr;
    WingTemplates::EnsureRegistered();
    GameObject* sp = GameObject::Create("StartPos", &top->transform());
    sp->transform().setLocalPosition(attachPoint);
    auto* dw = top->AddComponent<DrawWing>();
    dw->startPos = &sp->transform();
    dw->scale = scale;
    dw->pointMaterial = std::move(pieceMaterial);
    auto* wc = top->AddComponent<WingController>();
    wc->BrokenPointPrefabs = WingTemplates::BrokenPoints();
    return dw;
}

void DrawWing::setWingPoints(const WingStrokes& points) {
    wingPoints = points;
    pointsGiven_ = true;
}

void DrawWing::Start() {
    WingTemplates::EnsureRegistered();
    if (startPos) max = startPos->localPosition();
    bool hasPoints = false;
    if (CompareTag("Player")) {
        isPlayer = true;
        seen_ = Data::WingPoints;
        if (Data::WingPoints) {
            wingPoints = *Data::WingPoints;
            hasPoints = true;
        }
    } else {
        if (!EndlessMode()) {
            if (auto shape = WingData::LoadData(Data::CurrentWingLevel())) {
                wingPoints = shape->listPoints;
                hasPoints = true;
            }
        } else {
            hasPoints = pointsGiven_;
        }
        int sub = Data::CurrentSubLevel();
        scale *= sub == 0 ? 1.0f : sub == 1 ? 1.2f : 1.5f;
    }
    // Old cannons go before the build: a build in the capture mode puts up the ring that must stay.
    if (auto* wc = GetComponent<WingController>()) wc->RemoveCannon();
    if (hasPoints && !wingPoints.empty()) DrawWings(wingPoints);
    started_ = true;
}

void DrawWing::Update() {
    if (!isPlayer || !started_) return;
    if (Data::WingPoints != seen_) {
        seen_ = Data::WingPoints;
        if (Data::WingPoints && !Data::WingPoints->empty()) {
            wingPoints = *Data::WingPoints;
            DrawWings(wingPoints);
        } else {
            wingPoints.clear();
            ClearWings();
        }
    }
    if (Data::CurrentBrushName() == "Rainbow" && engine::Time::frameCount % 30 == 0) {
        ++frameCount;
        RainbowMode(wingRight.get());
        RainbowMode(wingLeft.get());
    }
}

void DrawWing::ClearWings() {
    isDrawComplete = false;
    Discard(wingRight);
    Discard(wingLeft);
}

void DrawWing::DrawWings(const WingStrokes& L) {
    ClearWings();
    const std::string brush = isPlayer ? Data::CurrentBrushName() : std::string();
    const bool star = brush == "Star";
    SpinnerGeneral* sg = SpinnerGeneral::instance;
    std::string tmpl = Point.empty() ? WingTemplates::kPoint : Point;
    if (star) tmpl = sg && !sg->WingOctahedron.empty() ? sg->WingOctahedron : WingTemplates::kOctahedron;
    const float spacing = star ? kOctahedronSpacing : kPointSpacing;

    auto layout = LayoutWing(L, scale, spacing);
    if (layout && layout->droppedStrokes > 0)
        engine::Log("wing on " + gameObject().name + ": left out " + std::to_string(layout->droppedStrokes) +
                    " stroke(s) with fewer than two points");
    if (layout && layout->capped)
        engine::LogError("wing on " + gameObject().name + " stopped at " + std::to_string(kMaxWingPieces) + " pieces");
    if (!layout) {
        if (!L.empty()) engine::Log("wing on " + gameObject().name + ": no stroke long enough to build");
        return;
    }

    const bool multipleDraws = isPlayer && Quorvane::DataConfig::Get_Quorvane_Enable_MultipleDraws();
    const glm::vec3 root = multipleDraws ? glm::vec3(0.0f) : layout->first;

    std::optional<float> pieceScale;
    currMat.reset();
    if (isPlayer) {
        if (engine::SceneManager::ActiveSceneName() == "TopScene") SpinnerGeneral::currWingMat.reset();
        pieceScale = static_cast<float>(Data::CurrBrushConfig.sphereSize) / 100.0f;
        if (star) {
            if (!SpinnerGeneral::currWingMat) {
                const auto palette = Palette();
                int n = static_cast<int>(palette.size());
                // k == n keeps the octahedron's own colour and leaves the roll for the next build.
                int k = engine::Random::Range(0, n + 1);
                if (k < n) currMat = SpinnerGeneral::currWingMat = palette[static_cast<size_t>(k)];
            } else {
                currMat = SpinnerGeneral::currWingMat;
            }
        } else if (brush == "Glass") {
            currMat = sg && sg->Wing_glass ? sg->Wing_glass : WingTemplates::GlassMaterial();
        }
    }

    std::vector<glm::vec3> local;
    local.reserve(layout->pieces.size());
    for (auto& p : layout->pieces) local.push_back(p - root);

    const float startY = startPos ? startPos->localPosition().y : max.y;
    const glm::vec3 rootLocal(layout->marker.x * max.x, startY, layout->marker.y * max.z);
    if (startPos) startPos->setLocalPosition(rootLocal);

    // The wings collide as a few rounded hulls on the wing objects (laid by the WingController); the pieces
    // are what is seen. The wing layer keeps the hulls out of the arena's trigger volumes.
    GameObject* right = GameObject::Create("Wing Right", &transform());
    right->tag = "Wing";
    right->layer = Layers::Wing;
    right->transform().setLocalPosition(rootLocal);
    // The capture mode's cannons take the wings' place: the wing objects stay empty.
    const WingController* controller = GetComponent<WingController>();
    const bool cannons = controller && controller->WantsCannons();
    if (!cannons) PlacePieces(right, tmpl, local, pieceScale);

    // The left wing is the right one turned half a turn about the top's axis: an asymmetric
    // drawing gives a point-symmetric top that stays balanced when it spins.
    GameObject* left = GameObject::Create("Wing Left", &transform());
    left->tag = "Wing";
    left->layer = Layers::Wing;
    left->transform().setLocalPosition({-rootLocal.x, rootLocal.y, rootLocal.z});
    left->transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    if (!cannons) PlacePieces(left, tmpl, local, pieceScale);

    wingRight = right;
    wingLeft = left;
    if (isPlayer && brush == "Rainbow") {
        RainbowMode(right);
        RainbowMode(left);
    }
    // One draw call a wing instead of one a piece.
    WingMesh::Rebuild(right);
    WingMesh::Rebuild(left);
    if (auto* wc = GetComponent<WingController>()) wc->setWingData(left, right);
    isDrawComplete = true;
}

void DrawWing::PlacePieces(GameObject* wing, const std::string& tmpl, const std::vector<glm::vec3>& local,
                           const std::optional<float>& pieceScaleFactor) {
    for (auto& p : local) {
        GameObject* piece = engine::Instantiate(tmpl, &wing->transform());
        if (!piece) return;  // a missing template was reported once; no point in repeating it per piece
        piece->layer = Layers::Wing;
        piece->transform().setLocalPosition(p);
        piece->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
        if (pieceScaleFactor) piece->transform().setLocalScale(piece->transform().localScale() * *pieceScaleFactor);
        // The player's plain wing wears the stroke's own colour (what was drawn is what fights); bots wear
        // their template's tint.
        const auto& mat = currMat ? currMat : isPlayer ? WingTemplates::PointMaterial() : pointMaterial;
        if (mat)
            if (auto* mr = piece->GetComponent<engine::MeshRenderer>()) mr->setMaterial(mat);
    }
}

void DrawWing::RainbowMode(GameObject* wing) {
    const auto palette = Palette();
    if (!wing || palette.empty()) return;
    const int n = static_cast<int>(palette.size());
    int c = frameCount;
    const auto& kids = wing->transform().children();
    for (size_t j = 0; j < kids.size(); ++j) {
        if ((j + 1) % 5 == 0) ++c;
        if (auto* mr = kids[j]->gameObject().GetComponent<engine::MeshRenderer>())
            mr->setMaterial(palette[static_cast<size_t>(((c % n) + n) % n)]);
    }
    if (isDrawComplete) WingMesh::Rebuild(wing);  // a build merges once it has coloured both wings
}
