// The "goals" part of a dump: the mystery gauge, the daily-mission set with its counters and limit, the challenger tops owned.
#pragma once
#include <nlohmann/json.hpp>

nlohmann::json GoalsDumpJson();
