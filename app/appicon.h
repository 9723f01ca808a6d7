// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon: a borehole through the ground with a pump pipe, the water standing in it and the
// water-level mark beside it. One drawing, given as SVG text for the icon theme and painted for the
// window icon and the theme's fixed sizes.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The icon as an SVG document (a 64 × 64 view box).
QString AppIconSvg();

// The icon painted at size × size pixels on a transparent ground.
QImage AppIconImage(int size);

// The icon at the window-icon sizes, 16 to 64 pixels.
QIcon AppIcon();
