#pragma once

// The real files written by other programs, kept beside the checkout (../shared/data), never in it, with
// their MANIFEST.tsv: one row a file, named columns.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "recording_sink.h"
#include "test_paths.h"

namespace vector_test {

namespace fs = std::filesystem;

inline fs::path SharedData(const char* folder) {
    return fs::path(kVzTestSourceDir) / ".." / "shared" / "data" / folder;
}

inline std::string ReadFileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using ManifestRow = std::map<std::string, std::string>;

// The rows of a folder's MANIFEST.tsv (comment lines start with "#"); empty when it is missing.
inline std::vector<ManifestRow> ReadManifest(const fs::path& folder) {
    std::ifstream in(folder / "MANIFEST.tsv");
    std::vector<std::string> columns;
    std::vector<ManifestRow> rows;
    std::string line;
    auto split = [](const std::string& text) {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t tab = text.find('\t'); tab != std::string::npos; tab = text.find('\t', start)) {
            fields.push_back(text.substr(start, tab - start));
            start = tab + 1;
        }
        fields.push_back(text.substr(start));
        return fields;
    };
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> fields = split(line);
        if (columns.empty()) {
            columns = fields;
            continue;
        }
        ManifestRow row;
        for (size_t i = 0; i < columns.size() && i < fields.size(); ++i)
            row[columns[i]] = fields[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

inline long ManifestCount(const ManifestRow& row, const std::string& column) {
    const auto it = row.find(column);
    return it == row.end() || it->second.empty() ? 0 : std::stol(it->second);
}

// Reads each file the rows list (checked against the manifest's byte count) with `read` into a sink of its
// own, then hands the row, the file's bytes and what was recorded to `check`.
template <typename Read, typename Check>
void ForEachRealFile(const fs::path& folder, const std::vector<ManifestRow>& rows, Read read, Check check) {
    for (const ManifestRow& row : rows) {
        const std::string name = row.at("file");
        SCOPED_TRACE(name);
        const std::string bytes = ReadFileBytes(folder / name);
        ASSERT_EQ(std::to_string(bytes.size()), row.at("bytes"));
        RecordingSink sink;
        read(bytes, sink);
        check(row, bytes, sink);
    }
}

}  // namespace vector_test
