// The tunables of one arena, read from "Data/Arenas/<name>": table, points, gimmicks, camera.
#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

struct ArenaLayout {
    struct Table {
        float radius = 4.5f;
        float thickness = 0.6f;
        int sides = 0;               // 0 round; 6 or 8 a faceted stone table
        float edgeWidth = 0.35f;     // the darker band at the edge: where a top goes over
        glm::vec4 top{0.78f, 0.54f, 0.29f, 1.0f};
        glm::vec4 edge{0.55f, 0.35f, 0.18f, 1.0f};
        glm::vec4 rim{0.95f, 0.85f, 0.55f, 1.0f};
        glm::vec4 pedestal{0.45f, 0.30f, 0.18f, 1.0f};
        std::string shader = "Lit";  // "Lit" soft, "Toon" banded
        float friction = 0.6f;
        int rings = 0;               // decorative inlaid rings on the surface
    };
    struct Fan {
        glm::vec3 position{0.0f};
        float direction = -1.0f;
        int blades = 2;
        float length = 1.6f;
        glm::vec4 colour{0.85f, 0.25f, 0.25f, 1.0f};
    };
    struct Pusher {
        glm::vec3 position{0.0f};
        float radius = 0.9f;
        float pow = 1.0f;
        float coolTime = 1.0f;
        float awakingTime = 1.0f;
        int forceMode = 0;         // as AddForceGimmick::ForceModeType
        bool towardsCentre = false;
        bool hitAndOneAwake = false;
        glm::vec4 colour{0.2f, 0.75f, 0.95f, 1.0f};
    };
    struct FallingPieces {
        int count = 0;             // tiles around the table's outer ring
        float ringWidth = 1.0f;    // the tiles' share of the radius
        glm::vec4 colour{0.6f, 0.6f, 0.65f, 1.0f};
    };

    // A bonus-stage placement grid: its points, listed or laid out in rings round the centre.
    struct Grid {
        std::string name;  // "GridMap" on rock arenas; "GridMapChests" and "GridMapCoins" on chest arenas
        std::vector<glm::vec3> points;
    };

    std::string name;
    Table table;
    std::vector<Grid> grids;
    std::vector<glm::vec3> spawnPoints;
    std::vector<glm::vec3> targetPoints;
    float fanRotationTime = 2.0f;
    float fanScale = 1.0f;
    std::vector<Fan> fans;
    std::vector<Pusher> pushers;
    FallingPieces falling;
    glm::vec3 cameraPositionCorrection{0.0f};

    // Parses the JSON text; members left out keep the defaults above, a member of the wrong kind
    // or a text that does not parse gives none and the message in error.
    static std::optional<ArenaLayout> Parse(const std::string& name, const std::string& jsonText, std::string& error);
};
