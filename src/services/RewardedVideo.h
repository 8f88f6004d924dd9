// The rewarded advert as pieces of the game ask for it; the services facade provides it as an app service.
#pragma once
#include <functional>

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    // Calls back with true only when the video was watched to the end.
    virtual void ShowRewardedAd(std::function<void(bool)> callback) = 0;
};
