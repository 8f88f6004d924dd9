// Reading the ready/fight timing table and choosing its row.
#include "state/ReadyFightTable.h"
#include "state/DataConfig.h"
#include "state/JsonFields.h"
#include "platform/content/Resources.h"
#include "platform/core/Log.h"

// Turns the table's JSON into a ReadyFightTableManager and picks the timings of the opening. Load
// reads the resource text and hands it to FromJsonText; GetReadyFightDataDetail later finds the
// configured table through ReadyFightTableData(). A failed read leaves the list empty, so callers
// get default timings instead of an error.
QV_JSON_TABLE(ReadyFightTableData::ReadyFightDetail, ready, fightScale, fightMove, fightDelay)
QV_JSON_TABLE(ReadyFightTableData, tableId, dataList)

ReadyFightTableManager ReadyFightTableManager::FromJsonText(const std::string& text, const std::string& nameForLog) {
    ReadyFightTableManager m;
    auto root = nlohmann::json::parse(text, nullptr, false);
    try {
        if (root.is_discarded() || !root.is_object()) throw std::runtime_error("not a JSON object");
        // A missing "tableDataList" key yields the empty default without an error; a value of the
        // wrong type throws and lands in the catch below.
        m.tableDataList = root.value("tableDataList", std::vector<::ReadyFightTableData>{});
    } catch (const std::exception& e) {
        engine::LogError(nameForLog + " is not a readable ready/fight table (" + e.what() + ")");
        m.tableDataList.clear();
    }
    return m;
}

ReadyFightTableManager ReadyFightTableManager::Load(const std::string& resource) {
    auto text = engine::Resources::LoadText(resource);
    if (!text) return ReadyFightTableManager{};
    return FromJsonText(*text, resource);
}

// The result points into tableDataList, so it lasts only until that list changes.
const ReadyFightTableData* ReadyFightTableManager::ReadyFightTableData() const {
    std::string id = Quorvane::DataConfig::Get_Quorvane_ReadyFightTableId();
    for (const auto& t : tableDataList)
        if (t.tableId == id) return &t;
    return nullptr;
}

ReadyFightTableData::ReadyFightDetail ReadyFightTableManager::GetReadyFightDataDetail() const {
    const ::ReadyFightTableData* t = ReadyFightTableData();
    // Only an unknown id falls back to the first table: a matched table with no rows goes on to
    // the defaults, 3000, 250, 500 and 1000 ms.
    if (!t && !tableDataList.empty()) t = &tableDataList.front();
    // A table without rows is an authoring slip; the opening still needs timings.
    if (!t || t->dataList.empty()) return {};
    return t->dataList.front();
}
