// The trophy at the top of the bracket: one of three designs, repeating every three leagues.
#pragma once
#include "platform/core/GameObject.h"

class TrophyLoader : public engine::Component {
public:
    static constexpr int TrophiesCount = 3;
    static int LoadTrophyNum(int dataLevel);
    engine::Ref<engine::GameObject> trophy;

    void Start() override;
    // The three trophy designs as UI templates "Prefabs/Trophies/Trophy_0" .. "_2" (where none exist yet).
    static void RegisterTemplates();
};
