#pragma once
// The drawing surface of a window, as the GL binding takes it: the form hands it out on demand
// (TForm::GetDC), and it is fetched from the form at each use.
namespace platform {

class DeviceContext {
public:
    explicit DeviceContext(void* window = nullptr) : window_(window) {}
    void* window() const { return window_; }

private:
    void* window_;
};

}  // namespace platform
