// The hit-effect templates: spark bursts spawned where tops touch.
#pragma once

// Registers "Prefabs/Effects/HitSpark" (the ordinary effect), "HitSpark_Strong" and "HitSpark_Burst".
void RegisterHitSparkTemplates();
