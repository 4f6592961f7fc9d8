#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace melvort {

// "Über Melvort": version, release date and the libraries Melvort is built with, with where
// their licence terms can be read. Shown without blocking the main window.
class TAboutBox : public QWidget {
    Q_OBJECT
  public:
    explicit TAboutBox(QWidget* parent = nullptr);
    static QString LicenceText();

    QPushButton* closeButton = nullptr;  // "Schließen"
};

}  // namespace melvort
