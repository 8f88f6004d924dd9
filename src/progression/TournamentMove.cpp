// Marker motion along a bracket path: cumulative segment shares and linear interpolation inside a segment.
#include "progression/TournamentMove.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include <algorithm>

// Drives a marker along a polyline by one number, NowPosition, the share of the path's length
// already covered. InitializeSegmentLength turns the points into segment shares; MoveToPoint
// starts MovePoint, which gets its target share from CheckPointCalculateFloat and shifts
// NowPosition frame by frame. CalculatePosition, which Update also runs, finds the segment for
// that share and places the marker.
glm::vec3 TournamentMove::PositionOf(const engine::GameObject& g) {
    if (auto* rt = g.GetComponent<engine::ui::RectTransform>()) return {rt->anchoredPosition, 0.0f};
    return g.transform().localPosition();
}

void TournamentMove::Place(engine::GameObject& g, const glm::vec3& p) {
    if (auto* rt = g.GetComponent<engine::ui::RectTransform>()) rt->anchoredPosition = {p.x, p.y};
    else g.transform().setLocalPosition(p);
}

void TournamentMove::Start() {
    // Points handed in before Start are kept; the point objects are read only when there are none.
    if (AllPoints.empty()) InitializeSegmentLength();
    CalculatePosition();
}

void TournamentMove::InitializeSegmentLength() {
    std::vector<glm::vec3> pts;
    if (StartPoint) pts.push_back(PositionOf(*StartPoint));
    for (engine::GameObject* r : RelayPoint)
        if (r) pts.push_back(PositionOf(*r));
    if (EndPoint) pts.push_back(PositionOf(*EndPoint));
    InitializeSegmentLength(pts);
}

void TournamentMove::InitializeSegmentLength(const std::vector<glm::vec3>& points) {
    AllPoints = points;
    SegmentLength.clear();
    SegmentLengthPerOne.clear();
    SegmentLengthTotal = 0.0f;
    for (size_t i = 1; i < AllPoints.size(); ++i) {
        float l = glm::length(AllPoints[i] - AllPoints[i - 1]);
        SegmentLength.push_back(l);
        SegmentLengthTotal += l;
    }
    // Lengths 30 and 10 give shares 0.75 and 0.25. When all points coincide the total is 0, and
    // each share is set to 0 instead of dividing by it.
    for (float l : SegmentLength) SegmentLengthPerOne.push_back(SegmentLengthTotal > 0.0f ? l / SegmentLengthTotal : 0.0f);
}

float TournamentMove::CheckPointCalculateFloat(int point) const {
    // n relay points make n + 1 segments, so the end point has index n + 1. A path given as bare
    // positions has no relay objects, and its segment count is the limit instead.
    int limit = static_cast<int>(RelayPoint.size()) + 1;
    if (RelayPoint.empty() && !SegmentLengthPerOne.empty()) limit = static_cast<int>(SegmentLengthPerOne.size());
    point = std::min(point, limit);
    float sum = 0.0f;
    for (int i = 0; i < point && i < static_cast<int>(SegmentLengthPerOne.size()); ++i) sum += SegmentLengthPerOne[static_cast<size_t>(i)];
    return sum;
}

void TournamentMove::MoveToPoint(int point, float time) {
    if (AllPoints.empty()) InitializeSegmentLength();
    // Two routines running at once would both add to NowPosition, so the earlier one is stopped
    // first.
    StopRoutine(moving_);
    moving_ = StartRoutine(MovePoint(point, time));
}

engine::Routine TournamentMove::MovePoint(int point, float time) {
    float target = CheckPointCalculateFloat(point);
    if (time <= 0.0f) {
        NowPosition = target;
        CalculatePosition();
        co_return;
    }
    // Starts from wherever the marker is now, so an interrupted move continues without a jump:
    // from 0.25 to 0.75 in 2 s is 0.25 per second.
    float speed = (target - NowPosition) / time;
    float elapsed = 0.0f;
    while (elapsed < time) {
        co_await engine::NextFrame();
        float dt = engine::Time::deltaTime;
        elapsed += dt;
        NowPosition += speed * dt;
    }
    // The last frame usually overshoots the time, so the exact target is set here.
    NowPosition = target;
    CalculatePosition();
}

void TournamentMove::CalculatePosition() {
    NowPosition = std::clamp(NowPosition, 0.0f, 1.0f);
    if (AllPoints.empty()) return;
    if (AllPoints.size() == 1 || SegmentLengthPerOne.empty()) {
        MovePosition = AllPoints[0];
    } else {
        size_t n = SegmentLengthPerOne.size();
        float before = 0.0f;
        // At NowPosition 1 no running sum exceeds it, so the last segment is the default.
        nowSegment = static_cast<int>(n) - 1;
        for (size_t i = 0; i < n; ++i) {
            // The strict comparison puts a position exactly on a joint into the following segment
            // and passes over segments of no length.
            if (before + SegmentLengthPerOne[i] > NowPosition) {
                nowSegment = static_cast<int>(i);
                break;
            }
            if (i + 1 < n) before += SegmentLengthPerOne[i];
        }
        float share = SegmentLengthPerOne[static_cast<size_t>(nowSegment)];
        // With shares 0.75 and 0.25, position 0.8 falls in segment 1 at (0.8 - 0.75) / 0.25 = 0.2
        // of its length.
        nowSegmentPosition = share > 0.0f ? std::clamp((NowPosition - before) / share, 0.0f, 1.0f) : 1.0f;
        MovePosition = glm::mix(AllPoints[static_cast<size_t>(nowSegment)], AllPoints[static_cast<size_t>(nowSegment) + 1], nowSegmentPosition);
    }
    if (MoveItem) Place(*MoveItem, MovePosition);
}
