#include <QApplication>
#include <QLocale>

#include "app/MainForm.h"
#include "app/QtTranslations.h"
#include "core/NumberText.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Numbers are shown with the decimal separator of the user's locale.
    const QString point = QLocale::system().decimalPoint();
    melvort::SetDecimalSeparator(point == QStringLiteral(",") ? ',' : '.');
    melvort::InstallQtTranslations(app, QLocale::system());

    melvort::TMainForm window;
    window.show();
    const QStringList args = QApplication::arguments();
    if (args.size() > 1) {
        window.Files().OpenFile(args.at(1));
    }
    return app.exec();
}
