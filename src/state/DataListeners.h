// Who hears of progress changes that other folders act on; each binds itself as a service once it exists.
#pragma once

// The live localisation: the language override changed, so the shown texts are refreshed.
class LocalizationRefresh {
public:
    virtual ~LocalizationRefresh() = default;
    virtual void RefreshLocalization() = 0;
};

// The endless ranking: a new high score was stored.
class EndlessRecordListener {
public:
    virtual ~EndlessRecordListener() = default;
    virtual void OnEndlessNewRecord() = 0;
};
