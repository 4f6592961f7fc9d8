// "Aktualisierung": the refresh tick's interval, kept in the project's general section, and
// the activity mark that keeps its 400 ms rhythm whatever the tick.
#include <QComboBox>
#include <QFile>

#include "MainFormFixture.h"
#include "app/Connection.h"
#include "app/ConnectionStatus.h"
#include "app/UndoControl.h"
#include "core/CompilePass.h"

namespace melvort::testing {
namespace {

class RefreshIntervalTest : public MainFormTest {
  protected:
    // As the user picks an entry of the box.
    void Choose(int ms) {
        QComboBox* box = form->Band->refreshInterval;
        const int index = box->findData(ms);
        ASSERT_GE(index, 0) << ms;
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    int Shown() const { return form->Band->refreshInterval->currentData().toInt(); }
    void WriteProject(const QString& path, const QByteArray& general) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("KXGENERAL\r\n" + general + "KXSHEET\r\nname \"Blatt 1\"\r\n");
    }
};

TEST_F(RefreshIntervalTest, OffersTheIntervalsWith400First) {
    QComboBox* box = form->Band->refreshInterval;
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) {
        texts << box->itemText(i);
    }
    EXPECT_EQ(texts, (QStringList{"400 ms", "200 ms", "100 ms", "50 ms", "33 ms", "16 ms"}));
    EXPECT_EQ(Shown(), 400);
    EXPECT_EQ(form->Connection().RefreshInterval(), 400);
    EXPECT_EQ(form->CompilePass().TickInterval(), 400);
}

// At 400 ms a saved file has exactly the general section it had before the option existed.
TEST_F(RefreshIntervalTest, TheDefaultWritesNoKey) {
    const QString path = Path("alt.melv");
    SaveAs(path);
    EXPECT_TRUE(
        ReadAll(path).startsWith("KXGENERAL\r\nshowCompileState true\r\nconsoleActive "
                                 "false\r\nautoReconnect true\r\nKXCOMPORT\r\n"));
    Choose(16);
    Choose(400);
    SaveAs(path);
    EXPECT_FALSE(ReadAll(path).contains("refreshInterval"));
}

TEST_F(RefreshIntervalTest, EveryChoiceSurvivesSavingAndOpening) {
    for (int ms : TConnection::kRefreshChoices) {
        SCOPED_TRACE(ms);
        const QString path = Path(QStringLiteral("takt%1.melv").arg(ms));
        Choose(ms);
        EXPECT_EQ(form->Connection().RefreshInterval(), ms);
        EXPECT_EQ(form->Connection().RefreshTimer().interval(), ms);
        EXPECT_EQ(form->CompilePass().TickInterval(), ms);
        SaveAs(path);
        EXPECT_EQ(ReadAll(path).contains(QStringLiteral("refreshInterval %1\r\n").arg(ms).toUtf8()),
                  ms != 400);
        Choose(ms == 16 ? 200 : 16);
        Open(path);
        EXPECT_EQ(Shown(), ms);
        EXPECT_EQ(form->Connection().RefreshInterval(), ms);
        EXPECT_EQ(form->CompilePass().TickInterval(), ms);
    }
}

// A file without the key loads with 400 whatever was set before; an interval that is not
// offered becomes the nearest offered one; a value that is no number leaves the default.
TEST_F(RefreshIntervalTest, FilesWithoutOrWithOddValues) {
    struct Case {
        const char* name;
        QByteArray general;
        int expected;
    } cases[] = {
        {"without the key", "showCompileState true\r\n", 400},
        {"offered", "refreshInterval 33\r\n", 33},
        {"between two", "refreshInterval 20\r\n", 16},
        {"too short", "refreshInterval 0\r\n", 16},
        {"negative", "refreshInterval -5\r\n", 16},
        {"too long", "refreshInterval 100000\r\n", 400},
        {"no number", "refreshInterval schnell\r\n", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Path(QStringLiteral("%1.melv").arg(c.name));
        WriteProject(path, c.general);
        Choose(50);
        Open(path);
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(Shown(), c.expected);
        EXPECT_EQ(form->Connection().RefreshInterval(), c.expected);
    }
}

TEST_F(RefreshIntervalTest, ChoosingIsAnEditThatUndoTakesBack) {
    Choose(33);
    EXPECT_TRUE(form->Undo().CanUndo());
    form->Undo().Undo();
    EXPECT_EQ(Shown(), 400);
    EXPECT_EQ(form->Connection().RefreshInterval(), 400);
    form->Undo().Redo();
    EXPECT_EQ(Shown(), 33);
}

// At 16 ms the tick comes 25 times as often, the activity mark blinks as it does at 400 ms:
// counted on a clock moved by 16 ms per tick.
TEST_F(RefreshIntervalTest, TheActivityMarkKeepsItsRhythmAt16Ms) {
    Choose(16);
    int64_t now = 5000;
    form->CompilePass().NowMs = [&now] { return now; };
    TActivityMark* alive = form->Status->Alive;
    // What the mark paints, not only what it holds.
    auto white = [alive] { return alive->grab().toImage().pixelColor(2, 2) == QColor(Qt::white); };
    std::vector<int> toggledAtTick;
    bool last = white();
    for (int tick = 0; tick < 250; ++tick, now += 16) {
        form->CompilePass().RefreshTick();
        if (white() != last) {
            last = white();
            toggledAtTick.push_back(tick);
        }
    }
    ASSERT_EQ(toggledAtTick.size(), 10u);  // 4 s: ten 400 ms steps
    for (size_t i = 1; i < toggledAtTick.size(); ++i) {
        EXPECT_EQ(toggledAtTick[i] - toggledAtTick[i - 1], 25);
    }
}

}  // namespace
}  // namespace melvort::testing
