#include "ChartCsv.h"

#include <cstdio>

#include "NumberText.h"
#include "PointStore.h"

namespace melvort {

std::string CsvTimeText(double seconds, char separator) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", seconds);
    std::string text(buf);
    for (char& c : text) {
        if (c == '.') {
            c = separator;
        }
    }
    return text;
}

std::string CsvField(std::string_view text) {
    if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void WriteChartCsv(std::ostream& out, const TPointStore& store,
                   const std::vector<std::string>& curveNames, char separator) {
    out << "sep=;\r\n";
    if (!curveNames.empty()) {
        out << "Zeit;";
        for (const std::string& name : curveNames) {
            out << CsvField(name) << ';';
        }
        out << "\r\n";
    }
    const size_t columns = store.Columns();
    std::string line;
    store.ForEachRow([&](const double* row) {
        line = CsvTimeText(row[0], separator);
        line += ';';
        // A break has no values: its fields stay empty, as nothing was recorded then.
        const bool gap = TPointStore::IsBreak(row, columns);
        for (size_t c = 0; c < columns; ++c) {
            if (!gap) {
                line += FormatNumber(row[c + 1], separator);
            }
            line += ';';
        }
        line += "\r\n";
        out << line;
    });
}

}  // namespace melvort
