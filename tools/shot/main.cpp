// Takes the README's screenshot: opens a project on Qt's offscreen platform, shows its run page
// with a set of received values, and saves the window as a PNG.
//   melvort-shot PROJECT OUT.png [--page=N] [COMMAND ...]
// Each COMMAND (such as "#5F7,5;") is decoded as if a device had sent it. --page=N shows the
// page of mode tab N instead of the run page (1 is "Bearbeiten").
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <cstdio>

#include "app/MainForm.h"
#include "core/NumberText.h"
#include "elements/TabBar.h"
#include "persistence/ScratchSettings.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: melvort-shot PROJECT OUT.png [COMMAND ...]\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window remembers its place on close; the user's own Melvort keeps its own.
    const melvort::TScratchSettings settings;
    melvort::SetDecimalSeparator(',');
    melvort::TMainForm window;
    window.ShowMessage = [](const QString& text) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    };
    window.resize(1280, 760);
    window.show();
    window.Files().OpenFile(QString::fromLocal8Bit(argv[1]));
    int first = 3;
    int page = 0;  // "Ausführen"
    if (argc > 3 && QByteArray(argv[3]).startsWith("--page=")) {
        page = QByteArray(argv[3]).mid(7).toInt();
        first = 4;
    }
    window.ModeBar->SelectTab(page);
    QTest::qWait(50);
    for (int i = first; i < argc; ++i) {
        bool forwarded = false;
        melvort::TDecodeLockGuard lock(window.Terminal().DecodeLock());
        window.Terminal().Decode(argv[i], nullptr, forwarded);
    }
    window.CompilePass().RefreshTick();
    QTest::qWait(100);
    if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
