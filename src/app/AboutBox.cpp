#include "AboutBox.h"

#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/CommandLine.h"

namespace melvort {

namespace {

#ifndef MELVORT_RELEASE_DATE
#define MELVORT_RELEASE_DATE "2026-12-15"
#endif

// The release date as the build gives it (2026-12-15), written the German way (15.12.2026).
QString ReleaseDate() {
    return QDate::fromString(QStringLiteral(MELVORT_RELEASE_DATE), Qt::ISODate)
        .toString(QStringLiteral("dd.MM.yyyy"));
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Über Melvort"));
    setFixedSize(722, 519);

    auto* heading =
        new QLabel(QStringLiteral("Melvort V%1 (Vorversion)").arg(VersionNumber()), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    heading->setFont(bold);
    heading->setGeometry(20, 16, 680, 30);

    auto* version = new QLabel(QStringLiteral("Version: V%1").arg(VersionNumber()), this);
    version->setGeometry(20, 52, 680, 20);
    auto* date = new QLabel(QStringLiteral("Veröffentlicht: ") + ReleaseDate(), this);
    date->setGeometry(20, 74, 680, 20);

    auto* text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    text->setPlainText(LicenceText());
    text->setGeometry(20, 104, 682, 360);

    closeButton = new QPushButton(QStringLiteral("Schließen"), this);
    closeButton->setGeometry(602, 476, 100, 30);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

QString TAboutBox::LicenceText() {
    return QStringLiteral(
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
        "GNU C++-Laufzeitbibliothek (libstdc++) des Compilers GCC\n"
        "  Lizenz: GNU GPL Version 3 mit GCC Runtime Library Exception\n"
        "  (siehe /usr/share/doc/libstdc++6/copyright).\n"
        "\n"
        "Die vollständigen Lizenztexte liegen unter /usr/share/common-licenses/.\n");
}

}  // namespace melvort
