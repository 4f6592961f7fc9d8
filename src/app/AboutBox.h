#pragma once

#include <QWidget>

#include "properties/Retranslating.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace melvort {

// "Über Melvort": version, release date and the libraries Melvort is built with, with where
// their licence terms can be read, and the choice of the interface's language. Shown without
// blocking the main window.
class TAboutBox : public TRetranslating<QWidget> {
    Q_OBJECT
  public:
    explicit TAboutBox(QWidget* parent = nullptr);
    static QString LicenceText();

    QPushButton* closeButton = nullptr;  // "Schließen"
    // "Sprache:" with "Deutsch" and "English"; each item's data is its language code. A choice
    // applies at once and is kept in the desktop settings.
    QComboBox* languageChoice = nullptr;
    // Says when a translation could not be loaded; empty otherwise.
    QLabel* languageFailure = nullptr;

  protected:
    void RetranslateUi() override;

  private:
    void ChooseLanguage(int index);
    void ShowCurrentLanguage();

    QLabel* heading_ = nullptr;
    QLabel* version_ = nullptr;
    QLabel* date_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QLabel* languageLabel_ = nullptr;
};

}  // namespace melvort
