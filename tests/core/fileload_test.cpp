/*
 * Drives the project-file engine `TFileLoad` through whole texts and real files, using fake
 * elements whose properties cover the key kinds the engine offers. `FakeProject` registers the
 * sections and their accessors, owns the objects that reading creates and hands them back in the
 * same order for writing, so a test can load, inspect, save and compare. Early tests work on text
 * in memory; the `FileOnDisk` ones use a temporary folder to check what a save or load leaves
 * behind. The decimal separator lives outside these objects, so tests that write or compare reals
 * set it through a guard that puts it back.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <ostream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/FileLoad.h"
#include "core/NumberText.h"
#include "core/ReadProjectFile.h"

#if __has_include(<unistd.h>)
#include <unistd.h>
// Gates the part of the in-place test that calls `geteuid`, because a folder without write
// permission means nothing to root.
#define MELVORT_HAVE_UNISTD 1
#endif
#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#include <unistd.h>
#include <csignal>
// Gates the half-way write failure test, which needs `getrlimit`, `setrlimit` and `SIGXFSZ`.
#define MELVORT_HAVE_RLIMIT 1
#endif
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace melvort {
namespace {

namespace fs = std::filesystem;

// --- A fake element with a property of every kind, and a project of such elements

constexpr int kNumbered = 3;

// Plain values behind the fake's keys. A test builds the expected result by starting from a
// default `Props` and changing what the line should change, so a field that was touched by mistake
// shows up in the comparison. Changing a default here shifts the expectations of many tests, such
// as the "F2" that stands for an untouched `decimal`.
struct Props {
    std::string name = "Anzeige";
    std::string source = "#5+1";
    int32_t left = 10;
    int32_t top = 20;
    bool showName = false;
    bool fixedDecimal = true;
    int32_t decimal = 2;
    double scale = 1.5;
    // Not the default TFontSpec, so that a font line that is read shows whether it replaced it.
    TFontSpec font{"Liberation Mono", 14, 0x00123456, true, false, false, false};
    TColor back = 0x00FFFFFF;
    int32_t orientation = 0;  // "horz", "vert"
    // Starts at the full number, so that saving a default fake writes each numbered key. A smaller
    // value switches the keys from that index on off.
    int32_t count = kNumbered;
    std::array<std::string, kNumbered> captions{"eins", "zwei", "drei"};
    std::array<TColor, kNumbered> colors{0x000000FF, 0x0000FF00, 0x00FF0000};

    // Compares member by member, including `scale` as a double. A NaN there makes two otherwise
    // equal objects differ, so NaN needs a test of its own.
    bool operator==(const Props&) const = default;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it when an `EXPECT_EQ` on
// `Props` fails. A new field in `Props` should be added here too, or a mismatch in it prints two
// identical-looking values.
void PrintTo(const Props& p, std::ostream* os) {
    *os << "{name=" << p.name << " source=" << p.source << " pos=" << p.left << "," << p.top
        << " showName=" << p.showName << " fixedDecimal=" << p.fixedDecimal
        << " decimal=" << p.decimal << " scale=" << p.scale << " font=" << p.font.Name << "/"
        << p.font.Size << "/" << p.font.Color << "/" << p.font.Bold << p.font.Italic
        << p.font.Underline << p.font.StrikeOut << " back=" << p.back
        << " orientation=" << p.orientation << " count=" << p.count << " captions=";
    for (const auto& c : p.captions) {
        *os << c << ";";
    }
    *os << " colors=";
    for (auto c : p.colors) {
        *os << c << ";";
    }
    *os << "}";
}

class TFake : public TFileObject {
  public:
    Props p;
    // Filled by the two setters of the `position` key. It shows order and absence of calls, which
    // the final values of `left` and `top` cannot.
    std::vector<std::string> calls;  // position setter calls, in order

    // `GetName` to `SetDecimal` exist so that `Bind` is also used with member function pointers;
    // the other keys pass lambdas.
    const std::string& GetName() const { return p.name; }
    void SetName(const std::string& v) { p.name = v; }
    int32_t GetDecimal() const { return p.decimal; }
    void SetDecimal(int32_t v) { p.decimal = v; }
};

class TSheetObj : public TFileObject {
  public:
    std::string name = "Blatt";
};

// A small project with two kinds of section. The accessors and factories registered in the
// constructor capture `this`, so an instance has to stay at its address for as long as the engine
// is used.
class FakeProject {
  public:
    // Pairs an object with the set that describes it, since writing needs both. The set pointer
    // does not own anything: it refers to a set registered with `engine` and must not outlive it.
    struct Item {
        const TFLSet* set;
        std::unique_ptr<TFileObject> object;
    };

    FakeProject() {
        // The factory reads `sheetSet` when a section is met, not when it is registered, so it may
        // refer to the pointer that this same statement is about to fill. The reference from
        // `AddSet` is kept across the later registration of KXFAKE and has to stay valid through
        // it.
        sheetSet = &engine.AddSet("KXSHEET", [this] { return Add<TSheetObj>(*sheetSet); });
        sheetSet->AddString(
            "name", Bind<TSheetObj>([](TSheetObj& s) { return s.name; },
                                    [](TSheetObj& s, const std::string& v) { s.name = v; }));

        // The order of the `Add...` calls below is the order of the lines in a saved section.
        // `SectionTextIsExact` depends on it, and the `count` key depends on it as well.
        TFLSet& s = engine.AddSet("KXFAKE", [this] { return Add<TFake>(*fakeSet); });
        fakeSet = &s;
        s.AddString("denom", Bind<TFake>(&TFake::GetName, &TFake::SetName));
        s.AddString("source", Bind<TFake>([](TFake& f) { return f.p.source; },
                                          [](TFake& f, const std::string& v) { f.p.source = v; }));
        // One key with two accessor pairs, x first and then y. Both setters record their call, so
        // a test can tell "neither was set" from "set to the old value".
        s.AddIntXY("position",
                   Bind<TFake>([](TFake& f) { return f.p.left; },
                               [](TFake& f, int32_t v) {
                                   f.p.left = v;
                                   f.calls.push_back("left=" + std::to_string(v));
                               }),
                   Bind<TFake>([](TFake& f) { return f.p.top; },
                               [](TFake& f, int32_t v) {
                                   f.p.top = v;
                                   f.calls.push_back("top=" + std::to_string(v));
                               }));
        s.AddBool("showName", Bind<TFake>([](TFake& f) { return f.p.showName; },
                                          [](TFake& f, bool v) { f.p.showName = v; }));
        s.AddBool("fixedDecimal", Bind<TFake>([](TFake& f) { return f.p.fixedDecimal; },
                                              [](TFake& f, bool v) { f.p.fixedDecimal = v; }));
        s.AddInteger("decimal", Bind<TFake>(&TFake::GetDecimal, &TFake::SetDecimal));
        s.AddReal("scale", Bind<TFake>([](TFake& f) { return f.p.scale; },
                                       [](TFake& f, double v) { f.p.scale = v; }));
        s.AddFont("font", Bind<TFake>([](TFake& f) { return f.p.font; },
                                      [](TFake& f, const TFontSpec& v) { f.p.font = v; }));
        s.AddColor("bckGndColor", Bind<TFake>([](TFake& f) { return f.p.back; },
                                              [](TFake& f, TColor v) { f.p.back = v; }));
        // The position of a word in the list is the stored value: "horz" is 0 and "vert" is 1. A
        // value outside the list has no word, as the writing test shows with 7.
        s.AddEnum("orientation", {"horz", "vert"},
                  Bind<TFake>([](TFake& f) { return f.p.orientation; },
                              [](TFake& f, int32_t v) { f.p.orientation = v; }));
        // As a switch does: the count's getter, written before the numbered keys, switches
        // the keys beyond the count off.
        s.AddInteger("count", Bind<TFake>(
                                  [this](TFake& f) {
                                      // A getter with a side effect. With `count` 2, indexes 0 and
                                      // 1 are enabled and index 2 is disabled, before the engine
                                      // comes to those keys. Registering `count` after the
                                      // numbered keys would make them follow the count of the
                                      // object written before. The flags belong to the set, not to
                                      // one object, so they are recomputed for each fake.
                                      for (int i = 0; i < kNumbered; ++i) {
                                          captionKeys[i]->Enabled = i < f.p.count;
                                          colorKeys[i]->Enabled = i < f.p.count;
                                      }
                                      return f.p.count;
                                  },
                                  [](TFake& f, int32_t v) { f.p.count = v; }));
        // One accessor pair for each numbered family; CurrentIndex says which item.
        auto caption = Bind<TFake>(
            [](TFake& f) { return f.p.captions.at(static_cast<size_t>(CurrentIndex())); },
            [](TFake& f, const std::string& v) {
                // `at` throws when the current index lies outside 0 to 2; a negative index becomes
                // a huge `size_t` and throws as well.
                f.p.captions.at(static_cast<size_t>(CurrentIndex())) = v;
            });
        auto color = Bind<TFake>(
            [](TFake& f) { return f.p.colors.at(static_cast<size_t>(CurrentIndex())); },
            [](TFake& f, TColor v) { f.p.colors.at(static_cast<size_t>(CurrentIndex())) = v; });
        for (int i = 0; i < kNumbered; ++i) {
            // The last argument is the index that `CurrentIndex` reports while the shared
            // accessors run for this key. The returned address is kept for the `count` getter, so
            // the key objects must not move when more keys are added.
            captionKeys[i] = &s.AddString("caption" + std::to_string(i), caption, i);
            colorKeys[i] = &s.AddColor("color" + std::to_string(i), color, i);
        }
    }

    template <class T>
    T* Add(const TFLSet& set) {
        // Logged for direct calls from a test too, not just for sections met while reading. Tests
        // that compare the log therefore read into a project to which they have added nothing
        // themselves.
        log.push_back(set.Name);
        auto object = std::make_unique<T>();
        // Taken before ownership moves into `items`. The pointer stays good when the vector grows,
        // because growing moves the `unique_ptr` and not the object it owns.
        T* raw = object.get();
        items.push_back({&set, std::move(object)});
        return raw;
    }

    TFake& AddFake() { return *Add<TFake>(*fakeSet); }

    // Picks the fakes out in creation order and leaves sheets out, so `Fakes()[i]` is the i-th
    // fake even when sheets stand between them. The pointers are borrowed and end with `items`.
    std::vector<TFake*> Fakes() const {
        std::vector<TFake*> out;
        for (const auto& it : items) {
            if (auto* f = dynamic_cast<TFake*>(it.object.get())) {
                out.push_back(f);
            }
        }
        return out;
    }

    // Writes the objects in the order of `items`, which is how section order survives a round
    // trip. The returned function captures `this` and looks at `items` when it runs, so objects
    // added after `Writer()` is called are still written.
    TFileLoad::ProjectWriter Writer() {
        return [this](TFileLoad& fl) {
            for (const auto& it : items) {
                fl.WriteSet(*it.set, *it.object);
            }
        };
    }

    // Goes through the same writer as `SaveFile`, which lets the disk tests use its result as the
    // expected file content.
    std::string Save() { return engine.SaveText(Writer()); }

    // The objects read, in order: "F" and the decimal for a fake, "S(name)" for a sheet.
    std::string Describe() const {
        // For example a sheet "Blatt 1" followed by fakes with decimals 2 and -1 gives "S(Blatt 1)
        // F2 F-1". An empty project gives an empty string.
        std::string out;
        for (const auto& it : items) {
            if (!out.empty()) {
                out += " ";
            }
            if (auto* f = dynamic_cast<TFake*>(it.object.get())) {
                out += "F" + std::to_string(f->p.decimal);
            } else if (auto* sh = dynamic_cast<TSheetObj*>(it.object.get())) {
                out += "S(" + sh->name + ")";
            }
        }
        return out;
    }

    // Declared first, so it is destroyed last: the set and key pointers below and the `set` in
    // each item point into it.
    TFileLoad engine;
    TFLSet* sheetSet = nullptr;
    TFLSet* fakeSet = nullptr;
    // Indexed by the number in the key name. Filled once in the constructor, then used to switch
    // keys on and off.
    std::array<TFLEString*, kNumbered> captionKeys{};
    std::array<TFLEColor*, kNumbered> colorKeys{};
    std::vector<Item> items;
    std::vector<std::string> log;  // sections whose GetItem ran, in order
};

// Reads one fake section made of `lines` and returns the fake.
Props LoadFake(const std::string& lines) {
    // A fresh project for each call, so nothing read earlier can influence the result.
    FakeProject project;
    project.engine.LoadText("KXFAKE\r\n" + lines + "\r\n");
    auto fakes = project.Fakes();
    // `ASSERT_EQ` cannot be used in a function that returns a value, so the check is recorded and
    // the next line falls back to a default `Props` instead of indexing an empty vector.
    EXPECT_EQ(fakes.size(), 1u);
    return fakes.empty() ? Props{} : fakes[0]->p;
}

// Sets the decimal separator for one scope and restores the former one in the destructor, also
// when an `ASSERT` leaves the test early. Without it the separator of one test would leak into the
// next one run in the same process.
class SeparatorGuard {
  public:
    explicit SeparatorGuard(char c) : old_(DecimalSeparator()) { SetDecimalSeparator(c); }
    ~SeparatorGuard() { SetDecimalSeparator(old_); }

  private:
    char old_;
};

// --- Key lines

struct KeyCase {
    const char* line;
    // Applied to a default `Props` to build the expectation, never to the object that was read.
    std::function<void(Props&)> effect;  // nullptr: the line changes nothing
};

TEST(FileKeyLines, ReadEachKindByItsRules) {
    SeparatorGuard sep('.');
    // Each line is read alone into a fresh fake. A rejected line must leave the property at its
    // default and must not stop the load. The accepted forms differ by kind: a text needs one
    // blank, an opening quote and a quote as the last character, and keeps quotes in between;
    // integers take a minus but no plus, blank or overflow beyond 32 bits; booleans look at the
    // first letters, so "trueish" is true.
    const KeyCase cases[] = {
        // TFLEString
        {"denom", nullptr},
        {"denom ", nullptr},
        {"denom \"Tank 1\"", [](Props& p) { p.name = "Tank 1"; }},
        {"denom \"  inner  blanks\"", [](Props& p) { p.name = "  inner  blanks"; }},
        {"denom \"", [](Props& p) { p.name = ""; }},
        {"denom \"\"", [](Props& p) { p.name = ""; }},
        {"denom \"say \"hi\"\"", [](Props& p) { p.name = "say \"hi\""; }},
        {"denom \"Grad \xC2\xB0"
         "C\"",
         [](Props& p) {
             // The literal is split before the C because a hex escape takes in every hex digit
             // that follows it. Joined up, the last escape would run on into the C and no longer
             // be a single byte.
             p.name =
                 "Grad \xC2\xB0"
                 "C";
         }},
        {"denom Tank", nullptr},
        {"denom \"Tank", nullptr},
        {"denom Tank\"", nullptr},
        {"denom  \"Tank\"", nullptr},
        {"denomination \"Tank\"", nullptr},
        {" denom \"Tank\"", nullptr},
        // TFLEIntXY
        {"position x=5 y=10", [](Props& p) { p.left = 5, p.top = 10; }},
        {"position x=-5 y=10", [](Props& p) { p.left = -5, p.top = 10; }},
        {"position x=5 y=-10", [](Props& p) { p.left = 5, p.top = -10; }},
        {"position x=-2147483648 y=2147483647",
         [](Props& p) { p.left = std::numeric_limits<int32_t>::min(), p.top = 2147483647; }},
        {"position x=+5 y=10", nullptr},
        {"position x=--5 y=10", nullptr},
        {"position x=- y=10", nullptr},
        {"position x=5 y=-", nullptr},
        {"position x=5", nullptr},
        {"position x=5 ", nullptr},
        {"position x=5 y=", nullptr},
        {"position x= y=10", nullptr},
        {"position y=10 x=5", nullptr},
        {"position x=2147483648 y=1", nullptr},
        {"position x=1 y=-2147483649", nullptr},
        // TFLEBool
        {"showName true", [](Props& p) { p.showName = true; }},
        {"showName trueish", [](Props& p) { p.showName = true; }},
        {"showName TRUE", nullptr},
        {"showName yes", nullptr},
        {"fixedDecimal false", [](Props& p) { p.fixedDecimal = false; }},
        {"fixedDecimal falsehood", [](Props& p) { p.fixedDecimal = false; }},
        {"fixedDecimal False", nullptr},
        // TFLEInteger
        {"decimal 7", [](Props& p) { p.decimal = 7; }},
        {"decimal 007", [](Props& p) { p.decimal = 7; }},
        {"decimal -3", [](Props& p) { p.decimal = -3; }},
        {"decimal 2147483647", [](Props& p) { p.decimal = 2147483647; }},
        {"decimal -2147483648", [](Props& p) { p.decimal = std::numeric_limits<int32_t>::min(); }},
        {"decimal 2147483648", nullptr},
        {"decimal -2147483649", nullptr},
        {"decimal +3", nullptr},
        {"decimal --3", nullptr},
        {"decimal -", nullptr},
        {"decimal 3 ", nullptr},
        {"decimal  3", nullptr},
        {"decimal 3.0", nullptr},
        {"decimal 0x10", nullptr},
        // TFLEReal
        {"scale 0,25", [](Props& p) { p.scale = 0.25; }},
        {"scale 0.25", [](Props& p) { p.scale = 0.25; }},
        {"scale -1E3", [](Props& p) { p.scale = -1000; }},
        {"scale 1,5e-3", [](Props& p) { p.scale = 0.0015; }},
        {"scale +Inf", [](Props& p) { p.scale = std::numeric_limits<double>::infinity(); }},
        {"scale -Inf", [](Props& p) { p.scale = -std::numeric_limits<double>::infinity(); }},
        {"scale 1,2.3", nullptr},
        {"scale 1 000", nullptr},
        {"scale abc", nullptr},
        // TFLEColor
        {"bckGndColor $000000FF", [](Props& p) { p.back = 0xFF; }},
        {"bckGndColor $80000005", [](Props& p) { p.back = 0x80000005; }},
        {"bckGndColor $ff", [](Props& p) { p.back = 0xFF; }},
        {"bckGndColor 255", [](Props& p) { p.back = 255; }},
        {"bckGndColor +16", [](Props& p) { p.back = 16; }},
        {"bckGndColor -1", [](Props& p) { p.back = 0xFFFFFFFF; }},
        {"bckGndColor $123456789", nullptr},
        {"bckGndColor $", nullptr},
        {"bckGndColor $-1", nullptr},
        {"bckGndColor $FFG", nullptr},
        {"bckGndColor 0xFF", nullptr},
        {"bckGndColor +-1", nullptr},
        {"bckGndColor 2147483648", nullptr},
        // TFLEEnum
        {"orientation vert", [](Props& p) { p.orientation = 1; }},
        {"orientation VERT", [](Props& p) { p.orientation = 1; }},
        {"orientation Horz", [](Props& p) { p.orientation = 0; }},
        {"orientation vertical", nullptr},
        {"orientation 1", nullptr},
        // Numbered keys sharing one accessor pair
        {"caption1 \"Mitte\"", [](Props& p) { p.captions[1] = "Mitte"; }},
        {"color2 $00000001", [](Props& p) { p.colors[2] = 1; }},
        // No key
        {"unknownKey 5", nullptr},
        {"decimal", nullptr},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.line);
        Props expected;
        if (c.effect) {
            c.effect(expected);
        }
        // Compares the whole object, so a line that reached the right property but also disturbed
        // another one fails.
        EXPECT_EQ(LoadFake(c.line), expected);
    }
}

// NaN is unequal to itself, so the comparison used by the table above could never pass for it.
TEST(FileKeyLines, NotANumberComesBack) {
    Props p = LoadFake("scale Nan");
    EXPECT_TRUE(std::isnan(p.scale));
}

// The recorded calls show that both numbers are parsed before either setter runs. "x=1
// y=99999999999" has a good x, yet y does not fit 32 bits, so `left` is not set either.
TEST(FileKeyLines, IntXYSetsXThenYOrNeither) {
    const struct {
        const char* line;
        std::vector<std::string> calls;
    } cases[] = {
        {"position x=5 y=10", {"left=5", "top=10"}},
        {"position x=-5 y=-10", {"left=-5", "top=-10"}},
        {"position x=120", {}},
        {"position x=1 y=99999999999", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        FakeProject project;
        project.engine.LoadText(std::string("KXFAKE\n") + c.line + "\n");
        ASSERT_EQ(project.Fakes().size(), 1u);
        EXPECT_EQ(project.Fakes()[0]->calls, c.calls);
    }
}

TEST(FileKeyLines, EveryEntryWithTheKeyGetsTheLine) {
    // Two entries under one key both read it: reading does not stop at the first match.
    TFileLoad engine;
    // The section hands out this one object, which stays owned by the test. The first `level`
    // entry stores into it and the second into the local variable, so each entry's read can be
    // seen separately.
    TFake fake;
    int second = 0;
    TFLSet& set = engine.AddSet("KXTWO", [&] { return &fake; });
    set.AddInteger("level", Bind<TFake>(&TFake::GetDecimal, &TFake::SetDecimal));
    set.AddInteger("level", Bind<TFake>([&](TFake&) { return second; },
                                        [&](TFake&, int32_t v) { second = v; }));
    engine.LoadText("KXTWO\nlevel 4\n");
    EXPECT_EQ(fake.p.decimal, 4);
    EXPECT_EQ(second, 4);
}

// --- Fonts

TEST(FileFont, WrittenFormAndStyleWords) {
    // The four flags at the end of each font are bold, italic, underlined and struck out, in that
    // order. The written words follow the same order, separated by commas, and without a flag the
    // `style=` part is missing altogether.
    const struct {
        TFontSpec font;
        const char* text;
    } cases[] = {
        {{"Segoe UI", 10, 0, true, true, false, false},
         "font name=\"Segoe UI\" size=10 color=$00000000 style=bold,italic"},
        {{"Arial", 12, 0x00FF8000, false, false, false, false},
         "font name=\"Arial\" size=12 color=$00FF8000"},
        // The word "strikeout" stands for underlined text and "underline" for struck-out text.
        {{"Arial", 9, 0xFF, false, false, true, false},
         "font name=\"Arial\" size=9 color=$000000FF style=strikeout"},
        {{"Arial", 9, 0xFF, false, false, false, true},
         "font name=\"Arial\" size=9 color=$000000FF style=underline"},
        {{"Arial", 9, 0xFF, true, true, true, true},
         "font name=\"Arial\" size=9 color=$000000FF style=bold,italic,strikeout,underline"},
        {{"Arial", 9, 0xFF, false, true, false, true},
         "font name=\"Arial\" size=9 color=$000000FF style=italic,underline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FakeProject project;
        project.AddFake().p.font = c.font;
        std::string text = project.Save();
        // The line ends on both sides are part of the search, so text left over after the colour
        // or the style would make it fail.
        EXPECT_NE(text.find(std::string("\r\n") + c.text + "\r\n"), std::string::npos) << text;

        FakeProject back;
        back.engine.LoadText(text);
        ASSERT_EQ(back.Fakes().size(), 1u);
        // Reading swaps the two words back in the same way as writing swaps them, so the flags
        // come back unchanged.
        EXPECT_EQ(back.Fakes()[0]->p.font, c.font);
    }
}

TEST(FileFont, ReadingStartsFromTheDefaultFont) {
    // Differs from the font in `Props`, so an expectation based on it shows that the reader starts
    // from a new font rather than from what the object held before.
    const TFontSpec def;
    // Builds an expectation as the default font plus the parts that the line sets, which keeps the
    // table independent of what the defaults are.
    auto with = [&](const std::function<void(TFontSpec&)>& change) {
        TFontSpec f = def;
        change(f);
        return f;
    };
    // Each part is judged on its own: "size=-3 color=255" loses the size and keeps the colour. An
    // unclosed or empty name leaves the default name, while the parts after it are still read.
    // Style words are separated by commas, so "bold italic" yields bold alone.
    const struct {
        const char* value;
        TFontSpec expected;
    } cases[] = {
        {"name=\"Segoe UI\" size=10 color=$00000000 style=bold,italic",
         with([](TFontSpec& f) { f.Name = "Segoe UI", f.Size = 10, f.Bold = f.Italic = true; })},
        {"style=strikeout", with([](TFontSpec& f) { f.Underline = true; })},
        {"style=underline", with([](TFontSpec& f) { f.StrikeOut = true; })},
        {"style=bold italic", with([](TFontSpec& f) { f.Bold = true; })},
        {"name=\"\" size=12 color=$00000000", with([](TFontSpec& f) { f.Size = 12; })},
        // A size with nothing after it is not read.
        {"name=\"Arial\" size=12", with([](TFontSpec& f) { f.Name = "Arial"; })},
        {"name=\"Arial size=12 color=$FF", with([](TFontSpec& f) { f.Size = 12, f.Color = 0xFF; })},
        {"size=-3 color=255", with([](TFontSpec& f) { f.Color = 255; })},
        {"size=x color=$GG", def},
        // Nothing recognised: the property still becomes the default font.
        {"garbage", def},
        // Keys inside the quoted name are part of the name.
        {"name=\"size=5 \" size=11 color=$0",
         with([](TFontSpec& f) { f.Name = "size=5", f.Size = 11; })},
        {"size=name=\"size=5 \"", with([](TFontSpec& f) { f.Name = "size=5"; })},
        {"name=\"a color=$FF style=bold \" size=9 color=$10",
         with([](TFontSpec& f) { f.Name = "a color=$FF style=bold", f.Size = 9, f.Color = 0x10; })},
        // The name runs to the last quote, so quotes and commas inside it are kept.
        {"name=\"x\"y\" size=9 color=$0", with([](TFontSpec& f) { f.Name = "x\"y", f.Size = 9; })},
        {"name=\"\"Q\"\" size=9 color=$0",
         with([](TFontSpec& f) { f.Name = "\"Q\"", f.Size = 9; })},
        {"name=\",\" size=9 color=$0", with([](TFontSpec& f) { f.Name = ",", f.Size = 9; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Props p = LoadFake(std::string("font ") + c.value);
        EXPECT_EQ(p.font, c.expected);
    }
}

TEST(FileFont, NameIsWrittenWithoutBlanksOrControlsAtItsEnds) {
    FakeProject project;
    // The length 9 takes in the written NUL and the literal's own terminator, so the name ends in
    // a blank and two NUL bytes. Blanks and controls are stripped from both ends, which leaves
    // "Mono".
    project.AddFake().p.font = {std::string(" \tMono \0", 9), 9, 0, false, false, false, false};
    EXPECT_NE(project.Save().find("font name=\"Mono\" size=9"), std::string::npos)
        << project.Save();
}

TEST(FileFont, NamesHoldingKeysOrControlsSaveAsTheyRead) {
    // The first two values carry their length because a plain literal would end at its first NUL.
    // The others hide keys, quotes or commas inside the quoted name, where a reader could mistake
    // them for the real parts.
    const std::string values[] = {
        std::string("name=\"size=1\0\"", 14),
        std::string("name=\"\0\0\0\" size=4 ", 18),
        "size=name=\"size=5 \"",
        "name=\"x\tcolor=$FF\" size=3",
        "name=\"a\"b\" size=3 ",
        "name=\"a\" size=3 \" size=4 color=$1",
        "name=\",\" size=3 ",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        FakeProject first;
        first.engine.LoadText("KXFAKE\nfont " + value + "\n");
        // What the first read made of the value is not judged here. The rule is that its written
        // form is stable: reading that form and saving again has to give the same bytes.
        const std::string written = first.Save();
        FakeProject second;
        second.engine.LoadText(written);
        EXPECT_EQ(second.Save(), written);
        ASSERT_EQ(second.Fakes().size(), 1u);
        // A "size=" inside the name must not be taken for the real size on the second read.
        EXPECT_EQ(second.Fakes()[0]->p.font.Size, first.Fakes()[0]->p.font.Size);
    }
}

// --- Writing

TEST(FileWrite, SectionTextIsExact) {
    // Makes the written real "0,25". Reading takes a comma or a point, but writing uses this one
    // setting.
    SeparatorGuard sep(',');
    FakeProject project;
    project.Add<TSheetObj>(*project.sheetSet)->name = "Blatt 1";
    Props& p = project.AddFake().p;
    p.name = "Tank \t ";  // trailing blanks and controls are not stored
    p.source = "";
    p.left = -5;
    p.scale = 0.25;
    p.font = {"Segoe UI", 10, 0, true, true, false, false};
    p.back = 0x80000005;
    p.orientation = 7;  // no name: the key is written alone
    // The getter of `count` switches off index 2, so the expected text has neither `caption2` nor
    // `color2` although both hold values.
    p.count = 2;
    p.captions = {"a", "say \"hi\"", "c"};
    // Spells out the format byte by byte: CR LF after each line, keys in registration order,
    // colours as "$" and eight hex digits, and inner quotes written without any escape.
    const std::string expected =
        "KXSHEET\r\n"
        "name \"Blatt 1\"\r\n"
        "KXFAKE\r\n"
        "denom \"Tank\"\r\n"
        "source \"\"\r\n"
        "position x=-5 y=20\r\n"
        "showName false\r\n"
        "fixedDecimal true\r\n"
        "decimal 2\r\n"
        "scale 0,25\r\n"
        "font name=\"Segoe UI\" size=10 color=$00000000 style=bold,italic\r\n"
        "bckGndColor $80000005\r\n"
        "orientation\r\n"
        "count 2\r\n"
        "caption0 \"a\"\r\n"
        "color0 $000000FF\r\n"
        "caption1 \"say \"hi\"\"\r\n"
        "color1 $0000FF00\r\n";
    EXPECT_EQ(project.Save(), expected);
}

// A text with a line break inside must stay one key line: otherwise the rest of the text would
// be read as a line of its own, perhaps even as a section.
TEST(FileWrite, LineBreaksInTextsStayOnTheKeyLine) {
    FakeProject project;
    project.Add<TSheetObj>(*project.sheetSet)->name = "Blatt 1";
    Props& p = project.AddFake().p;
    // CR and LF each become one blank, so this name is written with two blanks and the font name
    // below, which holds a lone LF, with one.
    p.name = "Tank\r\nKXSHEET";
    p.font.Name = "Mono\nKXSHEET";
    const std::string text = project.Save();
    EXPECT_NE(text.find("denom \"Tank  KXSHEET\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("font name=\"Mono KXSHEET\""), std::string::npos);
    FakeProject reread;
    reread.engine.LoadText(text);
    // The sheet was written once. A second KXSHEET entry in this log would mean that the rest of a
    // name had been read as a section.
    EXPECT_EQ(reread.log, (std::vector<std::string>{"KXSHEET", "KXFAKE"}));
}

// Only CR and LF would split the key line; tabs and other control characters inside a text
// are the user's and come back as they were.
TEST(FileWrite, InnerControlCharactersOtherThanLineBreaksAreKept) {
    FakeProject project;
    Props& p = project.AddFake().p;
    p.name = "Druck\tbar\x01x";
    p.font.Name = "Mono\tSchmal";
    // Mixes both kinds in one text: the CR and the LF turn into blanks and the tab stays, giving
    // "a b c", a tab and "d".
    p.captions[0] = "a\rb\nc\td";
    const std::string text = project.Save();
    EXPECT_NE(text.find("denom \"Druck\tbar\x01x\"\r\n"), std::string::npos);
    EXPECT_NE(text.find("font name=\"Mono\tSchmal\""), std::string::npos);
    EXPECT_NE(text.find("caption0 \"a b c\td\"\r\n"), std::string::npos);

    FakeProject reread;
    reread.engine.LoadText(text);
    ASSERT_EQ(reread.Fakes().size(), 1u);
    const Props& back = reread.Fakes()[0]->p;
    EXPECT_EQ(back.name, "Druck\tbar\x01x");
    EXPECT_EQ(back.font.Name, "Mono\tSchmal");
    EXPECT_EQ(back.captions[0], "a b c\td");
}

TEST(FileWrite, DisabledKeysAreNotWrittenButReadAndCopied) {
    FakeProject project;
    // `Enabled` belongs to the key in this project's set, so the second project below has to
    // switch off its own.
    project.fakeSet->Find("denom")->Enabled = false;
    TFake& f = project.AddFake();
    f.p.name = "versteckt";
    std::string text = project.Save();
    EXPECT_EQ(text.find("denom"), std::string::npos);

    FakeProject reader;
    reader.fakeSet->Find("denom")->Enabled = false;
    reader.engine.LoadText("KXFAKE\ndenom \"gelesen\"\n");
    ASSERT_EQ(reader.Fakes().size(), 1u);
    EXPECT_EQ(reader.Fakes()[0]->p.name, "gelesen");

    TFake copy;
    project.fakeSet->ValueCopy(copy, f);
    // `ValueCopy` takes the destination first and the source second. The copy works although the
    // key is switched off, because the flag governs writing only.
    EXPECT_EQ(copy.p.name, "versteckt");
}

// A key added after files were written: its absence stands for today's behaviour, so it is
// written only when it differs, and a section without it (a file, or a section read again
// into an existing object) gets that value.
TEST(FileWrite, KeyWithAnAbsentValueIsReadAsItWhenMissing) {
    FakeProject project;
    // `Find` returns the general key type, while `AbsentValue` is reached through the boolean key.
    // The cast also proves that the name belongs to a key of that kind.
    auto* key = dynamic_cast<TFLEBool*>(project.fakeSet->Find("showName"));
    ASSERT_NE(key, nullptr);
    key->AbsentValue = false;
    // The cast is valid because objects of this set are `TFake`. Returning false leaves the key
    // out of the saved section even though the key is enabled.
    key->WrittenFor = [](TFileObject& object) { return static_cast<TFake&>(object).p.showName; };
    TFake& f = project.AddFake();
    EXPECT_EQ(project.Save().find("showName"), std::string::npos);
    f.p.showName = true;
    EXPECT_NE(project.Save().find("showName true"), std::string::npos);

    // Each object starts with the opposite of the expected value, so keeping the old value fails.
    // In the first case the line is missing and `showName` goes from true to the absent value
    // false.
    const struct {
        const char* text;
        bool before, after;
    } cases[] = {
        {"KXFAKE\ndecimal 7\n", true, false},
        {"KXFAKE\nshowName true\n", false, true},
        {"KXFAKE\nshowName false\n", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TFake given;
        given.p.showName = c.before;
        project.engine.LoadSections(c.text, [&](const TFLSet&) { return &given; });
        EXPECT_EQ(given.p.showName, c.after);
    }
    key->AbsentValue.reset();
    key->WrittenFor = nullptr;
}

// --- Round trip

std::vector<Props> RoundTripVariants() {
    // The order matters to the callers: index 2, with the awkward texts, is the source for the
    // `ValueCopy` test, and the round trip puts a second sheet in front of index 3. New variants
    // belong at the end. NaN is left out because it would never compare equal.
    std::vector<Props> out;
    out.emplace_back();
    Props neg;
    neg.left = -5;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so negating that
    // literal would start from a wider type.
    neg.top = -2147483647 - 1;
    neg.decimal = -1;
    neg.scale = -0.001;
    neg.back = 0x80000005;
    neg.colors = {0xFFFFFFFF, 0, 0x7FFFFFFF};
    out.push_back(neg);
    Props texts;
    // Quotes are stored unescaped, so texts that contain, or consist of, quotes test that the
    // reader takes the last quote of the line as the closing one.
    texts.name = "say \"hi\"";
    texts.source = "\"";
    texts.captions = {"\"\"", "  leading",
                      "Temperatur \xC2\xB0"
                      "C \xE6\xB8\xA9"};
    texts.font = {"DejaVu Sans \xC3\x84", 72, 0x00ABCDEF, true, true, true, true};
    out.push_back(texts);
    Props empty;
    empty.name = "";
    empty.source = "";
    empty.captions = {"", "", ""};
    empty.showName = true;
    empty.fixedDecimal = false;
    empty.orientation = 1;
    empty.font = {"Arial", 0, 0, false, false, false, false};
    out.push_back(empty);
    Props reals;
    // Fifteen significant digits with a small exponent, and further down fifteen digits without a
    // fraction. The values must come back exactly equal, not just close.
    reals.scale = 1.23456789012345e-7;
    out.push_back(reals);
    reals.scale = 1e300;
    out.push_back(reals);
    reals.scale = std::numeric_limits<double>::infinity();
    out.push_back(reals);
    reals.scale = 123456789012345;
    out.push_back(reals);
    return out;
}

TEST(FileRoundTrip, WrittenProjectReadsBackEqualAndSavesIdentically) {
    // A saved real uses the separator in force, so both are tried; the file written under one
    // setting is read back under the same one.
    for (char separator : {'.', ','}) {
        SCOPED_TRACE(std::string("separator ") + separator);
        SeparatorGuard sep(separator);
        FakeProject project;
        project.Add<TSheetObj>(*project.sheetSet)->name = "Blatt 1";
        std::vector<Props> variants = RoundTripVariants();
        for (size_t i = 0; i < variants.size(); ++i) {
            // Puts a second sheet between fakes 2 and 3, so the test also covers the order of
            // mixed sections. `Describe` then gives "S(Blatt 1) F2 F-1 F2 S(Zweites "Blatt") F2 F2
            // F2 F2 F2".
            if (i == 3) {
                project.Add<TSheetObj>(*project.sheetSet)->name = "Zweites \"Blatt\"";
            }
            project.AddFake().p = variants[i];
        }
        const std::string text = project.Save();

        FakeProject back;
        back.engine.LoadText(text);
        // Stops the test here if the number of objects differs, since the loop below indexes
        // `Fakes()` by the variants.
        ASSERT_EQ(back.Describe(), project.Describe());
        for (size_t i = 0; i < variants.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(back.Fakes()[i]->p, variants[i]);
        }
        // Equal values are not enough: opening and saving a file without a change must not alter a
        // byte of it.
        EXPECT_EQ(back.Save(), text);
    }
}

// --- Sections

TEST(FileSections, DispatchAndSkipping) {
    // A line beginning with a capital K ends the current section, whether or not its name is
    // known; after an unknown name, keys are skipped up to the next known section. That is why
    // "Kaputt" keeps the following `decimal 9` from reaching the fake. In the last case the length
    // 29 keeps the NUL bytes in the text; both key lines holding one are ignored, so the decimal
    // stays 2.
    const struct {
        const char* what;
        std::string text;
        const char* objects;
    } cases[] = {
        {"CR LF and LF lines", "KXFAKE\r\ndecimal 7\r\nKXFAKE\ndecimal 8\n", "F7 F8"},
        {"no line end at the end", "KXFAKE\ndecimal 7", "F7"},
        {"byte-order mark", "\xEF\xBB\xBFKXFAKE\ndecimal 7\n", "F7"},
        {"lines before the first section", "decimal 1\nhallo\n\n  \nKXFAKE\ndecimal 7\n", "F7"},
        {"blank lines", "\n\r\nKXFAKE\n\n\r\n\ndecimal 7\n\n", "F7"},
        {"unknown section and its keys", "KXFAKE\ndecimal 7\nKXUNKNOWN\ndecimal 9\nKXFAKE\n",
         "F7 F2"},
        {"any K line ends a section", "KXFAKE\ndecimal 7\nKaputt\ndecimal 9\n", "F7"},
        {"stray lines inside a section", "KXFAKE\nhallo welt\ndecimal 7\n12345\n", "F7"},
        {"prefix match", "KXSHEETS\nname \"Blatt 1\"\n", "S(Blatt 1)"},
        {"text after the name", "KXFAKE 12 extra\ndecimal 7\n", "F7"},
        {"names are case-sensitive", "kxfake\ndecimal 7\nKXfake\ndecimal 8\n", ""},
        {"empty sections create their objects", "KXSHEET\nKXFAKE\nKXFAKE\n", "S(Blatt) F2 F2"},
        {"empty file", "", ""},
        {"only line ends", "\r\n\n\r\n", ""},
        {"NUL bytes in lines", std::string("KXFAKE\n\0decimal 5\ndecimal 6\0\n", 29), "F2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeProject project;
        project.engine.LoadText(c.text);
        EXPECT_EQ(project.Describe(), c.objects);
    }
}

// Both lines go to KXLED, because a set matches when its name is a prefix of the line and sets are
// tried in registration order. A name that begins with another set's name has to be registered
// before that set to be reached.
TEST(FileSections, FirstRegisteredPrefixWins) {
    TFileLoad engine;
    std::vector<std::string> read;
    TFake fake;
    engine.AddSet("KXLED", [&] {
        read.push_back("KXLED");
        return &fake;
    });
    engine.AddSet("KXLEDBAR", [&] {
        read.push_back("KXLEDBAR");
        return &fake;
    });
    engine.LoadText("KXLEDBAR\nKXLED\n");
    EXPECT_EQ(read, (std::vector<std::string>{"KXLED", "KXLED"}));
}

TEST(FileSections, SectionWithoutObjectSkipsItsKeys) {
    TFileLoad engine;
    TFake fake;
    // Switches the factory between returning no object and returning the fake. The second load
    // reads the same text, which shows that the first one skipped the keys because of the null and
    // not because of the line.
    bool create = false;
    TFLSet& set =
        engine.AddSet("KXMAYBE", [&]() -> TFileObject* { return create ? &fake : nullptr; });
    set.AddInteger("decimal", Bind<TFake>(&TFake::GetDecimal, &TFake::SetDecimal));
    engine.LoadText("KXMAYBE\ndecimal 5\n");
    EXPECT_EQ(fake.p.decimal, 2);
    create = true;
    engine.LoadText("KXMAYBE\ndecimal 5\n");
    EXPECT_EQ(fake.p.decimal, 5);
}

// `LoadSections` asks the caller for each section's object instead of the registered factory. The
// replacement holds for that one call.
TEST(FileSections, LoadSectionsReadsIntoTheObjectsItIsGiven) {
    FakeProject project;
    bool hookRan = false;
    project.engine.SetBeforeLoad([&] { hookRan = true; });
    TFake given;
    TSheetObj sheet;
    std::vector<std::string> asked;
    project.engine.LoadSections("KXFAKE\ndecimal 7\nKXSHEET\nname \"Zwei\"\nKXFAKE\ndecimal 9\n",
                                [&](const TFLSet& set) -> TFileObject* {
                                    asked.push_back(set.Name);
                                    if (set.Name == "KXSHEET") {
                                        return &sheet;
                                    }
                                    // The name is recorded first, so a size of 1 means the first
                                    // section. The second KXFAKE gets null and its `decimal 9` is
                                    // dropped, leaving 7 in `given`.
                                    return asked.size() == 1 ? &given : nullptr;
                                });
    EXPECT_EQ(asked, (std::vector<std::string>{"KXFAKE", "KXSHEET", "KXFAKE"}));
    EXPECT_EQ(given.p.decimal, 7);  // the third section was skipped
    EXPECT_EQ(sheet.name, "Zwei");
    EXPECT_TRUE(project.items.empty());  // no section created an object of its own
    EXPECT_FALSE(hookRan);
    // Afterwards the sections' own objects are used again.
    project.engine.LoadText("KXFAKE\ndecimal 3\n");
    ASSERT_EQ(project.Fakes().size(), 1u);
    EXPECT_EQ(project.Fakes()[0]->p.decimal, 3);
}

TEST(FileSections, CurrentItemIsTheObjectBeingReadOrWritten) {
    FakeProject project;
    std::vector<TFileObject*> seen;
    // Added to the set after the constructor, which works because keys are looked up while reading
    // or writing. Both accessors record which object the engine calls current.
    project.fakeSet->AddInteger(
        "probe", Bind<TFake>(
                     [&](TFake&) {
                         seen.push_back(project.engine.CurrentItem());
                         return 1;
                     },
                     [&](TFake&, int32_t) { seen.push_back(project.engine.CurrentItem()); }));
    project.engine.LoadText("KXFAKE\nprobe 1\nKXFAKE\nprobe 1\n");
    ASSERT_EQ(project.items.size(), 2u);
    project.Save();
    // Two entries from the setter during the load, then two from the getter during the save, in
    // item order.
    std::vector<TFileObject*> expected = {
        project.items[0].object.get(), project.items[1].object.get(), project.items[0].object.get(),
        project.items[1].object.get()};
    EXPECT_EQ(seen, expected);
    // Outside a read or write there is no current object, so code that asks for it then has to
    // expect null.
    EXPECT_EQ(project.engine.CurrentItem(), nullptr);
}

// --- Numbered keys and ValueCopy

TEST(FileValueCopy, CopiesEveryKeyIncludingDisabled) {
    FakeProject project;
    TFake source;
    source.p = RoundTripVariants()[2];
    source.p.left = -9;
    // The getter of `count` runs during the copy as well and switches off indexes 1 and 2. Their
    // values must be copied all the same, and so must the captions disabled by hand below.
    source.p.count = 1;
    source.p.captions = {"x0", "x1", "x2"};
    source.p.colors = {1, 2, 3};
    for (auto* e : project.captionKeys) {
        e->Enabled = false;
    }
    TFake dest;
    project.fakeSet->ValueCopy(dest, source);
    EXPECT_EQ(dest.p, source.p);
    // The copy goes through the setters, once for each coordinate and x first, so side effects in
    // real setters take place during a copy too.
    EXPECT_EQ(dest.calls, (std::vector<std::string>{"left=-9", "top=20"}));
}

TEST(FileValueCopy, CountGetterSwitchesNumberedKeysWhenWriting) {
    // Runs from 0, where no numbered key is written, up to `kNumbered`, where all of them are.
    for (int count = 0; count <= kNumbered; ++count) {
        SCOPED_TRACE(count);
        FakeProject project;
        TFake& f = project.AddFake();
        f.p.count = count;
        f.p.captions = {"c0", "c1", "c2"};
        const std::string text = project.Save();
        for (int i = 0; i < kNumbered; ++i) {
            const std::string caption =
                "caption" + std::to_string(i) + " \"c" + std::to_string(i) + "\"\r\n";
            // The line end in front pins the match to the start of a line, and the blank and "$"
            // after the number pin the whole key name.
            const std::string color = "\r\ncolor" + std::to_string(i) + " $";
            EXPECT_EQ(text.find(caption) != std::string::npos, i < count) << text;
            EXPECT_EQ(text.find(color) != std::string::npos, i < count) << text;
        }
    }
}

// --- Files on disk

class FileOnDisk : public ::testing::Test {
  protected:
    // Gives each test an empty folder of its own. The random number in the name keeps parallel
    // runs apart, and a folder that happens to exist already is cleared first.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("melvort-file-" + std::string(info->name()) + "-" +
                                            std::to_string(std::random_device{}()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The overloads with an error code do not throw, so a failed clean-up cannot hide the
        // result of the test. The permissions are widened first because a folder without write
        // permission does not let its entries be removed.
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Binary mode on both sides, so the CR LF pairs are compared as stored. A file that cannot be
    // opened reads as an empty string.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const fs::path& p, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // when the caller goes on. Existing content is replaced.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // Names directly inside the folder, subfolders included but not entered. Tests compare it
    // before and after a save to find temporary files left behind.
    std::set<std::string> Listing() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            names.insert(e.path().filename().string());
        }
        return names;
    }

    fs::path dir_;
};

TEST_F(FileOnDisk, SaveWritesTheTextAndReplacesTheOldFile) {
    const fs::path file = dir_ / "anlage.melv";
    Write(file, "old content that is longer than nothing\r\n");
    // Group read is set and others get nothing, so a replacement file created with ordinary
    // default permissions would show in the check below.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    FakeProject project;
    project.AddFake().p.name = "Neu";
    ASSERT_TRUE(project.engine.SaveFile(file.string(), project.Writer()));
    EXPECT_EQ(Read(file), project.Save());
    EXPECT_EQ(Listing(), std::set<std::string>{"anlage.melv"});
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    FakeProject back;
    ASSERT_TRUE(back.engine.LoadFile(file.string()));
    ASSERT_EQ(back.Fakes().size(), 1u);
    EXPECT_EQ(back.Fakes()[0]->p.name, "Neu");
}

TEST_F(FileOnDisk, SaveThroughASymbolicLinkReplacesItsTarget) {
    const fs::path target = dir_ / "real.melv";
    const fs::path link = dir_ / "link.melv";
    Write(target, "old");
    fs::create_symlink(target, link);
    FakeProject project;
    project.AddFake();
    ASSERT_TRUE(project.engine.SaveFile(link.string(), project.Writer()));
    // Replacing the path itself would turn the link into a regular file and leave the target with
    // its old content.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Read(target), project.Save());
}

TEST_F(FileOnDisk, FailedSaveReportsFailureAndKeepsTheOldFile) {
    const std::string old = "KXFAKE\r\ndecimal 7\r\n";
    Write(dir_ / "anlage.melv", old);
    // Serves as the "folder" in one of the cases: a path that runs through a regular file cannot
    // be created.
    Write(dir_ / "plain", old);
    fs::create_directory(dir_ / "folder.melv");
    const std::set<std::string> before = Listing();

    const struct {
        const char* what;
        fs::path path;
    } cases[] = {
        {"folder does not exist", dir_ / "missing" / "anlage.melv"},
        {"parent is a regular file", dir_ / "plain" / "anlage.melv"},
        {"path is a folder", dir_ / "folder.melv"},
    };
    FakeProject project;
    project.AddFake();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(project.engine.SaveFile(c.path.string(), project.Writer()));
        // A failed save must leave neither a temporary file nor a newly created folder.
        EXPECT_EQ(Listing(), before);
        EXPECT_EQ(Read(dir_ / "plain"), old);
        EXPECT_TRUE(fs::is_directory(dir_ / "folder.melv"));
    }

    // The project cannot be written out: a getter throws half-way.
    project.fakeSet->AddInteger(
        "broken", Bind<TFake>([](TFake&) -> int32_t { throw std::runtime_error("getter failed"); },
                              [](TFake&, int32_t) {}));
    EXPECT_FALSE(project.engine.SaveFile((dir_ / "anlage.melv").string(), project.Writer()));
    EXPECT_EQ(Read(dir_ / "anlage.melv"), old);
    EXPECT_EQ(Listing(), before);
    // The engine is usable again afterwards.
    project.fakeSet->Find("broken")->Enabled = false;
    EXPECT_TRUE(project.engine.SaveFile((dir_ / "anlage.melv").string(), project.Writer()));
}

TEST_F(FileOnDisk, SaveKeepsThePermissionBitsOfTheOldFile) {
    using P = fs::perms;
    // All of them include owner write, because a file without it is refused by `SaveFile` and
    // could not be refilled by `Write` for the next round.
    const P modes[] = {
        P::owner_read | P::owner_write,
        P::owner_read | P::owner_write | P::group_read | P::group_write | P::others_read,
        P::owner_read | P::owner_write | P::others_read,
        P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec,
    };
    const fs::path file = dir_ / "anlage.melv";
    FakeProject project;
    project.AddFake();
    for (P mode : modes) {
        // Shows the mode as a decimal number in a failure message; 0600, for example, appears as
        // 384.
        SCOPED_TRACE(static_cast<int>(mode));
        Write(file, "old");
        fs::permissions(file, mode);
        ASSERT_TRUE(project.engine.SaveFile(file.string(), project.Writer()));
        EXPECT_EQ(Read(file), project.Save());
        EXPECT_EQ(fs::status(file).permissions(), mode);
    }
}

// Every save killed half-way leaves a temporary file. However many there are, the next save
// succeeds and removes them; a save still running in another instance (holding its file
// locked) keeps its file, and files that only look alike stay.
TEST_F(FileOnDisk, LeftOverTemporaryFilesAreRemovedBySaving) {
    const fs::path file = dir_ / "anlage.melv";
    Write(file, "old");
    for (int i = 0; i < 100; ++i) {
        Write(dir_ / ("anlage.melv.tmp" + std::to_string(i)), std::string(1000, 'x'));
    }
    Write(dir_ / "anlage.melv.tmp736154290183", "left over with a random number");
    // Names that must survive the first save: the file itself, one without digits after ".tmp",
    // one with a letter there, one with something after the digits, one belonging to another file,
    // and the locked one.
    const std::set<std::string> kept = {"anlage.melv",      "anlage.melv.tmp",
                                        "anlage.melv.tmpx", "anlage.melv.tmp5.bak",
                                        "other.melv.tmp3",  "anlage.melv.tmp4711"};
    for (const std::string& name : kept) {
        if (name != "anlage.melv") {
            Write(dir_ / name, "not ours to remove");
        }
    }
    // anlage.melv.tmp4711 belongs to a save still in progress.
    const int running = ::open((dir_ / "anlage.melv.tmp4711").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);

    FakeProject project;
    project.AddFake().p.name = "Neu";
    EXPECT_TRUE(project.engine.SaveFile(file.string(), project.Writer()));
    ::close(running);
    EXPECT_EQ(Read(file), project.Save());
    EXPECT_EQ(Listing(), kept);

    // Saving again, with no left-overs, leaves nothing behind either.
    EXPECT_TRUE(project.engine.SaveFile(file.string(), project.Writer()));
    // The lock went away with `close`, so this save also removes anlage.melv.tmp4711: six names
    // become five.
    EXPECT_EQ(Listing().size(), kept.size() - 1);
}

// A project file the user made read-only is not overwritten, not even by an administrator.
TEST_F(FileOnDisk, ReadOnlyFileIsNotReplaced) {
    const fs::path file = dir_ / "anlage.melv";
    Write(file, "old");
    // No write bit for anyone. Replacing a file needs write permission on its folder, not on the
    // file, so the refusal has to come from looking at the file's own mode.
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read;
    fs::permissions(file, readOnly);
    FakeProject project;
    project.AddFake();
    EXPECT_FALSE(project.engine.SaveFile(file.string(), project.Writer()));
    EXPECT_EQ(Read(file), "old");
    EXPECT_EQ(fs::status(file).permissions(), readOnly);
    EXPECT_EQ(Listing(), std::set<std::string>{"anlage.melv"});
}

// Where no temporary file can be made beside the file, the file is written in place. A name
// with no room for the temporary suffix is such a case for every user; a folder without
// write permission is one for ordinary users.
TEST_F(FileOnDisk, FileIsWrittenInPlaceWhenTheFolderTakesNoTemporaryFile) {
    FakeProject project;
    project.AddFake().p.name = "Neu";
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;

    // 250 letters and ".melv" make 255 characters, the usual limit for one file name, so nothing
    // can be appended to it. The name used further down has 254, which still leaves too little for
    // ".tmp" and a number.
    const fs::path longName = dir_ / (std::string(250, 'a') + ".melv");
    Write(longName, "old content, longer than the new one will be ...........................");
    fs::permissions(longName, mode);
    ASSERT_TRUE(project.engine.SaveFile(longName.string(), project.Writer()));
    EXPECT_EQ(Read(longName), project.Save());
    // Writing in place keeps the file itself, so its permission bits have to be the same
    // afterwards.
    EXPECT_EQ(fs::status(longName).permissions(), mode);
    EXPECT_EQ(Listing().size(), 1u);

    // A new file is created directly.
    const fs::path newName = dir_ / (std::string(249, 'b') + ".melv");
    ASSERT_TRUE(project.engine.SaveFile(newName.string(), project.Writer()));
    EXPECT_EQ(Read(newName), project.Save());
    EXPECT_EQ(Listing().size(), 2u);

#ifdef MELVORT_HAVE_UNISTD
    // Root may create files in any folder, so the steps below would not meet the condition they
    // are about.
    if (::geteuid() != 0) {
        const fs::path folder = dir_ / "fest";
        fs::create_directory(folder);
        Write(folder / "anlage.melv", "old");
        // Read and execute let the file inside be found and opened but no new entry be made. The
        // existing file can still be written in place, while the new name below fails.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_TRUE(project.engine.SaveFile((folder / "anlage.melv").string(), project.Writer()));
        EXPECT_EQ(Read(folder / "anlage.melv"), project.Save());
        EXPECT_FALSE(project.engine.SaveFile((folder / "neu.melv").string(), project.Writer()));
        // `TearDown` widens the outer folder only, so this one must be opened up here or its
        // content could not be removed.
        fs::permissions(folder, fs::perms::owner_all);
    }
#endif
}

#ifdef MELVORT_HAVE_RLIMIT
// The disk fills up half-way through the file; a file-size limit fails the write the same way
// and works for root too.
TEST_F(FileOnDisk, WriteFailingHalfWayKeepsTheOldFile) {
    const fs::path file = dir_ / "anlage.melv";
    FakeProject small;
    small.AddFake();
    ASSERT_TRUE(small.engine.SaveFile(file.string(), small.Writer()));
    const std::string old = Read(file);

    FakeProject big;
    for (int i = 0; i < 200; ++i) {
        big.AddFake();
    }
    // Makes sure that the limit set below, twice the old size, is reached in the middle of the new
    // file and not after its end.
    ASSERT_GT(big.Save().size(), 3 * old.size());

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Lowers the soft limit and leaves the hard one alone, since a process may raise its soft
    // limit again without privileges.
    limited.rlim_cur = old.size() * 2;
    // By default `SIGXFSZ` ends the process. Ignored, the write past the limit returns an error
    // that the engine can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool ok = big.engine.SaveFile(file.string(), big.Writer());
    // The limit holds for the whole process, so it is lifted before any check runs; output or
    // report files written by the test program could otherwise hit it too.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(Read(file), old);
    EXPECT_EQ(Listing(), std::set<std::string>{"anlage.melv"});
}
#endif

TEST_F(FileOnDisk, LoadFileReportsUnreadableFiles) {
    for (const fs::path& p : {dir_ / "missing.melv", dir_}) {
        SCOPED_TRACE(p.string());
        FakeProject project;
        int hooks = 0;
        project.engine.SetBeforeLoad([&] { ++hooks; });
        EXPECT_FALSE(project.engine.LoadFile(p.string()));
        // `LoadFile` runs the hook even when the file then cannot be read, so a hook that clears
        // the old project does so on a failed load as well. `ReadProject` runs no hook.
        EXPECT_EQ(hooks, 1);
        EXPECT_TRUE(project.items.empty());
    }
}

// Nothing but a regular file of sane size is read: a FIFO would block for good, a link to
// /dev/zero would fill the memory.
TEST_F(FileOnDisk, LoadFileRefusesWhatIsNoRegularFileOrTooLarge) {
    ASSERT_EQ(::mkfifo((dir_ / "fifo.melv").c_str(), 0600), 0);
    // The link is followed, so what counts is the device behind it and not the link.
    fs::create_symlink("/dev/zero", dir_ / "zero.melv");
    {
        // The block closes the stream, so its bytes are written out before the file is resized.
        std::ofstream big(dir_ / "big.melv", std::ios::binary);
        big << "KXFAKE\ndecimal 4\n";
    }
    // Sparse: no disk space is used.
    fs::resize_file(dir_ / "big.melv", kMaxProjectFileBytes + 1);

    // The file that is too large begins with a good section, so an empty `items` shows that it was
    // turned down before anything was applied. "." names the test folder itself.
    const struct {
        const char* file;
        TFileFault fault;
    } cases[] = {
        {"missing.melv", TFileFault::Missing},
        {"fifo.melv", TFileFault::NotRegular},
        {"zero.melv", TFileFault::NotRegular},
        {"big.melv", TFileFault::LargerThanLimit},
        {".", TFileFault::Folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        FakeProject project;
        EXPECT_FALSE(project.engine.LoadFile((dir_ / c.file).string()));
        EXPECT_EQ(project.engine.LoadError().Fault, c.fault);
        EXPECT_TRUE(project.items.empty());
    }

    // A good file afterwards reads and clears the reason.
    std::ofstream(dir_ / "gut.melv", std::ios::binary) << "KXFAKE\ndecimal 4\n";
    FakeProject project;
    EXPECT_TRUE(project.engine.LoadFile((dir_ / "gut.melv").string()));
    EXPECT_FALSE(project.engine.LoadError().Failed());
}

// Any failure while reading, running out of memory included, ends in false and a reason.
TEST_F(FileOnDisk, LoadFileReportsFailuresOfTheReadItself) {
    const fs::path file = dir_ / "anlage.melv";
    Write(file, "KXFAKE\ndecimal 4\n");
    FakeProject project;
    // A second entry under `decimal`. The line goes to both entries, so the first stores 4 and
    // this one then throws. Running out of memory gets its own fault, unlike other exceptions,
    // which end as `ReadFailed`.
    project.fakeSet->AddInteger(
        "decimal", Bind<TFake>([](TFake&) { return 0; },
                               [](TFake&, int32_t) -> void { throw std::bad_alloc(); }));
    EXPECT_FALSE(project.engine.LoadFile(file.string()));
    EXPECT_EQ(project.engine.LoadError().Fault, TFileFault::OutOfMemory);
}

TEST_F(FileOnDisk, LoadFileRunsTheHookBeforeAnySection) {
    const fs::path file = dir_ / "anlage.melv";
    Write(file, "KXSHEET\nKXFAKE\ndecimal 4\n");
    FakeProject project;
    project.engine.SetBeforeLoad([&] { project.log.push_back("hook"); });
    ASSERT_TRUE(project.engine.LoadFile(file.string()));
    // The hook stands in front of both sections and appears once, so it can clear a project
    // without losing anything just read.
    EXPECT_EQ(project.log, (std::vector<std::string>{"hook", "KXSHEET", "KXFAKE"}));
    EXPECT_EQ(project.Describe(), "S(Blatt) F4");
}

// --- Telling a project from some other file

TEST(ProjectText, OnlyBlankTextsAndTextsWithAKnownSectionAreProjects) {
    // The two answers differ for blank texts alone: they hold no known section but count as an
    // empty project. Names are matched as in reading, by prefix and at the start of a line, and a
    // byte-order mark does not get in the way. In the binary case, "KX" follows two NUL bytes and
    // is not a section.
    const struct {
        const char* name;
        std::string text;
        bool known;
        bool project;
    } cases[] = {
        {"empty", "", false, true},
        {"blank lines and a byte-order mark", "\xEF\xBB\xBF \r\n\t\n", false, true},
        {"a known section", "KXFAKE\r\ndecimal 4\r\n", true, true},
        {"a known section after a heading", "Kopf\nirgendwas\nKXSHEET\n", true, true},
        {"a known section after a byte-order mark", "\xEF\xBB\xBFKXSHEET", true, true},
        {"a known name by prefix, as reading sees it", "KXSHEETS\n", true, true},
        {"only unknown sections", "KXUNBEKANNT\ndecimal 4\n", false, false},
        {"a known name not at the line start", " KXFAKE\nxKXSHEET\n", false, false},
        {"plain text", "Liebe Grüße\nvom Bodensee\n", false, false},
        {"binary bytes", std::string("\x89PNG\r\n\x1a\n\0\0KX", 12), false, false},
    };
    FakeProject project;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(project.engine.HasKnownSection(c.text), c.known);
        EXPECT_EQ(project.engine.IsProjectText(c.text), c.project);
    }
}

// A file that is no project is refused before any section is applied, so that the caller
// keeps its project and never takes the file's name for a later save.
TEST_F(FileOnDisk, ReadingRefusesAFileThatIsNoProjectAndAppliesNothing) {
    const fs::path file = dir_ / "brief.txt";
    Write(file, "Sehr geehrte Damen und Herren,\nKein Projekt.\n");
    FakeProject project;
    // Filled beforehand to show that a refused read empties the caller's string instead of leaving
    // old text that could be applied by mistake.
    std::string text = "alt";
    EXPECT_FALSE(project.engine.ReadProject(file.string(), text));
    EXPECT_EQ(project.engine.LoadError().Fault, TFileFault::NotAProject);
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(project.engine.LoadFile(file.string()));
    EXPECT_EQ(project.engine.LoadError().Fault, TFileFault::NotAProject);
    EXPECT_TRUE(project.items.empty());
    EXPECT_EQ(Read(file), "Sehr geehrte Damen und Herren,\nKein Projekt.\n");

    // An empty file is an empty project.
    Write(file, "");
    // Also shows that the reason from the refused read is cleared by the next good one.
    EXPECT_TRUE(project.engine.LoadFile(file.string()));
    EXPECT_FALSE(project.engine.LoadError().Failed());
}

TEST_F(FileOnDisk, ReadThenApplyGivesWhatLoadingGives) {
    const fs::path file = dir_ / "anlage.melv";
    Write(file, "KXSHEET\nname \"Erstes\"\nKXFAKE\ndecimal 4\n");
    FakeProject project;
    project.engine.SetBeforeLoad([&] { project.log.push_back("hook"); });
    std::string text;
    // Separating the steps lets a caller learn that a file is unusable while its present project
    // is still whole. The hook belongs to the second step, so the project is given up only when
    // there is a text to apply.
    ASSERT_TRUE(project.engine.ReadProject(file.string(), text));
    // Reading alone applies nothing and runs no hook.
    EXPECT_TRUE(project.log.empty());
    ASSERT_TRUE(project.engine.ApplyProject(text));
    EXPECT_EQ(project.log, (std::vector<std::string>{"hook", "KXSHEET", "KXFAKE"}));
    EXPECT_EQ(project.Describe(), "S(Erstes) F4");
}

TEST(ProjectText, ApplyReportsAFailurePartWay) {
    FakeProject project;
    // Here too the first `decimal` entry has already stored 4 when this one throws. A false from
    // `ApplyProject` therefore does not mean that nothing was changed.
    project.fakeSet->AddInteger("decimal", Bind<TFake>([](TFake&) { return 0; },
                                                       [](TFake&, int32_t) -> void {
                                                           throw std::runtime_error("kaputt");
                                                       }));
    EXPECT_FALSE(project.engine.ApplyProject("KXFAKE\ndecimal 4\n"));
    EXPECT_EQ(project.engine.LoadError().Fault, TFileFault::ReadFailed);
    EXPECT_TRUE(project.engine.ApplyProject("KXSHEET\n"));
    EXPECT_FALSE(project.engine.LoadError().Failed());
}

// A read asks its progress every kProgressLines lines how far it got; when told to stop, it
// ends there as if the text ended: no later section is applied, and the stop is told apart
// from a failure. The next read is whole again.
TEST(FileLoadProgress, AReadStopsWhereItsProgressSaysSo) {
    std::string text;
    // Two lines for each sheet, so 4000 lines in all, enough for several progress questions.
    for (int i = 0; i < 2000; ++i) {
        text += "KXSHEET\r\nname \"B" + std::to_string(i) + "\"\r\n";
    }
    FakeProject project;
    std::vector<size_t> done;
    // Answers true to the first question and false to the second, and checks that the total is the
    // size of the whole text each time.
    auto stopAtSecond = [&](size_t at, size_t total) {
        EXPECT_EQ(total, text.size());
        done.push_back(at);
        return done.size() < 2;
    };
    EXPECT_FALSE(project.engine.ApplyProject(text, stopAtSecond));
    // A stop returns false like a failure but sets no fault, so a caller has to ask
    // `LoadCancelled` to tell the two apart.
    EXPECT_TRUE(project.engine.LoadCancelled());
    EXPECT_FALSE(project.engine.LoadError().Failed());
    ASSERT_EQ(done.size(), 2u);
    EXPECT_LT(done[0], done[1]);
    // The second question came at line 2048, within the 1024th sheet.
    EXPECT_EQ(project.items.size(), TFileLoad::kProgressLines);

    // Applying a text adds to `items` and does not replace them, so the sheets of the stopped read
    // have to go first.
    project.items.clear();
    done.clear();
    EXPECT_TRUE(project.engine.ApplyProject(text, [&](size_t at, size_t) {
        done.push_back(at);
        return true;
    }));
    EXPECT_FALSE(project.engine.LoadCancelled());
    EXPECT_EQ(project.items.size(), 2000u);
    // Whole division, because the lines after the last full step bring no further question: with a
    // step of 1024, 4000 lines give 3.
    EXPECT_EQ(done.size(), 4000 / TFileLoad::kProgressLines);
    // Without a progress nothing is asked.
    project.items.clear();
    EXPECT_TRUE(project.engine.ApplyProject(text));
    EXPECT_EQ(project.items.size(), 2000u);
}

}  // namespace
}  // namespace melvort
