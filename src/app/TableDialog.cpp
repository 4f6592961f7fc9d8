/*
 * Runs a modal table editor in which the table widget holds the working copy while the dialog is
 * open. The caller's cells are only read, to fill the widget before exec; after OK a new table is
 * built from the widget, so cancelling has nothing to roll back.
 */
#include "TableDialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "properties/QtConvert.h"

namespace melvort {

std::optional<TTableCells> EditTableInDialog(QWidget* parent, const std::string& title,
                                             const std::vector<std::string>& columns,
                                             const TTableCells& cells) {
    // The dialog sits on the stack and comes to own the widgets through its layout, so the objects
    // made with new below need no delete on either return path.
    QDialog dialog(parent);
    dialog.setWindowTitle(Q(title));
    auto* table =
        new QTableWidget(static_cast<int>(cells.size()), static_cast<int>(columns.size()));
    QStringList captions;
    for (const std::string& c : columns) {
        captions << Q(c);
    }
    table->setHorizontalHeaderLabels(captions);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (size_t r = 0; r < cells.size(); ++r) {
        // A row shorter than the captions leaves its last cells without an item; values beyond the
        // last caption are not shown and so are missing from the result.
        for (size_t c = 0; c < columns.size() && c < cells[r].size(); ++c) {
            table->setItem(static_cast<int>(r), static_cast<int>(c),
                           new QTableWidgetItem(Q(cells[r][c])));
        }
    }
    auto* add =
        new QPushButton(QCoreApplication::translate("melvort::TTableDialog", "Zeile hinzufügen"));
    auto* remove =
        new QPushButton(QCoreApplication::translate("melvort::TTableDialog", "Zeile entfernen"));
    QObject::connect(add, &QPushButton::clicked, table,
                     [table] { table->insertRow(table->rowCount()); });
    QObject::connect(remove, &QPushButton::clicked, table, [table] {
        // The current row is -1 while no cell is current, as in an empty table.
        if (table->currentRow() >= 0) {
            table->removeRow(table->currentRow());
        }
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addStretch();
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(table);
    layout->addLayout(rowButtons);
    layout->addWidget(buttons);
    dialog.resize(640, 320);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    TTableCells out;
    for (int r = 0; r < table->rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            // Cells that never got an item, as in a row just added, yield null and become empty
            // strings, so each returned row has one entry per column.
            row.push_back(item != nullptr ? U8(item->text()) : std::string());
        }
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace melvort
