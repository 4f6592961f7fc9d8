// Files of 10 MB of the kinds that used to take gigabytes or never end: each opens up to the
// panel's bounds, or is refused, and the process's peak memory while opening stays under 1 GB. The
// progress shown while opening, and its dialog.
#include <QProgressDialog>
#include <fstream>
#include <string>

#include "MainFormFixture.h"
#include "core/ReadProjectFile.h"
#include "elements/PanelBounds.h"

namespace melvort {
namespace {

using testing::MainFormTest;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The peak of the process's resident memory since the last ResetPeakMemory, in bytes; 0 where
// the system does not tell.
size_t PeakMemory() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            size_t kb = 0;
            status >> kb;
            return kb * 1024;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

class LargeFilesTest : public MainFormTest {
  protected:
    static constexpr size_t kTenMegabytes = 10 * 1024 * 1024;

    // A file of 10 MB: `head` once, then `unit` as often as it fits; `units` says how often.
    QString WriteLarge(const std::string& head, const std::string& unit, size_t& units) {
        std::string text = head;
        text.reserve(kTenMegabytes);
        units = 0;
        while (text.size() + unit.size() <= kTenMegabytes) {
            text += unit;
            ++units;
        }
        const QString path = Path("gross.melv");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }

    size_t ElementCount() const {
        size_t count = 0;
        for (const TSheet* sheet : WS().SheetList) {
            count += sheet->Elements.size();
        }
        return count;
    }
};

TEST_F(LargeFilesTest, TenMegabyteFilesOpenWithinTheBoundsAndAGigabyte) {
    if (kSanitized) {
        GTEST_SKIP() << "the sanitizers multiply memory and time; the plain build checks both";
    }
    const std::string fullChartSheet = "KXSHEET\r\n" + [] {
        std::string charts;
        for (size_t i = 0; i < TPanelBounds::kMaxElementsPerSheet; ++i) {
            charts += "KXTIMECHART\r\n";
        }
        return charts;
    }();
    // Sheets: 0 for as many as the file has units, at most the bound.
    struct Case {
        const char* what;
        std::string head;
        std::string unit;
        size_t sheets;
        size_t elements;
    };
    const std::vector<Case> cases = {
        {"sheets", "", "KXSHEET\r\n", TPanelBounds::kMaxSheets, 0},
        {"LEDs", "", "KXLED\r\n", 1, TPanelBounds::kMaxElementsPerSheet},
        {"time charts", "", "KXTIMECHART\r\n", 1, TPanelBounds::kMaxElementsPerSheet},
        {"sheets full of time charts", "", fullChartSheet, 0, TPanelBounds::kMaxElements},
        {"one element with a million keys", "KXLED\r\n", "denom \"L\"\r\n", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t units = 0;
        const QString path = WriteLarge(c.head, c.unit, units);
        const size_t sheets = c.sheets != 0 ? c.sheets : std::min(units, TPanelBounds::kMaxSheets);
        form->Files().NewProject();
        messages.clear();
        const bool measured = ResetPeakMemory();
        Open(path);
        QApplication::processEvents();
        form->grab();
        EXPECT_EQ(WS().SheetList.size(), sheets);
        EXPECT_EQ(ElementCount(), c.elements);
        // Each either opened whole or said what it left out.
        EXPECT_LE(messages.size(), 1);
        if (measured) {
            EXPECT_LT(PeakMemory(), size_t{1} << 30);
        }
    }
    form->Files().NewProject();
}

TEST_F(LargeFilesTest, AFileLargerThanTheReaderTakesIsRefused) {
    const QString path = Path("zu-gross.melv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(static_cast<qint64>(kMaxProjectFileBytes) + 1));
    f.close();
    Open(path);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.front().contains("Die Datei ist größer als"))
        << messages.front().toStdString();
    EXPECT_EQ(WS().SheetList.size(), 1u);
}

TEST(OpenProgressDialog, ShowsAfterHalfASecondAndCancels) {
    TOpenProgressDialog progress(nullptr, QStringLiteral("/tmp/werk/anlage.melv"));
    QProgressDialog& dialog = progress.Dialog();
    EXPECT_EQ(dialog.minimumDuration(), 500);
    EXPECT_EQ(dialog.labelText(), QStringLiteral("„anlage.melv“ wird geöffnet …"));
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(progress.Step(10, 100));
    dialog.cancel();
    EXPECT_FALSE(progress.Step(20, 100));
}

}  // namespace
}  // namespace melvort
