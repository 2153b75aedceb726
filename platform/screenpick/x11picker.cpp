// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screenpick/x11picker.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <span>

#include "platform/screenpick/magnifier.h"
#include "platform/screenpick/magnifierplace.h"
#include "platform/screenpick/pickkeys.h"

namespace screenpick {

namespace {

// Picks a colour by grabbing the pointer and keyboard on Qt's own X connection and reading pixels
// from the root window. Start prepares the cursor and key table, then TryGrab repeats until both
// grabs hold and Begin installs a native event filter. From there that filter drives the pick:
// motion and arrow steps go to PointerAt, which refreshes the magnifier, while clicks and keys end
// in Take or EndWithout. Both call Finish, which releases the grabs, before the result is
// signalled. Positions are in the root window's device pixels and are turned into Qt's logical
// ones just to place the magnifier.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// xcb hands out replies allocated with malloc that the caller must free; a failed request gives
// null, which this holds as empty.
template <class T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

// The crosshair of the X cursor font and its mask (X11/cursorfont.h).
constexpr std::uint16_t kCrosshairGlyph = 34;

// Another program may hold a grab for a moment (a menu closing, a key held): the grabs are tried
// again this often before the pick gives up.
constexpr int kGrabTries = 20;
// Twenty tries have nineteen waits between them, so a refused pick gives up after about 950 ms.
constexpr int kGrabRetryMs = 50;

const QString kGrabRefused =
    QStringLiteral("다른 프로그램이 마우스나 키보드를 잡고 있어 화면에서 색을 고를 수 없습니다.");
const QString kUnreadable = QStringLiteral("화면의 색을 읽지 못했습니다.");

// Null without an application or when Qt does not run on X11. Callers also compare it with the
// stored connection_, to avoid using a connection that Qt has closed.
xcb_connection_t* QtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

const xcb_visualtype_t* VisualOf(const xcb_screen_t* screen, xcb_visualid_t id) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == id) {
                return visuals.data;
            }
        }
    }
    return nullptr;
}

std::optional<ImageFormat> FormatOf(xcb_connection_t* connection, const xcb_screen_t* screen,
                                    int depth, xcb_visualid_t visualId) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    // An image that names no visual (id 0) is read with the root window's.
    const xcb_visualtype_t* visual = VisualOf(screen, visualId ? visualId : screen->root_visual);
    // In these two classes a pixel value holds its red, green and blue parts under the visual's
    // masks; the other classes look colours up differently and are not decoded.
    if (!visual || (visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR &&
                    visual->_class != XCB_VISUAL_CLASS_DIRECT_COLOR)) {
        return std::nullopt;
    }
    ImageFormat format;
    format.mostSignificantByteFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    format.redMask = visual->red_mask;
    format.greenMask = visual->green_mask;
    format.blueMask = visual->blue_mask;
    const auto* formats = xcb_setup_pixmap_formats(setup);
    // The depth does not tell the storage size: 24-bit pixels commonly take 32 bits each. The
    // server's format list gives the real size and the row padding.
    for (int i = 0; i < xcb_setup_pixmap_formats_length(setup); ++i) {
        if (formats[i].depth == depth) {
            format.bitsPerPixel = formats[i].bits_per_pixel;
            format.scanlinePad = formats[i].scanline_pad;
            return format;
        }
    }
    return std::nullopt;
}

const xcb_screen_t* ScreenOfRoot(xcb_connection_t* connection, xcb_window_t root) {
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
         xcb_screen_next(&screens)) {
        if (screens.data->root == root) {
            return screens.data;
        }
    }
    return nullptr;
}

// Built afresh at each call, so a screen added or rescaled during a pick is taken into account.
std::vector<ScreenScale> QtScreens() {
    std::vector<ScreenScale> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.push_back({screen->geometry(), screen->devicePixelRatio()});
    }
    return screens;
}

}  // namespace

bool X11ServerIsXWayland() {
    xcb_connection_t* connection = QtConnection();
    if (!connection) {
        return false;
    }
    const char name[] = "XWAYLAND";
    // The name is sent with its length, 8, without the closing zero. Waiting for the reply costs
    // one round trip, and a missing reply counts as not XWayland.
    XcbReply<xcb_query_extension_reply_t> reply(xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr));
    return reply && reply->present;
}

X11ScreenPicker::X11ScreenPicker(QObject* parent) : ScreenPicker(parent) {}

X11ScreenPicker::~X11ScreenPicker() {
    Abandon();
    // The cursor belongs to the connection it was made on; if Qt no longer has that connection,
    // the stored pointer must not be used.
    if (connection_ && cursor_ && QtConnection() == connection_) {
        xcb_free_cursor(connection_, cursor_);
        xcb_flush(connection_);
    }
}

Availability X11ScreenPicker::CurrentAvailability() const {
    if (QtConnection()) {
        return {Availability::State::Available, {}};
    }
    return {Availability::State::Unavailable,
            QStringLiteral("X 서버에 닿지 않아 화면에서 색을 고를 수 없습니다.")};
}

// Runs at the start of each pick. The cursor is made once and kept, while the key table is read
// again, so a layout changed between picks is noticed.
bool X11ScreenPicker::Prepare() {
    connection_ = QtConnection();
    if (!connection_) {
        return false;
    }
    if (!cursor_) {
        const xcb_font_t font = xcb_generate_id(connection_);
        const char name[] = "cursor";
        xcb_open_font(connection_, font, sizeof name - 1, name);
        cursor_ = xcb_generate_id(connection_);
        // The same font serves for shape and mask, with the mask glyph right after the shape: 34
        // and 35. The colours are black on white.
        xcb_create_glyph_cursor(connection_, cursor_, font, font, kCrosshairGlyph,
                                kCrosshairGlyph + 1, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF);
        // The server keeps what the cursor needs, so the font can be closed at once.
        xcb_close_font(connection_, font);
    }
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    minKeycode_ = setup->min_keycode;
    // The count includes both ends: keycodes 8 to 255 make 248.
    XcbReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        connection_,
        xcb_get_keyboard_mapping(
            connection_, setup->min_keycode,
            static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
        nullptr));
    if (!mapping) {
        return false;
    }
    keysymsPerKeycode_ = mapping->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    // Copied, because the keysyms lie inside the reply, which is freed on return.
    keysyms_.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(mapping.get()));
    return true;
}

void X11ScreenPicker::Start(QWidget* window) {
    if (picking_ || starting_ || !window || !Prepare()) {
        return;
    }
    const auto grabWindow = static_cast<std::uint32_t>(window->window()->winId());
    // The geometry reply also names the root window of the screen that this window is on, which is
    // the one the pick reads from.
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, grabWindow), nullptr));
    if (!geometry) {
        return;
    }
    root_ = geometry->root;
    const xcb_screen_t* screen = ScreenOfRoot(connection_, root_);
    if (!screen) {
        return;
    }
    rootRect_ = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    magnifier_ = std::make_unique<Magnifier>();
    // Set before TryGrab, which does nothing without it; it also keeps a second Start out while
    // the grabs are being retried.
    starting_ = true;
    TryGrab(grabWindow, kGrabTries);
}

// Takes both grabs or neither. The two requests are sent before either reply is awaited, which
// saves a round trip.
bool X11ScreenPicker::Grab(std::uint32_t window) {
    const auto pointerCookie = xcb_grab_pointer(
        connection_, 0, window,
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, cursor_, XCB_CURRENT_TIME);
    const auto keyboardCookie = xcb_grab_keyboard(connection_, 0, window, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    XcbReply<xcb_grab_pointer_reply_t> pointer(
        xcb_grab_pointer_reply(connection_, pointerCookie, nullptr));
    XcbReply<xcb_grab_keyboard_reply_t> keyboard(
        xcb_grab_keyboard_reply(connection_, keyboardCookie, nullptr));
    const bool pointerGrabbed = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS;
    const bool keyboardGrabbed = keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
    if (pointerGrabbed && keyboardGrabbed) {
        return true;
    }
    // A grab that succeeded alone is given back, or the user's mouse or keyboard would stay held
    // between tries.
    if (pointerGrabbed) {
        xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
    }
    if (keyboardGrabbed) {
        xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
    }
    // No reply is awaited for the releases, so they must be pushed out here.
    xcb_flush(connection_);
    return false;
}

void X11ScreenPicker::TryGrab(std::uint32_t window, int triesLeft) {
    // Between tries Abandon may have cleared starting_, or Qt may have lost the connection; either
    // ends the retries.
    if (!starting_ || QtConnection() != connection_) {
        return;
    }
    if (Grab(window)) {
        starting_ = false;
        Begin();
        return;
    }
    // triesLeft counts the try just made, so 1 means that this was the last.
    if (triesLeft <= 1) {
        starting_ = false;
        magnifier_.reset();
        emit NotPicked(kGrabRefused);
        return;
    }
    QTimer::singleShot(kGrabRetryMs, this,
                       [this, window, triesLeft] { TryGrab(window, triesLeft - 1); });
}

void X11ScreenPicker::Begin() {
    picking_ = true;
    pressed_.reset();
    givingUp_ = false;
    // The filter sees events before Qt does, which is how the pick keeps clicks and keys from Qt's
    // widgets.
    QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
    XcbReply<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
    // Fills the magnifier before it is shown; the screen's centre stands in if the pointer cannot
    // be queried.
    PointerAt(pointer ? QPoint(pointer->root_x, pointer->root_y) : rootRect_.center());
    // Shown once the grabs hold: from then on every key and click is the pick's.
    magnifier_->show();
}

// Releases what Begin took and emits nothing. A second call returns early, so Take, EndWithout and
// Abandon can call it freely.
void X11ScreenPicker::Finish() {
    starting_ = false;
    if (!picking_) {
        return;
    }
    picking_ = false;
    // The dispatcher may already be gone while the application shuts down.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        dispatcher->removeNativeEventFilter(this);
    }
    if (QtConnection() == connection_) {
        xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
        xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }
    magnifier_.reset();
}

void X11ScreenPicker::Abandon() {
    starting_ = false;
    Finish();
    // Finish returns early while the grabs are still being tried, so the magnifier made by Start
    // is dropped here.
    magnifier_.reset();
}

std::optional<PixelRegion> X11ScreenPicker::Read(const QRect& rect) const {
    if (rect.isEmpty()) {
        return std::nullopt;
    }
    // The rectangle must lie within the root window, because the server refuses an image that
    // reaches outside it; the reply is then null and the result empty.
    XcbReply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
                      static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
                      static_cast<std::uint16_t>(rect.width()),
                      static_cast<std::uint16_t>(rect.height()), ~0u),
        nullptr));
    const xcb_screen_t* screen = ScreenOfRoot(connection_, root_);
    if (!image || !screen) {
        return std::nullopt;
    }
    const auto format = FormatOf(connection_, screen, image->depth, image->visual);
    if (!format) {
        return std::nullopt;
    }
    // The span points into the reply and is valid while image lives.
    const std::span<const std::uint8_t> data(
        xcb_get_image_data(image.get()),
        static_cast<std::size_t>(xcb_get_image_data_length(image.get())));
    auto pixels = DecodeImage(data, rect.width(), rect.height(), *format);
    if (!pixels) {
        return std::nullopt;
    }
    return PixelRegion{rect, std::move(*pixels)};
}

std::uint32_t X11ScreenPicker::KeysymOf(std::uint8_t keycode) const {
    // The key's own symbol, without Shift or a group: the keys of the pick have no other.
    const std::size_t index = static_cast<std::size_t>(keycode - minKeycode_) *
                              static_cast<std::size_t>(keysymsPerKeycode_);
    // A keycode below the minimum gives a wrapped, huge index, so it is tested first. With a
    // minimum of 8 and 7 symbols per keycode, keycode 9 reads entry 7.
    return keycode >= minKeycode_ && index < keysyms_.size() ? keysyms_[index] : 0;
}

// Both mouse motion and key steps come through here, so pointer_ stays the position that the keys
// act on. A failed read still gives a full grid of empty cells.
void X11ScreenPicker::PointerAt(QPoint native) {
    pointer_ = native;
    const auto region = Read(RegionAround(native, kMagnifierRadius, rootRect_));
    magnifier_->SetGrid(GridAround(region.value_or(PixelRegion{}), native, kMagnifierRadius));
    const std::vector<ScreenScale> screens = QtScreens();
    // A position that matches no Qt screen leaves the magnifier where it was.
    if (const auto logical = LogicalOfNative(native, screens)) {
        magnifier_->move(MagnifierTopLeft(logical->point, magnifier_->size(), logical->screen));
    }
}

void X11ScreenPicker::MoveBy(QPoint step) {
    // Limited before the warp, so a step at the screen's edge leaves the position unchanged.
    const QPoint target = MovedWithin(pointer_, step, rootRect_);
    xcb_warp_pointer(connection_, XCB_NONE, root_, 0, 0, 0, 0,
                     static_cast<std::int16_t>(target.x()), static_cast<std::int16_t>(target.y()));
    xcb_flush(connection_);
    // The magnifier is updated at once, without waiting for the motion event that the warp causes.
    PointerAt(target);
}

// An unreadable pixel still gives a Pixel, with its rgb empty. That lets pressed_ tell a press on
// an unreadable pixel from no press.
X11ScreenPicker::Pixel X11ScreenPicker::ReadPixel(QPoint native) const {
    const auto region = Read(QRect(native, QSize(1, 1)));
    return Pixel{region ? region->At(native) : std::nullopt};
}

void X11ScreenPicker::Take(Pixel pixel) {
    // The grabs and the magnifier go first, so whoever hears the result finds the pick over.
    Finish();
    // Told after the event has been handled, so that whoever hears it may end the pick's window.
    QTimer::singleShot(0, this, [this, rgb = pixel.rgb] {
        if (rgb) {
            // Pixels carry no alpha, so it is set to opaque: 0x336699 becomes 0xFF336699.
            emit Picked(QColor::fromRgb(static_cast<QRgb>(*rgb | 0xFF000000u)));
        } else {
            emit NotPicked(kUnreadable);
        }
    });
}

void X11ScreenPicker::EndWithout(const QString& message) {
    Finish();
    // Posted for the same reason as in Take, since this too is called from inside the event
    // filter.
    QTimer::singleShot(0, this, [this, message] { emit NotPicked(message); });
}

// Returning true keeps the event from Qt. Other kinds, such as expose events, return false, so the
// windows and the magnifier go on being painted.
bool X11ScreenPicker::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (!picking_ || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client and is masked off to leave the plain type.
    switch (event->response_type & ~0x80) {
        case XCB_MOTION_NOTIFY: {
            const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
            PointerAt({motion->root_x, motion->root_y});
            return true;
        }
        // A button ends the pick when it is let go, so that its release never reaches the
        // window under the pointer without its press; the pixel is the one it was pressed on.
        case XCB_BUTTON_PRESS: {
            const auto* button = reinterpret_cast<const xcb_button_press_event_t*>(event);
            // The pixel is read at the press; a second press before the release does not replace
            // it.
            if (button->detail == XCB_BUTTON_INDEX_1 && !pressed_) {
                pressed_ = ReadPixel({button->root_x, button->root_y});
            } else if (button->detail == XCB_BUTTON_INDEX_3 && !pressed_) {
                pressed_ = std::nullopt;
                givingUp_ = true;
            }
            return true;
        }
        case XCB_BUTTON_RELEASE: {
            const auto* button = reinterpret_cast<const xcb_button_release_event_t*>(event);
            // A release without a press seen by this pick, such as that of a button already held
            // when it began, is ignored.
            if (button->detail == XCB_BUTTON_INDEX_1 && pressed_) {
                Take(*pressed_);
            } else if (button->detail == XCB_BUTTON_INDEX_3 && givingUp_) {
                EndWithout({});
            }
            return true;
        }
        case XCB_KEY_PRESS: {
            const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
            const PickKey pick = KeyOfKeysym(KeysymOf(key->detail));
            switch (pick.action) {
                case PickAction::Move:
                    MoveBy(pick.step);
                    break;
                case PickAction::TakePixel:
                    // Reads the pixel afresh at the current position rather than taking it from
                    // the magnifier's last grid.
                    Take(ReadPixel(pointer_));
                    break;
                case PickAction::GiveUp:
                    EndWithout({});
                    break;
                case PickAction::None:
                    break;
            }
            return true;
        }
        case XCB_KEY_RELEASE:
            return true;
        default:
            return false;
    }
}

}  // namespace screenpick
