#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace melvort {

class TPointStore;
class TXYPointStore;

// Writes the points of a time chart in the csv form of the file recorder: the line "sep=;",
// then, when curve names are given, a header line "Zeit;" followed by each name and ";",
// then one line per point: the time in seconds with exactly two decimals, ";", and each
// value in the general number format followed by ";". Numbers use `separator` as decimal
// separator; every line ends with CR LF. A name holding ";" or a quote is quoted. A break
// of the lines (no data came) is a line with the time and empty value fields.
void WriteChartCsv(std::ostream& out, const TPointStore& store,
                   const std::vector<std::string>& curveNames, char separator);

// Writes the points of an XY chart in the same form: "sep=;", the header "Zeit;" followed
// by the x and the y name of each curve written, then one line per point held: the time,
// and the x and y of each curve in `curves` (0 based, in that order). A value that is no
// finite number leaves its field empty.
struct TXYCsvCurve {
    size_t Curve = 0;
    std::string XName;
    std::string YName;
};
void WriteXYCsv(std::ostream& out, const TXYPointStore& store,
                const std::vector<TXYCsvCurve>& curves, char separator);

// The time of a point as written: seconds with two decimals ("12,40").
std::string CsvTimeText(double seconds, char separator);

// A header field, quoted when it holds the field separator, a quote or a line break.
std::string CsvField(std::string_view text);

// The file name offered for a chart's points: the chart's name with ".csv", `fallback` when
// the name is empty. Characters that a file name cannot hold on the common systems (path
// separators, ":*?\"<>|" and control characters) become "_", and blanks and dots at the ends
// are dropped, so the name never points into another folder.
std::string CsvFileNameFor(std::string_view chartName, std::string_view fallback);

// `path` with ".csv" added when its file name has no suffix of its own.
std::string WithCsvSuffix(std::string path);

}  // namespace melvort
