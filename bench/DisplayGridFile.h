#pragma once

// A project file of numeric displays in a grid, 40 to a row, written as the program writes it;
// a sheet takes as many as it may hold, then the next sheet begins.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>

#include "elements/PanelBounds.h"

namespace melvort::bench {

inline QString WriteDisplayGrid(const QTemporaryDir& dir, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i % static_cast<int>(TPanelBounds::kMaxElementsPerSheet) == 0) {
            text += "KXSHEET\r\nname \"Blatt " +
                    std::to_string(1 + i / TPanelBounds::kMaxElementsPerSheet) + "\"\r\n";
        }
        text += "KXNUMERICDISP\r\ndenom \"Anzeige " + std::to_string(i) + "\"\r\nsource \"#" +
                std::to_string(1 + i % 900) +
                "*2\"\r\nposition x=" + std::to_string((i % 40) * 205) +
                " y=" + std::to_string((i / 40) * 55) + "\r\n";
    }
    const QString path = QDir(dir.path()).filePath("gross.melv");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.data(), static_cast<qint64>(text.size()));
    }
    return path;
}

}  // namespace melvort::bench
