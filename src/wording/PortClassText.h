#pragma once

#include <QString>

#include <string>
#include <vector>

namespace melvort {

// A text of a port class (its box title, panel heading, row captions, table columns) as the
// user reads it: the class keeps the German source text, which the recording header also
// writes as data, and the interface page shows it translated (context "PortClass").
QString PortClassText(const std::string& source);

// The same for a list of texts, as the table editor takes them.
std::vector<std::string> PortClassTexts(const std::vector<std::string>& sources);

}  // namespace melvort
