// Fuzz target: the JSON records of the save, read as a damaged or hand-edited save would hold them.
#include "FuzzCheck.h"
#include "state/Records.h"

QV_FUZZ_QUIET_LOG

namespace {
// A record read back from what it wrote must write the same text again: a save that changes on
// every launch, or stops reading, loses progress.
template <class R> void RoundTrip(const std::string& text) {
    std::string error;
    auto first = RecordJson::TryRead<R>(text, error);
    if (!first) return;
    const std::string written = RecordJson::Write(*first);
    auto again = RecordJson::TryRead<R>(written, error);
    QV_FUZZ_CHECK(again.has_value());
    QV_FUZZ_CHECK(RecordJson::Write(*again) == written);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = FuzzText(data, size);
    RoundTrip<StageScore>(text);
    RoundTrip<ChallengeScore>(text);
    RoundTrip<DailyMissionScore>(text);
    RoundTrip<Brush_Data>(text);
    RoundTrip<SpecialBladeEvent>(text);
    RoundTrip<HyperCasualTemplate::PlayData>(text);
    return 0;
}
