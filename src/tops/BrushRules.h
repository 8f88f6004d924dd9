// The player's brushes in the progress store: unlocks and uses ("Brush_Data"), their older format, and the
// copy of the selected brush's row into Data::CurrBrushConfig.
#pragma once
#include "tops/BrushTable.h"
#include <string>

namespace BrushRules {

// The uses-left entry of a brush; none for "Normal" and for brushes never unlocked.
const Brush_Data::BrushDataDetail* Entry(const std::string& name);
// Limited uses are on (usagesCount > 0), the brush is not "Normal", it has an entry and none left.
bool IsExhausted(const std::string& name, int usagesCount);
// Usable now: "Normal", or unlocked with uses left or unlimited.
bool IsUsable(const std::string& name, int usagesCount);

// "BrushesUnlocked" (comma-separated names of the older format) becomes entries with usagesCount uses,
// once; empty parts are skipped and the old value is emptied.
void MigrateOlderFormat(int usagesCount);
// A changed allowance ("BrushUsagesCount" differs) refills, or empties to unlimited, every entry.
void ApplyAllowance(int usagesCount);
// Data::CurrBrushConfig from the current brush's row; an exhausted brush or one without a row falls
// back to "Normal" (stored) with a log line. Raises InkUpgradeChanged so the ink budget follows.
void SyncConfig(const BrushTable& table, int usagesCount);

// Gives the brush usagesCount uses (adding its entry when it has none).
void Unlock(const std::string& name, int usagesCount);
// Pays price and unlocks in one store transaction; false with nothing changed when coins do not reach.
bool Buy(const std::string& name, int price, int usagesCount);

// Serves the current brush's hit sounds to the battle (an app service).
void BindHitSounds(const BrushTable& table);

}  // namespace BrushRules
