// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides where a window goes when the place it wants lies partly off the screen; the place it
// wants is left to the window (its designed place, Qt's place over its parent, the centre).

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace platform {

// Where a window wants to be before it is fitted to the screen.
enum class WindowPlace {
    AsPlaced,         // where it has been moved to, or where Qt put it
    CentredOnScreen,  // in the middle of the available desktop of its screen
};

// The top-left corner of `frame` moved the least distance that brings the whole of it within
// `available`: the corner itself when the frame fits there already. On an axis where the frame
// is larger than the available area, its left or top edge goes on the area's.
QPoint FittedTopLeft(const QRect& frame, const QRect& available);

// The screen's available desktop (QScreen::availableGeometry) in the device-independent pixels of
// window geometry, rounded inwards: at a fractional scale factor Qt rounds its edges outwards,
// and a window placed against them would lie a device pixel beyond the screen.
QRect AvailableDesktop(const QScreen& screen);

// The screen whose available desktop a window with this frame is fitted to: the screen its
// top-left corner is on, else the one it overlaps most, else `fallback`.
QScreen* ScreenOfPlace(const QRect& frame, QScreen* fallback);

// The frame a top-level window has, or will have once the window manager has framed it: its
// own frame when the window system has told it, else the frame of another shown window of the
// program, else none.
QRect ExpectedFrame(const QWidget& window);

// The size of client area a top-level window can show whole on the screen its place is on: that
// screen's available desktop less the window's frame, as far as it is known or expected.
QSize RoomOnScreen(const QWidget& window);

// Moves a top-level window the least distance that brings it, frame included as far as it is
// known, within the available desktop of the screen its place is on; a window that fits stays.
// Before the window is first shown, a move places its frame, so that a window fitted then keeps
// its frame's designed top or left edge; once shown, Qt moves its client area until the window
// manager has framed it, by the frame's width off.
void FitOnScreen(QWidget& window, WindowPlace place = WindowPlace::AsPlaced);

// Keeps a top-level window within the available desktop (the work area) of the screen its place
// is on, its frame included as far as it is known: each time it is shown or resized, and when
// it comes on the screen with a frame not known before. A place that fits is kept; otherwise the
// window moves the least distance that makes it fit. Where the user moves it afterwards is left
// alone; maximised and full-screen windows too. The watcher lives as long as the window.
void KeepOnScreen(QWidget* window, WindowPlace place = WindowPlace::AsPlaced);

// A dialog of fixed size: a title bar with a close box and no maximise box, kept on the screen.
void MakeFixedDialog(QWidget* dialog);

}  // namespace platform
