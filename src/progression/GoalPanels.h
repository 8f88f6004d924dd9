// The goal panels' templates (mystery bonus, treasure-box reveal) and the result-flow services that open them.
#pragma once

// Registers the templates under "Prefabs/UI/..." and binds MysteryBonus, TopVipReward, SkinRewardReveal and the VIP challenger
// for the whole run; the app calls it once with the other panels.
void RegisterGoalPanels();
