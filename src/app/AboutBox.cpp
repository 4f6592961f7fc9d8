/*
 * Builds a fixed-size window with version, release date and licence text, and lets the user switch
 * the interface language in it. The constructor creates the widgets without their translatable
 * texts; RetranslateUi fills these in and places the language row, whose widths depend on the
 * language. A pick in the combo box goes through ChooseLanguage, which applies the language first
 * and stores it only if that worked. After a failure the box shows the reason and returns to the
 * language in force.
 */
#include "AboutBox.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "app/CommandLine.h"
#include "app/Language.h"
#include "persistence/DesktopSettings.h"

namespace melvort {

namespace {

#ifndef MELVORT_RELEASE_DATE
// Fallback for a build that defines no date. It must be a string literal in ISO form, since
// ReleaseDate pastes it into QStringLiteral and parses it as such.
#define MELVORT_RELEASE_DATE "2026-12-15"
#endif

// The release date as the build gives it (2026-12-15), written the German way (15.12.2026).
QString ReleaseDate() {
    // A date that does not parse gives an invalid QDate, whose text is empty, so a malformed
    // define shows up as a missing date and not as an error.
    return QDate::fromString(QStringLiteral(MELVORT_RELEASE_DATE), Qt::ISODate)
        .toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

// Qt::Window makes this a window of its own even with a parent, which still owns it.
TAboutBox::TAboutBox(QWidget* parent) : TRetranslating<QWidget>(parent, Qt::Window) {
    setFixedSize(722, 519);

    heading_ = new QLabel(this);
    QFont bold = heading_->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    heading_->setFont(bold);
    heading_->setGeometry(20, 16, 680, 30);

    version_ = new QLabel(this);
    version_->setGeometry(20, 52, 680, 20);
    date_ = new QLabel(this);
    date_->setGeometry(20, 74, 680, 20);

    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setGeometry(20, 104, 682, 360);

    // Each language is named in its own words, so that whoever reads no German finds English.
    languageLabel_ = new QLabel(this);
    languageChoice = new QComboBox(this);
    for (TLanguage language : {TLanguage::German, TLanguage::English}) {
        languageChoice->addItem(
            language == TLanguage::German ? QStringLiteral("Deutsch") : QStringLiteral("English"),
            LanguageCode(language));
    }
    // Sized once the items are in, so the width fits the longer name; RetranslateUi reads this
    // geometry to place the row.
    languageChoice->adjustSize();
    languageFailure = new QLabel(this);
    languageFailure->setWordWrap(true);
    // `activated` comes only from a pick by the user, also when the same item is picked again,
    // which ChooseLanguage has to ignore.
    connect(languageChoice, &QComboBox::activated, this, &TAboutBox::ChooseLanguage);

    closeButton = new QPushButton(this);
    closeButton->setGeometry(602, 476, 100, 30);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Last, because it touches every widget created above.
    RetranslateUi();
}

void TAboutBox::RetranslateUi() {
    setWindowTitle(tr("Über Melvort"));
    heading_->setText(tr("Melvort V%1 (Vorversion)").arg(VersionNumber()));
    version_->setText(tr("Version: V%1").arg(VersionNumber()));
    date_->setText(tr("Veröffentlicht: %1").arg(ReleaseDate()));
    text_->setPlainText(LicenceText());
    // The language row at the bottom left, beside the close button.
    languageLabel_->setText(tr("Sprache:"));
    // The row is laid out from left to right, each step using the previous right edge, so the
    // order matters. QRect::right() is the last pixel inside, hence gaps of 6 and 12 pixels from +
    // 7 and + 13. With a label 50 wide and a box 90 wide, the box starts at 76 and the failure
    // text at 178, 418 wide, which ends 6 pixels before the close button.
    languageLabel_->adjustSize();
    languageLabel_->move(20, 476 + (30 - languageLabel_->height()) / 2);
    languageChoice->move(languageLabel_->geometry().right() + 7,
                         476 + (30 - languageChoice->height()) / 2);
    const int failureLeft = languageChoice->geometry().right() + 13;
    languageFailure->setGeometry(failureLeft, 470, 596 - failureLeft, 42);
    closeButton->setText(tr("Schließen"));
    ShowCurrentLanguage();
}

void TAboutBox::ShowCurrentLanguage() {
    // Setting the index here only mirrors the current state, so the box's signals are held back
    // until the function returns.
    const QSignalBlocker quiet(languageChoice);
    languageChoice->setCurrentIndex(languageChoice->findData(LanguageCode(CurrentLanguage())));
}

void TAboutBox::ChooseLanguage(int index) {
    const QString code = languageChoice->itemData(index).toString();
    const auto language = LanguageFromCode(code);
    // The empty result is tested first, as it must not be dereferenced.
    if (!language || *language == CurrentLanguage()) {
        return;
    }
    if (!ApplyLanguage(*language)) {
        // The two-argument form of arg replaces both places in one pass, so a percent sign in a
        // folder name is not taken for a placeholder.
        languageFailure->setText(tr("Übersetzung „%1“ nicht gefunden in %2.")
                                     .arg(languageChoice->itemText(index),
                                          TranslationFolders().join(QStringLiteral(", "))));
        ShowCurrentLanguage();
        return;
    }
    // RetranslateUi moves the failure label but leaves its text alone, so an old message has to be
    // cleared here.
    languageFailure->clear();
    TDesktopSettings().SetLanguage(code);
}

QString TAboutBox::LicenceText() {
    // The whole text is one translation key: changing a single character of it makes existing
    // translations miss, and the German text appears instead.
    return tr(
        "Melvort ist mit folgenden Bibliotheken gebaut:\n"
        "\n"
        "Qt 6 (Qt Core, Qt GUI, Qt Widgets, Qt Network, Qt Serial Port)\n"
        "  Oberfläche, Dateien, UDP-Sockets und serielle Schnittstellen.\n"
        "  Lizenz: GNU LGPL Version 3 (siehe /usr/share/doc/libqt6core6/copyright\n"
        "  und https://www.qt.io/licensing/).\n"
        "\n"
        "QCustomPlot 2.1\n"
        "  Zeitdiagramme.\n"
        "  Lizenz: GNU GPL Version 3 (siehe /usr/share/doc/libqcustomplot2.1-qt6/copyright\n"
        "  und https://www.qcustomplot.com/).\n"
        "\n"
        "libmosquitto 2\n"
        "  Der MQTT-Anschluss.\n"
        "  Lizenz: Eclipse Public License 2.0 oder Eclipse Distribution License 1.0\n"
        "  (siehe /usr/share/doc/libmosquitto1/copyright).\n"
        "\n"
        "QtKeychain\n"
        "  Passwörter im Schlüsselbund des Systems.\n"
        "  Lizenz: BSD-Lizenz mit 2 Klauseln (siehe /usr/share/doc/libqt6keychain1/copyright).\n"
        "\n"
        "GNU C++-Laufzeitbibliothek (libstdc++) des Compilers GCC\n"
        "  Lizenz: GNU GPL Version 3 mit GCC Runtime Library Exception\n"
        "  (siehe /usr/share/doc/libstdc++6/copyright).\n"
        "\n"
        "Die vollständigen Lizenztexte liegen unter /usr/share/common-licenses/.\n");
}

}  // namespace melvort
