/*
 * Loads a row mapping from a JSON object whose keys are source labels and whose values are output
 * labels. Every failure is raised as a ReadError carrying the path.
 */
#include "dodedir/horizontal/merge/mapping_file.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "dodedir/core/error.h"
#include "dodedir/horizontal/detection/py_text.h"

namespace dodedir::hmerge {

RowMapping read_row_mapping(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReadError(path, "cannot open the mapping file");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw ReadError(path, std::string("not a JSON document: ") + e.what());
    }
    if (!doc.is_object()) throw ReadError(path, "a mapping file holds one JSON object from source label to output label");
    RowMapping mapping;
    for (const auto& [source, target] : doc.items()) {
        if (!target.is_string())
            throw ReadError(path, "the label \"" + source + "\" is mapped to " + std::string(target.type_name()) +
                                      ", not to a text");
        // Keys are trimmed and values kept as written. Two keys that trim to the same text leave
        // the later one in iteration order. An empty value is kept here, but `mapped_label` treats
        // it as no mapping.
        mapping[std::string(detection::py_strip(source))] = target.get<std::string>();
    }
    return mapping;
}

}  // namespace dodedir::hmerge
