// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides what the desktop portal's colour pick is asked and what its answer means; the calls
// and waits on the bus are left to portalpicker.

#include <QColor>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace screenpick {

inline constexpr char kPortalService[] = "org.freedesktop.portal.Desktop";
inline constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
inline constexpr char kScreenshotInterface[] = "org.freedesktop.portal.Screenshot";
inline constexpr char kRequestInterface[] = "org.freedesktop.portal.Request";

// The portal's Screenshot interface has PickColor from this version on.
inline constexpr unsigned kPickColorVersion = 2;

// The object path of the request the portal makes for a call with this handle token from the
// connection with this unique name (":1.42" gives ".../request/1_42/TOKEN"), known before the
// call so that its answer cannot come before we listen for it.
QString RequestPath(const QString& uniqueName, const QString& token);

// The channel of a colour the portal gives as a fraction from 0 to 1, as 0 to 255.
int ChannelOfFraction(double fraction);

// The colour of the results of a PickColor answer: "color", three fractions (ddd). Nothing when
// the results have no such colour.
std::optional<QColor> ColorOfResults(const QVariantMap& results);

// How the portal answered a request: the Response signal's code.
enum class PortalResponse { Success = 0, Cancelled = 1, Other = 2 };

}  // namespace screenpick
