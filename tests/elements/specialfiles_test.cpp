// Pictures, sheet backgrounds and recorder files open regular files only: a FIFO, a device or
// a folder is refused at once with the file's name and the reason, and never blocks.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "elements/PictureFile.h"
#include "instruments/ControlsFixture.h"
#include "instruments/FileRec.h"
#include "instruments/Picture.h"

namespace melvort::testing {
namespace {

// Opening a FIFO that nobody holds blocks. Should the code under test block, the guard opens
// the other end of the FIFOs after a second, which releases it, and the test fails instead of
// hanging: a blocked reader sees the end of the file at once, a blocked writer has a reader
// until the guard goes.
class FifoGuard {
  public:
    explicit FifoGuard(std::vector<std::string> fifos) : fifos_(std::move(fifos)) {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (!done_.wait_for(lock, std::chrono::seconds(1), [this] { return finished_; })) {
                fired_ = true;
                for (const std::string& fifo : fifos_) {
                    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                    if (writer >= 0) {
                        ::close(writer);
                    }
                    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
                    if (reader >= 0) {
                        held_.push_back(reader);
                    }
                }
            }
        });
    }
    ~FifoGuard() {
        Finish();
        for (int fd : held_) {
            ::close(fd);
        }
    }
    // True when the guard had to release a blocked open.
    bool Finish() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
        return fired_;
    }

  private:
    std::vector<std::string> fifos_;
    std::vector<int> held_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

class SpecialFiles : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        PictureFileRefused = [this](const QString& text) { refusals << text; };
        TKXFileRec::MayWriteOutside = [](const TKXFileRec&, const QString&, bool) { return true; };
    }
    void TearDown() override {
        PictureFileRefused = nullptr;
        TKXFileRec::MayWriteOutside = nullptr;
        ControlsTest::TearDown();
    }

    QString MakeFifo(const QString& name) {
        const QString path = dir.filePath(name);
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return path;
    }

    QTemporaryDir dir;
    QStringList refusals;
};

TEST_F(SpecialFiles, PicturesAndBackgroundsOpenOnlyRegularFiles) {
    const QString fifo = MakeFifo("bild.png");
    QDir().mkdir(dir.filePath("ordner.png"));
    const struct {
        const char* what;
        QString path;
        const char* reason;
    } files[] = {
        {"FIFO", fifo, "keine gewöhnliche Datei (Gerät, Pipe oder Socket)"},
        {"device", "/dev/zero", "keine gewöhnliche Datei (Gerät, Pipe oder Socket)"},
        {"folder", dir.filePath("ordner.png"), "ein Ordner, keine Datei"},
    };
    const struct {
        const char* what;
        std::function<bool(const QString&)> load;  // true when a picture was taken
    } users[] = {
        {"picture",
         [this](const QString& path) {
             auto* p = Create<TKXPicture>();
             p->SetPicFileOf(1, path.toStdString());
             return !p->Image(1).isNull();
         }},
        {"sheet background",
         [this](const QString& path) {
             First->Background().SetPicFile(path.toStdString());
             return !First->Background().Picture.isNull();
         }},
    };
    for (const auto& user : users) {
        for (const auto& file : files) {
            SCOPED_TRACE(std::string(user.what) + ", " + file.what);
            refusals.clear();
            FifoGuard guard({fifo.toStdString()});
            const bool loaded = user.load(file.path);
            EXPECT_FALSE(guard.Finish()) << "opening blocked";
            EXPECT_FALSE(loaded);
            ASSERT_EQ(refusals.size(), 1);
            EXPECT_EQ(refusals[0], QStringLiteral("Bilddatei „%1“ nicht gelesen: %2.")
                                       .arg(file.path, QString::fromUtf8(file.reason)));
        }
    }
    // A missing picture says nothing, as before: projects move between computers.
    refusals.clear();
    First->Background().SetPicFile(dir.filePath("fehlt.png").toStdString());
    EXPECT_TRUE(refusals.isEmpty());
}

TEST_F(SpecialFiles, RecorderWritesOnlyRegularFiles) {
    const QString fifo = MakeFifo("werte.dat");
    QDir().mkdir(dir.filePath("ordner.dat"));
    const struct {
        const char* what;
        QString path;
        const char* reason;
    } files[] = {
        {"FIFO", fifo, "keine gewöhnliche Datei (Gerät, Pipe oder Socket)"},
        {"device", "/dev/full", "keine gewöhnliche Datei (Gerät, Pipe oder Socket)"},
        {"folder", dir.filePath("ordner.dat"), "ein Ordner, keine Datei"},
    };
    FakeConsole console;
    Terminal.SetConsole(&console);
    // Should a write reach the FIFO, the guard's reader may be gone before it.
    std::signal(SIGPIPE, SIG_IGN);
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        auto* r = Create<TKXFileRec>();
        r->SetSource("#3");
        r->SetFileName(file.path.toStdString());
        console.texts.clear();
        StartRun(true);
        FifoGuard guard({fifo.toStdString()});
        r->StreamStart();
        EXPECT_FALSE(guard.Finish()) << "opening blocked";
        EXPECT_FALSE(r->IsOpen());
        EXPECT_TRUE(r->HasFileError());
        const QString reason = QStringLiteral("Datei kann nicht angelegt werden (%1)")
                                   .arg(QString::fromUtf8(file.reason));
        EXPECT_EQ(r->FileLabel()->text(), "Fehler: " + reason);
        EXPECT_EQ(r->FileLabel()->toolTip(), file.path);
        ASSERT_EQ(console.texts.size(), 1u);
        EXPECT_EQ(
            QString::fromStdString(console.texts[0]),
            QStringLiteral("S\\nDateirekorder \"Rekorder\": %1: %2\\n").arg(reason, file.path));
        r->StreamStop();
    }
    QFileInfo info(fifo);
    EXPECT_FALSE(info.isFile());  // still the FIFO, nothing written into it
}

}  // namespace
}  // namespace melvort::testing
