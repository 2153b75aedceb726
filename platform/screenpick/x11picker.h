// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides how a colour is picked from an X server's screen: the pointer and the keyboard grabbed
// with a crosshair cursor, the magnifier following the pointer, the pixel read from the root
// window. What each key does is pickkeys', how the image's bytes read is ximage's.

#include <QAbstractNativeEventFilter>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/screenpick/pixelgrid.h"
#include "platform/screenpick/screenpicker.h"
#include "platform/screenpick/ximage.h"

struct xcb_connection_t;

namespace screenpick {

class Magnifier;

// Whether Qt's X server is XWayland, which shows only the X11 windows of a Wayland desktop.
bool X11ServerIsXWayland();

// Available whenever Qt runs on an X server. While it picks, the program's own windows get no
// pointer or key events: the grabs send them all here.
class X11ScreenPicker final : public ScreenPicker, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    explicit X11ScreenPicker(QObject* parent = nullptr);
    ~X11ScreenPicker() override;

    Availability CurrentAvailability() const override;
    bool IsPicking() const override { return starting_ || picking_; }
    void Start(QWidget* window) override;
    void Abandon() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

  private:
    bool Prepare();
    bool Grab(std::uint32_t window);
    void TryGrab(std::uint32_t window, int triesLeft);
    void Begin();
    void Finish();
    void PointerAt(QPoint native);
    void MoveBy(QPoint step);
    // The pixel under a point, read when the user chose it: none when it could not be read.
    struct Pixel {
        std::optional<std::uint32_t> rgb;
    };
    Pixel ReadPixel(QPoint native) const;
    void Take(Pixel pixel);
    void EndWithout(const QString& message);
    std::optional<PixelRegion> Read(const QRect& rect) const;
    std::uint32_t KeysymOf(std::uint8_t keycode) const;

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    QRect rootRect_;
    std::uint32_t cursor_ = 0;
    std::vector<std::uint32_t> keysyms_;
    int keysymsPerKeycode_ = 0;
    int minKeycode_ = 0;
    std::unique_ptr<Magnifier> magnifier_;
    QPoint pointer_;
    // The pixel the first button was pressed on, taken when it is let go.
    std::optional<Pixel> pressed_;
    // The third button was pressed: the pick ends without a colour when it is let go.
    bool givingUp_ = false;
    bool starting_ = false;
    bool picking_ = false;
};

}  // namespace screenpick
