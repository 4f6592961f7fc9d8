/*
 * Turns registered sections and their keys into project text and back. Writing gathers the whole
 * text in memory through WriteSet and WriteLine, and SaveFile passes it to ReplaceFile only when
 * it is complete. Reading works on views into the caller's text: Parse looks for a section line,
 * LoadSet feeds the lines below it to the matching entries and pushes the next section line back
 * for Parse. The methods share this state through members, so scope objects reset it even when a
 * callback throws. Sections must be registered before reading, since MatchSet knows no others.
 */
#include "FileLoad.h"

#include <cassert>
#include <cstdio>
#include <exception>
#include <new>

#include "ReadProjectFile.h"
#include "ReplaceFile.h"
#include "Trace.h"

namespace melvort {
namespace {

// Used only in an assert, which vanishes under NDEBUG; hence the attribute.
[[maybe_unused]] constexpr size_t kMaxNameLength = 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Clears the engine's writing state however the write ends.
class WritingScope {
  public:
    WritingScope(bool& flag, TFileObject*& item) : flag_(flag), item_(item) { flag_ = true; }
    ~WritingScope() {
        flag_ = false;
        item_ = nullptr;
    }
    WritingScope(const WritingScope&) = delete;
    WritingScope& operator=(const WritingScope&) = delete;

  private:
    bool& flag_;
    TFileObject*& item_;
};

}  // namespace

// --- TFLSet

TFLSet::TFLSet(std::string name, GetItemFn getItem)
    : Name(std::move(name)), GetItem(std::move(getItem)) {
    assert(!Name.empty() && Name.size() <= kMaxNameLength);
    // Only lines starting with "K" are taken for section lines.
    assert(Name[0] == 'K');
}

TFLEInteger& TFLSet::AddInteger(std::string name, TAccessor<int32_t> access) {
    return Add<TFLEInteger>(std::move(name), std::move(access));
}

TFLEReal& TFLSet::AddReal(std::string name, TAccessor<double> access) {
    return Add<TFLEReal>(std::move(name), std::move(access));
}

TFLEBool& TFLSet::AddBool(std::string name, TAccessor<bool> access) {
    return Add<TFLEBool>(std::move(name), std::move(access));
}

TFLEColor& TFLSet::AddColor(std::string name, TAccessor<TColor> access, int index) {
    TFLEColor& e = Add<TFLEColor>(std::move(name), std::move(access));
    e.Index = index;
    return e;
}

TFLEIntXY& TFLSet::AddIntXY(std::string name, TAccessor<int32_t> x, TAccessor<int32_t> y) {
    return Add<TFLEIntXY>(std::move(name), std::move(x), std::move(y));
}

TFLEString& TFLSet::AddString(std::string name, TAccessor<std::string> access, int index) {
    TFLEString& e = Add<TFLEString>(std::move(name), std::move(access));
    e.Index = index;
    return e;
}

TFLEFont& TFLSet::AddFont(std::string name, TAccessor<TFontSpec> access) {
    return Add<TFLEFont>(std::move(name), std::move(access));
}

TFLEEnum& TFLSet::AddEnum(std::string name, std::vector<std::string> names,
                          TAccessor<int32_t> access) {
    return Add<TFLEEnum>(std::move(name), std::move(names), std::move(access));
}

TFLEintrag* TFLSet::Find(std::string_view name) const {
    for (const auto& e : entries_) {
        if (e->Name == name) {
            return e.get();
        }
    }
    return nullptr;
}

void TFLSet::ValueCopy(TFileObject& dest, TFileObject& source) const {
    for (const auto& e : entries_) {
        e->ValueCopy(dest, source);
    }
}

// --- TFileLoad: sections

TFLSet& TFileLoad::AddSet(std::string name, TFLSet::GetItemFn getItem) {
    // Held by pointer, so the returned reference stays valid when later sections make the vector
    // grow.
    sets_.push_back(std::make_unique<TFLSet>(std::move(name), std::move(getItem)));
    return *sets_.back();
}

// The first match wins, so of two names where one starts the other, the longer must be registered
// first: with "KA" before "KAB", the line "KAB" goes to "KA".
const TFLSet* TFileLoad::MatchSet(std::string_view line) const {
    for (const auto& set : sets_) {
        if (line.starts_with(set->Name)) {
            return set.get();
        }
    }
    return nullptr;
}

// --- TFileLoad: writing

bool TFileLoad::SaveFile(const std::string& path, const ProjectWriter& writeProject) {
    std::string text;
    try {
        text = SaveText(writeProject);
    } catch (const std::exception& e) {
        // The old file stays; the user is told that saving failed and may try again.
        Trace("SaveFile", "writing the project failed:", e.what());
        return false;
    }
    return ReplaceFile(path, text);
}

std::string TFileLoad::SaveText(const ProjectWriter& writeProject) {
    assert(!writing_);
    WritingScope scope(writing_, currentItem_);
    // Drops what a write that threw part-way may have left behind.
    output_.clear();
    writeProject(*this);
    std::string text;
    text.swap(output_);
    return text;
}

void TFileLoad::WriteSet(const TFLSet& set, TFileObject& object) {
    assert(writing_);
    // Repeats the assert for builds without it: outside a write the call adds nothing to the
    // output.
    if (!writing_) {
        return;
    }
    currentItem_ = &object;
    WriteLine(set.Name);
    for (const auto& e : set.Entries()) {
        // Checked at each key: a getter written earlier may switch later keys on or off.
        if (!e->Enabled || (e->WrittenFor && !e->WrittenFor(object))) {
            continue;
        }
        // The single blank after the name is what LoadSet tests for. If ToText adds nothing,
        // WriteLine trims that blank too, and the key then reads back as absent.
        line_.assign(e->Name);
        line_.push_back(' ');
        e->ToText(object, line_);
        WriteLine(line_);
    }
}

void TFileLoad::WriteLine(std::string_view line) {
    // Trims blanks and control characters. The cast matters where char is signed: the bytes of a
    // UTF-8 letter would be negative there and be cut off.
    while (!line.empty() && static_cast<unsigned char>(line.back()) < 33) {
        line.remove_suffix(1);
    }
    output_ += line;
    output_ += "\r\n";
}

// --- TFileLoad: reading

class TFileLoad::LoadScope {
  public:
    explicit LoadScope(TFileLoad& engine) : engine_(engine) {
        if (engine_.beforeLoad_) {
            engine_.beforeLoad_();
        }
    }
    ~LoadScope() {
        if (engine_.afterLoad_) {
            engine_.afterLoad_();
        }
    }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

  private:
    TFileLoad& engine_;
};

bool TFileLoad::LoadFile(const std::string& path) {
    // Opened before the file is read, so both hooks run even for an unreadable file. With
    // ReadProject and ApplyProject called separately they run only around the second.
    LoadScope load(*this);
    std::string text;
    return ReadProject(path, text) && ParseCatching(text);
}

bool TFileLoad::ReadProject(const std::string& path, std::string& text) {
    loadError_ = {};
    if (!ReadProjectFile(path, text, loadError_)) {
        Trace("LoadFile", path, "cannot be read");
        return false;
    }
    if (!IsProjectText(text)) {
        Trace("LoadFile", path, "no known section");
        // Leaves the caller nothing of a foreign file that could be applied by mistake.
        text.clear();
        loadError_ = {TFileFault::NotAProject};
        return false;
    }
    return true;
}

bool TFileLoad::ApplyProject(std::string_view text, const ProgressFn& progress) {
    LoadScope load(*this);
    loadError_ = {};
    cancelled_ = false;
    struct ProgressScope {
        const ProgressFn*& slot;
        ~ProgressScope() { slot = nullptr; }
    } scope{progress_};
    // An empty function becomes nullptr, so ReadLine never calls it. The pointer refers to the
    // caller's object, which is why the scope above clears it on leaving.
    progress_ = progress ? &progress : nullptr;
    // A stopped read looks to ParseCatching like a normal end of text, so it has to be told apart
    // here. LoadError() stays empty in that case.
    return ParseCatching(text) && !cancelled_;
}

bool TFileLoad::ParseCatching(std::string_view text) {
    try {
        Parse(text);
    } catch (const std::bad_alloc&) {
        // This handler must stand before the next one, because std::bad_alloc derives from
        // std::exception.
        loadError_ = {TFileFault::OutOfMemory};
        return false;
    } catch (const std::exception& e) {
        Trace("LoadFile", "reading the project failed:", e.what());
        loadError_ = {TFileFault::ReadFailed};
        return false;
    }
    return true;
}

bool TFileLoad::HasKnownSection(std::string_view text) const {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (!line.empty() && line[0] == 'K' && MatchSet(line) != nullptr) {
            return true;
        }
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return false;
}

bool TFileLoad::IsProjectText(std::string_view text) const {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    // Also true for an empty text and for one holding just the byte-order mark, which is already
    // removed here.
    const bool blank = text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
    return blank || HasKnownSection(text);
}

void TFileLoad::LoadText(std::string_view text) {
    LoadScope load(*this);
    // Not ParseCatching: what an accessor throws reaches the caller, and LoadError() is left as it
    // was.
    Parse(text);
}

void TFileLoad::LoadSections(std::string_view text, const ItemForFn& itemFor) {
    struct ItemForScope {
        const ItemForFn*& slot;
        ~ItemForScope() { slot = nullptr; }
    } scope{itemFor_};
    itemFor_ = &itemFor;
    Parse(text);
}

void TFileLoad::Parse(std::string_view text) {
    // Leaves no reference into `text` behind, however the read ends.
    struct ReadingScope {
        TFileLoad& engine;
        ~ReadingScope() {
            engine.input_ = {};
            engine.hasPushedBack_ = false;
            engine.currentItem_ = nullptr;
        }
    } scope{*this};
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    input_ = text;
    inputPos_ = 0;
    hasPushedBack_ = false;
    linesRead_ = 0;
    std::string_view line;
    while (ReadLine(line)) {
        // Anything before the first known section, and every line of an unknown one, is
        // passed over here.
        if (line.empty() || line[0] != 'K') {
            continue;
        }
        if (const TFLSet* set = MatchSet(line)) {
            LoadSet(*set);
        }
    }
}

void TFileLoad::LoadSet(const TFLSet& set) {
    TFileObject* item =
        itemFor_ != nullptr ? (*itemFor_)(set) : (set.GetItem ? set.GetItem() : nullptr);
    currentItem_ = item;
    if (item != nullptr) {
        // Must come before the lines are read; afterwards it could undo values the file has just
        // supplied.
        for (const auto& e : set.Entries()) {
            e->ApplyAbsentValue(*item);
        }
    }
    std::string_view line;
    while (ReadLine(line)) {
        if (line.empty()) {
            continue;
        }
        // Any line starting with "K" ends the section, even one no set matches, so a key whose
        // name starts with "K" would never be loaded. Pushing the line back lets Parse see it as a
        // possible section line.
        if (line[0] == 'K') {
            PushBack(line);
            return;
        }
        if (item == nullptr) {
            continue;
        }
        // Every matching key gets the line, not just the first.
        for (const auto& e : set.Entries()) {
            const std::string& name = e->Name;
            // The length test comes first to keep the index in range. For the name "Size", "Size
            // 10" matches, while "Size" is too short and "SizeX 3" has no blank at position 4.
            if (line.size() > name.size() && line[name.size()] == ' ' && line.starts_with(name)) {
                e->Load(*item, line);
            }
        }
    }
}

bool TFileLoad::ReadLine(std::string_view& line) {
    if (hasPushedBack_) {
        hasPushedBack_ = false;
        line = pushedBack_;
        return true;
    }
    // The position can lie one past the size: in "K1\nA 5" (6 characters) the last line has no
    // line feed, so end is 6 and the position becomes 7.
    if (inputPos_ >= input_.size()) {
        return false;
    }
    // A stopped read ends as if the text ended here.
    if (progress_ != nullptr && ++linesRead_ % kProgressLines == 0 &&
        !(*progress_)(inputPos_, input_.size())) {
        cancelled_ = true;
        inputPos_ = input_.size();
        return false;
    }
    size_t end = input_.find('\n', inputPos_);
    if (end == std::string_view::npos) {
        end = input_.size();
    }
    line = input_.substr(inputPos_, end - inputPos_);
    inputPos_ = end + 1;
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return true;
}

void TFileLoad::PushBack(std::string_view line) {
    // There is room for one line only; the next ReadLine returns it without counting it again for
    // the progress.
    pushedBack_ = line;
    hasPushedBack_ = true;
}

}  // namespace melvort
