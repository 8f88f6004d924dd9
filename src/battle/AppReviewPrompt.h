// What the battle asks of the rating prompt after the third league's final (the front end provides it).
#pragma once

class AppReviewPrompt {
public:
    virtual ~AppReviewPrompt() = default;
    // Shows the star panel with the stored rating.
    virtual void Open() = 0;
};
