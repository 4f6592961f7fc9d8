#pragma once

#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace melvort {

using TTableCells = std::vector<std::vector<std::string>>;

// A small editable table in a dialog: one column per caption, rows added and removed with
// buttons. The cells when the user pressed OK, nothing when cancelled.
std::optional<TTableCells> EditTableInDialog(QWidget* parent, const std::string& title,
                                             const std::vector<std::string>& columns,
                                             const TTableCells& cells);

}  // namespace melvort
