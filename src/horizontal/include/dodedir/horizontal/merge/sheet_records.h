#pragma once
// From selected sheets to tables: detect_sheet loads a sheet, runs the header
// detection and describes each table found as a sheet record with its row
// labels; build_tables turns the records (possibly corrected by the user) into
// DetectedTables. Neither touches a widget; both only read what they are given.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dodedir/horizontal/detection/pipeline.h"
#include "dodedir/horizontal/detection/sheet_data.h"
#include "dodedir/horizontal/merge/detected_table.h"
#include "dodedir/horizontal/merge/double_entry.h"

namespace dodedir::hmerge {

// A map that keeps its keys in insertion order; setting a present key
// replaces its value in place.
template <class V>
class OrderedMap {
public:
    void set(const std::string& key, V value) {
        const auto it = index_.find(key);
        if (it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
    }
    const V* find(const std::string& key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    void merge(OrderedMap&& other) {
        for (auto& [k, v] : other.entries_) set(k, std::move(v));
    }
    const std::vector<std::pair<std::string, V>>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<std::pair<std::string, V>> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

struct SheetRecord {
    std::string name;                 // sheet name, or "BS (Table 2)" for table 2 of a split sheet
    std::string original_sheet_name;
    std::string file;                 // the file's name (relative to the selection's common folder)
    std::string file_path;
    std::vector<std::string> row_headers;
    int header_row_end = 0;
    int header_col_end = 0;
    std::map<std::string, int> header_to_original_row;
    std::map<std::string, int> header_to_original_col;
    bool is_double_entry = false;
    double confidence = 0.0;
    std::string confidence_level;     // "high", "medium", "low" (or "manual")
    std::string detection_status;     // "detected" or "undetectable"
    std::optional<std::string> undetectable_reason;
    std::string topology_type;
    std::vector<detection::DetectionCandidate> candidates;
    std::vector<std::string> warnings;
    int segment_index = 0;
    int total_segments = 1;
};

using SheetRecords = OrderedMap<SheetRecord>;
// The detection result of each record's table; none for a sheet that failed to load.
using DetectionResults = OrderedMap<std::optional<detection::ProcessingResult>>;
// Whole loaded sheets by (file path, sheet name).
using SheetDataCache = std::map<std::pair<std::string, std::string>, std::shared_ptr<const detection::SheetData>>;

// "q.xlsx::BS", and "q.xlsx::BS::seg1" for table 1 of a split sheet. The file
// name is the path relative to the common folder of the selected files, so
// two files of the same name in different folders never share a key.
std::string sheet_key(const std::string& file_name, const std::string& sheet);
std::string segment_key(const std::string& file_name, const std::string& sheet, int segment);

// Names of the files relative to their common folder ("a/q.xlsx", "b/q.xlsx";
// just "q.xlsx" when all share one folder).
std::vector<std::string> names_below_common_folder(const std::vector<std::string>& paths);

// The sheet's values as tables carry them: numbers that the serial-date rule
// read as dates are numbers again.
ValueCells table_values(const detection::SheetData& sheet);

// The row labels of a table: the stacked double-entry frame's first column,
// or the texts of column 0 from the header row end on; trimmed, without empty
// and footer labels, made unique.
std::vector<std::string> table_row_labels(const ValueCells& grid, int header_row_end,
                                          const std::optional<Frame>& double_entry);

// Where each label stands: row (and column 0) of the grid, labels being the
// first header_col_end columns' texts joined with blanks and suffixed as
// unique_suffix_list does. Labels never met get no entry.
struct LabelPositions {
    std::map<std::string, int> rows;
    std::map<std::string, int> cols;
};
LabelPositions label_row_map(const ValueCells& grid, int header_row_end, int header_col_end, int row_count,
                             const std::vector<std::string>& labels);

struct SheetDetection {
    SheetRecords records;
    DetectionResults results;
    SheetDataCache cache;
};

// Loads (or takes the preloaded) sheet, detects its tables and describes each.
// Never throws: a load or detection error gives an undetectable record whose
// reason is "Error loading sheet: " and the message.
SheetDetection detect_sheet(const std::string& file_path, const std::string& sheet_name, const std::string& file_name,
                            std::shared_ptr<const detection::SheetData> preloaded = nullptr);

// The records' tables in record order. A record without detection result
// yields none; a record whose table fails to build is reported on standard
// output and skipped. The record's header bounds win over the result's.
std::vector<DetectedTable> build_tables(const SheetRecords& records, const DetectionResults& results,
                                        const SheetDataCache* cache = nullptr);

}  // namespace dodedir::hmerge
