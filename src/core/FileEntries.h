#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Accessors.h"
#include "FontSpec.h"

namespace melvort {

// One key of a project-file section: its name, how its value is written and read, and the
// accessors of the property it stands for. Every accessor call goes to the object passed in.
class TFLEintrag {
  public:
    explicit TFLEintrag(std::string name);
    virtual ~TFLEintrag() = default;
    TFLEintrag(const TFLEintrag&) = delete;
    TFLEintrag& operator=(const TFLEintrag&) = delete;

    // Appends the value text of `object`'s property to `out`; nothing for an empty value.
    virtual void ToText(TFileObject& object, std::string& out) = 0;
    // Reads the key line `line` (name, one blank, value) into `object`. An empty or malformed
    // value leaves the property as it is.
    void Load(TFileObject& object, std::string_view line);
    // Copies the property from `source` to `dest` through the getter and the setter.
    virtual void ValueCopy(TFileObject& dest, TFileObject& source) = 0;
    // A key newer than the files: a section read without it sets what its absence stands
    // for, before the section's keys are read (also when a section is read again into an
    // existing object, as undo does), so older files keep their behaviour. With WrittenFor
    // leaving the key out at that value they also save as they were. Most keys have none.
    virtual void ApplyAbsentValue(TFileObject& /*object*/) {}

    std::string Name;     // at most 16 characters, starting with a lower-case letter
    int Index = 0;        // published as CurrentIndex by the numbered kinds
    bool Enabled = true;  // a disabled key is not written, but still read and copied
    // When set, the key is written only for objects it accepts. A newer option leaves itself
    // out at its default, so a file that does not use it keeps the bytes it had before.
    std::function<bool(TFileObject&)> WrittenFor;

  protected:
    virtual void LoadValue(TFileObject& object, std::string_view value) = 0;
};

// 32-bit signed integer, written in decimal.
class TFLEInteger : public TFLEintrag {
  public:
    TFLEInteger(std::string name, TAccessor<int32_t> access);
    void ToText(TFileObject& object, std::string& out) override;
    void ValueCopy(TFileObject& dest, TFileObject& source) override;
    TAccessor<int32_t> Access;

  protected:
    void LoadValue(TFileObject& object, std::string_view value) override;
};

// Floating-point number in the general format with the locale's separator; "." and "," are
// both read.
class TFLEReal : public TFLEintrag {
  public:
    TFLEReal(std::string name, TAccessor<double> access);
    void ToText(TFileObject& object, std::string& out) override;
    void ValueCopy(TFileObject& dest, TFileObject& source) override;
    TAccessor<double> Access;

  protected:
    void LoadValue(TFileObject& object, std::string_view value) override;
};

// "true" or "false"; read by prefix, case-sensitively.
class TFLEBool : public TFLEintrag {
  public:
    TFLEBool(std::string name, TAccessor<bool> access);
    void ToText(TFileObject& object, std::string& out) override;
    void ValueCopy(TFileObject& dest, TFileObject& source) override;
    void ApplyAbsentValue(TFileObject& object) override;
    TAccessor<bool> Access;
    // What a section without the key means; none for a key that is always written.
    std::optional<bool> AbsentValue;

  protected:
    void LoadValue(TFileObject& object, std::string_view value) override;
};

// Colour written as "$" and 8 upper-case hex digits; read as "$" hex or a decimal integer.
// Publishes Index before each accessor call.
class TFLEColor : public TFLEintrag {
  public:
    TFLEColor(std::string name, TAccessor<TColor> access);
    void ToText(TFileObject& object, std::string& out) override;
    void ValueCopy(TFileObject& dest, TFileObject& source) override;
    TAccessor<TColor> Access;

  protected:
    void LoadValue(TFileObject& object, std::string_view value) override;
};

// Two integers as "x=X y=Y". Both setters are called, x first, only if both numbers are valid.
class TFLEIntXY : public TFLEintrag {
  public:
    TFLEIntXY(std::string name, TAccessor<int32_t> x, TAccessor<int32_t> y);
    void ToText(TFileObject& object, std::string& out) override;
    void ValueCopy(TFileObject& dest, TFileObject& source) override;
    TAccessor<int32_t> X;
    TAccessor<int32_t> Y;

  protected:
    void LoadValue(TFileObject& object, std::string_view value) override;
};

// Text between double quotes, without escapes: reading takes everything between the first
// and the last character. Publishes Index before each accessor call.
class TFLEString : public TFLEintrag {
  public:
    TFLEString(std::string name, TAccessor<std::string> access);
    void ToText(TFileObject& object, std::string& out) override;
    void ValueCopy(TFileObject& dest, TFileObject& source) override;
    TAccessor<std::string> Access;

  protected:
    void LoadValue(TFileObject& object, std::string_view value) override;
};

// Font as: name="Name" size=10 color=$00000000 style=bold,italic
class TFLEFont : public TFLEintrag {
  public:
    TFLEFont(std::string name, TAccessor<TFontSpec> access);
    void ToText(TFileObject& object, std::string& out) override;
    void ValueCopy(TFileObject& dest, TFileObject& source) override;
    TAccessor<TFontSpec> Access;

  protected:
    void LoadValue(TFileObject& object, std::string_view value) override;
};

// Index into a fixed list of names, written as the name and read without regard to case.
class TFLEEnum : public TFLEintrag {
  public:
    TFLEEnum(std::string name, std::vector<std::string> names, TAccessor<int32_t> access);
    void ToText(TFileObject& object, std::string& out) override;
    void ValueCopy(TFileObject& dest, TFileObject& source) override;
    std::vector<std::string> Names;
    TAccessor<int32_t> Access;

  protected:
    void LoadValue(TFileObject& object, std::string_view value) override;
};

}  // namespace melvort
