#pragma once
// The root of the form library's objects: handlers receive their sender as a TObject.
namespace platform {

class TObject {
public:
    virtual ~TObject() = default;
};

// A non-visual part of a form (timer, input device). Its owner tells it when the form's stored
// settings have all been applied, and destroys it with the form.
class TComponent : public TObject {
public:
    virtual void Loaded() {}
};

}  // namespace platform
