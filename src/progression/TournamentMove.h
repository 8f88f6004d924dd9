// One bracket slot's marker gliding along its polyline path (start point, relay points, end point).
#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include <glm/glm.hpp>
#include <vector>

class TournamentMove : public engine::Component {
public:
    engine::Ref<engine::GameObject> MoveItem;
    engine::Ref<engine::GameObject> StartPoint;
    engine::Ref<engine::GameObject> EndPoint;
    std::vector<engine::GameObject*> RelayPoint;
    float NowPosition = 0.0f;  // 0..1 of the path's length

    std::vector<glm::vec3> AllPoints;
    std::vector<float> SegmentLength;
    float SegmentLengthTotal = 0.0f;
    std::vector<float> SegmentLengthPerOne;

    glm::vec3 MovePosition{0.0f};
    int nowSegment = 0;
    float nowSegmentPosition = 0.0f;  // 0..1 inside nowSegment

    void Start() override;
    void Update() override { CalculatePosition(); }

    void MoveToPoint(int point, float time);
    engine::Routine MovePoint(int point, float time);
    // The path fraction at path point `point` (0 at the start point, 1 at the end point).
    float CheckPointCalculateFloat(int point) const;
    // Reads the point objects' positions (UI elements: their anchored positions).
    void InitializeSegmentLength();
    // Same, from given positions (tests, and paths that have no point objects).
    void InitializeSegmentLength(const std::vector<glm::vec3>& points);
    // Finds the segment holding NowPosition and places the marker there.
    void CalculatePosition();

    // Where an object stands, and moving it there, in the space the path is laid out in.
    static glm::vec3 PositionOf(const engine::GameObject& g);
    static void Place(engine::GameObject& g, const glm::vec3& p);

private:
    engine::RoutineHandle moving_;
};
