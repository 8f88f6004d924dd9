// Play, pause and stop of a top's spark effect.
#include "tops/SparkEffectController.h"
#include "platform/render/ParticleSystem.h"

void SparkEffectController::PlaySparkEF() {
    if (!sparkEF) return;
    sparkEF->setEnabled(true);
    sparkEF->Play();
}

void SparkEffectController::PauseSparkEF() {
    // Freezing the component holds the living sparks where they are.
    if (sparkEF) sparkEF->setEnabled(false);
}

void SparkEffectController::StopSparkEF() {
    if (!sparkEF) return;
    sparkEF->setEnabled(true);
    sparkEF->Stop();
}
