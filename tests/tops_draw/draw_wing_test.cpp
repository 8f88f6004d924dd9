// Wings on tops: building from a drawing, the half-turn copy, brushes, and breaking under hits.
#include "platform/core/Services.h"
#include "DrawFixture.h"
#include "common/GamePlayModeController.h"
#include "platform/core/World.h"
#include "platform/render/MeshRenderer.h"
#include "tops/DebrisChip.h"
#include "tops/DrawWing.h"
#include "tops/WingController.h"
#include "tops/WingLayout.h"
#include "tops/Layers.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <fstream>
#include <unistd.h>

using engine::GameObject;

namespace {
// Each test fills the static Data and the config params, makes a top with MakeTop, and steps
// frames until DrawWing has built a wing pair. A "Player" top takes its shape from
// Data::WingPoints, a "Bot" top from the stored file of the current wing level. Hits and breaks
// then go through the top's WingController, whose piece lists, the wing's children, the hulls and
// the merged mesh have to shrink together. Data, params and the resource root are shared by the
// whole process, so inputs are set before the frames that read them, and loops destroy their top
// before making the next.
const glm::vec3 R{1, 0, 0}, L{-1, 0, 0};

// A straight stroke from the origin along panel x. Lengths just short of a whole number of
// spacings keep the piece counts clear of rounding: 0.44 gives 0, 0.05 .. 0.40, 0.44.
WingStrokes Straight(float length, glm::vec3 marker = R) { return {{marker, {0, 0, 0}, {length, 0, 0}}}; }

// Objects marked destroyed but still listed by the world are left out, so the count is of what is
// really staying.
int LiveNamed(const std::string& name) {
    int n = 0;
    for (GameObject* o : engine::World::Objects())
        if (o->name == name && !o->destroyed()) ++n;
    return n;
}
}  // namespace

// Adds SpinnerGeneral, the source of the brush materials, to the drawing fixture, with helpers to
// make a top and reach its DrawWing.
class DrawWingTest : public DrawTest {
protected:
    // The base set-up goes first; SpinnerGeneral is created on top of the state it leaves, and the
    // brush test reads its palette through the static instance.
    void SetUp() override {
        DrawTest::SetUp();
        SpinnerGeneral::Create();
    }
    // The tag is set before DrawWing is added, since it decides which shape the top wears. No wing
    // exists on return: callers run frames first. The default position is off the world origin, so
    // mixing up local and world positions shows.
    static GameObject* MakeTop(const std::string& tag, glm::vec3 at = {2, 0, 3}) {
        GameObject* top = GameObject::Create(tag + "Top");
        top->tag = tag;
        top->transform().setPosition(at);
        DrawWing::AddTo(top, {0.5f, 0.1f, 0.5f});
        return top;
    }
    static DrawWing* Wings(GameObject* top) { return top->GetComponent<DrawWing>(); }
};

TEST_F(DrawWingTest, PlayerWingsFollowTheDrawingAsItChanges) {
    // Pieces stand at 0, 0.05 .. 0.25 and one on the end at 0.29, which makes seven.
    Data::WingPoints = Straight(0.29f);
    GameObject* top = MakeTop("Player");
    Frames();
    DrawWing* dw = Wings(top);
    ASSERT_TRUE(dw->IsDrawComplete());
    EXPECT_EQ(dw->wingRight->transform().childCount(), 7);  // 0 .. 0.3 every 0.05
    // The root offset is {0.5, 0.1, 0.5}; a marker pointing along +x puts the wing at x 0.5, y 0.1
    // and z 0.
    EXPECT_EQ(dw->wingRight->transform().localPosition(), glm::vec3(0.5f, 0.1f, 0.0f));
    EXPECT_EQ(dw->startPos->localPosition(), glm::vec3(0.5f, 0.1f, 0.0f));

    // Only the data changes here. DrawWing has to notice that by itself within the frames and
    // build anew: 0 .. 0.55 gives twelve pieces, the end at 0.59 the thirteenth.
    Data::WingPoints = Straight(0.59f);
    Frames();
    ASSERT_TRUE(dw->IsDrawComplete());
    EXPECT_EQ(dw->wingRight->transform().childCount(), 13);
    Frames();  // the old wings are gone by now, not lingering beside the new ones
    EXPECT_EQ(LiveNamed("Wing Right"), 1);

    // With no drawing at all the wings must come down, not stay in their last shape.
    Data::WingPoints.reset();
    Frames(2);
    EXPECT_FALSE(dw->IsDrawComplete());
    EXPECT_FALSE(dw->wingRight);
    EXPECT_EQ(LiveNamed("Wing Right") + LiveNamed("Wing Left"), 0);
}

// A half turn about the vertical negates both x and z and keeps y; a mirror would negate one axis
// only. Before the top's yaw, the stroke point (0.3, 0.1) lies at (0.8, 0.1, 0.1) from the axis,
// so its copy belongs at (-0.8, 0.1, -0.1).
TEST_F(DrawWingTest, TheLeftWingIsAHalfTurnCopyNotAMirror) {
    // An asymmetric hooked stroke: a half turn makes the top point-symmetric about its axis.
    Data::WingPoints = WingStrokes{{R, {0, 0, 0}, {0.2f, 0, 0}, {0.3f, 0.1f, 0}, {0.3f, 0.2f, 0}}};
    GameObject* top = MakeTop("Player");
    // The yaw turns the wings off the world axes. A half turn about the top's own axis still
    // negates world x and z, whatever the yaw.
    top->transform().setEulerAngles({0, 37, 0});
    Frames();
    DrawWing* dw = Wings(top);
    auto& right = dw->wingRight->transform();
    auto& left = dw->wingLeft->transform();
    ASSERT_EQ(right.childCount(), left.childCount());
    // The top stands at (2, 0, 3), so its position is taken off before the two wings are compared.
    const glm::vec3 c = top->transform().position();
    for (int i = 0; i < right.childCount(); ++i) {
        // Pieces are compared by index, which also requires the copy to keep the order of the
        // original.
        glm::vec3 r = right.GetChild(i)->position() - c, l = left.GetChild(i)->position() - c;
        EXPECT_NEAR(l.x, -r.x, 1e-4f);
        EXPECT_NEAR(l.z, -r.z, 1e-4f);
        EXPECT_NEAR(l.y, r.y, 1e-4f);
    }
}

// "Right" names the wing built from the drawing, not a fixed side: with a marker of -1 its root is
// at x -0.5 and the left wing's at +0.5.
TEST_F(DrawWingTest, TheMarkerPicksTheSideOfTheRoot) {
    for (glm::vec3 marker : {R, L}) {
        Data::WingPoints = Straight(0.2f, marker);
        GameObject* top = MakeTop("Player");
        Frames();
        DrawWing* dw = Wings(top);
        EXPECT_FLOAT_EQ(dw->wingRight->transform().localPosition().x, 0.5f * marker.x);
        EXPECT_FLOAT_EQ(dw->wingLeft->transform().localPosition().x, -0.5f * marker.x);
        // The old top goes before the next pass, so that one top at a time wears the drawing.
        GameObject::Destroy(top);
        Frames();
    }
}

// The first piece keeps the stroke's own offset on the panel: point (0.2, 0.1) becomes (0.2, 0,
// 0.1), as panel y runs along the wing's z.
TEST_F(DrawWingTest, WithMultipleDrawsThePanelsLeftMiddleIsTheRoot) {
    Param("Quorvane_Enable_MultipleDraws", "true");
    Data::WingPoints = WingStrokes{{R, {0.2f, 0.1f, 0}, {0.4f, 0.1f, 0}}};
    GameObject* top = MakeTop("Player");
    Frames();
    auto& right = Wings(top)->wingRight->transform();
    // GetChild(0) below needs at least one piece.
    ASSERT_GT(right.childCount(), 0);
    EXPECT_EQ(right.GetChild(0)->localPosition(), glm::vec3(0.2f, 0.0f, 0.1f));
}

TEST_F(DrawWingTest, BotsWearTheStoredShapeOfTheBattleScaledBySubLevel) {
    Data::CurrentWingLevel(3);
    Data::CurrentSubLevel(1);
    // The scale of 1.2 expected below hangs on this sub level, so it is read back first.
    ASSERT_EQ(Data::CurrentSubLevel(), 1);
    GameObject* top = MakeTop("Bot");
    Frames();
    auto shape = WingData::LoadData(3);
    ASSERT_TRUE(shape);
    // The expected count comes from the layout of the same stored shape at the same scale and
    // spacing, so editing the shape file does not break the test.
    auto expected = LayoutWing(shape->listPoints, 1.2f, 0.05f);
    DrawWing* dw = Wings(top);
    ASSERT_TRUE(dw->IsDrawComplete());
    EXPECT_FLOAT_EQ(dw->scale, 1.2f);
    EXPECT_EQ(dw->wingRight->transform().childCount(), static_cast<int>(expected->pieces.size()));
    EXPECT_EQ(dw->wingRight->transform().GetChild(0)->gameObject().tag, "Wing");
}

TEST_F(DrawWingTest, ABrokenShapeFileBuildsNoWingAndSaysSo) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("qv_wings_" + std::to_string(::getpid()));
    fs::create_directories(root / "Data/Wings");
    // The JSON stops in the middle of a point. The stream is a temporary, closed at the end of
    // this statement, so the file is on disk before the frames read it.
    std::ofstream(root / "Data/Wings/wing_1.json") << "{\"listPoints\": [[{\"x\": 1, \"y\": 0";
    engine::Resources::SetRoot(root);
    Data::CurrentWingLevel(1);
    GameObject* top = MakeTop("Bot");
    Frames();
    EXPECT_FALSE(Wings(top)->IsDrawComplete());
    EXPECT_GE(Count("error"), 1);
    // The root is global and has to be put back for later tests. The checks above are EXPECTs,
    // which go on after a failure, so this line is still reached.
    engine::Resources::SetRoot(QV_TEST_ASSETS);
    fs::remove_all(root);
}

TEST_F(DrawWingTest, BrushesDecidePiecesTheirSizeAndColour) {
    auto palette = SpinnerGeneral::instance->Wing_rainbow;
    // Thirteen rainbow pieces reach the third colour, palette[2].
    ASSERT_GE(palette.size(), 3u);
    struct Case {
        const char* brush;
        // A percentage of the template's scale: 150 makes pieces one and a half times as large, 80
        // shrinks them to four fifths.
        int sphereSize;
    };
    for (Case c : {Case{"Normal", 100}, Case{"Thick", 150}, Case{"Glass", 100}, Case{"Star", 100}, Case{"Rainbow", 80}}) {
        Data::CurrentBrushName(c.brush);
        Data::CurrBrushConfig.sphereSize = c.sphereSize;
        // One length for every brush shows the spacing: spheres give thirteen pieces, octahedra
        // five, at 0, 0.15, 0.30, 0.45 and 0.59.
        Data::WingPoints = Straight(0.59f);
        GameObject* top = MakeTop("Player");
        Frames();
        auto& right = Wings(top)->wingRight->transform();
        const std::string b = c.brush;
        // Star pieces are octahedra with a template scale of their own; the other brushes share
        // the sphere's.
        const float templScale = b == "Star" ? WingLook::Get().octahedronScale : WingLook::Get().pieceScale;
        EXPECT_EQ(right.childCount(), b == "Star" ? 5 : 13) << b;  // octahedra every 0.15, spheres every 0.05
        EXPECT_NEAR(right.GetChild(0)->localScale().x, templScale * c.sphereSize / 100.0f, 1e-5f) << b;
        auto mat = [&](int i) { return right.GetChild(i)->gameObject().GetComponent<engine::MeshRenderer>()->material(); };
        // Thick differs from Normal in size alone and keeps the same material.
        if (b == "Normal" || b == "Thick") {
            EXPECT_EQ(mat(0), WingTemplates::PointMaterial()) << b;
        }
        if (b == "Glass") {
            EXPECT_EQ(mat(0), SpinnerGeneral::instance->Wing_glass);
        }
        if (b == "Star") {
            // One roll per top scene visit: a palette colour, or the octahedron's own.
            EXPECT_TRUE(mat(0) == SpinnerGeneral::currWingMat || mat(0) == WingTemplates::OctahedronMaterial());
        }
        if (b == "Rainbow") {
            // Colours advance on every fifth piece: 0-3 first colour, 4-8 the next, 9-12 the third.
            for (int i = 0; i < 13; ++i) EXPECT_EQ(mat(i), palette[i < 4 ? 0 : i < 9 ? 1 : 2]) << "piece " << i;
        }
        GameObject::Destroy(top);
        Frames();
    }
}

// Puts a straight wing of known length on a top and keeps its controller at hand for hits and
// breaks.
class WingBreakTest : public DrawWingTest {
protected:
    GameObject* top = nullptr;
    // A plain pointer into the current top: it is dead once that top is destroyed, until Build
    // sets it again.
    WingController* wc = nullptr;

    // The frames let the top put on its usual wings first; DrawWings then replaces them at once
    // with the straight stroke. The tag is "Bot" by default because a player's wings do not break
    // while multiple draws are on.
    void Build(float length, const std::string& tag = "Bot") {
        top = MakeTop(tag);
        Frames();
        Wings(top)->DrawWings(Straight(length));
        wc = top->GetComponent<WingController>();
    }
    // Index 0 is the piece at the root and higher ones lie further out. The piece is looked up on
    // every call, since redrawing replaces the wing.
    GameObject* RightPiece(int i) { return &Wings(top)->wingRight->transform().GetChild(i)->gameObject(); }
};

TEST_F(WingBreakTest, AttackPointsShortenHowManyHitsAPieceTakes) {
    struct Case {
        int destroyCount, attackPoint, hitsToBreak;
    };
    // The hits needed are the destroy count divided by the attack points, rounded up: 3 / 2 takes
    // two hits, and 4 points against a count of 3 take one.
    for (Case c : {Case{3, 1, 3}, Case{3, 2, 2}, Case{3, 4, 1}, Case{1, 1, 1}}) {
        Param("Quorvane_WingSphereDestroyCount", std::to_string(c.destroyCount));
        Data::CurrBrushConfig.attackPoint = c.attackPoint;
        Build(0.44f);  // ten pieces
        ASSERT_EQ(wc->WingRightPointInfos.size(), 10u);
        GameObject* piece = RightPiece(4);
        // Stops one hit short of the break, so all ten pieces must still be there.
        for (int hit = 1; hit < c.hitsToBreak; ++hit) wc->Collided(piece);
        EXPECT_EQ(wc->WingRightPointInfos.size(), 10u) << c.destroyCount << "/" << c.attackPoint;
        wc->Collided(piece);
        // Breaking at index 4 takes pieces 4 .. 9 and leaves 0 .. 3.
        EXPECT_EQ(wc->WingRightPointInfos.size(), 4u) << c.destroyCount << "/" << c.attackPoint;
        EXPECT_EQ(wc->WingLeftPointInfos.size(), 10u);
        GameObject::Destroy(top);
        Frames();
    }
}

TEST_F(WingBreakTest, ABreakTakesThePieceAndEverythingOutwardWithAtMostTwelveBursts) {
    struct Case {
        float length;
        int pieces, index, debris;
    };
    // Debris is the number of pieces lost, at most twelve: 10 - 7 = 3, 10 - 0 = 10, and 20 - 2 =
    // 18 is cut to 12.
    for (Case c : {Case{0.44f, 10, 7, 3}, Case{0.44f, 10, 0, 10}, Case{0.94f, 20, 2, 12}}) {
        Build(c.length);
        ASSERT_EQ(static_cast<int>(wc->WingRightPointInfos.size()), c.pieces);
        Frames(2);  // a physics step, so the world holds what the top is made of
        const int bodiesBefore = engine::Physics::CurrentStats().bodies;
        // False picks the right wing, true the left one.
        wc->WingBreaks(c.index, false);
        Frames();
        // The piece objects and the controller's list have to agree after a break, as both are
        // addressed by the same index.
        EXPECT_EQ(Wings(top)->wingRight->transform().childCount(), c.index);
        EXPECT_EQ(static_cast<int>(wc->WingRightPointInfos.size()), c.index);
        EXPECT_EQ(LiveNamed("BrokenPoint"), c.debris) << "break at " << c.index;
        Frames(2);
        // A burst is dozens of chips: seen only, none of them a body the physics has to step.
        int chips = 0;
        for (GameObject* o : engine::World::Objects())
            if (o->name == "Chip" && !o->destroyed()) {
                ++chips;
                EXPECT_NE(o->GetComponent<DebrisChip>(), nullptr);
                EXPECT_EQ(o->GetComponent<engine::Rigidbody>(), nullptr);
                EXPECT_EQ(o->GetComponent<engine::Collider>(), nullptr);
            }
        EXPECT_GE(chips, c.debris);
        EXPECT_LE(engine::Physics::CurrentStats().bodies, bodiesBefore) << "break at " << c.index;  // hulls may go
        Frames(200);  // debris lives three seconds
        EXPECT_EQ(LiveNamed("BrokenPoint"), 0);
        GameObject::Destroy(top);
        Frames();
    }
}

TEST_F(WingBreakTest, HitsThatMustNotCountAreIgnored) {
    // With a count of one, any hit that counted would break the wing at once and show in the
    // sizes.
    Param("Quorvane_WingSphereDestroyCount", "1");
    Build(0.44f);
    // This object belongs to neither wing, and a hit on it must leave both alone.
    GameObject* stranger = GameObject::Create("Point");
    wc->Collided(stranger);
    wc->Collided(nullptr);
    // Both ends of the range are tried: 99 lies past the last piece, -1 before the first.
    wc->WingBreaks(99, true);
    wc->WingBreaks(-1, true);
    EXPECT_EQ(wc->WingRightPointInfos.size(), 10u);
    EXPECT_EQ(wc->WingLeftPointInfos.size(), 10u);

    // In endless mode even a hit on a real piece is ignored.
    GamePlayModeController::Ensure()->gamePlayMode = GamePlayMode::ENDLESS;
    wc->Collided(RightPiece(0));
    EXPECT_EQ(wc->WingRightPointInfos.size(), 10u);
    // Back to normal, so that the next part rests on the zero count alone and not on the mode.
    engine::Services::Find<GamePlayModeController>()->gamePlayMode = GamePlayMode::NORMAL;

    // A count of zero means unbreakable, not broken at once. The wings are drawn again afterwards,
    // and canBreak is then false.
    Param("Quorvane_WingSphereDestroyCount", "0");
    Wings(top)->DrawWings(Straight(0.44f));
    EXPECT_FALSE(wc->canBreak);
    wc->Collided(RightPiece(0));
    EXPECT_EQ(wc->WingRightPointInfos.size(), 10u);
}

TEST_F(WingBreakTest, ThePlayersWingsHoldWhenMultipleDrawsAreOn) {
    Param("Quorvane_WingSphereDestroyCount", "1");
    Param("Quorvane_Enable_MultipleDraws", "true");
    // The same stroke is used for the player's drawing and for Build, so the wing has ten pieces
    // whichever of the two was laid last.
    Data::WingPoints = Straight(0.44f);
    Build(0.44f, "Player");
    wc->Collided(RightPiece(3));
    EXPECT_EQ(wc->WingRightPointInfos.size(), 10u);
}

TEST_F(WingBreakTest, ClearingThePanelRemovesTheCannons) {
    Build(0.44f);
    GameObject* holder = GameObject::Create("CannonHolder");
    // The holder is put in by hand, which lets the test do without building cannons.
    wc->_cannonHolder = holder;
    EventDispatcher::Raise(ClearDrawLineEvent{});
    // The holder is gone from the world only after frames have run.
    Frames();
    EXPECT_FALSE(wc->_cannonHolder);
    EXPECT_EQ(LiveNamed("CannonHolder"), 0);
    GameObject::Destroy(top);
    Frames();
    EXPECT_EQ(EventDispatcher::ListenerCount(), 0);  // the controller let go of the bus
}

// The wings collide as a few rounded hulls over runs of pieces; the pieces are only seen. A hit on a hull
// counts on the piece nearest the touch, and a break lays the hulls again over what is left.
TEST_F(WingBreakTest, WingsCollideAsAFewHullsThatFollowBreaks) {
    Param("Quorvane_WingSphereDestroyCount", "1");
    Build(0.94f);  // twenty pieces a wing
    ASSERT_EQ(wc->WingRightPointInfos.size(), 20u);
    GameObject* wing = Wings(top)->wingRight.get();
    EXPECT_EQ(wing->layer, Layers::Wing) << "the arena's volumes skip wings";
    EXPECT_EQ(wing->tag, "Wing");
    for (engine::Transform* piece : wing->transform().children())
        EXPECT_EQ(piece->gameObject().GetComponent<engine::Collider>(), nullptr) << "pieces are only seen";
    std::vector<engine::SphereHullCollider*> hulls = wc->Hulls(false);
    // The runs are 8, 8 and 4 pieces: pieces 0-7, 8-15 and 16-19.
    ASSERT_EQ(hulls.size(), 3u) << "20 pieces in runs of " << WingController::kPiecesPerHull;
    size_t covered = 0;
    for (auto* h : hulls) covered += h->centres().size();
    EXPECT_EQ(covered, 20u);
    // Hull centres are in the wing's local space, the same as the pieces' local positions.
    EXPECT_EQ(hulls[0]->centres().front(), RightPiece(0)->transform().localPosition());

    // A touch at piece 12 breaks the wing there (one hit breaks a piece here).
    const glm::vec3 at = RightPiece(12)->transform().position() + glm::vec3(0.0f, 0.01f, 0.0f);
    // Piece 12 is in the second run. The touch is 0.01 from it while its neighbours are about 0.05
    // away, so it is plainly the nearest.
    wc->CollidedAt(*hulls[1], &at);
    EXPECT_EQ(wc->WingRightPointInfos.size(), 12u);
    Frames();
    // The break lays the hulls anew, so the earlier pointers must not be used again.
    hulls = wc->Hulls(false);
    ASSERT_EQ(hulls.size(), 2u) << "the broken run is gone, the cut one shortened";
    // Twelve pieces are left: a full run of 8 and a run of 4.
    EXPECT_EQ(hulls[1]->centres().size(), 4u);
    EXPECT_EQ(wing->GetComponents<engine::SphereHullCollider>().size(), 2u) << "no stale hull left on the wing";

    // Without a touch point the outermost piece of the run takes the hit.
    wc->CollidedAt(*hulls[1], nullptr);
    EXPECT_EQ(wc->WingRightPointInfos.size(), 11u);
    EXPECT_EQ(wc->WingLeftPointInfos.size(), 20u) << "the other wing is untouched";
}

// A wing is one draw: its pieces' meshes merged into the wing's renderer, each piece in its own colour;
// a break takes the broken pieces out of the merged mesh too.
TEST_F(WingBreakTest, AWingDrawsAsOneMeshThatFollowsBreaks) {
    Param("Quorvane_WingSphereDestroyCount", "1");
    Build(0.44f);  // ten pieces
    GameObject* wing = Wings(top)->wingRight.get();
    auto* merged = wing->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(merged, nullptr);
    EXPECT_TRUE(merged->enabled());
    size_t pieceVertices = 0;
    for (engine::Transform* piece : wing->transform().children()) {
        // The pieces keep their renderers, switched off, and their meshes still tell what the
        // merged mesh must hold.
        auto* mr = piece->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(mr, nullptr);
        EXPECT_FALSE(mr->enabled()) << "pieces are not drawn one by one";
        pieceVertices += mr->mesh->vertices.size();
    }
    ASSERT_EQ(merged->mesh->vertices.size(), pieceVertices);
    const auto pieceMat = RightPiece(0)->GetComponent<engine::MeshRenderer>()->material();
    EXPECT_EQ(merged->mesh->colors.front(), pieceMat->color) << "the piece's colour rides on its vertices";
    // White on the shared material leaves the colouring to the vertices.
    EXPECT_EQ(merged->material()->color, glm::vec4(1.0f));
    // Each merged vertex sits where the piece puts it, its normal turned with the piece and still of unit length
    // (pieces are scaled: a normal carried through the scale would shrink with it).
    size_t base = 0;
    for (engine::Transform* piece : wing->transform().children()) {
        const engine::Mesh& m = *piece->gameObject().GetComponent<engine::MeshRenderer>()->mesh;
        const glm::quat turn = piece->localRotation();
        // Every seventh vertex is checked, a sample rather than the whole mesh.
        for (size_t i = 0; i < m.vertices.size(); i += 7) {
            // Scale first, then turn, then shift, all in the wing's local space, since the merged
            // mesh hangs on the wing itself.
            const glm::vec3 want = piece->localPosition() + turn * (m.vertices[i] * piece->localScale());
            EXPECT_NEAR(glm::length(merged->mesh->vertices[base + i] - want), 0.0f, 1e-5f);
            EXPECT_NEAR(glm::length(merged->mesh->normals[base + i] - turn * m.normals[i]), 0.0f, 1e-5f);
        }
        base += m.vertices.size();
    }

    wc->WingBreaks(6, false);  // pieces 6..9 go
    // No frame has run since the break, so the merged mesh is cut within the call. Six pieces of
    // equal size are left, and the renderer fetched earlier is still the one in use.
    EXPECT_EQ(merged->mesh->vertices.size(), pieceVertices / 10 * 6);
}
