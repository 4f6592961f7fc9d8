#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "FileEntries.h"
#include "FileFailure.h"

namespace melvort {

// The schema of one section: its name and its keys in file order. Built once per class.
class TFLSet {
  public:
    using GetItemFn = std::function<TFileObject*()>;

    TFLSet(std::string name, GetItemFn getItem);
    TFLSet(const TFLSet&) = delete;
    TFLSet& operator=(const TFLSet&) = delete;

    // Appends an entry of kind E, constructed from `args` (key name first).
    template <class E, class... A>
    E& Add(A&&... args) {
        auto entry = std::make_unique<E>(std::forward<A>(args)...);
        E& ref = *entry;
        entries_.push_back(std::move(entry));
        return ref;
    }
    TFLEInteger& AddInteger(std::string name, TAccessor<int32_t> access);
    TFLEReal& AddReal(std::string name, TAccessor<double> access);
    TFLEBool& AddBool(std::string name, TAccessor<bool> access);
    TFLEColor& AddColor(std::string name, TAccessor<TColor> access, int index = 0);
    TFLEIntXY& AddIntXY(std::string name, TAccessor<int32_t> x, TAccessor<int32_t> y);
    TFLEString& AddString(std::string name, TAccessor<std::string> access, int index = 0);
    TFLEFont& AddFont(std::string name, TAccessor<TFontSpec> access);
    TFLEEnum& AddEnum(std::string name, std::vector<std::string> names, TAccessor<int32_t> access);

    const std::vector<std::unique_ptr<TFLEintrag>>& Entries() const { return entries_; }
    // The first entry named `name`, or nullptr.
    TFLEintrag* Find(std::string_view name) const;

    // Copies every property, disabled entries included, from `source` to `dest` in key order.
    void ValueCopy(TFileObject& dest, TFileObject& source) const;

    std::string Name;  // at most 16 characters, starting with "K"
    // The object a section being read is read into; for an element section a new element.
    // nullptr skips the section's keys.
    GetItemFn GetItem;

  private:
    std::vector<std::unique_ptr<TFLEintrag>> entries_;
};

// The project-file engine: the registered sections, and writing and reading whole files.
// One write or read at a time; user-interface thread.
class TFileLoad {
  public:
    using ProjectWriter = std::function<void(TFileLoad&)>;

    TFileLoad() = default;
    TFileLoad(const TFileLoad&) = delete;
    TFileLoad& operator=(const TFileLoad&) = delete;

    // Registers a section. Section lines are matched by prefix in registration order.
    TFLSet& AddSet(std::string name, TFLSet::GetItemFn getItem);
    const std::vector<std::unique_ptr<TFLSet>>& Sets() const { return sets_; }
    // The first registered section whose name starts `line`, or nullptr.
    const TFLSet* MatchSet(std::string_view line) const;

    // Called at the start of every load (the application closes its property panel there),
    // and at its end, however it ends. LoadSections is no load.
    void SetBeforeLoad(std::function<void()> hook) { beforeLoad_ = std::move(hook); }
    void SetAfterLoad(std::function<void()> hook) { afterLoad_ = std::move(hook); }

    // Writes the project to `path`: `writeProject` calls WriteSet for each object in file
    // order. The old file is replaced only once the new one is completely on disk. False if
    // the file could not be written (the old one is then unchanged) or writeProject threw.
    bool SaveFile(const std::string& path, const ProjectWriter& writeProject);
    // The bytes SaveFile would write.
    std::string SaveText(const ProjectWriter& writeProject);
    // Writes one section for `object`; only while SaveFile or SaveText runs.
    void WriteSet(const TFLSet& set, TFileObject& object);

    // Reads `path` into the objects the sections' GetItem produce. False if the file could not
    // be read or is no project (then no section was applied) or an accessor threw part-way.
    bool LoadFile(const std::string& path);
    // The two halves of LoadFile, so that a caller can keep its project until the file has
    // proved readable. ReadProject reads `path` into `text` and applies nothing; it refuses a
    // file that cannot be read and one that is no project (see IsProjectText).
    bool ReadProject(const std::string& path, std::string& text);
    // How far a read got: the bytes read and all bytes. Returns false to stop the read.
    using ProgressFn = std::function<bool(size_t done, size_t total)>;
    // Runs the before-load hook and applies the sections of a text ReadProject returned.
    // False if an accessor threw part-way, or if `progress` (asked every kProgressLines
    // lines) said to stop; then LoadCancelled() is true.
    bool ApplyProject(std::string_view text, const ProgressFn& progress = nullptr);
    static constexpr size_t kProgressLines = 1024;
    // Whether the last ApplyProject was stopped by its progress.
    bool LoadCancelled() const { return cancelled_; }
    // Why the last LoadFile, ReadProject or ApplyProject failed; none after a success.
    const TFileFailure& LoadError() const { return loadError_; }
    // Reads a project held in memory (UTF-8, CR LF or LF lines, optional byte-order mark).
    void LoadText(std::string_view text);
    // Reads sections held in memory into the objects `itemFor` names for each section, in place
    // of the sections' own GetItem (nullptr skips a section); the before-load hook is not run.
    // This restores single sections into objects that exist already.
    using ItemForFn = std::function<TFileObject*(const TFLSet&)>;
    void LoadSections(std::string_view text, const ItemForFn& itemFor);

    // Whether some line of `text` starts a registered section, as reading would see it.
    bool HasKnownSection(std::string_view text) const;
    // A project text: one with a known section, or a blank one (an empty file is an empty
    // project). Anything else is some other file, which a later save must never overwrite.
    bool IsProjectText(std::string_view text) const;

    // The object being written or read; nullptr outside a write or read.
    TFileObject* CurrentItem() const { return currentItem_; }

  private:
    bool ParseCatching(std::string_view text);
    void Parse(std::string_view text);
    void LoadSet(const TFLSet& set);
    bool ReadLine(std::string_view& line);
    void PushBack(std::string_view line);
    void WriteLine(std::string_view line);

    std::vector<std::unique_ptr<TFLSet>> sets_;
    std::function<void()> beforeLoad_;
    std::function<void()> afterLoad_;
    // Runs the before-load hook now and the after-load hook when it goes out of scope.
    class LoadScope;
    TFileObject* currentItem_ = nullptr;
    TFileFailure loadError_;
    const ItemForFn* itemFor_ = nullptr;

    // Reading: the text, the read position and the pushed-back line.
    std::string_view input_;
    size_t inputPos_ = 0;
    std::string_view pushedBack_;
    bool hasPushedBack_ = false;
    const ProgressFn* progress_ = nullptr;
    size_t linesRead_ = 0;
    bool cancelled_ = false;

    // Writing: the file's bytes so far, and a line buffer reused for every key.
    std::string output_;
    std::string line_;
    bool writing_ = false;
};

}  // namespace melvort
