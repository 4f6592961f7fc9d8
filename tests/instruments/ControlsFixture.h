#pragma once

// Helpers shared by the tests of the control elements: creating an instrument as its add
// button does, a port that records what it is given, the run page, and the colours of the
// send indicators running on an element.

#include <QColor>
#include <QPalette>
#include <memory>
#include <string>
#include <vector>

#include "core/Fakes.h"
#include "core/PortList.h"
#include "elements/ElementsFixture.h"
#include "instruments/Anim.h"
#include "properties/QtConvert.h"

namespace melvort::testing {

inline const QColor kIndicatorGreen(0, 128, 0);
inline const QColor kIndicatorYellow(255, 255, 0);
inline const QColor kIndicatorRed(255, 0, 0);

class ControlsTest : public ElementsTest {
  protected:
    template <class T>
    T* Create() {
        return static_cast<T*>(Ws->Classes.Find(T::SectionName)->ElemCreate());
    }

    FakePort& AddPort(bool filter = false, int from = 50, int to = 999) {
        Terminal.SetPortList(&Ports);
        return *static_cast<FakePort*>(Ports.Add(std::make_unique<FakePort>(filter, from, to)));
    }

    // The run page: inputs compiled, interfaces connected or not.
    void StartRun(bool connected) {
        LeaveEditMode();
        Pass->CompileAll();
        Terminal.Connected = connected;
    }

    static std::vector<QColor> Indicators(const QWidget* target) {
        std::vector<QColor> colors;
        for (const TAnim* anim : target->findChildren<TAnim*>()) {
            if (anim->Bar() != nullptr) {
                colors.push_back(anim->Bar()->palette().color(QPalette::Window));
            }
        }
        return colors;
    }

    // The text of one section as saved.
    std::string SectionText(TKXElement& e) {
        return Files.SaveText([&](TFileLoad& f) { f.WriteSet(*e.FileSet(), e); });
    }

    // The key lines of a saved section, without the section name line.
    static std::vector<std::string> KeyNames(const std::string& text) {
        std::vector<std::string> names;
        size_t at = text.find("\r\n");
        while (at != std::string::npos && at + 2 < text.size()) {
            const size_t end = text.find("\r\n", at + 2);
            std::string line = text.substr(at + 2, end == std::string::npos ? end : end - at - 2);
            const size_t first = line.find_first_not_of(' ');
            if (first != std::string::npos) {
                line = line.substr(first);
                names.push_back(line.substr(0, line.find(' ')));
            }
            at = end;
        }
        return names;
    }

    TPortList Ports;
};

}  // namespace melvort::testing
