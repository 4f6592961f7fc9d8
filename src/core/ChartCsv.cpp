/*
 * Turns recorded chart points into semicolon-separated text and prepares file names for it. Both
 * writers walk their store row by row, with the time in element 0 and the values behind it, and
 * build each line in one reused string before it goes to the stream. The semicolon between fields
 * keeps a decimal comma from splitting a number.
 */
#include "ChartCsv.h"

#include <cmath>
#include <cstdio>

#include "NumberText.h"
#include "PointStore.h"
#include "XYPointStore.h"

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
        // Quotes inside the field are doubled: a"b is written as "a""b".
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string CsvFileNameFor(std::string_view chartName, std::string_view fallback) {
    std::string name;
    for (char c : chartName) {
        // The unsigned value keeps bytes from 128 up, as in UTF-8 letters, from counting as
        // control characters where char is signed.
        const auto u = static_cast<unsigned char>(c);
        const bool unfit =
            u < 32 || u == 127 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
        name += unfit ? '_' : c;
    }
    // Trimming follows the replacement: " a/b. " becomes "a_b.csv", and "/" becomes "_.csv", while
    // "..." is trimmed to nothing and takes the fallback, which is used unaltered.
    const size_t first = name.find_first_not_of(" .");
    const size_t last = name.find_last_not_of(" .");
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    if (name.empty()) {
        name = fallback;
    }
    return name + ".csv";
}

std::string WithCsvSuffix(std::string path) {
    if (path.empty()) {
        return path;
    }
    const size_t slash = path.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    // A trailing dot is completed, so "data." becomes "data.csv".
    if (path.back() == '.') {
        path += "csv";
    } else if (dot == std::string::npos || dot <= nameStart) {
        path += ".csv";
    }
    return path;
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
        // Separators are written for a break too, so the columns stay aligned: with two values, a
        // break at 12.4 s gives "12,40;;;" with a decimal comma.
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

void WriteXYCsv(std::ostream& out, const TXYPointStore& store,
                const std::vector<TXYCsvCurve>& curves, char separator) {
    out << "sep=;\r\nZeit;";
    for (const TXYCsvCurve& curve : curves) {
        out << CsvField(curve.XName) << ';' << CsvField(curve.YName) << ';';
    }
    out << "\r\n";
    std::string line;
    auto field = [&](double value) {
        if (std::isfinite(value)) {
            line += FormatNumber(value, separator);
        }
        line += ';';
    };
    store.ForEachRow([&](const double* row) {
        line = CsvTimeText(row[0], separator);
        line += ';';
        for (const TXYCsvCurve& curve : curves) {
            if (curve.Curve < store.Curves()) {
                // Each curve takes two elements after the time, so curve 1 has x in row[3] and y
                // in row[4].
                field(row[1 + 2 * curve.Curve]);
                field(row[2 + 2 * curve.Curve]);
            }
        }
        line += "\r\n";
        out << line;
    });
}

}  // namespace melvort
