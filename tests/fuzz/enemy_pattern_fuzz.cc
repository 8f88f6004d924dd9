// Fuzz target: bot behaviour patterns, read and then stepped through as a bot would.
#include "FuzzCheck.h"
#include "tops/EnemyPattern.h"
#include <exception>
#include <nlohmann/json.hpp>

QV_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<EnemyPattern> p;
    // A malformed pattern throws; the loader catches it and the bot chases the player instead.
    try {
        p = EnemyPattern::FromJson(nlohmann::json::parse(FuzzText(data, size)));
    } catch (const std::exception&) {
        return 0;
    }
    int index = 0;
    for (size_t step = 0; step < 2 * p->enemyActions.size() + 2; ++step) {
        const EnemyPattern::EnemyAction* a = p->TakeNext(index);
        if (!a) break;
        EnemyPattern::TypeName(a->actionType);
    }
    return 0;
}
