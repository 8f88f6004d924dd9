// Builds a top's two wings from a drawing: chains of pieces along the strokes, and a half-turn copy.
#pragma once
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "tops/WingData.h"
#include <memory>
#include <optional>
#include <string>

class DrawWing : public engine::Component {
public:
    std::string Point;                  // piece template; the plain wing piece when empty
    engine::Ref<engine::Transform> startPos;  // attachment point, a child of the top
    float scale = 1.0f;                 // world size of one panel unit
    // The pieces' material on this top (a bot's colours); none keeps the piece template's own.
    std::shared_ptr<engine::Material> pointMaterial;

    engine::Ref<engine::GameObject> wingRight, wingLeft;
    WingStrokes wingPoints;
    glm::vec3 max{0.5f, 0.0f, 0.5f};
    std::shared_ptr<engine::Material> currMat;
    bool isPlayer = false;
    int frameCount = 0;
    bool isDrawComplete = false;

    const WingStrokes& WingPoints() const { return wingPoints; }
    bool IsDrawComplete() const { return isDrawComplete; }

    // Puts the builder and the hit counter on a top template, with its attachment point at
    // attachPoint (local; its x is the distance of each wing's root from the centre).
    static DrawWing* AddTo(engine::GameObject* top, const glm::vec3& attachPoint, float scale = 1.0f,
                           std::shared_ptr<engine::Material> pieceMaterial = nullptr);

    // The points to build from at start (battle set-up of bots whose wing is chosen elsewhere).
    void setWingPoints(const WingStrokes& points);
    // Replaces the wings by ones built from these strokes; nothing is built from too little.
    void DrawWings(const WingStrokes& listPoints);
    void ClearWings();
    void RainbowMode(engine::GameObject* wing);
    glm::vec3 GetPos(const glm::vec3& panelPoint) const { return {panelPoint.x * scale, 0.0f, panelPoint.y * scale}; }

    void Start() override;
    void Update() override;

private:
    void PlacePieces(engine::GameObject* wing, const std::string& tmpl, const std::vector<glm::vec3>& local,
                     const std::optional<float>& pieceScaleFactor);
    bool pointsGiven_ = false;
    bool started_ = false;
    std::optional<WingStrokes> seen_;  // the drawing the player's wings were last built from
};
