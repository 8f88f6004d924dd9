// The treasure-box reveal of a won top skin, shared by the VIP challenger battle and a challenge stage's first clear.
#pragma once
#include <functional>
#include <string>

// Bound by the reveal panel's owner in the battle scene; Find<> it, since a scene without it has no reveal.
class SkinRewardReveal {
public:
    virtual ~SkinRewardReveal() = default;
    // Plays the box over the result screen and, when it opens, grants skinId (a store item id of the
    // player's tops) as a challenger skin, owned and equipped; a skin owned already is shown but not
    // granted twice. done runs once, after the panel has closed.
    //
    // The win panel already presents a challenge stage's untaken skin reward this way and then records
    // it taken (SaveChallengeResult(true)); call Present yourself only from other places.
    virtual void Present(const std::string& skinId, std::function<void()> done) = 0;
};
