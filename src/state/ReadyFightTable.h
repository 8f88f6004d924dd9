// Timings of the battle opening ("Ready", then the "Fight" banner), chosen by a parameter.
#pragma once
#include <string>
#include <vector>

struct ReadyFightTableData {
    struct ReadyFightDetail {  // milliseconds
        int ready = 3000;
        int fightScale = 250;
        int fightMove = 500;
        int fightDelay = 1000;
    };
    std::string tableId = "0";
    std::vector<ReadyFightDetail> dataList;  // only the first row is used
};

class ReadyFightTableManager {
public:
    static constexpr const char* kResource = "Data/ReadyFightTable";
    // An unreadable or missing file gives an empty manager, which answers with built-in timings.
    static ReadyFightTableManager Load(const std::string& resource = kResource);
    static ReadyFightTableManager FromJsonText(const std::string& text, const std::string& nameForLog);

    std::vector<::ReadyFightTableData> tableDataList;

    // The table named by "Quorvane_ReadyFightTableId", or nullptr.
    const ::ReadyFightTableData* ReadyFightTableData() const;
    // Its first row; else the first table's; else (no tables, or a table without rows) the defaults.
    ::ReadyFightTableData::ReadyFightDetail GetReadyFightDataDetail() const;
};
