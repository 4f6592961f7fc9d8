// Reads arbitrary bytes as a project file against a schema with every entry kind, then
// checks that what was read writes out as a fixed point: reading the written text again and
// writing it once more gives the same bytes.
//
// Built with the element library (MELVORT_FUZZ_ELEMENTS), the same bytes are also read into
// the real instruments through their own setters, on a sheet of an offscreen window: their
// bounds and frame widths must stay within what the setters allow, and their sections must
// write out as a fixed point too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileLoad.h"
#include "core/NumberText.h"

#ifdef MELVORT_FUZZ_ELEMENTS
#include <QApplication>
#include <QWidget>

#include "core/CompilePass.h"
#include "core/Terminal.h"
#include "elements/Element.h"
#include "elements/ElementClass.h"
#include "elements/RunSheet.h"
#include "elements/Sheet.h"
#include "elements/SheetBckgnd.h"
#include "elements/Workspace.h"
#include "instruments/Instruments.h"
#include "persistence/ScratchSettings.h"
#include "properties/PropertyEditor.h"
#endif

namespace {

using namespace melvort;

// Target of the KXFUZZ section. The initial values are what a section keeps for keys it does not
// mention, and count = 2 leaves both captions switched on by default.
struct TFuzzElement : TFileObject {
    std::string name = "Anzeige";
    std::string captions[2];
    int32_t left = 0, top = 0, decimal = 2, mode = 0, count = 2;
    double scale = 1;
    bool visible = true;
    TColor colors[2] = {0, 0xFF};
    TFontSpec font;
};

struct TFuzzSheet : TFileObject {
    std::string name = "Blatt";
    TColor back = 0;
};

// Holds a schema together with the objects read through it. Loading calls the factories given to
// AddSet, which append to items_, and Save walks that list. The lambdas capture `this`, so an
// instance must stay where it was built.
class FuzzProject {
  public:
    FuzzProject() {
        // The number given to Add is the set's position in engine.Sets(), which Save uses to find
        // the schema again. It has to follow the order of the AddSet calls: 0 for KXSHEET, 1 for
        // KXFUZZ.
        TFLSet& sheet = engine.AddSet("KXSHEET", [this] { return Add<TFuzzSheet>(0); });
        sheet.AddString("name",
                        Bind<TFuzzSheet>([](TFuzzSheet& s) { return s.name; },
                                         [](TFuzzSheet& s, const std::string& v) { s.name = v; }));
        sheet.AddColor("color", Bind<TFuzzSheet>([](TFuzzSheet& s) { return s.back; },
                                                 [](TFuzzSheet& s, TColor v) { s.back = v; }));

        TFLSet& e = engine.AddSet("KXFUZZ", [this] { return Add<TFuzzElement>(1); });
        using E = TFuzzElement;
        e.AddString("denom", Bind<E>([](E& x) { return x.name; },
                                     [](E& x, const std::string& v) { x.name = v; }));
        e.AddIntXY("position",
                   Bind<E>([](E& x) { return x.left; }, [](E& x, int32_t v) { x.left = v; }),
                   Bind<E>([](E& x) { return x.top; }, [](E& x, int32_t v) { x.top = v; }));
        e.AddBool("visible",
                  Bind<E>([](E& x) { return x.visible; }, [](E& x, bool v) { x.visible = v; }));
        e.AddInteger("decimal", Bind<E>([](E& x) { return x.decimal; },
                                        [](E& x, int32_t v) { x.decimal = v; }));
        e.AddReal("scale",
                  Bind<E>([](E& x) { return x.scale; }, [](E& x, double v) { x.scale = v; }));
        e.AddFont("font", Bind<E>([](E& x) { return x.font; },
                                  [](E& x, const TFontSpec& v) { x.font = v; }));
        e.AddEnum("mode", {"xor", "switchbar", "dipSwitch"},
                  Bind<E>([](E& x) { return x.mode; }, [](E& x, int32_t v) { x.mode = v; }));
        // The count switches the numbered keys beyond it off when writing.
        e.AddInteger("count", Bind<E>(
                                  [this](E& x) {
                                      // This getter has a side effect on entries shared by all
                                      // KXFUZZ objects, so the flags are set anew for each object
                                      // whose count is read. The count comes straight from the
                                      // input and is only compared, never used as an index: -5
                                      // disables both captions, 1 keeps just the first, 100
                                      // enables both. The colours are not affected.
                                      for (int i = 0; i < 2; ++i) {
                                          numbered_[i]->Enabled = i < x.count;
                                      }
                                      return x.count;
                                  },
                                  [](E& x, int32_t v) { x.count = v; }));
        // The accessors of a numbered key share one lambda pair and find their slot through the
        // current index. The modulo keeps it at 0 or 1, so it cannot leave the two-element arrays.
        auto index = [] { return static_cast<size_t>(CurrentIndex()) % 2; };
        for (int i = 0; i < 2; ++i) {
            // The address of the entry is kept for the count getter above, which dereferences it.
            // Both slots must be filled before anything is saved.
            numbered_[i] = &e.AddString(
                "caption" + std::to_string(i),
                Bind<E>([index](E& x) { return x.captions[index()]; },
                        [index](E& x, const std::string& v) { x.captions[index()] = v; }),
                i);
            e.AddColor("color" + std::to_string(i),
                       Bind<E>([index](E& x) { return x.colors[index()]; },
                               [index](E& x, TColor v) { x.colors[index()] = v; }),
                       i);
        }
    }

    // Writes the objects in the order in which reading created them, each with the set it was read
    // by. A stable order is needed, since the caller compares two results byte for byte.
    std::string Save() {
        return engine.SaveText([this](TFileLoad& fl) {
            for (auto& it : items_) {
                fl.WriteSet(*engine.Sets()[it.set], *it.object);
            }
        });
    }

    TFileLoad engine;

  private:
    // Factory behind both sets. items_ owns the object and the engine gets a plain pointer; since
    // each object lies on the heap, that pointer stays valid when the vector grows.
    template <class T>
    TFileObject* Add(size_t set) {
        items_.push_back({set, std::make_unique<T>()});
        return items_.back().object.get();
    }

    struct Item {
        size_t set;
        std::unique_ptr<TFileObject> object;
    };
    std::vector<Item> items_;
    TFLEString* numbered_[2] = {};
};

#ifdef MELVORT_FUZZ_ELEMENTS

// The program's element classes on one sheet of an offscreen window, built once.
class ElementPanel {
  public:
    ElementPanel() {
        // Qt picks its platform plugin while the application object is constructed, so the
        // variable has to be set before that. Offscreen needs no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to argc and argv for its whole life, hence static storage
        // instead of locals of this constructor.
        static int argc = 1;
        static char name[] = "fuzz_projectfile";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        // Nothing read here may ever reach the user's own settings.
        settings_ = std::make_unique<TScratchSettings>();
        window_ = std::make_unique<QWidget>();
        window_->resize(1200, 521);
        auto* panel = new QWidget(window_.get());
        panelObject_ = std::make_unique<TPropertyPanel>();
        panelObject_->EEInit(panel, new QWidget(panel));
        workspace_ = std::make_unique<Workspace>(*panelObject_);
        // The classes must be registered before the listings and file sets are built from them
        // further down.
        RegisterElementClasses(workspace_->Classes);
        pass_ = std::make_unique<TCompilePass>(terminal_, *workspace_);
        workspace_->Terminal = &terminal_;
        workspace_->CompilePass = pass_.get();
        auto* run = new TRunSheet(window_.get());
        run->resize(800, 521);
        CreateFirstSheet();
        workspace_->Classes.BuildListings(*panelObject_);
        TSheetBckgnd::BuildListing(*panelObject_);
        // The file schema is built once and then serves every input; only the sheet is reset
        // between reads.
        workspace_->Classes.BuildFileSets(files_);
    }

    // Reads `text` into a cleared sheet and writes every main element back.
    std::string ReadAndWrite(std::string_view text) {
        // Without the reset, elements of the previous read would remain and be written again, and
        // the comparison of two passes would mean nothing.
        ResetToFirstSheet();
        files_.LoadText(text);
        // Checks what the setters let through before anything is written, so a value out of bounds
        // aborts even if it would survive the round trip.
        for (TKXElement* e : WS().CurrentSheet->Elements) {
            CheckLimits(*e);
        }
        return files_.SaveText([](TFileLoad& fl) {
            for (TKXElement* e : WS().CurrentSheet->Elements) {
                // Sub-elements get no section of their own here, and an element without a file set
                // has no schema to be written with.
                if (!e->IsSubElement && e->FileSet() != nullptr) {
                    fl.WriteSet(*e->FileSet(), *e);
                }
            }
        });
    }

  private:
    static void CheckLimits(const TKXElement& e) {
        if (e.IsSubElement) {
            return;
        }
        // Positions may go down to MinPosition, whereas sizes and frame widths start at 0. All
        // limits are inclusive.
        const bool inRange =
            e.GetLeft() >= TKXElement::MinPosition && e.GetLeft() <= TKXElement::MaxCoordinate &&
            e.GetTop() >= TKXElement::MinPosition && e.GetTop() <= TKXElement::MaxCoordinate &&
            e.GetWidth() >= 0 && e.GetWidth() <= TKXElement::MaxCoordinate && e.GetHeight() >= 0 &&
            e.GetHeight() <= TKXElement::MaxCoordinate && e.GetFrameWidth() >= 0 &&
            e.GetFrameWidth() <= TKXElement::MaxFrameWidth;
        if (!inRange) {
            std::abort();
        }
    }

    // Declared first and so destroyed last, because widgets must not outlive the application
    // object.
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<TScratchSettings> settings_;
    std::unique_ptr<TPropertyPanel> panelObject_;
    std::unique_ptr<QWidget> window_;
    TTerminal terminal_;
    TFileLoad files_;
    std::unique_ptr<Workspace> workspace_;
    std::unique_ptr<TCompilePass> pass_;
};

void FuzzRealElements(std::string_view text) {
    // Built on the first input and never deleted: a process can have only one QApplication,
    // setting it up per input would be slow, and no Qt teardown runs at exit.
    static ElementPanel* panel = new ElementPanel();
    const std::string written = panel->ReadAndWrite(text);
    // The input itself is not compared, since reading may drop or normalise parts of it. Only the
    // text the program wrote must come back unchanged.
    const std::string again = panel->ReadAndWrite(written);
    if (again != written) {
        std::fprintf(stderr, "first write:\n%s\nsecond write:\n%s\n", written.c_str(),
                     again.c_str());
        std::abort();
    }
}

#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The lowest bit of the first byte picks the separator, so both number formats get covered:
    // "K" (0x4B) selects the comma, "." (0x2E) the point. The size test guards the access, and an
    // empty input gets the point. The byte stays part of the text as well.
    SetDecimalSeparator(size > 0 && (data[0] & 1) ? ',' : '.');
    std::string_view text(reinterpret_cast<const char*>(data), size);

    FuzzProject first;
    first.engine.LoadText(text);
    const std::string written = first.Save();

    // A fresh project, because loading appends: reading into the first one again would leave it
    // with the objects of both reads.
    FuzzProject second;
    second.engine.LoadText(written);
    if (second.Save() != written) {
        std::abort();
    }
#ifdef MELVORT_FUZZ_ELEMENTS
    FuzzRealElements(text);
#endif
    return 0;
}
