#pragma once

namespace melvort {

// Base of every object that has a section in a project file: elements, ports, sheets and the
// settings object. Accessors are registered per class and receive the object as this type.
class TFileObject {
  public:
    virtual ~TFileObject() = default;
};

}  // namespace melvort
