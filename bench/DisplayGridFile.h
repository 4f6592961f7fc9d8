#pragma once

// A project file of numeric displays in a grid, 40 to a row, written as the program writes it.
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace melvort::bench {

inline QString WriteDisplayGrid(const QTemporaryDir& dir, int count) {
    std::string text = "KXSHEET\r\nname \"Blatt 1\"\r\n";
    for (int i = 0; i < count; ++i) {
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
